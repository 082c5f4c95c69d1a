/*
 * Keeps an enabled flag beside Qt's own and derives opacity, cursor and mouse hits from it.
 */
#include "CSpecifyStyleButton.h"

#include "YavClientGlobal.h"

CSpecifyStyleButton::CSpecifyStyleButton(QWidget* parent)
    : QPushButton(parent)
{
    applyLook();
}

// Hides the non-virtual QWidget::setEnabled(); a call through a QWidget pointer reaches Qt's flag,
// not this one.
void CSpecifyStyleButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    applyLook();
}

void CSpecifyStyleButton::setDisabled(bool disabled)
{
    setEnabled(!disabled);
}

bool CSpecifyStyleButton::hitButton(const QPoint& pos) const
{
    if (!m_enabled)
        return false;
    return QAbstractButton::hitButton(pos);
}

void CSpecifyStyleButton::applyLook()
{
    YavClientGlobal::setWidgetOpacity(this, m_enabled ? 1.0f : 0.3f);
    setCursor(m_enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}
