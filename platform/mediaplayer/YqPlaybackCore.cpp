/*
 * Plays one media item at a time. The public calls post commands to a control thread, which opens
 * the input, reads packets into two queues, seeks and detects the end; a video and an audio thread
 * decode from the queues and pace themselves by a shared clock. A seek raises the session's
 * serial, and work that carries an older one is thrown away. A stop or a new open sets `abort`,
 * which ends reads and waits so that the threads can be joined before the decoders are freed.
 * Pictures reach the listener on the video thread, the other reports on the control thread.
 */
#include "YqPlaybackCore.h"

#include "YqAudioSink.h"
#include "YqMediaInput.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// Uses the steady clock, so that deadlines and report intervals do not move when the system's time
// of day is changed.
int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

void logLine(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "media player: %s: %s\n", what, text);
}

// Media time that runs with the system clock while playing and stands while paused.
class Clock
{
public:
    int64_t nowMs() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return currentUs() / 1000;
    }
    bool paused() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paused;
    }
    void set(int64_t ms)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Position and base time change together: with the old base time left in place, a running
        // clock would add the time since that moment to the new position.
        m_baseUs = ms * 1000;
        m_baseTime = SteadyClock::now();
    }
    void setPaused(bool paused)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (paused == m_paused)
            return;
        // The position is fixed before the state changes, because currentUs() depends on m_paused.
        // A clock set to 5000 ms, run for 2 s and paused stands at 7000; resumed 10 s later it
        // goes on from 7000, since the renewed base time leaves the pause out.
        m_baseUs = currentUs();
        m_baseTime = SteadyClock::now();
        m_paused = paused;
    }

private:
    // The caller must hold m_mutex. The value is kept in microseconds so that repeated pauses do
    // not add up rounding to whole milliseconds.
    int64_t currentUs() const
    {
        if (m_paused)
            return m_baseUs;
        return m_baseUs
               + std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - m_baseTime).count();
    }
    mutable std::mutex m_mutex;
    bool m_paused = true;
    int64_t m_baseUs = 0;
    SteadyClock::time_point m_baseTime = SteadyClock::now();
};

struct PacketItem {
    AVPacket* packet = nullptr; // null: the end of the stream
    int serial = 0;
};

// Packets from the demuxer to one decoding thread. Items carry the seek serial they were read
// in; a decoder meeting a new serial starts afresh.
class PacketQueue
{
public:
    // Queued packets belong to the queue and are freed by flush; pop hands its packet over to the
    // caller, who then has to free it.
    ~PacketQueue() { flush(); }
    void push(PacketItem item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The end marker has no packet, so it adds no bytes, but it still counts as an item.
        if (item.packet)
            m_bytes += static_cast<size_t>(item.packet->size);
        m_items.push_back(item);
        m_ready.notify_one();
    }
    // Returns false on a timeout or an abort and leaves `item` as it was. The timeout also brings
    // a decoding loop back to its own look at `abort` if no wake-up reaches it.
    bool pop(PacketItem& item, const std::atomic<bool>& abort, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return abort.load() || !m_items.empty(); }))
            return false;
        if (abort || m_items.empty())
            return false;
        item = m_items.front();
        m_items.pop_front();
        if (item.packet)
            m_bytes -= static_cast<size_t>(item.packet->size);
        return true;
    }
    void flush()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (PacketItem& item : m_items)
            av_packet_free(&item.packet);
        m_items.clear();
        m_bytes = 0;
    }
    bool full() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The byte limit holds back streams with large packets, the item limit those with many
        // small ones. Both are tested before a read, so a push may go past them: a queue of 240
        // small items is not yet full and takes a 241st.
        return m_bytes > 8 * 1024 * 1024 || m_items.size() > 240;
    }
    bool empty() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.empty();
    }
    void wake() { m_ready.notify_all(); }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<PacketItem> m_items;
    size_t m_bytes = 0;
};

int64_t toMs(int64_t ts, AVRational base)
{
    // An unknown time stays AV_NOPTS_VALUE, since scaling it would give a number that looks valid.
    // A known one is converted: 180000 in a 1/90000 base becomes 2000 ms.
    return ts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale_q(ts, base, AVRational{1, 1000});
}

} // namespace

// One open item: its input, decoders, queues and threads.
struct Session {
    AVFormatContext* format = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    AVCodecContext* video = nullptr;
    // Stays null without a sink or a usable decoder. audioIndex is kept even then, so the packets
    // of the sound still count towards the end of the item.
    AVCodecContext* audio = nullptr;
    PacketQueue videoQueue;
    PacketQueue audioQueue;
    // Both threads work on this struct through a plain pointer, so they must be joined before it
    // is destroyed; destroying a joinable std::thread would also end the program.
    std::thread videoThread;
    std::thread audioThread;

    std::atomic<bool> abort{false};
    // Raised by doSeek alone. Packets are stamped with it, and the decoding threads compare it
    // again after their waits to notice that a seek has made their work outdated.
    std::atomic<int> serial{0};
    // Frames before this position are decoded but not shown (the target of the last seek).
    std::atomic<int64_t> seekTargetMs{-1};
    // The first frame of this serial is shown at once, also while paused.
    std::atomic<int> prerollSerial{0};
    // Serial whose last frame the video thread has shown.
    std::atomic<int> videoDrainedSerial{-1};
    // Serial whose first frame the video thread has shown.
    std::atomic<int> shownSerial{-1};
    // A seek ends when its first frame is shown (or, without pictures, its first packet read).
    int pendingSeekSerial = -1;
    bool readAfterSeek = false;
    // A steadyMs() time after which interruptCallback ends the running I/O; 0 means no limit.
    std::atomic<int64_t> ioDeadlineMs{0};
    // This flag, the two below and dataEndMs are not atomic because the control thread alone uses
    // them.
    bool readTimeout = false;
    bool demuxEnded = false;
    bool ended = false;
    // Latest end of a packet read since the last seek. It stays 0 if no packet had a time, and
    // checkEnd then goes by durationMs.
    int64_t dataEndMs = 0;
    std::atomic<int64_t> durationMs{0};
    int64_t frameMs = 40; // one picture's time, set before the video thread starts

    Clock clock;
    std::mutex waitMutex;
    std::condition_variable wake; // pause, play, seek and stop end a wait at once

    void notify()
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        wake.notify_all();
    }
    // Waits up to `ms` or until notified.
    void sleep(int64_t ms)
    {
        std::unique_lock<std::mutex> lock(waitMutex);
        // The wait tests no condition and may end early, so callers loop and look at the clock,
        // `abort` and the serial again. At least 1 ms keeps such a loop from spinning.
        wake.wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(ms, 1)));
    }
};

struct YqPlaybackCore::Private {
    // The public calls fill this by position as kind, url, ms, readTimeout, so the order of the
    // fields matters. `ms` is the start position of an open and the target of a seek.
    struct Command {
        enum Kind { Open, Play, Pause, Seek, Stop, Quit } kind;
        std::string url;
        int64_t ms = 0;
        bool readTimeout = false;
        int epoch = 0; // of an open: the abort requests up to and including its own
        FormatOptions options = {};
    };

    explicit Private(Listener* l)
        : listener(l)
    {
    }

    Listener* listener;
    std::thread control;
    std::mutex endMutex;
    std::condition_variable controlEnd;
    bool controlEnded = false; // under endMutex
    bool quitPosted = false;   // owner's thread only
    std::mutex commandMutex;
    std::condition_variable commandReady;
    std::deque<Command> commands;

    // Written on the control thread; read under sessionMutex by the queries.
    mutable std::mutex sessionMutex;
    std::unique_ptr<Session> session;
    int abortRequests = 0; // stops, opens and the quit posted so far
    std::unique_ptr<YqAudioSink> sink;
    bool sinkTried = false;

    std::atomic<int> volume{100};
    std::atomic<bool> muted{false};
    std::atomic<int64_t> shown{0};
    std::atomic<int64_t> dropped{0};
    // The steadyMs() time of the last report, not a media position.
    int64_t lastPositionReport = 0;

    void post(Command command)
    {
        const Command::Kind kind = command.kind;
        const bool aborts = kind == Command::Stop || kind == Command::Open || kind == Command::Quit;
        {
            // A blocking read or a wait of the current item ends at once for a stop or a new open;
            // an item still being opened sees the newer request when it is published.
            std::lock_guard<std::mutex> lock(sessionMutex);
            // Two opens posted in a row get epochs 1 and 2. When the first is carried out, the
            // count is already 2, so openItem sees that it has been overtaken; the second finds
            // its own number and goes on.
            if (aborts)
                command.epoch = ++abortRequests;
            if (session && aborts)
                session->abort = true;
            if (session)
                session->notify();
        }
        {
            // The command is queued after the current session was marked. In the other order the
            // control thread could already have published the session of this very open, and the
            // mark would end the wrong item.
            std::lock_guard<std::mutex> lock(commandMutex);
            commands.push_back(std::move(command));
        }
        commandReady.notify_one();
    }

    void run();
    void openItem(const Command& command);
    void closeItem(bool report);
    void doSeek(int64_t ms);
    void setRunning(bool playing);
    void readStep();
    void checkEnd();
    void checkSeekDone();
    void fail(Failure failure);
    void videoLoop(Session* s);
    void audioLoop(Session* s);
    bool showFrame(Session* s, AVFrame* frame, int serial, int64_t frameMs, SwsContext*& scaler, AVFrame* converted);
};

namespace {

// FFmpeg calls this while it blocks on I/O, and a non-zero result makes the operation give up with
// AVERROR_EXIT. A stop and a passed deadline look the same in that code, so callers look at
// `abort` first to tell them apart.
int interruptCallback(void* opaque)
{
    auto* s = static_cast<Session*>(opaque);
    if (s->abort)
        return 1;
    const int64_t deadline = s->ioDeadlineMs;
    return deadline > 0 && steadyMs() > deadline ? 1 : 0;
}

// Returns null on failure, with nothing left allocated; otherwise the caller owns the context and
// closeItem frees it.
AVCodecContext* openDecoder(AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    // The decoding threads read this time base again to turn frame timestamps into milliseconds.
    context->pkt_timebase = stream->time_base;
    // Zero lets FFmpeg choose the number of decoding threads.
    context->thread_count = 0;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

} // namespace

void YqPlaybackCore::Private::run()
{
    for (;;) {
        Command command;
        bool have = false;
        {
            // The session is read here without sessionMutex. That holds because this thread is the
            // one that replaces the pointer; other threads need the mutex.
            std::unique_lock<std::mutex> lock(commandMutex);
            // While the demuxer has work it only looks for commands; otherwise it waits a little.
            const bool busy = session && !session->ended && !session->demuxEnded && !session->videoQueue.full()
                              && !session->audioQueue.full();
            // The wait is kept to 10 ms because commandReady is signalled for commands alone: a
            // decoder making room in a queue, or the clock reaching the end, is noticed by looking
            // again.
            if (!busy)
                commandReady.wait_for(lock, std::chrono::milliseconds(10), [this] { return !commands.empty(); });
            if (!commands.empty()) {
                command = std::move(commands.front());
                commands.pop_front();
                have = true;
            }
        }
        if (have) {
            switch (command.kind) {
            case Command::Open:
                openItem(command);
                break;
            case Command::Play:
                // Play after the end starts over from the beginning. The seek also clears `ended`,
                // without which readStep and checkEnd would return at once.
                if (session && session->ended)
                    doSeek(0);
                setRunning(true);
                break;
            case Command::Pause:
                setRunning(false);
                break;
            case Command::Seek:
                doSeek(command.ms);
                break;
            case Command::Stop:
                closeItem(true);
                break;
            case Command::Quit:
                closeItem(false);
                return;
            }
            // Commands go first: the next packet is read once no command is waiting.
            continue;
        }
        if (!session)
            continue;
        readStep();
        // readStep may have closed the session through fail(), and the checks below use the
        // pointer without testing it.
        if (!session)
            continue;
        checkSeekDone();
        checkEnd();
        if (session && !session->ended && !session->clock.paused()) {
            const int64_t now = steadyMs();
            // Reports come at most twice a second, and not while the item is paused or has ended.
            if (now - lastPositionReport >= 500) {
                lastPositionReport = now;
                const int64_t duration = session->durationMs;
                const int64_t position = std::clamp<int64_t>(session->clock.nowMs(), 0,
                                                             duration > 0 ? duration : INT64_MAX);
                listener->corePosition(position);
            }
        }
    }
}

// Runs as one blocking sequence on the control thread, so commands posted meanwhile wait in the
// queue. A stop, a quit or a newer open still gets through, because post() sets `abort` on the
// published session.
void YqPlaybackCore::Private::openItem(const Command& command)
{
    closeItem(false);
    listener->coreOpening();
    auto s = std::make_unique<Session>();
    s->readTimeout = command.readTimeout;
    s->format = avformat_alloc_context();
    if (!s->format) {
        fail(Failure::OpenFailed);
        return;
    }
    s->format->interrupt_callback.callback = interruptCallback;
    // The address stays valid when the unique_ptr is moved into `session` below, since the object
    // itself does not move.
    s->format->interrupt_callback.opaque = s.get();
    if (YqMediaInput::classify(command.url.c_str()) == YqMediaInput::Source::Refused) {
        // The session is not published yet, so the closeItem inside fail() cannot reach this
        // context and it has to be freed here.
        avformat_free_context(s->format);
        fail(Failure::Refused);
        return;
    }
    {
        // Stop and close reach this open through the session pointer.
        std::lock_guard<std::mutex> lock(sessionMutex);
        session = std::move(s);
        // Catches a stop, open or quit that was posted after this command but before there was a
        // session to mark.
        if (abortRequests != command.epoch)
            session->abort = true;
    }
    Session* p = session.get();
    // The open always has a deadline: a source that never answers ends in a failure.
    p->ioDeadlineMs = steadyMs() + (p->readTimeout ? readTimeoutMs() : openTimeoutMs());
    AVDictionary* options = nullptr;
    for (const auto& option : command.options)
        av_dict_set(&options, option.first.c_str(), option.second.c_str(), 0);
    int result = YqMediaInput::openInput(&p->format, command.url.c_str(), &options);
    // Options that were not used come back in the dictionary, so it has to be freed after a
    // success as well.
    av_dict_free(&options);
    if (result < 0) {
        // avformat_open_input frees the context on failure.
        p->format = nullptr;
        if (p->abort) {
            // A stop or a newer open ended it: that command reports.
            closeItem(false);
            return;
        }
        logLine("open failed", result);
        // With an abort ruled out above, AVERROR_EXIT stands for the passed deadline.
        fail(result == AVERROR_EXIT ? Failure::ReadTimeout : Failure::OpenFailed);
        return;
    }
    result = avformat_find_stream_info(p->format, nullptr);
    if (result < 0 || p->abort) {
        if (p->abort) {
            closeItem(false);
            return;
        }
        logLine("no stream information", result);
        fail(result == AVERROR_EXIT ? Failure::ReadTimeout : Failure::OpenFailed);
        return;
    }
    p->videoIndex = av_find_best_stream(p->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    p->audioIndex = av_find_best_stream(p->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // An attached picture is cover art, not a film; such an item is played as sound alone.
    if (p->videoIndex >= 0 && (p->format->streams[p->videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        p->videoIndex = -1;
    if (p->videoIndex >= 0) {
        p->video = openDecoder(p->format->streams[p->videoIndex]);
        if (!p->video)
            p->videoIndex = -1;
    }
    if (p->audioIndex >= 0) {
        // The sink is created for the first item with sound and kept for later ones. The flag
        // makes this a single attempt, so a failure is not repeated with each open.
        if (!sinkTried) {
            sinkTried = true;
            sink = YqAudioSink::create();
        }
        p->audio = sink ? openDecoder(p->format->streams[p->audioIndex]) : nullptr;
    }
    // An item with a sound stream passes even if the sound cannot be decoded or put out; its clock
    // then runs in silence to the end.
    if (p->videoIndex < 0 && p->audioIndex < 0) {
        std::fprintf(stderr, "media player: no stream that can be played\n");
        fail(Failure::OpenFailed);
        return;
    }
    // FFmpeg gives the duration of the container in microseconds. If it is missing, the longest
    // stream counts, and if that is unknown too, 0 stands for "no known length" and positions have
    // no upper limit.
    int64_t duration = p->format->duration > 0 ? p->format->duration / 1000 : 0;
    if (duration <= 0) {
        for (unsigned i = 0; i < p->format->nb_streams; ++i) {
            const AVStream* stream = p->format->streams[i];
            if (stream->duration > 0)
                duration = std::max(duration, toMs(stream->duration, stream->time_base));
        }
    }
    p->durationMs = duration;
    int64_t start = std::max<int64_t>(command.ms, 0);
    if (duration > 0)
        start = std::min(start, duration);
    if (start > 0) {
        // The upper bound equals the target, so reading resumes at or before it. With a key frame
        // at 8000 and a start of 10000 ms, decoding begins at 8000 and seekTargetMs hides what
        // ends by 10000.
        result = avformat_seek_file(p->format, -1, INT64_MIN, start * 1000, start * 1000, 0);
        if (result < 0) {
            logLine("start position refused", result);
            start = 0;
        } else {
            p->seekTargetMs = start;
        }
    }
    p->ioDeadlineMs = 0;
    // The clock is still paused here. As serial and prerollSerial both begin at 0, the first
    // picture is nevertheless shown without waiting for play.
    p->clock.set(start);
    if (p->video) {
        AVStream* stream = p->format->streams[p->videoIndex];
        const AVRational rate = av_guess_frame_rate(p->format, stream, nullptr);
        if (rate.num > 0 && rate.den > 0)
            p->frameMs = std::max<int64_t>(1000LL * rate.den / rate.num, 1);
        p->videoThread = std::thread([this, p] { videoLoop(p); });
    }
    if (p->audio) {
        sink->clear();
        // The device stays suspended until setRunning(true), in step with the paused clock.
        sink->setSuspended(true);
        p->audioThread = std::thread([this, p] { audioLoop(p); });
    }
    listener->coreOpened(p->durationMs);
}

// Ends the current item, if there is one, and returns when its threads are gone. `report` is set
// for a stop the user asked for; an open, a quit or a failure closes silently.
void YqPlaybackCore::Private::closeItem(bool report)
{
    std::unique_ptr<Session> s;
    {
        // The pointer is taken out under the lock, but the threads are joined without it. Queries
        // and post() are therefore not held up, and a listener that asks for the position on the
        // video thread cannot block the join.
        std::lock_guard<std::mutex> lock(sessionMutex);
        s = std::move(session);
    }
    if (s) {
        // `abort` is set before the wake-ups, so that a thread roused by them finds it and leaves
        // its loop.
        s->abort = true;
        s->notify();
        s->videoQueue.wake();
        s->audioQueue.wake();
        if (s->videoThread.joinable())
            s->videoThread.join();
        if (s->audioThread.joinable())
            s->audioThread.join();
        // Cleared after the join, when the audio thread can no longer write more sound.
        if (sink)
            sink->clear();
        avcodec_free_context(&s->video);
        avcodec_free_context(&s->audio);
        if (s->format)
            avformat_close_input(&s->format);
    }
    if (report)
        listener->coreStopped();
}

void YqPlaybackCore::Private::fail(Failure failure)
{
    // Closes first, so a listener that asks for position or duration during the report gets 0.
    closeItem(false);
    listener->coreFailed(failure);
}

void YqPlaybackCore::Private::setRunning(bool playing)
{
    if (!session)
        return;
    // Does nothing without an item, and then reports nothing either. The clock changes before the
    // notify, so that a decoding thread woken by it already sees the new state.
    session->clock.setPaused(!playing);
    if (sink && session->audio)
        sink->setSuspended(!playing);
    session->notify();
    // Counting starts anew, so the first position report comes about 500 ms after play.
    lastPositionReport = steadyMs();
    listener->coreRunning(playing);
}

void YqPlaybackCore::Private::doSeek(int64_t ms)
{
    Session* s = session.get();
    if (!s) {
        listener->coreSeekFinished(false);
        return;
    }
    listener->coreSeekStarted();
    ms = std::max<int64_t>(ms, 0);
    const int64_t duration = s->durationMs;
    if (duration > 0)
        ms = std::min(ms, duration);
    if (s->readTimeout)
        s->ioDeadlineMs = steadyMs() + readTimeoutMs();
    // The input is moved before anything else is touched. If it refuses, serial, queues and clock
    // are unchanged and playback goes on where it was.
    const int result = avformat_seek_file(s->format, -1, INT64_MIN, ms * 1000, ms * 1000, 0);
    s->ioDeadlineMs = 0;
    if (result < 0) {
        logLine("seek failed", result);
        listener->coreSeekFinished(false);
        return;
    }
    // Raised before the flush, so a packet that a decoding thread has already taken out is
    // recognised as outdated too.
    const int serial = ++s->serial;
    s->videoQueue.flush();
    s->audioQueue.flush();
    s->seekTargetMs = ms;
    s->prerollSerial = serial;
    s->demuxEnded = false;
    s->ended = false;
    // The end is measured again from the packets that follow; a seek may have gone back far before
    // the old value.
    s->dataEndMs = 0;
    if (sink && s->audio)
        sink->clear();
    s->clock.set(ms);
    // The result is reported later by checkSeekDone. A newer seek takes the place of a pending
    // one, so two in a row can end in a single coreSeekFinished.
    s->pendingSeekSerial = serial;
    s->readAfterSeek = false;
    s->notify();
}

void YqPlaybackCore::Private::checkSeekDone()
{
    Session* s = session.get();
    const int pending = s->pendingSeekSerial;
    if (pending < 0 || pending != s->serial)
        return;
    // With pictures, a drained decoder counts as well: after a seek to the very end there may be
    // no frame left to show, and the seek would otherwise never finish.
    const bool shown = s->video ? s->shownSerial == pending || s->videoDrainedSerial == pending
                                : s->readAfterSeek || s->demuxEnded;
    if (!shown)
        return;
    s->pendingSeekSerial = -1;
    listener->coreSeekFinished(true);
}

void YqPlaybackCore::Private::readStep()
{
    Session* s = session.get();
    // Reads at most one packet per call, so that run() can look for commands in between. Reading
    // goes on while paused until a queue is full.
    if (s->ended || s->demuxEnded || s->videoQueue.full() || s->audioQueue.full())
        return;
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return;
    if (s->readTimeout)
        s->ioDeadlineMs = steadyMs() + readTimeoutMs();
    const int result = av_read_frame(s->format, packet);
    s->ioDeadlineMs = 0;
    if (result < 0) {
        av_packet_free(&packet);
        // After an abort nothing is reported here; the command that caused it is in the queue or
        // about to be, and closes the item.
        if (s->abort)
            return;
        if (result == AVERROR_EXIT) {
            std::fprintf(stderr, "media player: the source stopped delivering\n");
            fail(Failure::ReadTimeout);
            return;
        }
        // An error other than AVERROR_EOF still counts as a normal end if the input has been read
        // to its end.
        if (result != AVERROR_EOF && !avio_feof(s->format->pb)) {
            logLine("read failed", result);
            fail(Failure::ReadFailed);
            return;
        }
        s->demuxEnded = true;
        const int serial = s->serial;
        // The empty item makes the video thread drain its decoder. The audio thread gets none;
        // checkEnd lets the clock decide when the sound is over.
        if (s->video)
            s->videoQueue.push({nullptr, serial});
        return;
    }
    const AVStream* stream = s->format->streams[packet->stream_index];
    const int64_t pts = toMs(packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts, stream->time_base);
    const bool wanted = (packet->stream_index == s->videoIndex && s->video)
                        || packet->stream_index == s->audioIndex;
    // The maximum is needed because packets come in decoding order, which need not be display
    // order. A packet at 9960 ms lasting 40 ms puts the end at 10000.
    if (wanted && pts != AV_NOPTS_VALUE)
        s->dataEndMs = std::max(s->dataEndMs, pts + std::max<int64_t>(toMs(packet->duration, stream->time_base), 0));
    if (wanted)
        s->readAfterSeek = true;
    // The queue takes over the packet; one that belongs to neither decoder is freed here.
    if (packet->stream_index == s->videoIndex && s->video)
        s->videoQueue.push({packet, s->serial});
    else if (packet->stream_index == s->audioIndex && s->audio)
        s->audioQueue.push({packet, s->serial});
    else
        av_packet_free(&packet);
}

void YqPlaybackCore::Private::checkEnd()
{
    Session* s = session.get();
    // An item does not end while paused or while a seek is still to be reported, so coreEnded
    // cannot overtake coreSeekFinished.
    if (s->ended || !s->demuxEnded || s->clock.paused() || s->pendingSeekSerial >= 0)
        return;
    if (s->video && s->videoDrainedSerial != s->serial)
        return;
    // Sound, or an item without pictures, ends when the clock reaches the end of the data.
    const int64_t end = s->dataEndMs > 0 ? s->dataEndMs : s->durationMs.load();
    // An item with pictures and no sound stream skips this test and ends as soon as its last frame
    // has been handled.
    if ((s->audioIndex >= 0 || !s->video) && s->clock.nowMs() < end)
        return;
    s->ended = true;
    const int64_t duration = s->durationMs;
    const int64_t last = duration > 0 ? duration : end;
    // Paused before it is set, so the clock stands exactly at `last`. With a duration of 60000 and
    // data ending at 59980, the listener gets 60000.
    s->clock.setPaused(true);
    s->clock.set(last);
    if (sink && s->audio)
        sink->setSuspended(true);
    listener->corePosition(last);
    listener->coreEnded();
}

void YqPlaybackCore::Private::videoLoop(Session* s)
{
    AVFrame* frame = av_frame_alloc();
    AVFrame* converted = av_frame_alloc();
    SwsContext* scaler = nullptr;
    int serial = -1;
    const int64_t frameMs = s->frameMs;
    while (!s->abort) {
        PacketItem item;
        if (!s->videoQueue.pop(item, s->abort, 20))
            continue;
        // Frames from before and after a seek must not mix in the decoder. The flush also makes it
        // usable again after it was drained at the end of the stream.
        if (item.serial != serial) {
            avcodec_flush_buffers(s->video);
            serial = item.serial;
        }
        if (item.serial != s->serial) {
            av_packet_free(&item.packet);
            continue;
        }
        const bool end = item.packet == nullptr;
        avcodec_send_packet(s->video, item.packet);
        av_packet_free(&item.packet);
        // All frames are taken out before the next packet goes in, so the decoder has room for it.
        // After the empty packet this loop yields the frames it had held back.
        while (!s->abort && avcodec_receive_frame(s->video, frame) == 0) {
            showFrame(s, frame, serial, frameMs, scaler, converted);
            av_frame_unref(frame);
        }
        if (end) {
            // The decoder is drained; a later serial flushes it before use.
            if (serial == s->serial)
                s->videoDrainedSerial = serial;
        }
    }
    sws_freeContext(scaler);
    av_frame_free(&converted);
    av_frame_free(&frame);
}

// Waits until the frame is due, converts it if needed and hands it to the listener. Returns false
// if it was skipped, dropped, outdated or could not be converted.
bool YqPlaybackCore::Private::showFrame(Session* s, AVFrame* frame, int serial, int64_t frameMs, SwsContext*& scaler,
                                        AVFrame* converted)
{
    if (frame->width < 1 || frame->height < 1)
        return false;
    int64_t pts = toMs(frame->best_effort_timestamp, s->video->pkt_timebase);
    if (pts == AV_NOPTS_VALUE)
        pts = s->clock.nowMs();
    const int64_t target = s->seekTargetMs;
    // The frame that covers the target is kept. For a target of 10000 and 40 ms a picture, the one
    // at 9960 ends exactly there and is skipped, the one at 9980 is shown.
    if (target >= 0 && pts + frameMs <= target)
        return false;
    const bool preroll = s->prerollSerial == serial;
    if (preroll) {
        // No serial is negative, so -1 matches none: the following frames wait for the clock
        // again.
        s->prerollSerial = -1;
        s->seekTargetMs = -1;
    } else {
        for (;;) {
            if (s->abort || serial != s->serial)
                return false;
            const int64_t wait = pts - s->clock.nowMs();
            if (wait <= 0)
                break;
            // The wait is cut into short pieces because a seek, a pause or a stop may change what
            // the frame is waiting for. While paused the clock stands still, so longer pieces do.
            s->sleep(s->clock.paused() ? 200 : std::min<int64_t>(wait, 20));
        }
        // Far behind the clock (decoding cannot keep up): drop this one unless it is the last.
        // A single late wake-up of a busy machine is shown late rather than dropped.
        if (s->clock.nowMs() - pts > std::max<int64_t>(3 * frameMs, 100) && !s->videoQueue.empty()) {
            // At 25 pictures a second the limit is 3 * 40 = 120 ms; at 50 it is the minimum of
            // 100.
            ++dropped;
            return false;
        }
    }
    const AVFrame* shown = frame;
    int format = 0;
    // Planar 4:2:0 and 4:2:2 are passed on as decoded; other formats are converted to 4:2:0 at the
    // same size.
    switch (frame->format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
        format = 1;
        break;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P:
        format = 16;
        break;
    default: {
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                      nullptr);
        if (!scaler)
            return false;
        // The buffer is kept from frame to frame and allocated anew when the picture size changes.
        if (converted->width != frame->width || converted->height != frame->height) {
            av_frame_unref(converted);
            converted->format = AV_PIX_FMT_YUV420P;
            converted->width = frame->width;
            converted->height = frame->height;
            if (av_frame_get_buffer(converted, 32) < 0)
                return false;
        }
        if (av_frame_make_writable(converted) < 0)
            return false;
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, converted->data, converted->linesize);
        shown = converted;
        format = 1;
        break;
    }
    }
    YqVideoPicture picture;
    picture.format = format;
    picture.width = shown->width;
    picture.height = shown->height;
    for (int i = 0; i < 3; ++i) {
        // The planes point into `frame` or `converted`, which are released or overwritten after
        // this call. A listener that needs the picture after corePicture returns must copy it.
        picture.planes[i] = shown->data[i];
        picture.strides[i] = shown->linesize[i];
    }
    picture.ptsMs = pts;
    // Converting takes time, so a seek or a stop is looked for once more before the picture goes
    // out.
    if (s->abort || serial != s->serial)
        return false;
    listener->corePicture(picture);
    ++this->shown;
    // Set after corePicture, so coreSeekFinished comes after the listener has received the picture
    // of the new position.
    s->shownSerial = serial;
    return true;
}

// Decodes sound, converts it to interleaved 16-bit samples at the rate of the sink and writes it
// when it is due. The clock leads and the sound follows: early sound waits, late sound is left
// out.
void YqPlaybackCore::Private::audioLoop(Session* s)
{
    AVFrame* frame = av_frame_alloc();
    SwrContext* resampler = nullptr;
    int resamplerRate = 0;
    AVChannelLayout resamplerLayout{};
    int resamplerFormat = -1;
    std::vector<uint8_t> buffer;
    int serial = -1;
    const int outRate = sink->sampleRate();
    const int outChannels = sink->channels();
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, outChannels);
    while (!s->abort) {
        PacketItem item;
        if (!s->audioQueue.pop(item, s->abort, 20))
            continue;
        if (item.serial != serial) {
            avcodec_flush_buffers(s->audio);
            serial = item.serial;
        }
        if (item.serial != s->serial || !item.packet) {
            av_packet_free(&item.packet);
            continue;
        }
        avcodec_send_packet(s->audio, item.packet);
        av_packet_free(&item.packet);
        while (!s->abort && avcodec_receive_frame(s->audio, frame) == 0) {
            const int64_t pts = toMs(frame->best_effort_timestamp, s->audio->pkt_timebase);
            const int64_t lengthMs = frame->sample_rate > 0 ? 1000LL * frame->nb_samples / frame->sample_rate : 0;
            const int64_t target = s->seekTargetMs;
            if (pts != AV_NOPTS_VALUE && target >= 0 && pts + lengthMs <= target) {
                av_frame_unref(frame);
                continue;
            }
            // The resampler is built for one input format and must be replaced when rate, sample
            // format or channel layout change within the stream.
            if (!resampler || resamplerRate != frame->sample_rate || resamplerFormat != frame->format
                || av_channel_layout_compare(&resamplerLayout, &frame->ch_layout) != 0) {
                swr_free(&resampler);
                av_channel_layout_uninit(&resamplerLayout);
                av_channel_layout_copy(&resamplerLayout, &frame->ch_layout);
                resamplerRate = frame->sample_rate;
                resamplerFormat = frame->format;
                if (swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, outRate, &frame->ch_layout,
                                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr)
                        < 0
                    || swr_init(resampler) < 0) {
                    // Freed and null again, so the next frame makes a new attempt.
                    swr_free(&resampler);
                    av_frame_unref(frame);
                    continue;
                }
            }
            const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
            // Two bytes per sample and channel: room for 1024 stereo samples takes 4096 bytes.
            // `capacity` is an upper bound that includes what the resampler still holds; the count
            // returned by swr_convert is what gets written.
            buffer.resize(static_cast<size_t>(std::max(capacity, 0)) * outChannels * 2);
            uint8_t* out = buffer.data();
            const int samples = swr_convert(resampler, &out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                            frame->nb_samples);
            av_frame_unref(frame);
            if (samples <= 0)
                continue;
            const int bytes = samples * outChannels * 2;
            // Sound is written when it is due within what the device still holds; late sound
            // is left out so that it keeps to the clock.
            bool late = false;
            if (pts != AV_NOPTS_VALUE) {
                for (;;) {
                    if (s->abort || serial != s->serial)
                        break;
                    // For sound at 5000 ms and a clock at 4900 the lead is 100. With 150 ms in the
                    // device it is written at once; with 40 ms it waits, at most 20 ms at a time,
                    // and is measured again.
                    const int64_t lead = pts - s->clock.nowMs();
                    if (lead < -200) {
                        late = true;
                        break;
                    }
                    if (lead <= sink->bufferedMs())
                        break;
                    s->sleep(s->clock.paused() ? 200 : std::min<int64_t>(lead - sink->bufferedMs(), 20));
                }
            }
            if (late || s->abort || serial != s->serial)
                continue;
            // Muted sound is written as zeros rather than skipped, so the device stays filled and
            // in time. At volume 50 a sample of 1000 becomes 500; at 100 the samples are left
            // alone.
            const int gain = muted ? 0 : volume.load();
            if (gain < 100) {
                auto* pcm = reinterpret_cast<int16_t*>(buffer.data());
                for (int i = 0; i < bytes / 2; ++i)
                    pcm[i] = static_cast<int16_t>(pcm[i] * gain / 100);
            }
            // The test passed along lets a write that is under way see a stop or a seek.
            sink->write(buffer.data(), bytes, [s, serial] { return s->abort || serial != s->serial; });
        }
    }
    swr_free(&resampler);
    av_channel_layout_uninit(&resamplerLayout);
    av_channel_layout_uninit(&outLayout);
    av_frame_free(&frame);
}

YqPlaybackCore::YqPlaybackCore(Listener* listener)
    : d(new Private(listener))
{
    // The flag is set under endMutex as the thread's last step, which lets quit() wait with a time
    // limit; a join has none.
    d->control = std::thread([this] {
        d->run();
        std::lock_guard<std::mutex> lock(d->endMutex);
        d->controlEnded = true;
        d->controlEnd.notify_all();
    });
}

YqPlaybackCore::~YqPlaybackCore()
{
    // Without an earlier quit() the command is posted here. The join then waits without limit
    // until the item is closed and the thread has ended.
    if (!d->quitPosted)
        d->post({Private::Command::Quit, {}, 0, false});
    d->control.join();
    // The sink goes last, because the control thread uses it up to its end.
    d->sink.reset();
}

// Asks the control thread to end and waits up to `waitMs` for it; false means it is still running.
// It may be called again: the command is posted once, later calls just wait, and a wait of 0 or
// less merely looks.
bool YqPlaybackCore::quit(int waitMs)
{
    if (!d->quitPosted) {
        d->quitPosted = true;
        d->post({Private::Command::Quit, {}, 0, false});
    }
    std::unique_lock<std::mutex> lock(d->endMutex);
    return d->controlEnd.wait_for(lock, std::chrono::milliseconds(std::max(waitMs, 0)), [this] { return d->controlEnded; });
}

// Returns at once, as do play, pause, seek and stop; the outcome comes through the listener.
void YqPlaybackCore::open(const std::string& url, int64_t startMs, bool readTimeout, const FormatOptions& options)
{
    Private::Command command{Private::Command::Open, url, startMs, readTimeout};
    command.options = options;
    d->post(command);
}

void YqPlaybackCore::play()
{
    d->post({Private::Command::Play, {}, 0, false});
}

void YqPlaybackCore::pause()
{
    d->post({Private::Command::Pause, {}, 0, false});
}

void YqPlaybackCore::seek(int64_t positionMs)
{
    d->post({Private::Command::Seek, {}, positionMs, false});
}

void YqPlaybackCore::stop()
{
    d->post({Private::Command::Stop, {}, 0, false});
}

void YqPlaybackCore::setVolume(int volume)
{
    // Values outside the range are cut to it: 130 becomes 100, -5 becomes 0. The audio thread
    // reads volume and mute for each block it writes, so a change needs no command.
    d->volume = std::clamp(volume, 0, 100);
}

void YqPlaybackCore::setMuted(bool muted)
{
    d->muted = muted;
}

int64_t YqPlaybackCore::position() const
{
    std::lock_guard<std::mutex> lock(d->sessionMutex);
    if (!d->session)
        return 0;
    const int64_t duration = d->session->durationMs;
    // The clock runs on its own and can pass the end of the data before checkEnd stops it, hence
    // the limit to a known duration.
    return std::clamp<int64_t>(d->session->clock.nowMs(), 0, duration > 0 ? duration : INT64_MAX);
}

int64_t YqPlaybackCore::duration() const
{
    std::lock_guard<std::mutex> lock(d->sessionMutex);
    return d->session ? d->session->durationMs.load() : 0;
}

YqPlaybackCore::Stats YqPlaybackCore::stats() const
{
    // Both counts run over the life of the player and do not start again with a new item. They are
    // read one after the other, so they may be a frame apart.
    return {d->shown.load(), d->dropped.load()};
}
