// The drill-room and self-study room channels: acknowledgements and server events fed to their
// handlers the way the network thread calls them, refused requests, events of a closed room,
// the list of bound channels checked against the result codes and the core's own events, and
// requests whose answer never comes.
#include "BoundChannels.h"
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "ChannelAckDeadlines.h"
#include "ExamPKResults.h"
#include "QuizPayloadText.h"
#include "RoomPayloadText.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <set>

using reqtest::ackOf;
using reqtest::json;
using reqtest::ResultRecorder;
using channelframe::ChannelAckDeadlines;

using Request = std::function<void(CSocketControl&)>;
// Lets the std::function travel through QVariant, which the "request" columns and their QFETCH
// need.
Q_DECLARE_METATYPE(Request)

namespace {

using AckDriver = std::function<void(CSocketControlImpl&, const sio::message::list&)>;

// The lambda captures nothing and asks for the channel's socket when it is called. It fits
// handlers that take just the argument list; the detach handler also needs the requested ids and
// so has its own lambda in the table.
#define DRILL(member) [](CSocketControlImpl& i, const sio::message::list& a) { i.drillRoomSocket()->member(a); }
#define STUDY(member) [](CSocketControlImpl& i, const sio::message::list& a) { i.selfStudyRoomSocket()->member(a); }

// Maps the names used in the acknowledgement rows to the handlers. hostileInputNeverCrashes()
// walks the same table, so a handler added here also gets the malformed input there.
const QMap<QString, AckDriver>& ackTable()
{
    static const QMap<QString, AckDriver> table = {
        {"drill_room_state", DRILL(on_drill_room_state_ack)},
        {"open_drill_room", DRILL(on_open_drill_room_ack)},
        {"apply_join_drill_room", DRILL(on_apply_join_drill_room_ack)},
        {"agree_join_drill_room", DRILL(on_agree_join_drill_room_ack)},
        {"detach_drill_room_user(a,b)",
         [](CSocketControlImpl& i, const sio::message::list& a) { i.drillRoomSocket()->on_detach_drill_room_user_ack(a, {"a", "b"}); }},
        {"close_drill_room", DRILL(on_close_drill_room_ack)},
        {"drill_room_seat_info", DRILL(on_drill_room_seat_info_ack)},
        {"drill_room_apply_user_info", DRILL(on_drill_room_apply_user_info_ack)},
        {"drill_room_setup_video", DRILL(on_drill_room_setup_video_ack)},
        {"drill_room_setup_mic", DRILL(on_drill_room_setup_mic_ack)},
        {"studyroom_start", STUDY(on_start_study_room_ack)},
        {"studyroom_reopen", STUDY(on_reopen_study_room_ack)},
        {"studyroom_status_list", STUDY(on_studyroom_status_list_ack)},
        {"studyroom_get_basic_info", STUDY(on_studyroom_get_basic_info_ack)},
        {"microlesson_ready", STUDY(on_micro_lesson_ready_ack)},
        {"microlesson_get_basic_info", STUDY(on_microlesson_get_basic_info_ack)},
        {"microlesson_view_acc", STUDY(on_microlesson_view_acc_ack)},
    };
    return table;
}

// All tests work on this one instance, so what one leaves behind, such as closed rooms or waiting
// requests, is seen by the next. That is why the tests use different realms: "e1" must stay open
// for events(), while "c1" is closed for good in eventsOfClosedRoomIgnored().
CSocketControlImpl& impl()
{
    return *CSocketControl::instance()->implementation();
}

// Finds an event by a linear search over all channels and returns null for an unknown name. The
// first match is the sole one as long as boundChannelsAreWhole() holds. The pointer leads into the
// list itself, so it is valid while that list lives.
const channelframe::BoundEvent* boundEvent(const std::string& name)
{
    for (const channelframe::BoundChannel& channel : channelframe::boundChannels()) {
        for (const channelframe::BoundEvent& event : channel.events) {
            if (event.name == name)
                return &event;
        }
    }
    return nullptr;
}

// "<none>" is an event without argument.
sio::message::ptr eventMessage(const QByteArray& text)
{
    // An absent argument is a null pointer, which is a different case from the JSON text "null".
    if (text == "<none>")
        return nullptr;
    const sio::message::ptr m = json(text.constData());
    if (!m)
        qFatal("bad JSON in a test row: %s", text.constData());
    return m;
}

// The codes declared in the enumeration's header: "SE_NAME = number".
std::set<int> declaredResultCodes()
{
    // Reads the numbers from the header's text, because C++ cannot list the values of an
    // enumeration.
    std::set<int> codes;
    QFile header(QStringLiteral(YQ_SIGNAL_EVENT_TYPE_HEADER));
    // An unreadable header gives an empty set; the caller notices it by looking for two codes it
    // knows.
    if (!header.open(QIODevice::ReadOnly))
        return codes;
    // "SE_X = 12" yields 12. An entry without a written number is not matched, so a channel that
    // names such a code would be reported as using an unknown one.
    const QRegularExpression entry(QStringLiteral("\\bSE_[A-Z0-9_]+\\s*=\\s*(\\d+)"));
    auto it = entry.globalMatch(QString::fromUtf8(header.readAll()));
    while (it.hasNext())
        codes.insert(it.next().captured(1).toInt());
    return codes;
}

// Waits until no channel request waits any more, running the loop that fires the time-outs.
bool drainWaiting(int timeoutMs)
{
    // Returns false if requests still wait after timeoutMs, so a lost time-out fails the test
    // instead of hanging it. The limit has to be longer than the deadline set for the requests.
    QElapsedTimer clock;
    clock.start();
    while (ChannelAckDeadlines::instance().waitingCount() > 0) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // The time-outs need a running event loop, and a test slot has none of its own; the short
        // sleep keeps the wait from using a full core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // One more pass, so that whatever the last time-out may have queued is delivered before the
    // caller reads the results.
    QCoreApplication::processEvents();
    return true;
}

// Frees the payloads of @p results as the receivers of @p channel's codes do.
void freePayloads(const std::string& channel, const QList<reqtest::Result>& results)
{
    // The payload type depends on the code, and each helper knows the codes of its own channels.
    // The names compared here must match those in the channel list, or a payload goes to the wrong
    // helper. The returned texts are dropped, as just the freeing matters.
    for (const reqtest::Result& r : results) {
        if (channel == "answer question" || channel == "red packets")
            quiztest::takePayload(r.code, r.payload);
        else if (channel == "classroom exam" || channel == "video PK")
            exampk::takePayload(r.code, r.payload);
        else
            roomtest::takePayload(r.code, r.payload);
    }
}

} // namespace

// Qt Test runs the slots in the order they are declared and calls each "_data" slot first to fill
// the rows of its test. Since the slots share one socket control, moving one changes the state the
// later ones start from.
class ChannelsRoomsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void boundChannelsAreWhole();
    void acknowledgements_data();
    void acknowledgements();
    void events_data();
    void events();
    void relaysToPage_data();
    void relaysToPage();
    void refusedRequests_data();
    void refusedRequests();
    void eventsOfClosedRoomIgnored();
    void unansweredRequestsEndInFailure_data();
    void unansweredRequestsEndInFailure();
    void waitingRequestsAreBounded();
    void hostileInputNeverCrashes();
};

void ChannelsRoomsTest::initTestCase()
{
    // The room client here never connects: what is sent waits in its queue.
    QVERIFY(impl().hasClient());
    // An open socket could bring real answers, while the time-out tests count on getting none. If
    // a check fails here, Qt Test runs none of the other slots.
    QVERIFY(!impl().isSocketOpened());
}

// Checks the channel list as data, without calling a handler. Faults are gathered and shown
// together, so one run names all the wrong entries.
void ChannelsRoomsTest::boundChannelsAreWhole()
{
    const std::set<int> known = declaredResultCodes();
    // Two codes that must be there prove that the header was found and the pattern still fits.
    // Without this, an empty set would make each code of each channel look wrong.
    QVERIFY2(known.count(SE_GENERIC_ERROR) && known.count(SE_PKGROUP_RANK_ACK), "the result codes' header was not read");
    // The core's own events: a channel binding one of them would replace the core's handler.
    std::set<std::string> coreNames;
    // A core entry with neither kind of handler is left out, so a channel may bind that name.
    for (const CSocketControlImpl::EventBinding& binding : CSocketControlImpl::eventBindings()) {
        if (binding.handler || binding.listHandler)
            coreNames.insert(binding.name);
    }
    std::map<std::string, std::string> owner;
    QStringList faults;
    for (const channelframe::BoundChannel& channel : channelframe::boundChannels()) {
        const QString name = QString::fromStdString(channel.channel);
        if (channel.events.empty())
            faults << name + ": binds nothing";
        // Codes are named per event, so codes for an event that the channel does not bind point to
        // a misspelt or removed name.
        for (const std::string& stale : channel.unbound)
            faults << name + ": codes named for the unbound event " + QString::fromStdString(stale);
        for (const channelframe::BoundEvent& event : channel.events) {
            const QString what = name + " " + QString::fromStdString(event.name);
            if (event.name.empty())
                faults << name + ": an empty event name";
            // The faults of one event are independent: an event without handler and without codes
            // adds two lines.
            if (!event.hasHandler)
                faults << what + ": no handler";
            if (!event.declared)
                faults << what + ": no result codes named";
            for (int code : event.codes) {
                if (!known.count(code))
                    faults << what + QStringLiteral(": code %1 is not a result code").arg(code);
            }
            if (coreNames.count(event.name))
                faults << what + ": also bound by the room itself";
            // emplace() keeps the first owner and reports whether the name was new. If two
            // channels bind the same event, the second insertion fails and it->second still names
            // the first channel for the message.
            const auto [it, added] = owner.emplace(event.name, channel.channel);
            if (!added)
                faults << what + ": bound already by " + QString::fromStdString(it->second);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // Every channel the room binds is in the list, in the room's order, with its events.
    QStringList channels;
    for (const channelframe::BoundChannel& channel : channelframe::boundChannels())
        channels << QString::fromStdString(channel.channel);
    // Compares names and order in one string, so adding, removing or moving a channel means
    // changing this line too.
    QCOMPARE(channels.join(", "), QStringLiteral("red packets, random selection, competitive answer, answer question, "
                                                 "classroom exam, drill room, self-study room, video PK, team class"));
    // The loop above judges just what is in the list and cannot notice an event that has vanished
    // from it. These lookups by name do; the message of a failure is the missing name.
    for (const char* name : {"give_red_packet", "selector_close", "competitive_answer_completed", "question_prompt",
                             "yql_fbquestion_teacher_correction", "open_drill_room", "drill_room_setup_mic",
                             "studyroom_status_change_chunk", "studyexam_std_update_student_answer_review",
                             "refresh_user_coin_chunk", "close_manual_choose_group"})
        QVERIFY2(boundEvent(name), name);
}

// Each row gives a handler's key, the acknowledgement as a JSON array of arguments, and the
// results as describe() writes them. An empty expectation means that the handler must report
// nothing.
void ChannelsRoomsTest::acknowledgements_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<QString>("expected");
    // The expected text is read as UTF-8, which the row with "ü" in its title needs; handler keys
    // are plain ASCII.
    auto row = [](const char* name, const char* handler, const char* ack, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(handler) << QByteArray(ack) << QString::fromUtf8(expected);
    };
    // Drill room.
    row("state without capacity", "drill_room_state", R"([{"success":true,"data":{}}])", "183:12::ids []");
    // The capacity arrives as the result's status, here 30. The id 7 is not a string and leaves an
    // empty entry, so the list keeps three places: "[u1,,u2]".
    row("state capacity and ids", "drill_room_state",
        R"([{"success":true,"data":{"studentCapacity":30,"unsupportedUserIds":["u1",7,"u2"]}}])", "183:30::ids [u1,,u2]");
    // A capacity of the wrong kind gives 0, whereas the missing one in the row above falls back to
    // 12.
    row("state capacity of wrong kind", "drill_room_state", R"([{"success":true,"data":{"studentCapacity":"30","unsupportedUserIds":"u1"}}])",
        "183:0::ids []");
    // A refusal gives no result at all here, and neither does a success without data.
    row("state refused", "drill_room_state", R"([{"success":false,"desc":"no"}])", "");
    row("state ok without data", "drill_room_state", R"([{"success":true}])", "");
    // Of the five entries "x", 5 and null are dropped, while the empty object counts as a seat
    // with default values: "/0//:".
    row("open with seats", "open_drill_room",
        R"([{"success":true,"data":{"roomRealm":"r1","seatInfos":[{"seatName":"A","occupied":true,"userId":"s1","userInfo":{"userId":"s1","name":"Ann"}},"x",5,null,{}]}}])",
        "184:0:r1:seats [A/1/s1/s1:Ann;/0//:]");
    // Without a seat list the payload is null, shown as "-"; the room still opens, as the realm is
    // there.
    row("open without seats", "open_drill_room", R"([{"success":true,"data":{"roomRealm":"r1"}}])", "184:0:r1:-");
    // The realm is required: without it a successful answer reports nothing.
    row("open without realm", "open_drill_room", R"([{"success":true,"data":{"seatInfos":[]}}])", "");
    row("open refused", "open_drill_room", R"([{"success":false,"desc":"full"}])", "");
    row("apply ok", "apply_join_drill_room", R"([{"success":true}])", "186:0::-");
    // An empty "desc" gives way to "msg".
    row("apply refused msg", "apply_join_drill_room", R"([{"success":false,"desc":"","msg":"busy"}])", "186:-1:busy:-");
    // An acknowledgement without arguments counts as refused, with status -1 and no text.
    row("apply refused no text", "apply_join_drill_room", "[]", "186:-1::-");
    // Here success is status 1, unlike the 0 of the application above. A missing seat list gives
    // an empty list, not a null payload as for opening.
    row("agree ok", "agree_join_drill_room", R"([{"success":true,"data":{"joinUserSeatInfos":[{"seatName":"B","userId":"s2"}]}}])",
        "188:1::seats [B/0/s2/:]");
    row("agree ok no seats", "agree_join_drill_room", R"([{"success":true,"data":{}}])", "188:1::seats []");
    row("agree refused", "agree_join_drill_room", R"([{"success":false,"desc":"no"}])", "");
    // The ids do not come from the server: the driver passes "a" and "b" as the request did. They
    // come back on refusal too, so the receiver can tell whom it concerns.
    row("detach ok", "detach_drill_room_user(a,b)", R"([{"success":true}])", "190:1::ids [a,b]");
    // When both texts are present, "desc" wins over "msg".
    row("detach refused", "detach_drill_room_user(a,b)", R"([{"success":false,"desc":"d","msg":"m"}])", "190:0:d:ids [a,b]");
    row("close ok", "close_drill_room", R"([{"success":true}])", "192:1::-");
    row("close refused", "close_drill_room", R"([{"success":false,"msg":"gone"}])", "192:0:gone:-");
    row("seats", "drill_room_seat_info", R"([{"success":true,"data":{"seatInfos":[{"occupied":false,"seatName":"C"}]}}])",
        "196:0::seats [C/0//:]");
    // A seat list of the wrong kind reads as empty and is still reported; a missing one, in the
    // next row, reports nothing.
    row("seats of wrong kind", "drill_room_seat_info", R"([{"success":true,"data":{"seatInfos":{}}}])", "196:0::seats []");
    row("seats missing", "drill_room_seat_info", R"([{"success":true,"data":{}}])", "");
    // An applicant needs both id and name. "b" has no name, "C" no id and 3 is no object, so one
    // of the four is left.
    row("applicants", "drill_room_apply_user_info",
        R"([{"success":true,"data":{"applyUserInfos":[{"userId":"a","username":"Al"},{"userId":"b"},{"username":"C"},3]}}])",
        "197:0::names [Al/a]");
    row("applicants missing", "drill_room_apply_user_info", R"([{"success":false}])", "");
    // Neither outcome of the two switches may reach the client as a result.
    row("video switch only logged", "drill_room_setup_video", R"([{"success":false,"desc":"x"}])", "");
    row("mic switch only logged", "drill_room_setup_mic", R"([{"success":true}])", "");
    // Self-study room and micro lessons.
    row("start ok", "studyroom_start", R"([{"success":true,"data":{"studyRoomId":5,"microLessonId":6,"studyExamId":7,"desc":"go"}}])",
        "200:0:go:room 5/6/7");
    // An absent id becomes -1.
    row("start ok without ids", "studyroom_start", R"([{"success":true,"data":{}}])", "200:0::room -1/-1/-1");
    // An id that is present but not a whole number becomes 0: "5" and 1.5 both do, while the
    // absent third one stays -1.
    row("start ids of wrong kind", "studyroom_start", R"([{"success":true,"data":{"studyRoomId":"5","microLessonId":1.5}}])",
        "200:0::room 0/0/-1");
    // Success with data of the wrong kind still reports status 0, but without a payload, so a
    // receiver must be ready for null here.
    row("start data not an object", "studyroom_start", R"([{"success":true,"data":[1]}])", "200:0::-");
    row("start refused no text", "studyroom_start", R"([{"success":false}])", "200:-1::-");
    row("reopen refused", "studyroom_reopen", R"([{"success":false,"desc":"closed"}])", "203:-1:closed:-");
    row("reopen ok", "studyroom_reopen", R"([{"success":true,"data":{"studyRoomId":9}}])", "203:0::room 9/-1/-1");
    // The sent "PAUSE" is replaced by "ON". The entry 4 is dropped, and the object whose id is a
    // number stays with empty fields, giving "//ON".
    row("status list forces ON", "studyroom_status_list",
        R"([{"success":true,"data":{"userModes":[{"userId":"u","mode":"exam","status":"PAUSE"},4,{"userId":7}]}}])",
        "204:0::modes [u/exam/ON;//ON]");
    row("status list empty", "studyroom_status_list", R"([{"success":true,"data":{"userModes":[]}}])", "204:0::modes []");
    row("status list missing", "studyroom_status_list", R"([{"success":true,"data":{}}])", "");
    row("status list refused", "studyroom_status_list", R"([{"success":false}])", "");
    // The title travels in the result's text, with no payload.
    row("basic info", "studyroom_get_basic_info", R"([{"success":true,"data":{"studyExamTitle":"Unit 3 ü"}}])", "209:0:Unit 3 ü:-");
    row("basic info missing", "studyroom_get_basic_info", R"([{"success":true,"data":{}}])", "");
    row("ready with id", "microlesson_ready", R"([{"success":true,"data":{"microLessonId":12,"desc":"ok"}}])", "202:0:ok:micro 12");
    // Data without the id gives a payload holding -1; no data at all, in the next row, gives no
    // payload.
    row("ready without id", "microlesson_ready", R"([{"success":true,"data":{}}])", "202:0::micro -1");
    row("ready without data", "microlesson_ready", R"([{"success":true}])", "202:0::-");
    row("ready refused", "microlesson_ready", R"([{"success":false,"desc":"no"}])", "202:-1:no:-");
    // A numeric id is expected: 37 is kept, but the string "8" reads as 0. The plain 5 is dropped,
    // so two of three entries remain, the second with defaults in all fields.
    row("videos", "microlesson_get_basic_info",
        R"([{"success":true,"data":{"basicInfo":[{"videoId":37,"videoName":"V","videoUrl":"http://v","videoDuration":60,"videoImage":"i","userId":"u","curViewTime":5,"accTime":9,"viewCompleted":true},5,{"videoId":"8"}]}}])",
        "207:0::videos [37/V/http://v/60/i/u/5/9/1;0///0///0/0/0]");
    row("videos not an array", "microlesson_get_basic_info", R"([{"success":true,"data":{"basicInfo":{}}}])", "207:0::videos []");
    row("videos missing", "microlesson_get_basic_info", R"([{"success":true,"data":{}}])", "");
    // The status carries "effect" as 1 or 0. A missing "effect" is not taken for false: the last
    // row reports nothing.
    row("view counted", "microlesson_view_acc", R"([{"success":true,"data":{"effect":true}}])", "208:1::-");
    row("view not counted", "microlesson_view_acc", R"([{"success":true,"data":{"effect":false}}])", "208:0::-");
    row("view without effect", "microlesson_view_acc", R"([{"success":true,"data":{}}])", "");
}

// Calls the handler directly, as if the answer had just arrived; no request has to be sent first.
void ChannelsRoomsTest::acknowledgements()
{
    QFETCH(QString, handler);
    QFETCH(QByteArray, ack);
    QFETCH(QString, expected);
    // The recorder must exist before the handler runs, as it collects what is reported from then
    // on.
    ResultRecorder recorder;
    // Reading an unknown key from the const map gives an empty function, and calling that would
    // throw; a misspelt row fails here with its name instead.
    QVERIFY2(ackTable().contains(handler), qPrintable(handler));
    ackTable()[handler](impl(), ackOf(ack.constData()));
    QCOMPARE(roomtest::describe(recorder.takeResults()), expected);
}

// The rows are built as for the acknowledgements, but the input is the event's single argument and
// the expected codes are those of the server events.
void ChannelsRoomsTest::events_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const char* event, const char* message, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(event) << QByteArray(message) << QString::fromUtf8(expected);
    };
    // Opening needs a realm that is not empty; seats alone are not enough.
    row("opened without realm", "open_drill_room", R"({"seatInfos":[{"seatName":"A"}]})", "");
    row("opened with empty realm", "open_drill_room", R"({"roomRealm":""})", "");
    row("opened without seats", "open_drill_room", R"({"roomRealm":"e1"})", "185:0:e1:-");
    // "occupied" must be a JSON boolean: the number 1 reads as not occupied.
    row("opened with seats", "open_drill_room", R"({"roomRealm":"e1","seatInfos":[{"seatName":"A","occupied":1}]})",
        "185:0:e1:seats [A/0//:]");
    row("opened not an object", "open_drill_room", R"(["e1"])", "");
    row("application", "apply_join_drill_room", R"({"roomRealm":"e1","userId":"s","username":"Sam"})", "187:0:e1:name Sam/s");
    // An application without a name is dropped whole, as in the list of applicants.
    row("application without name", "apply_join_drill_room", R"({"roomRealm":"e1","userId":"s"})", "");
    // A join is reported even without realm and seats, unlike an opening.
    row("joined empty", "join_drill_room_user", "{}", "189:0::seats []");
    row("joined", "join_drill_room_user", R"({"roomRealm":"e1","joinUserSeatInfos":[{"userId":"s","userInfo":{"userId":"s"}}]})",
        "189:0:e1:seats [/0/s/s:]");
    // The user "t" has no name and is left out, while the event itself is still reported.
    row("detached", "detach_drill_room_user",
        R"({"roomRealm":"e1","detachUserInfos":[{"userId":"s","username":"Sam"},{"userId":"t"}]})", "191:0:e1:names [Sam/s]");
    row("detached without list", "detach_drill_room_user", R"({"roomRealm":"e1"})", "191:0:e1:names []");
    row("closed without realm", "close_drill_room", "{}", "193:0::-");
    // An empty object still closes with an empty realm, as the row above shows; an absent argument
    // reports nothing.
    row("closed without argument", "close_drill_room", "<none>", "");
    // The fields are off, kind, type, group, role and ids. A microphone event gives 2/2 for kind
    // and type, a camera event 1/1.
    row("teacher mic off", "drill_room_setup_mic", R"({"userId":"t1","role":"TEACHER","disabled":true})",
        "55:0::media 1/2/2/0/TEACHER/[t1]");
    // Missing members do not stop the report: "disabled" reads as false, and the id list is empty.
    row("mic empty", "drill_room_setup_mic", "{}", "55:0::media 0/2/2/0//[]");
    row("camera on", "drill_room_setup_video", R"({"userId":"t1","disabled":false})", "55:0::media 0/1/1/0//[t1]");
    row("camera not an object", "drill_room_setup_video", "true", "");
    // One change is sent on as a list of one, and the status stays "PAUSE" as sent; the "ON" is
    // forced just in the acknowledged list.
    row("status change", "studyroom_status_change", R"({"userId":"u","mode":"micro_lesson","status":"PAUSE"})",
        "205:0::modes [u/micro_lesson/PAUSE]");
    row("status change of a string", "studyroom_status_change", R"("x")", "");
    // The string is dropped, and the object with a numeric id stays with empty fields.
    row("status chunk", "studyroom_status_change_chunk", R"([{"userId":"a","status":"ON"},"x",{"userId":3}])",
        "206:0::modes [a//ON;//]");
    // An empty array is a valid chunk and is reported; anything but an array, as in the next row,
    // is not.
    row("status chunk empty", "studyroom_status_change_chunk", "[]", "206:0::modes []");
    row("status chunk not an array", "studyroom_status_change_chunk", R"({"userId":"a"})", "");
    row("room started", "studyroom_start", R"({"studyRoomId":3})", "201:0::room 3/-1/-1");
    row("room started without argument", "studyroom_start", "<none>", "");
    // The end of a room gives no result; relaysToPage() checks that the page hears of it.
    row("room ended", "studyroom_end", R"({"studyRoomId":3})", "");
}

// Goes through the bound entry, so the event's name, its handler and its named codes are tested
// together.
void ChannelsRoomsTest::events()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    const channelframe::BoundEvent* bound = boundEvent(event.toStdString());
    QVERIFY2(bound, qPrintable(event));
    ResultRecorder recorder;
    sio::message::list ack;
    // The false says that the server wants no acknowledgement for this event.
    bound->call(impl(), event.toStdString(), eventMessage(message), false, ack);
    const QList<reqtest::Result> results = recorder.takeResults();
    // What the handler reports is among the codes the list names for its event.
    for (const reqtest::Result& r : results)
        QVERIFY2(std::count(bound->codes.begin(), bound->codes.end(), r.code), qPrintable(QString::number(r.code)));
    QCOMPARE(roomtest::describe(results), expected);
    // The handler must leave the answer list empty, for it would otherwise send data back to the
    // server.
    QVERIFY(ack.empty());
}

// The last column is the event's name, a space and the JSON text that the page receives. An empty
// one means that no signal may be sent.
void ChannelsRoomsTest::relaysToPage_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("relayed");
    auto row = [](const char* name, const char* event, const char* message, const char* relayed) {
        QTest::newRow(name) << QString::fromLatin1(event) << QByteArray(message) << QString::fromUtf8(relayed);
    };
    row("status change", "studyroom_status_change", R"({"userId":"u"})", R"(studyroom_status_change {"userId":"u"})");
    // A string reports no result in events() but is relayed all the same: the relay does not
    // depend on whether the handler can use the content.
    row("status change of a string", "studyroom_status_change", R"("x\"y")", R"(studyroom_status_change "x\"y")");
    // Without an argument the page gets an empty text, so the expectation ends with the space.
    row("status change without argument", "studyroom_status_change", "<none>", "studyroom_status_change ");
    row("status chunk is not relayed", "studyroom_status_change_chunk", R"([{"userId":"u"}])", "");
    row("room started", "studyroom_start", R"({"studyRoomId":3})", R"(studyroom_start {"studyRoomId":3})");
    // Nested arrays, a fraction and an escaped backslash must come out as they went in, since the
    // message is written back to JSON.
    row("room ended", "studyroom_end", R"({"a":[1,2.5,"\\"]})", R"(studyroom_end {"a":[1,2.5,"\\"]})");
    row("room closed", "studyroom_close", "{}", "studyroom_close {}");
    row("room reopened", "studyroom_reopen", "7", "studyroom_reopen 7");
    row("rank shown", "studyexam_std_rank_show", R"({"rank":[]})", R"(studyexam_std_rank_show {"rank":[]})");
    row("rank closed", "studyexam_std_rank_close", "null", "studyexam_std_rank_close null");
    row("question detail", "studyexam_std_question_detail", R"({"q":1})", R"(studyexam_std_question_detail {"q":1})");
    row("answer review", "studyexam_std_update_student_answer_review", R"({"ok":true})",
        R"(studyexam_std_update_student_answer_review {"ok":true})");
    // Uses a realm of its own, because closing it leaves it closed for the tests that follow.
    row("drill room is not relayed", "close_drill_room", R"({"roomRealm":"x1"})", "");
}

void ChannelsRoomsTest::relaysToPage()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, message);
    QFETCH(QString, relayed);
    QStringList pages;
    // Sender and receiver live in the same thread, so the lambda runs during the call and the list
    // is filled when the call returns.
    const auto connection = connect(CSocketControl::instance(), &CSocketControl::sigWhiteboardDataEvent, this,
                                    [&pages](QString name, QString text) { pages << name + ' ' + text; });
    ResultRecorder recorder;
    sio::message::list ack;
    boundEvent(event.toStdString())->call(impl(), event.toStdString(), eventMessage(message), false, ack);
    // The lambda holds a reference to the local list, and the test object outlives this slot, so
    // the connection must be cut before the list goes.
    disconnect(connection);
    // Called just to free the payloads; the results themselves are checked in events().
    roomtest::describe(recorder.takeResults());
    QCOMPARE(pages.join(" | "), relayed);
}

// These requests must be turned down locally. Some report it with code 1 and a text, the last one
// stays silent.
void ChannelsRoomsTest::refusedRequests_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("expected");
    // With free study off, the ids 4 and 5 do not make a valid start. A default-built info does go
    // out, as the "start" row of the unanswered requests shows.
    QTest::newRow("start with nothing") << Request([](CSocketControl& f) {
        StartStudyRoomInfo info;
        info.useFreeStudy = false;
        info.microLessonId = 4;
        info.doorExamId = 5;
        f.startStudyRoom(info);
    }) << "1:0:failed to start study room:-";
    // Zero and negative ids are refused alike; 5 is accepted in the unanswered requests.
    QTest::newRow("reopen 0") << Request([](CSocketControl& f) { f.reopenStudyRoom(0); }) << "1:0:failed to reopen study room:-";
    QTest::newRow("reopen -3") << Request([](CSocketControl& f) { f.reopenStudyRoom(-3); }) << "1:0:failed to reopen study room:-";
    QTest::newRow("ready without lectures") << Request([](CSocketControl& f) {
        // Empties the list in the shared core, so a later test that needs a lecture has to put one
        // in, as the "ready" row below does.
        CYqYavCore::instance()->microLectures.clear();
        f.microLessonReady();
    }) << "";
}

void ChannelsRoomsTest::refusedRequests()
{
    QFETCH(Request, request);
    QFETCH(QString, expected);
    // Compared with the count from before, not with zero, so a request left waiting earlier does
    // not disturb the check.
    const int waiting = ChannelAckDeadlines::instance().waitingCount();
    ResultRecorder recorder;
    request(*CSocketControl::instance());
    QCOMPARE(roomtest::describe(recorder.takeResults()), expected);
    // Nothing was sent.
    QCOMPARE(ChannelAckDeadlines::instance().waitingCount(), waiting);
}

// A realm once closed is remembered, because events of that room may still arrive afterwards. Four
// of the nine events fed here get through: two of "c1" before it is closed for good, and one each
// of "c2" and "c3".
void ChannelsRoomsTest::eventsOfClosedRoomIgnored()
{
    auto feed = [](const char* event, const char* message) {
        sio::message::list ack;
        boundEvent(event)->call(impl(), event, json(message), false, ack);
    };
    ResultRecorder recorder;
    // Proves that "c1" is let through before the close, so the silence afterwards comes from the
    // close.
    feed("join_drill_room_user", R"({"roomRealm":"c1"})");
    feed("close_drill_room", R"({"roomRealm":"c1"})");
    // Once closed, nothing of that room reaches the client: not a late join, application,
    // detach, a second close or a reopening under the same realm.
    feed("join_drill_room_user", R"({"roomRealm":"c1"})");
    feed("apply_join_drill_room", R"({"roomRealm":"c1","userId":"s","username":"S"})");
    feed("detach_drill_room_user", R"({"roomRealm":"c1"})");
    feed("close_drill_room", R"({"roomRealm":"c1"})");
    // Even an opening does not revive the realm; a new room has to come with a new one.
    feed("open_drill_room", R"({"roomRealm":"c1"})");
    // Other rooms go on.
    feed("close_drill_room", R"({"roomRealm":"c2"})");
    feed("open_drill_room", R"({"roomRealm":"c3"})");
    QCOMPARE(roomtest::describe(recorder.takeResults()), QStringLiteral("189:0:c1:seats [] | 193:0:c1:- | 193:0:c2:- | 185:0:c3:-"));
    QVERIFY(impl().drillRoomSocket()->isClosedRoom("c1"));
    QVERIFY(!impl().drillRoomSocket()->isClosedRoom("c3"));
    // The empty realm must not count as closed, although events() has already fed a close without
    // realm. Otherwise later events that lack a realm would be dropped with it.
    QVERIFY(!impl().drillRoomSocket()->isClosedRoom(QString()));
}

// Each row is a request that really goes out, and the one result its time-out must give. Requests
// with a failure code of their own end with that code; others end with code 1 and status -1.
void ChannelsRoomsTest::unansweredRequestsEndInFailure_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("expected");
    const QString late = ChannelAckDeadlines::timeoutText();
    QTest::newRow("state") << Request([](CSocketControl& f) { f.drillRoomState(); }) << "1:-1:" + late + ":-";
    QTest::newRow("open") << Request([](CSocketControl& f) { f.openDrillRoom({"a"}); }) << "1:-1:" + late + ":-";
    QTest::newRow("apply") << Request([](CSocketControl& f) { f.applyJoinDrillRoom("r"); }) << "186:-1:" + late + ":-";
    QTest::newRow("agree") << Request([](CSocketControl& f) { f.agreeJoinDrillRoom("r", {"a"}); }) << "1:-1:" + late + ":-";
    // The time-out brings the requested ids back, just as a refusal by the server does.
    QTest::newRow("detach") << Request([](CSocketControl& f) { f.detachDrillRoomUser("r", {"a", "b"}); })
                            << "190:0:" + late + ":ids [a,b]";
    QTest::newRow("close") << Request([](CSocketControl& f) { f.closeDrillRoom("r"); }) << "192:0:" + late + ":-";
    QTest::newRow("seats") << Request([](CSocketControl& f) { f.drillRoomSeatInfo("r"); }) << "1:-1:" + late + ":-";
    QTest::newRow("applicants") << Request([](CSocketControl& f) { f.drillRoomApplyUserInfo("r"); }) << "1:-1:" + late + ":-";
    // A switch that gets no answer ends silently, as its acknowledgement reports nothing either.
    // waitingRequestsAreBounded() relies on this.
    QTest::newRow("camera switch") << Request([](CSocketControl& f) { f.drillRoomSetupVideo("r", true); }) << "";
    QTest::newRow("mic switch") << Request([](CSocketControl& f) { f.drillRoomSetupMic("r", false); }) << "";
    QTest::newRow("start") << Request([](CSocketControl& f) { f.startStudyRoom(StartStudyRoomInfo()); })
                           << "200:-1:" + late + ":-";
    QTest::newRow("reopen") << Request([](CSocketControl& f) { f.reopenStudyRoom(5); }) << "203:-1:" + late + ":-";
    QTest::newRow("status list") << Request([](CSocketControl& f) { f.getStudyRoomStatusList(5); }) << "1:-1:" + late + ":-";
    QTest::newRow("basic info") << Request([](CSocketControl& f) { f.studyroomGetBasicInfo(5); }) << "1:-1:" + late + ":-";
    // The lecture is put into the core first, since without one nothing is sent. It is built when
    // the row runs, not when the rows are listed, so the clearing in refusedRequests() cannot undo
    // it.
    QTest::newRow("ready") << Request([](CSocketControl& f) {
        MicroLecture lecture;
        lecture.joinCourseId = 3;
        lecture.joinVideoUrl = "http://v";
        lecture.joinDelete = lecture.joinStatus = true;
        CYqYavCore::instance()->microLectures = {lecture};
        f.microLessonReady();
    }) << "202:-1:" + late + ":-";
    QTest::newRow("videos") << Request([](CSocketControl& f) { f.microlessonGetBasicInfo(3); }) << "1:-1:" + late + ":-";
    QTest::newRow("view report") << Request([](CSocketControl& f) { f.microlessonViewAcc(1, 2, 3, 4, true); }) << "";
    // The other channels' requests whose answer a window waits for.
    QTest::newRow("begin selector") << Request([](CSocketControl& f) { f.beginSelector(); }) << "117:-1:" + late + ":-";
    QTest::newRow("select student") << Request([](CSocketControl& f) { f.selectStudent(); }) << "119:-1:" + late + ":-";
    QTest::newRow("close selector") << Request([](CSocketControl& f) { f.closeSelector(); }) << "121:-1:" + late + ":-";
    QTest::newRow("begin competition") << Request([](CSocketControl& f) { f.beginCompetitiveAnswer(); }) << "125:-1:" + late + ":-";
    QTest::newRow("close competition") << Request([](CSocketControl& f) { f.closeCompetitiveAnswer(); }) << "127:-1:" + late + ":-";
    QTest::newRow("try compete") << Request([](CSocketControl& f) { f.tryCompete("v1"); }) << "129:-1:" + late + ":-";
    // The failing status depends on the code: 1 for these two, 0 for the confirmation below, -1
    // for most others.
    QTest::newRow("allocation status") << Request([](CSocketControl& f) { f.groupAllocateStatus(); }) << "235:1:" + late + ":-";
    QTest::newRow("choose group") << Request([](CSocketControl& f) { f.chooseAllocatedGroup(2); }) << "237:1:" + late + ":-";
    QTest::newRow("confirm group") << Request([](CSocketControl& f) { f.confirmAllocatedGroup(); }) << "242:0:" + late + ":-";
}

void ChannelsRoomsTest::unansweredRequestsEndInFailure()
{
    QFETCH(Request, request);
    QFETCH(QString, expected);
    constexpr int timeoutMs = 60;
    // Set before the request goes out, so the short deadline holds for it.
    ChannelAckDeadlines::instance().setTimeoutMs(timeoutMs);
    ResultRecorder recorder;
    QElapsedTimer clock;
    clock.start();
    request(*CSocketControl::instance());
    // Proves that the request was sent and is being watched. It also needs an empty waiting list
    // at the start, so each row drains its own request.
    QCOMPARE(ChannelAckDeadlines::instance().waitingCount(), 1);
    // Nothing before the time-out, exactly one result after it.
    QCoreApplication::processEvents();
    // On a slow machine the 60 ms may be over by now and a result would be right, so the check is
    // made just while there is time left.
    if (clock.elapsed() < timeoutMs)
        QCOMPARE(recorder.results().size(), 0);
    // 3000 ms is fifty times the deadline, which leaves room for a busy machine without letting a
    // lost time-out hang the run.
    QVERIFY(drainWaiting(3000));
    QCOMPARE(roomtest::describe(recorder.takeResults()), expected);
    // The deadline belongs to the shared instance, so it is put back for the tests that follow.
    ChannelAckDeadlines::instance().setTimeoutMs(ChannelAckDeadlines::defaultTimeoutMs);
}

void ChannelsRoomsTest::waitingRequestsAreBounded()
{
    ChannelAckDeadlines& deadlines = ChannelAckDeadlines::instance();
    // Starts from an empty list, so that exactly maxWaiting requests fit below.
    QVERIFY(drainWaiting(3000));
    deadlines.setTimeoutMs(2000); // long enough that none of the first ones ends meanwhile
    ResultRecorder recorder;
    // The camera switch is used because it ends without a result. Whatever the recorder holds
    // later must then come from the one request over the limit.
    for (int i = 0; i < ChannelAckDeadlines::maxWaiting; ++i)
        CSocketControl::instance()->drillRoomSetupVideo("r", i % 2 == 0);
    QCOMPARE(deadlines.waitingCount(), ChannelAckDeadlines::maxWaiting);
    // One more is refused at once, with its own result, and not queued.
    CSocketControl::instance()->closeDrillRoom("r");
    QCOMPARE(deadlines.waitingCount(), ChannelAckDeadlines::maxWaiting);
    // The refusal has the code and status of any failed close, 192 and 0; just the text tells it
    // from a time-out.
    QCOMPARE(roomtest::describe(recorder.takeResults()), "192:0:" + ChannelAckDeadlines::tooManyWaitingText() + ":-");
    // Once the waiting ones are given up, requests are taken again.
    QVERIFY(drainWaiting(5000));
    // Giving up the camera requests leaves no result, and the refused close must not end a second
    // time.
    QCOMPARE(roomtest::describe(recorder.takeResults()), QString());
    deadlines.setTimeoutMs(100);
    CSocketControl::instance()->closeDrillRoom("r");
    // The count is 1, so the ended requests have given back their places.
    QCOMPARE(deadlines.waitingCount(), 1);
    QVERIFY(drainWaiting(5000));
    QCOMPARE(roomtest::describe(recorder.takeResults()), "192:0:" + ChannelAckDeadlines::timeoutText() + ":-");
    deadlines.setTimeoutMs(ChannelAckDeadlines::defaultTimeoutMs);
}

void ChannelsRoomsTest::hostileInputNeverCrashes()
{
    // Every bound handler of every channel, and every acknowledgement handler of the two
    // channels here, with empty, wrong-kind and wrong-member input: at most one result each.
    const QList<QByteArray> inputs = {
        "<none>", "0", "1.5", R"("text")", "true", "null", "[]", R"([1,"a",null,[],{}])", "{}",
        R"({"success":"yes","data":[1],"desc":{},"msg":[],"roomRealm":5,"seatInfos":{"a":1},"userId":[],"username":{},)"
        R"("joinUserSeatInfos":"x","detachUserInfos":7,"disabled":"true","role":1,"userModes":{},"studyRoomId":[],)"
        R"("basicInfo":[1,[],{"videoId":{}}],"effect":"yes","studyExamTitle":3})",
        R"([{"success":true,"data":{"seatInfos":[{"userInfo":"x","occupied":"y"}],"userModes":[{"status":1}],"basicInfo":[{"videoId":1e300}]}}])",
        R"([[{"success":true}]])",
    };
    // A fresh recorder for each call ties the count to one handler, so a failure names the event
    // and the input. A crash would end the whole run, so reaching the end is part of the check.
    for (const QByteArray& input : inputs) {
        for (const channelframe::BoundChannel& bound : channelframe::boundChannels()) {
            for (const channelframe::BoundEvent& event : bound.events) {
                ResultRecorder recorder;
                sio::message::list ack;
                // Here the server asks for an acknowledgement, the case that events() does not
                // cover.
                event.call(impl(), event.name, eventMessage(input), true, ack);
                const QList<reqtest::Result> results = recorder.takeResults();
                QVERIFY2(results.size() <= 1, qPrintable(QString::fromStdString(event.name) + " " + input));
                // The type behind the pointer depends on the channel's codes, so the channel's
                // name goes along.
                freePayloads(bound.channel, results);
            }
        }
        const sio::message::ptr m = eventMessage(input);
        sio::message::list list;
        if (m)
            list.push(m);
        for (auto it = ackTable().begin(); it != ackTable().end(); ++it) {
            ResultRecorder recorder;
            it.value()(impl(), list);
            const QList<reqtest::Result> results = recorder.takeResults();
            QVERIFY2(results.size() <= 1, qPrintable(it.key() + " " + input));
            // Building the text reads the payload's fields before it is freed, so a payload that
            // was only half filled in is looked at too.
            roomtest::describe(results);
        }
    }
}

// Creates a QCoreApplication without a GUI, which the timers and processEvents() need. The
// included moc output below is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(ChannelsRoomsTest)
#include "socket_channels_rooms_test.moc"
