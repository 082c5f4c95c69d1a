// The player back ends: the kit back end on the kit layer with ffmpeg-made clips served over
// HTTP with byte ranges (the open handshake, held plays and seeks, dropped positions, the end,
// release, durations against ffprobe), the mixing back end on the stand-in engine, and the
// media thread's bounded end.
#include "CMediaPlayerRtc.h"
#include "CMediaPlayerSdk.h"
#include "CMediaThread.h"
#include "CYqAgoraControl.h"
#include "PlayerTestSupport.h"
#include "RtcStandIn.h"
#include "YqMediaKit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace PlayerTest;
using Sdk = ThreadedBackend<CMediaPlayerSdk>;

namespace {

QStringList kitCalls(const QString& prefix)
{
    QStringList out;
    for (const std::string& call : YqMediaKit::calls()) {
        const QString text = QString::fromStdString(call);
        if (text.startsWith(prefix))
            out << text;
    }
    return out;
}

const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");

} // namespace

class TestBackends : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void playRunsOneSettleStepAfterTheOpen();
    void pauseBeforeTheOpenSendsNoPlayButTheHeldSeek();
    void aReopenWithinTheSettleWaitsForItsOwnOpen_data();
    void aReopenWithinTheSettleWaitsForItsOwnOpen();
    void threeSeeksSendTheFirstAndTheThird();
    void positionsDuringASeekAreDropped();
    void endReportsTheDurationLast();
    void endWithinTwoMilliseconds_data();
    void endWithinTwoMilliseconds();
    void negativeSeekGoesToTheStart();
    void failedOpenReachesTheWidget();
    void releaseTwiceCallsTheKitOnce();
    void durationsMatchFfprobe_data();
    void durationsMatchFfprobe();
    void qtCastsReachTheObserver();

    void rtcFirstPlayingReportIsTheOpen();
    void rtcMuteSetsTheMixingVolume();
    void rtcNegativeEngineCodesKeepTheCache();
    void rtcPollAndTheEnd();
    void rtcSeekWaitsForPlaying();
    void rtcRejoinAsksForAReplay();

    void mediaThreadEndIsBounded();

private:
    QString url(const QString& name) const { return m_server.url(QStringLiteral("/media/") + name); }
    // Opens `name` on the back end and waits until the back end takes commands (settle step done).
    bool openSettled(Sdk& sdk, const QString& name);
    void rtcReport(int state);
    QStringList rtcParameters(const QString& key);

    QTemporaryDir m_dir;
    YqTestHttpServer m_server;
    std::shared_ptr<std::atomic<int>> m_seekDelayMs = std::make_shared<std::atomic<int>>(0);
};

void TestBackends::initTestCase()
{
    qRegisterMetaType<int64_t>("int64_t");
    QVERIFY(m_dir.isValid());
    QString error;
    const QString v420 = YqTestMedia::makeVideo(m_dir.path(), "v420.mp4", "320x240", 30, "yuv420p", 3.0, true, &error);
    QVERIFY2(!v420.isEmpty(), qPrintable(error));
    const QString v422 = YqTestMedia::makeVideo(m_dir.path(), "v422.mp4", "320x240", 25, "yuv422p", 1.6, false, &error);
    QVERIFY2(!v422.isEmpty(), qPrintable(error));
    const QString audio = YqTestMedia::makeAudio(m_dir.path(), "a.m4a", 1.4, &error);
    QVERIFY2(!audio.isEmpty(), qPrintable(error));
    QVERIFY(m_server.start());
    for (const QString& path : {v420, v422, audio}) {
        const QByteArray data = YqTestMedia::readFile(path);
        const QByteArray type = path.endsWith(QLatin1String(".m4a")) ? "audio/mp4" : "video/mp4";
        std::shared_ptr<std::atomic<int>> delay = m_seekDelayMs;
        // Reads from inside the file (a seek) can be held back to keep a seek outstanding.
        m_server.setHandler(QStringLiteral("/media/") + QFileInfo(path).fileName(),
                            [data, type, delay](const YqTestHttpServer::RecordedRequest& request) {
                                YqTestHttpServer::Reply reply = YqTestHttpServer::byteRange(data, type, request);
                                const QByteArray range = request.header("range");
                                if (*delay > 0 && range.startsWith("bytes=") && !range.startsWith("bytes=0-"))
                                    reply = reply.delayed(*delay);
                                return reply;
                            });
    }
    // The same clip slow to answer: its open takes a second or more.
    const QByteArray slow = YqTestMedia::readFile(v420);
    m_server.setHandler(QStringLiteral("/slow/v420.mp4"), [slow](const YqTestHttpServer::RecordedRequest& request) {
        return YqTestHttpServer::byteRange(slow, "video/mp4", request).delayed(600);
    });
    RtcStandIn::reset();
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(kAppId, true));
}

void TestBackends::cleanupTestCase()
{
    CYqAgoraControl::instance()->quit();
    m_server.stop();
}

void TestBackends::init()
{
    *m_seekDelayMs = 0;
    YqMediaKit::clearCalls();
    RtcStandIn::clearLog();
}

bool TestBackends::openSettled(Sdk& sdk, const QString& name)
{
    if (!sdk.backend->open(url(name), 0))
        return false;
    if (!waitUntil([&sdk] { return sdk.log->count("open") == 1; }, 10000))
        return false;
    // The settle step has run once a play is taken.
    return waitUntil([&sdk] { return sdk.backend->play(); }, 2000) && sdk.backend->pause();
}

void TestBackends::playRunsOneSettleStepAfterTheOpen()
{
    Sdk sdk;
    QVERIFY(sdk.backend->open(url("v420.mp4"), 0));
    // Before the open completes a play is only a wish.
    QVERIFY(!sdk.backend->play());
    QVERIFY(kitCalls("play").isEmpty());
    QVERIFY2(waitUntil([&sdk] { return sdk.log->count("status") >= 3; }, 10000), qPrintable(sdk.log->text()));
    const QVector<Signal> all = sdk.log->all();
    // opening: status true; open completed: open, status true; the play: status false.
    QCOMPARE(sdk.log->text().section(QLatin1Char(' '), 0, 3), QStringLiteral("status:1 open status:1 status:0"));
    const qint64 opened = sdk.log->named("open").first().atMs;
    const qint64 played = sdk.log->named("status").at(2).atMs;
    QVERIFY2(played - opened >= CMediaPlayerSdk::settleMs(), qPrintable(QString::number(played - opened)));
    QVERIFY2(played - opened < 1000, qPrintable(QString::number(played - opened)));
    QCOMPARE(kitCalls("play"), QStringList{"play"});
    QVERIFY(sdk.backend->isPlay());
    // The kit takes the play on its own thread and reports the state from there.
    QVERIFY(waitUntil([&sdk] { return sdk.backend->getSdkPlayerState() == agora::rtc::PLAYER_STATE_PLAYING; }, 10000));
    QCOMPARE(kitCalls("setPlayerOption"), QStringList{"setPlayerOption(enable_av_read_timeout,1)"});
}

void TestBackends::pauseBeforeTheOpenSendsNoPlayButTheHeldSeek()
{
    Sdk sdk;
    QVERIFY(sdk.backend->open(url("v420.mp4"), 0));
    QVERIFY(!sdk.backend->pause());
    QVERIFY(!sdk.backend->seek(800));
    QVERIFY(kitCalls("seek").isEmpty());
    QVERIFY(waitUntil([&sdk] { return sdk.log->count("open") == 1; }, 10000));
    QVERIFY(waitUntil([] { return !kitCalls("seek").isEmpty(); }, 2000));
    QCOMPARE(kitCalls("seek"), QStringList{"seek(800)"});
    QTest::qWait(200);
    QVERIFY(kitCalls("play").isEmpty());
    QVERIFY(kitCalls("pause").isEmpty());
    QVERIFY(!sdk.backend->isPlay());
}

void TestBackends::aReopenWithinTheSettleWaitsForItsOwnOpen_data()
{
    QTest::addColumn<bool>("play"); // held for the new clip: a play, else a pause and a seek
    QTest::newRow("a held play") << true;
    QTest::newRow("a held seek") << false;
}

// Previously the settle step of an open that had completed still ran after a reopen within its
// 100 ms: it took the new open for done, so a play or a seek held for the new clip went to the
// kit while the kit was still opening it, and the kit refused it.
void TestBackends::aReopenWithinTheSettleWaitsForItsOwnOpen()
{
    QFETCH(bool, play);
    Sdk sdk;
    // What the kit was asked by the time it reported the new clip open.
    std::atomic<int> opens{0};
    std::atomic<int> askedBefore{-1};
    QObject probe;
    connect(sdk.backend, &CBaseMediaPlayer::sigOpenCompleted, &probe, [&] {
        if (++opens == 2)
            askedBefore = kitCalls(QStringLiteral("play")).size() + kitCalls(QStringLiteral("seek")).size();
    }, Qt::DirectConnection);
    QVERIFY(sdk.backend->open(url("v420.mp4"), 0));
    // The kit reports from its own thread: no event loop is needed for it.
    QElapsedTimer clock;
    clock.start();
    while (opens == 0 && clock.elapsed() < 10000)
        QThread::msleep(1);
    QCOMPARE(opens.load(), 1);
    const qint64 firstOpen = sdk.log->named("open").first().atMs;
    QVERIFY(sdk.backend->open(m_server.url(QStringLiteral("/slow/v420.mp4")), 0));
    const qint64 reopened = sdk.log->now();
    if (play) {
        QVERIFY(!sdk.backend->play());
    } else {
        QVERIFY(!sdk.backend->pause());
        QVERIFY(!sdk.backend->seek(800));
    }
    QVERIFY2(reopened - firstOpen < CMediaPlayerSdk::settleMs(), qPrintable(QString::number(reopened - firstOpen)));
    // Read once the kit's thread has written it (after counting the second open).
    QVERIFY(waitUntil([&askedBefore] { return askedBefore >= 0; }, 15000));
    QCOMPARE(askedBefore.load(), 0);
    // The new clip's own settle step sends it, once.
    const qint64 secondOpen = sdk.log->named("open").last().atMs;
    if (play) {
        QVERIFY2(waitUntil([&sdk] { return sdk.log->named("status").last().value == 0; }, 5000), qPrintable(sdk.log->text()));
        // The back end's own queued slot gets the report before the log does: on a loaded
        // machine its settle step may start before the log's entry. A play sent with the report
        // itself still fails the second bound.
        const qint64 played = sdk.log->named("status").last().atMs;
        QVERIFY2(played - reopened >= CMediaPlayerSdk::settleMs() && played - secondOpen >= CMediaPlayerSdk::settleMs() / 2,
                 qPrintable(QStringLiteral("reopened at %1, open at %2, played at %3: %4")
                                .arg(reopened).arg(secondOpen).arg(played).arg(sdk.log->text())));
        QCOMPARE(kitCalls(QStringLiteral("play")), QStringList{"play"});
        QVERIFY(waitUntil([&sdk] { return sdk.backend->getSdkPlayerState() == agora::rtc::PLAYER_STATE_PLAYING; }, 10000));
    } else {
        QVERIFY(waitUntil([] { return !kitCalls(QStringLiteral("seek")).isEmpty(); }, 5000));
        QCOMPARE(kitCalls(QStringLiteral("seek")), QStringList{"seek(800)"});
        QVERIFY(kitCalls(QStringLiteral("play")).isEmpty());
        // The new clip stands where it was asked to.
        QVERIFY(waitUntil([&sdk] {
            qint64 position = 0;
            return sdk.backend->getPlayPosition(position) && position >= 800;
        }, 5000));
    }
}

void TestBackends::threeSeeksSendTheFirstAndTheThird()
{
    Sdk sdk;
    QVERIFY(openSettled(sdk, "v420.mp4"));
    QVERIFY(sdk.backend->play());
    QVERIFY(waitUntil([&sdk] { return sdk.backend->getSdkPlayerState() == agora::rtc::PLAYER_STATE_PLAYING; }, 10000));
    QTest::qWait(300);
    *m_seekDelayMs = 600;
    YqMediaKit::clearCalls();
    QVERIFY(sdk.backend->seek(1000));
    QVERIFY(!sdk.backend->seek(1500));
    QVERIFY(!sdk.backend->seek(2000));
    QCOMPARE(kitCalls("seek"), QStringList{"seek(1000)"});
    QVERIFY(waitUntil([] { return kitCalls("seek").size() == 2; }, 5000));
    QCOMPARE(kitCalls("seek"), (QStringList{"seek(1000)", "seek(2000)"}));
    QTest::qWait(800);
    QCOMPARE(kitCalls("seek").size(), 2);
    qint64 position = 0;
    QVERIFY(sdk.backend->getPlayPosition(position));
    QVERIFY2(position >= 2000 && position < 2900, qPrintable(QString::number(position)));
}

void TestBackends::positionsDuringASeekAreDropped()
{
    Sdk sdk;
    QVERIFY(openSettled(sdk, "v420.mp4"));
    QVERIFY(sdk.backend->play());
    QTest::qWait(300);
    *m_seekDelayMs = 800;
    QVERIFY(sdk.backend->seek(1200));
    // A position the kit reports while its seek is outstanding (from a thread of its own).
    std::thread kit([&sdk] { sdk.backend->onPositionChanged(777); });
    kit.join();
    QVERIFY(waitUntil([&sdk] {
        qint64 p = 0;
        return sdk.backend->getPlayPosition(p) && p >= 1200;
    }, 5000));
    // The seek has ended at the kit once its event has come: then positions pass again.
    QVERIFY(waitUntil([&sdk] {
        sdk.backend->onPositionChanged(888);
        return sdk.log->named("position").size() > 0 && sdk.log->named("position").last().value == 888;
    }, 5000));
    for (const Signal& s : sdk.log->named("position"))
        QVERIFY2(s.value != 777, qPrintable(sdk.log->text()));
}

void TestBackends::endReportsTheDurationLast()
{
    Sdk sdk;
    QVERIFY(openSettled(sdk, "v422.mp4"));
    qint64 duration = 0;
    QVERIFY(sdk.backend->getDuration(duration));
    sdk.log->clear();
    QVERIFY(sdk.backend->play());
    QVERIFY2(waitUntil([&sdk] { return sdk.log->count("completed") == 1; }, int(duration) + 5000),
             qPrintable(sdk.log->text()));
    const QVector<Signal> all = sdk.log->all();
    QCOMPARE(all.last().name, QStringLiteral("completed"));
    QCOMPARE(all.at(all.size() - 2).name, QStringLiteral("status"));
    QCOMPARE(all.at(all.size() - 2).value, qint64(1));
    QCOMPARE(sdk.log->named("position").last().value, duration);
    QVERIFY(sdk.backend->isPlayCompleted());
}

void TestBackends::endWithinTwoMilliseconds_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<bool>("final");
    QTest::newRow("1 ms before") << qint64(1) << true;
    QTest::newRow("2 ms before") << qint64(2) << true;
    QTest::newRow("3 ms before") << qint64(3) << false;
    QTest::newRow("3 s before") << qint64(3000) << false;
}

void TestBackends::endWithinTwoMilliseconds()
{
    QFETCH(qint64, before);
    QFETCH(bool, final);
    Sdk sdk;
    QVERIFY(openSettled(sdk, "v420.mp4"));
    qint64 duration = 0;
    QVERIFY(sdk.backend->getDuration(duration));
    sdk.log->clear();
    // The kit's last position and its end, as it reports them.
    sdk.backend->onPositionChanged(duration - before);
    sdk.backend->onPlayerStateChanged(agora::rtc::PLAYER_STATE_PLAYBACK_COMPLETED, agora::rtc::PLAYER_ERROR_NONE);
    QStringList expected{QStringLiteral("position:%1").arg(duration - before)};
    if (final)
        expected << QStringLiteral("position:%1").arg(duration);
    expected << "status:1" << "completed";
    QCOMPARE(sdk.log->text(), expected.join(QLatin1Char(' ')));
}

void TestBackends::negativeSeekGoesToTheStart()
{
    Sdk sdk;
    QVERIFY(openSettled(sdk, "v420.mp4"));
    YqMediaKit::clearCalls();
    QVERIFY(sdk.backend->seek(-5000));
    QCOMPARE(kitCalls("seek"), QStringList{"seek(0)"});
}

void TestBackends::failedOpenReachesTheWidget()
{
    Sdk sdk;
    QVERIFY(sdk.backend->open(QStringLiteral("http://127.0.0.1:9/none.mp4"), 0));
    QVERIFY(waitUntil([&sdk] { return sdk.log->count("failed") == 1; }, 8000));
    QCOMPARE(sdk.log->text(), QStringLiteral("status:1 status:1 failed"));
    QVERIFY(!sdk.backend->isPlay());
    // The back end keeps its kit and opens again.
    QVERIFY(sdk.backend->open(url("a.m4a"), 0));
    QVERIFY(waitUntil([&sdk] { return sdk.log->count("open") == 1; }, 8000));
}

void TestBackends::releaseTwiceCallsTheKitOnce()
{
    const int live = YqMediaKit::livePlayers();
    {
        Sdk sdk;
        QCOMPARE(YqMediaKit::livePlayers(), live + 1);
        QVERIFY(openSettled(sdk, "a.m4a"));
        sdk.backend->onReleaseMediaPlayer();
        sdk.backend->onReleaseMediaPlayer();
        QCOMPARE(YqMediaKit::countCalls("release"), 1);
        QCOMPARE(YqMediaKit::livePlayers(), live);
        // Without a kit player: commands fail, cached answers stay.
        QVERIFY(!sdk.backend->open(url("a.m4a"), 0));
        QVERIFY(!sdk.backend->play());
        QVERIFY(!sdk.backend->seek(10));
        qint64 position = -1;
        QVERIFY(!sdk.backend->getPlayPosition(position));
        QVERIFY(sdk.backend->mute(true));
        bool muted = true;
        QVERIFY(sdk.backend->getMute(muted));
        QVERIFY(muted);
        QVERIFY(!sdk.backend->isPlayCompleted());
        QCOMPARE(sdk.backend->getSdkPlayerState(), 0);
    }
    // Its end released nothing more.
    QCOMPARE(YqMediaKit::countCalls("release"), 1);
}

void TestBackends::durationsMatchFfprobe_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("4:2:0 with sound") << "v420.mp4";
    QTest::newRow("4:2:2") << "v422.mp4";
    QTest::newRow("sound only") << "a.m4a";
}

void TestBackends::durationsMatchFfprobe()
{
    QFETCH(QString, name);
    Sdk sdk;
    QVERIFY(sdk.backend->open(url(name), 0));
    QVERIFY(waitUntil([&sdk] { return sdk.log->count("open") == 1; }, 10000));
    qint64 duration = 0;
    QVERIFY(sdk.backend->getDuration(duration));
    const qint64 probed = YqTestMedia::probeDurationMs(m_dir.filePath(name));
    QVERIFY(probed > 0);
    QVERIFY2(qAbs(duration - probed) <= 1, qPrintable(QStringLiteral("%1 vs ffprobe %2").arg(duration).arg(probed)));
}

void TestBackends::qtCastsReachTheObserver()
{
    Sdk sdk;
    QObject* object = sdk.backend;
    void* observer = object->qt_metacast("agora::rtc::IMediaPlayerObserver");
    QCOMPARE(observer, static_cast<void*>(static_cast<agora::rtc::IMediaPlayerObserver*>(sdk.backend)));
}

void TestBackends::rtcReport(int state)
{
    RtcStandIn::post([state](agora::rtc::IRtcEngineEventHandler& handler) { handler.onAudioMixingStateChanged(state, 0); });
    QVERIFY(RtcStandIn::flush());
}

QStringList TestBackends::rtcParameters(const QString& key)
{
    return RtcStandIn::parameters().filter(key);
}

void TestBackends::rtcFirstPlayingReportIsTheOpen()
{
    CMediaPlayerRtc rtc;
    SignalLog log(&rtc);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_length_ms"), 61000);
    QVERIFY(rtc.open(QStringLiteral("/m/lesson.mp3"), 1500));
    QVERIFY(rtc.isPlay());
    QCOMPARE(rtcParameters("start_file_as_playout").size(), 1);
    QVERIFY(rtcParameters("start_file_as_playout").first().contains(QLatin1String("\"startPos\":1500")));
    rtcReport(CMediaPlayerRtc::MixingPlaying);
    QVERIFY(waitUntil([&log] { return log.count("open") == 1; }, 3000));
    qint64 duration = 0;
    QVERIFY(rtc.getDuration(duration));
    QCOMPARE(duration, qint64(61000));
    rtcReport(CMediaPlayerRtc::MixingPaused);
    rtcReport(CMediaPlayerRtc::MixingPlaying);
    QVERIFY(waitUntil([&log] { return log.count("status") == 3; }, 3000));
    QCOMPARE(log.text(), QStringLiteral("open status:0 status:1 status:0"));
}

void TestBackends::rtcMuteSetsTheMixingVolume()
{
    CMediaPlayerRtc rtc;
    const QString key = QStringLiteral("setInt che.audio.set_file_as_playout_volume=");
    QVERIFY(rtc.mute(true));
    QVERIFY(rtc.mute(false));
    QVERIFY(rtc.adjustPlayoutVolume(40));
    QVERIFY(rtc.mute(true));
    QVERIFY(rtc.mute(false));
    QCOMPARE(rtcParameters(key), (QStringList{key + "0", key + "100", key + "40", key + "0", key + "40"}));
}

void TestBackends::rtcNegativeEngineCodesKeepTheCache()
{
    CMediaPlayerRtc rtc;
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_length_ms"), 90000);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_file_as_playout_volume"), 55);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_played_ms"), 1234);
    qint64 duration = 0;
    int volume = 0;
    bool muted = true;
    qint64 position = 0;
    QVERIFY(rtc.getDuration(duration));
    QVERIFY(rtc.getPlayoutVolume(volume));
    QVERIFY(rtc.getMute(muted));
    QVERIFY(rtc.getPlayPosition(position));
    QCOMPARE(duration, qint64(90000));
    QCOMPARE(volume, 55);
    QVERIFY(!muted);
    QCOMPARE(position, qint64(1234));
    // Failures of the engine are no values.
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_length_ms"), -3);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_file_as_playout_volume"), -7);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_played_ms"), -5);
    QVERIFY(rtc.getDuration(duration));
    QVERIFY(rtc.getPlayoutVolume(volume));
    QVERIFY(rtc.getMute(muted));
    QCOMPARE(duration, qint64(90000));
    QCOMPARE(volume, 55);
    QVERIFY(!muted);
    QVERIFY(!rtc.getPlayPosition(position));
    QVERIFY(!rtc.isPlayCompleted());
    SignalLog log(&rtc);
    rtc.onMediaPosChange();
    QCOMPARE(log.count("position"), 0);
}

void TestBackends::rtcPollAndTheEnd()
{
    CMediaPlayerRtc rtc;
    SignalLog log(&rtc);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_length_ms"), 5000);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_played_ms"), 0);
    rtc.open(QStringLiteral("/m/a.mp3"), 0);
    rtcReport(CMediaPlayerRtc::MixingPlaying);
    QVERIFY(waitUntil([&log] { return log.count("open") == 1; }, 3000));
    // A position of 0 is never reported by the poll.
    QCOMPARE(log.count("position"), 0);
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_played_ms"), 4999);
    QVERIFY(waitUntil([&log] { return log.count("position") == 1; }, 2500));
    rtcReport(CMediaPlayerRtc::MixingStopped);
    QVERIFY(waitUntil([&log] { return log.text().endsWith(QLatin1String("position:5000 status:1")); }, 3000));
    QCOMPARE(log.count("completed"), 0);
    QCOMPARE(log.count("failed"), 0);
}

void TestBackends::rtcSeekWaitsForPlaying()
{
    CMediaPlayerRtc rtc;
    SignalLog log(&rtc);
    const QString key = QStringLiteral("setInt che.audio.mixing.file.position=");
    rtc.open(QStringLiteral("/m/a.mp3"), 0);
    // Before the first playing report the seek is held; the widget still sees the position.
    rtc.onSeekMediaPlayer(30000);
    QCOMPARE(log.text(), QStringLiteral("position:30000"));
    QVERIFY(rtcParameters(key).isEmpty());
    rtcReport(CMediaPlayerRtc::MixingPlaying);
    QVERIFY(waitUntil([this, key] { return rtcParameters(key).size() == 1; }, 3000));
    QCOMPARE(rtcParameters(key), QStringList{key + "30000"});
}

void TestBackends::rtcRejoinAsksForAReplay()
{
    CMediaPlayerRtc rtc;
    SignalLog log(&rtc);
    emit CYqAgoraControl::instance()->sigJoinChannelToMediaPlayer();
    emit CYqAgoraControl::instance()->sigJoinChannelToMediaPlayer();
    QCOMPARE(log.count("replay"), 2);
}

void TestBackends::mediaThreadEndIsBounded()
{
    auto* thread = new CMediaThread;
    QPointer<CMediaThread> guard(thread);
    thread->start();
    auto* worker = new QObject;
    worker->moveToThread(thread);
    // A back end call that hangs in the kit.
    QMetaObject::invokeMethod(worker, [] { QThread::msleep(4500); });
    QTest::qWait(100);
    QElapsedTimer clock;
    clock.start();
    thread->onThreadQuit();
    QVERIFY2(clock.elapsed() < CMediaThread::quitWaitMs() + 500, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(50);
    // Still running: not deleted yet.
    QVERIFY(guard);
    QVERIFY(thread->isRunning());
    QVERIFY(waitUntil([&guard] { return guard.isNull(); }, 4000));
    delete worker;
}

QTEST_GUILESS_MAIN(TestBackends)
#include "tst_backends.moc"
