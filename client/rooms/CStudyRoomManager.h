#pragma once
// The self-study room: the task setting and micro-lecture windows, the prepared parts of a task
// and the running room. Least form: the room's record and the parts' readiness; the windows come
// with the rooms' own work.
#include "CSelfStudyRoomSocket.h"
#include "ExamStudyRoomSeams.h"
#include "SocketRecords.h"

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

class CStudyRoomManager : public QObject
{
    Q_OBJECT
public:
    static CStudyRoomManager* instance();

    void showStudyTaskSetting(const QRect& area, QWidget* parent);
    void closeStudyTaskSetting();
    void showMicroLectureSetting(const QRect& area, QWidget* parent);
    void closeMicroLectureSetting();
    bool isStudyTaskSettingShown() const { return m_taskSettingShown; }
    bool isMicroLectureSettingShown() const { return m_microSettingShown; }

    // Resets the room and sets the core's in-self-study-room and UI-open flags; null is ignored.
    void startSelfStudyRoom(StartStudyRoomAck* ack);
    // Clears the core's flags and the room's record.
    void clear();
    bool isSelfStudyRoomStart() const;
    int getSelfStudyRoomId() const { return m_roomId; }
    void openSelfStudyRoomUI(int roomId);
    bool isSelfStudyRoomUIOpen() const { return m_uiOpen; }
    bool isInSelfStudyRoomExam() const { return m_preparingExam; }
    // Which exam list the room socket asks for; mirrored into the core.
    void setInSelfStudyRoomExam(bool in);

    // The study room the room reported last ("currStudyRoom"): its id, status and page state.
    void setCurrentStudyRoomInfo(const CurrentStudyRoomInfo& info) { m_current = info; }
    const CurrentStudyRoomInfo& currentStudyRoomInfo() const { return m_current; }
    bool isSelfStudyRoomValid() const { return m_current.id > 0; }
    bool isSelfStudyRoomClose() const { return m_current.status == QLatin1String("CLOSE"); }
    bool isSelfStudyRoomUIOpened() const { return m_current.uiStatus == QLatin1String("UI_OPEN"); }
    bool isSelfStudyRoomUIClosed() const { return m_current.uiStatus == QLatin1String("UI_END"); }
    // The study menu (recent time, view data, study again) at an anchor; least form: its anchor.
    void openStudySettingMenu(const QRect& anchor) { m_studyMenuAnchor = anchor; }
    QRect studyMenuAnchor() const { return m_studyMenuAnchor; }
    void checkSelfStudyExamReady(bool ready, int examId);
    void checkMicroLectureReady(bool ready, int microLessonId);
    // The running room's micro lesson, -1 when there is none.
    int getMicroLessonId() const { return m_microLessonId; }
    void stopSelfStudyRoomPrepared(bool forgetParts);
    void setStudyExamId(int examId) { m_examId = examId; }
    int studyExamId() const { return m_examId; }
    void setStudyExamTitle(const QString& title) { m_examTitle = title; }
    const QString& studyExamTitle() const { return m_examTitle; }
    // The paper chosen for the task's exam part.
    StudyRoomExamInfo getStudyRoomExamInfo() const { return m_examInfo; }
    void updateStudyRoomExamPaperInfo(const QString& examTypeName, const QString& examTypeId, int durationSeconds, int paperId);

    // The local student takes the room's exam or watches one of its micro lessons.
    void setInSelfStudyRoomExaming(bool examing) { m_examing = examing; }
    bool isInSelfStudyRoomExaming() const { return m_examing; }
    void setInMicroLesson(bool in) { m_inMicroLesson = in; }
    bool isInMicroLesson() const { return m_inMicroLesson; }

    // The exam part of the task is chosen.
    bool examTaskChosen = false;

private:
    CStudyRoomManager() = default;

    bool m_taskSettingShown = false;
    bool m_microSettingShown = false;
    int m_roomId = -1;
    int m_microLessonId = -1;
    int m_examId = -1;
    QString m_examTitle;
    StudyRoomExamInfo m_examInfo;
    bool m_started = false;
    bool m_uiOpen = false;
    bool m_preparingExam = false;
    bool m_examReady = false;
    bool m_microReady = false;
    CurrentStudyRoomInfo m_current;
    QRect m_studyMenuAnchor;
    bool m_examing = false;
    bool m_inMicroLesson = false;
};
