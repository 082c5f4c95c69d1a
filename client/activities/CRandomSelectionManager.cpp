/*
 * Holds the last status and record; a null record leaves the earlier one in place.
 */
#include "CRandomSelectionManager.h"

CRandomSelectionManager* CRandomSelectionManager::instance()
{
    static CRandomSelectionManager manager;
    return &manager;
}

void CRandomSelectionManager::showRandomSelection(SelectStatus status, RandomSelectionInfo* info, const QRect&, QWidget*)
{
    m_status = status;
    if (info)
        m_info = *info;
    // Unconditional, so a restore with status 0 also counts as running.
    m_running = true;
}

void CRandomSelectionManager::closeRandomSelection()
{
    m_running = false;
    m_status = -1;
}
