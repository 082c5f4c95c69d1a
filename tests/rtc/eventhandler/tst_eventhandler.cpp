// The engine event handler, driven on the stand-in engine's callback thread.
#include "CAgoraMediaEventHandler.h"
#include "CAgoraMediaManager.h"
#include "../RtcSignalLog.h"
#include "../RtcTestSupport.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using agora::rtc::AudioVolumeInfo;
using agora::rtc::LastmileProbeResult;
using agora::rtc::RtcStats;
using Script = std::function<void(CAgoraMediaEventHandler&)>;

namespace {

const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");
// The same number goes into the login data as text and into each scripted handler, so the events
// about the own user carry 42.
const unsigned kOwnUid = 42;

CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}

// Fields not set here keep the defaults of RtcStats. A delay of 0 and a cpu usage of 0 give no
// signals in the cases below, so a case can drive one judgement without noise from the others.
RtcStats stats(int delay, unsigned rx, double cpu = 0)
{
    RtcStats s;
    s.lastmileDelay = static_cast<unsigned short>(delay);
    s.rxKBitRate = rx;
    s.cpuTotalUsage = cpu;
    return s;
}

void remoteVolumes(CAgoraMediaEventHandler& h, int a, int b)
{
    const AudioVolumeInfo speakers[2] = {{7, static_cast<unsigned>(a)}, {8, static_cast<unsigned>(b)}};
    h.onAudioVolumeIndication(speakers, 2, a + b);
}

// The engine reports the local user as uid 0 in volume callbacks. The handler must replace it by
// its own uid, which is why the case below expects 42.
void ownVolume(CAgoraMediaEventHandler& h, int total)
{
    const AudioVolumeInfo speaker{0, static_cast<unsigned>(total)};
    h.onAudioVolumeIndication(&speaker, 1, total);
}

LastmileProbeResult probe(int state, unsigned rtt, unsigned loss)
{
    LastmileProbeResult r;
    r.state = state;
    r.rtt = rtt;
    r.uplinkReport.packetLossRate = loss;
    return r;
}

// One row of the table: the script makes engine callbacks on a fresh handler, and expected is the
// complete signal log in order, so a missing, extra or swapped signal fails the case.
struct EventCase {
    const char* name;
    bool netJudgeV2;
    Script script;
    QStringList expected;
};

// Built once, on the first call, and then shared. The test data passes only an index into this
// table, so the script needs no registration as a Qt meta type.
const std::vector<EventCase>& eventCases()
{
    static const std::vector<EventCase> cases = {
        {"remote volumes: one set, from the fourth report", false,
         [](CAgoraMediaEventHandler& h) {
             // Three reports are swallowed, the fourth sends one signal for each speaker (31 and
             // 41), and the fifth begins a new round that stays incomplete, so 9 never appears.
             remoteVolumes(h, 1, 2);
             remoteVolumes(h, 3, 4);
             remoteVolumes(h, 5, 6);
             remoteVolumes(h, 31, 41);
             remoteVolumes(h, 9, 9);
         },
         {"volume(7,31,false)", "volume(8,41,false)"}},
        {"own volumes: the peak of four reports", false,
         [](CAgoraMediaEventHandler& h) {
             // The first four totals, 10, 50, 20 and 5, give their peak of 50. The remaining 90, 1
             // and 1 are only three reports, so the 90 is not signalled.
             for (int total : {10, 50, 20, 5, 90, 1, 1})
                 ownVolume(h, total);
         },
         {"volume(42,50,true)"}},
        {"no speaker array: nothing", false,
         [](CAgoraMediaEventHandler& h) {
             // Eight calls would fill two rounds of four, so the silence comes from the missing
             // array and not from too few reports.
             for (int i = 0; i < 8; ++i)
                 h.onAudioVolumeIndication(nullptr, 0, 10);
         },
         {}},
        {"own network quality on change only", false,
         [](CAgoraMediaEventHandler& h) {
             // Grades follow the table in quality_data(). The first figures 1 and 2 both grade as
             // 3 and send nothing; 4 grades as 2 and is signalled once. 7 grades as 0, which is
             // not signalled, the report about uid 5 is not about the own user, and 8 grades as 3
             // again.
             h.onNetworkQuality(0, 1, 1);
             h.onNetworkQuality(0, 2, 1);
             h.onNetworkQuality(0, 4, 1);
             h.onNetworkQuality(0, 4, 2);
             h.onNetworkQuality(0, 7, 2);
             h.onNetworkQuality(5, 6, 6);
             h.onNetworkQuality(0, 8, 3);
         },
         {"network(2)", "track(6,4|1)", "network(3)", "track(6,8|3)"}},
        {"receive rate judgement: fifth zero offline, third rate online", true,
         [](CAgoraMediaEventHandler& h) {
             // One zero more than the five needed, and below one 120 more than the three needed,
             // show that each change is signalled once and not repeated by further reports.
             for (int i = 0; i < 6; ++i)
                 h.onRtcStats(stats(0, 0));
             for (int i = 0; i < 4; ++i)
                 h.onRtcStats(stats(0, 120));
         },
         {"online(false)", "track(10,0|5)", "online(true)", "track(10,1)"}},
        {"receive rate not judged without the server switch", false,
         [](CAgoraMediaEventHandler& h) {
             for (int i = 0; i < 8; ++i)
                 h.onRtcStats(stats(0, 0));
         },
         {}},
        {"delay alarm: four high reports raise it once, 60 ms ends it", false,
         [](CAgoraMediaEventHandler& h) {
             // The delay itself is signalled when it changes, not per report, so ten reports of 61
             // give one delay(61). The alarm, state 8, needs four high reports and is not raised
             // again while it stands. 60 is no longer high and ends it with state 9.
             for (int i = 0; i < 3; ++i)
                 h.onRtcStats(stats(61, 10));
             h.onRtcStats(stats(61, 10));
             for (int i = 0; i < 6; ++i)
                 h.onRtcStats(stats(61, 10));
             h.onRtcStats(stats(60, 10));
             h.onRtcStats(stats(60, 10));
         },
         {"delay(61)", "state(8,)", "delay(60)", "state(9,)"}},
        {"three high reports raise no alarm", false,
         [](CAgoraMediaEventHandler& h) {
             for (int i = 0; i < 3; ++i)
                 h.onRtcStats(stats(200, 10));
             // The one low report starts the count afresh: six reports of 200 come in all, but
             // never four in a row, so state 8 must not appear.
             h.onRtcStats(stats(20, 10));
             for (int i = 0; i < 3; ++i)
                 h.onRtcStats(stats(200, 10));
         },
         {"delay(200)", "delay(20)", "delay(200)"}},
        {"cpu usage beyond the dead band only", false,
         [](CAgoraMediaEventHandler& h) {
             // Each value is compared with the last one signalled, not with the last one reported.
             // 0.5 is too near 0, but 0.95 is sent. 1.8 is 0.85 away from 0.95 and stays silent,
             // while 1.86 is 0.91 away and is sent, though it is only 0.06 above the report before
             // it.
             h.onRtcStats(stats(0, 10, 0.5));
             h.onRtcStats(stats(0, 10, 0.95));
             h.onRtcStats(stats(0, 10, 1.8));
             h.onRtcStats(stats(0, 10, 1.86));
         },
         {"cpu(0.95)", "cpu(1.86)"}},
        {"token invalid or expired", false,
         [](CAgoraMediaEventHandler& h) {
             // The second argument decides: 9 is an expired token and 8 an invalid one, and both
             // end in state 2 whatever the connection state. Reason 1 sends nothing.
             h.onConnectionStateChanged(3, 9);
             h.onConnectionStateChanged(1, 8);
             h.onConnectionStateChanged(3, 1);
         },
         {"state(2,)", "state(2,)"}},
        {"network type without the server switch", false,
         [](CAgoraMediaEventHandler& h) {
             // Only type 0 counts as offline. The unknown type -1 is tracked with a 1 and sends no
             // online signal, since nothing changed for the user.
             h.onNetworkTypeChanged(-1);
             h.onNetworkTypeChanged(0);
             h.onNetworkTypeChanged(2);
         },
         {"track(10,1|-1)", "online(false)", "track(10,0|0)", "online(true)", "track(10,1|2)"}},
        {"network type with the server switch", true,
         [](CAgoraMediaEventHandler& h) {
             // With the switch on, types -1 and 0 send nothing, so this callback no longer
             // declares the user offline; the receive rate does that. A real type such as 3 still
             // reports online.
             h.onNetworkTypeChanged(-1);
             h.onNetworkTypeChanged(0);
             h.onNetworkTypeChanged(3);
         },
         {"online(true)", "track(10,1|3)"}},
        {"engine errors", false,
         [](CAgoraMediaEventHandler& h) {
             // 101 and 1011 have a state of their own, while 17 is only tracked. The null message
             // must come out as empty text in the track entry.
             h.onError(101, "bad app");
             h.onError(1011, nullptr);
             h.onError(17, "x");
         },
         {"state(0,)", "track(8,101|bad app)", "state(3,)", "track(8,1011|)", "track(8,17|x)"}},
        {"local streams", false,
         [](CAgoraMediaEventHandler& h) {
             // A failure, state 3, sends its error code and a track entry. The working states 1
             // for audio and 2 for video send a plain state signal, and the stopped video at the
             // end sends nothing.
             h.onLocalAudioStateChanged(3, 5);
             h.onLocalAudioStateChanged(1, 0);
             h.onLocalVideoStateChanged(3, 2);
             h.onLocalVideoStateChanged(2, 0);
             h.onLocalVideoStateChanged(0, 0);
         },
         {"state(4,5)", "track(3,3|5)", "state(5,)", "state(6,2)", "track(2,3|2)", "state(7,)"}},
        {"remote streams", false,
         [](CAgoraMediaEventHandler& h) {
             // The notify kind is 2 for audio and 3 for video. A failed stream, state 4, reports
             // uid and reason in its text and is tracked as well; the last call, audio state 2,
             // adds nothing.
             h.onRemoteAudioStateChanged(9, 1, 0, 0);
             h.onRemoteVideoStateChanged(9, 1, 0, 0);
             h.onRemoteVideoStateChanged(9, 4, 3, 0);
             h.onRemoteAudioStateChanged(9, 4, 6, 0);
             h.onRemoteAudioStateChanged(9, 2, 0, 0);
         },
         {"state(14,)", "notify(9,2)", "state(14,)", "notify(9,3)", "state(13,uid:9,agora reason:3)",
          "track(4,4|3)", "state(13,uid:9,agora reason:6)", "track(5,4|6)"}},
        {"last-mile test and probe", false,
         [](CAgoraMediaEventHandler& h) {
             // Last-mile quality uses the same grades as the network quality: 5 becomes 1 and 7
             // becomes 0. Of the two probe results only the one in state 1 is passed on.
             h.onLastmileQuality(5);
             h.onLastmileQuality(7);
             h.onLastmileProbeResult(probe(1, 30, 4));
             h.onLastmileProbeResult(probe(3, 30, 4));
         },
         {"lastmile(1)", "lastmile(0)", "probe(30,4)"}},
        {"device changes", false,
         [](CAgoraMediaEventHandler& h) {
             h.onAudioDeviceStateChanged("spk", 0, 1);
             h.onAudioDeviceStateChanged("mic", 1, 8);
             h.onAudioDeviceStateChanged("x", 2, 1);
             h.onVideoDeviceStateChanged("cam", 3, 2);
         },
         {"device(4)", "device(2)", "device(1)"}},
        {"first local frames", false,
         [](CAgoraMediaEventHandler& h) {
             // These callbacks carry no uid, so the 42 in the signals comes from setSelfUid().
             // Video also sends a display signal, which audio has no use for.
             h.onFirstLocalAudioFrame(10);
             h.onFirstLocalVideoFrame(320, 240, 20);
         },
         {"state(10,)", "notify(42,2)", "state(10,)", "display(42,true)", "notify(42,3)"}},
        {"mixing state", false, [](CAgoraMediaEventHandler& h) { h.onAudioMixingStateChanged(710, 0); },
         {"mixing(710)"}},
    };
    return cases;
}

// A handler of its own, on the stand-in's callback thread, so that each case starts from the
// handler's initial counters (the manager's handler keeps them for the process).
class ScriptedHandler
{
public:
    explicit ScriptedHandler(bool netJudgeV2)
    {
        // All three are set before run() posts a script, so the callback thread finds a fully
        // configured handler.
        m_handler->setMediaManager(manager());
        m_handler->setSelfUid(kOwnUid);
        m_handler->setNetJudgeUseRtcStatsV2(netJudgeV2);
    }
    void run(const Script& script)
    {
        // The posted script holds a plain pointer, so this object must outlive it. The tests see
        // to that by calling log.settle() before the object leaves scope. The script itself is
        // copied, and the engine's own handler, passed as the argument, is ignored.
        CAgoraMediaEventHandler* handler = m_handler.get();
        RtcStandIn::post([handler, script](agora::rtc::IRtcEngineEventHandler&) { script(*handler); });
    }
    // Gives access to signals the log doesn't record, such as sigJoinChannelAgain.
    CAgoraMediaEventHandler& handler() { return *m_handler; }

private:
    std::unique_ptr<CAgoraMediaEventHandler> m_handler{new CAgoraMediaEventHandler};
};

} // namespace

class TestEventHandler : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        RtcTest::reset();
        // The own uid must be known before the join below, because a join is judged by comparing
        // its uid with this one.
        CYqYavCore::instance()->loginInfo.selfInfo.userId = QString::number(kOwnUid);
        QVERIFY(manager()->initAgoraSDK(kAppId, true));
        manager()->joinChannel(RtcTest::room(3, kOwnUid, QStringLiteral("token")));
        QTRY_VERIFY(manager()->isInChannel());
        // The join's device recovery is queued after the in-channel flag: let it run before a
        // case saves devices of its own.
        RtcStandIn::flush();
        // flush() has to come first, so that whatever the callback thread queues for this thread
        // is already waiting when the events are processed.
        QCoreApplication::processEvents();
    }
    void cleanupTestCase() { manager()->quit(true); }

    void events_data();
    void events();
    void failedJoinOnlyAsksForARejoin();
    void ownJoinRestoresSavedDevicesOnTheManagersThread();
    void otherJoinRestoresNothing();
    void quality_data();
    void quality();
};

void TestEventHandler::events_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < eventCases().size(); ++i)
        QTest::newRow(eventCases()[i].name) << static_cast<int>(i);
}

void TestEventHandler::events()
{
    QFETCH(int, index);
    const EventCase& c = eventCases()[static_cast<size_t>(index)];
    RtcTest::SignalLog log;
    log.clear();
    ScriptedHandler scripted(c.netJudgeV2);
    scripted.run(c.script);
    // settle() comes before the comparison because the script runs on another thread; comparing at
    // once could find the log half filled.
    QCOMPARE(log.settle(), c.expected);
}

void TestEventHandler::failedJoinOnlyAsksForARejoin()
{
    RtcTest::SignalLog log;
    log.clear();
    ScriptedHandler scripted(false);
    // The lambda is connected directly and so runs on the callback thread, while the test reads
    // the counter on its own: hence the atomic.
    std::atomic<int> rejoins{0};
    QObject::connect(&scripted.handler(), &CAgoraMediaEventHandler::sigJoinChannelAgain, &log,
                     [&rejoins]() { ++rejoins; }, Qt::DirectConnection);
    // State 5 with reason 4 is a failed join. It must ask for a new join and send nothing that the
    // log records, neither a state nor a track entry.
    scripted.run([](CAgoraMediaEventHandler& h) { h.onConnectionStateChanged(5, 4); });
    QCOMPARE(log.settle(), QStringList());
    QCOMPARE(rejoins.load(), 1);
}

void TestEventHandler::ownJoinRestoresSavedDevicesOnTheManagersThread()
{
    // init() has already joined, with no devices saved. Only a second join, made after the
    // settings are written, can show the recovery.
    manager()->leaveChannel();
    QTRY_VERIFY(!manager()->isInChannel());
    RtcTest::setUserSetting(QStringLiteral("device/audioindevice"), QStringLiteral("mic-usb"));
    RtcTest::setUserSetting(QStringLiteral("device/audiooutdevice"), QStringLiteral("spk-usb"));
    RtcTest::SignalLog log;
    log.clear();
    manager()->joinChannel(RtcTest::room(3, kOwnUid, QStringLiteral("token")));
    // The waiting macros run this thread's event loop, which the queued recovery needs in order to
    // execute at all. A plain comparison here would come too early.
    QTRY_COMPARE(RtcStandIn::currentDevice(RtcStandIn::DeviceKind::Recording), QStringLiteral("mic-usb"));
    QTRY_COMPARE(RtcStandIn::currentDevice(RtcStandIn::DeviceKind::Playback), QStringLiteral("spk-usb"));
    // The settings hold device ids, but the core is given the readable name of the microphone.
    QTRY_COMPARE(CYqYavCore::instance()->currentMicrophone, QStringLiteral("USB Headset Microphone"));
    // The number after the bar is the join's elapsed time and differs from run to run, so the
    // pattern accepts any digits.
    QVERIFY(!log.settle().filter(QRegularExpression(QStringLiteral("^track\\(0,42\\|\\d+\\)$"))).isEmpty());
    QVERIFY(log.entries.contains(QStringLiteral("join")));
}

void TestEventHandler::otherJoinRestoresNothing()
{
    RtcTest::setUserSetting(QStringLiteral("device/audioindevice"), QStringLiteral("mic-usb"));
    const QString before = RtcStandIn::currentDevice(RtcStandIn::DeviceKind::Recording);
    RtcTest::SignalLog log;
    log.clear();
    ScriptedHandler scripted(false);
    // 77 is not the own uid 42, so this join is tracked and announced but must leave the devices
    // alone.
    scripted.run([](CAgoraMediaEventHandler& h) { h.onJoinChannelSuccess("3", 77, 15); });
    QCOMPARE(log.settle(), (QStringList{"track(0,77|15)", "join"}));
    // A recovery wrongly queued by the join would run here, before the device is compared.
    QCoreApplication::processEvents();
    QCOMPARE(RtcStandIn::currentDevice(RtcStandIn::DeviceKind::Recording), before);
    // Guards the comparison above: had the microphone been mic-usb from the start, an unchanged
    // device would prove nothing.
    QVERIFY(before != QStringLiteral("mic-usb"));
}

void TestEventHandler::quality_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("state");
    // The index is the engine's quality value. 1 to 3 give 3, 4 gives 2, 5 and 6 give 1. 0 and 7
    // give 0, 8 counts as good with 3, and 9, beyond the engine's values, falls back to 0.
    const int states[] = {0, 3, 3, 3, 2, 1, 1, 0, 3, 0};
    for (int q = 0; q <= 9; ++q)
        QTest::newRow(qPrintable(QString::number(q))) << q << states[q];
}

void TestEventHandler::quality()
{
    QFETCH(int, quality);
    QFETCH(int, state);
    QCOMPARE(int(CAgoraMediaEventHandler::getNetworkQuality(quality)), state);
}

QTEST_GUILESS_MAIN(TestEventHandler)
#include "tst_eventhandler.moc"
