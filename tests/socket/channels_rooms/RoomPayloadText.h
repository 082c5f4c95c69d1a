/*
 * Turns each recorded result into text, so a test can compare a whole run of results with one
 * string. describe() walks the list and hands each code and void pointer to takePayload(), which
 * picks the concrete type from the code alone, formats it and deletes it. A code listed under the
 * wrong type would therefore be read and freed as something it is not. After describe() the
 * pointers left in the results dangle, so each list may be described once.
 */
#pragma once
// A short text of a drill-room or self-study result payload by its code; it frees the payload as
// the receiver of that code must. Other codes go to the feature channels' common texts.
#include "CDrillRoomSocket.h"
#include "CSelfStudyRoomSocket.h"
#include "ChannelPayloadText.h"

namespace roomtest {

// A seat A taken by s1, Ann, gives "A/1/s1/s1:Ann"; a default seat gives "/0//:". The last two
// values go in by one arg() call, so a percent sign in the user id is not taken for a place
// marker.
inline QString seatText(const DrillRoomSeatInfo& s)
{
    return QStringLiteral("%1/%2/%3/%4").arg(s.seatName).arg(int(s.occupied)).arg(s.userId, s.userInfo.userId + ':' + s.userInfo.name);
}

inline QString nameText(const StudentNameItemInfo& n)
{
    return n.username + '/' + n.userId;
}

inline QString modeText(const StudyRoomModuleStatusInfo& m)
{
    return QStringLiteral("%1/%2/%3").arg(m.userId, m.mode, m.status);
}

inline QString videoText(const StartStudyMicroUserVideo& v)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9")
        .arg(v.videoId, v.videoName, v.videoUrl)
        .arg(v.videoDuration)
        .arg(v.videoImage, v.userId)
        .arg(v.curViewTime)
        .arg(v.accTime)
        .arg(int(v.viewCompleted));
}

inline QString takePayload(int code, void* payload)
{
    // No payload reads "-", which keeps it apart from an empty list, such as "seats []".
    if (!payload)
        return QStringLiteral("-");
    switch (code) {
    case SE_DRILL_ROOM_STATE_ACK:
    case SE_DETACH_DRILL_ROOM_USER_ACK: {
        auto* ids = static_cast<QStringList*>(payload);
        // The text is built before the delete, since it reads the list.
        const QString out = QStringLiteral("ids [") + ids->join(',') + ']';
        delete ids;
        return out;
    }
    case SE_OPEN_DRILL_ROOM_ACK:
    case SE_OPEN_DRILL_ROOM_EVENT:
    case SE_AGREE_JOIN_DRILL_ROOM_ACK:
    case SE_JOIN_DRILL_ROOM_USER_EVENT:
    case SE_DRILL_ROOM_SEAT_INFO_ACK:
        return QStringLiteral("seats ") + chantest::listText<DrillRoomSeatInfo>(payload, seatText);
    case SE_APPLY_JOIN_DRILL_ROOM_EVENT: {
        auto* n = static_cast<StudentNameItemInfo*>(payload);
        const QString out = QStringLiteral("name ") + nameText(*n);
        delete n;
        return out;
    }
    case SE_DETACH_DRILL_ROOM_USER_EVENT:
    case SE_DRILL_ROOM_APPLY_USER_INFO_ACK:
        return QStringLiteral("names ") + chantest::listText<StudentNameItemInfo>(payload, nameText);
    case SE_MEDIA_CONTROL: {
        auto* m = static_cast<MediaControlInfo*>(payload);
        const QString out = QStringLiteral("media %1/%2/%3/%4/%5/[%6]")
                                .arg(int(m->off))
                                .arg(m->mediaKind)
                                .arg(m->mediaType)
                                .arg(m->groupSeq)
                                .arg(m->role, m->userIds.join(','));
        delete m;
        return out;
    }
    case SE_START_STUDY_ROOM_ACK:
    case SE_STUDY_ROOM_START_EVENT:
    case SE_REOPEN_STUDY_ROOM_ACK: {
        auto* s = static_cast<StartStudyRoomAck*>(payload);
        const QString out = QStringLiteral("room %1/%2/%3").arg(s->studyRoomId).arg(s->microLessonId).arg(s->studyExamId);
        delete s;
        return out;
    }
    case SE_MICRO_LESSON_READY_ACK: {
        // The id is a single heap integer; it must be deleted through its real type, as deleting a
        // void pointer is undefined.
        auto* id = static_cast<qint32*>(payload);
        const QString out = QStringLiteral("micro %1").arg(*id);
        delete id;
        return out;
    }
    case SE_STUDY_ROOM_STATUS_LIST_ACK:
    case SE_STUDY_ROOM_STATUS_CHANGE_EVENT:
    case SE_STUDY_ROOM_STATUS_CHANGE_CHUNK_EVENT:
        return QStringLiteral("modes ") + chantest::listText<StudyRoomModuleStatusInfo>(payload, modeText);
    case SE_MICRO_LESSON_BASIC_INFO_ACK:
        return QStringLiteral("videos ") + chantest::listText<StartStudyMicroUserVideo>(payload, videoText);
    default:
        return chantest::takePayload(code, payload);
    }
}

// "code:status:text:payload" of every result, joined by " | "; frees the payloads.
inline QString describe(const QList<reqtest::Result>& results)
{
    // With no results this joins to an empty string, which is how the test rows say that nothing
    // was reported.
    QStringList parts;
    // Text and payload are filled in together, so a "%4" inside a server's text stays as it is.
    for (const reqtest::Result& r : results)
        parts << QStringLiteral("%1:%2:%3:%4").arg(r.code).arg(r.status).arg(r.text, takePayload(r.code, r.payload));
    return parts.join(QStringLiteral(" | "));
}

} // namespace roomtest
