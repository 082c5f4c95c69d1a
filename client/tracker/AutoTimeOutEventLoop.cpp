#include "AutoTimeOutEventLoop.h"

#include <QDebug>

AutoTimeOutEventLoop::AutoTimeOutEventLoop(QObject* parent)
    : QEventLoop(parent)
{
    // A coarse timer may fire 5 % early; a stall is judged on whole periods.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AutoTimeOutEventLoop::on_timeOut);
}

AutoTimeOutEventLoop::~AutoTimeOutEventLoop()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->close();
        m_reply->deleteLater();
    }
}

void AutoTimeOutEventLoop::SetNetworkReply(QNetworkReply* reply)
{
    if (!reply)
        return;
    m_error = 0;
    m_reply = reply;
    m_url = reply->request().url();
    m_errorText.clear();
    m_data.clear();
    // A reused loop must not judge this reply by the last one's counters.
    m_downloadedBytes = 0;
    m_lastDownloaded = -1;
    m_uploadedBytes = 0;
    m_lastUploaded = -1;
    m_timedOut = false;
    m_finished = false;
    m_abortedByOwner = false;
    ++m_requestSerial;
    connect(reply, &QNetworkReply::finished, this, &AutoTimeOutEventLoop::on_replyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &AutoTimeOutEventLoop::on_replyError);
    connect(reply, &QNetworkReply::downloadProgress, this, &AutoTimeOutEventLoop::on_downloadProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &AutoTimeOutEventLoop::on_uploadProgress);
}

void AutoTimeOutEventLoop::releaseNetworkReply()
{
    if (m_reply)
        m_reply->disconnect(this);
    m_reply = nullptr;
}

int AutoTimeOutEventLoop::error() const
{
    if (m_error)
        return m_error;
    return m_finished ? 0 : int(QNetworkReply::OperationCanceledError);
}

int AutoTimeOutEventLoop::exec(QEventLoop::ProcessEventsFlags flags)
{
    m_timer.start(m_timeoutMs);
    return QEventLoop::exec(flags);
}

void AutoTimeOutEventLoop::abortRequest(quint64 requestSerial)
{
    if (!m_reply || requestSerial != m_requestSerial || m_finished || !isRunning())
        return;
    m_abortedByOwner = true;
    m_error = int(QNetworkReply::OperationCanceledError);
    m_errorText = QStringLiteral("request given up: the sender is stopping");
    m_timer.stop();
    m_reply->disconnect(this);
    m_reply->abort();
    quit();
}

void AutoTimeOutEventLoop::doFinished(QNetworkReply* reply)
{
    m_finished = true;
    if (m_error)
        return;
    m_error = int(reply->error());
    if (m_error)
        m_errorText = reply->errorString();
    else
        m_data = reply->readAll();
}

void AutoTimeOutEventLoop::doError(QNetworkReply::NetworkError code)
{
    m_error = int(code);
}

void AutoTimeOutEventLoop::on_replyFinished()
{
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    m_timer.stop();
    doFinished(m_reply);
    quit();
}

void AutoTimeOutEventLoop::on_replyError(QNetworkReply::NetworkError code)
{
    m_timer.stop();
    doError(code);
    quit();
}

void AutoTimeOutEventLoop::on_downloadProgress(qint64 received, qint64 total)
{
    m_downloadedBytes = received;
    emit downloadProgress(m_url, received, total);
}

void AutoTimeOutEventLoop::on_uploadProgress(qint64 sent, qint64 total)
{
    Q_UNUSED(total)
    m_uploadedBytes = sent;
}

void AutoTimeOutEventLoop::on_timeOut()
{
    qDebug().nospace() << "network status check, " << "downloaded bytes : " << m_downloadedBytes
                       << "  last time : " << m_lastDownloaded << " uploaded bytes : " << m_uploadedBytes
                       << " last time : " << m_lastUploaded;
    if (m_downloadedBytes != m_lastDownloaded) {
        m_lastDownloaded = m_downloadedBytes;
        return;
    }
    if (m_uploadedBytes != m_lastUploaded) {
        m_lastUploaded = m_uploadedBytes;
        return;
    }
    m_timedOut = true;
    m_error = int(QNetworkReply::TimeoutError);
    m_errorText = QStringLiteral("Event loop time out, can not get response from network reply");
    qWarning() << "[sync]Xml rpc event loop time out";
    m_timer.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    quit();
}
