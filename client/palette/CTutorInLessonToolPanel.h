#pragma once
// The tutor's bar along the classroom's bottom edge during the lesson: the answer machine's state
// ("Answering" while a question runs, "Answer Data" after it) and the roll-call button.
#include "YqGlobal.h"

#include <QPointer>
#include <QWidget>

class AnswerFormBtn;
class QPushButton;

class CTutorInLessonToolPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CTutorInLessonToolPanel(QWidget* parent);
    ~CTutorInLessonToolPanel() override;

    void updateAnswerState(YqGlobal::AnswerState state);
    void showMusterRoster();

    // The last state shown; -1 before the first.
    int answerState() const { return m_answerState; }
    AnswerFormBtn* answerButton() const;
    QPushButton* musterRosterButton() const;

private:
    void setupUI();

    QPointer<AnswerFormBtn> m_answerBtn;
    QPointer<QPushButton> m_rosterBtn;
    int m_answerState = -1;
};
