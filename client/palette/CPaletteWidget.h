#pragma once
// The teacher's and tutor's whiteboard palette and classroom tool bar: drawing tools, courseware
// pages and the activity tools. Least form: the signals and entry points the classroom window
// uses, with the state they report (the answer state, the PK and room button states); no tool
// bar is drawn yet.
#include "YqGlobal.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class QKeyEvent;
struct MediaInfo;

class CPaletteWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int formAnswerStatus READ formAnswerStatus)
public:
    CPaletteWidget(bool teacher, QWidget* parent);

    // The answer machine's state as the tool bar shows it (YqGlobal::AnswerState, 1 idle).
    int formAnswerStatus() const { return m_formAnswerStatus; }
    bool isVideoPKBtnActive() const { return m_videoPKActive; }
    bool isGroupRoomBtnActive() const { return m_groupRoomActive; }
    bool isTeacherPalette() const { return m_teacher; }

    void OnCourseWareChange(int id, QString value);
    void OnYqlChange(int id, int page);
    void OnholderChanged();
    void showGuidePage();
    void autoEndGuide();
    void updateRandomSelectionBtnStatus();
    void forceCloseRedPacketDlg();
    void updateGroupRoomBtnStatus(bool inRoom);
    void updateVideoPKBtnStatus(bool active);
    void updateSelfStudyRoomBtnStatus(bool inSelfStudyRoom);
    void updateResourceBtnStatus(bool inSelfStudyRoom);
    void closeToolPanel();
    void OnExternalKeyPressEvent(QKeyEvent* event);

public slots:
    void onYqlPageNumUpdate(int page);
    void onCoursePageChanged(int page);
    void onGetCurrentPaletteMsg();
    void onUpdateAnswerBtnStatus();
    void onFormAnswerStatusChanged(const YqGlobal::AnswerState& state);
    void gotoViewYQLAnswer();

signals:
    void sendPaletteMessage(QString name, QString json);
    void sendYqlMessage(QString name, QString json);
    void sigShowFromAnswer();
    void sigMediaPlay(MediaInfo& info);
    void sigYqlEmpty();
    void sigShowCompetitiveAnswer();
    void sigUserTimer();
    void sigUpdateBtStatus();
    void sigClassroomExamStatusChanged();
    void sigShowPptBtn();
    void sigHidePptBtn();
    void YqlCourseTypeChanged(int type, bool notify);
    void sigCoursewareInfoChanged(int type, QVariant id);

private:
    bool m_teacher;
    int m_formAnswerStatus = YqGlobal::AnswerIdle;
    bool m_videoPKActive = false;
    bool m_groupRoomActive = false;
};
