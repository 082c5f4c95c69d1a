#include "HttpClient.h"

#include "AutoTimeOutEventLoop.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <atomic>

std::shared_ptr<QNetworkAccessManager> HttpClient::static_qnam;
std::shared_ptr<AutoTimeOutEventLoop> HttpClient::static_lp;

namespace {

std::atomic<int> g_stallCheckMs{4000};

// What another thread needs to give up the request in flight.
QMutex g_pendingMutex;
AutoTimeOutEventLoop* g_pendingLoop = nullptr;
quint64 g_pendingSerial = 0;
// Set by abortPendingRequest until the sender thread ends: a request about to start is not made.
bool g_abortRequested = false;

void setPending(AutoTimeOutEventLoop* loop, quint64 serial)
{
    QMutexLocker lock(&g_pendingMutex);
    g_pendingLoop = loop;
    g_pendingSerial = serial;
}

} // namespace

void HttpClient::setStallCheckIntervalMs(int ms)
{
    g_stallCheckMs = ms > 0 ? ms : 4000;
}

int HttpClient::stallCheckIntervalMs()
{
    return g_stallCheckMs;
}

void HttpClient::abortPendingRequest()
{
    QMutexLocker lock(&g_pendingMutex);
    g_abortRequested = true;
    if (!g_pendingLoop)
        return;
    // The loop belongs to the sender thread: the call is queued there and runs inside its wait.
    QMetaObject::invokeMethod(g_pendingLoop, "abortRequest", Qt::QueuedConnection,
                              Q_ARG(quint64, g_pendingSerial));
}

void HttpClient::clearAbortRequest()
{
    QMutexLocker lock(&g_pendingMutex);
    g_abortRequested = false;
}

void HttpClient::releaseThreadObjects()
{
    {
        QMutexLocker lock(&g_pendingMutex);
        g_pendingLoop = nullptr;
        g_pendingSerial = 0;
        g_abortRequested = false;
    }
    if (static_lp && static_lp->thread() == QThread::currentThread())
        static_lp.reset();
    if (static_qnam && static_qnam->thread() == QThread::currentThread())
        static_qnam.reset();
    // Deletions the manager scheduled on this thread would never run once it has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

HttpRequestResult HttpClient::sendTrackRequest(const QString& url, QString method, const QByteArray& body,
                                               std::list<int> rowIds)
{
    method = method.toUpper();
    // A sender started again after a stop runs on a new thread: objects of the old one go.
    if (static_qnam && static_qnam->thread() != QThread::currentThread())
        static_qnam.reset();
    if (static_lp && static_lp->thread() != QThread::currentThread())
        static_lp.reset();

    if (static_qnam) {
        static_qnam->clearAccessCache();
    } else {
        static_qnam = std::make_shared<QNetworkAccessManager>();
        static_qnam->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (static_qnam->networkAccessible() == QNetworkAccessManager::NotAccessible)
        static_qnam->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP

    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!body.isEmpty() && (method == QLatin1String("POST") || method == QLatin1String("PUT")))
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    QNetworkReply* reply = nullptr;
    if (method == QLatin1String("POST"))
        reply = static_qnam->post(request, body);
    else if (method == QLatin1String("GET"))
        reply = static_qnam->get(request);
    else if (method == QLatin1String("PUT"))
        reply = static_qnam->put(request, body);
    else if (method == QLatin1String("DELETE"))
        reply = static_qnam->deleteResource(request);
    if (!reply)
        return HttpRequestResult(0, 400, rowIds, false);

    if (!static_lp)
        static_lp = std::make_shared<AutoTimeOutEventLoop>();
    AutoTimeOutEventLoop* loop = static_lp.get();
    loop->SetNetworkReply(reply);
    loop->setTimeoutWaitMs(g_stallCheckMs);
    bool abortRequested = false;
    {
        QMutexLocker lock(&g_pendingMutex);
        g_pendingLoop = loop;
        g_pendingSerial = loop->requestSerial();
        abortRequested = g_abortRequested;
    }
    if (!abortRequested)
        loop->exec();
    setPending(nullptr, 0);

    const bool aborted = abortRequested || loop->abortedByOwner();
    const bool failed = loop->error() != 0 || reply->error() != QNetworkReply::NoError;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    loop->releaseNetworkReply();
    if (reply->isRunning())
        reply->abort();
    // This thread has no event loop of its own to run a deferred deletion.
    delete reply;

    if (aborted)
        return HttpRequestResult();
    if (failed)
        return HttpRequestResult(0, 400, rowIds, false);
    return HttpRequestResult(0, status, rowIds, false);
}
