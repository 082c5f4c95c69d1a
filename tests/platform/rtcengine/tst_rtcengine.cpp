// The stand-in real-time engine: its threads, frames, devices, parameters and event injection.
#include "RtcStandIn.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using namespace agora;
using namespace agora::rtc;
using Kind = RtcStandIn::DeviceKind;

namespace {

// Callbacks arrive on another thread than the one running the test, so the vectors and the set are
// guarded by the mutex. The tests call RtcStandIn::flush() before they look, which gives pending
// callbacks the time to be recorded.
class RecordingHandler : public IRtcEngineEventHandler
{
public:
    // Channel and uid go into one string, so channel "1234" with uid 42 is stored as "1234/42" and
    // one comparison checks both.
    void onJoinChannelSuccess(const char* channel, uid_t uid, int) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        joined.push_back(QString::fromUtf8(channel) + QLatin1Char('/') + QString::number(uid));
        threads.insert(std::this_thread::get_id());
    }
    // The counter is atomic, so a leave is counted without the mutex and read with load(). This
    // callback does not add its thread to the set.
    void onLeaveChannel(const RtcStats&) override { ++left; }
    // Adds one entry for each speaker, in array order. A count of 0 adds no volume but still
    // records the thread.
    void onAudioVolumeIndication(const AudioVolumeInfo* speakers, unsigned int count, int) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (unsigned int i = 0; i < count; ++i)
            volumes.push_back(speakers[i].volume);
        threads.insert(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<QString> joined;
    std::vector<unsigned int> volumes;
    // A set keeps each thread id once, so a size of 1 after several recorded callbacks means they
    // shared one thread.
    std::set<std::thread::id> threads;
    std::atomic<int> left{0};
};

// Serves as video and audio observer at once. Frames come in on engine threads while the test
// thread reads, so one mutex covers all the fields. The counters add up, but sizes, rates and
// thread ids hold just the latest call.
class CountingObserver : public media::IVideoFrameObserver, public media::IAudioFrameObserver
{
public:
    // Copies what the tests need while the call lasts, so no test has to touch the frame's buffers
    // after the callback has returned.
    bool onCaptureVideoFrame(VideoFrame& frame) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++captured;
        lastCapture = QSize(frame.width, frame.height);
        captureStride = frame.yStride;
        captureThread = std::this_thread::get_id();
        // Read through unsigned char so that bright samples stay positive: a byte of 200 would
        // come out as -56 through a signed char.
        firstY = static_cast<unsigned char*>(frame.yBuffer)[0];
        return true;
    }
    // Keyed by uid, so several remote users can be told apart. A later frame of the same user
    // replaces the size stored before.
    bool onRenderVideoFrame(unsigned int uid, VideoFrame& frame) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        rendered[uid] = QSize(frame.width, frame.height);
        return true;
    }
    bool onMixedAudioFrame(AudioFrame& frame) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++mixed;
        samples = frame.samples;
        rate = frame.samplesPerSec;
        audioThread = std::this_thread::get_id();
        return true;
    }
    bool isMultipleChannelFrameWanted() override { return false; }
    std::mutex mutex;
    int captured = 0;
    int mixed = 0;
    QSize lastCapture;
    int captureStride = 0;
    // No byte can give -1, so the value marks that no captured frame has been stored yet.
    int firstY = -1;
    int samples = 0;
    int rate = 0;
    // Looking up a uid that was never drawn inserts a default QSize, which is -1 by -1. Such a
    // lookup therefore fails the comparison with a real size.
    std::map<unsigned int, QSize> rendered;
    std::thread::id captureThread;
    std::thread::id audioThread;
};

// Returns null when queryInterface answers anything but 0. The cast from void* is unchecked, so T
// has to be the interface that iid stands for. The tests call release() on what they get once they
// are done with it.
template <typename T>
T* query(IRtcEngine* engine, INTERFACE_ID_TYPE iid)
{
    void* out = nullptr;
    return engine->queryInterface(iid, &out) == 0 ? static_cast<T*>(out) : nullptr;
}

} // namespace

class TestRtcEngine : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        RtcStandIn::reset();
        m_engine = createAgoraRtcEngine();
        RtcEngineContext context;
        context.eventHandler = &m_handler;
        context.appId = "0123456789abcdef0123456789abcdef";
        QCOMPARE(m_engine->initialize(context), 0);
    }
    // Also runs after a failed test. m_engine is null when the test released the engine itself.
    // The count of live engines then has to be 0, so a test that makes a further engine must
    // release it too.
    void cleanup()
    {
        if (m_engine)
            m_engine->release(true);
        m_engine = nullptr;
        QCOMPARE(RtcStandIn::liveEngines(), 0);
    }

    void initializeNeedsAnAppId();
    void joinAndLeaveAnswerOnTheCallbackThread();
    void injectedCallbacksRunInOrder();
    void captureFollowsTheEncoderSizeOnItsOwnThread();
    void remoteUsersAreRenderedUntilRemoved();
    void remoteUsersNamedByTheRunJoinWithTheChannel_data();
    void remoteUsersNamedByTheRunJoinWithTheChannel();
    void audioBlocksAreMixedAt44100();
    void devicesAreAVirtualList();
    void parametersAreRecordedAndScripted();
    void localVideoTextSwitchesCapture_data();
    void localVideoTextSwitchesCapture();
    void noFramesAfterRelease();

private:
    IRtcEngine* m_engine = nullptr;
    // One handler serves the whole run and is not emptied between tests, so its records add up. Qt
    // Test runs the slots in declaration order, which puts joinAndLeaveAnswerOnTheCallbackThread,
    // with its exact counts, ahead of the other tests that join a channel.
    RecordingHandler m_handler;
};

// Works on a second engine, because the one from init() is already initialised. The first attempt
// carries no app id and gets the matching error. The second has one and gets the scripted result
// instead.
void TestRtcEngine::initializeNeedsAnAppId()
{
    IRtcEngine* other = createAgoraRtcEngine();
    RtcEngineContext context;
    QCOMPARE(other->initialize(context), -ERR_INVALID_APP_ID);
    RtcStandIn::setResult("initialize", -3);
    context.appId = "x";
    QCOMPARE(other->initialize(context), -3);
    other->release(false);
}

// Both calls answer at once with a return code, and the event follows on the callback thread. Each
// flush() therefore stands between a call and the check of its event.
void TestRtcEngine::joinAndLeaveAnswerOnTheCallbackThread()
{
    QCOMPARE(m_engine->joinChannel("tok", "1234", "", 42), 0);
    QVERIFY(RtcStandIn::flush());
    {
        // The lock ends with this block. A callback that records needs the same mutex, so holding
        // it across a later flush() could keep the callback thread waiting.
        std::lock_guard<std::mutex> lock(m_handler.mutex);
        QCOMPARE(m_handler.joined, std::vector<QString>{QStringLiteral("1234/42")});
        QCOMPARE(m_handler.threads.size(), size_t(1));
        QVERIFY(*m_handler.threads.begin() != std::this_thread::get_id());
        QVERIFY(*m_handler.threads.begin() == RtcStandIn::callbackThreadId());
    }
    QCOMPARE(m_engine->leaveChannel(), 0);
    QVERIFY(RtcStandIn::flush());
    QCOMPARE(m_handler.left.load(), 1);
    QVERIFY(RtcStandIn::calls().contains("joinChannel(tok,1234,,42)"));

    // A scripted failure has to come back as the return value and must not raise the join event.
    // The flush makes the unchanged count of 1 meaningful, since a wrongly posted event would have
    // run by then.
    RtcStandIn::setResult("joinChannel", -17);
    QCOMPARE(m_engine->joinChannel("tok", "1", "", 1), -17);
    QVERIFY(RtcStandIn::flush());
    QCOMPARE(m_handler.joined.size(), size_t(1));
}

void TestRtcEngine::injectedCallbacksRunInOrder()
{
    // The values are neither rising nor falling, so a queue that sorted or reversed its entries
    // would show up in the comparison.
    for (unsigned int v : {10u, 50u, 20u, 5u})
        RtcStandIn::post([v](IRtcEngineEventHandler& h) {
            // The info lives on the stack of the callback thread just for this call, which
            // suffices because the handler copies the volume out.
            AudioVolumeInfo info;
            info.volume = v;
            h.onAudioVolumeIndication(&info, 1, int(v));
        });
    QVERIFY(RtcStandIn::flush());
    std::lock_guard<std::mutex> lock(m_handler.mutex);
    QCOMPARE(m_handler.volumes, (std::vector<unsigned int>{10, 50, 20, 5}));
}

void TestRtcEngine::captureFollowsTheEncoderSizeOnItsOwnThread()
{
    CountingObserver observer;
    auto* media = query<media::IMediaEngine>(m_engine, AGORA_IID_MEDIA_ENGINE);
    QVERIFY(media);
    // The size is set before video is enabled, and the first frames are already expected to have
    // it.
    VideoEncoderConfiguration config;
    config.dimensions = {176, 132};
    config.frameRate = 60;
    m_engine->setVideoEncoderConfiguration(config);
    QCOMPARE(media->registerVideoFrameObserver(&observer), 0);
    QCoreApplication::processEvents();
    {
        std::lock_guard<std::mutex> lock(observer.mutex);
        QCOMPARE(observer.captured, 0); // video not enabled yet
    }
    m_engine->enableVideo();
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::capturedFrames() >= 3, 3000);
    {
        std::lock_guard<std::mutex> lock(observer.mutex);
        QCOMPARE(observer.lastCapture, QSize(176, 132));
        // The stride equals the width, so the rows of the luma plane follow each other without
        // padding.
        QCOMPARE(observer.captureStride, 176);
        QVERIFY(observer.captureThread != std::this_thread::get_id());
        // The start value -1 lies outside this range, so the check also shows that a frame was
        // really stored.
        QVERIFY(observer.firstY >= 16 && observer.firstY <= 235);
    }
    RtcStandIn::setCaptureFormat(33, 17, 60); // odd sizes are produced too
    // The new size shows up with some later frame, so the condition is polled. The lambda runs
    // anew for each poll and holds the lock just for that one look, which lets the capture thread
    // store frames in between.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 std::lock_guard<std::mutex> lock(observer.mutex);
                                 return observer.lastCapture == QSize(33, 17);
                             }()),
                             3000);
    m_engine->enableLocalVideo(false);
    // Read directly after the stop, so the count has to be final by the time enableLocalVideo
    // returns. At 60 frames a second the wait of 100 ms would otherwise add about six frames.
    const long stopped = RtcStandIn::capturedFrames();
    QTest::qWait(100);
    QCOMPARE(RtcStandIn::capturedFrames(), stopped);
    // The observer is a local of this test, while the engine lives on until cleanup(). It has to
    // be unregistered before it goes out of scope.
    media->registerVideoFrameObserver(nullptr);
    media->release();
}

// Remote frames need neither a joined channel nor enabled video here: an added user and a
// registered observer are enough.
void TestRtcEngine::remoteUsersAreRenderedUntilRemoved()
{
    CountingObserver observer;
    auto* media = query<media::IMediaEngine>(m_engine, AGORA_IID_MEDIA_ENGINE);
    media->registerVideoFrameObserver(&observer);
    RtcStandIn::addRemoteUser(7, 320, 240);
    RtcStandIn::addRemoteUser(8, 0, 0); // nothing to draw: skipped
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::renderedFrames(7) >= 2, 3000);
    // User 7 has been drawn at least twice by now, so a zero for user 8 is not just a matter of
    // looking too early.
    QCOMPARE(RtcStandIn::renderedFrames(8), 0L);
    {
        std::lock_guard<std::mutex> lock(observer.mutex);
        QCOMPARE(observer.rendered[7], QSize(320, 240));
    }
    RtcStandIn::removeRemoteUser(7);
    // Removing a user also drops its count, which was at least 2 a moment ago.
    QCOMPARE(RtcStandIn::renderedFrames(7), 0L);
    media->registerVideoFrameObserver(nullptr);
    media->release();
}

// Each entry reads uid:WIDTHxHEIGHT, entries are separated by commas, and a space after the comma
// is allowed.
void TestRtcEngine::remoteUsersNamedByTheRunJoinWithTheChannel_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QList<int>>("rendered"); // uids seen with 320x180 frames
    QTest::addColumn<QList<int>>("missing");
    // Good entries stand at both ends, so a bad one must not stop the parsing of those behind it.
    // The last uid, 99999999999, exceeds the 32-bit maximum of 4294967295. It does not fit the int
    // list either, so it is absent from the missing column.
    QTest::newRow("two users") << "501:320x180, 502:320x180" << QList<int>{501, 502} << QList<int>{};
    QTest::newRow("malformed entries are left out")
        << "503:320x180,x:1x1,504:12x12,505:320,0:320x180,506:9999x180,99999999999:320x180,507:320x180"
        << QList<int>{503, 507} << QList<int>{504, 505, 506};
    // The test body joins as uid 42, the same uid that this entry names.
    QTest::newRow("the own uid is no remote user") << "42:320x180" << QList<int>{} << QList<int>{42};
    QTest::newRow("nothing named") << "" << QList<int>{} << QList<int>{501};
}

void TestRtcEngine::remoteUsersNamedByTheRunJoinWithTheChannel()
{
    QFETCH(QString, named);
    QFETCH(QList<int>, rendered);
    QFETCH(QList<int>, missing);
    // init() has already made the engine, so the variable has to be read later than that, and it
    // is set before the join. It belongs to the whole process, hence the unset at the end, which
    // keeps these users out of later joins.
    qputenv("YQ_RTC_STANDIN_REMOTE", named.toLocal8Bit());
    CountingObserver observer;
    auto* media = query<media::IMediaEngine>(m_engine, AGORA_IID_MEDIA_ENGINE);
    media->registerVideoFrameObserver(&observer);
    QCOMPARE(m_engine->joinChannel("token", "room", "", 42), 0);
    for (int uid : rendered)
        QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::renderedFrames(uid) >= 2, 3000);
    // Gives a wrongly accepted user the time to be drawn before the zeros are checked. It matters
    // most for rows without rendered users, where the loop above does not wait at all.
    QTest::qWait(200);
    for (int uid : missing)
        QCOMPARE(RtcStandIn::renderedFrames(uid), 0L);
    {
        std::lock_guard<std::mutex> lock(observer.mutex);
        for (int uid : rendered)
            QCOMPARE(observer.rendered[uid], QSize(320, 180));
    }
    // Leaving the channel takes them away again.
    QCOMPARE(m_engine->leaveChannel(), 0);
    for (int uid : rendered)
        QCOMPARE(RtcStandIn::renderedFrames(uid), 0L);
    qunsetenv("YQ_RTC_STANDIN_REMOTE");
    media->registerVideoFrameObserver(nullptr);
    media->release();
}

void TestRtcEngine::audioBlocksAreMixedAt44100()
{
    CountingObserver observer;
    auto* media = query<media::IMediaEngine>(m_engine, AGORA_IID_MEDIA_ENGINE);
    // Set before the observer is registered, so the first block it sees already has this size. A
    // block of 1024 samples at 44100 Hz lasts about 23 ms, and three take about 70 ms.
    m_engine->setMixedAudioFrameParameters(44100, 1024);
    media->registerAudioFrameObserver(&observer);
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::audioBlocks() >= 3, 3000);
    {
        std::lock_guard<std::mutex> lock(observer.mutex);
        QCOMPARE(observer.samples, 1024);
        QCOMPARE(observer.rate, 44100);
        QVERIFY(observer.audioThread != std::this_thread::get_id());
    }
    media->registerAudioFrameObserver(nullptr);
    media->release();
}

void TestRtcEngine::devicesAreAVirtualList()
{
    RtcStandIn::setDevices(Kind::Recording, {{"Mic A", "a"}, {"Mic B", "b"}});
    RtcStandIn::setCurrentDevice(Kind::Recording, "a");
    auto* adm = query<IAudioDeviceManager>(m_engine, AGORA_IID_AUDIO_DEVICE_MANAGER);
    QVERIFY(adm);
    IAudioDeviceCollection* list = adm->enumerateRecordingDevices();
    QCOMPARE(list->getCount(), 2);
    char name[MAX_DEVICE_ID_LENGTH], id[MAX_DEVICE_ID_LENGTH];
    // Indexes start at 0, so 1 is the second device. Index 2 equals the count and has to be
    // refused.
    QCOMPARE(list->getDevice(1, name, id), 0);
    QCOMPARE(QString(name), QStringLiteral("Mic B"));
    QVERIFY(list->getDevice(2, name, id) != 0);
    list->release();
    // Devices are chosen by id and not by name. An unknown id such as "zz" is refused.
    QCOMPARE(adm->setRecordingDevice("b"), 0);
    QCOMPARE(RtcStandIn::currentDevice(Kind::Recording), QStringLiteral("b"));
    QVERIFY(adm->setRecordingDevice("zz") != 0);
    // Volumes run from 0 to 255: 200 is stored and read back unchanged, while 256 and -1, just
    // beyond either end, are refused.
    QCOMPARE(adm->setRecordingDeviceVolume(200), 0);
    int volume = 0;
    QCOMPARE(adm->getRecordingDeviceVolume(&volume), 0);
    QCOMPARE(volume, 200);
    QVERIFY(adm->setRecordingDeviceVolume(256) != 0);
    QVERIFY(adm->setRecordingDeviceVolume(-1) != 0);
    adm->release();

    // With the interface switched off, query() returns null, so there is nothing to release.
    RtcStandIn::setInterfaceAvailable(AGORA_IID_VIDEO_DEVICE_MANAGER, false);
    QVERIFY(!query<IVideoDeviceManager>(m_engine, AGORA_IID_VIDEO_DEVICE_MANAGER));
}

void TestRtcEngine::parametersAreRecordedAndScripted()
{
    auto* parameters = query<IRtcEngineParameter>(m_engine, AGORA_IID_RTC_ENGINE_PARAMETER);
    QVERIFY(parameters);
    // The script key joins method and parameter name, so just this setter of this parameter fails
    // and the setBool below still returns 0.
    RtcStandIn::setResult("setObject:che.audio.x", -9);
    RtcStandIn::setIntParameter("che.audio.len", 1234);
    QCOMPARE(parameters->setObject("che.audio.x", "{\"a\":1}"), -9);
    QCOMPARE(parameters->setBool("rtc.audio.mute_peers", true), 0);
    int value = 0;
    QCOMPARE(parameters->getInt("che.audio.len", value), 0);
    QCOMPARE(value, 1234);
    QVERIFY(parameters->getInt("che.audio.unknown", value) != 0);
    parameters->release();
    // The refused setObject is in the list as well, so calls are recorded whatever they return.
    // The two getInt calls leave no entry.
    QCOMPARE(RtcStandIn::parameters(),
             (QStringList{"setObject che.audio.x={\"a\":1}", "setBool rtc.audio.mute_peers=true"}));
}

void TestRtcEngine::localVideoTextSwitchesCapture_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("capturing"); // afterwards, capture having run before
    // The four keys form one switch. The rows below vary this text: a missing key, a differing
    // value or a wrong type has to be refused with -2 and leave capture running.
    const QByteArray off = R"({"rtc.video.capture":false,"che.video.local.capture":false,"che.video.local.render":false,"che.video.local.send":false})";
    QByteArray on = off;
    on.replace("false", "true");
    QTest::newRow("all four off") << off << 0 << false;
    QTest::newRow("all four on") << on << 0 << true;
    // Text without any of the four keys is accepted and has no effect on capture.
    QTest::newRow("other keys") << QByteArray(R"({"che.audio.enable.agc":false})") << 0 << true;
    QTest::newRow("three of the keys")
        << QByteArray(R"({"rtc.video.capture":false,"che.video.local.capture":false,"che.video.local.render":false})") << -2 << true;
    QTest::newRow("the keys disagree")
        << QByteArray(R"({"rtc.video.capture":false,"che.video.local.capture":true,"che.video.local.render":false,"che.video.local.send":false})")
        << -2 << true;
    // Puts quotes around each false, which turns the JSON booleans into strings.
    QByteArray texts = off;
    texts.replace("false", "\"false\"");
    QTest::newRow("texts for flags") << texts << -2 << true;
    QTest::newRow("not JSON") << QByteArray("{rtc.video.capture:false") << -2 << true;
    // This is valid JSON, but its top level is not an object.
    QTest::newRow("an array") << QByteArray("[false]") << -2 << true;
}

void TestRtcEngine::localVideoTextSwitchesCapture()
{
    // The private switch of local video is taken whole or not at all.
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(bool, capturing);
    CountingObserver observer;
    auto* media = query<media::IMediaEngine>(m_engine, AGORA_IID_MEDIA_ENGINE);
    auto* parameters = query<IRtcEngineParameter>(m_engine, AGORA_IID_RTC_ENGINE_PARAMETER);
    QVERIFY(media && parameters);
    QCOMPARE(media->registerVideoFrameObserver(&observer), 0);
    m_engine->enableVideo();
    // Capture has to be running before the text is applied, otherwise a still counter would not
    // prove that the text stopped it.
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::capturedFrames() >= 1, 3000);
    QCOMPARE(parameters->setParameters(text.constData()), result);
    // The text is recorded word for word, even in the rows where it is refused.
    QCOMPARE(RtcStandIn::parameters().last(), QStringLiteral("setParameters ") + QString::fromUtf8(text));
    QTest::qWait(100); // a frame under way when capture stopped
    const long before = RtcStandIn::capturedFrames();
    QTest::qWait(300);
    // The count either grew during the 300 ms or stood still, and the row says which. A refused
    // text must leave it growing.
    QCOMPARE(RtcStandIn::capturedFrames() > before, capturing);
    media->registerVideoFrameObserver(nullptr);
    media->release();
    parameters->release();
}

void TestRtcEngine::noFramesAfterRelease()
{
    CountingObserver observer;
    auto* media = query<media::IMediaEngine>(m_engine, AGORA_IID_MEDIA_ENGINE);
    media->registerVideoFrameObserver(&observer);
    media->registerAudioFrameObserver(&observer);
    // The interface goes before any frame is awaited, so video and audio have to keep flowing
    // without it.
    media->release();
    m_engine->enableVideo();
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::capturedFrames() >= 1 && RtcStandIn::audioBlocks() >= 1, 3000);
    m_engine->release(false);
    m_engine = nullptr;
    const long frames = RtcStandIn::capturedFrames();
    const long blocks = RtcStandIn::audioBlocks();
    QTest::qWait(200);
    QCOMPARE(RtcStandIn::capturedFrames(), frames);
    QCOMPARE(RtcStandIn::audioBlocks(), blocks);
    // With no engine left, the posted call has to be dropped, and flush() still has to succeed
    // instead of waiting for it.
    RtcStandIn::post([](IRtcEngineEventHandler&) { QFAIL("a callback ran after release"); });
    QVERIFY(RtcStandIn::flush());
}

QTEST_GUILESS_MAIN(TestRtcEngine)
#include "tst_rtcengine.moc"
