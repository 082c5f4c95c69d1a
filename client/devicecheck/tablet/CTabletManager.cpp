/*
 * Passes the client's open, close and reload calls straight to CRobotPenHandler, which holds the
 * state; nothing is kept here.
 */
#include "CTabletManager.h"

#include "CRobotPenHandler.h"

CTabletManager* CTabletManager::instance()
{
    static CTabletManager manager;
    return &manager;
}

void CTabletManager::Open()
{
    CRobotPenHandler::instance()->Connect();
}

void CTabletManager::Close()
{
    CRobotPenHandler::instance()->ConnectDispose();
}

void CTabletManager::reloadCfg()
{
    CRobotPenHandler::instance()->reloadCfg();
}
