#pragma once

#include "CHeadPictureDownload.h"
#include "RequestTransport.h"
#include "Response.h"
#include "yqyavcore_global.h"

#include <QJsonObject>
#include <QString>

#include <memory>

class CPictureObserver;
class QNetworkAccessManager;
class QNetworkConfigurationManager;
class QNetworkReply;

/// The client of the backend's REST services: one object per process, made by the application,
/// used from the main thread. Each endpoint builds its URL and JSON body by the conventions
/// below and sends it through the request transport (two requests at a time).
class YQYAVCORE_EXPORT CYqNetworkRequest : public YqYavCore::RequestTransport
{
    Q_OBJECT
public:
    explicit CYqNetworkRequest(QObject* parent);
    ~CYqNetworkRequest() override;

    /// The most recently made client; null before the first and after it is destroyed.
    static CYqNetworkRequest* instance();

    void quit();
    bool isDeviceOnline() const;
    QNetworkAccessManager* getNetworkAccessManager();
    /// A plain GET with no headers, time-out or retry; the caller owns and reads the reply.
    QNetworkReply* requestNetworkGetFile(const QString& url);
    /// GET through the transport (20000 ms); the file's bytes are the Response's `raw`.
    void getNetworkFile(const QString& url, QObject* receiver, const char* slot);
    void getHeadPicture(const QString& url, CPictureObserver* observer);

    CHeadPictureDownload& headPictureDownload() { return m_headPictureDownload; }

    // ---- conventions of the endpoints ----------------------------------------------------

    static constexpr int kDefaultTimeoutMs = 20000;
    static constexpr int kDefaultRetries = 1;

    /// API base URL + `path` (which starts with "/" and the service segment), then
    /// "?access_token=" and the token when `withToken` is set.
    static QString apiUrl(const QString& path, bool withToken = true);
    /// The current time in whole seconds since 1970 (UTC), as decimal text.
    static QString timestampText();
    /// "1040" for a student client, "1039" otherwise.
    static QString yavSourceText();
    /// The product id of this client, sent as "pid".
    static QString productIdText();

    /// A Request with the next sequence number, "application/json" and the compact body.
    YqYavCore::Request makeJsonRequest(const QString& url, const QJsonObject& body,
                                       int method = YqYavCore::Request::Post);
    /// Sends `request`; returns its sequence number.
    int sendApiRequest(const YqYavCore::Request& request, QObject* receiver, const char* slot,
                       int timeoutMs = kDefaultTimeoutMs, int retries = kDefaultRetries);

    /// The failure line of a reply slot: what, the URL without the token value, the separator
    /// (" error : " unless an endpoint spells it otherwise) and the message.
    static QString replyFailureText(const QString& what, const YqYavCore::Request& request,
                                    const YqYavCore::Response& response,
                                    const QString& separator = QStringLiteral(" error : "));
    static void logReplyFailure(const QString& what, const YqYavCore::Request& request,
                                const YqYavCore::Response& response,
                                const QString& separator = QStringLiteral(" error : "));
    /// A body for a log line: members whose name holds "token" (any case) are left out.
    static QString bodyForLog(const QString& body);

signals:
    void sigDeviceOnlineStateChanged(bool isOnline);

private:
    static CYqNetworkRequest* m_gInstance;

    std::unique_ptr<QNetworkConfigurationManager> m_pConfigManager;
    CHeadPictureDownload m_headPictureDownload;
};
