#pragma once

#include <QByteArray>

class QIODevice;

// Frames on the socket: a 32-bit big-endian payload length, then the payload. One reader per
// connection keeps the announced length and the bytes gathered so far.
class CuteIPCFrameReader
{
public:
    // Larger frames are refused by readers and writers; the connection is then closed.
    static constexpr quint32 maximumPayloadLength = 64u * 1024u * 1024u;

    enum Step {
        NeedMoreData,   // nothing more can be done until further bytes arrive
        FrameComplete,  // *payload holds one complete payload
        FrameTooLarge   // the announced length exceeds maximumPayloadLength
    };

    // One step of the reader: reads what the device offers for the current frame.
    Step readStep(QIODevice *device, QByteArray *payload);
    void reset();

    // Writes one frame and flushes the socket; false when the payload is too large or the write
    // came out short.
    static bool writeFrame(QIODevice *device, const QByteArray &payload);
    // Writes a frame that already starts with its length (see CuteIPCMarshaller::marshallFrame)
    // in one write, and flushes the socket.
    static bool writeFramed(QIODevice *device, const QByteArray &frame);

private:
    static bool writeAndFlush(QIODevice *device, const QByteArray &bytes);

    bool m_lengthPending = false;
    quint32 m_announcedLength = 0;
    QByteArray m_gathered;
};
