#pragma once
// Frame records of the real-time audio/video engine, shaped as the code above the engine reads them.
// The engine stand-in (this folder) delivers frames in these records; the beauty filter and the
// frame recorder bridge read and rewrite them in place.
#include <cstdint>

namespace agora {
namespace media {

class IVideoFrameObserver {
public:
    enum VIDEO_FRAME_TYPE {
        FRAME_TYPE_YUV420 = 0, // I420: three planes
        FRAME_TYPE_YUV422 = 1,
        FRAME_TYPE_RGBA = 2,   // one plane in yBuffer, 4 bytes per pixel
    };

    struct VideoFrame {
        VIDEO_FRAME_TYPE type = FRAME_TYPE_YUV420;
        int width = 0;
        int height = 0;
        int yStride = 0; // bytes per row of each plane
        int uStride = 0;
        int vStride = 0;
        void* yBuffer = nullptr;
        void* uBuffer = nullptr;
        void* vBuffer = nullptr;
        int rotation = 0; // 0, 90, 180 or 270
        int64_t renderTimeMs = 0;
        int avsync_type = 0;
    };

    virtual ~IVideoFrameObserver() = default;
};

class IAudioFrameObserver {
public:
    enum AUDIO_FRAME_TYPE {
        FRAME_TYPE_PCM16 = 0,
    };

    struct AudioFrame {
        AUDIO_FRAME_TYPE type = FRAME_TYPE_PCM16;
        int samples = 0;        // per channel
        int bytesPerSample = 2; // 2 for PCM16
        int channels = 0;
        int samplesPerSec = 0;
        void* buffer = nullptr; // interleaved
        int64_t renderTimeMs = 0;
        int avsync_type = 0;
    };

    virtual ~IAudioFrameObserver() = default;
};

} // namespace media
} // namespace agora
