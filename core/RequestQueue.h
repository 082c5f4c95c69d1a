#pragma once

#include "TaskManager.h"

#include <QList>
#include <QNetworkCookie>

class QNetworkAccessManager;
class QNetworkCookieJar;
class QUrl;

namespace YqYavCore {

/// A task manager with its own network access manager (no proxy) for the requests it runs.
class YQYAVCORE_EXPORT RequestQueue : public TaskManager
{
    Q_OBJECT
public:
    RequestQueue(int maxRunning, QObject* parent);
    ~RequestQueue() override;

    bool cancelRequest(int seq);
    void cancelRequests();

    QNetworkAccessManager* networkAccessManager() const { return manager; }
    QNetworkCookieJar* cookieJar() const;
    void setCookieJar(QNetworkCookieJar* jar);
    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const;

private:
    QNetworkAccessManager* manager;
};

} // namespace YqYavCore
