#pragma once
// The help centre's self check: seven measurements (CPU load, free memory, delay to a public site
// and to the room service, microphone, system version, client version), each ending in one
// result. The device information page shows them in rows; the common questions page runs them
// silently. The delay probes ping on worker threads of their own; everything else runs on the GUI
// thread. A restart or stop drops every report of the measurements it ends, and a measurement
// that has not reported within resultBoundMs() of the start is recorded as failed.
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CClientUpdate;
class CPUInfo;
class MemoryInfo;
class NetworkInfo;
class QThread;
class QTimer;

class CHelpSelfCheck : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Rows,   // the device information page: a start restarts, a stop forgets the results
        Silent, // the common questions page: one start, the results stay
    };

    // The checks' keys, in row order.
    static const QStringList& keys();
    // How long a start waits for a measurement before recording it as failed (ms; 10000).
    static int resultBoundMs();
    static void setResultBoundMs(int ms);
    // The two hosts the probes ping: the settings "help_center/net_delay_host" and
    // "help_center/service_delay_host" (empty: the host of the API address).
    static QString publicHost();
    static QString serviceHost();
    // The threshold the server gives a check, as a number; `fallback` when it is absent, 0 or
    // not a number.
    static double threshold(const QString& key, double fallback);
    // The server's failure text for a check, else the built-in one.
    static QString suggestion(const QString& key);
    static QString successTip(const QString& key);

    CHelpSelfCheck(Mode mode, QObject* parent);
    ~CHelpSelfCheck() override;

    void start();
    void stop();

    bool isDeviceNormal() const;
    bool isComplete() const { return m_passes.size() >= keys().size(); }
    const QMap<QString, bool>& passes() const { return m_passes; }
    const QMap<QString, QString>& texts() const { return m_texts; }

public slots:
    // The measured values (the measurements' own reports; tests feed values here).
    void onUpdateCPUInfo(const QString& value);
    void onUpdateMemInfo(const QString& value);
    void getNetworkDelay(double delay);
    void getServiceDelay(double delay);
    void onCheckUpdateResult(bool hasUpdate, bool);
    void getMicrophone();
    void getSysVersion();

signals:
    // One result: the row's data text, "Good"/"Bad" (empty for no microphone) and its tip; `text`
    // is what is recorded for analytics (empty for the client version).
    void sigResult(const QString& key, bool ok, const QString& data, const QString& evaluate, const QString& tip,
                   const QString& text);

private:
    void loadingInfo();
    void startDetectNetwork();
    void startDetectService();
    void startProbe(int index, const QString& host, const QString& key);
    void getCPUUtilization();
    void getMemoryAvaliable();
    void onDelay(const QString& key, double delay);
    void getExeVersion(bool ok);
    void onResultBound();
    void broadcastDeviceInfo(const QString& key, bool ok, const QString& data, const QString& evaluate,
                             const QString& tip, const QString& text);

    struct Probe {
        QThread* thread = nullptr;
        std::shared_ptr<NetworkInfo> info;
    };

    Mode m_mode;
    // Counts starts and stops; a report of an earlier one is dropped.
    quint64 m_generation = 0;
    CClientUpdate* m_update = nullptr;
    std::shared_ptr<CPUInfo> m_cpu;
    std::shared_ptr<MemoryInfo> m_memory;
    Probe m_probes[2];
    QTimer* m_loadingTimer = nullptr;
    QTimer* m_boundTimer = nullptr;
    QMap<QString, bool> m_passes;
    QMap<QString, QString> m_texts;
};
