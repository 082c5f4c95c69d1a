// The teacher's program in the local run, as `YQ_LOCAL_ROLE=teacher bash scripts/run.sh --local`
// starts it: once in the classroom, the roster scene is played through the room server's FIFO.
// The roster's own log line gives its groups and counts after each load and merge; the room's log
// holds the scene's steps and the microphone request of the voice panel.
#include "../../../support/localrun/LocalRunChecks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

using localrun::readReports;

bool reported(const QString& path, const QJsonObject& members)
{
    for (const QJsonObject& report : readReports(path)) {
        bool all = true;
        for (auto it = members.begin(); it != members.end(); ++it)
            all = all && report.value(it.key()) == it.value();
        if (all)
            return true;
    }
    return false;
}

// The user ids of the first "on_user_mic" request, or nothing.
QStringList micOpenIds(const QString& path)
{
    for (const QJsonObject& report : readReports(path)) {
        if (report.value(QStringLiteral("event")) != QLatin1String("request")
            || report.value(QStringLiteral("name")) != QLatin1String("on_user_mic"))
            continue;
        QStringList ids;
        for (const QJsonValue& id : report.value(QStringLiteral("args")).toArray().at(0).toObject().value(QStringLiteral("userIds")).toArray())
            ids << id.toString();
        return ids;
    }
    return {};
}

} // namespace

class RosterE2eTest : public QObject
{
    Q_OBJECT
private slots:
    void teacherRosterAndVoice();
};

void RosterE2eTest::teacherRosterAndVoice()
{
    const QString source = qEnvironmentVariable("YQ_SOURCE_DIR");
    const QString client = qEnvironmentVariable("YQ_CLIENT_PROGRAM");
    const QString missing = localrun::missingPieces(source, client);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "no X display: run under xvfb-run");

    QTemporaryDir runDir;
    QVERIFY(runDir.isValid());
    QProcess run;
    QProcessEnvironment env = localrun::environment(runDir.path(), client);
    env.insert(QStringLiteral("YQ_LOCAL_ROLE"), QStringLiteral("teacher"));
    env.insert(QStringLiteral("YQ_LOCAL_SCENES"), QStringLiteral("none"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QString output;
    connect(&run, &QProcess::readyRead, this, [&] { output += QString::fromUtf8(run.readAll()); });
    run.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/run-local.sh")});
    QVERIFY2(run.waitForStarted(5000), qPrintable(run.errorString()));
    const auto stop = localrun::endsWithTheTest(run, runDir, output);

    // The teacher enters lesson 2001 and loads its page: two groups, three students, all online
    // (the run's start takes minutes on a loaded machine).
    const QString roomLog = runDir.path() + QStringLiteral("/room.log");
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QStringLiteral("roster: 2 groups, 3 students, 3/3 online")),
                              qPrintable(output.right(3000)), 180000);

    {
        const QByteArray fifo = QFile::encodeName(runDir.path() + QStringLiteral("/room.stdin"));
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        QVERIFY2(fd >= 0, "the room server's command FIFO is not there");
        const char command[] = "play roster\n";
        QCOMPARE(::write(fd, command, sizeof command - 1), ssize_t(sizeof command - 1));
        ::close(fd);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(reported(roomLog, {{QStringLiteral("event"), QStringLiteral("scene-end")},
                                                 {QStringLiteral("scene"), QStringLiteral("roster")},
                                                 {QStringLiteral("result"), QStringLiteral("done")}}),
                              qPrintable(output.right(3000)), 90000);

    // Three joins into a new group, two into the known ones, one leave: 8 listed, 7 online.
    QVERIFY2(output.contains(QStringLiteral("roster: 3 groups, 6 students, 6/6 online")), qPrintable(output.right(3000)));
    QVERIFY2(output.contains(QStringLiteral("roster: 3 groups, 8 students, 8/8 online")), qPrintable(output.right(3000)));
    QVERIFY2(output.contains(QStringLiteral("roster: 3 groups, 8 students, 7/8 online")), qPrintable(output.right(3000)));
    // The voice panel asked for the two voice students' microphones.
    QCOMPARE(micOpenIds(roomLog), (QStringList{"90011", "90014"}));

    QVERIFY(::kill(static_cast<pid_t>(run.processId()), SIGTERM) == 0);
    QVERIFY(run.waitForFinished(30000));
    output += QString::fromUtf8(run.readAll());
    QCOMPARE(run.exitCode(), 0);
    for (const char* report : {"runtime error:", "ERROR: AddressSanitizer"})
        QVERIFY2(!output.contains(QLatin1String(report)), report);
}

QTEST_GUILESS_MAIN(RosterE2eTest)
#include "tst_rostere2e.moc"
