// The teacher's program in the local run, as `YQ_LOCAL_ROLE=teacher YQ_LOCAL_AUTO=1 bash
// scripts/run.sh --local` starts it on a machine where no PulseAudio holds the virtual audio
// device: the run brings a private one. The teacher enters the first lesson and, as a user does
// (xdotool clicks on the tests' 1920x1080 display), prepares it, starts it, which starts the live
// push and the recording, opens the timer from the tool bar and starts it, ends the lesson and is
// back in the lobby. ffprobe reads the stream nginx-rtmp recorded of the push and the client's MP4,
// both in the run folder. SIGTERM then quits the program, which ends with 0, writes no crash report
// and logged no call of a page that no classroom service took.
#include "../../../support/localrun/LocalRunChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

using localrun::clickAt;
using localrun::displaySize;
using localrun::reported;

QJsonObject request(const char* name)
{
    return {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("name"), QLatin1String(name)}};
}

// The first file below `folder` with this suffix, or empty.
QString fileBelow(const QString& folder, const QString& suffix)
{
    QDirIterator it(folder, {QLatin1Char('*') + suffix}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// The codecs and duration ffprobe reads from a file; empty codecs when it can't.
struct Probe {
    QStringList codecs;
    double seconds = 0;
};

Probe probe(const QString& file)
{
    Probe result;
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration:stream=codec_name", "-of", "json", file});
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
        return result;
    const QJsonObject info = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    for (const QJsonValue& stream : info.value(QStringLiteral("streams")).toArray())
        result.codecs << stream.toObject().value(QStringLiteral("codec_name")).toString();
    result.codecs.sort();
    result.seconds = info.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    return result;
}

} // namespace

class TeacherE2eTest : public QObject
{
    Q_OBJECT
private slots:
    void teacherLessonWithPushAndRecording();
};

void TeacherE2eTest::teacherLessonWithPushAndRecording()
{
    const QString source = qEnvironmentVariable("YQ_SOURCE_DIR");
    const QString client = qEnvironmentVariable("YQ_CLIENT_PROGRAM");
    const QString missing = localrun::missingPieces(source, client);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "no X display: run under xvfb-run");
    for (const char* tool : {"xdotool", "ffprobe", "pulseaudio", "pactl"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    QVERIFY2(QFile::exists(QStringLiteral("/usr/lib/nginx/modules/ngx_rtmp_module.so")), "nginx's rtmp module is missing");
    QVERIFY2(displaySize() == QSize(1920, 1080), "the clicks expect the tests' 1920x1080 display");

    QTemporaryDir runDir;
    QVERIFY(runDir.isValid());
    QProcess run;
    QProcessEnvironment env = localrun::environment(runDir.path(), client);
    env.insert(QStringLiteral("YQ_LOCAL_ROLE"), QStringLiteral("teacher"));
    env.remove(QStringLiteral("YQ_LOCAL_SCENES"));
    env.remove(QStringLiteral("YQ_LOCAL_LESSON"));
    // No PulseAudio to reach: the run's own is the one the lesson uses.
    env.remove(QStringLiteral("PULSE_SERVER"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QString output;
    connect(&run, &QProcess::readyRead, this, [&] { output += QString::fromUtf8(run.readAll()); });
    run.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/run-local.sh")});
    QVERIFY2(run.waitForStarted(5000), qPrintable(run.errorString()));
    const auto stop = localrun::endsWithTheTest(run, runDir, output);

    const QString roomLog = runDir.path() + QStringLiteral("/room.log");
    const auto sent = [&](const char* name) { return reported(roomLog, request(name)); };
    // Clicks `points` in turn, again every few seconds, until the room has the request.
    const auto clickUntil = [&](const char* name, const QList<QPoint>& points) {
        for (int attempt = 0; attempt < 8 && !sent(name); ++attempt) {
            for (const QPoint& point : points) {
                if (!clickAt(point.x(), point.y()))
                    return false;
                QTest::qWait(1500);
            }
            QTest::qWait(1000);
        }
        return sent(name);
    };

    // The run's start takes minutes on a loaded machine.
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QStringLiteral("a private PulseAudio with the virtual audio device")),
                              qPrintable(output.right(3000)), 180000);
    QTRY_VERIFY2_WITH_TIMEOUT(reported(roomLog, {{QStringLiteral("event"), QStringLiteral("teacher")}, {QStringLiteral("role"), QStringLiteral("TEACHER")},
                                                 {QStringLiteral("lesson"), 2001}}),
                              qPrintable(output.right(3000)), 180000);
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QStringLiteral("CCoursewareWidget::onLoadEnd- true")), qPrintable(output.right(3000)), 60000);

    // The title bar's 准备上课 and its confirm box; then 开始上课 over the courseware.
    QVERIFY2(clickUntil("obtain_mastery", {{798, 20}, {969, 599}}), "the lesson was not prepared");
    QVERIFY2(clickUntil("start_lesson", {{783, 972}}), "the lesson was not started");
    // The start pushes the window to the run's nginx-rtmp and records it into the run folder.
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QStringLiteral("==push success")), qPrintable(output.right(3000)), 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QStringLiteral("start local record  success")), qPrintable(output.right(3000)), 30000);
    QVERIFY2(!output.contains(QStringLiteral("初始化扬声器虚拟设备异常")), "the virtual audio device was not found");

    // The first-use guide's two steps, then the tool bar's 工具栏, its 计时器 and the timer's 开始计时.
    for (const QPoint& point : {QPoint(1265, 976), QPoint(1081, 988)}) {
        QVERIFY(clickAt(point.x(), point.y()));
        QTest::qWait(1500);
    }
    QVERIFY2(clickUntil("timer_begin", {{1164, 1055}, {1229, 925}, {214, 386}, {214, 386}}), "the timer did not start");

    // A few seconds of push, then 结束课程 and its confirm box: the push and the recording stop and
    // the lobby comes back.
    QTest::qWait(8000);
    QVERIFY2(clickUntil("end_lesson", {{794, 20}, {1034, 599}}), "the lesson was not ended");
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(QStringLiteral("end yqStopPush")), qPrintable(output.right(3000)), 60000);
    const int left = output.indexOf(QStringLiteral("quitClassroom:"));
    QVERIFY2(left > 0, "the classroom was not left");
    QTRY_VERIFY2_WITH_TIMEOUT(output.indexOf(QStringLiteral("receiveMessage: sendMessageToQt onLoadSuccess"), left) > left,
                              "the lobby page did not come back", 30000);

    const QString flv = runDir.path() + QStringLiteral("/rtmp/lesson-2001.flv");
    const Probe pushed = probe(flv);
    QCOMPARE(pushed.codecs, (QStringList{QStringLiteral("aac"), QStringLiteral("h264")}));
    QVERIFY2(pushed.seconds > 5, qPrintable(QString::number(pushed.seconds)));
    const QString mp4 = fileBelow(runDir.path() + QStringLiteral("/documents/yavel_record_files"), QStringLiteral(".mp4"));
    QVERIFY2(mp4.contains(QStringLiteral("/window_record/2001/")), qPrintable(mp4));
    const Probe recorded = probe(mp4);
    QCOMPARE(recorded.codecs, (QStringList{QStringLiteral("aac"), QStringLiteral("h264")}));
    QVERIFY2(recorded.seconds > 5, qPrintable(QString::number(recorded.seconds)));

    QVERIFY(::kill(static_cast<pid_t>(run.processId()), SIGTERM) == 0);
    QVERIFY(run.waitForFinished(30000));
    output += QString::fromUtf8(run.readAll());
    // A clean quit: status 0, no crash report, and every call of the pages served by the classroom.
    const QString unclean = localrun::uncleanEnd(run, runDir.path());
    QVERIFY2(unclean.isEmpty(), qPrintable(unclean));
    QVERIFY(output.contains(QStringLiteral("Normal Quit!")));
    QVERIFY2(!output.contains(QStringLiteral("local-token")), "the access token reached the client's log");
    for (const char* report : {"runtime error:", "ERROR: AddressSanitizer"})
        QVERIFY2(!output.contains(QLatin1String(report)), report);
}

QTEST_GUILESS_MAIN(TeacherE2eTest)
#include "tst_teachere2e.moc"
