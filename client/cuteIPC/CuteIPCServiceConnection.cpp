/*
 * Reads frames from one client socket, decodes each into a message and acts on it: calls and
 * signals are invoked on the target object, subscriptions and ID registrations go to the service
 * as Qt signals, and replies are written back on the same socket. Control runs from readyRead
 * through readMessageFromSocket to processMessage. An invoked method may run an event loop that
 * deletes this object, so the steps after an invocation first test a QPointer to it. The two
 * constructors differ in socket type and share wire.
 */
#include "CuteIPCServiceConnection.h"

#include "CuteIPCBuffers.h"
#include "CuteIPCBuildVariant.h"
#include "CuteIPCMarshaller.h"
#include "CuteIPCMessage.h"
#include "CuteIPCService.h"

#include <QDebug>
#include <QMetaMethod>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <memory>

CuteIPCServiceConnection::CuteIPCServiceConnection(QLocalSocket *socket, CuteIPCService *service)
    : QObject(service), m_socket(socket)
{
    // Typed connections where the ends allow them: one connection is made for every call.
    connect(socket, &QLocalSocket::errorOccurred, this,
            qOverload<QLocalSocket::LocalSocketError>(&CuteIPCServiceConnection::errorOccured));
    // The socket and this object are deleted from the event loop, since the disconnect may be
    // reported while one of their own methods is still running.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    wire(service);
}

CuteIPCServiceConnection::CuteIPCServiceConnection(QTcpSocket *socket, CuteIPCService *service)
    : QObject(service), m_socket(socket)
{
    connect(socket, &QAbstractSocket::errorOccurred, this,
            qOverload<QAbstractSocket::SocketError>(&CuteIPCServiceConnection::errorOccured));
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
    wire(service);
}

void CuteIPCServiceConnection::wire(CuteIPCService *service)
{
    // The service's own slots are private to it, reached by name.
    connect(this, SIGNAL(destroyed(QObject*)), service, SLOT(_q_connectionDestroyed(QObject*)));
    // The service is the parent and lives in the same thread, so these slots run inside the emit,
    // while the connection passed as sender still exists. A name that doesn't match shows up at
    // run time, not when compiling.
    connect(this, SIGNAL(signalRequest(QString,QString,QObject*)), service,
            SLOT(_q_handleSignalRequest(QString,QString,QObject*)));
    connect(this, SIGNAL(signalDisconnectRequest(QString,QString,QObject*)), service,
            SLOT(_q_handleSignalDisconnect(QString,QString,QObject*)));
    connect(this, SIGNAL(connectionInitializeRequest(QString,QObject*)), service,
            SLOT(_q_initializeConnection(QString,QObject*)));
    connect(m_socket.data(), &QIODevice::readyRead, this, &CuteIPCServiceConnection::readyRead);

    const bool local = qobject_cast<QLocalSocket *>(m_socket) != nullptr;
    if (!m_socket->isOpen() || !m_socket->isReadable() || !m_socket->isWritable()) {
        qWarning() << "CuteIPC:" << "Socket was not opened corectly. We tried to open again";
        CUTEIPC_SERVER_LOG(local ? QStringLiteral("CuteIPC Socket was not opened corectly. We tried to open again")
                                 : QStringLiteral("CuteIPC::Error:  Socket was not opened corectly. We tried to open again"));
        m_socket->open(QIODevice::ReadWrite);
    }
    if (!m_socket->isOpen()) {
        qWarning() << "CuteIPC:" << "Failed to open socket in ReadWrite mode:" << m_socket->errorString();
        CUTEIPC_SERVER_LOG((local ? QStringLiteral("Failed to open socket in ReadWrite mode: ")
                                  : QStringLiteral("CuteIPC Failed to open socket in ReadWrite mode: "))
                           + m_socket->errorString());
        // Deferred because this runs inside the constructor, and the service still calls
        // setSubject on the new object.
        deleteLater();
    }
}

void CuteIPCServiceConnection::setSubject(QObject *subject)
{
    // Kept as a plain pointer, so the subject must outlive the connection.
    m_subject = subject;
}

QObject *CuteIPCServiceConnection::target() const
{
    return m_subject ? m_subject : parent();
}

int CuteIPCServiceConnection::firstServedMethodIndex(const QObject *target)
{
    // Tested first because a service is a QObject too. methodCount includes inherited methods, so
    // it equals the index of the first method declared further down: with 5 inherited ones at 0 to
    // 4, serving starts at 5.
    if (qobject_cast<const CuteIPCService *>(target))
        return CuteIPCService::staticMetaObject.methodCount();
    return QObject::staticMetaObject.methodCount();
}

void CuteIPCServiceConnection::readyRead()
{
    // A served method may run an event loop in which the peer goes away and this connection or
    // its socket is deleted: stop reading then.
    const QPointer<CuteIPCServiceConnection> self(this);
    while (self && m_socket && !readMessageFromSocket()) {
    }
}

// Handles at most one frame and returns true when the caller should stop reading: no full frame
// yet, peer dropped, object or socket gone, or no bytes left.
bool CuteIPCServiceConnection::readMessageFromSocket()
{
    switch (m_reader.readStep(m_socket, &m_payload)) {
    case CuteIPCFrameReader::NeedMoreData:
        return true;
    case CuteIPCFrameReader::FrameTooLarge:
        // The rest of the stream can't be framed any more: drop the peer.
        if (auto *localSocket = qobject_cast<QLocalSocket *>(m_socket))
            localSocket->abort();
        else if (auto *tcpSocket = qobject_cast<QAbstractSocket *>(m_socket))
            tcpSocket->abort();
        deleteLater();
        return true;
    case CuteIPCFrameReader::FrameComplete: {
        const QPointer<CuteIPCServiceConnection> self(this);
        processMessage();
        // After deletion no member may be touched, the payload buffer included; a missing socket
        // would break the bytesAvailable call below.
        if (!self || !m_socket)
            return true;
        CuteIPCBuffers::give(m_payload);
        break;
    }
    }
    // Bytes already buffered bring no new readyRead, so a second frame that came with the first
    // has to be read now.
    return m_socket->bytesAvailable() <= 0;
}

// Invokes a method that the served class declares, picked like QMetaObject::invokeMethod picks it:
// by the name and the type names of the leading arguments that carry one.
bool CuteIPCServiceConnection::invokeServed(const QString &methodName, QGenericReturnArgument ret,
                                            const QGenericArgument *arguments)
{
    QObject *object = target();
    if (!object)
        return false;
    QByteArray signature = methodName.toLatin1() + '(';
    // Stops at the first argument without a type name: add with two int arguments becomes
    // add(int,int).
    for (int i = 0; i < 10 && arguments[i].name(); ++i) {
        if (i > 0)
            signature += ',';
        signature += arguments[i].name();
    }
    signature += ')';
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature.constData()));
    if (index < firstServedMethodIndex(object)) {
        qWarning() << "CuteIPC:" << "No served method" << signature;
        return false;
    }
    // With a target in another thread the call is queued, and Qt then refuses a return value, so
    // invoke gives false. It also does so when the declared return type differs from the requested
    // one.
    return meta->method(index).invoke(object, Qt::AutoConnection, ret, arguments[0], arguments[1], arguments[2],
                                      arguments[3], arguments[4], arguments[5], arguments[6], arguments[7],
                                      arguments[8], arguments[9]);
}

// False means the error reply has already been sent, so the callers just stop. A message without
// arguments gives an empty ID and true.
bool CuteIPCServiceConnection::readConnectionId(const CuteIPCMessage &message, QString *connectionId)
{
    connectionId->clear();
    if (message.arguments().isEmpty())
        return true;
    const QGenericArgument first = message.arguments().first();
    // The type name comes from the peer; reading another type through a QString pointer would be
    // undefined behaviour.
    if (QMetaType::type(first.name()) != QMetaType::QString) {
        sendErrorMessage(QStringLiteral("Connection ID must be a QString, got: ") + QString::fromLatin1(first.name()));
        return false;
    }
    *connectionId = *static_cast<const QString *>(first.data());
    return true;
}

void CuteIPCServiceConnection::processMessage()
{
    const CuteIPCMessage message = CuteIPCMarshaller::demarshallMessage(m_payload);
    // The arguments are freed whatever happens; the invoked method may even delete this connection.
    const std::unique_ptr<const CuteIPCMessage::Arguments, void (*)(const CuteIPCMessage::Arguments *)> release(
            &message.arguments(), [](const CuteIPCMessage::Arguments *arguments) { CuteIPCMarshaller::freeArguments(*arguments); });
    const QPointer<CuteIPCServiceConnection> self(this);
    if (!CuteIPCBuildVariant::isServerBuild())
        qDebug() << "CuteIPC:" << message;

    // QMetaMethod::invoke takes ten arguments, so an eleventh is dropped. Unused entries keep a
    // null name, which ends the signature in invokeServed.
    QGenericArgument arguments[10];
    for (int i = 0; i < 10 && i < message.arguments().size(); ++i)
        arguments[i] = message.arguments().at(i);

    switch (message.messageType()) {
    case CuteIPCMessage::CallWithReturn:
        if (!message.returnType().isEmpty()) {
            const QByteArray returnType = message.returnType().toLatin1();
            const int typeId = QMetaType::type(returnType.constData());
            // The peer names the type, so an unknown one (0) and one that canCreateForPeer rejects
            // are answered with an error before an object is created.
            if (typeId < 1 || !CuteIPCMarshaller::canCreateForPeer(typeId)) {
                const QString error = QStringLiteral("Unsupported type of expected return value: ") + message.returnType();
                qWarning() << "CuteIPC:" << error;
                CUTEIPC_SERVER_LOG(QStringLiteral("CuteIPC  ") + error);
                sendErrorMessage(error);
                break;
            }
            // The response only points to this value, so it must live until sendMessage has
            // marshalled it. The deleter needs typeId because the pointer is untyped.
            const std::unique_ptr<void, std::function<void(void *)>> value(
                    QMetaType::create(typeId), [typeId](void *created) { QMetaType::destroy(typeId, created); });
            qDebug() << "CuteIPC:" << "Invoke local method:" << message.method();
            CUTEIPC_SERVER_LOG(QStringLiteral("cuteIPC Invoke local method: ") + message.method());
            const bool invoked = invokeServed(message.method(), QGenericReturnArgument(returnType.constData(), value.get()), arguments);
            // Returning is enough: the arguments and the value are released by locals that don't
            // use this object.
            if (!self)
                return;
            if (invoked) {
                const CuteIPCMessage response(CuteIPCMessage::Response, message.method(),
                                              QGenericArgument(returnType.constData(), value.get()));
                // A reply that can't be written is reported, so the caller doesn't wait for nothing.
                if (!sendMessage(response))
                    sendErrorMessage(QStringLiteral("Failed to serialize return value of type: ") + message.returnType());
            } else {
                sendErrorMessage(QStringLiteral("Unsuccessful invoke"));
            }
            break;
        }
        // A call that names no return type is invoked like a plain call, but its success is
        // answered with a bare response, because the caller waits for one.
        Q_FALLTHROUGH();
    case CuteIPCMessage::CallWithoutReturn: {
        const bool invoked = invokeServed(message.method(), QGenericReturnArgument(), arguments);
        if (!self)
            return;
        if (!invoked)
            sendErrorMessage(QStringLiteral("Unsuccessful invoke"));
        else if (message.messageType() == CuteIPCMessage::CallWithReturn)
            sendResponseMessage(message.method());
        break;
    }
    case CuteIPCMessage::SignalConnectionRequest: {
        QString connectionId;
        if (!readConnectionId(message, &connectionId))
            break;
        // For this message type the return type field carries a flag: disconnect ends a
        // subscription, another value or none starts one.
        if (message.returnType() == QLatin1String("disconnect"))
            emit signalDisconnectRequest(message.method(), connectionId, this);
        else
            emit signalRequest(message.method(), connectionId, this);
        break;
    }
    case CuteIPCMessage::SlotConnectionRequest: {
        QObject *object = target();
        // Just checks that the slot exists. Nothing is stored, and an emission arrives later as a
        // Signal message.
        const int index = object->metaObject()->indexOfSlot(
                QMetaObject::normalizedSignature(message.method().toLatin1().constData()));
        if (index < firstServedMethodIndex(object))
            sendErrorMessage(QStringLiteral("Remote slot doesn't exist:") + message.method());
        else
            sendResponseMessage(message.method());
        break;
    }
    case CuteIPCMessage::Signal: {
        // The method field holds a signature here: changed(int) is cut to changed, and
        // invokeServed adds the types again from the arguments.
        const QString name = message.method().section(QLatin1Char('('), 0, 0);
        const bool invoked = invokeServed(name, QGenericReturnArgument(), arguments);
        if (self && !invoked)
            sendErrorMessage(QStringLiteral("Unsuccessful invoke"));
        break;
    }
    case CuteIPCMessage::ConnectionInitialize: {
        QString connectionId;
        if (readConnectionId(message, &connectionId))
            emit connectionInitializeRequest(connectionId, this);
        break;
    }
    // Response, Error, AboutToCloseSocket and numbers outside the enumeration get no answer.
    default:
        break;
    }
}

void CuteIPCServiceConnection::sendResponseMessage(const QString &method, QGenericArgument arg)
{
    sendMessage(CuteIPCMessage(CuteIPCMessage::Response, method, arg));
}

void CuteIPCServiceConnection::sendResponseMessage(const QString &method)
{
    sendResponseMessage(method, QGenericArgument());
}

void CuteIPCServiceConnection::sendErrorMessage(const QString &error)
{
    // The text travels in the method field. The result is ignored: reporting a failure from here
    // would call this method again.
    sendMessage(CuteIPCMessage(CuteIPCMessage::Error, error));
    qWarning() << "CuteIPC:" << "Error message was sent:" << error;
    CUTEIPC_SERVER_LOG(QStringLiteral("cuteIPC:Error message was sent:") + error);
}

void CuteIPCServiceConnection::sendAboutToQuit()
{
    const CuteIPCMessage message(CuteIPCMessage::AboutToCloseSocket, QString());
    qDebug() << "CuteIPC:" << "Send aboutToClose notification";
    CUTEIPC_SERVER_LOG(QStringLiteral("Send aboutToClose notification "));
    if (m_socket && m_socket->isOpen())
        sendMessage(message);
}

void CuteIPCServiceConnection::sendSignal(const QByteArray &data)
{
    // The data is written without marshalling, so the sender has to supply an encoded message.
    sendResponse(data);
}

bool CuteIPCServiceConnection::sendMessage(const CuteIPCMessage &message)
{
    // Marshalled into a spare of this thread, which goes back once the socket holds the bytes.
    QByteArray frame = CuteIPCBuffers::take();
    // The result tells whether marshalling worked, not whether anything was written: it is true
    // even when the socket is gone.
    const bool marshalled = CuteIPCMarshaller::marshallFrame(message, &frame);
    if (marshalled && m_socket)
        CuteIPCFrameReader::writeFramed(m_socket, frame);
    CuteIPCBuffers::give(frame);
    return marshalled;
}

void CuteIPCServiceConnection::sendResponse(const QByteArray &response)
{
    if (m_socket)
        CuteIPCFrameReader::writeFrame(m_socket, response);
}

void CuteIPCServiceConnection::errorOccured(QLocalSocket::LocalSocketError error)
{
    // A peer that closes is the normal end of a connection and isn't logged.
    if (error != QLocalSocket::PeerClosedError) {
        qWarning() << "CuteIPC:" << "Socket error: " << m_socket->errorString();
        CUTEIPC_SERVER_LOG(QStringLiteral("Socket error:  ") + m_socket->errorString());
    }
    // The disconnected signal may schedule the deletion as well; repeated deleteLater calls before
    // it runs lead to one deletion.
    deleteLater();
}

void CuteIPCServiceConnection::errorOccured(QAbstractSocket::SocketError error)
{
    if (error != QAbstractSocket::RemoteHostClosedError) {
        qWarning() << "CuteIPC:" << "Socket error: " << m_socket->errorString();
        CUTEIPC_SERVER_LOG(QStringLiteral("Socket error:  ") + m_socket->errorString());
    }
    deleteLater();
}
