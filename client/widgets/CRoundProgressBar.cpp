#include "CRoundProgressBar.h"

#include <QPainter>
#include <cmath>

namespace {
// Finite and within a range that int arithmetic on pixel sizes survives.
float sane(float v, float fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return qBound(-1.0e6f, v, 1.0e6f);
}
} // namespace

CRoundProgressBar::CRoundProgressBar(QWidget* parent)
    : QWidget(parent)
{
}

void CRoundProgressBar::init(int startAngle, bool clockwise)
{
    m_startAngle = startAngle;
    m_clockwise = clockwise;
}

void CRoundProgressBar::setValueRange(float a, float b)
{
    a = sane(a, 0);
    b = sane(b, 0);
    m_maximum = qMax(a, b);
    m_minimum = qMin(a, b);
}

void CRoundProgressBar::setValue(float value)
{
    // Out-of-range and NaN values are clamped, so the arc never exceeds a full turn.
    m_value = std::isnan(value) ? m_minimum : qBound(m_minimum, value, m_maximum);
    repaint();
}

void CRoundProgressBar::setOuterBarWidth(float width)
{
    width = qMax(0.0f, sane(width, 0));
    if (width != m_outerWidth)
        m_outerWidth = width;
}

void CRoundProgressBar::setInnerBarWidth(float width)
{
    width = qMax(0.0f, sane(width, 0));
    if (width != m_arcWidth)
        m_arcWidth = width;
}

void CRoundProgressBar::setDotWidth(float width)
{
    width = qMax(0.0f, sane(width, 0));
    if (width != m_dotWidth)
        m_dotWidth = width;
}

void CRoundProgressBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int s = qMin(width(), height());
    float p = qMax(m_outerWidth, m_arcWidth);
    if (m_dotVisible)
        p = qMax(p, m_dotWidth);
    m_diameter = qMax(0, int(s - p - 2));
    m_offset = int(p * 0.5f + 1);
}

double CRoundProgressBar::fraction() const
{
    const double span = double(m_maximum) - m_minimum;
    if (span <= 0)
        return 0;
    return qBound(0.0, (double(m_value) - m_minimum) / span, 1.0);
}

QString CRoundProgressBar::shownText() const
{
    if (m_percentVisible || m_text.isEmpty()) {
        const double percent = m_maximum != 0 ? double(m_value) / m_maximum * 100 : 0;
        return QString::number(percent, 'f', 0) + QLatin1Char('%');
    }
    return m_text;
}

int CRoundProgressBar::arcSpan16() const
{
    const int d = m_clockwise ? -1 : 1;
    return int(fraction() * 360 * 16 * d);
}

QPoint CRoundProgressBar::dotPoint() const
{
    const double c = m_clockwise ? 1 : -1;
    // Screen angle: y grows downwards, so a clockwise turn adds to the angle.
    const double theta = (fraction() * 360 * c - m_startAngle) * M_PI / 180.0;
    const double r = m_diameter / 2.0;
    return QPoint(int(std::cos(theta) * r + m_offset), int(std::sin(theta) * r + m_offset));
}

void CRoundProgressBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRect ring = ringRect();

    painter.setPen(m_textColor);
    QFont font = painter.font();
    font.setPixelSize(qMax(1, m_textPixelSize));
    font.setWeight(qBound(0, m_textWeight, 99));
    painter.setFont(font);
    painter.drawText(ring, Qt::AlignCenter, shownText());

    if (m_outerVisible) {
        QPen pen;
        pen.setWidth(int(m_outerWidth));
        pen.setColor(m_outerColor);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
    }

    QPen arcPen(QBrush(m_arcColor), int(m_arcWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(arcPen);
    painter.drawArc(ring, m_startAngle * 16, arcSpan16());

    if (m_dotVisible) {
        painter.save();
        painter.translate(m_diameter / 2.0, m_diameter / 2.0);
        QPen dotPen(m_dotColor);
        dotPen.setWidth(int(m_dotWidth));
        dotPen.setCapStyle(Qt::RoundCap);
        painter.setPen(dotPen);
        painter.drawPoint(dotPoint());
        painter.restore();
    }
}
