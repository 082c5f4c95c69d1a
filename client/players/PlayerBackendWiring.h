#pragma once
// How a courseware player widget places its back end: on a CMediaThread of its own (created when
// `thread` is null), which ends after the back end; the widget's six command signals connected
// directly to the back end's slots and the back end's open, failure, status and position reports
// queued to the widget's slots of the same names.
class CBaseMediaPlayer;
class CMediaThread;
class QObject;

namespace playerwiring {

void placeOnMediaThread(QObject* widget, CBaseMediaPlayer* player, CMediaThread*& thread);

} // namespace playerwiring
