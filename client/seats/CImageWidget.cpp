/*
 * Scales on arrival and keeps only the scaled copy, so a repaint just fills a rounded rectangle
 * with it.
 */
#include "CImageWidget.h"

#include "SeatResources.h"

#include <QPainter>
#include <QPainterPath>

CImageWidget::CImageWidget(QWidget* parent)
    : QWidget(parent)
{
    initSeatResources();
    m_testTimer.setInterval(100);
    m_testTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_testTimer, &QTimer::timeout, this, &CImageWidget::onTestTimerTimeout);
}

void CImageWidget::setImage(const QImage& frame)
{
    if (frame.isNull() || frame.width() <= 0 || width() <= 0)
        return;
    const int w = width();
    // The product is taken in 64 bits so that large frames cannot overflow. A 1280x720 frame in a
    // 160 px widget becomes 160x90; a very flat frame can round down to 0 rows and is dropped.
    const int h = int(qint64(frame.height()) * w / frame.width());
    if (h <= 0)
        return;
    m_frame = frame.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void CImageWidget::changeSize(int width, int height)
{
    resize(width, height);
    // The source here is the already scaled copy, so detail lost at a narrow width returns with
    // the next frame.
    if (!m_frame.isNull())
        setImage(m_frame);
}

void CImageWidget::onTestTimerTimeout()
{
    const bool wasSet = m_testToggle;
    m_testToggle = !m_testToggle;
    setImage(QImage(wasSet ? QStringLiteral(":res/images/studentbg.png") : QStringLiteral(":res/images/teacherbg.png")));
}

void CImageWidget::paintEvent(QPaintEvent* event)
{
    if (m_frame.isNull() || m_frame.width() * m_frame.height() == 0 || width() * height() == 0) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::transparent);
    painter.setBrush(QBrush(m_frame));
    painter.drawRoundedRect(QRect(0, 0, width(), height()), 4, 4, Qt::AbsoluteSize);
}
