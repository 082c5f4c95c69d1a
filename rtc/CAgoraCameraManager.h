#pragma once
// The engine's video device manager: camera list, selection (the chosen name is saved per
// user), the local camera stream switch and the camera test. GUI thread only.
#include "IAgoraRtcEngine.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class CAgoraCameraManager
{
public:
    CAgoraCameraManager();
    ~CAgoraCameraManager();
    CAgoraCameraManager(const CAgoraCameraManager&) = delete;
    CAgoraCameraManager& operator=(const CAgoraCameraManager&) = delete;

    bool Create(agora::rtc::IRtcEngine* engine);
    void Close();
    void InitDevice();
    QString GetCurDeviceID();
    QString GetCurDeviceName();
    QStringList GetDeviceList();
    QMap<QString, QString> getDevicesMap();
    bool SetCurDevice(QString name);
    bool SetCurDeviceWithId(const QString& id);
    bool SetMute(bool mute);
    bool IsMute() const { return m_bMute; }
    int StartCameraTest(void* view);
    int StopCameraTest();
    bool isTesting() const { return m_bTestingOn; }

private:
    struct Release {
        void operator()(agora::rtc::IVideoDeviceManager* manager) const { manager->release(); }
    };
    QList<struct RtcDeviceEntry> entries();
    bool select(const QString& wanted, bool byId);

    std::unique_ptr<agora::rtc::IVideoDeviceManager, Release> m_lpDeviceManager;
    agora::rtc::IRtcEngine* m_lpEngine = nullptr; // not owned
    bool m_bTestingOn = false;
    bool m_bMute = false;
};
