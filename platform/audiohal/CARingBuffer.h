#pragma once
// Audio frames by sample time, from one writer to one reader, without a lock. Frames are
// interleaved 32-bit samples; a buffer list whose channel count differs from the ring's is
// mapped channel by channel (missing channels are silent), so no side reads or writes past a
// buffer whatever its width. Samples are kept in relaxed atomics: a reader that races an
// overrun reads old or new samples, never torn ones, and drops what was overwritten.
#include "YqAudioHalTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

using CARingBufferError = SInt32;
constexpr CARingBufferError kCARingBufferError_OK = 0;
constexpr CARingBufferError kCARingBufferError_TooMuch = 3;
constexpr CARingBufferError kCARingBufferError_CPUOverload = 4;

using SampleTime = int64_t;

class CARingBuffer
{
public:
    CARingBuffer() = default;
    CARingBuffer(const CARingBuffer&) = delete;
    CARingBuffer& operator=(const CARingBuffer&) = delete;

    /// Frees earlier storage; capacity rounded up to a power of two; storage zeroed. A frame
    /// size that is 0 or not whole 32-bit samples leaves the ring without storage.
    void Allocate(UInt32 channelsPerFrame, UInt32 bytesPerFrame, UInt32 capacityFrames);
    void Deallocate();

    CARingBufferError Store(const AudioBufferList* list, UInt32 frames, SampleTime startWrite);
    /// Silence for what the ring does not hold.
    CARingBufferError Fetch(AudioBufferList* list, UInt32 frames, SampleTime startRead);
    CARingBufferError GetTimeBounds(SampleTime& startTime, SampleTime& endTime) const;

    UInt32 GetCapacityFrames() const { return mCapacityFrames; }
    UInt32 GetBytesPerFrame() const { return mBytesPerFrame; }
    UInt32 GetChannelsPerFrame() const { return mChannelsPerFrame; }

private:
    void setBounds(SampleTime start, SampleTime end);
    void copyIn(const float* source, UInt32 sourceChannels, SampleTime from, UInt32 frames);
    void zeroRange(SampleTime from, SampleTime to);

    std::unique_ptr<std::atomic<uint32_t>[]> mWords;
    UInt32 mCapacityFrames = 0;
    UInt32 mCapacityMask = 0;
    UInt32 mBytesPerFrame = 0;
    UInt32 mChannelsPerFrame = 0;
    UInt32 mWordsPerFrame = 0;
    // Bounds published under a sequence count (odd while the writer changes them).
    std::atomic<uint32_t> mSequence{0};
    std::atomic<SampleTime> mStart{0};
    std::atomic<SampleTime> mEnd{0};
};
