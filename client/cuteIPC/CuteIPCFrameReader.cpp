#include "CuteIPCFrameReader.h"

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
        stream >> m_announcedLength;
        m_lengthPending = true;
        if (m_announcedLength > maximumPayloadLength) {
            qWarning() << "CuteIPC:" << "Frame too large:" << m_announcedLength << "bytes";
            reset();
            return FrameTooLarge;
        }
        m_gathered.clear();
    }
    const qint64 missing = qint64(m_announcedLength) - m_gathered.size();
    if (missing > 0) {
        const qint64 available = device->bytesAvailable();
        if (available <= 0)
            return NeedMoreData;
        if (m_gathered.isEmpty() && available >= missing) {
            // The whole payload has arrived: one read, straight into the caller's array.
            *payload = device->read(missing);
            reset();
            return FrameComplete;
        }
        // Only what has arrived: reserving the whole announced length would let a peer make us
        // allocate it up front. The bytes go straight into the gathered array.
        const qint64 chunk = qMin(missing, available);
        const int had = m_gathered.size();
        m_gathered.resize(had + int(chunk));
        const qint64 read = device->read(m_gathered.data() + had, chunk);
        m_gathered.resize(had + int(qMax<qint64>(read, 0)));
    }
    if (m_gathered.size() < qint64(m_announcedLength))
        return NeedMoreData;
    *payload = m_gathered;
    reset();
    return FrameComplete;
}

void CuteIPCFrameReader::reset()
{
    m_lengthPending = false;
    m_announcedLength = 0;
    m_gathered.clear();
}

bool CuteIPCFrameReader::writeFrame(QIODevice *device, const QByteArray &payload)
{
    if (quint32(payload.size()) > maximumPayloadLength) {
        qWarning() << "CuteIPC:" << "Frame too large to send:" << payload.size() << "bytes";
        return false;
    }
    bool complete = true;
    {
        QDataStream stream(device);
        stream << quint32(payload.size());
    }
    if (device->write(payload) != payload.size()) {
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
