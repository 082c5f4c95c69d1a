// Arbitrary bytes as a channel record and as a whole segment (length field, then the record),
// read through the reader's own poll: no crash, a record read back writes the same fields, and
// the length field is consumed exactly when it lies within the segment.
#include "CRecordIPCReadThread.h"
#include "RecordChannelSegment.h"
#include "YqYavOBSMessage.h"
#include "fuzz_application.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSharedMemory>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The isNull comparisons are needed because QString's == treats a null and an empty text as equal,
// while the record stores them differently.
bool sameFields(const YqYavOBSMessage& a, const YqYavOBSMessage& b)
{
    return a.flag == b.flag && a.level == b.level && a.nType == b.nType && a.spare == b.spare
        && a.msgId == b.msgId && a.time == b.time && a.value1 == b.value1 && a.value2 == b.value2
        && a.value3 == b.value3 && a.text1 == b.text1 && a.text2 == b.text2
        && a.text1.isNull() == b.text1.isNull() && a.text2.isNull() == b.text2.isNull();
}

// Both ends of one segment in one process: the fuzzer writes through writer and polls through
// reader. The fixture keeps it between inputs, so state such as the silence count carries over.
struct Channel {
    QSharedMemory writer;
    std::unique_ptr<CRecordIPCReadThread> reader;
    int messages = 0;

    Channel()
    {
        // The process ID keeps fuzzers running side by side off each other's segment.
        const QString key = QStringLiteral("yq-fuzz-record-%1").arg(QCoreApplication::applicationPid());
        writer.setKey(key);
        // create() fails if a segment with this key was left behind, and then attaching to it will
        // do.
        if (!writer.create(RecordChannelSegment::kSize) && !writer.attach())
            std::abort();
        reader = std::make_unique<CRecordIPCReadThread>(key);
        // A connection to a functor without a context object is direct, so messages is up to date
        // as soon as pollOnce returns.
        QObject::connect(reader.get(), &CRecordIPCReadThread::sigMessage, [this](YqYavOBSMessage) { ++messages; });
        reader->pollOnce(); // attaches
    }
};

Channel& channel()
{
    return fuzzsupport::fixture<QCoreApplication, Channel>("recording_message_fuzzer");
}

void record(const QByteArray& bytes)
{
    YqYavOBSMessage read;
    // Refusing the bytes is a valid result. The checks below are for records that were accepted.
    if (!YqYavOBSMessage::fromBytes(bytes, read))
        return;
    if (read.nType < 0 || read.nType >= kYqYavOBSMessTypeCount)
        std::abort();
    YqYavOBSMessage again;
    if (!YqYavOBSMessage::fromBytes(read.toBytes(), again) || !sameFields(read, again))
        std::abort();
}

void segment(const QByteArray& bytes)
{
    Channel& c = channel();
    QSharedMemory& memory = c.writer;
    qint32 length = 0;
    std::memcpy(&length, bytes.constData(), sizeof length);
    memory.lock();
    // Clears what the previous input left, so a short input gives the same result whatever ran
    // before it.
    std::memset(memory.data(), 0, size_t(memory.size()));
    std::memcpy(memory.data(), bytes.constData(), size_t(qMin(bytes.size(), memory.size())));
    memory.unlock();

    YqYavOBSMessage expected;
    const bool inRange = length > 0 && length <= RecordChannelSegment::maxMessageSize(memory.size());
    // Works out what the reader should find, with its own copy of the bytes. This has to happen
    // before the poll, which clears the length field.
    const bool readable = inRange
        && YqYavOBSMessage::fromBytes(QByteArray(static_cast<const char*>(memory.constData())
                                                     + RecordChannelSegment::kLengthFieldSize, length),
                                      expected);
    const int before = c.messages;
    c.reader->pollOnce();

    memory.lock();
    const qint32 after = RecordChannelSegment::lengthLocked(memory);
    memory.unlock();
    // A length in range is cleared even if the record behind it is unreadable. Any other stays: -1
    // is still -1 after the poll.
    if (after != (inRange ? 0 : length))
        std::abort();
    // What was read (heartbeats aside), and the reader's own notice after 100 silent polls.
    const bool delivered = readable && expected.nType != Type_Heartbeat;
    const bool timedOut = c.reader->silenceCount() == CRecordIPCReadThread::kSilenceLimit;
    if (c.messages - before != (delivered ? 1 : 0) + (timedOut ? 1 : 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    channel();
    // Input larger than the segment is skipped, which also keeps the cast to int below in range.
    if (!data || size > size_t(RecordChannelSegment::kSize))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    record(bytes);
    // segment() copies the length field without a check of its own, so shorter input must stop
    // here.
    if (size >= size_t(RecordChannelSegment::kLengthFieldSize))
        segment(bytes);
    return 0;
}
