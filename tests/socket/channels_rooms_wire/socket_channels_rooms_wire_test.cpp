// The drill-room and self-study room channels as the room server sees them (event name,
// argument JSON types, acknowledgement asked for), their results when it answers or sends
// events, an answer that comes after the time-out, and a group-room round (enter, switch group,
// leave) between a teacher and a student client, against a socket.io 2.5.1 server on 127.0.0.1.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "ChannelAckDeadlines.h"
#include "ChannelWireRoom.h"
#include "RoomPayloadText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <optional>

using Request = std::function<void(CSocketControl&)>;
// QtTest keeps table cells as QVariant, so the function type must be a registered metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Request)

using channelframe::ChannelAckDeadlines;

// Drives the socket facade against the scripted room server and compares what the two sides saw as
// text. The _data slots hold tables of requests or server events; their partners run one row at a
// time. Results pass through m_recorder, while m_room sends script lines to the server and decides
// when things have gone quiet. A script line must go out before the request it is meant for.
class ChannelsRoomsWireTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_room.open(); }
    void cleanupTestCase() { m_room.close(); }
    // QtTest calls this before each table row, not just once per test function.
    void init() { m_room.beginCase(); }

    void wireForm_data();
    void wireForm();
    void answered_data();
    void answered();
    void serverEvents_data();
    void serverEvents();
    void lateAnswerAfterTimeout();
    void groupRoomRound();

private:
    // The facade is a singleton, so the rows share one object and what an earlier row left in it.
    CSocketControl* facade() { return CSocketControl::instance(); }
    // What arrived until nothing came for @p quietMs, described and freed.
    QString settle(int quietMs = 300)
    {
        // The wait is measured from the last arrival, not from the call. Taking the results
        // empties the recorder, so the next settle describes only what came afterwards.
        m_room.settle(quietMs);
        return roomtest::describe(m_recorder->takeResults());
    }
    // Lines used here: "answer EVENT ARGS" sets the acknowledgement, "late EVENT MS ARGS" delays
    // it, "emit EVENT ARGS" sends an event at once, and "relay REQUEST EVENT ARGS" spreads an
    // event when the request comes in.
    void script(const QString& line) { m_room.script(line); }
    // Sorted, as two clients' results interleave.
    QStringList settleSorted();

    // Queued delivery means results arrive only while the event loop runs, so a test has to wait
    // before it looks. Declared ahead of m_room, whose callbacks use it, so it is also destroyed
    // after it.
    std::unique_ptr<reqtest::ResultRecorder> m_recorder = std::make_unique<reqtest::ResultRecorder>(Qt::QueuedConnection);
    // The room gets only a way to count results and a way to clear them; the growing count lets it
    // notice that something is still arriving.
    reqtest::ChannelWireRoom m_room{[this] { return static_cast<int>(m_recorder->results().size()); },
                                    [this] { m_recorder->clear(); }};
};

// Splits the description at its " | " separators and sorts as plain text, so expected lists must
// be written in text order: "184:..." before "185:...". With no results the list is empty.
QStringList ChannelsRoomsWireTest::settleSorted()
{
    QStringList got = settle().split(QStringLiteral(" | "), Qt::SkipEmptyParts);
    std::sort(got.begin(), got.end());
    return got;
}

void ChannelsRoomsWireTest::wireForm_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("args");
    // The arguments go through fromUtf8 because some rows hold letters such as ü; event names are
    // plain ASCII. Taking Request by type turns the lambda into the registered metatype.
    auto row = [](const char* name, Request r, const char* event, const char* args) {
        QTest::newRow(name) << r << QString::fromLatin1(event) << QString::fromUtf8(args);
    };
    // "[]" means the event carries no argument at all, unlike "open nobody" below, which sends one
    // object with an empty list.
    row("state", [](CSocketControl& f) { f.drillRoomState(); }, "drill_room_state", "[]");
    // The second id contains a quote, which has to arrive escaped inside the JSON string.
    row("open", [](CSocketControl& f) { f.openDrillRoom({"s1", "s\"2"}); }, "open_drill_room", R"([{"userIds":["s1","s\"2"]}])");
    row("open nobody", [](CSocketControl& f) { f.openDrillRoom({}); }, "open_drill_room", R"([{"userIds":[]}])");
    row("apply", [](CSocketControl& f) { f.applyJoinDrillRoom(QString::fromUtf8("rü")); }, "apply_join_drill_room",
        u8R"([{"roomRealm":"rü"}])");
    // A null QString must go out as an empty string; the key is neither dropped nor sent as null.
    row("apply empty realm", [](CSocketControl& f) { f.applyJoinDrillRoom(QString()); }, "apply_join_drill_room",
        R"([{"roomRealm":""}])");
    row("agree", [](CSocketControl& f) { f.agreeJoinDrillRoom("r", {"s1"}); }, "agree_join_drill_room",
        R"([{"roomRealm":"r","userIds":["s1"]}])");
    row("detach", [](CSocketControl& f) { f.detachDrillRoomUser("r", {"a", "b"}); }, "detach_drill_room_user",
        R"([{"roomRealm":"r","userIds":["a","b"]}])");
    row("close", [](CSocketControl& f) { f.closeDrillRoom("r"); }, "close_drill_room", R"([{"roomRealm":"r"}])");
    row("seats", [](CSocketControl& f) { f.drillRoomSeatInfo("r"); }, "drill_room_seat_info", R"([{"roomRealm":"r"}])");
    row("applicants", [](CSocketControl& f) { f.drillRoomApplyUserInfo("r"); }, "drill_room_apply_user_info",
        R"([{"roomRealm":"r"}])");
    // The flag says "disabled", so true switches the camera off and false, in the next row,
    // switches the microphone on.
    row("camera off", [](CSocketControl& f) { f.drillRoomSetupVideo("r", true); }, "drill_room_setup_video",
        R"([{"roomRealm":"r","disabled":true}])");
    row("mic on", [](CSocketControl& f) { f.drillRoomSetupMic("r", false); }, "drill_room_setup_mic",
        R"([{"roomRealm":"r","disabled":false}])");
    // The teacher's own switches inside a drill room go through the channel with the room's realm.
    row("teacher camera in a drill room", [](CSocketControl& f) {
        CYqYavCore* core = CYqYavCore::instance();
        // Being in a drill room is what routes the teacher's switch to this channel. The flag
        // lives in the core singleton, so it is cleared again before the lambda returns, or later
        // rows would run as if still in the room.
        core->setInDrillRoom(true);
        core->drillRoomState.roomRealm = QStringLiteral("d7");
        f.mediaControlTeacher(static_cast<YqGlobal::MediaType>(1), true);
        core->setInDrillRoom(false);
    }, "drill_room_setup_video", R"([{"roomRealm":"d7","disabled":true}])");
    row("teacher mic in a drill room", [](CSocketControl& f) {
        CYqYavCore* core = CYqYavCore::instance();
        core->setInDrillRoom(true);
        core->drillRoomState.roomRealm = QStringLiteral("d7");
        f.mediaControlTeacher(static_cast<YqGlobal::MediaType>(2), false);
        core->setInDrillRoom(false);
    }, "drill_room_setup_mic", R"([{"roomRealm":"d7","disabled":false}])");
    // With a default info only useFreeStudy is sent; the lesson and exam keys are left out.
    row("start free study only", [](CSocketControl& f) { f.startStudyRoom(StartStudyRoomInfo()); }, "studyroom_start",
        R"([{"useFreeStudy":true}])");
    // An id of 0 drops the whole lesson part: isMicroLessonReady is true here and still must not
    // appear.
    row("start micro flag without id", [](CSocketControl& f) {
        StartStudyRoomInfo info;
        info.useFreeStudy = false;
        info.isMicroLessonReady = true;
        info.microLessonId = 0;
        f.startStudyRoom(info);
    }, "studyroom_start", R"([{"useFreeStudy":false}])");
    // A non-zero id brings its ready flag along even when that is false: doorExamId 9 is sent
    // together with isDoorExamReady false.
    row("start all parts", [](CSocketControl& f) {
        StartStudyRoomInfo info;
        info.microLessonId = 4;
        info.isMicroLessonReady = true;
        info.doorExamId = 9;
        f.startStudyRoom(info);
    }, "studyroom_start", R"([{"useFreeStudy":true,"microLessonId":4,"isMicroLessonReady":true,"doorExamId":9,"isDoorExamReady":false}])");
    // The negative id shows that the number passes through signed and unchecked by this request.
    row("status list", [](CSocketControl& f) { f.getStudyRoomStatusList(-2); }, "studyroom_status_list", R"([{"studyRoomId":-2}])");
    row("basic info", [](CSocketControl& f) { f.studyroomGetBasicInfo(5); }, "studyroom_get_basic_info", R"([{"studyRoomId":5}])");
    row("reopen", [](CSocketControl& f) { f.reopenStudyRoom(1); }, "studyroom_reopen", R"([{"studyRoomId":1}])");
    // Four lectures go in and one comes out. The others are copies of it that differ in a single
    // field each: joinStatus false, id 0, or an empty URL. Id -7 is kept, so the filter rejects
    // zero, not negative numbers.
    row("ready filtered", [](CSocketControl& f) {
        MicroLecture keep;
        keep.joinCourseId = -7;
        keep.joinCourseTitle = QString::fromUtf8("Wörter");
        keep.joinVideoUrl = "http://v/1";
        keep.joinVideoDuration = 61;
        keep.joinVideoImage = "http://i/1";
        keep.joinDelete = keep.joinStatus = true;
        MicroLecture notShown = keep;
        notShown.joinStatus = false;
        MicroLecture noId = keep;
        noId.joinCourseId = 0;
        MicroLecture noUrl = keep;
        noUrl.joinVideoUrl.clear();
        // A rejected lecture stands first, so the filter has to skip entries rather than stop at
        // one. The whole list is replaced, which removes what an earlier row stored.
        CYqYavCore::instance()->microLectures = {notShown, keep, noId, noUrl};
        f.microLessonReady();
    }, "microlesson_ready",
        u8R"([{"videoInfos":[{"videoId":-7,"videoName":"Wörter","videoUrl":"http://v/1","videoDuration":61,"videoImage":"http://i/1"}]}])");
    // With nothing left after filtering, the request is still sent, with an empty list.
    row("ready all filtered", [](CSocketControl& f) {
        MicroLecture hidden;
        hidden.joinCourseId = 2;
        hidden.joinVideoUrl = "http://v";
        hidden.joinStatus = true;
        CYqYavCore::instance()->microLectures = {hidden};
        f.microLessonReady();
    }, "microlesson_ready", R"([{"videoInfos":[]}])");
    row("videos", [](CSocketControl& f) { f.microlessonGetBasicInfo(12); }, "microlesson_get_basic_info", R"([{"microLessonId":12}])");
    // Four different numbers make a swapped argument visible in the JSON.
    row("view report", [](CSocketControl& f) { f.microlessonViewAcc(-1, -2, -3, -4, false); }, "microlesson_view_acc",
        R"([{"microLessonId":-1,"videoId":-2,"curTime":-3,"curDuration":-4,"inProgress":false}])");
}

// Checks the sending side only, so no answer is scripted. The closing settle drops whatever
// results turn up, keeping them out of the next row.
void ChannelsRoomsWireTest::wireForm()
{
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, args);
    request(*facade());
    m_room.expectSentOnce(event, args);
    settle(100);
}

// Expected text reads code:number:text:payload, with "-" for no payload. In the first row code 183
// carries studentCapacity 30 as its number, an empty text, and the ids a and b.
void ChannelsRoomsWireTest::answered_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expect");
    QTest::newRow("state") << Request([](CSocketControl& f) { f.drillRoomState(); })
                           << R"(drill_room_state [{"success":true,"data":{"studentCapacity":30,"unsupportedUserIds":["a","b"]}}])"
                           << "183:30::ids [a,b]";
    // A seat is written with its name, occupied flag and user id first. The answer has no
    // "occupied" key, so A/0/s shows it defaulting to 0.
    QTest::newRow("open") << Request([](CSocketControl& f) { f.openDrillRoom({"s"}); })
                          << R"(open_drill_room [{"success":true,"data":{"roomRealm":"w1","seatInfos":[{"seatName":"A","userId":"s"}]}}])"
                          << "184:0:w1:seats [A/0/s/:]";
    // Refusal text may come as "msg", as here, or as "desc" in the next row. The number differs by
    // request too: -1 for a refused application, 0 for a refused detach.
    QTest::newRow("apply refused") << Request([](CSocketControl& f) { f.applyJoinDrillRoom("w1"); })
                                   << R"(apply_join_drill_room [{"success":false,"msg":"room full"}])" << "186:-1:room full:-";
    // The refusal names no users, so the ids in the result come from the request itself.
    QTest::newRow("detach refused") << Request([](CSocketControl& f) { f.detachDrillRoomUser("w1", {"s"}); })
                                    << R"(detach_drill_room_user [{"success":false,"desc":"not in room"}])"
                                    << "190:0:not in room:ids [s]";
    QTest::newRow("close") << Request([](CSocketControl& f) { f.closeDrillRoom("w9"); }) << R"(close_drill_room [{"success":true}])"
                           << "192:1::-";
    // A successful answer to a camera switch produces no result, hence the empty expectation.
    QTest::newRow("camera switch answered") << Request([](CSocketControl& f) { f.drillRoomSetupVideo("w1", true); })
                                            << R"(drill_room_setup_video [{"success":true}])" << "";
    // Ids absent from the answer are reported as -1, giving room 5/-1/-1; "desc" is passed on as
    // text on success as well.
    QTest::newRow("start") << Request([](CSocketControl& f) { f.startStudyRoom(StartStudyRoomInfo()); })
                           << R"(studyroom_start [{"success":true,"data":{"studyRoomId":5,"desc":"started"}}])"
                           << "200:0:started:room 5/-1/-1";
    QTest::newRow("reopen refused") << Request([](CSocketControl& f) { f.reopenStudyRoom(5); })
                                    << R"(studyroom_reopen [{"success":false}])" << "203:-1::-";
    // Id 0 gives a failure result with no answer scripted; the empty answer column makes
    // answered() skip the script line.
    QTest::newRow("reopen refused locally") << Request([](CSocketControl& f) { f.reopenStudyRoom(0); }) << ""
                                            << "1:0:failed to reopen study room:-";
    // The status PAUSE in this answer is reported as ON.
    QTest::newRow("status list") << Request([](CSocketControl& f) { f.getStudyRoomStatusList(5); })
                                 << R"(studyroom_status_list [{"success":true,"data":{"userModes":[{"userId":"u","mode":"exam","status":"PAUSE"}]}}])"
                                 << "204:0::modes [u/exam/ON]";
    QTest::newRow("basic info") << Request([](CSocketControl& f) { f.studyroomGetBasicInfo(5); })
                                << R"(studyroom_get_basic_info [{"success":true,"data":{"studyExamTitle":"Quiz"}}])" << "209:0:Quiz:-";
    QTest::newRow("ready") << Request([](CSocketControl& f) {
        MicroLecture lecture;
        lecture.joinCourseId = 3;
        lecture.joinVideoUrl = "http://v";
        lecture.joinDelete = lecture.joinStatus = true;
        CYqYavCore::instance()->microLectures = {lecture};
        f.microLessonReady();
    }) << R"(microlesson_ready [{"success":true,"data":{"microLessonId":77}}])" << "202:0::micro 77";
    // The bare 5 in the list is skipped because it is not an object, while the entry without a
    // videoId is kept with an empty id.
    QTest::newRow("videos") << Request([](CSocketControl& f) { f.microlessonGetBasicInfo(77); })
                            << R"(microlesson_get_basic_info [{"success":true,"data":{"basicInfo":[{"videoId":37},5,{"videoName":"B"}]}}])"
                            << "207:0::videos [37///0///0/0/0;/B//0///0/0/0]";
    // The number in the result reflects "effect" from the answer: true becomes 1.
    QTest::newRow("view counted") << Request([](CSocketControl& f) { f.microlessonViewAcc(77, 37, 10, 20, true); })
                                  << R"(microlesson_view_acc [{"success":true,"data":{"effect":true}}])" << "208:1::-";
}

void ChannelsRoomsWireTest::answered()
{
    QFETCH(Request, request);
    QFETCH(QString, answer);
    QFETCH(QString, expect);
    if (!answer.isEmpty())
        script(QStringLiteral("answer ") + answer);
    request(*facade());
    QCOMPARE(settle(), expect);
    // No acknowledgement may still be waiting, otherwise its time-out could add a failure to a
    // later row.
    QCOMPARE(ChannelAckDeadlines::instance().waitingCount(), 0);
}

// Events pushed by the server have codes of their own: open_drill_room gives 185 as an event but
// 184 as an answer. An empty expectation means the event must be ignored.
void ChannelsRoomsWireTest::serverEvents_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expect");
    QTest::newRow("opened") << R"(open_drill_room [{"roomRealm":"e5","seatInfos":[]}])" << "185:0:e5:seats []";
    QTest::newRow("opened without realm") << R"(open_drill_room [{"seatInfos":[]}])" << "";
    QTest::newRow("application") << R"(apply_join_drill_room [{"roomRealm":"e5","userId":"s","username":"Sam"}])"
                                 << "187:0:e5:name Sam/s";
    // The 1 in the seat list is skipped, and seat B shows 0 and an empty user id for the keys it
    // lacks.
    QTest::newRow("joined") << R"(join_drill_room_user [{"roomRealm":"e5","joinUserSeatInfos":[{"seatName":"B"},1]}])"
                            << "189:0:e5:seats [B/0//:]";
    QTest::newRow("detached") << R"(detach_drill_room_user [{"roomRealm":"e5","detachUserInfos":[{"userId":"s","username":"Sam"}]}])"
                              << "191:0:e5:names [Sam/s]";
    QTest::newRow("teacher mic") << R"(drill_room_setup_mic [{"userId":"t","role":"TEACHER","disabled":true}])"
                                 << "55:0::media 1/2/2/0/TEACHER/[t]";
    QTest::newRow("status change") << R"(studyroom_status_change [{"userId":"u","mode":"exam","status":"ON"}])"
                                   << "205:0::modes [u/exam/ON]";
    // The outer brackets are the argument list, so the event has one argument, an empty array.
    // That still yields a result with no modes.
    QTest::newRow("status chunk empty") << "studyroom_status_change_chunk [[]]" << "206:0::modes []";
    QTest::newRow("room started") << R"(studyroom_start [{"studyRoomId":8,"studyExamId":2}])" << "201:0::room 8/-1/2";
    QTest::newRow("room ended") << R"(studyroom_end [{"studyRoomId":8}])" << "";
}

void ChannelsRoomsWireTest::serverEvents()
{
    QFETCH(QString, command);
    QFETCH(QString, expect);
    script(QStringLiteral("emit ") + command);
    QCOMPARE(settle(), expect);
}

void ChannelsRoomsWireTest::lateAnswerAfterTimeout()
{
    // Shortens the acknowledgement time-out to 150 ms, well below the 700 ms answers. Held in an
    // optional so that it can be ended partway through the test.
    std::optional<reqtest::ShortAckDeadline> deadline(150);
    script(QStringLiteral(R"(late drill_room_state 700 [{"success":true,"data":{"studentCapacity":9}}])"));
    script(QStringLiteral(R"(late studyroom_start 700 [{"success":true,"data":{"studyRoomId":1}}])"));
    facade()->drillRoomState();
    facade()->startStudyRoom(StartStudyRoomInfo());
    // Each ends once, in failure, at its time-out; the answers that come later change nothing.
    QVERIFY(reqtest::waitForCode(*m_recorder, SE_START_STUDY_ROOM_ACK, 1, 3000));
    // Waits past the 700 ms mark so that both late answers have arrived before the count; a
    // handler that still reacted would show up as a third result.
    QTest::qWait(900);
    // The two requests fail under different codes: the room state under 1, the study-room start
    // under its own acknowledgement code 200.
    QCOMPARE(settle(), QStringLiteral("1:-1:%1:- | 200:-1:%1:-").arg(ChannelAckDeadlines::timeoutText()));
    deadline.reset();
    // Later answers that do come in time reach their handlers again.
    script(QStringLiteral(R"(answer drill_room_state [{"success":true,"data":{"studentCapacity":9}}])"));
    facade()->drillRoomState();
    QCOMPARE(settle(), QStringLiteral("183:9::ids []"));
}

void ChannelsRoomsWireTest::groupRoomRound()
{
    // The student: a second room client whose drill-room channel reports to the same facade,
    // so every event the room spreads arrives twice.
    sio::client student;
    // Built on the facade's implementation, so its results land in the same recorder. It is bound
    // to the student's own socket in the callback below.
    CDrillRoomSocket studentChannel(facade()->implementation());
    QVERIFY2(m_room.connectStudent(student, [&studentChannel](sio::socket::ptr s) { studentChannel.bind_event(s); }),
             "the student's room client did not connect");

    // Enter: the teacher opens a room for the student, the student applies, the teacher agrees.
    script(QStringLiteral(R"(answer open_drill_room [{"success":true,"data":{"roomRealm":"g1","seatInfos":[{"seatName":"A"}]}}])"));
    // The first name is the request that triggers the relay, the second the event spread to the
    // clients.
    script(QStringLiteral(R"(relay open_drill_room open_drill_room [{"roomRealm":"g1","seatInfos":[{"seatName":"A"}]}])"));
    facade()->openDrillRoom({"stu"});
    // Two events are awaited, one per client. The single acknowledgement, 184, goes only to the
    // teacher who asked, and the sorted comparison below covers it.
    QVERIFY(reqtest::waitForCode(*m_recorder, SE_OPEN_DRILL_ROOM_EVENT, 2, 5000));
    QCOMPARE(settleSorted(), QStringList({"184:0:g1:seats [A/0//:]", "185:0:g1:seats [A/0//:]", "185:0:g1:seats [A/0//:]"}));

    script(QStringLiteral(R"(answer apply_join_drill_room [{"success":true}])"));
    script(QStringLiteral(R"(relay apply_join_drill_room apply_join_drill_room [{"roomRealm":"g1","userId":"stu","username":"Stu"}])"));
    // Sent through the student's channel, so the 186 acknowledgement comes back on that
    // connection.
    studentChannel.applyJoinDrillRoom("g1");
    QVERIFY(reqtest::waitForCode(*m_recorder, SE_APPLY_JOIN_DRILL_ROOM_EVENT, 2, 5000));
    QCOMPARE(settleSorted(), QStringList({"186:0::-", "187:0:g1:name Stu/stu", "187:0:g1:name Stu/stu"}));

    const char* joined = R"([{"roomRealm":"g1","joinUserSeatInfos":[{"seatName":"A","occupied":true,"userId":"stu"}]}])";
    script(QStringLiteral(R"(answer agree_join_drill_room [{"success":true,"data":{"joinUserSeatInfos":[{"seatName":"A","occupied":true,"userId":"stu"}]}}])"));
    // Here the names differ: agreeing is the request, but the room hears it as
    // join_drill_room_user.
    script(QStringLiteral("relay agree_join_drill_room join_drill_room_user ") + joined);
    facade()->agreeJoinDrillRoom("g1", {"stu"});
    QVERIFY(reqtest::waitForCode(*m_recorder, SE_JOIN_DRILL_ROOM_USER_EVENT, 2, 5000));
    QCOMPARE(settleSorted(), QStringList({"188:1::seats [A/1/stu/:]", "189:0:g1:seats [A/1/stu/:]", "189:0:g1:seats [A/1/stu/:]"}));

    // Switch group: the student is detached from this room and taken into a second one.
    script(QStringLiteral(R"(answer detach_drill_room_user [{"success":true}])"));
    script(QStringLiteral(R"(relay detach_drill_room_user detach_drill_room_user [{"roomRealm":"g1","detachUserInfos":[{"userId":"stu","username":"Stu"}]}])"));
    facade()->detachDrillRoomUser("g1", {"stu"});
    QVERIFY(reqtest::waitForCode(*m_recorder, SE_DETACH_DRILL_ROOM_USER_EVENT, 2, 5000));
    QCOMPARE(settleSorted(), QStringList({"190:1::ids [stu]", "191:0:g1:names [Stu/stu]", "191:0:g1:names [Stu/stu]"}));

    // Takes the place of the earlier answer for the same request. This seat has no "occupied" key,
    // so it is expected as B/0/stu, where the first room gave A/1/stu.
    script(QStringLiteral(R"(answer agree_join_drill_room [{"success":true,"data":{"joinUserSeatInfos":[{"seatName":"B","userId":"stu"}]}}])"));
    script(QStringLiteral(R"(relay agree_join_drill_room join_drill_room_user [{"roomRealm":"g2","joinUserSeatInfos":[{"seatName":"B","userId":"stu"}]}])"));
    facade()->agreeJoinDrillRoom("g2", {"stu"});
    QVERIFY(reqtest::waitForCode(*m_recorder, SE_JOIN_DRILL_ROOM_USER_EVENT, 2, 5000));
    QCOMPARE(settleSorted(), QStringList({"188:1::seats [B/0/stu/:]", "189:0:g2:seats [B/0/stu/:]", "189:0:g2:seats [B/0/stu/:]"}));

    // Leave: the teacher closes the first room; what the room still says of it is ignored.
    script(QStringLiteral(R"(answer close_drill_room [{"success":true}])"));
    script(QStringLiteral(R"(relay close_drill_room close_drill_room [{"roomRealm":"g1"}])"));
    facade()->closeDrillRoom("g1");
    QVERIFY(reqtest::waitForCode(*m_recorder, SE_CLOSE_DRILL_ROOM_EVENT, 2, 5000));
    QCOMPARE(settleSorted(), QStringList({"192:1::-", "193:0:g1:-", "193:0:g1:-"}));
    // Repeats the join of the closed room g1, then its close; neither may give a result. The close
    // of g2 comes last as a marker: once both clients have reported it, the earlier events have
    // been handled too. It is accepted although no open was sent for g2, so only a realm already
    // closed is ignored.
    script(QStringLiteral("emit join_drill_room_user ") + joined);
    script(QStringLiteral(R"(emit close_drill_room [{"roomRealm":"g1"}])"));
    script(QStringLiteral(R"(emit close_drill_room [{"roomRealm":"g2"}])"));
    QVERIFY(reqtest::waitForCode(*m_recorder, SE_CLOSE_DRILL_ROOM_EVENT, 2, 5000));
    QCOMPARE(settleSorted(), QStringList({"193:0:g2:-", "193:0:g2:-"}));

    // Turns the relays off so that requests in other cases do not set off these events.
    script(QStringLiteral("relay open_drill_room none []"));
    script(QStringLiteral("relay apply_join_drill_room none []"));
    script(QStringLiteral("relay agree_join_drill_room none []"));
    script(QStringLiteral("relay detach_drill_room_user none []"));
    script(QStringLiteral("relay close_drill_room none []"));
    // Blocks until the student's connection is closed, so no callback reaches studentChannel once
    // it goes out of scope.
    student.sync_close();
    settle(50);
}

QTEST_GUILESS_MAIN(ChannelsRoomsWireTest)
#include "socket_channels_rooms_wire_test.moc"
