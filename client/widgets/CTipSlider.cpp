/*
 * Gives the slider a jump on click and drives its tip. A left press beside the handle is handled
 * here without QSlider, so it starts no drag. A press on the handle goes to QSlider and sets
 * m_pressed, which keeps the tip up when the pointer strays off the handle. Subclasses supply the
 * text and learn of presses and releases through the virtual hooks.
 */
#include "CTipSlider.h"

#include "CTipsWidget.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

CTipSlider::CTipSlider(QWidget* parent)
    : QSlider(parent)
{
    // Without tracking, moves arrive only while a button is held, and hovering would show no tip.
    setMouseTracking(true);
}

QRect CTipSlider::sliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int CTipSlider::valueAt(const QPoint& pos) const
{
    // Range times pixels can exceed an int: 3600000 x 800 is 2880000000.
    const qint64 span = qint64(maximum()) - minimum();
    if (orientation() == Qt::Horizontal) {
        if (width() <= 0)
            return sliderPosition();
        return int(qBound<qint64>(minimum(), minimum() + span * pos.x() / width(), maximum()));
    }
    if (height() <= 0)
        return sliderPosition();
    // The maximum is at the top: for 0 to 100 over 200 px, y = 50 gives 100 - 25 = 75.
    return int(qBound<qint64>(minimum(), maximum() - span * pos.y() / height(), maximum()));
}

void CTipSlider::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos(int(std::round(event->localPos().x())), int(std::round(event->localPos().y())));
    const bool onHandle = sliderRect().contains(pos);
    if (event->button() == Qt::LeftButton && !onHandle) {
        const int target = valueAt(pos);
        if (target != sliderPosition()) {
            setValue(target);
            notifyPressed();
        }
        event->accept();
        return;
    }
    QSlider::mousePressEvent(event);
    notifyPressed();
    if (onHandle)
        m_pressed = true;
}

void CTipSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    hideTimeTips();
    m_pressed = false;
    notifyReleased();
}

void CTipSlider::mouseMoveEvent(QMouseEvent* event)
{
    // QSlider comes first so that a dragged handle has moved before its rectangle is read.
    QSlider::mouseMoveEvent(event);
    const QRect handle = sliderRect();
    if (!m_pressed && !handle.contains(event->pos()))
        hideTimeTips();
    else
        showTimeTips(handle);
}

void CTipSlider::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hideTimeTips();
}

void CTipSlider::hideEvent(QHideEvent* event)
{
    QSlider::hideEvent(event);
    // The tip is a window of its own: it does not hide with the player that hides this slider.
    hideTimeTips();
    // A slider hidden during a drag may get no release to clear this.
    m_pressed = false;
}

void CTipSlider::showTimeTips(const QRect& handleRect)
{
    // The tip deletes itself when closed; the QPointer is then null and a new tip is made here.
    if (!m_tip) {
        m_tip = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
        m_tip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    }
    // The text comes first because setText() fits the width used for centring: centre 300 and
    // width 40 put the left edge at 280.
    m_tip->setText(tipText());
    m_tip->show();
    const QPoint centreTop = mapToGlobal(QPoint(handleRect.center().x(), handleRect.top()));
    m_tip->move(centreTop.x() - m_tip->width() / 2, centreTop.y() - m_tip->height());
}

void CTipSlider::hideTimeTips()
{
    if (m_tip)
        m_tip->hide();
}
