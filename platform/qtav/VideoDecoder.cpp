/*
 * Looks up decoders by name or id in one table, which also yields the registered list, so a new
 * entry reaches all three functions.
 */
#include "VideoDecoder.h"

#include <cstring>

namespace QtAV {

namespace {

struct Entry {
    VideoDecoderId id;
    const char* name;
};

const Entry kDecoders[] = {{VideoDecoderId_FFmpeg, "FFmpeg"}};

} // namespace

VideoDecoderId VideoDecoder::id(const char* name)
{
    // 0 doubles as the answer for not found, so no entry may use it as its id.
    if (!name)
        return 0;
    for (const Entry& entry : kDecoders)
        if (std::strcmp(entry.name, name) == 0)
            return entry.id;
    return 0;
}

const char* VideoDecoder::name(VideoDecoderId id)
{
    for (const Entry& entry : kDecoders)
        if (entry.id == id)
            return entry.name;
    return nullptr;
}

QVector<VideoDecoderId> VideoDecoder::registered()
{
    QVector<VideoDecoderId> ids;
    for (const Entry& entry : kDecoders)
        ids << entry.id;
    return ids;
}

} // namespace QtAV
