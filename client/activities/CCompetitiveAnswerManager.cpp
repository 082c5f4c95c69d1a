/*
 * Showing stores the status and copies the record; a null record keeps the earlier one.
 */
#include "CCompetitiveAnswerManager.h"

CCompetitiveAnswerManager* CCompetitiveAnswerManager::instance()
{
    static CCompetitiveAnswerManager manager;
    return &manager;
}

void CCompetitiveAnswerManager::showCompetitiveAnswer(const CompeteStatus& status, CompetitiveAnswerInfo* info,
                                                      const QRect&, QWidget*)
{
    m_status = status;
    if (info)
        m_info = *info;
    // Statuses 0, 1 and 2 count as running; 3 and -1 do not.
    m_running = status >= 0 && status < 3;
}

void CCompetitiveAnswerManager::closeCompetitiveAnswer()
{
    m_running = false;
    m_status = -1;
}
