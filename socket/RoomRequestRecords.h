#pragma once
// Payload records of the seat, real-time voice, chat-ban list and ranking results. Each one is allocated by
// the handler that emits it; the one receiver of its code takes ownership and deletes it.
#include "SocketEventRecords.h"
#include "SocketPayload.h"

#include <QList>
#include <QtAlgorithms>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The seat-change record of the broadcast events serves the seat acknowledgements (44 to 52).
using SeatChangeInfo = TableWallInfo;

// Code 95: the answer to opening real-time voice.
struct OpenRTVoiceInfo {
    int groupSeq = 0;
    QStringList appletUserIds;
};

// One entry of the chat-ban list of code 172.
struct StudentProhibitChatInfo {
    QString tutorId;
    QString userId;
};

struct StudentStatise {
    QString name;
    bool online = false;
    QString signOnState;
    int praiseCount = 0;
    int coinCount = 0;
    int examSubmitCount = 0;
    int examCorrectCount = 0;
    QString version;
    bool shouldUpgradeVersion = false;
    QString ua;
};

struct TutorInfo {
    QString userId;
    QString name;
    QString avatar;
};

// One roll-call page; travels by value in sigGetMusterRosterDetail.
struct MusterRosterInfo {
    int stuCount = 0;
    int onlineStuCount = 0;
    int signOnCount = 0;
    int examCount = 0;
    int totalPage = 0;
    QList<TutorInfo> tutors;
    QList<StudentStatise> studentStatises;
};
Q_DECLARE_METATYPE(MusterRosterInfo)

// One ranking entry, of a user or (group list) of a group.
struct RankUserInfo {
    QString userId;
    QString userName;
    QString userAvatar;
    int coinCount = 0;
    int praisedCount = 0;
    int rankNo = 0;
    int number = 0;
    bool onRank = true;
};

// Code 159: the own entry first, then the list.
struct RankInfo : RankUserInfo {
    int rankUsersCount = 0;
    QList<RankUserInfo> rankUsers;
};

// Code 27: one lecturer of the group view.
struct LecturerInfo {
    QString userId;
    QString username;
    QString role;
    int onlineStuCount = 0;
    int stuCount = 0;
};

struct pkGroupInfo {
    QString groupName;
    int groupSeq = 0;
    int coinCount = 0;
    int praisedCount = 0;
    int rankNo = 0;
    int number = 0;
    bool isMine = false;
};

struct userGroupInfo {
    QString userId;
    QString userName;
    QString userAvatar;
    int coinCount = 0;
    int praisedCount = 0;
    int selfRankNo = 0;
};

// Code 247: the after-class team ranking; its receiver deletes the record and both lists.
struct rankData {
    QList<pkGroupInfo>* groupList = nullptr;
    QList<userGroupInfo>* userList = nullptr;
};

// A lecturer list and a team ranking that nobody takes are freed with what they own.
template <>
struct SocketPayloadTraits<QList<LecturerInfo*>> {
    static void destroy(QList<LecturerInfo*>* list)
    {
        qDeleteAll(*list);
        delete list;
    }
};

template <>
struct SocketPayloadTraits<rankData> {
    static void destroy(rankData* record)
    {
        delete record->groupList;
        delete record->userList;
        delete record;
    }
};
