#pragma once

#include "CuteIPCMessage.h"

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>

class CuteIPCInterfaceConnection;
class QIODevice;

// Holds the interface's persistent connection on a thread of its own: asynchronous requests
// leave over it and relayed signals arrive over it.
class CuteIPCInterfaceWorker : public QObject
{
    Q_OBJECT
public:
    // Bound of every wait of the worker: the connect, and the service's acknowledgement of the
    // connection ID.
    static constexpr int waitTimeoutMs = 5000;

    explicit CuteIPCInterfaceWorker(QObject *parent = nullptr);
    ~CuteIPCInterfaceWorker() override;

signals:
    void setLastError(const QString &error);
    void connectToServerFinished();
    void disconnectFromServerFinished();
    void invokeRemoteSignal(const QString &signalSignature, const CuteIPCMessage::Arguments &arguments);

public slots:
    void connectToServer(const QString &name, void *successful);
    void connectToTcpServer(const QHostAddress &host, quint16 port, void *successful);
    void disconnectFromServer();
    void sendCallRequest(const QByteArray &request);

public:
    // Random ID of the current persistent connection; "0" when there is none. Safe to call from
    // any thread.
    Q_INVOKABLE QString connectionId() const;
    // The process a connect must meet (0: any process of the user). Any thread.
    void setRequiredPeerPid(qint64 pid) { m_requiredPeerPid = pid; }

private:
    void adoptConnection(CuteIPCInterfaceConnection *connection, QIODevice *socket);
    void announceConnectionId();
    void connectionGone();

    QPointer<CuteIPCInterfaceConnection> m_connection;
    QPointer<QIODevice> m_socket;
    mutable QMutex m_idMutex;
    QString m_connectionId;
    std::atomic<qint64> m_requiredPeerPid{0};
};
