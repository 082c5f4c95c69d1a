#pragma once
// The engine's video frame observer: captured frames pass the beauty filter and the frame tap
// and become the own preview; remote frames become images. Images leave through the facade's
// sigAgoraImageRender as QImage values that own their pixels (a deep copy made on the frame
// thread, implicitly shared afterwards), so no receiver ever holds an engine buffer.
//
// Threads: the switches and the counter are written on the GUI thread and read on the
// engine's threads (atomic). The capture members (m_captureData, m_i420Data, the capture and
// RGBA converters) belong to the capture thread. The render path may run on several render
// threads at once: converters are taken with tryLock, m_renderCache is guarded by
// m_renderCacheLock (held for a lookup or an insertion only, never during a conversion).
#include "QdYuv2Image.h"
#include "RtcMediaFrames.h"
#include "yqyavagora_global.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>

class CAgoraMediaManager;

// The value clamped to low, then to high.
YQYAVAGORA_EXPORT unsigned char clip_value(unsigned char value, unsigned char low, unsigned char high);

class YQYAVAGORA_EXPORT CVideoFrameObserver : public agora::media::IVideoFrameObserver
{
public:
    CVideoFrameObserver();
    ~CVideoFrameObserver() override;
    CVideoFrameObserver(const CVideoFrameObserver&) = delete;
    CVideoFrameObserver& operator=(const CVideoFrameObserver&) = delete;

    bool onCaptureVideoFrame(VideoFrame& frame) override;
    bool onRenderVideoFrame(unsigned int uid, VideoFrame& frame) override;
    VIDEO_FRAME_TYPE getVideoFormatPreference() override { return FRAME_TYPE_YUV420; }

    void setMediaManager(CAgoraMediaManager* manager) { m_lpMediaManager.store(manager); }
    void setSelfUid(unsigned int uid) { m_uSelfUid.store(uid); }
    unsigned int selfUid() const { return m_uSelfUid.load(); }
    void setPreviewSelf(bool preview) { m_bPreviewSelf = preview; }
    void resetRenderDataCache() { m_nFrameCount = 0; }

    // Turns a non-null image by 90, 180 or 270 degrees in place; other values leave it alone.
    static void rotationImage(QImage& image, int degrees);

    std::atomic<bool> m_bOwnVideoOn{false};
    std::atomic<bool> m_bMirror{false};
    std::atomic<bool> m_bEncoderMirror{false};
    std::atomic<bool> m_bBeauty{false};
    std::atomic<bool> m_bPreviewSelf{false};
    std::atomic<int> m_nFrameCount{0}; // captured frames since the GUI thread last answered

    // Remote frames dropped because no converter was free or the size was new (any thread).
    long droppedRenderFrames() const { return m_nRenderDrops.load(); }

private:
    enum class Beauty { NotHandled, Handled };
    Beauty applyBeauty(VideoFrame& frame, unsigned int uid);
    Beauty composeVirtualBackground(VideoFrame& frame, unsigned int uid);
    void feedFrameTap(const VideoFrame& frame);
    bool captureImage(VideoFrame& frame, QImage& image);
    void setEncoderMirror(bool on);
    QdYuv2Image* takeRenderConverter(int width, int height);

    std::atomic<unsigned int> m_uSelfUid{0};
    std::atomic<CAgoraMediaManager*> m_lpMediaManager{nullptr};
    ConvertData m_captureData;
    ConvertData m_i420Data;
    QdYuv2Image m_captureConverter;
    QdYuv2Image m_smallConverters[3];
    QdYuv2Image m_rgbaConverter;
    QMap<QString, QList<QdYuv2Image*>> m_renderCache; // owns the converters
    QMutex m_renderCacheLock;
    std::atomic<long> m_nRenderDrops{0};
};
