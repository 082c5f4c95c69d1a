#pragma once
// The bridge to the frame recorder plug-in: owns one video and one audio record, which the
// frame observers fill in place before they ask the bridge to pass them on.
//
// Threads: construction, setFile, start, stop, quit and destruction run on the GUI thread;
// updateVideoData on the engine's capture thread, updateAudioData on its audio thread. The
// owner keeps those two calls from overlapping stop, quit and destruction (the media
// manager's frame-tap lock).
#include "AVFramePlugin.h"

#include <QString>

#include <atomic>
#include <memory>

class CFrameTap
{
public:
    CFrameTap();
    ~CFrameTap();
    CFrameTap(const CFrameTap&) = delete;
    CFrameTap& operator=(const CFrameTap&) = delete;

    void setFile(const QString& file);
    void start();
    void stop();
    // Destroys the plug-in object; the next recording works with a new one.
    void quit();

    // Frame threads: pass the record on while running.
    void updateAudioData();
    void updateVideoData();

    // Null after quit.
    AudioPluginFrame* audioFrame() { return m_audioFrame.get(); }
    VideoPluginFrame* videoFrame() { return m_videoFrame.get(); }
    bool isRunning() const { return m_bRunning.load(); }
    bool hasPlugin() const { return m_lpPlugin != nullptr; }

private:
    std::unique_ptr<AudioPluginFrame> m_audioFrame;
    std::unique_ptr<VideoPluginFrame> m_videoFrame;
    std::atomic<bool> m_bRunning{false};
    IAVFramePlugin* m_lpPlugin = nullptr; // released through the plug-in, never deleted
};
