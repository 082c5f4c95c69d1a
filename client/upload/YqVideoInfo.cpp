/*
 * Opens media through FFmpeg to read its length, make a JPEG cover from one decoded frame, or
 * compare its container with a list of names. ExtractVideoInfo finds the first video stream,
 * decodes from the first key frame at 3 s or later, and passes the picture through scaleFrame and
 * saveJpg. Both public readers open their source with openWithDeadline, whose deadline object
 * lives on the caller's stack and must outlast the format context that points to it. The FFmpeg
 * objects belong to the single call; the calls share only the instance and the time-out setting.
 */
#include "YqVideoInfo.h"

#include "CYqYavCore.h"
#include "YqMediaInput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

YqVideoInfo* YqVideoInfo::m_pInstance = nullptr;

namespace {

// av_strerror fills the buffer with a generic text even for a code it does not know, so its result
// needs no check.
QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

std::atomic<int> g_networkTimeoutMs{10000};

// FFmpeg asks this while it waits on a source: past the deadline the wait ends in an error.
struct IoDeadline
{
    QDeadlineTimer timer;
    // The setting is read at each restart, so a changed time-out also reaches a call already under
    // way, from its next restart on.
    void restart() { timer.setRemainingTime(g_networkTimeoutMs.load()); }
};

int interruptAtDeadline(void* opaque)
{
    return static_cast<IoDeadline*>(opaque)->timer.hasExpired() ? 1 : 0;
}

// Opens `path` under the input rule with `deadline` on every wait of the context.
int openWithDeadline(AVFormatContext** format, const char* path, IoDeadline* deadline)
{
    *format = avformat_alloc_context();
    // The context is allocated here rather than by the open call, because the interrupt callback
    // must be in place before the first wait on the source.
    if (!*format)
        return AVERROR(ENOMEM);
    (*format)->interrupt_callback.callback = interruptAtDeadline;
    (*format)->interrupt_callback.opaque = deadline;
    // Restarted right before the open, so the open as a whole has to finish within one time-out.
    deadline->restart();
    const int result = YqMediaInput::openInput(format, path);
    // A failed open frees the context, unless the path was refused before it.
    if (result < 0 && *format)
        avformat_free_context(*format);
    // A null context on failure means the callers have nothing to close and can simply return the
    // error.
    if (result < 0)
        *format = nullptr;
    return result;
}

} // namespace

void YqVideoInfo::setNetworkTimeoutMs(int ms)
{
    // Zero and negative values restore the default of 10 seconds.
    g_networkTimeoutMs = ms > 0 ? ms : 10000;
}

int YqVideoInfo::networkTimeoutMs()
{
    return g_networkTimeoutMs;
}

YqVideoInfo* YqVideoInfo::instance()
{
    // The lock keeps two threads from both creating the instance on first use. The instance is not
    // deleted here, so the pointer can be kept.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (!m_pInstance)
        m_pInstance = new YqVideoInfo;
    return m_pInstance;
}

YqVideoInfo::YqVideoInfo()
{
    avformat_network_init();
}

int YqVideoInfo::ExtractVideoInfo(const char* videoPath, int width, int height, int& durationSeconds, char* coverPath)
{
    // Opening and reading block the thread for as long as the source takes, which would freeze the
    // window. The check is skipped while no application object exists.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        qWarning() << "ExtractVideoInfo must not run on the GUI thread";
        return -1;
    }
    AVFormatContext* format = nullptr;
    IoDeadline deadline;
    int result = openWithDeadline(&format, videoPath, &deadline);
    if (result < 0) {
        qWarning().noquote() << "Failed to avformat_open_input(" << videoPath << ") for " << errorText(result);
        return result;
    }
    // The container's duration is in microseconds, and the division drops the fraction: 12,345,678
    // gives 12. An unknown duration is a negative value and becomes 0.
    const qint64 containerSeconds = format->duration > 0 ? format->duration / 1000000 : 0;
    int streamIndex = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            streamIndex = static_cast<int>(i);
            break;
        }
    }
    if (streamIndex < 0) {
        durationSeconds = 0;
        qDebug() << "video(" << videoPath << ") has no video stream, duration: 0";
        avformat_close_input(&format);
        return 0;
    }
    // Set before any decoding, so the caller has the length even when making the cover fails
    // later.
    durationSeconds = static_cast<int>(containerSeconds);
    qDebug() << "video(" << videoPath << ") duration: " << durationSeconds;

    AVStream* stream = format->streams[streamIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        qWarning() << "Could not find decoder for " << avcodec_get_name(stream->codecpar->codec_id);
        avformat_close_input(&format);
        return -1;
    }
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    if (!codec) {
        qWarning() << "Could not allocate codec context";
        avformat_close_input(&format);
        return -1;
    }
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Used by every exit from here on. The pointers are captured by reference and start as null,
    // which the free functions accept, so it works whatever has been allocated so far.
    auto cleanup = [&] {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    };
    if ((result = avcodec_parameters_to_context(codec, stream->codecpar)) < 0) {
        qWarning().noquote() << "Failed to copy video parameters to codec context for " << errorText(result);
        cleanup();
        return result;
    }
    if ((result = avcodec_open2(codec, decoder, nullptr)) < 0) {
        qWarning().noquote() << "Failed to open codec context for " << errorText(result);
        cleanup();
        return result;
    }
    // Turns a stream's time stamps into seconds: with a time base of 1/90000, a stamp of 270000 is
    // 3.0 s.
    const double timeBase = av_q2d(stream->time_base);
    frame = av_frame_alloc();
    if (!frame) {
        qWarning() << "Could not allocate frame";
        cleanup();
        return -1;
    }
    packet = av_packet_alloc();
    if (!packet) {
        qWarning() << "Could not allocate packet";
        cleanup();
        return -1;
    }
    result = 0;
    int keyFrames = 0;
    int packetNumber = 0;
    bool feeding = false;
    bool gotFrame = false;
    double frameSeconds = 0;
    // Finding and opening the decoder used up part of the time given to the open, so the first
    // read starts with a fresh deadline.
    deadline.restart();
    while (av_read_frame(format, packet) >= 0) {
        deadline.restart();   // a source that keeps sending is given its time
        ++packetNumber;
        // Packets of sound and other streams are skipped. Each packet read must be unreferenced
        // before the next read, or its data would leak.
        if (packet->stream_index != streamIndex) {
            av_packet_unref(packet);
            continue;
        }
        const bool key = packet->flags & AV_PKT_FLAG_KEY;
        if (key)
            ++keyFrames;
        // A packet without a time stamp counts as second 0, so it cannot be the one that starts
        // the decoding.
        const double seconds = packet->pts == AV_NOPTS_VALUE ? 0 : packet->pts * timeBase;
        if (!feeding) {
            // Decoding has to begin at a key frame, since other frames build on earlier ones. With
            // key frames at 0, 2 and 4 s, the one at 4 s is taken and nothing before it reaches
            // the decoder. A video with no key frame from 3 s on yields no cover and a result of
            // 0.
            if (!key || seconds < 3.0) {
                av_packet_unref(packet);
                continue;
            }
            feeding = true;
            qDebug() << "video frame (num:" << packetNumber << ", flags:" << packet->flags << ") to be handled.";
        }
        result = avcodec_send_packet(codec, packet);
        // The decoder keeps its own reference to what it needs, so the packet can be released at
        // once, whether or not sending worked.
        av_packet_unref(packet);
        if (result < 0) {
            qWarning().noquote() << "Failed to send packet for " << errorText(result);
            cleanup();
            return result;
        }
        result = avcodec_receive_frame(codec, frame);
        // The decoder may want several packets before it gives out a picture. That is no failure,
        // so the result goes back to 0 in case the packets end before a frame arrives.
        if (result == AVERROR(EAGAIN)) {
            qDebug() << "avcodec_receive_frame return AVERROR(EAGAIN), send more packet into codec context";
            result = 0;
            continue;
        }
        if (result < 0) {
            qWarning().noquote() << "Failed to receive frame for " << errorText(result);
            cleanup();
            return result;
        }
        // The frame's own stamp is preferred, as it can differ from that of the packet just sent
        // when frames are reordered. The value is used only in the log.
        frameSeconds = frame->pts == AV_NOPTS_VALUE ? seconds : frame->pts * timeBase;
        gotFrame = true;
        break;
    }
    if (!gotFrame) {
        cleanup();
        return result;
    }

    const QString folder = CYqYavCore::instance()->getDataPath() + QStringLiteral("/resources/frame");
    QDir().mkpath(folder);
    // The milliseconds in the name keep covers of the same lesson apart when they are made within
    // one second.
    const QByteArray path = (folder + QLatin1Char('/') + QString::number(CYqYavCore::instance()->courseInfo.lessonId)
                             + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz"))
                             + QStringLiteral(".jpg"))
                                .toUtf8();
    // 1023 bytes plus the closing zero fill the 1024-byte buffer exactly. The limit applies to the
    // UTF-8 bytes, so a non-Latin character counts more than once.
    if (path.size() > 1023) {
        qWarning() << "cover path too long";
        cleanup();
        return -1;
    }
    qDebug() << "Succeed to decode IDR" << keyFrames << "at timestamp" << frameSeconds << "s";

    AVFrame* output = av_frame_alloc();
    if (!output) {
        qWarning() << "Could not allocate frame";
        cleanup();
        return -1;
    }
    // Format and size must be set before the buffer is requested, because its planes are laid out
    // from them. The format is full-range 4:2:0, the same one saveJpg sets for the encoder.
    output->format = AV_PIX_FMT_YUVJ420P;
    output->width = width;
    output->height = height;
    if ((result = av_frame_get_buffer(output, 1)) < 0) {
        qWarning() << "Could not allocate frame";
        av_frame_free(&output);
        cleanup();
        return result;
    }
    char pathBuffer[1024] = {0};
    std::memcpy(pathBuffer, path.constData(), static_cast<size_t>(path.size()));
    result = scaleFrame(frame, output);
    if (result == 0)
        result = saveJpg(output, pathBuffer);
    // The path is handed out only once the picture is written; until then the caller's buffer
    // stays untouched. The extra byte copies the closing zero.
    if (result == 0)
        std::memcpy(coverPath, pathBuffer, static_cast<size_t>(path.size()) + 1);
    av_frame_free(&output);
    cleanup();
    return result;
}

// Fills dst, whose format, size and buffer must already be set, with the whole picture of src
// converted to that format and size. Returns 0, or -1 on failure.
int YqVideoInfo::scaleFrame(AVFrame* src, AVFrame* dst)
{
    // The decoder's own pixel format, whatever it is (4:2:2, 10-bit, ...).
    SwsContext* context = sws_getContext(src->width, src->height, static_cast<AVPixelFormat>(src->format), dst->width,
                                         dst->height, static_cast<AVPixelFormat>(dst->format), SWS_FAST_BILINEAR,
                                         nullptr, nullptr, nullptr);
    if (!context) {
        qWarning() << "Could not allocate sws context";
        return -1;
    }
    const int rows = sws_scale(context, src->data, src->linesize, 0, src->height, dst->data, dst->linesize);
    sws_freeContext(context);
    if (rows < 0) {
        qWarning() << "Invalid height of the output slice";
        return -1;
    }
    return 0;
}

// Encodes one frame and writes it to path as a single JPEG picture. The steps depend on each
// other: output file, stream parameters, encoder, header, frame, packet, trailer. Returns 0, or a
// negative value after releasing all it had opened.
int YqVideoInfo::saveJpg(AVFrame* frame, char* path)
{
    if (!frame)
        return -1;
    AVFormatContext* format = nullptr;
    // The format is chosen by name, so the extension of the path plays no part.
    avformat_alloc_output_context2(&format, nullptr, "mjpeg", path);
    if (!format) {
        qWarning() << "Could not allocate format context";
        return -1;
    }
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    auto cleanup = [&] {
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        // The file handle is null when opening the file failed. It has to be closed before the
        // context is freed, because freeing the context does not close it.
        if (format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
    };
    int result = avio_open(&format->pb, path, AVIO_FLAG_READ_WRITE);
    if (result < 0) {
        qWarning().noquote() << "Failed to avio_open(" << path << ") for " << errorText(result);
        cleanup();
        return result;
    }
    AVStream* stream = avformat_new_stream(format, nullptr);
    if (!stream) {
        qWarning() << "Could not create stream " << path;
        cleanup();
        return -1;
    }
    // The stream's parameters are filled in by hand and then copied into the encoder, so both
    // describe the same picture.
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = format->oformat->video_codec;
    stream->codecpar->format = AV_PIX_FMT_YUVJ420P;
    stream->codecpar->width = frame->width;
    stream->codecpar->height = frame->height;
    const AVCodec* encoder = avcodec_find_encoder(stream->codecpar->codec_id);
    if (!encoder) {
        qWarning() << "Could not find decoder for " << avcodec_get_name(stream->codecpar->codec_id);
        cleanup();
        return -1;
    }
    codec = avcodec_alloc_context3(encoder);
    if (!codec) {
        qWarning() << "Could not allocate codec context";
        cleanup();
        return -1;
    }
    if ((result = avcodec_parameters_to_context(codec, stream->codecpar)) < 0) {
        qWarning().noquote() << "Failed to copy video parameters to codec context for " << errorText(result);
        cleanup();
        return result;
    }
    // The encoder will not open without a time base. With a single picture the value has no
    // visible effect.
    codec->time_base = AVRational{1, 25};
    if ((result = avcodec_open2(codec, encoder, nullptr)) < 0) {
        qWarning().noquote() << "Could not open codec context for " << errorText(result);
        cleanup();
        return result;
    }
    if ((result = avformat_write_header(format, nullptr)) < 0) {
        qWarning().noquote() << "Failed to write header for " << errorText(result);
        cleanup();
        return result;
    }
    if ((result = avcodec_send_frame(codec, frame)) < 0) {
        qWarning().noquote() << "Failed to send frame for " << errorText(result);
        cleanup();
        return result;
    }
    packet = av_packet_alloc();
    // Each JPEG picture is coded by itself, so one frame sent is enough to get its packet.
    if (!packet || (result = avcodec_receive_packet(codec, packet)) < 0) {
        qWarning().noquote() << "Failed to receive packet for " << errorText(result);
        cleanup();
        // When the packet could not be allocated, result still holds the success of the send, so
        // -1 is returned instead.
        return result < 0 ? result : -1;
    }
    if ((result = av_write_frame(format, packet)) < 0) {
        qWarning().noquote() << "Failed to write frame for " << errorText(result);
        cleanup();
        return result;
    }
    if ((result = av_write_trailer(format)) < 0) {
        qWarning().noquote() << "Failed to write trailer for " << errorText(result);
        cleanup();
        return result;
    }
    cleanup();
    return 0;
}

int YqVideoInfo::MatchedFormat(const char* mediaPath, const char* formatsJson)
{
    QJsonParseError error{};
    // The list is parsed before the media is opened, so a malformed one costs no file or network
    // access.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(formatsJson), &error);
    if (error.error != QJsonParseError::NoError) {
        qCritical().noquote() << error.errorString() << "while parsing" << formatsJson;
        return -1;
    }
    AVFormatContext* format = nullptr;
    IoDeadline deadline;
    const int opened = openWithDeadline(&format, mediaPath, &deadline);
    if (opened < 0) {
        qWarning().noquote() << "Failed on avformat_open_input(" << mediaPath << ") for " << errorText(opened);
        return opened;
    }
    const QString shortName = QString::fromUtf8(format->iformat->name);
    qInfo().noquote() << QString::asprintf("got format %s (%s) from media %s", format->iformat->name,
                                           format->iformat->long_name ? format->iformat->long_name : "", mediaPath);
    int result = 0;
    for (const QJsonValue& value : document.array()) {
        const QString entry = value.toVariant().toString();
        // FFmpeg's short name can list several names: "mp4" is found in "mov,mp4,m4a,3gp,3g2,mj2",
        // while "MP4" is not, as case counts. Empty entries are passed over because an empty text
        // is contained in every name.
        if (!entry.isEmpty() && shortName.contains(entry)) {
            qInfo().noquote() << entry << "matched";
            result = 1;
            break;
        }
    }
    if (result == 0)
        qInfo().noquote() << "NOT matched with" << formatsJson;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* parameters = format->streams[i]->codecpar;
        qInfo().noquote() << QString::asprintf("streams[%d]->codec type: %s, id: 0x%x (%s)", i,
                                               av_get_media_type_string(parameters->codec_type), parameters->codec_id,
                                               avcodec_get_name(parameters->codec_id));
    }
    avformat_close_input(&format);
    return result;
}
