#pragma once
// The playback engine behind the media-player kit: FFmpeg demuxing and decoding, a clock, audio
// through Qt Multimedia and pictures handed to a listener at their time. It knows no player
// face; the kit's player (and later other faces) turn its notices into their own states.
//
// Threads: commands are queued from any thread and run in order on the core's control thread,
// which opens, demuxes, seeks, reports positions and sends every notice except pictures. Each
// open item gets a video thread (decoding and showing, which calls picture()) and, when an audio
// device exists, an audio thread feeding it. Without an audio device the clock is the system's
// and the sound is left out. The destructor stops everything and joins the threads; no notice
// comes after it returns.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct YqVideoPicture {
    int format = 0; // 1 planar 4:2:0, 16 planar 4:2:2
    int width = 0;
    int height = 0;
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};
    int64_t ptsMs = 0;
};

class YqPlaybackCore
{
public:
    enum class Failure { Refused, OpenFailed, ReadTimeout, ReadFailed };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // On the control thread.
        virtual void coreOpening() = 0;
        virtual void coreOpened(int64_t durationMs) = 0;
        virtual void coreFailed(Failure failure) = 0;
        virtual void coreRunning(bool playing) = 0;
        virtual void coreSeekStarted() = 0;
        virtual void coreSeekFinished(bool ok) = 0;
        virtual void corePosition(int64_t positionMs) = 0;
        virtual void coreEnded() = 0;
        virtual void coreStopped() = 0;
        // On the video thread; the picture's planes are valid during the call only.
        virtual void corePicture(const YqVideoPicture& picture) = 0;
    };

    struct Stats {
        int64_t picturesShown = 0;
        int64_t picturesDropped = 0; // decoded too late to be shown
    };

    explicit YqPlaybackCore(Listener* listener);
    ~YqPlaybackCore();
    YqPlaybackCore(const YqPlaybackCore&) = delete;
    YqPlaybackCore& operator=(const YqPlaybackCore&) = delete;

    // Demuxer options by name; the open rule's protocol settings override any of them.
    using FormatOptions = std::vector<std::pair<std::string, std::string>>;

    // readTimeout: a source that delivers nothing for readTimeoutMs() fails.
    void open(const std::string& url, int64_t startMs, bool readTimeout, const FormatOptions& options = {});
    void play();
    void pause();
    void seek(int64_t positionMs);
    void stop();
    void setVolume(int volume); // 0 to 100
    void setMuted(bool muted);

    // Of the open item; 0 when none.
    int64_t position() const;
    int64_t duration() const;
    Stats stats() const;

    static constexpr int readTimeoutMs() { return 5000; }
    // The bound of an open without the read timeout.
    static constexpr int openTimeoutMs() { return 15000; }
    // Asks the control thread to end and waits up to waitMs for it; true once it has (the
    // destructor then returns at once). No command may follow.
    bool quit(int waitMs);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
