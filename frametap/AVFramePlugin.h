#pragma once

// Raw frame records and the plug-in interface shared by libframeTap and the real-time library.
// Both sides exchange these records by pointer, so they must be built from this one declaration.

#include <cstdint>

#include "frametap_global.h"

/// One raw video frame, filled by the caller and only read by the plug-in.
struct VideoPluginFrame {
    int32_t type;          ///< pixel format code; only 0 (planar YUV 4:2:0) is recorded
    int32_t width;         ///< width in pixels
    int32_t height;        ///< height in pixels
    int32_t yStride;       ///< bytes per row of the Y plane
    int32_t uStride;       ///< bytes per row of the U plane
    int32_t vStride;       ///< bytes per row of the V plane
    void* yBuffer;         ///< Y plane
    void* uBuffer;         ///< U plane
    void* vBuffer;         ///< V plane
    int32_t rotation;      ///< rotation in degrees, as the engine reports it
    int64_t renderTimeMs;  ///< time stamp in milliseconds
    int32_t avsync_type;   ///< carried unchanged
    void* buffer;          ///< carried unchanged; never read through
};

/// One block of raw audio.
struct AudioPluginFrame {
    int32_t type;            ///< sample format code; only 0 (interleaved signed 16-bit PCM) is recorded
    int32_t samples;         ///< samples per channel in this block
    int32_t bytesPerSample;  ///< bytes per sample (2)
    int32_t channels;        ///< channel count
    int32_t samplesPerSec;   ///< sample rate in Hz
    void* buffer;            ///< interleaved PCM, samples * bytesPerSample * channels bytes
    int64_t renderTimeMs;    ///< time stamp in milliseconds
    int32_t avsync_type;     ///< carried unchanged
};

/// Frame callbacks; each returns true when the frame was taken. No virtual destructor:
/// plug-in objects are only disposed of through IAVFramePlugin::release.
class IAVFramePluginCallback {
public:
    virtual bool onPluginCaptureVideoFrame(VideoPluginFrame* frame) = 0;
    virtual bool onPluginRenderVideoFrame(unsigned int uid, VideoPluginFrame* frame) = 0;
    virtual bool onPluginRecordAudioFrame(AudioPluginFrame* frame) = 0;
    virtual bool onPluginPlaybackAudioFrame(AudioPluginFrame* frame) = 0;
    virtual bool onPluginMixedAudioFrame(AudioPluginFrame* frame) = 0;
    virtual bool onPluginPlaybackAudioFrameBeforeMixing(unsigned int uid, AudioPluginFrame* frame) = 0;
};

/// The plug-in object, steered by a small string protocol (setParameter / getParameter).
class IAVFramePlugin : public IAVFramePluginCallback {
public:
    virtual int load(const char* path) = 0;
    virtual int unLoad() = 0;
    virtual int enable() = 0;
    virtual int disable() = 0;
    virtual int setParameter(const char* parameter) = 0;
    virtual const char* getParameter(const char* parameter) = 0;
    virtual int release() = 0;
};

/// Hands out the library's single plug-in object (the same one until it is released).
extern "C" FRAMETAP_EXPORT IAVFramePlugin* createAVFramePlugin();
