#pragma once
// Frames of the media-player kit as its frame observers see them. A frame and its planes belong
// to the kit and are valid only during the observer's call.
#include <cstdint>

namespace agora {
namespace media {
namespace base {

enum VIDEO_PIXEL_FORMAT {
    VIDEO_PIXEL_UNKNOWN = 0,
    VIDEO_PIXEL_I420 = 1,  // planar 4:2:0
    VIDEO_PIXEL_I422 = 16, // planar 4:2:2
};

// How a native view shows the picture; frame observers always get whole frames.
enum RENDER_MODE_TYPE {
    RENDER_MODE_HIDDEN = 1,
    RENDER_MODE_FIT = 2,
};

using view_t = void*;

struct VideoFrame {
    VIDEO_PIXEL_FORMAT type = VIDEO_PIXEL_UNKNOWN;
    int width = 0;
    int height = 0;
    // Bytes from one row of a plane to the next; at least the plane's width (chroma: half the
    // width rounded up), often more.
    int yStride = 0;
    int uStride = 0;
    int vStride = 0;
    uint8_t* yBuffer = nullptr;
    uint8_t* uBuffer = nullptr;
    uint8_t* vBuffer = nullptr;
    int rotation = 0;
    // The frame's position in the media, milliseconds.
    int64_t renderTimeMs = 0;
};

class IVideoFrameObserver
{
public:
    virtual ~IVideoFrameObserver() = default;
    // On the kit's decoding thread, once per frame shown.
    virtual void onFrame(const VideoFrame* frame) = 0;
};

} // namespace base
} // namespace media
} // namespace agora
