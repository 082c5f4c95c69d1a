// The AI video of a seat. On fake back ends: a play event with the URL playing only seeks, one
// with another URL plays it and then seeks, a position of 0 (or below) never seeks, a stopped
// player starts again on the same URL, a switch always plays, a manual stop blocks every event,
// a player error stops the player, asks the room for the media progress with nothing in it and
// is reported with its cause; live frames and volumes drop while the video plays in the lesson;
// with the player switched off the seat has none and shows live frames. On the kit back end: an
// ffmpeg-made 2 s clip from the local HTTP server shows its first picture (which arms the
// first-image notice) and a missing clip ends in the error path; a switch event plays web
// addresses only. On both real back ends: a sync event right after the play event (within one
// pass of the players' worker) keeps the play and applies the latest position.
#include "CCameraDisplayWidget.h"
#include "CImageWidget.h"
#include "CSocketControl.h"
#include "CYqAgoraControl.h"
#include "CYqYavAgoraSdkPlayer.h"
#include "CYqYavCore.h"
#include "CYqYavPlayer.h"
#include "CYqYavPlayerManager.h"
#include "CYqYavQtAVPlayer.h"
#include "CVideoPlayerWidget.h"
#include "FakeInnerPlayer.h"
#include "RtcStandIn.h"
#include "SeatRoom.h"
#include "TrackerWire.h"
#include "YqMediaKit.h"
#include "YqLessonWords.h"
#include "YqTrackAgent.h"
#include "httpserver/YqTestHttpServer.h"
#include "mediafiles/YqTestMediaFiles.h"
#include "testwaits/YqSignalCounter.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Builds the user that the seats and events in these cases share. Only the id varies: seat() and
// aiEvent() both default to "stu-1", so an event is addressed to the user its seat was built for.
YqUserInfo person(const QString& id)
{
    YqUserInfo user;
    user.userId = id;
    user.name = QStringLiteral("Ada");
    user.roleName = QStringLiteral("student");
    user.online = true;
    return user;
}

// One room event about the AI video. The position is in milliseconds: 12000 must reach the player
// as "seek 12000". Zero, a negative position and an empty URL are passed on unchanged, since how
// the seat treats them is what the cases check.
YqUserInfo aiEvent(const QString& url, qint64 position, const QString& id = QStringLiteral("stu-1"))
{
    YqUserInfo info = person(id);
    info.aiVideoUrl = url;
    info.aiVideoTime = position;
    return info;
}

// A plain non-null picture. The cases look only at whether lastImage() is null or has been
// replaced, so size and colour do not matter.
QImage frame()
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    return image;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around every
// data row as well. The room, the HTTP server, the fakes and the temporary directory live for the
// whole run, and the settings live in the CYqYavCore singleton, so init() has to undo what an
// earlier case changed.
class TestAiVideo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void playEvents_data();
    void playEvents();
    void onlyWebAddressesPlay_data();
    void onlyWebAddressesPlay();
    void switchAndSync();
    void manualStopBlocksEverything();
    void playerErrorStopsAndReports();
    void liveInputDropsWhileTheVideoPlays();
    void switchedOffHasNoPlayer();
    void notAnAiLessonHasNoPlayer();
    void kitBackEndPlaysAClip();
    void kitBackEndFailsOnAMissingClip();
    void switchPlaysOnlyWebAddresses_data();
    void switchPlaysOnlyWebAddresses();
    void syncRightAfterThePlayKeepsThePlay_data();
    void syncRightAfterThePlayKeepsThePlay();

private:
    // The core's settings must be in place before this call, because the seat's player, or its
    // absence, is checked straight after construction. The case owns the tile and destroys it on
    // return, before cleanup() waits for the players to go.
    std::unique_ptr<CCameraDisplayWidget> seat(CCameraDisplayWidget::RoleType role = CCameraDisplayWidget::RoleStudent)
    {
        auto tile = std::make_unique<CCameraDisplayWidget>(role, CCameraDisplayWidget::StatusTable,
                                                           person(QStringLiteral("stu-1")), nullptr, nullptr);
        tile->show();
        return tile;
    }
    // The fake behind the seat's player, with what reached it so far cleared.
    FakeInnerPlayer* fakeOf(const CCameraDisplayWidget& tile)
    {
        // Null when the seat has no player. The static_cast is valid only while m_fakes is
        // installed, so cases on a real back end cast innerPlayer() themselves. Recorded calls are
        // left as they are; a case clears fake->calls before the step it checks.
        auto* fake = tile.aiPlayer() ? qobject_cast<CYqYavInnerPlayer*>(tile.aiPlayer()->innerPlayer()) : nullptr;
        return static_cast<FakeInnerPlayer*>(fake);
    }
    // The analytics events sent since the case began.
    QList<TrackerWire::Event> tracked();
    // Goes through tracked(), so it flushes the agent again and reads all batches received since
    // init(), including those an earlier call in the same case has read.
    QStringList trackedIds() { return TrackerWire::eids(tracked()); }

    SeatRoom m_room;
    YqTestHttpServer m_http;
    FakeInnerPlayers m_fakes;
    QTemporaryDir m_dir;
};

void TestAiVideo::initTestCase()
{
    // Qt finds argument types by their spelled name for queued connections and signal spies, so
    // the alias is registered under exactly this name.
    qRegisterMetaType<int64_t>("int64_t");
    // A failed check in this function keeps Qt Test from running the cases at all.
    QVERIFY(m_dir.isValid());
    QVERIFY(m_http.start());
    // Answers the paths that get no reply of their own below, so that other requests to the server
    // also succeed.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    m_http.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
    m_http.setReply(QStringLiteral("/media/missing.mp4"), YqTestHttpServer::Reply::text("", 404));
    QString error;
    const QString clip = YqTestMedia::makeVideo(m_dir.path(), "ai.mp4", "320x240", 25, "yuv420p", 2.0, true, &error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));
    // The clip is read into memory once and served by byte ranges, which lets a player fetch parts
    // of it out of order, as a seek needs.
    m_http.setHandler(QStringLiteral("/media/ai.mp4"),
                      YqTestHttpServer::byteRangeHandler(YqTestMedia::readFile(clip), "video/mp4"));
    // Twenty seconds, because the sync case seeks to 9000 ms and then expects the video to be
    // playing there; the 2 s clip ends long before that.
    const QString longClip = YqTestMedia::makeVideo(m_dir.path(), "long.mp4", "320x240", 25, "yuv420p", 20.0, false, &error);
    QVERIFY2(!longClip.isEmpty(), qPrintable(error));
    m_http.setHandler(QStringLiteral("/media/long.mp4"),
                      YqTestHttpServer::byteRangeHandler(YqTestMedia::readFile(longClip), "video/mp4"));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    TrackerWire::setCoreIdentity(YqLessonWords::teacher(), YqLessonWords::teacher(), QStringLiteral("t1"));
    TrackerWire::startAgent(m_http.url(QStringLiteral("/tracker/recordBatch")));
    m_room.open();
    RtcStandIn::reset();
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QStringLiteral("seat-app"), true));
}

// Takes things down in the reverse order of the set-up: the RTC control first, then the room, and
// the HTTP server last.
void TestAiVideo::cleanupTestCase()
{
    CYqAgoraControl::instance()->quit();
    m_room.close();
    m_http.stop();
}

// Cases change the lesson's progress, the play type and the player settings without putting them
// back, so each one starts from these values: a started AI lesson with the player switched on.
void TestAiVideo::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role = YqLessonWords::teacher();
    core->courseInfo.playType = 1;
    core->courseInfo.progress = YqLessonWords::inLesson();
    core->courseInfo.realmStage = YqLessonWords::lessonStarted();
    core->appConfig.serverAppConfig.openAiPlayerMacV2 = true;
    // Type 0 stands for the QtAV back end and type 1 for the kit. While the fakes are installed, a
    // fake takes the back end's place.
    core->appConfig.serverAppConfig.AiPlayerType = 0;
    // switchedOffHasNoPlayer() expects this list to be empty, so fakes made for earlier seats must
    // not remain in it.
    m_fakes.made.clear();
    m_fakes.initialState = 3;
    m_fakes.install();
    QTest::qWait(50);
    // Sends out events still queued from the case before. The requests are cleared only after
    // this, so tracked() does not count them for the new case.
    YqTrackAgent::instance()->flush();
    YqTrackAgent::instance()->start();
    m_room.mark();
    m_http.clearRequests();
}

// Runs after the case's tile is gone. Uninstalling again after a kit case, which has already done
// so, is expected.
void TestAiVideo::cleanup()
{
    m_fakes.uninstall();
    // Players do not have to be gone the moment their seat is, so the count is polled for up to 10
    // s. A player that outlives its seat fails the case here instead of disturbing the next one.
    QTRY_COMPARE_WITH_TIMEOUT(CYqYavPlayerManager::instance()->playerCount(), 0, 10000);
}

// Flushes the agent, starts it again so that later events are still taken, and polls the local
// server until a batch with events has arrived. An empty list is a valid result.
QList<TrackerWire::Event> TestAiVideo::tracked()
{
    YqTrackAgent::instance()->flush();
    YqTrackAgent::instance()->start();
    QList<TrackerWire::Event> events;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        // Every pass decodes all batches from the first one again, so the list is rebuilt; without
        // the clear, events would be counted twice.
        events.clear();
        const int batches = m_http.requests(QStringLiteral("/tracker/recordBatch")).size();
        for (int i = 0; i < batches; ++i)
            events += TrackerWire::batch(m_http, i);
        // Any event ends the wait. Batches that hold no events end it only after 5 s: an empty
        // batch at 1 s keeps the loop polling, in case one with events follows. With no batch at
        // all the loop runs its full 10 s.
        if (!events.isEmpty() || (batches > 0 && clock.elapsed() > 5000))
            break;
        QTest::qWait(20);
    }
    return events;
}

// An empty firstUrl means that nothing was played before the tested event. stateBefore is the
// player state expected by then: 0 for a player never used, 1 for a stopped one, 2 for one that is
// playing. ran lists the exact calls in order.
void TestAiVideo::playEvents_data()
{
    QTest::addColumn<QString>("firstUrl");
    QTest::addColumn<int>("stateBefore");
    QTest::addColumn<QString>("url");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<QStringList>("ran");

    QTest::newRow("first play, with a position")
        << QString() << 0 << "http://h/a.mp4" << qint64(12000) << QStringList{"play http://h/a.mp4", "seek 12000"};
    QTest::newRow("first play at 0") << QString() << 0 << "http://h/a.mp4" << qint64(0)
                                     << QStringList{"play http://h/a.mp4"};
    QTest::newRow("first play, negative position") << QString() << 0 << "http://h/a.mp4" << qint64(-40)
                                                   << QStringList{"play http://h/a.mp4"};
    QTest::newRow("same url: seek only") << "http://h/a.mp4" << 2 << "http://h/a.mp4" << qint64(9000)
                                         << QStringList{"seek 9000"};
    QTest::newRow("same url at 0: nothing") << "http://h/a.mp4" << 2 << "http://h/a.mp4" << qint64(0) << QStringList{};
    // Web paths are case-sensitive, so a.mp4 and A.mp4 are two videos, and a comparison that
    // ignored case would only seek in the wrong one.
    QTest::newRow("url differs only in case: a new video")
        << "http://h/a.mp4" << 2 << "http://h/A.mp4" << qint64(5000) << QStringList{"play http://h/A.mp4", "seek 5000"};
    QTest::newRow("new url: play, then seek")
        << "http://h/a.mp4" << 2 << "http://h/b.mp4" << qint64(7000) << QStringList{"play http://h/b.mp4", "seek 7000"};
    // Here the URL is the same, but the state is 1, so a seek alone would not bring the picture
    // back; the play has to come first.
    QTest::newRow("stopped player, same url: starts again")
        << "http://h/a.mp4" << 1 << "http://h/a.mp4" << qint64(3000) << QStringList{"play http://h/a.mp4", "seek 3000"};
    QTest::newRow("empty url: ignored") << QString() << 0 << QString() << qint64(3000) << QStringList{};
}

void TestAiVideo::playEvents()
{
    QFETCH(QString, firstUrl);
    QFETCH(int, stateBefore);
    QFETCH(QString, url);
    QFETCH(qint64, position);
    QFETCH(QStringList, ran);
    auto tile = seat();
    FakeInnerPlayer* fake = fakeOf(*tile);
    QVERIFY(fake);
    CYqYavPlayer* player = tile->aiPlayer();
    // The player covers the whole tile and stays hidden until something plays, so an idle player
    // does not hide the seat.
    QCOMPARE(fake->geometry, QRect(QPoint(0, 0), tile->size()));
    QVERIFY(!fake->visibleNow);
    if (!firstUrl.isEmpty()) {
        // Position 0 keeps the preparation free of a seek, leaving only the play to wait for.
        YqUserInfo first = aiEvent(firstUrl, 0);
        tile->handleAiVideoPlay(first);
        // Calls reach the back end later, from the players' worker, so the case polls for them.
        // The play has to be through before the list is cleared below, or it would be taken for a
        // result of the tested event.
        QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("play ") + firstUrl), 10000);
        if (stateBefore == 1) {
            // As after an error.
            player->stop();
            // The same holds for the stop: arriving after the clear, it would show up as an extra
            // call in the comparison.
            QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("stop")), 10000);
        }
    }
    QCOMPARE(player->playerState(), stateBefore);
    fake->calls.clear();
    YqUserInfo info = aiEvent(url, position);
    tile->handleAiVideoPlay(info);
    if (!ran.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(fake->calls.filter(QRegularExpression("^(play|seek|stop)")), ran, 10000);
    // Four passes of the 50 ms worker, enough for a surplus call to show up. For rows that expect
    // no calls this is the only wait, as an immediate comparison would pass before anything could
    // arrive.
    QTest::qWait(200);
    // The filter leaves out whatever else the fake records, so only plays, seeks and stops and
    // their order count.
    QCOMPARE(fake->calls.filter(QRegularExpression("^(play|seek|stop)")), ran);
    // The first play, and a start after a stop, show the player.
    QCOMPARE(fake->visibleNow, !url.isEmpty());
    // An ignored event must leave the player in its unused state, not merely without a picture.
    if (url.isEmpty())
        QCOMPARE(player->playerState(), 0);
    else
        QCOMPARE(player->url(), url);
    const QList<TrackerWire::Event> events = tracked();
    const QStringList ids = TrackerWire::eids(events);
    // Every event with a URL is reported, even one that only seeks: "same url: seek only" expects
    // 2, one for the preparing play and one for the tested event. A first play expects 1, the
    // empty URL 0.
    QCOMPARE(ids.count(QStringLiteral("ai_get_url")), url.isEmpty() ? 0 : 1 + (firstUrl.isEmpty() ? 0 : 1));
    if (!url.isEmpty()) {
        // The preparing play is reported under the same id, so the last entry is the one that
        // belongs to the tested event.
        const TrackerWire::Event& last = events.at(ids.lastIndexOf(QStringLiteral("ai_get_url")));
        QCOMPARE(last.params.value("play_address").toString(), url);
        QCOMPARE(last.params.value("user_id").toString(), QStringLiteral("stu-1"));
        QVERIFY(ids.contains(QStringLiteral("player_qtav_open")));
    }
}

void TestAiVideo::onlyWebAddressesPlay_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("played");
    QTest::newRow("a local file") << QStringLiteral("/etc/passwd") << false;
    // "FIFO" is a marker, replaced in the test by the path of a real FIFO, since the temporary
    // directory is known only at run time.
    QTest::newRow("a FIFO") << QStringLiteral("FIFO") << false;
    // The query is there to be looked for in the log: the refusal may be logged, but the word
    // "secret" must not appear in it.
    QTest::newRow("a file URL") << QStringLiteral("file:///etc/passwd?sig=secret") << false;
    QTest::newRow("a relative path") << QStringLiteral("../b.mp4") << false;
    QTest::newRow("an http clip") << QStringLiteral("http://h/b.mp4?sig=secret") << true;
}

// The room's per-user video address: a web address replaces the video playing; anything else is
// never handed to the player, logged once without its query, and the seat's video stops.
void TestAiVideo::onlyWebAddressesPlay()
{
    QFETCH(QString, url);
    QFETCH(bool, played);
    if (url == QLatin1String("FIFO")) {
        url = m_dir.filePath(QStringLiteral("fifo.mp4"));
        // mkfifo() fails when the path already exists.
        QFile::remove(url);
        // Opening a FIFO for reading normally blocks until a writer comes, and none ever does
        // here, so a player given this path could hang.
        QCOMPARE(::mkfifo(QFile::encodeName(url).constData(), 0600), 0);
    }
    auto tile = seat();
    FakeInnerPlayer* fake = fakeOf(*tile);
    QVERIFY(fake);
    // A video has to be playing first; otherwise a refused address would have nothing to stop or
    // hide.
    YqUserInfo first = aiEvent(QStringLiteral("http://h/a.mp4"), 0);
    tile->handleAiVideoPlay(first);
    QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("play http://h/a.mp4")), 10000);
    QVERIFY(fake->visibleNow);
    fake->calls.clear();
    // A message handler is a plain function pointer, so the lambda cannot capture a local list.
    // Being static, the list outlives the row and is cleared for each one.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        lines << m;
    });
    YqUserInfo info = aiEvent(url, 4000);
    tile->handleAiVideoPlay(info);
    // The handler is in place only during the call, so the refusal has to be logged within
    // handleAiVideoPlay() itself, not later by the worker.
    qInstallMessageHandler(previous);
    if (played)
        QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("play ") + url), 10000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("stop")), 10000);
    QTest::qWait(200);
    // For a refused address, no recorded call of any kind may contain it; the stop that is
    // expected carries no address.
    for (const QString& call : fake->calls)
        QVERIFY2(played || !call.contains(url), qPrintable(call));
    QCOMPARE(fake->visibleNow, played);
    // Other messages logged during the call are collected too, so the refusals are picked out by
    // their text before they are counted.
    const QStringList refusals = lines.filter(QStringLiteral("not an http or https address"));
    QCOMPARE(refusals.size(), played ? 0 : 1);
    for (const QString& line : refusals)
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
}

void TestAiVideo::switchAndSync()
{
    auto tile = seat(CCameraDisplayWidget::RoleLecturer);
    FakeInnerPlayer* fake = fakeOf(*tile);
    QVERIFY(fake);
    fake->calls.clear();
    // Nothing has been played on this seat yet. A sync still passes its seek on, and it must not
    // start a play by itself.
    YqUserInfo sync = aiEvent(QStringLiteral("http://h/a.mp4"), 4000);
    tile->handleAiVideoSync(sync);
    QTRY_COMPARE_WITH_TIMEOUT(fake->calls, QStringList{"seek 4000"}, 10000);
    // Three events that must do nothing: a sync at 0, a sync without a URL and a switch without
    // one. The list below must therefore still hold only the first seek.
    YqUserInfo syncAtZero = aiEvent(QStringLiteral("http://h/a.mp4"), 0);
    YqUserInfo syncNoUrl = aiEvent(QString(), 8000);
    tile->handleAiVideoSync(syncAtZero);
    tile->handleAiVideoSync(syncNoUrl);
    YqUserInfo switchNoUrl = aiEvent(QString(), 8000);
    tile->handleAiVideoSwitch(switchNoUrl);
    QTest::qWait(200);
    QCOMPARE(fake->calls, QStringList{"seek 4000"});

    // From here on the calls are filtered, because a switch that plays may also cause calls other
    // than play and seek.
    fake->calls.clear();
    YqUserInfo toB = aiEvent(QStringLiteral("http://h/b.mp4"), 6000);
    tile->handleAiVideoSwitch(toB);
    QTRY_COMPARE_WITH_TIMEOUT(fake->calls.filter(QRegularExpression("^(play|seek)")),
                              (QStringList{"play http://h/b.mp4", "seek 6000"}), 10000);
    QVERIFY(fake->visibleNow);
    // A switch to the video playing plays it again from its start, without a seek at 0.
    fake->calls.clear();
    YqUserInfo again = aiEvent(QStringLiteral("http://h/b.mp4"), 0);
    tile->handleAiVideoSwitch(again);
    QTRY_COMPARE_WITH_TIMEOUT(fake->calls.filter(QRegularExpression("^(play|seek)")),
                              QStringList{"play http://h/b.mp4"}, 10000);
    QVERIFY(trackedIds().contains(QStringLiteral("ai_switch_url")));
}

void TestAiVideo::manualStopBlocksEverything()
{
    auto tile = seat(CCameraDisplayWidget::RoleLecturer);
    FakeInnerPlayer* fake = fakeOf(*tile);
    YqUserInfo play = aiEvent(QStringLiteral("http://h/a.mp4"), 0);
    tile->handleAiVideoPlay(play);
    QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("play http://h/a.mp4")), 10000);
    tile->handleAiVideoManualStop();
    // The flag is set within the call, while the stop reaches the back end later and is polled
    // for.
    QVERIFY(tile->aiManualStopped);
    QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("stop")), 10000);
    QVERIFY(!fake->visibleNow);
    fake->calls.clear();
    // Another URL and a position above 0, so that each of the three events would leave a call
    // behind if it were let through.
    YqUserInfo other = aiEvent(QStringLiteral("http://h/b.mp4"), 5000);
    tile->handleAiVideoPlay(other);
    tile->handleAiVideoSwitch(other);
    tile->handleAiVideoSync(other);
    QTest::qWait(200);
    QCOMPARE(fake->calls, QStringList());
    // Frames still do not reach the picture in the lesson.
    const qint64 before = tile->lastImage().cacheKey();
    tile->setImage(QStringLiteral("stu-1"), frame());
    // A QImage's cache key changes when its contents are replaced, so an equal key shows that the
    // frame was dropped.
    QCOMPARE(tile->lastImage().cacheKey(), before);
    // Cleared by the classroom when the drill room closes: events play again.
    tile->aiManualStopped = false;
    // The very event refused above now plays and seeks, so the flag alone had been holding it
    // back.
    tile->handleAiVideoPlay(other);
    QTRY_COMPARE_WITH_TIMEOUT(fake->calls.filter(QRegularExpression("^(play|seek)")),
                              (QStringList{"play http://h/b.mp4", "seek 5000"}), 10000);
    QVERIFY(fake->visibleNow);
}

void TestAiVideo::playerErrorStopsAndReports()
{
    auto tile = seat();
    FakeInnerPlayer* fake = fakeOf(*tile);
    YqUserInfo play = aiEvent(QStringLiteral("http://h/a.mp4"), 0);
    tile->handleAiVideoPlay(play);
    QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("play http://h/a.mp4")), 10000);
    // Raises the error as the back end would, with a text that must reach the analytics event
    // unchanged.
    fake->emitError(QStringLiteral("decoder gave up"));
    // Checked without waiting: the seat stops the player while the error is being signalled, and
    // only the back end's own stop comes later.
    QCOMPARE(tile->aiPlayer()->playerState(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(fake->calls.contains(QStringLiteral("stop")), 10000);
    const QStringList sent = m_room.waitForSent(1);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().startsWith(QLatin1String("imitation_")), qPrintable(sent.first()));
    QVERIFY2(sent.first().contains(QLatin1String("[]")), qPrintable(sent.first()));
    const QList<TrackerWire::Event> events = tracked();
    const int at = TrackerWire::eids(events).indexOf(QStringLiteral("ai_play_error"));
    QVERIFY(at >= 0);
    QCOMPARE(events.at(at).params.value("cause").toString(), QStringLiteral("decoder gave up"));
    QCOMPARE(events.at(at).params.value("user_id").toString(), QStringLiteral("stu-1"));

    // The start is reported on the back end's signal alone; no new play event is needed before it.
    fake->emitStarted();
    QVERIFY(trackedIds().contains(QStringLiteral("ai_play_success")));
}

void TestAiVideo::liveInputDropsWhileTheVideoPlays()
{
    // No play event is sent in this case. An AI lesson in progress, on a seat that has a player,
    // is enough to drop live frames and volumes.
    auto tile = seat();
    tile->setImage(QStringLiteral("stu-1"), frame());
    tile->setAudioVolumeIndication(200);
    QVERIFY(tile->lastImage().isNull());
    QCOMPARE(tile->volume(), 0);
    // Out of the lesson the live picture is back.
    CYqYavCore::instance()->courseInfo.progress = YqLessonWords::afterLesson();
    tile->setImage(QStringLiteral("stu-1"), frame());
    tile->setAudioVolumeIndication(200);
    QVERIFY(!tile->lastImage().isNull());
    QCOMPARE(tile->volume(), 200);
    // The player's first picture arms the first-image notice.
    QSignalSpy notice(tile.get(), &CCameraDisplayWidget::sigFirstImageDisplay);
    fakeOf(*tile)->emitFirstFrame();
    // wait() counts only emissions made after it is called, so this also requires the notice to
    // come later from the event loop and not from inside emitFirstFrame().
    QVERIFY(notice.wait(10000));
    QCOMPARE(notice.first().at(1).toString(), QStringLiteral("stu-1"));
}

void TestAiVideo::switchedOffHasNoPlayer()
{
    // Set before the seat is made, so the seat is built without a player.
    CYqYavCore::instance()->appConfig.serverAppConfig.openAiPlayerMacV2 = false;
    auto tile = seat();
    QVERIFY(!tile->aiPlayer());
    YqUserInfo play = aiEvent(QStringLiteral("http://h/a.mp4"), 5000);
    // With no player, each of these calls has to return without touching one.
    tile->handleAiVideoPlay(play);
    tile->handleAiVideoSwitch(play);
    tile->handleAiVideoSync(play);
    tile->muteQtAvAudio(true);
    tile->handleAiVideoManualStop();
    tile->setImage(QStringLiteral("stu-1"), frame());
    QVERIFY(!tile->lastImage().isNull());
    QVERIFY(m_fakes.made.isEmpty());
    const QStringList ids = trackedIds();
    // Reported once in all, although a play, a switch and a sync event were handled.
    QCOMPARE(ids.count(QStringLiteral("ai_play_agora_cloud_player")), 1);
    QVERIFY(!ids.contains(QStringLiteral("ai_get_url")));
}

void TestAiVideo::notAnAiLessonHasNoPlayer()
{
    // Unlike the switched-off player, a lesson of another type must not even report that the video
    // is played elsewhere.
    CYqYavCore::instance()->courseInfo.playType = 0;
    auto tile = seat();
    QVERIFY(!tile->aiPlayer());
    tile->setImage(QStringLiteral("stu-1"), frame());
    QVERIFY(!tile->lastImage().isNull());
    QVERIFY(!trackedIds().contains(QStringLiteral("ai_play_agora_cloud_player")));
}

void TestAiVideo::kitBackEndPlaysAClip()
{
    // Has to come before seat(), or the seat's player would be built on a fake.
    m_fakes.uninstall();
    // Type 1 plays on the kit.
    CYqYavCore::instance()->appConfig.serverAppConfig.AiPlayerType = 1;
    auto tile = seat();
    QVERIFY(tile->aiPlayer());
    auto* kit = qobject_cast<CYqYavAgoraSdkPlayer*>(tile->aiPlayer()->innerPlayer());
    QVERIFY(kit);
    QVERIFY(kit->videoWidget());
    QCOMPARE(kit->videoWidget()->parentWidget(), tile.get());
    // The spies are connected before the play, so that a signal sent early is not missed.
    QSignalSpy first(tile->aiPlayer(), &CYqYavPlayer::sigYavPlayerShowFirstFrame);
    QSignalSpy started(tile->aiPlayer(), &CYqYavPlayer::sigYavPlayerStarted);
    QSignalSpy notice(tile.get(), &CCameraDisplayWidget::sigFirstImageDisplay);
    YqUserInfo play = aiEvent(m_http.url(QStringLiteral("/media/ai.mp4")), 0);
    tile->handleAiVideoPlay(play);
    QTRY_VERIFY_WITH_TIMEOUT(first.count() == 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 1, 30000);
    QVERIFY(kit->videoWidget()->isVisible());
    QCOMPARE(kit->videoWidget()->geometry(), QRect(QPoint(0, 0), tile->size()));
    // Armed by the first picture: it may have come while the start was awaited.
    QVERIFY(yqWaitForCount(notice, 1, 10000));
    // Another picture is no second first frame.
    QTest::qWait(300);
    // At 25 pictures a second, 300 ms bring about seven more, and the count must still be 1.
    QCOMPARE(first.count(), 1);
    // Saves a picture of the seat for viewing, only when the variable names a directory.
    if (!qEnvironmentVariableIsEmpty("YQ_SCREENSHOT_DIR"))
        QVERIFY(tile->grab().save(qEnvironmentVariable("YQ_SCREENSHOT_DIR") + QStringLiteral("/ai-seat.png")));
}

void TestAiVideo::kitBackEndFailsOnAMissingClip()
{
    m_fakes.uninstall();
    // Type 1 plays on the kit.
    CYqYavCore::instance()->appConfig.serverAppConfig.AiPlayerType = 1;
    auto tile = seat();
    QSignalSpy error(tile->aiPlayer(), &CYqYavPlayer::sigYavPlayerError);
    YqUserInfo play = aiEvent(m_http.url(QStringLiteral("/media/missing.mp4")), 0);
    tile->handleAiVideoPlay(play);
    // A back end may signal more than one error for a clip, so the count is not fixed. The timeout
    // is long because a real player and a real request are involved.
    QTRY_VERIFY_WITH_TIMEOUT(error.count() >= 1, 30000);
    // The same end as with an error raised by the fake: stopped, the room asked, the error
    // reported.
    QCOMPARE(tile->aiPlayer()->playerState(), 1);
    QVERIFY(!m_room.waitForSent(1).isEmpty());
    QVERIFY(trackedIds().contains(QStringLiteral("ai_play_error")));
}

namespace {

// The kit's recorded calls are texts such as "open(" followed by the address; rfind() with
// position 0 tests only the beginning of each text.
QStringList kitOpens()
{
    QStringList opens;
    for (const std::string& call : YqMediaKit::calls())
        if (call.rfind("open(", 0) == 0)
            opens << QString::fromStdString(call);
    return opens;
}

// Where the seat's real back end plays now (ms); -1 when it cannot tell.
qint64 playingAt(CYqYavPlayer* player)
{
    if (auto* kit = qobject_cast<CYqYavAgoraSdkPlayer*>(player->innerPlayer())) {
        qint64 position = -1;
        // A missing widget and a failed read both give -1, which the polling caller takes as "not
        // there yet".
        return kit->videoWidget() && kit->videoWidget()->getPlayPosition(position) ? position : -1;
    }
    if (auto* qtav = qobject_cast<CYqYavQtAVPlayer*>(player->innerPlayer()))
        return qtav->avPlayer() ? qtav->avPlayer()->mPosition.load() : -1;
    // Reached for any other back end, such as a fake.
    return -1;
}

} // namespace

void TestAiVideo::switchPlaysOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("played");
    QTest::newRow("a local file") << QStringLiteral("/etc/passwd") << false;
    QTest::newRow("a FIFO") << QStringLiteral("FIFO") << false;
    QTest::newRow("a file URL") << QStringLiteral("file:///etc/passwd?sig=secret") << false;
    // A marker again: the local server's address is known only at run time, so the test puts the
    // real URL in its place.
    QTest::newRow("a web clip") << QStringLiteral("WEB") << true;
}

// Previously the room's switch event handed any address to the player, a local path or a FIFO
// included. Now it follows the play event's rule: a web address plays; anything else never
// reaches the player, is logged once without its query, and the seat's video stops.
void TestAiVideo::switchPlaysOnlyWebAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, played);
    if (url == QLatin1String("FIFO")) {
        url = m_dir.filePath(QStringLiteral("switch-fifo.mp4"));
        QFile::remove(url);
        QCOMPARE(::mkfifo(QFile::encodeName(url).constData(), 0600), 0);
    } else if (url == QLatin1String("WEB")) {
        // The query must reach the kit together with the address, yet stay out of the log.
        url = m_http.url(QStringLiteral("/media/long.mp4")) + QStringLiteral("?sig=secret");
    }
    m_fakes.uninstall();
    CYqYavCore::instance()->appConfig.serverAppConfig.AiPlayerType = 1;
    auto tile = seat(CCameraDisplayWidget::RoleLecturer);
    auto* kit = qobject_cast<CYqYavAgoraSdkPlayer*>(tile->aiPlayer()->innerPlayer());
    QVERIFY(kit);
    QSignalSpy first(tile->aiPlayer(), &CYqYavPlayer::sigYavPlayerShowFirstFrame);
    YqUserInfo play = aiEvent(m_http.url(QStringLiteral("/media/ai.mp4")), 0);
    tile->handleAiVideoPlay(play);
    // The first clip has to be showing before the kit's calls are cleared; its own open would
    // otherwise be counted as the switch's.
    QTRY_VERIFY_WITH_TIMEOUT(first.count() == 1, 30000);
    QVERIFY(kit->videoWidget()->isVisible());
    YqMediaKit::clearCalls();
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        lines << m;
    });
    YqUserInfo to = aiEvent(url, 4000);
    tile->handleAiVideoSwitch(to);
    qInstallMessageHandler(previous);
    if (played) {
        QTRY_VERIFY_WITH_TIMEOUT(kitOpens().size() == 1, 10000);
        QVERIFY2(kitOpens().first().startsWith(QStringLiteral("open(") + url), qPrintable(kitOpens().first()));
        // Each newly opened video has a first picture of its own, so the count goes from 1 to 2.
        QTRY_VERIFY_WITH_TIMEOUT(first.count() == 2, 30000);
        QVERIFY(kit->videoWidget()->isVisible());
        QVERIFY(trackedIds().contains(QStringLiteral("ai_switch_url")));
    } else {
        // The video playing stops and the seat's player hides.
        QTRY_COMPARE_WITH_TIMEOUT(kit->videoWidget()->getSdkPlayerState(), 6, 10000);
        QVERIFY(!kit->videoWidget()->isVisible());
        // Leaves time for a late open before the list is expected to be empty.
        QTest::qWait(300);
        QCOMPARE(kitOpens(), QStringList());
        // Only a switch that is carried out is reported; a refused one leaves no such event.
        QVERIFY(!trackedIds().contains(QStringLiteral("ai_switch_url")));
    }
    const QStringList refusals = lines.filter(QStringLiteral("not an http or https address"));
    QCOMPARE(refusals.size(), played ? 0 : 1);
    for (const QString& line : refusals)
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
}

// The number goes into AiPlayerType, so the same steps run on both real back ends.
void TestAiVideo::syncRightAfterThePlayKeepsThePlay_data()
{
    QTest::addColumn<int>("playerType");
    QTest::newRow("the QtAV back end") << 0;
    QTest::newRow("the media-player kit") << 1;
}

// Previously a sync event that came before the players' worker had passed the play event's
// play dropped it together with its seek: nothing played and the seat stayed black until the
// room named another address.
void TestAiVideo::syncRightAfterThePlayKeepsThePlay()
{
    QFETCH(int, playerType);
    m_fakes.uninstall();
    CYqYavCore::instance()->appConfig.serverAppConfig.AiPlayerType = playerType;
    auto tile = seat(CCameraDisplayWidget::RoleLecturer);
    CYqYavPlayer* player = tile->aiPlayer();
    QVERIFY(player);
    QSignalSpy first(player, &CYqYavPlayer::sigYavPlayerShowFirstFrame);
    const QString url = m_http.url(QStringLiteral("/media/long.mp4"));
    // Two positions far apart, so that the place where the video plays tells which of them was
    // applied.
    YqUserInfo play = aiEvent(url, 3000);
    YqUserInfo sync = aiEvent(url, 9000);
    // The two events in one turn of the GUI thread: the worker passes every 50 ms.
    tile->handleAiVideoPlay(play);
    // No event loop runs between the two calls. The sync therefore finds the play still waiting
    // for the worker, and has to replace its 3000 by 9000 without dropping the play.
    tile->handleAiVideoSync(sync);
    QTRY_VERIFY_WITH_TIMEOUT(first.count() == 1, 30000);
    // The latest position is applied; the earlier one is not.
    QTRY_VERIFY2_WITH_TIMEOUT(playingAt(player) >= 8000,
                              qPrintable(QStringLiteral("playing at %1 ms").arg(playingAt(player))), 20000);
    // The position alone does not prove it: playing on from 3000 also passes 8000 after 5 s, well
    // within the 20 s allowed. So the seeks themselves are checked as well.
    if (playerType == 1) {
        QVERIFY(!YqMediaKit::calls().empty());
        QStringList seeks;
        for (const std::string& call : YqMediaKit::calls())
            if (call.rfind("seek(", 0) == 0)
                seeks << QString::fromStdString(call);
        // A seek to 3000, whether before or after this one, would make the lists differ.
        QCOMPARE(seeks, QStringList{QStringLiteral("seek(9000)")});
    } else {
        // One seek was made, and it brought the video where it plays now.
        auto* qtav = qobject_cast<CYqYavQtAVPlayer*>(player->innerPlayer());
        QVERIFY(qtav);
        // Two seeks would mean that the play event's position had been applied as well.
        QCOMPARE(qtav->seekCount(), 1);
    }
    if (!qEnvironmentVariableIsEmpty("YQ_SCREENSHOT_DIR"))
        QVERIFY(tile->grab().save(qEnvironmentVariable("YQ_SCREENSHOT_DIR")
                                  + QStringLiteral("/ai-seat-after-sync-%1.png").arg(playerType)));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAiVideo)
#include "tst_aivideo.moc"
