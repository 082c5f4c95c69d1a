#pragma once
// The engine's audio device manager for one direction: the microphone instance works on the
// recording device, the speaker instance on the playback device. Volumes are 0..100 here and
// 0..255 at the engine. Called on the GUI thread only (the media manager's thread).
#include "IAgoraRtcEngine.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CAgoraAudioManager : public QObject
{
    Q_OBJECT
public:
    explicit CAgoraAudioManager(bool bMic, QObject* parent = nullptr);
    ~CAgoraAudioManager() override;

    bool Create(agora::rtc::IRtcEngine* engine);
    void Close();

    QString GetCurDeviceID();
    QString GetCurDevice();
    QStringList GetDeviceList();
    QMap<QString, QString> getDevicesMap();
    QString GetDefaultDeviceId();
    QString GetDevIdByName(const QString& name);
    bool SetCurDevice(const QString& name);
    bool SetCurDeviceWithId(const QString& id);

    int GetVolume();
    bool SetVolume(int volume);
    int GetSystemVolume();
    void SetSystemVolume(int volume);
    bool SetMute(bool mute);
    bool IsMute() const { return m_bMute; }
    void SetSystemMute(bool mute);
    bool IsSystemMute();

    int StartAudioTest(const QString& file);
    int StopAudioTest(bool restartMicTest);
    int StartMicTest();
    int StopMicTest();
    void PlayEffect(const QString& file);
    void StopEffect();

    // The device volume at the engine's scale (0..255), for putting a found value back exactly.
    int GetEngineVolume() { return deviceVolume(); }
    void SetEngineVolume(int volume) { setDeviceVolume(volume); }

    bool isMic() const { return m_bMic; }
    bool isTesting() const { return m_bTestingOn; }

private:
    struct Release {
        void operator()(agora::rtc::IAudioDeviceManager* manager) const { manager->release(); }
    };
    QList<struct RtcDeviceEntry> entries();
    int deviceVolume();         // 0..255, 0 when it cannot be read
    int setDeviceVolume(int v); // 0..255
    int selectById(const QString& id);
    void saveDevicesAndVolumes(int volumes[2]);
    void restoreDevicesAndVolumes(const int volumes[2]);

    bool m_bTestingOn = false;
    std::unique_ptr<agora::rtc::IAudioDeviceManager, Release> m_lpDeviceManager;
    const bool m_bMic;
    char m_szSavedDeviceIds[2][agora::rtc::MAX_DEVICE_ID_LENGTH] = {}; // playback, recording
    bool m_bMicTestWasOn = false;
    agora::rtc::IRtcEngine* m_lpEngine = nullptr; // not owned
    bool m_bPlayingEffect = false;
    bool m_bMute = false;
};
