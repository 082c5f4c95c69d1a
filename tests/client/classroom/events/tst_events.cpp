// A student's classroom window in a room whose teacher is a second room client: the teacher's
// countdown reaches the student's tool bar (from init-connect, then begin, pause, continue, end
// and close), the exam's notices reach the student and its hand-ins the group-room creator, and
// the race's and the random selection's refusals show the room's own text, in English and in the
// program's Chinese.
#include "CDovivavMainWindow.h"
#include "CGroupRoomCreatorWidget.h"
#include "CGroupRoomManager.h"
#include "CMemoryCredentialStore.h"
#include "CSocketControl.h"
#include "CStudentToolsWidget.h"
#include "CTimerManager.h"
#include "CToastMessage.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "ClassroomRoomScript.h"
#include "ClassroomTestSupport.h"
#include "WireWaits.h"
#include "YqMacBridget.h"
#include "sio_peer.h"

#include "WebEngineTestSupport.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

using classroomtest::toastTexts;

namespace {

// Signs the student in as 1003, the same number the scripted init_connect answer gives as the rtc
// uid.
const char kStudent[] = "1003";
const char kTimerToast[] = "The teacher turned on the timer. Please pay attention to the time~~";

// "mm:ss" at the start of the pill's text, in seconds; -1 when it is not there.
int pillSeconds(const QString& text)
{
    // The first five characters are the clock whether or not a suffix follows: "00:30 暂停中" gives
    // "00:30", split into "00" and "30", so 0 * 60 + 30 = 30.
    const QStringList parts = text.left(5).split(QLatin1Char(':'));
    bool minutes = false;
    bool seconds = false;
    // Without exactly one colon nothing is parsed and both flags stay false. toInt gives 0 on
    // failure, so the flags are what tells "00:00" from text that is no clock.
    const int value = parts.size() == 2 ? parts[0].toInt(&minutes) * 60 + parts[1].toInt(&seconds) : -1;
    return minutes && seconds ? value : -1;
}

// A room member as the creator widget lists it, with statusText left empty. The test keeps the
// shared pointers it passes on, so it can read back what the manager writes into the row.
QSharedPointer<GRCStuInfo> creatorRow(const QString& id)
{
    auto info = QSharedPointer<GRCStuInfo>::create();
    info->userId = id;
    info->userName = QStringLiteral("name-") + id;
    info->online = true;
    return info;
}

} // namespace

// One server, one student window and one teacher client serve all the tests, so the state of the
// room and the countdown carries over from test to test. Qt Test runs the slots in the order they
// are declared, and that order matters here. Only the role and the exam state are put back before
// each row, by init().
class CDovivavMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Has to stay the first test: it looks at the countdown as init_connect left it, and the rows
    // of countdownFollowsTheTeacher replace that state.
    void initConnectShowsThePausedCountdown();
    void countdownFollowsTheTeacher_data();
    void countdownFollowsTheTeacher();
    void examNoticesAndHandIns_data();
    void examNoticesAndHandIns();
    void raceRefusalsShowTheRoomsText_data();
    void raceRefusalsShowTheRoomsText();

private:
    // Sends one line of script to the room server. A failing QVERIFY2 returns from this helper
    // only, so the row is marked as failed while the caller runs on to its next statement.
    void script(const QString& line) { QVERIFY2(classroomtest::scriptRoom(m_server, line), qPrintable(line)); }
    void actAs(const QString& role);

    sio_peers::NodePeer m_server;
    // The store and the detection are handed over by address in initTestCase, so they are members
    // and outlive the window, which cleanupTestCase deletes.
    CMemoryCredentialStore m_credentials;
    classroomtest::QuietDetection m_detection;
    CDovivavMainWindow* m_window = nullptr;
    sio::client m_teacher; // the teacher's room client
};

// The order matters: the server must run before its URL is copied into the configuration, and the
// URL, the signed-in user and the scripted init_connect answer must be in place before the window
// is built, since entering the room uses them. The teacher joins last, when the student is already
// in.
void CDovivavMainWindowTest::initTestCase()
{
    QString why;
    QVERIFY2(sio_peers::harnessReady(&why), qPrintable(why));
    sio_peers::logOtherThreadsToStandardError();
    QVERIFY(m_server.start(QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), {}));
    YqMacBridget::setCredentialStore(&m_credentials);
    CDovivavMainWindow::setNetworkDetection(&m_detection);
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    classroomtest::useScreen(QSize(1366, 768));
    core->appConfig.networkUrl.socketio_url = QString::fromStdString(m_server.url());
    core->courseInfo.lessonId = 12;
    classroomtest::signInAs(QStringLiteral("STUDENT"));
    core->loginInfo.selfInfo.userId = QLatin1String(kStudent);
    core->loginInfo.accessToken = QStringLiteral("events-token");
    core->loginInfo.deviceId = QStringLiteral("dev");
    // The student enters while the teacher's countdown stands paused at 30 s.
    script(QStringLiteral(R"(answer init_connect [{"success":true,"data":{"progress":"IN_LESSON","realmStage":"LESSON_STARTED",)"
                          R"("timerStatus":"pause","timerRemainSeconds":30,"timerSettingDuration":60,)"
                          R"("rtcRoom":{"roomId":12,"uid":1003,"appId":"0123456789abcdef0123456789abcdef","token":"rtc"}}}])"));
    // Built only now that the answer to init_connect is scripted, so the entry meets the paused
    // countdown and not some default answer.
    m_window = new CDovivavMainWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Entering runs over the network and ends in the call channel, so wait up to 15 s for it. The
    // tests can then take an entered room for granted.
    QTRY_VERIFY_WITH_TIMEOUT(CYqAgoraControl::instance()->isInChannel(), 15000);
    QVERIFY(m_window->m_studentToolsWidget);
    QVERIFY2(reqtest::connectSecondClient(m_teacher, m_server.url()), "the teacher's room client did not connect");
}

// Runs before each data row. Rows that act as the teacher or set an exam would otherwise leak into
// the next one. The countdown is left alone on purpose, because its rows build on each other.
void CDovivavMainWindowTest::init()
{
    actAs(QStringLiteral("STUDENT"));
    CYqYavCore::instance()->examState = ClassroomExamState();
}

// Takes things down from the outside in: the teacher's client, the creator widget that was shown
// over the window, the student's room connection, then the window, with the server last. If
// initTestCase stopped early m_window is still null, which delete accepts.
void CDovivavMainWindowTest::cleanupTestCase()
{
    m_teacher.sync_close();
    CGroupRoomManager::instance()->closeConnectCreatorWidget();
    CSocketControl::instance()->quit(11);
    delete m_window;
    CYqAgoraControl::instance()->leaveChannel();
    m_server.stop();
}

// The window stays a student's; the handlers read the role at each event.
void CDovivavMainWindowTest::actAs(const QString& role)
{
    // The role is stored in two places. Both are written, so code that reads either one sees the
    // same role.
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = role;
    core->loginInfo.selfInfo.role = role;
}

void CDovivavMainWindowTest::initConnectShowsThePausedCountdown()
{
    CStudentToolsWidget* bar = m_window->m_studentToolsWidget;
    // The pill is filled from the room's answer, which may come after the call channel is joined,
    // so its appearance is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(bar->pill()->isVisible(), 10000);
    // An exact comparison works here because a paused countdown does not tick: the 30 s from
    // timerRemainSeconds stay "00:30".
    QCOMPARE(bar->pillText()->text(), QStringLiteral("00:30 暂停中"));
    QVERIFY(!bar->countdownRunning());
    // No countdown has run out yet, so the bar has no sound player.
    QVERIFY(!bar->ding());
    // A student's client never builds the teacher's timer panel.
    QVERIFY(!CTimerManager::instance()->timerWidget());
}

// Rows in this order: each goes on from the state the one before left.
void CDovivavMainWindowTest::countdownFollowsTheTeacher_data()
{
    // "seconds" is compared only where the pill is shown, so -1 just fills the column in the rows
    // that hide it. "ding" false means the sound is not looked at in that row, not that it must be
    // absent.
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("toast");
    QTest::addColumn<bool>("ding");
    QTest::newRow("begin") << "timer_begin" << R"([{"remainTime":60}])" << true << true << false << 60 << true << false;
    QTest::newRow("pause") << "timer_pause" << R"([{"remainTime":42}])" << true << false << true << 42 << false << false;
    // Resumes at the 42 s the pause left, and expects no toast: only the two begin rows announce
    // the timer.
    QTest::newRow("continue") << "timer_continue" << R"([{"remainTime":42}])" << true << true << false << 42 << false
                              << false;
    QTest::newRow("complete") << "timer_complete" << "[{}]" << false << false << false << -1 << false << true;
    QTest::newRow("begin again") << "timer_begin" << R"([{"remainTime":90}])" << true << true << false << 90 << true
                                 << false;
    // Needs the countdown that "begin again" started. Closing hides the pill just as completing
    // does.
    QTest::newRow("close") << "timer_close" << "[{}]" << false << false << false << -1 << false << false;
}

void CDovivavMainWindowTest::countdownFollowsTheTeacher()
{
    QFETCH(QString, request);
    QFETCH(QString, args);
    QFETCH(bool, shown);
    QFETCH(bool, running);
    QFETCH(bool, paused);
    QFETCH(int, seconds);
    QFETCH(bool, toast);
    QFETCH(bool, ding);
    CStudentToolsWidget* bar = m_window->m_studentToolsWidget;
    // Marked before the request goes out, so only toasts from this row count. Otherwise the toast
    // of "begin" would still be found in "pause".
    classroomtest::markToasts(m_window);
    // The room spreads the teacher's request to the class.
    script(QStringLiteral("relay %1 %1 %2").arg(request, args));
    // The request carries an empty list because the payload comes from the script. For "begin"
    // that line reads relay timer_begin timer_begin [{"remainTime":60}], so the class gets 60
    // whatever the teacher sends.
    m_teacher.socket()->emitWithId(request.toStdString(), sio::message::list(), nullptr);
    // Enough to wait for the rows that show or hide the pill. In "begin", "pause" and "continue"
    // it is already visible and this passes at once, so the suffix check below does the waiting.
    QTRY_COMPARE_WITH_TIMEOUT(bar->pill()->isVisible(), shown, 10000);
    if (shown) {
        // The suffix is what changes when a visible countdown is paused or resumed. "begin" starts
        // from "00:30 暂停中", so this waits until the suffix has gone before the seconds are read.
        QTRY_COMPARE_WITH_TIMEOUT(bar->pillText()->text().endsWith(QStringLiteral(" 暂停中")), paused, 10000);
        // A running countdown may have ticked once or twice since.
        const int left = pillSeconds(bar->pillText()->text());
        // For 60 this accepts 58 to 60. A text that cannot be read gives -1 and fails, as the
        // lowest value accepted in any row is 40.
        QVERIFY2(left <= seconds && left >= seconds - 2, qPrintable(bar->pillText()->text()));
    }
    QCOMPARE(bar->countdownRunning(), running);
    // Read once, without waiting, so the toast has to be up by the time the pill has changed.
    QCOMPARE(classroomtest::newToastTexts(m_window).contains(QLatin1String(kTimerToast)), toast);
    if (ding) {
        QVERIFY(bar->ding());
        // Checks which sound was set on the player, not that it is heard.
        QCOMPARE(bar->ding()->media().request().url(), QUrl(QStringLiteral("qrc:/res/audio/seats/timerding.mp3")));
    }
    QVERIFY(!CTimerManager::instance()->timerWidget());
    if (QByteArray(QTest::currentDataTag()) == "pause")
        classroomtest::shootScreen(m_window, "events-countdown-paused");
}

void CDovivavMainWindowTest::examNoticesAndHandIns_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("command"); // a room command; "ask" has the manager ask for the list
    QTest::addColumn<QString>("answer");  // the room's answer to the list request
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QStringList>("free"); // of s1 and s2, who may join a group room
    // The exam id 7 matches the one the test puts into examState. Only s1 is listed, so s2 has to
    // stay in the exam.
    const QString list = QStringLiteral(R"(answer doorexam_committed_list [{"success":true,"data":{"examId":7,"userIds":["s1"]}}])");
    QTest::newRow("145 paper issued") << "STUDENT" << "emit doorexam_ready [{}]" << ""
                                      << "Teacher has issued the exam paper, please prepare for the exam" << QStringList();
    QTest::newRow("146 results shown") << "STUDENT" << "emit doorexam_rank_show [{}]" << ""
                                       << "Teacher has announced the exam results" << QStringList();
    QTest::newRow("155 results hidden") << "STUDENT" << "emit doorexam_rank_close [{}]" << ""
                                        << "Teacher has hide the exam results" << QStringList();
    // The same notice as in the first row, sent to a teacher. The toast column is empty because
    // the test checks separately that the notice does not appear.
    QTest::newRow("145 to the teacher") << "TEACHER" << "emit doorexam_ready [{}]" << "" << "" << QStringList();
    QTest::newRow("152 committed list") << "TEACHER" << "ask" << list << "" << QStringList{"s1"};
    QTest::newRow("152 refused") << "TEACHER" << "ask"
                                 << R"(answer doorexam_committed_list [{"success":false,"desc":"no exam"}])"
                                 << "failed to get exam record(no exam)" << QStringList();
    QTest::newRow("153 one hands in") << "TEACHER"
                                      << R"(emit doorexam_status_change [{"examId":7,"userId":"s2","commit":true}])"
                                      << "" << "" << QStringList{"s2"};
    // The outer array is the event's argument list and the inner one its single argument, a list
    // of hand-ins. Both students must be freed by one event.
    QTest::newRow("154 several hand in")
        << "TEACHER"
        << R"(emit doorexam_status_change_chunk [[{"examId":7,"userId":"s1","commit":true},{"examId":7,"userId":"s2","commit":true}]])"
        << "" << "" << QStringList{"s1", "s2"};
    // Exam 8 is not the running exam 7, so the hand-in must leave s1 marked as still in the exam.
    QTest::newRow("153 of another exam") << "TEACHER"
                                         << R"(emit doorexam_status_change [{"examId":8,"userId":"s1","commit":true}])"
                                         << "" << "" << QStringList();
}

void CDovivavMainWindowTest::examNoticesAndHandIns()
{
    QFETCH(QString, role);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, toast);
    QFETCH(QStringList, free);
    actAs(role);
    CYqYavCore* core = CYqYavCore::instance();
    // init() has just cleared the exam state, so every row sets the running exam again. Hand-ins
    // are matched against this id.
    core->examState.examId = 7;
    core->examState.status = 1; // started
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // The manager is a singleton and remembers who handed in during earlier rows. Both students
    // are put back to "not committed" before the widget opens, so the rows start out as in the
    // exam.
    rooms->updateExamCommittedList({{QStringLiteral("s1"), false}, {QStringLiteral("s2"), false}});
    const QList<QSharedPointer<GRCStuInfo>> rows{creatorRow(QStringLiteral("s1")), creatorRow(QStringLiteral("s2"))};
    rooms->showConnectCreatorWidget(m_window, 3, rows);
    // creatorRow leaves statusText empty, which freed() reads as free. This proves the manager has
    // marked both rows, so that an empty text later on really means a change.
    for (const QSharedPointer<GRCStuInfo>& row : rows)
        QCOMPARE(row->statusText, QStringLiteral("考试中"));
    const QString issued = QStringLiteral("Teacher has issued the exam paper, please prepare for the exam");
    classroomtest::markToasts(m_window);

    // The answer has to be scripted before the manager asks, or the server would answer the
    // request without it. The other commands are events that the server sends by itself.
    if (command == QLatin1String("ask")) {
        script(answer);
        rooms->ClassroomExamStatusChanged();
    } else {
        script(command);
    }
    // Reads the rows afresh on each call, so it can be polled. The ids come out in the order of
    // the rows, s1 before s2, and compare with the expected list without sorting.
    const auto freed = [&rows] {
        QStringList ids;
        for (const QSharedPointer<GRCStuInfo>& row : rows)
            if (row->statusText.isEmpty())
                ids << row->userId;
        return ids;
    };
    if (!toast.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(classroomtest::newToastTexts(m_window).contains(toast), 10000);
    if (!free.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(freed(), free, 10000);
    } else {
        // There is no event to wait for when nobody should be freed, so give a wrong change 800 ms
        // to show up before checking.
        QTest::qWait(800); // nothing comes
        QCOMPARE(freed(), QStringList());
    }
    // The notices are a student's only; a teacher sees none of them.
    if (role == QLatin1String("TEACHER"))
        QVERIFY(!classroomtest::newToastTexts(m_window).contains(issued));
    if (QByteArray(QTest::currentDataTag()) == "153 one hands in")
        classroomtest::shoot(rooms->connectCreatorWidget(), "events-creator-hand-in");
    // Closed so that the next row opens the creator on its own two rows.
    rooms->closeConnectCreatorWidget();
}

// The toast is the program's own text followed by the room's desc in brackets. In the Chinese rows
// only the first part is translated; "room busy" comes from the server and stays as it was sent.
void CDovivavMainWindowTest::raceRefusalsShowTheRoomsText_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("chinese"); // with the program's catalogue installed
    QTest::addColumn<QString>("toast");
    QTest::newRow("begin") << "TEACHER" << "competitive_answer_begin" << false << "failed to begin competitive answer(room busy)";
    QTest::newRow("try") << "STUDENT" << "competitive_answer_try_compete" << false << "failed to try compete(room busy)";
    QTest::newRow("close") << "TEACHER" << "competitive_answer_closed" << false << "failed to close competitive answer(room busy)";
    // The room gives "room busy" as the reason here too, but this toast leaves it out.
    QTest::newRow("selector close") << "TEACHER" << "selector_close" << false << "failed to close selector";
    // Previously these stayed English: the catalogue had no entry in the context they are shown in.
    QTest::newRow("begin, in Chinese") << "TEACHER" << "competitive_answer_begin" << true << "开始抢答失败(room busy)";
    QTest::newRow("try, in Chinese") << "STUDENT" << "competitive_answer_try_compete" << true << "抢答失败(room busy)";
    QTest::newRow("close, in Chinese") << "TEACHER" << "competitive_answer_closed" << true << "关闭抢答失败(room busy)";
    QTest::newRow("selector close, in Chinese") << "TEACHER" << "selector_close" << true << "关闭随机选人失败";
}

void CDovivavMainWindowTest::raceRefusalsShowTheRoomsText()
{
    QFETCH(QString, role);
    QFETCH(QString, request);
    QFETCH(bool, chinese);
    QFETCH(QString, toast);
    QTranslator catalogue;
    if (chinese) {
        QVERIFY(catalogue.load(QStringLiteral(":/res/language/zh.qm")));
        QCoreApplication::installTranslator(&catalogue);
    }
    // Declared after the translator, so it runs first on leaving and the application never keeps a
    // pointer to a dead catalogue. It also runs when a check returns early. In the English rows
    // nothing was installed and the removal does nothing.
    const auto removeCatalogue = qScopeGuard([&catalogue] { QCoreApplication::removeTranslator(&catalogue); });
    actAs(role);
    // Scripted before the call below sends the request, so that the request is met with a refusal.
    script(QStringLiteral(R"(answer %1 [{"success":false,"desc":"room busy"}])").arg(request));
    classroomtest::markToasts(m_window);
    // Teacher rows also go through the student window's own client, with only the role switched by
    // actAs. The toast appears in this window, and m_teacher takes no part.
    CSocketControl* room = CSocketControl::instance();
    if (request == QLatin1String("competitive_answer_begin"))
        room->beginCompetitiveAnswer();
    else if (request == QLatin1String("competitive_answer_try_compete"))
        room->tryCompete(QStringLiteral("v1"));
    else if (request == QLatin1String("selector_close"))
        room->closeSelector();
    else
        room->closeCompetitiveAnswer();
    // On failure the message lists the toasts that were on the window, which shows whether the
    // text was wrong or missing.
    QTRY_VERIFY2_WITH_TIMEOUT(classroomtest::newToastTexts(m_window).contains(toast), qPrintable(toastTexts(m_window).join('|')), 10000);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavMainWindowTest)
#include "tst_events.moc"
