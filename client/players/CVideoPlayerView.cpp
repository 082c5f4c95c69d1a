/*
 * Converts YUV frames to images on the kit's thread and paints them on the GUI thread. onFrame
 * records the frame size, converts the planes and stores the result as the pending image; a queued
 * signal then lets onUpdateFrameImage take it and ask for a repaint. One mutex guards the geometry
 * used by both threads, another the pending image with its flag, and the two are never held
 * together.
 */
#include "CVideoPlayerView.h"

#include "VideoFitting.h"

#include <QFile>
#include <QPainter>
#include <QResizeEvent>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {
const QString kDumpSwitch = QStringLiteral("d:/saveyuvdata/saveyuvdata");
const QString kDumpFile = QStringLiteral("d:/saveyuvdata/yuvData_%1_%2.yuv");
} // namespace

CVideoPlayerView::CVideoPlayerView(QWidget* parent)
    : QWidget(parent)
{
    m_dump = QFile::exists(kDumpSwitch);
    m_viewSize = size();
    // The explicit queued connection makes the slot run from the GUI event loop whichever thread
    // emits, so onFrame itself never touches m_image or triggers a repaint.
    connect(this, &CVideoPlayerView::sigUpdateFrameImage, this, &CVideoPlayerView::onUpdateFrameImage,
            Qt::QueuedConnection);
}

CVideoPlayerView::~CVideoPlayerView()
{
    // sws_freeContext accepts null, so a view that never met a 4:2:2 frame needs no check.
    sws_freeContext(m_scaler422);
}

QRect CVideoPlayerView::drawRect() const
{
    QMutexLocker lock(&m_geometryMutex);
    return m_drawRect;
}

void CVideoPlayerView::onFrame(const agora::media::base::VideoFrame* frame)
{
    if (!frame || frame->width < 1 || frame->height < 1)
        return;
    {
        QMutexLocker lock(&m_geometryMutex);
        m_frameWidth = frame->width;
        m_frameHeight = frame->height;
        if (m_drawRect.isNull())
            m_drawRect = videofit::fittedRect(m_viewSize, QSize(frame->width, frame->height));
    }
    ConvertData data;
    data.data[0] = frame->yBuffer;
    data.data[1] = frame->uBuffer;
    data.data[2] = frame->vBuffer;
    data.linesize[0] = frame->yStride;
    data.linesize[1] = frame->uStride;
    data.linesize[2] = frame->vStride;
    data.width = frame->width;
    data.height = frame->height;
    // The exchange disarms the dump in the same step, so at most one frame per view is written; a
    // 640x360 frame goes to yuvData_640_360.yuv.
    if (m_dump.exchange(false))
        saveYuvData(data, kDumpFile.arg(frame->width).arg(frame->height));
    QImage image;
    const bool converted = frame->type == agora::media::base::VIDEO_PIXEL_I422 ? convert422(*frame, image)
                                                                               : m_converter.convertYuvData(data, image, 0, 0);
    if (!converted)
        return;
    {
        // One hand-over in the GUI queue at a time: a stalled GUI thread finds the newest
        // frame when it wakes, not every frame since.
        QMutexLocker lock(&m_frameMutex);
        m_pendingImage = image;
        // The slot already queued will fetch this image from m_pendingImage. If frames 1, 2 and 3
        // arrive before the GUI thread wakes, one signal is queued and frame 3 is shown.
        if (m_handOverQueued)
            return;
        m_handOverQueued = true;
    }
    emit sigUpdateFrameImage(image);
}

bool CVideoPlayerView::convert422(const agora::media::base::VideoFrame& frame, QImage& image)
{
    if (!frame.yBuffer || !frame.uBuffer || !frame.vBuffer)
        return false;
    // The context is reused while the frame size stays the same; on a change swscale frees the old
    // one and returns another, so the result must replace the member. Source and target sizes are
    // equal, which leaves a pure pixel format conversion.
    m_scaler422 = sws_getCachedContext(m_scaler422, frame.width, frame.height, AV_PIX_FMT_YUV422P, frame.width,
                                       frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_scaler422)
        return false;
    image = QImage(frame.width, frame.height, QImage::Format_RGBA8888);
    if (image.isNull())
        return false;
    const uint8_t* const src[4] = {frame.yBuffer, frame.uBuffer, frame.vBuffer, nullptr};
    const int srcStrides[4] = {frame.yStride, frame.uStride, frame.vStride, 0};
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int dstStrides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    return sws_scale(m_scaler422, src, srcStrides, 0, frame.height, dst, dstStrides) > 0;
}

void CVideoPlayerView::onUpdateFrameImage(QImage frameImage)
{
    {
        QMutexLocker lock(&m_frameMutex);
        // The pending image can be newer than the one the signal carried, so it wins. Clearing the
        // flag under the same lock lets the next frame queue a signal again. With no hand-over
        // queued, the argument itself is shown.
        if (m_handOverQueued) {
            frameImage = m_pendingImage;
            m_pendingImage = QImage();
            m_handOverQueued = false;
        }
    }
    {
        // The kit's thread saw the size of the last resize event; a view resized while hidden
        // has had none yet.
        QMutexLocker lock(&m_geometryMutex);
        if (m_viewSize != size()) {
            m_viewSize = size();
            m_drawRect = videofit::fittedRect(m_viewSize, QSize(int(m_frameWidth), int(m_frameHeight)));
        }
    }
    m_image = frameImage;
    // Announces the first picture once; later frames stay silent until setLoadingState(true) arms
    // it again.
    if (m_loading.exchange(false))
        emit sigHasUpdateFrameImage();
    update();
}

void CVideoPlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    // The image keeps the frame's own size and is scaled here; the black fill remains visible
    // wherever the rectangle does not reach.
    painter.drawImage(drawRect(), m_image);
}

void CVideoPlayerView::resizeEvent(QResizeEvent* event)
{
    {
        QMutexLocker lock(&m_geometryMutex);
        m_viewSize = event->size();
        // Before the first frame there is no picture shape to fit, so the rectangle stays null and
        // onFrame computes it.
        if (m_frameWidth > 0 && m_frameHeight > 0)
            m_drawRect = videofit::fittedRect(event->size(), QSize(int(m_frameWidth), int(m_frameHeight)));
    }
    QWidget::resizeEvent(event);
}

void CVideoPlayerView::saveYuvData(const ConvertData& data, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const int height = data.height;
    const int width = data.width;
    if (height != 0 && data.data[0]) {
        // Row by row, to leave the padding out: with width 640 and stride 704, 640 bytes are
        // written and the next row starts 704 bytes further on.
        for (int row = 0; row < height; ++row)
            file.write(reinterpret_cast<const char*>(data.data[0] + static_cast<qsizetype>(row) * data.linesize[0]), width);
    }
    if (height >= 2) {
        for (int plane = 1; plane <= 2; ++plane) {
            if (!data.data[plane])
                continue;
            for (int row = 0; row < height / 2; ++row)
                file.write(reinterpret_cast<const char*>(data.data[plane] + static_cast<qsizetype>(row) * data.linesize[plane]),
                           width / 2);
        }
    }
}
