#pragma once
// The player face of QtAV on the playback core (FFmpeg demuxing and decoding, Qt Multimedia
// sound): one media at a time, pictures to an installed VideoRenderer, progress by signals.
//
// Threads: the object lives on one thread (its owner's); the core's notices are posted to it, so
// every signal, stopped() and stopFinished() included, is emitted on that thread. Pictures are
// converted on the core's video thread and handed to the renderer from there. The destructor
// waits for the core's thread at most half a second: a thread held longer (in a sound device or
// a name lookup that does not answer) ends by itself later, and nothing of it reaches this object
// or its renderer after the destructor began.
//
// What the core does not do is held only: the forced frame rate and the buffer settings (the core
// paces by the media's time stamps with a buffer of its own), the repeat count (always one pass),
// the interrupt time-out (a source that delivers nothing for YqPlaybackCore::readTimeoutMs() fails
// while interrupting is on), the decoder priority (FFmpeg's software decoders only) and the seek
// type (the core seeks to the key frame before the target and decodes up to it).
#include "QtAV_Global.h"

#include <QObject>
#include <QVariantHash>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class YqPlaybackCore;

namespace QtAV {

class VideoRenderer;

class AudioOutput : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void setMute(bool mute);
    bool isMute() const { return m_mute; }

signals:
    void muteChanged(bool mute);

private:
    friend class AVPlayer;
    std::function<void(bool)> m_apply;
    bool m_mute = false;
};

class AVPlayer : public QObject
{
    Q_OBJECT
public:
    explicit AVPlayer(QObject* parent = nullptr);
    ~AVPlayer() override;

    void setRenderer(VideoRenderer* renderer);
    VideoRenderer* renderer() const { return m_renderer; }
    AudioOutput* audio() const { return m_audio; }

    // Stops what is open, then opens and plays `file`.
    void play(const QString& file);
    void stop();
    // From play() until the media stopped, ended or failed.
    bool isPlaying() const { return m_playing; }
    QString file() const { return m_file; }

    void seek(qint64 positionMs);
    void setSeekType(SeekType type) { m_seekType = type; }
    SeekType seekType() const { return m_seekType; }

    qint64 position() const;
    qint64 duration() const { return m_duration; }
    MediaStatus mediaStatus() const { return m_status; }
    // Reports the current position now; the core reports it on its own while playing.
    void startNotifyTimer();

    void setFrameRate(qreal fps) { m_frameRate = fps; }
    qreal forcedFrameRate() const { return m_frameRate; }
    void setInterruptOnTimeout(bool on) { m_interruptOnTimeout = on; }
    bool isInterruptOnTimeout() const { return m_interruptOnTimeout; }
    void setInterruptTimeout(qint64 ms) { m_interruptTimeout = ms; }
    qint64 interruptTimeout() const { return m_interruptTimeout; }
    void setBufferMode(BufferMode mode) { m_bufferMode = mode; }
    BufferMode bufferMode() const { return m_bufferMode; }
    void setBufferValue(qint64 value) { m_bufferValue = value; }
    qint64 bufferValue() const { return m_bufferValue; }
    void setRepeat(int max) { m_repeat = max; }
    int repeat() const { return m_repeat; }
    int currentRepeat() const { return 0; }
    // Demuxer options for the next opening (values as text); the open rule's protocol settings win.
    void setOptionsForFormat(const QVariantHash& options) { m_formatOptions = options; }
    QVariantHash optionsForFormat() const { return m_formatOptions; }
    void setPriority(const QVector<int>& ids) { m_priority = ids; }
    QVector<int> videoDecoderPriority() const { return m_priority; }

signals:
    void started();
    void stopped();
    // Unloading after a stop is done.
    void stopFinished();
    void positionChanged(qint64 position);
    void durationChanged(qint64 duration);
    void seekFinished(qint64 position);
    void mediaStatusChanged(QtAV::MediaStatus status);
    void error(const QtAV::AVError& e);
    // The renderer got the first picture of the media.
    void renderer_show_first_image();

private:
    class Listener;
    void setStatus(MediaStatus status);
    void finishStop();

    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<YqPlaybackCore> m_core;
    VideoRenderer* m_renderer = nullptr;
    AudioOutput* m_audio = nullptr;
    QString m_file;
    std::atomic<bool> m_playing{false};
    bool m_startPending = false;
    int m_stopsPending = 0;
    qint64 m_duration = 0;
    MediaStatus m_status = NoMedia;
    SeekType m_seekType = AccurateSeek;
    qreal m_frameRate = 0;
    bool m_interruptOnTimeout = true;
    qint64 m_interruptTimeout = 30000;
    BufferMode m_bufferMode = BufferPackets;
    qint64 m_bufferValue = -1;
    int m_repeat = 0;
    QVariantHash m_formatOptions;
    QVector<int> m_priority;
};

} // namespace QtAV
