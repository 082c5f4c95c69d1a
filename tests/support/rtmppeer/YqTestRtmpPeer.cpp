/*
 * Writes an nginx configuration into a temporary folder, runs nginx on it as a direct child and
 * reports success only once its port has taken a TCP connection. The port is chosen at the first
 * start and kept, so url() gives the same address after a stop and a new start. The stream key
 * ties url() to recordedFile(): what is published under one is recorded under the other.
 */
#include "YqTestRtmpPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr const char *nginxBinary = "/usr/sbin/nginx";
constexpr const char *rtmpModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

// Port 0 lets the system choose. The listener closes on return, which frees the port for nginx; 0
// means that none was found.
quint16 freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// A child that ends with the thread that started it, so a test that crashes leaves no nginx behind.
class OwnedProcess : public QProcess
{
protected:
    // Runs in the child between fork and exec; the death signal setting survives the exec into
    // nginx.
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl() took effect, no signal would ever come. A changed
        // parent pid shows this, and the child ends itself.
        if (::getppid() != m_parent)
            ::_exit(127);
    }

private:
    // Read when the object is built, so it holds the pid of the test process and not of the child.
    const pid_t m_parent = ::getpid();
};

} // namespace

YqTestRtmpPeer::YqTestRtmpPeer() = default;

YqTestRtmpPeer::~YqTestRtmpPeer()
{
    stop();
}

bool YqTestRtmpPeer::start()
{
    if (!QFile::exists(nginxBinary) || !QFile::exists(rtmpModule)) {
        m_error = QStringLiteral("nginx or its rtmp module is missing (packages nginx, libnginx-mod-rtmp)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (m_port == 0)
        m_port = freePort();
    const QString root = m_dir.path();
    QDir(root).mkpath(QStringLiteral("rec"));
    QDir(root).mkpath(QStringLiteral("logs"));
    QFile conf(root + QStringLiteral("/nginx.conf"));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("can't write the nginx configuration");
        return false;
    }
    // "daemon off" and "master_process off" keep nginx in the very process QProcess started, so
    // processId(), terminate() and the death signal all reach the server itself.
    conf.write(QStringLiteral("load_module %1;\n"
                              "daemon off;\nmaster_process off;\n"
                              "error_log %2/logs/error.log info;\npid %2/nginx.pid;\n"
                              "events { worker_connections 64; }\n"
                              "rtmp { server { listen 127.0.0.1:%3;\n"
                              "  application live { live on; record all; record_path %2/rec; } } }\n")
                   .arg(QLatin1String(rtmpModule), root)
                   .arg(m_port)
                   .toUtf8());
    conf.close();
    m_process = std::make_unique<OwnedProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QLatin1String(nginxBinary),
                     {QStringLiteral("-c"), conf.fileName(), QStringLiteral("-p"), root + QLatin1Char('/'),
                      QStringLiteral("-e"), root + QStringLiteral("/logs/error.log")});
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("nginx did not start: ") + m_process->errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // A started process may not listen yet, so the port is tried until it answers.
    while (timer.elapsed() < 5000) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200))
            return true;
        if (m_process->state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    QFile log(root + QStringLiteral("/logs/error.log"));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("nginx does not accept on port %1: %2").arg(m_port).arg(QString::fromUtf8(log.readAll()));
    stop();
    return false;
}

// Asks with SIGTERM first and kills after 3 seconds. A second call does nothing, and m_port and
// m_error are kept for a restart or for the caller of a failed start().
void YqTestRtmpPeer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    m_process.reset();
}

bool YqTestRtmpPeer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString YqTestRtmpPeer::url(const QString &key) const
{
    return QStringLiteral("rtmp://127.0.0.1:%1/live/%2").arg(m_port).arg(key);
}

QString YqTestRtmpPeer::recordedFile(const QString &key) const
{
    return m_dir.path() + QStringLiteral("/rec/") + key + QStringLiteral(".flv");
}
