#include "CVideoFrameObserver.h"

#include "CAgoraMediaManager.h"
#include "CFrameTap.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "IYqBeautyFilter.h"

#include <QDebug>
#include <QTransform>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

const int kSmallWidth = 176;
const int kSmallHeight = 132;
const int kPreviewWindowFrames = 75;
const int kWatchdogFrames = 45;

void planesOf(const agora::media::IVideoFrameObserver::VideoFrame& frame, ConvertData& data)
{
    data.data[0] = static_cast<unsigned char*>(frame.yBuffer);
    data.data[1] = static_cast<unsigned char*>(frame.uBuffer);
    data.data[2] = static_cast<unsigned char*>(frame.vBuffer);
    data.data[3] = nullptr;
    data.linesize[0] = frame.yStride;
    data.linesize[1] = frame.uStride;
    data.linesize[2] = frame.vStride;
    data.linesize[3] = 0;
    data.width = frame.width;
    data.height = frame.height;
}

// A copy of an RGBA frame's pixels; rows are read by the frame's stride when it has one.
QImage rgbaImage(const agora::media::IVideoFrameObserver::VideoFrame& frame)
{
    QImage image(frame.width, frame.height, QImage::Format_RGBA8888);
    if (image.isNull())
        return image;
    const int rowBytes = frame.width * 4;
    const int stride = frame.yStride >= rowBytes ? frame.yStride : rowBytes;
    const auto* source = static_cast<const unsigned char*>(frame.yBuffer);
    for (int row = 0; row < frame.height; ++row)
        std::memcpy(image.scanLine(row), source + static_cast<size_t>(row) * stride, static_cast<size_t>(rowBytes));
    return image;
}

// Whether the converter's I420 result has the frame's size, strides and planes.
bool fitsFrame(const ConvertData& data, const agora::media::IVideoFrameObserver::VideoFrame& frame)
{
    return data.width == frame.width && data.height == frame.height && data.linesize[0] == frame.yStride
        && data.linesize[1] == frame.uStride && data.linesize[2] == frame.vStride && data.data[0] && data.data[1]
        && data.data[2];
}

} // namespace

unsigned char clip_value(unsigned char value, unsigned char low, unsigned char high)
{
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    return value;
}

CVideoFrameObserver::CVideoFrameObserver() = default;

CVideoFrameObserver::~CVideoFrameObserver()
{
    for (const QList<QdYuv2Image*>& converters : qAsConst(m_renderCache))
        qDeleteAll(converters);
    m_renderCache.clear();
}

void CVideoFrameObserver::rotationImage(QImage& image, int degrees)
{
    if (image.isNull() || (degrees != 90 && degrees != 180 && degrees != 270))
        return;
    QTransform turn;
    turn.rotate(degrees);
    image = image.transformed(turn, Qt::FastTransformation);
}

void CVideoFrameObserver::setEncoderMirror(bool on)
{
    if (CAgoraMediaManager* manager = m_lpMediaManager.load())
        manager->setEncoderMirrorFromFrameThread(on ? 1 : 2);
}

bool CVideoFrameObserver::captureImage(VideoFrame& frame, QImage& image)
{
    if (frame.type == FRAME_TYPE_RGBA) {
        image = rgbaImage(frame);
        return !image.isNull();
    }
    planesOf(frame, m_captureData);
    return m_captureConverter.convertYuvData(m_captureData, image);
}

CVideoFrameObserver::Beauty CVideoFrameObserver::composeVirtualBackground(VideoFrame& frame, unsigned int uid)
{
    IYqBeautyFilter* filter = YqBeautyFilter::get();
    QImage picture;
    if (!captureImage(frame, picture))
        return Beauty::NotHandled;
    if (m_bMirror)
        picture = picture.mirrored(true, false);
    QImage composed;
    if (!filter->RenderVirtualBackgroundRGBAData(composed, picture.bits(), picture.width(), picture.height())
        || composed.isNull() || composed.width() <= 0 || composed.height() <= 0)
        return Beauty::NotHandled;
    composed = composed.convertToFormat(QImage::Format_RGBA8888);
    filter->RenderRGBAData(composed.bits(), composed.width(), composed.height());
    if (!m_rgbaConverter.convertRgbaData(composed.bits(), composed.width(), composed.height(), m_i420Data)
        || !fitsFrame(m_i420Data, frame))
        return Beauty::NotHandled;
    const size_t lumaBytes = static_cast<size_t>(frame.yStride) * frame.height;
    const size_t chromaBytes = static_cast<size_t>(frame.uStride) * (frame.height / 2);
    std::memcpy(frame.yBuffer, m_i420Data.data[0], lumaBytes);
    std::memcpy(frame.uBuffer, m_i420Data.data[1], chromaBytes);
    std::memcpy(frame.vBuffer, m_i420Data.data[2], chromaBytes);
    emit CYqAgoraControl::instance()->sigAgoraImageRender(uid, composed);
    // The sent frame now carries the mirrored picture itself.
    if (m_bMirror && m_bEncoderMirror) {
        m_bEncoderMirror = false;
        setEncoderMirror(false);
    }
    return Beauty::Handled;
}

CVideoFrameObserver::Beauty CVideoFrameObserver::applyBeauty(VideoFrame& frame, unsigned int uid)
{
    IYqBeautyFilter* filter = YqBeautyFilter::get();
    const bool background = CYqYavCore::instance()->virtualBackgroundOn && filter->isSelfDevelopedVirtualBackground();
    if (frame.type == FRAME_TYPE_RGBA) {
        if (background) {
            QImage composed;
            if (filter->RenderVirtualBackgroundRGBAData(composed, frame.yBuffer, frame.width, frame.height)
                && composed.width() == frame.width && composed.height() == frame.height) {
                composed = composed.convertToFormat(QImage::Format_RGBA8888);
                std::memcpy(frame.yBuffer, composed.constBits(), static_cast<size_t>(frame.width) * frame.height * 4);
            }
        }
        filter->RenderRGBAData(frame.yBuffer, frame.width, frame.height);
        return Beauty::NotHandled;
    }
    if (frame.type != FRAME_TYPE_YUV420)
        return Beauty::NotHandled;
    if (background) {
        if (composeVirtualBackground(frame, uid) == Beauty::Handled)
            return Beauty::Handled;
    }
    filter->RenderYUV420Data(frame);
    return Beauty::NotHandled;
}

void CVideoFrameObserver::feedFrameTap(const VideoFrame& frame)
{
    CAgoraMediaManager* manager = m_lpMediaManager.load();
    if (!manager)
        return;
    manager->feedFrameTap([this, &frame](CFrameTap& tap) {
        VideoPluginFrame* record = tap.videoFrame();
        if (!record)
            return;
        if (frame.type == FRAME_TYPE_YUV420) {
            record->type = 0;
            record->width = frame.width;
            record->height = frame.height;
            record->yStride = frame.yStride;
            record->uStride = frame.uStride;
            record->vStride = frame.vStride;
            record->yBuffer = frame.yBuffer;
            record->uBuffer = frame.uBuffer;
            record->vBuffer = frame.vBuffer;
        } else if (frame.type == FRAME_TYPE_RGBA) {
            if (!m_rgbaConverter.convertRgbaData(static_cast<unsigned char*>(frame.yBuffer), frame.width, frame.height,
                                                 m_i420Data))
                return;
            record->type = 0;
            record->width = m_i420Data.width;
            record->height = m_i420Data.height;
            record->yStride = m_i420Data.linesize[0];
            record->uStride = m_i420Data.linesize[1];
            record->vStride = m_i420Data.linesize[2];
            record->yBuffer = m_i420Data.data[0];
            record->uBuffer = m_i420Data.data[1];
            record->vBuffer = m_i420Data.data[2];
        } else {
            return;
        }
        record->rotation = frame.rotation;
        record->renderTimeMs = frame.renderTimeMs;
        record->avsync_type = frame.avsync_type;
        tap.updateVideoData();
    });
}

bool CVideoFrameObserver::onCaptureVideoFrame(VideoFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.yBuffer)
        return true;
    const int count = ++m_nFrameCount;
    const unsigned int uid = m_uSelfUid.load();

    Beauty beauty = Beauty::NotHandled;
    // The beauty gate is the core's device-check state; 1 lets the filter run.
    if (m_bBeauty && CYqYavCore::instance()->deviceDetectState == 1)
        beauty = applyBeauty(frame, uid);

    feedFrameTap(frame);

    if (count % kWatchdogFrames == 0)
        emit CYqAgoraControl::instance()->sigCheckMainThreadRun();
    if (beauty == Beauty::Handled)
        return true;

    // Without an answer from the GUI thread the own preview stops after 74 frames.
    if (!m_bPreviewSelf && !(m_bOwnVideoOn && count < kPreviewWindowFrames))
        return true;
    if (m_bMirror && !m_bEncoderMirror) {
        m_bEncoderMirror = true;
        setEncoderMirror(true);
    }
    QImage image;
    if (!captureImage(frame, image))
        return true;
    if (m_bMirror)
        image = image.mirrored(true, false);
    emit CYqAgoraControl::instance()->sigAgoraImageRender(uid, image);
    return true;
}

QdYuv2Image* CVideoFrameObserver::takeRenderConverter(int width, int height)
{
    if (width == kSmallWidth && height == kSmallHeight) {
        for (int round = 0; round < 2; ++round) {
            for (QdYuv2Image& converter : m_smallConverters) {
                if (converter.tryLock())
                    return &converter;
            }
            // One short wait for a busy converter; after the second round the frame is dropped.
            if (round == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }
    const QString key = QString::number(width) + QString::number(height);
    QList<QdYuv2Image*> converters;
    {
        QMutexLocker lock(&m_renderCacheLock);
        auto it = m_renderCache.constFind(key);
        if (it == m_renderCache.constEnd()) {
            m_renderCache.insert(key, {new QdYuv2Image, new QdYuv2Image});
            lock.unlock();
            qInfo().noquote() << "convert image:" << width << height;
            return nullptr;
        }
        converters = *it;
    }
    for (QdYuv2Image* converter : qAsConst(converters)) {
        if (converter->tryLock())
            return converter;
    }
    return nullptr;
}

bool CVideoFrameObserver::onRenderVideoFrame(unsigned int uid, VideoFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.yBuffer)
        return true;
    QImage image;
    if (frame.type == FRAME_TYPE_RGBA) {
        image = rgbaImage(frame);
    } else if (frame.type == FRAME_TYPE_YUV420) {
        QdYuv2Image* converter = takeRenderConverter(frame.width, frame.height);
        if (!converter) {
            ++m_nRenderDrops;
            return true;
        }
        ConvertData data;
        planesOf(frame, data);
        converter->convertYuvData(data, image, frame.width, frame.height);
        converter->unlock();
    } else {
        return true;
    }
    if (image.isNull())
        return true;
    if (frame.rotation > 0)
        rotationImage(image, frame.rotation);
    emit CYqAgoraControl::instance()->sigAgoraImageRender(uid, image);
    return true;
}
