#include "CAnswerMachineManager.h"

CAnswerMachineManager* CAnswerMachineManager::instance()
{
    static CAnswerMachineManager manager;
    return &manager;
}

void CAnswerMachineManager::showQuestionSetting(const QRect&, const QuestionCategory&, QWidget*)
{
    m_questionSetting = true;
}

void CAnswerMachineManager::closeQuestionSetting()
{
    m_questionSetting = false;
}

void CAnswerMachineManager::showAnswerResult(const QRect&, const YqGlobal::AnswerState& state, QWidget*)
{
    m_answerResult = true;
    m_answerResultExists = true;
    m_resultState = state;
}

void CAnswerMachineManager::closeAnswerResult()
{
    m_answerResult = false;
}

void CAnswerMachineManager::clearAnswerResult()
{
    m_answerResult = false;
    m_answerResultExists = false;
}

void CAnswerMachineManager::showPanelBar(const QRect&, const PanelType&, const QString&, QWidget*)
{
    m_panelBar = true;
}

void CAnswerMachineManager::closePanelBar()
{
    m_panelBar = false;
}

void CAnswerMachineManager::showAnswerPanel(const QRect&, int, QWidget*)
{
    m_answerPanel = true;
}

void CAnswerMachineManager::closeAnswerPanel()
{
    m_answerPanel = false;
}

void CAnswerMachineManager::showPublishPanel(const QRect&, int, QWidget*)
{
    m_publishPanel = true;
}

void CAnswerMachineManager::closePublishPanel()
{
    m_publishPanel = false;
}

void CAnswerMachineManager::endAnswer()
{
    if (m_answerResultExists)
        m_resultState = YqGlobal::AnswerEnded;
}

void CAnswerMachineManager::saveQuestion() {}
