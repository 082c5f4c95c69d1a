#pragma once
// The audio hardware layer over PulseAudio: devices are the server's sinks (ids are sink index
// + 2: never 0, nor the system object's 1; UID = sink name), the default output is the default sink and the alert-sound
// default follows it. The YavLoop instances are null sinks named "YLPDevice" and
// "YLPDevice_UISounds": their input side is the sink's monitor. IOProcs read a monitor or play
// on a sink from an IO thread per device. The driver's enabled-controls property is kept but has
// no effect, and there is no driver plug-in object.
#include "YqAudioHal.h"

#include <memory>

std::shared_ptr<YqAudioHalBackend> yqCreatePulseAudioHal();
