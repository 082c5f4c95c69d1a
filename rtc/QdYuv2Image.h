#pragma once
#include "yqyavagora_global.h"

#include <QImage>
#include <QMutex>

struct SwsContext;

/// A frame's planes as the converter reads and writes them; the caller owns the record and
/// the planes it points to. I420: Y, U, V (fourth null); RGBA: the pixels in the first.
struct YQYAVAGORA_EXPORT ConvertData {
    unsigned char* data[4] = {nullptr, nullptr, nullptr, nullptr};
    int linesize[4] = {0, 0, 0, 0}; ///< bytes per row; 0 in the first asks for packed rows
    int width = 0;
    int height = 0;
};

/// The scaler state of one converter.
struct ConvertInfo {
    ConvertInfo() { init(); }
    ~ConvertInfo() { ClearData(); }
    ConvertInfo(const ConvertInfo&) = delete;
    ConvertInfo& operator=(const ConvertInfo&) = delete;
    void init();
    void ClearData();

    unsigned char* dstData[4] = {nullptr, nullptr, nullptr, nullptr};
    int dstWidth = 0;
    int dstHeight = 0;
    int dstLinesize[4] = {0, 0, 0, 0};
    int dstBufferSize = 0;
    int srcWidth = 0;
    int srcHeight = 0;
    int srcLinesize[4] = {0, 0, 0, 0};
    int srcBufferSize = 0;
    SwsContext* swsContext = nullptr;
    int srcFormat = -1; // the direction: the scaler's source pixel format
};

/**
 * Converts video frames between planar I420 and packed RGBA with libswscale, caching one
 * scaler for the last source size. Not thread-safe by itself: callers that share an instance
 * between threads hold tryLock()/unlock() across one conversion.
 */
class YQYAVAGORA_EXPORT QdYuv2Image
{
public:
    QdYuv2Image();
    virtual ~QdYuv2Image();
    QdYuv2Image(const QdYuv2Image&) = delete;
    QdYuv2Image& operator=(const QdYuv2Image&) = delete;

    /// I420 to an RGBA8888 image; the output is the source size unless both output sizes are 1
    /// or more (the first scaler's output size is kept for the same source size).
    bool convertYuvData(ConvertData& data, QImage& image, int outWidth = 0, int outHeight = 0);
    /// One packed I420 buffer of width x height: Y, then U, then V.
    bool convertYuvData(unsigned char* buffer, int width, int height, QImage& image);
    /// RGBA to I420 at the same size; on success `out` points at the converter's own planes,
    /// valid until the next conversion that rebuilds the scaler or the converter's end.
    bool convertRgbaData(unsigned char* rgba, int width, int height, ConvertData& out);

    bool tryLock();
    void unlock();

    /// Scalers built so far (each source size change builds one).
    int scalerBuilds() const { return m_nScalerBuilds; }

private:
    ConvertInfo* m_pInfo = nullptr;
    QMutex m_mutex;
    int m_nScalerBuilds = 0;
};
