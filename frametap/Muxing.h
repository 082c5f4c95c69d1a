#pragma once

// MUXING turns the raw frames handed to the plug-in into one media file (H.264 + AAC).
//
// Threads: the engine's capture and audio threads are producers (writeVideoFrame,
// writeAudioFrame); one muxing thread per recording runs startMuxing; the control thread calls
// setOutputFn, stopMuxing and the getters. Each kind has a pool of ten records cycling between
// its free and ready queues; both queues of a kind, and the records while a producer fills
// them, are guarded by that kind's lock. No thread holds both locks.

#include "AVFramePlugin.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct MuxingOutput;

class MUXING {
public:
    static constexpr int kPoolSize = 10;
    static constexpr int kEncoderWidth = 320;
    static constexpr int kEncoderHeight = 240;
    static constexpr size_t kPathBytes = 512;
    /// Largest accepted video frame side and audio block, so a bad record cannot ask for
    /// gigabytes of pool memory.
    static constexpr int kMaxVideoSide = 8192;
    static constexpr int kMaxAudioSamples = 192000;
    static constexpr int kMaxAudioChannels = 64;

    MUXING();
    ~MUXING();
    MUXING(const MUXING&) = delete;
    MUXING& operator=(const MUXING&) = delete;

    void reSetAllVar();
    void releaseAll();
    void releaseAudioQ();
    void releaseVideoQ();

    /// Sets the output path of the next recording; refused while one is set.
    void setOutputFn(const char* path);

    /// Producer side: copies the frame into a free pool record. Never blocks on the consumer:
    /// without a free record the frame is dropped and counted. 0 queued, -1 not queued.
    int writeVideoFrame(const VideoPluginFrame* frame);
    int writeAudioFrame(const AudioPluginFrame* frame);

    /// Marks a recording as under way before its thread starts, so a stopMuxing right after
    /// the thread's creation still waits for it.
    void prepareRun();
    /// Body of the muxing thread: one recording.
    void startMuxing();
    /// Asks the muxing thread to finish the file and waits for it, then resets everything.
    void stopMuxing();

    /// Time stamp (ms since the first audio block) of the last audio block converted.
    uint32_t getCurTime();
    /// "UNDEFINE", "START", "RECORDING" or "STOPPED".
    const char* getStats() const;

    uint64_t droppedVideoFrames() const { return m_droppedVideo.load(); }
    uint64_t droppedAudioFrames() const { return m_droppedAudio.load(); }
    size_t readyVideoFrames();
    size_t readyAudioFrames();

private:
    struct VideoRecord {
        VideoPluginFrame frame{};
        std::vector<uint8_t> data;  // Y, then U, then V, tightly packed
    };
    struct AudioRecord {
        AudioPluginFrame frame{};
        std::vector<uint8_t> data;
    };

    // Fixed-capacity FIFO: the pools never exceed kPoolSize, so no queue allocates.
    template <typename T>
    class RecordQueue {
    public:
        bool empty() const { return m_count == 0; }
        size_t size() const { return m_count; }
        void push(T* record)
        {
            m_items[(m_head + m_count) % kPoolSize] = record;
            ++m_count;
        }
        T* pop()
        {
            T* record = m_items[m_head];
            m_head = (m_head + 1) % kPoolSize;
            --m_count;
            return record;
        }
        void clear() { m_head = m_count = 0; }

    private:
        std::array<T*, kPoolSize> m_items{};
        size_t m_head = 0;
        size_t m_count = 0;
    };

    void initVideoQ(const VideoPluginFrame& first);
    void initAudioQ(const AudioPluginFrame& first);
    void logVideoDifferences(const VideoPluginFrame& frame);
    void logAudioDifferences(const AudioPluginFrame& frame);

    // Muxing-thread helpers (Muxing.cpp).
    enum class SetUp { Ready, HeaderRefused, Failed };
    SetUp setUpOutput(MuxingOutput& out, const char* path, bool withVideo, bool withAudio);
    int writeOneVideoFrame(MuxingOutput& out);
    int writeOneAudioFrame(MuxingOutput& out);
    int encodeAndWrite(MuxingOutput& out, bool video, const void* frame);
    int flushAudioFifo(MuxingOutput& out);
    void drain(MuxingOutput& out, bool videoActive);
    void finishRun();

    // Video members: guarded by m_videoLock.
    std::mutex m_videoLock;
    RecordQueue<VideoRecord> m_videoFree;
    RecordQueue<VideoRecord> m_videoReady;
    std::vector<VideoRecord*> m_videoPool;
    bool m_videoStarted = false;
    int64_t m_videoBaseMs = 0;
    VideoPluginFrame m_firstVideo{};

    // Audio members: guarded by m_audioLock.
    std::mutex m_audioLock;
    RecordQueue<AudioRecord> m_audioFree;
    RecordQueue<AudioRecord> m_audioReady;
    std::vector<AudioRecord*> m_audioPool;
    bool m_audioStarted = false;
    int64_t m_audioBaseMs = 0;
    AudioPluginFrame m_firstAudio{};

    std::mutex m_pathLock;  // guards m_outputPath
    char m_outputPath[kPathBytes] = {};

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_stopped{true};
    std::mutex m_stoppedLock;  // with m_stoppedChanged: wakes stopMuxing when the thread ends
    std::condition_variable m_stoppedChanged;
    std::atomic<const char*> m_status;
    std::atomic<uint64_t> m_droppedVideo{0};
    std::atomic<uint64_t> m_droppedAudio{0};

    // Thin the drop and refusal lines of one muxer: its 1st, 21st, 41st ... event.
    std::atomic<int> m_videoDropLogs{0};
    std::atomic<int> m_audioDropLogs{0};
    std::atomic<int> m_videoRejectLogs{0};
    std::atomic<int> m_audioRejectLogs{0};

    char m_errorText[64] = {};  // muxing thread only
};
