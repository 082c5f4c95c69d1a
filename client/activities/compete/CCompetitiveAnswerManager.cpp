/*
 * Runs the single floating panel of the answer race behind a guarded pointer: the first show
 * creates and centres it, later shows feed the same panel a new record and status. The pointer
 * tells whether a race panel exists, and the methods that touch the panel test it first because
 * the panel can go away by itself. Page rectangle changes arrive through the observer registration
 * and become the panel's limit rectangle. The form calls back into the random jump when a
 * student's countdown has run out.
 */
#include "CCompetitiveAnswerManager.h"

#include "CWebViewRectManager.h"
#include "CYqYavCore.h"
#include "PanelPlacement.h"

#include <QRandomGenerator>

CCompetitiveAnswerManager* CCompetitiveAnswerManager::instance()
{
    static CCompetitiveAnswerManager manager;
    return &manager;
}

CCompetitiveAnswerManager::CCompetitiveAnswerManager()
{
    CWebViewRectManager::instance()->registerObserver(this);
}

CCompetitiveAnswerManager::~CCompetitiveAnswerManager()
{
    CWebViewRectManager::instance()->unregisterObserver(this);
}

void CCompetitiveAnswerManager::showCompetitiveAnswer(const CompeteStatus& status, CompetitiveAnswerInfo* info,
                                                      const QRect& area, QWidget* parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    bool centre = false;
    if (m_panel) {
        // With a panel already open, status 0 for the class holder must change nothing, or a race
        // in progress would be set back to its start state.
        if (core->isSelfClassHolder() && status == 0)
            return; // the tool bar pressed again
        // A student's panel may have jumped in the last race, so status 1 brings it back to the
        // centre. Other updates leave the panel where the user has put it.
        centre = core->isSelfStudent() && status == 1;
    } else {
        m_panel = new CCompetitiveAnswerPanel(parent);
        m_panel->setMoveAreaHeight(FormCompetitiveAnswer::kPanelSide);
        m_panel->updateLimitRect(area);
        centre = true;
    }
    // Centres within the area, in global coordinates: with left 100, width 1000 and a panel 148
    // wide, x is 100 + 852 / 2 = 526.
    if (centre)
        panelplacement::moveGlobal(m_panel, QPoint(area.left() + (area.width() - m_panel->width()) / 2,
                                                   area.top() + (area.height() - m_panel->height()) / 2));
    // The record goes in before the status, because setting the status acts at once on the stored
    // record. A null record keeps the previous one.
    if (info)
        m_panel->setCompetitiveAnswerInfo(*info);
    m_panel->setCurrentStatus(status);
    // The status may have asked for the panel's own close.
    if (m_panel)
        m_panel->show();
}

void CCompetitiveAnswerManager::closeCompetitiveAnswer()
{
    if (!m_panel)
        return;
    // The pointer is cleared before close() runs, so code reached from the close already sees no
    // running panel and a nested call returns early.
    CCompetitiveAnswerPanel* panel = m_panel.data();
    m_panel.clear();
    panel->close();
}

void CCompetitiveAnswerManager::updateCompetitiveAnswerLimitRect(const QRect& rect)
{
    if (m_panel)
        m_panel->updateLimitRect(rect);
}

void CCompetitiveAnswerManager::coursewareChangeRect(const QRect& rect)
{
    updateCompetitiveAnswerLimitRect(rect);
}

void CCompetitiveAnswerManager::lowerCompetitiveAnswer()
{
    if (m_panel)
        m_panel->lower();
}

int CCompetitiveAnswerManager::generateRandomData() const
{
    if (!m_panel)
        return 0;
    // The bound is exclusive, so the result is 0 to 13 and fits randomArr. The 0 returned without
    // a panel is a valid index too, so callers must test for the panel themselves.
    return int(QRandomGenerator::global()->bounded(kJumpCount));
}

void CCompetitiveAnswerManager::moveToRandomPosition()
{
    if (!m_panel)
        return;
    const QPoint from = panelplacement::globalTopLeft(m_panel);
    const QRect limit = m_panel->limitRect();
    QPoint target;
    for (int draw = 0; draw < kJumpDraws; ++draw) {
        // The two axes are drawn independently. From (400, 300), indices 3 and 9 give the offsets
        // 200 and -250, so the target is (600, 50).
        target = from + QPoint(randomArr[generateRandomData()], randomArr[generateRandomData()]);
        // A null limit accepts the first draw. Otherwise the test covers the panel's top-left
        // corner, not its whole area.
        if (limit.isNull() || limit.contains(target)) {
            panelplacement::moveGlobal(m_panel, target);
            return;
        }
    }
    // No pair of offsets lands inside (a narrow or low limit, or a panel far outside it): the
    // last target's top-left is clamped into the limit.
    target.setX(qBound(limit.left(), target.x(), limit.right()));
    // QRect::bottom() is top + height - 1, so the clamped corner still lies inside: a limit with
    // top 0 and height 40 turns a target y of 90 into 39.
    target.setY(qBound(limit.top(), target.y(), limit.bottom()));
    panelplacement::moveGlobal(m_panel, target);
}
