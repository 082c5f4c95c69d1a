/*
 * Paints a rounded progress bar in two forms, chosen by the "color_strip" property: a thin plain
 * pill or a thicker one with slanted stripes. paintEvent takes the filled length from
 * progressWidth and clips to it.
 */
#include "CPkProgressBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariant>

#include <cmath>

CPkProgressBar::CPkProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
}

void CPkProgressBar::setProgressColor(const QColor& colour)
{
    m_progressColor = colour;
    repaint();
}

void CPkProgressBar::setBackgroundColor(const QColor& colour)
{
    m_backgroundColor = colour;
    repaint();
}

bool CPkProgressBar::isStriped() const
{
    return property("color_strip").toBool();
}

int CPkProgressBar::progressWidth() const
{
    const int w = width();
    // An empty striped bar counts as full, so its stripes run along the whole track.
    if (isStriped() && value() == 0)
        return w;
    const int span = maximum() - minimum();
    // Guards the division below against an empty range.
    if (span <= 0)
        return 0;
    const int filled = int(double(w) * double(value() - minimum()) / double(span));
    // Rounds down to an even width: 33 of 100 on 150 px gives 49, then 48.
    return qBound(0, filled - filled % 2, w);
}

void CPkProgressBar::paintEvent(QPaintEvent*)
{
    const bool striped = isStriped();
    const int w = width();
    const int h = height();
    const int pillHeight = striped ? 12 : 6;
    const qreal pillRadius = striped ? 6 : 3;
    // A height of 20 puts the striped pill at 4 to 16; a height of 12 puts the plain one at 0 to
    // 6.
    const int top = h / 2 - 6;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(0, top, w, pillHeight), pillRadius, pillRadius);
    painter.setClipPath(pill);
    painter.fillRect(rect(), m_backgroundColor);

    const int filled = progressWidth();
    if (filled <= 0)
        return;
    QPainterPath progress;
    progress.addRoundedRect(QRectF(0, top, filled, pillHeight), pillRadius, pillRadius);
    painter.setClipPath(progress);
    painter.fillRect(QRect(0, 0, filled, h), m_progressColor);
    if (!striped)
        return;
    // A fill of 150 px gives 138 / 18, rounded to 8 stripes; 20 px gives none.
    const int n = int(std::lround((filled - 12) / 18.0));
    const int length = n * 18;
    if (length < 7)
        return;
    painter.setBrush(QColor(255, 255, 255, 0x33));
    // Each stripe leans 6 px to the left from top to bottom, and the clip still set trims it to
    // the fill.
    for (int off = 18; off - 12 < length; off += 18) {
        const QPointF corners[] = {QPointF(off - 6, 0), QPointF(off, 0), QPointF(off - 6, h), QPointF(off - 12, h)};
        painter.drawPolygon(corners, 4);
    }
}
