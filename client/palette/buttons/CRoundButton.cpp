/*
 * Keeps the content and the ring as ready-made pixmaps and lets paintEvent scale them into circles
 * centred on the widget. SetImagePath and SetRenderColor both replace the content pixmap, so the
 * later call wins. A radius of 0, the initial value, gives an empty circle.
 */
#include "CRoundButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int kRingWidth = 3;
}

CRoundButton::CRoundButton(QWidget* parent) : QPushButton(parent) {}

CRoundButton::~CRoundButton() = default;

std::unique_ptr<QPixmap> CRoundButton::makePixmap(const QColor& fill) const
{
    // Sized in device pixels for sharp output: a 20 px wide button at ratio 1.5 gets 30 pixels.
    // The size is that of the moment of the call; after a resize the old pixmap is simply scaled.
    const qreal ratio = devicePixelRatioF();
    auto pixmap = std::make_unique<QPixmap>(int(width() * ratio), int(height() * ratio));
    pixmap->setDevicePixelRatio(ratio);
    pixmap->fill(fill);
    return pixmap;
}

void CRoundButton::SetActiveFlag(bool active)
{
    m_bActive = active;
    m_ring = makePixmap(QColor(QStringLiteral("#000000")));
    update();
}

void CRoundButton::SetImagePath(QString& path)
{
    m_bRenderType = RenderImage;
    m_content = makePixmap(Qt::transparent);
    m_imagePath = path;
    // A missing or unreadable file leaves a null pixmap, which paints nothing.
    m_content->load(path);
}

void CRoundButton::SetRenderColor(QString colour)
{
    m_bRenderType = RenderColor;
    m_renderColor = colour;
    m_content = makePixmap(QColor(colour));
}

void CRoundButton::SetRenderRadius(int radius)
{
    if (radius == m_renderRadius)
        return;
    m_renderRadius = radius;
    update();
}

void CRoundButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::Antialiasing);
    const int cx = width() / 2;
    const int cy = height() / 2;
    const int r = m_renderRadius;
    const QRectF outer(cx - r, cy - r, 2 * r, 2 * r);

    QPainterPath outerClip;
    outerClip.addEllipse(outer);
    painter.setClipPath(outerClip, Qt::ReplaceClip);
    if (!m_bActive) {
        if (m_content)
            painter.drawPixmap(outer, *m_content, QRectF(m_content->rect()));
        return;
    }
    if (m_ring)
        painter.drawPixmap(outer, *m_ring, QRectF(m_ring->rect()));
    // With a radius of 10 the outer circle is 20 wide and the inner one 14, which leaves 3 px of
    // ring on each side.
    const QRectF inner(cx - r + kRingWidth, cy - r + kRingWidth, 2 * r - 2 * kRingWidth, 2 * r - 2 * kRingWidth);
    // A ring as wide as the radius leaves no dot inside it.
    if (!m_content || inner.width() <= 0)
        return;
    QPainterPath innerClip;
    innerClip.addEllipse(inner);
    painter.setClipPath(innerClip, Qt::ReplaceClip);
    painter.drawPixmap(inner, *m_content, QRectF(m_content->rect()));
}
