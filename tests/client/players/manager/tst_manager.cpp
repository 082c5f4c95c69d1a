// The courseware player manager. Its tables on their own (the media kind, the start position,
// sizes, the audio bar's place, resource items against courseware items, a replaced video); a
// student's classroom video driven by a teacher's requests, sent by a second room client and
// relayed by the scripted room server (open, refresh, pause, resume, adjust, close); and a
// teacher's open and closes as that server records them, the close notice 500 ms late.
#include "CAudioPlayerWidget.h"
#include "CLimitMovePosWidget.h"
#include "CMediaPlayerManager.h"
#include "CMicroVideoPlayerWidget.h"
#include "CSocketControl.h"
#include "CVideoPlayerWidget.h"
#include "CYqYavCore.h"
#include "PlayerRoom.h"
#include "PlayerTestSupport.h"
#include "WireWaits.h"
#include "YqMediaKit.h"
#include "sio_client.h"
#include "sio_peer.h"

#include "logcapture/YqLogCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace PlayerTest;

namespace {

// QRect edges are inclusive: right() is 1379 and bottom() is 799, not 1380 and 800. The expected
// places below depend on this.
const QRect kCourseware(100, 80, 1280, 720);

// Builds an item with no geometry and no progress set. Kind 0 leaves the choice between audio and
// video to the address.
MediaInfo media(const QString& id, const QString& url, int kind = 0)
{
    MediaInfo info;
    info.mediaId = id;
    info.mediaUrl = url;
    info.mediaName = QStringLiteral("Media ") + id;
    info.mediaKind = kind;
    return info;
}

// A window's pos() is already in screen coordinates, while a child's is relative to its parent and
// has to be mapped through it. Both cases occur, since players can be either.
QPoint globalTopLeft(const QWidget* w)
{
    return w->isWindow() || !w->parentWidget() ? w->pos() : w->parentWidget()->mapToGlobal(w->pos());
}

// Filters the kit's recorded calls by their opening text and keeps their order. A full call such
// as "seek(5000)" works as a prefix too, which lets a test count one exact seek.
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

} // namespace

// The manager, the socket control and the core are singletons, so their state carries over from
// one test to the next. init and cleanup therefore reset role, players, kit calls and the report
// mark around every test.
class TestManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void mediaKinds_data();
    void mediaKinds();
    void startPosition_data();
    void startPosition();
    void classroomVideoSizes_data();
    void classroomVideoSizes();
    void audioBarPlace_data();
    void audioBarPlace();
    void lobbyAudioOnlyForATeacher();
    void courseMediaDoesNotDisplaceAResource();
    void replacedVideoKeepsItsPlaceAndTellsNobody();
    void absurdGeometryStaysInside();
    void studentFollowsTheTeacher();
    void teacherRequestsAndTheCloseNotice();
    void microPlayerCoversTheArea();
    void roomAddressesPlayOnlyOverTheWeb_data();
    void roomAddressesPlayOnlyOverTheWeb();
    void roomAudioPlaysOnlyOverTheWeb_data();
    void roomAudioPlaysOnlyOverTheWeb();

private:
    // Takes effect at once for whatever is opened next; players already open are not touched here.
    void setRole(const QString& role, const QString& phase = QStringLiteral("IN_LESSON"));
    QVector<QJsonObject> requests(const QString& name);
    // The second client (the teacher) sends `name` with `args`; the server spreads it as the
    // room would.
    void teacherSends(const QString& name, const QJsonObject& args);

    sio_peers::NodePeer m_server;
    sio::client m_teacher;
    // Index of the first server report that belongs to the current step. requests() ignores
    // everything before it, so moving it forward restarts the count without clearing the server's
    // record.
    size_t m_seen = 0;
    // Parent window of the classroom players. It is created after the signal handler is connected,
    // which works because the handler reads it when a signal arrives.
    QWidget* m_window = nullptr;
    QTemporaryDir m_dir;
    YqTestHttpServer m_http;
    QString m_clip;
};

// The clip and its web server come first, then the room, then the teacher's client, which needs
// the room server's address. A failure at any step ends the set-up with the helper's own message.
void TestManager::initTestCase()
{
    // A queued signal looks up its argument types by the name they are spelled with, so int64_t
    // must be registered under exactly that name.
    qRegisterMetaType<int64_t>("int64_t");
    QVERIFY(m_dir.isValid());
    QString error;
    const QString clip = YqTestMedia::makeVideo(m_dir.path(), "clip.mp4", "320x240", 25, "yuv420p", 8.0, true, &error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));
    QVERIFY(m_http.start());
    const QByteArray data = YqTestMedia::readFile(clip);
    // The bytes are captured by value because the handler is called long after this function has
    // returned. Answering byte ranges lets the player seek without reading the clip from the
    // start.
    m_http.setHandler(QStringLiteral("/media/clip.mp4"), [data](const YqTestHttpServer::RecordedRequest& request) {
        return YqTestHttpServer::byteRange(data, "video/mp4", request);
    });
    m_clip = m_http.url(QStringLiteral("/media/clip.mp4"));

    QString why;
    QVERIFY2(openRoom(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), QStringLiteral("s1"), &why), qPrintable(why));
    QVERIFY2(reqtest::connectSecondClient(m_teacher, m_server.url()), "the teacher's room client did not connect");

    // The classroom's media handling, as the window does it.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
            [this](int code, QString, int, void* payload) {
                // The payload is cast to MediaInfo further down, so signals with other codes must
                // leave before that. Codes 99 to 104 are the media ones handled here.
                if (code < 99 || code > 104)
                    return;
                // The handler owns the payload and frees it when it returns, so the manager's
                // calls get a pointer that is good for the length of the call.
                std::unique_ptr<MediaInfo> info(static_cast<MediaInfo*>(payload));
                CMediaPlayerManager* players = CMediaPlayerManager::instance();
                switch (code) {
                // The final false opens the video without announcing it to the room, as the room
                // asked for it. The refresh follows the open because it needs a player to act on.
                case 99:
                    players->openMediaInClassRoomRes(info.get(), kCourseware, m_window, false);
                    players->syncRefreshMediaProgress(info.get(), true);
                    break;
                case 100: players->refreshMediaProgress(info.get()); break;
                case 101: players->pauseMedia(info.get()); break;
                case 102: players->resumeMedia(info.get()); break;
                case 103: players->adjustMediaPosition(info.get()); break;
                case 104: players->closeMedia(info.get()); break;
                }
            });
    m_window = new QWidget;
    m_window->setGeometry(0, 0, 1500, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Players go before the window they sit in, and the close timer is stopped so that no late notice
// fires while the connections come down. Both clients leave before the server stops.
void TestManager::cleanupTestCase()
{
    CMediaPlayerManager::instance()->closeMediaAndSync();
    CMediaPlayerManager::instance()->closeMicroVideoInClassRoom();
    CMediaPlayerManager::instance()->stopLaterSendCloseTimer();
    delete m_window;
    m_teacher.sync_close();
    CSocketControl::instance()->quit(11);
    m_server.stop();
    m_http.stop();
}

// Starts each test as a teacher before the lesson, with no kit calls recorded and with the reports
// of earlier tests behind the mark. Tests that need a running lesson or a student set that
// themselves.
void TestManager::init()
{
    setRole(QStringLiteral("TEACHER"), QStringLiteral("PRE_LESSON"));
    YqMediaKit::clearCalls();
    m_seen = m_server.reports().size();
}

// Leaves the lesson first, then closes all kinds of player, and stops the timer last because a
// close can start it.
void TestManager::cleanup()
{
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    setRole(QStringLiteral("TEACHER"), QStringLiteral("PRE_LESSON"));
    players->closeMediaAndSync();
    players->closeMediaOutClassRoom();
    players->closeMicroVideoInClassRoom();
    players->stopLaterSendCloseTimer();
    QTest::qWait(50);
    // Carries out pending deleteLater calls now, so that no widget of this test is destroyed in
    // the middle of the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The role is kept in two places, and both are written so that code reading either one sees the
// same value.
void TestManager::setRole(const QString& role, const QString& phase)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.role = role;
    core->courseInfo.progress = phase;
}

// Returns the requests of that name the server has recorded since m_seen, oldest first. It works
// on a copy of the reports and can be polled from waitUntil while more arrive.
QVector<QJsonObject> TestManager::requests(const QString& name)
{
    QVector<QJsonObject> out;
    const std::vector<QJsonObject> reports = m_server.reports();
    for (size_t i = m_seen; i < reports.size(); ++i)
        if (reports[i].value("event").toString() == QLatin1String("request") && reports[i].value("name").toString() == name)
            out << reports[i];
    return out;
}

// Tells the server what to relay, sends the event from the teacher's client, then waits until the
// server has reported it. The student's side may still be handling it on return, so callers wait
// for its effect. A failed check here returns from this helper alone; the calling test is marked
// failed but runs on.
void TestManager::teacherSends(const QString& name, const QJsonObject& args)
{
    const QByteArray json = QJsonDocument(QJsonArray{args}).toJson(QJsonDocument::Compact);
    // Passing both values to one arg() call replaces the markers in a single pass, so a percent
    // sign followed by a digit inside the JSON is left as it is. Chained calls would substitute
    // into it.
    QVERIFY(reqtest::scriptServer(m_server, QStringLiteral("relay %1 %1 %2").arg(name, QString::fromUtf8(json))));
    // Taken before the emit, so the report cannot slip in ahead of the mark, and an earlier event
    // of the same name is not mistaken for this one.
    const size_t before = m_server.reports().size();
    sio::message::ptr object = sio::object_message::create();
    for (auto it = args.begin(); it != args.end(); ++it) {
        // JSON has one number type but the wire has two: 2000 goes out as an integer and 12.5 as a
        // double. Whatever is neither a boolean nor a number is sent through toString(), so a
        // nested object or array would become an empty string.
        const QJsonValue v = it.value();
        sio::message::ptr value;
        if (v.isBool())
            value = sio::bool_message::create(v.toBool());
        else if (v.isDouble())
            value = v.toDouble() == std::floor(v.toDouble()) ? sio::int_message::create(qint64(v.toDouble()))
                                                             : sio::double_message::create(v.toDouble());
        else
            value = sio::string_message::create(v.toString().toStdString());
        object->get_map()[it.key().toStdString()] = value;
    }
    m_teacher.socket()->emit(name.toStdString(), sio::message::list(object));
    // The relayed event is reported under its own name, unlike the client's requests, which are
    // reported as "request" and counted by requests(). On a timeout the last report is printed.
    QVERIFY2(waitUntil([this, before, name] {
                const std::vector<QJsonObject> reports = m_server.reports();
                for (size_t i = before; i < reports.size(); ++i)
                    if (reports[i].value("event").toString() == name
                        && reports[i].value("name").toString() == name)
                        return true;
                return false;
            }, 10000), qPrintable(QJsonDocument(m_server.reports().back()).toJson(QJsonDocument::Compact)));
}

// With kind 0 the address must end in exactly ".mp4" to be a video, so upper case or a query makes
// it audio. A stated kind wins over the address: 2 is video, and 1 or the unknown 7 is audio.
void TestManager::mediaKinds_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("audio");
    QTest::newRow("mp4") << "http://127.0.0.1:9/a.mp4" << 0 << false;
    QTest::newRow("upper-case MP4") << "http://127.0.0.1:9/a.MP4" << 0 << true;
    QTest::newRow("mov") << "http://127.0.0.1:9/a.mov" << 0 << true;
    QTest::newRow("mp3") << "http://127.0.0.1:9/a.mp3" << 0 << true;
    QTest::newRow("mp4 with a query") << "http://127.0.0.1:9/a.mp4?x=1" << 0 << true;
    QTest::newRow("stated video") << "http://127.0.0.1:9/a.mp3" << 2 << false;
    QTest::newRow("stated audio") << "http://127.0.0.1:9/a.mp4" << 1 << true;
    QTest::newRow("unknown kind") << "http://127.0.0.1:9/a.mp4" << 7 << true;
}

void TestManager::mediaKinds()
{
    QFETCH(QString, url);
    QFETCH(int, kind);
    QFETCH(bool, audio);
    MediaInfo info = media(QStringLiteral("k1"), url, kind);
    QCOMPARE(CMediaPlayerManager::isAudioType(&info), audio);
    // A missing item counts as audio, so callers that ask before checking for null do not end up
    // in the video branch.
    QVERIFY(CMediaPlayerManager::isAudioType(static_cast<const MediaInfo*>(nullptr)));
    // On a student's client an audio item opens nothing; a video the picture alone.
    setRole(QStringLiteral("STUDENT"));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    players->openMediaInClassRoom(&info, kCourseware, m_window);
    QCOMPARE(players->classRoomAudioPlayer() != nullptr, false);
    QCOMPARE(players->classRoomVideoPlayer() != nullptr, !audio);
    if (!audio) {
        // The manager hands out the plain video type, and the drag band belongs to the derived
        // one, so the cast also proves that the movable player was opened.
        auto* movable = dynamic_cast<CLimitMovePosWidget<CVideoPlayerWidget>*>(players->classRoomVideoPlayer());
        QVERIFY(movable);
        // No drag band and no close button: a student can neither move nor close the teacher's
        // video. isVisibleTo asks about the button's own state relative to the player, so the
        // answer does not depend on the player being on screen.
        QCOMPARE(movable->moveAreaHeight(), 0);
        QVERIFY(!players->classRoomVideoPlayer()->findChild<QWidget*>(QStringLiteral("close_button"))->isVisibleTo(movable));
    }
    // On a teacher's: the audio bar on the mixing back end.
    setRole(QStringLiteral("TEACHER"));
    // The same item is opened again without a close in between. For a video the audio slot must
    // stay empty; for audio the bar appears now although the student's attempt gave none.
    players->openMediaInClassRoom(&info, kCourseware, m_window);
    QCOMPARE(players->classRoomAudioPlayer() != nullptr, audio);
    if (audio)
        QVERIFY(players->classRoomAudioPlayer()->isMediaPlayerRtc());
}

// Milliseconds win when they are positive, otherwise the seconds are multiplied by 1000, and the
// result does not go below 0. So 12 s with 12345 ms starts at 12345, 3 s with -5 ms at 3000, and
// -4 s at 0.
void TestManager::startPosition_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("millis");
    QTest::addColumn<qint64>("start");
    QTest::newRow("milliseconds") << qint64(12) << qint64(12345) << qint64(12345);
    QTest::newRow("seconds only") << qint64(12) << qint64(0) << qint64(12000);
    QTest::newRow("negative milliseconds") << qint64(3) << qint64(-5) << qint64(3000);
    QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("negative seconds") << qint64(-4) << qint64(0) << qint64(0);
}

void TestManager::startPosition()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, millis);
    QFETCH(qint64, start);
    MediaInfo info;
    info.mediaProgress = seconds;
    info.mediaProgressMillis = millis;
    QCOMPARE(CMediaPlayerManager::startPosition(info), start);
}

// 640x448 stays as it is where it fits. The narrow and low results take the courseware's
// proportions, with fractions dropped: 600 * 448 / 720 gives 373, and 1280 * 224 / 400 gives 716.
// A very low or empty area ends at 160x90 rather than at nothing.
void TestManager::classroomVideoSizes_data()
{
    QTest::addColumn<QRect>("courseware");
    QTest::addColumn<QSize>("size");
    QTest::newRow("large") << QRect(0, 0, 1280, 720) << QSize(640, 448);
    QTest::newRow("narrow") << QRect(0, 0, 600, 720) << QSize(373, 448);
    QTest::newRow("low") << QRect(0, 0, 1280, 400) << QSize(716, 224);
    QTest::newRow("80 pixels high") << QRect(0, 0, 1280, 80) << QSize(160, 90);
    QTest::newRow("no height") << QRect(0, 0, 1280, 0) << QSize(160, 90);
}

void TestManager::classroomVideoSizes()
{
    QFETCH(QRect, courseware);
    QFETCH(QSize, size);
    // Checks the calculation by itself first, then that a player opened in the same area really
    // gets that size.
    QCOMPARE(CMediaPlayerManager::fittedNormalSize(QSize(640, 448), courseware), size);
    MediaInfo info = media(QStringLiteral("v1"), QStringLiteral("http://127.0.0.1:9/v.mp4"));
    CMediaPlayerManager::instance()->openMediaInClassRoom(&info, courseware, m_window);
    QVERIFY(CMediaPlayerManager::instance()->classRoomVideoPlayer());
    QCOMPARE(CMediaPlayerManager::instance()->classRoomVideoPlayer()->normalSize(), size);
}

// left and top are percentages of the courseware area: 25 of 1280 is 320 and 50 of 720 is 360, so
// the bar lands at (420, 440). Both at 0 mean no place was given, and the bar goes near the lower
// left corner at (110, 693). Out-of-range values are held between 0 and 100 percent.
void TestManager::audioBarPlace_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("no geometry") << 0.0 << 0.0 << QPoint(kCourseware.left() + 10, kCourseware.bottom() - 106);
    QTest::newRow("a quarter in, half down") << 25.0 << 50.0 << QPoint(kCourseware.left() + 320, kCourseware.top() + 360);
    QTest::newRow("absurd") << 1.0e12 << -40.0 << QPoint(kCourseware.left() + 1280, kCourseware.top());
}

void TestManager::audioBarPlace()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(QPoint, place);
    MediaInfo info = media(QStringLiteral("a1"), QStringLiteral("http://127.0.0.1:9/m/song.mp3"));
    info.left = left;
    info.top = top;
    CMediaPlayerManager::instance()->openMediaInClassRoom(&info, kCourseware, m_window);
    CAudioPlayerWidget* bar = CMediaPlayerManager::instance()->classRoomAudioPlayer();
    QVERIFY(bar);
    // The bar is a child of the window, so its own pos() is not a screen position and the
    // comparison goes through globalTopLeft.
    QVERIFY(!bar->isWindow());
    QCOMPARE(globalTopLeft(bar), place);
    QCOMPARE(bar->mediaId(), QStringLiteral("a1"));
    // Opened paused on the mixing back end: nothing plays into the room yet.
    QVERIFY(bar->isWaitingForPlay());
}

// Outside the classroom the audio bar opens for a teacher alone and plays on the ordinary back
// end, not the mixing one. It is centred in the lobby below a 60-pixel strip and has to follow the
// lobby when that moves.
void TestManager::lobbyAudioOnlyForATeacher()
{
    QWidget lobby;
    lobby.setGeometry(50, 50, 1200, 800);
    lobby.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lobby));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    MediaInfo info = media(QStringLiteral("a2"), QStringLiteral("http://127.0.0.1:9/m/song.mp3"));
    const QRect rect(lobby.mapToGlobal(QPoint(0, 0)), lobby.size());
    setRole(QStringLiteral("STUDENT"));
    players->openMediaOutClassRoom(&info, QPoint(0, 60), rect, &lobby);
    QVERIFY(!players->playerWindow());
    setRole(QStringLiteral("TEACHER"));
    players->openMediaOutClassRoom(&info, QPoint(0, 60), rect, &lobby);
    CAudioPlayerWidget* bar = players->lobbyAudioPlayer();
    QVERIFY(bar);
    QCOMPARE(players->playerWindow(), static_cast<QWidget*>(bar));
    QVERIFY(!bar->isMediaPlayerRtc());
    // The offset of 60 passed at opening is taken off the top of the lobby, which leaves 1200x740
    // to centre in. The bar is expected at (1199 - 439) / 2 = 380 across and (739 - 95) / 2 = 322
    // down from there.
    const QRect limit(rect.left(), rect.top() + 60, rect.width(), rect.height() - 60);
    QCOMPARE(globalTopLeft(bar), QPoint(limit.left() + (limit.right() - limit.left() - 439) / 2,
                                        limit.top() + (limit.bottom() - limit.top() - 95) / 2));
    // The lobby moves: the bar is centred again.
    lobby.move(150, 90);
    const QRect moved(lobby.mapToGlobal(QPoint(0, 0)), lobby.size());
    // Only the new lobby rectangle is passed; the manager has to remember the 60-pixel offset from
    // the opening and apply it again.
    players->yavwebViewChangeRect(moved);
    const QRect movedLimit(moved.left(), moved.top() + 60, moved.width(), moved.height() - 60);
    QCOMPARE(globalTopLeft(bar), QPoint(movedLimit.left() + (movedLimit.right() - bar->frameGeometry().width() - movedLimit.left() + 1) / 2,
                                        movedLimit.top() + (movedLimit.bottom() - bar->frameGeometry().height() - movedLimit.top() + 1) / 2));
    // A QPointer turns null when its widget is destroyed. The manager forgets the bar at once but
    // the widget goes later, from the event loop, so the last check has to retry.
    QPointer<CAudioPlayerWidget> guard(bar);
    players->closeMediaOutClassRoom();
    QVERIFY(!players->playerWindow());
    QTRY_VERIFY(guard.isNull());
}

// Resource items and the courseware page's own items share the same player slots. A resource holds
// its slot against the page's ordinary open and close, and gives way to the forced open.
void TestManager::courseMediaDoesNotDisplaceAResource()
{
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    MediaInfo resource = media(QStringLiteral("31"), QStringLiteral("http://127.0.0.1:9/res.mp4"));
    MediaInfo course = media(QStringLiteral("page-1"), QStringLiteral("http://127.0.0.1:9/page.mp4"));
    // Opening through the Res call is what marks the slot as a resource; the ids and addresses
    // play no part in it.
    players->openMediaInClassRoomRes(&resource, kCourseware, m_window, false);
    QVERIFY(players->isVideoResource());
    players->openMediaInClassRoomYql(&course, kCourseware, m_window);
    QCOMPARE(players->classRoomVideoPlayer()->mediaId(), QStringLiteral("31"));
    // Audio of the page is another slot.
    MediaInfo song = media(QStringLiteral("page-2"), QStringLiteral("http://127.0.0.1:9/m/song.mp3"));
    players->openMediaInClassRoomYql(&song, kCourseware, m_window);
    QVERIFY(players->classRoomAudioPlayer());
    QVERIFY(!players->isAudioResource());
    // The page closing its media leaves the resource video.
    players->closeYqlMediaInClassRoom();
    QVERIFY(!players->classRoomAudioPlayer());
    QCOMPARE(players->classRoomVideoPlayer()->mediaId(), QStringLiteral("31"));
    // Forced, it replaces it and is no resource.
    players->openMediaInClassRoomYqlWidthForce(&course, kCourseware, m_window);
    QCOMPARE(players->classRoomVideoPlayer()->mediaId(), QStringLiteral("page-1"));
    QVERIFY(!players->isVideoResource());
    // Now that the forced open has cleared the resource mark, the same close call empties the
    // video slot as well.
    players->closeYqlMediaInClassRoom();
    QVERIFY(!players->classRoomVideoPlayer());
}

// When one video takes the place of another, the new player appears where the old one had been
// moved to, and the room gets no close for the old one, since the video area never became free.
void TestManager::replacedVideoKeepsItsPlaceAndTellsNobody()
{
    setRole(QStringLiteral("TEACHER"), QStringLiteral("IN_LESSON"));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    MediaInfo first = media(QStringLiteral("41"), QStringLiteral("http://127.0.0.1:9/one.mp4"));
    players->openMediaInClassRoomRes(&first, kCourseware, m_window, true);
    // The open must have reached the server before the replacement; this also shows that the
    // connection is working, so the count of 0 closes at the end means something.
    QVERIFY(waitUntil([this] { return requests("open_media").size() == 1; }, 10000));
    CVideoPlayerWidget* player = players->classRoomVideoPlayer();
    QPointer<CVideoPlayerWidget> old(player);
    // Moved away from the place a new player would get by default, so that the position compared
    // below can come from the old player alone.
    player->moveAdjustMediaPosition(QPoint(kCourseware.left() + 50, kCourseware.top() + 40), false);
    const QPoint place = globalTopLeft(player);
    MediaInfo second = media(QStringLiteral("42"), QStringLiteral("http://127.0.0.1:9/two.mp4"));
    players->openMediaInClassRoom(&second, kCourseware, m_window);
    QVERIFY(players->classRoomVideoPlayer() != old.data());
    QCOMPARE(globalTopLeft(players->classRoomVideoPlayer()), place);
    QVERIFY(!second.fullScreen);
    QTRY_VERIFY(old.isNull());
    // A close notice goes out 500 ms after the close. Waiting 900 ms gives a wrongly sent one time
    // to reach the server before the count.
    QTest::qWait(900);
    QCOMPARE(requests("close_media").size(), 0);
}

// Every comparison with NaN is false, so a plain range check can let it through, and 1.0e300 does
// not fit an int. The player must still come out with a positive size and lie wholly within its
// limits.
void TestManager::absurdGeometryStaysInside()
{
    setRole(QStringLiteral("STUDENT"));
    MediaInfo info = media(QStringLiteral("51"), QStringLiteral("http://127.0.0.1:9/v.mp4"));
    info.left = std::nan("");
    info.top = 1.0e300;
    info.width = -50;
    info.height = 1.0e9;
    CMediaPlayerManager::instance()->openMediaInClassRoom(&info, kCourseware, m_window);
    CVideoPlayerWidget* player = CMediaPlayerManager::instance()->classRoomVideoPlayer();
    QVERIFY(player);
    const QRect limit = player->maxRect();
    QVERIFY2(limit.contains(QRect(globalTopLeft(player), player->size())),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(globalTopLeft(player).x()).arg(globalTopLeft(player).y()).arg(player->width()).arg(player->height())));
    QVERIFY(player->width() > 0 && player->height() > 0);
}

// Walks one video through a lesson from the student's side: open, pause, refresh, resume, a
// refresh that needs no seek, full screen and close. Each request passes from the teacher's client
// through the server to the handler set up in initTestCase.
void TestManager::studentFollowsTheTeacher()
{
    setRole(QStringLiteral("STUDENT"));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    // Geometry is in percent of the player's limits, so left 10 and top 10 put the video one tenth
    // in and one tenth down. Progress is sent in both units, and the milliseconds are the ones
    // used.
    QJsonObject open{{"mediaId", "61"}, {"mediaUrl", m_clip}, {"mediaName", "Clip"}, {"left", 10}, {"top", 10},
                     {"width", 50}, {"height", 50}, {"fullScreen", false}, {"paused", false},
                     {"mediaProgress", 2}, {"mediaProgressMillis", 2000}};
    teacherSends(QStringLiteral("open_media"), open);
    QVERIFY(waitUntil([players] { return players->classRoomVideoPlayer() != nullptr; }, 10000));
    CVideoPlayerWidget* player = players->classRoomVideoPlayer();
    QCOMPARE(player->mediaId(), QStringLiteral("61"));
    const QRect limit = player->maxRect();
    QCOMPARE(globalTopLeft(player), QPoint(limit.left() + limit.width() / 10, limit.top() + limit.height() / 10));
    QVERIFY(waitUntil([] { return !kitCalls("open(").isEmpty(); }, 10000));
    // The start position is the last argument of the kit's open call. The video therefore opens at
    // 2000 ms directly and does not begin at 0 and seek.
    QVERIFY2(kitCalls("open(").first().endsWith(QLatin1String(",2000)")), qPrintable(kitCalls("open(").join(' ')));
    QVERIFY(waitUntil([player] { return player->isPlay(); }, 15000));

    // Cleared before every request, so that the count of exactly one seek belongs to that request.
    YqMediaKit::clearCalls();
    teacherSends(QStringLiteral("pause_media"), {{"mediaId", "61"}, {"mediaProgress", 5}, {"mediaProgressMillis", 5000}});
    QVERIFY(waitUntil([player] { return !player->isPlay(); }, 10000));
    QVERIFY(waitUntil([] { return kitCalls("seek(5000)").size() == 1; }, 10000));

    YqMediaKit::clearCalls();
    teacherSends(QStringLiteral("refresh_media_progress"), {{"mediaId", "61"}, {"mediaProgress", 1}, {"mediaProgressMillis", 1500}});
    QVERIFY(waitUntil([] { return kitCalls("seek(1500)").size() == 1; }, 10000));

    YqMediaKit::clearCalls();
    teacherSends(QStringLiteral("resume_media"), {{"mediaId", "61"}, {"mediaProgress", 3}, {"mediaProgressMillis", 3000}});
    // Playing again is checked before the seek, and the position after both, because the next step
    // measures from a video that is running on from 3000 ms.
    QVERIFY(waitUntil([player] { return player->isPlay(); }, 10000));
    QVERIFY(waitUntil([] { return kitCalls("seek(3000)").size() == 1; }, 10000));
    // The kit applies a seek on its own thread: until it has, the position read is the paused one.
    QVERIFY(waitUntil([player] { qint64 at = 0; return player->getPlayPosition(at) && at >= 3000; }, 10000));

    // A refresh to about where the playing video is: no seek, no stall.
    YqMediaKit::clearCalls();
    qint64 now = 0;
    QVERIFY(player->getPlayPosition(now));
    teacherSends(QStringLiteral("refresh_media_progress"),
                 {{"mediaId", "61"}, {"mediaProgress", int(now / 1000)}, {"mediaProgressMillis", int(now + 300)}});
    // The refresh aims 300 ms ahead of the position just read, and this pause gives a wrong seek
    // time to show up. If delivery takes 1400 ms, the video is already 1100 ms past the target,
    // and a seek is then correct.
    QTest::qWait(300);
    // A seek is right only when the refresh arrived over a second off, which a slow delivery on a
    // loaded machine can make: the position now bounds the one it arrived at.
    qint64 later = 0;
    QVERIFY(player->getPlayPosition(later));
    QVERIFY2(kitCalls("seek(").isEmpty() || later - now > 300 + CMediaPlayerManager::refreshToleranceMs(),
             qPrintable(QStringLiteral("%1 at %2, then %3").arg(kitCalls("seek(").join(' ')).arg(now).arg(later)));
    QVERIFY(player->isPlay());

    // Full screen overrides the width and height of 50 sent with it: the player must cover its
    // whole limit.
    teacherSends(QStringLiteral("adjust_media_position"),
                 {{"mediaId", "61"}, {"left", 0}, {"top", 0}, {"width", 50}, {"height", 50}, {"fullScreen", true}});
    QVERIFY(waitUntil([player] { return player->isMax(); }, 10000));
    QCOMPARE(QRect(globalTopLeft(player), player->size()), limit);

    // A close for another video leaves this one; its own closes it, and the room hears nothing.
    QPointer<CVideoPlayerWidget> guard(player);
    // The server sends this close by itself, without the teacher's client. The id decides: 99 is
    // not the open video and must change nothing, while 61 closes it.
    QVERIFY(reqtest::scriptServer(m_server, QStringLiteral("emit close_media [{\"mediaId\":\"99\"}]")));
    QTest::qWait(500);
    QVERIFY(players->classRoomVideoPlayer());
    QVERIFY(reqtest::scriptServer(m_server, QStringLiteral("emit close_media [{\"mediaId\":\"61\"}]")));
    QVERIFY(waitUntil([players] { return players->classRoomVideoPlayer() == nullptr; }, 10000));
    QTRY_VERIFY(guard.isNull());
    // Longer than the 500 ms delay of a close notice, so a student's client that wrongly reported
    // the close would be caught by the count.
    QTest::qWait(700);
    QCOMPARE(requests("close_media").size(), 0);
}

// The close notice is held back for 500 ms. An open within that time cancels it, and another close
// within that time takes its place, so the room hears about the final state and not about the
// steps in between.
void TestManager::teacherRequestsAndTheCloseNotice()
{
    setRole(QStringLiteral("TEACHER"), QStringLiteral("IN_LESSON"));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    MediaInfo info = media(QStringLiteral("71"), QStringLiteral("http://127.0.0.1:9/a.mp4"));
    info.mediaProgressMillis = 4000;
    // The final true makes the manager send open_media itself, unlike the handler in initTestCase,
    // which passes false.
    players->openMediaInClassRoomRes(&info, kCourseware, m_window, true);
    QVERIFY(waitUntil([this] { return requests("open_media").size() == 1; }, 10000));
    const QJsonObject open = requests("open_media").first().value("args").toArray().first().toObject();
    QCOMPARE(open.value("mediaId").toString(), QStringLiteral("71"));
    QCOMPARE(open.value("mediaProgressMillis").toInt(), 4000);
    // A teacher's control bar and drag band.
    auto* movable = dynamic_cast<CLimitMovePosWidget<CVideoPlayerWidget>*>(players->classRoomVideoPlayer());
    QVERIFY(movable);
    // The same band is 0 for a student in mediaKinds, so its height is what lets a teacher drag
    // the video.
    QCOMPARE(movable->moveAreaHeight(), 40);

    // Close, then open within 500 ms: only the open goes out.
    m_seen = m_server.reports().size();
    players->closeMediaAndSync();
    MediaInfo next = media(QStringLiteral("72"), QStringLiteral("http://127.0.0.1:9/b.mp4"));
    players->openMediaInClassRoomRes(&next, kCourseware, m_window, true);
    QVERIFY(waitUntil([this] { return requests("open_media").size() == 1; }, 10000));
    QTest::qWait(900);
    QCOMPARE(requests("close_media").size(), 0);

    // Two closes within 500 ms: one notice, for the second.
    m_seen = m_server.reports().size();
    players->closeMediaAndSync();
    // Nothing was open under 73. The call simply replaces the notice still pending for 72 and
    // starts the wait again.
    players->syncCloseMedia(QStringLiteral("73"));
    QVERIFY(waitUntil([this] { return requests("close_media").size() == 1; }, 10000));
    QTest::qWait(700);
    // Checked again after a further 700 ms, because the first wait ends with the first notice and
    // would not see a second one.
    QCOMPARE(requests("close_media").size(), 1);
    // The client sends the id of a closed video as a bare string, whereas open_media carries an
    // object.
    QCOMPARE(requests("close_media").first().value("args").toArray().first().toString(), QStringLiteral("73"));
}

// The micro player has no free position: it fills the given area exactly and takes on the new
// rectangle whenever the courseware changes. It also has a slot of its own, apart from the
// classroom video.
void TestManager::microPlayerCoversTheArea()
{
    setRole(QStringLiteral("STUDENT"), QStringLiteral("IN_LESSON"));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    MediaInfo info = media(QStringLiteral("81"), QStringLiteral("http://127.0.0.1:9/micro.mp4"));
    info.paused = false;
    const QRect area(200, 100, 960, 540);
    players->openMicroVideoInClassRoom(&info, area, kCourseware, m_window);
    CMicroVideoPlayerWidget* player = players->microVideoPlayer();
    QVERIFY(player);
    QVERIFY(player->syncMicroVideoPlayerControl());
    QCOMPARE(QRect(globalTopLeft(player), player->size()), area);
    // The student asks for the lesson's list at once.
    QVERIFY(waitUntil([this] { return requests("microlesson_get_basic_info").size() == 1; }, 10000));
    // It follows the courseware area.
    const QRect moved(220, 120, 900, 500);
    players->coursewareChangeRect(moved);
    QCOMPARE(QRect(globalTopLeft(player), player->size()), moved);
    // Audio never opens a micro player.
    MediaInfo song = media(QStringLiteral("82"), QStringLiteral("/m/a.mp3"));
    players->openMicroVideoInClassRoom(&song, area, kCourseware, m_window);
    // The refused song also must not disturb what is open: the same player is still there.
    QCOMPARE(players->microVideoPlayer(), player);
    QPointer<CMicroVideoPlayerWidget> guard(player);
    players->closeMicroVideoInClassRoom();
    QVERIFY(!players->microVideoPlayer());
    QTRY_VERIFY(guard.isNull());
}


// Most rows name something local, which the manager must refuse before any player touches it. The
// two web rows are accepted and test the other way to get stuck, a server that takes the request
// and stays silent.
void TestManager::roomAddressesPlayOnlyOverTheWeb_data()
{
    // "{dir}": a folder of the test's, holding clip.mp4; "{web}": the local web server.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("refused");     // by the manager, with its log line
    QTest::addColumn<bool>("closeAtOnce"); // closed by the room while it opens
    QTest::newRow("a FIFO") << "{dir}/fifo.mp4" << true << false;
    QTest::newRow("a device behind a link") << "{dir}/zero.mp4" << true << false;
    QTest::newRow("a file of the user's behind a link") << "{dir}/passwd.mp4" << true << false;
    // This file would play if it were opened, so the row proves that the address is what gets
    // refused and not the content.
    QTest::newRow("a playable local video") << "{dir}/clip.mp4" << true << false;
    QTest::newRow("a relative path") << "clip.mp4" << true << false;
    QTest::newRow("a parent path") << "../../clip.mp4" << true << false;
    QTest::newRow("a file address") << "file://{dir}/clip.mp4" << true << false;
    QTest::newRow("a web source that never answers") << "{web}/media/silent.mp4" << false << false;
    QTest::newRow("closed while a web source never answers") << "{web}/media/silent.mp4" << false << true;
}

// Previously the room could name any local path: a FIFO held the player's thread in its open
// and the next open or close joined that thread on the GUI thread, freezing the window for good.
void TestManager::roomAddressesPlayOnlyOverTheWeb()
{
    QFETCH(QString, address);
    QFETCH(bool, refused);
    QFETCH(bool, closeAtOnce);
    setRole(QStringLiteral("STUDENT"), QStringLiteral("IN_LESSON"));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    QTemporaryDir dir;
    // The rows need a real clip beside the FIFO and the links, in a folder that vanishes with the
    // test. All of them are created for every row, whichever one the address names.
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("clip.mp4")), dir.filePath(QStringLiteral("clip.mp4"))));
    const QString fifo = dir.filePath(QStringLiteral("fifo.mp4"));
    // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does here
    // except the helper thread below.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.mp4"))));
    QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), dir.filePath(QStringLiteral("passwd.mp4"))));
    YqTestHttpServer::Reply silent;
    silent.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_http.setReply(QStringLiteral("/media/silent.mp4"), silent);
    const QString url = QString(address).replace(QLatin1String("{dir}"), dir.path())
                            .replace(QLatin1String("{web}"), m_http.url(QString()));

    // Should a reader still block in the FIFO, a writer comes after 8 s: the test then fails on
    // the GUI thread's gap rather than hanging.
    std::atomic<bool> done{false};
    // A QVERIFY that fails returns from the test at once, and destroying a thread that has not
    // been joined ends the program. The destructor therefore sets the flag and joins on every way
    // out. The flag is declared before the thread, so it is still alive at that point.
    struct Joined : std::thread {
        using std::thread::thread;
        std::atomic<bool>* done = nullptr;
        ~Joined() { *done = true; join(); } // also when a check returns early
    };
    // Waits up to 80 times 100 ms, and gives up early once the test is done, so a passing run is
    // not held up by the 8 s.
    Joined unblock([&done, fifo] {
        for (int i = 0; i < 80 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (!done) {
            // With O_NONBLOCK, opening for writing fails at once when there is no reader, so the
            // helper cannot get stuck itself. When a reader is waiting, the open succeeds and
            // releases it, and the close then gives it end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Has to follow the construction directly: the destructor writes through this pointer, which
    // is null until now.
    unblock.done = &done;
    // The GUI thread's longest pause between ticks of 20 ms.
    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;
    QTimer ticker;
    ticker.setInterval(20);
    // The ticks come through the GUI thread's event loop, so anything that blocks this thread
    // delays the next one and shows up as a long gap. The values captured by reference are
    // declared before the timer and outlive it.
    connect(&ticker, &QTimer::timeout, [&] {
        longestGapMs = qMax(longestGapMs, sinceTick.restart());
    });
    // Started before the first tick, because restart() on a timer that was never started has no
    // defined result.
    sinceTick.start();
    ticker.start();

    YqLogCapture log;
    teacherSends(QStringLiteral("open_media"), {{"mediaId", "91"}, {"mediaUrl", url}, {"mediaName", "Room video"}, {"paused", false}});
    QVERIFY(waitUntil([players] { return players->classRoomVideoPlayer() != nullptr; }, 10000));
    // Held as a QPointer because the player may be replaced or destroyed while the waits below run
    // the event loop.
    QPointer<CVideoPlayerWidget> player = players->classRoomVideoPlayer();
    if (closeAtOnce) {
        // The close is sent once the kit has recorded the open, so it arrives while the player is
        // waiting for the silent server and not before it has begun.
        QVERIFY(waitUntil([] { return !kitCalls("open(").isEmpty(); }, 5000));
        teacherSends(QStringLiteral("close_media"), {{"mediaId", "91"}});
        QVERIFY(waitUntil([players] { return !players->classRoomVideoPlayer(); }, 5000));
    } else {
        // The player says it cannot play: the error page, no loading cover.
        QVERIFY2(waitUntil([player] { return player && player->currentPage() == 1; }, 10000),
                 qPrintable(QStringLiteral("page %1").arg(player ? player->currentPage() : -1)));
        QVERIFY(!player->isLoadingShown());
    }
    int refusals = 0;
    for (const QString& line : log.lines())
        refusals += line.contains(QLatin1String("not an http or https address")) ? 1 : 0;
    // Exactly one line for a refused address, so a manager that logs the same refusal twice fails
    // too, and none for the web rows.
    QCOMPARE(refusals, refused ? 1 : 0);
    // Nothing local reached the player kit.
    for (const QString& call : kitCalls("open("))
        QVERIFY2(call == QLatin1String("open(,0)") || call.startsWith(QLatin1String("open(http")), qPrintable(call));

    // A good address then plays, in place of the failed one.
    teacherSends(QStringLiteral("open_media"), {{"mediaId", "92"}, {"mediaUrl", m_clip}, {"mediaName", "Clip"}, {"paused", false}});
    QVERIFY(waitUntil([players] {
        return players->classRoomVideoPlayer() && players->classRoomVideoPlayer()->mediaId() == QLatin1String("92");
    }, 10000));
    // The pointer is taken after the id has changed to 92; before that the slot could still hold
    // the failed player.
    CVideoPlayerWidget* good = players->classRoomVideoPlayer();
    QVERIFY(waitUntil([good] { return good->isPlay(); }, 15000));
    teacherSends(QStringLiteral("close_media"), {{"mediaId", "92"}});
    QVERIFY(waitUntil([players] { return !players->classRoomVideoPlayer(); }, 5000));
    QTest::qWait(100);
    // Stopped after the second open and the last close, so the measured time includes both moments
    // at which an earlier player's thread may have to be joined.
    ticker.stop();
    // A held open or a joined thread stands still for seconds; this leaves room for a loaded machine.
    QVERIFY2(longestGapMs < 3000, qPrintable(QStringLiteral("the GUI thread stood still for %1 ms").arg(longestGapMs)));
}

// A refused address is logged for both roles. A teacher still gets the audio bar, while a student
// gets no player for any audio, wherever it comes from.
void TestManager::roomAudioPlaysOnlyOverTheWeb_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a file of the user's") << "TEACHER" << "/etc/passwd" << true;
    QTest::newRow("a device") << "TEACHER" << "/dev/zero" << true;
    QTest::newRow("a web address") << "TEACHER" << "http://127.0.0.1:9/song.mp3" << false;
    QTest::newRow("a student's: a file of the user's") << "STUDENT" << "/etc/passwd" << true;
    QTest::newRow("a student's: a FIFO") << "STUDENT" << "{fifo}" << true;
    QTest::newRow("a student's: a web address") << "STUDENT" << "http://127.0.0.1:9/song.mp3" << false;
}

// Previously a teacher's client played any local path the room named as the lesson's audio, and
// a student's client, which opens no audio, dropped it without a word.
void TestManager::roomAudioPlaysOnlyOverTheWeb()
{
    QFETCH(QString, role);
    QFETCH(QString, address);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    // The FIFO's path is known at run time alone, so the table holds a marker. The address is then
    // replaced by the real path, which the log check at the end looks for.
    if (address == QLatin1String("{fifo}")) {
        address = dir.filePath(QStringLiteral("fifo.mp3"));
        QCOMPARE(::mkfifo(QFile::encodeName(address).constData(), 0600), 0);
    }
    const bool teacher = role == QLatin1String("TEACHER");
    setRole(role, QStringLiteral("IN_LESSON"));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    // Capturing starts before the request goes out, so the refusal cannot be logged unseen.
    YqLogCapture log;
    teacherSends(QStringLiteral("open_media"), {{"mediaId", "95"}, {"mediaUrl", address}, {"mediaName", "Room audio"}, {"paused", true}});
    if (teacher) {
        // The bar appears in refused rows as well and carries the item's id, so the teacher can
        // see and close what the room asked for.
        QVERIFY(waitUntil([players] { return players->classRoomAudioPlayer() != nullptr; }, 10000));
        QCOMPARE(players->classRoomAudioPlayer()->mediaId(), QStringLiteral("95"));
    } else {
        // No player exists before the request either, so its absence proves nothing yet. The log
        // line shows that the request was handled, and the checks after it then have a meaning.
        QVERIFY2(waitUntil([&log] { return !log.lines().filter(QStringLiteral("audio opens on a teacher's client only")).isEmpty(); },
                           10000),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!players->classRoomAudioPlayer());
        QCOMPARE(kitCalls("open("), QStringList());
    }
    int refusals = 0;
    for (const QString& line : log.lines())
        refusals += line.contains(QLatin1String("not an http or https address")) ? 1 : 0;
    // Counted for students too: the address is judged even though their client would not have
    // opened the audio anyway.
    QCOMPARE(refusals, refused ? 1 : 0);
    // The refusal names the address without its query.
    for (const QString& line : log.lines().filter(QStringLiteral("not an http or https address")))
        QVERIFY2(line.contains(address), qPrintable(line));
}

QTEST_MAIN(TestManager)
#include "tst_manager.moc"
