#include "CClassroomExamManager.h"

CClassroomExamManager* CClassroomExamManager::instance()
{
    static CClassroomExamManager manager;
    return &manager;
}

void CClassroomExamManager::showClassroomExam(ExamSettingInfo* info, const QRect&, QWidget*)
{
    if (info)
        m_setting = *info;
    m_examShown = true;
}

void CClassroomExamManager::updateRecordInfo(const ExamRecordInfo& info)
{
    m_record = info;
}

void CClassroomExamManager::closeClassroomExam()
{
    m_examShown = false;
}

void CClassroomExamManager::showExamCorrecting(BlankAnswerInfo* info, const QRect&, QWidget*)
{
    if (info)
        m_blank = *info;
    m_correctingShown = true;
}

void CClassroomExamManager::updateCorrectingInfo(ExamCorrectInfo* info)
{
    if (info)
        m_correct = *info;
}

void CClassroomExamManager::closeExamCorrecting()
{
    m_correctingShown = false;
}

void CClassroomExamManager::showCorrectingPanel(UserAnswerInfo* info, const QRect&, QWidget*)
{
    if (info)
        m_userAnswer = *info;
    m_panelShown = true;
}

void CClassroomExamManager::closeCorrectingPanel()
{
    m_panelShown = false;
}
