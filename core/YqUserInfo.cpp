/*
 * Copies participant records between the full and the short form and from one full record to
 * another. Full copies and moves share copyFrom, which leaves two fields out, and a move then adds
 * those two; conversions share copySharedFields. QObject state such as the parent, object name and
 * connections is not carried along.
 */
#include "YqUserInfo.h"

#include <utility>

namespace {

// The six fields the full and the short user record share.
template <typename To, typename From>
void copySharedFields(To& to, const From& from)
{
    // Works by member name alone, so one body serves both directions; the other fields of a full
    // record keep their values when a short one is assigned.
    to.onTableOrWall = from.onTableOrWall;
    to.lianMai = from.lianMai;
    to.robot = from.robot;
    to.userId = from.userId;
    to.name = from.name;
    to.avatar = from.avatar;
}

} // namespace

YqSimpleUserInfo& YqSimpleUserInfo::operator=(const YqUserInfo& other)
{
    copySharedFields(*this, other);
    return *this;
}

YqUserInfo::YqUserInfo() = default;

YqUserInfo::YqUserInfo(const YqUserInfo& other)
    : QObject()
{
    // Starts from the defaults, so ua and occupyStatus are empty in the new object.
    copyFrom(other);
}

YqUserInfo::YqUserInfo(YqUserInfo&& other) noexcept
    : QObject()
{
    *this = std::move(other);
}

YqUserInfo::~YqUserInfo() = default;

YqUserInfo& YqUserInfo::operator=(const YqUserInfo& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

YqUserInfo& YqUserInfo::operator=(YqUserInfo&& other) noexcept
{
    if (this != &other) {
        // These fields are copied, so the source keeps them; only the two strings below are moved
        // out of it.
        copyFrom(other);
        ua = std::move(other.ua);
        occupyStatus = std::move(other.occupyStatus);
    }
    return *this;
}

YqUserInfo& YqUserInfo::operator=(const YqSimpleUserInfo& other)
{
    copySharedFields(*this, other);
    return *this;
}

bool YqUserInfo::operator==(const YqUserInfo& other) const
{
    return userId == other.userId;
}

// Every field but `ua` and `occupyStatus`: those stay as the target had them.
void YqUserInfo::copyFrom(const YqUserInfo& other)
{
    // A new field of the class must be added here by hand, or copies silently lose it.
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
