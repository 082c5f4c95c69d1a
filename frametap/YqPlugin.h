#pragma once

// The library's one plug-in object: copies frames into the muxer and answers the text queries.
//
// Threads: the control thread calls load .. release; the engine's capture and audio threads
// call the frame callbacks; the plug-in runs a muxing thread and a watchdog thread of its own.
// The has-flags and the watchdog stop flag cross threads and are atomic.

#include "AVFramePlugin.h"
#include "Muxing.h"

#include <atomic>
#include <memory>
#include <thread>

class YqPlugin final : public IAVFramePlugin {
public:
    static constexpr int kAnswerSize = 512;

    YqPlugin();
    ~YqPlugin();
    YqPlugin(const YqPlugin&) = delete;
    YqPlugin& operator=(const YqPlugin&) = delete;

    bool onPluginCaptureVideoFrame(VideoPluginFrame* frame) override;
    bool onPluginRenderVideoFrame(unsigned int uid, VideoPluginFrame* frame) override;
    bool onPluginRecordAudioFrame(AudioPluginFrame* frame) override;
    bool onPluginPlaybackAudioFrame(AudioPluginFrame* frame) override;
    bool onPluginMixedAudioFrame(AudioPluginFrame* frame) override;
    bool onPluginPlaybackAudioFrameBeforeMixing(unsigned int uid, AudioPluginFrame* frame) override;

    int load(const char* path) override;
    int unLoad() override;
    int enable() override;
    int disable() override;
    int setParameter(const char* parameter) override;
    const char* getParameter(const char* parameter) override;
    int release() override;

    MUXING& muxer() { return *m_muxer; }

private:
    void startMux();
    void stopMux();
    void agoraDataDog();

    int m_answerSize;
    std::unique_ptr<char[]> m_answer;
    std::unique_ptr<MUXING> m_muxer;
    std::unique_ptr<std::thread> m_muxThread;
    std::atomic<bool> m_hasAudio{false};
    std::atomic<bool> m_hasVideo{false};
    std::atomic<bool> m_dogStop{false};
    std::unique_ptr<std::thread> m_dogThread;
};

/// Duration of a media file in whole milliseconds; -1 when it cannot be opened or probed.
int mediaFileDurationMs(const char* path);
