/*
 * Turns bytes arriving on a connected local or TCP socket into whole frames, and each frame into
 * the outcome of the call in progress or a relayed signal. A caller first sets where the return
 * value goes, then sends a request and waits for callFinished; lastCallSuccessful then tells how
 * the call ended. A Response, an Error, a failed write and an oversized frame end the call, while
 * signals and the close notice do not. Both socket kinds share one QIODevice pointer, so closing
 * has to cast back to the concrete type.
 */
#include "CuteIPCInterfaceConnection.h"

#include "CuteIPCBuffers.h"
#include "CuteIPCMarshaller.h"

#include <QDebug>
#include <QTcpSocket>

// errorOccured names a signal taking a string and two slots taking socket error enums, so
// qOverload must pick the slot by its parameter type.
CuteIPCInterfaceConnection::CuteIPCInterfaceConnection(QLocalSocket *socket, QObject *parent)
    : QObject(parent), m_socket(socket)
{
    // Typed connections: one of these is made for every synchronous call.
    connect(socket, &QLocalSocket::errorOccurred, this,
            qOverload<QLocalSocket::LocalSocketError>(&CuteIPCInterfaceConnection::errorOccured));
    connect(socket, &QLocalSocket::disconnected, this, &CuteIPCInterfaceConnection::socketDisconnected);
    connect(socket, &QIODevice::readyRead, this, &CuteIPCInterfaceConnection::readyRead);
}

CuteIPCInterfaceConnection::CuteIPCInterfaceConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent), m_socket(socket)
{
    connect(socket, &QAbstractSocket::errorOccurred, this,
            qOverload<QAbstractSocket::SocketError>(&CuteIPCInterfaceConnection::errorOccured));
    connect(socket, &QAbstractSocket::disconnected, this, &CuteIPCInterfaceConnection::socketDisconnected);
    connect(socket, &QIODevice::readyRead, this, &CuteIPCInterfaceConnection::readyRead);
}

void CuteIPCInterfaceConnection::sendCallRequest(const QByteArray &request)
{
    // Cleared before the write, so that a success left by the previous call cannot be read as the
    // result of this one.
    m_lastCallSuccessful = false;
    if (!CuteIPCFrameReader::writeFrame(m_socket, request))
        failToSend();
}

void CuteIPCInterfaceConnection::sendCallFrame(const QByteArray &frame)
{
    m_lastCallSuccessful = false;
    if (!CuteIPCFrameReader::writeFramed(m_socket, frame))
        failToSend();
}

void CuteIPCInterfaceConnection::failToSend()
{
    // The text goes out before callFinished, so a directly connected listener has the error by the
    // time the wait ends.
    emit errorOccured(QStringLiteral("CuteIPC: Failed to send the request"));
    emit callFinished();
}

// Stores only the raw pointers, not a copy: the variable and the type name must outlive the wait
// for the Response. Without this call both stay null.
void CuteIPCInterfaceConnection::setReturnedObject(QGenericReturnArgument ret)
{
    m_returnData = ret.data();
    m_returnTypeName = ret.name();
}

bool CuteIPCInterfaceConnection::lastCallSuccessful() const
{
    return m_lastCallSuccessful;
}

void CuteIPCInterfaceConnection::disconnectSocket()
{
    if (auto *tcpSocket = qobject_cast<QAbstractSocket *>(m_socket))
        tcpSocket->disconnectFromHost();
    else if (auto *localSocket = qobject_cast<QLocalSocket *>(m_socket))
        localSocket->disconnectFromServer();
}

// One readyRead may bring part of a frame or several frames. If a Signal and a Response arrive
// together, the first pass relays the signal and the second emits callFinished, once.
void CuteIPCInterfaceConnection::readyRead()
{
    QByteArray payload;
    for (;;) {
        const CuteIPCFrameReader::Step step = m_reader.readStep(m_socket, &payload);
        if (step == CuteIPCFrameReader::NeedMoreData)
            break;
        if (step == CuteIPCFrameReader::FrameTooLarge) {
            m_lastCallSuccessful = false;
            emit errorOccured(QStringLiteral("CuteIPC: Frame too large, connection closed"));
            // abort closes at once and drops unsent data, unlike the orderly close in
            // disconnectSocket.
            if (auto *tcpSocket = qobject_cast<QAbstractSocket *>(m_socket))
                tcpSocket->abort();
            else if (auto *localSocket = qobject_cast<QLocalSocket *>(m_socket))
                localSocket->abort();
            emit callFinished();
            break;
        }
        const bool endsCall = handlePayload(payload);
        CuteIPCBuffers::give(payload);
        if (endsCall)
            emit callFinished();
        if (m_socket->bytesAvailable() <= 0)
            break;
    }
}

bool CuteIPCInterfaceConnection::handlePayload(QByteArray &payload)
{
    switch (CuteIPCMarshaller::demarshallMessageType(payload)) {
    case CuteIPCMessage::Response:
        // Writes through the pointer kept by setReturnedObject, so the value is in place before
        // readyRead emits callFinished.
        CuteIPCMarshaller::demarshallResponse(payload, QGenericReturnArgument(m_returnTypeName, m_returnData));
        m_lastCallSuccessful = true;
        return true;
    // An Error carries its text in the method field. Its arguments go to nobody else, so they are
    // freed here.
    case CuteIPCMessage::Error: {
        m_lastCallSuccessful = false;
        const CuteIPCMessage message = CuteIPCMarshaller::demarshallMessage(payload);
        qWarning() << "CuteIPC:" << "Error:" << message.method();
        emit errorOccured(message.method());
        CuteIPCMarshaller::freeArguments(message.arguments());
        return true;
    }
    case CuteIPCMessage::Signal: {
        // The values travel with the signal; the interface frees them after delivery.
        const CuteIPCMessage message = CuteIPCMarshaller::demarshallMessage(payload);
        emit invokeRemoteSignal(message.method(), message.arguments());
        return false;
    }
    case CuteIPCMessage::AboutToCloseSocket: {
        qDebug() << "CuteIPC:" << "CuteIPC auto to close socket";
        const CuteIPCMessage message = CuteIPCMarshaller::demarshallMessage(payload);
        CuteIPCMarshaller::freeArguments(message.arguments());
        m_lastCallSuccessful = false;
        disconnectSocket();
        // The notice does not end the call itself; a waiter learns of the close through
        // socketDisconnected.
        return false;
    }
    default:
        return false;
    }
}

// Passes on the text only: the call flag stays as it was and callFinished is not emitted.
void CuteIPCInterfaceConnection::errorOccured(QLocalSocket::LocalSocketError)
{
    qWarning() << "CuteIPC" << "Socket error: " << m_socket->errorString();
    emit errorOccured(m_socket->errorString());
}

void CuteIPCInterfaceConnection::errorOccured(QAbstractSocket::SocketError)
{
    qWarning() << "CuteIPC" << "Socket error: " << m_socket->errorString();
    emit errorOccured(m_socket->errorString());
}
