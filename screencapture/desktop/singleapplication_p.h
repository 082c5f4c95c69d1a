#pragma once

#include "singleapplication.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class YqPrivateSharedMemory;

// The instance block, 16 bytes in shared memory, touched only under its lock (or, from a signal
// handler, by plain stores without the lock).
struct InstancesInfo
{
    bool primary;
    quint32 secondary;
    qint64 primaryPid;
};
static_assert(sizeof(InstancesInfo) == 16, "the instance block is 16 bytes");

// All members live on the GUI thread; the signal handler reads only the static copies it was given.
class SingleApplicationPrivate : public QObject
{
    Q_OBJECT
public:
    enum ConnectionType : quint8 { InvalidConnection = 0, NewInstance = 1, SecondaryInstance = 2, Reconnect = 3 };

    explicit SingleApplicationPrivate(SingleApplication* q);
    ~SingleApplicationPrivate() override;

    void genBlockServerName(int timeout);
    // The instance block's key and the socket's path: both carry the user's id, and the socket
    // lives in a folder only this user can create names in (empty when there is none).
    static QString blockKeyFor(const QString& serverName);
    static QString socketPathFor(const QString& serverName);
    void startPrimary(bool resetMemory);
    void startSecondary();
    void connectToPrimary(int timeout, ConnectionType connectionType);
    // Whether a primary of this user listens on the socket (asked when the block can't be used).
    bool primaryAnswers(int timeout) const;
    void crashHandler();
    qint64 primaryPid() const;

    // The greeting bytes for a connection of the given type; the checksum covers all bytes before it.
    static QByteArray greeting(const QString& serverName, ConnectionType type, quint32 instanceNumber);
    // Length of a complete greeting at the start of the data, 0 while more is needed, -1 when it is
    // malformed or not for this server.
    static int parseGreeting(const QByteArray& data, const QString& serverName, ConnectionType& type,
                             quint32& instanceNumber);

    SingleApplication* q_ptr;
    // Null when the block can't be used (another user's): the process then runs as primary alone.
    YqPrivateSharedMemory* memory = nullptr;
    QLocalSocket* socket = nullptr;
    QLocalServer* server = nullptr;
    quint32 instanceNumber = 0;
    QString blockServerName;
    QString socketPath;
    SingleApplication::Options options;

public slots:
    void slotConnectionEstablished();
    void slotDataAvailable(QLocalSocket* dataSocket, quint32 instanceId);
    void slotClientConnectionClosed(QLocalSocket* closedSocket, quint32 instanceId);
};
