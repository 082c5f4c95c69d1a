#pragma once
// The two 2,048-byte segments of the recorder channel: names, layout and the locked copy in
// and out. Offset 0 holds the message length (signed 32-bit, host order; 0 = nothing unread),
// the serialised message follows. Every function named *Locked expects the caller to hold
// the segment's lock.
#include "YqYavOBSMessage.h"

#include <QSharedMemory>
#include <QString>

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

qint32 lengthLocked(const QSharedMemory& memory);
void setLengthLocked(QSharedMemory& memory, qint32 length);
void zeroLocked(QSharedMemory& memory);
// Stores the bytes after the length field; false (segment untouched) when they are empty or
// don't fit.
bool writeLocked(QSharedMemory& memory, const QByteArray& bytes);

enum class ReadResult {
    Empty, // length 0: nothing unread
    OutOfRange, // negative or beyond the segment: left untouched
    Garbage, // length fits but the bytes are no message: consumed and dropped
    Message, // `out` filled, consumed
};
ReadResult readLocked(QSharedMemory& memory, YqYavOBSMessage& out, qint32* length = nullptr);

} // namespace RecordChannelSegment
