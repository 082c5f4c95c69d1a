/*
 * Copies the two lists out of a ranking record and marks the ranking shown until it is closed.
 */
#include "CTeamRankManager.h"

#include <memory>

CTeamRankManager* CTeamRankManager::instance()
{
    static CTeamRankManager manager;
    return &manager;
}

void CTeamRankManager::creatRankWidget(rankData* data)
{
    if (!data)
        return;
    // Taken over before the copying, so the record is released however the function ends. A
    // missing list becomes an empty one.
    const std::unique_ptr<rankData, void (*)(rankData*)> owned(data, &SocketPayloadTraits<rankData>::destroy);
    m_groups = owned->groupList ? *owned->groupList : QList<pkGroupInfo>();
    m_users = owned->userList ? *owned->userList : QList<userGroupInfo>();
    m_shown = true;
}

void CTeamRankManager::closeRankWidget()
{
    m_shown = false;
    m_groups.clear();
    m_users.clear();
}
