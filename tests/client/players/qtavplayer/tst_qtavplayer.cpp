// The QtAV player face and the AI lessons' player window on clips that ffmpeg makes for the test,
// served by the local HTTP test server; the QtAV seat back end's seek filter, seek reports and
// seek settings file; a seat's end while its player's thread is held by a sound server that does
// not answer (in a child process, whose sound system is still unused).
#include "AVPlayer.h"
#include "AvPlayer.h"
#include "AvPlayerConfig.h"
#include "CYqYavCore.h"
#include "CYqYavPlayer.h"
#include "CYqYavPlayerManager.h"
#include "CYqYavQtAVPlayer.h"
#include "TrackerWire.h"
#include "VideoRenderer.h"
#include "YqTrackAgent.h"
#include "httpserver/YqTestHttpServer.h"
#include "mediafiles/YqTestMediaFiles.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Upper bound in milliseconds for one wait. The QTRY macros go on as soon as their condition
// holds, so a long bound costs time only on failure.
constexpr int kWait = 30000;

} // namespace

// All tests share one HTTP server, one generated clip and one parent widget. The server plays two
// parts: it serves the media, and it records what the tracker agent posts, which tracked() reads
// back. State that outlives a test, such as the core's configuration and the recorded requests, is
// reset in init().
class TestQtAVPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void layerPlaysAndStops();
    void layerFormatOptionsReachTheDemuxer();
    void layerOptionsNeverWidenTheProtocols();
    void twoPlaysBeforeReadyPlayTheSecondOnce();
    void statesFirstFrameAndDuration();
    void emptyUrlChangesNothing();
    void windowSeekFilter_data();
    void windowSeekFilter();
    void stalledStreamIsReportedOnce();
    void backEndSeekFilter_data();
    void backEndSeekFilter();
    void backEndInnerState_data();
    void backEndInnerState();
    void backEndReportsEverySeekAndTheCount();
    void seekSettingsFile_data();
    void seekSettingsFile();
    void seatEndsAtOnceWhileTheSoundServerHangs();

private:
    QString url(const QString& name) const { return m_http.url(QStringLiteral("/media/") + name); }
    QList<TrackerWire::Event> tracked(const QString& eid);

    YqTestHttpServer m_http;
    QTemporaryDir m_dir;
    // Parent of the player windows that the tests make on the stack; each of those is destroyed at
    // its test's end, well before this widget.
    QWidget m_parent;
};

void TestQtAVPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_http.start());
    // Gives the agent's posts a valid JSON answer; the server keeps the posted requests for
    // tracked().
    m_http.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
    QString error;
    // 4.0 s at 320x240 with sound: the duration checks (4000 ms, give or take 100) and the picture
    // size check rest on these values.
    const QString clip = YqTestMedia::makeVideo(m_dir.path(), "clip.mp4", "320x240", 25, "yuv420p", 4.0, true, &error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));
    const QByteArray data = YqTestMedia::readFile(clip);
    // The same bytes under three names, so that the recorded requests tell which URL was really
    // opened.
    for (const char* name : {"clip.mp4", "a.mp4", "b.mp4"})
        m_http.setHandler(QStringLiteral("/media/") + name, YqTestHttpServer::byteRangeHandler(data, "video/mp4"));
    YqTestHttpServer::Reply stall = YqTestHttpServer::Reply::typed("video/mp4", data);
    stall.mode = YqTestHttpServer::Mode::Stall;
    m_http.setReply(QStringLiteral("/media/stall.mp4"), stall);
    m_http.setReply(QStringLiteral("/media/list.m3u8"),
                    YqTestHttpServer::Reply::typed("application/vnd.apple.mpegurl",
                                                   "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\nfile://"
                                                       + clip.toUtf8() + "\n#EXT-X-ENDLIST\n"));
    TrackerWire::setCoreIdentity(QStringLiteral("teacher"), QStringLiteral("teacher"), QStringLiteral("t1"));
    TrackerWire::startAgent(m_http.url(QStringLiteral("/tracker/recordBatch")));
    m_parent.resize(480, 360);
    m_parent.show();
}

void TestQtAVPlayer::cleanupTestCase()
{
    m_http.stop();
}

// QtTest runs this before each test function and each data row. A server value of 0 means "not
// configured", so by default no seek window applies.
void TestQtAVPlayer::init()
{
    CYqYavCore::instance()->appConfig.serverAppConfig.seekTimeMac = 0;
    CYqYavCore::instance()->appConfig.serverAppConfig.maxSeekCountMac = 0;
    // Events left over from the previous test are sent now and get 200 ms to arrive before the
    // record is cleared; otherwise tracked() would count them for the next test.
    YqTrackAgent::instance()->flush();
    YqTrackAgent::instance()->start();
    QTest::qWait(200);
    m_http.clearRequests();
}

// Returns the events with the given id from all batches recorded since init() cleared them. Calls
// add up: a second call in the same test still sees the batches the first one read, so different
// ids can be asked for one after the other.
QList<TrackerWire::Event> TestQtAVPlayer::tracked(const QString& eid)
{
    YqTrackAgent::instance()->flush();
    YqTrackAgent::instance()->start();
    QList<TrackerWire::Event> events;
    // Wait for the flushed batches to arrive and settle.
    QElapsedTimer clock;
    clock.start();
    // No batch count equals -1, so the first pass can't be taken for a settled one.
    int seen = -1;
    while (clock.elapsed() < 10000) {
        const int batches = m_http.requests(QStringLiteral("/tracker/recordBatch")).size();
        // Settled means at least one batch, the same count as 100 ms earlier, and more than 1.5 s
        // gone, which leaves time for late duplicates. With no batch at all the loop runs its full
        // 10 s and the result is empty.
        if (batches > 0 && batches == seen && clock.elapsed() > 1500)
            break;
        seen = batches;
        QTest::qWait(100);
    }
    for (int i = 0; i < m_http.requests(QStringLiteral("/tracker/recordBatch")).size(); ++i)
        for (const TrackerWire::Event& event : TrackerWire::batch(m_http, i))
            if (event.eid() == eid)
                events << event;
    return events;
}

void TestQtAVPlayer::layerPlaysAndStops()
{
    QtAV::AVPlayer player;
    // The caller owns what create() returns, hence the scoped pointer.
    QScopedPointer<QtAV::VideoRenderer> renderer(QtAV::VideoRenderer::create(QtAV::VideoRendererId_Widget));
    QVERIFY(renderer && renderer->isAvailable() && renderer->widget());
    // Only the plain widget renderer is offered here; for the OpenGL id create() has to return
    // null.
    QVERIFY(!QtAV::VideoRenderer::create(QtAV::VideoRendererId_GLWidget));
    player.setRenderer(renderer.data());
    QSignalSpy started(&player, &QtAV::AVPlayer::started);
    QSignalSpy first(&player, &QtAV::AVPlayer::renderer_show_first_image);
    QSignalSpy duration(&player, &QtAV::AVPlayer::durationChanged);
    QSignalSpy stopped(&player, &QtAV::AVPlayer::stopped);
    QSignalSpy finished(&player, &QtAV::AVPlayer::stopFinished);
    QVERIFY(!player.isPlaying());
    player.play(url("clip.mp4"));
    // True as soon as play() returns, before the started signal, which comes only once the media
    // is open.
    QVERIFY(player.isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(first.count(), 1, kWait);
    // Checked without a wait: the duration has to be announced no later than the first picture,
    // and only once.
    QCOMPARE(duration.count(), 1);
    QVERIFY2(qAbs(duration.first().first().toLongLong() - 4000) <= 100, qPrintable(duration.first().first().toString()));
    // The cast holds because the renderer was made with VideoRendererId_Widget. The size compared
    // next is that of the decoded frame, not of the widget.
    const QImage picture = static_cast<QtAV::WidgetRenderer*>(renderer.data())->currentPicture();
    QCOMPARE(picture.size(), QSize(320, 240));
    QTRY_VERIFY_WITH_TIMEOUT(player.position() > 0, kWait);
    player.stop();
    QVERIFY(!player.isPlaying());
    // stopped comes from within stop() itself, while stopFinished follows later and needs a wait;
    // only after that is the media gone.
    QCOMPARE(stopped.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWait);
    QCOMPARE(player.mediaStatus(), QtAV::NoMedia);
    // A stop with nothing playing says nothing.
    player.stop();
    QTest::qWait(200);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(finished.count(), 1);
}

void TestQtAVPlayer::layerFormatOptionsReachTheDemuxer()
{
    QtAV::AVPlayer player;
    QSignalSpy started(&player, &QtAV::AVPlayer::started);
    player.setOptionsForFormat({{QStringLiteral("user_agent"), QStringLiteral("yq-qtav-agent")}});
    player.play(url("clip.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kWait);
    const QList<YqTestHttpServer::RecordedRequest> requests = m_http.requests(QStringLiteral("/media/clip.mp4"));
    QVERIFY(!requests.isEmpty());
    // The very first request must carry the option, which shows that it was applied before the URL
    // was opened and not just to later reads.
    QCOMPARE(requests.first().header("user-agent"), QByteArray("yq-qtav-agent"));
    player.stop();
}

void TestQtAVPlayer::layerOptionsNeverWidenTheProtocols()
{
    QtAV::AVPlayer player;
    QSignalSpy started(&player, &QtAV::AVPlayer::started);
    QSignalSpy errors(&player, &QtAV::AVPlayer::error);
    // The caller asks for "file" among the allowed protocols. The player must not honour that, or
    // a list from a server could make it open local files.
    player.setOptionsForFormat({{QStringLiteral("protocol_whitelist"), QStringLiteral("file,http,https,tcp,tls")}});
    player.play(url("list.m3u8"));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWait);
    QCOMPARE(started.count(), 0);
    QVERIFY(!player.isPlaying());
    QCOMPARE(player.mediaStatus(), QtAV::InvalidMedia);
}

void TestQtAVPlayer::twoPlaysBeforeReadyPlayTheSecondOnce()
{
    AvPlayer window(&m_parent, 0);
    QSignalSpy started(&window, &AvPlayer::sigAvPlayerStarted);
    QSignalSpy ready(&window, &AvPlayer::ready);
    // No event loop runs between the two calls, so the window can't become ready in between. It
    // only remembers the URL, and the later one replaces the earlier.
    window.play(url("a.mp4"));
    window.play(url("b.mp4"));
    QVERIFY(!window.isPlaying());
    QCOMPARE(window.mPlayState.load(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWait);
    // The state goes from 0 (made) to 1 (play begun) when the window gets ready and takes up the
    // remembered URL, then to 2 once started.
    QCOMPARE(window.mPlayState.load(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kWait);
    // Time for a wrong second start to show up.
    QTest::qWait(300);
    QCOMPARE(started.count(), 1);
    // The first URL must not even be requested, not merely be dropped after it was opened.
    QCOMPARE(m_http.requests(QStringLiteral("/media/a.mp4")).size(), 0);
    QVERIFY(!m_http.requests(QStringLiteral("/media/b.mp4")).isEmpty());
    QCOMPARE(window.file(), url("b.mp4"));
}

void TestQtAVPlayer::statesFirstFrameAndDuration()
{
    AvPlayer window(&m_parent, 0);
    window.setGeometry(0, 0, 480, 360);
    window.show();
    QList<int> states;
    QStringList order;
    // Each handler notes the state as it is when its signal is handled, so the test also checks
    // that the window sets the state before it emits.
    connect(&window, &AvPlayer::sigAvPlayerStarted, this, [&] { states << window.mPlayState; });
    connect(&window, &AvPlayer::sigAvPlayerStopEnterUnload, this, [&] { order << "enter"; states << window.mPlayState; });
    connect(&window, &AvPlayer::sigAvPlayerStopExitUnload, this, [&] { order << "exit"; states << window.mPlayState; });
    QSignalSpy first(&window, &AvPlayer::sigAvPlayerShowFirstFrame);
    QSignalSpy errors(&window, &AvPlayer::sigAvPlayerError);
    window.play(url("clip.mp4"));
    QTRY_VERIFY_WITH_TIMEOUT(window.isReady(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(states, QList<int>{2}, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(first.count(), 1, kWait);
    QVERIFY2(qAbs(window.mDuration - 4000) <= 100, qPrintable(QString::number(window.mDuration)));
    QTRY_VERIFY_WITH_TIMEOUT(window.mPosition > 0, kWait);
    QVERIFY(window.isPlaying());
    // An empty rectangle means that no crop is set and the whole frame is shown.
    QCOMPARE(window.renderer()->regionOfInterest(), QRectF());
    QCOMPARE(errors.count(), 0);

    // The renderer paints the picture into the window (black only where nothing is painted).
    QTRY_VERIFY_WITH_TIMEOUT(window.grab().toImage().pixelColor(240, 180) != QColor(Qt::black), kWait);
    // For a look by eye: the variable holds the path where the picture is saved. The test's result
    // doesn't depend on it.
    if (qEnvironmentVariableIsSet("YQ_QTAV_SHOT"))
        window.grab().save(qEnvironmentVariable("YQ_QTAV_SHOT"));

    window.stopUnload();
    // stopUnload() doesn't finish the stop at once: the window reports entering it (state 3) and
    // later leaving it (state 4), in this order.
    QTRY_COMPARE_WITH_TIMEOUT(order, (QStringList{"enter", "exit"}), kWait);
    QCOMPARE(states, (QList<int>{2, 3, 4}));
    QVERIFY(!window.isPlaying());

    // Played again after the stop, from the start.
    window.OnPlay();
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 4, kWait);
    // The fourth entry comes from a new started signal, so OnPlay() took the window from 4 back to
    // 2 with the URL it had kept.
    QCOMPARE(states.last(), 2);
    // Nothing while it plays.
    window.OnPlay();
    // A second start would add a fifth entry within this time.
    QTest::qWait(300);
    QCOMPARE(states.size(), 4);
}

void TestQtAVPlayer::emptyUrlChangesNothing()
{
    AvPlayer window(&m_parent, 0);
    QSignalSpy ready(&window, &AvPlayer::ready);
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, kWait);
    // Has to stand before the call that logs. It also makes the message mandatory: QtTest fails
    // the function if the message never comes.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("does NOT support playing with null url!"));
    window.play(QString());
    QCOMPARE(window.mPlayState.load(), 0);
    QVERIFY(window.file().isEmpty());
    QVERIFY(!window.isPlaying());
    // Nothing to resume without a URL.
    window.OnPlay();
    QCOMPARE(window.mPlayState.load(), 0);
}

// The window drops a forward seek that lands within seekTime seconds after the last accepted
// target. With 5 s and a last target of 10000, 15000 is dropped and 15001 passes. Backward seeks
// and a repeat of the same target pass. Whatever the window, targets of zero or less and targets
// past the duration are refused.
void TestQtAVPlayer::windowSeekFilter_data()
{
    QTest::addColumn<int>("seekTime");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("duration");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<bool>("performed");
    QTest::newRow("forward inside the window") << 5 << 10000 << 60000 << qint64(14000) << false;
    QTest::newRow("forward at the window's edge") << 5 << 10000 << 60000 << qint64(15000) << false;
    QTest::newRow("forward past the window") << 5 << 10000 << 60000 << qint64(15001) << true;
    QTest::newRow("backward") << 5 << 10000 << 60000 << qint64(3000) << true;
    QTest::newRow("the last target again") << 5 << 10000 << 60000 << qint64(10000) << true;
    QTest::newRow("no window configured") << 0 << 10000 << 60000 << qint64(11000) << true;
    // 2000 would lie within 5 s of 0, but a last target of 0 means that there was no seek yet, so
    // nothing is filtered.
    QTest::newRow("first seek after a play") << 5 << 0 << 60000 << qint64(2000) << true;
    QTest::newRow("zero") << 0 << 0 << 60000 << qint64(0) << false;
    QTest::newRow("negative") << 0 << 0 << 60000 << qint64(-5) << false;
    QTest::newRow("beyond the duration") << 0 << 0 << 60000 << qint64(60001) << false;
    // A duration of 0 makes every positive target lie past the end, so seeks are refused until the
    // duration is known.
    QTest::newRow("duration unknown") << 0 << 0 << 0 << qint64(1000) << false;
}

void TestQtAVPlayer::windowSeekFilter()
{
    QFETCH(int, seekTime);
    QFETCH(int, last);
    QFETCH(int, duration);
    QFETCH(qint64, target);
    QFETCH(bool, performed);
    // Mode 1 keeps the accepted target (no settled position replaces it).
    AvPlayer window(&m_parent, 1);
    QTRY_VERIFY_WITH_TIMEOUT(window.isReady(), kWait);
    // Nothing is played here, so the duration is set by hand; without it the preparing seek below
    // would be refused.
    window.mDuration = 60000;
    // The preparing seek runs while seekTimeMac is still 0 from init(), so no window can drop it.
    // Rows with last 0 skip it, as a new window already reports 0.
    if (last > 0)
        window.seekValue(last);
    QCOMPARE(window.lastSeekValue(), last);
    // Only now do the row's own duration and window apply, to the one seek under test.
    window.mDuration = duration;
    CYqYavCore::instance()->appConfig.serverAppConfig.seekTimeMac = seekTime;
    window.seekValue(target);
    // A refused seek must leave the remembered target alone, or later seeks would be measured from
    // a place never reached.
    QCOMPARE(window.lastSeekValue(), performed ? int(target) : last);
}

void TestQtAVPlayer::stalledStreamIsReportedOnce()
{
    AvPlayer window(&m_parent, 0);
    QSignalSpy errors(&window, &AvPlayer::sigAvPlayerError);
    window.play(url("stall.mp4"));
    // Twice kWait, because the player reports a stall only after it has itself waited for data in
    // vain.
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 60000);
    QCOMPARE(window.player()->mediaStatus(), QtAV::StalledMedia);
    // tracked() keeps collecting for at least 1.5 s, so a repeated report would be counted as
    // well.
    const QList<TrackerWire::Event> events = tracked(QStringLiteral("player_qtav_stalled"));
    QCOMPARE(events.size(), 1);
    QVERIFY(!window.isPlaying());
}

// Unlike the window's filter, this one measures from the current position, and in whole seconds:
// with a gap of 5, 15999 is 5 s from 10000 and is dropped, while 16000 is 6 s away and passes.
// Backward seeks pass, a target of 0 doesn't.
void TestQtAVPlayer::backEndSeekFilter_data()
{
    QTest::addColumn<qint64>("target");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<bool>("performed");
    QTest::newRow("5 s away") << qint64(15999) << qint64(10000) << qint64(60000) << false;
    QTest::newRow("6 s away") << qint64(16000) << qint64(10000) << qint64(60000) << true;
    QTest::newRow("near the end") << qint64(59994) << qint64(10000) << qint64(60000) << true;
    QTest::newRow("the gap past the end") << qint64(59995) << qint64(10000) << qint64(60000) << false;
    QTest::newRow("backward") << qint64(3000) << qint64(10000) << qint64(60000) << true;
    QTest::newRow("position unknown") << qint64(10000) << qint64(0) << qint64(60000) << true;
    // Only 500 ms away and still let through: with the position or the duration unknown (0) the
    // distance isn't checked.
    QTest::newRow("duration unknown") << qint64(10500) << qint64(10000) << qint64(0) << true;
    QTest::newRow("target zero") << qint64(0) << qint64(10000) << qint64(60000) << false;
}

void TestQtAVPlayer::backEndSeekFilter()
{
    QFETCH(qint64, target);
    QFETCH(qint64, position);
    QFETCH(qint64, duration);
    QFETCH(bool, performed);
    // The function is static and takes all it needs as arguments, so no player has to exist; the
    // last argument is the gap in seconds.
    QCOMPARE(CYqYavQtAVPlayer::seekPasses(target, position, duration, 5), performed);
}

// The back end's state is the window's play state plus one, so 0 to 4 become 1 to 5. Two cases
// differ: with position and duration both 0 the result is 1 whatever the play state, and a play
// state outside the range gives 0.
void TestQtAVPlayer::backEndInnerState_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("playState");
    QTest::addColumn<int>("state");
    QTest::newRow("nothing known, playing") << qint64(0) << qint64(0) << 2 << 1;
    QTest::newRow("made") << qint64(0) << qint64(4000) << 0 << 1;
    QTest::newRow("play started") << qint64(0) << qint64(4000) << 1 << 2;
    QTest::newRow("started") << qint64(100) << qint64(4000) << 2 << 3;
    QTest::newRow("stopped") << qint64(100) << qint64(0) << 3 << 4;
    QTest::newRow("stop finished") << qint64(100) << qint64(4000) << 4 << 5;
    QTest::newRow("unknown state") << qint64(100) << qint64(4000) << 5 << 0;
}

void TestQtAVPlayer::backEndInnerState()
{
    QFETCH(qint64, position);
    QFETCH(qint64, duration);
    QFETCH(int, playState);
    QFETCH(int, state);
    QCOMPARE(CYqYavQtAVPlayer::innerStateOf(position, duration, playState), state);
}

void TestQtAVPlayer::backEndReportsEverySeekAndTheCount()
{
    // The limit is static, shared by all back ends, so it is set here and not taken from whatever
    // ran before.
    CYqYavQtAVPlayer::m_maxSeekCount = 10;
    QWidget parent;
    CYqYavQtAVPlayer back(QStringLiteral("u7"), &parent);
    QCOMPARE(back.getYavInnerPlayerState(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(back.avPlayer()->isReady(), kWait);
    back.play(url("clip.mp4"));
    // State 3 needs play state 2 and a known position or duration, so it can't show before the
    // media is really open.
    QTRY_COMPARE_WITH_TIMEOUT(back.getYavInnerPlayerState(), 3, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(back.avPlayer()->mPosition > 0, kWait);
    // Position and duration known: within the gap nothing is done or reported.
    back.seek(back.avPlayer()->mPosition + 1000);
    QCOMPARE(back.seekCount(), 0);
    // Eleven seeks against a limit of 10: the eleventh exceeds it, which sends one count event
    // with the value 11 and starts the count again. That is why seekCount() is 0 afterwards and
    // not 11.
    for (int i = 1; i <= 11; ++i) {
        // Unknown position: every seek passes.
        back.avPlayer()->mPosition = 0;
        back.seek(1000 + i);
    }
    QCOMPARE(back.seekCount(), 0);
    const QList<TrackerWire::Event> counts = tracked(QStringLiteral("ai_player_seekcount"));
    QCOMPARE(counts.size(), 1);
    QCOMPARE(counts.first().params.value("seekCount").toVariant().toInt(), 11);
    QCOMPARE(counts.first().params.value("user_id").toString(), QStringLiteral("u7"));
    QCOMPARE(counts.first().params.value("play_address").toString(), url("clip.mp4"));
    // One event for each seek that passed; the seek dropped before the loop left none.
    QCOMPARE(tracked(QStringLiteral("ai_play_seek")).size(), 11);
    back.stop();
    QTRY_COMPARE_WITH_TIMEOUT(back.getYavInnerPlayerState(), 5, kWait);
    // The view goes with its parent: state 0 and every operation a no-op.
    delete back.avPlayer();
    QCOMPARE(back.getYavInnerPlayerState(), 0);
    back.play(url("clip.mp4"));
    back.seek(2000);
    QCOMPARE(back.getYavInnerPlayerState(), 0);
}

// The server's value wins if it isn't 0, then the file's, then the defaults 5 and 10. storedGap is
// what the file holds afterwards: a missing file is written with the default, and a server value
// is used but not stored, so "absent, server wins" uses 3 and stores 5.
void TestQtAVPlayer::seekSettingsFile_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<int>("serverGap");
    QTest::addColumn<int>("serverCount");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("storedGap");
    QTest::newRow("absent") << QByteArray() << 0 << 0 << 5 << 10 << "5";
    QTest::newRow("absent, server wins") << QByteArray() << 3 << 7 << 3 << 7 << "5";
    QTest::newRow("stored") << QByteArray("[qtav_seek_config]\nmaxGap=2\nmaxSeekCount=4\n") << 0 << 0 << 2 << 4 << "2";
    QTest::newRow("stored, server wins") << QByteArray("[qtav_seek_config]\nmaxGap=2\nmaxSeekCount=4\n") << 8 << 9 << 8 << 9
                                         << "2";
    // A value that isn't a number falls back to the default in memory, while the text in the file
    // stays as it was.
    QTest::newRow("garbage") << QByteArray("[qtav_seek_config]\nmaxGap=abc\n\x01\x02zz") << 0 << 0 << 5 << 10 << "abc";
}

void TestQtAVPlayer::seekSettingsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, serverGap);
    QFETCH(int, serverCount);
    QFETCH(int, gap);
    QFETCH(int, count);
    QFETCH(QString, storedGap);
    // The back end's own path, as handleConfigQtAV() takes none. Any file there is removed first,
    // so that each row starts from its own content.
    const QString path = CYqYavQtAVPlayer::configFilePath();
    QFile::remove(path);
    if (!file.isEmpty()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The file is closed at the end of this block, so its content is on disk before the back
        // end reads it.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    // Static fields keep their values between rows. They are set here as well as at the end,
    // because a failed check returns early and skips the reset there.
    CYqYavQtAVPlayer::m_maxGap = 5;
    CYqYavQtAVPlayer::m_maxSeekCount = 10;
    CYqYavCore::instance()->appConfig.serverAppConfig.seekTimeMac = serverGap;
    CYqYavCore::instance()->appConfig.serverAppConfig.maxSeekCountMac = serverCount;
    CYqYavQtAVPlayer::handleConfigQtAV();
    QCOMPARE(CYqYavQtAVPlayer::m_maxGap, gap);
    QCOMPARE(CYqYavQtAVPlayer::m_maxSeekCount, count);
    QSettings stored(path, QSettings::IniFormat);
    QCOMPARE(stored.value("qtav_seek_config/maxGap").toString(), storedGap);
    // The key must be there even when the file came without it, as in the row "garbage".
    QVERIFY(stored.contains("qtav_seek_config/maxSeekCount"));
    CYqYavQtAVPlayer::m_maxGap = 5;
    CYqYavQtAVPlayer::m_maxSeekCount = 10;
}

// Previously the player face's end waited for the playback thread without a bound, on the GUI
// thread: a thread held in a call no stop reaches froze the window until that call gave up (the
// sound server's connection below: 30 s).
void TestQtAVPlayer::seatEndsAtOnceWhileTheSoundServerHangs()
{
    QProcess child;
    // Both output streams in one, so that a failure message shows the child's own lines next to
    // those of the libraries.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same program with the switch that main() looks for. The clip is passed as a local
    // path, so no HTTP server has a part in the timing.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--seat-ends-while-the-sound-server-hangs"), m_dir.filePath(QStringLiteral("clip.mp4")),
                 m_dir.filePath(QStringLiteral("sound.sock"))});
    QVERIFY(child.waitForStarted(5000));
    // Well above the 30 s the sound connection can hold a thread, so an end that waits for the
    // thread shows as exit code 1 with its time, not as a child that still runs.
    QVERIFY2(child.waitForFinished(90000), "the child still runs");
    const QString output = QString::fromLocal8Bit(child.readAll());
    // Comes first because the exit code means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("exit code %1:\n%2").arg(child.exitCode()).arg(output.right(3000))));
    // Exit code 0 alone isn't enough: this line is printed only if the child got as far as
    // measuring.
    QVERIFY2(output.contains(QLatin1String("the seat's end took")), qPrintable(output.right(3000)));
    qInfo().noquote() << output.right(300).trimmed();
}

namespace {

// The child's part: a seat's QtAV player opens a local clip with sound while the sound server
// takes the connection and never answers, which holds the player's thread in the sound device's
// start; then the seat goes, as the classroom ends a seat. Exit code 0 when its end took less
// than 2 s.
int seatEndsWhileTheSoundServerHangs(int argc, char** argv, const QString& clip, const QString& socketPath)
{
    // The exit codes tell a failed setup from a slow end: 4 the socket could not be set up, 5 the
    // clip was never opened, 3 the thread was not held, 1 the end took 2 s or more.
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The >= keeps room for the terminating zero, which the zeroed structure supplies since the
    // copy below leaves it out. The file is then unlinked because bind() fails on a path that
    // exists.
    if (path.size() >= int(sizeof(address.sun_path)))
        return 4;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ::unlink(path.constData());
    // Listening is enough: the system completes connections from the backlog although nothing here
    // accepts them, so the client is connected and waits for a reply that never comes.
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(server, 8) != 0)
        return 4;
    // Set before anything can use sound, as the sound client reads the variable when it connects.
    qputenv("PULSE_SERVER", QByteArray("unix:") + path);
    QApplication app(argc, argv);
    // On the heap because deleting it is part of what is measured.
    auto* seat = new QWidget;
    seat->resize(320, 240);
    seat->show();
    CYqYavPlayer* player = CYqYavPlayerManager::instance()->createPlayer(CYqYavPlayer::PlayerTypeQtAV,
                                                                         QStringLiteral("stall"), seat);
    player->setGeometry(0, 0, 320, 240);
    player->show(true);
    player->play(clip, 0);
    auto* qtav = qobject_cast<CYqYavQtAVPlayer*>(player->innerPlayer());
    // Looks up the window and its player afresh on each call, since either may not exist yet. With
    // anything missing, or an inner player of another type, it says NoMedia and the child ends
    // with code 5.
    auto status = [qtav] {
        AvPlayer* window = qtav ? qtav->avPlayer() : nullptr;
        return window && window->player() ? window->player()->mediaStatus() : QtAV::NoMedia;
    };
    QElapsedTimer clock;
    clock.start();
    // qWait() runs the event loop, which the window needs to get ready and open the clip.
    while (status() != QtAV::LoadingMedia && clock.elapsed() < 15000)
        QTest::qWait(10);
    if (status() != QtAV::LoadingMedia) {
        std::printf("the clip was not opened (status %d)\n", int(status()));
        return 5;
    }
    // A local clip opens in a fraction of this, but for the sound device.
    QTest::qWait(1500);
    // Still loading after this pause means that the thread is held. Without this check a thread
    // that was never held would let the test pass for nothing.
    if (status() != QtAV::LoadingMedia) {
        std::printf("the sound server did not hold the player's thread (status %d)\n", int(status()));
        return 3;
    }
    // From here only the teardown counts: the player first, through its manager, then the widget
    // it was shown in, with no event loop in between.
    clock.restart();
    CYqYavPlayerManager::instance()->deletePlayer(player);
    delete seat;
    const qint64 took = clock.elapsed();
    std::printf("the seat's end took %lld ms\n", took);
    // _exit() doesn't flush the stdio buffers, so without this the line the parent looks for could
    // be lost.
    std::fflush(stdout);
    // The held thread ends by itself once the sound server gives up: not waited for here.
    ::_exit(took < 2000 ? 0 : 1);
}

} // namespace

int main(int argc, char** argv)
{
    // The bound i + 2 < argc makes sure that both arguments after the switch exist.
    for (int i = 1; i + 2 < argc; ++i) {
        // Handled before any QApplication is made, since the child makes its own after setting the
        // sound server's address, and before QtTest, which would not know the switch.
        if (std::strcmp(argv[i], "--seat-ends-while-the-sound-server-hangs") == 0)
            return seatEndsWhileTheSoundServerHangs(argc, argv, QString::fromLocal8Bit(argv[i + 1]),
                                                    QString::fromLocal8Bit(argv[i + 2]));
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Made after the application object because it has a QWidget member.
    TestQtAVPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtavplayer.moc"
