#pragma once
// What the platform adds to the virtual audio device through which the client records the
// system's sound: its repair, and the switch YQ_VIRTUAL_AUDIO_DEVICE=absent, which makes the
// client take it as not installed. Whether it is installed is the loopback's device manager's
// finding (client/recording/audioMixer). On Linux the device is two null sinks of the user's
// PulseAudio ("YLPDevice" and "YLPDevice_UISounds"); the repair loads those that are missing.
#include <QString>

#include <functional>

class QObject;

namespace YqVirtualAudioDevice {
/// Whether the environment says YQ_VIRTUAL_AUDIO_DEVICE=absent.
bool forcedAbsent();
/// Opens the device's installer package @p path; false when it cannot be opened. There is no
/// installer on Linux: it only logs.
bool openInstaller(const QString& path);
/// Starts the repair: `pactl load-module module-null-sink sink_name=<UID> …` for each instance
/// the user's PulseAudio lacks (run without a shell, the arguments fixed), and the default sink
/// put back when loading moved it. @p done runs once, on @p context's thread, with an empty text
/// on success and else what failed; not at all when @p context is gone first. Whether the
/// device is there now is for the caller to check.
void repair(QObject* context, std::function<void(const QString& error)> done);
} // namespace YqVirtualAudioDevice
