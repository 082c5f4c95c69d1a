#pragma once
// Records of the video PK, as the video PK channel reports them with sigSignalResponse: the PK's
// identity, state and times, the members of its two sides, and, as plain heap values, the coin
// map (QMap<QString, int>, user id to total coins; codes 232 and 233) and the result page's
// close flag (bool; codes 230 and 231).
#include <QList>
#include <QString>

#include <optional>

// One member of a side; copied into the side lists.
struct PKUserExtraInfo {
    QString userId;
    QString name;
    QString avatar;
    bool online = false;
    bool onMic = false;
    bool onVideo = false;
    int seat = 0;
    qint64 joinTime = 0;
    int thumbUp = 0;
    int coinCount = 0;
    int incPrismCoin = 0;
    int incThumbUp = 0;
    int initCoinCount = 0;
    int initThumbUpCount = 0;
};

// The members of both sides (codes 218 to 221, 223 and 224).
struct PKUsersInfo {
    int pkId = -1;
    QList<PKUserExtraInfo> leftUsers;
    QList<PKUserExtraInfo> rightUsers;
    QString failTips; // shown to a teacher when not empty
};

// The PK's identity, state and times (codes 216, 217, 222 and 225 to 229). The state is the
// server's ("READY", "BEGIN", "CLOSE"); uiState is the result page's ("UI_OPEN").
struct PKBasicInfo {
    QString state;
    QString uiState;
    QString leftGroupName;
    QString rightGroupName;
    qint64 beginTime = 0; // server clock, milliseconds
    qint64 endTime = 0;
    int pkId = -1;
    int vsCount = 0;
    // The two sides' members, held by the record; empty unless the message carried a
    // "leftUsers" or "rightUsers" array.
    std::optional<PKUsersInfo> users;
};
