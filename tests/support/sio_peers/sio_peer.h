#pragma once
// Test peers of the socket.io client: node servers from tests/peers started on 127.0.0.1 over
// TLS, with a test certificate authority made at run time and trusted through SSL_CERT_FILE,
// plus a thread-safe recorder of what the client's listeners saw.
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sio_peers {

// The folder of the node harness (YQ_SOURCE_DIR/tests/peers).
QString harnessDir();
// Makes the test authority once per process and points SSL_CERT_FILE at it; returns its folder,
// or an empty string when openssl failed.
QString certificateDir();
// Whether node and the installed harness are there.
bool harnessReady(QString *why);
// Qt Test's logger is not safe against messages from other threads while it moves from one test
// function to the next: from here on, messages of other threads (the clients' network threads)
// go straight to standard error, those of the calling thread to Qt Test. Call in initTestCase.
void logOtherThreadsToStandardError();

class NodePeer
{
public:
    ~NodePeer();
    // Starts `node script args...` and waits for its "listening" report.
    bool start(const QString &script, const QStringList &args, int timeoutMs = 15000);
    int port() const { return m_port; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(m_port); }
    void command(const QString &line);
    // Waits for a report whose "event" is the name given and that the predicate accepts.
    bool waitFor(const QString &event, int timeoutMs, QJsonObject *found = nullptr,
                 const std::function<bool(const QJsonObject &)> &accept = nullptr);
    // Waits until at least count reports of that event have come.
    bool waitForCount(const QString &event, size_t count, int timeoutMs);
    // Waits for a report of that event whose member key equals value.
    bool waitForMember(const QString &event, const QString &key, const QJsonValue &value, int timeoutMs);
    // Every report seen so far.
    std::vector<QJsonObject> reports();
    // Waits for the process to end by itself.
    bool waitForExit(int timeoutMs);
    void stop();

private:
    void readReports();

    std::unique_ptr<QProcess> m_process;
    std::vector<QJsonObject> m_reports;
    QByteArray m_pending;
    int m_port = 0;
};

// This process's thread count and resident memory (kB), from /proc/self/status; -1 when unknown.
long processStatus(const char *field);
inline long threadCount() { return processStatus("Threads:"); }
inline long residentKb() { return processStatus("VmRSS:"); }
inline long peakResidentKb() { return processStatus("VmHWM:"); }

// What the listeners of a client saw, in order, from whatever thread they ran on.
class Recorder
{
public:
    void add(const std::string &entry);
    bool waitFor(const std::string &entry, int timeoutMs);
    bool waitForCount(const std::string &prefix, size_t count, int timeoutMs);
    size_t count(const std::string &prefix);
    std::vector<std::string> entries();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_entries;
};

} // namespace sio_peers
