/*
 * Accepts clients on a local socket or a loopback TCP port, gives each accepted one a connection
 * object, and keeps the tables that tie signal subscriptions to those connections. A client first
 * registers its connection under an ID; a later signal request looks up that ID and adds the
 * connection as a listener to the signal's handler, which is made on the first request. Replies go
 * out through the connection that asked. Destruction first notifies the registered clients, then
 * runs an event loop briefly so the notices can leave.
 */
#include "CuteIPCService.h"
#include "CuteIPCService_p.h"

#include "CuteIPCBuildVariant.h"
#include "CuteIPCPeerCheck.h"
#include "CuteIPCServiceConnection.h"
#include "CuteIPCSignalHandler.h"
#include "CuteIPCSocketFile.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <unistd.h>

CuteIPCServicePrivate::~CuteIPCServicePrivate() = default;

QObject *CuteIPCServicePrivate::servedObject() const
{
    return m_subject ? m_subject : q_ptr;
}

void CuteIPCServicePrivate::_q_newLocalConnection()
{
    Q_Q(CuteIPCService);
    QLocalSocket *socket = m_localServer->nextPendingConnection();
    if (!socket)
        return;
    // Checked before a connection object exists, so no frame of a refused peer is read or
    // dispatched.
    if (!CuteIPCPeerCheck::isTrustedPeer(socket->socketDescriptor(), m_requiredPeerPid)) {
        qWarning() << "CuteIPC:" << "Refused a peer of another user";
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto *connection = new CuteIPCServiceConnection(socket, q);
    connection->setSubject(m_subject);
}

void CuteIPCServicePrivate::_q_newTcpConnection()
{
    Q_Q(CuteIPCService);
    QTcpSocket *socket = m_tcpServer->nextPendingConnection();
    if (!socket)
        return;
    auto *connection = new CuteIPCServiceConnection(socket, q);
    connection->setSubject(m_subject);
}

void CuteIPCServicePrivate::_q_handleSignalRequest(const QString &signature, const QString &connectionId,
                                                   QObject *sender)
{
    Q_Q(CuteIPCService);
    auto *requester = qobject_cast<CuteIPCServiceConnection *>(sender);
    if (!requester)
        return;
    QObject *served = servedObject();
    const QByteArray normalized = QMetaObject::normalizedSignature(signature.toLatin1().constData());
    const int signalIndex = served->metaObject()->indexOfSignal(normalized.constData());
    // indexOfSignal gives -1 for an unknown signal, and an inherited one such as
    // destroyed(QObject*) has an index below the first served, so this one comparison refuses
    // both.
    if (signalIndex < CuteIPCServiceConnection::firstServedMethodIndex(served)) {
        requester->sendErrorMessage(QStringLiteral("Signal doesn't exist:") + signature);
        return;
    }
    // The ID may name another connection than the one asking: relays then go to the listener,
    // while the reply goes to the requester.
    auto *listener = qobject_cast<CuteIPCServiceConnection *>(m_connections.value(connectionId));
    if (!listener) {
        requester->sendErrorMessage(QStringLiteral("Connection ID is not registered: ") + connectionId);
        return;
    }
    // Handlers are keyed by the text as sent, not by the normalized form, so a disconnect has to
    // repeat the spelling of its request.
    CuteIPCSignalHandler *handler = m_signalHandlers.value(signature);
    if (!handler) {
        handler = new CuteIPCSignalHandler(signature, q);
        handler->setSignalParametersInfo(served, signature);
        m_signalHandlers.insert(signature, handler);
        // Runs just for a new handler: connecting again for a second listener could call the
        // handler twice for one emission.
        CuteIPCSignalHandler::connectSignal(served, signalIndex, handler);
    }
    handler->addListener(listener);
    requester->sendResponseMessage(signature);
}

void CuteIPCServicePrivate::_q_handleSignalDisconnect(const QString &signature, const QString &connectionId,
                                                      QObject *sender)
{
    auto *requester = qobject_cast<CuteIPCServiceConnection *>(sender);
    CuteIPCSignalHandler *handler = m_signalHandlers.value(signature);
    auto *listener = qobject_cast<CuteIPCServiceConnection *>(m_connections.value(connectionId));
    if (handler && listener)
        handler->removeListener(listener);
    if (requester)
        requester->sendResponseMessage(signature);
}

void CuteIPCServicePrivate::_q_removeSignalHandler(const QString &signature)
{
    // Drops just the table entry; the handler object isn't deleted here. The next request for the
    // signature makes a new one.
    m_signalHandlers.remove(signature);
}

void CuteIPCServicePrivate::_q_initializeConnection(const QString &connectionId, QObject *sender)
{
    auto *requester = qobject_cast<CuteIPCServiceConnection *>(sender);
    if (!requester)
        return;
    // A known ID is taken over by the newer connection.
    m_connections.insert(connectionId, sender);
    requester->sendResponseMessage(QStringLiteral("connectionInitialize_") + connectionId);
}

void CuteIPCServicePrivate::_q_connectionDestroyed(QObject *object)
{
    // The object is already down to its QObject part when destroyed is emitted, so the pointers
    // are compared and not cast. The walk goes on after a match, since one connection may hold
    // several IDs.
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (it.value() == object)
            it = m_connections.erase(it);
        else
            ++it;
    }
}

CuteIPCService::CuteIPCService(QObject *parent)
    : QObject(parent), d_ptr(new CuteIPCServicePrivate)
{
    d_ptr->q_ptr = this;
}

CuteIPCService::CuteIPCService(CuteIPCServicePrivate &dd, QObject *parent)
    : QObject(parent), d_ptr(&dd)
{
    d_ptr->q_ptr = this;
}

CuteIPCService::~CuteIPCService()
{
    Q_D(CuteIPCService);
    // One notice per connection, also for one registered under several IDs.
    const QSet<QObject *> registered(d->m_connections.cbegin(), d->m_connections.cend());
    for (QObject *object : registered) {
        if (auto *connection = qobject_cast<CuteIPCServiceConnection *>(object))
            connection->sendAboutToQuit();
    }
    // Writing out the notices needs an event loop, so one runs for 100 ms. Clients may disconnect
    // meanwhile and their connections be deleted, so the pointers in the set above may be stale
    // afterwards.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    d->m_connections.clear();
    d->m_signalHandlers.clear();
    delete d_ptr;
}

bool CuteIPCService::listen(const QString &name, QObject *subject)
{
    Q_D(CuteIPCService);
    QString serverName = name;
    // The object's address keeps two services of one class in a process apart: an object at
    // address 4096 gets its class name followed by .4096.
    if (serverName.isEmpty()) {
        serverName = QStringLiteral("%1.%2").arg(QString::fromLatin1(metaObject()->className()))
                             .arg(quintptr(this));
    }
    qDebug() << "CuteIPC:" << "Trying to listen" << serverName;
    CUTEIPC_SERVER_LOG(QStringLiteral("Trying to listen:%1 ").arg(serverName));
    if (!d->m_localServer) {
        d->m_localServer = new QLocalServer(this);
        connect(d->m_localServer, SIGNAL(newConnection()), this, SLOT(_q_newLocalConnection()), Qt::UniqueConnection);
    }
    // The file is made here, not by QLocalServer: its listen would replace a live server's.
    const QString path = CuteIPCSocketFile::pathOf(serverName);
    QString error;
    const qintptr descriptor = CuteIPCSocketFile::listen(path, &error);
    bool listening = descriptor >= 0 && d->m_localServer->listen(descriptor);
    // The server didn't take the descriptor over, so it is closed here and the file just made is
    // removed, or the name would stay behind with nobody answering.
    if (descriptor >= 0 && !listening) {
        ::close(int(descriptor));
        ::unlink(QFile::encodeName(path).constData());
        error = d->m_localServer->errorString();
    }
    if (!listening) {
        qWarning() << "CuteIPC:" << "Can't listen on" << error;
        CUTEIPC_SERVER_LOG(QStringLiteral("can't listen on %1").arg(error));
    }
    qDebug() << "CuteIPC:" << "CuteIPC:" << "Opened" << serverName << listening;
    CUTEIPC_SERVER_LOG(QStringLiteral("CuteIPC opened %1 %2").arg(serverName).arg(listening ? 1 : 0));
    // Set after listening, yet in time: new connections are delivered by the event loop, after
    // this returns. A later listen replaces the subject for connections accepted from then on.
    d->m_subject = subject;
    return listening;
}

bool CuteIPCService::listen(QObject *subject)
{
    return listen(QString(), subject);
}

bool CuteIPCService::listenTcp(const QHostAddress &address, quint16 port, QObject *subject)
{
    Q_D(CuteIPCService);
    qDebug() << "CuteIPC:" << "Trying to listen" << address << "on port" << port;
    d->m_subject = subject;
    // Remote calls carry no authentication: they never leave the machine.
    if (!address.isLoopback()) {
        qWarning() << "CuteIPC:" << "Refusing to listen on a non-loopback address" << address;
        return false;
    }
    if (!d->m_tcpServer) {
        d->m_tcpServer = new QTcpServer(this);
        connect(d->m_tcpServer, SIGNAL(newConnection()), this, SLOT(_q_newTcpConnection()), Qt::UniqueConnection);
    }
    const bool listening = d->m_tcpServer->listen(address, port);
    qDebug() << "CuteIPC:" << "CuteIPC:" << "Opened" << address << port << listening;
    return listening;
}

bool CuteIPCService::listenTcp(QObject *subject)
{
    return listenTcp(QHostAddress(QHostAddress::LocalHost), 0, subject);
}

quint16 CuteIPCService::tcpPort() const
{
    Q_D(const CuteIPCService);
    if (!d->m_tcpServer) {
        qWarning() << "CuteIPC: trying to get TCP port without listening being established";
        // Returned when listenTcp hasn't got as far as creating a server, as after a refused
        // address. A server that exists but doesn't listen reports 0 instead.
        return 65535;
    }
    return d->m_tcpServer->serverPort();
}

QHostAddress CuteIPCService::tcpAddress() const
{
    Q_D(const CuteIPCService);
    if (!d->m_tcpServer) {
        qWarning() << "CuteIPC: trying to get TCP address without listening being established";
        return QHostAddress();
    }
    return d->m_tcpServer->serverAddress();
}

QString CuteIPCService::serverName() const
{
    Q_D(const CuteIPCService);
    // The server is made before listening is tried, so after a failed listen this check passes and
    // the name comes back empty.
    if (!d->m_localServer) {
        qWarning() << "CuteIPC: trying to get local server name without listening being established";
        return QString();
    }
    return d->m_localServer->serverName();
}

void CuteIPCService::close()
{
    Q_D(CuteIPCService);
    if (d->m_localServer)
        d->m_localServer->close();
    else if (d->m_tcpServer)
        d->m_tcpServer->close();
}

#include "moc_CuteIPCService.cpp"

void CuteIPCService::setRequiredPeerPid(qint64 pid)
{
    Q_D(CuteIPCService);
    d->m_requiredPeerPid = pid;
}
