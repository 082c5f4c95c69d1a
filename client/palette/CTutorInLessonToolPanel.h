#pragma once
// The tutor's tool panel during the lesson. Least form: it keeps the answer state its answer
// button shows (2 "Answering", 3 "Answer Data").
#include "YqGlobal.h"

#include <QWidget>

class CTutorInLessonToolPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CTutorInLessonToolPanel(QWidget* parent);

    void updateAnswerState(YqGlobal::AnswerState state);
    YqGlobal::AnswerState answerState() const { return m_answerState; }

private:
    YqGlobal::AnswerState m_answerState = YqGlobal::AnswerIdle;
};
