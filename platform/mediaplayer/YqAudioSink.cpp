/*
 * Moves 16-bit samples from a writing thread to the default sound device through a byte ring
 * guarded by one mutex. write() fills the ring and waits for room; Qt's output pulls the bytes
 * through readData(), which wakes the writer. The output and ring are built, suspended and
 * destroyed on the sink's own thread by calls queued to a context object there. Callers read the
 * format from fields set before create() returns, and the device's level from an atomic.
 */
#include "YqAudioSink.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDebug>
#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr int kRingMs = 200;
constexpr int kDeviceBufferMs = 100;

// What the device pulls: the ring's bytes, then silence, so the device never runs dry.
class RingDevice : public QIODevice
{
public:
    explicit RingDevice(size_t capacity)
        : m_ring(capacity)
    {
    }

    // `cancelled` is called with the mutex held, so it must not reach clear() or fill() of this
    // ring. A false return may leave part of the data already queued.
    bool write(const uint8_t* data, size_t bytes, const std::function<bool()>& cancelled)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (bytes > 0) {
            if (cancelled())
                return false;
            const size_t room = m_ring.size() - m_fill;
            if (room == 0) {
                // The wait is capped because a suspended device pulls nothing and so never signals
                // room; `cancelled` is still polled about every 10 ms.
                m_space.wait_for(lock, std::chrono::milliseconds(10));
                continue;
            }
            const size_t n = std::min(room, bytes);
            // Writing starts just past the queued bytes and wraps: with size 10, head 7 and fill
            // 5, the first byte goes to index 2.
            size_t at = (m_head + m_fill) % m_ring.size();
            for (size_t i = 0; i < n; ++i, at = (at + 1) % m_ring.size())
                m_ring[at] = data[i];
            m_fill += n;
            data += n;
            bytes -= n;
        }
        return true;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_head = 0;
        m_fill = 0;
        m_space.notify_all();
    }

    size_t fill() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fill;
    }

protected:
    qint64 readData(char* out, qint64 maxSize) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t n = std::min<size_t>(m_fill, static_cast<size_t>(maxSize));
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<char>(m_ring[(m_head + i) % m_ring.size()]);
        m_head = (m_head + n) % m_ring.size();
        m_fill -= n;
        // Zero is silence for signed samples. Filling up to maxSize keeps the output from seeing a
        // short read and going idle; the padding isn't counted in m_fill.
        std::memset(out + n, 0, static_cast<size_t>(maxSize) - n);
        m_space.notify_all();
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_space;
    std::vector<uint8_t> m_ring;
    size_t m_head = 0;
    size_t m_fill = 0;
};

} // namespace

struct YqAudioSink::Private {
    QThread thread;
    QObject* context = nullptr; // lives on the thread; parent of the output and the ring
    QAudioOutput* output = nullptr;
    RingDevice* ring = nullptr;
    int rate = 0;
    int channels = 0;
    int bytesPerMs = 0;
    std::atomic<int> deviceBuffered{0}; // bytes in the device's buffer, read on the thread
};

YqAudioSink::YqAudioSink()
    : d(new Private)
{
}

std::unique_ptr<YqAudioSink> YqAudioSink::create()
{
    if (!QCoreApplication::instance())
        return nullptr;
    std::unique_ptr<YqAudioSink> sink(new YqAudioSink);
    Private* p = sink->d.get();
    p->thread.setObjectName(QStringLiteral("YqAudioSink"));
    p->thread.start();
    p->context = new QObject;
    p->context->moveToThread(&p->thread);
    bool started = false;
    // Blocking, because the lambda writes to `started` on this stack; it also settles rate,
    // channels and bytesPerMs before other threads read them.
    QMetaObject::invokeMethod(p->context, [p, &started] {
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
        if (device.isNull())
            return;
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(2);
        format.setSampleSize(16);
        format.setCodec(QStringLiteral("audio/pcm"));
        format.setByteOrder(QAudioFormat::LittleEndian);
        format.setSampleType(QAudioFormat::SignedInt);
        if (!device.isFormatSupported(format)) {
            QAudioFormat nearest = device.nearestFormat(format);
            // A near format may change the rate or drop to one channel, which callers learn from
            // sampleRate() and channels(); any other sample layout is refused.
            if (nearest.sampleSize() != 16 || nearest.sampleType() != QAudioFormat::SignedInt
                || nearest.byteOrder() != QAudioFormat::LittleEndian || nearest.channelCount() < 1
                || nearest.channelCount() > 2)
                return;
            format = nearest;
        }
        p->rate = format.sampleRate();
        p->channels = format.channelCount();
        // Whole bytes only: 44100 Hz mono gives 88200 / 1000 = 88. It must stay above zero because
        // bufferedMs() divides by it.
        p->bytesPerMs = p->rate * p->channels * 2 / 1000;
        if (p->bytesPerMs <= 0)
            return;
        p->ring = new RingDevice(static_cast<size_t>(p->bytesPerMs) * kRingMs);
        p->ring->setParent(p->context);
        p->ring->open(QIODevice::ReadOnly);
        p->output = new QAudioOutput(device, format, p->context);
        p->output->setBufferSize(p->bytesPerMs * kDeviceBufferMs);
        p->output->setNotifyInterval(20);
        QObject::connect(p->output, &QAudioOutput::notify, p->context, [p] {
            p->deviceBuffered = std::max(0, p->output->bufferSize() - p->output->bytesFree());
        });
        p->output->start(p->ring);
        started = p->output->error() == QAudio::NoError && p->output->state() != QAudio::StoppedState;
        if (!started)
            qInfo() << "media player: the sound device did not start, error" << p->output->error();
    }, Qt::BlockingQueuedConnection);
    if (!started)
        return nullptr;
    return sink;
}

YqAudioSink::~YqAudioSink()
{
    if (d->context) {
        QObject* context = d->context;
        // The ring was parented first and so is deleted before the output; stopping first ends its
        // pulls. The call blocks, so the sink must not be destroyed on its own thread.
        QMetaObject::invokeMethod(context, [context] {
            for (QAudioOutput* output : context->findChildren<QAudioOutput*>())
                output->stop();
            delete context;
        }, Qt::BlockingQueuedConnection);
    }
    d->thread.quit();
    d->thread.wait();
}

int YqAudioSink::sampleRate() const
{
    return d->rate;
}

int YqAudioSink::channels() const
{
    return d->channels;
}

bool YqAudioSink::write(const uint8_t* data, int bytes, const std::function<bool()>& cancelled)
{
    return bytes <= 0 || d->ring->write(data, static_cast<size_t>(bytes), cancelled);
}

void YqAudioSink::clear()
{
    d->ring->clear();
}

void YqAudioSink::setSuspended(bool suspended)
{
    Private* p = d.get();
    // Returns before the device has changed. The raw pointer stays valid because the destructor's
    // call is queued to the same context behind this one.
    QMetaObject::invokeMethod(p->context, [p, suspended] {
        if (suspended)
            p->output->suspend();
        else
            p->output->resume();
    }, Qt::QueuedConnection);
}

int64_t YqAudioSink::bufferedMs() const
{
    // With 19200 bytes in the ring and 9600 in the device at 192 per millisecond, this gives 150.
    return (static_cast<int64_t>(d->ring->fill()) + d->deviceBuffered) / d->bytesPerMs;
}
