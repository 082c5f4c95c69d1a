/*
 * Shows an image scaled to fit the label and signals when the user starts dragging it. The
 * full-size image is kept, and both setScreenshot() and resizing derive the shown copy from it. A
 * left press records the start point against which later moves are measured.
 */
#include "imagelabel.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

ImageLabel::ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setBlurRadius(5);
    m_shadow->setOffset(0, 0);
    m_shadow->setColor(Qt::black);
    setGraphicsEffect(m_shadow);
    setCursor(Qt::OpenHandCursor);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(size());
}

void ImageLabel::setScreenshot(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    setToolTip(QStringLiteral("%1x%2 px").arg(pixmap.width()).arg(pixmap.height()));
    setScaledPixmap();
}

void ImageLabel::setScaledPixmap()
{
    // Resize events can arrive before an image has been set.
    if (m_pixmap.isNull())
        return;
    const qreal ratio = qApp->devicePixelRatio();
    // Scales to physical pixels, then marks the copy with the ratio so it still fits the label: at
    // ratio 2, a 200x100 label gets up to 400x200 pixels.
    QPixmap scaled = m_pixmap.scaled(size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    setPixmap(scaled);
}

void ImageLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragStart = event->pos();
        setCursor(Qt::ClosedHandCursor);
    }
}

void ImageLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setCursor(Qt::OpenHandCursor);
}

void ImageLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Movement below the platform's drag distance is treated as part of a click.
    if ((event->pos() - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    setCursor(Qt::OpenHandCursor);
    emit dragInitiated();
}

void ImageLabel::resizeEvent(QResizeEvent *)
{
    setScaledPixmap();
}
