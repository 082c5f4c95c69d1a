#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

// One analytics event. The agent fills what the caller knows; the sender stamps identity, role
// and time when it is added (Emitter::update_event_info). Members are named after their batch
// keys; those under "ep" are sent inside the inner object.
struct TrackEvent {
    // Every text of an event is cut to this many UTF-16 units before it is queued.
    static constexpr int kMaxTextLength = 4096;

    QString aid;               // application id
    QString appv;              // client version
    qint32 counter = 0;        // sender's sequence number, also the queue row id
    QString csrc;              // "pc"
    QString ctid;              // MD5 of "<time>|<did>"
    QString did;               // device id
    QString sid;               // run id
    QString eid;               // event id
    QString eventCode;         // ep "event_code"
    QString cltVersion;        // ep "cltVersion"
    QString eventLargeType;    // ep "event_large_type"
    QString yavBizType;        // ep "yav_biz_type"
    QString isYavEvent;        // ep "is_yav_event"
    QString pushSourceType;    // ep "push_source_type"
    QString epRole;            // ep "role"
    QString deviceMac;         // ep "device_id": network hardware address
    QString userId;            // ep "user_id"
    QString lessonId;          // ep "lesson_id"
    QString classId;           // ep "class_id"
    QString parentEventId;     // ep "parent_event_id"
    QString channelCode;       // ep "channelcode"
    QString yavSource;         // ep "yavsource"
    QString deviceInformation; // ep "deviceInformation": machine model
    QString clientSystemVersion; // ep "clientSystemVersion"
    qint64 pTime = 0;          // "p_time", ms since the epoch
    QString pid;
    QString puid;
    QString role;
    qint64 sytime = 0;
    QString tid;
    qint64 time = 0;
    qint32 tt = 0;
    qint32 retryCount = 1;     // not sent: 2 after one failed send
    QString tv;
    QString uid;
    QString eventParam;        // ep "event_param" when the map is empty
    QString extentionKey;
    QString extentionValue;
    QMap<QString, QString> params; // ep "event_param"

    // Cuts every caller-given text (and parameter key and value) to kMaxTextLength.
    void limitTexts();
    // `text` cut to kMaxTextLength units, never between the two halves of a surrogate pair.
    static QString limitedText(const QString& text);
};
