#pragma once
// Reads an animated PNG frame by frame through FFmpeg's APNG demuxer and decoder, which apply
// each frame's blending and disposal: every image read is the whole canvas. The header's
// animation control chunk gives the frame and play counts. A stream FFmpeg cannot open or
// decode reads no image (nothing is thrown, nothing crashes).
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <memory>

class YqApngImageHandler : public QImageIOHandler
{
public:
    YqApngImageHandler();
    ~YqApngImageHandler() override;

    // A PNG signature followed by an animation control chunk before the first image data.
    static bool canRead(QIODevice* device);

    bool canRead() const override;
    bool read(QImage* image) override;
    bool jumpToNextImage() override;
    bool jumpToImage(int imageNumber) override;
    int imageCount() const override;
    int loopCount() const override;
    int nextImageDelay() const override;
    int currentImageNumber() const override;
    QVariant option(ImageOption option) const override;
    bool supportsOption(ImageOption option) const override;

    // What the header says, read without decoding: canvas size, frames, plays (0 forever).
    struct Header {
        QSize size;
        int frames = 0;
        int plays = 0;
        bool animated = false;
    };
    static Header readHeader(const QByteArray& head);

private:
    struct Decoder;
    // Opens the stream on first use; false when it cannot be read.
    bool ensureOpen() const;
    // Decodes the next frame into the look-ahead slot; false at the end or on an error.
    bool decodeAhead() const;
    void closeDecoder() const;
    void readHeaderOnce() const;

    // The stream as read from the device on first use.
    mutable QByteArray m_stream;
    mutable bool m_streamRead = false;
    mutable std::unique_ptr<Decoder> m_decoder;
    mutable bool m_failed = false;
    mutable bool m_headerRead = false;
    mutable Header m_header;
    // The frame decoded ahead of read(), with its delay.
    mutable QImage m_ahead;
    mutable int m_aheadDelay = 0;
    mutable bool m_haveAhead = false;
    mutable bool m_atEnd = false;
    int m_current = -1;
    int m_currentDelay = 0;
};
