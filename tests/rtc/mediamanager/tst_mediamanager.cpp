// Engine set-up, join, rejoin and leave, the study-room preview, tests and role of the media
// manager, against the stand-in engine.
#include "../RtcTestSupport.h"

#include "CAgoraAudioManager.h"
#include "CAgoraMixingManager.h"
#include "CYqAgoraControl.h"
#include "IYqBeautyFilter.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using DeviceKind = RtcStandIn::DeviceKind;

namespace {
// A valid id here is 32 lower-case hex digits. The default-id test below feeds the same id in
// upper case and a short one, and both are turned down.
const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");
// Differs from kAppId so that a test can tell an engine that was kept from one that was made again
// for another id.
const QString kOtherAppId = QStringLiteral("fedcba9876543210fedcba9876543210");

// The tests share this one instance for the whole run, so what one test leaves in it would reach
// the next. That is why init() resets the state first.
CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}

// Counts Create() calls and hands back whatever background name the test has put in; the render
// calls do nothing. YqBeautyFilter::set() is given a bare pointer to it, so the object must be
// taken out again before it goes out of scope.
class FakeBeautyFilter : public IYqBeautyFilter
{
public:
    void Create() override { ++creates; }
    void Release() override {}
    QString currentBackgroundName() override { return background; }
    bool isSelfDevelopedVirtualBackground() override { return false; }
    void RenderYUV420Data(agora::media::IVideoFrameObserver::VideoFrame&) override {}
    void RenderRGBAData(void*, int, int) override {}
    bool RenderVirtualBackgroundRGBAData(QImage&, void*, int, int) override { return false; }
    int creates = 0;
    QString background;
};
} // namespace

class TestMediaManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so rows do not
    // inherit an engine or settings from one another.
    void init() { RtcTest::reset(); }
    void cleanupTestCase() { manager()->quit(true); }

    void initWithoutIdAndForcedCreatesNothing();
    void initWithoutIdTakesTheConfiguredDefault_data();
    void initWithoutIdTakesTheConfiguredDefault();
    void repeatedInitKeepsOrRecreatesTheEngine();
    void failedInitializeDropsTheEngine();
    void setUpWritesTheEngineOptions();
    void setUpRoleFollowsTheOwnRole_data();
    void setUpRoleFollowsTheOwnRole();
    void joinSendsTheRoomAndMutesRemoteStreams_data();
    void joinSendsTheRoomAndMutesRemoteStreams();
    void joinRefusesAnEmptyRoom();
    void joinFailureIsReported();
    void sameJoinIsANoOpChangedJoinLeavesThenJoins_data();
    void sameJoinIsANoOpChangedJoinLeavesThenJoins();
    void joinNoticesCrossToTheGuiThread();
    void leaveClearsTheFlagOnTheNotice();
    void studyRoomPreviewJoinsNothing();
    void echoAndNetworkTests();
    void temporaryBroadcasterKeepsTheRecordedRole();
    void systemVolumesChangedByUsAreRestoredAtQuit();
    void mutedMicrophoneVolumeIsRestoredAtQuit();
    void captureSizeComesFromTheUserSettings();
    void beautyFollowsTheSwitches_data();
    void beautyFollowsTheSwitches();
};

// The last two columns are the expected outcome. Beauty needs the teacher role, the server switch
// and the user switch together. The virtual background is on in the first row, with role, server
// switch and a background name all present, and off in the others.
void TestMediaManager::beautyFollowsTheSwitches_data()
{
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("serverBeauty");
    QTest::addColumn<bool>("userBeauty");
    QTest::addColumn<bool>("serverBackground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("beauty");
    QTest::addColumn<bool>("virtualBackground");
    QTest::newRow("teacher, all on") << true << true << true << true << "beach" << true << true;
    // The server allows both, but the user has beauty off and no background is chosen, so both
    // stay off.
    QTest::newRow("teacher, user switched beauty off") << true << true << false << true << "" << false << false;
    QTest::newRow("teacher, server switches off") << true << false << true << false << "beach" << false << false;
    // The inputs are those of the first row except for the role, so the role alone turns both
    // results off.
    QTest::newRow("student never") << false << true << true << true << "beach" << false << false;
}

void TestMediaManager::beautyFollowsTheSwitches()
{
    QFETCH(bool, teacher);
    QFETCH(bool, serverBeauty);
    QFETCH(bool, userBeauty);
    QFETCH(bool, serverBackground);
    QFETCH(QString, background);
    QFETCH(bool, beauty);
    QFETCH(bool, virtualBackground);
    FakeBeautyFilter filter;
    filter.background = background;
    // Has to come before initAgoraSDK(), because the set-up is where Create() is called and the
    // background name is read.
    YqBeautyFilter::set(&filter);
    RtcTest::setRole(teacher ? RtcTest::Role::Teacher : RtcTest::Role::Student);
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.serverAppConfig.openBeautyMac = serverBeauty;
    core->appConfig.serverAppConfig.openBackgroudMac = serverBackground;
    core->appConfig.isBeautyOpen = userBeauty;
    const bool started = manager()->initAgoraSDK(kAppId, true);
    // Cleared before the first check: a failing QVERIFY returns from the function at once, and the
    // registered pointer would then refer to a filter that is gone from the stack.
    YqBeautyFilter::set(nullptr);
    QVERIFY(started);
    QCOMPARE(manager()->videoObserver().m_bBeauty.load(), beauty);
    QCOMPARE(core->virtualBackgroundOn.load(), virtualBackground);
    // The result is kept in two places, the video observer's flag and the core's beautyActive, and
    // the two must agree.
    QCOMPARE(core->appConfig.beautyActive, beauty);
    // Create() runs once when beauty comes on and not at all otherwise, so a student's start does
    // not set up the filter.
    QCOMPARE(filter.creates, beauty ? 1 : 0);
}

void TestMediaManager::initWithoutIdAndForcedCreatesNothing()
{
    // A usable default is on record, so the refusal below comes from the forced call with an empty
    // id and not from a lack of configuration.
    RtcTest::writeDefaultAppId(kAppId);
    QVERIFY(!manager()->initAgoraSDK(QString(), true));
    QVERIFY(!manager()->isInitialized());
    // The id is checked before the engine is made: not even a short-lived engine may show up in
    // the log.
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("createAgoraRtcEngine")), 0);
}

void TestMediaManager::initWithoutIdTakesTheConfiguredDefault_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("created");
    QTest::newRow("configured id") << kAppId << true;
    QTest::newRow("nothing configured") << QString() << false;
    // The length is right and the digits are hex, so this row singles out the letter case.
    QTest::newRow("upper-case id is not valid") << kAppId.toUpper() << false;
    QTest::newRow("too short") << QStringLiteral("0123abcd") << false;
}

// Here the second argument is false, which lets the manager fall back on the configured id. With
// true the same empty id is refused, as the test above shows.
void TestMediaManager::initWithoutIdTakesTheConfiguredDefault()
{
    QFETCH(QString, configured);
    QFETCH(bool, created);
    if (!configured.isEmpty())
        RtcTest::writeDefaultAppId(configured);
    QCOMPARE(manager()->initAgoraSDK(QString(), false), created);
    QCOMPARE(manager()->isInitialized(), created);
    // For the refused rows this also proves that the bad id was not passed on to the engine under
    // the good one's name.
    QCOMPARE(RtcStandIn::calls().contains(QStringLiteral("initialize(%1)").arg(kAppId)), created);
    QCOMPARE(manager()->appId(), created ? kAppId : QString());
}

// An engine is replaced only when the call is forced and the id differs. The first three calls
// cover the first start, a forced call with the same id and an unforced call with another id;
// together they make one engine.
void TestMediaManager::repeatedInitKeepsOrRecreatesTheEngine()
{
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    QVERIFY(manager()->initAgoraSDK(kOtherAppId, false));
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("createAgoraRtcEngine")), 1);
    QCOMPARE(RtcStandIn::liveEngines(), 1);

    // Remembers the length of the log, so that callsSince(before) gives just what the next call
    // causes.
    const int before = RtcStandIn::calls().size();
    QVERIFY(manager()->initAgoraSDK(kOtherAppId, true));
    const QStringList calls = RtcTest::callsSince(before);
    // Needed next to the order check below: indexOf() gives -1 for a missing entry, and -1 would
    // count as "before" the creation.
    QVERIFY(calls.indexOf(QStringLiteral("release(true)")) >= 0);
    QVERIFY(calls.indexOf(QStringLiteral("release(true)")) < calls.indexOf(QStringLiteral("createAgoraRtcEngine()")));
    QVERIFY(calls.contains(QStringLiteral("initialize(%1)").arg(kOtherAppId)));
    // The old engine is released before the new one is created, so two are not alive at the same
    // time.
    QCOMPARE(RtcStandIn::liveEngines(), 1);
    QCOMPARE(manager()->appId(), kOtherAppId);
}

// A failed initialize must leave nothing half made: the engine is released, the id stays empty and
// no device manager exists. The release is logged with false here, where replacing a working
// engine logs true.
void TestMediaManager::failedInitializeDropsTheEngine()
{
    RtcStandIn::setResult(QStringLiteral("initialize"), -101);
    // Created before the failing call, so that the error line is written while the capture is in
    // place.
    YqLogCapture log;
    QVERIFY(!manager()->initAgoraSDK(kAppId, true));
    QVERIFY(!manager()->isInitialized());
    QVERIFY(manager()->appId().isEmpty());
    QCOMPARE(RtcStandIn::liveEngines(), 0);
    QVERIFY(RtcStandIn::calls().contains(QStringLiteral("release(false)")));
    QVERIFY(log.anyContains(QStringLiteral("Agora:Initialization agora engine failed,error code: -101")));
    QVERIFY(!manager()->cameraManager());
}

// Compares the parameter writes of a set-up as a whole list, so an added, missing or reordered
// write fails. The ordinary engine calls further down are only looked up one by one, and their
// order is left open.
void TestMediaManager::setUpWritesTheEngineOptions()
{
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    // The name carries a time stamp, so this comparison relies on the name being built from the
    // same time on every run.
    const QString logFile = QStringLiteral("agora_20240102_030405_t.log");
    QCOMPARE(manager()->getLogFileName(), logFile);
    // The engine gets the path with the platform's own separators, so the expected text is
    // converted in the same way.
    const QString logPath = QDir::toNativeSeparators(CYqYavCore::instance()->getDataPath() + "/logs/" + logFile);
    // The playout signal volume appears twice, 204 and then 255. The later write is the one that
    // holds, so swapping the two steps would change the loudness after a start.
    const QStringList expected{
        QStringLiteral("setString rtc.log_file=") + logPath,
        QStringLiteral("setString che.video.localViewMirrorSetting=disableMirror"),
        QStringLiteral("setParameters {\"che.audio.enable.agc\":false}"),
        QStringLiteral("setInt che.audio.playout.signal.volume=204"), // the mixing manager's saved volume
        QStringLiteral("setBool rtc.audio.mute_peers=false"),
        QStringLiteral("setInt che.audio.playout.signal.volume=255"), // speaker volume 100
        QStringLiteral("setObject che.audio.volume_indication={\"interval\":50,\"smooth\":5,\"vad\":0}"),
    };
    QCOMPARE(RtcStandIn::parameters(), expected);
    const QStringList calls = RtcStandIn::calls();
    // The last figure is the mirror mode. It is 0 at set-up and becomes 1 or 2 when a room is
    // joined, as the join test shows.
    QVERIFY(calls.contains(QStringLiteral("setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,0)")));
    QVERIFY(calls.contains(QStringLiteral("setCameraCapturerConfiguration(1)")));
    QVERIFY(calls.contains(QStringLiteral("setChannelProfile(1)")));
    QVERIFY(calls.contains(QStringLiteral("enableVideo()")));
    QVERIFY(calls.contains(QStringLiteral("registerVideoFrameObserver(observer)")));
    QVERIFY(calls.contains(QStringLiteral("registerAudioFrameObserver(observer)")));
    QVERIFY(calls.contains(QStringLiteral("setMixedAudioFrameParameters(44100,1024)")));
    // The device, mixing and effect managers come with the engine. After a failed start
    // cameraManager() is null, so callers need to check for that.
    QVERIFY(manager()->cameraManager() && manager()->speakerManager() && manager()->microphoneManager()
            && manager()->mixingManager() && manager()->effectManager());
}

void TestMediaManager::setUpRoleFollowsTheOwnRole_data()
{
    QTest::addColumn<bool>("teacher");
    QTest::newRow("teacher broadcasts") << true;
    QTest::newRow("student listens") << false;
}

// Role 1 is the broadcaster and 2 the audience. The role decides two things during set-up: the
// client role sent to the engine and the picture size, 320 by 240 for the teacher against 176 by
// 132 for the student.
void TestMediaManager::setUpRoleFollowsTheOwnRole()
{
    QFETCH(bool, teacher);
    RtcTest::setRole(teacher ? RtcTest::Role::Teacher : RtcTest::Role::Student);
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    QVERIFY(RtcStandIn::calls().contains(QStringLiteral("setClientRole(%1)").arg(teacher ? 1 : 2)));
    QCOMPARE(manager()->isBroadCastRole(), teacher);
    // Students send the small capture size.
    QVERIFY(RtcStandIn::calls().contains(teacher ? QStringLiteral("setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,0)")
                                                 : QStringLiteral("setVideoEncoderConfiguration(176,132,7,-1,0,-1,0,0,0)")));
}

void TestMediaManager::joinSendsTheRoomAndMutesRemoteStreams_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<bool>("mirror");
    QTest::newRow("1234567, mirrored") << 1234567 << QStringLiteral("1234567") << true;
    // The channel name is the room id written as a signed decimal number, so a negative id keeps
    // its minus sign.
    QTest::newRow("-5, not mirrored") << -5 << QStringLiteral("-5") << false;
}

// Checks the order of the steps before a join: local capture parameters, then the default mute for
// remote audio, then for remote video, and the join last. Positions in the call log stand for
// points in time.
void TestMediaManager::joinSendsTheRoomAndMutesRemoteStreams()
{
    QFETCH(int, roomId);
    QFETCH(QString, channel);
    QFETCH(bool, mirror);
    CYqYavCore::instance()->appConfig.mirrorEnabled = mirror;
    // No initAgoraSDK() call comes first in this test; the id stored here is what the join has to
    // work with.
    CYqYavCore::instance()->courseInfo.rtcRoomInfo.appId = kAppId;
    // The quote in the token shows that it reaches the engine unchanged, without the escaping that
    // JSON texts get.
    manager()->joinChannel(RtcTest::room(roomId, 42, QStringLiteral("tok\"en")));
    QVERIFY(manager()->isInitialized()); // the join creates the engine with the core's id
    const QStringList calls = RtcStandIn::calls();
    const int join = calls.indexOf(QStringLiteral("joinChannel(tok\"en,%1,,42)").arg(channel));
    QVERIFY2(join >= 0, qPrintable(calls.join('\n')));
    const int local = calls.indexOf(QStringLiteral(
        "setParameters {\"rtc.video.capture\":true,\"che.video.local.capture\":true,\"che.video.local.render\":true,"
        "\"che.video.local.send\":true}"));
    QVERIFY(local >= 0 && local < join);
    // The defaults have to be in place before the join, since streams already in the room are met
    // as soon as it succeeds.
    const int muteAudio = calls.indexOf(QStringLiteral("setDefaultMuteAllRemoteAudioStreams(true)"));
    const int muteVideo = calls.indexOf(QStringLiteral("setDefaultMuteAllRemoteVideoStreams(true)"));
    QVERIFY(muteAudio > local && muteVideo > muteAudio && muteVideo < join);
    // With a regular expression, QStringList::lastIndexOf() matches whole entries, hence the
    // trailing ".*". Nothing may change the encoder set-up once the join is sent.
    QCOMPARE(calls.lastIndexOf(QRegularExpression("setVideoEncoderConfiguration.*")) < join, true);
    // Looks only at the calls between the local parameters and the join. With the mirror on the
    // entry ends in 1, with it off in 2, so the join states the mode outright and does not leave
    // it at 0.
    QVERIFY(calls.mid(local, join - local)
                .contains(QStringLiteral("setVideoEncoderConfiguration(320,240,7,-1,0,-1,0,0,%1)").arg(mirror ? 1 : 2)));
    QCOMPARE(manager()->videoObserver().m_bMirror.load(), mirror);
    // The own uid goes to both the video observer and the event handler. The event handler needs
    // it to tell the own join from another one, which the thread test below relies on.
    QCOMPARE(manager()->videoObserver().selfUid(), 42u);
    QCOMPARE(manager()->eventHandler().selfUid(), 42u);
}

void TestMediaManager::joinRefusesAnEmptyRoom()
{
    YqLogCapture log;
    // Room id and uid are both 0 while the token is filled in, so a token alone is not enough to
    // join.
    manager()->joinChannel(RtcTest::room(0, 0, QStringLiteral("t")));
    QVERIFY(!manager()->isInitialized());
    QVERIFY(log.anyContains(QStringLiteral("CAgoraMediaManager::joinChannel-Invalid parameter:")));
    CYqYavCore::instance()->courseInfo.playType = 1; // AI lesson in a flexible room
    CYqYavCore::instance()->courseInfo.flexibleRoom = true;
    // The second part runs only if the core counts these settings as an AI lesson.
    if (CYqYavCore::instance()->isAiLesson()) {
        // Room 5 and uid 6 would be accepted otherwise, so the refusal must come from the flexible
        // room. The log line tells it from the refusal for bad parameters.
        manager()->joinChannel(RtcTest::room(5, 6, QStringLiteral("t")));
        QVERIFY(!manager()->isInitialized());
        QVERIFY(log.anyContains(QStringLiteral("CAgoraMediaManager::joinChannel-flexibleRoom")));
    }
}

// A join the engine turns down at once is reported from within joinChannel() itself: the spies are
// read straight after the call, with no event loop in between.
void TestMediaManager::joinFailureIsReported()
{
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    RtcStandIn::setResult(QStringLiteral("joinChannel"), -17);
    QSignalSpy state(CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraStateChanged);
    QSignalSpy track(CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraTrackStatic);
    manager()->joinChannel(RtcTest::room(77, 8, QStringLiteral("t")));
    QCOMPARE(state.count(), 1);
    // The inner parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE(state.at(0), (QList<QVariant>{1, QString()}));
    QCOMPARE(track.count(), 2);
    // Two track events in a fixed order: first number 9 with the engine's result as text, then
    // number 1 with room and uid joined by a bar, here "77|8".
    QCOMPARE(track.at(0), (QList<QVariant>{9, QStringLiteral("-17")}));
    QCOMPARE(track.at(1), (QList<QVariant>{1, QStringLiteral("77|8")}));
    QVERIFY(!manager()->isInChannel());
}

// The test first joins room 10 as uid 20 with token "a". Each row after the first changes one of
// the three, so each of them is shown to cause a rejoin by itself.
void TestMediaManager::sameJoinIsANoOpChangedJoinLeavesThenJoins_data()
{
    QTest::addColumn<int>("roomId");
    QTest::addColumn<int>("uid");
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("rejoins");
    QTest::newRow("same") << 10 << 20 << QStringLiteral("a") << false;
    QTest::newRow("new token") << 10 << 20 << QStringLiteral("b") << true;
    QTest::newRow("new room") << 11 << 20 << QStringLiteral("a") << true;
    QTest::newRow("new uid") << 10 << 21 << QStringLiteral("a") << true;
}

// A changed join is done in two steps: leave now, join once the engine confirms the leave. The
// test stops between the two by holding the confirmation back, then posts it and expects one new
// join with the new values.
void TestMediaManager::sameJoinIsANoOpChangedJoinLeavesThenJoins()
{
    QFETCH(int, roomId);
    QFETCH(int, uid);
    QFETCH(QString, token);
    QFETCH(bool, rejoins);
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    manager()->joinChannel(RtcTest::room(10, 20, QStringLiteral("a")));
    // The flag is set by a notice from the callback thread, so it has to be awaited. A second join
    // sent too early would not be a rejoin.
    QTRY_VERIFY_WITH_TIMEOUT(manager()->isInChannel(), 3000);

    // The leave notice is held back, so the new join must wait for it.
    RtcStandIn::setAutoEvents(false);
    const int before = RtcStandIn::calls().size();
    manager()->joinChannel(RtcTest::room(roomId, uid, token));
    // Gives queued work a chance to run, so that the missing join below means the manager is
    // waiting and not just that nothing has been processed yet.
    QCoreApplication::processEvents();
    QStringList calls = RtcTest::callsSince(before);
    QCOMPARE(calls.contains(QStringLiteral("leaveChannel()")), rejoins);
    QCOMPARE(calls.filter(QStringLiteral("joinChannel(")).size(), 0);
    // The row with the same room, uid and token ends here: no leave, no join.
    if (!rejoins)
        return;
    // Switched on before the leave notice is posted, so that the new join gets its own success
    // notice and the flag can come back.
    RtcStandIn::setAutoEvents(true);
    RtcStandIn::post([](agora::rtc::IRtcEngineEventHandler& h) { h.onLeaveChannel(agora::rtc::RtcStats()); });
    const QString join = QStringLiteral("joinChannel(%1,%2,,%3)").arg(token).arg(roomId).arg(uid);
    QTRY_VERIFY_WITH_TIMEOUT(RtcTest::callsSince(before).contains(join), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(manager()->isInChannel(), 3000);
    // The confirmed leave must start the stored join once, not once for each notice that follows.
    QCOMPARE(RtcTest::callsSince(before).filter(QStringLiteral("joinChannel(")).size(), 1);
    // The stored room must hold the new token, since later joins are compared with it.
    QCOMPARE(manager()->storedRoom().token, token);
}

void TestMediaManager::joinNoticesCrossToTheGuiThread()
{
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    // Emitted on the engine's callback thread: counted there, atomically.
    std::atomic<int> joined{0};
    // The direct connection runs the lambda on the thread that emits. The default kind would queue
    // it to this object's thread and hide where the signal comes from.
    auto connection = connect(CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraJoinChannel, this, [&] { ++joined; },
                              Qt::DirectConnection);
    manager()->joinChannel(RtcTest::room(3, 4, QStringLiteral("t")));
    // The own join leads to the current microphone's and speaker's names in the core, written on
    // this thread.
    QTRY_COMPARE_WITH_TIMEOUT(CYqYavCore::instance()->currentMicrophone, QStringLiteral("Built-in Microphone"), 3000);
    QCOMPARE(CYqYavCore::instance()->currentSpeaker, manager()->getCurSpeakerName());
    QVERIFY(!CYqYavCore::instance()->currentSpeaker.isEmpty());
    // The callback thread queues the read-back before it emits: on a loaded machine the GUI
    // thread can run the read-back first.
    QTRY_COMPARE_WITH_TIMEOUT(joined.load(), 1, 3000);
    // Shows that the notices really come from another thread; without that the waiting above would
    // prove nothing.
    QVERIFY(RtcStandIn::callbackThreadId() != std::this_thread::get_id());

    // A join notice for another uid sets the flag but asks for no device. What the own join
    // queued (the recovery and the read-back) runs first, so none of it lands after the clear.
    QVERIFY(RtcStandIn::flush());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    CYqYavCore::instance()->currentMicrophone.clear();
    CYqYavCore::instance()->currentSpeaker.clear();
    // The own uid is 4, and this notice carries 999. It still counts as a join for the signal,
    // which brings the counter to 2, but must not start the device read-back.
    RtcStandIn::post([](agora::rtc::IRtcEngineEventHandler& h) { h.onRejoinChannelSuccess("3", 999, 1); });
    QVERIFY(RtcStandIn::flush());
    QTRY_COMPARE_WITH_TIMEOUT(joined.load(), 2, 3000);
    // A read-back queued by mistake would run here and fill the names, so the checks for empty
    // names come after it.
    QCoreApplication::processEvents();
    QVERIFY(CYqYavCore::instance()->currentMicrophone.isEmpty());
    QVERIFY(CYqYavCore::instance()->currentSpeaker.isEmpty());
    // The lambda holds a reference to the local counter, so the connection must not outlive this
    // function.
    disconnect(connection);
}

// leaveChannel() is only a request. The channel flag falls when the engine's notice arrives, so
// code that runs right after the call still sees the manager as being in the channel.
void TestMediaManager::leaveClearsTheFlagOnTheNotice()
{
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    manager()->joinChannel(RtcTest::room(3, 4, QStringLiteral("t")));
    QTRY_VERIFY_WITH_TIMEOUT(manager()->isInChannel(), 3000);
    // Holds the leave notice back, which makes the time between request and confirmation long
    // enough to test.
    RtcStandIn::setAutoEvents(false);
    std::atomic<int> left{0};
    auto connection = connect(CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraLeaveChannel, this, [&] { ++left; },
                              Qt::DirectConnection);
    manager()->leaveChannel();
    QCoreApplication::processEvents();
    QVERIFY(manager()->isInChannel()); // until the engine says so
    RtcStandIn::post([](agora::rtc::IRtcEngineEventHandler& h) { h.onLeaveChannel(agora::rtc::RtcStats()); });
    QTRY_VERIFY_WITH_TIMEOUT(!manager()->isInChannel(), 3000);
    QCOMPARE(left.load(), 1);
    disconnect(connection);
    // No rejoin was pending: nothing joins again.
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("joinChannel(")), 1);
}

// The preview needs an engine but no room. It takes the configured id, stores it in the core's
// course data, mutes remote video by default and sets the observer's preview flag, all without a
// join.
void TestMediaManager::studyRoomPreviewJoinsNothing()
{
    RtcTest::writeDefaultAppId(kAppId);
    manager()->startStudyRoomLocalVideo(55);
    QVERIFY(manager()->isInitialized());
    QCOMPARE(CYqYavCore::instance()->courseInfo.rtcRoomInfo.appId, kAppId);
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("joinChannel(")), 0);
    QVERIFY(RtcStandIn::calls().contains(QStringLiteral("setDefaultMuteAllRemoteVideoStreams(true)")));
    QVERIFY(manager()->videoObserver().m_bPreviewSelf.load());
    QCOMPARE(manager()->ownUid(), 55u);

    // Without a configured id there is no preview.
    RtcTest::reset();
    manager()->startStudyRoomLocalVideo(55);
    QVERIFY(!manager()->isInitialized());
}

// The echo, network and probe tests need an engine: without one the echo test returns false and
// the probe start writes nothing. With one, each start and stop turns into a single engine call.
void TestMediaManager::echoAndNetworkTests()
{
    QVERIFY(!manager()->startVideoEchoTest(QStringLiteral("t"), QStringLiteral("c")));
    manager()->startNetworkDetect();
    QCOMPARE(RtcStandIn::calls().size(), 0); // nothing without an engine

    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    // Drops the set-up's entries, so the volume indication found further down was written again by
    // one of the calls in between.
    RtcStandIn::clearLog();
    QVERIFY(manager()->startVideoEchoTest(QStringLiteral("tok"), QStringLiteral("ch1")));
    manager()->stopVideoEchoTest();
    manager()->startNetworkTest();
    manager()->stopNetworkTest();
    manager()->startNetworkDetect();
    manager()->stopNetworkDetect();
    // Keeps the calls whose names begin with these four words, so other settings written along the
    // way do not disturb the exact comparison.
    const QStringList engineCalls = RtcStandIn::calls().filter(QRegularExpression("^(start|stop|enable|disable)"));
    QCOMPARE(engineCalls, (QStringList{QStringLiteral("startEchoTest(null,true,tok,ch1)"), QStringLiteral("stopEchoTest()"),
                                       QStringLiteral("enableLastmileTest()"), QStringLiteral("disableLastmileTest()"),
                                       QStringLiteral("startLastmileProbeTest(true,false,100000,100000)"),
                                       QStringLiteral("stopLastmileProbeTest()")}));
    QVERIFY(RtcStandIn::parameters().contains(
        QStringLiteral("setObject che.audio.volume_indication={\"interval\":50,\"smooth\":5,\"vad\":0}")));
    // A negative engine result must reach the caller as false.
    RtcStandIn::setResult(QStringLiteral("startEchoTest"), -3);
    QVERIFY(!manager()->startVideoEchoTest(QStringLiteral("tok"), QStringLiteral("ch1")));
}

// The temporary switch changes the role at the engine but not the recorded one, and the recovery
// sends the recorded role again. For a student this gives role 1, then role 2, while
// isBroadCastRole() stays false in between.
void TestMediaManager::temporaryBroadcasterKeepsTheRecordedRole()
{
    RtcTest::setRole(RtcTest::Role::Student);
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    RtcStandIn::clearLog();
    manager()->tempSwitchBroadcaster();
    QCOMPARE(RtcStandIn::calls(), QStringList{QStringLiteral("setClientRole(1)")});
    QVERIFY(!manager()->isBroadCastRole());
    manager()->recoveryBeforeRole();
    QCOMPARE(RtcStandIn::calls().last(), QStringLiteral("setClientRole(2)"));

    // With broadcaster as the recorded role there is nothing to switch or to bring back, so
    // neither call may reach the engine. The log is cleared after this line because setting the
    // role may write to it.
    manager()->setBroadCastRole(true);
    RtcStandIn::clearLog();
    manager()->tempSwitchBroadcaster();
    manager()->recoveryBeforeRole();
    QVERIFY(RtcStandIn::calls().isEmpty());
}

// Device volumes run from 0 to 255, the manager's from 0 to 100, rounded to the nearest. So 25
// becomes 63.75, which is 64, and 85 becomes 216.75, which is 217. A change the set-up makes to
// the system's volumes must be undone by quit().
void TestMediaManager::systemVolumesChangedByUsAreRestoredAtQuit()
{
    RtcStandIn::setDeviceVolume(DeviceKind::Playback, 20);  // 8 of 100: raised to 25
    RtcStandIn::setDeviceVolume(DeviceKind::Recording, 10); // 4 of 100: raised to 85
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Playback), 64);
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 217);
    manager()->quit(false);
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Playback), 20);
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 10);
    QCOMPARE(RtcStandIn::liveEngines(), 0);

    // Volumes that were high enough are left alone.
    RtcStandIn::setDeviceVolume(DeviceKind::Playback, 200);
    RtcStandIn::setDeviceVolume(DeviceKind::Recording, 180);
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 217); // the set-up's unmute: 85
    manager()->quit(false);
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Playback), 200);
    // The exact device value returns. Going through percent would not give it back: 180 is 71 of
    // 100 after rounding, and 71 turns into 181.
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 180);
}

// Muting sets the device volume to 0, so the earlier volume has to be remembered somewhere. The
// three parts check quitting while muted, muting twice before unmuting, and quitting after the
// user has picked a volume.
void TestMediaManager::mutedMicrophoneVolumeIsRestoredAtQuit()
{
    RtcStandIn::setDeviceVolume(DeviceKind::Recording, 153); // 60 of 100
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    manager()->setDeviceMute(YqGlobal::MediaMicrophone, true);
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 0);
    QVERIFY(manager()->isDeviceMute(YqGlobal::MediaMicrophone));
    manager()->quit(false);
    // Quitting while muted must not leave the system microphone at 0. It returns to the volume
    // from before the set-up.
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 153);

    // Muted twice (the teacher's button, then the room's echo of it): unmuted to the volume it had.
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    manager()->setDeviceVolume(YqGlobal::MediaMicrophone, 60);
    manager()->setDeviceMute(YqGlobal::MediaMicrophone, true);
    // The volume is already 0 here. Remembering it again would replace 60 with 0, and the unmute
    // below would leave the microphone silent.
    manager()->setDeviceMute(YqGlobal::MediaMicrophone, true);
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 0);
    manager()->setDeviceMute(YqGlobal::MediaMicrophone, false);
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 153);
    manager()->quit(false);

    // A microphone volume the user chose stays.
    QVERIFY(manager()->initAgoraSDK(kAppId, true));
    manager()->setDeviceVolume(YqGlobal::MediaMicrophone, 40);
    manager()->quit(false);
    // 40 of 100 is 102 of 255. A volume set through setDeviceVolume() counts as the user's choice,
    // so quit() does not put the old one back.
    QCOMPARE(RtcStandIn::deviceVolume(DeviceKind::Recording), 102);
}

void TestMediaManager::captureSizeComesFromTheUserSettings()
{
    // Read once, when the manager is made: the values of the first test's settings stay.
    QCOMPARE(CAgoraMediaManager::s_nTeacherCaptureWidth, 320);
    // These sizes are the ones in the encoder texts above, 320 by 240 and 176 by 132. Both have
    // the ratio 4 to 3, so width and height have to change together.
    QCOMPARE(CAgoraMediaManager::s_nStudentCaptureHeight, 132);
}

// Runs the tests with a QCoreApplication: no display is needed, but there is still an event loop
// for queued calls.
QTEST_GUILESS_MAIN(TestMediaManager)
#include "tst_mediamanager.moc"
