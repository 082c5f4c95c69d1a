/*
 * Draws a stored picture on top of QLabel's own painting, stretched to the whole label without
 * keeping its proportions.
 */
#include "CPixmapLabel.h"

#include <QPainter>
#include <QPainterPath>

CPixmapLabel::CPixmapLabel(QWidget* parent)
    : CSmoothImageLabel(parent)
{
}

void CPixmapLabel::setShowPixmap(const QPixmap& pixmap)
{
    // A null pixmap is ignored, so the previous picture stays.
    if (pixmap.isNull())
        return;
    m_pixmap = pixmap;
    update();
}

void CPixmapLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRect area(0, 0, width(), height());
    clip.addRoundedRect(area, m_radius, m_radius);
    painter.setClipPath(clip);
    painter.drawPixmap(area, m_pixmap);
}
