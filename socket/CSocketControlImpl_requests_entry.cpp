// Room entry: init connect, lecturer status and the server clock, the current-user view, the
// media-room parameters, the live-push address, closing the room and the sample user.
#include "CSocketControlImpl.h"
#include "CRandomSelectionSocket.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "RoomAckReading.h"
#include "SocketAck.h"
#include "sio_json.h"

#include <QDebug>

#include <cstring>

using namespace sioread;
using roomack::firstObject;

namespace {

sio::message::ptr emptyObject()
{
    return sio::object_message::create();
}

sio::message::ptr realmArgument(const QString& realm)
{
    sio::message::ptr args = sio::object_message::create();
    args->get_map()["realm"] = str(realm);
    return args;
}

// One student in the room's user format, for test().
const char* const sampleUser = R"({"userId":"10086","name":"Sample Student","namePinyin":"sample student",
"avatar":"","role":"STUDENT","roleName":"student","clazz":"1","order":1,"groupSeq":1,"groupName":"A",
"coinCount":0,"online":true,"sessionId":"sample","onMic":true,"onVideo":true,"onChat":true,
"position":{"position":"","ts":0},"onRTVoice":false,"praiseCountMap":{"thumbUp":0},"onHandsUp":false,
"handsUp":{"handsTime":0,"onHand":false}})";

// "data" of a successful answer when it is an object; a failure logs @p errorLine with "desc".
sio::message::ptr successData(const sio::message::list& ack, const char* errorLine)
{
    // No object, a refusal and a success without a data object all end in null. Callers cannot
    // tell them apart and report each as -1.
    const sio::message::ptr first = firstObject(ack);
    if (!first)
        return {};
    if (!boolean(first, "success")) {
        qDebug().noquote() << errorLine << string(first, "desc");
        return {};
    }
    return object(first, "data");
}

} // namespace

// ---- requests -------------------------------------------------------------------------------------

void CSocketControlImpl::lecturerStatus()
{
    // Emits directly instead of through sendRequest, so this request has no number and raises no
    // sigAnswered. Without a connection it is dropped and nothing is reported.
    withRoomSocket([this](sio::socket& s) {
        if (!s.isConnected())
            return;
        s.emit("lecturer_status", sio::message::list(emptyObject()),
               [this](const sio::message::list& ack) { on_lecturer_status_ack(ack); });
    });
}

// The flag is kept in a member and read when the answer arrives; it decides only the text sent
// along with SE_INIT_CONNECT_ACK, not how the answer is processed.
void CSocketControlImpl::initConnect(bool dovivavgRequest)
{
    qDebug().noquote() << "socket request: init_connect bDovivavgRequest:" << (dovivavgRequest ? "true" : "false");
    bDovivavgRequest = dovivavgRequest;
    sendRequest("init_connect", sio::message::list(emptyObject()), &CSocketControlImpl::on_init_connect_ack);
}

// Sends the same event as initConnect, but its handler only refreshes the three button flags. Use
// it when the room is already set up, since initConnect's handler replays the running features
// again.
void CSocketControlImpl::singleRequestInitConnect()
{
    qDebug().noquote() << "socket request: singleRequestInitConnect";
    sendRequest("init_connect", sio::message::list(emptyObject()),
                &CSocketControlImpl::on_single_request_init_connect_ack);
}

void CSocketControlImpl::getCurrentUserConnect(const QString& realm)
{
    qDebug().noquote() << "socket request: current_user_connect" << realm;
    sendRequest("current_user_connect", sio::message::list(realmArgument(realm)),
                &CSocketControlImpl::on_current_user_connect_ack);
}

// Asks the same question as getCurrentUserConnect; the other handler leaves teacher and tutors
// alone and reports under its own event code.
void CSocketControlImpl::refreshCurrentUserConnect(const QString& realm)
{
    qDebug().noquote() << "socket request: refreshCurrentUserConnect" << realm;
    sendRequest("current_user_connect", sio::message::list(realmArgument(realm)),
                &CSocketControlImpl::on_refresh_current_user_connect_ack);
}

void CSocketControlImpl::getRtcRoomParam()
{
    qDebug().noquote() << "socket request: rtc_room_param";
    sendRequest("rtc_room_param", sio::message::list(emptyObject()), &CSocketControlImpl::on_rtc_room_param_ack);
}

void CSocketControlImpl::pushAddr()
{
    qDebug().noquote() << "socket request: pushAddr";
    sendRequest("push_addr", sio::message::list(), &CSocketControlImpl::on_push_addr_ack);
}

// Sent as a confirmed request, so a connection that ends before the answer still yields
// SE_CLOSE_ROOM_ACK, with -1.
void CSocketControlImpl::closeRoom()
{
    qDebug().noquote() << "socket request: closeRoom";
    sendConfirmedRequest("close_room", sio::message::list(emptyObject()), &CSocketControlImpl::on_close_room_ack);
}

// Sends nothing: the built-in user is parsed and raised as if a student had just connected, which
// exercises the same path to the listeners as a live event.
void CSocketControlImpl::test()
{
    const sio::message::ptr user = sio::read_json(sampleUser, std::strlen(sampleUser));
    if (!isObject(user))
        return;
    auto* info = new YqUserInfo();
    parseUserInfo(user, *info);
    emitResponse(SE_USER_CONNECT_EVENT, QString(), 0, info);
}

// ---- acknowledgements (network thread) -------------------------------------------------------------

void CSocketControlImpl::on_lecturer_status_ack(const sio::message::list& ack) const
{
    const sio::message::ptr first = firstObject(ack);
    if (!first)
        return;
    if (!boolean(first, "success")) {
        const QString message = string(first, "msg");
        // The msg field holds a code here, not a text for display. "lesson_destroyed" marks the
        // lesson as closed in the core; like every other failure it raises no event.
        if (message == QLatin1String("lesson_destroyed")) {
            CYqYavCore::instance()->postToCore(
                [](CYqYavCore& core) { core.courseInfo.progress = QStringLiteral("CLOSE_LESSON"); });
        }
        qDebug().noquote() << "on_lecturer_status_ack error, msg:" << message;
        return;
    }
    const sio::message::ptr data = object(first, "data");
    if (!data)
        return;
    // Created only after the last early return, so no exit leaves the record behind.
    auto* info = new LecturerStatusInfo();
    // Kept signed until the check further down. Cast straight to unsigned, -1 would turn into
    // 18446744073709551615, a time far in the future.
    const int64_t time = int64(data, "time");
    info->teacherOnline = boolean(data, "teacherOnline");
    info->tutorOnline = boolean(data, "tutorOnline");
    info->lecturerStartTime = int64(data, "lecturerStartTime");
    info->groupStudentCapacity = int32(data, "groupStudentCapacity");
    if (const sio::message::ptr tutors = array(data, "tutors")) {
        for (const sio::message::ptr& element : tutors->get_vector()) {
            // A new record per element, so a field missing for one tutor cannot keep the value of
            // the tutor before.
            YqUserInfo tutor;
            parseUserInfo(element, tutor);
            info->tutors.append(tutor);
        }
    }
    // A negative time is no clock reading; 0 keeps the running clock.
    CSocketControl::instance()->updateServerTime(time > 0 ? static_cast<unsigned long long>(time) : 0);
    emitResponse(SE_LECTURER_STATUS_ACK, QString(), 0, info);
}

// Every path ends in SE_INIT_CONNECT_ACK with the same text: -1 for a refusal, a malformed answer
// or missing data, 0 after the course was filled. Failures leave the core untouched.
void CSocketControlImpl::on_init_connect_ack(const sio::message::list& ack) const
{
    // Fixed now rather than in the closure, because another initConnect could change the flag
    // before the core gets to run it.
    const QString text = bDovivavgRequest ? QStringLiteral("DovivavgRequest") : QStringLiteral("InitRequest");
    const sio::message::ptr first = firstObject(ack);
    const sio::message::ptr data = object(first, "data");
    if (first && !boolean(first, "success")) {
        qDebug().noquote() << "on_init_connect_ack error:" << string(first, "desc");
        emitResponse(SE_INIT_CONNECT_ACK, text, -1);
        return;
    }
    if (!data) {
        emitResponse(SE_INIT_CONNECT_ACK, text, -1);
        return;
    }

    // One closure writes the course state first and replays the running features after it, so
    // their receivers find the new course data. Moving an event above the assignments would show
    // them the old room.
    CYqYavCore::instance()->postToCore([data, text](CYqYavCore& core) {
        CourseInfo& course = core.courseInfo;
        if (const sio::message::ptr rtc = object(data, "rtcRoom")) {
            course.rtcRoomInfo.roomId = int32(rtc, "roomId");
            course.rtcRoomInfo.uid = int32(rtc, "uid");
            // An empty appId does not replace a known one, whereas room id, uid and token are
            // always taken from the answer.
            const QString appId = string(rtc, "appId");
            if (!appId.isEmpty())
                course.rtcRoomInfo.appId = appId;
            course.rtcRoomInfo.token = string(rtc, "token");
        }

        // The four lists are cleared only when the answer brings a wall list; without one the
        // present seating stays. They are cleared together because the loop below rebuilds them
        // from the same users.
        if (const sio::message::ptr wall = array(data, "onWallStudents")) {
            course.onWallStudents.clear();
            course.initWallStudents.clear();
            course.onWallStudentIds.clear();
            course.tableStudentIds.clear();
            const bool selfStudent = core.isSelfStudent();
            for (const sio::message::ptr& element : wall->get_vector()) {
                YqUserInfo user;
                parseUserInfo(element, user);
                // Guards the two user lists against a student listed twice. The seat ids are
                // synchronised for each element, also for a repeated one.
                if (!course.onWallStudents.contains(user)) {
                    course.onWallStudents.append(user);
                    course.initWallStudents.append(user);
                }
                if (!selfStudent)
                    syncSeatIds(course.onWallStudentIds, course.tableStudentIds, user);
            }
        }

        // Assigned without has() checks: from here to flexibleRoom a missing key overwrites the
        // old value with the reader's default.
        course.progress = string(data, "progress");
        course.realmStage = string(data, "realmStage");
        course.holderName = string(data, "holderName");
        course.enterTime = int32(data, "enterTime");
        course.showStartBtn = boolean(data, "showStartBtn");
        course.showFinishBtn = boolean(data, "showFinishBtn");
        course.showSwitchTutorBtn = boolean(data, "showSwitchTutorBtn");
        course.flexibleRoom = boolean(data, "flexibleRoom");

        // The features already running, in the order the classroom replays them.
        if (has(data, "showSwitchToTutorDialog") && boolean(data, "showSwitchToTutorDialog"))
            emitResponse(SE_PROPOSE_SWITCH_TO_TUTOR_EVENT);
        if (const sio::message::ptr panel = object(data, "switchTutorPanel")) {
            auto* infos = new TutorSwitchInfos();
            parseTutorSwitchInfos(panel, *infos);
            emitResponse(SE_SWITCH_TO_TUTOR_ACK, QString(), 0, infos);
        }
        // The presence of timerStatus alone decides; the two durations are read without a check of
        // their own.
        if (has(data, "timerStatus")) {
            auto* timer = new TimerInfo();
            timer->status = string(data, "timerStatus");
            timer->remainSeconds = int32(data, "timerRemainSeconds");
            timer->settingDuration = int32(data, "timerSettingDuration");
            emitResponse(SE_TIMER_STATE, QString(), 0, timer);
        }
        if (has(data, "selectorOpen") || has(data, "selectorUserId")) {
            // Built on the stack because it may be discarded: either key starts the reading, but
            // only an open selector with at least one name is replayed. An open selector with an
            // empty name list raises nothing.
            RandomSelectionInfo selection;
            selection.selectorOpen = boolean(data, "selectorOpen");
            selection.userInfo.userId = string(data, "selectorUserId");
            CRandomSelectionSocket::parseAllUserNames(value(data, "selectorUserAllNames"), selection.allUserNames);
            if (selection.selectorOpen && !selection.allUserNames.isEmpty())
                emitResponse(SE_SELECTOR_STATE, QString(), 0, new RandomSelectionInfo(selection));
        }
        if (has(data, "spuIds")) {
            auto* ids = new QStringList();
            parseSpuIds(data, *ids);
            emitResponse(SE_SPU_LIST, QString(), 0, ids);
        }
        if (has(data, "switchOn")) {
            const bool switchOn = boolean(data, "switchOn");
            // The status argument carries the switch position here, 1 for on and 0 for off, so 0
            // is not a success code. The facade is told as well, by the direct call that follows.
            emitResponse(SE_SPU_WINDOW_SWITCH, QString(), switchOn ? 1 : 0);
            CSocketControl::instance()->spuWindowSwitch(switchOn);
        }
        // A missing key and false mean different things: missing raises nothing, false raises the
        // cancel event. The onChat step below works the same way.
        if (has(data, "autoForbidChat"))
            emitResponse(boolean(data, "autoForbidChat") ? SE_AUTO_FORBID_CHAT_EVENT : SE_AUTO_CANCEL_FORBID_CHAT_EVENT);
        if (has(data, "onChat"))
            emitResponse(boolean(data, "onChat") ? SE_ON_CHAT_EVENT : SE_OFF_CHAT_EVENT);
        if (has(data, "offChatClassTutorIds")) {
            // Created before the array is looked at, so a key with another kind of value is
            // reported as an empty list.
            auto* ids = new QStringList();
            if (const sio::message::ptr list = array(data, "offChatClassTutorIds")) {
                for (const sio::message::ptr& element : list->get_vector())
                    ids->append(toString(element));
            }
            emitResponse(SE_OFF_CHAT_TUTOR_IDS, QString(), 0, ids);
        }
        if (has(data, "stuPicChatSwitchOn")) {
            const bool on = boolean(data, "stuPicChatSwitchOn");
            raise([on](CSocketControl& facade) { Q_EMIT facade.sigStuPicChatSwitch(on); });
        }

        // Comes last on purpose: whoever waits for this event can rely on the course being filled
        // and the running features having been raised before it.
        emitResponse(SE_INIT_CONNECT_ACK, text, 0);
    });
}

// Changes only the three button flags and replays nothing, so it can be repeated during a lesson
// without raising the feature events again.
void CSocketControlImpl::on_single_request_init_connect_ack(const sio::message::list& ack) const
{
    const sio::message::ptr data = successData(ack, "on_single_request_init_connect_ack error:");
    if (!data) {
        emitResponse(SE_SINGLE_INIT_CONNECT_ACK, QString(), -1);
        return;
    }
    CYqYavCore::instance()->postToCore([data](CYqYavCore& core) {
        core.courseInfo.showStartBtn = boolean(data, "showStartBtn");
        core.courseInfo.showFinishBtn = boolean(data, "showFinishBtn");
        core.courseInfo.showSwitchTutorBtn = boolean(data, "showSwitchTutorBtn");
        emitResponse(SE_SINGLE_INIT_CONNECT_ACK, QString(), 0);
    });
}

// Common body of the full and the refreshing request. withLecturers picks the event code and
// decides whether teacher and tutors are replaced; students, page count and seats are handled
// alike for both.
void CSocketControlImpl::onCurrentUserAck(const sio::message::list& ack, bool withLecturers) const
{
    const SignalEventType code = withLecturers ? SE_CURRENT_USER_CONNECT_ACK : SE_REFRESH_USER_CONNECT_ACK;
    const sio::message::ptr first = firstObject(ack);
    if (!first || !boolean(first, "success")) {
        if (first) {
            qDebug().noquote() << (withLecturers ? "on_current_user_connect_ack error:"
                                                 : "on_refresh_current_user_connect_ack error:")
                               << string(first, "desc");
        }
        emitResponse(code, QString(), -1);
        return;
    }
    const sio::message::ptr data = object(first, "data");
    if (!data) {
        // A success without data is still a success: status 0 with no page. Receivers must check
        // the payload and not only the status.
        emitResponse(code, QString(), 0);
        return;
    }
    CYqYavCore::instance()->postToCore([data, code, withLecturers](CYqYavCore& core) {
        CourseInfo& course = core.courseInfo;
        if (withLecturers) {
            parseUserInfo(value(data, "teacher"), course.teacherInfo);
            if (const sio::message::ptr tutors = array(data, "tutors")) {
                // The list is replaced only when the answer has one. tutorInfo follows the first
                // entry: tutors [x, y] make it x, while an empty array empties the list and leaves
                // the earlier tutorInfo.
                course.tutorList.clear();
                for (const sio::message::ptr& element : tutors->get_vector()) {
                    YqUserInfo tutor;
                    parseUserInfo(element, tutor);
                    course.tutorList.append(tutor);
                }
                if (!course.tutorList.isEmpty())
                    course.tutorInfo = course.tutorList.first();
            }
        }
        course.userTotalPage = int32(data, "totalPage");
        StudentPage* page = readStudentPage(data);
        // Runs while the page is still owned here; emitResponse takes it at the end. A page
        // without groups leaves the seat ids as they are, and a student's own client does not keep
        // them.
        if (!core.isSelfStudent() && !page->studentGroups.isEmpty())
            syncSeatIdsFromGroups(course.onWallStudentIds, course.tableStudentIds, page->studentGroups);
        // Without stuCount the last known number of online students stays.
        if (has(data, "stuCount"))
            course.onlineStudentCount = int32(data, "stuCount");
        emitResponse(code, QString(), 0, page);
    });
}

void CSocketControlImpl::on_current_user_connect_ack(const sio::message::list& ack) const
{
    onCurrentUserAck(ack, true);
}

void CSocketControlImpl::on_refresh_current_user_connect_ack(const sio::message::list& ack) const
{
    onCurrentUserAck(ack, false);
}

// Stores the new media-room parameters before raising the event, which carries only the status;
// receivers read them from the core.
void CSocketControlImpl::on_rtc_room_param_ack(const sio::message::list& ack) const
{
    const sio::message::ptr data = successData(ack, "on_rtc_room_param_ack error:");
    if (!data) {
        emitResponse(SE_RTC_ROOM_PARAM_ACK, QString(), -1);
        return;
    }
    CYqYavCore::instance()->postToCore([data](CYqYavCore& core) {
        RtcRoomInfo& rtc = core.courseInfo.rtcRoomInfo;
        rtc.roomId = int32(data, "roomId");
        rtc.uid = int32(data, "uid");
        // Taken as it comes, even when empty, unlike in on_init_connect_ack, where an empty appId
        // keeps the known one.
        rtc.appId = string(data, "appId");
        rtc.token = string(data, "token");
        emitResponse(SE_RTC_ROOM_PARAM_ACK, QString(), 0);
    });
}

// A refusal and a success without data both give -1 and leave the stored address as it was. An
// answer with data overwrites it, whatever the final status.
void CSocketControlImpl::on_push_addr_ack(const sio::message::list& ack) const
{
    const sio::message::ptr first = firstObject(ack);
    const sio::message::ptr data = boolean(first, "success") ? object(first, "data") : sio::message::ptr();
    if (!data) {
        emitResponse(SE_PUSH_ADDR_ACK, QString(), -1);
        return;
    }
    CYqYavCore::instance()->postToCore([data](CYqYavCore& core) {
        CourseInfo& course = core.courseInfo;
        course.liveSupplier = string(data, "liveSupplier");
        course.livepushUrl = string(data, "livepushUrl");
        // Cleared before the address is tested, so an empty livepushUrl leaves no IPs of an
        // earlier address behind. The status then stays -1, though supplier and address are
        // already stored.
        course.resolveIPs.clear();
        int status = -1;
        if (!course.livepushUrl.isEmpty()) {
            parseArrayString(value(data, "resolveIPS"), course.resolveIPs);
            status = 0;
        }
        emitResponse(SE_PUSH_ADDR_ACK, QString(), status);
    });
}

// Also receives the answer built by notDeliveredAnswer, so a lost connection and a refusal by the
// server both arrive as -1 with their error text.
void CSocketControlImpl::on_close_room_ack(const sio::message::list& ack) const
{
    reportCommonAck("on_close_room_ack", ack, SE_CLOSE_ROOM_ACK);
}
