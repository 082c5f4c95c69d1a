/*
 * Gives a task manager its own network access manager, so its requests share one cookie jar.
 * Cancelling is task termination, with the sequence number as task id.
 */
#include "RequestQueue.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>

namespace YqYavCore {

RequestQueue::RequestQueue(int maxRunning, QObject* parent)
    : TaskManager(maxRunning, parent), manager(new QNetworkAccessManager(this))
{
    manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    manager->setCookieJar(new QNetworkCookieJar(this));
}

RequestQueue::~RequestQueue()
{
    // Tasks end before the manager goes, because their replies come from it.
    terminateTasks();
    delete manager;
    manager = nullptr;
}

bool RequestQueue::cancelRequest(int seq)
{
    return terminateTask(seq);
}

void RequestQueue::cancelRequests()
{
    terminateTasks();
}

QNetworkCookieJar* RequestQueue::cookieJar() const
{
    return manager->cookieJar();
}

void RequestQueue::setCookieJar(QNetworkCookieJar* jar)
{
    // The manager becomes the jar's owner and deletes the one it replaces, so pointers from
    // cookieJar() go stale.
    manager->setCookieJar(jar);
}

QList<QNetworkCookie> RequestQueue::cookiesForUrl(const QUrl& url) const
{
    QNetworkCookieJar* jar = manager->cookieJar();
    return jar ? jar->cookiesForUrl(url) : QList<QNetworkCookie>();
}

} // namespace YqYavCore
