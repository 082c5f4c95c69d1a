/*
 * Finds the two virtual instances by UID, makes them the system's outputs and later hands those
 * outputs back. SetAsOSDefault leaves no record for UnsetAsOSDefault, which goes by the system's
 * defaults at that moment and takes the device to return to from its caller.
 */
#include "YLPYavLoopDevice.h"

#include "CAHALAudioSystemObject.h"

#include <QDebug>

YLPYavLoopDevice::YLPYavLoopDevice()
    : YLPAudioDevice(std::string(kYLPDeviceUID)), mUISoundsInstance(std::string(kYLPDeviceUISoundsUID))
{
    mCreateStatus = GetObjectID() != kAudioObjectUnknown && mUISoundsInstance.GetObjectID() != kAudioObjectUnknown;
    if (!mCreateStatus)
        qDebug() << "YLPYavLoopDevice::YLPYavLoopDevice: Error getting YLPDevice ID";
}

YLPYavLoopDevice::~YLPYavLoopDevice() = default;

void YLPYavLoopDevice::SetAsOSDefault()
{
    qDebug() << "YLPYavLoopDevice::SetAsOSDefault: Setting the system's default audio device to YLPDevice";
    CAHALAudioSystemObject system;
    // Both defaults are read before either is changed, because the comparison has to see the
    // earlier choice. With default and alert both on 40, both move to the virtual instances; with
    // the alert on 41, only the default moves.
    const AudioObjectID defaultOutput = system.GetDefaultAudioDevice(false, false);
    const AudioObjectID alertOutput = system.GetDefaultAudioDevice(false, true);
    // Without the driver the ids are 0: nothing changes.
    if (defaultOutput == alertOutput && mUISoundsInstance.GetObjectID() != kAudioObjectUnknown)
        system.SetDefaultAudioDevice(false, true, mUISoundsInstance.GetObjectID());
    if (GetObjectID() != kAudioObjectUnknown)
        system.SetDefaultAudioDevice(false, false, GetObjectID());
}

void YLPYavLoopDevice::UnsetAsOSDefault(AudioObjectID outputDeviceID)
{
    CAHALAudioSystemObject system;
    // A default that has been moved to another device in the meantime no longer matches and is
    // left alone. The two defaults are checked separately.
    if (GetObjectID() != kAudioObjectUnknown && system.GetDefaultAudioDevice(false, false) == GetObjectID()) {
        qDebug() << "YLPYavLoopDevice::UnsetAsOSDefault: Setting the system's default output device back to device"
                 << outputDeviceID;
        system.SetDefaultAudioDevice(false, false, outputDeviceID);
    }
    if (mUISoundsInstance.GetObjectID() != kAudioObjectUnknown
        && system.GetDefaultAudioDevice(false, true) == mUISoundsInstance.GetObjectID()) {
        qDebug() << "YLPYavLoopDevice::UnsetAsOSDefault: Setting the system's default system output device back to device"
                 << outputDeviceID;
        system.SetDefaultAudioDevice(false, true, outputDeviceID);
    }
}
