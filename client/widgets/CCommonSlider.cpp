/*
 * Makes a left click beside the handle set the value at once instead of moving by a page step. The
 * slider filters its own events, so the press is examined before QSlider handles it; sliderRect()
 * tells whether the handle was hit, and such a press goes on to QSlider for normal dragging.
 */
#include "CCommonSlider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

CCommonSlider::CCommonSlider(QWidget* parent)
    : QSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral(
        "CCommonSlider{max-width:250px;min-height:20px;max-height:20px;border:none;}"
        "CCommonSlider::groove:horizontal{border:none;background:rgba(246,246,246,1);height:2px;margin:0px;}"
        "CCommonSlider::sub-page:horizontal{background:rgba(111,178,255,1);}"
        "CCommonSlider::add-page:horizontal{background:rgba(246,246,246,1);}"
        "CCommonSlider::handle:horizontal{background:rgba(111,178,255,1);width:8px;height:8px;margin-top:-3px;"
        "margin-bottom:-3px;border-radius:4px;border:1px solid rgba(255,255,255,1);border:none;}"));
    installEventFilter(this);
}

QRect CCommonSlider::sliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

bool CCommonSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint local = mapFromGlobal(mouse->globalPos());
        if (mouse->button() == Qt::LeftButton && !sliderRect().contains(local) && width() > 0) {
            const double x = std::round(mouse->localPos().x());
            // Maps the click linearly onto the range and drops the fraction: at x = 51 on a slider
            // 200 wide with range 0 to 100, 25.5 becomes 25.
            const int value = int(x / width() * (double(maximum()) - minimum()) + minimum());
            if (value != sliderPosition()) {
                setValue(value);
                event->accept();
                // Consumes the press, so QSlider neither adds its own step nor starts a drag from
                // it.
                return true;
            }
        }
    }
    return QSlider::eventFilter(watched, event);
}
