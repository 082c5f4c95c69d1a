#pragma once

struct AVFrame;

/// Facts about media files (local paths or http/https URLs) through FFmpeg: the length of a
/// video and a small cover picture, and whether the container is one of a list. Calls are
/// synchronous; ExtractVideoInfo reads from the network and refuses to run on the GUI thread.
class YqVideoInfo
{
public:
    static YqVideoInfo* instance();

    /// 0 when the cover was written (or the file holds no usable frame: then no cover and an
    /// empty coverPath), a negative FFmpeg error code or -1 on failure. A file without a video
    /// stream gives duration 0 and no cover. coverPath: the caller's zeroed 1024-byte buffer.
    int ExtractVideoInfo(const char* videoPath, int width, int height, int& durationSeconds, char* coverPath);
    /// 1 when an entry of the JSON array occurs in the container's short name, 0 when none
    /// does, -1 for a malformed array, or the FFmpeg error when the file cannot be opened.
    int MatchedFormat(const char* mediaPath, const char* formatsJson);

    int scaleFrame(AVFrame* src, AVFrame* dst);
    int saveJpg(AVFrame* frame, char* path);

    /// A network source that sends nothing for this long ends the call with an error: the open
    /// of MatchedFormat as a whole, each read of ExtractVideoInfo. 10 s unless set.
    static void setNetworkTimeoutMs(int ms);
    static int networkTimeoutMs();

private:
    YqVideoInfo();
    static YqVideoInfo* m_pInstance;
};
