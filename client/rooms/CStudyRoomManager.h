#pragma once
// The self-study room: the room as the server reports it, the teacher's chosen parts and the
// preparation sequence that turns them into the start request, and the placement of its panels.
#include "CSelfStudyRoomSocket.h"
#include "ExamStudyRoomSeams.h"
#include "SocketRecords.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class CMicroLectureSetting;
class CStudySettingMenu;
class CStudyTaskSetting;
class QWidget;

class CStudyRoomManager : public QObject
{
    Q_OBJECT
public:
    static CStudyRoomManager* instance();

    // Where a panel of @p panel size opens over @p window, and the rectangle its frame is kept
    // in while dragged: 100 px of it stay over the window at the left, right and bottom, and it
    // never goes above the window's top.
    static QPoint centredPanelPos(const QRect& window, const QSize& panel);
    static QRect panelDragLimit(const QRect& window, const QSize& panel);

    void showStudyTaskSetting(const QRect& area, QWidget* parent);
    void closeStudyTaskSetting();
    void showMicroLectureSetting(const QRect& area, QWidget* parent);
    void closeMicroLectureSetting();
    bool isStudyTaskSettingShown() const { return !m_taskSetting.isNull(); }
    bool isMicroLectureSettingShown() const { return !m_microLectureSetting.isNull(); }
    CStudyTaskSetting* studyTaskSetting() const;
    CStudySettingMenu* studySettingMenu() const;
    CMicroLectureSetting* microLectureSetting() const;

    // Room record. A null record resets the room and changes nothing else.
    void startSelfStudyRoom(StartStudyRoomAck* ack);
    void startSelfStudyRoom(CurrentStudyRoomInfo* room);
    // Resets the room (with its chosen paper), the preparation and the core's flags; the chosen
    // parts and the exam title stay.
    void clear();
    bool isSelfStudyRoomValid() const { return m_current.id > 0; }
    void endSelfStudyRoom(int roomId);
    void openSelfStudyRoomUI(int roomId);
    void closeSelfStudyRoomUI(int roomId);
    // False while the room id is -1; the texts compare without regard to case.
    bool isSelfStudyRoomStart() const;
    bool isSelfStudyRoomClose() const;
    bool isSelfStudyRoomUIOpened() const;
    bool isSelfStudyRoomUIClosed() const;
    bool isSelfStudyRoomUIOpen() const { return isSelfStudyRoomUIOpened(); }
    int getSelfStudyRoomId() const { return m_current.id; }
    // The running room's micro lesson, -1 when there is none.
    int getMicroLessonId() const { return m_current.microLesson.id; }
    void setCurrentStudyRoomInfo(const CurrentStudyRoomInfo& info) { m_current = info; }
    const CurrentStudyRoomInfo& currentStudyRoomInfo() const { return m_current; }

    // The study menu (recent time, view data, study again) beside the tool bar button at
    // @p anchor (global); a null anchor hides it.
    void openStudySettingMenu(const QRect& anchor);
    QRect studyMenuAnchor() const { return m_studyMenuAnchor; }

    // The core's flag: the teacher is choosing or issuing a paper for the room.
    void setInSelfStudyRoomExam(bool in);
    bool isInSelfStudyRoomExam() const;
    void setStudyExamId(int examId) { m_examId = examId; }
    int studyExamId() const { return m_examId; }
    void setStudyExamTitle(const QString& title) { m_examTitle = title; }
    const QString& studyExamTitle() const { return m_examTitle; }
    const QString& getStudyExamTitle() const { return m_examTitle; }
    // The paper chosen for the task's exam part; part of the room record, reset with it.
    StudyRoomExamInfo getStudyRoomExamInfo() const { return m_examInfo; }
    void updateStudyRoomExamPaperInfo(const QString& examTypeName, const QString& examTypeId, int durationSeconds, int paperId);
    // Empties the core's chosen micro lectures and forgets the chosen paper.
    void clearSelectSelfStudyInfo();

    // Preparation (teacher): the next step, the parts' reports and abandoning an attempt. A
    // preparation runs from its first step until its start is sent or it is abandoned; a part's
    // report while none runs (a late answer to an abandoned one) is left out.
    void checkStudyRoomPrepared();
    bool isPreparing() const { return m_preparing; }
    void checkMicroLectureReady(bool ready, int microLessonId);
    void checkSelfStudyExamReady(bool ready, int examId);
    void stopSelfStudyRoomPrepared(bool resetRequest);
    const StartStudyRoomInfo& pendingStartInfo() const { return m_pendingStart; }

    // The local student takes the room's exam or watches one of its micro lessons.
    void setInSelfStudyRoomExaming(bool examing) { m_examing = examing; }
    bool isInSelfStudyRoomExaming() const { return m_examing; }
    void setInMicroLesson(bool in) { m_inMicroLesson = in; }
    bool isInMicroLesson() const { return m_inMicroLesson; }

    // The parts the teacher chose; free study is always part of the room.
    bool selfStudyChosen = true;
    bool microLectureChosen = false;
    bool examTaskChosen = false;

signals:
    void sigPrepareMicroLecture();
    void sigPrepareSelfStudyExam();
    // A step of the preparation failed; nothing is started.
    void sigPreparationStopped();
    // The preparation goes on with a request answered within @p timeoutMs.
    void sigPreparationStep(int timeoutMs);

private:
    CStudyRoomManager() = default;
    void resetRoom();

    QPointer<CStudyTaskSetting> m_taskSetting;
    QPointer<CStudySettingMenu> m_settingMenu;
    QPointer<CMicroLectureSetting> m_microLectureSetting;
    int m_examId = 0;
    QString m_examTitle;
    StudyRoomExamInfo m_examInfo;
    bool m_selfStudyPrepared = true;
    bool m_microLecturePrepared = false;
    bool m_examPrepared = false;
    bool m_preparing = false;
    StartStudyRoomInfo m_pendingStart;
    CurrentStudyRoomInfo m_current;
    QRect m_studyMenuAnchor;
    bool m_examing = false;
    bool m_inMicroLesson = false;
};
