/*
 * Decides at start-up whether this process is the primary, a secondary, or only reports to the
 * running primary and exits. The constructor derives one name from the application's data, uses it
 * for a shared memory block and a local socket, and reads the block under its lock to choose the
 * role. The primary listens on the socket; others connect, send a greeting and then raw message
 * bytes, which come out as instanceStarted() and receivedMessage(). The signal handler and the
 * destructor both clear the primary's entry, so that a later start can take over.
 */
#include "singleapplication.h"
#include "singleapplication_p.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>

#include "YqLocalIpc.h"
#include "YqPrivateSharedMemory.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Both sides have to write and read the greeting in the same stream format, so the version is
// pinned.
constexpr int greetingStreamVersion = QDataStream::Qt_5_6; // version 15
constexpr int acceptWaitMs = 100;
// A greeting's name is the 44-character server name; anything much longer is not ours.
constexpr quint32 maxGreetingName = 256;
// Characters of the server name in the socket's file name: short enough for a socket path in a
// deep runtime folder, still unique.
constexpr int socketNameLength = 22;

// What the signal handler may touch: the mapped block and the socket path, set before the handler is
// installed and only read from signal context.
InstancesInfo* volatile g_block = nullptr;
// Secondaries map the same block, so this flag keeps their handler from clearing the primary's
// entry.
volatile sig_atomic_t g_isPrimary = 0;
char g_socketPath[512] = {0};

extern "C" void terminationHandler(int signum)
{
    // Plain stores and unlink only: the lock may be held by the code this signal interrupted.
    if (g_isPrimary && g_block) {
        g_block->primary = false;
        g_block->primaryPid = -1;
        if (g_socketPath[0])
            ::unlink(g_socketPath);
    }
    ::_exit(128 + signum);
}

} // namespace

SingleApplicationPrivate::SingleApplicationPrivate(SingleApplication* q) : QObject(nullptr), q_ptr(q) {}

SingleApplicationPrivate::~SingleApplicationPrivate()
{
    if (socket) {
        socket->close();
        delete socket;
        socket = nullptr;
    }
    // The lock spans closing the server and clearing the entry, so a starting process that reads
    // the block under the lock sees both done or neither. Without the lock the block is not
    // touched.
    const bool locked = memory && memory->lock();
    auto* inst = locked ? static_cast<InstancesInfo*>(memory->data()) : nullptr;
    if (server) {
        g_isPrimary = 0;
        server->close();
        delete server;
        server = nullptr;
        if (inst) {
            inst->primary = false;
            inst->primaryPid = -1;
        }
    }
    if (locked)
        memory->unlock();
    // The handler must not see a pointer into memory that is about to be deleted.
    g_block = nullptr;
    delete memory;
    memory = nullptr;
}

// Processes that compute the same name share one primary. The Exclude options leave out version or
// path, so that different versions or copies still meet; User adds the account. The values are
// read here, during construction, so an application name set later has no effect.
void SingleApplicationPrivate::genBlockServerName(int timeout)
{
    QCryptographicHash appData(QCryptographicHash::Sha256);
    appData.addData("SingleApplication", 17);
    appData.addData(QCoreApplication::applicationName().toUtf8());
    appData.addData(QCoreApplication::organizationName().toUtf8());
    appData.addData(QCoreApplication::organizationDomain().toUtf8());
    if (!options.testFlag(SingleApplication::ExcludeAppVersion))
        appData.addData(QCoreApplication::applicationVersion().toUtf8());
    if (!options.testFlag(SingleApplication::ExcludeAppPath))
        appData.addData(QCoreApplication::applicationFilePath().toUtf8());
    if (options.testFlag(SingleApplication::User)) {
        QProcess process;
        process.start(QStringLiteral("whoami"), QStringList());
        if (process.waitForFinished(timeout) && process.exitCode() == 0) {
            appData.addData(process.readLine());
        } else {
            appData.addData(
                QDir(QStandardPaths::standardLocations(QStandardPaths::HomeLocation).value(0)).absolutePath().toUtf8());
        }
    }
    // 32 hash bytes give 44 base64 characters. The slash is replaced because the name becomes part
    // of a file name.
    blockServerName = QString::fromLatin1(appData.result().toBase64().replace('/', '_'));
}

QString SingleApplicationPrivate::blockKeyFor(const QString& serverName)
{
    return serverName + QStringLiteral("-%1").arg(YqLocalIpc::ownUid());
}

// Empty when there is no private folder; the primary then runs without listening, and connecting
// does nothing.
QString SingleApplicationPrivate::socketPathFor(const QString& serverName)
{
    QString error;
    const QString dir = YqLocalIpc::privateRuntimeDir(&error);
    if (dir.isEmpty()) {
        qWarning() << "single instance: no folder of this user for the socket:" << error;
        return QString();
    }
    return dir + QLatin1Char('/') + serverName.left(socketNameLength) + QStringLiteral("-%1").arg(YqLocalIpc::ownUid());
}

// Installed in primaries and secondaries alike. The block pointer is set first, because a signal
// may arrive as soon as the first handler is in place.
void SingleApplicationPrivate::crashHandler()
{
    g_block = memory ? static_cast<InstancesInfo*>(memory->data()) : nullptr;
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = terminationHandler;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGSYS, SIGPIPE, SIGALRM,
                    SIGTERM, SIGXCPU, SIGXFSZ})
        ::sigaction(sig, &action, nullptr);
}

void SingleApplicationPrivate::startSecondary() { crashHandler(); }

// resetMemory is false when a primary ended but the block lived on. The secondary count is then
// kept, so that numbers are not given twice: with secondaries 1 and 2 started, the next is 3.
void SingleApplicationPrivate::startPrimary(bool resetMemory)
{
    crashHandler();
    server = new QLocalServer();
    // This user only, whatever the mode: other users must not reach the primary.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!socketPath.isEmpty()) {
        // The folder is this user's: a name left there is a stale socket of ours.
        QLocalServer::removeServer(socketPath);
        if (!server->listen(socketPath))
            qWarning() << "single instance: can't listen on" << socketPath << server->errorString();
    }
    const QByteArray path = QFile::encodeName(server->fullServerName());
    // A path that does not fit is not stored; the handler then finds an empty string and unlinks
    // nothing.
    if (path.size() < int(sizeof(g_socketPath))) {
        std::memcpy(g_socketPath, path.constData(), size_t(path.size()));
        g_socketPath[path.size()] = '\0';
    }
    QObject::connect(server, &QLocalServer::newConnection, this,
                     &SingleApplicationPrivate::slotConnectionEstablished);

    if (memory && memory->lock()) {
        auto* inst = static_cast<InstancesInfo*>(memory->data());
        if (resetMemory)
            inst->secondary = 0;
        inst->primary = true;
        inst->primaryPid = QCoreApplication::applicationPid();
        memory->unlock();
    }
    // Set last, when block and path are ready: from here on the handler may use them.
    g_isPrimary = 1;
    instanceNumber = 0;
}

// Layout for a 44-character name: 4 bytes of length, 44 of name, 1 of type, 4 of number, then a
// 2-byte checksum over those 53, which makes 55 in all.
QByteArray SingleApplicationPrivate::greeting(const QString& serverName, ConnectionType type, quint32 number)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(greetingStreamVersion);
    out << serverName.toLatin1();
    out << quint8(type);
    out << quint32(number);
    out << quint16(qChecksum(bytes.constData(), uint(bytes.length())));
    return bytes;
}

// Returns 0 while bytes are missing, -1 for a greeting that is refused, else its length, so that
// the caller knows where the first message starts. The number is filled only on success; until
// then type is InvalidConnection.
int SingleApplicationPrivate::parseGreeting(const QByteArray& data, const QString& serverName,
                                            ConnectionType& type, quint32& number)
{
    type = InvalidConnection;
    if (data.size() < 4)
        return 0;
    QDataStream in(data);
    in.setVersion(greetingStreamVersion);
    quint32 nameLength = 0;
    in >> nameLength;
    // Checked before the sums below, which stay small that way; 0xffffffff is how QDataStream
    // marks a null byte array.
    if (nameLength == 0xffffffffu || nameLength > maxGreetingName)
        return -1;
    const int bodyLength = 4 + int(nameLength) + 1 + 4;
    const int total = bodyLength + 2;
    if (data.size() < total)
        return 0;
    const QByteArray name = data.mid(4, int(nameLength));
    QDataStream rest(data.mid(4 + int(nameLength), 7));
    rest.setVersion(greetingStreamVersion);
    quint8 rawType = 0;
    quint32 rawNumber = 0;
    quint16 checksum = 0;
    rest >> rawType >> rawNumber >> checksum;
    if (rest.status() != QDataStream::Ok)
        return -1;
    if (name != serverName.toLatin1())
        return -1;
    if (checksum != qChecksum(data.constData(), uint(bodyLength)))
        return -1;
    if (rawType < NewInstance || rawType > Reconnect)
        return -1;
    type = ConnectionType(rawType);
    number = rawNumber;
    return total;
}

void SingleApplicationPrivate::connectToPrimary(int timeout, ConnectionType connectionType)
{
    // Created before the early returns, as sendMessage() writes to the socket afterwards in any
    // case.
    if (!socket)
        socket = new QLocalSocket();
    // An open connection has had its greeting; a second one would reach the primary as message
    // bytes.
    if (socket->state() == QLocalSocket::ConnectedState)
        return;
    if (socketPath.isEmpty())
        return;
    if (socket->state() == QLocalSocket::UnconnectedState || socket->state() == QLocalSocket::ClosingState)
        socket->connectToServer(socketPath);
    if (socket->state() == QLocalSocket::ConnectingState)
        socket->waitForConnected(timeout);
    if (socket->state() == QLocalSocket::ConnectedState && !YqLocalIpc::isOwnPeer(socket->socketDescriptor())) {
        qWarning() << "single instance: the primary's socket is another user's; nothing sent";
        socket->abort();
        return;
    }
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(greeting(blockServerName, connectionType, instanceNumber));
        // Pushed out here without the event loop, since a NewInstance caller exits right
        // afterwards.
        socket->flush();
        socket->waitForBytesWritten(timeout);
    }
}

// The probe sends no greeting, so the primary drops it without emitting anything.
bool SingleApplicationPrivate::primaryAnswers(int timeout) const
{
    if (socketPath.isEmpty())
        return false;
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    const bool answers = probe.waitForConnected(timeout) && YqLocalIpc::isOwnPeer(probe.socketDescriptor());
    probe.abort();
    return answers;
}

qint64 SingleApplicationPrivate::primaryPid() const
{
    if (!memory)
        return server ? QCoreApplication::applicationPid() : -1;
    if (!memory->lock())
        return -1;
    const qint64 pid = static_cast<const InstancesInfo*>(memory->constData())->primaryPid;
    memory->unlock();
    return pid;
}

void SingleApplicationPrivate::slotConnectionEstablished()
{
    QLocalSocket* nextConn = server->nextPendingConnection();
    if (!nextConn)
        return;
    if (!YqLocalIpc::isOwnPeer(nextConn->socketDescriptor())) {
        qWarning() << "single instance: refused a connection of another user";
        nextConn->abort();
        delete nextConn;
        return;
    }

    // The greeting is read by its length: whatever follows it is the first message.
    QByteArray data;
    ConnectionType type = InvalidConnection;
    quint32 number = 0;
    int used = 0;
    QElapsedTimer timer;
    timer.start();
    // A greeting may arrive in pieces. With 30 and then 30 bytes, the first parse gives 0, the
    // second 55, and the last 5 bytes are message. The remaining wait is recomputed each round, so
    // 100 ms bounds the whole loop.
    while (true) {
        data += nextConn->readAll();
        used = parseGreeting(data, blockServerName, type, number);
        if (used != 0)
            break;
        const qint64 left = acceptWaitMs - timer.elapsed();
        if (left <= 0 || !nextConn->waitForReadyRead(int(left))) {
            data += nextConn->readAll();
            used = parseGreeting(data, blockServerName, type, number);
            break;
        }
    }
    if (used <= 0 || type == InvalidConnection) {
        nextConn->close();
        delete nextConn;
        return;
    }

    nextConn->setParent(this);
    QObject::connect(nextConn, &QLocalSocket::aboutToClose, this,
                     [nextConn, number, this]() { slotClientConnectionClosed(nextConn, number); });
    QObject::connect(nextConn, &QLocalSocket::readyRead, this,
                     [nextConn, number, this]() { slotDataAvailable(nextConn, number); });

    if (type == NewInstance
        || (type == SecondaryInstance && options.testFlag(SingleApplication::SecondaryNotification)))
        emit q_ptr->instanceStarted();

    // No readyRead comes for bytes already taken, so they are delivered by hand, after
    // instanceStarted().
    const QByteArray pending = data.mid(used) + nextConn->readAll();
    if (!pending.isEmpty())
        emit q_ptr->receivedMessage(number, pending);
}

void SingleApplicationPrivate::slotDataAvailable(QLocalSocket* dataSocket, quint32 instanceId)
{
    // No framing follows the greeting: a signal carries the bytes present, not necessarily one
    // send.
    const QByteArray bytes = dataSocket->readAll();
    if (!bytes.isEmpty())
        emit q_ptr->receivedMessage(instanceId, bytes);
}

void SingleApplicationPrivate::slotClientConnectionClosed(QLocalSocket* closedSocket, quint32 instanceId)
{
    // The rest is delivered before the socket goes; deleteLater() is used because the socket's own
    // signal is still running.
    if (closedSocket->bytesAvailable() > 0)
        slotDataAvailable(closedSocket, instanceId);
    closedSocket->deleteLater();
}

SingleApplication::SingleApplication(int& argc, char* argv[], bool allowSecondary, Options options, int timeout)
    : QApplication(argc, argv), d_ptr(new SingleApplicationPrivate(this))
{
    SingleApplicationPrivate* d = d_ptr;
    d->options = options;
    d->genBlockServerName(timeout);

    d->socketPath = SingleApplicationPrivate::socketPathFor(d->blockServerName);
    const QString blockKey = SingleApplicationPrivate::blockKeyFor(d->blockServerName);

    d->memory = new YqPrivateSharedMemory(blockKey);
    // Drops a block left by a crashed process: the last one to detach removes it.
    if (d->memory->attach())
        d->memory->detach();

    if (d->memory->create(sizeof(InstancesInfo))) {
        std::memset(d->memory->data(), 0, sizeof(InstancesInfo));
        d->startPrimary(true);
        return;
    }
    bool usable = d->memory->error() != YqPrivateSharedMemory::NotOurs;
    if (usable && d->memory->attach()) {
        if (!d->memory->lock()) {
            usable = false;
        } else {
            auto* inst = static_cast<InstancesInfo*>(d->memory->data());
            if (!inst->primary) {
                // The block outlived its primary. The lock is let go first, as startPrimary()
                // takes it again.
                d->memory->unlock();
                d->startPrimary(false);
                return;
            }
            if (allowSecondary) {
                // Counted under the lock, so two secondaries starting together get different
                // numbers.
                inst->secondary += 1;
                d->instanceNumber = inst->secondary;
                d->startSecondary();
                d->memory->unlock();
                if (options.testFlag(SecondaryNotification))
                    d->connectToPrimary(timeout, SingleApplicationPrivate::SecondaryInstance);
                return;
            }
            d->memory->unlock();
        }
    }
    if (!usable || d->memory->error() == YqPrivateSharedMemory::NotOurs) {
        // Not an instance of ours: say so and run, rather than take it as one already running.
        qWarning() << "single instance: the instance block can't be used, running without it:"
                   << d->memory->errorString();
        delete d->memory;
        d->memory = nullptr;
        // The socket, in a folder of this user's, still tells whether a primary runs.
        if (!d->primaryAnswers(timeout)) {
            d->startPrimary(true);
            return;
        }
        if (allowSecondary) {
            d->startSecondary();
            if (options.testFlag(SecondaryNotification))
                d->connectToPrimary(timeout, SingleApplicationPrivate::SecondaryInstance);
            return;
        }
    }
    d->connectToPrimary(timeout, SingleApplicationPrivate::NewInstance);
    // exit() runs no destructor for an object still being constructed, so the private part is
    // deleted by hand.
    delete d_ptr;
    d_ptr = nullptr;
    ::exit(EXIT_SUCCESS);
}

SingleApplication::~SingleApplication()
{
    delete d_ptr;
}

// Having a server object marks the primary, even if listening failed.
bool SingleApplication::isPrimary() const { return d_ptr->server != nullptr; }
bool SingleApplication::isSecondary() const { return d_ptr->server == nullptr; }
quint32 SingleApplication::instanceId() const { return d_ptr->instanceNumber; }
qint64 SingleApplication::primaryPid() const { return d_ptr->primaryPid(); }

// The timeout applies to each wait, so with 1000 ms connecting, greeting and writing can take up
// to about 3000. The result says that flush() passed bytes on, not that the primary read them.
bool SingleApplication::sendMessage(const QByteArray& message, int timeout)
{
    if (isPrimary())
        return false;
    d_ptr->connectToPrimary(timeout, SingleApplicationPrivate::Reconnect);
    d_ptr->socket->write(message);
    const bool ok = d_ptr->socket->flush();
    d_ptr->socket->waitForBytesWritten(timeout);
    return ok;
}
