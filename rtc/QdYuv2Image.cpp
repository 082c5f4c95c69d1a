#include "QdYuv2Image.h"

#include <QDebug>

#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

void ConvertInfo::init()
{
    dstData[0] = nullptr;
    dstWidth = dstHeight = 0;
    dstLinesize[0] = 0;
    dstBufferSize = 0;
    srcWidth = srcHeight = 0;
    srcLinesize[0] = 0;
    swsContext = nullptr;
}

void ConvertInfo::ClearData()
{
    if (dstData[0])
        av_freep(&dstData[0]);
    if (swsContext)
        sws_freeContext(swsContext);
    for (auto& plane : dstData)
        plane = nullptr;
    init();
}

namespace {

// Line sizes of a packed picture; the allocation that av_image_alloc makes for it is freed.
int packedLinesizes(int linesize[4], AVPixelFormat format, int width, int height)
{
    uint8_t* planes[4] = {};
    const int size = av_image_alloc(planes, linesize, width, height, format, 1);
    if (size >= 0)
        av_freep(&planes[0]);
    return size;
}

ConvertInfo* buildInfo(int srcWidth, int srcHeight, AVPixelFormat srcFormat, int dstWidth, int dstHeight,
                       AVPixelFormat dstFormat)
{
    auto* info = new ConvertInfo;
    info->srcFormat = srcFormat;
    info->srcWidth = srcWidth;
    info->srcHeight = srcHeight;
    info->dstWidth = dstWidth;
    info->dstHeight = dstHeight;
    info->srcBufferSize = packedLinesizes(info->srcLinesize, srcFormat, srcWidth, srcHeight);
    info->dstBufferSize = av_image_alloc(info->dstData, info->dstLinesize, dstWidth, dstHeight, dstFormat, 1);
    if (info->dstBufferSize >= 0) {
        std::memset(info->dstData[0], 0, static_cast<size_t>(info->dstBufferSize));
        // libswscale's fast unscaled I420 path writes whole blocks of pixels and runs past the
        // rows of a picture whose width is not a multiple of 16 or whose height is odd; such
        // sizes take the exact (slower) path.
        const bool blockSized = srcWidth % 16 == 0 && srcHeight % 2 == 0 && dstWidth % 16 == 0 && dstHeight % 2 == 0;
        const int flags = SWS_POINT | (blockSized ? 0 : SWS_ACCURATE_RND);
        info->swsContext = sws_getContext(srcWidth, srcHeight, srcFormat, dstWidth, dstHeight, dstFormat, flags, nullptr,
                                          nullptr, nullptr);
    } else {
        info->dstData[0] = nullptr;
    }
    return info;
}

} // namespace

QdYuv2Image::QdYuv2Image() = default;

QdYuv2Image::~QdYuv2Image()
{
    delete m_pInfo;
}

bool QdYuv2Image::convertYuvData(ConvertData& data, QImage& image, int outWidth, int outHeight)
{
    if (!data.data[0] || data.width <= 0 || data.height <= 0)
        return false;
    if (!m_pInfo || m_pInfo->srcWidth != data.width || m_pInfo->srcHeight != data.height
        || m_pInfo->srcFormat != AV_PIX_FMT_YUV420P) {
        delete m_pInfo;
        const bool scaled = outWidth >= 1 && outHeight >= 1;
        m_pInfo = buildInfo(data.width, data.height, AV_PIX_FMT_YUV420P, scaled ? outWidth : data.width,
                            scaled ? outHeight : data.height, AV_PIX_FMT_RGBA);
        ++m_nScalerBuilds;
    }
    ConvertInfo& info = *m_pInfo;
    if (!info.swsContext || !info.dstData[0])
        return false;
    if (!data.data[1] || !data.data[2]) {
        qWarning() << "QdYuv2Image: an I420 frame without its U or V plane is refused";
        return false;
    }
    const int* linesize = data.linesize[0] != 0 ? data.linesize : info.srcLinesize;

    // The pixels go straight into the image: a caller's image of the right size that no one
    // else shares is reused, otherwise a new one is made. Either way the image owns its pixels.
    if (image.width() != info.dstWidth || image.height() != info.dstHeight || image.format() != QImage::Format_RGBA8888
        || !image.isDetached())
        image = QImage(info.dstWidth, info.dstHeight, QImage::Format_RGBA8888);
    if (image.isNull())
        return false;
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstLinesize[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    const uint8_t* const src[4] = {data.data[0], data.data[1], data.data[2], nullptr};
    const int rows = sws_scale(info.swsContext, src, linesize, 0, info.srcHeight, dst, dstLinesize);
    return rows > 0;
}

bool QdYuv2Image::convertYuvData(unsigned char* buffer, int width, int height, QImage& image)
{
    if (!buffer || width <= 0 || height <= 0)
        return false;
    ConvertData data;
    const size_t lumaSize = static_cast<size_t>(width) * height;
    // Chroma planes of an odd size round up; U and V then sit after a rounded-up quarter each,
    // which for even sizes is the usual width*height and width*height*5/4.
    const size_t chromaSize = static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
    data.data[0] = buffer;
    data.data[1] = buffer + lumaSize;
    data.data[2] = buffer + lumaSize + chromaSize;
    data.width = width;
    data.height = height;
    return convertYuvData(data, image, 0, 0);
}

bool QdYuv2Image::convertRgbaData(unsigned char* rgba, int width, int height, ConvertData& out)
{
    if (!rgba || width <= 0 || height <= 0)
        return false;
    if (!m_pInfo || m_pInfo->srcWidth != width || m_pInfo->srcHeight != height || m_pInfo->srcFormat != AV_PIX_FMT_RGBA) {
        delete m_pInfo;
        m_pInfo = buildInfo(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P);
        ++m_nScalerBuilds;
    }
    ConvertInfo& info = *m_pInfo;
    if (!info.swsContext || !info.dstData[0])
        return false;
    const uint8_t* const src[4] = {rgba, nullptr, nullptr, nullptr};
    const int rows = sws_scale(info.swsContext, src, info.srcLinesize, 0, height, info.dstData, info.dstLinesize);
    if (rows <= 0)
        return false;
    out.width = info.dstWidth;
    out.height = info.dstHeight;
    for (int i = 0; i < 4; ++i) {
        out.data[i] = info.dstData[i];
        out.linesize[i] = info.dstLinesize[i];
    }
    return true;
}

bool QdYuv2Image::tryLock()
{
    return m_mutex.tryLock(0);
}

void QdYuv2Image::unlock()
{
    m_mutex.unlock();
}
