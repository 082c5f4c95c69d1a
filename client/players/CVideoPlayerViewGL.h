#pragma once
// The OpenGL picture of a courseware video: each frame's planes are copied (tightly packed) on
// the kit's thread and uploaded as textures on the GUI thread; one lock keeps the copy and the
// upload from overlapping. Planar 4:2:0 and 4:2:2 frames, padded rows and odd sizes included.
#include "AgoraMediaBase.h"
#include "PlayerInterfaces.h"
#include "YUV420P_Render.h"

#include <QByteArray>
#include <QMutex>
#include <QOpenGLWidget>

#include <atomic>

class CVideoPlayerViewGL : public QOpenGLWidget, public YUV420P_Render, public agora::media::base::IVideoFrameObserver
{
    Q_OBJECT
    Q_INTERFACES(agora::media::base::IVideoFrameObserver)
public:
    explicit CVideoPlayerViewGL(QWidget* parent = nullptr);
    ~CVideoPlayerViewGL() override;

    // On the kit's thread.
    void onFrame(const agora::media::base::VideoFrame* frame) override;

    bool loadingState() const { return m_loading; }
    void setLoadingState(bool loading) { m_loading = loading; }

    // The stored frame's size (0 x 0 before the first accepted frame).
    QSize frameSize() const;
    // How often the plane buffers were made anew (a new frame size makes them anew).
    int bufferAllocations() const;

signals:
    // Emitted on the kit's thread.
    void sigHasUpdateFrameImage();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    struct Header {
        int format = 0;
        int width = 0;
        int height = 0;
        int strides[3] = {0, 0, 0};
    };

    mutable QMutex m_frameMutex; // the header and the plane buffers
    Header m_header;
    QByteArray m_planes[3];
    int m_allocations = 0;
    std::atomic<bool> m_loading{true};
};
