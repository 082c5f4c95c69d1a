/*
 * Turns single probe results into one online flag and signals its changes. The prober works on its
 * own thread and its answers are queued to this object's thread, where a success resets the
 * failure counter and a failure raises it. The second failure in a row sends an HTTP request,
 * whose outcome either resets the counter or pushes it over the limit. Host lookups started by the
 * constructor replace the probe targets when they succeed, and stopDetection ends the thread and
 * with it the prober.
 */
#include "CNetworkDetection.h"

#include "CNetworkPing.h"
#include "CYqYavCore.h"

#include <QDebug>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

namespace {
// Longest time stopDetection blocks its caller while the worker thread ends.
constexpr unsigned long threadWaitMs = 5000;
// Deployment values: the backend's picture server and a large public web site.
const char imageHostName[] = "img.yqyav.com";
const char referenceHostName[] = "www.baidu.com";
const char checkUrl[] = "http://www.baidu.com/";
} // namespace

CNetworkDetection::Setup CNetworkDetection::defaultSetup()
{
    Setup setup;
    setup.imageHostName = QString::fromLatin1(imageHostName);
    setup.referenceHostName = QString::fromLatin1(referenceHostName);
    setup.checkUrl = QUrl(QString::fromLatin1(checkUrl));
    return setup;
}

CNetworkDetection *CNetworkDetection::instance()
{
    // The first call creates the object and thereby starts the prober and both lookups.
    static CNetworkDetection detection(defaultSetup());
    return &detection;
}

CNetworkDetection::CNetworkDetection(const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_setup(setup)
{
    if (setup.startProber) {
        m_thread = new QThread;
        // Created without a parent, because an object that has one cannot be moved to another
        // thread. The deleteLater connected to the thread's end frees it instead.
        m_prober = new CNetworkPing;
        const CYqYavCore *core = CYqYavCore::instance();
        // Called directly, which is allowed only while the prober still belongs to this thread.
        m_prober->setTargets(core->detectHostA, core->detectHostB);
        connect(m_prober, &CNetworkPing::sigPingFinished, this, &CNetworkDetection::onPingFinished);
        connect(m_thread, &QThread::started, m_prober, &CNetworkPing::onStart);
        connect(m_thread, &QThread::finished, m_prober, &QObject::deleteLater);
        connect(this, &CNetworkDetection::sigStopNetworkPing, m_prober, &CNetworkPing::onStop);
        m_prober->moveToThread(m_thread);
        m_thread->start(QThread::InheritPriority);
    }
    if (setup.lookUpHosts && !setup.imageHostName.isEmpty())
        QHostInfo::lookupHost(setup.imageHostName, this, SLOT(lookedUpHostInfo(QHostInfo)));
    if (setup.lookUpHosts && !setup.referenceHostName.isEmpty())
        QHostInfo::lookupHost(setup.referenceHostName, this, SLOT(lookedUpHostInfo(QHostInfo)));
}

CNetworkDetection::~CNetworkDetection()
{
    stopDetection();
    if (m_manager)
        m_manager->deleteLater();
}

bool CNetworkDetection::getCurNetworkStatus() const
{
    return m_curNetworkStatus;
}

void CNetworkDetection::setCurNetworkStatus(bool online)
{
    qDebug().nospace() << "CNetworkDetection::setCurNetworkStatus-bPauseDetection:" << m_pauseDetection
                       << " set_online:" << online << " cur_online:" << m_curNetworkStatus;
    // A status from outside counts only during a pause; otherwise the probes decide. No signal is
    // emitted for it.
    if (m_pauseDetection)
        m_curNetworkStatus = online;
}

void CNetworkDetection::pauseDetection(bool pause)
{
    // Without a running prober the pause flag keeps its value, so setCurNetworkStatus is not
    // unlocked either.
    if (!m_thread || !m_thread->isRunning() || !m_prober)
        return;
    // Set before the prober is told, so that answers already queued to this thread are ignored
    // from now on.
    m_pauseDetection = pause;
    qDebug().nospace() << "CNetworkDetection::pauseDetection-bPauseDetection:"
                       << (pause ? "true" : "false") << " cur online:" << m_curNetworkStatus;
    // Emitted from this thread, the signal is queued to the prober's, since a timer may be stopped
    // or started only on its own thread.
    emit m_prober->sigPauseDetect(pause);
}

void CNetworkDetection::stopDetection()
{
    if (!m_thread || !m_thread->isRunning())
        return;
    emit sigStopNetworkPing();
    m_thread->quit();
    m_thread->wait(threadWaitMs);
    // Destroying a QThread that still runs ends the program. If the wait ran out, the pointers are
    // therefore kept and another call can try again.
    if (m_thread->isFinished()) {
        delete m_thread;
        m_thread = nullptr;
        m_prober = nullptr; // released by the thread's end
    }
}

void CNetworkDetection::requestNetwork()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager;
        qDebug() << "CNetworkDetection:new QNetworkAccessManager";
    }
    // A manager marked as not accessible would fail the request without trying, so it is switched
    // back first. The macros silence the deprecation warnings for these two calls.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (m_manager->networkAccessible() == QNetworkAccessManager::NotAccessible)
        m_manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP
    QNetworkReply *reply = m_manager->get(QNetworkRequest(m_setup.checkUrl));
    connect(reply, &QNetworkReply::finished, this, &CNetworkDetection::onRequestNetworkFinished);
}

bool CNetworkDetection::isNetworkOnline() const
{
    return true;
}

void CNetworkDetection::onPingFinished(bool bOnline)
{
    // A probe already under way when the pause came still answers; while paused the flag is the
    // client's.
    if (m_pauseDetection)
        return;
    if (bOnline) {
        if (!m_curNetworkStatus) {
            qDebug() << "Network OK";
            m_curNetworkStatus = true;
            emit sigNetworkStatusChanged(true);
        }
        m_failureCount = 0;
        return;
    }
    // With the flag online and the counter at 0, the second failure (previous is 1) sends the HTTP
    // request and the fourth (previous is 3) reports offline, unless a success resets the counter
    // in between.
    const int previous = m_failureCount++;
    if (previous == 1) {
        requestNetwork();
    } else if (previous >= 3 && m_curNetworkStatus) {
        m_curNetworkStatus = false;
        qDebug() << "No network";
        emit sigNetworkStatusChanged(false);
    }
}

void CNetworkDetection::onRequestNetworkFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (reply) {
        const QNetworkReply::NetworkError error = reply->error();
        reply->deleteLater();
        // A good reply only restarts the count; it does not turn an offline flag back on, which
        // onPingFinished does after a successful probe.
        if (error == QNetworkReply::NoError) {
            m_failureCount = 0;
            return;
        }
    }
    // A failed check skips the remaining probes: a counter of 2 becomes 3 here, and onPingFinished
    // then sees 3 and reports offline. If a probe has succeeded meanwhile, the counter is below 2
    // and the failure is ignored.
    if (m_failureCount >= 2) {
        ++m_failureCount;
        onPingFinished(false);
    }
}

void CNetworkDetection::lookedUpHostInfo(const QHostInfo &host)
{
    // A failed lookup leaves the present target as it is.
    if (host.error() != QHostInfo::NoError) {
        qDebug() << "CNetworkDetection Lookup failed:" << host.errorString() << host.hostName();
        return;
    }
    const QList<QHostAddress> addresses = host.addresses();
    if (addresses.isEmpty())
        return;
    CYqYavCore *core = CYqYavCore::instance();
    const QString address = addresses.first().toString();
    if (host.hostName() == m_setup.referenceHostName)
        core->detectHostB = address;
    else if (host.hostName() == m_setup.imageHostName)
        core->detectHostA = address;
    qDebug() << "CNetworkDetection Found address:" << address << host.hostName() << core->detectHostA
             << core->detectHostB;
    if (m_prober) {
        // The core's members belong to this thread; the prober gets copies on its own.
        const QString hostA = core->detectHostA;
        const QString hostB = core->detectHostB;
        // As context of the call, the prober makes it run on its own thread, and the call is
        // dropped if the prober is deleted first.
        CNetworkPing *prober = m_prober;
        QMetaObject::invokeMethod(prober, [prober, hostA, hostB] { prober->setTargets(hostA, hostB); });
    }
}
