#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

class CuteIPCServicePrivate;

// Serves one subject object (the service itself when none is given) on a local socket name or a
// loopback TCP port: remote calls of its methods, relays of its signals, signals into its slots.
// Only methods that the served class declares can be reached.
class CuteIPCService : public QObject
{
    Q_OBJECT
public:
    explicit CuteIPCService(QObject *parent = nullptr);
    ~CuteIPCService() override;

    // The socket is reachable by processes of the same user only; an empty name picks one. A
    // name where a server answers is never taken over (false); one left by an ended server of
    // this user is (CuteIPCSocketFile).
    bool listen(const QString &name = QString(), QObject *subject = nullptr);
    bool listen(QObject *subject);
    // Only loopback addresses are accepted.
    bool listenTcp(const QHostAddress &address, quint16 port = 0, QObject *subject = nullptr);
    bool listenTcp(QObject *subject = nullptr);

    quint16 tcpPort() const;
    QHostAddress tcpAddress() const;
    QString serverName() const;
    void close();
    // Local connections accepted from now on must come from that process (0: any process of the
    // user, the default).
    void setRequiredPeerPid(qint64 pid);

protected:
    CuteIPCService(CuteIPCServicePrivate &dd, QObject *parent);
    CuteIPCServicePrivate *const d_ptr;

private:
    Q_DECLARE_PRIVATE(CuteIPCService)
    Q_DISABLE_COPY(CuteIPCService)

    Q_PRIVATE_SLOT(d_func(), void _q_newLocalConnection())
    Q_PRIVATE_SLOT(d_func(), void _q_newTcpConnection())
    Q_PRIVATE_SLOT(d_func(), void _q_handleSignalRequest(QString, QString, QObject *))
    Q_PRIVATE_SLOT(d_func(), void _q_handleSignalDisconnect(QString, QString, QObject *))
    Q_PRIVATE_SLOT(d_func(), void _q_removeSignalHandler(QString))
    Q_PRIVATE_SLOT(d_func(), void _q_initializeConnection(QString, QObject *))
    Q_PRIVATE_SLOT(d_func(), void _q_connectionDestroyed(QObject *))
};
