/*
 * Animates an arc on a faint ring. While the timer runs, rotate() changes the start angle and the
 * length every 30 ms and requests a repaint, and paintEvent() draws from that state. The size
 * setters also refresh the drawing rectangle.
 */
#include "loadspinner.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

LoadSpinner::LoadSpinner(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int side = QFontMetrics(QApplication::font()).height() * 8;
    setFixedSize(side, side);
    updateFrame();
    m_timer = new QTimer(this);
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, &LoadSpinner::rotate);
}

void LoadSpinner::setColor(const QColor &c) { m_color = c; }

// Sets both sides, so the widget stays square; setHeight() does the same.
void LoadSpinner::setWidth(int w)
{
    setFixedSize(w, w);
    updateFrame();
}

void LoadSpinner::setHeight(int h)
{
    setFixedSize(h, h);
    updateFrame();
}

void LoadSpinner::start() { m_timer->start(); }
void LoadSpinner::stop() { m_timer->stop(); }
bool LoadSpinner::isRunning() const { return m_timer->isActive(); }

void LoadSpinner::rotate()
{
    // From 0 the arc grows by 8 a step and turns round at 264, after 33 steps; then it shrinks by
    // 5 a step until it is 9 or less.
    if (m_growing) {
        m_startAngle = (m_startAngle + 3) % 360;
        m_span += 8;
        if (m_span > 260)
            m_growing = false;
    } else {
        m_startAngle = (m_startAngle + 8) % 360;
        m_span -= 5;
        if (m_span <= 9)
            m_growing = true;
    }
    update();
}

void LoadSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, height() / 10));
    painter.setOpacity(0.2);
    // drawArc() counts in sixteenths of a degree.
    painter.drawArc(m_frame, 0, 360 * 16);
    painter.setOpacity(1.0);
    painter.drawArc(m_frame, m_startAngle * 16, m_span * 16);
}

void LoadSpinner::updateFrame()
{
    m_frame = QRect(5, 5, width() - 10, height() - 10);
}
