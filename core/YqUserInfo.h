#pragma once

#include "yqyavcore_global.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

class YqUserInfo;

// The short user record of a few room-socket payloads.
struct YQYAVCORE_EXPORT YqSimpleUserInfo {
    bool onTableOrWall = false;
    bool lianMai = false;
    bool robot = false;
    QString userId;
    QString name;
    QString avatar;

    YqSimpleUserInfo& operator=(const YqUserInfo& other);
};

// One participant. Used as a value: copies are new parentless objects. Copying keeps the target's
// own `ua` and `occupyStatus`; a move carries every field. Equality compares `userId` only, so
// list searches match by id.
class YQYAVCORE_EXPORT YqUserInfo : public QObject
{
    Q_OBJECT
public:
    YqUserInfo();
    YqUserInfo(const YqUserInfo& other);
    YqUserInfo(YqUserInfo&& other) noexcept;
    ~YqUserInfo() override;
    YqUserInfo& operator=(const YqUserInfo& other);
    YqUserInfo& operator=(YqUserInfo&& other) noexcept;
    YqUserInfo& operator=(const YqSimpleUserInfo& other);
    bool operator==(const YqUserInfo& other) const;
    bool operator!=(const YqUserInfo& other) const { return !(*this == other); }
    // The two fields a copy leaves out, from a record the room has just reported.
    void takeClientKind(const YqUserInfo& reported)
    {
        ua = reported.ua;
        occupyStatus = reported.occupyStatus;
    }

    bool online = false;
    bool onMic = true;
    bool onVideo = true;
    bool onChat = false;
    bool onTableOrWall = false;
    bool lianMai = false;
    bool handsUp = false;
    bool robot = false;
    int coinCount = 0;
    int thumbUpCount = 0;
    int groupSeq = 0;
    int positionX = 0;
    int positionY = 0;
    int teacherRealmGroupSeq = 0;
    int tutorRealmGroupSeq = 0;
    float scaleLeft = 0;
    float scaleTop = 0;
    float scaleWidth = 0;
    float scaleHeight = 0;
    bool audioDeviceOk = true;
    bool videoDeviceOk = true;
    bool networkOk = true;
    QString positionKind;
    QString userId;
    QString name;
    QString role;
    QString roleName;
    QString avatar;
    QString groupName;
    QString rawInfo;
    QString tutorId;
    QString sessionId;
    QString teacherRealmGroupName;
    QString tutorRealmGroupName;
    QString ua;
    QString occupyStatus;
    qint64 aiVideoTime = 0;
    QString aiVideoUrl;

private:
    void copyFrom(const YqUserInfo& other);
};

Q_DECLARE_METATYPE(YqUserInfo)
Q_DECLARE_METATYPE(QList<YqUserInfo>)
