// The feature hub: the room-user functions, the device check, the courseware player rules
// and the work-order chat requests, with windows and players of the test's own.
#include "CYqYavCore.h"
#include "ClassroomExamRecords.h"
#include "FeatureRecords.h"
#include "SocketEventRecords.h"
#include "Uifeatures.h"

#include <QSignalSpy>
#include <QtTest>

// Plays the device check window. The hub gets it as a plain QWidget, so it can reach
// detectDevice() and sigCloseDeviceDetect() only by name through Qt's meta-object system; renaming
// either one here breaks the link at run time, not at compile time.
class FakeDeviceCheck : public QWidget
{
    Q_OBJECT
public:
    int detections = 0;
    Q_INVOKABLE void detectDevice() { ++detections; }
signals:
    void sigCloseDeviceDetect();
};

// Plays the classroom window, whose two invokable methods are likewise found by name. The player
// hook expects the native widget as its parent, and the counter shows how often the hub had the
// window levels put in order.
class FakeRoom : public QWidget
{
    Q_OBJECT
public:
    QWidget native;
    int levels = 0;
    Q_INVOKABLE QWidget* getRECNativeWidget() { return &native; }
    Q_INVOKABLE void processWidgetLevel() { ++levels; }
};

class TestUifeatures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void roomUsers();
    void userUpdateReachesTheReceiversWhole();
    void deviceCheck_data();
    void deviceCheck();
    void deviceCheckWithoutAWindowStillClosesTheGate();
    void openPlayer_data();
    void openPlayer();
    void microLessonFromTheStart_data();
    void microLessonFromTheStart();
    void closeWorkChat_data();
    void closeWorkChat();
    void answerMachineSignalsTravelQueued();

private:
    // The device ids that the currentDeviceId hook reports. deviceCheck() changes them while the
    // check window is open, as if the user had picked another device.
    QString m_mic;
    QString m_speaker;
    // Windows made by the two device check hooks. They are held by QPointer because the hub
    // deletes them on closing, which a test can then see as null.
    QList<QPointer<FakeDeviceCheck>> m_checks;
    QStringList m_opened; // "auto"/"force" + media kind
    QList<MediaInfo> m_micro;
    QList<int> m_feedback;
    int m_page = 1;
    FakeRoom* m_room = nullptr;
    QWidget* m_lobby = nullptr;
};

// Installs the hooks once for the whole run. They write what the hub asks for into the members
// above, so init() has to clear only those members between tests.
void TestUifeatures::initTestCase()
{
    UifeaturesHooks& hooks = UifeaturesHooks::instance();
    hooks.currentDeviceId = [this](int type) { return type == 2 ? m_mic : m_speaker; };
    hooks.createClassicDeviceTest = [this](bool, QWidget* parent) -> QWidget* {
        auto* check = new FakeDeviceCheck;
        // The Tool flag keeps the check a top-level window although it has a parent, so its pos()
        // is in screen coordinates. deviceCheck() relies on that when it compares positions.
        check->setParent(parent, Qt::Tool | Qt::FramelessWindowHint);
        check->setFixedSize(832, 580);
        m_checks << check;
        return check;
    };
    hooks.createDeviceDetection = [this](bool, bool, QWidget* parent) -> QWidget* {
        auto* check = new FakeDeviceCheck;
        check->setParent(parent, Qt::Tool | Qt::FramelessWindowHint);
        check->setFixedSize(760, 480);
        m_checks << check;
        return check;
    };
    hooks.currentCoursewarePage = [this] { return m_page; };
    // QCOMPARE leaves just this lambda on a mismatch, not the test function, but the failure is
    // still recorded. The entry is added first, so the list stays complete either way.
    hooks.openMediaInClassRoom = [this](MediaInfo* media, const QRect&, QWidget* parent) {
        m_opened << QStringLiteral("auto%1").arg(media->mediaKind);
        QCOMPARE(parent, &m_room->native);
    };
    hooks.openMediaInClassRoomWithForce = [this](MediaInfo* media, const QRect&, QWidget*) {
        m_opened << QStringLiteral("force%1").arg(media->mediaKind);
    };
    // The record is copied, so the test can look at it after the hub's call has returned, whatever
    // becomes of the pointer.
    hooks.openMicroVideo = [this](MediaInfo* media, const QRect&, const QRect&, QWidget*) { m_micro << *media; };
    hooks.createFeedbackResult = [this](int ticket, QWidget* parent) -> QWidget* {
        m_feedback << ticket;
        auto* window = new QWidget(parent, Qt::Tool);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    };
    m_room = new FakeRoom;
    m_room->setGeometry(100, 100, 1200, 800);
    m_lobby = new QWidget;
    m_lobby->setGeometry(0, 0, 1000, 700);
}

// Runs before each test function and each data row. The core is a singleton, so what one test
// changes would reach the next one; the classroom window above all, which two tests set to null.
void TestUifeatures::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->classroomWindow = m_room;
    core->lobbyWindow = m_lobby;
    core->courseInfo.onWallStudents.clear();
    core->coursewareState.coursewareKind = 0;
    core->examState.status = -1;
    core->setInSelfStudyRoom(false);
    // 1 is the state with no check going on. A request to show the check sets it to 0, and closing
    // the window brings it back to 1.
    core->deviceDetectState = 1;
    m_opened.clear();
    m_micro.clear();
    m_feedback.clear();
    m_page = 1;
    m_mic = QStringLiteral("mic-a");
    m_speaker = QStringLiteral("spk-a");
}

// Previously the signal took the record by value: the copy left its client kind behind, and a
// mini-program student's record reached the group-room creator without "APPLET".
void TestUifeatures::userUpdateReachesTheReceiversWhole()
{
    YqUserInfo user;
    user.userId = QStringLiteral("ap");
    user.ua = QStringLiteral("APPLET");
    user.occupyStatus = QStringLiteral("CONFIRM_ASSIGNED");
    QStringList received;
    // As the context object, this ends the connection when it is destroyed at the end of the test.
    // The hub lives on and would otherwise call a lambda whose reference to the list is dead.
    QObject receiver;
    connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, &receiver, [&received](const YqUserInfo& record) {
        received << record.userId + QLatin1Char(' ') + record.ua + QLatin1Char(' ') + record.occupyStatus;
    });
    // Sender and receiver share a thread, so the connection is direct: the lambda has already run
    // when emit returns, and no wait is needed.
    emit Uifeatures::instance()->sigUpdateUserInfo(user);
    QCOMPARE(received, QStringList{QStringLiteral("ap APPLET CONFIRM_ASSIGNED")});
}

void TestUifeatures::roomUsers()
{
    Uifeatures::updateUserOnTableAndLianmai(QStringLiteral("Stu-1"), true, false);
    // An empty id is stored like any other and counts towards the size of 2, but the lookups below
    // must refuse it.
    Uifeatures::updateUserOnTableAndLianmai(QStringLiteral(""), true, true);
    QCOMPARE(CYqYavCore::instance()->courseInfo.onWallStudents.size(), 2);
    // Letter case does not make another user; the first in the list wins.
    Uifeatures::updateUserOnTableAndLianmai(QStringLiteral("stu-1"), true, true);
    QCOMPARE(CYqYavCore::instance()->courseInfo.onWallStudents.size(), 2);
    QVERIFY(Uifeatures::isUserOnTable(QStringLiteral("STU-1")));
    // The first call stored false for this user. True now shows that the call with "stu-1" updated
    // the entry made as "Stu-1" instead of adding one that a lookup would never reach.
    QVERIFY(Uifeatures::isUserOnLianmai(QStringLiteral("stu-1")));
    // An empty id never matches, even a listed empty id.
    QVERIFY(!Uifeatures::isUserOnTable(QString()));
    QVERIFY(!Uifeatures::isUserOnLianmai(QString()));
    QVERIFY(!Uifeatures::isUserOnTable(QStringLiteral("nobody")));
}

void TestUifeatures::deviceCheck_data()
{
    QTest::addColumn<bool>("newDetection");
    QTest::addColumn<QString>("micAfter");
    QTest::addColumn<QString>("speakerAfter");
    // How often sigCurMicDeviceIdChanged is expected. Despite its name, the signal also has to
    // come when only the speaker has changed.
    QTest::addColumn<int>("changed");
    QTest::newRow("no change") << false << QStringLiteral("mic-a") << QStringLiteral("spk-a") << 0;
    QTest::newRow("speaker only") << false << QStringLiteral("mic-a") << QStringLiteral("spk-b") << 1;
    QTest::newRow("microphone") << false << QStringLiteral("mic-b") << QStringLiteral("spk-a") << 1;
    // An empty microphone id means there is no device to switch to, so it is not announced as a
    // change.
    QTest::newRow("microphone gone, speaker same") << false << QString() << QStringLiteral("spk-a") << 0;
    QTest::newRow("new detection, speaker only") << true << QStringLiteral("mic-a") << QStringLiteral("spk-b") << 1;
}

void TestUifeatures::deviceCheck()
{
    QFETCH(bool, newDetection);
    QFETCH(QString, micAfter);
    QFETCH(QString, speakerAfter);
    QFETCH(int, changed);
    // Decides which of the two creation hooks the hub uses. Both put their window into m_checks,
    // so most of the test is the same for either kind.
    CYqYavCore::instance()->appConfig.serverAppConfig.useNewDeviceDetection = newDetection;
    Uifeatures* hub = Uifeatures::instance();
    QSignalSpy changedSpy(hub, &Uifeatures::sigCurMicDeviceIdChanged);
    QSignalSpy closed(hub, &Uifeatures::sigCloseDeviceDetectDlg);
    hub->onHandleSysMenu(QStringLiteral("DEVICETEST"), true);
    QCOMPARE(CYqYavCore::instance()->deviceDetectState, 0);
    QCOMPARE(m_checks.size(), 1);
    // Taking the window out leaves the list empty, so a further window made by the second request
    // would show up in it.
    QPointer<FakeDeviceCheck> check = m_checks.takeFirst();
    QCOMPARE(check->parentWidget(), m_room);
    if (!newDetection) {
        QCOMPARE(check->detections, 1);
        // Centred over the classroom window: 100 + 368 / 2 = 284 across and 100 + 220 / 2 = 210
        // down. The 832 x 580 must match the size set in the classic hook.
        QCOMPARE(check->pos(), QPoint(100 + (1200 - 832) / 2, 100 + (800 - 580) / 2));
    }
    // A second request shows the same window.
    hub->showDeviceDetectDlg(true);
    QVERIFY(m_checks.isEmpty());
    // Changed between opening and closing: the hub has to compare the new ids with those it read
    // before.
    m_mic = micAfter;
    m_speaker = speakerAfter;
    emit check->sigCloseDeviceDetect();
    QTRY_COMPARE(closed.size(), 1);
    // Checked only after the closing signal has come, so a change notice must have been sent by
    // then.
    QCOMPARE(changedSpy.size(), changed);
    // The window may be deleted through a deferred delete, which needs the event loop, so this
    // waits instead of testing once.
    QTRY_VERIFY(!check);
    QCOMPARE(CYqYavCore::instance()->deviceDetectState, 1);
    hub->onHandleSysMenu(QStringLiteral("help"), true);
    QVERIFY(m_checks.isEmpty());
}

// With no classroom window there is nothing to put a check on and none is created, yet the state
// must still change to 0.
void TestUifeatures::deviceCheckWithoutAWindowStillClosesTheGate()
{
    CYqYavCore::instance()->classroomWindow = nullptr;
    Uifeatures::instance()->showDeviceDetectDlg(true);
    QVERIFY(m_checks.isEmpty());
    QCOMPARE(CYqYavCore::instance()->deviceDetectState, 0);
    Uifeatures::instance()->closeDeviceDetectDlg();
}

void TestUifeatures::openPlayer_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("exam");
    // The expected hook and media kind: "auto" for openMediaInClassRoom, "force" for the forced
    // variant, followed by 1 for audio, 2 for video or 0 for an unknown type. Empty means that
    // nothing opens.
    QTest::addColumn<QString>("opened");
    QTest::newRow("no pageNo opens anywhere") << R"({"mediaUrl":"u.mp4","type":"video","mode":"auto"})" << 7 << 0 << -1
                                              << "auto2";
    // pageNo counts from 0 and the current page from 1, so pageNo 0 belongs to page 1 and must not
    // open on page 2. The upper-case type and mode show that letter case is ignored.
    QTest::newRow("pageNo 0 on page 1") << R"({"type":"VIDEO","mode":"AUTO","pageNo":0})" << 1 << 0 << -1 << "auto2";
    QTest::newRow("pageNo 0 on page 2") << R"({"type":"video","mode":"auto","pageNo":0})" << 2 << 0 << -1 << "";
    // The page would match here, since 0 belongs to page 1; it is courseware kind 2 together with
    // a pageNo that stops the player.
    QTest::newRow("pageNo on a draft board") << R"({"type":"video","pageNo":0})" << 1 << 2 << -1 << "";
    QTest::newRow("no mode forces") << R"({"type":"audio"})" << 1 << 0 << -1 << "force1";
    // With exam status 1 a video is held back, while the audio row below still opens.
    QTest::newRow("video during an exam") << R"({"type":"video","mode":"auto"})" << 1 << 0 << 1 << "";
    QTest::newRow("audio during an exam") << R"({"type":"audio","mode":"auto"})" << 1 << 0 << 1 << "auto1";
    // An unknown type is not refused: it opens with kind 0. A mode other than "auto" takes the
    // forced way, just as a message without a mode does.
    QTest::newRow("unknown kind") << R"({"type":"slides","mode":"x"})" << 1 << 0 << -1 << "force0";
    QTest::newRow("not an object") << R"(["type","video"])" << 1 << 0 << -1 << "";
    QTest::newRow("not JSON") << "{type:video" << 1 << 0 << -1 << "";
}

void TestUifeatures::openPlayer()
{
    QFETCH(QString, message);
    QFETCH(int, page);
    QFETCH(int, board);
    QFETCH(int, exam);
    QFETCH(QString, opened);
    m_page = page;
    CYqYavCore::instance()->coursewareState.coursewareKind = board;
    CYqYavCore::instance()->examState.status = exam;
    QWidget courseware;
    courseware.resize(800, 600);
    // The room is shared by all rows and its counter is not reset, so only the difference counts:
    // one more call if a player opened, none otherwise.
    const int levels = m_room->levels;
    Uifeatures::instance()->onCoursewareOpenPlayer(message, &courseware);
    QCOMPARE(m_opened.join(QLatin1Char(',')), opened);
    QCOMPARE(m_room->levels - levels, opened.isEmpty() ? 0 : 1);
    // Without a courseware widget nothing opens.
    m_opened.clear();
    Uifeatures::instance()->onCoursewareOpenPlayer(message, nullptr);
    QVERIFY(m_opened.isEmpty());
}

// Playback resumes where the viewer stopped, unless the viewed time has reached the duration: 30
// of 120 resumes at 30, while 120 or 130 of 120 starts again at 0.
void TestUifeatures::microLessonFromTheStart_data()
{
    QTest::addColumn<int>("viewed");
    QTest::addColumn<int>("duration");
    QTest::addColumn<qint64>("progress");
    QTest::newRow("half seen") << 30 << 120 << qint64(30);
    QTest::newRow("seen to the end") << 120 << 120 << qint64(0);
    QTest::newRow("past the end") << 130 << 120 << qint64(0);
}

void TestUifeatures::microLessonFromTheStart()
{
    QFETCH(int, viewed);
    QFETCH(int, duration);
    QFETCH(qint64, progress);
    QWidget courseware;
    const QString message = QStringLiteral(R"({"curVideoInfo":{"videoId":77,"videoUrl":"v.mp4","videoName":"n",)"
                                           R"("curViewTime":%1,"videoDuration":%2},"existExamTask":true})")
                                .arg(viewed)
                                .arg(duration);
    Uifeatures::instance()->onCoursewareStartMicroLessonPlayer(message, &courseware);
    QCOMPARE(m_micro.size(), 1);
    // The message carries the id as a JSON number, and the record must hold it as text. A plain
    // string conversion of a JSON number gives an empty text, which this would catch.
    QCOMPARE(m_micro.first().mediaId, QStringLiteral("77"));
    QCOMPARE(m_micro.first().mediaProgress, progress);
    // The same position is kept twice, in seconds and in milliseconds, and the two must agree: 30
    // and 30000.
    QCOMPARE(m_micro.first().mediaProgressMillis, progress * 1000);
    QCOMPARE(m_micro.first().paused, false);
}

void TestUifeatures::closeWorkChat_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("chatTicket");
    QTest::addColumn<int>("feedbackTicket");
    // Empty text gives the two receivers different tickets, 1 for the chat and 0 for the feedback
    // window. Text that is not a number gives 0 for both.
    QTest::newRow("empty text") << QString() << 1 << 0;
    QTest::newRow("a ticket") << QStringLiteral("4711") << 4711 << 4711;
    QTest::newRow("not a number") << QStringLiteral("abc") << 0 << 0;
}

void TestUifeatures::closeWorkChat()
{
    QFETCH(QString, data);
    QFETCH(int, chatTicket);
    QFETCH(int, feedbackTicket);
    QSignalSpy chat(Uifeatures::instance(), &Uifeatures::sigSetWorkOrderChatVisible);
    // One close request has to do two things: hide the chat, with the ticket in the signal's
    // record, and open the feedback window for that ticket.
    Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderCloseChat, data);
    QCOMPARE(chat.size(), 1);
    QCOMPARE(chat.first().at(0).toBool(), false);
    const auto info = chat.first().at(1).value<WorkOrderChatInfo>();
    QCOMPARE(info.ticketId, chatTicket);
    QCOMPARE(info.state, 0);
    QCOMPARE(m_feedback, QList<int>{feedbackTicket});
    // Without a classroom window no feedback window.
    CYqYavCore::instance()->classroomWindow = nullptr;
    Uifeatures::instance()->showFeedbackResult(data);
    // Still the one entry from the close request, so the second call did not reach the hook.
    QCOMPARE(m_feedback.size(), 1);
}

// The answer machine's and the competitive answer's signals reach windows through the event loop:
// their records are registered, and the values arrive whole.
void TestUifeatures::answerMachineSignalsTravelQueued()
{
    Uifeatures* hub = Uifeatures::instance();
    QObject receiver;
    QStringList got;
    // A queued call stores copies of its arguments, which Qt can do only for types its meta-type
    // system knows. For an unknown type it prints a warning and drops the call, and the line would
    // then be absent from the list.
    const auto queued = Qt::QueuedConnection;
    connect(hub, &Uifeatures::sigShowQuestionSetting, &receiver,
            [&got](bool visible, QuestionCategory category) { got << QStringLiteral("setting %1 %2").arg(visible).arg(category); },
            queued);
    connect(hub, &Uifeatures::sigUpdateAnswerStatistics, &receiver,
            [&got](QuestionStatistics s) { got << QStringLiteral("statistics %1 %2").arg(s.stuCount).arg(s.averCorrectRate); }, queued);
    connect(hub, &Uifeatures::sigUpdateAnswerStatisticsList, &receiver,
            [&got](QuestionStatisticsList list) {
                // value(1) returns a default record if the index does not exist, so a list that
                // lost its items gives a wrong text instead of a crash.
                got << QStringLiteral("list %1 %2").arg(list.items.size()).arg(list.items.value(1).stuCount);
            },
            queued);
    connect(hub, &Uifeatures::sigUpdateAnswerResultPage, &receiver,
            [&got](QuestionResultPage page) {
                got << QStringLiteral("page %1/%2 %3").arg(page.currPageNum).arg(page.totalPage).arg(page.questionStuResults.size());
            },
            queued);
    connect(hub, &Uifeatures::sigShowAnswerResult, &receiver,
            [&got](bool visible, YqGlobal::AnswerState state) { got << QStringLiteral("result %1 %2").arg(visible).arg(state); },
            queued);
    connect(hub, &Uifeatures::sigShowClassroomExamSetting, &receiver,
            [&got](bool visible, ExamSettingInfo* exam) { got << QStringLiteral("exam %1 %2").arg(visible).arg(exam != nullptr); },
            queued);
    connect(hub, &Uifeatures::sigShowCompetitiveAnswer, &receiver,
            [&got](bool visible, CompeteStatus status, CompetitiveAnswerInfo* info) {
                got << QStringLiteral("compete %1 %2 %3").arg(visible).arg(status).arg(info ? info->userId : QStringLiteral("none"));
            },
            queued);

    QuestionStatistics statistics;
    statistics.stuCount = 31;
    statistics.averCorrectRate = 87;
    QuestionStatisticsList list;
    // The default record comes first, so the 31 in the expected text can only come from the second
    // item.
    list.items << QuestionStatistics() << statistics;
    QuestionResultPage page;
    page.currPageNum = 2;
    page.totalPage = 5;
    page.questionStuResults << StudentAnswerDetail() << StudentAnswerDetail() << StudentAnswerDetail();
    CompetitiveAnswerInfo info;
    info.userId = QStringLiteral("u-9");
    emit hub->sigShowQuestionSetting(true, QuestionCategoryCompound);
    emit hub->sigUpdateAnswerStatistics(statistics);
    emit hub->sigUpdateAnswerStatisticsList(list);
    emit hub->sigUpdateAnswerResultPage(page);
    ExamSettingInfo exam;
    emit hub->sigShowAnswerResult(true, YqGlobal::AnswerState(3));
    // Only the pointer is copied into the queued call, not the record. The exam and info objects
    // must therefore live until the event loop has delivered it, which they do as locals of this
    // function.
    emit hub->sigShowClassroomExamSetting(true, &exam);
    emit hub->sigShowCompetitiveAnswer(true, 2, &info);
    emit hub->sigShowCompetitiveAnswer(false, -1, nullptr);
    QVERIFY(got.isEmpty()); // nothing before the event loop runs
    // Queued calls to one receiver arrive in the order they were sent, so the order is checked as
    // well. The extra parentheses keep the macro from splitting the list at its commas.
    QTRY_COMPARE(got, (QStringList{QStringLiteral("setting 1 1"), QStringLiteral("statistics 31 87"), QStringLiteral("list 2 31"),
                                   QStringLiteral("page 2/5 3"), QStringLiteral("result 1 3"), QStringLiteral("exam 1 1"),
                                   QStringLiteral("compete 1 2 u-9"),
                                   QStringLiteral("compete 0 -1 none")}));
}

QTEST_MAIN(TestUifeatures)
#include "tst_uifeatures.moc"
