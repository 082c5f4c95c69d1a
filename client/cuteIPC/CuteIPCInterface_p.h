#pragma once

#include "CuteIPCInterface.h"

#include <QHostAddress>
#include <QMultiHash>
#include <QPair>
#include <QPointer>

class CuteIPCInterfaceWorker;
class CuteIPCSignalHandler;
class QThread;

class CuteIPCInterfacePrivate
{
    Q_DECLARE_PUBLIC(CuteIPCInterface)
public:
    CuteIPCInterfacePrivate();
    virtual ~CuteIPCInterfacePrivate();

    // Sends the message on a socket of its own and waits for the reply.
    bool sendSynchronousRequest(const CuteIPCMessage &message, QGenericReturnArgument ret = QGenericReturnArgument());
    void setLastError(const QString &error);

    bool checkConnectCorrection(const QString &signal, const QString &method);
    bool checkRemoteSlotExistance(const QString &slot);
    bool sendRemoteConnectRequest(const QString &signal);
    bool sendRemoteDisconnectRequest(const QString &signal);
    void handleLocalSignalRequest(QObject *object, const QString &signal, const QString &remoteMethod);
    void registerConnection(const QString &signal, QObject *receiver, const QString &method);
    bool checkObject(QObject *object);
    void failOnObject(const QString &error, QObject *object);
    // The checks that the connect operations share; on success the signatures without their code
    // characters, and the method's code character.
    bool prepareConnect(QObject *object, const char *signal, const char *method, QString *signalSignature,
                        QString *methodSignature, QChar *methodCode);
    // The checks that the disconnect operations share: the object, then the code characters.
    bool prepareDisconnect(QObject *object, const char *signal, const char *method, QString *signalSignature,
                           QString *methodSignature);
    bool checkLocalSignal(QObject *object, const QString &signal);
    // Both forms of relaying a local signal; remoteSlotOnly checks for a slot whatever the code.
    bool relayLocalSignal(QObject *localObject, const char *signal, const char *remoteMethod, bool remoteSlotOnly);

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
    // A receiver on another thread leaves its entries until its queued destroyed() arrives here:
    // until then its guard tells that it is gone.
    QHash<QObject *, QPointer<QObject>> m_receiverGuards;
    int m_replyTimeoutMs = CuteIPCInterface::defaultReplyTimeoutMs;
    qint64 m_requiredPeerPid = 0;
};
