/*
 * A plain record with public fields and no setters, change signals or locking. Nothing here links
 * one field to another, so code that changes a list or a flag must update the related fields
 * itself.
 */
#pragma once

#include "RtcRoomInfo.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"
#include "yqyavcore_global.h"

#include <QList>
#include <QString>
#include <QStringList>

// The current lesson, held once in the core singleton.
class YQYAVCORE_EXPORT CourseInfo
{
public:
    CourseInfo();
    ~CourseInfo();

    bool showStartBtn = false;
    bool showFinishBtn = false;
    bool showSwitchTutorBtn = false;
    bool aiLessonNeedUpload = false;
    bool isGrindingScenario = false;
    bool flexibleRoom = false;
    int onlineStudentCount = 0;
    int signOnCount = 0;
    int listedStudentCount = 0;
    int userTotalPage = 0;
    int playType = 0;
    // Starts at 2 while the other numbers here start at 0.
    int classType = 2;
    int courseMark = 0;
    int grindingScenario = 0;
    quint32 classId = 0;
    int lessonId = 0;
    int eduLessonId = 0;
    int enterTime = 0;
    QString enterDovivavMessage;
    QString prodId;
    QString lessonName;
    // The constructor gives this and realmStage their first texts, so neither starts empty by
    // default.
    QString progress;
    QString realmStage;
    QString holderName;
    QString liveSupplier;
    QString livepushUrl;
    QString bestLivePushUrl;
    QStringList resolveIPs;
    RtcRoomInfo rtcRoomInfo;
    YqUserInfo teacherInfo;
    DeviceState selfDeviceState;
    YqUserInfo tutorInfo;
    QList<YqUserInfo> tutorList;
    // Wider than RtcRoomInfo::uid, which is an int; copying this value there can cut it.
    qint64 rtcLecturerUid = 0;
    QString recordDegree;
    QString liveVideoUrl;
    qint64 liveProgress = 0;
    QList<YqUserInfo> onWallStudents;
    QList<YqUserInfo> initWallStudents;
    QStringList onWallStudentIds;
    QStringList tableStudentIds;
};
