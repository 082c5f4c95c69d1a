// The program in the local run, as `YQ_LOCAL_AUTO=1 bash scripts/run.sh --local` starts it: the
// student signs in and enters the first lesson, the scripted teacher starts it and plays every
// student scene in order to the room's close by the last: among them the group room (the student
// goes in and comes back, each time through init-connect), the courseware video, the micro
// lectures of a self-study room and the apply scene (the student applies by the tip panel's
// button); the run's own automation answers the sign-in prompt; then SIGTERM quits the program,
// which ends with 0, writes no crash report, never logged the access token, and logged no call of
// a page that no classroom service took.
#include "../../../support/localrun/LocalRunChecks.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

using localrun::clickAt;
using localrun::displaySize;
using localrun::readReports;

// The position of the first report at or after `from` with these members, or -1.
int find(const QList<QJsonObject>& reports, const QJsonObject& members, int from = 0)
{
    for (int i = qMax(0, from); i < reports.size(); ++i) {
        bool all = true;
        for (auto it = members.begin(); it != members.end(); ++it)
            all = all && reports.at(i).value(it.key()) == it.value();
        if (all)
            return i;
    }
    return -1;
}

QJsonObject request(const char* name)
{
    return {{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("name"), QLatin1String(name)}};
}

// The scenes the scripted teacher plays to a student of `lesson`, in its order (file names).
QStringList studentScenes(const QString& source, int lesson)
{
    QStringList names;
    const QDir folder(source + QStringLiteral("/tests/support/localbackend/teacher/scenes"));
    for (const QString& file : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile text(folder.filePath(file));
        if (!text.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject scene = QJsonDocument::fromJson(text.readAll()).object();
        const QJsonArray lessons = scene.value(QStringLiteral("lessons")).toArray();
        if (scene.value(QStringLiteral("for")).toArray().contains(QStringLiteral("STUDENT"))
            && (lessons.isEmpty() || lessons.contains(lesson)))
            names << scene.value(QStringLiteral("scene")).toString();
    }
    return names;
}

} // namespace

class ClassroomE2eTest : public QObject
{
    Q_OBJECT
private slots:
    void studentLessonToTheRoomsClose();
};

void ClassroomE2eTest::studentLessonToTheRoomsClose()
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
    // The default run: every student scene.
    env.remove(QStringLiteral("YQ_LOCAL_SCENES"));
    env.remove(QStringLiteral("YQ_LOCAL_ROLE"));
    env.remove(QStringLiteral("YQ_LOCAL_LESSON"));
    const QStringList scenes = studentScenes(source, 2001);
    QVERIFY2(scenes.size() > 10 && scenes.contains(QStringLiteral("group-room-apply")), qPrintable(scenes.join(',')));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QString output;
    connect(&run, &QProcess::readyRead, this, [&] { output += QString::fromUtf8(run.readAll()); });
    run.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/run-local.sh")});
    QVERIFY2(run.waitForStarted(5000), qPrintable(run.errorString()));
    const auto stop = localrun::endsWithTheTest(run, runDir, output);

    const QString roomLog = runDir.path() + QStringLiteral("/room.log");
    const auto reached = [&](const QJsonObject& members) { return find(readReports(roomLog), members) >= 0; };
    // Waits for a report, but not past the run's end.
    const auto waitReached = [&](const QJsonObject& members, int ms) {
        QTest::qWaitFor([&] { return run.state() == QProcess::NotRunning || reached(members); }, ms);
        return reached(members);
    };
    const auto why = [&](const QString& what) {
        return what + (run.state() == QProcess::NotRunning ? QStringLiteral(" (the run ended with %1)").arg(run.exitCode()) : QString())
            + QLatin1Char('\n') + output.right(3000);
    };
    // The student enters lesson 2001; the teacher starts it and the scene plays to its end.
    QVERIFY2(waitReached({{QStringLiteral("event"), QStringLiteral("teacher")}, {QStringLiteral("user"), QStringLiteral("90001")},
                          {QStringLiteral("role"), QStringLiteral("STUDENT")}, {QStringLiteral("lesson"), 2001}},
                         180000),
             qPrintable(why(QStringLiteral("the student never entered"))));
    // Each scene in turn to its end; those the checks below read end done, the others may end by
    // a request the automatic run never makes (a raised hand, a sign-in) timing out, and the last,
    // which closes the room, by the student's leaving.
    const QStringList mustFinish = {QStringLiteral("group-room"), QStringLiteral("sign-in"), QStringLiteral("courseware-video"),
                                    QStringLiteral("micro-lectures"), QStringLiteral("group-room-apply")};
    for (const QString& scene : scenes) {
        if (scene == QLatin1String("group-room-apply")) {
            // A group room opens, the student outside it is offered the tip panel and applies as
            // a user does, by its button (bottom right of the full-screen window) and the confirm
            // box's (below the middle); a click that came too early is given again.
            QVERIFY2(waitReached({{QStringLiteral("event"), QStringLiteral("scene-step")},
                                  {QStringLiteral("scene"), QStringLiteral("group-room-apply")},
                                  {QStringLiteral("kind"), QStringLiteral("waitFor")},
                                  {QStringLiteral("name"), QStringLiteral("apply_join_drill_room")}},
                                 300000),
                     qPrintable(why(scene)));
            const QSize screen = displaySize();
            QVERIFY2(screen == QSize(1920, 1080), "the clicks expect the tests' 1920x1080 display");
            for (int attempt = 0; attempt < 10 && !reached(request("apply_join_drill_room")); ++attempt) {
                QTest::qWait(1500);
                QVERIFY2(clickAt(screen.width() - 481, screen.height() - 96), "xdotool is missing");
                QTest::qWait(1500);
                QVERIFY(clickAt(screen.width() / 2 + 77, screen.height() / 2 + 129));
                QTest::qWait(1000);
            }
            QTRY_VERIFY2_WITH_TIMEOUT(reached(request("apply_join_drill_room")), "the student's apply never reached the room", 5000);
        }
        const QJsonObject ended{{QStringLiteral("event"), QStringLiteral("scene-end")}, {QStringLiteral("scene"), scene}};
        QVERIFY2(waitReached(ended, 300000), qPrintable(why(scene)));
        const QList<QJsonObject> sofar = readReports(roomLog);
        const QString result = sofar.at(find(sofar, ended)).value(QStringLiteral("result")).toString();
        if (mustFinish.contains(scene))
            QVERIFY2(result == QLatin1String("done"), qPrintable(why(scene + QStringLiteral(": ") + result)));
        else if (scene == scenes.last())
            QVERIFY2(result == QLatin1String("done") || result == QLatin1String("disconnected"), qPrintable(why(scene + QStringLiteral(": ") + result)));
        else
            QVERIFY2(result == QLatin1String("done") || result == QLatin1String("timeout"), qPrintable(why(scene + QStringLiteral(": ") + result)));
    }
    // The room closed: by the last scene's own step, or by the teacher once the scenes ended.
    QTRY_VERIFY2_WITH_TIMEOUT(reached({{QStringLiteral("event"), QStringLiteral("teacher")}, {QStringLiteral("spread"), QStringLiteral("close_room")}})
                                  || reached({{QStringLiteral("event"), QStringLiteral("scene-step")}, {QStringLiteral("kind"), QStringLiteral("emit")},
                                              {QStringLiteral("name"), QStringLiteral("close_room")}}),
                              qPrintable(output.right(3000)), 10000);

    // The run's student answered the sign-in prompt by its button, which takes the prompt away
    // (it stays until clicked and would cover every later scene): the room got the sign-in once
    // and the on-time result followed.
    {
        const QList<QJsonObject> reports = readReports(roomLog);
        const int waited = find(reports, {{QStringLiteral("event"), QStringLiteral("scene-step")}, {QStringLiteral("scene"), QStringLiteral("sign-in")},
                                          {QStringLiteral("name"), QStringLiteral("sign_on")}});
        QVERIFY(waited >= 0);
        const int signedIn = find(reports, request("sign_on"), waited);
        QVERIFY2(signedIn > waited, "the prompt's 签到 was never clicked");
        QCOMPARE(find(reports, request("sign_on"), signedIn + 1), -1);
        QVERIFY2(output.contains(QStringLiteral("CBriefCoveredMsgWidget::showWidget-1")), "no on-time sign-in result");
    }

    // The road, in the room's log: the allocation, init-connect and its follow-ups; the group
    // room's way in and out, each through init-connect and the current activity.
    const QList<QJsonObject> reports = readReports(roomLog);
    int at = find(reports, request("group_allocate_status"));
    QVERIFY(at >= 0);
    for (const char* name : {"init_connect", "current_activity", "current_user_connect", "get_reputations", "off_chat_list"}) {
        at = find(reports, request(name), at + 1);
        QVERIFY2(at >= 0, name);
    }
    const int start = find(reports, {{QStringLiteral("event"), QStringLiteral("teacher")}, {QStringLiteral("spread"), QStringLiteral("start_lesson")}});
    QVERIFY(start > 0);
    at = find(reports, {{QStringLiteral("event"), QStringLiteral("scene-step")}, {QStringLiteral("kind"), QStringLiteral("emit")},
                        {QStringLiteral("name"), QStringLiteral("open_drill_room")}}, start);
    QVERIFY(at > start);
    at = find(reports, request("init_connect"), at);
    QVERIFY(at > 0);
    at = find(reports, request("drill_room_seat_info"), at);
    QVERIFY2(at > 0, "the student did not ask for the group room's seats");
    at = find(reports, {{QStringLiteral("event"), QStringLiteral("scene-step")}, {QStringLiteral("name"), QStringLiteral("close_drill_room")}}, at);
    QVERIFY(at > 0);
    QVERIFY(find(reports, request("init_connect"), at) > at);
    // The apply named the room the scene opened, once.
    const int apply = find(reports, request("apply_join_drill_room"));
    QVERIFY(apply > 0);
    QVERIFY(reports.at(apply).value(QStringLiteral("args")).toArray().at(0).toObject().value(QStringLiteral("roomRealm"))
                .toString().startsWith(QStringLiteral("apply-90001-")));
    QCOMPARE(find(reports, request("apply_join_drill_room"), apply + 1), -1);

    // The micro-lecture player's watch-time reports reached the room: each video's opening report,
    // then the seconds watched when it ended, the first video's before the second's, and the
    // closing report when the room ended.
    int lastOfFirst = -1;
    int firstOfSecond = -1;
    int closing = -1;
    QMap<int, int> watched;
    for (int i = 0; i < reports.size(); ++i) {
        if (reports.at(i).value(QStringLiteral("event")) != QStringLiteral("request")
            || reports.at(i).value(QStringLiteral("name")) != QStringLiteral("microlesson_view_acc"))
            continue;
        const QJsonObject args = reports.at(i).value(QStringLiteral("args")).toArray().first().toObject();
        QCOMPARE(args.value(QStringLiteral("microLessonId")).toInt(), 3001);
        const int video = args.value(QStringLiteral("videoId")).toInt();
        watched[video] += args.value(QStringLiteral("curDuration")).toInt();
        if (!args.value(QStringLiteral("inProgress")).toBool())
            closing = i;
        if (video == 601)
            lastOfFirst = i;
        else if (video == 602 && firstOfSecond < 0)
            firstOfSecond = i;
    }
    QVERIFY2(watched.value(601) > 0 && watched.value(602) > 0, qPrintable(QStringLiteral("watched: 601 %1 s, 602 %2 s")
                                                                                .arg(watched.value(601)).arg(watched.value(602))));
    QVERIFY(lastOfFirst >= 0 && firstOfSecond > lastOfFirst);
    // The room's end closed the player, which sent its last report.
    QVERIFY2(closing > firstOfSecond, "no closing report of the micro-lecture player");

    // The client's side: the channel joined on the stand-in engine, the lesson's phases seen,
    // the class stopped when the room closed.
    QVERIFY(output.contains(QStringLiteral("Agora:onJoinChannelSuccess: 2001 : 90001")));
    QVERIFY(output.contains(QStringLiteral("lessonStateChange ->  false \"IN_LESSON\" \"LESSON_STARTED\"")));
    QTRY_VERIFY_WITH_TIMEOUT(output.contains(QStringLiteral("stopClass: 1")), 10000);
    QVERIFY2(!output.contains(QStringLiteral("window is not in this build")), "no classroom window was made");
    // The student's courseware player followed the teacher's video: opened, paused where the
    // teacher paused, moved back by the refresh, played on and closed.
    const QStringList player = output.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("CMediaPlayerSdk::(play|pause|seek|stop)")));
    const QString road = player.join(QLatin1Char('\n'));
    for (const char* step : {"seek::success 3500", "seek::success 1200"})
        QVERIFY2(output.contains(QLatin1String(step)), qPrintable(QStringLiteral("%1 not in\n%2").arg(QLatin1String(step), road)));
    QVERIFY2(output.indexOf(QLatin1String("seek::success 3500")) < output.lastIndexOf(QLatin1String("seek::success 1200")), qPrintable(road));
    QVERIFY2(!output.contains(QStringLiteral("CMediaPlayerManager::openMediaInClassRoomRes is not available")), "no players in this build");

    // Quitting as a desktop asks: the client ends with 0, the script with it.
    QVERIFY(::kill(static_cast<pid_t>(run.processId()), SIGTERM) == 0);
    QVERIFY(run.waitForFinished(30000));
    output += QString::fromUtf8(run.readAll());
    // A clean quit: status 0, no crash report, and every call of the pages served by the classroom.
    const QString unclean = localrun::uncleanEnd(run, runDir.path());
    QVERIFY2(unclean.isEmpty(), qPrintable(unclean));
    QVERIFY(output.contains(QStringLiteral("Normal Quit!")));
    QVERIFY2(!output.contains(QStringLiteral("local-token")), "the access token reached the client's log");
    QFile room(roomLog);
    QVERIFY(room.open(QIODevice::ReadOnly));
    QVERIFY2(!room.readAll().contains("local-token"), "the access token reached the room's log");
    for (const char* report : {"runtime error:", "ERROR: AddressSanitizer"})
        QVERIFY2(!output.contains(QLatin1String(report)), report);
}

QTEST_GUILESS_MAIN(ClassroomE2eTest)
#include "tst_classroom_e2e.moc"
