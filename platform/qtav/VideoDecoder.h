#pragma once
// The video decoders this system decodes with, by QtAV's names and ids. The playback core
// decodes in software through FFmpeg; no hardware decoder exists here.
#include <QVector>

namespace QtAV {

using VideoDecoderId = int;

constexpr VideoDecoderId VideoDecoderId_FFmpeg = 1;

class VideoDecoder
{
public:
    // 0 for a name no decoder here has.
    static VideoDecoderId id(const char* name);
    // Null for an unknown id.
    static const char* name(VideoDecoderId id);
    static QVector<VideoDecoderId> registered();
};

} // namespace QtAV
