/*
 * Moves audio from the input device's IO thread to the output device's through a ring buffer, and
 * starts and stops that flow as other applications begin and end playing. Activate creates the
 * IOProcs and listeners, Start runs the IOProcs, Stop asks them to end, and Deactivate undoes all
 * of it. Property notifications only queue handlers, which take mStateMutex and then call Start or
 * StopIfIdle. Methods holding that mutex call others that lock it again, so it has to let its
 * owner back in. The IOProcs work without it, which is why Stop can hold it while waiting for
 * them.
 */
#include "YLPPlayThrough.h"

#include "YLP_Utils.h"
#include "YqAudioHal.h"
#include "YqDispatch.h"
#include "YqHostTime.h"

#include <time.h>

namespace {
// Read as a UInt32: nonzero means that some application other than this one is using the device.
const AudioObjectPropertySelector kRunningSomewhereOtherThanYLPApp = YqFourCC("runo");

// Frames a buffer of an IO cycle holds at the given frame size.
UInt32 framesIn(const AudioBufferList* list, UInt32 bytesPerFrame)
{
    // Only the first buffer is counted. With 4096 bytes at 8 bytes per frame the result is 512
    // frames; a frame size of 0, as before SetDevices, gives 0 instead of a division by zero.
    if (!list || list->mNumberBuffers == 0 || bytesPerFrame == 0)
        return 0;
    return list->mBuffers[0].mDataByteSize / bytesPerFrame;
}
} // namespace

template <typename Work>
std::function<void()> YLPPlayThrough::WhileAlive(Work work)
{
    // The returned function owns a share of the record, so the record outlives the play-through
    // for as long as work is queued.
    std::shared_ptr<YLPLife<YLPPlayThrough>> life = mLife;
    return [life, work] { life->Enter(work); };
}

YLPPlayThrough::YLPPlayThrough() : mLife(std::make_shared<YLPLife<YLPPlayThrough>>(this)) {}

YLPPlayThrough::~YLPPlayThrough()
{
    // Closed before Deactivate and without holding mStateMutex: a handler already inside may be
    // waiting for that mutex, and Close waits for the handler.
    mLife->Close();
    YLP_GUARD("YLPPlayThrough::~YLPPlayThrough", "Deactivate", [this] { Deactivate(); });
}

bool YLPPlayThrough::IsPlayingThrough()
{
    // mPlayingThrough is a plain bool, so even reading it needs the lock; the call may wait for a
    // Stop in progress.
    CAMutex::Locker lock(mStateMutex);
    return mPlayingThrough;
}

bool YLPPlayThrough::IsAliveDevice(const YLPAudioDevice& device)
{
    // The unknown ID is ruled out first, so a device not yet set is not asked whether it is alive.
    return device.GetObjectID() != kAudioObjectUnknown && device.IsAlive();
}

UInt64 YLPPlayThrough::IOCycleNanoseconds(const YLPAudioDevice& device)
{
    const Float64 rate = device.GetNominalSampleRate();
    // Written as a negation so that NaN is refused as well as zero. Otherwise 512 frames at 48000
    // Hz give 10666666 ns.
    if (!(rate > 0))
        return 0;
    return UInt64(Float64(device.GetIOBufferSize()) / rate * 1e9);
}

bool YLPPlayThrough::IsRunningSomewhereOtherThanYLPApp(const YLPAudioDevice& device)
{
    // Unreadable (device or sound server gone) counts as idle: play-through then stops.
    return device.GetPropertyData_UInt32(YqGlobalAddress(kRunningSomewhereOtherThanYLPApp)) != 0;
}

// Swaps devices by tearing everything down, rebuilding the ring for the new formats and then
// restoring the earlier state. If it throws, the play-through stays inactive; a failure in the
// format check leaves the new devices already assigned.
void YLPPlayThrough::SetDevices(const YLPAudioDevice* input, const YLPAudioDevice* output)
{
    CAMutex::Locker lock(mStateMutex);
    // Both flags are saved first because Deactivate clears them. It also has to precede the
    // changes below, since the IOProcs read the ring and the frame sizes without a lock.
    const bool wasActive = mActive.load();
    const bool wasPlayingThrough = mPlayingThrough;
    Deactivate();
    if (input)
        mInputDevice = *input;
    if (output)
        mOutputDevice = *output;

    AudioStreamBasicDescription outputFormat;
    AudioStreamBasicDescription inputFormat;
    const bool hasOutput = mOutputDevice.GetCurrentVirtualFormat(false, outputFormat);
    const bool hasInput = mInputDevice.GetCurrentVirtualFormat(true, inputFormat);
    const UInt32 bufferFrames = mOutputDevice.GetIOBufferSize();
    // Each of these values sizes the ring or divides a byte count, so a zero in one of them makes
    // the pair unusable.
    if (!hasOutput || !hasInput || outputFormat.mChannelsPerFrame == 0 || outputFormat.mBytesPerFrame == 0
        || inputFormat.mChannelsPerFrame == 0 || inputFormat.mBytesPerFrame == 0 || bufferFrames == 0) {
        mBuffer.Deallocate();
        // With zero frame sizes framesIn returns 0, so no stale size from the former devices
        // remains in use.
        mInputBytesPerFrame = mOutputBytesPerFrame = 0;
        LogError("YLPPlayThrough::SetDevices: No usable stream. input channels = %u, output channels = %u, output "
                 "IO buffer frames = %u",
                 hasInput ? inputFormat.mChannelsPerFrame : 0u, hasOutput ? outputFormat.mChannelsPerFrame : 0u,
                 bufferFrames);
        throw CAException(kAudioHardwareIllegalOperationError);
    }
    // An output buffer of 512 frames asks for 512 * 20 = 10240 frames, which becomes a capacity of
    // 16384.
    mBuffer.Allocate(outputFormat.mChannelsPerFrame, outputFormat.mBytesPerFrame, bufferFrames * kRingBufferCycles);
    mInputBytesPerFrame = inputFormat.mBytesPerFrame;
    mOutputBytesPerFrame = outputFormat.mBytesPerFrame;
    if (wasActive)
        Activate();
    if (wasPlayingThrough)
        Start();
}

// Prepares the devices without starting IO. Repeated calls do nothing, so Start can call it every
// time.
void YLPPlayThrough::Activate()
{
    CAMutex::Locker lock(mStateMutex);
    if (mActive.load())
        return;
    CreateIOProcIDs();
    // Set only once both IOProcs exist, yet before the steps below: Deactivate returns at once
    // when this is false, so it could not undo listeners added before the flag was set.
    mActive = true;
    // The rate and buffer size matched only when both are known: a device without them is left
    // as it is.
    const Float64 rate = mOutputDevice.GetNominalSampleRate();
    // Both sides must advance at the same rate, because the output side finds its place in the
    // ring by subtracting a fixed offset from its own sample time.
    if (rate > 0)
        mInputDevice.SetNominalSampleRate(rate);
    const UInt32 frames = mOutputDevice.GetIOBufferSize();
    if (frames > 0)
        mInputDevice.SetIOBufferSize(frames);
    // The listeners receive a bare pointer to this object, so they have to be removed before it is
    // destroyed.
    mInputDevice.AddPropertyListener(YqGlobalAddress(kAudioDevicePropertyDeviceIsRunning), &YLPDeviceListenerProc, this);
    mInputDevice.AddPropertyListener(YqGlobalAddress(kAudioDeviceProcessorOverload), &YLPDeviceListenerProc, this);
    if (mInputDevice.IsYLPDevice(true)) {
        mInputDevice.AddPropertyListener(YqGlobalAddress(kRunningSomewhereOtherThanYLPApp), &YLPDeviceListenerProc, this);
    } else {
        LogWarning("YLPPlayThrough::Activate: Playthrough activated with an output device other than YLPDevice. This "
                   "hasn't been tested and is almost definitely a bug.");
    }
}

// Only logs. Callers go on whatever the states are.
void YLPPlayThrough::CheckIOProcsAreStopped()
{
    if (mInputDeviceIOProcState.load() != IOStateStopped)
        LogWarning("YLPPlayThrough::CheckIOProcsAreStopped: Input IOProc not stopped. mInputDeviceIOProcState = %d",
                   int(mInputDeviceIOProcState.load()));
    if (mOutputDeviceIOProcState.load() != IOStateStopped)
        LogWarning("YLPPlayThrough::CheckIOProcsAreStopped: Output IOProc not stopped. mOutputDeviceIOProcState = %d",
                   int(mOutputDeviceIOProcState.load()));
}

void YLPPlayThrough::CreateIOProcIDs()
{
    CAMutex::Locker lock(mStateMutex);
    CheckIOProcsAreStopped();
    const bool inputAlive = IsAliveDevice(mInputDevice);
    const bool outputAlive = IsAliveDevice(mOutputDevice);
    if (!inputAlive || !outputAlive) {
        LogWarning("YLPPlayThrough::CreateIOProcIDs: Failed to create IOProcs.%s%s",
                   inputAlive ? "" : " Input device not alive.", outputAlive ? "" : " Output device not alive.");
        throw CAException(kAudioHardwareIllegalOperationError);
    }
    if (!mInputDeviceIOProcID)
        mInputDeviceIOProcID = mInputDevice.CreateIOProcID(&InputDeviceIOProc, this);
    if (!mOutputDeviceIOProcID)
        mOutputDeviceIOProcID = mOutputDevice.CreateIOProcID(&OutputDeviceIOProc, this);
    if (!mInputDeviceIOProcID || !mOutputDeviceIOProcID) {
        LogError("YLPPlayThrough::CreateIOProcIDs: Null IOProc ID returned by CreateIOProcID");
        throw CAException(kAudioHardwareIllegalOperationError);
    }
}

// The IDs are cleared after destruction so that a later call skips them and CreateIOProcIDs makes
// new ones.
void YLPPlayThrough::DestroyIOProcIDs()
{
    CAMutex::Locker lock(mStateMutex);
    CheckIOProcsAreStopped();
    if (mInputDeviceIOProcID) {
        mInputDevice.DestroyIOProcID(mInputDeviceIOProcID);
        mInputDeviceIOProcID = nullptr;
    }
    if (mOutputDeviceIOProcID) {
        mOutputDevice.DestroyIOProcID(mOutputDeviceIOProcID);
        mOutputDeviceIOProcID = nullptr;
    }
}

// Undoes Activate in a fixed order: listeners first, so no further notification queues a start,
// then the IOProcs are stopped, then their IDs destroyed. Each step has its own guard, so a
// failure in one does not skip the rest.
void YLPPlayThrough::Deactivate()
{
    CAMutex::Locker lock(mStateMutex);
    if (!mActive.load())
        return;
    // Removed for any input device: a listener left behind would call a play-through that is gone.
    for (AudioObjectPropertySelector selector :
         {kAudioDevicePropertyDeviceIsRunning, kAudioDeviceProcessorOverload, kRunningSomewhereOtherThanYLPApp}) {
        YLP_GUARD("YLPPlayThrough::Deactivate", [&] {
            mInputDevice.RemovePropertyListener(YqGlobalAddress(selector), &YLPDeviceListenerProc, this);
        });
    }
    YLP_GUARD("YLPPlayThrough::Deactivate", [this] { Stop(); });
    YLP_GUARD("YLPPlayThrough::Deactivate", [this] { DestroyIOProcIDs(); });
    // Cleared last, because Stop does its work only while this is still true.
    mActive = false;
}

// Starts the input IOProc, then the output one. A device that is not alive raises an exception
// before any state changes, and errors from Activate reach the caller too.
void YLPPlayThrough::Start()
{
    CAMutex::Locker lock(mStateMutex);
    if (mPlayingThrough)
        return;
    const bool inputAlive = IsAliveDevice(mInputDevice);
    const bool outputAlive = IsAliveDevice(mOutputDevice);
    if (!inputAlive || !outputAlive) {
        LogError("YLPPlayThrough::Start: %s %s", inputAlive ? "" : "!mInputDevice", outputAlive ? "" : "!mOutputDevice");
        throw CAException(kAudioHardwareBadDeviceError);
    }
    Activate();
    if (mInputDeviceIOProcState.load() != IOStateStopped || mOutputDeviceIOProcState.load() != IOStateStopped)
        LogWarning("YLPPlayThrough::Start: IOProc(s) not ready. Trying to start anyway. %s%d %s%d",
                   "mInputDeviceIOProcState = ", int(mInputDeviceIOProcState.load()),
                   "mOutputDeviceIOProcState = ", int(mOutputDeviceIOProcState.load()));
    // The state changes before the IOProc is started: the first cycle may come before StartIOProc
    // returns, and an IOProc that finds Stopped stops itself.
    mInputDeviceIOProcState = IOStateStarting;
    mInputDevice.StartIOProc(mInputDeviceIOProcID);
    mOutputDeviceIOProcState = IOStateStarting;
    mOutputDevice.StartIOProc(mOutputDeviceIOProcID);
    mPlayingThrough = true;
}

// Asks each IOProc to stop itself by setting Stopping, which UpdateIOProcState answers in the next
// IO cycle from the IO thread. If that takes too long, the IOProc is stopped from here.
void YLPPlayThrough::Stop()
{
    CAMutex::Locker lock(mStateMutex);
    if (mActive.load() && mPlayingThrough) {
        const bool inputAlive = CAHALAudioObject::ObjectExists(mInputDevice.GetObjectID()) && mInputDevice.IsAlive();
        const bool outputAlive = CAHALAudioObject::ObjectExists(mOutputDevice.GetObjectID()) && mOutputDevice.IsAlive();
        // A dead device runs no more cycles that could answer the request, so its state goes
        // straight to Stopped and is not waited for.
        mInputDeviceIOProcState = inputAlive ? IOStateStopping : IOStateStopped;
        mOutputDeviceIOProcState = outputAlive ? IOStateStopping : IOStateStopped;

        YLP_GUARD("Stop", [&] {
            const UInt64 inputCycle = inputAlive ? IOCycleNanoseconds(mInputDevice) : 0;
            const UInt64 outputCycle = outputAlive ? IOCycleNanoseconds(mOutputDevice) : 0;
            // With cycles of 10666666 ns the limit is 600 times that, about 6.4 s. If neither
            // cycle length can be read it is 0 and the wait is skipped.
            const UInt64 limit = kStopTimeoutCycles * std::max(inputCycle, outputCycle);
            UInt64 waited = 0;
            while ((mInputDeviceIOProcState.load() == IOStateStopping
                    || mOutputDeviceIOProcState.load() == IOStateStopping)
                   && waited < limit) {
                timespec request{0, 1000000};
                timespec remaining{0, 0};
                // A signal can cut the sleep short, and only the time really slept counts: with
                // 400000 ns remaining, 600000 are added.
                if (nanosleep(&request, &remaining) == 0)
                    waited += 1000000;
                else
                    waited += UInt64(1000000 - remaining.tv_nsec);
            }
        });

        // Still Stopping means the IOProc did not answer. The state is then set to Stopped here,
        // since no further cycle may come to do it.
        if (mInputDeviceIOProcState.load() == IOStateStopping && mInputDeviceIOProcID) {
            LogError("YLPPlayThrough::Stop: The input IOProc didn't stop itself in time. Stopping it from outside of "
                     "the IO thread.");
            YLP_UNEXPECTED("YLPPlayThrough::Stop", [this] { mInputDevice.StopIOProc(mInputDeviceIOProcID); });
            mInputDeviceIOProcState = IOStateStopped;
        }
        if (mOutputDeviceIOProcState.load() == IOStateStopping && mOutputDeviceIOProcID) {
            LogError("YLPPlayThrough::Stop: The output IOProc didn't stop itself in time. Stopping it from outside of "
                     "the IO thread.");
            YLP_UNEXPECTED("YLPPlayThrough::Stop", [this] { mOutputDevice.StopIOProc(mOutputDeviceIOProcID); });
            mOutputDeviceIOProcState = IOStateStopped;
        }
        mPlayingThrough = false;
    }
    // Reset after the IOProcs have been dealt with, so that a last cycle does not normally put an
    // old time back. At -1 the output side waits for fresh input and works out a new offset on the
    // next start.
    mLastInputSampleTime = -1;
    mLastOutputSampleTime = -1;
}

// Stops after a delay rather than at once, so that what the instance has still to play gets
// through and a short pause does not interrupt the flow.
void YLPPlayThrough::StopIfIdle()
{
    CAMutex::Locker lock(mStateMutex);
    if (IsRunningSomewhereOtherThanYLPApp(mInputDevice))
        return;
    const UInt64 token = mach_absolute_time();
    // Each idle notice replaces the token, so only the check belonging to the latest one can stop.
    // If a client stops at 0 s, resumes, and stops again at 1 s, the first check finds another
    // token and leaves the second its full delay.
    mLastNotifiedIOStoppedOnYLPDevice = token;
    const Float64 rate = mInputDevice.GetNominalSampleRate();
    // Without a rate the delay cannot be computed.
    if (!(rate > 0)) {
        LogError("YLPPlayThrough::StopIfIdle: The input device has no sample rate. Stopping now.");
        Stop();
        return;
    }
    // At 48000 Hz, 81920 frames give about 1.7 s.
    const int64_t delay = int64_t(Float64(kIdleDelayFrames) / rate * 1e9);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay), dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0),
                   WhileAlive([token](YLPPlayThrough* self) { self->IdleCheck(token); }));
}

void YLPPlayThrough::IdleCheck(UInt64 token)
{
    if (!mActive.load())
        return;
    CAMutex::Locker lock(mStateMutex);
    // Everything is tested again under the lock, as a client may have returned or play-through may
    // have stopped during the delay.
    if (mPlayingThrough && !IsRunningSomewhereOtherThanYLPApp(mInputDevice) && token == mLastNotifiedIOStoppedOnYLPDevice)
        Stop();
}

// Runs on the notification thread and only queues work: the handlers need mStateMutex, which Stop
// can hold for seconds.
OSStatus YLPPlayThrough::YLPDeviceListenerProc(AudioObjectID, UInt32 numberAddresses,
                                               const AudioObjectPropertyAddress* addresses, void* clientData)
{
    auto* self = static_cast<YLPPlayThrough*>(clientData);
    for (UInt32 i = 0; i < numberAddresses; ++i) {
        switch (addresses[i].mSelector) {
        case kAudioDevicePropertyDeviceIsRunning:
            dispatch_async(YLPGetDispatchQueue_PriorityUserInteractive(),
                           self->WhileAlive([](YLPPlayThrough* target) { target->HandleYLPDeviceIsRunning(); }));
            break;
        case kAudioDeviceProcessorOverload:
            LogWarning("YavLoop: CPU overload reported\n");
            break;
        default:
            if (addresses[i].mSelector == kRunningSomewhereOtherThanYLPApp)
                dispatch_async(dispatch_get_global_queue(QOS_CLASS_DEFAULT, 0), self->WhileAlive([](YLPPlayThrough* target) {
                    target->HandleYLPDeviceIsRunningSomewhereOtherThanYLPApp();
                }));
            break;
        }
    }
    return 0;
}

void YLPPlayThrough::HandleYLPDeviceIsRunning()
{
    // A first look without the lock spares an inactive play-through the wait.
    if (!mActive.load())
        return;
    CAMutex::Locker lock(mStateMutex);
    // Deactivated while this waited for the lock: starting now would activate it again.
    if (!mActive.load())
        return;
    // Stays false when the read fails, so a failure does not start play-through.
    bool runningElsewhere = false;
    YLP_GUARD("HandleYLPDeviceIsRunning", [&] { runningElsewhere = IsRunningSomewhereOtherThanYLPApp(mInputDevice); });
    if (runningElsewhere)
        YLP_GUARD("HandleYLPDeviceIsRunning", [this] { Start(); });
}

// Comes for a client starting as well as for the last one stopping. StopIfIdle returns at once in
// the first case; starting is left to HandleYLPDeviceIsRunning.
void YLPPlayThrough::HandleYLPDeviceIsRunningSomewhereOtherThanYLPApp()
{
    YLP_UNEXPECTED("HandleYLPDeviceIsRunningSomewhereOtherThanYLPApp", [this] {
        if (mActive.load())
            StopIfIdle();
    });
}

// Called at the top of each IO cycle, on the IO thread, to carry out the state changes Start and
// Stop asked for. Starting becomes Running; Stopping, or Stopped when a cycle still arrives, makes
// the IOProc stop its own device IO. The caller moves audio only if the result is neither of those
// two.
YLPPlayThrough::IOState YLPPlayThrough::UpdateIOProcState(const char* name, std::atomic<UInt32>& state,
                                                          AudioDeviceIOProcID ioProcID, YLPAudioDevice& device)
{
    UInt32 found = IOStateStarting;
    // When the exchange fails, found receives the actual state, which the tests below use.
    if (state.compare_exchange_strong(found, IOStateRunning))
        return IOStateRunning;
    if (found == IOStateRunning)
        return IOStateRunning;
    if (found == IOStateStopped || found == IOStateStopping) {
        const OSStatus status = YLP_GUARD("YLPPlayThrough::UpdateIOProcState", name,
                                          [&] { device.StopIOProc(ioProcID); });
        if (status == 0) {
            UInt32 expected = found;
            // Exchanged rather than stored: if Start has meanwhile set Starting, that request
            // survives and is returned. If StopIOProc failed, the state is unchanged and the next
            // cycle tries again.
            if (state.compare_exchange_strong(expected, IOStateStopped))
                return IOStateStopped;
            return IOState(expected);
        }
    }
    return IOState(found);
}

// Stores the incoming block in the ring under the device's own sample time.
OSStatus YLPPlayThrough::InputDeviceIOProc(AudioObjectID, const AudioTimeStamp*, const AudioBufferList* inputData,
                                           const AudioTimeStamp* inputTime, AudioBufferList*, const AudioTimeStamp*,
                                           void* clientData)
{
    auto* self = static_cast<YLPPlayThrough*>(clientData);
    const IOState state =
        UpdateIOProcState("InputDeviceIOProc", self->mInputDeviceIOProcState, self->mInputDeviceIOProcID, self->mInputDevice);
    if (state == IOStateStopped || state == IOStateStopping)
        return 0;
    const UInt32 frames = framesIn(inputData, self->mInputBytesPerFrame);
    self->mBuffer.Store(inputData, frames, SampleTime(inputTime->mSampleTime));
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Published after the frames are in the ring. The release pairs with the acquire in
    // OutputDeviceIOProc, so an output cycle that sees this time also sees the block it belongs
    // to.
    self->mLastInputSampleTime.store(inputTime->mSampleTime, std::memory_order_release);
    return 0;
}

// Fills the output buffer from the ring, translating output sample times into input ones by an
// offset that is kept between cycles and set anew when the read position becomes unusable.
OSStatus YLPPlayThrough::OutputDeviceIOProc(AudioObjectID, const AudioTimeStamp*, const AudioBufferList*,
                                            const AudioTimeStamp*, AudioBufferList* outputData,
                                            const AudioTimeStamp* outputTime, void* clientData)
{
    auto* self = static_cast<YLPPlayThrough*>(clientData);
    const IOState state = UpdateIOProcState("OutputDeviceIOProc", self->mOutputDeviceIOProcState,
                                            self->mOutputDeviceIOProcID, self->mOutputDevice);
    if (state == IOStateStopped || state == IOStateStopping)
        return 0;
    const Float64 lastInputSampleTime = self->mLastInputSampleTime.load(std::memory_order_acquire);
    // Nothing has been captured since the last stop, so there is no position to read from.
    if (lastInputSampleTime == -1)
        return 0;
    const Float64 outputSampleTime = outputTime->mSampleTime;
    // The first cycle lines this output time up with the newest input block: output 10000 and
    // input 4000 give an offset of 6000 and a read position of 4000.
    if (self->mLastOutputSampleTime.load(std::memory_order_relaxed) == -1)
        self->mInToOutSampleOffset = outputSampleTime - lastInputSampleTime;

    SampleTime readHead = SampleTime(outputSampleTime - self->mInToOutSampleOffset.load());
    const SampleTime lastInput = SampleTime(lastInputSampleTime);
    const UInt32 frames = framesIn(outputData, self->mOutputBytesPerFrame);
    bool outOfBounds = false;
    SampleTime start = 0, end = 0;
    // Catches a read position that has fallen behind the oldest frame the ring still holds. If the
    // bounds cannot be read, only the comparison with the last input decides.
    if (self->mBuffer.GetTimeBounds(start, end) == kCARingBufferError_OK)
        outOfBounds = readHead < start || readHead - SampleTime(frames) > end;
    // Output ahead of input, or outside the ring, jumps back to the newest block. With offset
    // 6000, output 10512 would read at 4512; if the last input is still 4000, the offset becomes
    // 6512 and reading starts at 4000.
    if (lastInput < readHead || outOfBounds) {
        self->mInToOutSampleOffset = outputSampleTime - Float64(lastInput);
        readHead = SampleTime(outputSampleTime - self->mInToOutSampleOffset.load());
    }
    self->mBuffer.Fetch(outputData, frames, readHead);
    // Relaxed order is enough, as this value hands no other data between the IO threads; it only
    // tells the next output cycle that the offset is already set.
    self->mLastOutputSampleTime.store(outputSampleTime, std::memory_order_relaxed);
    return 0;
}
