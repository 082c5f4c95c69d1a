/*
 * Keeps at most one ranking panel alive and places it beside a given rectangle. The panel can also
 * delete itself when its timer ends; the QPointer then turns null, so isAnswerRankRunning needs no
 * notice.
 */
#include "CAnswerRankManager.h"

#include "CAnswerRankPanel.h"
#include "CToolControlWidget.h"
#include "CWebViewRectManager.h"

CAnswerRankManager* CAnswerRankManager::instance()
{
    static CAnswerRankManager manager;
    return &manager;
}

CAnswerRankManager::CAnswerRankManager()
{
    CWebViewRectManager::instance()->registerObserver(this);
}

CAnswerRankManager::~CAnswerRankManager()
{
    CWebViewRectManager::instance()->unregisterObserver(this);
}

void CAnswerRankManager::showPkRanker(const AnswerRankInfo& info, const QRect& rect, QWidget* parent)
{
    if (info.rankGroups.size() < 2)
        return;
    closeAnswerRank();
    m_info = info;
    auto* panel = new CToolControlWidget<CAnswerRankPanel>(parent);
    m_panel = panel;
    panel->setPkRankPanel(info);
    // Centres the panel vertically: a top of 100, a height of 600 and a panel 480 high give 100 +
    // (599 - 479) / 2 = 160.
    const int y = rect.top() + ((rect.height() - 1) - (panel->height() - 1)) / 2;
    QPoint position(rect.left(), y);
    // The rectangle is in global coordinates, which suit a window; a child widget needs its
    // parent's.
    if (parent && !panel->isWindow())
        position = parent->mapFromGlobal(position);
    panel->move(position);
    panel->show();
}

void CAnswerRankManager::closeAnswerRank()
{
    if (QWidget* panel = m_panel.data()) {
        // Cleared first, so the ranking counts as closed at once although deletion waits for the
        // event loop.
        m_panel.clear();
        panel->hide();
        panel->deleteLater();
    }
}

bool CAnswerRankManager::isAnswerRankRunning() const
{
    return !m_panel.isNull();
}

CAnswerRankPanel* CAnswerRankManager::panel() const
{
    return static_cast<CAnswerRankPanel*>(m_panel.data());
}

void CAnswerRankManager::coursewareChangeRect(const QRect&) {}
