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

    // Called by the engine on its capture thread for every captured frame; true keeps the frame.
    virtual bool onCaptureVideoFrame(VideoFrame& /*frame*/) { return true; }
    virtual bool onPreEncodeVideoFrame(VideoFrame& /*frame*/) { return true; }
    // Called on a render thread for every received frame of a remote user.
    virtual bool onRenderVideoFrame(unsigned int /*uid*/, VideoFrame& /*frame*/) { return true; }
    virtual bool getSmoothRenderingEnabled() { return false; }
    virtual unsigned int getObservedFramePosition() { return 3; } // capture | render
    virtual bool isMultipleChannelFrameWanted() { return false; }
    virtual bool onRenderVideoFrameEx(const char* /*channelId*/, unsigned int /*uid*/, VideoFrame& /*frame*/)
    {
        return true;
    }
    virtual VIDEO_FRAME_TYPE getVideoFormatPreference() { return FRAME_TYPE_YUV420; }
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

    // Called by the engine on its audio thread.
    virtual bool onRecordAudioFrame(AudioFrame& /*frame*/) { return true; }
    virtual bool onPlaybackAudioFrame(AudioFrame& /*frame*/) { return true; }
    virtual bool onMixedAudioFrame(AudioFrame& /*frame*/) { return true; }
    virtual bool onPlaybackAudioFrameBeforeMixing(unsigned int /*uid*/, AudioFrame& /*frame*/) { return true; }
    virtual bool isMultipleChannelFrameWanted() { return false; }
    virtual bool onPlaybackAudioFrameBeforeMixingEx(const char* /*channelId*/, unsigned int /*uid*/,
                                                    AudioFrame& /*frame*/)
    {
        return true;
    }
};

} // namespace media
} // namespace agora
