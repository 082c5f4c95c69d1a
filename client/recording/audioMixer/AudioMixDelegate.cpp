#include "AudioMixDelegate.h"

#include "YLPAudioDeviceManager.h"
#include "YLPPreferredOutputDevices.h"
#include "YLPUserDefaults.h"
#include "YqPlatformPaths.h"
#include "YqVirtualAudioDevice.h"

#include <QCoreApplication>
#include <QDebug>

#include <memory>
#include <mutex>

namespace {
std::mutex bridgeMutex;
std::shared_ptr<YLPAudioDeviceManager> audioManager;
std::shared_ptr<YLPPreferredOutputDevices> preferredOutputDevices;

void cleanUp()
{
    if (audioManager) {
        const YLPErrorResult error = audioManager->unsetYLPDeviceAsOSDefault();
        qDebug().noquote() << "YqAudioMixBridget: device manager released,"
                           << (error ? QStringLiteral("no output device was set, error code %1").arg(error->code)
                                     : QStringLiteral("defaults given back"));
        audioManager.reset();
    }
    preferredOutputDevices.reset();
}

std::shared_ptr<QSettings> userDefaultsStore()
{
    const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    if (arguments.contains(QStringLiteral("--no-persistent-data")))
        return nullptr;
    return std::make_shared<QSettings>(YqPlatformPaths::appDataDir() + QStringLiteral("/userdefaults.ini"),
                                       QSettings::IniFormat);
}
} // namespace

bool YqAudioMixBridget::initAudioDeviceManager()
{
    std::lock_guard<std::mutex> lock(bridgeMutex);
    // A manager left by a caller that did not clean up must not keep its listeners and
    // play-throughs, nor the defaults on the virtual device.
    cleanUp();
    if (!YqVirtualAudioDevice::forcedAbsent())
        audioManager = YLPAudioDeviceManager::create();
    if (audioManager)
        qDebug().noquote() << "in initAudioDeviceManager, create manager success";
    else
        qDebug().noquote() << "in initAudioDeviceManager, create manager error, cannot find virtual device driver";
    return audioManager != nullptr;
}

bool YqAudioMixBridget::setupInitialOutputDevice()
{
    std::lock_guard<std::mutex> lock(bridgeMutex);
    return setInitialOutputDevice();
}

bool setInitialOutputDevice()
{
    preferredOutputDevices = std::make_shared<YLPPreferredOutputDevices>(
        audioManager, std::make_shared<YLPUserDefaults>(userDefaultsStore()));
    const AudioObjectID preferredDevice = preferredOutputDevices->findPreferredDevice();
    qDebug().noquote() << "audioManager setOutputDeviceWithID:preferredDevice" << preferredDevice;
    if (preferredDevice == kAudioObjectUnknown) {
        qDebug().noquote() << "audioManager setOutputDeviceWithID:preferredDevice can not find audio device to use";
        return false;
    }
    if (!audioManager) {
        qDebug().noquote() << "audioManager setOutputDeviceWithID:preferredDevice without a manager";
        return false;
    }
    if (audioManager->setOutputDeviceWithID(preferredDevice, false)) {
        qDebug().noquote()
            << "audioManager setOutputDeviceWithID:preferredDevice error when prefereddev is not unknow audio object";
        // Without its play-through the virtual device must not become the default output.
        return false;
    }
    return true;
}

void YqAudioMixBridget::setYLPDeviceAsDefault()
{
    std::lock_guard<std::mutex> lock(bridgeMutex);
    // Microphone access is granted on this system: the defaults change now, never after a clean-up.
    if (audioManager)
        audioManager->setYLPDeviceAsOSDefault();
}

void YqAudioMixBridget::setupTerminationCleanUp()
{
    std::lock_guard<std::mutex> lock(bridgeMutex);
    cleanUp();
}
