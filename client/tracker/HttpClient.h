#pragma once

#include "HttpRequestResult.h"

#include <QByteArray>
#include <QString>

#include <list>
#include <memory>

class AutoTimeOutEventLoop;
class QNetworkAccessManager;

// The tracker's synchronous exchange: one request on the calling thread's own network manager,
// waited for in a private event loop until it finishes, fails or stalls.
// Threads: only the sender thread sends; the manager and the loop belong to it. Any thread may
// call abortPendingRequest().
class HttpClient
{
public:
    // Performs one request ("POST", "GET", "PUT" or "DELETE"; the tracker posts). Transport
    // errors, stalls and aborts give code 400; every status but 200 is a failure. A request given
    // up by abortPendingRequest() gives a result without row ids, so nothing is settled.
    static HttpRequestResult sendTrackRequest(const QString& url, QString method, const QByteArray& body,
                                              std::list<int> rowIds);

    // Gives up the request in flight, if any (the sender is stopping and cannot wait longer).
    static void abortPendingRequest();
    // Forgets an abort asked for a sender thread that has already ended; called as a new one begins.
    static void clearAbortRequest();
    // Frees the manager and the loop; called by the thread that used them before it ends.
    static void releaseThreadObjects();

    // Length of one progress check of a request (4000 ms); a request without any progress is
    // given up at the third check.
    static void setStallCheckIntervalMs(int ms);
    static int stallCheckIntervalMs();

    static std::shared_ptr<QNetworkAccessManager> static_qnam;
    static std::shared_ptr<AutoTimeOutEventLoop> static_lp;
};
