#pragma once
// Payload records of the room server's broadcast events. Each travels on the heap with one
// sigSignalResponse emission; the one receiver that handles the code deletes it (a payload that no
// receiver is connected for is freed by the facade). Lists travel as heap-allocated QLists of
// records held by value.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Where a seat window sits: pixels in the sending window, scales relative to the courseware area.
struct UserOnWallPos {
    int x = 0;
    int y = 0;
    float scaleLeft = 0;
    float scaleTop = 0;
    float scaleWidth = 0;
    float scaleHeight = 0;
};

// Codes 45, 47, 49, 51 and 53: users put on or taken off the table or the wall, or moved.
struct TableWallInfo {
    int groupSeq = 0;
    QStringList onUsers;
    QStringList offUsers;
    QStringList appletUsers;
    QList<UserOnWallPos> positions; // in step with onUsers where both are filled
};

// One praised user of a praise event.
struct PraiseUserInfo {
    QString userId;
    QString name;
    QString avatar;
    QString clazz;
    int groupSeq = 0;
    bool groupPraise = false;
};

// Code 93.
struct PraiseInfo {
    QString type;
    QString praiseType;
    QString supplyRole;
    QString supplyRoleName;
    qint64 ts = 0;
    int seq = 0;
    double posX = 0;
    double posY = 0;
    bool groupPraise = false;
    QString moveType;
    QList<PraiseUserInfo> praiseInfos;
};

// Code 55: a microphone or camera turned on or off for some users.
struct MediaControlInfo {
    bool off = false;
    int mediaType = 0; // YqGlobal::MediaType: 2 microphone, 1 camera
    int mediaKind = 0; // the device again, for the subscription of the receiver
    int groupSeq = 0;
    QString role;
    QStringList userIds;
};

// Codes 57 and 59.
struct HandsCountInfo {
    int handsSum = 0;
    int handsUpCount = 0;
    QStringList userIds;
};

// One courseware media item on the board: codes 99 to 104 and the media requests.
struct MediaInfo {
    QString mediaId;
    QString mediaUrl;
    QString mediaName;
    double left = 0; // percent of the classroom area
    double top = 0;
    double width = 0;
    double height = 0;
    bool fullScreen = false;
    bool paused = true;
    qint64 mediaProgress = 0;       // seconds
    qint64 mediaProgressMillis = 0; // milliseconds
    int mediaKind = 0;              // 0 from the URL, 2 video, otherwise audio; never on the wire
};

// One user's recorded video in an imitation-live lesson: code 182, elements of codes 180 and 181.
struct LiveMediaInfo {
    QString userId;
    QString role;
    QString liveVideoUrl;
    int liveProgress = 0;
};

// Codes 162, 164 and 166.
struct FlexibleBlackboardPage {
    int seq = 0;
    int pageNum = 0;
};

// One chat-ban change: codes 174 to 177.
struct ProhibitChatInfo {
    bool isAll = false;      // the whole room, else one user
    QString offChatRoleType; // whole room only
    QString sourceUserName;  // whole room only
    QString userId;          // one user only
};

// One ranked group of an answer ranking.
struct GroupAnswerRankInfo {
    bool isMyGroup = false; // left for the receiver
    int coinCount = 0;
    int rankNo = 0;
    int percent = 0; // at most 100
    int groupSeq = 0;
    QString extraText;
    QString groupName;
};

// One member of the own group in an answer ranking.
struct UserAnswerRankInfo {
    bool isSelf = false;
    int coinCount = 0;
    QString userId;
    QString userName;
    QString userAvatar;
};

// Codes 212 and 213.
struct AnswerRankInfo {
    bool myGroupFullCoinAcquired = false;
    int rankGroupsCount = 0;
    int groupsCount = 0;
    QString questionId;
    QList<GroupAnswerRankInfo> rankGroups;
    QList<UserAnswerRankInfo> myUserGroupRanks;
};
