/*
 * Drives the playback core and turns its notices into Qt signals. Calls such as play() and stop()
 * go straight to the core; the answers arrive at the Listener, which queues them on the player's
 * thread, where status and flags change. Pictures skip that queue and go to the renderer on the
 * thread that delivers them. On destruction the Listener is detached before the core is told to
 * quit, so nothing reaches the dying player.
 */
#include "AVPlayer.h"

#include "VideoRenderer.h"
#include "YqPlaybackCore.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>

#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace QtAV {

namespace {

// How long the destructor waits for the core's thread to end before leaving it to end alone.
constexpr int kStopWaitMs = 500;

} // namespace

// The core is told even when the flag stays the same; only the signal needs a change. m_apply is
// empty once the player is being destroyed.
void AudioOutput::setMute(bool mute)
{
    if (m_apply)
        m_apply(mute);
    if (m_mute == mute)
        return;
    m_mute = mute;
    emit muteChanged(mute);
}

// The core's notices, posted to the player's thread; pictures converted on the video thread.
class AVPlayer::Listener : public YqPlaybackCore::Listener
{
public:
    explicit Listener(AVPlayer* player)
        : m_player(player)
    {
    }
    ~Listener() override { sws_freeContext(m_scaler); }

    void setRenderer(VideoRenderer* renderer)
    {
        std::lock_guard<std::mutex> lock(m_rendererMutex);
        m_renderer = renderer;
    }
    void expectFirstPicture() { m_firstPicture = true; }
    // The player goes: no notice reaches it, and no picture its renderer, from now on. Waits
    // only for a notice being posted or a picture being handed over, neither of which waits.
    void detach()
    {
        {
            std::lock_guard<std::mutex> lock(m_rendererMutex);
            m_renderer = nullptr;
        }
        std::lock_guard<std::mutex> lock(m_playerMutex);
        m_player = nullptr;
    }

    void coreOpening() override { post([](AVPlayer* p) { p->setStatus(LoadingMedia); }); }
    void coreOpened(int64_t durationMs) override
    {
        // play() sets the duration back to 0, so a second media of the same length is reported
        // again.
        post([durationMs](AVPlayer* p) {
            p->setStatus(LoadedMedia);
            if (durationMs > 0 && durationMs != p->m_duration) {
                p->m_duration = durationMs;
                emit p->durationChanged(durationMs);
            }
        });
    }
    void coreFailed(YqPlaybackCore::Failure failure) override
    {
        // A failure clears m_playing without emitting stopped(), so a later stop() takes its quiet
        // path.
        post([failure](AVPlayer* p) {
            p->m_playing = false;
            p->m_startPending = false;
            AVError e;
            switch (failure) {
            case YqPlaybackCore::Failure::Refused:
                e = AVError(AVError::OpenError, QStringLiteral("address refused: %1").arg(p->m_file));
                p->setStatus(InvalidMedia);
                break;
            case YqPlaybackCore::Failure::OpenFailed:
                e = AVError(AVError::OpenError, QStringLiteral("open media failed: %1").arg(p->m_file));
                p->setStatus(InvalidMedia);
                break;
            case YqPlaybackCore::Failure::ReadTimeout:
                e = AVError(AVError::ReadTimedout, QStringLiteral("read media timed out: %1").arg(p->m_file));
                p->setStatus(StalledMedia);
                break;
            case YqPlaybackCore::Failure::ReadFailed:
                e = AVError(AVError::ReadError, QStringLiteral("read media failed: %1").arg(p->m_file));
                p->setStatus(InvalidMedia);
                break;
            }
            emit p->error(e);
        });
    }
    void coreRunning(bool playing) override
    {
        // Only the first running notice after play() emits started(); resuming later finds
        // m_startPending cleared.
        post([playing](AVPlayer* p) {
            if (!playing || !p->m_startPending)
                return;
            p->m_startPending = false;
            p->setStatus(BufferedMedia);
            emit p->started();
        });
    }
    void coreSeekStarted() override {}
    void coreSeekFinished(bool) override
    {
        post([](AVPlayer* p) { emit p->seekFinished(p->position()); });
    }
    void corePosition(int64_t positionMs) override
    {
        post([positionMs](AVPlayer* p) { emit p->positionChanged(positionMs); });
    }
    void coreEnded() override
    {
        // When stop() has already cleared m_playing, only the status changes here and the stop
        // signals are not sent twice.
        post([](AVPlayer* p) {
            p->setStatus(EndOfMedia);
            if (p->m_playing) {
                p->m_playing = false;
                emit p->stopped();
                emit p->stopFinished();
            }
        });
    }
    void coreStopped() override
    {
        // With two stops pending, the first report counts 2 down to 1 and does nothing; the second
        // reaches 0 and finishes.
        post([](AVPlayer* p) {
            if (p->m_stopsPending > 0 && --p->m_stopsPending == 0)
                p->finishStop();
        });
    }
    void corePicture(const YqVideoPicture& picture) override
    {
        const AVPixelFormat format = picture.format == 16 ? AV_PIX_FMT_YUV422P : AV_PIX_FMT_YUV420P;
        // Format_RGB32 lies in memory as B, G, R and a filler byte on little-endian machines,
        // which is why the scaler writes BGRA.
        QImage image(picture.width, picture.height, QImage::Format_RGB32);
        if (image.isNull())
            return;
        // The call returns the old context while the sizes and format match and otherwise replaces
        // it, so the result must be stored back.
        m_scaler = sws_getCachedContext(m_scaler, picture.width, picture.height, format, picture.width,
                                        picture.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_scaler)
            return;
        uint8_t* out[1] = {image.bits()};
        const int outStride[1] = {int(image.bytesPerLine())};
        sws_scale(m_scaler, picture.planes, picture.strides, 0, picture.height, out, outStride);
        {
            // Without a renderer the first-picture mark stays set, so the signal waits for a
            // picture that was really handed over.
            std::lock_guard<std::mutex> lock(m_rendererMutex);
            if (!m_renderer)
                return;
            m_renderer->receive(image);
        }
        if (m_firstPicture.exchange(false))
            post([](AVPlayer* p) { emit p->renderer_show_first_image(); });
    }

private:
    template <typename F>
    void post(F f)
    {
        // Notices posted before the player went die with it; none is posted after.
        std::lock_guard<std::mutex> lock(m_playerMutex);
        AVPlayer* player = m_player;
        if (!player)
            return;
        QMetaObject::invokeMethod(player, [player, f] { f(player); }, Qt::QueuedConnection);
    }

    std::mutex m_playerMutex;
    AVPlayer* m_player;
    std::mutex m_rendererMutex;
    VideoRenderer* m_renderer = nullptr;
    std::atomic<bool> m_firstPicture{false};
    SwsContext* m_scaler = nullptr;
};

AVPlayer::AVPlayer(QObject* parent)
    : QObject(parent)
    , m_listener(new Listener(this))
    , m_core(new YqPlaybackCore(m_listener.get()))
    , m_audio(new AudioOutput(this))
{
    // Both types travel in signals; queued connections can only copy types registered by name.
    qRegisterMetaType<QtAV::MediaStatus>("QtAV::MediaStatus");
    qRegisterMetaType<QtAV::AVError>("QtAV::AVError");
    YqPlaybackCore* core = m_core.get();
    m_audio->m_apply = [core](bool mute) { core->setMuted(mute); };
}

AVPlayer::~AVPlayer()
{
    // The audio object is a child and is deleted after this body, so its raw pointer to the core
    // must go first.
    m_audio->m_apply = nullptr;
    m_listener->detach();
    if (m_core->quit(kStopWaitMs)) {
        m_core.reset();
        return;
    }
    // The core's thread is held in a call no stop reaches (a sound device or a name lookup that
    // does not answer): it ends on a thread of its own, never on the owner's, which would stand
    // still with it.
    std::fprintf(stderr, "qtav: the player's thread is still busy; it ends in the background\n");
    // The core holds a plain pointer to the listener, so the core must be destroyed first.
    std::thread([core = std::move(m_core), listener = std::move(m_listener)]() mutable {
        core.reset();
        listener.reset();
    }).detach();
}

void AVPlayer::setRenderer(VideoRenderer* renderer)
{
    m_renderer = renderer;
    m_listener->setRenderer(renderer);
}

// Options and the interrupt setting are read here, so later changes wait for the next play(). A
// running media is stopped first, and stopped() is emitted while m_file still names the old one.
void AVPlayer::play(const QString& file)
{
    if (m_playing)
        stop();
    m_file = file;
    m_playing = true;
    m_startPending = true;
    m_duration = 0;
    m_listener->expectFirstPicture();
    YqPlaybackCore::FormatOptions options;
    for (auto it = m_formatOptions.cbegin(); it != m_formatOptions.cend(); ++it)
        options.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
    m_core->open(file.toStdString(), 0, m_interruptOnTimeout, options);
    m_core->play();
}

// When nothing plays, the core is stopped without raising m_stopsPending and without stopped().
// Otherwise stopped() comes before this returns, and stopFinished() only after the core's report.
void AVPlayer::stop()
{
    // Every stop of the core reports; the last one pending finishes the unloading.
    if (!m_playing) {
        m_core->stop();
        return;
    }
    ++m_stopsPending;
    m_core->stop();
    {
        m_playing = false;
        m_startPending = false;
        emit stopped();
    }
}

void AVPlayer::finishStop()
{
    setStatus(NoMedia);
    emit stopFinished();
}

void AVPlayer::seek(qint64 positionMs)
{
    m_core->seek(qMax<qint64>(positionMs, 0));
}

qint64 AVPlayer::position() const
{
    return m_core->position();
}

void AVPlayer::startNotifyTimer()
{
    emit positionChanged(position());
}

void AVPlayer::setStatus(MediaStatus status)
{
    // A repeated stall is reported each time; other statuses only when they change.
    if (m_status == status && status != StalledMedia)
        return;
    m_status = status;
    emit mediaStatusChanged(status);
}

} // namespace QtAV
