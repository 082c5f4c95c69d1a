#pragma once

#include "YqCourseware.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>
#include <QtGlobal>

// One kind of device (camera, microphone or speaker) for the device report.
struct DeviceInfo
{
    QString currentId;
    QString currentName;
    QMap<QString, QString> devices; // identifier to display name
};

// The user's current support ticket.
struct GetTicketInfo
{
    qint32 ticketId = -1;
    QString groupId;
    qint32 state = -1;
    QString userName;
    qint32 categoryId = 0;
    QString categoryName;
    QString description;
    qint64 createdAt = 0;
};

// A support ticket waiting for the user's confirmation.
struct UnconfirmTicketInfo
{
    qint32 ticketId = -1;
    QString lessonUid;
    QString qcategoryName;
    QString qresultName;
    QString createTime;
};

// The parsed course-resource reply; lives only while the reply is handled.
struct QueryCourseResourseResponseBody
{
    QVector<CourseWareForTeacher> documentCoursewares;
    CourseWareForTeacher beforeLessonDocument;
    CourseWareForTeacher afterLessonDocument;
    QVector<CourseWareVideo> videoCoursewares;
    QVector<CourseWareYql> yqlCoursewares;
    qint32 classType = 0;
};

// Upload record of one self-study-room recording.
struct StudyRoomVideoInfo
{
    QString lessonId;
    QString playUrl;
    QString thumbnailImage;
    QString filePath;
    qint32 uploadStatus = 0;
    qint32 durationSeconds = 0;
};

Q_DECLARE_METATYPE(GetTicketInfo)
Q_DECLARE_METATYPE(UnconfirmTicketInfo)
Q_DECLARE_METATYPE(QList<UnconfirmTicketInfo>)
Q_DECLARE_METATYPE(StudyRoomVideoInfo)
