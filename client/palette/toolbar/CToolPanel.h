#pragma once
// The classroom tool bar: one icon button per classroom tool (roll call, timer, random selection,
// competitive answer, red packets, answer machine, exam, little blackboard, goods, group room,
// study room, video PK; the key-point marker in the recording room). It decides which buttons
// are shown and enabled from the role, the lesson and the other activities' states, starts each
// tool through its manager or the room socket, or emits a signal the palette forwards.
#include "YqGlobal.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "CRedPacketsDialog.h"
class CTipsButton;
class QGridLayout;
struct ExamSettingInfo;

class CToolPanel : public QWidget
{
    Q_OBJECT
public:
    enum ControlType : int {
        MusterRoster = 0,
        MarkKeyPoint = 1,
        Timer = 2,
        RandomSelection = 3,
        CompetitiveAnswer = 4,
        RedPackets = 5,
        AnswerTool = 6,
        ClassroomExam = 7,
        LittleBlackBoard = 8,
        GroupRoom = 9,
        GoodsWindow = 10,
        StudyRoom = 11,
        VideoPK = 12,
    };
    Q_ENUM(ControlType)

    struct ToolButtonEntry {
        CTipsButton* button = nullptr;
        bool visible = true;
    };

    explicit CToolPanel(QWidget* parent);
    ~CToolPanel() override;

    void updateAnswerMachineButtonStatus();
    void updateAnswerMachineBtnStatus(const YqGlobal::AnswerState& state, bool enable);
    void updateClassroomExamBtnStatus(bool inExam);
    void updateGroupRoomBtnStatus(bool inRoom);
    void updateSelfStudyRoomBtnStatus(bool studying);
    void updateVideoPKBtnStatus(bool pking);
    void updateMarkBtnStaus(bool enable);
    void updateRandomSelectionBtnStatus();
    void forceCloseRedPacketDlg();

    // The button of a tool, null when the layout has none.
    CTipsButton* button(ControlType type) const;
    bool isEntryVisible(ControlType type) const;
    QGridLayout* grid() const { return m_grid; }
    CRedPacketsDialog* redPacketsDialog() const { return m_redPackets; }
    int answerState() const { return m_answerState; }

    bool getControlVisible(ControlType type) const;
    bool getControlDisabled(ControlType type) const;

signals:
    void sigUserTimer();
    void sigShowCompetitiveAnswer();
    void sigShowFromAnswer();
    void sigShowClassroomExamSetting(ExamSettingInfo* pExamSettingInfo, const QStringList& notices);
    void sigMarkKeyPoint();

public slots:
    void onBtRosterClicked();
    void onBtTimerClicked();
    void onBtChooseClicked();
    void onBtRedPacketsClicked();
    void onBtSpuClicked();
    void onBtExamClicked(bool enabledSocket);
    void onBtGroupRoomClicked();
    void onBtSelfStudyRoomClicked();
    void onBtPKClicked();
    void onQueryCommonGoodSpuPropertiesFinished();
    void onUpdateBtStatus();

private:
    void setupUI();
    void setupUIInRECRoom();
    QWidget* buildFrame(int gridVertical);
    void applyStyle();
    CTipsButton* createTextIconBt(const QChar& glyph, const QString& text, const QString& tipMessage);
    CTipsButton* addButton(ControlType type, ushort glyph, const QString& text, bool disabled, const QString& tip = QString());
    void layoutBtList();
    QWidget* updateBtStatus(ControlType type, const QString& tipMessage);
    void setButtonRedPoint();
    void closeMutexWidget(ControlType type);
    void setStatusText(ControlType type, bool active, const QString& activeText, const QString& idleText);
    QString randomSelectionTip() const;
    // The clicked button drops its hover look; its global rectangle anchors the menu it opens.
    QRect anchorSender();
    // The classroom window while it is alive, else null.
    QWidget* classroomWindow() const;
    void toast(const QString& text) const;

    QMap<ControlType, ToolButtonEntry> m_buttons;
    QGridLayout* m_grid = nullptr;
    QPointer<CRedPacketsDialog> m_redPackets;
    int m_answerState = YqGlobal::AnswerHide;
};
