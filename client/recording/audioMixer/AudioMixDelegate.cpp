#include "AudioMixDelegate.h"

#include "CAHALAudioSystemObject.h"
#include "YLPAudioDeviceManager.h"
#include "YLPOutputRecord.h"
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
        // Given back: nothing is left for a later start to do.
        const std::optional<YLPOutputRecord> record = YLPOutputRecord::read();
        if (record && record->owner == YLPOutputRecord::thisProcess())
            YLPOutputRecord::remove();
    }
    state.audioManagerNumber = 0;
    state.preferredOutputDevices.reset();
}

QString uidOf(const YLPAudioDevice& device)
{
    return device.GetObjectID() == kAudioObjectUnknown ? QString() : QString::fromStdString(device.CopyDeviceUID());
}

// Before the switch: a crash after it must find the devices to give the output back to.
void recordTheSwitch(const YLPAudioDeviceManager& manager)
{
    const CAHALAudioSystemObject system;
    const YLPAudioDevice current(system.GetDefaultAudioDevice(false, false));
    YLPOutputRecord record;
    if (current.GetObjectID() != kAudioObjectUnknown && !current.IsYLPDevice(true))
        record.replacedUID = uidOf(current);
    else if (const std::optional<YLPOutputRecord> earlier = YLPOutputRecord::read())
        record.replacedUID = earlier->replacedUID; // already on the virtual device: keep what it replaced
    record.outputUID = uidOf(manager.outputDevice());
    record.owner = YLPOutputRecord::thisProcess();
    if (!record.write())
        qWarning().noquote() << "YqAudioMixBridget: cannot write" << YLPOutputRecord::path()
                             << "; after a crash the output would stay on the virtual device";
}

// The device to give the output back to: the one the virtual device replaced, else the real
// device it played through to, else the first real output device the system lists.
AudioObjectID giveBackTarget(const YLPOutputRecord& record)
{
    const CAHALAudioSystemObject system;
    for (const QString& uid : {record.replacedUID, record.outputUID}) {
        if (uid.isEmpty())
            continue;
        const YLPAudioDevice device(system.GetAudioDeviceForUID(uid.toStdString()));
        if (device.GetObjectID() != kAudioObjectUnknown && device.CanBeOutputDeviceInYLPApp())
            return device.GetObjectID();
    }
    for (const AudioObjectID id : system.GetAudioDevices())
        if (YLPAudioDevice(id).CanBeOutputDeviceInYLPApp())
            return id;
    return kAudioObjectUnknown;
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
    if (!state.audioManager)
        return;
    recordTheSwitch(*state.audioManager);
    state.audioManager->setYLPDeviceAsOSDefault();
}

bool YqAudioMixBridget::giveBackOutputLeftByACrash()
{
    BridgeState& state = bridge();
    std::lock_guard<std::mutex> lock(state.mutex);
    const std::optional<YLPOutputRecord> record = YLPOutputRecord::read();
    if (!record)
        return false;
    if (record->ownerRuns()) {
        qInfo().noquote() << "YqAudioMixBridget: the output stays on the virtual device: the run that switched it"
                          << record->owner << "still runs";
        return false;
    }
    const CAHALAudioSystemObject system;
    const YLPAudioDevice output(system.GetDefaultAudioDevice(false, false));
    const YLPAudioDevice alert(system.GetDefaultAudioDevice(false, true));
    if (output.GetObjectID() == kAudioObjectUnknown) {
        // No sound server (yet): the record waits for a start that finds one.
        qInfo().noquote() << "YqAudioMixBridget: no output device to look at; the record of an earlier run stays";
        return false;
    }
    if (!output.IsYLPDevice(true) && !alert.IsYLPDevice(true)) {
        YLPOutputRecord::remove();
        return false;
    }
    const AudioObjectID target = giveBackTarget(*record);
    if (target == kAudioObjectUnknown) {
        qWarning().noquote() << "YqAudioMixBridget: the output is on the virtual device and no real device is there";
        return false;
    }
    qInfo().noquote() << "YqAudioMixBridget: an earlier run left the output on the virtual device; giving it back to"
                      << uidOf(YLPAudioDevice(target));
    CAHALAudioSystemObject defaults;
    if (output.IsYLPDevice(true))
        defaults.SetDefaultAudioDevice(false, false, target);
    if (alert.IsYLPDevice(true))
        defaults.SetDefaultAudioDevice(false, true, target);
    YLPOutputRecord::remove();
    return true;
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
