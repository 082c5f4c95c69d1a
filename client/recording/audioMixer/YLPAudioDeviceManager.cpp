/*
 * Switches the real output device under one recursive lock and moves the control sync and both
 * play-throughs over to it. A request passes through two overloads of setOutputDeviceWithIDImpl:
 * the outer one locks and turns exceptions into an error value, the inner one has the parts
 * rewired, stores the new id and starts playback. The stored id is atomic, so outputDevice can
 * read it without waiting for a switch in progress.
 */
#include "YLPAudioDeviceManager.h"

#include "CAException.h"

#include <QDebug>

#include <atomic>

namespace {
// The platform's console log.
void consoleLog(const QString& line)
{
    qWarning().noquote() << line;
}
} // namespace

std::shared_ptr<YLPAudioDeviceManager> YLPAudioDeviceManager::create()
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<YLPAudioDeviceManager> manager(new YLPAudioDeviceManager);
    // A manager whose init failed is dropped here, which is why the rewiring can use _ylpDevice
    // without a null check.
    if (!manager->init())
        return nullptr;
    return manager;
}

YLPAudioDeviceManager::YLPAudioDeviceManager() = default;

bool YLPAudioDeviceManager::init()
{
    std::lock_guard<std::recursive_mutex> lock(_stateLock);
    _outputDevice = kAudioObjectUnknown;
    _ylpDevice = std::make_unique<YLPYavLoopDevice>();
    const bool found = _ylpDevice->mCreateStatus;
    qDebug().noquote() << "YLPAudioDeviceManager init success, and ylpDevice create status:"
                       << (found ? "true" : "false");
    return found;
}

YLPAudioDeviceManager::~YLPAudioDeviceManager()
{
    std::lock_guard<std::recursive_mutex> lock(_stateLock);
    _ylpDevice.reset();
    // The play-throughs deactivate themselves, then the sync removes its listeners (members go
    // in reverse order).
}

YLPAudioDevice YLPAudioDeviceManager::outputDevice() const
{
    return YLPAudioDevice(_outputDevice.load());
}

YLPErrorResult YLPAudioDeviceManager::setYLPDeviceAsOSDefault()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (_ylpDevice)
        _ylpDevice->SetAsOSDefault();
    return std::nullopt;
}

YLPErrorResult YLPAudioDeviceManager::unsetYLPDeviceAsOSDefault()
{
    // Both values are taken under one lock, so they belong to the same moment, and the lock is
    // released before the defaults are changed. The plain pointer outlasts the lock because
    // _ylpDevice is replaced only in init and the destructor.
    YLPYavLoopDevice* device;
    AudioObjectID outputID;
    {
        std::lock_guard<std::recursive_mutex> lock(_stateLock);
        device = _ylpDevice.get();
        outputID = _outputDevice.load();
    }
    if (outputID == kAudioObjectUnknown || !device)
        return YLPMakeError(1);
    device->UnsetAsOSDefault(outputID);
    return std::nullopt;
}

YLPErrorResult YLPAudioDeviceManager::setOutputDeviceWithID(AudioObjectID deviceID, bool revertOnFailure)
{
    return setOutputDeviceWithIDImpl(deviceID, kNoDataSource, revertOnFailure);
}

YLPErrorResult YLPAudioDeviceManager::setOutputDeviceWithIDImpl(AudioObjectID deviceID, UInt32 dataSourceID,
                                                               bool revertOnFailure)
{
    std::lock_guard<std::recursive_mutex> lock(_stateLock);
    const AudioObjectID currentDeviceID = _outputDevice.load();
    // A CAException from the switch gives its own code, anything else the unspecified error.
    OSStatus errorCode;
    try {
        setOutputDeviceWithIDImpl(deviceID, dataSourceID, currentDeviceID);
        return std::nullopt;
    } catch (const CAException& error) {
        errorCode = error.GetError();
    } catch (...) {
        errorCode = kAudioHardwareUnspecifiedError;
    }
    // Every caller asks for no revert: a failed switch is never followed by a switch back.
    failedToSetOutputDevice(deviceID, errorCode, revertOnFailure ? currentDeviceID : kAudioObjectUnknown);
    return YLPMakeError(errorCode);
}

void YLPAudioDeviceManager::setOutputDeviceWithIDImpl(AudioObjectID deviceID, UInt32, AudioObjectID currentDeviceID)
{
    // Choosing the current device again succeeds without interrupting playback.
    if (deviceID == currentDeviceID)
        return;
    setOutputDeviceForPlaythroughAndControlSync(YLPAudioDevice(deviceID));
    // Stored only after the rewiring has returned: if that throws, outputDevice still gives the
    // former id.
    _outputDevice = deviceID;
    _playThrough.Start();
    _playThrough_UISounds.Start();
    _playThrough.StopIfIdle();
    _playThrough_UISounds.StopIfIdle();
}

void YLPAudioDeviceManager::setOutputDeviceForPlaythroughAndControlSync(const YLPAudioDevice& device)
{
    // Both play-throughs are deactivated before either gets a new device.
    _playThrough.Deactivate();
    _playThrough_UISounds.Deactivate();
    _deviceControlSync.SetDevices(_ylpDevice->GetObjectID(), device.GetObjectID());
    // SetDevices reactivates only a sync that was already active. On the first switch it was not,
    // so this call does the work; on later ones it finds the sync active and returns at once.
    _deviceControlSync.Activate();
    _playThrough.SetDevices(_ylpDevice.get(), &device);
    _playThrough.Activate();
    const YLPAudioDevice uiSounds = _ylpDevice->GetUISoundsInstance();
    _playThrough_UISounds.SetDevices(&uiSounds, &device);
    _playThrough_UISounds.Activate();
}

void YLPAudioDeviceManager::failedToSetOutputDevice(AudioObjectID deviceID, OSStatus errorCode, AudioObjectID)
{
    consoleLog(QString::asprintf("YLPAudioDeviceManager::failedToSetOutputDevice: Couldn't set device with ID %u as "
                                 "output device. %s%d. %s",
                                 deviceID, "Error: ", int(errorCode), ""));
    consoleLog(QStringLiteral("YLPAudioDeviceManager::failedToSetOutputDevice: Failed to revert to the previous device."));
}
