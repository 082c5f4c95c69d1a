/*
 * Fetches storage credentials over HTTPS, hands them to a CUploadThread worker on its own QThread
 * and takes the results back. A usable reply stores the credentials in the worker and then emits
 * sigStartUpload. A failed upload returns through onUploadFailed, which either schedules a new
 * credential request or gives the head job up. The slots here run on the thread this object lives
 * on, and the worker is reached only through queued calls.
 */
#include "CAliOSSUploadThread.h"

#include "CAliOSSUploadManager.h"
#include "CUploadThread.h"
#include "CYqYavCore.h"
#include "UrlUtility.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {
// False during a run of failed requests, so that only the first failure in a row is logged.
bool g_lastReplyGood = true;
}

CAliOSSUploadThread::CAliOSSUploadThread(QObject* parent)
    : QObject(parent)
{
    // The reply is handled later, from the event loop, so the worker created by start() exists
    // before onRequestAliOSSInfoFinished looks for it.
    requestAliOSSInfo();
    start();
}

CAliOSSUploadThread::~CAliOSSUploadThread()
{
    stopThread();
}

void CAliOSSUploadThread::requestAliOSSInfo()
{
    // Both retry timers come back to this method, so the network manager is created once and kept.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    CYqYavCore* core = CYqYavCore::instance();
    QUrl url(core->appConfig.networkUrl.yav_api_url + QStringLiteral("/yav-vomble/ossSts/getToken"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("access_token"), core->loginInfo.accessToken);
    query.addQueryItem(QStringLiteral("key"), QString());
    url.setQuery(query);
    // Replaces whatever scheme the configured address has, because the query carries the access
    // token.
    url.setScheme(QStringLiteral("https"));
    QNetworkRequest request(url);
    QSslConfiguration tls = request.sslConfiguration();
    tls.addCaCertificates(UrlUtility::trustedAuthorities());
    request.setSslConfiguration(tls);
    UrlUtility::routeLocalhostNames(request);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Every upload of the service waits for these credentials: a reply that never comes must not
    // hold them for good.
    request.setTransferTimeout(CAliOSSUploadManager::retryPolicy().credentialTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, &CAliOSSUploadThread::onRequestAliOSSInfoFinished);
}

void CAliOSSUploadThread::onRequestAliOSSInfoFinished()
{
    OssInfo info;
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (reply) {
        if (reply->error() != QNetworkReply::NoError) {
            if (g_lastReplyGood)
                qWarning() << "request OSS :pReply is not open";
            g_lastReplyGood = false;
            // Drops kept connections and cached logins so that the next request starts afresh.
            m_network->clearConnectionCache();
            m_network->clearAccessCache();
        } else {
            g_lastReplyGood = true;
            const QByteArray body = reply->readAll();
            const QJsonDocument document = QJsonDocument::fromJson(body);
            if (document.isObject()) {
                const QJsonObject data = document.object().value(QStringLiteral("data")).toObject();
                info.accessKeyId = data.value(QStringLiteral("accessKeyId")).toString();
                info.accessKeySecret = data.value(QStringLiteral("accessKeySecret")).toString();
                info.bucket = data.value(QStringLiteral("bucket")).toString();
                info.securityToken = data.value(QStringLiteral("securityToken")).toString();
                const QString region = data.value(QStringLiteral("region")).toString();
                const QString domain = CAliOSSUploadManager::storageDomain();
                if (!region.isEmpty())
                    info.endpoint = QStringLiteral("https://%1.%2").arg(region, domain);
                info.accelerateEndpoint = QStringLiteral("https://oss-accelerate.%1").arg(domain);
            } else {
                qWarning() << "request ali OSS info failed: reply is not a JSON object";
            }
        }
        reply->deleteLater();
    }
    // accelerateEndpoint is not checked here: it is built from the domain alone and does not
    // depend on the reply's fields.
    if (!info.accessKeyId.isEmpty() && !info.accessKeySecret.isEmpty() && !info.bucket.isEmpty()
        && !info.securityToken.isEmpty() && !info.endpoint.isEmpty()) {
        if (m_worker) {
            CUploadThread* worker = m_worker;
            // Events posted to one receiver keep their order, so the worker has the new
            // credentials before its onStartUpload, queued by the signal below, builds a client
            // from them.
            QMetaObject::invokeMethod(worker, [worker, info] { worker->setOssInfo(info); }, Qt::QueuedConnection);
            emit sigStartUpload();
        }
        return;
    }
    // A network error, a timeout, a body that is not JSON or a missing field all end here. These
    // rounds leave m_failures alone, so they never use up a job's attempts.
    QTimer::singleShot(CAliOSSUploadManager::retryPolicy().credentialRetryMs, Qt::CoarseTimer, this,
                       &CAliOSSUploadThread::requestAliOSSInfo);
}

void CAliOSSUploadThread::start()
{
    if (!m_thread) {
        // Has no parent on purpose of lifetime: stopThread decides when it may be deleted.
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("YqUploadService")); // the thread's name in the system
    }
    if (!m_worker) {
        m_worker = new CUploadThread;
        connect(this, &CAliOSSUploadThread::sigStartUpload, m_worker, &CUploadThread::onStartUpload);
        connect(this, &CAliOSSUploadThread::sigStopUpload, m_worker, &CUploadThread::onStopUpload);
        connect(this, &CAliOSSUploadThread::sigAddUploadFile, m_worker, &CUploadThread::onAddUploadFile);
        connect(this, &CAliOSSUploadThread::sigGiveUpHeadJob, m_worker, &CUploadThread::onGiveUpHeadJob);
        connect(m_worker, &CUploadThread::sigUploadFinished, this, &CAliOSSUploadThread::onUploadFinished);
        connect(m_worker, &CUploadThread::sigUploadFailed, this, &CAliOSSUploadThread::onUploadFailed);
        // The worker is destroyed on its own thread as that thread ends. Its destructor also calls
        // stop(), which covers a sigStopUpload that was not delivered before the event loop left.
        connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_worker->moveToThread(m_thread);
    }
    m_thread->start(QThread::InheritPriority);
}

void CAliOSSUploadThread::stopThread()
{
    emit sigStopUpload();
    if (!m_thread)
        return;
    m_thread->quit();
    // quit() takes effect only when the running slot returns, so an upload in progress is given
    // five seconds to end.
    m_thread->wait(5000);
    // Destroying a QThread that still runs aborts the program, so a busy one is left alive.
    if (m_thread->isFinished()) {
        m_thread->deleteLater();
        m_thread = nullptr;
    } else {
        qWarning() << "CAliOSSUploadThread still running,not delete";
    }
    m_worker = nullptr;
}

void CAliOSSUploadThread::addUploadFile(const OSSUploadInfo& job)
{
    emit sigAddUploadFile(job);
}

void CAliOSSUploadThread::onUploadFinished(OSSUploadInfo job)
{
    // Uploaded and given-up jobs both pass here, so the next head job starts with a count of zero.
    m_failures = 0;
    // A job given up keeps its file: nothing of the caller's is lost.
    if (deleteAfterUpload && !job.url.isEmpty())
        QFile::remove(job.filePath);
    emit sigUploadFinished(job);
}

void CAliOSSUploadThread::onUploadFailed()
{
    const CAliOSSUploadManager::RetryPolicy policy = CAliOSSUploadManager::retryPolicy();
    ++m_failures;
    // At the limit no new credentials are requested; the worker drops the job and goes on with the
    // clients it has.
    if (m_failures >= policy.attempts) {
        qWarning() << "upload service: head job failed" << m_failures << "times, given up";
        m_failures = 0;
        emit sigGiveUpHeadJob();
        return;
    }
    // With the default policy failures 1 to 4 wait 1000, 2000, 4000 and 8000 ms, and the fifth
    // gives up. With more attempts allowed, the sixth would reach 32000 and be cut to 30000. The
    // loop stops once the maximum is reached, so a high count cannot overflow the delay.
    qint64 delay = policy.firstDelayMs;
    for (int i = 1; i < m_failures && delay < policy.maxDelayMs; ++i)
        delay *= 2;
    delay = qMin<qint64>(delay, policy.maxDelayMs);
    QTimer::singleShot(static_cast<int>(delay), this, &CAliOSSUploadThread::requestAliOSSInfo);
}
