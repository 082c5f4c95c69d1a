// The stand-in real-time engine. It keeps its devices, volumes and channel in memory, records
// every call, and runs like the vendor engine on its own threads:
//   callback thread - event callbacks (posted by the engine or injected by a test), in order;
//   capture thread  - I420 test frames at the configured size and rate to the video observer;
//   render thread   - one I420 frame per remote user and tick to onRenderVideoFrame;
//   audio thread    - 1024-sample PCM16 blocks at 44.1 kHz to the audio observer; a sound file
//                     the engine is asked to play (speaker test, file as playout) is mixed into
//                     the playback and mixed blocks when it is a 16-bit PCM WAV file.
// State shared with those threads sits behind `Shared::mutex`; observers are called without it.
#include "RtcStandIn.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

using namespace agora;
using namespace agora::rtc;

namespace {

using Kind = RtcStandIn::DeviceKind;

// The devices of one kind with the state the setters change. The current id need not be in the
// list, since the test control can set either one alone. A failing index of -1 makes no entry
// fail.
struct DeviceList {
    QList<RtcStandIn::Device> devices;
    QString current;
    int volume = 128;
    bool mute = false;
    int failingIndex = -1;
};

// The size of a user's test picture and the number of frames handed to an observer. A width or
// height of 0 or less keeps the user in the channel without pictures.
struct RemoteUser {
    int width = 0;
    int height = 0;
    long frames = 0;
};

class StandInEngine;

// State that outlives a single engine, so a test can script results before creation and read the
// log after release. resetState() restores everything but liveEngines and current, which follow
// the engines that really exist.
struct Shared {
    std::mutex mutex;
    QStringList calls;
    QStringList parameters;
    // Scripted codes by call name, such as "joinChannel". Parameter setters with a key are looked
    // up as kind and key, such as "setBool:che.audio.stop_file_as_playout".
    QMap<QString, int> results;
    QMap<QString, int> intParameters;
    QMap<int, bool> interfaces;
    DeviceList lists[3];
    QString version = QStringLiteral("3.4.0-standin");
    int build = 1;
    int mixingDurationMs = 0;
    bool autoEvents = true;
    // A width above 0 makes all three capture values replace the encoder configuration.
    int captureWidth = 0;
    int captureHeight = 0;
    int captureFps = 0;
    QMap<uid_t, RemoteUser> remoteUsers;
    long capturedFrames = 0;
    long audioBlocks = 0;
    // The sound being played, as mono samples; empty when none.
    QString soundFile;
    std::vector<int16_t> sound;
    int soundRate = 0;
    // A fractional index into the samples, so that sounds of another rate than the output can be
    // stepped through.
    double soundPosition = 0;
    long soundSamplesPlayed = 0;
    int liveEngines = 0;
    StandInEngine* current = nullptr; // the last engine initialised and not yet released
};

Shared& shared()
{
    static Shared* state = new Shared; // lives as long as the process; engine threads may outlive statics
    return *state;
}

// The caller must hold the shared mutex while it uses the reference. The kind serves as the index,
// so its values have to stay within 0 to 2.
DeviceList& listOf(Kind kind)
{
    return shared().lists[static_cast<int>(kind)];
}

// The first device of each kind becomes the current one in resetState(), so a kind must not come
// back with an empty list.
QList<RtcStandIn::Device> defaultDevices(Kind kind)
{
    switch (kind) {
    case Kind::Playback:
        return {{QStringLiteral("Built-in Output"), QStringLiteral("spk-builtin")},
                {QStringLiteral("USB Headset"), QStringLiteral("spk-usb")}};
    case Kind::Recording:
        return {{QStringLiteral("Built-in Microphone"), QStringLiteral("mic-builtin")},
                {QStringLiteral("USB Headset Microphone"), QStringLiteral("mic-usb")}};
    case Kind::Camera:
        return {{QStringLiteral("FaceTime HD Camera"), QStringLiteral("cam-builtin")},
                {QStringLiteral("USB Camera"), QStringLiteral("cam-usb")}};
    }
    return {};
}

// Expects the shared mutex to be held already and does not lock it, because std::mutex is not
// recursive. An engine that is alive stays current and keeps its threads and observers.
void resetState()
{
    Shared& s = shared();
    s.calls.clear();
    s.parameters.clear();
    s.results.clear();
    s.intParameters.clear();
    s.interfaces.clear();
    for (int k = 0; k < 3; ++k) {
        DeviceList& list = s.lists[k];
        // Assigning a fresh list brings volume 128, mute off and failing index -1 back in one
        // step.
        list = DeviceList();
        list.devices = defaultDevices(static_cast<Kind>(k));
        list.current = list.devices.first().id;
    }
    s.version = QStringLiteral("3.4.0-standin");
    s.build = 1;
    s.mixingDurationMs = 0;
    s.autoEvents = true;
    s.captureWidth = s.captureHeight = s.captureFps = 0;
    s.remoteUsers.clear();
    s.capturedFrames = 0;
    s.audioBlocks = 0;
    s.soundFile.clear();
    s.sound.clear();
    s.soundRate = 0;
    s.soundPosition = 0;
    s.soundSamplesPlayed = 0;
}

struct Init {
    Init()
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        resetState();
    }
};

// Must run before the shared mutex is taken: the first call constructs Init, which locks that
// mutex itself and would deadlock. The static makes the defaults load once, even when several
// threads arrive together.
void ensureInit()
{
    static Init once;
}

// Records one call; returns the scripted result for `resultKey` (0 when none).
// Remote users the run names in YQ_RTC_STANDIN_REMOTE ("uid:WxH,..."), joined with the channel:
// how a local run sees its other participants. Malformed entries are skipped with a warning.
struct NamedRemote {
    uid_t uid = 0;
    int width = 0;
    int height = 0;
};

QList<NamedRemote> remotesFromEnvironment()
{
    QList<NamedRemote> remotes;
    const QString text = QString::fromLocal8Bit(qgetenv("YQ_RTC_STANDIN_REMOTE")).trimmed();
    if (text.isEmpty())
        return remotes;
    // For example "7:640x360" gives uid 7 and a 640x360 picture. Ten digits can exceed 32 bits, so
    // the range is checked separately below.
    static const QRegularExpression entry(QStringLiteral("^\\s*([0-9]{1,10}):([0-9]{1,4})x([0-9]{1,4})\\s*$"));
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entry.match(part);
        // An entry that does not match yields zeros here and is refused by the test below.
        const qulonglong uid = match.hasMatch() ? match.captured(1).toULongLong() : 0;
        NamedRemote remote{static_cast<uid_t>(uid), match.captured(2).toInt(), match.captured(3).toInt()};
        // The uid is tested in its 64-bit form, because the cast above has already dropped the
        // upper bits: 4294967297 would pass as uid 1.
        if (!match.hasMatch() || uid == 0 || uid > 0xFFFFFFFFull || remote.width < 16 || remote.height < 16
            || remote.width > 3840 || remote.height > 2160) {
            qWarning().noquote() << "rtc stand-in: YQ_RTC_STANDIN_REMOTE entry" << part << "left out (uid:WxH, 16 to 3840x2160)";
            continue;
        }
        remotes.append(remote);
    }
    return remotes;
}

// Mono samples of a 16-bit PCM WAV file (channels averaged); false for anything else.
bool readWav(const QString& path, std::vector<int16_t>* samples, int* rate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 64 MiB are read; a data chunk that runs past that is refused by the size test in the
    // loop.
    const QByteArray data = file.read(64 * 1024 * 1024);
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return false;
    // The bytes are put together by hand as little-endian, the order WAV files use, whatever the
    // machine's own order is.
    auto u16 = [&data](int at) { return quint16(quint8(data[at]) | quint8(data[at + 1]) << 8); };
    auto u32 = [&u16](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    int channels = 0;
    int bits = 0;
    // Walks the chunks, each a 4-byte id and a 4-byte size before its body. Unknown chunks are
    // skipped. The format chunk has to come before the data chunk, since channels is still 0
    // otherwise and the data is refused.
    for (int at = 12; at + 8 <= data.size();) {
        const QByteArray id = data.mid(at, 4);
        const qint64 size = u32(at + 4);
        const int body = at + 8;
        // Comparing with the bytes left keeps the later additions within the range of int and the
        // reads within the data.
        if (size > data.size() - body)
            return false;
        if (id == "fmt " && size >= 16) {
            if (u16(body) != 1)
                return false; // not PCM
            channels = u16(body + 2);
            *rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (id == "data") {
            if (channels < 1 || channels > 8 || bits != 16 || *rate < 1000 || *rate > 192000)
                return false;
            // Eight bytes of stereo make 8 / (2 * 2) = 2 frames; a trailing partial frame is
            // dropped.
            const int frames = int(size / (2 * channels));
            samples->resize(size_t(frames));
            for (int frame = 0; frame < frames; ++frame) {
                // The sum is kept in an int, as two loud channels would overflow 16 bits. Samples
                // 100 and 301 become 401 / 2 = 200.
                int sum = 0;
                for (int channel = 0; channel < channels; ++channel)
                    sum += qint16(u16(body + 2 * (frame * channels + channel)));
                (*samples)[size_t(frame)] = int16_t(sum / channels);
            }
            return frames > 0;
        }
        // Chunks are padded to an even length: a body at 20 with 5 bytes is followed by the next
        // chunk at 26.
        at = body + int(size) + int(size & 1);
    }
    return false;
}

// Replaces the sound being played. A file that cannot be read leaves silence in its place, and the
// engine call that asked for it still returns its own code.
void startSound(const QString& path)
{
    std::vector<int16_t> samples;
    int rate = 0;
    // The file is read before the lock is taken, so the audio thread does not wait for the disk.
    const bool readable = readWav(path, &samples, &rate);
    if (!readable)
        qWarning().noquote() << "rtc stand-in: nothing to play in" << path << "(a 16-bit PCM WAV file plays)";
    std::lock_guard<std::mutex> lock(shared().mutex);
    Shared& s = shared();
    s.soundFile = readable ? path : QString();
    s.sound = std::move(samples);
    s.soundRate = rate;
    // A new sound starts at its beginning, while the count of samples played runs on until a
    // reset.
    s.soundPosition = 0;
}

// Emptying the samples is what silences the audio thread, at its next block. The count of samples
// played is kept for the test to read.
void stopSound()
{
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().soundFile.clear();
    shared().sound.clear();
}

// The text is logged before the result is looked up, so a call scripted to fail still appears in
// the log. The caller must not hold the shared mutex, which is taken here.
int record(const QString& text, const QString& resultKey)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().calls.append(text);
    return shared().results.value(resultKey, 0);
}

// Writes the same text to the call log and the parameter log. With a key it reads like "setInt
// some.key=5"; without one, as for setParameters, the value follows the kind directly, and the
// result is looked up by the kind alone.
int recordParameter(const QString& kind, const QString& key, const QString& value)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    Shared& s = shared();
    const QString text = key.isEmpty() ? kind + QLatin1Char(' ') + value : kind + QLatin1Char(' ') + key + QLatin1Char('=') + value;
    s.calls.append(text);
    s.parameters.append(text);
    return s.results.value(key.isEmpty() ? kind : kind + QLatin1Char(':') + key, 0);
}

QString b(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// A null string is logged as "(null)", so it can be told from an empty one in the log.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QStringLiteral("(null)");
}

// An interface nobody has configured counts as available; only an explicit false withholds it.
bool interfaceAvailable(int iid)
{
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().interfaces.value(iid, true);
}

// The whole buffer is cleared first and its last byte is never written again, so the result is
// terminated even when the value is cut. The cut counts UTF-8 bytes, not characters.
void copyId(char out[MAX_DEVICE_ID_LENGTH], const QString& value)
{
    std::memset(out, 0, MAX_DEVICE_ID_LENGTH);
    const QByteArray bytes = value.toUtf8();
    std::memcpy(out, bytes.constData(), std::min<int>(bytes.size(), MAX_DEVICE_ID_LENGTH - 1));
}

// Bounded string read from an engine buffer.
QString readId(const char* in)
{
    if (!in)
        return QString();
    // A buffer filled to the end may lack a terminator; strnlen keeps the read inside it.
    return QString::fromUtf8(in, static_cast<int>(strnlen(in, MAX_DEVICE_ID_LENGTH)));
}

// A thread that can be woken early from its sleep and stopped.
class Worker {
public:
    // Runs step again and again on a new thread; each step returns the milliseconds to wait before
    // the next. It must not be called while running() is true, because assigning to a joinable
    // std::thread terminates the process.
    template <typename Step>
    void start(Step step)
    {
        m_stop = false;
        m_thread = std::thread([this, step]() {
            while (!m_stop) {
                // The step runs without the mutex, so stop() can set its flag meanwhile; the loop
                // then ends as soon as the step returns.
                const int waitMs = step();
                std::unique_lock<std::mutex> lock(m_mutex);
                // The predicate is checked before sleeping, so a stop that came during the step is
                // not slept through.
                m_wake.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_stop.load(); });
            }
        });
    }
    // Waits for a step in progress to finish. It must not be called from the step itself, since a
    // thread cannot join itself. Calling it when nothing runs does nothing.
    void stop()
    {
        {
            // Setting the flag under the mutex keeps it from slipping in between the worker's
            // check and its sleep, where the wake-up would be lost.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // True from start() until stop() has joined the thread.
    bool running() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop{false};
};

// Colour bars moving by one column per frame, in I420.
void fillTestFrame(std::vector<uint8_t>& buffer, int width, int height, long index)
{
    static const uint8_t bars[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                                       {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};
    // Chroma planes are half size, rounded up so that odd sizes keep their last column and row. A
    // 5x3 frame has 15 luma bytes and two 3x2 planes, 27 bytes in all.
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    buffer.resize(static_cast<size_t>(width) * height + 2 * static_cast<size_t>(cw) * ch);
    uint8_t* y = buffer.data();
    uint8_t* u = y + static_cast<size_t>(width) * height;
    uint8_t* v = u + static_cast<size_t>(cw) * ch;
    for (int col = 0; col < width; ++col) {
        // At width 320 a bar is 40 columns wide. With index 40, column 0 gives 40 * 8 / 320 = 1
        // and shows the second bar, so the pattern moves to the left.
        const int bar = static_cast<int>(((col + index) % width) * 8 / width);
        for (int row = 0; row < height; ++row)
            y[static_cast<size_t>(row) * width + col] = bars[bar][0];
        // One chroma column covers two luma columns, so it is written at the even ones only.
        if (col % 2 == 0) {
            for (int row = 0; row < ch; ++row) {
                u[static_cast<size_t>(row) * cw + col / 2] = bars[bar][1];
                v[static_cast<size_t>(row) * cw + col / 2] = bars[bar][2];
            }
        }
    }
}

// Describes a buffer filled by fillTestFrame() and must follow the same plane layout. Nothing is
// copied: the pointers hold until the buffer is resized, and its pixels until the next frame is
// drawn.
media::IVideoFrameObserver::VideoFrame frameOf(std::vector<uint8_t>& buffer, int width, int height)
{
    media::IVideoFrameObserver::VideoFrame frame;
    frame.type = media::IVideoFrameObserver::FRAME_TYPE_YUV420;
    frame.width = width;
    frame.height = height;
    frame.yStride = width;
    frame.uStride = frame.vStride = (width + 1) / 2;
    frame.yBuffer = buffer.data();
    frame.uBuffer = buffer.data() + static_cast<size_t>(width) * height;
    frame.vBuffer = static_cast<uint8_t*>(frame.uBuffer) + static_cast<size_t>(frame.uStride) * ((height + 1) / 2);
    // The time comes from the steady clock, so it suits differences between frames and is no time
    // of day.
    frame.renderTimeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
    return frame;
}

class StandInEngine;

// A snapshot taken at enumeration: devices changed later do not alter the count or order seen
// through an existing collection. One class serves audio and video, and release() deletes the
// object, as the private destructor allows nothing else outside.
class StandInCollection final : public IAudioDeviceCollection, public IVideoDeviceCollection {
public:
    explicit StandInCollection(Kind kind)
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        m_devices = listOf(kind).devices;
        m_failing = listOf(kind).failingIndex;
    }
    int getCount() override { return m_devices.size(); }
    int getDevice(int index, char name[MAX_DEVICE_ID_LENGTH], char id[MAX_DEVICE_ID_LENGTH]) override
    {
        // The failing index still counts in getCount(), so a caller can be tested with a device
        // that is listed but cannot be read.
        if (index < 0 || index >= m_devices.size() || index == m_failing)
            return -ERR_INVALID_ARGUMENT;
        copyId(name, m_devices.at(index).name);
        copyId(id, m_devices.at(index).id);
        return 0;
    }
    void release() override { delete this; }

private:
    ~StandInCollection() override = default;
    QList<RtcStandIn::Device> m_devices;
    int m_failing = -1;
};

// A scripted code comes first and leaves the selection alone. Otherwise the id must be in the
// present list; an unknown one is refused and the former device stays current.
int selectDevice(Kind kind, const QString& call, const char* id)
{
    const QString wanted = readId(id);
    const int code = record(call + QLatin1Char('(') + wanted + QLatin1Char(')'), call);
    if (code != 0)
        return code;
    // Locked only now, because record() takes the same mutex.
    std::lock_guard<std::mutex> lock(shared().mutex);
    DeviceList& list = listOf(kind);
    for (const RtcStandIn::Device& device : list.devices) {
        if (device.id == wanted) {
            list.current = wanted;
            return 0;
        }
    }
    return -ERR_INVALID_ARGUMENT;
}

// Returns the stored id even when the list no longer holds such a device; currentInfo() reports
// that case as an error instead.
int currentOf(Kind kind, char id[MAX_DEVICE_ID_LENGTH])
{
    if (!id)
        return -ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(shared().mutex);
    copyId(id, listOf(kind).current);
    return 0;
}

// Needs the device itself for its name, so a current id missing from the list gives -ERR_NOT_READY
// and leaves both buffers untouched.
int currentInfo(Kind kind, char id[MAX_DEVICE_ID_LENGTH], char name[MAX_DEVICE_ID_LENGTH])
{
    std::lock_guard<std::mutex> lock(shared().mutex);
    const DeviceList& list = listOf(kind);
    for (const RtcStandIn::Device& device : list.devices) {
        if (device.id == list.current) {
            copyId(id, device.id);
            copyId(name, device.name);
            return 0;
        }
    }
    return -ERR_NOT_READY;
}

// The call is logged with the value as given, even when that is outside 0 to 255 and refused. A
// scripted code wins over the range check.
int setVolume(Kind kind, const QString& call, int volume)
{
    const int code = record(QStringLiteral("%1(%2)").arg(call).arg(volume), call);
    if (code != 0)
        return code;
    if (volume < 0 || volume > 255)
        return -ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(shared().mutex);
    listOf(kind).volume = volume;
    return 0;
}

// Reading volume, mute or the current device writes nothing to the log, so frequent polling does
// not bury the other calls.
int getVolume(Kind kind, int* volume)
{
    if (!volume)
        return -ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(shared().mutex);
    *volume = listOf(kind).volume;
    return 0;
}

// The mute state changes only when the call succeeds, so a scripted failure leaves the old one
// readable.
int setMute(Kind kind, const QString& call, bool mute)
{
    const int code = record(call + QLatin1Char('(') + b(mute) + QLatin1Char(')'), call);
    if (code == 0) {
        std::lock_guard<std::mutex> lock(shared().mutex);
        listOf(kind).mute = mute;
    }
    return code;
}

int getMute(Kind kind, bool* mute)
{
    if (!mute)
        return -ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> lock(shared().mutex);
    *mute = listOf(kind).mute;
    return 0;
}

// Passes each call to the helpers above with the fitting kind. The device state sits in Shared, so
// two managers, or one fetched again later, see the same selection and volume.
class StandInAudioDevices final : public IAudioDeviceManager {
public:
    IAudioDeviceCollection* enumeratePlaybackDevices() override
    {
        record(QStringLiteral("enumeratePlaybackDevices()"), QString());
        return new StandInCollection(Kind::Playback);
    }
    IAudioDeviceCollection* enumerateRecordingDevices() override
    {
        record(QStringLiteral("enumerateRecordingDevices()"), QString());
        return new StandInCollection(Kind::Recording);
    }
    int setPlaybackDevice(const char id[MAX_DEVICE_ID_LENGTH]) override
    {
        return selectDevice(Kind::Playback, QStringLiteral("setPlaybackDevice"), id);
    }
    int getPlaybackDevice(char id[MAX_DEVICE_ID_LENGTH]) override { return currentOf(Kind::Playback, id); }
    int getPlaybackDeviceInfo(char id[MAX_DEVICE_ID_LENGTH], char name[MAX_DEVICE_ID_LENGTH]) override
    {
        return currentInfo(Kind::Playback, id, name);
    }
    int setPlaybackDeviceVolume(int volume) override
    {
        return setVolume(Kind::Playback, QStringLiteral("setPlaybackDeviceVolume"), volume);
    }
    int getPlaybackDeviceVolume(int* volume) override { return getVolume(Kind::Playback, volume); }
    int setPlaybackDeviceMute(bool mute) override
    {
        return setMute(Kind::Playback, QStringLiteral("setPlaybackDeviceMute"), mute);
    }
    int getPlaybackDeviceMute(bool* mute) override { return getMute(Kind::Playback, mute); }
    int setRecordingDevice(const char id[MAX_DEVICE_ID_LENGTH]) override
    {
        return selectDevice(Kind::Recording, QStringLiteral("setRecordingDevice"), id);
    }
    int getRecordingDevice(char id[MAX_DEVICE_ID_LENGTH]) override { return currentOf(Kind::Recording, id); }
    int getRecordingDeviceInfo(char id[MAX_DEVICE_ID_LENGTH], char name[MAX_DEVICE_ID_LENGTH]) override
    {
        return currentInfo(Kind::Recording, id, name);
    }
    int setRecordingDeviceVolume(int volume) override
    {
        return setVolume(Kind::Recording, QStringLiteral("setRecordingDeviceVolume"), volume);
    }
    int getRecordingDeviceVolume(int* volume) override { return getVolume(Kind::Recording, volume); }
    int setRecordingDeviceMute(bool mute) override
    {
        return setMute(Kind::Recording, QStringLiteral("setRecordingDeviceMute"), mute);
    }
    int getRecordingDeviceMute(bool* mute) override { return getMute(Kind::Recording, mute); }
    // On success the file becomes the shared sound, which the audio thread mixes into its blocks,
    // looped until the test is stopped.
    int startPlaybackDeviceTest(const char* file) override
    {
        const int code = record(QStringLiteral("startPlaybackDeviceTest(%1)").arg(text(file)),
                                QStringLiteral("startPlaybackDeviceTest"));
        if (code == 0)
            startSound(text(file));
        return code;
    }
    int stopPlaybackDeviceTest() override
    {
        const int code = record(QStringLiteral("stopPlaybackDeviceTest()"), QStringLiteral("stopPlaybackDeviceTest"));
        if (code == 0)
            stopSound();
        return code;
    }
    // Only logged: no volume callback follows by itself, so a test that needs one injects it
    // through RtcStandIn::post().
    int startRecordingDeviceTest(int interval) override
    {
        return record(QStringLiteral("startRecordingDeviceTest(%1)").arg(interval),
                      QStringLiteral("startRecordingDeviceTest"));
    }
    int stopRecordingDeviceTest() override
    {
        return record(QStringLiteral("stopRecordingDeviceTest()"), QStringLiteral("stopRecordingDeviceTest"));
    }
    void release() override { delete this; }

private:
    ~StandInAudioDevices() override = default;
};

// The camera side of the device helpers. Its device test only logs and draws nothing into the
// view; frames come from the engine's capture thread alone.
class StandInVideoDevices final : public IVideoDeviceManager {
public:
    IVideoDeviceCollection* enumerateVideoDevices() override
    {
        record(QStringLiteral("enumerateVideoDevices()"), QString());
        return new StandInCollection(Kind::Camera);
    }
    int setDevice(const char id[MAX_DEVICE_ID_LENGTH]) override
    {
        return selectDevice(Kind::Camera, QStringLiteral("setDevice"), id);
    }
    int getDevice(char id[MAX_DEVICE_ID_LENGTH]) override { return currentOf(Kind::Camera, id); }
    int startDeviceTest(view_t view) override
    {
        // The log says only whether a view was given, because a pointer value would differ from
        // run to run.
        return record(QStringLiteral("startDeviceTest(%1)").arg(view ? QStringLiteral("view") : QStringLiteral("null")),
                      QStringLiteral("startDeviceTest"));
    }
    int stopDeviceTest() override
    {
        return record(QStringLiteral("stopDeviceTest()"), QStringLiteral("stopDeviceTest"));
    }
    void release() override { delete this; }

private:
    ~StandInVideoDevices() override = default;
};

class StandInEngine;

// The private switch of local video: its four keys, each "true" or each "false".
const char* const kLocalVideoKeys[] = {"rtc.video.capture", "che.video.local.capture", "che.video.local.render",
                                       "che.video.local.send"};

// Reads a parameter text: -ERR_INVALID_ARGUMENT for text that is no JSON object, or that sets some
// local-video keys and not all four the same way; else 0, with @p localVideo 1 (on), 0 (off) or -1
// (the text does not touch local video).
int readParameterText(const char* parameters, int& localVideo)
{
    // Set before the first return, so the caller sees "not touched" on refused text too.
    localVideo = -1;
    if (!parameters)
        return -ERR_INVALID_ARGUMENT;
    // Malformed text gives a document that holds no object and is refused by the same test as an
    // array.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(parameters));
    if (!document.isObject())
        return -ERR_INVALID_ARGUMENT;
    const QJsonObject object = document.object();
    int present = 0;
    int on = 0;
    for (const char* key : kLocalVideoKeys) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Missing keys are merely not counted here; the count decides below whether the set is
        // complete. Keys outside the four are ignored.
        if (value.isUndefined())
            continue;
        if (!value.isBool())
            return -ERR_INVALID_ARGUMENT;
        ++present;
        on += value.toBool() ? 1 : 0;
    }
    if (present == 0)
        return 0;
    // Four keys with false give present 4 and on 0, which switches off. Four keys with three true
    // give on 3 and are refused, as are only two keys.
    if (present != 4 || (on != 0 && on != 4))
        return -ERR_INVALID_ARGUMENT;
    localVideo = on == 4 ? 1 : 0;
    return 0;
}

// Declared ahead because StandInEngine is still incomplete here and its methods cannot be called
// yet.
void applyLocalVideoText(StandInEngine* engine, bool on);

class StandInParameters final : public IRtcEngineParameter {
public:
    explicit StandInParameters(StandInEngine* engine)
        : m_engine(engine)
    {
    }
    int setBool(const char* key, bool value) override
    {
        const int code = recordParameter(QStringLiteral("setBool"), text(key), b(value));
        // Only true stops the sound; false is logged without effect.
        if (code == 0 && value && text(key) == QLatin1String("che.audio.stop_file_as_playout"))
            stopSound();
        return code;
    }
    int setInt(const char* key, int value) override
    {
        return recordParameter(QStringLiteral("setInt"), text(key), QString::number(value));
    }
    int setNumber(const char* key, double value) override
    {
        return recordParameter(QStringLiteral("setNumber"), text(key), QString::number(value));
    }
    int setString(const char* key, const char* value) override
    {
        return recordParameter(QStringLiteral("setString"), text(key), text(value));
    }
    int setObject(const char* key, const char* value) override
    {
        const int code = recordParameter(QStringLiteral("setObject"), text(key), text(value));
        // The value is itself JSON text whose filePath names the sound. Without one the path is
        // empty, nothing can be read, and a sound already playing ends.
        if (code == 0 && text(key) == QLatin1String("che.audio.start_file_as_playout"))
            startSound(QJsonDocument::fromJson(QByteArray(value ? value : "")).object().value(QStringLiteral("filePath")).toString());
        return code;
    }
    // Answers only from values the test has set; what setInt() was given is logged but not
    // returned here. On failure value is left as the caller passed it.
    int getInt(const char* key, int& value) override
    {
        const QString name = text(key);
        const int code = record(QStringLiteral("getInt(%1)").arg(name), QStringLiteral("getInt:") + name);
        if (code != 0)
            return code;
        std::lock_guard<std::mutex> lock(shared().mutex);
        if (!shared().intParameters.contains(name))
            return -ERR_NOT_SUPPORTED;
        value = shared().intParameters.value(name);
        return 0;
    }
    // The text is logged first and read afterwards, so refused text can still be found in the log.
    // A scripted code ends the call before the text takes effect.
    int setParameters(const char* parameters) override
    {
        const int code = recordParameter(QStringLiteral("setParameters"), QString(), text(parameters));
        if (code != 0)
            return code;
        int localVideo = -1;
        const int read = readParameterText(parameters, localVideo);
        if (read != 0)
            return read;
        if (localVideo >= 0)
            applyLocalVideoText(m_engine, localVideo == 1);
        return 0;
    }
    void release() override { delete this; }

private:
    ~StandInParameters() override = default;
    StandInEngine* m_engine;
};

class StandInMediaEngine;

// The engine itself. Callback, audio and render threads run from initialize() to release(), while
// the capture thread comes and goes with updateCapture(). Creation alone counts as a live engine;
// only initialize() makes it the one that the test control reaches.
class StandInEngine final : public IRtcEngine {
public:
    StandInEngine()
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        ++shared().liveEngines;
    }

    int initialize(const RtcEngineContext& context) override
    {
        const int code = record(QStringLiteral("initialize(%1)").arg(text(context.appId)), QStringLiteral("initialize"));
        if (code != 0)
            return code;
        // Refused before a thread is started, so a failed initialize() leaves nothing running and
        // the engine can simply be released.
        if (!context.appId || !*context.appId)
            return -ERR_INVALID_APP_ID;
        // Set before the callback thread starts and not changed afterwards, so that thread reads
        // it without a lock.
        m_handler = context.eventHandler;
        m_callbacks.start([this]() { return runCallbacks(); });
        m_audio.start([this]() { return produceAudio(); });
        m_render.start([this]() { return renderRemote(); });
        // Made current last, when the callback thread already runs to take what a test posts.
        std::lock_guard<std::mutex> lock(shared().mutex);
        shared().current = this;
        return 0;
    }

    // The engine first stops being current, so that the test control posts nothing more to it, and
    // then joins its threads. It must not be called from a callback or an observer, which run on
    // those very threads. The object is gone on return.
    void release(bool sync) override
    {
        record(QStringLiteral("release(%1)").arg(b(sync)), QString());
        {
            // The block drops the lock before the joins below; the engine's threads need this
            // mutex to finish their step.
            std::lock_guard<std::mutex> lock(shared().mutex);
            if (shared().current == this)
                shared().current = nullptr;
            --shared().liveEngines;
        }
        // Threads end before the engine goes, in both forms; no callback runs after release().
        m_capture.stop();
        m_render.stop();
        m_audio.stop();
        m_callbacks.stop();
        delete this;
    }

    int queryInterface(INTERFACE_ID_TYPE iid, void** inter) override;

    const char* getVersion(int* build) override
    {
        record(QStringLiteral("getVersion()"), QString());
        std::lock_guard<std::mutex> lock(shared().mutex);
        // Kept in a member so that the returned pointer lives on until the next getVersion() or
        // release().
        m_version = shared().version.toUtf8();
        if (build)
            *build = shared().build;
        return m_version.constData();
    }

    int setChannelProfile(CHANNEL_PROFILE_TYPE profile) override
    {
        return record(QStringLiteral("setChannelProfile(%1)").arg(profile), QStringLiteral("setChannelProfile"));
    }
    int setClientRole(CLIENT_ROLE_TYPE role) override
    {
        return record(QStringLiteral("setClientRole(%1)").arg(role), QStringLiteral("setClientRole"));
    }
    // Video starts disabled, so no test frame is captured before this call. A scripted code
    // changes only what is returned; the flag and the capture thread follow either way.
    int enableVideo() override
    {
        const int code = record(QStringLiteral("enableVideo()"), QStringLiteral("enableVideo"));
        m_videoEnabled = true;
        updateCapture();
        return code;
    }
    int enableLocalVideo(bool enabled) override
    {
        const int code = record(QStringLiteral("enableLocalVideo(%1)").arg(b(enabled)), QStringLiteral("enableLocalVideo"));
        m_localVideo = enabled;
        updateCapture();
        return code;
    }
    // The private local-video switch (capture, render and send together).
    void setLocalVideoSwitch(bool on)
    {
        m_localVideoSwitch = on;
        updateCapture();
    }
    int setVideoEncoderConfiguration(const VideoEncoderConfiguration& c) override
    {
        // The capture thread reads these for its next frame unless setCaptureFormat() overrides
        // them.
        m_encoderWidth = c.dimensions.width;
        m_encoderHeight = c.dimensions.height;
        m_encoderFps = c.frameRate;
        return record(QStringLiteral("setVideoEncoderConfiguration(%1,%2,%3,%4,%5,%6,%7,%8,%9)")
                          .arg(c.dimensions.width)
                          .arg(c.dimensions.height)
                          .arg(c.frameRate)
                          .arg(c.minFrameRate)
                          .arg(c.bitrate)
                          .arg(c.minBitrate)
                          .arg(c.orientationMode)
                          .arg(c.degradationPreference)
                          .arg(c.mirrorMode),
                      QStringLiteral("setVideoEncoderConfiguration"));
    }
    int setCameraCapturerConfiguration(const CameraCapturerConfiguration& c) override
    {
        return record(QStringLiteral("setCameraCapturerConfiguration(%1)").arg(c.preference),
                      QStringLiteral("setCameraCapturerConfiguration"));
    }
    int setDefaultMuteAllRemoteAudioStreams(bool mute) override
    {
        return record(QStringLiteral("setDefaultMuteAllRemoteAudioStreams(%1)").arg(b(mute)),
                      QStringLiteral("setDefaultMuteAllRemoteAudioStreams"));
    }
    int setDefaultMuteAllRemoteVideoStreams(bool mute) override
    {
        return record(QStringLiteral("setDefaultMuteAllRemoteVideoStreams(%1)").arg(b(mute)),
                      QStringLiteral("setDefaultMuteAllRemoteVideoStreams"));
    }
    int muteRemoteAudioStream(uid_t uid, bool mute) override
    {
        return record(QStringLiteral("muteRemoteAudioStream(%1,%2)").arg(uid).arg(b(mute)),
                      QStringLiteral("muteRemoteAudioStream"));
    }
    int muteRemoteVideoStream(uid_t uid, bool mute) override
    {
        return record(QStringLiteral("muteRemoteVideoStream(%1,%2)").arg(uid).arg(b(mute)),
                      QStringLiteral("muteRemoteVideoStream"));
    }
    // On success the join event is queued before the named remote users are added, so a handler
    // hears of its own join first. Switching automatic events off drops the join event but not
    // those users.
    int joinChannel(const char* token, const char* channelId, const char* info, uid_t uid) override
    {
        const int code = record(QStringLiteral("joinChannel(%1,%2,%3,%4)").arg(text(token), text(channelId), text(info)).arg(uid),
                                QStringLiteral("joinChannel"));
        if (code != 0)
            return code;
        m_inChannel = true;
        updateCapture();
        if (autoEvents()) {
            // The callback runs later on another thread, when the caller's string may be gone, so
            // it carries a copy.
            const QByteArray channel = text(channelId).toUtf8();
            post([channel, uid](IRtcEngineEventHandler& handler) { handler.onJoinChannelSuccess(channel.constData(), uid, 120); });
        }
        for (const NamedRemote& remote : remotesFromEnvironment()) {
            // The joining user itself and users a test has already added are left out. Only uids
            // added here go into m_namedRemotes, so leaving does not remove the test's own users.
            bool present = remote.uid == uid;
            {
                std::lock_guard<std::mutex> lock(shared().mutex);
                present = present || shared().remoteUsers.contains(remote.uid);
            }
            if (present)
                continue;
            // Called with the shared mutex released, because addRemoteUser() takes it.
            RtcStandIn::addRemoteUser(remote.uid, remote.width, remote.height);
            m_namedRemotes.append(remote.uid);
        }
        return 0;
    }
    // The named users go first, so their offline events are queued ahead of the leave event. A
    // scripted failure keeps the channel and its users as they are.
    int leaveChannel() override
    {
        const int code = record(QStringLiteral("leaveChannel()"), QStringLiteral("leaveChannel"));
        if (code != 0)
            return code;
        m_inChannel = false;
        for (uid_t remote : m_namedRemotes)
            RtcStandIn::removeRemoteUser(remote);
        m_namedRemotes.clear();
        if (autoEvents())
            post([](IRtcEngineEventHandler& handler) { handler.onLeaveChannel(RtcStats()); });
        return 0;
    }
    int setMixedAudioFrameParameters(int sampleRate, int samplesPerCall) override
    {
        const int code = record(QStringLiteral("setMixedAudioFrameParameters(%1,%2)").arg(sampleRate).arg(samplesPerCall),
                                QStringLiteral("setMixedAudioFrameParameters"));
        // Values of 0 or less are ignored and the former ones stay; produceAudio() divides by the
        // rate.
        if (code == 0 && sampleRate > 0 && samplesPerCall > 0) {
            m_sampleRate = sampleRate;
            m_samplesPerCall = samplesPerCall;
        }
        return code;
    }
    // The network and echo tests are only logged. Their results arrive when a test posts the
    // matching callback.
    int enableLastmileTest() override { return record(QStringLiteral("enableLastmileTest()"), QStringLiteral("enableLastmileTest")); }
    int disableLastmileTest() override { return record(QStringLiteral("disableLastmileTest()"), QStringLiteral("disableLastmileTest")); }
    int startLastmileProbeTest(const LastmileProbeConfig& c) override
    {
        return record(QStringLiteral("startLastmileProbeTest(%1,%2,%3,%4)")
                          .arg(b(c.probeUplink), b(c.probeDownlink))
                          .arg(c.expectedUplinkBitrate)
                          .arg(c.expectedDownlinkBitrate),
                      QStringLiteral("startLastmileProbeTest"));
    }
    int stopLastmileProbeTest() override { return record(QStringLiteral("stopLastmileProbeTest()"), QStringLiteral("stopLastmileProbeTest")); }
    int startEchoTest(const EchoTestConfiguration& c) override
    {
        return record(QStringLiteral("startEchoTest(%1,%2,%3,%4)")
                          .arg(c.view ? QStringLiteral("view") : QStringLiteral("null"), b(c.enableVideo), text(c.token), text(c.channelId)),
                      QStringLiteral("startEchoTest"));
    }
    int stopEchoTest() override { return record(QStringLiteral("stopEchoTest()"), QStringLiteral("stopEchoTest")); }
    int setupLocalVideo(const VideoCanvas& c) override
    {
        return record(QStringLiteral("setupLocalVideo(%1,%2,%3,%4)")
                          .arg(c.view ? QStringLiteral("view") : QStringLiteral("null"))
                          .arg(c.renderMode)
                          .arg(readId(c.channelId))
                          .arg(c.uid),
                      QStringLiteral("setupLocalVideo"));
    }
    int setupRemoteVideo(const VideoCanvas& c) override
    {
        return record(QStringLiteral("setupRemoteVideo(%1,%2,%3,%4)")
                          .arg(c.view ? QStringLiteral("view") : QStringLiteral("null"))
                          .arg(c.renderMode)
                          .arg(readId(c.channelId))
                          .arg(c.uid),
                      QStringLiteral("setupRemoteVideo"));
    }
    int startScreenCapture(int windowId, int captureFreq, const Rect* rect, int bitrate) override
    {
        // A null rectangle is logged with the values of a default one.
        const Rect r = rect ? *rect : Rect();
        return record(QStringLiteral("startScreenCapture(%1,%2,%3,%4,%5,%6,%7)")
                          .arg(windowId)
                          .arg(captureFreq)
                          .arg(r.top)
                          .arg(r.left)
                          .arg(r.bottom)
                          .arg(r.right)
                          .arg(bitrate),
                      QStringLiteral("startScreenCapture"));
    }
    int stopScreenCapture() override { return record(QStringLiteral("stopScreenCapture()"), QStringLiteral("stopScreenCapture")); }
    int adjustPlaybackSignalVolume(int volume) override
    {
        return record(QStringLiteral("adjustPlaybackSignalVolume(%1)").arg(volume), QStringLiteral("adjustPlaybackSignalVolume"));
    }
    // The file is only logged and not opened; the length is the one set through
    // setAudioMixingDuration().
    int getAudioMixingDuration(const char* file) override
    {
        record(QStringLiteral("getAudioMixingDuration(%1)").arg(text(file)), QString());
        std::lock_guard<std::mutex> lock(shared().mutex);
        return shared().mixingDurationMs;
    }

    // Observers: written on the caller's thread, read by the frame threads.
    void setVideoObserver(media::IVideoFrameObserver* observer)
    {
        {
            // The frame threads hold this mutex while an observer runs, so once it is taken the
            // former observer is no longer in use and may be destroyed after the call. For the
            // same reason an observer must not register another from inside its callback.
            std::lock_guard<std::mutex> lock(m_observerMutex);
            m_videoObserver = observer;
        }
        // Called after the mutex is released: updateCapture() takes it again and may wait for the
        // capture thread, which needs it too.
        updateCapture();
    }
    void setAudioObserver(media::IAudioFrameObserver* observer)
    {
        std::lock_guard<std::mutex> lock(m_observerMutex);
        m_audioObserver = observer;
    }

    // The callback runs later, in the order of posting. The notification is for flush(); the
    // callback thread sleeps on its worker's own condition and finds the entry at its next pass,
    // within about 5 ms when idle.
    void post(std::function<void(IRtcEngineEventHandler&)> callback)
    {
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_queue.push_back(std::move(callback));
        }
        m_queueChanged.notify_all();
    }

    // Returns true once the queue is empty and no callback is running, false when the time runs
    // out first. Called from inside a callback it can only time out, as m_running stays set until
    // that callback returns.
    bool flush(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_queueMutex);
        return m_queueChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [this] { return m_queue.empty() && !m_running; });
    }

    std::thread::id callbackThread() const { return m_callbackThread.load(); }

private:
    ~StandInEngine() override = default;

    static bool autoEvents()
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        return shared().autoEvents;
    }

    // Callback thread: runs queued callbacks in order.
    int runCallbacks()
    {
        // Until the first pass the stored id is the default one, which matches no thread.
        m_callbackThread = std::this_thread::get_id();
        // Drains the queue in one pass. The mutex is free while a callback runs, so the callback
        // may post more, and those run in the same pass.
        for (;;) {
            std::function<void(IRtcEngineEventHandler&)> next;
            {
                std::lock_guard<std::mutex> lock(m_queueMutex);
                if (m_queue.empty())
                    break;
                next = std::move(m_queue.front());
                m_queue.pop_front();
                // Set under the same lock as the removal, so flush() never sees an empty queue
                // while the last callback is still to run.
                m_running = true;
            }
            // Without a handler the queued callbacks are taken out and dropped, and flush() still
            // completes.
            if (m_handler)
                next(*m_handler);
            {
                std::lock_guard<std::mutex> lock(m_queueMutex);
                m_running = false;
            }
            m_queueChanged.notify_all();
        }
        return 5;
    }

    // Brings the capture thread in line with its four conditions: an observer, video enabled,
    // local video on and the private switch on. The worker has no lock for starting and stopping,
    // so the calls leading here must come from one thread at a time.
    void updateCapture()
    {
        bool wanted = false;
        {
            // Only the decision is made under the mutex. Stopping joins the capture thread, which
            // takes this mutex for each frame and would never end if it were held here.
            std::lock_guard<std::mutex> lock(m_observerMutex);
            wanted = m_videoObserver && m_videoEnabled && m_localVideo && m_localVideoSwitch;
        }
        if (wanted && !m_capture.running())
            m_capture.start([this]() { return capture(); });
        else if (!wanted && m_capture.running())
            m_capture.stop();
    }

    // Capture thread: one test frame per tick at the configured size and rate.
    int capture()
    {
        int width = m_encoderWidth, height = m_encoderHeight, fps = m_encoderFps;
        {
            std::lock_guard<std::mutex> lock(shared().mutex);
            if (shared().captureWidth > 0) {
                width = shared().captureWidth;
                height = shared().captureHeight;
                fps = shared().captureFps;
            }
        }
        if (width <= 0 || height <= 0)
            width = 320, height = 240;
        // A rate of 0 or less becomes 7, and 500 becomes 120. That keeps the division below valid
        // and the wait between 8 and 1000 ms.
        fps = std::max(1, std::min(fps > 0 ? fps : 7, 120));
        fillTestFrame(m_captureBuffer, width, height, m_captureIndex++);
        media::IVideoFrameObserver::VideoFrame frame = frameOf(m_captureBuffer, width, height);
        // Held during the callback so that the observer cannot be replaced under it. The shared
        // mutex is taken inside this one, here and in the other frame threads; taking them the
        // other way round could deadlock.
        std::lock_guard<std::mutex> lock(m_observerMutex);
        if (m_videoObserver) {
            m_videoObserver->onCaptureVideoFrame(frame);
            std::lock_guard<std::mutex> count(shared().mutex);
            ++shared().capturedFrames;
        }
        // At 7 frames a second the wait is 142 ms. The time spent drawing and in the observer
        // comes on top, unlike in renderRemote().
        return 1000 / fps;
    }

    // Render thread: one frame per remote user and tick.
    int renderRemote()
    {
        const auto tickStart = std::chrono::steady_clock::now();
        QMap<uid_t, RemoteUser> users;
        {
            // Works on a copy, so users can be added or removed while the observer handles its
            // frames.
            std::lock_guard<std::mutex> lock(shared().mutex);
            users = shared().remoteUsers;
        }
        for (auto it = users.cbegin(); it != users.cend(); ++it) {
            const int width = it->width, height = it->height;
            if (width <= 0 || height <= 0)
                continue;
            fillTestFrame(m_renderBuffer, width, height, m_renderIndex);
            media::IVideoFrameObserver::VideoFrame frame = frameOf(m_renderBuffer, width, height);
            std::lock_guard<std::mutex> lock(m_observerMutex);
            if (!m_videoObserver)
                continue;
            m_videoObserver->onRenderVideoFrame(it.key(), frame);
            std::lock_guard<std::mutex> count(shared().mutex);
            // The user may have been removed while the observer ran. find() leaves it removed,
            // where the index operator would insert it again.
            auto user = shared().remoteUsers.find(it.key());
            if (user != shared().remoteUsers.end())
                ++user->frames;
        }
        // Advances once per tick, so users of the same size show the same pattern in a tick.
        ++m_renderIndex;
        // One tick every 66 ms (15 fps) whatever the observer took, as long as it keeps up.
        const auto spentMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tickStart).count();
        // After 20 ms of work the wait is 46 ms; after 80 ms it is 1 ms, and the missed time is
        // not made up.
        return static_cast<int>(std::max<long long>(1, 66 - spentMs));
    }

    // Audio thread: a 440 Hz tone, one block per call period.
    int produceAudio()
    {
        // Read once per block, so a change by setMixedAudioFrameParameters() takes effect between
        // blocks and not inside one.
        const int rate = m_sampleRate, samples = m_samplesPerCall;
        m_audioBuffer.resize(static_cast<size_t>(samples));
        // m_audioSample runs on across blocks, so the tone continues without a jump where one
        // block meets the next.
        for (int i = 0; i < samples; ++i)
            m_audioBuffer[i] = static_cast<int16_t>(3000 * std::sin(2 * 3.14159265358979 * 440 * double(m_audioSample++) / rate));
        media::IAudioFrameObserver::AudioFrame frame;
        frame.samples = samples;
        frame.bytesPerSample = 2;
        frame.channels = 1;
        frame.samplesPerSec = rate;
        frame.buffer = m_audioBuffer.data();
        // What is played: the sound being played, looped, over the tone.
        m_playbackBuffer = m_audioBuffer;
        {
            std::lock_guard<std::mutex> lock(shared().mutex);
            Shared& s = shared();
            if (!s.sound.empty()) {
                // A 22050 Hz sound at 44100 Hz output steps by 0.5, so each of its samples is used
                // twice. The fraction is cut off when indexing; nothing is interpolated.
                const double step = double(s.soundRate) / rate;
                for (int i = 0; i < samples; ++i) {
                    // Starting over at the end is what loops the sound until it is stopped or
                    // replaced.
                    if (s.soundPosition >= double(s.sound.size()))
                        s.soundPosition = 0;
                    // Added as int and limited afterwards: 3000 + 32000 = 35000 becomes 32767
                    // instead of wrapping to a negative sample.
                    const int mixed = m_playbackBuffer[size_t(i)] + s.sound[size_t(s.soundPosition)];
                    m_playbackBuffer[size_t(i)] = int16_t(std::max(-32768, std::min(32767, mixed)));
                    s.soundPosition += step;
                }
                // Counts samples sent out, not samples of the file, so it keeps growing while the
                // sound loops.
                s.soundSamplesPlayed += samples;
            }
        }
        // Copies the description and swaps the buffer. The recorded frame keeps the plain tone,
        // while the playback and mixed frames share one buffer, so what an observer writes into
        // the first shows in the second.
        media::IAudioFrameObserver::AudioFrame played = frame;
        played.buffer = m_playbackBuffer.data();
        std::lock_guard<std::mutex> lock(m_observerMutex);
        if (m_audioObserver) {
            m_audioObserver->onRecordAudioFrame(frame);
            m_audioObserver->onPlaybackAudioFrame(played);
            m_audioObserver->onMixedAudioFrame(played);
            std::lock_guard<std::mutex> count(shared().mutex);
            ++shared().audioBlocks;
        }
        // 1024 samples at 44100 Hz give 23 ms. The lower bound of 1 keeps very short blocks from
        // spinning without a pause.
        return std::max(1, samples * 1000 / rate);
    }

    IRtcEngineEventHandler* m_handler = nullptr;
    QList<uid_t> m_namedRemotes; // joined from YQ_RTC_STANDIN_REMOTE, left with the channel (GUI thread)
    QByteArray m_version;
    // Video starts off and both local switches start on, so enableVideo() and an observer are
    // enough to start capturing.
    std::atomic<bool> m_videoEnabled{false};
    std::atomic<bool> m_localVideo{true};
    std::atomic<bool> m_localVideoSwitch{true};
    std::atomic<bool> m_inChannel{false};
    std::atomic<int> m_encoderWidth{320};
    std::atomic<int> m_encoderHeight{240};
    std::atomic<int> m_encoderFps{7};
    std::atomic<int> m_sampleRate{44100};
    std::atomic<int> m_samplesPerCall{1024};

    std::mutex m_observerMutex; // guards both observer pointers; held while an observer runs
    media::IVideoFrameObserver* m_videoObserver = nullptr;
    media::IAudioFrameObserver* m_audioObserver = nullptr;

    std::mutex m_queueMutex; // guards the callback queue and m_running
    std::condition_variable m_queueChanged;
    std::deque<std::function<void(IRtcEngineEventHandler&)>> m_queue;
    bool m_running = false;
    std::atomic<std::thread::id> m_callbackThread{std::thread::id()};

    // Owned by their threads.
    std::vector<uint8_t> m_captureBuffer;
    std::vector<uint8_t> m_renderBuffer;
    std::vector<int16_t> m_audioBuffer;
    std::vector<int16_t> m_playbackBuffer; // the tone with the sound being played (audio thread)
    long m_captureIndex = 0;
    long m_renderIndex = 0;
    long m_audioSample = 0;

    // These must be stopped before the engine is deleted, as release() does: destroying a joinable
    // std::thread terminates the process.
    Worker m_callbacks;
    Worker m_capture;
    Worker m_render;
    Worker m_audio;
};

// A thin handle on the engine for registering observers. Releasing it leaves the observers
// registered, since the engine holds them. It does not own the engine and must not be used after
// the engine's release.
class StandInMediaEngine final : public media::IMediaEngine {
public:
    explicit StandInMediaEngine(StandInEngine* engine) : m_engine(engine) {}
    int registerVideoFrameObserver(media::IVideoFrameObserver* observer) override
    {
        const int code = record(QStringLiteral("registerVideoFrameObserver(%1)").arg(observer ? "observer" : "null"),
                                QStringLiteral("registerVideoFrameObserver"));
        // Passing null unregisters. With a scripted failure the former observer stays in place and
        // goes on receiving frames.
        if (code == 0)
            m_engine->setVideoObserver(observer);
        return code;
    }
    int registerAudioFrameObserver(media::IAudioFrameObserver* observer) override
    {
        const int code = record(QStringLiteral("registerAudioFrameObserver(%1)").arg(observer ? "observer" : "null"),
                                QStringLiteral("registerAudioFrameObserver"));
        if (code == 0)
            m_engine->setAudioObserver(observer);
        return code;
    }
    void release() override { delete this; }

private:
    ~StandInMediaEngine() override = default;
    StandInEngine* m_engine;
};

// Each successful query creates a new object that the caller must release. The out pointer is
// cleared before the availability check, so a refused query leaves null and not an old value.
int StandInEngine::queryInterface(INTERFACE_ID_TYPE iid, void** inter)
{
    record(QStringLiteral("queryInterface(%1)").arg(int(iid)), QString());
    if (!inter)
        return -ERR_INVALID_ARGUMENT;
    *inter = nullptr;
    if (!interfaceAvailable(iid))
        return -ERR_NOT_SUPPORTED;
    // Each object is cast to its interface before it becomes a void pointer, because the caller
    // casts back to exactly that interface.
    switch (iid) {
    case AGORA_IID_AUDIO_DEVICE_MANAGER:
        *inter = static_cast<IAudioDeviceManager*>(new StandInAudioDevices);
        return 0;
    case AGORA_IID_VIDEO_DEVICE_MANAGER:
        *inter = static_cast<IVideoDeviceManager*>(new StandInVideoDevices);
        return 0;
    case AGORA_IID_RTC_ENGINE_PARAMETER:
        *inter = static_cast<IRtcEngineParameter*>(new StandInParameters(this));
        return 0;
    case AGORA_IID_MEDIA_ENGINE:
        *inter = static_cast<media::IMediaEngine*>(new StandInMediaEngine(this));
        return 0;
    }
    return -ERR_NOT_SUPPORTED;
}

// Lets StandInParameters, defined before the engine class is complete, reach the engine's switch.
void applyLocalVideoText(StandInEngine* engine, bool on)
{
    if (engine)
        engine->setLocalVideoSwitch(on);
}

// The lock ends with the return and does not keep the engine alive, so the caller must not use the
// pointer while another thread may release the engine.
StandInEngine* currentEngine()
{
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().current;
}

} // namespace

// The engine counts as live from here, but the test control does not reach it before initialize().
// The record() call also loads the default state before the constructor uses it.
IRtcEngine* createAgoraRtcEngine()
{
    record(QStringLiteral("createAgoraRtcEngine()"), QString());
    return new StandInEngine;
}

// ---- test control ----

void RtcStandIn::reset()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    // Also drops the log, scripted results and remote users. An engine that is alive keeps its own
    // settings, such as the encoder size and observers.
    resetState();
}

QStringList RtcStandIn::calls()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().calls;
}

QStringList RtcStandIn::parameters()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().parameters;
}

void RtcStandIn::clearLog()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().calls.clear();
    shared().parameters.clear();
}

// Matches by prefix, so "setPlaybackDevice" also counts setPlaybackDeviceVolume and
// setPlaybackDeviceMute; "setPlaybackDevice(" counts only the one call. Works on the copy from
// calls(), so no lock is held meanwhile.
int RtcStandIn::countCalls(const QString& prefix)
{
    int count = 0;
    for (const QString& call : calls())
        count += call.startsWith(prefix) ? 1 : 0;
    return count;
}

// The current id is not adjusted. If its device is missing from the new list, asking for the
// current device's name and id gives -ERR_NOT_READY, as after unplugging.
void RtcStandIn::setDevices(DeviceKind kind, const QList<Device>& devices)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    listOf(kind).devices = devices;
}

QList<RtcStandIn::Device> RtcStandIn::devices(DeviceKind kind)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return listOf(kind).devices;
}

// Sets the id without looking it up and without a log entry, so a test can also name a device that
// is not listed.
void RtcStandIn::setCurrentDevice(DeviceKind kind, const QString& id)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    listOf(kind).current = id;
}

QString RtcStandIn::currentDevice(DeviceKind kind)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return listOf(kind).current;
}

// Takes the value as it is, without the 0 to 255 check that the engine's own setters make.
void RtcStandIn::setDeviceVolume(DeviceKind kind, int volume)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    listOf(kind).volume = volume;
}

int RtcStandIn::deviceVolume(DeviceKind kind)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return listOf(kind).volume;
}

bool RtcStandIn::deviceMute(DeviceKind kind)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return listOf(kind).mute;
}

// Affects collections enumerated from now on, as each takes its own copy. An index of -1 lets all
// entries succeed again.
void RtcStandIn::setFailingDeviceIndex(DeviceKind kind, int index)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    listOf(kind).failingIndex = index;
}

// The name goes without arguments, such as "joinChannel"; for a parameter it is kind and key, such
// as "getInt:" followed by the key. The code stays in force for every later call until it is
// overwritten or the state is reset.
void RtcStandIn::setResult(const QString& call, int code)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().results.insert(call, code);
}

// The only source of values for getInt(); a key not set here is answered with -ERR_NOT_SUPPORTED.
void RtcStandIn::setIntParameter(const QString& key, int value)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().intParameters.insert(key, value);
}

// Checked at each query, so an interface object handed out earlier goes on working.
void RtcStandIn::setInterfaceAvailable(INTERFACE_ID_TYPE iid, bool available)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().interfaces.insert(iid, available);
}

void RtcStandIn::setVersion(const QString& version, int build)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().version = version;
    shared().build = build;
}

void RtcStandIn::setAudioMixingDuration(int durationMs)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().mixingDurationMs = durationMs;
}

// Governs the join and leave events only; adding or removing remote users still posts theirs.
void RtcStandIn::setAutoEvents(bool on)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().autoEvents = on;
}

// Without an initialised engine the callback is dropped. The engine's queue mutex is taken inside
// the shared one, so code holding the queue mutex must not ask for the shared one.
void RtcStandIn::post(std::function<void(IRtcEngineEventHandler&)> callback)
{
    ensureInit();
    // Posting happens under the shared lock so that release() cannot free the engine meanwhile.
    std::lock_guard<std::mutex> lock(shared().mutex);
    if (shared().current)
        shared().current->post(std::move(callback));
}

// With no current engine nothing can be pending, so the answer is true at once.
bool RtcStandIn::flush(int timeoutMs)
{
    StandInEngine* engine = currentEngine();
    return engine ? engine->flush(timeoutMs) : true;
}

std::thread::id RtcStandIn::callbackThreadId()
{
    StandInEngine* engine = currentEngine();
    return engine ? engine->callbackThread() : std::thread::id();
}

// Takes effect at the next captured frame. A width of 0 hands size and rate back to the encoder
// configuration.
void RtcStandIn::setCaptureFormat(int width, int height, int framesPerSecond)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().captureWidth = width;
    shared().captureHeight = height;
    shared().captureFps = framesPerSecond;
}

// Adding a uid that is already present replaces its size, sets its frame count back to 0 and posts
// the events again. Without an engine the user is only stored, and no events follow later.
void RtcStandIn::addRemoteUser(uid_t uid, int width, int height)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    RemoteUser user;
    user.width = width;
    user.height = height;
    // Stored before the events are queued, and under the same lock, so a handler told of the user
    // finds it present.
    shared().remoteUsers.insert(uid, user);
    // The user's streams start as the vendor engine reports them (state 1: starting).
    if (shared().current)
        shared().current->post([uid](IRtcEngineEventHandler& handler) {
            handler.onUserJoined(uid, 0);
            handler.onRemoteAudioStateChanged(uid, 1, 0, 0);
            handler.onRemoteVideoStateChanged(uid, 1, 0, 0);
        });
}

void RtcStandIn::removeRemoteUser(uid_t uid)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    // An unknown uid is ignored, so removing a user twice sends its offline events once.
    if (!shared().remoteUsers.remove(uid) || !shared().current)
        return;
    // Streams stopped (state 0, reason 7: the user went offline), then the user left.
    shared().current->post([uid](IRtcEngineEventHandler& handler) {
        handler.onRemoteAudioStateChanged(uid, 0, 7, 0);
        handler.onRemoteVideoStateChanged(uid, 0, 7, 0);
        handler.onUserOffline(uid, 0);
    });
}

// Counts only frames handed to an observer, not those drawn while none was set.
long RtcStandIn::capturedFrames()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().capturedFrames;
}

// Gives 0 for an unknown user. The count goes with the user, so it has to be read before the user
// is removed.
long RtcStandIn::renderedFrames(uid_t uid)
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().remoteUsers.value(uid).frames;
}

// One block stands for three observer calls: recorded, playback and mixed.
long RtcStandIn::audioBlocks()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().audioBlocks;
}

// Empty when nothing plays, which includes a start whose file could not be read.
QString RtcStandIn::playingSound()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().soundFile;
}

// Runs on across sounds until a reset, so a test should compare two readings to see whether a
// sound is playing.
long RtcStandIn::soundSamplesPlayed()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().soundSamplesPlayed;
}

// Counts from creation to release(), initialised or not, so a value above 0 at the end of a test
// shows an engine that was never released.
int RtcStandIn::liveEngines()
{
    ensureInit();
    std::lock_guard<std::mutex> lock(shared().mutex);
    return shared().liveEngines;
}
