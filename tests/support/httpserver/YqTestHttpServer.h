#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <QWaitCondition>

#include <functional>
#include <memory>

class QThread;

/// A small HTTP/1.1 server for tests, on 127.0.0.1 with a port chosen at run time. It runs on
/// its own thread, records every request and answers with replies scripted per path.
class YqTestHttpServer
{
public:
    struct Part
    {
        QMap<QByteArray, QByteArray> headers;   ///< names in lower case
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        QByteArray body;
    };

    struct RecordedRequest
    {
        QByteArray method;
        QString path;
        QString query;                          ///< the raw query, without "?"
        QMap<QByteArray, QByteArray> headers;   ///< names in lower case
        QByteArray body;
        QList<Part> parts;                      ///< multipart/form-data parts, in order

        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
        QString queryItem(const QString& key) const
        {
            return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
        }
        const Part* part(const QByteArray& name) const;
    };

    enum class Mode {
        Normal,             ///< the whole reply
        NeverAnswer,        ///< keep the connection open, say nothing
        Truncate,           ///< announce the whole body, send half of it, close
        CloseWithoutReply,  ///< close the connection at once
        Stall,              ///< announce the whole body, send half of it, then say nothing more
        NoLength            ///< the whole body without Content-Length, ended by closing
    };

    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;   ///< a Content-Length here replaces the body's
        QByteArray body;
        int delayMs = 0;
        Mode mode = Mode::Normal;

        static Reply json(const QByteArray& body, int status = 200);
        /// {"code":code,"message":message,"status":0,"data":data}; `code` and `data` are JSON texts.
        static Reply envelope(const QByteArray& code, const QByteArray& message, const QByteArray& data);
        static Reply text(const QByteArray& body, int status = 200);
        static Reply typed(const QByteArray& contentType, const QByteArray& body, int status = 200);
        /// The same reply, sent `ms` milliseconds after the request arrived.
        Reply delayed(int ms) const;
    };

    using Handler = std::function<Reply(const RecordedRequest&)>;

    /// Serves `data` as a file that answers byte ranges ("Range: bytes=a-" or "bytes=a-b"):
    /// 206 with Content-Range for a range, 200 for the whole, 416 for a range past the end.
    static Reply byteRange(const QByteArray& data, const QByteArray& contentType, const RecordedRequest& request);
    static Handler byteRangeHandler(const QByteArray& data, const QByteArray& contentType);

    YqTestHttpServer();
    ~YqTestHttpServer();

    bool start();
    void stop();
    quint16 port() const;
    /// "http://127.0.0.1:<port>" + path.
    QString url(const QString& path) const;

    void setReply(const QString& path, const Reply& reply);
    /// Replies in turn for the next requests to `path`; the last one repeats.
    void setReplies(const QString& path, const QList<Reply>& replies);
    /// Builds the reply from the request; runs on the server's thread.
    void setHandler(const QString& path, Handler handler);
    /// For paths without a script (at start: 404 with an empty body).
    void setDefaultReply(const Reply& reply);

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString& path) const;
    int requestCount() const;
    RecordedRequest lastRequest() const;
    /// Waits until at least `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMs) const;
    /// Number of connections accepted so far.
    int connectionCount() const;
    void clearRequests();

    static QList<Part> parseMultipart(const QByteArray& contentType, const QByteArray& body);

private:
    friend class YqTestHttpServerWorker;
    Reply replyFor(const RecordedRequest& request);
    void record(const RecordedRequest& request);
    void countConnection();

    struct Script
    {
        QList<Reply> replies;
        Handler handler;
    };

    mutable QMutex m_mutex;
    mutable QWaitCondition m_arrived;
    QMap<QString, Script> m_scripts;
    Reply m_defaultReply;
    QList<RecordedRequest> m_requests;
    int m_connections = 0;
    quint16 m_port = 0;
    QThread* m_thread = nullptr;
    class YqTestHttpServerWorker* m_worker = nullptr;
};
