/*
 * Records raw video and audio frames into one media file with FFmpeg. Callers hand frames to
 * writeVideoFrame and writeAudioFrame, which check them and copy them into two pools; startMuxing,
 * which blocks its thread for the whole recording, takes them out, scales or resamples them,
 * encodes them and writes the packets. Both sides share the pools, the stop flags and the locked
 * path. No file is opened before setOutputFn has given a path, and stopMuxing waits for
 * startMuxing to finish before it frees the pools and resets the state for the next recording.
 */
#include "Muxing.h"

#include "PluginLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace {

// The status is a pointer to one of these literals, so a caller of getStats may keep the result
// without copying it. A successful run goes through them in this order.
const char* const kStatusUndefine = "UNDEFINE";
const char* const kStatusStart = "START";
const char* const kStatusRecording = "RECORDING";
const char* const kStatusStopped = "STOPPED";

constexpr int64_t kVideoBitRate = 655360;
// At most five pictures per group, so a player can seek to a nearby key frame, at the cost of a
// larger file.
constexpr int kVideoGop = 5;
constexpr int kVideoQMin = 10;
constexpr int kVideoQMax = 30;
constexpr int64_t kAudioBitRate = 24000;
constexpr int kAudioSampleRate = 44100;
// Samples per frame for an encoder that sets no frame size of its own; at 44100 Hz this is about
// 227 ms.
constexpr int kVariableFrameLength = 10000;

// Time stamp of the last audio block converted for encoding (process-wide).
std::mutex g_curTimeLock;
uint32_t g_curTimeMs = 0;

// Counters that thin the log lines of the frame paths, for the life of the process.
std::atomic<int> g_videoWrites{0};
std::atomic<int> g_audioWrites{0};
std::atomic<int> g_idleWaits{0};

bool everyNth(std::atomic<int>& counter, int period)
{
    // fetch_add returns the count before this call, so the first call is already true: with period
    // 20, calls 1, 21, 41 and so on.
    return (counter.fetch_add(1) % period) == 0;
}

int chromaSide(int side)
{
    // Rounds up, so an odd side keeps its last column or row: 5 pixels need 3 chroma samples, 4
    // need 2.
    return (side + 1) / 2;
}

// Why a video frame cannot be recorded, or nullptr when it can.
const char* videoProblem(const VideoPluginFrame& f)
{
    if (f.type != 0)
        return "not planar YUV 4:2:0";
    // The upper bound also limits how much memory one frame can make the pool allocate.
    if (f.width <= 0 || f.height <= 0 || f.width > MUXING::kMaxVideoSide || f.height > MUXING::kMaxVideoSide)
        return "size out of range";
    if (!f.yBuffer || !f.uBuffer || !f.vBuffer)
        return "missing plane";
    // Also turns away zero and negative strides, which copyPlane could not step through, as the
    // width is known to be positive here.
    if (f.yStride < f.width || f.uStride < chromaSide(f.width) || f.vStride < chromaSide(f.width))
        return "stride shorter than a row";
    return nullptr;
}

const char* audioProblem(const AudioPluginFrame& f)
{
    // writeOneAudioFrame declares its input to the resampler as interleaved signed 16-bit, so
    // another format would be read as noise.
    if (f.type != 0 || f.bytesPerSample != 2)
        return "not signed 16-bit PCM";
    if (f.channels <= 0 || f.channels > MUXING::kMaxAudioChannels)
        return "channel count out of range";
    if (f.samples <= 0 || f.samples > MUXING::kMaxAudioSamples)
        return "sample count out of range";
    // Keeps the rate well above zero for the resampler, which is set up from this value.
    if (f.samplesPerSec < 1000 || f.samplesPerSec > 384000)
        return "sample rate out of range";
    if (!f.buffer)
        return "missing buffer";
    return nullptr;
}

size_t videoBytes(int width, int height)
{
    // Must agree with the plane layout in writeVideoFrame: a 5x3 frame has 15 Y bytes and twice 3
    // * 2 chroma bytes, 27 in all.
    const size_t chroma = static_cast<size_t>(chromaSide(width)) * static_cast<size_t>(chromaSide(height));
    return static_cast<size_t>(width) * static_cast<size_t>(height) + 2 * chroma;
}

void copyPlane(void* target, int targetStride, const void* source, int sourceStride, int rowBytes, int rows)
{
    auto* to = static_cast<uint8_t*>(target);
    const auto* from = static_cast<const uint8_t*>(source);
    // Rows are copied one at a time because the strides may differ; padding at the end of a source
    // row is left behind.
    for (int row = 0; row < rows; ++row)
        std::memcpy(to + static_cast<size_t>(row) * targetStride, from + static_cast<size_t>(row) * sourceStride,
                    static_cast<size_t>(rowBytes));
}

size_t audioBytes(const AudioPluginFrame& f)
{
    // Covers all channels, since samples counts per channel: 480 samples of 2 bytes in stereo make
    // 1920 bytes.
    return static_cast<size_t>(f.samples) * static_cast<size_t>(f.bytesPerSample) * static_cast<size_t>(f.channels);
}


// The fields a frame is compared on with the first frame of its recording, in log order.
template <typename Frame>
struct FieldCheck {
    const char* name;
    // A pointer to a 32-bit member, so one loop can compare fields of either frame type; the
    // 64-bit time stamp and the buffer pointers do not fit this type.
    int32_t Frame::*member;
};

const FieldCheck<VideoPluginFrame> kVideoFields[] = {
    {"type", &VideoPluginFrame::type},       {"width", &VideoPluginFrame::width},
    {"height", &VideoPluginFrame::height},   {"yStride", &VideoPluginFrame::yStride},
    {"uStride", &VideoPluginFrame::uStride}, {"vStride", &VideoPluginFrame::vStride},
    {"avsync_type", &VideoPluginFrame::avsync_type}, {"rotation", &VideoPluginFrame::rotation},
};

const FieldCheck<AudioPluginFrame> kAudioFields[] = {
    {"type", &AudioPluginFrame::type},
    {"samples", &AudioPluginFrame::samples},
    {"bytesPerSample", &AudioPluginFrame::bytesPerSample},
    {"channels", &AudioPluginFrame::channels},
    {"samplesPerSec", &AudioPluginFrame::samplesPerSec},
    {"avsync_type", &AudioPluginFrame::avsync_type},
};

void logVideoDifferences(const VideoPluginFrame& first, const VideoPluginFrame& frame)
{
    // Called by the pool under its lock for each frame that got a free record. A difference is
    // only logged, and the frame is recorded all the same.
    for (const auto& field : kVideoFields)
        if (first.*field.member != frame.*field.member)
            YQ_LOG_ERR("video frame %s error: %d : %d\\n", field.name, first.*field.member, frame.*field.member);
}

void logAudioDifferences(const AudioPluginFrame& first, const AudioPluginFrame& frame)
{
    for (const auto& field : kAudioFields)
        if (first.*field.member != frame.*field.member)
            YQ_LOG_ERR("audio frame %s error: %d : %d\\n", field.name, first.*field.member, frame.*field.member);
}

const AVCodec* findEncoder(const char* kind, AVCodecID id)
{
    YQ_LOG_INFO("add %s stream ..\n", kind);
    const AVCodec* encoder = avcodec_find_encoder(id);
    if (!encoder)
        YQ_LOG_ERR("Could not find encoder for '%s'\\n", avcodec_get_name(id));
    // A null result is no failure of the whole set-up: the caller then leaves this stream out.
    return encoder;
}

// The stream of an opened encoder; its id is its index.
AVStream* addStream(AVFormatContext* format, const AVCodecContext* codec, AVRational timeBase)
{
    AVStream* stream = avformat_new_stream(format, nullptr);
    // Copies the parameters as they are now, so the encoder must already be open: opening it fills
    // in values such as the codec's extra data.
    if (!stream || avcodec_parameters_from_context(stream->codecpar, codec) < 0) {
        YQ_LOG_ERR("Could not allocate stream");
        return nullptr;
    }
    // The stream belongs to the format context and is freed with it, which is why closeVideo and
    // closeAudio only clear their pointers.
    stream->id = stream->index;
    stream->time_base = timeBase;
    return stream;
}

}  // namespace

// Everything the muxing thread holds for one recording.
struct MuxingOutput {
    // All of these are owned here and freed by close, apart from the two streams, which the format
    // context owns.
    AVFormatContext* format = nullptr;
    AVPacket* packet = nullptr;
    // True while format->pb is a file opened by setUpOutput that close has to shut.
    bool needsFile = false;

    AVCodecContext* videoCodec = nullptr;
    AVStream* videoStream = nullptr;
    AVFrame* videoFrame = nullptr;
    SwsContext* scaler = nullptr;
    // Starts below zero so that a first frame stamped 0 keeps its stamp.
    int64_t lastVideoPts = -1;

    AVCodecContext* audioCodec = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* audioFrame = nullptr;
    SwrContext* resampler = nullptr;
    int resamplerChannels = 0;  // input the resampler was made for
    int resamplerRate = 0;
    AVAudioFifo* fifo = nullptr;
    uint8_t** converted = nullptr;  // resampler output, grown only when a block needs more
    int convertedCapacity = 0;
    int audioFrameLength = 0;
    // Audio time stamps count samples on the blocks' clock (renderTimeMs), the clock the video
    // stamps use too; nextAudioPts is the stamp of the first sample in the fifo.
    int64_t nextAudioPts = 0;
    // False until the first block has set nextAudioPts, so audio that begins late starts at its
    // own time and not at 0.
    bool audioClockSet = false;

    void closeVideo()
    {
        avcodec_free_context(&videoCodec);
        av_frame_free(&videoFrame);
        sws_freeContext(scaler);
        // Unlike the two calls above, sws_freeContext does not clear the pointer; left as it was,
        // a second close would free it twice.
        scaler = nullptr;
        videoStream = nullptr;
    }
    void closeAudio()
    {
        avcodec_free_context(&audioCodec);
        av_frame_free(&audioFrame);
        swr_free(&resampler);
        av_audio_fifo_free(fifo);
        fifo = nullptr;
        if (converted) {
            // The samples and the array of plane pointers are two allocations; the samples go
            // first, because the array holds the only pointer to them.
            av_freep(&converted[0]);
            av_freep(&converted);
        }
        convertedCapacity = 0;
        audioStream = nullptr;
    }
    void close()
    {
        // May run more than once: startMuxing closes explicitly, and the destructor closes again.
        // Each pointer is cleared once freed, and the FFmpeg free functions accept null.
        closeVideo();
        closeAudio();
        if (format) {
            // The file must be closed while the format context still exists, because the context
            // holds the handle in pb.
            if (needsFile)
                avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
        av_packet_free(&packet);
    }
    ~MuxingOutput() { close(); }
};

MUXING::MUXING()
    : m_video("video", "frame", logVideoDifferences)
    , m_audio("audio", "block", logAudioDifferences)
    , m_status(kStatusUndefine)
{
    // Leaves m_stopped true, so a stopMuxing with no run in progress does not wait.
    reSetAllVar();
}

MUXING::~MUXING()
{
    releaseAll();
}

void MUXING::reSetAllVar()
{
    {
        std::lock_guard<std::mutex> lock(g_curTimeLock);
        g_curTimeMs = 0;
    }
    // Only forgets the first frame and the counts; the records must have been released before.
    // Otherwise the next frame would add ten more records to queues that have room for ten.
    m_video.reset();
    m_audio.reset();
    m_stopRequested = false;
    m_stopped = true;
    m_status = kStatusUndefine;
    std::lock_guard<std::mutex> lock(m_pathLock);
    m_outputPath[0] = '\0';
}

void MUXING::releaseAll()
{
    releaseAudioQ();
    releaseVideoQ();
}

void MUXING::releaseAudioQ()
{
    m_audio.release();
}

void MUXING::releaseVideoQ()
{
    m_video.release();
}

void MUXING::setOutputFn(const char* path)
{
    if (!path)
        return;
    // The limit counts the terminating zero. A longer path is refused whole, because a shortened
    // one would name another file.
    if (std::strlen(path) >= kPathBytes) {
        YQ_LOG_ERR("output path too long (%zu bytes), not set\\n", std::strlen(path));
        return;
    }
    std::lock_guard<std::mutex> lock(m_pathLock);
    // The first path wins; later ones are refused until stopMuxing has emptied it.
    if (m_outputPath[0] == '\0')
        std::snprintf(m_outputPath, sizeof m_outputPath, "%s", path);
    else
        YQ_LOG_ERR("已经设置输出文件名为: %s 不能再设置了\\n", m_outputPath);
}

int MUXING::writeVideoFrame(const VideoPluginFrame* frame)
{
    // Returns 0 when the frame was queued and -1 when it was null, unsuitable or dropped for want
    // of a free record, so the caller never waits for the encoder.
    if (!frame)
        return -1;
    if (const char* problem = videoProblem(*frame)) {
        if (everyNth(m_videoRejectLogs, 20))
            YQ_LOG_ERR("video frame not recorded (%s): type %d, %dx%d, strides %d/%d/%d\\n", problem, frame->type,
                       frame->width, frame->height, frame->yStride, frame->uStride, frame->vStride);
        return -1;
    }

    // The record takes this frame's own size, copied row by row: the caller's planes may be
    // padded beyond the visible width.
    const int width = frame->width, height = frame->height;
    // Rounded up as in videoBytes; the offsets and the buffer size must use the same rounding.
    const int chromaWidth = chromaSide(width), chromaHeight = chromaSide(height);
    // The pool calls this function under its lock, after the record's buffer has grown to the byte
    // count passed here, so the copies below fit.
    return m_video.offer(*frame, videoBytes(width, height), [&](FramePool<VideoPluginFrame>::Record& record) {
        VideoPluginFrame& r = record.frame;
        // Brings in the caller's plane pointers and its time stamp too. The pointers are replaced
        // below; the pool rebases the stamp after this function returns.
        r = *frame;
        r.yStride = width;
        r.uStride = r.vStride = chromaWidth;
        r.yBuffer = record.data.data();
        // The planes follow each other without gaps: for 5x3, U starts at byte 15 and V at byte
        // 21. The pointers are set for every frame, because the buffer may have moved when it
        // grew.
        r.uBuffer = record.data.data() + static_cast<size_t>(width) * height;
        r.vBuffer = static_cast<uint8_t*>(r.uBuffer) + static_cast<size_t>(chromaWidth) * chromaHeight;
        // The caller's pointer may be invalid once this call has returned, and the record lives
        // longer than that.
        r.buffer = nullptr;
        copyPlane(r.yBuffer, r.yStride, frame->yBuffer, frame->yStride, width, height);
        copyPlane(r.uBuffer, r.uStride, frame->uBuffer, frame->uStride, chromaWidth, chromaHeight);
        copyPlane(r.vBuffer, r.vStride, frame->vBuffer, frame->vStride, chromaWidth, chromaHeight);
    });
}

int MUXING::writeAudioFrame(const AudioPluginFrame* frame)
{
    if (!frame)
        return -1;
    if (const char* problem = audioProblem(*frame)) {
        if (everyNth(m_audioRejectLogs, 20))
            YQ_LOG_ERR("audio frame not recorded (%s): type %d, %d samples x %d bytes x %d channels at %d Hz\\n",
                       problem, frame->type, frame->samples, frame->bytesPerSample, frame->channels,
                       frame->samplesPerSec);
        return -1;
    }

    const size_t bytes = audioBytes(*frame);
    // The samples are interleaved in one block, so a single copy is enough and no layout has to be
    // rebuilt.
    return m_audio.offer(*frame, bytes, [&](FramePool<AudioPluginFrame>::Record& record) {
        record.frame = *frame;
        record.frame.buffer = record.data.data();
        std::memcpy(record.data.data(), frame->buffer, bytes);
    });
}

size_t MUXING::readyVideoFrames()
{
    return m_video.readyCount();
}

size_t MUXING::readyAudioFrames()
{
    return m_audio.readyCount();
}

uint32_t MUXING::getCurTime()
{
    // The value is in milliseconds since the first audio frame offered, as the pool rebases the
    // stamps; it is 0 before the first conversion and after a reset.
    std::lock_guard<std::mutex> lock(g_curTimeLock);
    return g_curTimeMs;
}

const char* MUXING::getStats() const
{
    return m_status.load();
}

void MUXING::prepareRun()
{
    // From here on stopMuxing waits, until finishRun sets the flag again.
    m_stopped = false;
    m_status = kStatusStart;
}

void MUXING::finishRun()
{
    // Set before m_stopped: once stopMuxing sees that flag it resets the status, and a later store
    // here would overwrite the reset with STOPPED.
    m_status = kStatusStopped;
    {
        // Changing the flag under the lock keeps a waiter from missing the wake-up between its
        // test and its sleep.
        std::lock_guard<std::mutex> lock(m_stoppedLock);
        m_stopped = true;
    }
    m_stoppedChanged.notify_all();
}

void MUXING::stopMuxing()
{
    // Must not be called from the thread that runs startMuxing: only finishRun ends the wait
    // below, and that thread would never reach it.
    m_stopRequested = true;
    // Waits in steps of 100 ms, woken as soon as the muxing thread has finished the file.
    int waits = 0;
    std::unique_lock<std::mutex> lock(m_stoppedLock);
    while (!m_stopped) {
        // One log line per ten waits, so about one a second.
        if (waits++ % 10 == 0)
            YQ_LOG_INFO("Wait muxing stopped...\n");
        m_stoppedChanged.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stopped.load(); });
    }
    lock.unlock();
    {
        std::lock_guard<std::mutex> lock(m_pathLock);
        m_outputPath[0] = '\0';
    }
    // Only after the wait, since the muxing thread may hold a record until then. Release comes
    // before reset: frames arriving in between find a started pool without records and are
    // dropped, whereas after a reset first, a new frame could start a pool that the release would
    // empty at once.
    releaseAll();
    reSetAllVar();
}

MUXING::SetUp MUXING::setUpOutput(MuxingOutput& out, const char* path, bool withVideo, bool withAudio)
{
    YQ_LOG_INFO("avformat_alloc_output_context2()..\n");
    // The container follows from the file extension. On failure out may be partly filled, and the
    // caller's close cleans it up.
    avformat_alloc_output_context2(&out.format, nullptr, nullptr, path);
    if (!out.format) {
        YQ_LOG_INFO("Could not deduce output format from file extension: using MPEG.\n");
        avformat_alloc_output_context2(&out.format, nullptr, "mpeg", path);
    }
    if (!out.format)
        return SetUp::Failed;
    out.packet = av_packet_alloc();
    if (!out.packet)
        return SetUp::Failed;
    // Such containers keep the codec's parameters once in the file header, so the encoders must be
    // told before they are opened.
    const bool globalHeader = (out.format->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    // An encoder whose set-up fails is left out of the file, so its stream is only created
    // once the encoder is open.
    const AVCodec* videoEncoder = withVideo ? findEncoder("video", AV_CODEC_ID_H264) : nullptr;
    if (videoEncoder) {
        out.videoCodec = avcodec_alloc_context3(videoEncoder);
        AVCodecContext* c = out.videoCodec;
        if (c) {
            c->bit_rate = kVideoBitRate;
            c->rc_min_rate = kVideoBitRate;
            // The peak may reach eight times the average, 5242880 bits per second.
            c->rc_max_rate = kVideoBitRate * 8;
            c->width = kEncoderWidth;
            c->height = kEncoderHeight;
            // One tick is a millisecond, so a frame's renderTimeMs serves as its time stamp
            // without conversion.
            c->time_base = AVRational{1, 1000};
            c->gop_size = kVideoGop;
            c->pix_fmt = AV_PIX_FMT_YUV420P;
            c->flags |= AV_CODEC_FLAG_QSCALE;
            c->qmin = kVideoQMin;
            c->qmax = kVideoQMax;
            c->thread_count = 0;  // as many encoder threads as the machine has cores, as ffmpeg runs it
            if (globalHeader)
                c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            YQ_LOG_INFO("open_video ..\n");
            AVDictionary* options = nullptr;
            // Favours speed over file size, as encoding has to keep up with live frames. An
            // encoder that does not know the option leaves it in the dictionary and still opens.
            av_dict_set(&options, "preset", "ultrafast", 0);
            const int ret = avcodec_open2(c, videoEncoder, &options);
            // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed on
            // success and failure alike.
            av_dict_free(&options);
            if (ret < 0) {
                av_strerror(ret, m_errorText, sizeof m_errorText);
                YQ_LOG_ERR("Could not open video codec: %s\\n", m_errorText);
                // Frees the context and clears videoCodec; that null pointer is how the later code
                // knows there is no video.
                out.closeVideo();
            } else {
                out.videoFrame = av_frame_alloc();
                if (!out.videoFrame) {
                    YQ_LOG_ERR("Could not allocate video frame\n");
                    out.closeVideo();
                } else {
                    // Format and size must be set first, because av_frame_get_buffer works out the
                    // plane sizes from them.
                    out.videoFrame->format = c->pix_fmt;
                    out.videoFrame->width = c->width;
                    out.videoFrame->height = c->height;
                    if (av_frame_get_buffer(out.videoFrame, 32) < 0) {
                        YQ_LOG_ERR("Could not allocate frame data.\n");
                        out.closeVideo();
                    }
                }
            }
        }
    }

    const AVCodec* audioEncoder = withAudio ? findEncoder("audio", AV_CODEC_ID_AAC) : nullptr;
    if (audioEncoder) {
        out.audioCodec = avcodec_alloc_context3(audioEncoder);
        AVCodecContext* c = out.audioCodec;
        if (c) {
            c->sample_fmt = audioEncoder->sample_fmts ? audioEncoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
            c->bit_rate = kAudioBitRate;
            c->sample_rate = kAudioSampleRate;
            if (audioEncoder->supported_samplerates) {
                // Takes 44100 when the encoder lists it and the first listed rate otherwise: from
                // 48000, 44100 it picks 44100, from 48000, 32000 it picks 48000. The list ends
                // with a zero.
                c->sample_rate = audioEncoder->supported_samplerates[0];
                for (const int* rate = audioEncoder->supported_samplerates; *rate; ++rate)
                    if (*rate == kAudioSampleRate)
                        c->sample_rate = kAudioSampleRate;
            }
            const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
            const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            // Mono is the fallback for an encoder that lists no layouts; otherwise stereo is taken
            // if listed, and the first entry if not.
            av_channel_layout_copy(&c->ch_layout, &mono);
            if (audioEncoder->ch_layouts && audioEncoder->ch_layouts[0].nb_channels) {
                av_channel_layout_copy(&c->ch_layout, &audioEncoder->ch_layouts[0]);
                for (const AVChannelLayout* l = audioEncoder->ch_layouts; l->nb_channels; ++l)
                    if (!av_channel_layout_compare(l, &stereo))
                        av_channel_layout_copy(&c->ch_layout, &stereo);
            }
            // One tick is one sample, which lets nextAudioPts advance by plain sample counts.
            c->time_base = AVRational{1, c->sample_rate};
            if (globalHeader)
                c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            YQ_LOG_INFO("open_audio ..\n");
            const int ret = avcodec_open2(c, audioEncoder, nullptr);
            if (ret < 0) {
                av_strerror(ret, m_errorText, sizeof m_errorText);
                YQ_LOG_ERR("Could not open audio codec: %s\\n", m_errorText);
                out.closeAudio();
            } else {
                // Read after opening, because avcodec_open2 is what sets frame_size. Both the
                // frame buffer and the fifo are sized from this length.
                out.audioFrameLength = (audioEncoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
                                           ? kVariableFrameLength
                                           : c->frame_size;
                out.audioFrame = av_frame_alloc();
                if (out.audioFrame) {
                    out.audioFrame->format = c->sample_fmt;
                    av_channel_layout_copy(&out.audioFrame->ch_layout, &c->ch_layout);
                    out.audioFrame->sample_rate = c->sample_rate;
                    out.audioFrame->nb_samples = out.audioFrameLength;
                }
                if (!out.audioFrame || av_frame_get_buffer(out.audioFrame, 0) < 0) {
                    YQ_LOG_ERR("Error allocating an audio frame\n");
                    out.closeAudio();
                } else if (!(out.fifo = av_audio_fifo_alloc(c->sample_fmt, c->ch_layout.nb_channels,
                                                            out.audioFrameLength * 2))) {
                    YQ_LOG_ERR("Error allocating an audio buffer\n");
                    out.closeAudio();
                }
            }
        }
    }

    // One open encoder is enough to go on; the file then holds a single stream.
    if (!out.videoCodec && !out.audioCodec)
        return SetUp::Failed;
    // The time base is only a hint here: avformat_write_header may choose another, so
    // encodeAndWrite reads the stream's value when it writes.
    if (out.videoCodec && !(out.videoStream = addStream(out.format, out.videoCodec, AVRational{1, 1})))
        return SetUp::Failed;
    if (out.audioCodec && !(out.audioStream = addStream(out.format, out.audioCodec, out.audioCodec->time_base)))
        return SetUp::Failed;

    av_dump_format(out.format, 0, path, 1);
    // Some formats do their own output and must not be given a file handle.
    out.needsFile = !(out.format->oformat->flags & AVFMT_NOFILE);
    if (out.needsFile) {
        YQ_LOG_INFO("avio_open ..\n");
        // Always the file protocol: a path is never taken for a URL of another protocol.
        const std::string fileUrl = std::string("file:") + path;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int ret = avio_open2(&out.format->pb, fileUrl.c_str(), AVIO_FLAG_WRITE, nullptr, &options);
        av_dict_free(&options);
        if (ret < 0) {
            // Nothing was opened, so close must not try to shut it.
            out.needsFile = false;
            av_strerror(ret, m_errorText, sizeof m_errorText);
            YQ_LOG_ERR("Could not open '%s': %s\\n", path, m_errorText);
            return SetUp::Failed;
        }
    }
    YQ_LOG_INFO("avformat_write_header..\n");
    const int ret = avformat_write_header(out.format, nullptr);
    if (ret < 0) {
        av_strerror(ret, m_errorText, sizeof m_errorText);
        YQ_LOG_ERR("Error occurred when opening output file: %s\\n", m_errorText);
        // Kept apart from Failed because startMuxing can still try again with video alone.
        return SetUp::HeaderRefused;
    }
    return SetUp::Ready;
}

int MUXING::encodeAndWrite(MuxingOutput& out, bool video, const void* frame)
{
    // The chosen encoder and stream must exist. A null frame tells the encoder that the input has
    // ended, and the loop then collects everything it still holds.
    AVCodecContext* codec = video ? out.videoCodec : out.audioCodec;
    AVStream* stream = video ? out.videoStream : out.audioStream;
    const char* kind = video ? "video" : "audio";
    int ret = avcodec_send_frame(codec, static_cast<const AVFrame*>(frame));
    // One frame may yield no packet, one or several, so packets are fetched until the encoder asks
    // for more input (EAGAIN) or is empty (EOF); both count as success.
    while (ret >= 0 || ret == AVERROR_EOF) {
        ret = avcodec_receive_packet(codec, out.packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return 0;
        if (ret < 0)
            break;
        // Converts from encoder ticks to stream ticks: 40 at 1/1000 becomes 3600 in a stream at
        // 1/90000.
        av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, also on failure, so the same
        // one serves the next round without an unref.
        ret = av_interleaved_write_frame(out.format, out.packet);
        if (ret < 0) {
            av_strerror(ret, m_errorText, sizeof m_errorText);
            YQ_LOG_ERR("Error while writing %s frame: %s\\n", kind, m_errorText);
            return ret;
        }
    }
    av_strerror(ret, m_errorText, sizeof m_errorText);
    YQ_LOG_ERR("Error encoding %s frame: %s\\n", kind, m_errorText);
    return ret;
}

int MUXING::writeOneVideoFrame(MuxingOutput& out)
{
    // Returns 0 when there was nothing to take or the picture could not be scaled, which skips
    // that frame only; a negative result means encoding or writing failed, and startMuxing then
    // gives up video.
    FramePool<VideoPluginFrame>::Record* record = m_video.takeReady();
    if (!record)
        return 0;
    const VideoPluginFrame& r = record->frame;
    bool scaled = false;
    if (av_frame_make_writable(out.videoFrame) < 0) {
        // The encoder still holds the picture: writing into it would corrupt a queued frame.
        YQ_LOG_ERR("av_frame_make_writable()错误了\n");
    } else {
        // Keeps the scaler while the input size stays the same and replaces it when the size
        // changes, so frames may change size during a recording. The whole picture is stretched to
        // the encoder's fixed size.
        out.scaler = sws_getCachedContext(out.scaler, r.width, r.height, AV_PIX_FMT_YUV420P, kEncoderWidth,
                                          kEncoderHeight, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                          nullptr);
        if (!out.scaler) {
            YQ_LOG_ERR("Could not scale a %dx%d frame\\n", r.width, r.height);
        } else {
            const uint8_t* planes[4] = {static_cast<const uint8_t*>(r.yBuffer), static_cast<const uint8_t*>(r.uBuffer),
                                        static_cast<const uint8_t*>(r.vBuffer), nullptr};
            const int strides[4] = {r.yStride, r.uStride, r.vStride, 0};
            sws_scale(out.scaler, planes, strides, 0, r.height, out.videoFrame->data, out.videoFrame->linesize);
            scaled = true;
        }
    }
    // Time stamps must rise for the encoder and the container.
    int64_t pts = r.renderTimeMs;
    // With 40 as the last stamp, a frame at 40 gets 41 and a following one at 38 gets 42.
    if (pts <= out.lastVideoPts)
        pts = out.lastVideoPts + 1;
    // From here the producer may refill the record, so r must not be read any more; the picture
    // and the stamp have been taken out already.
    m_video.giveBack(record);
    if (!scaled)
        return 0;
    // Moves on only for a picture that is sent, so a skipped frame uses up no stamp.
    out.lastVideoPts = pts;
    out.videoFrame->pts = pts;
    return encodeAndWrite(out, true, out.videoFrame);
}

int MUXING::writeOneAudioFrame(MuxingOutput& out)
{
    // A negative result means this block was lost or encoding failed. The record is handed back on
    // each path, or the pool would run short of records.
    FramePool<AudioPluginFrame>::Record* record = m_audio.takeReady();
    if (!record)
        return 0;
    const AudioPluginFrame& r = record->frame;
    AVCodecContext* c = out.audioCodec;
    int ret = 0;

    // One resampler per input shape: any channel count and rate become the encoder's.
    if (!out.resampler || out.resamplerChannels != r.channels || out.resamplerRate != r.samplesPerSec) {
        swr_free(&out.resampler);
        AVChannelLayout inLayout{};
        // The block gives only a channel count, so the usual layout for that count is assumed,
        // such as stereo for 2.
        av_channel_layout_default(&inLayout, r.channels);
        ret = swr_alloc_set_opts2(&out.resampler, &c->ch_layout, c->sample_fmt, c->sample_rate, &inLayout,
                                  AV_SAMPLE_FMT_S16, r.samplesPerSec, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        if (ret < 0 || !out.resampler) {
            YQ_LOG_ERR("Could not allocate resampler context\n");
        } else if ((ret = swr_init(out.resampler)) < 0) {
            YQ_LOG_ERR("Failed to initialize the resampling context\n");
            swr_free(&out.resampler);
        }
        if (!out.resampler) {
            // No resampler is left, so the next block tries to build one again.
            out.resamplerChannels = 0;
            m_audio.giveBack(record);
            return -1;
        }
        out.resamplerChannels = r.channels;
        out.resamplerRate = r.samplesPerSec;
    }

    // An upper bound that includes samples still held inside the resampler; the real count comes
    // from swr_convert.
    const int wanted = swr_get_out_samples(out.resampler, r.samples);
    if (wanted > out.convertedCapacity) {
        if (out.converted) {
            av_freep(&out.converted[0]);
            av_freep(&out.converted);
        }
        // Zero while there is no buffer; if the allocation fails, the test below skips the
        // conversion and the block is reported as an error.
        out.convertedCapacity = 0;
        if (av_samples_alloc_array_and_samples(&out.converted, nullptr, c->ch_layout.nb_channels, wanted,
                                               c->sample_fmt, 0) >= 0)
            out.convertedCapacity = wanted;
    }
    int converted = -1;
    if (out.convertedCapacity >= wanted) {
        // One pointer is enough because interleaved input is a single plane; the output may have
        // one plane per channel, depending on the encoder's sample format.
        const uint8_t* input[1] = {static_cast<const uint8_t*>(r.buffer)};
        converted = swr_convert(out.resampler, out.converted, out.convertedCapacity, input, r.samples);
    }
    // Read before the record goes back, since a new block may overwrite it right after.
    const int64_t blockMs = r.renderTimeMs;
    m_audio.giveBack(record);
    if (converted < 0) {
        YQ_LOG_ERR("Error while converting\n");
        return -1;
    }
    // Blocks dropped on the way (a full pool) or never delivered leave a gap on the blocks'
    // clock: the samples before it are written out and the clock moves on to this block, so
    // later audio keeps its place against the video. Small jitter keeps the stream continuous.
    const int64_t blockPts = av_rescale(blockMs, c->sample_rate, 1000);
    // Example at 44100 Hz with frames of 1024: nextAudioPts 10240 and 500 samples in the fifo mean
    // the next sample is due at 10740. A block at 250 ms (11025) is 285 late and is simply
    // appended. A block at 300 ms (13230) is 2490 late, so the fifo is flushed and the clock jumps
    // to 13230.
    if (!out.audioClockSet) {
        out.nextAudioPts = blockPts;
        out.audioClockSet = true;
    } else if (blockPts - (out.nextAudioPts + av_audio_fifo_size(out.fifo)) > out.audioFrameLength) {
        if (flushAudioFifo(out) < 0)
            return -1;
        // The clock moves forward only, so audio stamps do not go back.
        out.nextAudioPts = std::max(out.nextAudioPts, blockPts);
    }
    // The fifo grows by itself, so a short count means a failed write and not a full fifo. A count
    // of 0 is normal while the resampler holds the samples back.
    if (converted > 0 && av_audio_fifo_write(out.fifo, reinterpret_cast<void**>(out.converted), converted) < converted) {
        YQ_LOG_ERR("Error while converting\n");
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(g_curTimeLock);
        g_curTimeMs = static_cast<uint32_t>(blockMs);
    }

    // The encoder takes frames of a set length, while blocks come in any size: with a length of
    // 1024, 1100 samples give one frame and leave 76 for the next block.
    while (av_audio_fifo_size(out.fifo) >= out.audioFrameLength) {
        if (av_frame_make_writable(out.audioFrame) < 0)
            return -1;
        out.audioFrame->nb_samples = out.audioFrameLength;
        av_audio_fifo_read(out.fifo, reinterpret_cast<void**>(out.audioFrame->data), out.audioFrameLength);
        out.audioFrame->pts = out.nextAudioPts;
        // Advanced before encoding, so the stamp still matches the first sample left in the fifo
        // if the encoder reports an error.
        out.nextAudioPts += out.audioFrameLength;
        ret = encodeAndWrite(out, false, out.audioFrame);
        if (ret < 0)
            return ret;
    }
    return 0;
}

// The last samples that do not fill a whole encoder frame.
int MUXING::flushAudioFifo(MuxingOutput& out)
{
    // Called at a gap in the audio and at the end. An empty fifo counts as success and sends
    // nothing.
    const int left = av_audio_fifo_size(out.fifo);
    if (left <= 0)
        return 0;
    if (av_frame_make_writable(out.audioFrame) < 0)
        return -1;
    const bool smallLast = (out.audioCodec->codec->capabilities &
                            (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) != 0;
    // With 300 samples left and a length of 1024, an encoder that accepts a short frame gets 300;
    // another gets all 1024, of which 724 are silence.
    out.audioFrame->nb_samples = smallLast ? left : out.audioFrameLength;
    // The silence goes in before the samples, so that it remains only behind them and no old audio
    // is heard there.
    av_samples_set_silence(out.audioFrame->data, 0, out.audioFrameLength, out.audioCodec->ch_layout.nb_channels,
                           out.audioCodec->sample_fmt);
    av_audio_fifo_read(out.fifo, reinterpret_cast<void**>(out.audioFrame->data), left);
    out.audioFrame->pts = out.nextAudioPts;
    // Counts the padding as well, since it takes up time in the stream.
    out.nextAudioPts += out.audioFrame->nb_samples;
    return encodeAndWrite(out, false, out.audioFrame);
}

// At a stop: the frames still queued, then everything the encoders hold back.
void MUXING::drain(MuxingOutput& out, bool videoActive)
{
    if (videoActive) {
        // A failed write ends the video part, and the encoder is then not flushed either; frames
        // left in the pool are freed by stopMuxing.
        while (readyVideoFrames() > 0) {
            if (writeOneVideoFrame(out) < 0) {
                videoActive = false;
                break;
            }
        }
        if (videoActive)
            encodeAndWrite(out, true, nullptr);
    }
    // Tests the encoder and not whether the last block succeeded. The order matters: queued blocks
    // fill the fifo, its rest goes to the encoder, and only then does the null frame end the
    // input, after which the encoder accepts nothing more.
    if (out.audioCodec) {
        while (readyAudioFrames() > 0)
            writeOneAudioFrame(out);
        flushAudioFifo(out);
        encodeAndWrite(out, false, nullptr);
    }
}

void MUXING::startMuxing()
{
    // Comes first, so that a stop during the wait for a path also waits for this method to return.
    prepareRun();

    char path[kPathBytes];
    for (;;) {
        {
            // Works on a copy, so the lock is not held while recording.
            std::lock_guard<std::mutex> lock(m_pathLock);
            std::memcpy(path, m_outputPath, sizeof path);
        }
        if (path[0] != '\0')
            break;
        if (m_stopRequested) {
            finishRun();
            return;
        }
        YQ_LOG_INFO("Wait to set output filename..\n");
        // 50 slices of 20 ms: the log gets about one line a second, while a stop is noticed within
        // a slice.
        for (int slice = 0; slice < 50 && !m_stopRequested; ++slice)
            yqSleep(20);
    }
    YQ_LOG_INFO("输出文件:%s\\n", path);

    MuxingOutput out;
    SetUp result = setUpOutput(out, path, true, true);
    // A retry makes sense only if both streams were present; dropping the audio would change
    // nothing for a file with one.
    if (result == SetUp::HeaderRefused && out.videoCodec && out.audioCodec) {
        // Some containers (the MPEG program stream among them) cannot carry AAC: keep the video.
        YQ_LOG_ERR("The container of '%s' cannot hold both streams, recording video only\\n", path);
        // Frees the encoders and closes the file, so the second set-up starts from an empty output
        // and can open the same path again.
        out.close();
        result = setUpOutput(out, path, true, false);
    }
    if (result != SetUp::Ready) {
        out.close();
        finishRun();
        return;
    }

    m_status = kStatusRecording;
    bool videoActive = out.videoCodec != nullptr;
    bool audioActive = out.audioCodec != nullptr;
    // Goes on while one stream still works. After a video error video stays off, its pool fills up
    // and further frames are dropped, while audio continues.
    while ((videoActive || audioActive) && !m_stopRequested) {
        // Waiting video goes first, one frame per turn; audio gets its turn when no video frame is
        // ready.
        if (videoActive && readyVideoFrames() > 0) {
            const int count = g_videoWrites.fetch_add(1) + 1;
            if ((count - 1) % 60 == 0)
                YQ_LOG_INFO("写第 %d 视频帧到文件", count);
            videoActive = writeOneVideoFrame(out) == 0;
        } else if (out.audioCodec && readyAudioFrames() > 0) {
            const int count = g_audioWrites.fetch_add(1) + 1;
            if ((count - 1) % 500 == 0)
                YQ_LOG_INFO("写第 %d 音频帧到文件", count);
            // A failed block does not switch audio off for good: while video keeps the loop alive,
            // the next block is tried and can set this to true again. Without video, one failure
            // ends the recording.
            audioActive = writeOneAudioFrame(out) == 0;
        } else {
            if (everyNth(g_idleWaits, 100))
                YQ_LOG_INFO("Wait av data to write..\n");
            // Both pools were empty, so this gives up the processor for 10 ms; the line above then
            // appears about once a second.
            yqSleep(10);
        }
    }
    // If the loop ended because the streams failed, queued frames are not written.
    if (m_stopRequested)
        drain(out, videoActive);

    // Allowed only after a successful header, which SetUp::Ready guarantees here. It also writes
    // packets still held for interleaving, so it must come before close.
    av_write_trailer(out.format);
    out.close();
    // Last of all, because it wakes stopMuxing: by then the file is closed and no pool record is
    // in use, so the pools can be freed.
    finishRun();
}
