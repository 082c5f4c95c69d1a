#pragma once

#include "CuteIPCFrameReader.h"

#include <QAbstractSocket>
#include <QGenericArgument>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>

class CuteIPCService;
class CuteIPCMessage;
class QTcpSocket;

// The service's end of one client socket: reads frames, dispatches the messages to the subject or
// to the service, and writes replies and relayed signals.
class CuteIPCServiceConnection : public QObject
{
    Q_OBJECT
public:
    CuteIPCServiceConnection(QLocalSocket *socket, CuteIPCService *service);
    CuteIPCServiceConnection(QTcpSocket *socket, CuteIPCService *service);

    void setSubject(QObject *subject);

    // The first method index that remote peers may reach on target: only what the served class
    // declares itself, never the slots inherited from QObject or from the service base class.
    static int firstServedMethodIndex(const QObject *target);

signals:
    void signalRequest(QString signalSignature, QString connectionId, QObject *sender);
    void signalDisconnectRequest(QString signalSignature, QString connectionId, QObject *sender);
    void connectionInitializeRequest(QString connectionId, QObject *sender);

public slots:
    void readyRead();
    void errorOccured(QLocalSocket::LocalSocketError error);
    void errorOccured(QAbstractSocket::SocketError error);
    void sendSignal(const QByteArray &data);
    void sendErrorMessage(const QString &error);
    void sendResponseMessage(const QString &method, QGenericArgument arg);
    void sendResponseMessage(const QString &method);
    void sendAboutToQuit();

private:
    void wire(CuteIPCService *service);
    bool readMessageFromSocket();
    void processMessage();
    void sendResponse(const QByteArray &response);
    // Marshals and writes one message; false when it can't be marshalled.
    bool sendMessage(const CuteIPCMessage &message);
    QObject *target() const;
    bool invokeServed(const QString &methodName, QGenericReturnArgument ret, const QGenericArgument *arguments);
    bool readConnectionId(const CuteIPCMessage &message, QString *connectionId);

    // Not owned: a child of the listening server, deleted later once it disconnects.
    QPointer<QIODevice> m_socket;
    CuteIPCFrameReader m_reader;
    QByteArray m_payload;
    QObject *m_subject = nullptr;
};
