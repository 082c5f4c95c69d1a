#pragma once
// Shared by the device-check tests: the own user (id 123) sits in a class over the given window,
// joined to the channel as an audience member whose own video is off, as a student who does not
// broadcast is. Leaving the scope leaves the class and removes the program's hooks again.
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "DeviceCheckSetup.h"
#include "Uifeatures.h"

#include <QtTest>

class InClass
{
public:
    InClass(QWidget* classroom, bool newDeviceCheck, const QString& appId)
    {
        DeviceCheckSetup::install();
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.serverAppConfig.useNewDeviceDetection = newDeviceCheck;
        core->loginInfo.selfInfo.userId = QStringLiteral("123");
        core->classroomWindow = classroom;
        CYqAgoraControl* engine = CYqAgoraControl::instance();
        engine->initAgoraSDK(appId, false);
        RtcRoomInfo room;
        room.roomId = 3;
        room.uid = 123;
        room.appId = appId;
        room.token = QStringLiteral("token");
        engine->joinChannel(room);
    }
    ~InClass()
    {
        CYqYavCore* core = CYqYavCore::instance();
        CYqAgoraControl::instance()->leaveChannel();
        core->classroomWindow = nullptr;
        core->loginInfo.selfInfo.userId.clear();
        core->appConfig.serverAppConfig.useNewDeviceDetection = false;
        UifeaturesHooks::instance() = UifeaturesHooks();
    }
    InClass(const InClass&) = delete;
    InClass& operator=(const InClass&) = delete;

    // In the channel, not broadcasting, the own preview off.
    static bool seated(int timeoutMs)
    {
        CYqAgoraControl* engine = CYqAgoraControl::instance();
        return QTest::qWaitFor([engine] { return engine->isInChannel(); }, timeoutMs) && !engine->isBroadCastRole()
               && !engine->isPreviewSelf();
    }
};
