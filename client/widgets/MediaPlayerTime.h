#pragma once
// Time texts of the media players' sliders.
#include <QString>
#include <QtGlobal>

namespace media_player_time {
// "mm:ss", or "hh:mm:ss" from one hour on; negative input counts as 0.
QString secConvertToTime(int secs);
// Whole seconds, a remainder of 500 ms or more rounds up.
int milliSecondToSecond(qint64 ms);
} // namespace media_player_time
