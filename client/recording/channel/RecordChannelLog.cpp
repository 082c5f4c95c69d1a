#include "RecordChannelLog.h"

Q_LOGGING_CATEGORY(lcRecordChannel, "yq.recording.channel")
