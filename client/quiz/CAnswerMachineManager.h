#pragma once
// Owner of the answer machine's five floating windows: the teacher's question setting and live
// results, the student's answer panel, publish panel and the bar of a collapsed panel. It creates
// each on demand with the room window as parent, places it within the given rectangle (global
// coordinates), keeps it inside a limit while dragged, shows, lowers, raises and closes it. The
// windows belong to their parent; the manager only forgets them or schedules their deletion.
// In the recording room answering runs without the room: its operations pass the recording-room
// window's start, pause and end to the windows. GUI thread only.
#include "CAnswerPanel.h"
#include "CLimitMovePosWidget.h"
#include "CPanelBar.h"
#include "CPublishPanel.h"
#include "CToolControlWidget.h"
#include "FormAnswerResult.h"
#include "FormQuestionSetting.h"
#include "Uifeatures.h"
#include "YqGlobal.h"

#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

template <class T>
using CAnswerToolWindow = CToolControlWidget<CLimitMovePosWidget<T>>;

class CAnswerMachineManager
{
public:
    static CAnswerMachineManager* instance();
    virtual ~CAnswerMachineManager();

    void showQuestionSetting(const QRect& rect, const QuestionCategory& category, QWidget* parent);
    void closeQuestionSetting();
    void lowerQuestionSetting();

    void showAnswerResult(const QRect& rect, const YqGlobal::AnswerState& state, QWidget* parent);
    // Closes the result window and keeps it: the next showing resets the same window.
    void closeAnswerResult();
    // Closes the result window and deletes it.
    void clearAnswerResult();
    void lowerAnswerResult();
    bool isShowAnswerResult() const;
    void endAnswer();
    // The room did not end the answering: the result window offers End again.
    void endAnswerFailed();

    void showAnswerPanel(const QRect& rect, int questionIndex, QWidget* parent);
    // Centres the answer panel at the top of its band.
    void moveAnswerPanelCenter();
    void saveQuestion();
    void closeAnswerPanel();
    void lowerAnswerPanel();
    void raiseAnswerPanel();

    void showPublishPanel(const QRect& rect, int questionIndex, QWidget* parent);
    void closePublishPanel();
    void lowerPublishPanel();

    void showPanelBar(const QRect& rect, const PanelType& type, const QString& title, QWidget* parent);
    void closePanelBar();
    void lowerPanelBar();

    // Recording room only: answering starts at @p startTime (the record time), pauses, ends.
    void startAnswerInREC(int startTime);
    void pauseAnswerInREC(bool pause);
    void endAnswerInREC();
    void enableAnswerAnotherQuestion(bool enable);
    int answerStartTime() const { return m_answerStartTime; }

    // The result and question-setting windows go; the student's panels stay.
    void clear();

    // The windows, null when absent.
    CAnswerToolWindow<FormQuestionSetting>* questionSetting() const { return m_questionSetting; }
    CAnswerToolWindow<FormAnswerResult>* answerResult() const { return m_answerResult; }
    CAnswerToolWindow<CAnswerPanel>* answerPanel() const { return m_answerPanel; }
    CAnswerToolWindow<CPublishPanel>* publishPanel() const { return m_publishPanel; }
    CAnswerToolWindow<CPanelBar>* panelBar() const { return m_panelBar; }

private:
    CAnswerMachineManager() = default;
    CAnswerMachineManager(const CAnswerMachineManager&) = delete;
    CAnswerMachineManager& operator=(const CAnswerMachineManager&) = delete;

    QPointer<CAnswerToolWindow<FormQuestionSetting>> m_questionSetting;
    QPointer<CAnswerToolWindow<FormAnswerResult>> m_answerResult;
    QPointer<CAnswerToolWindow<CAnswerPanel>> m_answerPanel;
    QPointer<CAnswerToolWindow<CPublishPanel>> m_publishPanel;
    QPointer<CAnswerToolWindow<CPanelBar>> m_panelBar;
    int m_answerStartTime = 0;
};
