#include "YqUserInfo.h"

YqSimpleUserInfo& YqSimpleUserInfo::operator=(const YqUserInfo& other)
{
    onTableOrWall = other.onTableOrWall;
    lianMai = other.lianMai;
    robot = other.robot;
    userId = other.userId;
    name = other.name;
    avatar = other.avatar;
    return *this;
}

YqUserInfo::YqUserInfo() = default;

YqUserInfo::YqUserInfo(const YqUserInfo& other)
    : QObject()
{
    copyFrom(other);
}

YqUserInfo::~YqUserInfo() = default;

YqUserInfo& YqUserInfo::operator=(const YqUserInfo& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

YqUserInfo& YqUserInfo::operator=(const YqSimpleUserInfo& other)
{
    onTableOrWall = other.onTableOrWall;
    lianMai = other.lianMai;
    robot = other.robot;
    userId = other.userId;
    name = other.name;
    avatar = other.avatar;
    return *this;
}

bool YqUserInfo::operator==(const YqUserInfo& other) const
{
    return userId == other.userId;
}

// Every field but `ua` and `occupyStatus`: those stay as the target had them.
void YqUserInfo::copyFrom(const YqUserInfo& other)
{
    online = other.online;
    onMic = other.onMic;
    onVideo = other.onVideo;
    onChat = other.onChat;
    onTableOrWall = other.onTableOrWall;
    lianMai = other.lianMai;
    handsUp = other.handsUp;
    robot = other.robot;
    coinCount = other.coinCount;
    thumbUpCount = other.thumbUpCount;
    groupSeq = other.groupSeq;
    positionX = other.positionX;
    positionY = other.positionY;
    teacherRealmGroupSeq = other.teacherRealmGroupSeq;
    tutorRealmGroupSeq = other.tutorRealmGroupSeq;
    scaleLeft = other.scaleLeft;
    scaleTop = other.scaleTop;
    scaleWidth = other.scaleWidth;
    scaleHeight = other.scaleHeight;
    audioDeviceOk = other.audioDeviceOk;
    videoDeviceOk = other.videoDeviceOk;
    networkOk = other.networkOk;
    positionKind = other.positionKind;
    userId = other.userId;
    name = other.name;
    role = other.role;
    roleName = other.roleName;
    avatar = other.avatar;
    groupName = other.groupName;
    rawInfo = other.rawInfo;
    tutorId = other.tutorId;
    sessionId = other.sessionId;
    teacherRealmGroupName = other.teacherRealmGroupName;
    tutorRealmGroupName = other.tutorRealmGroupName;
    aiVideoTime = other.aiVideoTime;
    aiVideoUrl = other.aiVideoUrl;
}
