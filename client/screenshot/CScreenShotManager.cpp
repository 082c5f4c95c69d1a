#include "CScreenShotManager.h"

CScreenShotManager* CScreenShotManager::instance()
{
    static CScreenShotManager manager;
    return &manager;
}

void CScreenShotManager::onImageToolHide()
{
    if (!m_imageTool)
        return;
    m_imageTool->deleteLater();
    m_imageTool = nullptr;
}

void CScreenShotManager::onwindowMinToImageToolHide()
{
    if (m_imageTool)
        m_imageTool->hide();
}

void CScreenShotManager::onWindowMaxToImageToolShow()
{
    if (m_imageTool)
        m_imageTool->show();
}
