#pragma once
// Pings a host (until one answer, for at most 4 s) and reports the delay in milliseconds (800 when no reply time is read).
// checkNetworkDelay blocks its thread for up to the given wait: callers move the object to a
// worker thread and receive the signal queued.
#include <QByteArray>
#include <QObject>
#include <QString>

class NetworkInfo : public QObject
{
    Q_OBJECT
public:
    NetworkInfo(const QString& host, int waitMsecs, QObject* parent = nullptr);

    // The delay read from the ping output: the first reply time (a number between "=" or "<"
    // and "ms"); 800 when there is none.
    static double parseDelay(const QString& output);

public slots:
    void checkNetworkDelay();

signals:
    void sigNetworkDelay(double delay);

private:
    QString m_host;
    int m_waitMsecs = 0;
};
