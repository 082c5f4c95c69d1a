/*
 * Builds a segment's key from a base name and the owner's pid, joined by a dash.
 */
#include "RecordChannelSegment.h"

namespace RecordChannelSegment {

const char* const kClientWriteBase = "YqYavRecordIPCClient";
const char* const kRecorderWriteBase = "YqYavRecordIPCOBS";

QString key(const char* base, qint64 ownerPid)
{
    return QString::fromLatin1(base) + QLatin1Char('-') + QString::number(ownerPid);
}

} // namespace RecordChannelSegment
