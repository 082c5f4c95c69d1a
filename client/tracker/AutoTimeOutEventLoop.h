#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

// Waits for one reply on the sender thread. Every tick of its timer checks that the reply moved
// (bytes sent or received since the last tick); a whole tick without progress gives it up.
// Lives on the thread that runs it and is touched by that thread alone.
class AutoTimeOutEventLoop : public QEventLoop
{
    Q_OBJECT
public:
    explicit AutoTimeOutEventLoop(QObject* parent = nullptr);
    ~AutoTimeOutEventLoop() override;

    // Starts waiting for `reply`; the progress counters start afresh for every reply.
    void SetNetworkReply(QNetworkReply* reply);
    // Forgets the reply (the caller deletes it).
    void releaseNetworkReply();
    void setTimeoutWaitSeconds(int seconds) { m_timeoutMs = seconds * 1000; }
    void setTimeoutWaitMs(int ms) { m_timeoutMs = ms; }
    QNetworkReply* networkReply() const { return m_reply; }
    QString errorString() const { return m_errorText; }
    int error() const;
    bool timedOut() const { return m_timedOut; }
    QByteArray data() const { return m_data; }
    int exec(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

signals:
    void downloadProgress(const QUrl& url, qint64 received, qint64 total);

public slots:
    // Gives the current request up at once (the owner is stopping); ignored for another request.
    void abortRequest(quint64 requestSerial);

protected:
    virtual void doFinished(QNetworkReply* reply);
    virtual void doError(QNetworkReply::NetworkError code);

private slots:
    void on_replyFinished();
    void on_replyError(QNetworkReply::NetworkError code);
    void on_downloadProgress(qint64 received, qint64 total);
    void on_uploadProgress(qint64 sent, qint64 total);
    void on_timeOut();

public:
    quint64 requestSerial() const { return m_requestSerial; }
    bool abortedByOwner() const { return m_abortedByOwner; }

private:
    QByteArray m_data;
    QNetworkReply* m_reply = nullptr;
    int m_error = 0;
    QUrl m_url;
    QString m_errorText;
    bool m_timedOut = false;
    int m_timeoutMs = 30000;
    qint64 m_downloadedBytes = 0;
    qint64 m_lastDownloaded = -1;
    qint64 m_uploadedBytes = 0;
    qint64 m_lastUploaded = -1;
    QTimer m_timer;
    bool m_finished = false;
    quint64 m_requestSerial = 0;
    bool m_abortedByOwner = false;
};
