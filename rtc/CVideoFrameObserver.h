#pragma once
// The engine's video frame observer. Its switches are written on the GUI thread and read on
// the engine's capture and render threads, hence atomic. Frames pass unchanged for now; the
// capture and render paths are added with the frame observers' own work.
#include "RtcMediaFrames.h"

#include <atomic>

class CAgoraMediaManager;

class CVideoFrameObserver : public agora::media::IVideoFrameObserver
{
public:
    void setMediaManager(CAgoraMediaManager* manager) { m_manager.store(manager); }
    void setUid(unsigned int uid) { m_uid.store(uid); }
    unsigned int uid() const { return m_uid.load(); }

    std::atomic<bool> m_bBeauty{false};
    std::atomic<bool> m_bMirror{false};
    std::atomic<bool> m_bEncoderMirror{false};
    std::atomic<bool> m_bPreviewSelf{false};
    std::atomic<bool> m_bVirtualBackground{false}; // a virtual background is chosen (set by the beauty set-up)
    std::atomic<int> m_nFrameCount{0}; // captured frames since the GUI thread last answered

private:
    std::atomic<CAgoraMediaManager*> m_manager{nullptr};
    std::atomic<unsigned int> m_uid{0};
};

class CAudioFrameObserver : public agora::media::IAudioFrameObserver
{
public:
    void setMediaManager(CAgoraMediaManager* manager) { m_manager.store(manager); }

private:
    std::atomic<CAgoraMediaManager*> m_manager{nullptr};
};
