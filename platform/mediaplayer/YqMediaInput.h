#pragma once
// The one rule for what a media open may read: an http or https address, with only network
// protocols allowed behind it (redirects and playlist entries included), or the absolute path of
// a regular file, with only local files allowed behind it. Any other scheme is refused (file:,
// concat:, subfile:, ...), as are relative paths, folders, FIFOs and devices. Whether a local
// path may be played at all is the caller's to decide: addresses from the room or a backend are
// played over http or https only.
struct AVDictionary;
struct AVFormatContext;

namespace YqMediaInput {

enum class Source { Refused, Local, Network };

Source classify(const char* path);

// avformat_open_input under the rule: AVERROR(EINVAL) for a refused path. `options` (may be
// null) adds the caller's options and gets back those not used, as avformat_open_input does.
int openInput(AVFormatContext** context, const char* path, AVDictionary** options = nullptr);

} // namespace YqMediaInput
