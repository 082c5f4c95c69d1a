/*
 * Spreads requests over one or two RequestQueues that share a concurrency limit. sendRequest()
 * picks the queue with fewer waiting tasks, and internalSendRequest() wraps the request in a
 * RequestTask and adds it there. Each queue has its own access manager, so cookies are not shared
 * between them.
 */
#include "RequestTransport.h"

#include "RequestQueue.h"
#include "RequestTask.h"

#include <QtGlobal>

namespace YqYavCore {

namespace {

// Process-wide; the transport is used from the main thread only.
int g_sequence = 0;

} // namespace

struct RequestTransport::Private
{
    QMap<QString, QString> headers;
    RequestQueue* first = nullptr;
    RequestQueue* second = nullptr;
};

RequestTransport::RequestTransport(int concurrency, QObject* parent)
    : QObject(parent), d(new Private)
{
    qRegisterMetaType<YqYavCore::Request>("YqYavCore::Request");
    qRegisterMetaType<YqYavCore::Response>("YqYavCore::Response");
    // A limit of 4 gives one queue of 4; 9 gives queues of 4 and 5; 20 is capped to 10 and gives 5
    // and 5; 0 or less still gives one queue of 1.
    const int n = qMin(concurrency, 10);
    const int k = n < 6 ? n : n / 2;
    const int firstLimit = qMax(1, k);
    d->first = new RequestQueue(firstLimit, this);
    if (n > 5)
        d->second = new RequestQueue(n - firstLimit, this);
}

RequestTransport::~RequestTransport()
{
    delete d->first;
    delete d->second;
}

void RequestTransport::sendRequest(const Request& request, int timeoutMs, QObject* receiver,
                                   const char* slot, int retries)
{
    internalSendRequest(idleQueue(), request, timeoutMs, receiver, slot, retries);
}

void RequestTransport::internalSendRequest(RequestQueue* queue, const Request& request, int timeoutMs,
                                           QObject* receiver, const char* slot, int retries)
{
    // A null queue, as secondQueue() returns for limits up to 5, drops the request without telling
    // the receiver.
    if (!queue)
        return;
    // The task copies the default headers now, so a later setRequestHeaders() does not touch
    // requests already queued.
    auto* task = new RequestTask(request, timeoutMs, receiver, slot, queue, d->headers, retries);
    queue->addTask(task, false);
}

bool RequestTransport::cancelRequest(int seq)
{
    if (d->first->cancelRequest(seq))
        return true;
    return d->second ? d->second->cancelRequest(seq) : false;
}

void RequestTransport::cancelRequests()
{
    d->first->cancelRequests();
    if (d->second)
        d->second->cancelRequests();
}

int RequestTransport::getNextSeq()
{
    // Shared by all transports; the first number is 1, while a Request starts with 0.
    return ++g_sequence;
}

RequestQueue* RequestTransport::idleQueue() const
{
    // Running tasks are not counted, and a tie goes to the first queue.
    if (d->second && d->second->waitingTaskList().size() < d->first->waitingTaskList().size())
        return d->second;
    return d->first;
}

QNetworkAccessManager* RequestTransport::networkAccessManager() const
{
    // Follows the waiting lists, so two calls may return different managers.
    return idleQueue()->networkAccessManager();
}

const QMap<QString, QString>& RequestTransport::headers() const
{
    return d->headers;
}

void RequestTransport::setRequestHeaders(const QMap<QString, QString>& headers)
{
    d->headers = headers;
}

RequestQueue* RequestTransport::firstQueue() const
{
    return d->first;
}

RequestQueue* RequestTransport::secondQueue() const
{
    return d->second;
}

} // namespace YqYavCore
