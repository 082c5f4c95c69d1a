/*
 * Moves the button back and forth by animating its geometry, in a loop that lasts until stopHands.
 * startHands builds the animation group on its first call, and the group's finished signal
 * restarts it through onAnimationGroupFinished.
 */
#include "CHandsAnimationButton.h"

#include "CYqYavCore.h"

#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

CHandsAnimationButton::CHandsAnimationButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    appThemeColorChanged();
}

void CHandsAnimationButton::appThemeColorChanged()
{
    // The icon path is read at this moment, so this has to be called again after a theme change.
    setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1);}").arg(CYqYavCore::instance()->appConfig.appTheme.handUpIcon));
}

QPropertyAnimation* CHandsAnimationButton::createPropertyAnimation(const QRect& from, const QRect& to)
{
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(150);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

void CHandsAnimationButton::startHands(const QRect& from, const QRect& to)
{
    if (!m_group) {
        m_group = new QSequentialAnimationGroup(this);
        connect(m_group, &QAbstractAnimation::finished, this, &CHandsAnimationButton::onAnimationGroupFinished);
        m_group->addAnimation(createPropertyAnimation(from, to));
        m_group->addAnimation(createPropertyAnimation(to, from));
        m_group->addAnimation(createPropertyAnimation(from, to));
        m_group->addAnimation(createPropertyAnimation(to, from));
        // One round takes 4 * 150 + 500 = 1100 ms and ends where it began.
        m_group->addPause(500);
    }
    if (m_group->state() != QAbstractAnimation::Running)
        m_group->start();
}

void CHandsAnimationButton::onAnimationGroupFinished()
{
    m_stopped = false;
    m_group->start();
}

void CHandsAnimationButton::stopHands()
{
    if (!m_group)
        return;
    // finished is not emitted for a group stopped midway, so the loop is not restarted.
    m_group->stop();
    m_stopped = true;
}
