/*
 * Turns a URL and JSON body into a numbered request and passes it to the inherited transport,
 * which answers through the receiver's slot. File fetches bypass that path: they go straight to
 * the access manager and hand back the bare reply, and the head picture download is wired to fetch
 * this way. The endpoints share the URL, source and product texts built here, read from the core's
 * current configuration and login. Failure lines and bodies pass through one URL filter before
 * they are logged.
 */
#include "CYqNetworkRequest.h"

#include "CPictureObserver.h"
#include "CYqYavCore.h"
#include "UrlUtility.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkConfigurationManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

Q_LOGGING_CATEGORY(lcApi, "yq.core.api")

CYqNetworkRequest* CYqNetworkRequest::m_gInstance = nullptr;

CYqNetworkRequest::CYqNetworkRequest(QObject* parent) : RequestTransport(2, parent)
{
    // A later client takes over the pointer from an earlier one.
    m_gInstance = this;
    // Capturing this is sound because the getter is held by a member, which goes away with the
    // client.
    m_headPictureDownload.setFileGetter([this](const QString& url) { return requestNetworkGetFile(url); });
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
    m_pConfigManager.reset(new QNetworkConfigurationManager);
    connect(m_pConfigManager.get(), &QNetworkConfigurationManager::onlineStateChanged, this,
            &CYqNetworkRequest::sigDeviceOnlineStateChanged);
QT_WARNING_POP
}

CYqNetworkRequest::~CYqNetworkRequest()
{
    // Destroying an older client must not unregister the newer one that replaced it.
    if (m_gInstance == this)
        m_gInstance = nullptr;
}

CYqNetworkRequest* CYqNetworkRequest::instance()
{
    return m_gInstance;
}

void CYqNetworkRequest::quit() {}

bool CYqNetworkRequest::isDeviceOnline() const
{
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
    return m_pConfigManager && m_pConfigManager->isOnline();
QT_WARNING_POP
}

// A manager marked NotAccessible refuses new requests, so the mark is lifted before the manager is
// handed out.
QNetworkAccessManager* CYqNetworkRequest::getNetworkAccessManager()
{
    QNetworkAccessManager* manager = networkAccessManager();
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
    if (manager && manager->networkAccessible() == QNetworkAccessManager::NotAccessible)
        manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
QT_WARNING_POP
    return manager;
}

QNetworkReply* CYqNetworkRequest::requestNetworkGetFile(const QString& url)
{
    // https stays https; any other scheme, or none, is fetched as http.
    QUrl target = url.contains(QLatin1String("://")) ? QUrl(url) : QUrl(QStringLiteral("http://") + url);
    if (target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        target.setScheme(QStringLiteral("http"));
    return networkAccessManager()->get(QNetworkRequest(target));
}

void CYqNetworkRequest::getNetworkFile(const QString& url, QObject* receiver, const char* slot)
{
    YqYavCore::Request request;
    request.method = YqYavCore::Request::Get;
    request.url = url;
    request.seq = getNextSeq();
    request.contentType = QStringLiteral("application/json");
    sendRequest(request, kDefaultTimeoutMs, receiver, slot, kDefaultRetries);
}

void CYqNetworkRequest::getHeadPicture(const QString& url, CPictureObserver* observer)
{
    if (!observer)
        return;
    // Set before registering, so that any callback during registration already finds the URL.
    observer->m_picUrl = url;
    m_headPictureDownload.registerObserverObject(url, observer);
}

// With the token, "/a/b" ends as "/a/b?access_token=T"; such a path must not bring a query of its
// own, as a second "?" starts no new parameter.
QString CYqNetworkRequest::apiUrl(const QString& path, bool withToken)
{
    const CYqYavCore* core = CYqYavCore::instance();
    QString url = core->appConfig.networkUrl.yav_api_url + path;
    if (withToken)
        url += QStringLiteral("?access_token=") + core->loginInfo.accessToken;
    return url;
}

QString CYqNetworkRequest::timestampText()
{
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

QString CYqNetworkRequest::yavSourceText()
{
    return CYqYavCore::instance()->isSelfStudent() ? QStringLiteral("1040") : QStringLiteral("1039");
}

QString CYqNetworkRequest::productIdText()
{
    return QStringLiteral("11783");
}

// Each call uses up a sequence number, even if the request is never sent.
YqYavCore::Request CYqNetworkRequest::makeJsonRequest(const QString& url, const QJsonObject& body, int method)
{
    YqYavCore::Request request;
    request.method = method;
    request.url = url;
    request.body = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    request.seq = getNextSeq();
    request.contentType = QStringLiteral("application/json");
    return request;
}

// The number is already in the request, so a caller that must know it before the reply can read it
// there first.
int CYqNetworkRequest::sendApiRequest(const YqYavCore::Request& request, QObject* receiver, const char* slot,
                                      int timeoutMs, int retries)
{
    sendRequest(request, timeoutMs, receiver, slot, retries);
    return request.seq;
}

// The message is filtered too, because Qt's network error texts can quote the full URL.
QString CYqNetworkRequest::replyFailureText(const QString& what, const YqYavCore::Request& request,
                                            const YqYavCore::Response& response, const QString& separator)
{
    return what + QLatin1Char(' ') + UrlUtility::urlForLog(request.url) + separator
           + UrlUtility::urlForLog(response.message);
}

void CYqNetworkRequest::logReplyFailure(const QString& what, const YqYavCore::Request& request,
                                        const YqYavCore::Response& response, const QString& separator)
{
    qCDebug(lcApi).noquote() << replyFailureText(what, request, response, separator);
}

// {"accessToken":"x","id":1} is logged as {"id":1}. Text that is empty, malformed or not an object
// skips the removal and is only filtered as a URL.
QString CYqNetworkRequest::bodyForLog(const QString& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return UrlUtility::urlForLog(body);
    QJsonObject object = document.object();
    // A separate list of names, so removing members does not disturb the loop.
    const QStringList keys = object.keys();
    for (const QString& key : keys)
        if (key.contains(QLatin1String("token"), Qt::CaseInsensitive))
            object.remove(key);
    // Remaining values may themselves hold URLs, hence the filter here as well.
    return UrlUtility::urlForLog(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}
