#include "YqOtherUser.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const char kHelper[] = YQ_OTHER_USER_HELPER;
constexpr uint kNobody = 65534;

} // namespace

YqOtherUser::YqOtherUser() = default;

YqOtherUser::~YqOtherUser()
{
    stop();
}

uint YqOtherUser::uid()
{
    return kNobody;
}

void YqOtherUser::startProgram(QProcess& process, const QString& program, const QStringList& arguments)
{
    const QString id = QString::number(kNobody);
    process.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                                         QStringLiteral("--clear-groups"), QStringLiteral("--")}
                                                 + QStringList{program} + arguments);
}

QString YqOtherUser::unavailableReason()
{
    static const QString reason = [] {
        if (::geteuid() != 0)
            return QStringLiteral("the tests do not run as root: there is no second user to act as");
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            return QStringLiteral("setpriv (util-linux) is missing");
        QProcess probe;
        startProgram(probe, QString::fromLocal8Bit(kHelper), {QStringLiteral("probe")});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return QStringLiteral("the helper does not run as uid %1 (is its folder readable by everyone?): %2")
                .arg(kNobody)
                .arg(QString::fromLocal8Bit(probe.readAllStandardError()));
        return QString();
    }();
    return reason;
}

bool YqOtherUser::start(const QStringList& command, int timeoutMs)
{
    stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    startProgram(*m_process, QString::fromLocal8Bit(kHelper), command);
    if (!m_process->waitForStarted(5000)) {
        m_error = m_process->errorString();
        return false;
    }
    m_ready = nextLine(timeoutMs);
    if (!m_ready.startsWith("ready")) {
        m_error = QStringLiteral("the helper said \"%1\"").arg(QString::fromLocal8Bit(m_ready));
        return false;
    }
    return true;
}

QByteArray YqOtherUser::nextLine(int timeoutMs)
{
    if (!m_process)
        return QByteArray();
    QElapsedTimer clock;
    clock.start();
    while (!m_process->canReadLine() && clock.elapsed() < timeoutMs) {
        if (!m_process->waitForReadyRead(50) && m_process->state() == QProcess::NotRunning)
            break;
    }
    return m_process->canReadLine() ? m_process->readLine().trimmed() : QByteArray();
}

void YqOtherUser::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}
