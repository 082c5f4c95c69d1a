// The whiteboard's shared state: restore the course and pages, publish the loaded course and its
// page, question operations of Yql coursewares and the Yql courseware list.
#include "CSocketControlImpl.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "RoomAckReading.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace roomack;
using namespace sioread;

namespace {

// The draft board has no courseware record: this id stands for it in currentCoursewareId and in
// the load message, and the same text is the key of its page in the server's slider map.
const QString kDraftboard = QStringLiteral("draftboard");
const QString kPreLesson = QStringLiteral("PRE_LESSON");
const QString kAfterLesson = QStringLiteral("AFTER_LESSON");
const QString kInLesson = QStringLiteral("IN_LESSON");

// The PPT courseware that the page and load messages name for course type 1.
CourseWareForTeacher chosenPptCourseware(const CYqYavCore& core)
{
    // The stage picks the document for a tutor, while a teacher's is looked up by the current
    // course id. When neither applies, the result is a default record, so callers have to cope
    // with an empty lesHash: whiteboardData then sends nothing.
    const QString& progress = core.courseInfo.progress;
    const CoursewareState& state = core.coursewareState;
    if (progress == kPreLesson && core.isSelfTutor())
        return state.beforeLessonDocument;
    if (progress == kAfterLesson && core.isSelfTutor())
        return state.afterLessonDocument;
    if (core.isSelfTeacher()) {
        for (const CourseWareForTeacher& record : state.documentCoursewares)
            if (record.lesHash == state.currentCoursewareId)
                return record;
    }
    return CourseWareForTeacher();
}

// The Yql courseware shown, when a Yql courseware is the current course.
const CourseWareYql* currentYqlCourseware(const CYqYavCore& core)
{
    // The pointer leads into the core's own list, so it is for immediate use only: a change to the
    // list can leave it dangling. Ids are compared as text because currentCoursewareId also holds
    // document hashes and the draft board's name; 57 matches "57".
    const CoursewareState& state = core.coursewareState;
    if (state.coursewareKind != 0)
        return nullptr;
    for (const CourseWareYql& record : state.yqlCoursewares)
        if (QString::number(record.stuCoursewareId) == state.currentCoursewareId)
            return &record;
    return nullptr;
}

// [0, 0, -1, kind, body(, true)]: the whiteboard message of this client's own operations.
sio::message::ptr whiteboardMessage(const char* kind, const sio::message::ptr& body, bool closingFlag)
{
    // With closingFlag the message has six items, without it five. A switch to the third page, for
    // instance, goes out as [0, 0, -1, "!switch-slide", [2], true].
    sio::message::ptr message = sio::array_message::create();
    auto& items = message->get_vector();
    items.push_back(sio::int_message::create(0));
    items.push_back(sio::int_message::create(0));
    items.push_back(sio::int_message::create(-1));
    items.push_back(sio::string_message::create(kind));
    items.push_back(body);
    if (closingFlag)
        items.push_back(sio::bool_message::create(true));
    return message;
}

// Converts recursively, but only booleans, strings and objects keep their value; numbers and
// arrays become null. That covers the record built in sendYqlDoAnswer, which holds strings,
// booleans and one nested object. A new field of another type needs its own case here first.
sio::message::ptr fromQtJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return sio::bool_message::create(value.toBool());
    case QJsonValue::String: return str(value.toString());
    case QJsonValue::Object: {
        sio::message::ptr object = sio::object_message::create();
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            set(object, it.key().toUtf8().constData(), fromQtJson(it.value()));
        return object;
    }
    default: return sio::null_message::create();
    }
}

} // namespace

void CSocketControlImpl::currWhiteboardData()
{
    qDebug().noquote() << "socket request: currWhiteboardData";
    sendRequest("current_whiteboard_data", sio::message::list(), &CSocketControlImpl::on_currWhiteboardData_ack);
}

void CSocketControlImpl::on_currWhiteboardData_ack(const sio::message::list& ack) const
{
    qDebug().noquote() << "on_currWhiteboardData_ack";
    const sio::message::ptr envelope = firstObject(ack);
    if (!envelope)
        return;
    if (!boolean(envelope, "success")) {
        qDebug().noquote() << "on_currWhiteboardData_ack failed:" << string(envelope, "msg");
        return;
    }
    const sio::message::ptr data = value(envelope, "data");
    if (!isObject(data))
        return;
    const sio::message::ptr load = value(data, "currentLoad");
    // A missing currentLoad becomes an empty string, which restoreWhiteboardState takes as no
    // course loaded and answers by choosing a default one.
    const std::string currentLoad = load ? load->get_string() : std::string();
    const sio::message::ptr slider = value(data, "sliderCurrentPage");
    // The course state belongs to the core's thread: restore and report there, in one go.
    CYqYavCore::instance()->postToCore([currentLoad, slider](CYqYavCore& core) {
        restoreWhiteboardState(core, currentLoad, slider);
    });
}

// Turns the server's zero-based pages into the core's one-based ones, finds the course named by
// currentLoad and then reports the result. The type is 0 for Yql, 1 for a document, 2 for the
// draft board and -1 while nothing has matched. If slider is not an object, the course state stays
// untouched and a report still goes out, with page 1 and type -1 where it carries them.
void CSocketControlImpl::restoreWhiteboardState(CYqYavCore& core, const std::string& currentLoad,
                                                const sio::message::ptr& slider)
{
    CoursewareState& state = core.coursewareState;
    const QString& progress = core.courseInfo.progress;
    int page = 1;
    int type = -1;
    if (isObject(slider)) {
        // A missing key and a stored page 0 both return 0, so callers need the flag to tell them
        // apart: only a present key may overwrite a remembered page.
        const auto pageOf = [&slider](const std::string& key, bool& present) {
            const auto& map = slider->get_map();
            const auto found = map.find(key);
            present = found != map.end();
            return present && found->second ? static_cast<int>(found->second->get_int(0)) : 0;
        };
        const bool student = core.isSelfStudent();
        // Before and after the lesson there is a single document, chosen by the stage. A tutor
        // gets in here at other stages too, and the record is then null.
        if (core.isSelfTutor() || (student && (progress == kPreLesson || progress == kAfterLesson))) {
            CourseWareForTeacher* record = progress == kPreLesson     ? &state.beforeLessonDocument
                                           : progress == kAfterLesson ? &state.afterLessonDocument
                                                                      : nullptr;
            if (record) {
                const std::string key = record->lesHash.toStdString();
                bool present = false;
                const int value = pageOf(key, present);
                if (progress == kPreLesson) {
                    // A stored 3 becomes page 4. A negative value or a missing key leaves the page
                    // the record already had.
                    if (present && value >= 0)
                        record->currentPage = value + 1;
                    // With no course loaded and no document set, both strings are empty and would
                    // compare equal; the first test keeps that from counting as a match.
                    if (!currentLoad.empty() && currentLoad == key) {
                        page = record->currentPage;
                        type = 1;
                    }
                } else {
                    if (present && value >= 0)
                        record->currentPage = value + 1;
                    if (currentLoad == key) {
                        page = record->currentPage;
                        type = 1;
                    }
                }
            }
        }
        if (core.isSelfTeacher() || progress == kInLesson) {
            for (CourseWareForTeacher& record : state.documentCoursewares) {
                const std::string key = record.lesHash.toStdString();
                bool present = false;
                const int value = pageOf(key, present);
                // A document that slider does not list is passed over before the comparison with
                // currentLoad. If it was the loaded one, type stays -1 and the default choice
                // below takes over.
                if (!present)
                    continue;
                if (value >= 0)
                    record.currentPage = value + 1;
                if (currentLoad == key) {
                    page = record.currentPage;
                    record.opened = true;
                    type = 1;
                }
            }
            for (CourseWareYql& record : state.yqlCoursewares) {
                const std::string key = std::to_string(record.stuCoursewareId);
                bool present = false;
                const int value = pageOf(key, present);
                // Yql pages are keyed by stuCoursewareId in decimal. A courseware without content
                // is skipped as well, so it cannot be restored as the current course, though its
                // page may be listed.
                if (!present || record.content.isEmpty())
                    continue;
                if (value >= 0)
                    record.currentPage = value + 1;
                if (currentLoad == key) {
                    page = record.currentPage;
                    record.opened = true;
                    type = 0;
                }
            }
        }
        bool draftPresent = false;
        const int draftValue = pageOf("draftboard", draftPresent);
        // The lower bound covers both a missing key and a negative value: 2 gives page 3, while a
        // missing key or -5 gives page 1.
        const int draftPage = std::max(1, draftValue + 1);
        if (currentLoad == "draftboard") {
            state.boardPage = draftPage;
            page = draftPage;
            type = 2;
        } else {
            const int restored = draftPresent ? draftPage : 1;
            state.boardPage = restored;
            raise([restored](CSocketControl& f) { Q_EMIT f.slgUpdateDraftPageNum(2, restored); });
        }
        QString id = QString::fromUtf8(currentLoad.c_str());
        // The id is tested as well as the type because, after the lesson, an empty currentLoad can
        // match a document with an empty hash and set type to 1.
        if (type == -1 || id.isEmpty()) {
            // The server knows no course this client can show: choose one and publish it later.
            state.publishWhiteboardPending = true;
            if (core.isSelfTutor() || student) {
                if (progress == kPreLesson && !state.beforeLessonDocument.lesHash.isEmpty()) {
                    id = state.beforeLessonDocument.lesHash;
                    type = 1;
                } else if (progress == kAfterLesson && !state.afterLessonDocument.lesHash.isEmpty()) {
                    id = state.afterLessonDocument.lesHash;
                    type = 1;
                }
                if (type == -1 || id.isEmpty()) {
                    id = kDraftboard;
                    type = 2;
                }
            }
            // A student in the lesson comes through both blocks: the one above has just set the
            // draft board, and this one replaces it. The order of preference is the first Yql
            // courseware, then the first document, then the draft board.
            if (core.isSelfTeacher() || (student && progress == kInLesson)) {
                if (!state.yqlCoursewares.isEmpty()) {
                    id = QString::number(state.yqlCoursewares.first().stuCoursewareId);
                    state.yqlCoursewares.first().opened = true;
                    type = 0;
                } else if (state.documentCoursewares.isEmpty()) {
                    id = kDraftboard;
                    type = 2;
                } else {
                    id = state.documentCoursewares.first().lesHash;
                    state.documentCoursewares.first().opened = true;
                    type = 1;
                }
            }
        }
        // Id and kind have to change together. currentYqlCourseware checks the kind before it
        // compares the id, and whiteboardPageSwith is later called with the kind stored here.
        state.currentCoursewareId = id;
        state.coursewareKind = type;
    }
    bool reported = false;
    // A teacher, or a tutor outside the lesson, gets the page signal. Others get the course event
    // instead. defaultCourseLoaded adds the course event for the first group too, and is cleared
    // so that this happens once each time it is set.
    if (core.isSelfTeacher() || (core.isSelfTutor() && (progress == kPreLesson || progress == kAfterLesson))) {
        raise([type, page](CSocketControl& f) { Q_EMIT f.sigGetSliderPangeNum(type, page); });
        reported = true;
    }
    if (!reported || state.defaultCourseLoaded) {
        state.defaultCourseLoaded = false;
        // The text is built here, while the core may be read, and the lambda carries its own copy,
        // so the emission does not touch the core.
        const QJsonObject info = QJsonObject::fromVariantMap(core.GetCourseInfo());
        const QString json = QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
        raise([json](CSocketControl& f) { Q_EMIT f.sigSendYqlMessage(QStringLiteral("COURSE_EVENT"), json); });
    }
}

// Sends the current page of the given kind of course as a zero-based index: page 4 goes out as 3,
// and a page of 0 is held at 0. An unknown kind sends nothing. The core is read in place, so the
// call belongs on its thread, as on_whiteboard_data_ack arranges.
void CSocketControlImpl::whiteboardPageSwith(int courseType)
{
    qDebug().noquote() << "socket request: whiteboardPageSwith";
    const CYqYavCore& core = *CYqYavCore::instance();
    int index = 0;
    switch (courseType) {
    case 2: index = std::max(0, core.coursewareState.boardPage - 1); break;
    case 1: index = std::max(0, chosenPptCourseware(core).currentPage - 1); break;
    case 0: {
        // Without a current Yql courseware the message still goes out, with index 0;
        // whiteboardData sends nothing in that case.
        const CourseWareYql* yql = currentYqlCourseware(core);
        index = yql && yql->currentPage >= 1 ? yql->currentPage - 1 : 0;
        break;
    }
    default: return;
    }
    sio::message::ptr body = sio::array_message::create();
    body->get_vector().push_back(sio::int_message::create(index));
    const sio::message::ptr message = whiteboardMessage("!switch-slide", body, true);
    sendRequest("whiteboard_data", message, &CSocketControlImpl::on_whiteboard_page_switch_ack);
}

void CSocketControlImpl::on_whiteboard_page_switch_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString error;
    parseCommonAck(QStringLiteral("whiteboard_data"), ack, success, error);
    qDebug().noquote() << "on_whiteboard_page_switch_ack" << (success ? "true" : "false") << error;
}

// First half of publishing a course: it names the course to the server, and the acknowledgement
// then triggers whiteboardPageSwith for the page. When no id can be found nothing is sent, so no
// page message follows from here either.
void CSocketControlImpl::whiteboardData(int courseType)
{
    qDebug().noquote() << "socket request: whiteboardData";
    const CYqYavCore& core = *CYqYavCore::instance();
    QString courseId;
    switch (courseType) {
    case 2: courseId = kDraftboard; break;
    case 1: courseId = chosenPptCourseware(core).lesHash; break;
    case 0: {
        // The load message names a Yql courseware by its H5 id.
        const CourseWareYql* yql = currentYqlCourseware(core);
        if (yql)
            courseId = QString::number(yql->coursewareHfiveId);
        break;
    }
    default: return;
    }
    if (courseId.isEmpty())
        return;
    sio::message::ptr body = sio::array_message::create();
    // For the draft board the body is ["draftboard", 1, 1, "draftboard"]: the id stands at both
    // ends.
    body->get_vector() = {str(courseId), sio::int_message::create(1), sio::int_message::create(1), str(courseId)};
    const sio::message::ptr message = whiteboardMessage("!load-slides", body, true);
    sendRequest("whiteboard_data", message, &CSocketControlImpl::on_whiteboard_data_ack);
}

void CSocketControlImpl::on_whiteboard_data_ack(const sio::message::list& ack) const
{
    qDebug().noquote() << "on_whiteboard_data_ack";
    // Only an empty acknowledgement stops the sequence. The content of any other is not examined
    // before the page message is posted.
    if (ack.empty())
        return;
    // The page message follows for the course kept in the core at that moment, read on its thread.
    CYqYavCore::instance()->postToCore(
        [](CYqYavCore& core) { CSocketControl::instance()->whiteboardPageSwith(core.coursewareState.coursewareKind); });
}

// Expects a JSON array whose fifth item is a pair with the question object in second place, and
// that object must hold an operation object. Input of another shape is dropped without a request.
// The question is rebuilt field by field, so keys not named here do not reach the server.
void CSocketControlImpl::sendYqlDoAnswer(const QString& msg)
{
    qDebug().noquote() << "socket request: sendYqlDoAnswer, msg:" << msg;
    QString questionId;
    QString role = QStringLiteral("teacher");
    QString tag = QStringLiteral("doAnswer");
    const QJsonDocument document = QJsonDocument::fromJson(msg.toUtf8());
    const QJsonArray received = document.array();
    if (!document.isArray() || received.size() <= 4 || !received.at(4).isArray())
        return;
    const QJsonArray operationPair = received.at(4).toArray();
    qDebug().noquote() << "socket request: sendYqlDoAnswer, questionOpStr:"
                       << QString::fromUtf8(QJsonDocument(operationPair).toJson(QJsonDocument::Compact));
    if (operationPair.size() <= 1 || !operationPair.at(1).isObject())
        return;
    const QJsonObject question = operationPair.at(1).toObject();
    if (question.contains(QStringLiteral("questionId")))
        questionId = question.value(QStringLiteral("questionId")).toString();
    // The default role holds only while the key is absent. A key that is present but not a string
    // gives an empty role; tag below behaves the same way.
    if (question.contains(QStringLiteral("role")))
        role = question.value(QStringLiteral("role")).toString();
    if (!question.value(QStringLiteral("operation")).isObject())
        return;
    const QJsonObject operation = question.value(QStringLiteral("operation")).toObject();
    QJsonObject sent;
    // The four flags are sent whatever arrived, with false for one that is missing or not a
    // boolean. An operation of {"doAnswer": true} thus leaves with doAnswer true, the other three
    // false and the tag "doAnswer".
    for (const char* key : {"doAnswer", "hasAnswered", "notShowModal", "showAnswer"})
        sent.insert(QLatin1String(key), operation.value(QLatin1String(key)).toBool(false));
    if (operation.contains(QStringLiteral("tag")))
        tag = operation.value(QStringLiteral("tag")).toString();
    sent.insert(QStringLiteral("tag"), tag);
    const QJsonObject record{{QStringLiteral("operation"), sent},
                             {QStringLiteral("questionId"), questionId},
                             {QStringLiteral("role"), role}};
    sio::message::ptr body = sio::array_message::create();
    body->get_vector() = {sio::string_message::create("questionOperation"), fromQtJson(record)};
    const sio::message::ptr message = whiteboardMessage("yqlMessage", body, false);
    sendRequest("whiteboard_data", message, &CSocketControlImpl::on_common_ack);
}

// Sends the whole list as {"yqlCoursewareSyncData": {"yqls": [...]}}. With no coursewares the
// request still goes out, carrying an empty array.
void CSocketControlImpl::teacherSyncYql()
{
    qDebug().noquote() << "==socket request: teacherSyncYql";
    sio::message::ptr yqls = sio::array_message::create();
    for (const CourseWareYql& record : CYqYavCore::instance()->coursewareState.yqlCoursewares) {
        // Messages are held by shared pointer, so each courseware needs a new object; one reused
        // across the loop would make the entries repeat the last record.
        sio::message::ptr item = sio::object_message::create();
        set(item, "coursewareHfiveId", sio::int_message::create(record.coursewareHfiveId));
        set(item, "stuCoursewareId", sio::int_message::create(record.stuCoursewareId));
        set(item, "content", str(record.content));
        set(item, "name", str(record.name));
        set(item, "yqlUrl", str(record.yqlUrl));
        yqls->get_vector().push_back(item);
    }
    sio::message::ptr sync = sio::object_message::create();
    set(sync, "yqls", yqls);
    sio::message::ptr object = sio::object_message::create();
    set(object, "yqlCoursewareSyncData", sync);
    sendRequest("teacher_sync_yql", object, &CSocketControlImpl::on_common_ack);
}
