// Current activity restore: the activities already running when the client enters, replayed as
// the results their live events would have given, in a fixed order.
#include "CSocketControlImpl.h"

#include "CAnswerQuestionSocket.h"
#include "CCompetitiveAnswerSocket.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "SocketAck.h"
#include "SocketJson.h"

#include <QDebug>

#include <cmath>

using namespace sioread;

namespace {

// Gives a borrowed pointer for the parsers that take a raw object message. It keeps nothing alive,
// so the message tree has to stay held elsewhere while the pointer is in use.
const sio::object_message* asObject(const sio::message::ptr& m)
{
    return isObject(m) ? static_cast<const sio::object_message*>(m.get()) : nullptr;
}

// Treats a missing key and an explicit null alike. The drill and study room steps need this to
// tell "no room" from a value of some other kind, which they pass over without an event.
bool absentOrNull(const sio::message::ptr& m)
{
    return !m || m->get_kind() == sio::message::kind_null;
}

// "READY" 0 ... "CLOSE" 4, ignoring case; -1 for any other text.
int examStatus(const QString& text)
{
    // The position in this table is the returned number, and on_current_activity_ack compares with
    // 3, the place of END, so the order is fixed. The loop bound 5 has to follow the table's
    // length. "end" gives 3, "PAUSED" gives -1.
    static const char* const words[] = {"READY", "START", "COMMIT", "END", "CLOSE"};
    for (int i = 0; i < 5; ++i) {
        if (text.compare(QLatin1String(words[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Does not check the kind of the element itself; the caller drops entries that are not objects
// before calling.
MediaInfo readMedia(const sio::message::ptr& element)
{
    MediaInfo media;
    media.mediaId = string(element, "mediaId");
    media.mediaUrl = string(element, "mediaUrl");
    media.mediaName = string(element, "mediaName");
    media.left = real(element, "left");
    media.top = real(element, "top");
    media.width = real(element, "width");
    media.height = real(element, "height");
    media.fullScreen = boolean(element, "fullScreen");
    media.paused = boolean(element, "paused");
    media.mediaProgress = int64(element, "mediaProgress");
    media.mediaProgressMillis = int64(element, "mediaProgressMillis");
    return media;
}

// Reads nothing unless both roomRealm and inDrillRoom are present. Otherwise the freshly built
// record comes back as it is, and the caller still copies it into the core's state and reports it.
CurrentDrillRoomInfo readDrillRoom(const sio::message::ptr& room)
{
    CurrentDrillRoomInfo info;
    if (has(room, "roomRealm") && has(room, "inDrillRoom")) {
        info.roomRealm = string(room, "roomRealm");
        info.inDrillRoom = boolean(room, "inDrillRoom");
        info.hasAppliedToJoin = boolean(room, "hasAppliedToJoin");
        // The stamp is read as a floating number and cut toward zero, so 1500.9 becomes 1500. The
        // bound 9.2e18 lies just below 2^63, about 9.223e18, which keeps the cast to qint64
        // defined; NaN and infinity fail isfinite.
        const double ts = std::trunc(real(room, "ts"));
        // Outside the 64-bit range the stamp means nothing; keep 0 rather than overflow.
        info.ts = (std::isfinite(ts) && std::fabs(ts) < 9.2e18) ? static_cast<qint64>(ts) : 0;
        info.studentCapacity = int32(room, "studentCapacity");
        info.onTeacherVideo = boolean(room, "onTeacherVideo");
        info.onTeacherMic = boolean(room, "onTeacherMic");
    }
    return info;
}

// Every part is optional. A nested object that is absent, or a top-level key that is missing,
// leaves the record's initial value in place, so a partial answer still gives a usable record.
CurrentStudyRoomInfo readStudyRoom(const sio::message::ptr& room)
{
    CurrentStudyRoomInfo info;
    if (const sio::message::ptr micro = object(room, "microLesson")) {
        info.microLesson.id = int32(micro, "id");
        info.microLesson.exist = boolean(micro, "exist");
    }
    if (const sio::message::ptr exam = object(room, "studyRoomExam")) {
        info.studyRoomExam.id = int32(exam, "id");
        info.studyRoomExam.exist = boolean(exam, "exist");
        info.studyRoomExam.examStatus = string(exam, "examStatus");
        info.studyRoomExam.examUIStatus = string(exam, "examUIStatus");
        info.studyRoomExam.studentStatus = string(exam, "studentStatus");
    }
    if (const sio::message::ptr self = object(room, "selfStudy"))
        info.selfStudy.exist = boolean(self, "exist");
    if (has(room, "id"))
        info.id = int32(room, "id");
    if (has(room, "status"))
        info.status = string(room, "status");
    if (has(room, "uiStatus"))
        info.uiStatus = string(room, "uiStatus");
    return info;
}

} // namespace

void CSocketControlImpl::currentActivity()
{
    qDebug().noquote() << "socket request: currentActivity";
    sendRequest("current_activity", sio::message::list(), &CSocketControlImpl::on_current_activity_ack);
}

// Checks the envelope here and leaves all changes of core state to one posted closure. A refused
// answer is only logged and raises no SE_ event; the sender's sigAnswered is then the only sign
// that an answer came.
void CSocketControlImpl::on_current_activity_ack(const sio::message::list& ack) const
{
    qDebug().noquote() << "socket ack: on_current_activity_ack";
    if (ack.empty() || !isObject(ack[0]))
        return;
    if (!boolean(ack[0], "success")) {
        qDebug().noquote() << string(ack[0], "desc");
        return;
    }
    const sio::message::ptr data = object(ack[0], "data");
    if (!data)
        return;

    // The closure holds its own reference to the data tree, so the tree outlives the
    // acknowledgement list. Keeping all steps in one closure also keeps the replay order;
    // splitting them into several posts would let other core work run in between.
    CYqYavCore::instance()->postToCore([data](CYqYavCore& core) {
        CourseInfo& course = core.courseInfo;
        const bool selfStudent = core.isSelfStudent();

        if (const sio::message::ptr signOn = object(data, "currSignOn")) {
            course.signOnCount = int32(signOn, "signOnCount");
            emitResponse(SE_CURRENT_SIGN_ON);
        }

        // The list is created on the first element. With a missing or empty rtVoiceUserInfos it
        // stays null and the event is raised all the same, so receivers have to accept a null
        // payload.
        if (const sio::message::ptr voice = object(data, "currRTVoice")) {
            QList<YqSimpleUserInfo>* users = nullptr;
            if (const sio::message::ptr list = array(voice, "rtVoiceUserInfos")) {
                for (const sio::message::ptr& element : list->get_vector()) {
                    if (!users)
                        users = new QList<YqSimpleUserInfo>();
                    YqSimpleUserInfo user;
                    parseSimpleUserInfo(element, user);
                    user.lianMai = true;
                    users->append(user);
                }
            }
            // Moves each speaker from the wall to the table: with wall [a, b], table [c] and
            // speaker b the lists become [a] and [c, b]. The contains check keeps an id from being
            // added to the table twice. It runs before emitResponse because the list is handed
            // over there.
            if (users && !selfStudent) {
                for (const YqSimpleUserInfo& user : *users) {
                    if (user.userId.isEmpty())
                        continue;
                    course.onWallStudentIds.removeAll(user.userId);
                    if (!course.tableStudentIds.contains(user.userId))
                        course.tableStudentIds.append(user.userId);
                }
            }
            emitResponse(SE_OPEN_RT_VOICE_EVENT, QString(), 0, users);
        }

        if (const sio::message::ptr media = object(data, "currMedia")) {
            if (const sio::message::ptr items = array(media, "mediaInfos")) {
                // One event per media item, in array order, each with its own heap record.
                for (const sio::message::ptr& element : items->get_vector()) {
                    if (isObject(element))
                        emitResponse(SE_OPEN_MEDIA_EVENT, QString(), 0, new MediaInfo(readMedia(element)));
                }
            }
        }

        // The test is for the key, not for an object: a currQuestion of null clears the stored
        // question and raises no event, while an answer without the key leaves the stored question
        // alone.
        if (has(data, "currQuestion")) {
            core.currentQuestion = CurrentQuestionInfo();
            const sio::message::ptr question = value(data, "currQuestion");
            if (const sio::object_message* q = asObject(question)) {
                auto* info = new CurrentQuestionInfo();
                // The fallbacks describe a question that is over: without the fields, seq is -1,
                // questionEnded is true and questionPublished is false.
                info->seq = int32(question, "seq", -1);
                info->category = string(question, "category");
                info->questionEnded = boolean(question, "questionEnded", true);
                info->questionPublished = boolean(question, "questionPublished", false);
                // The question list is parsed only when the correct rate is there too;
                // questionInfos alone is ignored.
                if (q->has("averCorrectRate") && q->has("questionInfos"))
                    CAnswerQuestionSocket::parseQuestionInfo(q, info->questionInfos);
                if (q->has("questionSubmitted")) {
                    info->questionSubmitted = boolean(question, "questionSubmitted", true);
                    CAnswerQuestionSocket::parseAnswerProofResults(q, info->answerProofResults);
                }
                emitResponse(SE_CURRENT_QUESTION, QString(), 0, info);
            }
        }

        if (const sio::object_message* compete = asObject(value(data, "currCompetitiveAnswer"))) {
            auto* info = new CompetitiveAnswerInfo();
            CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(compete, info);
            // The record is filled before it can be judged. An empty version means there is
            // nothing to replay, and since no event takes the record it is freed here.
            if (info->version.isEmpty())
                delete info;
            else
                emitResponse(SE_CURRENT_COMPETITIVE_ANSWER, QString(), 0, info);
        }

        if (has(data, "currDoorExam")) {
            ClassroomExamState& exam = core.examState;
            // Reset before reading, so nothing of an earlier exam survives. The has() checks below
            // then leave these fresh values for keys the server did not send.
            exam = ClassroomExamState();
            const sio::message::ptr door = object(data, "currDoorExam");
            if (door) {
                if (has(door, "onReOpen"))
                    exam.onReOpen = boolean(door, "onReOpen");
                if (has(door, "examId"))
                    exam.examId = int32(door, "examId");
                if (has(door, "examTemplateId"))
                    exam.examTemplateId = int32(door, "examTemplateId");
                if (has(door, "examTypeId"))
                    exam.examTypeId = string(door, "examTypeId");
                if (has(door, "examTypeName"))
                    exam.examTypeName = string(door, "examTypeName");
            }
            if (has(door, "status")) {
                exam.status = examStatus(string(door, "status"));
                // The status is stored in any case; only the signal is conditional. END (3)
                // without onReOpen stays silent, END with onReOpen is signalled, and so are CLOSE
                // (4) and an unknown text (-1), provided the exam id is not -1.
                if (exam.examId != -1 && (exam.status != 3 || exam.onReOpen))
                    raise([](CSocketControl& facade) { Q_EMIT facade.sigClassroomExamStatusChanged(); });
            }
        }

        // Cleared outside the condition, so a board from an earlier answer is forgotten even when
        // the feature is off or the answer has no board.
        core.blackboardSeq = -1;
        core.blackboardPage = -1;
        core.blackboardOpened = false;
        if (core.appConfig.serverAppConfig.openBlackBoard && has(data, "currFlexibleBlackboard")) {
            const sio::message::ptr board = value(data, "currFlexibleBlackboard");
            qDebug().noquote() << "==blackBoard_ptr" << compactJson(board);
            if (const sio::message::ptr pages = array(board, "flexibleBlackboardInfos")) {
                for (const sio::message::ptr& element : pages->get_vector()) {
                    if (!isObject(element))
                        continue;
                    const int seq = int32(element, "seq");
                    // Keeps the board with the highest seq. The comparison is strict, so of the
                    // seqs 3, 7, 7 the first 7 wins, and starting from -1 means a negative seq is
                    // never taken.
                    if (core.blackboardSeq < seq) {
                        core.blackboardSeq = seq;
                        core.blackboardPage = int32(element, "pageNum");
                        core.blackboardOpened = boolean(element, "opened");
                    }
                }
            }
            // Raised even when no entry was taken; the core then still holds -1, -1 and closed.
            emitResponse(SE_CURRENT_FLEXIBLE_BLACKBOARD);
        }

        const sio::message::ptr drill = value(data, "currDrillRoom");
        if (absentOrNull(drill)) {
            emitResponse(SE_NO_CURRENT_DRILL_ROOM);
        } else if (isObject(drill)) {
            // The record is read once and used twice: its fields go into the core's state first,
            // then a separate heap copy travels with the event.
            const CurrentDrillRoomInfo info = readDrillRoom(drill);
            DrillRoomState& state = core.drillRoomState;
            state.roomRealm = info.roomRealm;
            state.inRoom = info.inDrillRoom;
            state.hasAppliedToJoin = info.hasAppliedToJoin;
            state.roomTimestamp = info.ts;
            state.studentCapacity = info.studentCapacity;
            state.onTeacherVideo = info.onTeacherVideo;
            state.onTeacherMic = info.onTeacherMic;
            emitResponse(SE_CURRENT_DRILL_ROOM, QString(), 0, new CurrentDrillRoomInfo(info));
        }

        const sio::message::ptr study = value(data, "currStudyRoom");
        if (absentOrNull(study))
            emitResponse(SE_NO_CURRENT_STUDY_ROOM);
        else if (isObject(study))
            emitResponse(SE_CURRENT_STUDY_ROOM, QString(), 0, new CurrentStudyRoomInfo(readStudyRoom(study)));

        if (const sio::message::ptr pk = object(data, "currPK")) {
            // An object lacking state or pkId raises neither PK event. When both are there, pkId
            // travels in the integer argument that other events use for their status, so receivers
            // must not read it as an error code.
            if (has(pk, "state") && has(pk, "pkId"))
                emitResponse(SE_CURRENT_PK, string(pk, "state"), int32(pk, "pkId"));
        } else {
            emitResponse(SE_NO_CURRENT_PK);
        }
    });
}
