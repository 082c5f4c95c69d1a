/*
 * Declares the private half of the IPC service: handlers for new connections, signal requests and
 * removals, next to two string-keyed tables for signal handlers and connections, the served object
 * and the local and TCP servers.
 */
#pragma once

#include "CuteIPCService.h"

#include <QHash>
#include <QPointer>

class CuteIPCSignalHandler;
class QLocalServer;
class QTcpServer;

class CuteIPCServicePrivate
{
    Q_DECLARE_PUBLIC(CuteIPCService)
public:
    CuteIPCServicePrivate() = default;
    virtual ~CuteIPCServicePrivate();

    void _q_newLocalConnection();
    void _q_newTcpConnection();
    void _q_handleSignalRequest(const QString &signature, const QString &connectionId, QObject *sender);
    void _q_handleSignalDisconnect(const QString &signature, const QString &connectionId, QObject *sender);
    void _q_removeSignalHandler(const QString &signature);
    void _q_initializeConnection(const QString &connectionId, QObject *sender);
    void _q_connectionDestroyed(QObject *object);

    QObject *servedObject() const;

    // All of it lives on the service's thread.
    QHash<QString, CuteIPCSignalHandler *> m_signalHandlers;
    QHash<QString, QObject *> m_connections;
    QObject *m_subject = nullptr;
    qint64 m_requiredPeerPid = 0;
    CuteIPCService *q_ptr = nullptr;
    // Both server pointers turn null by themselves when their server object is destroyed, so a
    // null test tells whether one still exists.
    QPointer<QLocalServer> m_localServer;
    QPointer<QTcpServer> m_tcpServer;
};
