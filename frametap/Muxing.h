#pragma once

// MUXING turns the raw frames handed to the plug-in into one media file (H.264 + AAC).
//
// Threads: the engine's capture and audio threads are producers (writeVideoFrame,
// writeAudioFrame); one muxing thread per recording runs startMuxing; the control thread calls
// setOutputFn, stopMuxing and the getters. Each kind has its own FramePool with its own lock;
// no thread holds both locks.

#include "AVFramePlugin.h"
#include "FramePool.h"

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
    static constexpr int kPoolSize = FramePool<VideoPluginFrame>::kPoolSize;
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

    uint64_t droppedVideoFrames() const { return m_video.dropped(); }
    uint64_t droppedAudioFrames() const { return m_audio.dropped(); }
    size_t readyVideoFrames();
    size_t readyAudioFrames();

private:
    // Muxing-thread helpers (Muxing.cpp).
    enum class SetUp { Ready, HeaderRefused, Failed };
    SetUp setUpOutput(MuxingOutput& out, const char* path, bool withVideo, bool withAudio);
    int writeOneVideoFrame(MuxingOutput& out);
    int writeOneAudioFrame(MuxingOutput& out);
    int encodeAndWrite(MuxingOutput& out, bool video, const void* frame);
    int flushAudioFifo(MuxingOutput& out);
    void drain(MuxingOutput& out, bool videoActive);
    void finishRun();

    FramePool<VideoPluginFrame> m_video;
    FramePool<AudioPluginFrame> m_audio;

    std::mutex m_pathLock;  // guards m_outputPath
    char m_outputPath[kPathBytes] = {};

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_stopped{true};
    std::mutex m_stoppedLock;  // with m_stoppedChanged: wakes stopMuxing when the thread ends
    std::condition_variable m_stoppedChanged;
    std::atomic<const char*> m_status;

    // Thin the refusal lines of one muxer: its 1st, 21st, 41st ... refusal.
    std::atomic<int> m_videoRejectLogs{0};
    std::atomic<int> m_audioRejectLogs{0};

    char m_errorText[64] = {};  // muxing thread only
};
