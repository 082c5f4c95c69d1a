#pragma once
// Where the player face shows its pictures. Only the widget renderer exists here: a QWidget that
// paints the latest picture scaled into itself, optionally cut to a region of interest.
#include <QImage>
#include <QMutex>
#include <QRectF>
#include <QWidget>

namespace QtAV {

using VideoRendererId = int;

constexpr VideoRendererId VideoRendererId_Widget = 1;
constexpr VideoRendererId VideoRendererId_GLWidget = 2;
constexpr VideoRendererId VideoRendererId_XV = 4;
constexpr VideoRendererId VideoRendererId_GLWidget2 = 6;
constexpr VideoRendererId VideoRendererId_OpenGLWidget = 7;

class VideoRenderer
{
public:
    virtual ~VideoRenderer() = default;

    // Null for a renderer this system does not have.
    static VideoRenderer* create(VideoRendererId id);

    virtual VideoRendererId id() const = 0;
    virtual bool isAvailable() const = 0;
    virtual QWidget* widget() = 0;

    // Any thread: the next picture to show.
    virtual void receive(const QImage& picture) = 0;

    // In picture coordinates; an empty rectangle is the whole picture.
    void setRegionOfInterest(const QRectF& roi);
    QRectF regionOfInterest() const;

    void forcePreferredPixelFormat(bool force) { m_forcePreferred = force; }
    bool isPreferredPixelFormatForced() const { return m_forcePreferred; }

protected:
    mutable QMutex m_mutex;
    QRectF m_roi;
    bool m_forcePreferred = false;
};

class WidgetRenderer : public QWidget, public VideoRenderer
{
    Q_OBJECT
public:
    explicit WidgetRenderer(QWidget* parent = nullptr);

    VideoRendererId id() const override { return VideoRendererId_Widget; }
    bool isAvailable() const override { return true; }
    QWidget* widget() override { return this; }
    void receive(const QImage& picture) override;

    QImage currentPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace QtAV
