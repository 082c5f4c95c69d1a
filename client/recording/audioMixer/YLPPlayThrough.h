#pragma once
// Copies what arrives at a virtual instance on to the real output device while another
// application plays into the instance. The two IO threads meet only in the sample-time ring
// buffer, the two atomic IOProc states and the sample-time fields; they take no lock.
//
// Threads: the caller's (SetDevices, Activate, Deactivate, Start, Stop, StopIfIdle), the HAL's
// notification thread (the listener), the IO thread of each device (the IOProcs), and the
// global queues (the queued handlers and the idle check). mStateMutex guards every field except
// the IOProc states and the sample times.
//
// Queued handlers and idle checks hold the play-through's life record, not the play-through: the
// destructor first closes the record (waiting for a handler already running), so work queued
// earlier finds it closed and does nothing.
#include "CAMutex.h"
#include "CARingBuffer.h"
#include "YLPAudioDevice.h"
#include "YLPLife.h"

#include <atomic>
#include <functional>
#include <memory>

class YLPPlayThrough
{
public:
    enum IOState : UInt32 { IOStateStopped = 0, IOStateStarting = 1, IOStateRunning = 2, IOStateStopping = 3 };

    YLPPlayThrough();
    ~YLPPlayThrough();
    YLPPlayThrough(const YLPPlayThrough&) = delete;
    YLPPlayThrough& operator=(const YLPPlayThrough&) = delete;

    /// A null pointer keeps that device. Raises CAException: 'nope' when a device is not alive,
    /// an IOProc cannot be created, or a device has no usable stream format or IO buffer size.
    void SetDevices(const YLPAudioDevice* input, const YLPAudioDevice* output);
    void Activate();
    void Deactivate();
    void Start();
    void Stop();
    void StopIfIdle();

    // Read-only views for the device manager and tests.
    bool IsActive() const { return mActive.load(); }
    bool IsPlayingThrough();
    IOState InputIOProcState() const { return IOState(mInputDeviceIOProcState.load()); }
    IOState OutputIOProcState() const { return IOState(mOutputDeviceIOProcState.load()); }
    UInt32 RingBufferCapacityFrames() const { return mBuffer.GetCapacityFrames(); }
    Float64 InToOutSampleOffset() const { return mInToOutSampleOffset.load(); }

    /// The frames a virtual instance plays after its last client stops before play-through stops.
    static constexpr UInt32 kIdleDelayFrames = 81920;
    /// Output IO buffer size times this, rounded up to a power of two, is the ring's capacity.
    static constexpr UInt32 kRingBufferCycles = 20;
    /// Stop waits at most this many of the longer IO cycle for the IOProcs to stop themselves.
    static constexpr UInt64 kStopTimeoutCycles = 600;

private:
    void CreateIOProcIDs();
    void DestroyIOProcIDs();
    void CheckIOProcsAreStopped();
    void IdleCheck(UInt64 token);
    void HandleYLPDeviceIsRunning();
    void HandleYLPDeviceIsRunningSomewhereOtherThanYLPApp();
    static bool IsRunningSomewhereOtherThanYLPApp(const YLPAudioDevice& device);
    static bool IsAliveDevice(const YLPAudioDevice& device);
    static UInt64 IOCycleNanoseconds(const YLPAudioDevice& device);
    /// Work for a queue that runs only while the play-through exists.
    template <typename Work>
    std::function<void()> WhileAlive(Work work);

    static OSStatus InputDeviceIOProc(AudioObjectID device, const AudioTimeStamp* now, const AudioBufferList* inputData,
                                      const AudioTimeStamp* inputTime, AudioBufferList* outputData,
                                      const AudioTimeStamp* outputTime, void* clientData);
    static OSStatus OutputDeviceIOProc(AudioObjectID device, const AudioTimeStamp* now, const AudioBufferList* inputData,
                                       const AudioTimeStamp* inputTime, AudioBufferList* outputData,
                                       const AudioTimeStamp* outputTime, void* clientData);
    static OSStatus YLPDeviceListenerProc(AudioObjectID object, UInt32 numberAddresses,
                                          const AudioObjectPropertyAddress* addresses, void* clientData);
    static IOState UpdateIOProcState(const char* name, std::atomic<UInt32>& state, AudioDeviceIOProcID ioProcID,
                                     YLPAudioDevice& device);

    CARingBuffer mBuffer;
    AudioDeviceIOProcID mInputDeviceIOProcID = nullptr;
    AudioDeviceIOProcID mOutputDeviceIOProcID = nullptr;
    YLPAudioDevice mInputDevice;
    YLPAudioDevice mOutputDevice;
    CAMutex mStateMutex{"Playthrough state"};
    std::atomic<bool> mActive{false};
    bool mPlayingThrough = false;
    UInt64 mLastNotifiedIOStoppedOnYLPDevice = 0;
    std::atomic<UInt32> mInputDeviceIOProcState{IOStateStopped};
    std::atomic<UInt32> mOutputDeviceIOProcState{IOStateStopped};
    std::atomic<Float64> mLastInputSampleTime{-1};
    std::atomic<Float64> mLastOutputSampleTime{-1};
    std::atomic<Float64> mInToOutSampleOffset{0};
    // Frame sizes of each side's stream, fixed by SetDevices: a cycle's frames are its buffer's
    // bytes over these (not bytes / 8, which overruns the ring on a device of more than two channels).
    UInt32 mInputBytesPerFrame = 0;
    UInt32 mOutputBytesPerFrame = 0;
    std::shared_ptr<YLPLife<YLPPlayThrough>> mLife;
};
