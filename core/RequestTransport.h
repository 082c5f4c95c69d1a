#pragma once

#include "Request.h"
#include "yqyavcore_global.h"

#include <QMap>
#include <QObject>

#include <memory>

class QNetworkAccessManager;

namespace YqYavCore {

class RequestQueue;

/// Sends REST requests through one or two request queues and hands each reply to the
/// receiver's slot taking (const Request&, const Response&). Single-threaded: the transport,
/// its queues, tasks and replies live in the thread that made it.
class YQYAVCORE_EXPORT RequestTransport : public QObject
{
    Q_OBJECT
public:
    RequestTransport(int concurrency, QObject* parent);
    ~RequestTransport() override;

    /// `slot` is in the SLOT() form, for example SLOT(onDone(const Request&, const Response&)).
    void sendRequest(const Request& request, int timeoutMs, QObject* receiver, const char* slot,
                     int retries);
    void internalSendRequest(RequestQueue* queue, const Request& request, int timeoutMs,
                             QObject* receiver, const char* slot, int retries);
    bool cancelRequest(int seq);
    void cancelRequests();
    int getNextSeq();

    RequestQueue* idleQueue() const;
    QNetworkAccessManager* networkAccessManager() const;
    const QMap<QString, QString>& headers() const;
    void setRequestHeaders(const QMap<QString, QString>& headers);

    RequestQueue* firstQueue() const;
    RequestQueue* secondQueue() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace YqYavCore
