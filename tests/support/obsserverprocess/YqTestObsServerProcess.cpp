#include "YqTestObsServerProcess.h"

#include "YqLocalIpc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>

void yqSpinEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

YqTestObsServerProcess::YqTestObsServerProcess()
{
    m_work.setAutoRemove(qEnvironmentVariableIsEmpty("YQ_KEEP_WORK"));
}

YqTestObsServerProcess::~YqTestObsServerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
        // A killed server leaves its socket behind.
        if (!m_name.isEmpty())
            QLocalServer::removeServer(m_name);
    }
}

bool YqTestObsServerProcess::start(int windowNumber, const QProcessEnvironment &environment)
{
    const QString program = qEnvironmentVariable("YQ_OBS_SERVER");
    if (!QFile::exists(program)) {
        m_error = QStringLiteral("the server program is not built (YQ_OBS_SERVER)");
        return false;
    }
    m_process.setWorkingDirectory(m_work.path());
    // Slow unwinding inside malloc deadlocks in libgcc when the software GL's JIT code registers
    // its frames (the unwinder mallocs under its own lock): the server unwinds the fast way.
    QProcessEnvironment serverEnvironment = environment;
    QString asan = serverEnvironment.value(QStringLiteral("ASAN_OPTIONS"));
    if (asan.contains(QStringLiteral("fast_unwind_on_malloc=0"))) {
        asan.replace(QStringLiteral("fast_unwind_on_malloc=0"), QStringLiteral("fast_unwind_on_malloc=1"));
        serverEnvironment.insert(QStringLiteral("ASAN_OPTIONS"), asan);
    }
    // Its socket lies in this process's folder, as for the program's server, which inherits its
    // client's environment.
    serverEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    m_process.setProcessEnvironment(serverEnvironment);
    m_process.setStandardOutputFile(m_work.filePath(QStringLiteral("stdout.txt")));
    m_process.setStandardErrorFile(m_work.filePath(QStringLiteral("stderr.txt")));
    m_process.start(program, {QString::number(windowNumber)});
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    const QString name = socketPath(windowNumber);
    m_name = name;
    for (int i = 0; i < 50; ++i) {
        yqSpinEvents(100);
        if (m_ipc.connectToServer(name))
            return true;
    }
    m_error = QStringLiteral("no connection to ") + name;
    return false;
}

QString YqTestObsServerProcess::socketPath(int windowNumber)
{
    return YqLocalIpc::privateSocketPath(
        QStringLiteral("YavClient%1-%2").arg(windowNumber).arg(QCoreApplication::applicationPid()));
}

QByteArray YqTestObsServerProcess::logText() const
{
    QFile log(m_work.filePath(QStringLiteral("log/obs_log.log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

bool YqTestObsServerProcess::endedAHungMuxer(qsizetype from) const
{
    return logText().mid(from).contains("made no progress for 10 s: its muxer ended");
}

int YqTestObsServerProcess::callInt(const char *method, QGenericArgument argument)
{
    int result = 12345;
    return m_ipc.call(QLatin1String(method), Q_RETURN_ARG(int, result), argument) ? result : 12346;
}

int YqTestObsServerProcess::startPush(int width, int height, int bitrate, const QString &microDev, int winid,
                                      const QString &url)
{
    int result = 12345;
    const bool called = m_ipc.call(QStringLiteral("yqStartPush"), Q_RETURN_ARG(int, result), Q_ARG(int, width),
                                   Q_ARG(int, height), Q_ARG(int, bitrate), Q_ARG(QString, microDev),
                                   Q_ARG(QString, QString()), Q_ARG(int, winid), Q_ARG(QString, url));
    return called ? result : 12346;
}

QString YqTestObsServerProcess::status()
{
    QString line = QStringLiteral("<no reply>");
    m_ipc.call(QStringLiteral("yqGetStatus"), Q_RETURN_ARG(QString, line));
    return line;
}
