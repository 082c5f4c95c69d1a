/*
 * Runs the client side of the IPC. Requests that need an answer, such as calls and signal
 * registrations, each open a socket of their own in the calling thread and wait in a local event
 * loop. Calls without a reply and captured local signals go to a worker in its own thread, which
 * also hands remote signals back for delivery to the registered receivers. connectToServer() comes
 * first: it records the address the blocking requests use and has the worker connect, whose
 * connection ID goes into signal registrations.
 */
#include "CuteIPCInterface.h"
#include "CuteIPCInterface_p.h"

#include "CuteIPCBuffers.h"
#include "CuteIPCInterfaceConnection.h"
#include "CuteIPCInterfaceWorker.h"
#include "CuteIPCMarshaller.h"
#include "CuteIPCPeerCheck.h"
#include "CuteIPCSignalHandler.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

const char connectFailedText[] = "CuteIPC: Failed to connect to server when calling synchronous method";

// The connect wait of the worker, then its wait for the ID acknowledgement, with some slack.
constexpr int workerReportTimeoutMs = 2 * CuteIPCInterfaceWorker::waitTimeoutMs + 1000;

// Runs a local loop until the worker emits finishedSignal, at most workerReportTimeoutMs.
template <typename Signal>
bool waitForWorker(CuteIPCInterfaceWorker *worker, Signal finishedSignal, const char *slot,
                   QGenericArgument val0 = QGenericArgument(), QGenericArgument val1 = QGenericArgument(),
                   QGenericArgument val2 = QGenericArgument())
{
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so the lambda runs in this thread and the connection ends
    // with the loop. That keeps the captured references valid: a worker that reports after the
    // timeout finds nobody connected.
    QObject::connect(worker, finishedSignal, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(workerReportTimeoutMs, &loop, &QEventLoop::quit);
    // The worker lives in another thread, so this only queues the slot. Its report is queued back
    // to this thread and handled inside exec(), even when it was emitted before exec() began.
    QMetaObject::invokeMethod(worker, slot, Qt::AutoConnection, val0, val1, val2);
    loop.exec();
    if (!finished)
        qWarning() << "CuteIPC:" << "The worker did not report back in time:" << slot;
    return finished;
}

} // namespace

CuteIPCInterfacePrivate::CuteIPCInterfacePrivate()
{
    m_workerThread = new QThread;
    // Created without a parent, because moveToThread() refuses an object that has one. From then
    // on its queued slots run in the worker thread.
    m_worker = new CuteIPCInterfaceWorker;
    m_worker->moveToThread(m_workerThread);
    m_workerThread->start(QThread::InheritPriority);
}

CuteIPCInterfacePrivate::~CuteIPCInterfacePrivate()
{
    // quit() also ends the worker's nested loops, and every worker slot has a bounded wait.
    m_workerThread->quit();
    // The worker may be deleted from this thread only once its own thread has stopped running it.
    m_workerThread->wait();
    delete m_worker;
    delete m_workerThread;
}

void CuteIPCInterfacePrivate::setLastError(const QString &error)
{
    m_lastError = error;
}

// Marshals the message, connects, sends and waits, with a new socket for each request that closes
// on return. The wait runs an event loop, so other slots and timers of this thread can run before
// the result is there, including ones that start another call. True needs both a reply and its
// report of success.
bool CuteIPCInterfacePrivate::sendSynchronousRequest(const CuteIPCMessage &message, QGenericReturnArgument ret)
{
    Q_Q(CuteIPCInterface);
    // Marshalled into a spare of this thread, which goes back once the socket holds the bytes.
    QByteArray frame = CuteIPCBuffers::take();
    if (!CuteIPCMarshaller::marshallFrame(message, &frame)) {
        // An argument that can't be written would leave an empty frame that nobody answers.
        setLastError(QStringLiteral("CuteIPC: Failed to serialize the call of ") + message.method());
        return false;
    }
    std::unique_ptr<QIODevice> socket;
    bool connected = false;
    // A recorded local name takes precedence over a TCP address.
    if (!m_localServer.isEmpty()) {
        auto *localSocket = new QLocalSocket;
        socket.reset(localSocket);
        localSocket->connectToServer(m_localServer, QIODevice::ReadWrite);
        connected = localSocket->waitForConnected(CuteIPCInterfaceWorker::waitTimeoutMs);
        // Checked before anything is written, so a refused server gets none of the call's
        // arguments.
        if (connected && !CuteIPCPeerCheck::isTrustedPeer(localSocket->socketDescriptor(), m_requiredPeerPid)) {
            qWarning() << "CuteIPC:" << "Refused a server of another user:" << m_localServer;
            localSocket->abort();
            setLastError(QStringLiteral("CuteIPC: Refused a server of another user"));
            return false;
        }
        if (!connected)
            localSocket->disconnectFromServer();
    } else if (m_tcpAddress.isNull()) {
        // Neither a local name nor a TCP address has been recorded, so there is nothing to connect
        // to.
        return false;
    } else {
        auto *tcpSocket = new QTcpSocket;
        socket.reset(tcpSocket);
        tcpSocket->connectToHost(m_tcpAddress, m_tcpPort, QIODevice::ReadWrite);
        connected = tcpSocket->waitForConnected(CuteIPCInterfaceWorker::waitTimeoutMs);
        if (!connected)
            tcpSocket->disconnectFromHost();
    }
    if (!connected) {
        qWarning() << connectFailedText;
        setLastError(QString::fromLatin1(connectFailedText));
        return false;
    }

    // Declared after the socket, so that it goes first.
    std::unique_ptr<CuteIPCInterfaceConnection> connection;
    if (auto *localSocket = qobject_cast<QLocalSocket *>(socket.get()))
        connection.reset(new CuteIPCInterfaceConnection(localSocket));
    else
        connection.reset(new CuteIPCInterfaceConnection(static_cast<QTcpSocket *>(socket.get())));
    QObject::connect(connection.get(), qOverload<const QString &>(&CuteIPCInterfaceConnection::errorOccured), q,
                     [this](const QString &error) { _q_setLastError(error); });
    // Has to be set before the frame is sent, since the reply's value goes to the place that ret
    // points to.
    connection->setReturnedObject(ret);

    QEventLoop loop;
    bool replied = false;
    bool ended = false;
    QObject::connect(connection.get(), &CuteIPCInterfaceConnection::callFinished, &loop, [&] {
        // A reply sets both flags, a lost connection only ended, and a timeout neither; the code
        // after the loop tells the three cases apart by them.
        replied = ended = true;
        loop.quit();
    });
    QObject::connect(connection.get(), &CuteIPCInterfaceConnection::socketDisconnected, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Started before sending, so time spent in sendCallFrame() counts towards the reply timeout.
    // The connect wait above is not part of it.
    timeout.start(m_replyTimeoutMs);

    connection->sendCallFrame(frame);
    CuteIPCBuffers::give(frame);
    // The signals can arrive during sendCallFrame() already. A quit() on a loop that isn't running
    // has no effect, so entering the loop then would wait for the whole timeout.
    if (!ended)
        loop.exec();

    if (!replied) {
        // Only a reply counts: a lost connection or a silent service is a failed call.
        const QString error = ended ? QStringLiteral("CuteIPC: Connection closed before the reply arrived")
                                    : QStringLiteral("CuteIPC: No reply within %1 ms").arg(m_replyTimeoutMs);
        qWarning() << error;
        setLastError(error);
        return false;
    }
    return connection->lastCallSuccessful();
}

void CuteIPCInterfacePrivate::failOnObject(const QString &error, QObject *object)
{
    setLastError(error);
    qWarning() << "CuteIPC:" << QStringLiteral("Error: ") + m_lastError + QStringLiteral("; object:") << object;
}

bool CuteIPCInterfacePrivate::checkObject(QObject *object)
{
    if (!object)
        failOnObject(QStringLiteral("Object doesn't exist"), object);
    return object != nullptr;
}

// Splits the strings made by SIGNAL() and SLOT() into a code and a signature. SIGNAL(changed(int))
// is "2changed(int)" and SLOT(show(int)) is "1show(int)", which gives "changed(int)", "show(int)"
// and the method code '1'. The outputs may be partly filled on failure, so use them only after
// true.
bool CuteIPCInterfacePrivate::prepareConnect(QObject *object, const char *signal, const char *method,
                                             QString *signalSignature, QString *methodSignature, QChar *methodCode)
{
    if (!checkObject(object) || !signal || !method)
        return false;
    *signalSignature = QString::fromLatin1(signal);
    *methodSignature = QString::fromLatin1(method);
    if (!checkConnectCorrection(*signalSignature, *methodSignature))
        return false;
    *methodCode = methodSignature->at(0);
    // The codes come off after the check above, which reads them.
    signalSignature->remove(0, 1);
    methodSignature->remove(0, 1);
    return true;
}

// Like prepareConnect(), but without comparing the arguments of the two methods and without
// reporting the method's code. An empty string fails the test of its first character, so the step
// past that character stays inside the string.
bool CuteIPCInterfacePrivate::prepareDisconnect(QObject *object, const char *signal, const char *method,
                                                QString *signalSignature, QString *methodSignature)
{
    if (!checkObject(object) || !signal || !method || signal[0] != '2' || (method[0] != '1' && method[0] != '2'))
        return false;
    *signalSignature = QString::fromLatin1(signal + 1);
    *methodSignature = QString::fromLatin1(method + 1);
    return true;
}

bool CuteIPCInterfacePrivate::checkLocalSignal(QObject *object, const QString &signal)
{
    // The meta-object stores normalized signatures: "changed( const QString & )" is found as
    // "changed(QString)".
    const QByteArray normalized = QMetaObject::normalizedSignature(signal.toLatin1().constData());
    if (object->metaObject()->indexOfSignal(normalized.constData()) >= 0)
        return true;
    failOnObject(QStringLiteral("Signal doesn't exist:") + signal, object);
    return false;
}

bool CuteIPCInterfacePrivate::checkConnectCorrection(const QString &signal, const QString &method)
{
    if (!signal.startsWith(QLatin1Char('2')) || !(method.startsWith(QLatin1Char('1')) || method.startsWith(QLatin1Char('2'))))
        return false;
    const QByteArray signalSignature = QMetaObject::normalizedSignature(signal.mid(1).toLatin1().constData());
    const QByteArray methodSignature = QMetaObject::normalizedSignature(method.mid(1).toLatin1().constData());
    // A method may take fewer arguments than the signal sends, but those it takes must match from
    // the first on: "moved(int,int)" fits "setX(int)" and not "setX(QString)".
    if (!QMetaObject::checkConnectArgs(signalSignature.constData(), methodSignature.constData())) {
        qWarning() << "CuteIPC:" << "Error: incompatible signatures" << signal.mid(1) << method.mid(1);
        setLastError(QStringLiteral("Incompatible signatures: ") + signal.mid(1) + QLatin1Char(',') + method.mid(1));
        return false;
    }
    return true;
}

// The request travels over a short-lived socket, while remote signals arrive through the worker.
// The message therefore names the worker's connection by its ID, which means the worker has to be
// connected before this is called.
bool CuteIPCInterfacePrivate::sendRemoteConnectRequest(const QString &signal)
{
    const QString id = m_worker->connectionId();
    qDebug() << "CuteIPC:" << "Requesting connection to signal" << signal << "Worker connection ID: " << id;
    const CuteIPCMessage message(CuteIPCMessage::SignalConnectionRequest, signal, Q_ARG(QString, id));
    return sendSynchronousRequest(message);
}

bool CuteIPCInterfacePrivate::sendRemoteDisconnectRequest(const QString &signal)
{
    const QString id = m_worker->connectionId();
    qDebug() << "CuteIPC:" << "Requesting remote signal disconnect" << signal;
    // The same message type as for connecting, told apart by "disconnect" in the last argument,
    // the place where call() puts the return type. The nine empty arguments fill the positions
    // after the ID.
    const CuteIPCMessage message(CuteIPCMessage::SignalConnectionRequest, signal, Q_ARG(QString, id),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), QGenericArgument(), QGenericArgument(), QGenericArgument(),
                                 QGenericArgument(), QStringLiteral("disconnect"));
    return sendSynchronousRequest(message);
}

// Sends the slot's signature without arguments; the success of the reply is the answer.
bool CuteIPCInterfacePrivate::checkRemoteSlotExistance(const QString &slot)
{
    qDebug() << "CuteIPC:" << "Check remote slot existence" << slot;
    const CuteIPCMessage message(CuteIPCMessage::SlotConnectionRequest, slot);
    return sendSynchronousRequest(message);
}

void CuteIPCInterfacePrivate::handleLocalSignalRequest(QObject *object, const QString &signal,
                                                       const QString &remoteMethod)
{
    Q_Q(CuteIPCInterface);
    const QPair<QObject *, QString> key(object, signal);
    // One object and signal may be relayed to several remote methods, each with its own handler. A
    // pair already relayed to this method is left alone, or each emission would be sent twice.
    for (CuteIPCSignalHandler *handler : m_localSignalHandlers.values(key)) {
        if (handler->signature() == remoteMethod)
            return;
    }
    auto *handler = new CuteIPCSignalHandler(remoteMethod, q);
    handler->setSignalParametersInfo(object, signal);
    m_localSignalHandlers.insert(key, handler);

    const QMetaObject *meta = object->metaObject();
    // When the object dies its entries must go: a later object at the same address would otherwise
    // seem to be relayed already.
    QMetaObject::connect(object, meta->indexOfSignal("destroyed(QObject*)"), q,
                         q->metaObject()->indexOfSlot("_q_removeSignalHandlersOfObject(QObject*)"));
    const int signalIndex = meta->indexOfSignal(QMetaObject::normalizedSignature(signal.toLatin1().constData()));
    // From here an emission runs from the handler, which turns it into a byte array, through
    // signalCaptured() to _q_sendAsynchronousRequest() and on to the worker.
    CuteIPCSignalHandler::connectSignal(object, signalIndex, handler);
    QObject::connect(handler, SIGNAL(signalCaptured(QByteArray)), q, SLOT(_q_sendAsynchronousRequest(QByteArray)));
}

// Checks the local side first, then asks the server, and installs the handler last, so a refusal
// at either end leaves nothing connected. With remoteSlotOnly the server is asked for a slot
// whatever the method's code says.
bool CuteIPCInterfacePrivate::relayLocalSignal(QObject *localObject, const char *signal, const char *remoteMethod,
                                               bool remoteSlotOnly)
{
    QString signalSignature;
    QString remoteSignature;
    QChar remoteCode;
    if (!prepareConnect(localObject, signal, remoteMethod, &signalSignature, &remoteSignature, &remoteCode)
        || !checkLocalSignal(localObject, signalSignature))
        return false;
    if (remoteCode == QLatin1Char('2') && !remoteSlotOnly) {
        if (!sendRemoteConnectRequest(remoteSignature)) {
            setLastError(QStringLiteral("Remote signal doesn't exist:") + remoteSignature);
            return false;
        }
    } else if (!checkRemoteSlotExistance(remoteSignature)) {
        setLastError(QStringLiteral("Remote slot doesn't exist:") + remoteSignature);
        return false;
    }
    handleLocalSignalRequest(localObject, signalSignature, remoteSignature);
    return true;
}

// One signal can have many receivers. Registering the same receiver and method twice stores two
// entries and so delivers twice, as QObject::connect() does by default. The guard is what the
// delivery consults before it uses the raw pointer.
void CuteIPCInterfacePrivate::registerConnection(const QString &signal, QObject *receiver, const QString &method)
{
    Q_Q(CuteIPCInterface);
    m_connections.insert(signal, qMakePair(receiver, method));
    m_receiverGuards.insert(receiver, receiver);
    QObject::connect(receiver, SIGNAL(destroyed(QObject*)), q, SLOT(_q_removeRemoteConnectionsOfObject(QObject*)));
}

void CuteIPCInterfacePrivate::_q_sendAsynchronousRequest(const QByteArray &request)
{
    // Queued to the worker's thread, with the byte array copied into the event, so the emitter of
    // a relayed signal doesn't wait for the socket.
    QMetaObject::invokeMethod(m_worker, "sendCallRequest", Qt::AutoConnection, Q_ARG(QByteArray, request));
}

void CuteIPCInterfacePrivate::_q_removeSignalHandlersOfObject(QObject *object)
{
    // Called from destroyed(), when the object is already being torn down: its address serves as a
    // key and is not dereferenced.
    for (auto it = m_localSignalHandlers.begin(); it != m_localSignalHandlers.end();) {
        if (it.key().first == object)
            it = m_localSignalHandlers.erase(it);
        else
            ++it;
    }
}

void CuteIPCInterfacePrivate::_q_setLastError(const QString &error)
{
    setLastError(error);
}

// Delivers one remote signal to each receiver registered under its signature. It owns the
// arguments it is handed and frees them at the end, also when nobody is registered.
void CuteIPCInterfacePrivate::_q_invokeRemoteSignal(const QString &signalSignature,
                                                    const CuteIPCMessage::Arguments &arguments)
{
    const QList<QPair<QObject *, QString>> receivers = m_connections.values(signalSignature);
    // Positions beyond the received arguments stay empty, which invokeMethod() takes as absent. A
    // signal with two arguments fills values[0] and values[1].
    QGenericArgument values[10];
    for (int i = 0; i < 10 && i < arguments.size(); ++i)
        values[i] = arguments.at(i);
    for (const QPair<QObject *, QString> &receiver : receivers) {
        if (!m_receiverGuards.value(receiver.first))
            continue;
        qDebug() << "CuteIPC:" << "Invoke local method: " << receiver.second;
        // invokeMethod() wants the bare name and picks the overload from the argument types:
        // "setValue(int)" becomes "setValue".
        const QByteArray name = receiver.second.section(QLatin1Char('('), 0, 0).toLatin1();
        QMetaObject::invokeMethod(receiver.first, name.constData(), Qt::QueuedConnection, values[0], values[1],
                                  values[2], values[3], values[4], values[5], values[6], values[7], values[8],
                                  values[9]);
    }
    // Each queued call above has made its own copies of the values, so the originals can go before
    // the receivers run. Freeing them inside the loop would leave later receivers with dangling
    // pointers.
    CuteIPCMarshaller::freeArguments(arguments);
}

void CuteIPCInterfacePrivate::_q_removeRemoteConnectionsOfObject(QObject *object)
{
    // The address is again just a key here. All of the object's entries go, under whichever signal
    // they were registered.
    m_receiverGuards.remove(object);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (it.value().first == object)
            it = m_connections.erase(it);
        else
            ++it;
    }
}

CuteIPCInterface::CuteIPCInterface(QObject *parent)
    : QObject(parent), d_ptr(new CuteIPCInterfacePrivate)
{
    wire();
}

// Takes ownership of dd, which must come from new, since the destructor deletes it.
CuteIPCInterface::CuteIPCInterface(CuteIPCInterfacePrivate &dd, QObject *parent)
    : QObject(parent), d_ptr(&dd)
{
    wire();
}

void CuteIPCInterface::wire()
{
    Q_D(CuteIPCInterface);
    d->q_ptr = this;
    // These types cross threads in queued calls and signals, which Qt can copy only when it knows
    // them by name. They must be registered before the first such call.
    qRegisterMetaType<QGenericReturnArgument>("QGenericReturnArgument");
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<CuteIPCMessage::Arguments>("CuteIPCMessage::Arguments");
    qRegisterMetaType<QHostAddress>("QHostAddress");
    // The worker's signals are queued to this object's thread, so the receiving slots change the
    // error text and read the receiver tables there and not in the worker's thread.
    connect(d->m_worker, SIGNAL(setLastError(QString)), this, SLOT(_q_setLastError(QString)));
    connect(d->m_worker, SIGNAL(invokeRemoteSignal(QString,CuteIPCMessage::Arguments)), this,
            SLOT(_q_invokeRemoteSignal(QString,CuteIPCMessage::Arguments)));
}

CuteIPCInterface::~CuteIPCInterface()
{
    // Also stops the worker's thread and waits for it, so destruction can take as long as the
    // worker slot that is running.
    delete d_ptr;
}

void CuteIPCInterface::setRequiredPeerPid(qint64 pid)
{
    Q_D(CuteIPCInterface);
    // Kept in two places because the blocking requests open their own sockets here, while the
    // worker opens its own.
    d->m_requiredPeerPid = pid;
    d->m_worker->setRequiredPeerPid(pid);
}

bool CuteIPCInterface::connectToServer(const QString &name)
{
    Q_D(CuteIPCInterface);
    qDebug() << "connectToServer finished -============11111";
    // Cleared first, so that an earlier success can't pass for the result of this attempt.
    m_connectOutcome = false;
    const bool finished = waitForWorker(d->m_worker, &CuteIPCInterfaceWorker::connectToServerFinished,
                                        "connectToServer", Q_ARG(QString, name),
                                        Q_ARG(void *, &m_connectOutcome));
    // Recorded even when the worker failed to connect: each blocking request opens its own socket,
    // so a later call() can still reach a server that has started meanwhile.
    d->m_localServer = name;
    qDebug() << "connectToServer finished -============22222";
    return finished && m_connectOutcome;
}

bool CuteIPCInterface::connectToServer(const QHostAddress &host, quint16 port)
{
    Q_D(CuteIPCInterface);
    // The outcome goes into a member, not a local: a worker that reports late must not write
    // into a finished call's stack.
    m_connectOutcome = false;
    const bool finished = waitForWorker(d->m_worker, &CuteIPCInterfaceWorker::connectToServerFinished,
                                        "connectToTcpServer", Q_ARG(QHostAddress, host), Q_ARG(quint16, port),
                                        Q_ARG(void *, &m_connectOutcome));
    d->m_tcpAddress = host;
    d->m_tcpPort = port;
    // A report alone is not success: it also comes after a failed attempt, and the outcome tells
    // the two apart.
    return finished && m_connectOutcome;
}

void CuteIPCInterface::disconnectFromServer()
{
    Q_D(CuteIPCInterface);
    // Concerns the worker's connection. The recorded address stays, and call() goes on opening
    // sockets from it.
    waitForWorker(d->m_worker, &CuteIPCInterfaceWorker::disconnectFromServerFinished, "disconnectFromServer");
}

bool CuteIPCInterface::call(const QString &method, QGenericReturnArgument ret, QGenericArgument val0,
                            QGenericArgument val1, QGenericArgument val2, QGenericArgument val3,
                            QGenericArgument val4, QGenericArgument val5, QGenericArgument val6,
                            QGenericArgument val7, QGenericArgument val8, QGenericArgument val9)
{
    Q_D(CuteIPCInterface);
    // The name of the expected return type travels with the call. The Q_ARG values are pointers to
    // the caller's variables, which stay valid because the call doesn't return before the message
    // has been marshalled.
    const CuteIPCMessage message(CuteIPCMessage::CallWithReturn, method, val0, val1, val2, val3, val4, val5, val6,
                                 val7, val8, val9, QString::fromLatin1(ret.name()));
    qDebug() << "CuteIPC:" << "Remote call" << method;
    return d->sendSynchronousRequest(message, ret);
}

bool CuteIPCInterface::call(const QString &method, QGenericArgument val0, QGenericArgument val1,
                            QGenericArgument val2, QGenericArgument val3, QGenericArgument val4,
                            QGenericArgument val5, QGenericArgument val6, QGenericArgument val7,
                            QGenericArgument val8, QGenericArgument val9)
{
    // Without a return value the type name is empty, but the call still waits for the reply;
    // callNoReply() is the one that doesn't.
    return call(method, QGenericReturnArgument(), val0, val1, val2, val3, val4, val5, val6, val7, val8, val9);
}

void CuteIPCInterface::callNoReply(const QString &method, QGenericArgument val0, QGenericArgument val1,
                                   QGenericArgument val2, QGenericArgument val3, QGenericArgument val4,
                                   QGenericArgument val5, QGenericArgument val6, QGenericArgument val7,
                                   QGenericArgument val8, QGenericArgument val9)
{
    Q_D(CuteIPCInterface);
    const CuteIPCMessage message(CuteIPCMessage::CallWithoutReturn, method, val0, val1, val2, val3, val4, val5,
                                 val6, val7, val8, val9);
    // Marshalled here and not in the worker: the arguments point to the caller's variables, which
    // may be gone by the time the worker runs.
    const QByteArray request = CuteIPCMarshaller::marshallMessage(message);
    qDebug() << "CuteIPC:" << "Remote call (asynchronous)" << method;
    // Returns at once, and a failure to send doesn't show up in this method's result.
    QMetaObject::invokeMethod(d->m_worker, "sendCallRequest", Qt::AutoConnection, Q_ARG(QByteArray, request));
}

QString CuteIPCInterface::lastError() const
{
    Q_D(const CuteIPCInterface);
    return d->m_lastError;
}

void CuteIPCInterface::setReplyTimeout(int timeoutMs)
{
    Q_D(CuteIPCInterface);
    // Read when a request starts its wait, so it holds for later requests and not for the worker's
    // own waits.
    d->m_replyTimeoutMs = timeoutMs;
}

int CuteIPCInterface::replyTimeout() const
{
    Q_D(const CuteIPCInterface);
    return d->m_replyTimeoutMs;
}

bool CuteIPCInterface::remoteConnect(const char *signal, QObject *object, const char *method)
{
    Q_D(CuteIPCInterface);
    QString signalSignature;
    QString methodSignature;
    QChar methodCode;
    if (!d->prepareConnect(object, signal, method, &signalSignature, &methodSignature, &methodCode))
        return false;

    const QByteArray normalized = QMetaObject::normalizedSignature(methodSignature.toLatin1().constData());
    const QMetaObject *meta = object->metaObject();
    // The receiving method may itself be a signal, which then passes the remote one on.
    const int index = methodCode == QLatin1Char('2') ? meta->indexOfSignal(normalized.constData())
                                                    : meta->indexOfSlot(normalized.constData());
    if (index < 0) {
        d->failOnObject(QStringLiteral("Method (slot or signal) doesn't exist:") + methodSignature, object);
        return false;
    }
    // The server is asked for the first receiver of a signal; later ones share that registration.
    // Two widgets on "changed(int)" make one request and two local entries. The entry is added
    // after the server has agreed, so a refusal leaves none.
    if (!d->m_connections.contains(signalSignature) && !d->sendRemoteConnectRequest(signalSignature))
        return false;
    d->registerConnection(signalSignature, object, methodSignature);
    return true;
}

bool CuteIPCInterface::remoteConnect(QObject *localObject, const char *signal, const char *remoteMethod)
{
    Q_D(CuteIPCInterface);
    return d->relayLocalSignal(localObject, signal, remoteMethod, false);
}

bool CuteIPCInterface::remoteSlotConnect(QObject *localObject, const char *signal, const char *remoteSlot)
{
    Q_D(CuteIPCInterface);
    // The last argument makes the server look for a slot.
    return d->relayLocalSignal(localObject, signal, remoteSlot, true);
}

bool CuteIPCInterface::disconnectSignal(const char *signal, QObject *object, const char *method)
{
    Q_D(CuteIPCInterface);
    QString remoteSignal;
    QString methodSignature;
    if (!d->prepareDisconnect(object, signal, method, &remoteSignal, &methodSignature))
        return false;
    // Removes the entries for exactly this receiver and method; other receivers of the signal
    // stay.
    d->m_connections.remove(remoteSignal, qMakePair(object, methodSignature));
    // The server is told once no receiver is left. Its answer doesn't change the result: true
    // means that the arguments were valid and no such local entry remains.
    if (!d->m_connections.contains(remoteSignal))
        d->sendRemoteDisconnectRequest(remoteSignal);
    return true;
}

bool CuteIPCInterface::disconnectRemoteMethod(QObject *localObject, const char *signal, const char *remoteMethod)
{
    Q_D(CuteIPCInterface);
    QString signalSignature;
    QString remoteSignature;
    if (!d->prepareDisconnect(localObject, signal, remoteMethod, &signalSignature, &remoteSignature))
        return false;
    const QPair<QObject *, QString> key(localObject, signalSignature);
    // Entries with equal keys lie next to each other, so the walk stops at the first other key.
    // Without that test it would run on into the handlers of other objects.
    for (auto it = d->m_localSignalHandlers.find(key); it != d->m_localSignalHandlers.end() && it.key() == key;) {
        if (it.value()->signature() == remoteSignature) {
            // Deleting the handler also ends its Qt connections, so emissions are no longer
            // captured. The server is not contacted.
            delete it.value();
            it = d->m_localSignalHandlers.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool CuteIPCInterface::disconnectSlot(QObject *localObject, const char *signal, const char *remoteSlot)
{
    // Takes nothing but strings made by SLOT(), then leaves the remaining checks to
    // disconnectRemoteMethod().
    if (!remoteSlot || remoteSlot[0] != '1')
        return false;
    return disconnectRemoteMethod(localObject, signal, remoteSlot);
}

#include "moc_CuteIPCInterface.cpp"
