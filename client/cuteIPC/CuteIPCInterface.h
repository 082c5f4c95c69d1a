#pragma once

#include "CuteIPCMessage.h"

#include <QGenericArgument>
#include <QHostAddress>
#include <QObject>
#include <QString>

class CuteIPCInterfacePrivate;

// Client of one service: synchronous and asynchronous remote calls by method name, and signals
// tied across the process boundary in both directions. Failures are reported by the results and
// lastError(), never by exceptions.
class CuteIPCInterface : public QObject
{
    Q_OBJECT
public:
    explicit CuteIPCInterface(QObject *parent = nullptr);
    ~CuteIPCInterface() override;

    bool connectToServer(const QString &name);
    bool connectToServer(const QHostAddress &host, quint16 port);
    void disconnectFromServer();

    // Synchronous calls succeed only when the service's Response arrived within the reply time-out.
    bool call(const QString &method, QGenericReturnArgument ret, QGenericArgument val0 = QGenericArgument(),
              QGenericArgument val1 = QGenericArgument(), QGenericArgument val2 = QGenericArgument(),
              QGenericArgument val3 = QGenericArgument(), QGenericArgument val4 = QGenericArgument(),
              QGenericArgument val5 = QGenericArgument(), QGenericArgument val6 = QGenericArgument(),
              QGenericArgument val7 = QGenericArgument(), QGenericArgument val8 = QGenericArgument(),
              QGenericArgument val9 = QGenericArgument());
    bool call(const QString &method, QGenericArgument val0 = QGenericArgument(),
              QGenericArgument val1 = QGenericArgument(), QGenericArgument val2 = QGenericArgument(),
              QGenericArgument val3 = QGenericArgument(), QGenericArgument val4 = QGenericArgument(),
              QGenericArgument val5 = QGenericArgument(), QGenericArgument val6 = QGenericArgument(),
              QGenericArgument val7 = QGenericArgument(), QGenericArgument val8 = QGenericArgument(),
              QGenericArgument val9 = QGenericArgument());
    void callNoReply(const QString &method, QGenericArgument val0 = QGenericArgument(),
                     QGenericArgument val1 = QGenericArgument(), QGenericArgument val2 = QGenericArgument(),
                     QGenericArgument val3 = QGenericArgument(), QGenericArgument val4 = QGenericArgument(),
                     QGenericArgument val5 = QGenericArgument(), QGenericArgument val6 = QGenericArgument(),
                     QGenericArgument val7 = QGenericArgument(), QGenericArgument val8 = QGenericArgument(),
                     QGenericArgument val9 = QGenericArgument());

    QString lastError() const;

    // Local connections made from now on are accepted only from that process (0: any process of
    // the user, the default).
    void setRequiredPeerPid(qint64 pid);

    // How long a synchronous call waits for its reply; a call without reply by then fails.
    static constexpr int defaultReplyTimeoutMs = 30000;
    void setReplyTimeout(int timeoutMs);
    int replyTimeout() const;

    bool remoteConnect(const char *signal, QObject *object, const char *method);
    bool remoteConnect(QObject *localObject, const char *signal, const char *remoteMethod);
    bool remoteSlotConnect(QObject *localObject, const char *signal, const char *remoteSlot);
    bool disconnectSignal(const char *signal, QObject *object, const char *method);
    bool disconnectRemoteMethod(QObject *localObject, const char *signal, const char *remoteMethod);
    bool disconnectSlot(QObject *localObject, const char *signal, const char *remoteSlot);

protected:
    CuteIPCInterface(CuteIPCInterfacePrivate &dd, QObject *parent);

    // Written by the worker with the outcome of a connect, read after the worker reported back.
    bool m_connectOutcome = false;
    CuteIPCInterfacePrivate *const d_ptr;

private:
    Q_DECLARE_PRIVATE(CuteIPCInterface)
    Q_DISABLE_COPY(CuteIPCInterface)
    void wire();

    Q_PRIVATE_SLOT(d_func(), void _q_sendAsynchronousRequest(QByteArray))
    Q_PRIVATE_SLOT(d_func(), void _q_removeSignalHandlersOfObject(QObject *))
    Q_PRIVATE_SLOT(d_func(), void _q_setLastError(QString))
    Q_PRIVATE_SLOT(d_func(), void _q_invokeRemoteSignal(QString, CuteIPCMessage::Arguments))
    Q_PRIVATE_SLOT(d_func(), void _q_removeRemoteConnectionsOfObject(QObject *))
};
