/*
 * Carries the self-study room's requests to the server and turns answers and server events into
 * coded results for the client. A request leaves through emitSocket with a handler for its answer
 * and a report for the case that none comes; the handler unwraps the reply with parseCommonAck and
 * passes a record, text or status to respond. Events arrive through the eventBindings table once
 * bind_event has run: some become records, some go to the page as JSON text, and two do both.
 * Answers and events share the static readers at the end, and the only state is the impl pointer.
 */
#include "CSelfStudyRoomSocket.h"

#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "SocketAck.h"
#include "sio_json.h"

#include <QDebug>

namespace {

// Builds the argument of a request that carries one id: idObject("studyRoomId", 7) gives an object
// with studyRoomId 7. The id is not checked here, so a request with a lower limit, such as
// reopenStudyRoom, has to test it first.
sio::message::ptr idObject(const char* key, int id)
{
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()[key] = sio::int_message::create(id);
    return object;
}

const char* word(bool flag)
{
    return flag ? "true" : "false";
}

} // namespace

CSelfStudyRoomSocket::CSelfStudyRoomSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
}

CSelfStudyRoomSocket::~CSelfStudyRoomSocket() = default;

// Seven of the names share on_studyexam_common_event, which tells them apart only by the name it
// passes on; one more event that just goes to the page needs a row here and no new handler. The
// table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<channelframe::Binding<CSelfStudyRoomSocket>>& CSelfStudyRoomSocket::eventBindings()
{
    static const std::vector<channelframe::Binding<CSelfStudyRoomSocket>> table = {
        {"studyroom_status_change", &CSelfStudyRoomSocket::on_studyroom_status_change_event},
        {"studyroom_status_change_chunk", &CSelfStudyRoomSocket::on_studyroom_status_change_chunk_event},
        {"studyroom_start", &CSelfStudyRoomSocket::on_studyroom_start_event},
        {"studyroom_close", &CSelfStudyRoomSocket::on_studyexam_common_event},
        {"studyroom_end", &CSelfStudyRoomSocket::on_studyexam_common_event},
        {"studyroom_reopen", &CSelfStudyRoomSocket::on_studyexam_common_event},
        {"studyexam_std_rank_show", &CSelfStudyRoomSocket::on_studyexam_common_event},
        {"studyexam_std_rank_close", &CSelfStudyRoomSocket::on_studyexam_common_event},
        {"studyexam_std_question_detail", &CSelfStudyRoomSocket::on_studyexam_common_event},
        {"studyexam_std_update_student_answer_review", &CSelfStudyRoomSocket::on_studyexam_common_event},
    };
    return table;
}

void CSelfStudyRoomSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

// The requests of this class all leave here. The ack lambdas capture the bare this pointer, so the
// object has to exist for as long as an answer can still arrive. The failure argument decides what
// the client hears without an answer: a result under the request's own code, a generic failure, or
// nothing for an empty FailureReport.
void CSelfStudyRoomSocket::emitSocket(const std::string& event, const sio::message::list& args,
                                      const std::function<void(const sio::message::list&)>& ack,
                                      channelframe::FailureReport failure)
{
    channelframe::ChannelAckDeadlines::instance().send(m_impl, event, args, ack, std::move(failure));
}

// Sends the signal also when there is no message; the JSON text is then empty, but the page still
// learns which event came.
void CSelfStudyRoomSocket::relayToPage(const std::string& name, const sio::message::ptr& data)
{
    const QString event = sioread::utf8(name);
    QString json;
    if (data)
        get_json_str(json, data);
    qDebug().noquote() << "send to web : " << event << json;
    // The lambda captures both strings by value: name and data are references that belong to the
    // caller and must not be needed when the lambda runs.
    CSocketControlImpl::raise([event, json](CSocketControl& facade) { Q_EMIT facade.sigWhiteboardDataEvent(event, json); });
}

// ---- requests ------------------------------------------------------------------------------

void CSelfStudyRoomSocket::startStudyRoom(const StartStudyRoomInfo& info)
{
    qDebug().noquote() << "startStudyRoom" << word(info.useFreeStudy) << word(info.isMicroLessonReady) << info.microLessonId
                       << word(info.isDoorExamReady) << info.doorExamId;
    // The flags decide here, not the ids: with useFreeStudy false, microLessonId 12 and both ready
    // flags false the start is refused although an id is set. A default StartStudyRoomInfo passes,
    // because its useFreeStudy is true.
    if (!info.useFreeStudy && !info.isMicroLessonReady && !info.isDoorExamReady) {
        CSocketControlImpl::reportArgumentError(QT_TRANSLATE_NOOP("QObject", "failed to start study room"));
        return;
    }
    const sio::message::ptr object = sio::object_message::create();
    auto& map = object->get_map();
    map["useFreeStudy"] = sio::bool_message::create(info.useFreeStudy);
    // An id and its ready flag travel together or not at all, so the server gets no flag without
    // the id it belongs to. With microLessonId 12 and doorExamId -1 the object holds useFreeStudy,
    // microLessonId and isMicroLessonReady, and neither of the two exam keys.
    if (info.microLessonId > 0) {
        map["microLessonId"] = sio::int_message::create(info.microLessonId);
        map["isMicroLessonReady"] = sio::bool_message::create(info.isMicroLessonReady);
    }
    if (info.doorExamId > 0) {
        map["doorExamId"] = sio::int_message::create(info.doorExamId);
        map["isDoorExamReady"] = sio::bool_message::create(info.isDoorExamReady);
    }
    // Names the same code and status -1 that reportRoomStart uses for a refused answer, so a
    // listener can treat silence and refusal alike.
    emitSocket("studyroom_start", object, [this](const sio::message::list& ack) { on_start_study_room_ack(ack); },
               channelframe::failureAs(SE_START_STUDY_ROOM_ACK, -1));
}

void CSelfStudyRoomSocket::getStudyRoomStatusList(int studyRoomId)
{
    qDebug() << "getStudyRoomStatusList";
    // The failure is generic and not tied to SE_STUDY_ROOM_STATUS_LIST_ACK, and the ack handler
    // stays silent on a refusal. A listener of that code therefore hears of successes only and
    // must not wait for a failure under it.
    emitSocket("studyroom_status_list", idObject("studyRoomId", studyRoomId),
               [this](const sio::message::list& ack) { on_studyroom_status_list_ack(ack); }, channelframe::genericFailure());
}

void CSelfStudyRoomSocket::studyroomGetBasicInfo(int studyRoomId)
{
    qDebug() << "studyroomGetBasicInfo";
    emitSocket("studyroom_get_basic_info", idObject("studyRoomId", studyRoomId),
               [this](const sio::message::list& ack) { on_studyroom_get_basic_info_ack(ack); }, channelframe::genericFailure());
}

void CSelfStudyRoomSocket::reopenStudyRoom(int studyRoomId)
{
    qDebug() << "reopenStudyRoom" << studyRoomId;
    // Also stops a room id that was never received: StartStudyRoomAck::studyRoomId starts at -1
    // and keeps that value when the server sends none.
    if (studyRoomId < 1) {
        CSocketControlImpl::reportArgumentError(QT_TRANSLATE_NOOP("QObject", "failed to reopen study room"));
        return;
    }
    emitSocket("studyroom_reopen", idObject("studyRoomId", studyRoomId),
               [this](const sio::message::list& ack) { on_reopen_study_room_ack(ack); }, channelframe::failureAs(SE_REOPEN_STUDY_ROOM_ACK, -1));
}

void CSelfStudyRoomSocket::microLessonReady()
{
    qDebug() << "microLessonReady";
    // The chooser writes the list on this (the GUI) thread; work on a copy.
    const QVector<MicroLecture> lectures = CYqYavCore::instance()->microLectures;
    // This exit leaves only a log line: no result is reported, so a caller must not wait for
    // SE_MICRO_LESSON_READY_ACK after an empty choice.
    if (lectures.isEmpty()) {
        qDebug() << "micro lecture list is empty";
        return;
    }
    const sio::message::ptr videos = sio::array_message::create();
    for (const MicroLecture& lecture : lectures) {
        // An entry is announced only if it has a non-zero id, both flags joinDelete and joinStatus
        // set, and a video URL. A false joinDelete drops the entry, as a false joinStatus does.
        // Title, image and duration are not tested and go out as they are.
        if (lecture.joinCourseId == 0 || !lecture.joinDelete || !lecture.joinStatus || lecture.joinVideoUrl.isEmpty())
            continue;
        const sio::message::ptr video = sio::object_message::create();
        auto& map = video->get_map();
        map["videoId"] = sio::int_message::create(lecture.joinCourseId);
        map["videoName"] = sioread::str(lecture.joinCourseTitle);
        map["videoUrl"] = sioread::str(lecture.joinVideoUrl);
        map["videoDuration"] = sio::int_message::create(lecture.joinVideoDuration);
        map["videoImage"] = sioread::str(lecture.joinVideoImage);
        videos->get_vector().push_back(video);
    }
    // The test for an empty choice looked at the unfiltered list. If the loop skips each of three
    // lectures, the request still goes out, with an empty videoInfos array.
    const sio::message::ptr object = sio::object_message::create();
    object->get_map()["videoInfos"] = videos;
    emitSocket("microlesson_ready", object, [this](const sio::message::list& ack) { on_micro_lesson_ready_ack(ack); },
               channelframe::failureAs(SE_MICRO_LESSON_READY_ACK, -1));
}

void CSelfStudyRoomSocket::microlessonGetBasicInfo(int microLessonId)
{
    emitSocket("microlesson_get_basic_info", idObject("microLessonId", microLessonId),
               [this](const sio::message::list& ack) { on_microlesson_get_basic_info_ack(ack); }, channelframe::genericFailure());
}

void CSelfStudyRoomSocket::microlessonViewAcc(int microLessonId, int videoId, int curTime, int curDuration, bool inProgress)
{
    const sio::message::ptr object = sio::object_message::create();
    auto& map = object->get_map();
    map["microLessonId"] = sio::int_message::create(microLessonId);
    map["videoId"] = sio::int_message::create(videoId);
    map["curTime"] = sio::int_message::create(curTime);
    map["curDuration"] = sio::int_message::create(curDuration);
    map["inProgress"] = sio::bool_message::create(inProgress);
    // A progress report: the player sends the next one, nobody waits for this answer.
    emitSocket("microlesson_view_acc", object, [this](const sio::message::list& ack) { on_microlesson_view_acc_ack(ack); },
               channelframe::FailureReport());
}

// ---- acknowledgements ----------------------------------------------------------------------

void CSelfStudyRoomSocket::reportRoomStart(const char* label, SignalEventType code, const sio::message::list& ack)
{
    // Shared by start and reopen, whose answers have the same form. There are three outcomes: the
    // error text with status -1, the code alone, or the code with a record and the server's "desc"
    // text.
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QString::fromLatin1(label), ack, success, text);
    if (!success) {
        CSocketControlImpl::respond(code, text, -1);
        return;
    }
    // A success without data is still a success and is reported without a record, so a listener
    // has to be ready for a missing payload.
    if (!data) {
        CSocketControlImpl::respond(code);
        return;
    }
    auto record = std::make_unique<StartStudyRoomAck>();
    parseStartStudyRoomAck(data, record.get());
    CSocketControlImpl::respond(code, std::move(record), sioread::string(data, "desc"));
}

void CSelfStudyRoomSocket::on_start_study_room_ack(const sio::message::list& ack)
{
    reportRoomStart("studyroom_start", SE_START_STUDY_ROOM_ACK, ack);
}

void CSelfStudyRoomSocket::on_reopen_study_room_ack(const sio::message::list& ack)
{
    reportRoomStart("studyroom_reopen", SE_REOPEN_STUDY_ROOM_ACK, ack);
}

void CSelfStudyRoomSocket::on_studyroom_status_list_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("studyroom_status_list"), ack, success, text);
    // A refused answer and one without a "userModes" array both end without a result. An empty
    // array does not: it is reported as an empty list, which tells the listener that no student is
    // listed.
    const sio::message::ptr modes = sioread::array(data, "userModes");
    if (!success || !modes)
        return;
    auto list = std::make_unique<QList<StudyRoomModuleStatusInfo>>();
    for (const sio::message::ptr& element : modes->get_vector()) {
        if (!sioread::isObject(element))
            continue;
        StudyRoomModuleStatusInfo info;
        praiseModuleStatusChange(element, info);
        // Each student in this reply counts as "ON", whatever the element says. The line has to
        // follow the reader, which would otherwise replace the value with the element's own
        // "status". The change events keep the status the server sent.
        info.status = QStringLiteral("ON");
        list->append(info);
    }
    CSocketControlImpl::respond(SE_STUDY_ROOM_STATUS_LIST_ACK, std::move(list));
}

void CSelfStudyRoomSocket::on_studyroom_get_basic_info_ack(const sio::message::list& ack)
{
    qDebug() << "on_studyroom_get_basic_info_ack";
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("studyroom_get_basic_info"), ack, success, text);
    // The key decides, not the success flag: a reply without "studyExamTitle" ends silently. The
    // title travels as the result's text, with no record.
    if (sioread::has(data, "studyExamTitle"))
        CSocketControlImpl::respond(SE_STUDY_ROOM_BASIC_INFO_ACK, sioread::string(data, "studyExamTitle"));
}

void CSelfStudyRoomSocket::on_micro_lesson_ready_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("microlesson_ready"), ack, success, text);
    if (!success) {
        CSocketControlImpl::respond(SE_MICRO_LESSON_READY_ACK, text, -1);
        return;
    }
    if (!data) {
        CSocketControlImpl::respond(SE_MICRO_LESSON_READY_ACK);
        return;
    }
    // The payload is a single number that starts at -1, so a listener can tell a success without
    // "microLessonId" from one that carries an id.
    auto id = std::make_unique<qint32>(-1);
    if (sioread::has(data, "microLessonId"))
        *id = sioread::int32(data, "microLessonId");
    CSocketControlImpl::respond(SE_MICRO_LESSON_READY_ACK, std::move(id), sioread::string(data, "desc"));
}

void CSelfStudyRoomSocket::on_microlesson_get_basic_info_ack(const sio::message::list& ack)
{
    qDebug() << "on_microlesson_get_basic_info_ack";
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("microlesson_get_basic_info"), ack, success, text);
    // Only the presence of "basicInfo" is tested. If its value is not an array,
    // praiseMicroUserVideoList adds nothing and an empty list is still reported.
    if (!sioread::has(data, "basicInfo"))
        return;
    auto list = std::make_unique<QList<StartStudyMicroUserVideo>>();
    praiseMicroUserVideoList(sioread::value(data, "basicInfo"), list.get());
    CSocketControlImpl::respond(SE_MICRO_LESSON_BASIC_INFO_ACK, std::move(list));
}

void CSelfStudyRoomSocket::on_microlesson_view_acc_ack(const sio::message::list& ack)
{
    qDebug() << "on_microlesson_view_acc_ack";
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("microlesson_view_acc"), ack, success, text);
    // The answer travels in the status: 1 for a true "effect", 0 for a false one, so 0 is an
    // answer here and not a missing value. Without the key nothing is reported.
    if (sioread::has(data, "effect"))
        CSocketControlImpl::respond(SE_MICRO_LESSON_VIEW_ACC_ACK, QString(), sioread::boolean(data, "effect") ? 1 : 0);
}

// ---- events --------------------------------------------------------------------------------

void CSelfStudyRoomSocket::on_studyroom_status_change_event(const std::string& name, const sio::message::ptr& data, bool,
                                                            sio::message::list&)
{
    qDebug() << "on_studyroom_status_change_event";
    // One change is wrapped in a list of one, so this event, the chunk event and the status list
    // reply all deliver the same payload type.
    if (sioread::isObject(data)) {
        auto list = std::make_unique<QList<StudyRoomModuleStatusInfo>>();
        StudyRoomModuleStatusInfo info;
        praiseModuleStatusChange(data, info);
        list->append(info);
        CSocketControlImpl::respond(SE_STUDY_ROOM_STATUS_CHANGE_EVENT, std::move(list));
    }
    // Stands outside the test on purpose of the page: a message that is not an object yields no
    // record but is still relayed.
    relayToPage(name, data);
}

void CSelfStudyRoomSocket::on_studyroom_status_change_chunk_event(const std::string&, const sio::message::ptr& data, bool,
                                                                  sio::message::list&)
{
    qDebug() << "on_studyroom_status_change_chunk_event";
    // Unlike the single event, a chunk is not relayed to the page. Elements that are not objects
    // are skipped, and an empty array still gives a result with an empty list.
    if (!sioread::isArray(data))
        return;
    auto list = std::make_unique<QList<StudyRoomModuleStatusInfo>>();
    for (const sio::message::ptr& element : data->get_vector()) {
        if (!sioread::isObject(element))
            continue;
        StudyRoomModuleStatusInfo info;
        praiseModuleStatusChange(element, info);
        list->append(info);
    }
    CSocketControlImpl::respond(SE_STUDY_ROOM_STATUS_CHANGE_CHUNK_EVENT, std::move(list));
}

void CSelfStudyRoomSocket::on_studyroom_start_event(const std::string& name, const sio::message::ptr& data, bool,
                                                    sio::message::list&)
{
    qDebug() << "on_studyroom_start_event";
    // Uses the same reader as the answer to a start, so both deliver a StartStudyRoomAck; only the
    // code tells them apart, and no "desc" text is passed on here.
    if (sioread::isObject(data)) {
        auto record = std::make_unique<StartStudyRoomAck>();
        parseStartStudyRoomAck(data, record.get());
        CSocketControlImpl::respond(SE_STUDY_ROOM_START_EVENT, std::move(record));
    }
    relayToPage(name, data);
}

void CSelfStudyRoomSocket::on_studyexam_common_event(const std::string& name, const sio::message::ptr& data, bool,
                                                     sio::message::list&)
{
    qDebug() << "on_studyexam_common_event";
    // No result code is raised for these events; the signal with the name and the JSON text is
    // their only outcome.
    relayToPage(name, data);
}

// ---- readers -------------------------------------------------------------------------------

void CSelfStudyRoomSocket::parseStartStudyRoomAck(const sio::message::ptr& msg, StartStudyRoomAck* info)
{
    // Reads key by key, so a partial message is fine: studyRoomId 42 and studyExamId 9 without a
    // lesson give 42, -1 and 9.
    if (!info)
        return;
    if (sioread::has(msg, "studyRoomId"))
        info->studyRoomId = sioread::int32(msg, "studyRoomId");
    if (sioread::has(msg, "microLessonId"))
        info->microLessonId = sioread::int32(msg, "microLessonId");
    if (sioread::has(msg, "studyExamId"))
        info->studyExamId = sioread::int32(msg, "studyExamId");
}

void CSelfStudyRoomSocket::praiseModuleStatusChange(const sio::message::ptr& msg, StudyRoomModuleStatusInfo& info)
{
    // A missing key leaves the member as it was. Callers pass a new record for each element,
    // otherwise a value of the previous student would show up in the next one.
    if (sioread::has(msg, "userId"))
        info.userId = sioread::string(msg, "userId");
    if (sioread::has(msg, "status"))
        info.status = sioread::string(msg, "status");
    if (sioread::has(msg, "mode"))
        info.mode = sioread::string(msg, "mode");
}

void CSelfStudyRoomSocket::praiseMicroUserVideoList(const sio::message::ptr& arr, QList<StartStudyMicroUserVideo>* list)
{
    // Appends to the list and does not clear it first; a null list or a message that is not an
    // array leaves everything unchanged.
    if (!list || !sioread::isArray(arr))
        return;
    for (const sio::message::ptr& element : arr->get_vector()) {
        if (!sioread::isObject(element))
            continue;
        StartStudyMicroUserVideo video;
        praiseMicroUserVideo(element, video);
        list->append(video);
    }
}

void CSelfStudyRoomSocket::praiseMicroUserVideo(const sio::message::ptr& msg, StartStudyMicroUserVideo& video)
{
    // The id arrives as a number and is kept as decimal text: 1024 becomes "1024". Without the key
    // the text stays empty and does not become "0", so the key has to be tested before the
    // conversion.
    if (sioread::has(msg, "videoId"))
        video.videoId = QString::number(sioread::int64(msg, "videoId"));
    if (sioread::has(msg, "videoName"))
        video.videoName = sioread::string(msg, "videoName");
    if (sioread::has(msg, "videoUrl"))
        video.videoUrl = sioread::string(msg, "videoUrl");
    if (sioread::has(msg, "videoDuration"))
        video.videoDuration = sioread::int32(msg, "videoDuration");
    if (sioread::has(msg, "videoImage"))
        video.videoImage = sioread::string(msg, "videoImage");
    if (sioread::has(msg, "userId"))
        video.userId = sioread::string(msg, "userId");
    if (sioread::has(msg, "curViewTime"))
        video.curViewTime = sioread::int32(msg, "curViewTime");
    if (sioread::has(msg, "accTime"))
        video.accTime = sioread::int32(msg, "accTime");
    if (sioread::has(msg, "viewCompleted"))
        video.viewCompleted = sioread::boolean(msg, "viewCompleted");
}
