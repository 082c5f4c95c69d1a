/*
 * Opens, registers and closes the persistent connection of an interface and sends requests over
 * it. A connect creates a socket, blocks until it is connected or times out, wraps it in a
 * CuteIPCInterfaceConnection with a new id and announces that id to the service. The outcome is
 * written through the caller's pointer before the finished signal is emitted. Remote signals and
 * error texts from the connection are forwarded as the worker's own signals.
 */
#include "CuteIPCInterfaceWorker.h"

#include "CuteIPCBuildVariant.h"
#include "CuteIPCInterfaceConnection.h"
#include "CuteIPCMarshaller.h"
#include "CuteIPCPeerCheck.h"

#include <QDebug>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

CuteIPCInterfaceWorker::CuteIPCInterfaceWorker(QObject *parent) : QObject(parent) {}

CuteIPCInterfaceWorker::~CuteIPCInterfaceWorker()
{
    // Deleted in the destructor body, while the worker's members still exist; as a mere child the
    // socket would go only after them.
    delete m_socket.data();
}

QString CuteIPCInterfaceWorker::connectionId() const
{
    QMutexLocker locker(&m_idMutex);
    // "0" means no connection and cannot clash with a real id, since those are UUIDs.
    return m_connection ? m_connectionId : QStringLiteral("0");
}

void CuteIPCInterfaceWorker::adoptConnection(CuteIPCInterfaceConnection *connection, QIODevice *socket)
{
    m_socket = socket;
    m_connection = connection;
    {
        QMutexLocker locker(&m_idMutex);
        // Each adopted connection gets a new id, so a reconnect never reuses the one announced
        // before.
        m_connectionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    connect(connection, &CuteIPCInterfaceConnection::invokeRemoteSignal, this,
            &CuteIPCInterfaceWorker::invokeRemoteSignal);
    // The string form picks the signal among the overloads by its signature, but it is matched
    // only at run time: a renamed signal gives a warning, not a compile error.
    connect(connection, SIGNAL(errorOccured(QString)), this, SIGNAL(setLastError(QString)));
    // deleteLater, because this signal comes from inside the socket's own code, which must return
    // before either object is freed.
    connect(connection, &CuteIPCInterfaceConnection::socketDisconnected, connection, &QObject::deleteLater);
    connect(connection, &CuteIPCInterfaceConnection::socketDisconnected, socket, &QObject::deleteLater);
}

// Registers the persistent connection at the service, which relays signals only to IDs it knows.
void CuteIPCInterfaceWorker::announceConnectionId()
{
    const QString id = connectionId();
    const CuteIPCMessage message(CuteIPCMessage::ConnectionInitialize, QString(), Q_ARG(QString, id));
    const QByteArray request = CuteIPCMarshaller::marshallMessage(message);
    qDebug() << "CuteIPC:" << "Send connection ID to the server:" << id;

    // The nested loop also runs other events, such as a pending deleteLater, so the connection may
    // be gone when exec returns; the guarded pointer then reads as null.
    QPointer<CuteIPCInterfaceConnection> connection = m_connection;
    QEventLoop loop;
    connect(connection, &CuteIPCInterfaceConnection::callFinished, &loop, &QEventLoop::quit);
    connect(connection, &CuteIPCInterfaceConnection::socketDisconnected, &loop, &QEventLoop::quit);
    // Bounds the wait when neither a reply nor a disconnect comes. The flag was cleared on
    // sending, so a time-out counts as failure, which is only logged: the connect itself still
    // reports success.
    QTimer::singleShot(waitTimeoutMs, &loop, &QEventLoop::quit);
    connection->sendCallRequest(request);
    loop.exec();
    if (!connection || !connection->lastCallSuccessful())
        qWarning() << "CuteIPC:" << "Error: send connection ID failed. Remote signal connections will be unsuccessful";
}

// The bool behind successful must stay alive until connectToServerFinished. The call can block for
// up to two time-outs, one for connecting and one for announcing the id.
void CuteIPCInterfaceWorker::connectToServer(const QString &name, void *successful)
{
    if (!CuteIPCBuildVariant::isServerBuild())
        qDebug() << "CuteIPC:" << "in connectToServer,name:" << name;
    // A child of the worker: a socket that an earlier connect left open goes with the worker.
    auto *socket = new QLocalSocket(this);
    socket->connectToServer(name, QIODevice::ReadWrite);
    bool connected = socket->waitForConnected(waitTimeoutMs);
    if (!CuteIPCBuildVariant::isServerBuild())
        qDebug() << "CuteIPC:" << "in connectToServer,connected:" << connected << socket->error();
    // Checked before a connection object exists, so not even the id reaches a refused server;
    // clearing connected leads to the same cleanup as a failed connect.
    if (connected && !CuteIPCPeerCheck::isTrustedPeer(socket->socketDescriptor(), m_requiredPeerPid)) {
        qWarning() << "CuteIPC:" << "Refused a server of another user:" << name;
        connected = false;
    }
    if (connected) {
        // Adopting comes first, since announcing uses the connection and the id set there.
        adoptConnection(new CuteIPCInterfaceConnection(socket, this), socket);
        qDebug() << "CuteIPC:" << "CuteIPC:" << "Connected:" << name << true;
        CUTEIPC_SERVER_LOG(QStringLiteral("CuteIPC Connected:%1").arg(name));
        announceConnectionId();
    } else {
        socket->disconnectFromServer();
        // This socket was never adopted, so m_socket and m_connection keep their earlier values.
        delete socket;
    }
    *static_cast<bool *>(successful) = connected;
    emit connectToServerFinished();
}

// Takes the same steps as for a local socket, except that the required peer process does not apply
// here.
void CuteIPCInterfaceWorker::connectToTcpServer(const QHostAddress &host, quint16 port, void *successful)
{
    auto *socket = new QTcpSocket(this);
    socket->connectToHost(host, port, QIODevice::ReadWrite);
    const bool connected = socket->waitForConnected(waitTimeoutMs);
    if (connected) {
        adoptConnection(new CuteIPCInterfaceConnection(socket, this), socket);
        qDebug() << "CuteIPC:" << "CuteIPC:" << "Connected over network:" << host << port << true;
        announceConnectionId();
    } else {
        socket->disconnectFromHost();
        delete socket;
    }
    *static_cast<bool *>(successful) = connected;
    emit connectToServerFinished();
}

void CuteIPCInterfaceWorker::disconnectFromServer()
{
    if (m_socket) {
        if (auto *tcpSocket = qobject_cast<QAbstractSocket *>(m_socket.data()))
            tcpSocket->disconnectFromHost();
        else if (auto *localSocket = qobject_cast<QLocalSocket *>(m_socket.data()))
            localSocket->disconnectFromServer();
        // The connection reads the socket: it goes first, so that no request can reach a freed one.
        delete m_connection.data();
        delete m_socket.data();
    }
    // Emitted even when there was no socket, so a waiter is released either way.
    emit disconnectFromServerFinished();
}

// Without a connection the request is dropped and no signal is emitted.
void CuteIPCInterfaceWorker::sendCallRequest(const QByteArray &request)
{
    if (m_connection)
        m_connection->sendCallRequest(request);
}
