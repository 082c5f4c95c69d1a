/*
 * Numbers the recorder channel's messages and converts them to and from bytes. Both stream
 * operators must list the fields in the same order, since the bytes carry no field names.
 */
#include "YqYavOBSMessage.h"

#include <QDateTime>
#include <QIODevice>

#include <atomic>

namespace {
std::atomic<qint32> s_messIndex{0};
}

qint32 YqYavOBSMessage::nextMessIndex()
{
    // The increment comes first, so the first message gets 1 and 0 is not handed out at the start.
    return ++s_messIndex;
}

YqYavOBSMessage::YqYavOBSMessage()
    : msgId(nextMessIndex())
    , time(QDateTime::currentSecsSinceEpoch())
{
}

QDataStream& operator<<(QDataStream& stream, const YqYavOBSMessage& message)
{
    stream << message.flag << message.level << message.nType << message.spare << message.msgId
           << message.time << message.value1 << message.value2 << message.value3
           << message.text1 << message.text2;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, YqYavOBSMessage& message)
{
    stream >> message.flag >> message.level >> message.nType >> message.spare >> message.msgId
        >> message.time >> message.value1 >> message.value2 >> message.value3
        >> message.text1 >> message.text2;
    return stream;
}

QByteArray YqYavOBSMessage::toBytes() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kRecordChannelStreamVersion);
    stream << *this;
    return bytes;
}

bool YqYavOBSMessage::fromBytes(const QByteArray& bytes, YqYavOBSMessage& out)
{
    QDataStream stream(bytes);
    stream.setVersion(kRecordChannelStreamVersion);
    // Copying `out` instead of default-making a message avoids using up a number of the counter,
    // and `out` stays intact if a check below fails.
    YqYavOBSMessage read = out;
    stream >> read;
    if (stream.status() != QDataStream::Ok)
        return false;
    // Valid types run from 0 to 23; 24 is already refused.
    if (read.nType < 0 || read.nType >= kYqYavOBSMessTypeCount)
        return false;
    out = read;
    return true;
}
