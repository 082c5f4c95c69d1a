// The muxers a process started, found through /proc: directly or through a shell, never those of
// a server it runs (a client ends its own hung muxers, not its push server's).
#include "YqObsMuxers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <set>

#include <unistd.h>

namespace {

// The first argument of @p pid, as the lookup reads it.
QString firstArgument(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll().split('\0').value(1));
}

// Every running process named as a muxer whose first argument is @p argument, under anyone.
QList<pid_t> namedMuxers(const QString& argument)
{
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
        if (number && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "obs-ffmpeg-mux"
            && firstArgument(pid) == argument)
            found << pid;
    }
    return found;
}

} // namespace

class TestObsMuxers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void findsWhatThisProcessStarted();

private:
    // A muxer stand-in: sleep, under the muxer's name; its first argument stands for the file.
    QString m_muxer;
    QTemporaryDir m_dir;
    QList<QProcess*> m_started;
    QStringList m_arguments;
};

void TestObsMuxers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QVERIFY(!sleep.isEmpty());
    m_muxer = m_dir.filePath(QStringLiteral("obs-ffmpeg-mux"));
    QVERIFY(QFile::link(sleep, m_muxer));
}

void TestObsMuxers::cleanup()
{
    for (const QString& argument : qAsConst(m_arguments))
        for (pid_t pid : namedMuxers(argument))
            ::kill(pid, SIGKILL);
    qDeleteAll(m_started);
    m_started.clear();
    m_arguments.clear();
}

void TestObsMuxers::findsWhatThisProcessStarted()
{
    // Arguments of this run only: other copies of the test may run beside it.
    const qint64 base = 500000 + qint64(::getpid()) * 10;
    const QString direct = QString::number(base);
    const QString shell = QString::number(base + 1);
    const QString server = QString::number(base + 2);
    m_arguments = QStringList{direct, shell, server};
    const struct {
        QString program;
        QStringList arguments;
    } starts[] = {
        {m_muxer, {direct}},
        // As libobs starts its muxer: through a shell that waits for it.
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" %1; true").arg(shell), m_muxer}},
        // A server this process runs, whose shell starts its own muxer.
        {QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("/bin/sh -c '\"$0\" %1; true' \"$0\"; true").arg(server), m_muxer}},
    };
    for (const auto& start : starts) {
        auto* process = new QProcess;
        m_started << process;
        process->start(start.program, start.arguments);
        QVERIFY2(process->waitForStarted(), qPrintable(process->errorString()));
    }
    for (const QString& argument : qAsConst(m_arguments))
        QTRY_COMPARE(namedMuxers(argument).size(), 1);

    std::set<QString> found;
    for (pid_t pid : yqMuxersUnder(::getpid(), std::string()))
        found.insert(firstArgument(pid));
    QCOMPARE(found, (std::set<QString>{direct, shell}));
    QCOMPARE(yqMuxersUnder(::getpid(), shell.toStdString()).size(), size_t(1));
    QVERIFY(yqMuxersWriting(server.toStdString()).empty());
    QVERIFY(yqMuxersWriting(std::string()).empty());

    // Ending the one of a file leaves the others running.
    QCOMPARE(yqEndMuxersWriting(shell.toStdString()), size_t(1));
    QTRY_VERIFY(yqMuxersWriting(shell.toStdString()).empty());
    QCOMPARE(namedMuxers(direct).size(), 1);
    QCOMPARE(namedMuxers(server).size(), 1);
}

QTEST_GUILESS_MAIN(TestObsMuxers)
#include "tst_obsmuxers.moc"
