/*
 * Runs a node script as a child process and talks to it in lines: commands go to its standard
 * input, and its standard output is read as one JSON object per line, kept in arrival order. The
 * output is parsed on the calling thread by the calls that wait for reports or ask for them, and
 * start() itself waits this way for the report that names the port. The certificate folder is made
 * on first use and shared by later servers. Recorder is independent of the process: its mutex and
 * condition variable let one thread add entries while another waits for them.
 */
#include "sio_peer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <QThread>
#include <QtTest/qtestcase.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace sio_peers {

namespace {

std::atomic<QtMessageHandler> g_testLogger{nullptr};
std::atomic<QThread *> g_testThread{nullptr};

void routeMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler testLogger = g_testLogger.load();
    // Qt Test's logger takes the test thread's messages while its run lasts; what comes after
    // its end (the program's objects ending) goes to standard error too.
    if (testLogger && QThread::currentThread() == g_testThread.load() && QTest::currentTestFunction()) {
        testLogger(type, context, message);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void logOtherThreadsToStandardError()
{
    g_testThread = QThread::currentThread();
    const QtMessageHandler previous = qInstallMessageHandler(routeMessage);
    // On a second call the previous handler is routeMessage itself; storing it would make
    // routeMessage call itself without end.
    if (previous != routeMessage)
        g_testLogger = previous;
}

QString harnessDir()
{
    return QDir(qEnvironmentVariable("YQ_SOURCE_DIR", QStringLiteral(YQ_SIO_SOURCE_DIR))).filePath(QStringLiteral("tests/peers"));
}

QString certificateDir()
{
    static QTemporaryDir dir;
    static QString made;
    static std::once_flag once;
    // The attempt is made once even when it fails: made then stays empty, and later calls return
    // that without trying again.
    std::call_once(once, [] {
        if (!dir.isValid())
            return;
        QProcess maker;
        maker.start(QStringLiteral("bash"), {QDir(harnessDir()).filePath(QStringLiteral("make-test-ca.sh")), dir.path()});
        if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
            return;
        qputenv("SSL_CERT_FILE", QDir(dir.path()).filePath(QStringLiteral("ca.pem")).toLocal8Bit());
        made = dir.path();
    });
    return made;
}

// Writes *why just before returning false and leaves it alone otherwise. The last check makes the
// certificate authority if that has not happened yet, so a true result also means SSL_CERT_FILE is
// set.
bool harnessReady(QString *why)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        *why = QStringLiteral("node is not on PATH");
        return false;
    }
    if (!QFileInfo::exists(QDir(harnessDir()).filePath(QStringLiteral("node_modules/socket.io/package.json")))) {
        *why = QStringLiteral("npm ci has not run in ") + harnessDir();
        return false;
    }
    if (certificateDir().isEmpty()) {
        *why = QStringLiteral("the test certificate authority could not be made");
        return false;
    }
    return true;
}

NodePeer::~NodePeer() { stop(); }

// The two waits each get the full timeout, so with 15000 ms a failing start can take about 30 s.
bool NodePeer::start(const QString &script, const QStringList &args, int timeoutMs)
{
    m_process = std::make_unique<QProcess>();
    m_process->setWorkingDirectory(harnessDir());
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList all{QDir(harnessDir()).filePath(script), QStringLiteral("--certs=") + certificateDir()};
    all << args;
    m_process->start(QStringLiteral("node"), all);
    if (!m_process->waitForStarted(timeoutMs))
        return false;
    QJsonObject listening;
    if (!waitFor(QStringLiteral("listening"), timeoutMs, &listening))
        return false;
    m_port = listening.value(QStringLiteral("port")).toInt();
    return m_port > 0;
}

void NodePeer::command(const QString &line)
{
    m_process->write(line.toUtf8() + '\n');
    m_process->waitForBytesWritten(1000);
}

void NodePeer::readReports()
{
    m_pending += m_process->readAllStandardOutput();
    int nl;
    // A read can end in the middle of a line. After {"event":"a"}, a newline and {"ev, one report
    // is stored and {"ev stays in m_pending until the rest arrives.
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(nl);
        m_pending.remove(0, nl + 1);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            m_reports.push_back(doc.object());
    }
}

bool NodePeer::waitFor(const QString &event, int timeoutMs, QJsonObject *found,
                       const std::function<bool(const QJsonObject &)> &accept)
{
    QElapsedTimer clock;
    clock.start();
    // Starts at 0 in each call, so a report that came before the call can satisfy it. Within a
    // call the index only moves forward, so accept is not asked twice about the same report.
    size_t checked = 0;
    for (;;) {
        readReports();
        for (; checked < m_reports.size(); ++checked) {
            const QJsonObject &r = m_reports[checked];
            if (r.value(QStringLiteral("event")).toString() == event && (!accept || accept(r))) {
                if (found)
                    *found = r;
                return true;
            }
        }
        // Tested after the reports have been read, so one printed just before the server ended is
        // still found, and a timeout of 0 still checks what has already arrived.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || m_process->state() != QProcess::Running)
            return false;
        m_process->waitForReadyRead(static_cast<int>(std::min<qint64>(left, 100)));
    }
}

bool NodePeer::waitForCount(const QString &event, size_t count, int timeoutMs)
{
    size_t seen = 0;
    // Relies on waitFor offering each matching report once. With count 2, the first report makes
    // seen 1 and is turned down, the second makes it 2 and ends the wait. A count of 0 still needs
    // one report.
    return waitFor(event, timeoutMs, nullptr, [&seen, count](const QJsonObject &) { return ++seen >= count; });
}

bool NodePeer::waitForMember(const QString &event, const QString &key, const QJsonValue &value, int timeoutMs)
{
    return waitFor(event, timeoutMs, nullptr, [&key, &value](const QJsonObject &r) { return r.value(key) == value; });
}

std::vector<QJsonObject> NodePeer::reports()
{
    readReports();
    return m_reports;
}

bool NodePeer::waitForExit(int timeoutMs)
{
    if (!m_process)
        return true;
    readReports();
    const bool ended = m_process->waitForFinished(timeoutMs);
    if (ended)
        m_process.reset();
    return ended;
}

long processStatus(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name(field);
    for (const QByteArray &line : status.readAll().split('\n')) {
        // With the field "VmRSS:", a line holding 1234 kB is cut to "1234 kB", and its first word
        // gives 1234.
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void NodePeer::stop()
{
    if (!m_process)
        return;
    // The end of its standard input is the server's signal to finish. If the wait of 2 s does not
    // see it end, it is killed, and the second wait lets that take effect before the QProcess is
    // destroyed.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(2000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process.reset();
}

void Recorder::add(const std::string &entry)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(entry);
    }
    m_changed.notify_all();
}

// Matches by prefix, as waitForCount does: waiting for "open" is also satisfied by an entry
// "opened".
bool Recorder::waitFor(const std::string &entry, int timeoutMs) { return waitForCount(entry, 1, timeoutMs); }

bool Recorder::waitForCount(const std::string &prefix, size_t wanted, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t n = 0;
        for (const std::string &e : m_entries)
            if (e.compare(0, prefix.size(), prefix) == 0)
                ++n;
        return n >= wanted;
    });
}

size_t Recorder::count(const std::string &prefix)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const std::string &e : m_entries)
        if (e.compare(0, prefix.size(), prefix) == 0)
            ++n;
    return n;
}

std::vector<std::string> Recorder::entries()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

} // namespace sio_peers
