#pragma once
// The two 2,048-byte segments of the recorder channel: names, layout and the locked copy in
// and out. Offset 0 holds the message length (signed 32-bit, host order; 0 = nothing unread),
// the serialised message follows. Every function named *Locked expects the caller to hold
// the segment's lock; they take any segment object with data(), constData() and size()
// (the channel's YqPrivateSharedMemory, or a QSharedMemory in tests).
#include "YqYavOBSMessage.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace RecordChannelSegment {

constexpr int kSize = 2048;
constexpr int kLengthFieldSize = 4;

extern const char* const kClientWriteBase; // "YqYavRecordIPCClient"
extern const char* const kRecorderWriteBase; // "YqYavRecordIPCOBS"

// Segment names carry the process that owns the channel (the client), so two clients on one
// machine never share a channel.
QString key(const char* base, qint64 ownerPid);

// Largest message a segment of `segmentSize` bytes holds.
inline int maxMessageSize(int segmentSize) { return segmentSize - kLengthFieldSize; }

template <class Memory>
qint32 lengthLocked(const Memory& memory)
{
    if (!memory.constData() || memory.size() < kLengthFieldSize)
        return 0;
    qint32 length = 0;
    std::memcpy(&length, memory.constData(), sizeof length);
    return length;
}

template <class Memory>
void setLengthLocked(Memory& memory, qint32 length)
{
    if (!memory.data() || memory.size() < kLengthFieldSize)
        return;
    std::memcpy(memory.data(), &length, sizeof length);
}

template <class Memory>
void zeroLocked(Memory& memory)
{
    if (memory.data())
        std::memset(memory.data(), 0, size_t(memory.size()));
}

// Stores the bytes after the length field; false (segment untouched) when they are empty or
// don't fit.
template <class Memory>
bool writeLocked(Memory& memory, const QByteArray& bytes)
{
    if (!memory.data() || bytes.isEmpty() || bytes.size() > maxMessageSize(memory.size()))
        return false;
    char* data = static_cast<char*>(memory.data());
    std::memcpy(data + kLengthFieldSize, bytes.constData(), size_t(bytes.size()));
    setLengthLocked(memory, bytes.size());
    return true;
}

enum class ReadResult {
    Empty, // length 0: nothing unread
    OutOfRange, // negative or beyond the segment: left untouched
    Garbage, // length fits but the bytes are no message: consumed and dropped
    Message, // `out` filled, consumed
};

template <class Memory>
ReadResult readLocked(Memory& memory, YqYavOBSMessage& out, qint32* lengthOut = nullptr)
{
    const qint32 length = lengthLocked(memory);
    if (lengthOut)
        *lengthOut = length;
    if (length == 0)
        return ReadResult::Empty;
    if (length < 0 || length > maxMessageSize(memory.size()))
        return ReadResult::OutOfRange;
    const char* data = static_cast<const char*>(memory.constData());
    const QByteArray bytes(data + kLengthFieldSize, length);
    const bool ok = YqYavOBSMessage::fromBytes(bytes, out);
    setLengthLocked(memory, 0);
    return ok ? ReadResult::Message : ReadResult::Garbage;
}

} // namespace RecordChannelSegment
