#pragma once
// The virtual audio device through which the client records the system's sound.
// Here a stand-in: present unless the environment says YQ_VIRTUAL_AUDIO_DEVICE=absent or a
// test has set it; its installer only logs that nothing can be installed. GUI thread only.
#include <QString>

namespace YqVirtualAudioDevice {
/// Whether the device is installed.
bool isPresent();
/// Takes the device into use (the system output goes through it); false when it is not installed.
bool initAudioDeviceManager();
/// When the device is in use, gives the system its previous output back and releases the device.
void setupTerminationCleanUp();
/// Whether the device is in use.
bool isInUse();
/// Opens the device's installer package @p path; false when it cannot be opened.
bool openInstaller(const QString& path);
/// Tests: 1 present, 0 absent, -1 back to the environment.
void setPresentForTest(int present);
/// Whether the system has a real output device for the device to play through: yes unless the
/// environment says YQ_AUDIO_OUTPUT_DEVICE=absent or a test has set it.
bool hasRealOutputDevice();
/// Tests: 1 there, 0 missing, -1 back to the environment.
void setRealOutputForTest(int present);
} // namespace YqVirtualAudioDevice
