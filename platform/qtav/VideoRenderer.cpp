/*
 * Creates the widget renderer and paints its latest picture. receive() stores the picture under
 * the mutex from whichever thread delivers it and queues a repaint; paintEvent() copies picture
 * and region under the same mutex and draws without it.
 */
#include "VideoRenderer.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QPainter>

namespace QtAV {

VideoRenderer* VideoRenderer::create(VideoRendererId id)
{
    if (id == VideoRendererId_Widget)
        return new WidgetRenderer;
    return nullptr;
}

void VideoRenderer::setRegionOfInterest(const QRectF& roi)
{
    QMutexLocker lock(&m_mutex);
    m_roi = roi;
}

QRectF VideoRenderer::regionOfInterest() const
{
    QMutexLocker lock(&m_mutex);
    return m_roi;
}

WidgetRenderer::WidgetRenderer(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear the background any more, so paintEvent() must fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WidgetRenderer::receive(const QImage& picture)
{
    {
        QMutexLocker lock(&m_mutex);
        m_picture = picture;
    }
    // Widgets may only be updated on the GUI thread, hence the queued call.
    QMetaObject::invokeMethod(this, [this] { QWidget::update(); }, Qt::QueuedConnection);
}

QImage WidgetRenderer::currentPicture() const
{
    QMutexLocker lock(&m_mutex);
    return m_picture;
}

void WidgetRenderer::paintEvent(QPaintEvent*)
{
    QImage picture;
    QRectF roi;
    {
        QMutexLocker lock(&m_mutex);
        picture = m_picture;
        roi = m_roi;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture.isNull())
        return;
    QRectF source = roi.isEmpty() ? QRectF(picture.rect()) : roi.intersected(QRectF(picture.rect()));
    if (source.isEmpty())
        source = picture.rect();
    // Keep the picture's aspect, centred.
    QSizeF size = source.size().scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    // A 640x480 source in an 800x480 widget keeps its size and starts at x = 80.
    QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture, source);
}

} // namespace QtAV
