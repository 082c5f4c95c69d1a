#pragma once

#include "yqyavcore_global.h"

#include <QObject>
#include <QString>
#include <QUrl>

class CNetworkPing;
class QHostInfo;
class QNetworkAccessManager;
class QThread;

// Process-wide online detection: a prober on its own worker thread pings two targets in
// turn; failed probes fall back on one HTTP check. Lives in the thread of the first
// instance() call (the GUI thread); its flags and counter are touched only there.
class YQYAVCORE_EXPORT CNetworkDetection : public QObject
{
    Q_OBJECT

public:
    struct Setup
    {
        bool startProber = true;
        QString imageHostName;     // looked up at start; its address becomes detectHostA
        QString referenceHostName; // looked up at start; its address becomes detectHostB
        QUrl checkUrl;             // the HTTP check
        bool lookUpHosts = true;
    };

    static Setup defaultSetup();
    static CNetworkDetection *instance();

    explicit CNetworkDetection(const Setup &setup, QObject *parent = nullptr);
    ~CNetworkDetection() override;

    bool getCurNetworkStatus() const;
    void setCurNetworkStatus(bool online);
    void pauseDetection(bool pause);
    void stopDetection();
    void requestNetwork();
    bool isNetworkOnline() const;

signals:
    void sigNetworkStatusChanged(bool bOnline);
    void sigStopNetworkPing();

protected slots:
    void onPingFinished(bool bOnline);
    void onRequestNetworkFinished();
    void lookedUpHostInfo(const QHostInfo &host);

private:
    Setup m_setup;
    bool m_curNetworkStatus = true;
    bool m_pauseDetection = false;
    int m_failureCount = 0;
    QThread *m_thread = nullptr;
    CNetworkPing *m_prober = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
};
