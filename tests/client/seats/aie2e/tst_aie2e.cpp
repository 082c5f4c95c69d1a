// The student's program in the local run, as `YQ_LOCAL_LESSON=2002 bash scripts/run.sh --local`
// starts it, with the AI-lesson scene alone: the lecturer seat is made before the teacher's
// record arrives, and the seeks its player reports for the lecture video name the teacher (as the
// local backend prints the tracker's events).
#include "../../../support/localrun/LocalRunChecks.h"

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

using localrun::readReports;

bool sceneDone(const QString& roomLog)
{
    for (const QJsonObject& report : readReports(roomLog))
        if (report.value(QStringLiteral("event")) == QLatin1String("scene-end")
            && report.value(QStringLiteral("scene")) == QLatin1String("ai-lesson"))
            return true;
    return false;
}

// "<eid> <user id>" of each tracked seek report of the lecture video.
QStringList lectureSeeks(const QString& httpLog)
{
    QStringList seeks;
    for (const QJsonObject& report : readReports(httpLog)) {
        const QString eid = report.value(QStringLiteral("eid")).toString();
        if (report.value(QStringLiteral("event")) != QLatin1String("track-user")
            || (eid != QLatin1String("ai_play_seek") && eid != QLatin1String("ai_player_seekcount"))
            || !report.value(QStringLiteral("play_address")).toString().endsWith(QLatin1String("/ai-lesson.mp4")))
            continue;
        seeks << eid + QLatin1Char(' ') + report.value(QStringLiteral("user_id")).toString();
    }
    return seeks;
}

QString tail(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(3000)) : path + QStringLiteral(" is missing");
}

} // namespace

class AiE2eTest : public QObject
{
    Q_OBJECT
private slots:
    void lectureSeeksNameTheTeacher();
};

void AiE2eTest::lectureSeeksNameTheTeacher()
{
    const QString source = qEnvironmentVariable("YQ_SOURCE_DIR");
    const QString client = qEnvironmentVariable("YQ_CLIENT_PROGRAM");
    const QString missing = localrun::missingPieces(source, client);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(), "ffmpeg is missing");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "no X display: run under xvfb-run");

    QTemporaryDir runDir;
    QVERIFY(runDir.isValid());
    QProcess run;
    QProcessEnvironment env = localrun::environment(runDir.path(), client);
    env.insert(QStringLiteral("YQ_LOCAL_LESSON"), QStringLiteral("2002"));
    env.insert(QStringLiteral("YQ_LOCAL_SCENES"), QStringLiteral("ai-lesson"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QString output;
    connect(&run, &QProcess::readyRead, this, [&] { output += QString::fromUtf8(run.readAll()); });
    run.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/run-local.sh")});
    QVERIFY2(run.waitForStarted(5000), qPrintable(run.errorString()));
    const auto stop = localrun::endsWithTheTest(run, runDir, output);

    const QString roomLog = runDir.path() + QStringLiteral("/room.log");
    const QString httpLog = runDir.path() + QStringLiteral("/http.log");
    QTRY_VERIFY2_WITH_TIMEOUT(sceneDone(roomLog), qPrintable(tail(roomLog) + output.right(2000)), 270000);
    // The tracker sends its batches every few seconds.
    QTRY_VERIFY2_WITH_TIMEOUT(lectureSeeks(httpLog).contains(QStringLiteral("ai_play_seek 70001")),
                              qPrintable(lectureSeeks(httpLog).join(QLatin1String(", "))), 30000);
    // The lecture's seeks come from the lecturer seat (the teacher, 70001) or, once the raw record
    // covers the window, from its player (the signed-in student, 90001); never from nobody.
    for (const QString& seek : lectureSeeks(httpLog))
        QVERIFY2(seek.endsWith(QLatin1String(" 70001")) || seek.endsWith(QLatin1String(" 90001")),
                 qPrintable(lectureSeeks(httpLog).join(QLatin1String(", "))));

    QVERIFY(::kill(static_cast<pid_t>(run.processId()), SIGTERM) == 0);
    QVERIFY(run.waitForFinished(30000));
    output += QString::fromUtf8(run.readAll());
    QCOMPARE(run.exitCode(), 0);
    for (const char* report : {"runtime error:", "ERROR: AddressSanitizer"})
        QVERIFY2(!output.contains(QLatin1String(report)), report);
}

QTEST_GUILESS_MAIN(AiE2eTest)
#include "tst_aie2e.moc"
