#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// nginx with the rtmp module, in a folder of its own, on 127.0.0.1 and a free port; "record all"
// writes each stream to <recordFolder>/<key>.flv. Stopped by its pid, and ended with the thread
// that started it when that ends without stopping it (a crash).
class YqTestRtmpPeer
{
public:
    YqTestRtmpPeer();
    ~YqTestRtmpPeer();

    // Starts (or starts again on the same port); false with errorText() when it can't.
    bool start();
    void stop();
    bool isRunning() const;
    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    QString url(const QString &key) const;
    QString recordedFile(const QString &key) const;
    QString errorText() const { return m_error; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};
