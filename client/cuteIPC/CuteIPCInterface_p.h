#pragma once

#include "CuteIPCInterface.h"

#include <QHostAddress>
#include <QMultiHash>
#include <QPair>

class CuteIPCInterfaceWorker;
class CuteIPCSignalHandler;
class QThread;

class CuteIPCInterfacePrivate
{
    Q_DECLARE_PUBLIC(CuteIPCInterface)
public:
    CuteIPCInterfacePrivate();
    virtual ~CuteIPCInterfacePrivate();

    bool sendSynchronousRequest(const QByteArray &request, QGenericReturnArgument ret = QGenericReturnArgument());
    void setLastError(const QString &error);

    bool checkConnectCorrection(const QString &signal, const QString &method);
    bool checkRemoteSlotExistance(const QString &slot);
    bool sendRemoteConnectRequest(const QString &signal);
    bool sendRemoteDisconnectRequest(const QString &signal);
    void handleLocalSignalRequest(QObject *object, const QString &signal, const QString &remoteMethod);
    void registerConnection(const QString &signal, QObject *receiver, const QString &method);
    bool checkObject(QObject *object);

    void _q_sendAsynchronousRequest(const QByteArray &request);
    void _q_removeSignalHandlersOfObject(QObject *object);
    void _q_setLastError(const QString &error);
    void _q_invokeRemoteSignal(const QString &signalSignature, const CuteIPCMessage::Arguments &arguments);
    void _q_removeRemoteConnectionsOfObject(QObject *object);

    // Everything here belongs to the interface's thread, except the worker and what it owns.
    CuteIPCInterface *q_ptr = nullptr;
    QMultiHash<QPair<QObject *, QString>, CuteIPCSignalHandler *> m_localSignalHandlers;
    QString m_lastError;
    QThread *m_workerThread = nullptr;
    CuteIPCInterfaceWorker *m_worker = nullptr;
    QString m_localServer;
    QHostAddress m_tcpAddress;
    quint16 m_tcpPort = 0;
    QMultiHash<QString, QPair<QObject *, QString>> m_connections;
    int m_replyTimeoutMs = CuteIPCInterface::defaultReplyTimeoutMs;
};
