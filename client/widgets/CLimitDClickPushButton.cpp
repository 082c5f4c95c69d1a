/*
 * Disables the parent button on a click and enables it again when a single-shot timer ends, unless
 * its state was changed from elsewhere in between. The event filter tells the two kinds of change
 * apart by m_disabling, which is set around each setEnabled call made here.
 */
#include "CLimitDClickPushButton.h"

#include <QEvent>
#include <QPushButton>

CLimitDClickPushButton::CLimitDClickPushButton(QObject* parent, int msec)
    : QObject(parent)
{
    // Without a parent nothing would ever delete this object, so it deletes itself from the event
    // loop; a direct delete inside the constructor is not possible.
    if (!parent) {
        deleteLater();
        return;
    }
    m_timer.setInterval(qMax(0, msec));
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may end the pause up to 5 % early
    if (auto* button = qobject_cast<QPushButton*>(parent)) {
        connect(button, &QPushButton::clicked, this, &CLimitDClickPushButton::onLimitDClick);
        connect(&m_timer, &QTimer::timeout, this, &CLimitDClickPushButton::onTimeout);
        button->installEventFilter(this);
    }
}

void CLimitDClickPushButton::onLimitDClick()
{
    if (auto* button = qobject_cast<QPushButton*>(parent())) {
        // Disabled by its owner already (in an earlier handler of the same click): it stays so.
        if (!button->isEnabled()) {
            m_paused = false;
            return;
        }
        // Qt delivers EnabledChange inside setEnabled, so the flag need only be up during the
        // call.
        m_disabling = true;
        button->setEnabled(false);
        m_disabling = false;
        m_paused = true;
        m_ownerChanged = false;
        m_timer.start();
    }
}

void CLimitDClickPushButton::onTimeout()
{
    auto* button = qobject_cast<QPushButton*>(parent());
    // Worked out before m_paused is cleared, since it depends on it.
    const bool mine = m_paused && !m_ownerChanged;
    m_paused = false;
    if (!button || !mine)
        return;
    m_disabling = true;
    button->setEnabled(true);
    m_disabling = false;
}

bool CLimitDClickPushButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && watched == parent() && m_paused && !m_disabling)
        m_ownerChanged = true;
    return QObject::eventFilter(watched, event);
}
