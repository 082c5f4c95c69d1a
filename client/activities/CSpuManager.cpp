/*
 * Keeps the latest id list and the tool's shown flag; neither affects the other.
 */
#include "CSpuManager.h"

CSpuManager* CSpuManager::instance()
{
    static CSpuManager manager;
    return &manager;
}

void CSpuManager::updateSpuList(const QStringList& spuIds)
{
    m_spuIds = spuIds;
}

void CSpuManager::showSpuToolWidget(bool show, const QRect&)
{
    m_toolShown = show;
}
