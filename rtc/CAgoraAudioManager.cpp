/*
 * Controls one direction of audio, microphone or speaker as the constructor's flag says, through
 * the Agora engine's device manager. Create must obtain that manager before devices can be listed,
 * chosen or tested; without it the public methods fall back to empty, zero or failure results.
 * Device lists and volume conversion come from RtcDeviceList. The microphone and speaker objects
 * find each other through CAgoraMediaManager, because starting a device test on one side stops the
 * device test on the other. Stopping a device test puts back the devices and volumes that were in
 * use.
 */
#include "CAgoraAudioManager.h"

#include "CAgoraMediaManager.h"
#include "CAgoraMixingManager.h"
#include "CYqYavCore.h"
#include "RtcDeviceList.h"
#include "RtcParameters.h"

#include <QDebug>
#include <QSettings>

#include <cstring>

using namespace agora::rtc;

namespace {
const char* tf(bool v)
{
    return v ? "true" : "false";
}

// The system-audio loopback's virtual device: never listed by id nor chosen.
bool isYavLoop(const QString& name)
{
    return name.contains(QLatin1String("YavLoop"), Qt::CaseInsensitive);
}
} // namespace

CAgoraAudioManager::CAgoraAudioManager(bool bMic, QObject* parent) : QObject(parent), m_bMic(bMic) {}

CAgoraAudioManager::~CAgoraAudioManager()
{
    Close();
}

// Can be called again: the old manager is dropped before the new engine is asked. When the query
// fails the engine pointer stays set, so PlayEffect and StopEffect still work. Success also
// unmutes the device of this direction.
bool CAgoraAudioManager::Create(IRtcEngine* engine)
{
    m_lpDeviceManager.reset();
    m_lpEngine = engine;
    if (!engine)
        return false;
    IAudioDeviceManager* manager = nullptr;
    if (engine->queryInterface(AGORA_IID_AUDIO_DEVICE_MANAGER, reinterpret_cast<void**>(&manager)) != 0 || !manager)
        return false;
    m_lpDeviceManager.reset(manager);
    if (m_bMic)
        manager->setRecordingDeviceMute(false);
    else
        manager->setPlaybackDeviceMute(false);
    return true;
}

// Leaves the test flags alone; a later StopMicTest or StopAudioTest still clears m_bTestingOn
// without a manager.
void CAgoraAudioManager::Close()
{
    m_lpEngine = nullptr;
    m_lpDeviceManager.reset();
}

QList<RtcDeviceEntry> CAgoraAudioManager::entries()
{
    if (!m_lpDeviceManager)
        return {};
    return RtcDeviceList::read(m_bMic ? m_lpDeviceManager->enumerateRecordingDevices()
                                      : m_lpDeviceManager->enumeratePlaybackDevices());
}

QString CAgoraAudioManager::GetCurDeviceID()
{
    if (!m_lpDeviceManager)
        return QString();
    return RtcDeviceList::readId([this](char* id) {
        return m_bMic ? m_lpDeviceManager->getRecordingDevice(id) : m_lpDeviceManager->getPlaybackDevice(id);
    });
}

QString CAgoraAudioManager::GetCurDevice()
{
    if (!m_lpDeviceManager)
        return QString();
    char id[MAX_DEVICE_ID_LENGTH] = {};
    char name[MAX_DEVICE_ID_LENGTH] = {};
    const int code = m_bMic ? m_lpDeviceManager->getRecordingDeviceInfo(id, name)
                            : m_lpDeviceManager->getPlaybackDeviceInfo(id, name);
    if (code != 0)
        return QString();
    // Ends the text inside the buffer even if the engine filled it to the last byte.
    name[MAX_DEVICE_ID_LENGTH - 1] = 0;
    return QString::fromUtf8(name);
}

QStringList CAgoraAudioManager::GetDeviceList()
{
    const QString current = GetCurDeviceID();
    return RtcDeviceList::orderedNames(entries(), current, m_bMic ? "microphone" : "speaker");
}

// Maps device id to name. The current device is held back in the loop and inserted last, so its id
// is in the map even when its entry was skipped or not listed; the name is then empty. With A, B
// and C listed and B current, A and C go in first, then B.
QMap<QString, QString> CAgoraAudioManager::getDevicesMap()
{
    QMap<QString, QString> map;
    const QString current = GetCurDeviceID();
    QString currentName;
    for (const RtcDeviceEntry& entry : entries()) {
        if (entry.readFailed || entry.name.isEmpty() || isYavLoop(entry.name))
            continue;
        if (!entry.id.isEmpty() && entry.id == current)
            currentName = entry.name;
        else
            map.insert(entry.id, entry.name);
    }
    if (!current.isEmpty())
        map.insert(current, currentName);
    return map;
}

// The match is case-sensitive: "default" counts, "Default" does not. Without a match the device in
// use stands in.
QString CAgoraAudioManager::GetDefaultDeviceId()
{
    for (const RtcDeviceEntry& entry : entries()) {
        if (!entry.readFailed && !entry.id.isEmpty() && entry.name.contains(QLatin1String("default")))
            return entry.id;
    }
    return GetCurDeviceID();
}

// Needs the exact name, unlike SetCurDevice; of devices with the same name the first one wins.
QString CAgoraAudioManager::GetDevIdByName(const QString& name)
{
    for (const RtcDeviceEntry& entry : entries()) {
        if (!entry.readFailed && entry.name == name)
            return entry.id;
    }
    return QString();
}

// In the engine's scale, not the caller's. A failed read gives 0 too, so 0 does not prove the
// device is silent.
int CAgoraAudioManager::deviceVolume()
{
    if (!m_lpDeviceManager)
        return 0;
    int volume = 0;
    const int code = m_bMic ? m_lpDeviceManager->getRecordingDeviceVolume(&volume)
                            : m_lpDeviceManager->getPlaybackDeviceVolume(&volume);
    return code == 0 ? volume : 0;
}

int CAgoraAudioManager::setDeviceVolume(int volume)
{
    if (!m_lpDeviceManager)
        return -1;
    return m_bMic ? m_lpDeviceManager->setRecordingDeviceVolume(volume)
                  : m_lpDeviceManager->setPlaybackDeviceVolume(volume);
}

// Carries the volume over: it is read from the old device before the switch and set on the new one
// after it, so a level of 180 stays 180. Callers must have a device manager; both get here only
// from a listed entry, which needs one. The result is that of the switch alone.
int CAgoraAudioManager::selectById(const QString& id)
{
    char buffer[MAX_DEVICE_ID_LENGTH] = {};
    const QByteArray utf8 = id.toUtf8();
    // Copies at most one byte less than the buffer holds, so the zero at the end survives a long
    // id.
    std::memcpy(buffer, utf8.constData(), std::min<size_t>(utf8.size(), MAX_DEVICE_ID_LENGTH - 1));
    const int volume = deviceVolume();
    const int code = m_bMic ? m_lpDeviceManager->setRecordingDevice(buffer) : m_lpDeviceManager->setPlaybackDevice(buffer);
    setDeviceVolume(volume);
    return code;
}

// Accepts a prefix either way: "Headset" finds "Headset (USB)" and the reverse. The first match in
// the engine's order is taken, and the choice is not stored in the settings.
bool CAgoraAudioManager::SetCurDevice(const QString& name)
{
    if (name.isEmpty())
        return false;
    qInfo().noquote() << "***Agora SetCurDevice,bMic:" << tf(m_bMic) << " name:" << name;
    const QList<RtcDeviceEntry> list = entries();
    if (list.isEmpty())
        return false;
    for (const RtcDeviceEntry& entry : list) {
        if (entry.readFailed) {
            qInfo().noquote() << "***Agora SetCurDevice: getDevice failed";
            continue;
        }
        // An empty name must be skipped, since every string starts with the empty one and it would
        // match any request.
        if (entry.name.isEmpty() || entry.id.isEmpty())
            continue;
        if (entry.name.startsWith(name) || name.startsWith(entry.name))
            return selectById(entry.id) == 0;
    }
    return false;
}

bool CAgoraAudioManager::SetCurDeviceWithId(const QString& id)
{
    if (id.isEmpty())
        return false;
    qInfo().noquote() << "***Agora SetCurDeviceWithId,bMic:" << tf(m_bMic) << " id:" << id;
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    for (const RtcDeviceEntry& entry : entries()) {
        if (entry.readFailed) {
            qInfo().noquote() << "***Agora SetCurDevice: getDevice failed";
            continue;
        }
        if (entry.name.isEmpty() || entry.id.isEmpty() || entry.id != id)
            continue;
        if (isYavLoop(entry.name))
            continue;
        if (selectById(entry.id) != 0)
            return false;
        // Stored only after the engine has accepted the device, under a separate key for each
        // direction.
        settings.setValue(m_bMic ? QStringLiteral("device/audioindevice") : QStringLiteral("device/audiooutdevice"), id);
        return true;
    }
    return false;
}

// Works on the device's own volume for both directions, whereas SetVolume sends a speaker's level
// to the mixing manager.
void CAgoraAudioManager::SetSystemVolume(int volume)
{
    const int code = setDeviceVolume(RtcDeviceList::toEngineVolume(volume));
    qInfo().noquote() << "SetSystemVolume() m_bMic nVolume nRes" << tf(m_bMic) << volume << code;
}

int CAgoraAudioManager::GetSystemVolume()
{
    const int volume = RtcDeviceList::fromEngineVolume(deviceVolume());
    qInfo().noquote() << "GetSystemVolume() m_bMic  nVolume" << tf(m_bMic) << volume;
    return volume;
}

// For the microphone this is the device volume. For the speaker it is the playback signal volume,
// and the device volume follows only while a test is on; the result speaks for the device volume
// alone.
bool CAgoraAudioManager::SetVolume(int volume)
{
    qInfo().noquote() << "CAgoraAudioManager SetVolume() m_bMic  nVolume" << tf(m_bMic) << volume;
    if (!m_lpDeviceManager)
        return false;
    const int engineVolume = RtcDeviceList::toEngineVolume(volume);
    if (m_bMic)
        return m_lpDeviceManager->setRecordingDeviceVolume(engineVolume) == 0;
    if (CAgoraMixingManager* mixing = CAgoraMediaManager::instance()->mixingManager())
        mixing->SetPlaybackSignalVolume(engineVolume);
    if (m_bTestingOn)
        return m_lpDeviceManager->setPlaybackDeviceVolume(engineVolume) == 0;
    return false;
}

// Reads from the same place SetVolume writes to: the device for the microphone, the mixing manager
// for the speaker. Without a mixing manager the speaker's engine volume counts as 0.
int CAgoraAudioManager::GetVolume()
{
    if (!m_lpDeviceManager)
        return 0;
    int engineVolume = 0;
    if (m_bMic) {
        engineVolume = deviceVolume();
    } else if (CAgoraMixingManager* mixing = CAgoraMediaManager::instance()->mixingManager()) {
        engineVolume = mixing->GetPlaybackSignalVolume();
    }
    const int volume = RtcDeviceList::fromEngineVolume(engineVolume);
    qInfo().noquote() << "CAgoraAudioManager GetVolume() m_bMic  nVolume" << tf(m_bMic) << volume;
    return volume;
}

// Mutes the device only for the microphone; for the speaker it just remembers the flag.
// SetSystemMute reaches the device in both directions and leaves m_bMute as it is.
bool CAgoraAudioManager::SetMute(bool mute)
{
    qInfo().noquote() << "CAgoraAudioManager SetMute() m_bMic  bMute" << tf(m_bMic) << tf(mute);
    m_bMute = mute;
    if (m_bMic && m_lpDeviceManager)
        m_lpDeviceManager->setRecordingDeviceMute(mute);
    return true;
}

void CAgoraAudioManager::SetSystemMute(bool mute)
{
    if (m_lpDeviceManager) {
        if (m_bMic)
            m_lpDeviceManager->setRecordingDeviceMute(mute);
        else
            m_lpDeviceManager->setPlaybackDeviceMute(mute);
    }
    qInfo().noquote() << "SetSystemMute bMic Mute :" << tf(m_bMic) << " bMute:" << tf(mute);
}

// A failed query counts as not muted.
bool CAgoraAudioManager::IsSystemMute()
{
    bool mute = false;
    if (m_lpDeviceManager) {
        const int code = m_bMic ? m_lpDeviceManager->getRecordingDeviceMute(&mute)
                                : m_lpDeviceManager->getPlaybackDeviceMute(&mute);
        if (code != 0)
            mute = false;
    }
    qInfo().noquote() << "Is System Mute bMic:" << tf(m_bMic) << " bMute:" << tf(mute);
    return mute;
}

// Takes both directions whatever m_bMic says: index 0 is playback, index 1 recording, for the ids
// and the volumes alike. The device manager must exist; the callers check it first.
void CAgoraAudioManager::saveDevicesAndVolumes(int volumes[2])
{
    std::memset(m_szSavedDeviceIds, 0, sizeof m_szSavedDeviceIds);
    m_lpDeviceManager->getPlaybackDevice(m_szSavedDeviceIds[0]);
    m_lpDeviceManager->getRecordingDevice(m_szSavedDeviceIds[1]);
    m_szSavedDeviceIds[0][MAX_DEVICE_ID_LENGTH - 1] = 0;
    m_szSavedDeviceIds[1][MAX_DEVICE_ID_LENGTH - 1] = 0;
    volumes[0] = volumes[1] = 0;
    m_lpDeviceManager->getPlaybackDeviceVolume(&volumes[0]);
    m_lpDeviceManager->getRecordingDeviceVolume(&volumes[1]);
}

// Devices go back before volumes, because a volume applies to the device selected at that moment.
void CAgoraAudioManager::restoreDevicesAndVolumes(const int volumes[2])
{
    m_lpDeviceManager->setPlaybackDevice(m_szSavedDeviceIds[0]);
    m_lpDeviceManager->setRecordingDevice(m_szSavedDeviceIds[1]);
    m_lpDeviceManager->setPlaybackDeviceVolume(volumes[0]);
    m_lpDeviceManager->setRecordingDeviceVolume(volumes[1]);
}

int CAgoraAudioManager::StartAudioTest(const QString& file)
{
    qInfo().noquote() << "CAgoraAudioManager StartAudioTest() m_bTestingOn" << tf(m_bTestingOn) << file;
    CAgoraMediaManager* manager = CAgoraMediaManager::instance();
    // In a channel the file is played as an engine effect instead of a device test. This comes
    // before the other checks, so it needs no device manager and may be repeated while a test is
    // on.
    if (manager->isInChannel()) {
        m_bTestingOn = true;
        m_bPlayingEffect = true;
        PlayEffect(file);
        return 0;
    }
    if (m_bTestingOn || !m_lpDeviceManager)
        return -1;
    m_bTestingOn = true;
    m_bPlayingEffect = false;
    m_bMicTestWasOn = false;
    if (CAgoraAudioManager* mic = manager->microphoneManager(); mic && mic != this) {
        // Read before StopMicTest, which clears the flag; StopAudioTest uses the remembered value
        // to start the microphone test again.
        m_bMicTestWasOn = mic->m_bTestingOn;
        mic->StopMicTest();
    }
    // The level is read before the test and applied again after it starts. As m_bTestingOn is
    // already true, SetVolume now sets the speaker's device volume as well as the signal volume.
    const int volume = GetVolume();
    const int code = m_lpDeviceManager->startPlaybackDeviceTest(file.toUtf8().constData());
    SetVolume(volume);
    return code;
}

int CAgoraAudioManager::StopAudioTest(bool restartMicTest)
{
    qInfo().noquote() << "CAgoraAudioManager StopAudioTest() m_bTestingOn" << tf(m_bTestingOn);
    if (!m_bTestingOn) {
        m_bTestingOn = false;
        return -1;
    }
    // Decided by how the test was started, not by whether a channel is still joined.
    if (m_bPlayingEffect) {
        m_bTestingOn = false;
        m_bPlayingEffect = false;
        StopEffect();
        return 0;
    }
    if (!m_lpDeviceManager) {
        m_bTestingOn = false;
        return -1;
    }
    m_bTestingOn = false;
    int volumes[2];
    saveDevicesAndVolumes(volumes);
    const int code = m_lpDeviceManager->stopPlaybackDeviceTest();
    restoreDevicesAndVolumes(volumes);
    CAgoraAudioManager* mic = CAgoraMediaManager::instance()->microphoneManager();
    // StartMicTest passes false for restartMicTest, as it is already starting the microphone test
    // itself.
    if (restartMicTest && m_bMicTestWasOn && mic && mic != this) {
        m_bMicTestWasOn = false;
        mic->StartMicTest();
    }
    return code;
}

int CAgoraAudioManager::StartMicTest()
{
    qInfo().noquote() << "CAgoraAudioManager StartMicTest() m_bTestingOn" << tf(m_bTestingOn);
    if (m_bTestingOn || !m_lpDeviceManager)
        return -1;
    m_bTestingOn = true;
    CAgoraAudioManager* speaker = CAgoraMediaManager::instance()->speakerManager();
    // A file playing as an effect uses no device test, so it is left running.
    if (speaker && speaker != this && !speaker->m_bPlayingEffect)
        speaker->StopAudioTest(false);
    const int volume = GetVolume();
    const int code = m_lpDeviceManager->startRecordingDeviceTest(50);
    SetVolume(volume);
    return code;
}

int CAgoraAudioManager::StopMicTest()
{
    qInfo().noquote() << "CAgoraAudioManager StopMicTest() m_bTestingOn" << tf(m_bTestingOn);
    // The flag is cleared even when the manager is gone, so a new test can start after the next
    // Create.
    if (!m_bTestingOn || !m_lpDeviceManager) {
        m_bTestingOn = false;
        return -1;
    }
    m_bTestingOn = false;
    int volumes[2];
    saveDevicesAndVolumes(volumes);
    const int code = m_lpDeviceManager->stopRecordingDeviceTest();
    restoreDevicesAndVolumes(volumes);
    return code;
}

// Needs only the engine, not the device manager. Without an engine it does nothing, and
// StartAudioTest still returns 0.
void CAgoraAudioManager::PlayEffect(const QString& file)
{
    if (!m_lpEngine)
        return;
    const QByteArray json = RtcParameters::playEffectText(0, file, -1, false);
    RtcParameters::setObject(m_lpEngine, "che.audio.game_play_effect", json);
}

void CAgoraAudioManager::StopEffect()
{
    if (m_lpEngine)
        RtcParameters::setInt(m_lpEngine, "che.audio.game_stop_effect", 0);
}
