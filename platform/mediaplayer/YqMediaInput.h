#pragma once
// The one rule for what a media open may read: an http or https address, with only network
// protocols allowed behind it (redirects and playlist entries included), or a local path, with
// only local files allowed behind it. Any other scheme is refused (file:, concat:, subfile:, ...).
struct AVDictionary;
struct AVFormatContext;

namespace YqMediaInput {

enum class Source { Refused, Local, Network };

Source classify(const char* path);

// avformat_open_input under the rule: AVERROR(EINVAL) for a refused path. `options` (may be
// null) adds the caller's options and gets back those not used, as avformat_open_input does.
int openInput(AVFormatContext** context, const char* path, AVDictionary** options = nullptr);

} // namespace YqMediaInput
