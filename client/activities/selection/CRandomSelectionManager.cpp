/*
 * Manages the lifetime of one selection panel, shared by its callers through instance(). Showing
 * creates it on demand or reuses it, then refreshes its status and limit; courseware rectangle
 * changes update the limit of the same panel.
 */
#include "CRandomSelectionManager.h"

#include "CWebViewRectManager.h"
#include "CYqYavCore.h"
#include "PanelPlacement.h"

CRandomSelectionManager* CRandomSelectionManager::instance()
{
    static CRandomSelectionManager manager;
    return &manager;
}

CRandomSelectionManager::CRandomSelectionManager()
{
    CWebViewRectManager::instance()->registerObserver(this);
}

CRandomSelectionManager::~CRandomSelectionManager()
{
    CWebViewRectManager::instance()->unregisterObserver(this);
}

void CRandomSelectionManager::showRandomSelection(SelectStatus status, RandomSelectionInfo* info, const QRect& area,
                                                  QWidget* parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!m_panel) {
        m_panel = new CRandomSelectionPanel(parent);
        m_panel->setMoveAreaHeight(core->isSelfTeacher() ? 49 : 0);
    }
    // A null info leaves the record the panel already has.
    if (info)
        m_panel->setRandomSelectionInfo(*info);
    m_panel->setCurrentStatus(status);
    m_panel->updateLimitRect(area);
    // For an area starting at x 100, 1000 wide, and a panel 300 wide, x is 100 + 1000 - 300 - 25 =
    // 775. In the other cases no move is made here.
    if (status < 2 || core->isSelfStudent())
        panelplacement::moveGlobal(m_panel, QPoint(area.left() + area.width() - m_panel->width() - 25, area.top() + 25));
    m_panel->show();
}

void CRandomSelectionManager::closeRandomSelection()
{
    if (!m_panel)
        return;
    CRandomSelectionPanel* panel = m_panel.data();
    // Cleared before close() so that code run by the closing already finds
    // isRandomSelectionRunning() false.
    m_panel.clear();
    panel->close();
}

void CRandomSelectionManager::updateRandomSelectionLimitRect(const QRect& rect)
{
    if (m_panel)
        m_panel->updateLimitRect(rect);
}

void CRandomSelectionManager::coursewareChangeRect(const QRect& rect)
{
    updateRandomSelectionLimitRect(rect);
}

void CRandomSelectionManager::lowerRandomSelection()
{
    if (m_panel)
        m_panel->lower();
}
