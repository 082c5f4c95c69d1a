/*
 * Runs a fake storage server as a Python child process and steers it over its standard input and
 * output, one command line answered by one line. start() has a script prepare the certificates,
 * launches the server with them and learns its port; the address and the commands are of use only
 * after that. The answers carry no identifier, so command() reads each one before the next command
 * is written, and the queries and settings are thin wrappers around it.
 */
#include "YqTestStorageServer.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

YqTestStorageServer::YqTestStorageServer() = default;

YqTestStorageServer::~YqTestStorageServer()
{
    stop();
}

// Blocks through every stage. The early returns leave their reason in m_error.
bool YqTestStorageServer::start(const QStringList& buckets)
{
    const QString python = QStringLiteral(YQ_STORAGE_PYTHON);
    const QString scripts = QStringLiteral(YQ_STORAGE_SCRIPT_DIR);
    if (python.isEmpty() || !QFileInfo(python).isExecutable()) {
        m_error = QStringLiteral("python3 not found (needed by the fake storage server)");
        return false;
    }
    QProcess ca;
    ca.start(QStringLiteral("bash"), QStringList{scripts + QStringLiteral("/make-storage-cert.sh"), m_dir.path()} + buckets);
    // waitForFinished() is also false when bash could not be started, so this covers a failed
    // start, a run of over 30 seconds and a non-zero exit.
    if (!ca.waitForFinished(30000) || ca.exitCode() != 0) {
        m_error = QStringLiteral("making the test CA failed: ") + QString::fromLocal8Bit(ca.readAllStandardError());
        return false;
    }
    m_process.reset(new QProcess);
    // The server's error output goes straight to the test's own, while its standard output stays
    // readable here for the answers.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The certificate and key are looked up in the directory given to the script above, so that
    // step has to be finished first.
    m_process->start(python, QStringList{scripts + QStringLiteral("/fake_storage_server.py"),
                                         m_dir.filePath(QStringLiteral("storage.pem")),
                                         m_dir.filePath(QStringLiteral("storage.key"))});
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("the fake storage server did not start: ") + m_process->errorString();
        return false;
    }
    // Data may arrive in pieces, so this waits until a whole line is there and not just for the
    // first bytes.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(10000)) {
            m_error = QStringLiteral("the fake storage server gave no port");
            return false;
        }
    }
    const QByteArray line = m_process->readLine().trimmed();
    if (!line.startsWith("port ")) {
        m_error = QStringLiteral("unexpected first line: ") + QString::fromUtf8(line);
        return false;
    }
    // "port 8443" gives 8443. Text that is not a number gives 0, which makes start() return false.
    m_port = static_cast<quint16>(line.mid(5).toUInt());
    return m_port != 0;
}

void YqTestStorageServer::stop()
{
    // Lets the destructor run after an explicit stop().
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running) {
        // The server gets three seconds to end by itself before it is killed.
        m_process->write("quit\n");
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    m_process.reset();
}

QString YqTestStorageServer::endpoint() const
{
    return QStringLiteral("https://localhost:%1").arg(m_port);
}

QString YqTestStorageServer::caFile() const
{
    return m_dir.filePath(QStringLiteral("ca.pem"));
}

// The line must not contain a newline, as that ends a command. The answer is empty when the server
// is not running or does not reply.
QByteArray YqTestStorageServer::command(const QString& line)
{
    if (!m_process || m_process->state() != QProcess::Running)
        return QByteArray();
    m_process->write(line.toUtf8() + '\n');
    // Generous: a loaded machine can hold the server's control thread back for seconds.
    QElapsedTimer clock;
    clock.start();
    while (!m_process->canReadLine()) {
        // A wait that fails after 5 seconds is not yet the end: while the process runs, the loop
        // goes on until 60 seconds have passed. It stops sooner if the process has ended.
        if (clock.elapsed() > 60000 || !m_process->waitForReadyRead(5000)) {
            if (clock.elapsed() > 60000 || m_process->state() != QProcess::Running) {
                // Only the first word is logged, because a cred line also carries the secret.
                qWarning() << "fake storage server: no answer to" << line.section(QLatin1Char(' '), 0, 0);
                return QByteArray();
            }
        }
    }
    return m_process->readLine().trimmed();
}

void YqTestStorageServer::addCredential(const QString& id, const QString& secret, const QString& token)
{
    // The dash stands for an empty token and keeps the number of words the same. Words are split
    // by spaces, so the values must not contain any.
    command(QStringLiteral("cred %1 %2 %3").arg(id, secret, token.isEmpty() ? QStringLiteral("-") : token));
}

void YqTestStorageServer::revoke(const QString& id)
{
    command(QStringLiteral("revoke ") + id);
}

void YqTestStorageServer::inject(const QString& op, const QString& mode, int part, int count)
{
    command(QStringLiteral("inject %1 %2 %3 %4").arg(op, mode).arg(part).arg(count));
}

void YqTestStorageServer::clear()
{
    command(QStringLiteral("clear"));
}

QJsonArray YqTestStorageServer::requestLog()
{
    // An empty or unreadable answer gives an empty array, the same as a log without requests.
    return QJsonDocument::fromJson(command(QStringLiteral("log"))).array();
}

QList<int> YqTestStorageServer::storedParts()
{
    QList<int> parts;
    // Parts come in log order and only with status 200: part 1 stored, part 2 refused and then
    // stored gives 1, 2. A part stored twice is listed twice.
    for (const QJsonValue& value : requestLog()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("op")).toString() == QLatin1String("part")
            && entry.value(QStringLiteral("status")).toInt() == 200)
            parts << entry.value(QStringLiteral("part")).toInt();
    }
    return parts;
}

QString YqTestStorageServer::objectMd5(const QString& bucket, const QString& key)
{
    const QJsonObject object =
        QJsonDocument::fromJson(command(QStringLiteral("object %1 %2").arg(bucket, key))).object();
    return object.value(QStringLiteral("md5")).toString();
}

qint64 YqTestStorageServer::objectSize(const QString& bucket, const QString& key)
{
    const QJsonObject object =
        QJsonDocument::fromJson(command(QStringLiteral("object %1 %2").arg(bucket, key))).object();
    // A missing size gives -1, which keeps an absent object apart from an empty one of size 0.
    return static_cast<qint64>(object.value(QStringLiteral("size")).toDouble(-1));
}

int YqTestStorageServer::uploadsInProgress()
{
    // An answer that is empty or not a number also counts as 0.
    return command(QStringLiteral("uploads")).toInt();
}
