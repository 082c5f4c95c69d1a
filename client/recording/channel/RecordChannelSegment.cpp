#include "RecordChannelSegment.h"

#include <cstring>

namespace RecordChannelSegment {

const char* const kClientWriteBase = "YqYavRecordIPCClient";
const char* const kRecorderWriteBase = "YqYavRecordIPCOBS";

QString key(const char* base, qint64 ownerPid)
{
    return QString::fromLatin1(base) + QLatin1Char('-') + QString::number(ownerPid);
}

qint32 lengthLocked(const QSharedMemory& memory)
{
    if (!memory.constData() || memory.size() < kLengthFieldSize)
        return 0;
    qint32 length = 0;
    std::memcpy(&length, memory.constData(), sizeof length);
    return length;
}

void setLengthLocked(QSharedMemory& memory, qint32 length)
{
    if (!memory.data() || memory.size() < kLengthFieldSize)
        return;
    std::memcpy(memory.data(), &length, sizeof length);
}

void zeroLocked(QSharedMemory& memory)
{
    if (memory.data())
        std::memset(memory.data(), 0, size_t(memory.size()));
}

bool writeLocked(QSharedMemory& memory, const QByteArray& bytes)
{
    if (!memory.data() || bytes.isEmpty() || bytes.size() > maxMessageSize(memory.size()))
        return false;
    char* data = static_cast<char*>(memory.data());
    std::memcpy(data + kLengthFieldSize, bytes.constData(), size_t(bytes.size()));
    setLengthLocked(memory, bytes.size());
    return true;
}

ReadResult readLocked(QSharedMemory& memory, YqYavOBSMessage& out, qint32* lengthOut)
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
