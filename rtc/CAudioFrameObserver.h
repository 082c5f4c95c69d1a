#pragma once
// The engine's audio frame observer: hands the mixed audio to the frame tap while one exists.
// Runs on the engine's audio thread.
#include "RtcMediaFrames.h"

#include <atomic>

class CAgoraMediaManager;

class CAudioFrameObserver : public agora::media::IAudioFrameObserver
{
public:
    bool onRecordAudioFrame(AudioFrame&) override { return true; }
    bool onPlaybackAudioFrame(AudioFrame&) override { return true; }
    bool onMixedAudioFrame(AudioFrame& frame) override;
    bool onPlaybackAudioFrameBeforeMixing(unsigned int, AudioFrame&) override { return true; }

    void setMediaManager(CAgoraMediaManager* manager) { m_lpMediaManager.store(manager); }

private:
    std::atomic<CAgoraMediaManager*> m_lpMediaManager{nullptr};
};
