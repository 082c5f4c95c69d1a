/*
 * Serves scripted HTTP replies on a loopback port from a thread of its own and keeps each parsed
 * request for the test to inspect. start() moves a worker to that thread; it buffers socket bytes,
 * cuts out complete requests, records them, asks the owner for a reply and writes it. Scripts,
 * default reply, recorded requests and connection count are shared by both threads under m_mutex.
 * The worker calls back into the owner, so stop() has to end it before the owner goes; the
 * destructor sees to that.
 */
#include "YqTestHttpServer.h"

#include "YqTestHttpServerWorker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Reads one parameter of a value such as `form-data; name="file"`. Items without '=' are skipped
// and item names are lower-cased before the comparison, so `name` has to be passed in lower case.
// One surrounding pair of quotes is stripped; a missing parameter gives an empty array.
QByteArray headerParameter(const QByteArray& value, const QByteArray& name)
{
    for (QByteArray item : value.split(';')) {
        item = item.trimmed();
        const int eq = item.indexOf('=');
        if (eq < 0 || item.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray v = item.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return QByteArray();
}

} // namespace

// ---- replies ---------------------------------------------------------------------------------

YqTestHttpServer::Reply YqTestHttpServer::Reply::typed(const QByteArray& type, const QByteArray& body, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), type));
    reply.body = body;
    return reply;
}

YqTestHttpServer::Reply YqTestHttpServer::Reply::json(const QByteArray& body, int status)
{
    return typed("application/json; charset=utf-8", body, status);
}

YqTestHttpServer::Reply YqTestHttpServer::Reply::delayed(int ms) const
{
    // Works on a copy, so a shared reply stays undelayed and the call can be chained onto json()
    // or text().
    Reply copy = *this;
    copy.delayMs = ms;
    return copy;
}

YqTestHttpServer::Reply YqTestHttpServer::Reply::envelope(const QByteArray& code, const QByteArray& message,
                                                          const QByteArray& data)
{
    // `code` and `data` go in as raw JSON ("0", "null", "{...}"), while `message` is put between
    // quotes without escaping, so it has to be valid JSON string content already.
    return json("{\"code\":" + code + ",\"message\":\"" + message + "\",\"status\":0,\"data\":" + data + "}");
}

YqTestHttpServer::Reply YqTestHttpServer::Reply::text(const QByteArray& body, int status)
{
    return typed("text/plain", body, status);
}

const YqTestHttpServer::Part* YqTestHttpServer::RecordedRequest::part(const QByteArray& name) const
{
    // The first part wins when names repeat. The pointer leads into this request's own list and
    // must not outlive it.
    for (const Part& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

// ---- worker (server thread) ------------------------------------------------------------------

YqTestHttpServerWorker::YqTestHttpServerWorker(YqTestHttpServer* owner) : m_owner(owner) {}

bool YqTestHttpServerWorker::listen()
{
    // Created here rather than in the constructor because start() runs this on the server thread,
    // where the sockets must live. Port 0 lets the system pick a free one, which port() then
    // reports.
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &YqTestHttpServerWorker::onNewConnection);
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 YqTestHttpServerWorker::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void YqTestHttpServerWorker::shutdown()
{
    // No new connections first, then the open ones are dropped without waiting for unsent data.
    if (m_server)
        m_server->close();
    const auto sockets = findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : sockets)
        socket->abort();
}

void YqTestHttpServerWorker::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_owner->countConnection();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { process(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is already half destroyed when this runs, so its address serves only as the
        // key to drop.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.remove(socket); });
    }
}

void YqTestHttpServerWorker::process(QTcpSocket* socket)
{
    Connection& c = m_connections[socket];
    c.buffer += socket->readAll();
    {
        // Acknowledge at once: Qt sends a POST's head and body in two segments, and a delayed
        // acknowledgement would hold every POST up by some 40 ms.
        int one = 1;
        ::setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof(one));
    }
    // While a reply is outstanding, new bytes are only buffered, so requests sent back to back are
    // answered one at a time and in order.
    while (!c.busy) {
        YqTestHttpServer::RecordedRequest request;
        bool keepAlive = true;
        if (!takeRequest(c.buffer, request, keepAlive))
            return;
        // Recorded before any delay, so waitForRequests() also sees requests whose reply is late
        // or never comes. The reply is chosen now as well: a script changed during the delay does
        // not affect it.
        m_owner->record(request);
        const YqTestHttpServer::Reply reply = m_owner->replyFor(request);
        c.busy = true;
        // The client may hang up during the delay and the socket be deleted; the guard then turns
        // null and the reply is dropped.
        QPointer<QTcpSocket> guard(socket);
        auto send = [this, guard, reply, keepAlive] {
            if (!guard)
                return;
            // On false the connection stays busy for good, so nothing more is parsed from it.
            if (!writeReply(guard, reply, keepAlive))
                return;
            // Bytes that came in meanwhile trigger no further readyRead, so a buffered next
            // request has to be started from here.
            m_connections[guard].busy = false;
            if (!m_connections[guard].buffer.isEmpty())
                process(guard);
        };
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, this, send);
        else
            send();
        return;
    }
}

bool YqTestHttpServerWorker::takeRequest(QByteArray& buffer, YqTestHttpServer::RecordedRequest& request,
                                         bool& keepAlive)
{
    // Until a request is complete this returns false and leaves the buffer whole, so the next call
    // parses again from the start. `request` may be partly filled by then, which is why process()
    // passes a fresh one each round.
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // value() yields an empty array for a missing field, so a short request line gives an empty
    // method or path instead of an out-of-range access.
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    const QByteArray target = start.value(1);
    const int q = target.indexOf('?');
    // The path is kept as sent, without percent-decoding and without the query; scripts are looked
    // up by exactly this text.
    request.path = QString::fromUtf8(q < 0 ? target : target.left(q));
    request.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // Names are stored in lower case, so lookups use "content-length" and the like. Repeated
        // headers are joined with ", " in order of arrival.
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.insert(name, request.headers.contains(name)
                                         ? request.headers.value(name) + ", " + value
                                         : value);
    }
    int consumed = headerEnd + 4;
    if (request.header("transfer-encoding").toLower().contains("chunked")) {
        QByteArray body;
        int at = consumed;
        // Chunk sizes are hexadecimal, and anything after ';' is ignored. For
        // "5\r\nhello\r\n0\r\n\r\n", counted from the body's start: the size line moves `at` to 3,
        // the data and its line end to 10, the zero size line to 13 and the closing blank line to
        // 15, which ends the request.
        for (;;) {
            const int lineEnd = buffer.indexOf("\r\n", at);
            if (lineEnd < 0)
                return false;
            bool ok = false;
            const int size = buffer.mid(at, lineEnd - at).split(';').value(0).trimmed().toInt(&ok, 16);
            if (!ok)
                return false;
            at = lineEnd + 2;
            if (size == 0) {
                const int trailerEnd = buffer.indexOf("\r\n", at);
                if (trailerEnd < 0)
                    return false;
                at = trailerEnd + 2;
                break;
            }
            if (buffer.size() < at + size + 2)
                return false;
            body += buffer.mid(at, size);
            at += size + 2;
        }
        request.body = body;
        consumed = at;
    } else {
        // Without the header this is 0, so a plain GET is complete as soon as its head is.
        const int length = request.header("content-length").toInt();
        if (buffer.size() < consumed + length)
            return false;
        request.body = buffer.mid(consumed, length);
        consumed += length;
    }
    // The only place that shortens the buffer; what remains belongs to the next request.
    buffer.remove(0, consumed);
    const QByteArray contentType = request.header("content-type");
    if (contentType.toLower().startsWith("multipart/"))
        request.parts = YqTestHttpServer::parseMultipart(contentType, request.body);
    keepAlive = request.header("connection").toLower() != "close";
    return true;
}

bool YqTestHttpServerWorker::writeReply(QTcpSocket* socket, const YqTestHttpServer::Reply& reply,
                                        bool keepAlive)
{
    // The result tells process() whether the connection may take another request. Here the socket
    // stays open and silent, so the client has to run into its own timeout.
    if (reply.mode == YqTestHttpServer::Mode::NeverAnswer)
        return false;
    if (reply.mode == YqTestHttpServer::Mode::CloseWithoutReply) {
        socket->abort();
        return false;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    bool hasType = false;
    bool hasLength = false;
    // Scripted headers go out as given, and defaults are added only for those missing. A scripted
    // Content-Length can therefore differ from the real body size.
    for (const auto& header : reply.headers) {
        head += header.first + ": " + header.second + "\r\n";
        hasType = hasType || header.first.toLower() == "content-type";
        hasLength = hasLength || header.first.toLower() == "content-length";
    }
    if (!hasType)
        head += "Content-Type: application/octet-stream\r\n";
    const bool unsized = reply.mode == YqTestHttpServer::Mode::NoLength;
    if (!hasLength && !unsized)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    const bool truncate = reply.mode == YqTestHttpServer::Mode::Truncate;
    const bool stall = reply.mode == YqTestHttpServer::Mode::Stall;
    // With no length announced, only closing the connection tells the client where the body ends.
    keepAlive = keepAlive && !unsized;
    head += (keepAlive && !truncate && !stall) ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    // The head still announces the full length: a 10-byte body says 10 but sends 5. Truncate then
    // closes, while Stall keeps the socket open so the client goes on waiting for the rest.
    if (truncate || stall) {
        socket->write(head + reply.body.left(reply.body.size() / 2));
        socket->flush();
        if (truncate)
            socket->disconnectFromHost();
        return false;
    }
    socket->write(head + reply.body);
    if (!keepAlive) {
        // Closes only after the pending bytes are written; abort() here could lose the reply.
        socket->disconnectFromHost();
        return false;
    }
    return true;
}

// ---- server (test thread) --------------------------------------------------------------------

YqTestHttpServer::Reply YqTestHttpServer::byteRange(const QByteArray& data, const QByteArray& contentType,
                                                    const RecordedRequest& request)
{
    Reply reply = Reply::typed(contentType, QByteArray());
    reply.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const QByteArray range = request.header("range").trimmed();
    const qint64 total = data.size();
    if (!range.startsWith("bytes=")) {
        reply.body = data;
        return reply;
    }
    // With 10 bytes of data, "bytes=2-5" gives first 2 and last 5, so 4 bytes and "bytes 2-5/10".
    // "bytes=7-" has no last number, so last becomes 9 and 3 bytes follow.
    const QList<QByteArray> bounds = range.mid(6).split('-');
    bool okFirst = false;
    qint64 first = bounds.value(0).toLongLong(&okFirst);
    bool okLast = false;
    qint64 last = bounds.value(1).toLongLong(&okLast);
    // A start at or past the end has nothing to send; for empty data that covers every start.
    if (!okFirst || first >= total) {
        reply.status = 416;
        reply.headers.append(qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(total)));
        return reply;
    }
    if (!okLast || last >= total)
        last = total - 1;
    reply.status = 206;
    reply.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + '-'
                                                                    + QByteArray::number(last) + '/'
                                                                    + QByteArray::number(total)));
    reply.body = data.mid(first, last - first + 1);
    return reply;
}

YqTestHttpServer::Handler YqTestHttpServer::byteRangeHandler(const QByteArray& data, const QByteArray& contentType)
{
    // Data and type are captured by value, so the handler does not depend on the caller's
    // variables.
    return [data, contentType](const RecordedRequest& request) { return byteRange(data, contentType, request); };
}

YqTestHttpServer::YqTestHttpServer()
{
    // Paths without a script answer 404 until setDefaultReply() changes it.
    m_defaultReply.status = 404;
}

YqTestHttpServer::~YqTestHttpServer()
{
    stop();
}

bool YqTestHttpServer::start()
{
    if (m_thread)
        return true;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("YqTestHttpServer"));
    // Created without a QObject parent, since an object with a parent cannot be moved to another
    // thread.
    m_worker = new YqTestHttpServerWorker(this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    bool listening = false;
    // The blocking call keeps `listening` alive for the lambda and makes sure m_port is set before
    // start() returns. Called from the server thread itself, it would deadlock.
    QMetaObject::invokeMethod(m_worker, [this, &listening] {
        listening = m_worker->listen();
        m_port = m_worker->port();
    }, Qt::BlockingQueuedConnection);
    // Tears the idle thread down again, so a later start() can make a new attempt.
    if (!listening)
        stop();
    return listening;
}

void YqTestHttpServer::stop()
{
    if (!m_thread)
        return;
    YqTestHttpServerWorker* worker = m_worker;
    // The worker is deleted on its own thread because its sockets and timers live there; this also
    // cancels delayed replies. Only after that is the event loop told to quit, as it has to run
    // this call first. Scripts and recorded requests survive a stop.
    QMetaObject::invokeMethod(worker, [worker] {
        worker->shutdown();
        delete worker;
    }, Qt::BlockingQueuedConnection);
    m_worker = nullptr;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_port = 0;
}

quint16 YqTestHttpServer::port() const
{
    return m_port;
}

QString YqTestHttpServer::url(const QString& path) const
{
    // `path` is appended as it is, so it needs its leading '/'.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void YqTestHttpServer::setReply(const QString& path, const Reply& reply)
{
    setReplies(path, {reply});
}

void YqTestHttpServer::setReplies(const QString& path, const QList<Reply>& replies)
{
    QMutexLocker lock(&m_mutex);
    // Replaces whatever the path had, including a handler and replies not yet used.
    m_scripts[path] = Script{replies, {}};
}

void YqTestHttpServer::setHandler(const QString& path, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_scripts[path] = Script{{}, std::move(handler)};
}

void YqTestHttpServer::setDefaultReply(const Reply& reply)
{
    QMutexLocker lock(&m_mutex);
    m_defaultReply = reply;
}

YqTestHttpServer::Reply YqTestHttpServer::replyFor(const RecordedRequest& request)
{
    Handler handler;
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_scripts.find(request.path);
        if (it == m_scripts.end())
            return m_defaultReply;
        if (!it->handler) {
            if (it->replies.isEmpty())
                return m_defaultReply;
            // Replies are used up in order and the last one repeats: {503, 200} answers 503, 200,
            // 200 and so on.
            return it->replies.size() > 1 ? it->replies.takeFirst() : it->replies.first();
        }
        handler = it->handler;
    }
    // Called without the lock, so a handler may itself use setReply() or requests(), which take
    // the same mutex. It runs on the server thread and holds up all other connections until it
    // returns.
    return handler(request);
}

void YqTestHttpServer::record(const RecordedRequest& request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
    m_arrived.wakeAll();
}

void YqTestHttpServer::countConnection()
{
    QMutexLocker lock(&m_mutex);
    // Counts accepted connections, not requests, so a test can tell whether a client reused one.
    // clearRequests() does not reset it.
    ++m_connections;
}

QList<YqTestHttpServer::RecordedRequest> YqTestHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<YqTestHttpServer::RecordedRequest> YqTestHttpServer::requests(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    QList<RecordedRequest> matching;
    for (const RecordedRequest& r : m_requests)
        if (r.path == path)
            matching.append(r);
    return matching;
}

int YqTestHttpServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.size();
}

YqTestHttpServer::RecordedRequest YqTestHttpServer::lastRequest() const
{
    QMutexLocker lock(&m_mutex);
    // With nothing recorded the result is a default-constructed request, not an error.
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.last();
}

bool YqTestHttpServer::waitForRequests(int count, int timeoutMs) const
{
    // The caller's event loop keeps running: its requests may not have left yet.
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Runs before the lock is taken, because slots called from here may use this server and
        // would block on the mutex.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QMutexLocker lock(&m_mutex);
        // Counts requests on all paths since the last clearRequests(). Tested before the deadline,
        // so even a timeout of 0 gets one look.
        if (m_requests.size() >= count)
            return true;
        if (deadline.hasExpired())
            return false;
        // Waiting releases the mutex so record() can add a request and wake this thread; the 5 ms
        // cap returns to the event loop even if none comes.
        m_arrived.wait(&m_mutex, 5);
    }
}

int YqTestHttpServer::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

void YqTestHttpServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

QList<YqTestHttpServer::Part> YqTestHttpServer::parseMultipart(const QByteArray& contentType,
                                                               const QByteArray& body)
{
    QList<Part> parts;
    // Without a boundary the body cannot be split, and the list stays empty.
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    int at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        // The delimiter followed by "--" closes the whole body; whatever comes after it is
        // ignored.
        if (body.mid(at, 2) == "--")
            break;
        if (body.mid(at, 2) == "\r\n")
            at += 2;
        // The line end before a delimiter belongs to the delimiter, so it is left out of the
        // part's body. A part with no delimiter after it is dropped.
        const int next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(at, next - at);
        const int headEnd = chunk.indexOf("\r\n\r\n");
        Part part;
        const QByteArray head = headEnd < 0 ? QByteArray() : chunk.left(headEnd);
        // A chunk without a blank line has no head: all of it becomes the body, and name and type
        // stay empty.
        part.body = headEnd < 0 ? chunk : chunk.mid(headEnd + 4);
        for (const QByteArray& rawLine : head.split('\n')) {
            const QByteArray line = rawLine.trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            part.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const QByteArray disposition = part.headers.value("content-disposition");
        part.name = headerParameter(disposition, "name");
        part.fileName = headerParameter(disposition, "filename");
        part.contentType = part.headers.value("content-type");
        parts.append(part);
        // Skips just the line end, leaving `at` on the delimiter as the top of the loop expects.
        at = next + 2;
    }
    return parts;
}
