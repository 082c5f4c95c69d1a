// The micro-lecture player as the scripted room server sees it, its watch-time clock driven by
// the test (one call of onCountAccTime() is one second of playback): the reports at 59 s and a
// minute after each acknowledgement, retries of reports the room did not take, the next-video
// search, the start of the next video, the three completion views, the wait for a fresh list,
// who sends at all, and the message to the page when the student leaves.
#include "CMicroVideoPlayerWidget.h"
#include "CSocketControl.h"
#include "CSyncMicroVideoPlayerControl.h"
#include "CYqYavCore.h"
#include "FakeMediaPlayer.h"
#include "PlayerStudyRoomSeams.h"
#include "PlayerRoom.h"
#include "PlayerTestSupport.h"
#include "sio_peer.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace PlayerTest;

// Makes the struct usable in a QVariant, and so a QList of it as a test-data column for addColumn
// and QFETCH. It has to stand outside any namespace and before the first such use.
Q_DECLARE_METATYPE(StartStudyMicroUserVideo)

// Stands in for the classroom window: only the signals the players use, found by their names.
class TestClassroomWindow : public QWidget
{
    Q_OBJECT
signals:
    // No test listens to this signal; only the messages of the one below are recorded and
    // compared.
    void sigSendJsMessageToWebView(const QString& method, const QString& json);
    void sigSendMicroVideoJsMessageToWebView(const QString& name, const QString& json);
};

namespace {

// Builds one list entry whose name and address follow from the id: video("2") is "Lecture 2" with
// an address ending in 2.mp4, and the tests compare against exactly those strings. Both viewed and
// duration are in seconds, while the player's positions are in milliseconds.
StartStudyMicroUserVideo video(const QString& id, bool completed = false, int viewed = 0, int duration = 300)
{
    StartStudyMicroUserVideo v;
    v.videoId = id;
    v.videoName = QStringLiteral("Lecture ") + id;
    v.videoUrl = QStringLiteral("http://127.0.0.1:9/") + id + QStringLiteral(".mp4");
    v.videoDuration = duration;
    v.curViewTime = viewed;
    v.viewCompleted = completed;
    return v;
}

// One request as the room server received it: the request's name and its first argument, taken as
// a JSON object.
struct Report {
    QString name;
    QJsonObject args;
};

} // namespace

// Each test builds a fresh player over a fake backend, drives it by direct calls and emitted
// signals, and checks what reached the room server, the page or the widgets. The server and the
// classroom window are shared by the whole run, so a test counts only what came after its last
// clearSent().
class TestMicro : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the first pair of slots once around the whole run, and init() and cleanup()
    // around every test function and every data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void reportsAtFiftyNineThenAMinuteAfterEachAck();
    void pauseStopsTheCounterWithoutReset();
    void notTakenReportsRetryLaterAndLonger();
    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row.
    void onlyAStudentInTheLessonReports_data();
    void onlyAStudentInTheLessonReports();
    void nextVideoSearch_data();
    void nextVideoSearch();
    void nextVideoStart_data();
    void nextVideoStart();
    void nextVideoPlaysOnlyFromTheWeb_data();
    void nextVideoPlaysOnlyFromTheWeb();
    void completionViews_data();
    void completionViews();
    void lastVideoWaitsForAFreshList();
    void listDuringTheCountdown_data();
    void listDuringTheCountdown();
    void optionButtonsTellThePageAndClose_data();
    void optionButtonsTellThePageAndClose();
    void badListsAreCleaned();

private:
    CMicroVideoPlayerWidget* makePlayer(const QString& id, FakeMediaPlayer** fake = nullptr);
    void setLesson(const QString& role, const QString& phase);
    QVector<Report> sent(const QString& name);
    bool waitForSent(const QString& name, int count);
    // The server keeps its full log; only the mark moves. A report still on its way when this is
    // called counts as new afterwards, which is why the tests wait for an expected report before
    // clearing.
    void clearSent() { m_seen = m_server.reports().size(); }
    // Plays `seconds` seconds on the test's clock.
    void play(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            m_player->onCountAccTime();
    }

    sio_peers::NodePeer m_server;
    // Index into the server's log of the first report that sent() looks at.
    size_t m_seen = 0;
    // Becomes null by itself when the player is deleted, so cleanup() can delete it without
    // knowing what the test did. It stays null in tests that keep their player on the stack.
    QPointer<CMicroVideoPlayerWidget> m_player;
    // Owned here without a parent: created in initTestCase() and deleted in cleanupTestCase().
    TestClassroomWindow* m_window = nullptr;
    // Each entry is the message name, a space and the JSON text, so one string comparison checks
    // both.
    QStringList m_pageMessages;
};

void TestMicro::initTestCase()
{
    QString why;
    QVERIFY2(openRoom(m_server, QStringLiteral(YQ_SCRIPTED_ROOM_SERVER), QStringLiteral("s1"), &why), qPrintable(why));
    CYqYavCore* core = CYqYavCore::instance();
    m_window = new TestClassroomWindow;
    connect(m_window, &TestClassroomWindow::sigSendMicroVideoJsMessageToWebView, this,
            [this](const QString& name, const QString& json) { m_pageMessages << name + QLatin1Char(' ') + json; });
    // The core holds a bare pointer to the window, so cleanupTestCase() has to clear it before the
    // window is deleted.
    core->classroomWindow = m_window;
    PlayerStudyRoomSeams::instance().microLessonId = [] { return 5; };
    // The angle brackets are there on purpose: completionViews checks that such a title is shown
    // as typed and not read as markup.
    PlayerStudyRoomSeams::instance().studyExamTitle = [] { return QStringLiteral("Unit test <1>"); };
}

void TestMicro::cleanupTestCase()
{
    CYqYavCore::instance()->classroomWindow = nullptr;
    delete m_window;
    CSocketControl::instance()->quit(11);
    m_server.stop();
}

// Every test and every row starts as a student in a running lesson with micro lesson 5. The id is
// set again here because onlyAStudentInTheLessonReports replaces it with its own value.
void TestMicro::init()
{
    setLesson(QStringLiteral("STUDENT"), QStringLiteral("IN_LESSON"));
    PlayerStudyRoomSeams::instance().microLessonId = [] { return 5; };
    // Gives late reports of the previous test time to arrive, so that they fall before the mark
    // and are not counted in this one.
    QTest::qWait(50);
    clearSent();
    m_pageMessages.clear();
}

// The lesson is left before the player is deleted, so the player goes away in a state in which it
// sends no watch reports, as the row "student before class" checks.
void TestMicro::cleanup()
{
    setLesson(QStringLiteral("STUDENT"), QStringLiteral("PRE_LESSON"));
    delete m_player.data();
}

// The role is kept in two places in the core; both are set together so that the player sees the
// same answer whichever it reads.
void TestMicro::setLesson(const QString& role, const QString& phase)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role = role;
    core->loginInfo.role = role;
    core->courseInfo.progress = phase;
}

// Builds a shown player that has opened its first video at position 0, with a fake backend that
// plays nothing by itself. The player is kept in m_player for cleanup() to delete, so a test
// should call this once: a second call would drop the only pointer through which the first player
// gets deleted.
CMicroVideoPlayerWidget* TestMicro::makePlayer(const QString& id, FakeMediaPlayer** fake)
{
    auto* player = new CMicroVideoPlayerWidget;
    // Closing must only hide the player, because tests still query it after a close, for instance
    // with isVisible().
    player->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* backend = new FakeMediaPlayer;
    // In milliseconds: 300000 matches the 300 seconds that video() gives by default.
    backend->duration = 300000;
    player->setMediaId(id);
    player->setSyncMicroVideoPlayerControl(new CSyncMicroVideoPlayerControl);
    player->createCompletedWidget();
    player->attachMediaPlayer(backend);
    player->setMaxRect(QRect(0, 0, 1280, 720));
    player->updateNormalSize(QSize(960, 540));
    player->show();
    player->moveAdjustMediaPosition(QPoint(0, 0), false);
    player->openVideoFile(QStringLiteral("http://127.0.0.1:9/") + id + QStringLiteral(".mp4"), 0, false);
    // The test plays the backend's part and announces that the file is open.
    emit backend->sigOpenCompleted();
    if (fake)
        *fake = backend;
    m_player = player;
    return player;
}

// Walks the server's log from m_seen to its end and keeps the requests with this name, in order of
// arrival. Other events and other requests are passed over, so watch reports and list requests can
// be counted apart.
QVector<Report> TestMicro::sent(const QString& name)
{
    QVector<Report> out;
    const std::vector<QJsonObject> reports = m_server.reports();
    for (size_t i = m_seen; i < reports.size(); ++i) {
        const QJsonObject& r = reports[i];
        if (r.value("event").toString() == QLatin1String("request") && r.value("name").toString() == name)
            out.append({name, r.value("args").toArray().first().toObject()});
    }
    return out;
}

// Satisfied by count or more reports since the last clearSent(). Where one too many would be
// wrong, the test compares the size of sent() as well.
bool TestMicro::waitForSent(const QString& name, int count)
{
    return waitUntil([this, name, count] { return sent(name).size() >= count; }, 15000);
}

// The counter holds all seconds the room has not acknowledged, and a report carries the whole
// counter. An acknowledgement takes off only what was reported, so seconds played while the answer
// was on its way are not lost.
void TestMicro::reportsAtFiftyNineThenAMinuteAfterEachAck()
{
    makePlayer(QStringLiteral("11"));
    // Opening reports once, with nothing watched yet.
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    const QJsonObject open = sent(QStringLiteral("microlesson_view_acc")).first().args;
    QCOMPARE(open.value("microLessonId").toInt(), 5);
    QCOMPARE(open.value("videoId").toInt(), 11);
    QCOMPARE(open.value("curDuration").toInt(), 0);
    QCOMPARE(open.value("inProgress").toBool(), true);
    m_player->microUserVideoAccAck(true);
    clearSent();

    // One second short of the first report. That nothing was sent can only be shown by waiting, so
    // the 300 ms give a wrong report time to arrive.
    play(58);
    QTest::qWait(300);
    QCOMPARE(sent(QStringLiteral("microlesson_view_acc")).size(), 0);
    play(1);
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    QCOMPARE(sent(QStringLiteral("microlesson_view_acc")).first().args.value("curDuration").toInt(), 59);
    // The room took it, one second later: the next report a minute after the answer.
    play(1);
    m_player->microUserVideoAccAck(true);
    // 60 seconds were counted and 59 of them reported, so 60 - 59 = 1 is left for the next report.
    QCOMPARE(m_player->accSeconds(), 1);
    clearSent();
    // With the second left over the counter stands at 60 here, yet nothing is due: the minute runs
    // from the acknowledgement and not from the counter's value.
    play(59);
    QTest::qWait(300);
    QCOMPARE(sent(QStringLiteral("microlesson_view_acc")).size(), 0);
    play(1);
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    // The second left over plus the 60 played since the answer.
    QCOMPARE(sent(QStringLiteral("microlesson_view_acc")).first().args.value("curDuration").toInt(), 61);
    // No answer: a minute later the report carries both minutes.
    clearSent();
    play(60);
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    // The unanswered 61 plus 60 more.
    QCOMPARE(sent(QStringLiteral("microlesson_view_acc")).first().args.value("curDuration").toInt(), 121);
}

void TestMicro::pauseStopsTheCounterWithoutReset()
{
    FakeMediaPlayer* fake = nullptr;
    makePlayer(QStringLiteral("11"), &fake);
    // Opening alone does not start the clock; it waits for the backend to say that it plays.
    QVERIFY(!m_player->isCounting());
    // The signal's argument is true for paused, so false is what starts the counting.
    emit fake->sigUpdatePlayStatus(false);
    QTRY_VERIFY(m_player->isCounting());
    play(10);
    emit fake->sigUpdatePlayStatus(true);
    QTRY_VERIFY(!m_player->isCounting());
    QCOMPARE(m_player->accSeconds(), 10);
    emit fake->sigUpdatePlayStatus(false);
    QTRY_VERIFY(m_player->isCounting());
    // Resuming goes on from the 10 seconds counted before the pause; a reset would lose time the
    // student did watch.
    QCOMPARE(m_player->accSeconds(), 10);
}

// Every refusal doubles the wait before the next try up to a limit of one minute. Seconds go on
// being counted meanwhile, and an acceptance resets both the wait and the counter.
void TestMicro::notTakenReportsRetryLaterAndLonger()
{
    makePlayer(QStringLiteral("11"));
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    clearSent();
    play(59);
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    clearSent();
    QList<int> delays;
    for (int i = 0; i < 8; ++i) {
        m_player->microUserVideoAccAck(false);
        delays << m_player->retryDelayMs();
        // Not at once: the retry waits for its timer (which the test runs by hand).
        QTest::qWait(20);
        // Exactly the retries of the i earlier rounds have arrived; one more would mean the
        // refusal was answered at once.
        QCOMPARE(sent(QStringLiteral("microlesson_view_acc")).size(), i);
        play(1);
        m_player->onRetryViewAcc();
        QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), i + 1));
    }
    // Doubling from 2000 reaches 32000 on the fifth refusal; the sixth would be 64000 and is held
    // at 60000.
    QCOMPARE(delays, (QList<int>{2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
    // Each retry carried every second not taken.
    const QVector<Report> retries = sent(QStringLiteral("microlesson_view_acc"));
    // 59 seconds before the first refusal and one in each of the 8 rounds make 67.
    QCOMPARE(retries.last().args.value("curDuration").toInt(), 59 + 8);
    // Taken: no retry pending, the waits start small again.
    m_player->microUserVideoAccAck(true);
    QCOMPARE(m_player->retryDelayMs(), 0);
    QCOMPARE(m_player->accSeconds(), 0);
    m_player->microUserVideoAccAck(false);
    QCOMPARE(m_player->retryDelayMs(), 2000);
    // A regular report takes the retry's place.
    play(60);
    QCOMPARE(m_player->retryDelayMs(), 0);
}

void TestMicro::onlyAStudentInTheLessonReports_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("microLesson");
    QTest::newRow("teacher") << "TEACHER" << "IN_LESSON" << 5;
    QTest::newRow("student before class") << "STUDENT" << "PRE_LESSON" << 5;
    QTest::newRow("student, no micro lesson") << "STUDENT" << "IN_LESSON" << -1;
}

// Takes a player through opening, 59 seconds of playback, the end of the video and closing, which
// are the moments a reporting student's player would send something, and expects no watch report
// from any of them.
void TestMicro::onlyAStudentInTheLessonReports()
{
    QFETCH(QString, role);
    QFETCH(QString, phase);
    QFETCH(int, microLesson);
    setLesson(role, phase);
    PlayerStudyRoomSeams::instance().microLessonId = [microLesson] { return microLesson; };
    FakeMediaPlayer* fake = nullptr;
    makePlayer(QStringLiteral("11"), &fake);
    m_player->setMicroUserVideoList({video("11")});
    play(59);
    // The fake's state is set before its signal, so a player that asks the backend on the signal
    // finds it finished.
    fake->completed = true;
    emit fake->sigPlayCompleted();
    QTest::qWait(100);
    m_player->closeMedia();
    QTest::qWait(500);
    QCOMPARE(sent(QStringLiteral("microlesson_view_acc")).size(), 0);
    // The list is asked for only by a student in the lesson.
    QCOMPARE(sent(QStringLiteral("microlesson_get_basic_info")).size(), microLesson == -1 ? 1 : 0);
}

// The search starts behind the current video, wraps to the front and skips finished ones. For
// current 3 in a list of 1 (finished), 2 and 3 it goes past 3 to the front, skips 1 and finds 2.
// It gives nothing when only the current video is left or when the current id is not in the list.
void TestMicro::nextVideoSearch_data()
{
    QTest::addColumn<QList<StartStudyMicroUserVideo>>("list");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::newRow("one video") << QList<StartStudyMicroUserVideo>{video("1")} << "1" << "";
    QTest::newRow("the one after") << QList<StartStudyMicroUserVideo>{video("1"), video("2"), video("3")} << "1" << "2";
    QTest::newRow("skips finished") << QList<StartStudyMicroUserVideo>{video("1"), video("2", true), video("3")} << "1" << "3";
    QTest::newRow("wraps around") << QList<StartStudyMicroUserVideo>{video("1"), video("2"), video("3")} << "3" << "1";
    QTest::newRow("wraps past finished") << QList<StartStudyMicroUserVideo>{video("1", true), video("2"), video("3")} << "3" << "2";
    QTest::newRow("never the current one") << QList<StartStudyMicroUserVideo>{video("1", true), video("2"), video("3", true)} << "2" << "";
    QTest::newRow("all finished") << QList<StartStudyMicroUserVideo>{video("1", true), video("2", true)} << "1" << "";
    QTest::newRow("current not in the list") << QList<StartStudyMicroUserVideo>{video("1"), video("2")} << "9" << "";
}

void TestMicro::nextVideoSearch()
{
    QFETCH(QList<StartStudyMicroUserVideo>, list);
    QFETCH(QString, current);
    QFETCH(QString, next);
    // The search needs only the list, so a bare player on the stack will do, with no backend and
    // nothing opened.
    CMicroVideoPlayerWidget player;
    player.setMicroUserVideoList(list);
    StartStudyMicroUserVideo found;
    QCOMPARE(player.nextMicroUserVideo(current, found), !next.isEmpty());
    // When nothing is found the result must stay untouched, so its id is still empty like the
    // expected one.
    QCOMPARE(found.videoId, next);
}

// Viewed and duration are seconds, start is milliseconds: 120 of 300 seconds resumes at 120000.
// From the duration onward, at 300 as well as 301, the video starts over at 0 instead of opening
// at its end.
void TestMicro::nextVideoStart_data()
{
    QTest::addColumn<int>("viewed");
    QTest::addColumn<int>("duration");
    QTest::addColumn<qint64>("start");
    QTest::newRow("half watched") << 120 << 300 << qint64(120000);
    QTest::newRow("watched to the end") << 300 << 300 << qint64(0);
    QTest::newRow("past the end") << 301 << 300 << qint64(0);
}

void TestMicro::nextVideoStart()
{
    QFETCH(int, viewed);
    QFETCH(int, duration);
    QFETCH(qint64, start);
    FakeMediaPlayer* fake = nullptr;
    makePlayer(QStringLiteral("1"), &fake);
    // The first video's opening report has to be in before clearSent() below, or it could be taken
    // for the second video's.
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    m_player->setMicroUserVideoList({video("1"), video("2", false, viewed, duration)});
    // The first video has played to 250 s.
    m_player->onUpdatePlayPosition(250000);
    QCOMPARE(m_player->videoSliderPos(), qint64(250000));
    // Drops the calls made for the first video, so that the check below sees only those for the
    // next one.
    fake->takeCalls();
    clearSent();
    m_player->openNextMicroUserVideo();
    QCOMPARE(m_player->mediaId(), QStringLiteral("2"));
    QVERIFY(fake->takeCalls().contains(QStringLiteral("open(http://127.0.0.1:9/2.mp4,%1)").arg(start)));
    // Its opening report is at its own start, not where the first video was.
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    const QJsonObject open = sent(QStringLiteral("microlesson_view_acc")).first().args;
    QCOMPARE(open.value("videoId").toInt(), 2);
    // curTime is a position in milliseconds, unlike curDuration in the same report, which is in
    // seconds.
    QCOMPARE(open.value("curTime").toInt(), int(start));
    // The list is asked for again.
    QVERIFY(waitForSent(QStringLiteral("microlesson_get_basic_info"), 1));
    QCOMPARE(sent(QStringLiteral("microlesson_get_basic_info")).first().args.value("microLessonId").toInt(), 5);
}

void TestMicro::nextVideoPlaysOnlyFromTheWeb_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("played");
    QTest::newRow("a local path") << QStringLiteral("/etc/passwd") << false;
    QTest::newRow("a file URL") << QStringLiteral("file:///home/user/clip.mp4?sig=secret") << false;
    QTest::newRow("a relative path") << QStringLiteral("../clip.mp4") << false;
    QTest::newRow("an http clip") << QStringLiteral("http://127.0.0.1:9/2.mp4?sig=secret") << true;
    // The scheme is matched without regard to case, and the address is handed to the backend as it
    // was written.
    QTest::newRow("an https clip") << QStringLiteral("HTTPS://127.0.0.1:9/2.mp4") << true;
}

// The next video's address comes with the list: only a web address reaches the player; anything
// else is logged once (without its query) and the player is given nothing it can open.
void TestMicro::nextVideoPlaysOnlyFromTheWeb()
{
    QFETCH(QString, url);
    QFETCH(bool, played);
    FakeMediaPlayer* fake = nullptr;
    makePlayer(QStringLiteral("1"), &fake);
    StartStudyMicroUserVideo next = video("2");
    next.videoUrl = url;
    m_player->setMicroUserVideoList({video("1"), next});
    fake->takeCalls();
    // Qt takes the message handler as a plain function pointer, so the lambda cannot capture
    // anything; a static list is within its reach without a capture. Being static it outlives the
    // row, hence the clear() that follows.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        lines << m;
    });
    m_player->openNextMicroUserVideo();
    // Put back before the first check: a failing QVERIFY returns from the function at once and
    // would leave the handler in place for the tests after it.
    qInstallMessageHandler(previous);
    const QStringList calls = fake->takeCalls();
    // For a refused address the backend is still called, but with an empty string, at position 0.
    QVERIFY2(calls.contains(QStringLiteral("open(%1,0)").arg(played ? url : QString())), qPrintable(calls.join(' ')));
    for (const QString& call : calls)
        QVERIFY2(played || !call.contains(url), qPrintable(call));
    const QStringList refusals = lines.filter(QStringLiteral("not an http or https address"));
    QCOMPARE(refusals.size(), played ? 0 : 1);
    for (const QString& line : refusals)
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
}

// Mode 0 announces the next video, 1 sends the student to the exam and 2 offers to leave. A next
// video goes before an exam, and the exam goes before leaving.
void TestMicro::completionViews_data()
{
    QTest::addColumn<QList<StartStudyMicroUserVideo>>("list");
    QTest::addColumn<bool>("exam");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("button");
    const QList<StartStudyMicroUserVideo> next{video("1"), video("2")};
    const QList<StartStudyMicroUserVideo> allDone{video("1", true), video("2", true)};
    // Video 1 is the one playing, so no other is left to go on to, yet the list is not all
    // finished: this picks the plainer "End of play" wording.
    const QList<StartStudyMicroUserVideo> notDone{video("1"), video("2", true)};
    QTest::newRow("next") << next << false << 0 << "next section:Lecture 2" << "" << "next section";
    QTest::newRow("next, with an exam") << next << true << 0 << "next section:Lecture 2" << "" << "next section";
    QTest::newRow("exam, all finished") << allDone << true << 1
                                        << "that 's great! You've finished all the videos. Go and try to do the next problem"
                                        << "[Unit test <1>]" << "go question";
    QTest::newRow("exam, not finished") << notDone << true << 1 << "End of play, Go and try to do the next problem"
                                        << "[Unit test <1>]" << "go question";
    QTest::newRow("leave, all finished") << allDone << false << 2 << "that's great! You've learned all the videos" << ""
                                         << "exit microLesson";
    QTest::newRow("leave, not finished") << notDone << false << 2 << "End of play" << "" << "exit microLesson";
}

void TestMicro::completionViews()
{
    QFETCH(QList<StartStudyMicroUserVideo>, list);
    QFETCH(bool, exam);
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, button);
    makePlayer(QStringLiteral("1"));
    m_player->setExistExamTask(exam);
    m_player->setMicroUserVideoList(list);
    QVERIFY(!m_player->completedWidget()->isVisible());
    m_player->showPlayCompletedUi();
    QWidget* view = m_player->completedWidget();
    QVERIFY(view->isVisible());
    QCOMPARE(m_player->optionMode(), mode);
    QCOMPARE(view->findChild<QLabel*>(QStringLiteral("option_title_label"))->text(), title);
    auto* second = view->findChild<QLabel*>(QStringLiteral("option_content_label"));
    // The second line belongs to the exam view alone; in the other views it is hidden and not
    // merely empty.
    QCOMPARE(second->isVisible(), !content.isEmpty());
    if (!content.isEmpty()) {
        QCOMPARE(second->text(), content);
        // Without this Qt might guess that a title such as "Unit test <1>" is rich text and drop
        // the part in brackets.
        QCOMPARE(second->textFormat(), Qt::PlainText);
    }
    QCOMPARE(view->findChild<QPushButton*>(QStringLiteral("option_button"))->text(), button);
    // Only the next-video view runs a countdown; in the other two the student has to press the
    // button.
    QCOMPARE(m_player->isNextPending(), mode == 0);
    // YQ_PLAYER_SCREENSHOT=DIR keeps a picture of each view for a look.
    const QString shots = qEnvironmentVariable("YQ_PLAYER_SCREENSHOT");
    if (!shots.isEmpty()) {
        QTest::qWait(200);
        QGuiApplication::primaryScreen()->grabWindow(m_player->winId()).save(shots + QStringLiteral("/micro-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',')));
    }
    // The view covers the picture.
    QWidget* picture = m_player->videoView();
    // The picture's geometry is relative to its own parent and the view's is relative to the
    // player, so the picture's is moved by the parent's offset within the player before the two
    // are compared.
    QCOMPARE(view->geometry(), picture->geometry().translated(picture->parentWidget()->mapTo(m_player, QPoint(0, 0))));
    if (mode == 0) {
        // The countdown's end opens the next video and hides the view.
        m_player->onNextMicroTime();
        QCOMPARE(m_player->mediaId(), QStringLiteral("2"));
        QVERIFY(!view->isVisible());
        QVERIFY(!m_player->isNextPending());
    }
}

// When the last video ends, the list at hand still calls it unfinished, and a view shown now would
// have the wrong title. The player therefore sends its report, asks for the list and shows the
// view only when the list arrives.
void TestMicro::lastVideoWaitsForAFreshList()
{
    FakeMediaPlayer* fake = nullptr;
    makePlayer(QStringLiteral("2"), &fake);
    m_player->setMicroUserVideoList({video("1", true), video("2")});
    clearSent();
    fake->completed = true;
    emit fake->sigPlayCompleted();
    QVERIFY(waitForSent(QStringLiteral("microlesson_get_basic_info"), 1));
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    QVERIFY(m_player->isWaitingForList());
    QVERIFY(!m_player->completedWidget()->isVisible());
    // The room's list says it is finished now.
    m_player->setMicroUserVideoList({video("1", true), video("2", true)});
    QVERIFY(!m_player->isWaitingForList());
    QVERIFY(m_player->completedWidget()->isVisible());
    QCOMPARE(m_player->optionMode(), 2);
    QCOMPARE(m_player->completedWidget()->findChild<QLabel*>(QStringLiteral("option_title_label"))->text(),
             QStringLiteral("that's great! You've learned all the videos"));
}

// A list that comes while "next section" counts down and says the announced video is finished:
// the view names the video that will play, or offers leaving when none is left.
void TestMicro::listDuringTheCountdown_data()
{
    QTest::addColumn<QList<StartStudyMicroUserVideo>>("list");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("opened"); // after the button, or empty when it leaves
    // Video 2 was announced and is now finished, so the search from video 1 goes on to 3, and both
    // the heading and the button have to follow.
    QTest::newRow("another one left") << QList<StartStudyMicroUserVideo>{video("1"), video("2", true), video("3")} << 0
                                      << "next section:Lecture 3" << "3";
    QTest::newRow("none left") << QList<StartStudyMicroUserVideo>{video("1", true), video("2", true), video("3", true)} << 2
                               << "that's great! You've learned all the videos" << "";
}

void TestMicro::listDuringTheCountdown()
{
    QFETCH(QList<StartStudyMicroUserVideo>, list);
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, opened);
    FakeMediaPlayer* fake = nullptr;
    makePlayer(QStringLiteral("1"), &fake);
    m_player->setMicroUserVideoList({video("1"), video("2"), video("3", true)});
    fake->completed = true;
    emit fake->sigPlayCompleted();
    QWidget* view = m_player->completedWidget();
    // Video 2 is still open to play here, so the view comes up without waiting for a fresh list,
    // unlike in lastVideoWaitsForAFreshList.
    QTRY_VERIFY(view->isVisible());
    QVERIFY(m_player->isNextPending());
    auto* heading = view->findChild<QLabel*>(QStringLiteral("option_title_label"));
    QCOMPARE(heading->text(), QStringLiteral("next section:Lecture 2"));
    m_player->setMicroUserVideoList(list);
    QCOMPARE(m_player->optionMode(), mode);
    QCOMPARE(heading->text(), title);
    // With no video left the countdown has to stop as well, or its end would act on a view that
    // now offers leaving.
    QCOMPARE(m_player->isNextPending(), mode == 0);
    m_pageMessages.clear();
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("option_button")), Qt::LeftButton);
    if (opened.isEmpty()) {
        QCOMPARE(m_pageMessages, QStringList{QStringLiteral(R"(exit_micro_lesson_player {"target":"exit"})")});
        QTRY_VERIFY(!m_player->isVisible());
    } else {
        QCOMPARE(m_player->mediaId(), opened);
        QVERIFY(!view->isVisible());
        QVERIFY(!m_player->isNextPending());
    }
}

void TestMicro::optionButtonsTellThePageAndClose_data()
{
    QTest::addColumn<bool>("exam");
    QTest::addColumn<QString>("message");
    QTest::newRow("exam") << true << R"(exit_micro_lesson_player {"target":"exam"})";
    QTest::newRow("leave") << false << R"(exit_micro_lesson_player {"target":"exit"})";
    // Closing by the window's own button sends a different target than the leave button of the
    // view, though the rest of the setup is the same.
    QTest::newRow("close button") << false << R"(exit_micro_lesson_player {"target":"microLesson"})";
}

void TestMicro::optionButtonsTellThePageAndClose()
{
    QFETCH(bool, exam);
    QFETCH(QString, message);
    makePlayer(QStringLiteral("1"));
    m_player->setExistExamTask(exam);
    // The only video is finished, so no next one gets in the way and the exam flag alone decides
    // between the exam view and the leave view.
    m_player->setMicroUserVideoList({video("1", true)});
    play(7);
    m_player->showPlayCompletedUi();
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    clearSent();
    // The row's name chooses which button is pressed, so it has to stay the same as in the data
    // function.
    if (QByteArray(QTest::currentDataTag()) == "close button")
        m_player->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    else
        m_player->completedWidget()->findChild<QPushButton*>(QStringLiteral("option_button"))->click();
    QCOMPARE(m_pageMessages, QStringList{message});
    QTRY_VERIFY(!m_player->isVisible());
    // The closing report: the seconds since the last taken one, no longer in progress.
    QVERIFY(waitForSent(QStringLiteral("microlesson_view_acc"), 1));
    const QJsonObject last = sent(QStringLiteral("microlesson_view_acc")).last().args;
    QCOMPARE(last.value("inProgress").toBool(), false);
    // No acknowledgement was given in this test, so all 7 seconds played are still owed and go out
    // with the closing report.
    QCOMPARE(last.value("curDuration").toInt(), 7);
}

// Six entries go in and three come out in their old order: those without an address or an id are
// dropped, and so is the second entry with id 1. Negative times do not cost an entry its place;
// they become 0.
void TestMicro::badListsAreCleaned()
{
    CMicroVideoPlayerWidget player;
    StartStudyMicroUserVideo noUrl = video("3");
    noUrl.videoUrl.clear();
    StartStudyMicroUserVideo noId = video("");
    StartStudyMicroUserVideo negative = video("4", false, -20, -5);
    StartStudyMicroUserVideo copy = video("1", true);
    player.setMicroUserVideoList({video("1"), noUrl, noId, negative, copy, video("2")});
    const QList<StartStudyMicroUserVideo>& kept = player.microUserVideoList();
    QCOMPARE(kept.size(), 3);
    QCOMPARE(kept.at(0).videoId, QStringLiteral("1"));
    // Of two entries with the same id the first one stays: the later copy was marked finished, and
    // that mark must not carry over.
    QVERIFY(!kept.at(0).viewCompleted);
    QCOMPARE(kept.at(1).videoId, QStringLiteral("4"));
    QCOMPARE(kept.at(1).videoDuration, 0);
    QCOMPARE(kept.at(1).curViewTime, 0);
    QCOMPARE(kept.at(2).videoId, QStringLiteral("2"));
    // Acknowledgements without a player or control do nothing.
    player.microUserVideoAccAck(false);
    QCOMPARE(player.retryDelayMs(), 0);
}

// Provides main() with the application object that the widgets need. The include after it brings
// in the moc code, which is necessary because the Q_OBJECT classes are defined in this .cpp and
// not in a header.
QTEST_MAIN(TestMicro)
#include "tst_micro.moc"
