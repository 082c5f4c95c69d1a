#include "AudioMixDelegate.h"

#include "YLPAudioDeviceManager.h"
#include "YLPPreferredOutputDevices.h"
#include "YLPUserDefaults.h"
#include "YqAudioHal.h"
#include "YqPlatformPaths.h"
#include "YqVirtualAudioDevice.h"

#include <QCoreApplication>
#include <QDebug>

#include <memory>
#include <mutex>

namespace {
// The process's one manager and preferred-devices object. Never destroyed: at exit the audio
// layer they use may already be gone (the callers clean up before they quit).
struct BridgeState
{
    std::mutex mutex;
    std::shared_ptr<YLPAudioDeviceManager> audioManager;
    std::shared_ptr<YLPPreferredOutputDevices> preferredOutputDevices;
    unsigned long long audioManagerNumber = 0; // of audioManager; 0 when there is none
    unsigned long long lastManagerNumber = 0;
};
BridgeState& bridge()
{
    static BridgeState* state = new BridgeState;
    return *state;
}

void cleanUp()
{
    BridgeState& state = bridge();
    if (state.audioManager) {
        const YLPErrorResult error = state.audioManager->unsetYLPDeviceAsOSDefault();
        qDebug().noquote() << "YqAudioMixBridget: device manager released,"
                           << (error ? QStringLiteral("no output device was set, error code %1").arg(error->code)
                                     : QStringLiteral("defaults given back"));
        state.audioManager.reset();
    }
    state.audioManagerNumber = 0;
    state.preferredOutputDevices.reset();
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
    BridgeState& state = bridge();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A manager left by a caller that did not clean up must not keep its listeners and
    // play-throughs, nor the defaults on the virtual device.
    cleanUp();
    if (!YqVirtualAudioDevice::forcedAbsent())
        state.audioManager = YLPAudioDeviceManager::create();
    if (state.audioManager)
        state.audioManagerNumber = ++state.lastManagerNumber;
    if (state.audioManager)
        qDebug().noquote() << "in initAudioDeviceManager, create manager success";
    else
        qDebug().noquote() << "in initAudioDeviceManager, create manager error, cannot find virtual device driver";
    return state.audioManager != nullptr;
}

bool YqAudioMixBridget::setupInitialOutputDevice()
{
    std::lock_guard<std::mutex> lock(bridge().mutex);
    return setInitialOutputDevice();
}

bool setInitialOutputDevice()
{
    BridgeState& state = bridge();
    state.preferredOutputDevices = std::make_shared<YLPPreferredOutputDevices>(
        state.audioManager, std::make_shared<YLPUserDefaults>(userDefaultsStore()));
    const AudioObjectID preferredDevice = state.preferredOutputDevices->findPreferredDevice();
    qDebug().noquote() << "audioManager setOutputDeviceWithID:preferredDevice" << preferredDevice;
    if (preferredDevice == kAudioObjectUnknown) {
        qDebug().noquote() << "audioManager setOutputDeviceWithID:preferredDevice can not find audio device to use";
        return false;
    }
    if (!state.audioManager) {
        qDebug().noquote() << "audioManager setOutputDeviceWithID:preferredDevice without a manager";
        return false;
    }
    if (state.audioManager->setOutputDeviceWithID(preferredDevice, false)) {
        qDebug().noquote()
            << "audioManager setOutputDeviceWithID:preferredDevice error when prefereddev is not unknow audio object";
        // Without its play-through the virtual device must not become the default output.
        return false;
    }
    return true;
}

void YqAudioMixBridget::setYLPDeviceAsDefault()
{
    BridgeState& state = bridge();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Microphone access is granted on this system: the defaults change now, never after a clean-up.
    if (state.audioManager)
        state.audioManager->setYLPDeviceAsOSDefault();
}

void YqAudioMixBridget::setupTerminationCleanUp()
{
    std::lock_guard<std::mutex> lock(bridge().mutex);
    cleanUp();
}

unsigned long long YqAudioMixBridget::currentManager()
{
    BridgeState& state = bridge();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.audioManagerNumber;
}

void YqAudioMixBridget::setupTerminationCleanUp(unsigned long long manager)
{
    BridgeState& state = bridge();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.audioManagerNumber != manager) {
        qDebug().noquote() << "YqAudioMixBridget: the run's device manager" << manager
                           << "was replaced already; the one in force now stays";
        return;
    }
    cleanUp();
}

void YqAudioMixBridget::quitCleanUp()
{
    std::lock_guard<std::mutex> lock(bridge().mutex);
    cleanUp();
    // The play-throughs, the controls sync and their listeners went with the manager; the
    // layer's own threads go now, while every queue they post to is still there.
    YqAudioHal::shutdown();
    qDebug().noquote() << "YqAudioMixBridget: the audio layer is shut down";
}
