#pragma once

#include "YqTestHttpServer.h"

#include <QHash>
#include <QObject>

class QTcpServer;
class QTcpSocket;

// Lives on the server's thread; owns the listening socket and the connections.
class YqTestHttpServerWorker : public QObject
{
    Q_OBJECT
public:
    explicit YqTestHttpServerWorker(YqTestHttpServer* owner);

    bool listen();
    quint16 port() const;
    void shutdown();

private:
    struct Connection
    {
        QByteArray buffer;
        bool busy = false;   // a reply is pending (delayed or never sent)
    };

    void onNewConnection();
    void process(QTcpSocket* socket);
    static bool takeRequest(QByteArray& buffer, YqTestHttpServer::RecordedRequest& request, bool& keepAlive);
    static bool writeReply(QTcpSocket* socket, const YqTestHttpServer::Reply& reply, bool keepAlive);

    YqTestHttpServer* m_owner;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, Connection> m_connections;
};
