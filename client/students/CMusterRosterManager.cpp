#include "CMusterRosterManager.h"

CMusterRosterManager* CMusterRosterManager::instance()
{
    static CMusterRosterManager manager;
    return &manager;
}

void CMusterRosterManager::showMusterRoster(const QRect& area, QWidget*)
{
    m_area = area;
    m_shown = true;
}

void CMusterRosterManager::closeMusterRoster()
{
    m_shown = false;
}
