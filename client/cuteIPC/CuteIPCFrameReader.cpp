/*
 * Cuts a socket's byte stream into length-prefixed frames and writes such frames. The reader keeps
 * its place between calls: first the announced length, then the payload gathered piece by piece in
 * a spare buffer, until a whole payload is swapped out to the caller. Writers check the same size
 * limit as the reader, then share one function that writes and flushes.
 */
#include "CuteIPCFrameReader.h"

#include "CuteIPCBuffers.h"
#include "CuteIPCBuildVariant.h"

#include <QAbstractSocket>
#include <QDataStream>
#include <QDebug>
#include <QLocalSocket>

CuteIPCFrameReader::Step CuteIPCFrameReader::readStep(QIODevice *device, QByteArray *payload)
{
    if (!m_lengthPending) {
        if (device->bytesAvailable() < 4)
            return NeedMoreData;
        QDataStream stream(device);
        // QDataStream is big-endian by default, which matches the frame format. The flag below
        // stops the next call from reading payload bytes as a length.
        stream >> m_announcedLength;
        m_lengthPending = true;
        if (m_announcedLength > maximumPayloadLength) {
            qWarning() << "CuteIPC:" << "Frame too large:" << m_announcedLength << "bytes";
            // The refused payload is still in the device, so the next bytes there are not a
            // length.
            reset();
            return FrameTooLarge;
        }
        if (m_gathered.capacity() == 0)
            m_gathered = CuteIPCBuffers::take();
        m_gathered.resize(0);
    }
    // With 10 bytes announced and 4 arrived, this call stores 4 and returns NeedMoreData; the next
    // one asks for the other 6. An announced length of 0 skips the read and completes with an
    // empty payload.
    const qint64 missing = qint64(m_announcedLength) - m_gathered.size();
    if (missing > 0) {
        const qint64 available = device->bytesAvailable();
        if (available <= 0)
            return NeedMoreData;
        // Only what has arrived: reserving the whole announced length would let a peer make us
        // allocate it up front. The bytes go straight into the gathered array, which reuses a
        // spare's memory and grows geometrically beyond it.
        const qint64 chunk = qMin(missing, available);
        const int had = m_gathered.size();
        m_gathered.resize(had + int(chunk));
        const qint64 read = device->read(m_gathered.data() + had, chunk);
        // Cuts off what read() didn't deliver; its -1 on error counts as 0.
        m_gathered.resize(had + int(qMax<qint64>(read, 0)));
    }
    if (m_gathered.size() < qint64(m_announcedLength))
        return NeedMoreData;
    // The caller gets the gathered array itself; its previous array goes back to the spares.
    payload->swap(m_gathered);
    reset();
    return FrameComplete;
}

void CuteIPCFrameReader::reset()
{
    m_lengthPending = false;
    m_announcedLength = 0;
    CuteIPCBuffers::give(m_gathered);
}

bool CuteIPCFrameReader::writeFrame(QIODevice *device, const QByteArray &payload)
{
    if (quint32(payload.size()) > maximumPayloadLength) {
        qWarning() << "CuteIPC:" << "Frame too large to send:" << payload.size() << "bytes";
        return false;
    }
    {
        QDataStream stream(device);
        stream << quint32(payload.size());
    }
    return writeAndFlush(device, payload);
}

bool CuteIPCFrameReader::writeFramed(QIODevice *device, const QByteArray &frame)
{
    // The first 4 bytes are the length itself and don't count towards the limit.
    if (frame.size() < 4 || quint32(frame.size() - 4) > maximumPayloadLength) {
        qWarning() << "CuteIPC:" << "Frame too large to send:" << frame.size() << "bytes";
        return false;
    }
    return writeAndFlush(device, frame);
}

bool CuteIPCFrameReader::writeAndFlush(QIODevice *device, const QByteArray &bytes)
{
    bool complete = true;
    if (device->write(bytes) != bytes.size()) {
        qWarning() << "CuteIPC:" << "Socket error: Written bytes and request size doesn't match";
        CUTEIPC_SERVER_LOG(QStringLiteral("CuteIPC Socket error: Written bytes and request size doesn't match"));
        complete = false;
    }
    if (auto *tcpSocket = qobject_cast<QAbstractSocket *>(device))
        tcpSocket->flush();
    else if (auto *localSocket = qobject_cast<QLocalSocket *>(device))
        localSocket->flush();
    return complete;
}
