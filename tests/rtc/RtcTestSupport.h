#pragma once
// Shared set-up of the real-time library's tests: the stand-in engine, the core's role and
// lesson, and the user's settings files back to a known state.
#include "CAgoraMediaManager.h"
#include "CYqYavCore.h"
#include "RtcStandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace RtcTest {

enum class Role { Teacher, Student };

inline void setRole(Role role)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role.clear();
    core->loginInfo.role = role == Role::Teacher ? QStringLiteral("TEACHER") : QStringLiteral("STUDENT");
}

inline void writeDefaultAppId(const QString& id)
{
    const QString path = CYqYavCore::instance()->getLocalSettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("rtc/default_app_id"), id);
}

// No engine, a fresh stand-in, a teacher outside any lesson, no saved settings.
inline void reset(Role role = Role::Teacher)
{
    CAgoraMediaManager* manager = CAgoraMediaManager::instance();
    manager->quit(true);
    manager->setInChannel(false);
    RtcStandIn::reset();
    CYqYavCore* core = CYqYavCore::instance();
    setRole(role);
    core->appConfig.startTime = QStringLiteral("20240102_030405");
    core->appConfig.mirrorEnabled = true;
    core->courseInfo.playType = 0;
    core->courseInfo.flexibleRoom = false;
    core->courseInfo.rtcRoomInfo = RtcRoomInfo();
    core->currentMicrophone.clear();
    core->currentSpeaker.clear();
    core->virtualBackgroundOn = false;
    QFile::remove(core->getUserInfoFilePath());
    QFile::remove(core->getLocalSettingsFilePath());
}

inline RtcRoomInfo room(int roomId, int uid, const QString& token)
{
    RtcRoomInfo info;
    info.roomId = roomId;
    info.uid = uid;
    info.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
    info.token = token;
    return info;
}

inline QString userSetting(const QString& key)
{
    return QSettings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat).value(key).toString();
}

inline void setUserSetting(const QString& key, const QVariant& value)
{
    const QString path = CYqYavCore::instance()->getUserInfoFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings(path, QSettings::IniFormat).setValue(key, value);
}

// The calls recorded from `first` on.
inline QStringList callsSince(int first)
{
    return RtcStandIn::calls().mid(first);
}

} // namespace RtcTest
