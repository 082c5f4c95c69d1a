#include "CTutorInLessonToolPanel.h"

CTutorInLessonToolPanel::CTutorInLessonToolPanel(QWidget* parent)
    : QWidget(parent)
{
}

void CTutorInLessonToolPanel::updateAnswerState(YqGlobal::AnswerState state)
{
    m_answerState = state;
}
