/*
 * Keeps recent audio in a circular array where a frame's sample time picks its slot, and publishes
 * the valid range [start, end) through a sequence counter. Store() narrows the range, writes
 * samples, then widens it; Fetch() reads the range, copies, and reads it again to silence what was
 * overwritten meanwhile. Storage and sizes are plain fields, so Allocate() and Deallocate() must
 * not overlap with Store() or Fetch().
 */
#include "CARingBuffer.h"

#include <algorithm>
#include <cstring>

namespace {
// 1000 gives 1024, and 0 gives 1. Stopping at 2^31 keeps the shift from overflowing to 0, which
// would loop forever.
UInt32 nextPowerOfTwo(UInt32 value)
{
    UInt32 result = 1;
    while (result < value && result < (1u << 31))
        result <<= 1;
    return result;
}

// Copies the bit pattern, not the numeric value, so that a float can live in an integer atomic;
// sampleOf() reverses it.
uint32_t bitsOf(float sample)
{
    uint32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    return bits;
}

float sampleOf(uint32_t bits)
{
    float sample;
    std::memcpy(&sample, &bits, sizeof sample);
    return sample;
}

// Frames a buffer of the list can hold, at its own channel count.
UInt32 framesIn(const AudioBuffer& buffer)
{
    if (!buffer.mData || buffer.mNumberChannels == 0)
        return 0;
    // 4096 bytes at 2 channels make 512 frames; a partial frame at the end is not counted.
    return buffer.mDataByteSize / (buffer.mNumberChannels * UInt32(sizeof(float)));
}
} // namespace

void CARingBuffer::Allocate(UInt32 channelsPerFrame, UInt32 bytesPerFrame, UInt32 capacityFrames)
{
    Deallocate();
    if (channelsPerFrame == 0 || bytesPerFrame == 0 || bytesPerFrame % sizeof(float) != 0 || capacityFrames == 0)
        return;
    const UInt32 capacity = nextPowerOfTwo(capacityFrames);
    const size_t words = size_t(capacity) * (bytesPerFrame / sizeof(float));
    mWords.reset(new std::atomic<uint32_t>[words]);
    // Before C++20 a new array of atomics has no defined values, so each word is set explicitly.
    for (size_t i = 0; i < words; ++i)
        mWords[i].store(0, std::memory_order_relaxed);
    mCapacityFrames = capacity;
    // With a power of two the mask replaces a modulo: at capacity 1024, frame 1030 falls in slot 6
    // and frame -1 in slot 1023.
    mCapacityMask = capacity - 1;
    mBytesPerFrame = bytesPerFrame;
    mChannelsPerFrame = channelsPerFrame;
    mWordsPerFrame = bytesPerFrame / sizeof(float);
    setBounds(0, 0);
}

void CARingBuffer::Deallocate()
{
    mWords.reset();
    mCapacityFrames = mCapacityMask = mBytesPerFrame = mChannelsPerFrame = mWordsPerFrame = 0;
    setBounds(0, 0);
}

// For the writer only. The count goes from even to odd and back, say 6, 7, 8, so a reader that saw
// 6 before and 8 after knows its pair may be mixed.
void CARingBuffer::setBounds(SampleTime start, SampleTime end)
{
    mSequence.fetch_add(1, std::memory_order_acq_rel);
    mStart.store(start, std::memory_order_relaxed);
    mEnd.store(end, std::memory_order_relaxed);
    mSequence.fetch_add(1, std::memory_order_release);
}

CARingBufferError CARingBuffer::GetTimeBounds(SampleTime& startTime, SampleTime& endTime) const
{
    // The tries are bounded so that an audio thread never waits on the writer. After eight
    // failures the outputs are left untouched.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const uint32_t before = mSequence.load(std::memory_order_acquire);
        if (before & 1u)
            continue;
        const SampleTime start = mStart.load(std::memory_order_relaxed);
        const SampleTime end = mEnd.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (mSequence.load(std::memory_order_relaxed) == before) {
            startTime = start;
            endTime = end;
            return kCARingBufferError_OK;
        }
    }
    return kCARingBufferError_CPUOverload;
}

void CARingBuffer::zeroRange(SampleTime from, SampleTime to)
{
    // One capacity's worth of frames covers every slot, so earlier frames need no write.
    if (to - from > SampleTime(mCapacityFrames))
        from = to - mCapacityFrames;
    for (SampleTime frame = from; frame < to; ++frame) {
        std::atomic<uint32_t>* slot = &mWords[size_t(UInt32(frame) & mCapacityMask) * mWordsPerFrame];
        for (UInt32 word = 0; word < mWordsPerFrame; ++word)
            slot[word].store(0, std::memory_order_relaxed);
    }
}

void CARingBuffer::copyIn(const float* source, UInt32 sourceChannels, SampleTime from, UInt32 frames)
{
    // Extra source channels are dropped, and ring channels the source lacks are filled with
    // silence below.
    const UInt32 shared = std::min(sourceChannels, mWordsPerFrame);
    for (UInt32 frame = 0; frame < frames; ++frame) {
        std::atomic<uint32_t>* slot = &mWords[size_t(UInt32(from + frame) & mCapacityMask) * mWordsPerFrame];
        const float* in = source + size_t(frame) * sourceChannels;
        UInt32 word = 0;
        for (; word < shared; ++word)
            slot[word].store(bitsOf(in[word]), std::memory_order_relaxed);
        for (; word < mWordsPerFrame; ++word)
            slot[word].store(0, std::memory_order_relaxed);
    }
}

CARingBufferError CARingBuffer::Store(const AudioBufferList* list, UInt32 frames, SampleTime startWrite)
{
    if (frames == 0)
        return kCARingBufferError_OK;
    // A ring without storage has capacity 0, so a write of any frames to it ends here.
    if (frames > mCapacityFrames)
        return kCARingBufferError_TooMuch;
    if (!list || list->mNumberBuffers == 0 || !mWords)
        return kCARingBufferError_OK;
    const AudioBuffer& buffer = list->mBuffers[0];
    // A short source still advances the ring by the full count: 512 frames asked with 300 in the
    // buffer store 300 and then 212 of silence.
    const UInt32 available = std::min(frames, framesIn(buffer));
    const SampleTime endWrite = startWrite + frames;

    SampleTime start = 0, end = 0;
    // The status can be ignored: only this writer changes the count, so it is even and stable
    // here.
    GetTimeBounds(start, end);
    // At capacity 1024 and end 5000, a write at 6024 is still a gap to fill, while 6025 starts
    // over. An empty ring takes any start time.
    if (startWrite < start || startWrite > end + SampleTime(mCapacityFrames) || end == start) {
        // A jump back or far ahead: the ring starts over at this write.
        start = end = startWrite;
    } else if (startWrite > end) {
        // A gap: silence between the last frames and these.
        zeroRange(end, startWrite);
    }
    // At capacity 1024 with bounds [0, 1000), 200 frames at 1000 end at 1200, so the start moves
    // to 176. The range is [176, 1000) during the copy and [176, 1200) after it.
    SampleTime newStart = std::max(start, endWrite - SampleTime(mCapacityFrames));
    // Publish first what the write will overwrite, so that a reader drops it.
    setBounds(newStart, std::min(std::max(end, newStart), startWrite));
    copyIn(static_cast<const float*>(buffer.mData), buffer.mNumberChannels, startWrite, available);
    if (available < frames)
        zeroRange(startWrite + available, endWrite);
    std::atomic_thread_fence(std::memory_order_release);
    // The end moves only after the samples are stored, so a reader does not take frames still
    // being written.
    setBounds(newStart, endWrite);
    return kCARingBufferError_OK;
}

CARingBufferError CARingBuffer::Fetch(AudioBufferList* list, UInt32 frames, SampleTime startRead)
{
    if (!list || list->mNumberBuffers == 0 || frames == 0)
        return kCARingBufferError_OK;
    AudioBuffer& buffer = list->mBuffers[0];
    const UInt32 room = std::min(frames, framesIn(buffer));
    float* out = static_cast<float*>(buffer.mData);
    const UInt32 outChannels = buffer.mNumberChannels;
    // Silence comes first, so each early return and each frame or channel the ring lacks leaves
    // zeros in the output.
    if (out && buffer.mDataByteSize)
        std::memset(out, 0, std::min<size_t>(buffer.mDataByteSize, size_t(room) * outChannels * sizeof(float)));
    if (!mWords || room == 0)
        return kCARingBufferError_OK;

    SampleTime start = 0, end = 0;
    if (GetTimeBounds(start, end) != kCARingBufferError_OK)
        return kCARingBufferError_CPUOverload;
    // With bounds [100, 600), 512 frames read from 50 copy 100 to 561; the first 50 output frames
    // and the last stay where they fall in time as silence or data.
    const SampleTime from = std::max(start, startRead);
    const SampleTime to = std::min(end, startRead + SampleTime(room));
    if (from >= to)
        return kCARingBufferError_OK;
    std::atomic_thread_fence(std::memory_order_acquire);
    const UInt32 shared = std::min(outChannels, mWordsPerFrame);
    for (SampleTime frame = from; frame < to; ++frame) {
        const std::atomic<uint32_t>* slot = &mWords[size_t(UInt32(frame) & mCapacityMask) * mWordsPerFrame];
        float* target = out + size_t(frame - startRead) * outChannels;
        for (UInt32 word = 0; word < shared; ++word)
            target[word] = sampleOf(slot[word].load(std::memory_order_relaxed));
    }
    // Frames the writer overwrote meanwhile are not ours any more.
    std::atomic_thread_fence(std::memory_order_acquire);
    SampleTime startAfter = 0, endAfter = 0;
    // Without readable bounds nothing copied can be vouched for, so all of it counts as lost.
    if (GetTimeBounds(startAfter, endAfter) != kCARingBufferError_OK)
        startAfter = to;
    if (startAfter > from) {
        // If 100 to 561 were copied and the start is now 200, frames 100 to 199 are silenced. The
        // minimum keeps the clearing within the copied range.
        const SampleTime lost = std::min(startAfter, to);
        std::memset(out + size_t(from - startRead) * outChannels, 0, size_t(lost - from) * outChannels * sizeof(float));
    }
    return kCARingBufferError_OK;
}
