/*
 * Keeps one flag, set by initAudioDeviceManager from whether the virtual device is present; the
 * other two calls do nothing useful until it is true, so that call has to come first.
 */
#include "YqAudioMixBridget.h"

#include "YqVirtualAudioDevice.h"

#include <QDebug>

namespace {
bool managerCreated = false;
}

bool YqAudioMixBridget::initAudioDeviceManager()
{
    managerCreated = YqVirtualAudioDevice::isPresent();
    qDebug().noquote() << (managerCreated ? "in initAudioDeviceManager, create manager success"
                                          : "in initAudioDeviceManager, create manager error, cannot find virtual device driver");
    return managerCreated;
}

bool YqAudioMixBridget::setupInitialOutputDevice()
{
    // Presence is asked for again because the driver may have gone since the flag was set.
    if (!managerCreated || !YqVirtualAudioDevice::isPresent() || !YqVirtualAudioDevice::hasRealOutputDevice()) {
        qDebug().noquote() << "audioManager setOutputDeviceWithID:preferredDevice can not find audio device to use";
        return false;
    }
    return true;
}

void YqAudioMixBridget::setYLPDeviceAsDefault()
{
    if (!managerCreated)
        return;
    YqVirtualAudioDevice::initAudioDeviceManager();
}
