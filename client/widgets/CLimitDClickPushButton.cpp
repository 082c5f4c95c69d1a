#include "CLimitDClickPushButton.h"

#include <QPushButton>

CLimitDClickPushButton::CLimitDClickPushButton(QObject* parent, int msec)
    : QObject(parent)
{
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
    }
}

void CLimitDClickPushButton::onLimitDClick()
{
    if (auto* button = qobject_cast<QPushButton*>(parent())) {
        button->setEnabled(false);
        m_timer.start();
    }
}

void CLimitDClickPushButton::onTimeout()
{
    if (auto* button = qobject_cast<QPushButton*>(parent()))
        button->setEnabled(true);
}
