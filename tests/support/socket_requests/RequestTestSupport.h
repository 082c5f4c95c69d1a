/*
 * A test can call one of the handlers() entries with hand-written JSON from ackOf(), let a
 * ResultRecorder collect what sigSignalResponse delivers, and compare takeAll()'s single line of
 * text with the expected one. Payloads travel as raw void pointers whose type is given only by the
 * result code, so takePayload() holds the mapping from code to type, and both the recorder's
 * cleanup and describe() go through it. Reading a payload that way also frees it, so each one may
 * pass through it once.
 */
#pragma once
// Helpers of the room-request tests: message trees from JSON text and a recorder of the facade's
// result signals.
#include "CSocketControl.h"
#include "sio_json.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <cstring>
#include <functional>
#include <mutex>
#include <set>

namespace reqtest {

// The message tree of a JSON text; an empty pointer for text that does not parse.
inline sio::message::ptr json(const char* text)
{
    // The length comes from strlen, so the text must be a non-null, zero-terminated string, and
    // nothing after an embedded zero would be parsed.
    return sio::read_json(text, std::strlen(text));
}

// An acknowledgement whose elements are those of the JSON array @p text.
inline sio::message::list ackOf(const char* text)
{
    // Stays empty when the text does not parse or its top level is not an array:
    // [{"success":true},5] gives a list of two elements, while {"success":true} without the
    // brackets gives none.
    sio::message::list list;
    const sio::message::ptr array = json(text);
    // The pointer is tested first because json() yields an empty one for bad text, and get_kind()
    // would then be called through null.
    if (array && array->get_kind() == sio::message::kind_array) {
        for (const sio::message::ptr& element : array->get_vector())
            list.push(element);
    }
    return list;
}

// One signal as it arrived. Copies share the same payload pointer and nothing here frees it, so
// ownership is followed by the recorder and not by this struct.
struct Result {
    int code = 0;
    QString text;
    int status = 0;
    void* payload = nullptr;
    // The thread the recording code ran on. With a direct connection this is the thread that
    // raised the signal, which lets a test check where a result came from.
    QThread* thread = nullptr;
};

// Declared ahead because clear() below calls it, while its body needs the complete payload types
// that come with CSocketControlImpl.h further down.
inline QString takePayload(int code, void* payload);

// Records sigSignalResponse (raised on the facade's thread). The recorder owns every payload it
// recorded until a test takes it (take(), or describe() through takeAll()); whatever is left
// when it is cleared or goes is freed by its code.
class ResultRecorder : public QObject
{
public:
    // With the default direct connection a result is recorded inside the emit itself, with no
    // event loop needed. A queued type records it on the recorder's own thread, once that thread's
    // loop runs.
    explicit ResultRecorder(Qt::ConnectionType type = Qt::DirectConnection)
    {
        m_connection = connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
                               [this](SignalEventType code, QString text, int status, void* payload) {
                                   // The signal can be raised on another thread than the one
                                   // reading the results, so the list is changed only under the
                                   // lock.
                                   std::lock_guard<std::mutex> lock(m_mutex);
                                   m_results.append({code, text, status, payload, QThread::currentThread()});
                                   // The callback sees the entry just appended. The mutex is not
                                   // recursive, so the callback must not call results(), codes(),
                                   // take(), takeResults() or clear(), which would lock it again.
                                   // It is assigned without the lock, so set it before results can
                                   // arrive.
                                   if (onResult)
                                       onResult(m_results.last());
                               },
                               type);
    }
    ~ResultRecorder() override
    {
        // Comes before clear(), so that a later signal cannot add a payload to a list that has
        // already been emptied.
        disconnect(m_connection);
        clear();
    }

    // Gives a snapshot. The payload pointers in it still belong to the recorder and must not be
    // freed, nor used once clear() has run.
    QList<Result> results()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_results;
    }
    // Hands the payload of @p result to the caller, who frees it from then on.
    void* take(const Result& result)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The result stays in the list, so codes() still counts it; the address noted here is what
        // makes clear() pass over it. A null payload needs no note, since there is nothing to
        // free.
        if (result.payload)
            m_taken.insert(result.payload);
        return result.payload;
    }
    // Every result, handed over with all payloads; the recorder forgets them.
    QList<Result> takeResults()
    {
        // The list also holds payloads that take() handed out earlier. They belong to that caller,
        // so such a list must not go to describe(), which would free them again.
        std::lock_guard<std::mutex> lock(m_mutex);
        QList<Result> out;
        out.swap(m_results);
        // The noted addresses refer to results that have just left. If they stayed, a new payload
        // allocated at a reused address would count as taken and clear() would not free it.
        m_taken.clear();
        return out;
    }
    // Codes in order of arrival, with repeats kept, so that a test can wait for the second or
    // third result of one code. results() locks only for its copy, and the loop then runs without
    // the lock.
    QList<int> codes()
    {
        QList<int> out;
        for (const Result& r : results())
            out << r.code;
        return out;
    }
    void clear()
    {
        // Both containers are swapped out under the lock and the payloads freed after it is
        // released, so a thread that is recording waits only for the swap.
        QList<Result> left;
        std::set<void*> taken;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            left.swap(m_results);
            taken.swap(m_taken);
        }
        for (const Result& r : left) {
            // Called for its freeing alone; the text it returns is dropped.
            if (r.payload && !taken.count(r.payload))
                takePayload(r.code, r.payload);
        }
    }
    // Called for every result, under the recorder's lock.
    std::function<void(const Result&)> onResult;

private:
    // Guards m_results and m_taken, which must change together: an address in m_taken means
    // something only while its result is listed.
    std::mutex m_mutex;
    QList<Result> m_results;
    std::set<void*> m_taken;
    QMetaObject::Connection m_connection;
};

} // namespace reqtest

#include "CSocketControlImpl.h"

#include <QVariantList>

namespace reqtest {

// One character each, so that flags can stand side by side without a separator: true followed by
// false reads as 10.
inline QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// A short text of a result's payload by its code, which also frees the payload; "-" for none.
inline QString takePayload(int code, void* payload)
{
    // Must come before the switch, whose cases dereference the pointer without a test of their
    // own.
    if (!payload)
        return QStringLiteral("-");
    QString out;
    // The code alone decides the cast, so each case must name exactly the type the emitter
    // allocated; a wrong one would read and delete the memory as another type. The text is copied
    // into out before the delete, as the record is gone afterwards. A new code that carries a
    // payload needs a case here.
    switch (code) {
    case SE_CURRENT_USER_CONNECT_ACK:
    case SE_REFRESH_USER_CONNECT_ACK:
    case SE_IMITATION_USER_CONNECT_PAGE_ACK: {
        auto* page = static_cast<StudentPage*>(payload);
        QStringList groups;
        // Page 2 with students a and b in group 1 and c in group 2 reads as "page 2 1[a,b] 2[c]".
        for (const StudentGroup& g : page->studentGroups) {
            QStringList ids;
            for (const YqUserInfo* u : g.students)
                ids << u->userId;
            groups << QStringLiteral("%1[%2]").arg(g.seq).arg(ids.join(','));
        }
        out = QStringLiteral("page %1 %2").arg(page->currPageNum).arg(groups.join(' '));
        // Works on the page's own list of groups, so it has to run before the page is deleted.
        deleteStudentGroups(page->studentGroups);
        delete page;
        break;
    }
    case SE_USER_CONNECT_EVENT: {
        auto* user = static_cast<YqUserInfo*>(payload);
        out = QStringLiteral("user %1 %2").arg(user->userId, user->role);
        delete user;
        break;
    }
    case SE_SWITCH_TO_TUTOR_ACK: {
        auto* infos = static_cast<TutorSwitchInfos*>(payload);
        QStringList rows;
        for (const TutorSwitchInfo& t : infos->tutorSwitchInfos)
            rows << t.tutorId;
        out = QStringLiteral("tutors %1 %2 %3").arg(flag(infos->singleTutor), infos->status, rows.join(','));
        delete infos;
        break;
    }
    case SE_HANDS_UP_LIST_ACK: {
        auto* info = static_cast<HandsUpListInfo*>(payload);
        QStringList rows;
        // Each student is the id, a colon and the hand: a sum of 2 with 1 hand up could read as
        // "hands 2 1 a:1,b:0".
        for (const YqUserInfo& u : info->studentStatus)
            rows << u.userId + ':' + flag(u.handsUp);
        out = QStringLiteral("hands %1 %2 %3").arg(info->handsSum).arg(info->handsUpCount).arg(rows.join(','));
        delete info;
        break;
    }
    case SE_CURRENT_QUESTION: {
        auto* q = static_cast<CurrentQuestionInfo*>(payload);
        QStringList questions;
        // Index 1 with options A and B gives "1AB". A proof below has no separators either: index
        // 2, correct, 5 coins gives "215".
        for (const YqQuestion& y : q->questionInfos)
            questions << QStringLiteral("%1%2").arg(y.index).arg(y.options.join(""));
        QStringList proofs;
        for (const AnswerProofResult& p : q->answerProofResults)
            proofs << QStringLiteral("%1%2%3").arg(p.index).arg(flag(p.correct)).arg(p.awardCoin);
        // The first arg() fills %1, and the call with six strings then fills %2 to %7 in one pass.
        // The three flags come out as one group, so 110 means ended and published but not
        // submitted.
        out = QStringLiteral("question %1 %2 %3%4%5 q=%6 p=%7")
                  .arg(q->seq)
                  .arg(q->category, flag(q->questionEnded), flag(q->questionPublished), flag(q->questionSubmitted),
                       questions.join(','), proofs.join(','));
        delete q;
        break;
    }
    case SE_SIGN_ON_ACK: {
        auto* list = static_cast<QVariantList*>(payload);
        QStringList parts;
        // The type name is written with the value, so that a change of type shows: the number 5
        // gives "int=5" and the string gives "QString=5".
        for (const QVariant& v : *list)
            parts << QString::fromLatin1(v.typeName()) + '=' + v.toString();
        out = QStringLiteral("signon ") + parts.join(',');
        delete list;
        break;
    }
    case SE_LECTURER_STATUS_ACK: {
        auto* info = static_cast<LecturerStatusInfo*>(payload);
        QStringList tutors;
        for (const YqUserInfo& u : info->tutors)
            tutors << u.userId;
        // The first two digits are the teacher's and the tutor's presence, so 10 means that only
        // the teacher is online.
        out = QStringLiteral("lecturer %1%2 %3 %4 %5")
                  .arg(flag(info->teacherOnline), flag(info->tutorOnline))
                  .arg(info->lecturerStartTime)
                  .arg(info->groupStudentCapacity)
                  .arg(tutors.join(','));
        delete info;
        break;
    }
    case SE_OPEN_RT_VOICE_EVENT: {
        auto* list = static_cast<QList<YqSimpleUserInfo>*>(payload);
        QStringList users;
        // Two flags follow the id: a user with lianMai set and onTableOrWall clear reads as
        // "a:10".
        for (const YqSimpleUserInfo& u : *list)
            users << u.userId + ':' + flag(u.lianMai) + flag(u.onTableOrWall);
        out = QStringLiteral("voice ") + users.join(',');
        delete list;
        break;
    }
    case SE_OPEN_MEDIA_EVENT: {
        auto* m = static_cast<MediaInfo*>(payload);
        // Each arg() call takes the lowest markers still open: two strings fill %1 and %2, four
        // numbers %3 to %6, two flags %7 and %8, and the progress values %9 and %10. Moving a call
        // shifts every value after it.
        out = QStringLiteral("media %1 %2 %3,%4,%5,%6 fs%7 p%8 %9/%10")
                  .arg(m->mediaId, m->mediaUrl)
                  .arg(m->left)
                  .arg(m->top)
                  .arg(m->width)
                  .arg(m->height)
                  .arg(flag(m->fullScreen), flag(m->paused))
                  .arg(m->mediaProgress)
                  .arg(m->mediaProgressMillis);
        delete m;
        break;
    }
    case SE_TIMER_STATE: {
        auto* t = static_cast<TimerInfo*>(payload);
        out = QStringLiteral("timer %1 %2 %3").arg(t->status).arg(t->remainSeconds).arg(t->settingDuration);
        delete t;
        break;
    }
    case SE_SELECTOR_STATE: {
        auto* s = static_cast<RandomSelectionInfo*>(payload);
        out = QStringLiteral("selector %1 %2 %3").arg(flag(s->selectorOpen), s->userInfo.userId,
                                                      QStringList(s->allUserNames).join(','));
        delete s;
        break;
    }
    // These three codes carry the same payload type and share the prefix "list", so only the code
    // printed by describe() tells them apart.
    case SE_REPUTATIONS:
    case SE_SPU_LIST:
    case SE_OFF_CHAT_TUTOR_IDS: {
        auto* list = static_cast<QStringList*>(payload);
        out = QStringLiteral("list ") + list->join(',');
        delete list;
        break;
    }
    case SE_CURRENT_COMPETITIVE_ANSWER: {
        auto* c = static_cast<CompetitiveAnswerInfo*>(payload);
        out = QStringLiteral("compete %1 %2 %3 %4").arg(c->version, c->status).arg(flag(c->competeSuccess)).arg(c->remainTime);
        delete c;
        break;
    }
    case SE_IMITATION_LIVE_MEDIA_PROGRESS_ACK: {
        auto* list = static_cast<QList<LiveMediaInfo>*>(payload);
        QStringList rows;
        for (const LiveMediaInfo& m : *list)
            rows << QStringLiteral("%1:%2:%3:%4").arg(m.userId, m.role, m.liveVideoUrl).arg(m.liveProgress);
        // The list holds its entries by value, so deleting the list frees them as well.
        out = QStringLiteral("live ") + rows.join(',');
        delete list;
        break;
    }
    case SE_CURRENT_DRILL_ROOM: {
        auto* d = static_cast<CurrentDrillRoomInfo*>(payload);
        out = QStringLiteral("drill %1 %2%3 %4 %5 %6%7")
                  .arg(d->roomRealm, flag(d->inDrillRoom), flag(d->hasAppliedToJoin))
                  .arg(d->ts)
                  .arg(d->studentCapacity)
                  .arg(flag(d->onTeacherVideo), flag(d->onTeacherMic));
        delete d;
        break;
    }
    case SE_CURRENT_STUDY_ROOM: {
        auto* s = static_cast<CurrentStudyRoomInfo*>(payload);
        // The numbers and strings alternate, and the calls must keep this order to meet their
        // markers: %1 is the id, %2 to %4 the two states and the micro lesson's flag, %5 its id,
        // %6 to %8 the exam, %9 the self study flag.
        out = QStringLiteral("study %1 %2 %3 micro%4:%5 exam%6:%7:%8 self%9")
                  .arg(s->id)
                  .arg(s->status, s->uiStatus, flag(s->microLesson.exist))
                  .arg(s->microLesson.id)
                  .arg(flag(s->studyRoomExam.exist))
                  .arg(s->studyRoomExam.id)
                  .arg(s->studyRoomExam.examStatus, flag(s->selfStudy.exist));
        delete s;
        break;
    }
    case SE_VIRTUAL_COMMODITY_LIST_ACK: {
        auto* list = static_cast<QList<VirtualCommodityInfo>*>(payload);
        QStringList rows;
        for (const VirtualCommodityInfo& v : *list)
            rows << QStringLiteral("%1:%2:%3:%4").arg(v.userId, v.portraitWidgetImg, v.medalName, v.medalImg);
        out = QStringLiteral("goods ") + rows.join(',');
        delete list;
        break;
    }
    // Records the tests read themselves: only freed here when a test did not take them.
    case SE_ON_TABLE_ACK:
    case SE_OFF_TABLE_ACK:
    case SE_ON_WALL_ACK:
    case SE_OFF_WALL_ACK:
    case SE_MOVE_POSITION_ACK:
        // The cast is needed even though nothing is read, because deleting through a void pointer
        // is undefined. The fixed text tells only that a payload was there.
        delete static_cast<SeatChangeInfo*>(payload);
        out = QStringLiteral("seats");
        break;
    case SE_WALL_USERS_ACK:
        delete static_cast<QList<YqUserInfo>*>(payload);
        out = QStringLiteral("users");
        break;
    case SE_OPEN_RT_VOICE_ACK:
        delete static_cast<OpenRTVoiceInfo*>(payload);
        out = QStringLiteral("voice ack");
        break;
    case SE_ON_CHAT_ACK:
    case SE_OFF_CHAT_ACK:
        delete static_cast<ProhibitChatInfo*>(payload);
        out = QStringLiteral("chat ban");
        break;
    case SE_MEDIA_CONTROL:
        delete static_cast<MediaControlInfo*>(payload);
        out = QStringLiteral("media control");
        break;
    case SE_OFF_CHAT_LIST_ACK:
        delete static_cast<QList<StudentProhibitChatInfo>*>(payload);
        out = QStringLiteral("chat bans");
        break;
    case SE_RANK_SHOW_ACK:
        delete static_cast<RankInfo*>(payload);
        out = QStringLiteral("rank");
        break;
    case SE_SWITCH_USER_GROUP_VIEW_ACK: {
        auto* list = static_cast<QList<LecturerInfo*>*>(payload);
        // The list holds pointers, so the lecturers are deleted first; deleting the list alone
        // would leak them.
        qDeleteAll(*list);
        delete list;
        out = QStringLiteral("lecturers");
        break;
    }
    case SE_PKGROUP_RANK_ACK: {
        auto* data = static_cast<rankData*>(payload);
        // Both lists are reached only through data, so they go before it. A null list is harmless
        // to delete.
        delete data->groupList;
        delete data->userList;
        delete data;
        out = QStringLiteral("pk rank");
        break;
    }
    default:
        // With no known type there is no valid delete, so the payload is left alone. The text
        // below then appears in describe() and breaks the comparison in the test.
        qWarning() << "test support: a payload of code" << code << "of unknown type is not freed";
        out = QStringLiteral("unexpected payload");
        break;
    }
    return out;
}

// "code:status:text:payload" of every result, in order, joined by " | "; frees the payloads.
// Results given to it must have been taken from their recorder (takeAll, takeResults).
inline QString describe(const QList<Result>& results)
{
    QStringList parts;
    // Text and payload are filled in by one arg() call, so a "%4" inside a result's text is not
    // mistaken for a marker. A result with status 0, text ok and no payload ends in ":0:ok:-". An
    // empty list gives an empty string.
    for (const Result& r : results)
        parts << QStringLiteral("%1:%2:%3:%4").arg(r.code).arg(r.status).arg(r.text, takePayload(r.code, r.payload));
    return parts.join(QStringLiteral(" | "));
}

} // namespace reqtest

namespace reqtest {

// describe() of what the recorder holds, which it then forgets.
inline QString takeAll(ResultRecorder& recorder)
{
    // The results have left the recorder before describe() frees their payloads, so a later
    // clear() cannot meet them again.
    return describe(recorder.takeResults());
}

} // namespace reqtest

#include <QMap>

namespace reqtest {

using Handler = std::function<void(CSocketControlImpl&, const sio::message::list&)>;

// The acknowledgement handlers by a short name.
inline const QMap<QString, Handler>& handlers()
{
    // Built once, at the first call, and kept until the program ends, so the reference stays
    // valid. The map is ordered by key, not as written here. value() of an unknown name gives an
    // empty function, and calling that throws std::bad_function_call.
    static const QMap<QString, Handler> table = {
        {"init", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_init_connect_ack(a); }},
        {"single", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_single_request_init_connect_ack(a); }},
        {"lecturer", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_lecturer_status_ack(a); }},
        {"user", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_current_user_connect_ack(a); }},
        {"refresh", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_refresh_current_user_connect_ack(a); }},
        {"rtc", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_rtc_room_param_ack(a); }},
        {"push", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_push_addr_ack(a); }},
        {"close", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_close_room_ack(a); }},
        {"mastery", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_obtain_mastery_ack(a); }},
        {"start", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_start_lesson_ack(a); }},
        {"end", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_end_lesson_ack(a); }},
        {"agree", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_agree_switch_to_tutor_ack(a); }},
        {"handsup", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_hands_up_ack(a); }},
        {"handsdown", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_hands_down_ack(a); }},
        {"tutor", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_switch_to_tutor_ack(a); }},
        {"signon", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_sign_on_ack(a); }},
        {"reputations", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_get_reputations_ack(a); }},
        {"resume", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_resume_live_record_ack(a); }},
        {"suspend", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_suspend_live_record_ack(a); }},
        {"handslist", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_hands_up_list_ack(a); }},
        {"pause", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_timer_pause_ack(a); }},
        {"continue", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_timer_continue_ack(a); }},
        {"activity", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_current_activity_ack(a); }},
        {"page", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_imitation_user_connect_page_ack(a); }},
        {"meta", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_imitation_live_meta_ack(a); }},
        {"live", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_imitation_live_media_progress_ack(a); }},
        {"goods", [](CSocketControlImpl& i, const sio::message::list& a) { i.on_virtual_commodity_list_ack(a); }},
    };
    return table;
}


} // namespace reqtest
