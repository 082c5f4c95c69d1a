#pragma once
// Payload records of the room requests. Each one is allocated by the handler that emits it and
// deleted by the receiver of its code.
#include "SocketEventRecords.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// One tutor's row of the hand-over panel.
struct TutorSwitchInfo {
    QString tutorId;
    QString tutorName;
    QString tutorStatus;
};

// The tutor hand-over panel (code 35).
struct TutorSwitchInfos {
    bool singleTutor = false;
    QString status;
    QList<TutorSwitchInfo> tutorSwitchInfos;
};

// Teacher and tutor presence (code 91).
struct LecturerStatusInfo {
    bool teacherOnline = false;
    bool tutorOnline = false;
    qint64 lecturerStartTime = 0; // ms since the epoch, as the server gives it
    int groupStudentCapacity = 0;
    QList<YqUserInfo> tutors;
};

// One page of student groups (codes 16, 17 and 138). The user records inside the groups belong
// to the page: whoever deletes the page deletes them too (deleteStudentGroups).
struct StudentPage {
    int currPageNum = 0;
    QList<StudentGroup> studentGroups;
};

// Frees the user records of groups read by parseGroupInfo.
inline void deleteStudentGroups(QList<StudentGroup>& groups)
{
    for (StudentGroup& group : groups) {
        qDeleteAll(group.students);
        group.students.clear();
    }
}

// The countdown timer running when entering (code 105).
struct TimerInfo {
    QString status;
    int remainSeconds = 0;
    int settingDuration = 0;
};

// Who has the hand up (code 60); each entry of studentStatus carries only userId and handsUp.
struct HandsUpListInfo {
    int handsSum = 0;
    int handsUpCount = 0;
    QStringList userIds;
    QList<YqUserInfo> studentStatus;
};

// The drill room running when entering (code 194); laid out as the core's DrillRoomState.
struct CurrentDrillRoomInfo {
    QString roomRealm;
    bool inDrillRoom = false;
    bool hasAppliedToJoin = false;
    qint64 ts = 0; // server clock
    int studentCapacity = 0;
    bool onTeacherVideo = true;
    bool onTeacherMic = true;
};

struct MicroLessonState {
    bool exist = false;
    int id = -1;
};

struct StudyRoomExamState {
    bool exist = false;
    int id = -1;
    QString examStatus;
    QString examUIStatus;
    QString studentStatus;
    int paperId = -1;
    QString paperName;
    QString paperUrl;
    qint64 startTime = 0;
};

struct SelfStudyState {
    bool exist = false;
    int id = -1;
};

// The study room running when entering (code 198).
struct CurrentStudyRoomInfo {
    int id = -1;
    QString status;
    QString uiStatus;
    MicroLessonState microLesson;
    StudyRoomExamState studyRoomExam;
    SelfStudyState selfStudy;
};
