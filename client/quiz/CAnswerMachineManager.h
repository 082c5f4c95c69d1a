#pragma once
// The answer machine's windows: the teacher's question setting and answer result, the student's
// answer panel, publish panel and panel bar. Each show creates its tool window once and shows it
// within the given rectangle; each close closes it when it exists. Least form: it keeps which
// window is open with what it was asked to show; the windows come with the answer machine's work.
#include "Uifeatures.h"
#include "YqGlobal.h"

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

class CAnswerMachineManager : public QObject
{
    Q_OBJECT
public:
    static CAnswerMachineManager* instance();

    void showQuestionSetting(const QRect& area, const QuestionCategory& category, QWidget* parent);
    void closeQuestionSetting();
    void showAnswerResult(const QRect& area, const YqGlobal::AnswerState& state, QWidget* parent);
    // Closes the result window and keeps it.
    void closeAnswerResult();
    // Closes the result window and deletes it.
    void clearAnswerResult();
    void showPanelBar(const QRect& area, const PanelType& type, const QString& text, QWidget* parent);
    void closePanelBar();
    void showAnswerPanel(const QRect& area, int questionIndex, QWidget* parent);
    void closeAnswerPanel();
    void showPublishPanel(const QRect& area, int questionIndex, QWidget* parent);
    void closePublishPanel();
    // Tells the result window, when there is one, that answering has ended.
    void endAnswer();
    void saveQuestion();

    bool isQuestionSettingShown() const { return m_questionSetting; }
    bool isAnswerResultShown() const { return m_answerResult; }
    bool hasAnswerResult() const { return m_answerResultExists; }
    bool isPanelBarShown() const { return m_panelBar; }
    bool isAnswerPanelShown() const { return m_answerPanel; }
    bool isPublishPanelShown() const { return m_publishPanel; }
    YqGlobal::AnswerState answerResultState() const { return m_resultState; }

private:
    CAnswerMachineManager() = default;
    bool m_questionSetting = false;
    bool m_answerResult = false;
    bool m_answerResultExists = false;
    bool m_panelBar = false;
    bool m_answerPanel = false;
    bool m_publishPanel = false;
    YqGlobal::AnswerState m_resultState = YqGlobal::AnswerIdle;
};
