/*
 * Paints the goods button as a frameless tool window and turns a left press into opening or hiding
 * the goods box. A repeating animation group writes the animationScale property, whose setter asks
 * for a repaint, and paintEvent() draws the picture at that scale around the centre. A press goes
 * through sigSpuToolClicked to onSpuToolClicked(), which asks CSpuManager for the box's present
 * state instead of keeping one here.
 */
#include "CSpuToolWidget.h"

#include "ActivitiesResources.h"
#include "CSpuManager.h"
#include "CYqYavCore.h"
#include "OutsideClose.h"
#include "YqTrackAgent.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

CSpuToolWidget::CSpuToolWidget(QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // macOS hides tool windows while the application is inactive; this keeps the button on screen.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setFixedSize(63, 56);
    // The goods button follows the room's goods switch; a close from outside leaves it.
    OutsideClose::refuse(this);
    setCursor(Qt::PointingHandCursor);
    m_image.load(QStringLiteral(":/res/images/spu/recommend.png"));
    connect(this, &CSpuToolWidget::sigSpuToolClicked, this, &CSpuToolWidget::onSpuToolClicked);
    startAnimation(1, 1.2);
}

void CSpuToolWidget::setAnimationScale(double scale)
{
    // Each animation step writes the same value again and again while it holds; stopping here
    // saves a repaint for each of those writes.
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    update();
}

void CSpuToolWidget::startAnimation(double a, double b)
{
    if (!m_group) {
        m_group = new QSequentialAnimationGroup(this);
        // The scale jumps between the two values: each step holds one of them.
        for (double v : {a, b, a, b, a})
            m_group->addAnimation(createPropertyAnimation(v, v));
        // Five steps of 400 ms and this pause make a cycle of 3.4 seconds. With 1 and 1.2 the
        // picture grows twice, then rests at 1, the value of the last step.
        m_group->addPause(1400);
        connect(m_group.data(), &QAbstractAnimation::finished, m_group.data(),
                [group = m_group.data()] { group->start(); });
    }
    m_group->start();
}

QPropertyAnimation* CSpuToolWidget::createPropertyAnimation(double start, double end)
{
    // The text must match the Q_PROPERTY name in the header, since the animation finds the setter
    // through it. Adding the animation to the group hands its ownership to the group.
    auto* animation = new QPropertyAnimation(this, "animationScale", this);
    animation->setDuration(400);
    animation->setStartValue(start);
    animation->setEndValue(end);
    return animation;
}

void CSpuToolWidget::onSpuToolClicked()
{
    CSpuManager* spu = CSpuManager::instance();
    if (spu->isShowGoodsboxWebView()) {
        spu->hideGoodsboxWebView();
        return;
    }
    spu->openGoodsboxWebView();
    // Only a student's opening is reported; hiding the box has already returned above.
    if (CYqYavCore::instance()->isSelfStudent())
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("shop_window_suspen"), QStringLiteral("0090"));
}

void CSpuToolWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    const int w = static_cast<int>(width() * m_scale);
    const int h = static_cast<int>(height() * m_scale);
    // At scale 1.2 the 63 x 56 widget gives a 75 x 67 target at (-6, -5): the picture grows evenly
    // past the edges and the clip cuts off the overhang.
    const QRect target((width() - w) / 2, (height() - h) / 2, w, h);
    painter.drawImage(target, m_image);
}

void CSpuToolWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit sigSpuToolClicked();
    QWidget::mousePressEvent(event);
}

// The goods box is a separate window beside the button, so it has to be placed again after every
// move.
void CSpuToolWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    CSpuManager::instance()->updateGoodsboxWebViewPos();
}
