/*
 * Serves animated PNG frames to Qt's image classes. The header is peeked without consuming the
 * device; the first decode then reads the stream into memory, where FFmpeg works on it through two
 * callbacks. decodeAhead fills a slot for one frame, which canRead() only looks at and which
 * read() and jumpToNextImage() empty. Going backwards drops the decoder and opens a new one on the
 * stored bytes, so the device need not be seekable. The const methods do this work too, which is
 * why most of the state is mutable.
 */
#include "YqApngImageHandler.h"

#include <QIODevice>
#include <QVariant>
#include <QtEndian>

#include <deque>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kIoBufferSize = 16 * 1024;
// Only this much is searched for the header, so the size and animation chunks have to lie
// completely within it.
constexpr int kHeadBytes = 64 * 1024;
// Larger canvases are refused rather than allocated.
constexpr int kMaxSide = 16384;
// At four bytes a pixel this allows 256 MiB for one frame, for example a canvas of 8192 x 8192.
constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;
// A longer stream is read only this far.
constexpr qint64 kMaxStreamBytes = qint64(256) * 1024 * 1024;
// A frame that asks for no delay still leaves the event loop some room.
constexpr int kMinDelayMs = 10;

const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

// PNG stores its integers in big-endian order. The caller makes sure that four bytes are there.
quint32 be32(const char* p)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(p));
}

} // namespace

// Owns the FFmpeg objects of one pass through the stream. Its destructor copes with a half-built
// set, so ensureOpen can return at any failure. The I/O context keeps a pointer to this object, so
// it must stay at one address; it is therefore held by a unique_ptr and not moved itself.
struct YqApngImageHandler::Decoder {
    // The whole stream, read once from the device: FFmpeg seeks in it freely.
    QByteArray data;
    qint64 pos = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    AVRational timeBase{1, 100000};
    int stream = -1;
    // Set once the end of input has been signalled to the codec; after that no more packets are
    // read.
    bool flushed = false;
    // Durations of the packets sent, in the order the decoder gives their frames back.
    std::deque<int64_t> durations;

    ~Decoder()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        // The format context goes before the I/O context it reads from. Because the I/O is custom,
        // closing the format does not free it.
        avformat_close_input(&format);
        if (io) {
            // FFmpeg may have replaced the buffer it was given, so the one to free is the one the
            // context holds now.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // With 10000 bytes left, a request for 16384 returns 10000 and the next one returns
    // AVERROR_EOF. The end has to be reported by that code, not by 0.
    static int readPacket(void* opaque, uint8_t* buffer, int size)
    {
        auto* self = static_cast<Decoder*>(opaque);
        const qint64 n = qMin<qint64>(size, self->data.size() - self->pos);
        if (n <= 0)
            return AVERROR_EOF;
        memcpy(buffer, self->data.constData() + self->pos, size_t(n));
        self->pos += n;
        return int(n);
    }

    static int64_t seekPacket(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<Decoder*>(opaque);
        const qint64 size = self->data.size();
        // With this flag FFmpeg asks for the stream's size, and the position must not move.
        if (whence & AVSEEK_SIZE)
            return size;
        qint64 target = offset;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            target = self->pos + offset;
            break;
        case SEEK_END:
            target = size + offset;
            break;
        default:
            return -1;
        }
        // A target equal to the size is allowed, and the next read then reports the end. A refused
        // seek leaves the position as it was.
        if (target < 0 || target > size)
            return -1;
        self->pos = target;
        return target;
    }
};

YqApngImageHandler::YqApngImageHandler() = default;

YqApngImageHandler::~YqApngImageHandler() = default;

// Walks the chunks: four bytes of length, four of type, the data and a four-byte checksum, which
// is not verified. What was found before the walk stops is returned, so the result may be partly
// filled.
YqApngImageHandler::Header YqApngImageHandler::readHeader(const QByteArray& head)
{
    Header header;
    if (head.size() < 8 || memcmp(head.constData(), kSignature, 8) != 0)
        return header;
    int pos = 8;
    while (pos + 8 <= head.size()) {
        const quint32 length = be32(head.constData() + pos);
        const QByteArray type = head.mid(pos + 4, 4);
        const int data = pos + 8;
        // The unsigned comparison comes first, so that a huge length cannot turn negative in the
        // cast to int. A chunk that runs past the end of the given bytes ends the walk.
        if (length > quint32(head.size()) || data + int(length) > head.size())
            break;
        if (type == "IHDR" && length >= 8) {
            const quint32 w = be32(head.constData() + data);
            const quint32 h = be32(head.constData() + data + 4);
            // A side of zero or above the limit leaves the size invalid, which callers treat as
            // unreadable.
            if (w > 0 && h > 0 && w <= quint32(kMaxSide) && h <= quint32(kMaxSide))
                header.size = QSize(int(w), int(h));
        } else if (type == "acTL" && length >= 8) {
            header.frames = int(qMin<quint32>(be32(head.constData() + data), INT_MAX));
            header.plays = int(qMin<quint32>(be32(head.constData() + data + 4), INT_MAX));
            header.animated = header.frames > 0;
        } else if (type == "IDAT" || type == "IEND") {
            // An animation chunk counts only before the first image data, so the walk can end
            // here.
            break;
        }
        // After the signature, an IHDR of 13 bytes has its data at 16, so the next chunk starts at
        // 16 + 13 + 4 = 33.
        pos = data + int(length) + 4;
    }
    return header;
}

// Peeking leaves the device's position alone, so another handler can still examine it. A still PNG
// is turned down here.
bool YqApngImageHandler::canRead(QIODevice* device)
{
    if (!device)
        return false;
    const Header header = readHeader(device->peek(kHeadBytes));
    return header.animated && header.size.isValid();
}

// The result is kept because the device can no longer be peeked for it once ensureOpen has
// consumed the stream. Without a device nothing is marked, so a later call tries again.
void YqApngImageHandler::readHeaderOnce() const
{
    if (m_headerRead || !device())
        return;
    m_headerRead = true;
    m_header = readHeader(device()->peek(kHeadBytes));
}

bool YqApngImageHandler::ensureOpen() const
{
    if (m_decoder)
        return true;
    // A failure is remembered, so repeated calls do not repeat the work. jumpToImage clears it
    // when it rewinds.
    if (m_failed || !device() || !device()->isReadable())
        return false;
    // This has to come before the device is read below, which moves past the header.
    readHeaderOnce();
    const QSize size = m_header.size;
    // A canvas of 16384 x 16384 passes the limit on each side in readHeader but is refused here
    // for its area.
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels) {
        m_failed = true;
        return false;
    }
    if (!m_streamRead) {
        m_streamRead = true;
        QIODevice* source = device();
        while (m_stream.size() < kMaxStreamBytes) {
            const QByteArray piece = source->read(qMin<qint64>(kIoBufferSize * 4, kMaxStreamBytes - m_stream.size()));
            // An empty piece ends the reading only if the device has nothing more ready at this
            // moment; the call does not wait.
            if (piece.isEmpty() && !source->waitForReadyRead(0))
                break;
            m_stream += piece;
        }
    }
    if (m_stream.isEmpty()) {
        m_failed = true;
        return false;
    }
    auto decoder = std::make_unique<Decoder>();
    // QByteArray shares its data, so this does not copy the stream.
    decoder->data = m_stream;
    // The buffer must come from FFmpeg's allocator, since FFmpeg may free or replace it.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer) {
        m_failed = true;
        return false;
    }
    decoder->io = avio_alloc_context(buffer, kIoBufferSize, 0, decoder.get(), &Decoder::readPacket, nullptr,
                                     &Decoder::seekPacket);
    if (!decoder->io) {
        // No context has taken over the buffer yet, so the Decoder's destructor would not find it.
        av_free(buffer);
        m_failed = true;
        return false;
    }
    decoder->format = avformat_alloc_context();
    if (!decoder->format) {
        m_failed = true;
        return false;
    }
    decoder->format->pb = decoder->io;
    decoder->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    // The file's own delays, not a frame rate cap; the looping is QMovie's.
    av_dict_set(&options, "max_fps", "0", 0);
    av_dict_set(&options, "ignore_loop", "1", 0);
    // On failure FFmpeg frees the format context and sets the pointer to null, so the destructor
    // does not free it twice.
    const int opened = avformat_open_input(&decoder->format, nullptr, av_find_input_format("apng"), &options);
    // Opening leaves the options it did not use in the dictionary, which is still the caller's to
    // free.
    av_dict_free(&options);
    if (opened < 0 || !decoder->format || decoder->format->nb_streams < 1) {
        m_failed = true;
        return false;
    }
    AVStream* stream = decoder->format->streams[0];
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_APNG);
    if (!codec || stream->codecpar->codec_id != AV_CODEC_ID_APNG) {
        m_failed = true;
        return false;
    }
    decoder->stream = 0;
    decoder->timeBase = stream->time_base;
    decoder->codec = avcodec_alloc_context3(codec);
    if (!decoder->codec || avcodec_parameters_to_context(decoder->codec, stream->codecpar) < 0) {
        m_failed = true;
        return false;
    }
    // Frame threading would hold frames back inside the decoder.
    decoder->codec->thread_count = 1;
    if (avcodec_open2(decoder->codec, codec, nullptr) < 0) {
        m_failed = true;
        return false;
    }
    decoder->packet = av_packet_alloc();
    decoder->frame = av_frame_alloc();
    if (!decoder->packet || !decoder->frame) {
        m_failed = true;
        return false;
    }
    // Stored only after every step has succeeded, so a non-null m_decoder is ready for use.
    m_decoder = std::move(decoder);
    return true;
}

// Keeps the stored stream and the frame number; jumpToImage resets the number itself. An image
// already handed out stays valid, because it holds its own pixels or its own frame reference.
void YqApngImageHandler::closeDecoder() const
{
    m_decoder.reset();
    m_haveAhead = false;
    m_ahead = QImage();
    m_atEnd = false;
}

bool YqApngImageHandler::decodeAhead() const
{
    if (m_haveAhead)
        return true;
    if (m_atEnd || !ensureOpen())
        return false;
    Decoder& d = *m_decoder;
    // Asks the decoder for a frame first and feeds it a packet only when it reports EAGAIN, until
    // a frame comes out or the stream ends.
    for (;;) {
        const int received = avcodec_receive_frame(d.codec, d.frame);
        if (received == 0) {
            int64_t duration = 0;
            if (!d.durations.empty()) {
                duration = d.durations.front();
                d.durations.pop_front();
            }
            AVFrame* f = d.frame;
            // The limits are checked again on the decoded frame, whose size need not agree with
            // the header.
            if (f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide
                || qint64(f->width) * f->height > kMaxPixels) {
                av_frame_unref(f);
                m_atEnd = true;
                return false;
            }
            QImage image;
            if (f->format == AV_PIX_FMT_RGBA) {
                // The decoder's own picture, kept by a reference of its own while the image lives:
                // the decoder writes every frame into a new buffer.
                AVFrame* kept = av_frame_clone(f);
                // The clone refers to the same pixels without copying them. The cleanup function
                // releases it when the last QImage sharing them is gone.
                if (kept)
                    image = QImage(static_cast<const uchar*>(kept->data[0]), kept->width, kept->height, kept->linesize[0], QImage::Format_RGBA8888,
                                   [](void* frame) {
                                       auto* owned = static_cast<AVFrame*>(frame);
                                       av_frame_free(&owned);
                                   },
                                   kept);
            } else {
                image = QImage(f->width, f->height, QImage::Format_RGBA8888);
                // This may free the old context and return another, so the result has to replace
                // the stored pointer. The size stays the same and only the pixel format is
                // converted.
                d.scaler = sws_getCachedContext(d.scaler, f->width, f->height, AVPixelFormat(f->format), f->width,
                                                f->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
                if (d.scaler && !image.isNull()) {
                    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
                    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
                    sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides);
                } else {
                    image = QImage();
                }
            }
            av_frame_unref(f);
            if (image.isNull()) {
                m_atEnd = true;
                return false;
            }
            // With a time base of 1/100000, a duration of 4000 becomes 40 ms. A missing duration
            // gives 0, which the next line raises to 10.
            const int64_t ms = duration > 0 ? av_rescale_q(duration, d.timeBase, AVRational{1, 1000}) : 0;
            m_aheadDelay = int(qBound<int64_t>(kMinDelayMs, ms, INT_MAX));
            m_ahead = image;
            m_haveAhead = true;
            return true;
        }
        // The end of the stream and a decoding error both stop here, as does a decoder that wants
        // more input after the flush.
        if (received != AVERROR(EAGAIN) || d.flushed) {
            m_atEnd = true;
            return false;
        }
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            d.flushed = true;
            // A null packet tells the codec that the input has ended, and the loop then collects
            // the frames it still holds. A read error is handled in the same way.
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index == d.stream) {
            const int64_t duration = d.packet->duration;
            // Only packets the decoder accepted leave a duration, so that the queue stays in step
            // with the frames.
            if (avcodec_send_packet(d.codec, d.packet) == 0)
                d.durations.push_back(duration);
        }
        // The codec keeps its own reference to what it needs, so the packet can be released and
        // reused.
        av_packet_unref(d.packet);
    }
}

// The header is checked first, so a device without a valid one is not read to its end. This may
// decode a frame, which the next read() then hands over.
bool YqApngImageHandler::canRead() const
{
    if (m_haveAhead)
        return true;
    if (!m_decoder && !m_failed) {
        readHeaderOnce();
        if (!m_header.size.isValid())
            return false;
    }
    return decodeAhead();
}

bool YqApngImageHandler::read(QImage* image)
{
    if (!image || !decodeAhead())
        return false;
    *image = m_ahead;
    // Dropping this reference leaves the caller's image as the owner, so painting on it need not
    // copy because of the slot.
    m_ahead = QImage();
    m_haveAhead = false;
    // The delay is copied with its frame because the next look-ahead overwrites m_aheadDelay.
    m_currentDelay = m_aheadDelay;
    ++m_current;
    return true;
}

bool YqApngImageHandler::jumpToNextImage()
{
    if (!decodeAhead())
        return false;
    // The frame is dropped but had to be decoded, as later frames can build on it.
    m_ahead = QImage();
    m_haveAhead = false;
    m_currentDelay = m_aheadDelay;
    ++m_current;
    return true;
}

bool YqApngImageHandler::jumpToImage(int imageNumber)
{
    if (imageNumber < 0)
        return false;
    // The current frame counts as behind too, since it has already been handed out. Going from 4
    // to 2 resets the number to -1 and skips frames 0 and 1, so that read() returns 2.
    if (imageNumber <= m_current) {
        // Back to the start of the stream, then forward.
        if (!m_streamRead)
            return false;
        closeDecoder();
        m_failed = false;
        m_current = -1;
        m_currentDelay = 0;
    }
    // Positioned so that the next read() gives imageNumber.
    while (m_current + 1 < imageNumber) {
        if (!jumpToNextImage())
            return false;
    }
    // Decodes the requested frame ahead, so a number past the last frame gives false.
    return canRead();
}

// This is the number the header states; the frames are not counted.
int YqApngImageHandler::imageCount() const
{
    readHeaderOnce();
    return m_header.animated ? m_header.frames : 1;
}

// Qt counts the repeats after the first play: 0 plays, meaning forever, becomes -1, 1 becomes 0
// and 3 becomes 2.
int YqApngImageHandler::loopCount() const
{
    readHeaderOnce();
    if (!m_header.animated)
        return 0;
    return m_header.plays == 0 ? -1 : m_header.plays - 1;
}

// Belongs to the frame last read or skipped, not to the one waiting in the slot. It is 0 before
// the first.
int YqApngImageHandler::nextImageDelay() const
{
    return m_currentDelay;
}

int YqApngImageHandler::currentImageNumber() const
{
    return m_current;
}

// Size comes from the header alone, so asking for it decodes nothing. It is an invalid QSize if
// the header gave none.
QVariant YqApngImageHandler::option(ImageOption option) const
{
    if (option == Size) {
        readHeaderOnce();
        return m_header.size;
    }
    if (option == Animation)
        return true;
    return QVariant();
}

// Has to name the same options that option() answers.
bool YqApngImageHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == Animation;
}
