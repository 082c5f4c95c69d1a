/*
 * Draws video frames with OpenGL. onFrame copies the planes, stripped of row padding, into buffers
 * of its own and queues an update; paintGL later hands those buffers to YUV420P_Render. One mutex
 * covers the header and the three planes, so a paint sees a whole frame and never a half-copied
 * one. Buffers are reused while size and format stay the same.
 */
#include "CVideoPlayerViewGL.h"

#include "VideoFitting.h"

#include <QMetaObject>

#include <cstring>

namespace {

// The source advances by stride, the target by width: with width 4 and stride 6, row 2 is read at
// byte 12 and written at byte 8. The buffer must already hold width * rows bytes and the stride
// must not be below the width; onFrame ensures both.
void copyPlane(QByteArray& buffer, const uint8_t* source, int stride, int width, int rows)
{
    char* out = buffer.data();
    for (int row = 0; row < rows; ++row)
        std::memcpy(out + static_cast<qsizetype>(row) * width, source + static_cast<qsizetype>(row) * stride,
                    static_cast<size_t>(width));
}

} // namespace

CVideoPlayerViewGL::CVideoPlayerViewGL(QWidget* parent)
    : QOpenGLWidget(parent)
{
}

CVideoPlayerViewGL::~CVideoPlayerViewGL()
{
    makeCurrent();
    doneCurrent();
}

QSize CVideoPlayerViewGL::frameSize() const
{
    QMutexLocker lock(&m_frameMutex);
    return QSize(m_header.width, m_header.height);
}

int CVideoPlayerViewGL::bufferAllocations() const
{
    QMutexLocker lock(&m_frameMutex);
    return m_allocations;
}

void CVideoPlayerViewGL::onFrame(const agora::media::base::VideoFrame* frame)
{
    if (m_loading.exchange(false))
        emit sigHasUpdateFrameImage();
    const bool accepted = frame
                          && (frame->type == agora::media::base::VIDEO_PIXEL_I420
                              || frame->type == agora::media::base::VIDEO_PIXEL_I422)
                          && frame->width > 0 && frame->height > 0;
    if (accepted) {
        const int format = frame->type;
        const int width = frame->width;
        const int height = frame->height;
        const int chromaWidth = YUV420P_Render::chromaWidth(width);
        const int chromaHeight = YUV420P_Render::chromaHeight(height, format);
        const uint8_t* sources[3] = {frame->yBuffer, frame->uBuffer, frame->vBuffer};
        const int strides[3] = {frame->yStride, frame->uStride, frame->vStride};
        const int widths[3] = {width, chromaWidth, chromaWidth};
        const int rows[3] = {height, chromaHeight, chromaHeight};
        QMutexLocker lock(&m_frameMutex);
        // Dropping the buffers makes the isEmpty test below allocate them at the new size; copying
        // into the old ones could run past their end.
        if (width != m_header.width || height != m_header.height || format != m_header.format) {
            for (QByteArray& plane : m_planes)
                plane = QByteArray();
        }
        m_header.format = format;
        m_header.width = width;
        m_header.height = height;
        bool allocated = false;
        for (int i = 0; i < 3; ++i) {
            m_header.strides[i] = widths[i];
            // A plane without data, or with a stride shorter than its row, is emptied rather than
            // read; paintGL then passes null for it.
            if (!sources[i] || strides[i] < widths[i]) {
                m_planes[i] = QByteArray();
                continue;
            }
            if (m_planes[i].isEmpty()) {
                m_planes[i] = QByteArray(widths[i] * rows[i], Qt::Uninitialized);
                allocated = true;
            }
            copyPlane(m_planes[i], sources[i], strides[i], widths[i], rows[i]);
        }
        // Counts frames that had to allocate, not planes: three new buffers in one frame add 1.
        if (allocated)
            ++m_allocations;
    }
    // A widget may be updated on its own thread only, hence the queued call. It is also posted for
    // a refused frame, which repaints what is already stored.
    QMetaObject::invokeMethod(this, QOverload<>::of(&QWidget::update), Qt::QueuedConnection);
}

void CVideoPlayerViewGL::initializeGL()
{
    YUV420P_Render::initialize();
}

void CVideoPlayerViewGL::resizeGL(int w, int h)
{
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, static_cast<int>(w * ratio), static_cast<int>(h * ratio));
}

void CVideoPlayerViewGL::paintGL()
{
    // Held until render returns, because the plane pointers lead into buffers that onFrame
    // overwrites; a frame arriving meanwhile waits.
    QMutexLocker lock(&m_frameMutex);
    if (m_header.width == 0 || m_header.height == 0) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const QRect fitted = videofit::fittedRect(size(), QSize(m_header.width, m_header.height));
    const qreal ratio = devicePixelRatioF();
    // The whole surface black first, then the picture in its rectangle.
    glViewport(0, 0, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // OpenGL counts rows from the bottom.
    const int y = height() - fitted.y() - fitted.height();
    // The fitted rectangle is in logical pixels, the viewport in device pixels. In a view 400
    // high, a rectangle at y 100 with height 200 gives y = 400 - 100 - 200 = 100; at ratio 2 the
    // viewport starts at 200 and is 400 high.
    glViewport(static_cast<int>(fitted.x() * ratio), static_cast<int>(y * ratio),
               static_cast<int>(fitted.width() * ratio), static_cast<int>(fitted.height() * ratio));
    auto plane = [this](int i) {
        return m_planes[i].isEmpty() ? nullptr : reinterpret_cast<unsigned char*>(m_planes[i].data());
    };
    YUV420P_Render::render(plane(0), plane(1), plane(2), m_header.width, m_header.height, m_header.format);
}
