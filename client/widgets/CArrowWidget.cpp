#include "CArrowWidget.h"

#include "OutsideClose.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

QGraphicsDropShadowEffect* makeShadow(QWidget* owner, short blur)
{
    auto* shadow = new QGraphicsDropShadowEffect(owner);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::gray);
    shadow->setBlurRadius(blur);
    return shadow;
}

// Given to the constructor: made a window from the start, the bubble never joins its parent
// window's focus chain, which changing the flags later walks whole.
Qt::WindowFlags bubbleFlags(bool popup)
{
    return (popup ? Qt::Popup : Qt::Tool) | Qt::FramelessWindowHint;
}

} // namespace

CArrowWidget::CArrowWidget(short shadowWidth, TriangleAlign align, QWidget* parent, bool popup, bool transparentForMouse)
    : QWidget(parent, bubbleFlags(popup))
    , m_isPopup(popup)
    , m_shadowWidth(shadowWidth)
    , m_align(align)
{
    if (transparentForMouse)
        setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!popup)
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_shadowWidth > 0)
        setGraphicsEffect(makeShadow(this, m_shadowWidth));
    // A bubble has no close: its owner (often through a plain pointer) or its time takes it away.
    OutsideClose::refuse(this);

    mainWidget = new QWidget(this);
    mainWidget->setStyleSheet(QStringLiteral("QWidget{border-radius:4px;background-color:rgb(60, 62, 70);}"));

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    const int s = m_shadowWidth;
    const int h = triangleHeight;
    switch (m_align) {
    case TopCenter:
    case TopRight:
        layout->setContentsMargins(s, s + h, s, s);
        break;
    case RightCenter:
        layout->setContentsMargins(s, s, s + h, s);
        break;
    default:
        layout->setContentsMargins(s, s, s, s + h);
        break;
    }
    layout->addWidget(mainWidget);
}

void CArrowWidget::setArrowGlobalPos(const QPoint& pos)
{
    m_arrowGlobalPos = pos;
    update();
}

QRect CArrowWidget::bodyRect() const
{
    const int W = width();
    const int H = height();
    const int s = m_shadowWidth;
    const int h = triangleHeight;
    switch (m_align) {
    case TopCenter:
    case TopRight:
        return QRect(s, s + h, W - 2 * s, H - 2 * s - h);
    case RightCenter:
        return QRect(s, s, W - s - h, H - 2 * s);
    default:
        return QRect(s, s, W - 2 * s, H - 2 * s - h);
    }
}

QPolygon CArrowWidget::pointerPolygon() const
{
    const int W = width();
    const int H = height();
    const int s = m_shadowWidth;
    const int w = triangleWidth;
    const int h = triangleHeight;
    QPolygon pointer;
    switch (m_align) {
    case TopCenter:
    case TopRight: {
        const int x0 = m_align == TopCenter ? W / 2 - w / 2 : W - s - 20;
        pointer << QPoint(x0, s + h) << QPoint(x0 + w / 2, s) << QPoint(x0 + w, s + h);
        break;
    }
    case RightCenter: {
        const int y0 = H / 2 + s - w / 2;
        pointer << QPoint(W - h, y0) << QPoint(W, y0 + w / 2) << QPoint(W - h, y0 + w);
        break;
    }
    default:
        if (!m_arrowGlobalPos.isNull()) {
            const QPoint p = mapFromGlobal(m_arrowGlobalPos);
            pointer << p << QPoint(p.x() - w / 2, p.y() - h) << QPoint(p.x() + w / 2, p.y() - h);
        } else {
            const int x0 = m_align == BottomLeft ? s + 20 : W / 2 - w / 2;
            pointer << QPoint(x0, H - s - h) << QPoint(x0 + w / 2, H - s) << QPoint(x0 + w, H - s - h);
        }
        break;
    }
    return pointer;
}

bool CArrowWidget::event(QEvent* event)
{
    return QWidget::event(event);
}

void CArrowWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(fillColor));
    painter.setBrush(QBrush(fillColor));
    QPainterPath path;
    path.addRoundedRect(bodyRect(), radius, radius, Qt::AbsoluteSize);
    path.addPolygon(pointerPolygon());
    painter.drawPath(path);
}

CArrowShadowWidget::CArrowShadowWidget(short shadowWidth, CArrowWidget::TriangleAlign align, QWidget* parent,
                                       bool popup, bool transparentForMouse)
    : CArrowWidget(shadowWidth, align, parent, popup, transparentForMouse)
{
    if (shadowWidth > 0) {
        setGraphicsEffect(nullptr);
        mainWidget->setGraphicsEffect(makeShadow(mainWidget, shadowWidth));
    }
}

void CArrowShadowWidget::paintEvent(QPaintEvent* event)
{
    CArrowWidget::paintEvent(event);
}

CBasePopupWidget::CBasePopupWidget(QWidget* parent)
    : QWidget(parent, bubbleFlags(true))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("MainWidget"));
    mainWidget->setStyleSheet(QStringLiteral("QWidget#MainWidget{border-radius:4px;background-color:rgb(60,62,70);}"));
    layout->addWidget(mainWidget);
}

bool CBasePopupWidget::event(QEvent* event)
{
    return QWidget::event(event);
}
