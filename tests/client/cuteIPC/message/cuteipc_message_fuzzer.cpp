// Feeds untrusted bytes to the frame reader and the message decoders, as a peer could send them.
#include "CuteIPCFrameReader.h"
#include "CuteIPCMarshaller.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QVector>

#include <cstddef>
#include <cstdint>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// The decoders look types up by the name in the payload, so the containers need registration
// first. It returns a value so that a static variable can run it once per process.
bool setUp()
{
    qInstallMessageHandler(silence);
    qRegisterMetaType<QList<QImage>>("QList<QImage>");
    qRegisterMetaType<QVector<QImage>>("QVector<QImage>");
    return true;
}

void decode(const QByteArray &bytes)
{
    QByteArray payload = bytes;
    CuteIPCMarshaller::demarshallMessageType(payload);
    const CuteIPCMessage message = CuteIPCMarshaller::demarshallMessage(payload);
    // The decoded message holds bare pointers to allocated values. Without this release each input
    // would leak.
    CuteIPCMarshaller::freeArguments(message.arguments());

    int number = 0;
    CuteIPCMarshaller::demarshallResponse(payload, Q_RETURN_ARG(int, number));
    QString text;
    CuteIPCMarshaller::demarshallResponse(payload, Q_RETURN_ARG(QString, text));
    QImage image;
    CuteIPCMarshaller::demarshallResponse(payload, Q_RETURN_ARG(QImage, image));
    QList<QImage> images;
    CuteIPCMarshaller::demarshallResponse(payload, Q_RETURN_ARG(QList<QImage>, images));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    decode(bytes);

    // The same bytes as a stream of frames.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    CuteIPCFrameReader reader;
    QByteArray payload;
    // A complete frame uses up at least its four length bytes, so the loop ends with the input. An
    // incomplete or oversized frame stops it too.
    while (reader.readStep(&device, &payload) == CuteIPCFrameReader::FrameComplete)
        decode(payload);
    return 0;
}
