/*
 * Paints the switch and slides its thumb. With auto switch set, a left release flips m_on; without
 * it, startSwitch() does. Both start the timer, whose ticks push m_offset towards the end that
 * belongs to m_on. The colours depend on m_on alone and so change at the next paint, before the
 * thumb arrives, while resizeEvent() puts the thumb at its end without a slide.
 */
#include "CSwitchButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CSwitchButton::CSwitchButton(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(&m_timer, &QTimer::timeout, this, &CSwitchButton::onTimeout);
}

void CSwitchButton::setSwitchSize(double width, double height)
{
    m_trackWidth = width;
    m_trackHeight = height;
}

void CSwitchButton::setBackgroundColor(const QColor& colour)
{
    if (colour != m_background)
        m_background = colour;
}

void CSwitchButton::setCheckedBackground(const QColor& colour)
{
    if (colour != m_checkedBackground)
        m_checkedBackground = colour;
}

void CSwitchButton::setDisabledBackground(const QColor& colour)
{
    if (colour != m_disabledBackground)
        m_disabledBackground = colour;
}

void CSwitchButton::setThumbColor(const QColor& colour)
{
    if (colour != m_thumb)
        m_thumb = colour;
}

void CSwitchButton::setCheckedThumbColor(const QColor& colour)
{
    if (colour != m_checkedThumb)
        m_checkedThumb = colour;
}

void CSwitchButton::setDisabledThumbColor(const QColor& colour)
{
    if (colour != m_disabledThumb)
        m_disabledThumb = colour;
}

void CSwitchButton::startSwitch()
{
    // In auto switch mode the release has flipped the state already, and a second flip from a
    // toggled() handler would undo it.
    if (m_autoSwitch)
        return;
    m_on = !m_on;
    m_timer.start(10);
}

QSize CSwitchButton::sizeHint() const
{
    // Adds the margin on both sides: a 40 x 20 track with margin 1 asks for 42 x 22.
    return QSize(int(m_trackWidth + 2 * m_margin), int(m_trackHeight + 2 * m_margin));
}

QSize CSwitchButton::minimumSizeHint() const
{
    return sizeHint();
}

QColor CSwitchButton::currentTrackColor() const
{
    if (!isEnabled())
        return m_disabledBackground;
    return m_on ? m_checkedBackground : m_background;
}

QColor CSwitchButton::currentThumbColor() const
{
    if (!isEnabled())
        return m_disabledThumb;
    return m_on ? m_checkedThumb : m_thumb;
}

void CSwitchButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.setPen(Qt::NoPen);

    QPainterPath track;
    track.addRoundedRect(QRectF(m_margin, m_margin, m_trackWidth, m_trackHeight), m_trackHeight / 2, m_trackHeight / 2);
    painter.fillPath(track.simplified(), currentTrackColor());

    // The thumb overlaps the track by the margin: height 20 and margin 1 give 22 px. At the far
    // offset of 40 - 20 = 20 it ends at 42, the right edge of the size hint.
    const int d = int(2 * m_margin + m_trackHeight);
    painter.setBrush(currentThumbColor());
    painter.drawEllipse(QRect(int(m_offset), 0, d, d));
    painter.restore();
}

void CSwitchButton::onTimeout()
{
    // The direction is read again at each tick, so a flip during a slide turns the thumb round
    // where it is. A 40 x 20 track needs 20 ticks, about 200 ms.
    if (m_on) {
        m_offset += 1;
        if (m_offset >= m_trackWidth - m_trackHeight)
            m_timer.stop();
    } else {
        m_offset -= 1;
        if (m_offset <= 0)
            m_timer.stop();
    }
    update();
}

void CSwitchButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    if (event->buttons() & Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

void CSwitchButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_autoSwitch) {
        m_on = !m_on;
        m_timer.start(10);
    }
    // Emitted in both modes. With auto switch off the value is the unchanged state, and it is up
    // to the receiver to call startSwitch().
    emit toggled(m_on);
}

void CSwitchButton::resizeEvent(QResizeEvent* event)
{
    m_offset = m_on ? m_trackWidth - m_trackHeight : 0;
    QWidget::resizeEvent(event);
}
