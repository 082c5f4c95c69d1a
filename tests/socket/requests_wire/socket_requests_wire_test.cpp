// The room requests as the room server sees them (event name, arguments with their JSON types,
// acknowledgement asked for) and their results when it answers, against a socket.io 2.5.1
// server on 127.0.0.1 that answers as the test scripts; room entry end to end.
#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CSocketRequestAnswers.h"
#include "CYqYavCore.h"
#include "RequestTestSupport.h"
#include "WireWaits.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Request = std::function<void(CSocketControl&)>;
// Lets QVariant hold a Request, so that addColumn<Request>() and QFETCH can carry one callable per
// table row.
Q_DECLARE_METATYPE(Request)

class SocketRequestsWireTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once: all tests share one server, one connection and one recorder. A test that closes
    // the connection has to open it again, or the tests after it have nothing to talk to.
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this before every test function and again before every row of a data-driven
    // one, so a row starts with an empty recorder too.
    void init();

    void wireForm_data();
    void wireForm();
    void answeredOnce_data();
    void answeredOnce();
    void neverAnswered();
    void answersAreReported();
    void spuRelay();
    void lecturerStatusOnlyWhileConnected();
    void requestsBeforeConnectGoOutInOrder();
    void roomEntry();

private:
    // The client is a process-wide singleton, so its state carries over from one test to the next;
    // init() clears only what the test side has recorded.
    CSocketControl* facade() { return CSocketControl::instance(); }
    bool connectRoom();
    // The next request report after @p from; false on time-out.
    bool nextRequest(size_t& from, QJsonObject* found, int timeoutMs = 5000);
    // Processes events until @p code has arrived @p count times.
    bool waitForCode(int code, int count = 1, int timeoutMs = 5000);
    // Processes events for a while and returns what arrived.
    QString settle(int quietMs = 300);

    sio_peers::NodePeer m_server;
    // Made with Qt::QueuedConnection: results arrive as events, so a test has to wait or settle
    // before it looks at them.
    std::unique_ptr<reqtest::ResultRecorder> m_recorder;
    // Index into m_server.reports() where the next search starts. nextRequest() takes it by
    // reference and moves it on, so repeated calls give successive requests.
    size_t m_seen = 0;
};

void SocketRequestsWireTest::initTestCase()
{
    sio_peers::logOtherThreadsToStandardError();
    QString why;
    // The helper puts its reason into why, which is printed when the check fails. A failure here
    // also keeps Qt Test from running the test functions.
    QVERIFY2(reqtest::startRoomServer(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), QStringLiteral("me"), &why),
             qPrintable(why));
    // Has to exist before connectRoom(), which waits for SE_SOCKET_OPEN to turn up in this
    // recorder.
    m_recorder = std::make_unique<reqtest::ResultRecorder>(Qt::QueuedConnection);
    QVERIFY(connectRoom());
}

// Takes things down in the reverse order of the set-up: the room closes while its server still
// runs, and the server stops last. QVERIFY returns on failure, so if the room does not close, the
// two lines after it are left to the members' destructors.
void SocketRequestsWireTest::cleanupTestCase()
{
    // The client and its network thread end (joined) before the test does.
    QVERIFY(reqtest::closeRoom());
    m_recorder.reset();
    m_server.stop();
}

void SocketRequestsWireTest::init()
{
    // Late results of the preceding test are let in and thrown away here. Otherwise they would
    // show up in this test's settle() text, which is mostly compared whole.
    settle(50);
    reqtest::takeAll(*m_recorder);
    // Set after the draining, so that requests reported in the meantime count as old and
    // nextRequest() does not return them.
    m_seen = m_server.reports().size();
}

// Starts the connection and returns once SE_SOCKET_OPEN is recorded, allowing 15 s instead of the
// usual 5. Callers that reconnect settle first, so that an earlier code left in the recorder is
// not taken for the new one.
bool SocketRequestsWireTest::connectRoom()
{
    facade()->connectServer();
    return waitForCode(SE_SOCKET_OPEN, 1, 15000);
}

bool SocketRequestsWireTest::nextRequest(size_t& from, QJsonObject* found, int timeoutMs)
{
    return reqtest::nextRequest(m_server, from, found, timeoutMs);
}

bool SocketRequestsWireTest::waitForCode(int code, int count, int timeoutMs)
{
    return reqtest::waitForCode(*m_recorder, code, count, timeoutMs);
}

// Gives the results as one text, entries joined by " | ". An entry such as "31:-1:not yet:-" reads
// as code 31, result -1, description "not yet" and no further data. Taking empties the recorder,
// so a second call shows only what came after the first.
QString SocketRequestsWireTest::settle(int quietMs)
{
    reqtest::waitUntilQuiet(*m_recorder, quietMs);
    return reqtest::takeAll(*m_recorder);
}

// Each row holds a call, the event name it must send and its arguments as JSON text. The text is
// parsed before comparing, so member order and white space do not matter, but JSON types do:
// "12.5" in quotes differs from the number 12.5.
void SocketRequestsWireTest::wireForm_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("args");

    // Takes the callable as a Request, so that each lambda is converted before it is streamed into
    // the row. The arguments are read as UTF-8 because one row contains "ü".
    auto row = [](const char* name, Request r, const char* event, const char* args) {
        QTest::newRow(name) << r << QString::fromLatin1(event) << QString::fromUtf8(args);
    };
    MediaInfo media;
    media.mediaId = QStringLiteral("m1");
    media.mediaUrl = QStringLiteral("https://x/m.mp4");
    media.mediaName = QString::fromUtf8("Lied ü");
    media.left = 12.5;
    media.top = 0;
    // Expected on the wire as the text "33.3333": positions and sizes travel as strings with six
    // significant digits, so 12.5 becomes "12.5" and 0 becomes "0". The progress values stay JSON
    // numbers.
    media.width = 33.333333;
    media.height = 100;
    media.fullScreen = true;
    media.paused = false;
    media.mediaProgress = 3;
    media.mediaProgressMillis = 3000;

    row("lecturer status", [](CSocketControl& f) { f.lecturerStatus(); }, "lecturer_status", "[{}]");
    row("init connect", [](CSocketControl& f) { f.initConnect(false); }, "init_connect", "[{}]");
    row("single init connect", [](CSocketControl& f) { f.singleRequestInitConnect(); }, "init_connect", "[{}]");
    // The flag only selects the realm: true gives TEACHER, and false, in the next row, gives
    // TUTOR.
    row("current user as teacher", [](CSocketControl& f) { f.getCurrentUserConnect(true); }, "current_user_connect",
        R"([{"realm":"TEACHER"}])");
    row("refresh as tutor", [](CSocketControl& f) { f.refreshCurrentUserConnect(false); }, "current_user_connect",
        R"([{"realm":"TUTOR"}])");
    row("rtc room", [](CSocketControl& f) { f.getRtcRoomParam(); }, "rtc_room_param", "[{}]");
    // "[]" means no argument at all, while "[{}]" means one empty object. The server sees these as
    // different calls, so the rows keep them apart.
    row("push address", [](CSocketControl& f) { f.pushAddr(); }, "push_addr", "[]");
    row("close room", [](CSocketControl& f) { f.closeRoom(); }, "close_room", "[{}]");
    row("obtain mastery", [](CSocketControl& f) { f.obtainMastery(); }, "obtain_mastery", "[{}]");
    row("start lesson", [](CSocketControl& f) { f.startLesson(); }, "start_lesson", "[{}]");
    row("end lesson", [](CSocketControl& f) { f.endLesson(); }, "end_lesson", "[{}]");
    row("switch to tutor", [](CSocketControl& f) { f.switchToTutor(); }, "switch_to_tutor", "[{}]");
    row("agree switch", [](CSocketControl& f) { f.agreeSwitchToTutor(); }, "agree_switch_to_tutor", "[{}]");
    row("hands up", [](CSocketControl& f) { f.handsUp(); }, "hands_up", "[]");
    row("hands down", [](CSocketControl& f) { f.handsDown(); }, "hands_down", "[]");
    row("sign on", [](CSocketControl& f) { f.signOn(); }, "sign_on", "[]");
    row("reputations", [](CSocketControl& f) { f.getReputations(); }, "get_reputations", "[]");
    row("resume record", [](CSocketControl& f) { f.resumeLiveRecord(); }, "resume_live_record", "[]");
    row("suspend record", [](CSocketControl& f) { f.suspendLiveRecord(); }, "suspend_live_record", "[]");
    row("hands list", [](CSocketControl& f) { f.handsUpList(false); }, "hands_up_list", R"([{"readOnly":false}])");
    // media is captured by value because the rows run after this function has returned.
    row("open media", [media](CSocketControl& f) { f.openMedia(media); }, "open_media",
        u8R"([{"mediaId":"m1","mediaUrl":"https://x/m.mp4","mediaName":"Lied ü","left":"12.5","top":"0",
             "width":"33.3333","height":"100","fullScreen":true,"paused":false,"mediaProgress":3,
             "mediaProgressMillis":3000}])");
    // Negative progress goes out as given, -5 and -5000, without being raised to zero.
    row("refresh progress", [](CSocketControl& f) { f.refreshMediaProgress("m1", -5, -5000, true, false); },
        "refresh_media_progress",
        R"([{"mediaId":"m1","mediaProgress":-5,"mediaProgressMillis":-5000,"broadcast":true,"forceExec":false}])");
    // Here fullScreen is the number 1 or 0, whereas open_media sends true or false. The JSON
    // comparison does not treat 1 and true as equal.
    row("adjust maximised", [media](CSocketControl& f) { f.adjustMediaPosition(media); }, "adjust_media_position",
        R"([{"mediaId":"m1","left":"12.5","top":"0","width":"33.3333","height":"100","fullScreen":1}])");
    row("adjust normal",
        [media](CSocketControl& f) {
            // A captured copy is const inside a non-mutable lambda, so the changed flag needs a
            // copy of its own.
            MediaInfo normal = media;
            normal.fullScreen = false;
            f.adjustMediaPosition(normal);
        },
        "adjust_media_position",
        R"([{"mediaId":"m1","left":"12.5","top":"0","width":"33.3333","height":"100","fullScreen":0}])");
    row("resume media", [](CSocketControl& f) { f.resumeMedia("m1", 4, 4100); }, "resume_media",
        R"([{"mediaId":"m1","mediaProgress":4,"mediaProgressMillis":4100}])");
    row("pause media", [](CSocketControl& f) { f.pauseMedia("m1", 4, 4100, false); }, "pause_media",
        R"([{"mediaId":"m1","mediaProgress":4,"mediaProgressMillis":4100,"broadcast":false}])");
    // The media id is the argument itself, a bare string and not a member of an object.
    row("close media", [](CSocketControl& f) { f.closeMedia("m1"); }, "close_media", R"(["m1"])");
    row("timer begin", [](CSocketControl& f) { f.timerBegin(60); }, "timer_begin", R"([{"remainTime":60}])");
    row("timer pause", [](CSocketControl& f) { f.timerPause(75); }, "timer_pause", R"([{"remainTime":75}])");
    // A remaining time of -1 is passed on unchanged.
    row("timer continue", [](CSocketControl& f) { f.timerContinue(-1); }, "timer_continue", R"([{"remainTime":-1}])");
    row("timer close", [](CSocketControl& f) { f.timerClose(); }, "timer_close", "[{}]");
    row("current activity", [](CSocketControl& f) { f.currentActivity(); }, "current_activity", "[]");
    row("imitation page", [](CSocketControl& f) { f.imitationUserConnectPage("ALL", 0); }, "imitation_user_connect_page",
        R"([{"pageNum":0,"groupType":"ALL"}])");
    row("imitation meta", [](CSocketControl& f) { f.imitationLiveMeta(); }, "imitation_live_meta", "[]");
    // A null QString is sent as the empty text "" and an empty id list as []; both members stay in
    // the object. The next row shows that ids keep the caller's order, "b" before "a".
    row("imitation progress", [](CSocketControl& f) { f.imitationLiveMediaProgress({}, QString()); },
        "imitation_live_media_progress", R"([{"userIds":[],"role":""}])");
    row("imitation progress ids", [](CSocketControl& f) { f.imitationLiveMediaProgress({"b", "a"}, "STUDENT"); },
        "imitation_live_media_progress", R"([{"userIds":["b","a"],"role":"STUDENT"}])");
    row("reset goods", [](CSocketControl& f) { f.resetSpuList(); }, "reset_spu_list", "[{}]");
    // An empty list still sends the spuIds member, which sets this request apart from
    // reset_spu_list with its bare {}.
    row("set no goods", [](CSocketControl& f) { f.setSpuList({}); }, "set_spu_list", R"([{"spuIds":[]}])");
    row("set goods", [](CSocketControl& f) { f.setSpuList({"p2", "p1"}); }, "set_spu_list", R"([{"spuIds":["p2","p1"]}])");
    row("shop window off", [](CSocketControl& f) { f.spuWindowSwitch(false); }, "spu_window_switch",
        R"([{"switchOn":false}])");
    // The caller supplies both the event name and the arguments: each element of the JSON array
    // becomes one argument, here an object and a string.
    row("relay array", [](CSocketControl& f) { f.setSpuListCallback("spu_evt", R"([{"k":1},"s"])", "u1"); }, "spu_evt",
        R"([{"k":1},"s"])");
    // Text that is a JSON object and not an array yields no arguments, yet the event is still
    // sent. Empty text in the next row does the same.
    row("relay single object", [](CSocketControl& f) { f.setSpuListCallback("spu_evt", R"({"k":1})", "u1"); }, "spu_evt",
        "[]");
    row("relay empty", [](CSocketControl& f) { f.setSpuListCallback("spu_evt", QString(), "u1"); }, "spu_evt", "[]");
    row("commodities", [](CSocketControl& f) { f.virtualCommodityList(); }, "virtual_commodity_list", "[]");
}

// Runs one row: makes the call, waits for the server's report of it and compares name, arguments
// and the wish for an acknowledgement.
void SocketRequestsWireTest::wireForm()
{
    QFETCH(Request, request);
    QFETCH(QString, event);
    QFETCH(QString, args);
    request(*facade());
    QJsonObject sent;
    QVERIFY(nextRequest(m_seen, &sent));
    QCOMPARE(sent.value("name").toString(), event);
    // A row text that does not parse as JSON reads as an empty array here, so a slip in the table
    // compares as "[]".
    QCOMPARE(sent.value("args").toArray(), QJsonDocument::fromJson(args.toUtf8()).array());
    QVERIFY(sent.value("ack").toBool());
    // Gives the answer to this request time to arrive before the next row begins.
    settle(100);
}

// The script column is an event name followed by the arguments of its answer; an empty one leaves
// the server as it is. The expect column is the whole text settle() must return.
void SocketRequestsWireTest::answeredOnce_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expect");
    // A refusal gives result -1 and hands on the server's desc as the description.
    QTest::newRow("start lesson refused") << Request([](CSocketControl& f) { f.startLesson(); })
                                          << R"(start_lesson [{"success":false,"desc":"not yet"}])" << "31:-1:not yet:-";
    // Without an argument there is neither a success flag nor a desc: the result is -1 with an
    // empty description. A string in place of the object, in the next row, ends the same way.
    QTest::newRow("answer without arguments") << Request([](CSocketControl& f) { f.endLesson(); }) << "end_lesson []"
                                              << "33:-1::-";
    QTest::newRow("answer of the wrong kind") << Request([](CSocketControl& f) { f.handsUp(); })
                                              << R"(hands_up ["fine"])" << "56:-1::-";
    // Only a JSON boolean counts as success; the text "true" is reported as -1.
    QTest::newRow("success as text") << Request([](CSocketControl& f) { f.handsDown(); })
                                     << R"(hands_down [{"success":"true"}])" << "58:-1::-";
    // The call asks for 75 and the answer says 74. The expected 74 shows that the reported value
    // comes from the answer and not from the request.
    QTest::newRow("timer pause") << Request([](CSocketControl& f) { f.timerPause(75); })
                                 << R"(timer_pause [{"success":true,"data":{"remainTime":74}}])" << "112:74::-";
    // The two coin values differ on purpose, so swapped members would be noticed: awardCoin 2
    // comes first, then late, then onTimeCoin 5.
    QTest::newRow("sign on") << Request([](CSocketControl& f) { f.signOn(); })
                             << R"(sign_on [{"success":true,"data":{"awardCoin":2,"late":false,"onTimeCoin":5}}])"
                             << "90:0::signon int=2,bool=false,int=5";
    QTest::newRow("rtc room") << Request([](CSocketControl& f) { f.getRtcRoomParam(); })
                              << R"(rtc_room_param [{"success":true,"data":{"roomId":3,"uid":4,"appId":"app","token":"t"}}])"
                              << "14:0::-";
    QTest::newRow("test user") << Request([](CSocketControl& f) { f.test(); }) << "" << "20:0::user 10086 STUDENT";
}

void SocketRequestsWireTest::answeredOnce()
{
    QFETCH(Request, request);
    QFETCH(QString, script);
    QFETCH(QString, expect);
    // The server confirms a script with a "scripted" report. Waiting for it keeps the request from
    // overtaking its own answer.
    if (!script.isEmpty()) {
        m_server.command(QStringLiteral("answer ") + script);
        QVERIFY(m_server.waitFor(QStringLiteral("scripted"), 3000));
    }
    request(*facade());
    // Compares everything that arrived, so a second report for the same request fails the row as
    // well.
    QCOMPARE(settle(), expect);
}

// Sends a request that gets no answer and, right after it, one that does; the second must complete
// while the first is still open.
void SocketRequestsWireTest::neverAnswered()
{
    m_server.command(QStringLiteral("never timer_continue"));
    QVERIFY(m_server.waitForMember(QStringLiteral("scripted"), QStringLiteral("name"), QStringLiteral("timer_continue"), 3000));
    facade()->timerContinue(10);
    facade()->obtainMastery();
    // The unanswered request reports nothing and holds nothing up.
    QVERIFY(waitForCode(SE_OBTAIN_MASTERY_ACK));
    // Waiting for a code leaves it in the recorder, so the mastery result, code 30, is still in
    // this text and must be the only one.
    QCOMPARE(settle(300), QStringLiteral("30:0::-"));
}

// Every acknowledged request is reported by its event name and serial, those whose answer is
// only logged too; an unanswered one takes a serial but reports nothing, one sent without
// acknowledgement neither.
void SocketRequestsWireTest::answersAreReported()
{
    CSocketRequestAnswers* answers = CSocketRequestAnswers::instance();
    QSignalSpy answered(answers, &CSocketRequestAnswers::sigAnswered);
    // Earlier tests have already used up serials, so the checks count from this value.
    const quint64 before = answers->lastSerial();
    m_server.command(QStringLiteral("never timer_close"));
    QVERIFY(m_server.waitForMember(QStringLiteral("scripted"), QStringLiteral("name"), QStringLiteral("timer_close"), 3000));
    facade()->timerClose();
    // The serial is taken during the call itself: no events are processed between the call and
    // this check.
    QCOMPARE(answers->lastSerial(), before + 1);
    facade()->whiteboardDataNoCallback(QStringLiteral("whiteboard_data"), QStringLiteral("[{}]"), QStringLiteral("m1"));
    QCOMPARE(answers->lastSerial(), before + 1);
    facade()->timerBegin(60);
    facade()->publishQuestionAnswer(5);
    QCOMPARE(answers->lastSerial(), before + 3);
    // Waits for the two expected answers; the settling after it leaves room for an unwanted third,
    // which the list comparisons would then show.
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 2, 5000);
    settle(300);
    QStringList events;
    QList<quint64> serials;
    for (const QList<QVariant>& arguments : answered) {
        events << arguments.at(0).toString();
        serials << arguments.at(1).toULongLong();
    }
    QCOMPARE(events, (QStringList{QStringLiteral("timer_begin"), QStringLiteral("publish_question_answer")}));
    // before + 1 went to timer_close, which is never answered, so the reported serials begin at
    // before + 2.
    QCOMPARE(serials, (QList<quint64>{before + 2, before + 3}));
}

// Follows a goods event raised on behalf of a page: the local result codes, the request itself and
// the server's answer on its way back to the caller.
void SocketRequestsWireTest::spuRelay()
{
    QSignalSpy acks(facade(), &CSocketControl::sigSetSpuListAck);
    // Both numbers have more digits than a short text form keeps: big is 2^52 + 1 with 16 digits.
    // Written with six digits it would come back as 4.5036e+15.
    m_server.command(QStringLiteral(R"(answer spu_page [{"success":true,"data":{"big":4503599627370497,"f":0.1234567890123}}])"));
    QVERIFY(m_server.waitForMember(QStringLiteral("scripted"), QStringLiteral("name"), QStringLiteral("spu_page"), 3000));
    // Each element with a spuIds member gives codes 157, 156 and 158 in that order. The first
    // lists a,b, the second has null and gives an empty list, and "plain" has no such member and
    // gives nothing.
    facade()->setSpuListCallback(QStringLiteral("spu_page"),
                                 QStringLiteral(R"([{"spuIds":["a","b"]},{"spuIds":null},"plain"])"), QStringLiteral("u7"));
    // The local codes come at once, per element that holds goods.
    QCOMPARE(settle(), QStringLiteral("157:1::- | 156:0::list a,b | 158:0::- | 157:1::- | 156:0::list  | 158:0::-"));
    QTRY_COMPARE(acks.count(), 1);
    // The signal carries the event name, the answer as compact JSON with its members sorted, so
    // data precedes success, and the user id from the call.
    QCOMPARE(acks[0][0].toString(), QStringLiteral("spu_page"));
    // Numbers keep every digit on the way to the page.
    QCOMPARE(acks[0][1].toString(),
             QStringLiteral(R"({"data":{"big":4503599627370497,"f":0.1234567890123},"success":true})"));
    QCOMPARE(acks[0][2].toString(), QStringLiteral("u7"));
    QJsonObject sent;
    QVERIFY(nextRequest(m_seen, &sent));
    // All three elements reach the server, including "plain", which raised no local code.
    QCOMPARE(sent.value("args").toArray().size(), 3);

    // A page may not raise socket.io's own events: nothing is reported or sent.
    facade()->setSpuListCallback(QStringLiteral("disconnect"), QStringLiteral(R"([{"spuIds":["a"]}])"), QStringLiteral("u8"));
    // Serves as a marker: had the "disconnect" call been sent, its report would be found before
    // this one.
    facade()->virtualCommodityList();
    QVERIFY(nextRequest(m_seen, &sent));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("virtual_commodity_list"));
    // The marker request raises no result code either, so the text has to be empty.
    QCOMPARE(settle(), QString());
}

void SocketRequestsWireTest::lecturerStatusOnlyWhileConnected()
{
    facade()->quit(11);
    // The connection closes some time after quit() returns, so the test waits for the state to
    // change before it sends anything.
    QTRY_VERIFY_WITH_TIMEOUT(!facade()->isSocketOpened(), 5000);
    settle(100);
    // Requests reported up to the closing are skipped; from here on any report would be the one
    // that must not come.
    m_seen = m_server.reports().size();
    facade()->lecturerStatus();
    QJsonObject sent;
    // This passes by running into the time-out, so it costs the full 500 ms; hence the short
    // limit.
    QVERIFY(!nextRequest(m_seen, &sent, 500));
    // Puts the shared connection back for the tests that follow.
    QVERIFY(connectRoom());
    settle(100);
}

void SocketRequestsWireTest::requestsBeforeConnectGoOutInOrder()
{
    facade()->quit(11);
    QTRY_VERIFY_WITH_TIMEOUT(!facade()->isSocketOpened(), 5000);
    settle(100);
    facade()->connectServer();
    // No events are processed between connectServer() and these calls, so both requests are made
    // before the connection is reported open and have to be held until then.
    facade()->startLesson();
    facade()->endLesson();
    QVERIFY(waitForCode(SE_SOCKET_OPEN, 1, 15000));
    QVERIFY(waitForCode(SE_END_LESSON_ACK));
    const QList<int> codes = m_recorder->codes();
    // indexOf() gives -1 for a code that never came, and -1 would pass the "less than" check on
    // the next line. That is why presence is checked first.
    QVERIFY(codes.indexOf(SE_START_LESSON_ACK) >= 0);
    QVERIFY(codes.indexOf(SE_START_LESSON_ACK) < codes.indexOf(SE_END_LESSON_ACK));
    // A held request must go out once, not again when the connection opens.
    QCOMPARE(codes.count(SE_START_LESSON_ACK), 1);
    settle(100);
}

// Plays a room entry with scripted answers and checks three things: the result codes, the course
// data filled from the answers, and the request that the entry itself sends back.
void SocketRequestsWireTest::roomEntry()
{
    CYqYavCore* core = CYqYavCore::instance();
    // The raw string spans several lines; simplified() folds the breaks and indentation into
    // single spaces, so the command goes out as one line.
    m_server.command(QStringLiteral(R"(answer init_connect [{"success":true,"data":{
        "rtcRoom":{"roomId":901,"uid":77,"appId":"app-1","token":"rtc-token"},
        "onWallStudents":[{"userId":"s1","position":{"position":"wall"}}],
        "progress":"IN_LESSON","realmStage":"LESSON_START","holderName":"Teacher","showFinishBtn":true,
        "switchOn":true,"spuIds":["p1"]}}])").simplified());
    m_server.command(QStringLiteral(R"(answer lecturer_status [{"success":true,"data":{"time":1900000000000,"teacherOnline":true}}])"));
    m_server.command(QStringLiteral(R"(answer current_user_connect [{"success":true,"data":{"teacher":{"userId":"me","role":"TEACHER"},
        "tutors":[{"userId":"t1"}],"totalPage":1,"currPageNum":0,"stuCount":12,
        "studentGroups":[{"seq":1,"students":[{"userId":"s2","position":{"position":"table"}}]}]}}])").simplified());
    m_server.command(QStringLiteral(R"(answer push_addr [{"success":true,"data":{"liveSupplier":"L","livepushUrl":"rtmp://push","resolveIPS":["10.0.0.1"]}}])"));
    // Only the last script is waited for: the commands are sent in order, so its confirmation
    // stands for the ones before it.
    QVERIFY(m_server.waitForMember(QStringLiteral("scripted"), QStringLiteral("name"), QStringLiteral("push_addr"), 3000));

    // What the receiver reads when code 15 arrives is what the answer said.
    QString progressAt15;
    int roomAt15 = 0;
    // Copies the course data at the moment code 15 is delivered. Looking only afterwards would
    // also pass if the fields were filled too late for a receiver of that code.
    m_recorder->onResult = [&](const reqtest::Result& r) {
        if (r.code == SE_INIT_CONNECT_ACK) {
            progressAt15 = core->courseInfo.progress;
            roomAt15 = core->courseInfo.rtcRoomInfo.roomId;
        }
    };
    facade()->initConnect(false);
    facade()->lecturerStatus();
    QVERIFY(waitForCode(SE_INIT_CONNECT_ACK));
    QVERIFY(waitForCode(SE_LECTURER_STATUS_ACK));
    // The hook refers to local variables of this function, so it is taken off before they go out
    // of scope.
    m_recorder->onResult = nullptr;
    QCOMPARE(progressAt15, QStringLiteral("IN_LESSON"));
    QCOMPARE(roomAt15, 901);
    QCOMPARE(core->courseInfo.rtcRoomInfo.appId, QStringLiteral("app-1"));
    QCOMPARE(core->courseInfo.onWallStudentIds, QStringList{"s1"});
    // The scripted time is the lower bound, since the clock may have run on since the answer came.
    QVERIFY(facade()->getServerTime() >= 1900000000000LL);

    facade()->getCurrentUserConnect(true);
    facade()->pushAddr();
    QVERIFY(waitForCode(SE_PUSH_ADDR_ACK));
    // Waiting has not emptied the recorder, so this text also holds the results of the init
    // connect above. It is searched in parts because it spans several requests.
    const QString results = settle();
    // Goods p1 and the switched-on window come from the init_connect answer, which is replayed as
    // if the room had sent them: the list first, then the switch.
    QVERIFY2(results.contains(QStringLiteral("156:0::list p1 | 157:1::-")), qPrintable(results));
    QVERIFY2(results.contains(QStringLiteral("15:0:InitRequest:-")), qPrintable(results));
    // Reads as page 0 with group 1 holding student s2, taken from currPageNum and studentGroups.
    QVERIFY2(results.contains(QStringLiteral("16:0::page 0 1[s2]")), qPrintable(results));
    QVERIFY2(results.contains(QStringLiteral("62:0::-")), qPrintable(results));
    QCOMPARE(core->courseInfo.tutorInfo.userId, QStringLiteral("t1"));
    QCOMPARE(core->courseInfo.onlineStudentCount, 12);
    // s1 from init_connect is kept, and s2 from the student groups is added after it.
    QCOMPARE(core->courseInfo.onWallStudentIds, (QStringList{"s1", "s2"}));
    QCOMPARE(core->courseInfo.livepushUrl, QStringLiteral("rtmp://push"));
    QCOMPARE(core->courseInfo.resolveIPs, QStringList{"10.0.0.1"});

    // The replayed shop-window switch went back to the server.
    bool switched = false;
    // Goes through the reports of the whole run, and the last match decides. The wireForm row that
    // sends switchOn false leaves switched false; the later request with true sets it.
    for (const QJsonObject& r : m_server.reports()) {
        if (r.value("event") == QLatin1String("request") && r.value("name") == QLatin1String("spu_window_switch"))
            switched = r.value("args").toArray() == QJsonDocument::fromJson(R"([{"switchOn":true}])").array();
    }
    QVERIFY(switched);
}

// Gives the test a QCoreApplication without a GUI, whose event handling the queued results depend
// on.
QTEST_GUILESS_MAIN(SocketRequestsWireTest)
#include "socket_requests_wire_test.moc"
