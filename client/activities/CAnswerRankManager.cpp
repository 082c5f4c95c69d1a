/*
 * Keeps the last ranking and an open flag; closing resets the flag but leaves the ranking
 * readable.
 */
#include "CAnswerRankManager.h"

CAnswerRankManager* CAnswerRankManager::instance()
{
    static CAnswerRankManager manager;
    return &manager;
}

void CAnswerRankManager::showPkRanker(const AnswerRankInfo& info, const QRect&, QWidget*)
{
    m_info = info;
    m_shown = true;
}

void CAnswerRankManager::closeAnswerRank()
{
    m_shown = false;
}
