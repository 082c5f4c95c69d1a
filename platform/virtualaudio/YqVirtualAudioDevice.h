#pragma once
// What the platform adds to the virtual audio device through which the client records the
// system's sound: its installer, and the switch YQ_VIRTUAL_AUDIO_DEVICE=absent, which makes the
// client take it as not installed. Whether it is installed is the loopback's device manager's
// finding (client/recording/audioMixer). Here the installer is a stand-in that only logs.
#include <QString>

namespace YqVirtualAudioDevice {
/// Whether the environment says YQ_VIRTUAL_AUDIO_DEVICE=absent.
bool forcedAbsent();
/// Opens the device's installer package @p path; false when it cannot be opened.
bool openInstaller(const QString& path);
} // namespace YqVirtualAudioDevice
