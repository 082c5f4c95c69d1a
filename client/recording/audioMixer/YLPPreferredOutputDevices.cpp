/*
 * Builds a list of preferred output UIDs once, in the constructor, and later combines it with the
 * engine's speaker and the connected devices to pick one device id. findPreferredDevice runs its
 * steps in order, and a later step runs only while the result is still kAudioObjectUnknown. Errors
 * raised inside YLP_GUARD are logged and swallowed, so a failing device or step lets the search go
 * on.
 */
#include "YLPPreferredOutputDevices.h"

#include "CAHALAudioSystemObject.h"
#include "CYqAgoraControl.h"
#include "YLPAudioDevice.h"
#include "YLPAudioDeviceManager.h"
#include "YLP_Utils.h"
#include "YqGlobal.h"

#include <QDebug>

#include <algorithm>
#include <mutex>

namespace {
std::mutex readerMutex;
YLPPreferredOutputDevices::SystemAudioSettingsReader installedReader;

YLPPreferredOutputDevices::SystemAudioSettings platformSystemAudioSettings()
{
    YLPPreferredOutputDevices::SystemAudioSettings result;
    result.error = QStringLiteral("this system keeps no list of preferred output devices");
    return result;
}

YLPPreferredOutputDevices::SystemAudioSettings readSystemAudioSettings()
{
    YLPPreferredOutputDevices::SystemAudioSettingsReader reader;
    {
        // The lock covers only the copy. The reader runs after it is released, so a slow reader
        // holds up nobody, and one that calls setSystemAudioSettingsReader does not deadlock on
        // this non-recursive mutex.
        std::lock_guard<std::mutex> lock(readerMutex);
        reader = installedReader;
    }
    return reader ? reader() : platformSystemAudioSettings();
}

bool isVirtualUID(const QString& uid)
{
    return uid == QLatin1String(YLPAudioDevice::kYLPDeviceUID) || uid == QLatin1String(YLPAudioDevice::kYLPDeviceUISoundsUID)
           || uid == QLatin1String(YLPAudioDevice::kYLPNullDeviceUID);
}

QString describe(const QVariant& value)
{
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}
} // namespace

void YLPPreferredOutputDevices::setSystemAudioSettingsReader(SystemAudioSettingsReader reader)
{
    std::lock_guard<std::mutex> lock(readerMutex);
    installedReader = std::move(reader);
}

YLPPreferredOutputDevices::YLPPreferredOutputDevices(std::weak_ptr<YLPAudioDeviceManager> devices,
                                                     std::shared_ptr<YLPUserDefaults> userDefaults)
    : _devices(std::move(devices)), _userDefaults(std::move(userDefaults))
{
    // Needs _userDefaults, which the initializer list has already set. The result is a snapshot:
    // later changes to the settings, the stored list or the default device do not reach it.
    _preferredDeviceUIDs = readPreferredDevices();
    qDebug().noquote() << "YLPPreferredOutputDevices::initWithDevices: Preferred devices:" << _preferredDeviceUIDs;
    listenForDevicesAddedOrRemoved();
}

void YLPPreferredOutputDevices::listenForDevicesAddedOrRemoved()
{
    // Devices added or removed later change neither the list nor the choice.
    qDebug().noquote() << "YLPPreferredOutputDevices::listenForDevicesAddedOrRemoved,a device is added or removed.";
}

// Seeds the list with the default output device's UID, replaces that seed with the system's own
// list when there is one, and then merges in the stored UIDs. A failed HAL call here or an
// unreadable settings list is only logged.
QStringList YLPPreferredOutputDevices::readPreferredDevices()
{
    QVariantList preferred;
    YLP_GUARD("YLPPreferredOutputDevices::readPreferredDevices", [&preferred] {
        const YLPAudioDevice defaultDevice(CAHALAudioSystemObject().GetDefaultAudioDevice(false, false));
        // An id of 0 means no default device, so no UID is asked for. The UID of a virtual
        // instance still goes in; its place is later offered to a stored device.
        const std::string uid = defaultDevice.GetObjectID() ? defaultDevice.CopyDeviceUID() : std::string();
        if (!uid.empty())
            preferred << QVariantMap{{QStringLiteral("uid"), QString::fromStdString(uid)}};
    });

    const SystemAudioSettings system = readSystemAudioSettings();
    if (!system.read) {
        qDebug().noquote() << "YLPPreferredOutputDevices::readPreferredDevices: Couldn't read" << kSystemAudioSettingsPath
                           << "(data =" << system.data << ", settings = " << describe(system.settings)
                           << "Error:" << system.error;
    } else {
        // toMap gives an empty map for a value that is not a map, so settings of an unexpected
        // shape end in a log branch below and leave the seed in place.
        const QVariantMap settings = system.settings.toMap();
        const QVariant devices = settings.value(QStringLiteral("preferred devices"));
        const QVariant output = devices.toMap().value(QStringLiteral("output"));
        if (!devices.isValid())
            qDebug().noquote() << "YLPPreferredOutputDevices::readPreferredDevices: No preferred devices in "
                               << describe(system.settings);
        else if (output.userType() == QMetaType::QVariantList)
            preferred = output.toList();
        else
            qDebug().noquote() << "YLPPreferredOutputDevices::readPreferredDevices: No preferred output devices in"
                               << describe(system.settings);
    }
    return preferredDeviceUIDsFrom(preferred, _userDefaults ? _userDefaults->preferredDeviceUIDs() : QStringList());
}

// Example: the system lists A, a virtual instance and B; stored are A, C, D. A is added; the
// virtual place passes over stored A, already in the list, and takes C; B is added. The result is
// A, C, B, and D stays out because three are reached.
QStringList YLPPreferredOutputDevices::preferredDeviceUIDsFrom(const QVariantList& systemList,
                                                               const QStringList& storedPreferredDeviceUIDs)
{
    QStringList preferredDeviceUIDs;
    // Position in the stored list, shared by the virtual places and the topping up, so that a
    // stored entry is tried at most once.
    int next = 0;
    for (const QVariant& entry : systemList) {
        const QVariant uid = entry.toMap().value(QStringLiteral("uid"));
        if (uid.userType() != QMetaType::QString) {
            qDebug().noquote() << "YLPPreferredOutputDevices::preferredDeviceUIDsFrom: No UID in" << describe(entry);
            continue;
        }
        const QString text = uid.toString();
        if (isVirtualUID(text))
            preferredDeviceUIDs = addNextStoredPreferredDevice(next, preferredDeviceUIDs, storedPreferredDeviceUIDs);
        else if (!preferredDeviceUIDs.contains(text))
            preferredDeviceUIDs << text;
    }
    // Three limits only the topping up: a system list of five different real devices stays at
    // five. next grows with each call, so the loop ends even when nothing can be added.
    while (next < storedPreferredDeviceUIDs.size() && preferredDeviceUIDs.size() < 3)
        preferredDeviceUIDs = addNextStoredPreferredDevice(next, preferredDeviceUIDs, storedPreferredDeviceUIDs);
    return preferredDeviceUIDs;
}

// Adds the first stored UID from next on that is not in the list yet, so one call adds at most
// one. next is left just after the last entry looked at, and the following call goes on from
// there.
QStringList YLPPreferredOutputDevices::addNextStoredPreferredDevice(int& next, QStringList preferredDeviceUIDs,
                                                                    const QStringList& storedPreferredDeviceUIDs)
{
    for (;;) {
        if (next >= storedPreferredDeviceUIDs.size()) {
            ++next;
            return preferredDeviceUIDs;
        }
        const QString uid = storedPreferredDeviceUIDs.at(next++);
        // An empty entry ends the turn without adding anything, whereas a duplicate moves on to
        // the next entry.
        if (uid.isEmpty())
            return preferredDeviceUIDs;
        if (preferredDeviceUIDs.contains(uid))
            continue;
        qDebug().noquote() << "YLPPreferredOutputDevices::addNextStoredPreferredDevice: Adding stored preferred device:"
                           << uid;
        preferredDeviceUIDs << uid;
        return preferredDeviceUIDs;
    }
}

// The engine gives its device id as text: "52" becomes 52, while "52a" or a number too large for
// 32 bits fails in toUInt and gives 0 with a log line. Callers that don't need the text may pass
// null.
AudioObjectID YLPPreferredOutputDevices::engineSpeakerID(QString* text)
{
    const QString id = CYqAgoraControl::instance()->getCurDeviceID(YqGlobal::MediaSpeaker);
    if (text)
        *text = id;
    if (id.isEmpty())
        return kAudioObjectUnknown;
    bool isNumber = false;
    const uint value = id.toUInt(&isNumber, 10);
    if (!isNumber) {
        qDebug().noquote() << "YLPPreferredOutputDevices: the engine's speaker id is not a number, ignored:" << id;
        return kAudioObjectUnknown;
    }
    return AudioObjectID(value);
}

// Example: the default device is 52 and not virtual. With the engine on 52 the result is 52 at
// once. With the engine on 60, or with no engine speaker, 52 is dropped and the search of the list
// begins.
AudioObjectID YLPPreferredOutputDevices::findPreferredDevice()
{
    QString engineText;
    const AudioObjectID engineSpeaker = engineSpeakerID(&engineText);
    AudioObjectID preferred = kAudioObjectUnknown;
    YLP_GUARD("YLPPreferredOutputDevices::findPreferredDevice", [&] {
        const YLPAudioDevice defaultDevice(CAHALAudioSystemObject().GetDefaultAudioDevice(false, false));
        // A virtual default leaves preferred at kAudioObjectUnknown, since the search is for a
        // real device to play through.
        if (!defaultDevice.IsYLPDevice(true))
            preferred = defaultDevice.GetObjectID();
        qDebug().noquote() << "YLPPreferredOutputDevices::findPreferredDevice: get default audio device id:"
                           << defaultDevice.GetObjectID() << engineText;
        // The default output device is kept only when it is the engine's speaker.
        if (engineSpeaker != preferred)
            preferred = kAudioObjectUnknown;
    });
    if (preferred == kAudioObjectUnknown) {
        qDebug().noquote() << "YLPPreferredOutputDevices::findPreferredDevice: Checking Plist and stored list.";
        YLP_GUARD("YLPPreferredOutputDevices::findPreferredDevice",
                  [&] { preferred = findPreferredDeviceInDerivedList(); });
        qDebug().noquote() << "YLPPreferredOutputDevices::findPreferredDeviceInDerivedList: " << preferred;
    }
    if (preferred == kAudioObjectUnknown && isCurrentOutputDeviceConnected()) {
        qDebug().noquote()
            << "YLPPreferredOutputDevices::findPreferredDevice: Choosing the current output device as the preferred device.";
        // The manager is held only weakly and may have gone since the check. preferred then stays
        // kAudioObjectUnknown and the search by latency follows.
        const std::shared_ptr<YLPAudioDeviceManager> devices = _devices.lock();
        preferred = devices ? devices->outputDevice().GetObjectID() : kAudioObjectUnknown;
    }
    if (preferred == kAudioObjectUnknown) {
        qDebug().noquote() << "YLPPreferredOutputDevices::findPreferredDevice: Choosing an arbitrary device.";
        YLP_GUARD("YLPPreferredOutputDevices::findPreferredDevice", [&] { preferred = findPreferredDeviceByLatency(); });
    }
    return preferred;
}

// The engine's speaker wins if it is connected and usable, even when it is not the default output.
// Only then are the listed UIDs tried. They are matched as UIDs because an AudioObjectID is not
// lasting and may differ after a device is connected again.
AudioObjectID YLPPreferredOutputDevices::findPreferredDeviceInDerivedList()
{
    const std::vector<AudioObjectID> devices = CAHALAudioSystemObject().GetAudioDevices();
    QString engineText;
    const AudioObjectID engineSpeaker = engineSpeakerID(&engineText);
    for (AudioObjectID device : devices) {
        bool usable = false;
        YLP_GUARD("YLPPreferredOutputDevices::findPreferredDeviceInDerivedList",
                  [&] { usable = YLPAudioDevice(device).CanBeOutputDeviceInYLPApp(); });
        if (usable && engineSpeaker == device) {
            qDebug().noquote() << "=== YLPPreferredOutputDevices::findPreferredDeviceInDerivedList with agora active "
                                  "device , agora active device id "
                               << engineText << ",connectedDeviceUID" << device;
            return device;
        }
    }
    for (int position = 0; position < _preferredDeviceUIDs.size(); ++position) {
        const QString& wanted = _preferredDeviceUIDs.at(position);
        // Preferences form the outer loop, so their order decides and not the HAL's: with B, A
        // preferred and A, B connected, B is returned.
        for (size_t index = 0; index < devices.size(); ++index) {
            qDebug().noquote() << "YLPPreferredOutputDevices::findPreferredDeviceInDerivedList, position："
                               << position << index << devices.size();
            // Stays empty when the device may not be an output or a call fails; the test below
            // then passes over it.
            QString uid;
            YLP_GUARD("YLPPreferredOutputDevices::findPreferredDeviceInDerivedList", [&] {
                const YLPAudioDevice device(devices[index]);
                if (device.CanBeOutputDeviceInYLPApp())
                    uid = QString::fromStdString(device.CopyDeviceUID());
            });
            if (!uid.isEmpty() && uid == wanted) {
                qDebug().noquote() << "=== YLPPreferredOutputDevices::findPreferredDeviceInDerivedList: Found preferred "
                                      "device "
                                   << wanted << "at position" << position << ",connectedDeviceUID" << uid;
                return devices[index];
            }
        }
        qDebug().noquote() << "YLPPreferredOutputDevices::findPreferredDeviceInDerivedList: Preferred device not "
                              "connected: "
                           << wanted;
    }
    return kAudioObjectUnknown;
}

bool YLPPreferredOutputDevices::isCurrentOutputDeviceConnected()
{
    const std::shared_ptr<YLPAudioDeviceManager> manager = _devices.lock();
    const AudioObjectID current = manager ? manager->outputDevice().GetObjectID() : kAudioObjectUnknown;
    if (current == kAudioObjectUnknown) {
        qDebug().noquote()
            << "YLPPreferredOutputDevices::isCurrentOutputDeviceConnected: The output device hasn't been set yet.";
        return false;
    }
    const std::vector<AudioObjectID> devices = CAHALAudioSystemObject().GetAudioDevices();
    if (std::find(devices.begin(), devices.end(), current) != devices.end()) {
        qDebug().noquote() << "YLPPreferredOutputDevices::isCurrentOutputDeviceConnected: The output device is connected.";
        return true;
    }
    qDebug().noquote() << "YLPPreferredOutputDevices::isCurrentOutputDeviceConnected: The output device is not connected.";
    return false;
}

// Keeps the best device so far while going through the connected ones. Latencies of 512, 128 and
// 128 give the second device: the comparison is strict, so the first of equals stays.
AudioObjectID YLPPreferredOutputDevices::findPreferredDeviceByLatency()
{
    AudioObjectID best = kAudioObjectUnknown;
    UInt32 lowest = 0xFFFFFFFFu;
    for (AudioObjectID id : CAHALAudioSystemObject().GetAudioDevices()) {
        const YLPAudioDevice device(id);
        if (device.IsYLPDevice(true))
            continue;
        // Never a device that may not be the real output (the null device, hidden devices).
        bool usable = false;
        YLP_GUARD("YLPPreferredOutputDevices::findPreferredDeviceByLatency", "CanBeOutputDeviceInYLPApp",
                  [&] { usable = device.CanBeOutputDeviceInYLPApp(); });
        if (!usable)
            continue;
        // Starts at 0, so a failed read counts as having no output channels, just like an
        // input-only device.
        UInt32 channels = 0;
        YLP_GUARD("YLPPreferredOutputDevices::findPreferredDeviceByLatency", "GetTotalNumberChannels",
                  [&] { channels = device.GetTotalNumberChannels(false); });
        if (channels == 0)
            continue;
        // A failed read leaves latency at 0, which would beat the other devices; this flag tells
        // it from a real latency of 0.
        bool read = false;
        UInt32 latency = 0;
        YLP_GUARD("YLPPreferredOutputDevices::findPreferredDeviceByLatency", "GetLatency", [&] {
            latency = device.GetLatency(false);
            read = true;
        });
        if (read && latency < lowest) {
            best = id;
            lowest = latency;
        }
    }
    return best;
}
