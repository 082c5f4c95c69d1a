#pragma once
// Records in which the red packets channel hands red-packet data to the client. Integers are
// 32-bit unless marked; sequence numbers and times are 64-bit end to end.
#include "YqUserInfo.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One subject a class-wide red packet can be aimed at ("WHOLE", "EXAM_RECENT_CORRECT", ...).
// Also travels by value through the client's queued signals: a registered meta type.
struct RedPacketsSubject {
    QString subject;
    QString subjectName; // the client's display label; the channel leaves it empty
    int userCount = 0;   // students the subject covers now
};

// One red packet of the lesson (a row of code 80's list); also the payload of codes 85 and 88,
// which carry the new packet's whole sequence number and send time.
struct RedPacketsInfo {
    qint64 seq = 0;
    qint64 ts = 0; // milliseconds since the epoch
    QString redPacketType; // "RANDOM" for class-wide packets
};

// One receiver of a red packet.
struct RedPacketResults {
    bool bestLuck = false;
    int grabCoin = 0;
    qint64 grabTS = 0;
    QString username;
};

// One page of a red packet's receivers with the packet's totals (code 81).
struct RedPacketResultsPage {
    int grabStuCount = 0;
    int awardStuCount = 0;
    int grabCoinAmount = 0;
    int awardCoinAmount = 0;
    int pageNum = 0; // from 1
    int totalPage = 0;
    QList<RedPacketResults> redPacketResults;
};

// One awarded student of an award announcement; stays inside the channel.
struct AwardUserInfo {
    QString userId;
    QString name;
    QString avatar;
    QString clazz;
};

// The payload of code 86, the offer of a red packet: a YqUserInfo carrier (name, role and
// roleName of the sender, groupSeq the sequence number cut to 32 bits, groupName the packet's
// kind) that also holds the whole sequence number, the one to grab with. Deleting it as a
// YqUserInfo is fine.
class RedPacketOffer : public YqUserInfo
{
public:
    qint64 redPacketSeq = 0;
};

Q_DECLARE_METATYPE(RedPacketsSubject)
Q_DECLARE_METATYPE(QList<RedPacketsSubject>)
