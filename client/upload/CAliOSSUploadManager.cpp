/*
 * Holds the single upload service: jobs go to one CAliOSSUploadThread and its results are passed
 * on through sigUploadFinished. The storage domain and the retry policy are kept apart from it, in
 * file-level variables under one mutex, and that thread object asks for them whenever it needs
 * them.
 */
#include "CAliOSSUploadManager.h"

#include "CAliOSSUploadThread.h"
#include "CYqYavCore.h"
#include "YavClientGlobal.h"

#include <QDebug>
#include <QMutex>
#include <QSettings>

namespace {
QMutex g_settingsMutex;
QString g_domain;
CAliOSSUploadManager::RetryPolicy g_policy;
}

CAliOSSUploadManager* CAliOSSUploadManager::instance()
{
    static CAliOSSUploadManager manager;
    return &manager;
}

CAliOSSUploadManager::CAliOSSUploadManager()
{
    // Jobs cross threads in queued signals, which need the type registered, so this comes before
    // the thread object makes its connections.
    qRegisterMetaType<OSSUploadInfo>("OSSUploadInfo");
    qRegisterMetaType<OssInfo>("OssInfo");
    m_thread = new CAliOSSUploadThread(this);
    m_thread->deleteAfterUpload = true;
    connect(m_thread, &CAliOSSUploadThread::sigUploadFinished, this, &CAliOSSUploadManager::sigUploadFinished);
}

CAliOSSUploadManager::~CAliOSSUploadManager()
{
    clearThread();
}

void CAliOSSUploadManager::addUpload(const OSSUploadInfo& job)
{
    qDebug() << "==CAliOSSUploadManager addUpload";
    // After clearThread a job is ignored and no result is emitted for it.
    if (m_thread)
        m_thread->addUploadFile(job);
}

void CAliOSSUploadManager::clearThread()
{
    // The destructor stops the worker thread and may block here for up to five seconds.
    delete m_thread;
    m_thread = nullptr;
}

void CAliOSSUploadManager::installAsGrabUploadQueue()
{
    YavClientGlobal::setUploadQueue([](int type, const QString& file, const QString& url, const QString& name) {
        OSSUploadInfo job;
        job.type = OSSUploadType(type);
        job.filePath = file;
        job.url = url;
        job.activityId = name;
        instance()->addUpload(job);
    });
}

QString CAliOSSUploadManager::storageDomain()
{
    QMutexLocker lock(&g_settingsMutex);
    // A domain set by setStorageDomain wins; setting an empty one brings back the local settings,
    // which are read again on each call.
    if (!g_domain.isEmpty())
        return g_domain;
    QSettings settings(CYqYavCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("network_url/oss_domain"), QStringLiteral("aliyuncs.com")).toString();
}

void CAliOSSUploadManager::setStorageDomain(const QString& domain)
{
    QMutexLocker lock(&g_settingsMutex);
    g_domain = domain;
}

CAliOSSUploadManager::RetryPolicy CAliOSSUploadManager::retryPolicy()
{
    QMutexLocker lock(&g_settingsMutex);
    return g_policy;
}

void CAliOSSUploadManager::setRetryPolicy(const RetryPolicy& policy)
{
    QMutexLocker lock(&g_settingsMutex);
    g_policy = policy;
}
