#pragma once
// The YavLoop virtual device: its main instance (this handle) and its UI-sounds instance, and the
// switches that make it the system's default output and give the defaults back.
#include "YLPAudioDevice.h"

class YLPYavLoopDevice : public YLPAudioDevice
{
public:
    /// Finds both instances; mCreateStatus tells whether both were there.
    YLPYavLoopDevice();
    ~YLPYavLoopDevice() override;

    YLPAudioDevice GetUISoundsInstance() const { return mUISoundsInstance; }

    /// The main instance becomes the default output; the UI-sounds instance becomes the alert
    /// device only when the alert device was the default output.
    void SetAsOSDefault();
    /// Gives the defaults that still point at a virtual instance back to @p outputDeviceID.
    void UnsetAsOSDefault(AudioObjectID outputDeviceID);

    YLPAudioDevice mUISoundsInstance;
    bool mCreateStatus = false;
};
