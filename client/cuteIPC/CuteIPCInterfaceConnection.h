#pragma once

#include "CuteIPCFrameReader.h"
#include "CuteIPCMessage.h"

#include <QAbstractSocket>
#include <QLocalSocket>
#include <QObject>

class QTcpSocket;

// The client's end of one connected socket: writes request frames and turns every incoming
// message into a flag change and a signal. It never owns its socket.
class CuteIPCInterfaceConnection : public QObject
{
    Q_OBJECT
public:
    CuteIPCInterfaceConnection(QLocalSocket *socket, QObject *parent = nullptr);
    CuteIPCInterfaceConnection(QTcpSocket *socket, QObject *parent = nullptr);

    void sendCallRequest(const QByteArray &request);
    // The same with a frame that already starts with its length.
    void sendCallFrame(const QByteArray &frame);
    void setReturnedObject(QGenericReturnArgument ret);
    // True only once a Response to the last request has arrived; a request just written, an
    // Error, a close notice or a lost connection all read as false.
    bool lastCallSuccessful() const;

signals:
    void callFinished();
    void socketDisconnected();
    void invokeRemoteSignal(const QString &signalSignature, const CuteIPCMessage::Arguments &arguments);
    void errorOccured(const QString &error);

public slots:
    void readyRead();
    void errorOccured(QLocalSocket::LocalSocketError error);
    void errorOccured(QAbstractSocket::SocketError error);

private:
    void disconnectSocket();
    // Nothing usable reached the service: ends the call now instead of waiting for a reply.
    void failToSend();
    // Handles one payload; true when it ends the call in progress.
    bool handlePayload(QByteArray &payload);

    QIODevice *m_socket;
    CuteIPCFrameReader m_reader;
    bool m_lastCallSuccessful = false;
    void *m_returnData = nullptr;
    const char *m_returnTypeName = nullptr;
};
