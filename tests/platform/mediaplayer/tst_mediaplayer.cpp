// The media-player kit layer on clips that ffmpeg makes for the test, served from disk and by a
// local HTTP server that answers byte ranges: its states, events, positions and frames, the
// address rule, and bad input ending in state 100 without a hang.
#include "IAgoraMediaPlayer.h"
#include "YqMediaInput.h"
#include "YqMediaKit.h"
#include "httpserver/YqTestHttpServer.h"
#include "mediafiles/YqTestMediaFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace agora::rtc;
using agora::media::base::VideoFrame;

namespace {

// Holds numbers and a flag instead of the plane pointers, so nothing here depends on the picture's
// buffers once the callback has returned.
struct FrameSeen {
    int type, width, height, yStride, uStride, vStride;
    int64_t pts;
    bool planes;
    std::thread::id thread;
};

// Records what the kit reports, from whichever thread it reports.
class Recorder : public IMediaPlayerObserver, public agora::media::base::IVideoFrameObserver
{
public:
    // State, error and thread are appended under one lock, so the same index in the three vectors
    // belongs to the same report.
    void onPlayerStateChanged(MEDIA_PLAYER_STATE state, MEDIA_PLAYER_ERROR error) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        states.push_back(state);
        errors.push_back(error);
        threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
    }
    void onPositionChanged(int64_t position) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        positions.push_back(position);
        m_changed.notify_all();
    }
    void onPlayerEvent(MEDIA_PLAYER_EVENT event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        events.push_back(event);
        m_changed.notify_all();
    }
    void onMetadata(const uint8_t*, uint32_t) override {}
    void onPreloadEvent(const char*, int) override {}
    void onPlayBufferUpdated(int64_t) override {}
    // Counted, not flagged, so that a second completion report would show.
    void onCompleted() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++completed;
        m_changed.notify_all();
    }
    void onFrame(const VideoFrame* frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        frames.push_back({frame->type, frame->width, frame->height, frame->yStride, frame->uStride, frame->vStride,
                          frame->renderTimeMs, frame->yBuffer && frame->uBuffer && frame->vBuffer,
                          std::this_thread::get_id()});
        m_changed.notify_all();
    }

    // Blocks until the condition holds or the time is up, and returns the condition's last value.
    // It is tested once before waiting, so reports that came earlier count. It runs with the mutex
    // held: it may read the members directly but must not call copy(), stateList() or another
    // wait, which would lock the same mutex again.
    template <typename Done>
    bool waitFor(Done done, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return done(*this); });
    }
    // Searches the whole history, so a state that was passed quickly is not missed. For the same
    // reason a state reported by an earlier open satisfies it at once.
    bool waitForState(MEDIA_PLAYER_STATE state, int timeoutMs = 10000)
    {
        return waitFor([state](Recorder& r) { return std::count(r.states.begin(), r.states.end(), state) > 0; },
                       timeoutMs);
    }
    std::vector<int> stateList()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return states;
    }
    // The argument must be a member of this recorder: it arrives by reference and is copied while
    // the lock is held, which is what makes reading it from the test thread sound.
    template <typename T>
    T copy(const T& member)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return member;
    }

    // While a kit may still report, read these through copy() or inside a waitFor() condition.
    std::vector<int> states;
    std::vector<int> errors;
    std::vector<std::thread::id> threads;
    std::vector<int64_t> positions;
    std::vector<int> events;
    std::vector<FrameSeen> frames;
    int completed = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// A kit player with a recorder registered for both kinds of report; released at the end.
struct Player {
    // The observers are registered before any open, so the first report of an item cannot be
    // missed.
    Player()
    {
        kit = createAgoraMediaPlayer();
        kit->initialize(MediaPlayerContext());
        kit->setPlayerOption("enable_av_read_timeout", 1);
        kit->registerPlayerObserver(&recorder);
        kit->registerVideoFrameObserver(&recorder);
    }
    // A destructor's body runs before the members go, so the recorder is still alive while the kit
    // is being released.
    ~Player() { kit->release(true); }
    // A test may swap in another kit; the destructor releases whichever one is held at the end.
    IMediaPlayer* kit = nullptr;
    Recorder recorder;
};

// Turns a history into text for failure messages: {1, 2, 100} gives "1,2,100".
QString stateText(const std::vector<int>& states)
{
    QStringList parts;
    for (int s : states)
        parts << QString::number(s);
    return parts.join(QLatin1Char(','));
}

} // namespace

// The clips and the server are made once and shared by all tests. Qt Test runs initTestCase()
// before the "_data" slots, so these may use the clip paths and the server's addresses. Handlers
// that a test adds stay registered for the tests after it, so their names must not clash.
class TestMediaPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void addressRule_data();
    void addressRule();
    void opensPlaysAndEnds_data();
    void opensPlaysAndEnds();
    void firstFrameWhilePausedAfterOpen();
    void otherPixelFormatsArriveAsFourTwoZero();
    void openAtAStartPosition();
    void seekReportsAndMovesThePosition();
    void seekWhilePausedShowsTheTarget();
    void commandsBeforeOpenAreRefused();
    void unregisteredObserversHearNothing();
    void badInputEndsInFailure_data();
    void badInputEndsInFailure();
    void stallingServerFailsWithinTheReadTimeout();
    void truncatedFileEnds();
    void stopWhileOpeningReportsNoFailure();
    void volumeAndMuteAreKept();
    void releaseEndsEveryThread();
    void releaseNeverWaitsForAHeldPlayerThread();

private:
    QString url(const QString& name) const { return m_server.url(QStringLiteral("/media/") + name); }
    void serve(const QString& name, const QString& path, const QByteArray& type);

    QTemporaryDir m_dir;
    YqTestHttpServer m_server;
    QString m_video420;
    QString m_video422;
    QString m_video444;
    QString m_audio;
};

void TestMediaPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    // Two seconds long on purpose: later tests open at 1200 ms and seek to 1500 ms in this clip
    // and need pictures after those points.
    m_video420 = YqTestMedia::makeVideo(m_dir.path(), "v420.mp4", "320x240", 30, "yuv420p", 2.0, true, &error);
    QVERIFY2(!m_video420.isEmpty(), qPrintable(error));
    m_video422 = YqTestMedia::makeVideo(m_dir.path(), "v422.mp4", "176x144", 25, "yuv422p", 1.5, false, &error);
    QVERIFY2(!m_video422.isEmpty(), qPrintable(error));
    // Odd sizes and a pixel format the kit hands on as 4:2:0.
    m_video444 = YqTestMedia::makeFile(m_dir.path(), "v444.mkv",
                                       {"-f", "lavfi", "-i", "testsrc=size=161x91:rate=25:duration=1", "-c:v", "ffv1",
                                        "-pix_fmt", "yuv444p"},
                                       &error);
    QVERIFY2(!m_video444.isEmpty(), qPrintable(error));
    m_audio = YqTestMedia::makeAudio(m_dir.path(), "a.m4a", 1.5, &error);
    QVERIFY2(!m_audio.isEmpty(), qPrintable(error));
    QVERIFY(m_server.start());
    serve("v420.mp4", m_video420, "video/mp4");
    serve("v422.mp4", m_video422, "video/mp4");
    serve("a.m4a", m_audio, "audio/mp4");
    m_server.setReply("/media/page.html", YqTestHttpServer::Reply::typed("text/html", "<html><body>not media</body></html>"));
    // An HLS playlist whose entries lie outside the network: they must not be read.
    m_server.setReply("/media/list.m3u8",
                      YqTestHttpServer::Reply::typed("application/vnd.apple.mpegurl",
                                                     "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nfile://"
                                                         + m_video420.toUtf8() + "\n#EXT-X-ENDLIST\n"));
    // The opposite crossing, a local playlist that names a network address. The entry is a clip
    // the server does deliver, so a failure to open comes from the crossing and not from a bad
    // entry.
    QFile local(m_dir.filePath("local.m3u8"));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + url("v420.mp4").toUtf8() + "\n#EXT-X-ENDLIST\n");
    local.close();
}

void TestMediaPlayer::cleanupTestCase()
{
    m_server.stop();
    // A player that some test left unreleased would show up here.
    QCOMPARE(YqMediaKit::livePlayers(), 0);
}

void TestMediaPlayer::serve(const QString& name, const QString& path, const QByteArray& type)
{
    // The file is read once, now; the handler works from those bytes and not from the file on
    // disk.
    m_server.setHandler(QStringLiteral("/media/") + name,
                        YqTestHttpServer::byteRangeHandler(YqTestMedia::readFile(path), type));
}

void TestMediaPlayer::addressRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("source");
    // Plain integers let the enum pass through the data table without being registered as a meta
    // type.
    const int refused = int(YqMediaInput::Source::Refused);
    const int local = int(YqMediaInput::Source::Local);
    const int network = int(YqMediaInput::Source::Network);
    QTest::newRow("http") << "http://h/a.mp4" << network;
    // The scheme is matched without regard to case.
    QTest::newRow("https upper case") << "HTTPS://h/a.mp4" << network;
    // "{dir}": the test's media folder (v420.mp4 in it, a FIFO, a link to a device).
    QTest::newRow("a regular file") << "{dir}/v420.mp4" << local;
    // A link is judged by what it leads to: this one is accepted, while the link to a device
    // further down is refused.
    QTest::newRow("a link to a regular file") << "{dir}/link.mp4" << local;
    QTest::newRow("a missing file") << "{dir}/missing.mp4" << refused;
    QTest::newRow("a folder") << "{dir}" << refused;
    QTest::newRow("a FIFO") << "{dir}/fifo.mp4" << refused;
    QTest::newRow("a device") << "/dev/zero" << refused;
    QTest::newRow("a link to a device") << "{dir}/zero.mp4" << refused;
    QTest::newRow("relative path") << "clips/a.mp4" << refused;
    QTest::newRow("parent path") << "../v420.mp4" << refused;
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("file url") << "file:///etc/passwd" << refused;
    // This and the next row use FFmpeg protocol prefixes that wrap other paths; the file names
    // inside must not make them pass as local files.
    QTest::newRow("concat") << "concat:/a.mp4|/b.mp4" << refused;
    QTest::newRow("subfile") << "subfile,,start,0,end,10,,:/a.mp4" << refused;
    QTest::newRow("ftp") << "ftp://h/a.mp4" << refused;
    QTest::newRow("rtmp") << "rtmp://h/live" << refused;
    QTest::newRow("data") << "data:video/mp4;base64,AAAA" << refused;
    // A colon after the scheme is enough to be refused; "//" is not needed.
    QTest::newRow("scheme without slashes") << "pipe:0" << refused;
}

void TestMediaPlayer::addressRule()
{
    QFETCH(QString, path);
    QFETCH(int, source);
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.mp4"));
    // Made by the first row that runs and reused by the rest, since the folder lasts for the whole
    // run. Creating them again would fail on the existing names.
    if (!QFileInfo::exists(fifo)) {
        // A plain blocking open of a FIFO waits for a writer, so the classification has to go by
        // the file's type.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_dir.filePath(QStringLiteral("zero.mp4"))));
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("v420.mp4")), m_dir.filePath(QStringLiteral("link.mp4"))));
    }
    path.replace(QLatin1String("{dir}"), m_dir.path());
    QCOMPARE(int(YqMediaInput::classify(path.toUtf8().constData())), source);
}

void TestMediaPlayer::opensPlaysAndEnds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("video");
    QTest::newRow("4:2:0 with sound") << "v420.mp4" << 1 << 320 << true;
    QTest::newRow("4:2:2") << "v422.mp4" << 16 << 176 << true;
    // Type and width are placeholders here: without video the test returns before it compares
    // them.
    QTest::newRow("sound only") << "a.m4a" << 0 << 0 << false;
}

void TestMediaPlayer::opensPlaysAndEnds()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(bool, video);
    Player player;
    Recorder& r = player.recorder;
    // A return of 0 says only that the request was taken; the outcome arrives as state reports
    // from another thread.
    QCOMPARE(player.kit->open(url(name).toUtf8().constData(), 0), 0);
    QVERIFY2(r.waitForState(PLAYER_STATE_OPEN_COMPLETED), qPrintable(stateText(r.stateList())));
    QCOMPARE(r.copy(r.states).front(), int(PLAYER_STATE_OPENING));
    QVERIFY(r.copy(r.threads).front() != std::this_thread::get_id());
    int64_t duration = 0;
    QCOMPARE(player.kit->getDuration(duration), 0);
    // The expected length is measured from the file itself, apart from the kit; 1 ms is allowed
    // for rounding.
    const qint64 probed = YqTestMedia::probeDurationMs(m_dir.filePath(name));
    QVERIFY(probed > 0);
    QVERIFY2(std::abs(duration - probed) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(duration).arg(probed)));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(player.kit->play(), 0);
    QVERIFY(r.waitForState(PLAYER_STATE_PLAYING));
    QCOMPARE(player.kit->getState(), PLAYER_STATE_PLAYING);
    QVERIFY2(r.waitForState(PLAYER_STATE_PLAYBACK_COMPLETED, int(duration) + 5000), qPrintable(stateText(r.stateList())));
    // Played in about real time: not faster than the media, not much slower.
    QVERIFY2(clock.elapsed() >= duration - 150, qPrintable(QString::number(clock.elapsed())));
    // For a clip of 2000 ms the accepted span is 1850 to 4500 ms.
    QVERIFY2(clock.elapsed() <= duration + 2500, qPrintable(QString::number(clock.elapsed())));
    const std::vector<int64_t> positions = r.copy(r.positions);
    QVERIFY(positions.size() >= 2);
    // The last report must be exactly the end, and the check below allows no step backwards on the
    // way there.
    QCOMPARE(positions.back(), duration);
    QVERIFY(std::is_sorted(positions.begin(), positions.end()));
    // Waited for separately, because the completion callback may come after the state report that
    // ended the wait above.
    QVERIFY(r.waitFor([](Recorder& x) { return x.completed == 1; }, 1000));
    int64_t position = 0;
    QCOMPARE(player.kit->getPlayPosition(position), 0);
    QCOMPARE(position, duration);

    // The frame count below is checked against duration / 60. A clip of 2000 ms at 30 pictures a
    // second has about 60 and needs at least 33, which leaves room for dropped ones.
    const std::vector<FrameSeen> frames = r.copy(r.frames);
    if (!video) {
        QVERIFY(frames.empty());
        return;
    }
    // Every picture once (a frame may go when the machine is slow), in order, whole.
    QVERIFY2(frames.size() >= size_t(duration / 60), qPrintable(QString::number(frames.size())));
    for (const FrameSeen& f : frames) {
        QCOMPARE(f.type, type);
        QCOMPARE(f.width, width);
        QVERIFY(f.planes);
        // Rows may be padded, so a stride can exceed the width but not fall short of it. Chroma
        // rows are half as wide, rounded up.
        QVERIFY(f.yStride >= f.width);
        QVERIFY(f.uStride >= (f.width + 1) / 2);
        QVERIFY(f.thread != std::this_thread::get_id());
    }
    // Strictly rising times rule out repeats. The picture shown on opening is in the list too, so
    // play() must not deliver it a second time.
    for (size_t i = 1; i < frames.size(); ++i)
        QVERIFY(frames[i].pts > frames[i - 1].pts);
}

void TestMediaPlayer::firstFrameWhilePausedAfterOpen()
{
    Player player;
    Recorder& r = player.recorder;
    // The buffer behind constData() is gone when this statement ends, so the kit cannot rely on
    // the pointer after open() returns. The other open() calls here pass addresses the same way.
    player.kit->open(m_video420.toUtf8().constData(), 0);
    QVERIFY(r.waitForState(PLAYER_STATE_OPEN_COMPLETED));
    QVERIFY(r.waitFor([](Recorder& x) { return !x.frames.empty(); }, 5000));
    // Long enough for about nine pictures at 30 a second, had the player started by itself.
    QTest::qWait(300);
    // One picture to show, no playing.
    QCOMPARE(r.copy(r.frames).size(), size_t(1));
    QVERIFY(r.copy(r.positions).empty());
    QCOMPARE(player.kit->getState(), PLAYER_STATE_OPEN_COMPLETED);
}

void TestMediaPlayer::otherPixelFormatsArriveAsFourTwoZero()
{
    Player player;
    Recorder& r = player.recorder;
    player.kit->open(m_video444.toUtf8().constData(), 0);
    QVERIFY(r.waitFor([](Recorder& x) { return !x.frames.empty(); }, 10000));
    const FrameSeen f = r.copy(r.frames).front();
    // The same type value as in the 4:2:0 row of opensPlaysAndEnds_data(), although the clip is
    // 4:4:4.
    QCOMPARE(f.type, 1);
    QCOMPARE(f.width, 161);
    QCOMPARE(f.height, 91);
    // Half of the odd width is rounded up: (161 + 1) / 2 = 81. Rounding down to 80 would lose the
    // last column's colour.
    QVERIFY(f.uStride >= 81);
}

void TestMediaPlayer::openAtAStartPosition()
{
    Player player;
    Recorder& r = player.recorder;
    player.kit->open(url("v420.mp4").toUtf8().constData(), 1200);
    QVERIFY(r.waitFor([](Recorder& x) { return !x.frames.empty(); }, 10000));
    const FrameSeen f = r.copy(r.frames).front();
    // Pictures are about 33 ms apart in this clip, so 40 ms either way allows for the nearest one
    // but not for the key frame a decoder may have to start from.
    QVERIFY2(f.pts >= 1160 && f.pts <= 1240, qPrintable(QString::number(f.pts)));
    int64_t position = 0;
    QCOMPARE(player.kit->getPlayPosition(position), 0);
    // The position is the one asked for, not the time of the picture found near it.
    QCOMPARE(position, int64_t(1200));
}

void TestMediaPlayer::seekReportsAndMovesThePosition()
{
    Player player;
    Recorder& r = player.recorder;
    player.kit->open(url("v420.mp4").toUtf8().constData(), 0);
    QVERIFY(r.waitForState(PLAYER_STATE_OPEN_COMPLETED));
    player.kit->play();
    QVERIFY(r.waitForState(PLAYER_STATE_PLAYING));
    QCOMPARE(player.kit->seek(1500), 0);
    // Events are counted over the whole test, so this waits for the first 1 and the later seek
    // waits for the second.
    QVERIFY(r.waitFor([](Recorder& x) { return std::count(x.events.begin(), x.events.end(), 1) == 1; }, 5000));
    QCOMPARE(r.copy(r.events).front(), int(PLAYER_EVENT_SEEK_BEGIN));
    int64_t position = 0;
    player.kit->getPlayPosition(position);
    // Playback goes on during the check, so the position may already have moved past the target,
    // but by less than 400 ms.
    QVERIFY2(position >= 1500 && position < 1900, qPrintable(QString::number(position)));
    // The next pictures are those after the target.
    const size_t before = r.copy(r.frames).size();
    // Three new pictures are required, so the time checked next belongs to one delivered after the
    // seek and not to one from before it.
    QVERIFY(r.waitFor([before](Recorder& x) { return x.frames.size() > before + 2; }, 5000));
    QVERIFY(r.copy(r.frames).back().pts >= 1500);
    // A negative target is the start.
    QCOMPARE(player.kit->seek(-10), 0);
    QVERIFY(r.waitFor([](Recorder& x) { return std::count(x.events.begin(), x.events.end(), 1) == 2; }, 5000));
    player.kit->getPlayPosition(position);
    QVERIFY2(position < 400, qPrintable(QString::number(position)));
}

void TestMediaPlayer::seekWhilePausedShowsTheTarget()
{
    Player player;
    Recorder& r = player.recorder;
    player.kit->open(m_video420.toUtf8().constData(), 0);
    QVERIFY(r.waitFor([](Recorder& x) { return !x.frames.empty(); }, 10000));
    player.kit->seek(1000);
    // The first picture came from opening, the second has to come from the seek, without play().
    QVERIFY(r.waitFor([](Recorder& x) { return x.frames.size() >= 2; }, 5000));
    const FrameSeen f = r.copy(r.frames).back();
    QVERIFY2(f.pts >= 960 && f.pts <= 1040, qPrintable(QString::number(f.pts)));
    QTest::qWait(200);
    // Still two: a seek in the paused state shows one picture and does not start playback.
    QCOMPARE(r.copy(r.frames).size(), size_t(2));
}

void TestMediaPlayer::commandsBeforeOpenAreRefused()
{
    // The constructor has initialised this kit but opened nothing, which is the state the refusals
    // below are about.
    Player player;
    QVERIFY(player.kit->play() < 0);
    QVERIFY(player.kit->pause() < 0);
    QVERIFY(player.kit->seek(100) < 0);
    int64_t value = 0;
    QVERIFY(player.kit->getPlayPosition(value) < 0);
    QVERIFY(player.kit->getDuration(value) < 0);
    QCOMPARE(player.kit->getState(), PLAYER_STATE_IDLE);
    // Unlike the other commands, stop() succeeds with nothing open.
    QCOMPARE(player.kit->stop(), 0);
    // Just above the top of the accepted range.
    QVERIFY(player.kit->adjustPlayoutVolume(101) < 0);
    QVERIFY(player.kit->setPlayerOption("no_such_option", 1) < 0);
    // Only frame observers show pictures here.
    int view = 0;
    QVERIFY(player.kit->setView(&view) < 0);
    QCOMPARE(player.kit->setView(nullptr), 0);
    // This kit skips initialize(), and here open() itself returns the error; after initialisation,
    // failures come as state reports. No Player owns the kit, so it is released by hand.
    IMediaPlayer* fresh = createAgoraMediaPlayer();
    QCOMPARE(fresh->open("/x.mp4", 0), int(PLAYER_ERROR_NOT_INITIALIZED));
    fresh->release(true);
}

void TestMediaPlayer::unregisteredObserversHearNothing()
{
    Player player;
    // Declared after the player and so destroyed before it, which is why it has to be unregistered
    // before the test ends.
    Recorder second;
    player.kit->registerPlayerObserver(&second);
    player.kit->registerVideoFrameObserver(&second);
    player.kit->open(m_video420.toUtf8().constData(), 0);
    // It must have heard something first, or its later silence would prove nothing.
    QVERIFY(second.waitFor([](Recorder& x) { return !x.frames.empty(); }, 10000));
    QCOMPARE(player.kit->unregisterVideoFrameObserver(&second), 0);
    QCOMPARE(player.kit->unregisterPlayerObserver(&second), 0);
    // Already removed, so a second removal is reported as an error.
    QVERIFY(player.kit->unregisterPlayerObserver(&second) < 0);
    // Taken after both removals have returned: from here on not a single further report may
    // arrive.
    const size_t states = second.copy(second.states).size();
    const size_t frames = second.copy(second.frames).size();
    player.kit->play();
    // The recorder that stays registered shows that the kit did go on reporting in the meantime.
    QVERIFY(player.recorder.waitFor([](Recorder& x) { return x.frames.size() > 5; }, 5000));
    QCOMPARE(second.copy(second.states).size(), states);
    QCOMPARE(second.copy(second.frames).size(), frames);
}

// Two kinds of failure are told apart: URL_REFUSED where the address itself is turned down, and
// OPEN_FAILED where it is acceptable but what lies behind it cannot be opened.
void TestMediaPlayer::badInputEndsInFailure_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("error");
    QTest::newRow("empty") << QString() << int(PLAYER_ERROR_URL_REFUSED);
    // The path behind the prefix exists and is a good clip, so the scheme alone causes the
    // refusal; the same goes for the concat row.
    QTest::newRow("file scheme") << QStringLiteral("file://") + m_video420 << int(PLAYER_ERROR_URL_REFUSED);
    QTest::newRow("concat") << QStringLiteral("concat:") + m_video420 << int(PLAYER_ERROR_URL_REFUSED);
    // Expects nothing to listen on this loopback port, so the connection is refused quickly.
    QTest::newRow("unreachable") << QStringLiteral("http://127.0.0.1:9/a.mp4") << int(PLAYER_ERROR_OPEN_FAILED);
    QTest::newRow("not found") << url("missing.mp4") << int(PLAYER_ERROR_OPEN_FAILED);
    QTest::newRow("not media") << url("page.html") << int(PLAYER_ERROR_OPEN_FAILED);
    // Both playlists have an acceptable address of their own; it is the entry inside that must not
    // be followed, hence OPEN_FAILED.
    QTest::newRow("network playlist naming a local file") << url("list.m3u8") << int(PLAYER_ERROR_OPEN_FAILED);
    QTest::newRow("local playlist naming an address") << m_dir.filePath("local.m3u8") << int(PLAYER_ERROR_OPEN_FAILED);
    QTest::newRow("missing file") << m_dir.filePath("none.mp4") << int(PLAYER_ERROR_URL_REFUSED);
    QTest::newRow("a device") << QStringLiteral("/dev/zero") << int(PLAYER_ERROR_URL_REFUSED);
    QTest::newRow("a relative path") << QStringLiteral("v420.mp4") << int(PLAYER_ERROR_URL_REFUSED);
}

void TestMediaPlayer::badInputEndsInFailure()
{
    QFETCH(QString, address);
    QFETCH(int, error);
    Player player;
    Recorder& r = player.recorder;
    // Even a refused address gives 0 here; the refusal is reported as a state, like other failures
    // of an item.
    QCOMPARE(player.kit->open(address.toUtf8().constData(), 0), 0);
    QVERIFY2(r.waitForState(PLAYER_STATE_FAILED, 8000), qPrintable(stateText(r.stateList())));
    QCOMPARE(r.copy(r.errors).back(), error);
    QCOMPARE(player.kit->getState(), PLAYER_STATE_FAILED);
    QVERIFY(r.copy(r.frames).empty());
    // The player may be opened again.
    player.kit->open(m_video420.toUtf8().constData(), 0);
    // The failed attempt never reported this state, so finding it in the history proves that the
    // second open worked.
    QVERIFY(r.waitForState(PLAYER_STATE_OPEN_COMPLETED));
}

void TestMediaPlayer::stallingServerFailsWithinTheReadTimeout()
{
    // The whole file announced, half of it sent, then nothing: the read times out.
    const QByteArray data = YqTestMedia::readFile(m_video420);
    // The bytes are captured by value because the handler stays registered after this test's
    // locals are gone.
    m_server.setHandler("/media/stall.mp4", [data](const YqTestHttpServer::RecordedRequest&) {
        YqTestHttpServer::Reply reply = YqTestHttpServer::Reply::typed("video/mp4", data);
        reply.mode = YqTestHttpServer::Mode::Stall;
        return reply;
    });
    Player player;
    Recorder& r = player.recorder;
    QElapsedTimer clock;
    clock.start();
    player.kit->open(url("stall.mp4").toUtf8().constData(), 0);
    // Sent without waiting for the open to finish, and its result is left unchecked: the data may
    // run out while opening or while playing, and both must end in the same error.
    player.kit->play();
    QVERIFY2(r.waitForState(PLAYER_STATE_FAILED, 15000), qPrintable(stateText(r.stateList())));
    QCOMPARE(r.copy(r.errors).back(), int(PLAYER_ERROR_READ_TIMEOUT));
    // Tighter than the 15 s wait above, so a failure that comes somewhat late is shown with its
    // time and not just as a missing state.
    QVERIFY2(clock.elapsed() < 12000, qPrintable(QString::number(clock.elapsed())));
}

void TestMediaPlayer::truncatedFileEnds()
{
    QFile whole(m_video420);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray data = whole.readAll();
    QFile cut(m_dir.filePath("cut.mp4"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Opening still has to succeed, so the clip's index must lie within the two thirds kept; an
    // MP4 that had it at the end could not be opened.
    cut.write(data.left(data.size() * 2 / 3));
    // Closing writes out what is buffered, so the kit sees the whole shortened file.
    cut.close();
    Player player;
    Recorder& r = player.recorder;
    player.kit->open(cut.fileName().toUtf8().constData(), 0);
    QVERIFY(r.waitForState(PLAYER_STATE_OPEN_COMPLETED));
    player.kit->play();
    // What is there plays; then the item ends or fails, but it does not hang.
    QVERIFY2(r.waitFor([](Recorder& x) {
        return std::count(x.states.begin(), x.states.end(), 5) + std::count(x.states.begin(), x.states.end(), 100) > 0;
    }, 8000), qPrintable(stateText(r.stateList())));
    QVERIFY(!r.copy(r.frames).empty());
}

void TestMediaPlayer::stopWhileOpeningReportsNoFailure()
{
    // Without an answer the open stays in progress, which gives stop() something to interrupt.
    m_server.setHandler("/media/never.mp4", [](const YqTestHttpServer::RecordedRequest&) {
        YqTestHttpServer::Reply reply;
        reply.mode = YqTestHttpServer::Mode::NeverAnswer;
        return reply;
    });
    Player player;
    Recorder& r = player.recorder;
    player.kit->open(url("never.mp4").toUtf8().constData(), 0);
    QVERIFY(r.waitForState(PLAYER_STATE_OPENING));
    QElapsedTimer clock;
    clock.start();
    player.kit->stop();
    QVERIFY(r.waitForState(PLAYER_STATE_STOPPED, 3000));
    // Cutting the open short must be quick; waiting for a network timeout would exceed this.
    QVERIFY(clock.elapsed() < 2000);
    // A stop or a newer open that cuts an open short is not a failure of the item.
    const std::vector<int> states = r.stateList();
    QVERIFY2(std::count(states.begin(), states.end(), 100) == 0, qPrintable(stateText(states)));
    // The second open follows at once and replaces this one, which can never complete; the
    // completed state below can only come from the local clip.
    player.kit->open(url("never.mp4").toUtf8().constData(), 0);
    player.kit->open(m_video420.toUtf8().constData(), 0);
    QVERIFY(r.waitForState(PLAYER_STATE_OPEN_COMPLETED));
    // The history still includes the stopped open, so this check covers all three attempts.
    const std::vector<int> all = r.stateList();
    QVERIFY2(std::count(all.begin(), all.end(), 100) == 0, qPrintable(stateText(all)));
}

void TestMediaPlayer::volumeAndMuteAreKept()
{
    // Nothing is opened here: volume and mute belong to the player and can be set and read back
    // without an item.
    Player player;
    QCOMPARE(player.kit->adjustPlayoutVolume(35), 0);
    QCOMPARE(player.kit->mute(true), 0);
    int volume = 0;
    bool muted = false;
    QCOMPARE(player.kit->getPlayoutVolume(volume), 0);
    QCOMPARE(player.kit->getMute(muted), 0);
    QCOMPARE(volume, 35);
    QVERIFY(muted);
}

void TestMediaPlayer::releaseEndsEveryThread()
{
    // Compared with a baseline and not with zero, so the test does not depend on what ran before
    // it.
    const int before = YqMediaKit::livePlayers();
    {
        Player player;
        player.kit->open(url("v420.mp4").toUtf8().constData(), 0);
        QVERIFY(player.recorder.waitForState(PLAYER_STATE_OPEN_COMPLETED));
        player.kit->play();
        QVERIFY(player.recorder.waitFor([](Recorder& x) { return x.frames.size() > 3; }, 5000));
        QCOMPARE(YqMediaKit::livePlayers(), before + 1);
        QElapsedTimer clock;
        clock.start();
        // The Player's end releases it while it plays: nothing reported afterwards.
        player.kit->release(true);
        // The released pointer must not be used again, and the destructor will release whatever
        // kit holds, so a new one takes its place. No observer is registered on it, so further
        // frames could come only from the old player.
        player.kit = createAgoraMediaPlayer();
        player.kit->initialize(MediaPlayerContext());
        QVERIFY(clock.elapsed() < 2000);
        const size_t frames = player.recorder.copy(player.recorder.frames).size();
        QTest::qWait(200);
        QCOMPARE(player.recorder.copy(player.recorder.frames).size(), frames);
    }
    QCOMPARE(YqMediaKit::livePlayers(), before);
}

// Previously the release joined the player's thread on the caller's: a report held up on the
// caller's own thread (the GUI thread, say) froze both for good.
void TestMediaPlayer::releaseNeverWaitsForAHeldPlayerThread()
{
    const int before = YqMediaKit::livePlayers();
    // Keeps the player's own thread inside a callback, so that release() is called while that
    // thread cannot finish.
    struct Holding : Recorder {
        // Atomic because the test thread and the player's thread both use these flags without the
        // recorder's mutex.
        std::atomic<bool> held{false};
        std::atomic<bool> letGo{false};
        void onPlayerStateChanged(MEDIA_PLAYER_STATE state, MEDIA_PLAYER_ERROR error) override
        {
            // exchange() lets only the first completed open hold. The flag is set before the base
            // class notifies, so the test's wait wakes up and finds it true.
            const bool hold = state == PLAYER_STATE_OPEN_COMPLETED && !held.exchange(true);
            Recorder::onPlayerStateChanged(state, error);
            // Held for 4 s at most: a release that waits shows as slow, not as a hang.
            if (hold) {
                // 800 * 5 ms = 4 s, twice the 2 s allowed for release() below, so a release that
                // waited would fail the check. The recorder's mutex is free during the sleep, so
                // the test can still read the history.
                for (int i = 0; i < 800 && !letGo; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    } holding;
    // A bare kit and not a Player, because it is released in the middle of the test and must not
    // be released again at the end.
    IMediaPlayer* kit = createAgoraMediaPlayer();
    kit->initialize(MediaPlayerContext());
    kit->registerPlayerObserver(&holding);
    kit->open(url("v420.mp4").toUtf8().constData(), 0);
    QVERIFY(holding.waitFor([&holding](Recorder&) { return holding.held.load(); }, 10000));
    QElapsedTimer clock;
    clock.start();
    kit->release(true);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("release took %1 ms").arg(clock.elapsed())));
    // Counted while the thread is still held, so whatever it reported after being let go would
    // change the number.
    const size_t reports = holding.stateList().size();
    holding.letGo = true;
    // The player ends by itself once its thread is free, reporting nothing more.
    QTRY_COMPARE_WITH_TIMEOUT(YqMediaKit::livePlayers(), before, 10000);
    // By now the player has ended, so the count is final and holding can go out of scope without a
    // callback still to come.
    QCOMPARE(holding.stateList().size(), reports);
}

QTEST_GUILESS_MAIN(TestMediaPlayer)
#include "tst_mediaplayer.moc"
