#include "YqMediaInput.h"

#include <cctype>
#include <cstring>
#include <string>

#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace YqMediaInput {

Source classify(const char* path)
{
    if (!path || !*path)
        return Source::Refused;
    const char* schemeEnd = std::strstr(path, "://");
    if (schemeEnd && schemeEnd != path) {
        std::string scheme(path, schemeEnd);
        for (char& c : scheme)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return scheme == "http" || scheme == "https" ? Source::Network : Source::Refused;
    }
    // Only an absolute path to a regular file: "name:rest" would pick an FFmpeg protocol by its
    // name, a relative one depends on the working folder, and opening a FIFO or a device blocks
    // or never ends (no interrupt reaches the open itself).
    struct stat info = {};
    if (path[0] != '/' || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return Source::Refused;
    return Source::Local;
}

int openInput(AVFormatContext** context, const char* path, AVDictionary** options)
{
    const Source source = classify(path);
    if (source == Source::Refused)
        return AVERROR(EINVAL);
    AVDictionary* own = nullptr;
    AVDictionary** used = options ? options : &own;
    if (source == Source::Network) {
        av_dict_set(used, "protocol_whitelist", "http,https,tcp,tls", 0);
        av_dict_set(used, "tls_verify", "1", 0);
    } else {
        av_dict_set(used, "protocol_whitelist", "file", 0);
    }
    const int result = avformat_open_input(context, path, nullptr, used);
    av_dict_free(&own);
    return result;
}

} // namespace YqMediaInput
