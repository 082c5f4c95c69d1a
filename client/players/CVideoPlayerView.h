#pragma once
// The software picture of a courseware video: every frame is converted to an RGBA image on the
// kit's thread, the newest image crosses to the GUI thread in a queued signal (one at a time) and
// is painted into the fitted rectangle on black. Planar 4:2:0 and 4:2:2 frames, padded rows included.
#include "AgoraMediaBase.h"
#include "PlayerInterfaces.h"
#include "QdYuv2Image.h"

#include <QImage>
#include <QMutex>
#include <QRect>
#include <QWidget>

#include <atomic>

struct SwsContext;

class CVideoPlayerView : public QWidget, public agora::media::base::IVideoFrameObserver
{
    Q_OBJECT
    Q_INTERFACES(agora::media::base::IVideoFrameObserver)
public:
    explicit CVideoPlayerView(QWidget* parent = nullptr);
    ~CVideoPlayerView() override;

    // On the kit's thread.
    void onFrame(const agora::media::base::VideoFrame* frame) override;

    bool loadingState() const { return m_loading; }
    void setLoadingState(bool loading) { m_loading = loading; }

    QRect drawRect() const;
    QImage lastImage() const { return m_image; }

    // The three planes raw: `height` rows of Y, then half as many of U and of V at half width.
    static void saveYuvData(const ConvertData& data, const QString& path);

signals:
    void sigUpdateFrameImage(QImage frameImage);
    void sigHasUpdateFrameImage();

private slots:
    void onUpdateFrameImage(QImage frameImage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool convert422(const agora::media::base::VideoFrame& frame, QImage& image);

    QdYuv2Image m_converter;
    SwsContext* m_scaler422 = nullptr; // kit thread only
    mutable QMutex m_geometryMutex;    // the view size, the draw rectangle and the frame size
    QSize m_viewSize;
    QRect m_drawRect;
    QImage m_image;
    QMutex m_frameMutex;     // the newest converted frame and whether its hand-over is queued
    QImage m_pendingImage;
    bool m_handOverQueued = false;
    double m_frameWidth = 0;
    double m_frameHeight = 0;
    std::atomic<bool> m_dump{false};
    std::atomic<bool> m_loading{true};
};
