#pragma once
// Chooses the real output device once per recording start: the real-time engine's speaker when
// it is the default output, then the user's preferred output devices (the system's list topped
// up from the stored one), then the device the manager already uses, then the usable output
// device with the lowest latency. Runs on its caller's thread and takes no lock.
#include "YLPUserDefaults.h"
#include "YqAudioHalTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class YLPAudioDeviceManager;

class YLPPreferredOutputDevices
{
public:
    /// The operating system's audio settings: the path of its property list, and that list read.
    static constexpr const char* kSystemAudioSettingsPath =
        "/Library/Preferences/Audio/com.apple.audio.SystemSettings.plist";
    struct SystemAudioSettings
    {
        bool read = false;
        /// The parsed property list (a map) when read.
        QVariant settings;
        /// What was read, and why it could not be, for the log.
        QString data;
        QString error;
    };
    using SystemAudioSettingsReader = std::function<SystemAudioSettings()>;
    /// Tests: the reader of the system's list; null goes back to this platform's, which has no
    /// such list (the choice then starts from the default output device).
    static void setSystemAudioSettingsReader(SystemAudioSettingsReader reader);

    YLPPreferredOutputDevices(std::weak_ptr<YLPAudioDeviceManager> devices, std::shared_ptr<YLPUserDefaults> userDefaults);

    /// The chosen device's id; 0 when no device can be used.
    AudioObjectID findPreferredDevice();

    /// The list built at creation, most preferred first.
    QStringList preferredDeviceUIDs() const { return _preferredDeviceUIDs; }
    /// The system's list (entries with a "uid" text; the virtual instances' places go to the next
    /// stored UIDs), topped up to three from the stored list.
    static QStringList preferredDeviceUIDsFrom(const QVariantList& systemList, const QStringList& storedPreferredDeviceUIDs);

private:
    QStringList readPreferredDevices();
    static QStringList addNextStoredPreferredDevice(int& next, QStringList preferredDeviceUIDs,
                                                    const QStringList& storedPreferredDeviceUIDs);
    void listenForDevicesAddedOrRemoved();
    AudioObjectID findPreferredDeviceInDerivedList();
    bool isCurrentOutputDeviceConnected();
    AudioObjectID findPreferredDeviceByLatency();
    /// The real-time engine's speaker as an audio object id (its text in @p text); 0 when empty
    /// or not a number.
    static AudioObjectID engineSpeakerID(QString* text);

    std::weak_ptr<YLPAudioDeviceManager> _devices;
    std::shared_ptr<YLPUserDefaults> _userDefaults;
    QStringList _preferredDeviceUIDs;
};
