#pragma once

#include "yqyavobs_global.h"

#include <obs.hpp>

#include <atomic>
#include <functional>
#include <string>

class OBSBasic;

// The main object's output handler: owns the engine's stream and record outputs and encoders.
// One mode each (simple, advanced); the main object holds exactly one at a time.
struct YQYAVOBS_EXPORT BasicOutputHandler {
    OBSOutput recordingOutput;
    OBSOutput streamingOutput;
    OBSOutput replayBufferOutput;
    OBSOutput virtualCam;
    std::atomic<bool> isStreaming{false};
    std::atomic<bool> isRecording{false};
    std::atomic<bool> isDelayActive{false};
    std::atomic<bool> isReplayBufferActive{false};
    std::atomic<bool> isVirtualCamActive{false};
    OBSBasic *owner = nullptr;
    std::string streamOutputType;

    explicit BasicOutputHandler(OBSBasic *main) : owner(main) {}
    virtual ~BasicOutputHandler() = default;

    virtual bool SetupStreaming(obs_service_t *service) = 0;
    virtual bool StartStreaming(obs_service_t *service) = 0;
    virtual bool StartRecording(std::string fixedPath) = 0;
    virtual bool StartReplayBuffer() { return false; }
    virtual bool StartVirtualCam() { return false; }
    virtual void StopStreaming(bool force = false) = 0;
    virtual void StopRecording(bool force = false) = 0;
    virtual void StopReplayBuffer(bool force = false) { (void)force; }
    virtual void StopVirtualCam() {}
    virtual bool StreamingActive() const = 0;
    virtual bool RecordingActive() const = 0;
    virtual bool ReplayBufferActive() const { return false; }
    virtual bool VirtualCamActive() const { return false; }
    virtual void Update() = 0;
    virtual void SetupOutputs() = 0;

    bool Active() const
    {
        return StreamingActive() || RecordingActive() || ReplayBufferActive() || VirtualCamActive();
    }
};

// Makers of the two modes' handlers. A maker may throw a C string. Until a mode's handler is
// installed, its maker gives none and the main object runs without an output handler.
using OutputHandlerMaker = std::function<BasicOutputHandler *(OBSBasic *main)>;
YQYAVOBS_EXPORT void SetOutputHandlerMakers(OutputHandlerMaker simple, OutputHandlerMaker advanced);
BasicOutputHandler *CreateSimpleOutputHandler(OBSBasic *main);
BasicOutputHandler *CreateAdvancedOutputHandler(OBSBasic *main);
