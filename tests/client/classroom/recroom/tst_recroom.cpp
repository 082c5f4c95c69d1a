// The recording room's window: its lesson flow against the local HTTP test server (room status,
// course resources, device report, analytics) and a recorder whose messages come from a thread of
// its own; start in either order, pause, finish with and without a running recording, a refused
// finish cancelled, failed stops, back and restart, key points and their tip, and the
// dotinfo.json written at the finish.
#include "CDovivavStudyRoomWindow.h"

#include "CCameraDisplayWidget.h"
#include "CCoursewareWidget.h"
#include "CYqYavWebView.h"
#include "CSocketForwardEmitter.h"
#include "CPaletteWidget.h"
#include "CRECIconButton.h"
#include "CRECModelButton.h"
#include "CRECModelWidget.h"
#include "CRECOperatorWidget.h"
#include "CGlobalMessageTipManage.h"
#include "CMessageTip.h"
#include "CStudyRoomRecorder.h"
#include "CTipsButton.h"
#include "CToolPanel.h"
#include "CYqYavOBSControl.h"
#include "CYqYavOBSManager.h"
#include "yqyavobs_entry.h"
#include "CYqMessageBox.h"
#include "CToastMessage.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomTestSupport.h"
#include "TrackerWire.h"
#include "WebEngineTestSupport.h"
#include "YavClientGlobal.h"
#include "logcapture/YqLogCapture.h"
#include "YqTrackAgent.h"
#include "httpserver/YqTestHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Start and finish both post to this path and differ by the status in the body, so a reply set
// here decides both. Tests that refuse a finish therefore change it after the recording has
// started.
const QString kStatusPath = QStringLiteral("/yav-api/yv-lec/selfStudyRoom/update/roomStatus");
// Milliseconds, as an upper bound: the QTRY macros return as soon as their condition holds, so a
// long value costs time only when something fails.
constexpr int kWait = 20000;

// A recorder that keeps the commands it gets and answers them from its own thread, as the
// recorder channel's reader does: per command type, a reply with that outcome, or none.
class FakeRecorder : public CStudyRoomRecorder
{
public:
    FakeRecorder()
    {
        // The thread has to be running for m_peer to deliver anything. m_peer is made in the
        // constructing thread and has no parent, which is what moveToThread needs: an object can
        // only be pushed away from its own thread, and not while it has a parent.
        m_thread.start();
        m_peer.moveToThread(&m_thread);
    }
    ~FakeRecorder() override
    {
        // Quit and wait come before the members are destroyed. Queued lambdas hold this pointer,
        // and destroying a QThread that still runs aborts the program. After wait() nothing can
        // emit from the peer's thread any more, while this object is still whole.
        m_thread.quit();
        m_thread.wait();
    }

    // One entry per call, in call order, with arguments appended after a space where they matter.
    // The caller's thread writes the list and the replies map is read there too; the lambdas run
    // by m_peer touch neither, so no lock is needed.
    QStringList commands;
    // Command type -> the reply's success; a type without an entry gets no reply.
    QMap<int, bool> replies;
    // startOBS answers with "recorder started".
    bool startsOnStartOBS = true;
    // What exeIsRunning returns whatever name it is asked about. It separates the two
    // Type_ReadTimeout cases: false means the recorder is gone, true means it still runs and the
    // lesson goes on.
    bool processRunning = false;
    bool wholeWindow = true;

    // Matches the whole entry, so "startRecord" does not count "startObsRecord". An entry with
    // arguments, such as "pauseObsRecord 1", is not found by its bare name; look those up with
    // commands.filter(), which matches substrings.
    int count(const QString& command) const { return commands.count(command); }

    // A message sent from the recorder's thread.
    void send(const YqYavOBSMessage& message)
    {
        // The lambda carries its own copy of the message, because it runs after send() has
        // returned. The emit happens in m_thread, so an auto connection to an object of the main
        // thread is queued and handled in a later turn of the event loop. One queue in one thread
        // keeps the messages in the order they were sent.
        QMetaObject::invokeMethod(&m_peer, [this, message] { emit sigMessage(message); }, Qt::QueuedConnection);
    }
    // Builds the answer to a command: nType says it is a response, spare names the command and
    // flag holds the outcome. reply(Type_StopRecord, false) is thus a refused stop. Tests also
    // call it directly, to answer late or without any command.
    void reply(int command, bool ok)
    {
        YqYavOBSMessage message;
        message.nType = Type_Response;
        message.spare = command;
        message.flag = ok;
        send(message);
    }
    // A message the recorder sends unasked: the event itself is the type and value1 its number, as
    // 200 in notice(Type_MicLevel, 200). Events without a number leave it 0.
    void notice(int type, int value = 0)
    {
        YqYavOBSMessage message;
        message.nType = type;
        message.value1 = value;
        send(message);
    }

    void killShareMemory() override { commands << QStringLiteral("kill"); }
    void startOBS() override
    {
        commands << QStringLiteral("startOBS");
        // With the flag off the start stays unanswered, and the test sends Type_InitOBSSuccess at
        // the moment it chooses.
        if (startsOnStartOBS)
            notice(Type_InitOBSSuccess);
    }
    void quitOBS() override { commands << QStringLiteral("quitOBS"); }
    void initOBS(unsigned int winId, const QString& hint) override
    {
        // Both arguments go into the entry, so a test can compare the window id and the size hint
        // in a single string, for instance "initOBS 0 800-600" for an area of 800 by 600.
        commands << QStringLiteral("initOBS %1 %2").arg(winId).arg(hint);
        answer(Type_InitOBS);
    }
    void startPreview(int, int, quint64) override { commands << QStringLiteral("startPreview"); }
    void startMicMeter() override
    {
        commands << QStringLiteral("startMicMeter");
        answer(Type_StartMicMeter);
    }
    void startRecord(const QString& file) override
    {
        commands << QStringLiteral("startRecord");
        // The path is kept because the fake writes no media. Tests that look at how an attempt is
        // moved create an empty file under this name themselves.
        lastFile = file;
        answer(Type_StartRecord);
    }
    void stopRecord() override
    {
        commands << QStringLiteral("stopRecord");
        answer(Type_StopRecord);
    }
    void pauseRecording() override
    {
        commands << QStringLiteral("pause");
        answer(Type_PauseRecording);
    }
    void unpauseRecording() override
    {
        commands << QStringLiteral("unpause");
        answer(Type_UnpauseRecording);
    }
    void setMicrophone(const QString& id) override { commands << QStringLiteral("setMicrophone ") + id; }
    bool exeIsRunning(const QString&) const override { return processRunning; }
    bool hasWholeWindowRecorder() const override { return wholeWindow; }
    // The whole-window commands have no answer() call: recording and pausing this way bring no
    // reply, and the window has to change its state by itself.
    void startObsRecord(const QString& file) override
    {
        commands << QStringLiteral("startObsRecord");
        lastFile = file;
    }
    void pauseObsRecord(bool pause) override { commands << QStringLiteral("pauseObsRecord %1").arg(pause); }
    void stopObsRecord() override
    {
        commands << QStringLiteral("stopObsRecord");
        // The stop is reported from the recorder's thread, so it cannot arrive inside the click
        // that caused it. The full-window test relies on this when it expects no quit directly
        // after the click.
        QMetaObject::invokeMethod(&m_peer, [this] { emit sigWholeWindowStopped(); }, Qt::QueuedConnection);
    }

    QString lastFile;

private:
    void answer(int command)
    {
        // The contains() check keeps three cases apart: true answers success, false answers
        // failure, and a missing entry stays silent. Without it value() would give false for a
        // missing entry and silence would become a failure.
        if (replies.contains(command))
            reply(command, replies.value(command));
    }

    QThread m_thread;
    // Has no behaviour of its own; it gives invokeMethod a target that lives in m_thread. It is
    // declared after m_thread and so destroyed before it.
    QObject m_peer;
};

// Collects the message boxes on the screen. Boxes are top-level windows, so they are found without
// knowing who opened them. Hidden ones are left out, since a closed box may exist until its
// deferred deletion runs.
QList<CYqMessageBox*> boxes()
{
    QList<CYqMessageBox*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<CYqMessageBox*>(widget); box && box->isVisible())
            found << box;
    }
    return found;
}

// Returns the first visible box whose title is exactly this text, or null. Null therefore covers a
// box that was not opened as well as one already closed, and callers check the result before they
// click on it.
CYqMessageBox* boxTitled(const QString& title)
{
    for (CYqMessageBox* box : boxes()) {
        if (box->titleLine() && box->titleLine()->text() == title)
            return box;
    }
    return nullptr;
}

} // namespace

class CDovivavStudyRoomWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs the slots in the order declared here. It calls init and cleanup around each
    // test, and again for each row of a test that has a _data function, so no row inherits the
    // window or recorder of the one before.
    void initTestCase();
    void init();
    void cleanup();

    void autoQuitInterval_data();
    void autoQuitInterval();
    void backWhileChoosingQuitsAtOnce();
    void startWaitsForBothEvents_data();
    void startWaitsForBothEvents();
    void refusedStartAsksOnlyTheBackendAgain();
    void fullWindowStartsAtOnceAndStopsWithoutReply();
    void replies_data();
    void replies();
    void recorderNotices_data();
    void recorderNotices();
    void pauseAndResumeStopTheClock();
    void keyPointsKeepTheirInterval();
    void finishUploadsWithDotInfo();
    void finishAfterFailedStartQuitsWithoutStop();
    void failedStopKeepsItsAction();
    void refusedFinishKeepsTheBoxOpen();
    void cancelAfterRefusedFinishGoesOn_data();
    void cancelAfterRefusedFinishGoesOn();
    void previewHidesWithTheWindow();
    void cameraWithoutEngineSaysWhy_data();
    void cameraWithoutEngineSaysWhy();
    void keyPointTipHides();
    void restartMovesTheAttemptAside();
    void restartClearsTheCoursewareRecord();
    void pageWhiteboardDataDoesNotPileUp();
    void closeAsksWithTipOnceStarted();
    void garbledBackendReplyKeepsChoosing();
    void compatibilityModeIsKept();
    void boardChoiceTellsThePage_data();
    void boardChoiceTellsThePage();
    // Last: the in-process recorder stays in the process once started.
    void realRecorderRestartsAndFinishes();
    void realRecorderStopsOnAFullDisk();

private:
    CDovivavStudyRoomWindow* make(const QString& mode = QStringLiteral("courseware"));
    CDovivavStudyRoomWindow* startCourseware();
    void confirmStart(CDovivavStudyRoomWindow* w);
    void confirmFinish(CDovivavStudyRoomWindow* w);
    // The restart confirmed as the teacher does: the new attempt's file once it records (empty
    // when it does not).
    QString restartRecording(CDovivavStudyRoomWindow* w);
    QStringList trackedIds();
    int statusRequests(int status) const;

    YqTestHttpServer m_http;
    QTemporaryDir m_home;
    // Owned by the test and installed with CStudyRoomRecorder::setInstance. It has to be
    // uninstalled before it is deleted, which cleanup does.
    FakeRecorder* m_recorder = nullptr;
    // A guarded pointer, because the window may be destroyed during a test. cleanup then deletes
    // null, which does nothing.
    QPointer<CDovivavStudyRoomWindow> m_window;
    // Raised before use, so the first test runs as lesson 7301. The number appears in the status
    // requests, the record folder and dotinfo.json.
    int m_lessonId = 7300;
};

void CDovivavStudyRoomWindowTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // HOME and the standard paths' test mode are set before the core is created, so that settings
    // and recordings go under the temporary directory and not into the profile of whoever runs the
    // tests.
    qputenv("HOME", m_home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    CYqYavCore* core = CYqYavCore::instance();
    core->initAppTheme();
    // The server is started before its URLs are written into the configuration below; everything
    // the window later asks for goes to those addresses.
    QVERIFY(m_http.start());
    new CYqNetworkRequest(this);
    // Paths without a reply of their own get an accepted envelope with null data. A test thus only
    // sets the replies it is about.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "null"));
    m_http.setReply(QStringLiteral("/tracker/recordBatch"), YqTestHttpServer::Reply::json("{}"));
    core->appConfig.networkUrl.yav_api_url = m_http.url(QStringLiteral("/yav-api"));
    core->appConfig.networkUrl.room_url = m_http.url(QStringLiteral("/room.html"));
    m_http.setReply(QStringLiteral("/room.html"), YqTestHttpServer::Reply::typed("text/html", "<html><body>room</body></html>"));
    // The tracker gets the test server's address before it is started, so events from the first
    // window on can be read back by trackedIds.
    TrackerWire::startAgent(m_http.url(QStringLiteral("/tracker/recordBatch")));
    YqTrackAgent::instance()->start();
}

void CDovivavStudyRoomWindowTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    classroomtest::signInAs(QStringLiteral("TEACHER"));
    core->loginInfo.selfInfo.userId = QStringLiteral("9007199254740993"); // above 2^53: kept whole
    core->loginInfo.selfInfo.name = QStringLiteral("王老师");
    core->loginInfo.useConfigLoginForTest = false;
    core->courseInfo.courseMark = 4;
    core->courseInfo.grindingScenario = 4;
    // Each test its own lesson, so a late request of the one before is not counted.
    core->courseInfo.lessonId = ++m_lessonId;
    core->courseInfo.classId = 11;
    // The markup is deliberate data: the title has to show the tags as text, and the upload signal
    // and dotinfo.json have to carry the name unchanged.
    core->courseInfo.lessonName = QStringLiteral("<b>录播课</b>");
    // Zero gives the long default interval of 43200000 ms, so no window quits by itself during a
    // test.
    core->appConfig.autoQuitTime = 0;
    m_recorder = new FakeRecorder();
    // By default the recorder accepts each command that answer() is used for. A test changes one
    // entry to false for a refusal, or removes it to keep the reply waiting.
    m_recorder->replies = {{Type_InitOBS, true}, {Type_StartMicMeter, true}, {Type_StartRecord, true},
                           {Type_StopRecord, true}, {Type_PauseRecording, true}, {Type_UnpauseRecording, true}};
    // Installed before any window is made, so that a window meets this recorder from its
    // construction on.
    CStudyRoomRecorder::setInstance(m_recorder);
    m_http.clearRequests();
    m_http.setReply(kStatusPath, YqTestHttpServer::Reply::envelope("0", "", "null"));
}

void CDovivavStudyRoomWindowTest::cleanup()
{
    // The window goes first, while the recorder it talks to still exists. Boxes are separate
    // top-level windows and are deleted on their own, and the event loop turns once before the
    // recorder is uninstalled and destroyed.
    delete m_window.data();
    for (CYqMessageBox* box : boxes())
        delete box;
    QCoreApplication::processEvents();
    CStudyRoomRecorder::setInstance(nullptr);
    delete m_recorder;
    m_recorder = nullptr;
    // Removes recordings, attempts set aside and dotinfo.json. Lessons differ per test but share
    // this root.
    QDir(YavClientGlobal::getLocalRecordDir()).removeRecursively();
}

// Makes and shows a window that is still at its mode chooser. "windows" picks the full-window
// tile; with any other text nothing is clicked and the chooser keeps its preset, courseware only.
// No recorder command or start request is confirmed yet.
CDovivavStudyRoomWindow* CDovivavStudyRoomWindowTest::make(const QString& mode)
{
    m_window = new CDovivavStudyRoomWindow();
    m_window->show();
    if (mode == QLatin1String("windows"))
        QTest::mouseClick(m_window->modeChooser()->fullWindowTile(), Qt::LeftButton);
    return m_window;
}

// Starting takes two steps: the chooser's right button opens a confirmation, and that box's right
// button starts. A failed QVERIFY returns from this helper alone; the test is marked failed, but
// its next line still runs.
void CDovivavStudyRoomWindowTest::confirmStart(CDovivavStudyRoomWindow* w)
{
    QVERIFY(w->modeChooser());
    w->modeChooser()->onBtRightClicked();
    CYqMessageBox* confirm = w->modeChooser()->confirmBox();
    QVERIFY(confirm);
    QTest::mouseClick(confirm->rightBt(), Qt::LeftButton);
}

CDovivavStudyRoomWindow* CDovivavStudyRoomWindowTest::startCourseware()
{
    CDovivavStudyRoomWindow* w = make();
    confirmStart(w);
    // On failure the QTRY macros execute a plain return, which does not compile in a function
    // returning a pointer. The lambda gives them a void function. After a timeout the test counts
    // as failed and the window is still returned.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait); }();
    return w;
}

void CDovivavStudyRoomWindowTest::confirmFinish(CDovivavStudyRoomWindow* w)
{
    // Opens the finish box through the slot instead of the bar's button, so the helper also works
    // when that button is disabled. The click on the box's right button then asks the backend to
    // finish; the caller waits for the outcome.
    w->onStopRECAlert();
    CYqMessageBox* box = boxTitled(QStringLiteral("确认要结束吗？"));
    QVERIFY(box);
    QTest::qWait(200);
    classroomtest::shootScreen(w, "recroom-finish-box");
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
}

QString CDovivavStudyRoomWindowTest::restartRecording(CDovivavStudyRoomWindow* w)
{
    // The old file name is the mark by which the new attempt is recognised further down.
    const QString before = w->recordFile();
    w->onRestartRECAlert();
    CYqMessageBox* restart = boxTitled(QStringLiteral("确认重新开始录制吗？"));
    if (!restart)
        return QString();
    // File names come from the attempt's start time in whole seconds. A restart within the same
    // second could produce the old name again, so more than a second has to pass.
    QTest::qWait(1100);
    QTest::mouseClick(restart->rightBt(), Qt::LeftButton);
    // Both conditions are needed. The state may still be Recording from the old attempt right
    // after the click, so on its own it could end the wait at once; the changed file name shows
    // that the new attempt has begun.
    const bool recording = QTest::qWaitFor(
        [&] { return w->recordFile() != before && w->recordState() == CDovivavStudyRoomWindow::Recording; }, 60000);
    return recording ? w->recordFile() : QString();
}

// Returns the ids of the events received since init cleared the requests, from each batch and not
// just the flushed one, with duplicates kept. Checking that an id is absent therefore covers the
// whole test so far.
QStringList CDovivavStudyRoomWindowTest::trackedIds()
{
    // The flush sends what is still queued; wait for its batch to arrive.
    const int before = m_http.requests(QStringLiteral("/tracker/recordBatch")).size();
    // A flush ends the sender; the next events go through a new one.
    YqTrackAgent::instance()->flush();
    YqTrackAgent::instance()->start();
    QElapsedTimer waited;
    waited.start();
    // Waits until there is one batch more than before the flush: with 2 batches already there, it
    // goes on at 3. If no batch comes, the loop ends after kWait and the ids received earlier are
    // returned.
    while (m_http.requests(QStringLiteral("/tracker/recordBatch")).size() <= before && waited.elapsed() < kWait)
        QTest::qWait(20);
    QStringList ids;
    for (int i = 0; i < m_http.requests(QStringLiteral("/tracker/recordBatch")).size(); ++i)
        ids += TrackerWire::eids(TrackerWire::batch(m_http, i));
    return ids;
}

// Counts the status posts of this test's lesson; the tests use 2 for a start and 3 for a finish. A
// body that is not JSON parses to an empty object whose numbers read as 0, so it is not counted.
int CDovivavStudyRoomWindowTest::statusRequests(int status) const
{
    int n = 0;
    for (const YqTestHttpServer::RecordedRequest& request : m_http.requests(kStatusPath)) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        n += body.value(QStringLiteral("status")).toInt() == status && body.value(QStringLiteral("id")).toInt() == m_lessonId;
    }
    return n;
}

// The backend's course resources choose the board the page opens with; the page's ask for its
// default course gets the course information once, and nothing goes to a room socket.
void CDovivavStudyRoomWindowTest::boardChoiceTellsThePage_data()
{
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("shownType");
    // The document row expects the id H1, which is lesHash and not the id d1, and the own
    // courseware row expects 70, which is stuCoursewareId and not 7. Giving each field a different
    // value shows which one was taken.
    const QByteArray document = R"("coursewareForTeacherDtoList":[{"id":"d1","name":"one.pdf","lesHash":"H1","docContent":"a,b"}])";
    const QByteArray own = R"("coursewareYqls":[{"coursewareHfiveId":7,"stuCoursewareId":70,"name":"Y7"},)"
                           R"({"coursewareHfiveId":8,"stuCoursewareId":80,"name":"Y8"}])";
    // The resources hold a document and own coursewares together, so this row also fixes the
    // precedence: kind 0 wins over the document, and the first entry of the list is opened.
    QTest::newRow("own courseware first") << QByteArray("{" + document + "," + own + "}") << 0 << "70" << "yql";
    QTest::newRow("a document") << QByteArray("{" + document + "}") << 1 << "H1" << "pdf";
    QTest::newRow("nothing: the draft board") << QByteArray("{}") << 2 << "draftboard" << "draftboard";
}

void CDovivavStudyRoomWindowTest::boardChoiceTellsThePage()
{
    QFETCH(QByteArray, resources);
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(QString, shownType);
    // The reply has to be in place before the window is made, because the window asks for the
    // resources without any action of the user.
    m_http.setReply(QStringLiteral("/yav-api/yv-lec/preClass/courseLesson/selectLessonBeforeLive"),
                    YqTestHttpServer::Reply::envelope("0", "", resources));
    YqLogCapture log;
    CYqYavCore* core = CYqYavCore::instance();
    CDovivavStudyRoomWindow* w = make();
    // The spies are attached before the event loop turns again. The resources arrive through that
    // loop, so no message caused by them is missed.
    QSignalSpy toPage(w, &CDovivavStudyRoomWindow::sigSendYqlMessage);
    QSignalSpy fromPalette(w->palette(), &CPaletteWidget::sendYqlMessage);
    QTRY_VERIFY_WITH_TIMEOUT(!m_http.requests(QStringLiteral("/yav-api/yv-lec/preClass/courseLesson/selectLessonBeforeLive")).isEmpty(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(core->coursewareState.currentCoursewareId, id, kWait);
    QCOMPARE(core->coursewareState.coursewareKind, kind);
    if (kind == 0) {
        QVERIFY(core->coursewareState.yqlCoursewares.first().opened);
        QVERIFY(!core->coursewareState.yqlCoursewares.last().opened);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fromPalette.isEmpty(), kWait);
    // The last message is read because the palette may have sent others before it; what counts is
    // the board it ended on.
    const QJsonObject shown = QJsonDocument::fromJson(fromPalette.last().at(1).toString().toUtf8()).object();
    QCOMPARE(fromPalette.last().at(0).toString(), QStringLiteral("COURSE_EVENT"));
    QCOMPARE(shown.value(QStringLiteral("type")).toString(), shownType);
    // Until the page asks, it is not told the course.
    QTest::qWait(100);
    // A negative check, which is why the fixed wait above is there: it gives a message sent too
    // early the time to show up.
    QVERIFY(toPage.isEmpty());

    CYqYavWebView* page = w->m_coursewareWidget->webView();
    // Emitting the view's own signal plays the page's request, so the test does not depend on
    // script in the loaded page.
    emit page->sigReceivedWebViewMessage(QStringLiteral("sendMessageToQt"), QStringLiteral("getDefaultCourse"), QStringLiteral("{}"));
    QTRY_COMPARE_WITH_TIMEOUT(toPage.size(), 1, kWait);
    QCOMPARE(toPage.first().at(0).toString(), QStringLiteral("COURSE_EVENT"));
    QCOMPARE(QJsonDocument::fromJson(toPage.first().at(1).toString().toUtf8()).object(),
             QJsonObject::fromVariantMap(core->GetCourseInfo()));
    // Answering the page does not mark the default course as loaded and does not change the board
    // that was chosen.
    QVERIFY(!core->coursewareState.defaultCourseLoaded);
    QCOMPARE(core->coursewareState.currentCoursewareId, id);

    // Page turns and the course buttons stay on this machine.
    w->palette()->OnNextPageClicked();
    w->palette()->setYqlCourseType(2, true);
    QTest::qWait(200);
    // The count is still the one answer from before: turning the page and switching the course
    // type added no message of this signal.
    QCOMPARE(toPage.size(), 1);
    QStringList roomRequests;
    for (const QString& line : log.lines()) {
        // The captured log is the evidence here: a room request is recognised by the words "socket
        // request". If that log text changes, this filter has to change with it.
        if (line.contains(QLatin1String("socket request")))
            roomRequests << line;
    }
    QVERIFY2(roomRequests.isEmpty(), qPrintable(roomRequests.join(QLatin1Char('\n'))));
}

void CDovivavStudyRoomWindowTest::autoQuitInterval_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("ms");
    // 43200000 ms are 12 hours (12 x 60 x 60000), used for zero and for negative settings.
    // Positive settings are minutes: 30 x 60000 gives 1800000.
    QTest::newRow("unset") << 0 << 43200000;
    QTest::newRow("negative") << -5 << 43200000;
    QTest::newRow("one") << 1 << 60000;
    QTest::newRow("thirty") << 30 << 1800000;
}

void CDovivavStudyRoomWindowTest::autoQuitInterval()
{
    QFETCH(int, minutes);
    QFETCH(int, ms);
    QCOMPARE(CDovivavStudyRoomWindow::autoQuitIntervalMs(minutes), ms);
    // Replaces the 0 from init before the window is made, so the timer's interval shows that the
    // window takes the setting through the function checked above.
    CYqYavCore::instance()->appConfig.autoQuitTime = minutes;
    CDovivavStudyRoomWindow* w = make();
    QCOMPARE(w->autoQuitTimer()->interval(), ms);
    QVERIFY(w->autoQuitTimer()->isSingleShot());
    QCOMPARE(w->fileCheckTimer()->interval(), 120000);
    QCOMPARE(w->clockTimer()->interval(), 1000);
    // The clock counts recorded seconds, so it must not run while the mode is still being chosen.
    QVERIFY(!w->clockTimer()->isActive());
}

void CDovivavStudyRoomWindowTest::backWhileChoosingQuitsAtOnce()
{
    CDovivavStudyRoomWindow* w = make();
    QCOMPARE(CYqYavCore::instance()->classroomWindow.data(), w);
    // The lesson name is shown as it is, not as markup.
    QCOMPARE(w->titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(w->titleLabel()->text(), QStringLiteral("<b>录播课</b>"));
    QVERIFY(w->modeChooser()->isVisible());
    QVERIFY(!w->coursewareArea()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(300);
    classroomtest::shootScreen(w, "recroom-chooser");
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QSignalSpy upload(w, &CDovivavStudyRoomWindow::sigUploadREC);
    w->findChild<QPushButton*>(QStringLiteral("btBack"))->click();
    QCOMPARE(quit.count(), 1);
    // The quit signal carries three flags. In these tests the first is true after closing the
    // window and the second after a finish; leaving from the chooser sets neither, so nothing is
    // uploaded.
    QCOMPARE(quit.first(), (QList<QVariant>{false, false, false}));
    QCOMPARE(upload.count(), 0);
    QVERIFY(boxes().isEmpty());
    QVERIFY(!CYqYavCore::instance()->classroomWindow);
    // Quitting clears the course information and, above, the core's pointer to the window, so
    // nothing of this lesson stays behind in the shared core.
    QCOMPARE(CYqYavCore::instance()->courseInfo.lessonId, 0);
    // The recorder is told to quit even though it was not started here.
    QCOMPARE(m_recorder->count(QStringLiteral("quitOBS")), 1);
    const QStringList ids = trackedIds();
    QVERIFY2(ids.contains(QStringLiteral("tetcs")), qPrintable(ids.join(' ')));
    QVERIFY(ids.contains(QStringLiteral("cswt")));
    // The cancel event belongs to leaving a lesson that has begun; going back from the chooser
    // does not count as one.
    QVERIFY(!ids.contains(QStringLiteral("lz_cancel")));
}

void CDovivavStudyRoomWindowTest::startWaitsForBothEvents_data()
{
    QTest::addColumn<bool>("backendFirst");
    QTest::newRow("backend first") << true;
    QTest::newRow("recorder first") << false;
}

void CDovivavStudyRoomWindowTest::startWaitsForBothEvents()
{
    QFETCH(bool, backendFirst);
    // The automatic start notice is off, so the test decides when the recorder reports. In the
    // other row the backend's reply is delayed by 300 ms, which lets the recorder's notice come
    // first.
    m_recorder->startsOnStartOBS = false;
    if (!backendFirst)
        m_http.setReply(kStatusPath, YqTestHttpServer::Reply::envelope("0", "", "null").delayed(300));
    CDovivavStudyRoomWindow* w = make();
    confirmStart(w);
    QCOMPARE(m_recorder->count(QStringLiteral("kill")), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("startOBS")), 1);
    // For a courseware recording the area becomes a window of its own, and only then does the red
    // frame exist.
    QVERIFY(w->coursewareArea()->isWindow());
    QVERIFY(w->redFrame() && w->redFrame()->isVisible());
    // The floating courseware window stays where it was; the frame lies 5 pixels around it.
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    // As a window the area has screen coordinates, hence mapToGlobal. The frame below is compared
    // in the room window's own coordinates: a board at 100,60 of 800 by 600 gives a frame at 95,55
    // of 810 by 610.
    QCOMPARE(w->coursewareArea()->pos(), w->mapToGlobal(QPoint(ui.boardX, ui.boardY)));
    QCOMPARE(w->redFrame()->geometry(), QRect(ui.boardX - 5, ui.boardY - 5, ui.boardWidth + 10, ui.boardHeight + 10));
    if (backendFirst) {
        QTRY_COMPARE_WITH_TIMEOUT(statusRequests(2), 1, kWait);
        // The request's arrival at the server says nothing about its reply, so the acknowledgement
        // is awaited separately before checking that the lesson has not started.
        QTRY_VERIFY_WITH_TIMEOUT(w->m_lessonStartAcknowledged, kWait);
        // The backend alone does not start the lesson.
        QTest::qWait(50);
        QVERIFY(w->modeChooser());
        QCOMPARE(m_recorder->count(QStringLiteral("startRecord")), 0);
        m_recorder->notice(Type_InitOBSSuccess);
    } else {
        m_recorder->notice(Type_InitOBSSuccess);
        // The mirror case: the recorder is ready, but without the backend's acknowledgement the
        // chooser stays and no recording is asked for.
        QTRY_VERIFY_WITH_TIMEOUT(w->m_recorderReady, kWait);
        QVERIFY(w->modeChooser());
        QCOMPARE(m_recorder->count(QStringLiteral("startRecord")), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait);
    // A second start report starts nothing more.
    m_recorder->notice(Type_InitOBSSuccess);
    QTRY_VERIFY_WITH_TIMEOUT(!w->modeChooser(), kWait);
    QCoreApplication::processEvents();
    QCOMPARE(m_recorder->count(QStringLiteral("startRecord")), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("startPreview")), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("startMicMeter")), 1);
    // Comparing the full list checks two things at once: the recorder was initialised a single
    // time, and with window id 0 and the area's width and height as the hint.
    QCOMPARE(m_recorder->commands.filter(QStringLiteral("initOBS")),
             QStringList{QStringLiteral("initOBS 0 %1-%2").arg(w->coursewareArea()->width()).arg(w->coursewareArea()->height())});
    QVERIFY(w->clockTimer()->isActive());
    QVERIFY(w->recordingIndicator()->isVisible());
    QVERIFY(w->palette()->isVisible());
    QVERIFY(w->operatorBar()->isVisible());
    QCOMPARE(CYqYavCore::instance()->courseInfo.realmStage, QStringLiteral("LESSON_STARTED"));
    QTest::qWait(300);
    classroomtest::shootScreen(w, "recroom-recording");
    // The file of this attempt in the lesson's folder of today.
    const QString folder = YavClientGlobal::getLocalRecordDir() + QLatin1Char('/')
                           + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("/studyroom_record/")
                           + QString::number(m_lessonId);
    QCOMPARE(w->recordFolder(), folder);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QFileInfo(m_recorder->lastFile).absolutePath(), folder);
    QVERIFY(m_recorder->lastFile.endsWith(QLatin1String(".mp4")));
    QVERIFY(trackedIds().contains(QStringLiteral("lz_start")));
}

void CDovivavStudyRoomWindowTest::refusedStartAsksOnlyTheBackendAgain()
{
    m_http.setReply(kStatusPath, YqTestHttpServer::Reply::envelope("500", "busy", "null"));
    CYqYavCore::instance()->loginInfo.accessToken = QStringLiteral("tok-4711-secret");
    // A Qt message handler is a plain function pointer, so the lambda cannot capture and the list
    // has to be static. Being static it outlives the test, hence the clear() before use.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        logged << text;
    });
    CDovivavStudyRoomWindow* w = make();
    confirmStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(w->modeChooser()->confirmBox()->tipLine()->text(), QStringLiteral("初始化失败，请重试"), kWait);
    qInstallMessageHandler(previous);
    CYqYavCore::instance()->loginInfo.accessToken.clear();
    // The failure is logged with its handler and the backend's message, never with the token.
    QVERIFY2(!logged.filter(QStringLiteral("onLessonStartCallBack")).filter(QStringLiteral("busy")).isEmpty(),
             qPrintable(logged.join('\n')));
    QVERIFY(logged.filter(QStringLiteral("tok-4711-secret")).isEmpty());
    QVERIFY(w->modeChooser()->confirmBox()->isEnabled());
    // The recorder reported while the backend refused. That readiness is kept, and so the retry
    // needs the backend alone.
    QTRY_VERIFY_WITH_TIMEOUT(w->m_recorderReady, kWait);
    QVERIFY(w->modeChooser());
    m_http.setReply(kStatusPath, YqTestHttpServer::Reply::envelope("0", "", "null"));
    QTest::mouseClick(w->modeChooser()->confirmBox()->rightBt(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait);
    // Two start requests but one kill, one startOBS and one startRecord: the second confirmation
    // repeats the refused half of the start and leaves the recorder running. The frame is not made
    // a second time either.
    QCOMPARE(statusRequests(2), 2);
    QCOMPARE(m_recorder->count(QStringLiteral("kill")), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("startOBS")), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("startRecord")), 1);
    QCOMPARE(w->findChildren<QWidget*>(QStringLiteral("recRedFrame")).size(), 1);
    QVERIFY(trackedIds().contains(QStringLiteral("lz_error")));
}

void CDovivavStudyRoomWindowTest::fullWindowStartsAtOnceAndStopsWithoutReply()
{
    CDovivavStudyRoomWindow* w = make(QStringLiteral("windows"));
    // In this mode the whole room window is what gets recorded, so there is no floating courseware
    // window and no red frame.
    QCOMPARE(w->getRECNativeWidget(), w);
    confirmStart(w);
    // No wait for the backend or the recorder: the recording runs at once.
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    QCOMPARE(m_recorder->count(QStringLiteral("startObsRecord")), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("startOBS")), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("kill")), 0);
    QCOMPARE(m_recorder->count(QStringLiteral("initOBS")), 0);
    QVERIFY(!w->redFrame());
    // The operator backdrop plays its animation while the lesson runs.
    QVERIFY(w->m_operatorBackdrop->isVisible());
    QVERIFY(w->m_backdropMovie->isValid());
    // More than one frame proves a real animation; a still image would also load as a valid movie.
    QVERIFY(w->m_backdropMovie->frameCount() > 1);
    QCOMPARE(w->m_backdropMovie->state(), QMovie::Running);
    QTest::qWait(200);
    // A picture of the backdrop is saved when this variable names a directory; otherwise the step
    // is skipped.
    if (!qEnvironmentVariableIsEmpty("YQ_CLASSROOM_SHOTS"))
        w->m_operatorBackdrop->grab().save(qEnvironmentVariable("YQ_CLASSROOM_SHOTS") + QStringLiteral("/recroom-backdrop.png"));
    QVERIFY(!w->coursewareArea()->isWindow());
    // Pause and resume take effect at once.
    w->onPauseRequested();
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Paused));
    QVERIFY(!w->clockTimer()->isActive());
    CYqMessageBox* paused = boxTitled(QStringLiteral("录制暂停中"));
    QVERIFY(paused);
    QTest::mouseClick(paused->rightBt(), Qt::LeftButton);
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    QVERIFY(w->clockTimer()->isActive());
    // QString::arg writes a bool as 1 or 0, so the pair reads as one pause followed by one resume.
    QCOMPARE(m_recorder->commands.filter(QStringLiteral("pauseObsRecord")),
             (QStringList{QStringLiteral("pauseObsRecord 1"), QStringLiteral("pauseObsRecord 0")}));
    // The exit's stop answers in a later turn of the event loop.
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    w->exitAlert(QStringLiteral("returnMsgBox"), false, true);
    CYqMessageBox* exit = boxTitled(QStringLiteral("确认退出吗？"));
    QVERIFY(exit);
    QTest::mouseClick(exit->rightBt(), Qt::LeftButton);
    // Checked without turning the event loop: the stop has been asked for, but its report is still
    // queued from the recorder's thread. Quitting at this point would not wait for the recording
    // to end.
    QCOMPARE(quit.count(), 0);
    QCOMPARE(m_recorder->count(QStringLiteral("stopObsRecord")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(quit.first(), (QList<QVariant>{false, false, false}));
    QVERIFY(trackedIds().contains(QStringLiteral("lz_cancel")));
}

void CDovivavStudyRoomWindowTest::replies_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<bool>("alertShown");
    QTest::addColumn<int>("state");
    // The last column is the record state as a number: 1 is Recording, 2 Paused and 3 Stopped. The
    // alert text is also expected in rows where the reply succeeds, because the bar then holds the
    // text with its label hidden; that makes the text a sign that the reply was handled.
    QTest::newRow("initialise fails") << int(Type_InitOBS) << false << "初始化录制失败，请重新进入课堂或者联系技术支持老师" << true << 1;
    QTest::newRow("initialise works") << int(Type_InitOBS) << true << "初始化录制失败，请重新进入课堂或者联系技术支持老师" << false << 1;
    QTest::newRow("start fails") << int(Type_StartRecord) << false << "录制启动失败，请重新开始录制或者联系技术支持老师" << true << 3;
    QTest::newRow("start works") << int(Type_StartRecord) << true << "录制启动失败，请重新开始录制或者联系技术支持老师" << false << 1;
    QTest::newRow("microphone fails") << int(Type_StartMicMeter) << false << "开启麦克风失败，请检测设备正常后重新进入课堂或者联系技术支持老师" << true << 1;
    QTest::newRow("pause fails") << int(Type_PauseRecording) << false << "暂停录制失败，请重试" << true << 1;
    QTest::newRow("pause works") << int(Type_PauseRecording) << true << "暂停录制失败，请重试" << false << 2;
    // A reply to a command the window does not know leaves the text, the label and the state as
    // they were.
    QTest::newRow("unknown command") << 13 << false << "" << false << 1;
}

void CDovivavStudyRoomWindowTest::replies()
{
    QFETCH(int, command);
    QFETCH(bool, ok);
    QFETCH(QString, alert);
    QFETCH(bool, alertShown);
    QFETCH(int, state);
    CDovivavStudyRoomWindow* w = startCourseware();
    // The seconds and a key point are planted so that the start rows have something to reset and
    // the other rows something to leave alone.
    w->m_recordedSeconds = 7;
    w->onMarkKeyPoint();
    QCOMPARE(w->dots().size(), 1);
    CRECOperatorWidget* bar = w->operatorBar();
    // Puts the bar into a known state: a marker text, a hidden label and disabled buttons.
    // Whatever differs afterwards was done by the reply.
    bar->setRECAlertText(QStringLiteral("before"));
    bar->setRECAlertVisible(false);
    bar->setOperatorButtonsEnable(false);
    // Sent without any command before it; the window reacts to the reply alone.
    m_recorder->reply(command, ok);
    QTRY_COMPARE_WITH_TIMEOUT(bar->alertLabel()->text(), alert.isEmpty() ? QStringLiteral("before") : alert, kWait);
    QCoreApplication::processEvents();
    QCOMPARE(bar->alertLabel()->isVisible(), alertShown);
    QCOMPARE(w->recordState(), state);
    // Applies to the failed and the successful start alike: either way the old seconds and key
    // points belong to an attempt that is over.
    if (command == Type_StartRecord) {
        // A start reply begins the attempt anew.
        QCOMPARE(w->recordedSeconds(), 0);
        QVERIFY(w->dots().isEmpty());
    }
    if (command == Type_PauseRecording) {
        QVERIFY(bar->pauseButton()->isEnabled());
        QCOMPARE(bool(boxTitled(QStringLiteral("录制暂停中"))), ok);
        // The clock stops on a confirmed pause and goes on after a refused one, since the
        // recording then still runs.
        QCOMPARE(w->clockTimer()->isActive(), !ok);
    }
}

void CDovivavStudyRoomWindowTest::recorderNotices_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("title");
    // An empty title in a row means that no box may appear. The two start problems share one
    // title.
    QTest::newRow("shared memory") << int(Type_ShareMemoryError) << false << "开启录制失败";
    QTest::newRow("start failed") << int(Type_InitOBSFailed) << false << "开启录制失败";
    QTest::newRow("recording error") << int(Type_RecordingError) << false << "录制错误";
    QTest::newRow("recorder gone") << int(Type_ReadTimeout) << false << "录制进程异常退出";
    QTest::newRow("recorder still runs") << int(Type_ReadTimeout) << true << "";
    QTest::newRow("unknown type") << 20 << false << "";
}

void CDovivavStudyRoomWindowTest::recorderNotices()
{
    QFETCH(int, type);
    QFETCH(bool, running);
    QFETCH(QString, title);
    m_recorder->processRunning = running;
    CDovivavStudyRoomWindow* w = startCourseware();
    m_recorder->notice(type);
    // The volume is a marker sent after the notice. Once the camera widget shows 200, the notice
    // has been handled, which makes it possible to check that nothing happened without a fixed
    // wait.
    m_recorder->notice(Type_MicLevel, 200);
    // Messages arrive in order: the volume comes after the notice was handled.
    QTRY_COMPARE_WITH_TIMEOUT(w->m_cameraWidget->volume(), 200, kWait);
    if (title.isEmpty()) {
        QVERIFY(!w->alertBox());
        QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
        return;
    }
    CYqMessageBox* box = w->alertBox();
    QVERIFY(box);
    QCOMPARE(box->titleLine()->text(), title);
    QVERIFY(box->leftBt()->isHidden());
    // The only way on quits without upload; the attempt is set aside.
    QFile file(m_recorder->lastFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QCOMPARE(quit.count(), 1);
    // All three flags are false: after a recorder error the lesson is left without upload. The
    // file is kept under bak with its own name and not deleted.
    QCOMPARE(quit.first(), (QList<QVariant>{false, false, false}));
    QVERIFY(!QFileInfo::exists(m_recorder->lastFile));
    QVERIFY(QFileInfo::exists(w->recordFolder() + QStringLiteral("/bak/") + QFileInfo(m_recorder->lastFile).fileName()));
}

void CDovivavStudyRoomWindowTest::pauseAndResumeStopTheClock()
{
    CDovivavStudyRoomWindow* w = startCourseware();
    CRECOperatorWidget* bar = w->operatorBar();
    // Without an entry the pause gets no reply, which holds the window in the state between the
    // request and its answer. The test then answers by hand.
    m_recorder->replies.remove(Type_PauseRecording);
    w->onPauseRequested();
    // Until the reply the buttons are off and the bar says it is asking.
    QVERIFY(!bar->pauseButton()->isEnabled());
    QCOMPARE(bar->alertLabel()->text(), QStringLiteral("正在请求暂停录制..."));
    m_recorder->reply(Type_PauseRecording, true);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Paused), kWait);
    QVERIFY(!w->clockTimer()->isActive());
    QVERIFY(bar->pauseButton()->isEnabled());
    // A pause while paused only says it can't.
    w->onPauseRequested();
    QCOMPARE(bar->alertLabel()->text(), QStringLiteral("未开始录制，不能暂停。请重新开始。"));
    CYqMessageBox* paused = boxTitled(QStringLiteral("录制暂停中"));
    QVERIFY(paused);
    // The pause box offers a single way on, resuming, so its left button is hidden.
    QVERIFY(paused->leftBt()->isHidden());
    QTest::qWait(200);
    classroomtest::shootScreen(w, "recroom-paused");
    // A refused resume keeps the box, usable again.
    m_recorder->replies[Type_UnpauseRecording] = false;
    QTest::mouseClick(paused->rightBt(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(paused->tipLine()->text(), QStringLiteral("请求继续录制失败，请重试"), kWait);
    QVERIFY(paused->isEnabled());
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Paused));
    m_recorder->replies[Type_UnpauseRecording] = true;
    QTest::mouseClick(paused->rightBt(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait);
    QVERIFY(w->clockTimer()->isActive());
    // The box closes in a later turn of the event loop than the state changes, so its
    // disappearance gets a wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!boxTitled(QStringLiteral("录制暂停中")), kWait);
    const QStringList ids = trackedIds();
    QVERIFY(ids.contains(QStringLiteral("lz_ztlz")));
    QVERIFY(ids.contains(QStringLiteral("lz_hflz")));
}

void CDovivavStudyRoomWindowTest::keyPointsKeepTheirInterval()
{
    CDovivavStudyRoomWindow* w = startCourseware();
    // The timer is stopped and onClockTick called by hand, so ten seconds pass at once and no real
    // tick can disturb the count.
    w->clockTimer()->stop();
    auto tick = [w](int n) {
        for (int i = 0; i < n; ++i)
            w->onClockTick();
    };
    w->onMarkKeyPoint();
    QVERIFY(w->dotIntervalLocked());
    // The first key point is at second 0. After 9 ticks the interval is still locked and the mark
    // is ignored; the 10th tick opens it, and the second point gets the time 10.
    tick(9);
    w->onMarkKeyPoint();
    QCOMPARE(w->dots().size(), 1);
    tick(1);
    QVERIFY(!w->dotIntervalLocked());
    w->onMarkKeyPoint();
    QCOMPARE(w->dots().size(), 2);
    QCOMPARE(w->dots().at(1).dotTime, 10);
    QCOMPARE(w->clockLabel()->text(), QStringLiteral("00:00:10"));
    // Paused time does not count: no ticks while the clock is stopped.
    w->onPauseRequested();
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Paused), kWait);
    QVERIFY(!w->clockTimer()->isActive());
    QCoreApplication::processEvents();
    // The count stays at 10 while paused, and with it the lock set by the mark at second 10. The
    // mark that follows is ignored, so two points remain.
    QCOMPARE(w->recordedSeconds(), 10);
    QVERIFY(w->dotIntervalLocked());
    w->onMarkKeyPoint();
    QCOMPARE(w->dots().size(), 2);
}

void CDovivavStudyRoomWindowTest::finishUploadsWithDotInfo()
{
    CDovivavStudyRoomWindow* w = startCourseware();
    w->clockTimer()->stop();
    // The time is set directly, so the key point has the known value 4 that the expected JSON
    // contains.
    w->m_recordedSeconds = 4;
    w->onMarkKeyPoint();
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QSignalSpy upload(w, &CDovivavStudyRoomWindow::sigUploadREC);
    // Taken before the finish, because the file is read after the window has quit.
    const QString folder = w->recordFolder();
    confirmFinish(w);
    // The bar hides while the finish is asked for.
    QVERIFY(!w->operatorBar()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(quit.first(), (QList<QVariant>{false, true, false}));
    QCOMPARE(upload.count(), 1);
    QCOMPARE(upload.first(), (QList<QVariant>{QString::number(m_lessonId), QStringLiteral("studyRoom"), QStringLiteral("<b>录播课</b>")}));
    QCOMPARE(statusRequests(3), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("stopRecord")), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("quitOBS")), 1);
    QFile file(folder + QStringLiteral("/dotinfo.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The comparison is by bytes. It fixes the sorted keys and the compact form, the lesson id as
    // a string and the teacher's id as a number. That id is 2^53 + 1: passed through a double it
    // would end in 992 instead of 993.
    const QByteArray expected = "{\"dotList\":[{\"dotTime\":4,\"dotType\":\"keyPoint\"}],\"lessonId\":\""
                                + QByteArray::number(m_lessonId)
                                + "\",\"teacherName\":\"王老师\",\"teacherUserId\":9007199254740993,\"videoName\":\"<b>录播课</b>\","
                                  "\"videoPath\":\"\"}";
    QCOMPARE(file.readAll(), expected);
    const QStringList ids = trackedIds();
    for (const char* id : {"lz_end", "lz_video_success", "loreend", "lz_finished"})
        QVERIFY2(ids.contains(QLatin1String(id)), id);
    QVERIFY(!ids.contains(QStringLiteral("lz_cancel")));
}

void CDovivavStudyRoomWindowTest::finishAfterFailedStartQuitsWithoutStop()
{
    // A refused start leaves the state at Stopped with no running recording. Finishing still tells
    // the backend and uploads, but sends no stopRecord, whose reply it would otherwise have to
    // wait for.
    m_recorder->replies[Type_StartRecord] = false;
    CDovivavStudyRoomWindow* w = make();
    confirmStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Stopped), kWait);
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QSignalSpy upload(w, &CDovivavStudyRoomWindow::sigUploadREC);
    confirmFinish(w);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(quit.first(), (QList<QVariant>{false, true, false}));
    QCOMPARE(upload.count(), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("stopRecord")), 0);
}

void CDovivavStudyRoomWindowTest::failedStopKeepsItsAction()
{
    CDovivavStudyRoomWindow* w = startCourseware();
    m_recorder->replies[Type_StopRecord] = false;
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    w->exitAlert(QStringLiteral("returnMsgBox"), false, true);
    // A second exit box of that name is never opened.
    w->exitAlert(QStringLiteral("returnMsgBox"), false, true);
    // Still one box after asking twice: an open box with the same name is not doubled.
    QCOMPARE(boxes().size(), 1);
    QTest::mouseClick(boxTitled(QStringLiteral("确认退出吗？"))->rightBt(), Qt::LeftButton);
    CRECOperatorWidget* bar = w->operatorBar();
    QTRY_COMPARE_WITH_TIMEOUT(bar->alertLabel()->text(), QStringLiteral("退出课堂失败，请重试"), kWait);
    // The bar and the recorded courseware, hidden for the quit, are back for another try.
    QVERIFY(bar->isVisible());
    QVERIFY(w->coursewareArea()->isVisible());
    QCOMPARE(quit.count(), 0);
    // The action chosen before the stop is remembered through the failure. The state also stays
    // Recording, as the recorder has not stopped.
    QCOMPARE(w->pendingStopAction(), int(CDovivavStudyRoomWindow::StopQuit));
    QVERIFY(bar->finishButton()->isEnabled());
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    // The next successful stop carries the kept quit out.
    m_recorder->replies[Type_StopRecord] = true;
    // Only a stop is asked for here, with no new exit box. The quit and its flags come from the
    // kept action, which is cleared once it has been carried out.
    w->stopObsREC();
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(quit.first(), (QList<QVariant>{false, false, false}));
    QCOMPARE(w->pendingStopAction(), int(CDovivavStudyRoomWindow::StopNone));
    const QStringList ids = trackedIds();
    QVERIFY(ids.contains(QStringLiteral("lz_video_failed")));
    QVERIFY(ids.contains(QStringLiteral("lz_video_success")));
}

void CDovivavStudyRoomWindowTest::refusedFinishKeepsTheBoxOpen()
{
    CDovivavStudyRoomWindow* w = startCourseware();
    // Changed after the start, so the lesson runs and just the finish meets a reply that cannot be
    // parsed.
    m_http.setReply(kStatusPath, YqTestHttpServer::Reply::text("not json"));
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    confirmFinish(w);
    QPointer<CYqMessageBox> box = boxTitled(QStringLiteral("确认要结束吗？"));
    QVERIFY(box);
    // The wait also ends when the box is gone, so a box closed by mistake fails at once on the
    // next check instead of using up the whole timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!box || box->tipLine()->text() == QStringLiteral("请求失败"), kWait);
    QVERIFY(box);
    QVERIFY(box->isEnabled());
    QVERIFY(!w->operatorBar()->isVisible());
    // The recording goes on after the refusal: the stop is sent after the backend has accepted the
    // finish, not before.
    QCOMPARE(m_recorder->count(QStringLiteral("stopRecord")), 0);
    QCOMPARE(quit.count(), 0);
    // Confirming again asks again and this time finishes.
    m_http.setReply(kStatusPath, YqTestHttpServer::Reply::envelope("0", "", "null"));
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(statusRequests(3), 2);
}

// Minimised, the recording window takes its bar and the bar's preview window off the screen.
// Previously the recording room's camera preview stayed empty without a word when the engine
// could not start (the shipped settings hold no application id).
void CDovivavStudyRoomWindowTest::cameraWithoutEngineSaysWhy_data()
{
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("tip");
    QTest::newRow("no application id") << QString() << QStringLiteral("未配置音视频应用ID，无法打开摄像头");
    QTest::newRow("an application id") << QStringLiteral("0123456789abcdef0123456789abcdef") << QString();
}

void CDovivavStudyRoomWindowTest::cameraWithoutEngineSaysWhy()
{
    QFETCH(QString, appId);
    QFETCH(QString, tip);
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    // The engine is shared by the process. Quitting it first makes the window start it anew, with
    // the settings written below.
    engine->quit();
    const QString settings = CYqYavCore::instance()->getLocalSettingsFilePath();
    // A failed QVERIFY returns early, so the clean-up sits in a guard: later tests find neither
    // the id in the settings nor a running engine.
    const auto restore = qScopeGuard([&] {
        QSettings(settings, QSettings::IniFormat).remove(QStringLiteral("rtc/default_app_id"));
        engine->quit();
    });
    if (appId.isEmpty())
        QSettings(settings, QSettings::IniFormat).remove(QStringLiteral("rtc/default_app_id"));
    else
        QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("rtc/default_app_id"), appId);
    CDovivavStudyRoomWindow* w = make();
    QCOMPARE(engine->isInitialized(), !appId.isEmpty());
    // The message is found by its object name. With an id the engine initialises and no such
    // object may exist.
    auto* toast = w->findChild<CToastMessage*>(QStringLiteral("recroom_no_engine"));
    if (tip.isEmpty()) {
        QVERIFY(!toast);
        return;
    }
    QVERIFY(toast);
    QCOMPARE(toast->findChild<QLabel*>(QStringLiteral("tip_text"))->text(), tip);
    QTRY_VERIFY_WITH_TIMEOUT(toast->isVisible(), kWait);
}

void CDovivavStudyRoomWindowTest::previewHidesWithTheWindow()
{
    CDovivavStudyRoomWindow* w = startCourseware();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    CRECOperatorWidget* bar = w->operatorBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kWait);
    QVERIFY(bar->previewWindow()->isVisible());
    w->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), kWait);
    QVERIFY(!bar->previewWindow()->isVisible());
    w->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kWait);
    QVERIFY(bar->previewWindow()->isVisible());
    // The preview is a window of its own that lies over a frame in the bar, so it does not move
    // along by itself. After restoring it has to be back on the frame's screen position.
    QTRY_COMPARE_WITH_TIMEOUT(bar->previewWindow()->pos(), bar->previewFrame()->mapToGlobal(QPoint(0, 0)), kWait);
}

// A finish the backend refused, then cancelled: the operator bar and the courseware come back,
// so the teacher can pause, and finish again.
void CDovivavStudyRoomWindowTest::cancelAfterRefusedFinishGoesOn_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("courseware only") << "courseware";
    QTest::newRow("full window") << "windows";
}

void CDovivavStudyRoomWindowTest::cancelAfterRefusedFinishGoesOn()
{
    QFETCH(QString, mode);
    const bool coursewareOnly = mode == QLatin1String("courseware");
    CDovivavStudyRoomWindow* w = make(mode);
    confirmStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait);
    CRECOperatorWidget* bar = w->operatorBar();
    QWidget* courseware = w->coursewareArea();
    QVERIFY(bar->isVisible());
    QVERIFY(courseware->isVisible());
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    m_http.setReply(kStatusPath, YqTestHttpServer::Reply::envelope("500", "busy", "null"));
    QTest::mouseClick(bar->finishButton(), Qt::LeftButton);
    QPointer<CYqMessageBox> box = boxTitled(QStringLiteral("确认要结束吗？"));
    QVERIFY(box);
    QVERIFY(bar->previewWindow()->isVisible());
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
    QVERIFY(!bar->previewWindow()->isVisible()); // the preview goes with its bar
    // In courseware mode the recorded area is a separate window and is hidden along with the bar.
    // In full-window mode it is part of the room window and stays visible.
    QCOMPARE(courseware->isVisible(), !coursewareOnly);
    QTRY_VERIFY_WITH_TIMEOUT(box && box->tipLine()->text() == QStringLiteral("请求失败"), kWait);
    QTest::mouseClick(box->leftBt(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!boxTitled(QStringLiteral("确认要结束吗？")), kWait);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->previewWindow()->isVisible());
    QVERIFY(courseware->isVisible());
    QVERIFY(bar->pauseButton()->isEnabled());
    QVERIFY(bar->finishButton()->isEnabled());
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Recording));
    QCOMPARE(quit.count(), 0);
    // Each mode has its own stop command; the sum covers both. A cancelled finish must not have
    // stopped the recording.
    QCOMPARE(m_recorder->count(QStringLiteral("stopRecord")) + m_recorder->count(QStringLiteral("stopObsRecord")), 0);
    QTest::qWait(200);
    classroomtest::shootScreen(w, qPrintable(QStringLiteral("recroom-cancelled-finish-") + mode));

    // The lesson goes on: a pause and a resume, then a finish the backend takes.
    QTest::mouseClick(bar->pauseButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Paused), kWait);
    CYqMessageBox* paused = nullptr;
    // The assignment is part of the polled expression, so the wait ends with the pointer in hand.
    // The extra parentheses mark it as intended.
    QTRY_VERIFY_WITH_TIMEOUT((paused = boxTitled(QStringLiteral("录制暂停中"))), kWait);
    QTest::mouseClick(paused->rightBt(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait);
    m_http.setReply(kStatusPath, YqTestHttpServer::Reply::envelope("0", "", "null"));
    QTRY_VERIFY_WITH_TIMEOUT(bar->finishButton()->isEnabled(), kWait);
    QTest::mouseClick(bar->finishButton(), Qt::LeftButton);
    box = boxTitled(QStringLiteral("确认要结束吗？"));
    QVERIFY(box);
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(quit.first(), (QList<QVariant>{false, true, false}));
    // One refused request and one accepted; the cancel itself sent nothing with this status.
    QCOMPARE(statusRequests(3), 2);
}

// "标记成功" over the window goes away by itself, as every centre tip does.
void CDovivavStudyRoomWindowTest::keyPointTipHides()
{
    CDovivavStudyRoomWindow* w = startCourseware();
    QVERIFY(w->palette());
    CTipsButton* mark = w->palette()->toolPanel()->button(CToolPanel::MarkKeyPoint);
    QVERIFY(mark);
    mark->click();
    QCOMPARE(w->dots().size(), 1);
    // A guarded pointer, because the tip may be deleted when it ends; the last check accepts a
    // deleted tip as well as a hidden one.
    QPointer<CMessageTip> tip = CGlobalMessageTipManage::instance()->centerTip();
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->shownText(), QStringLiteral("标记成功"));
    // The running countdown shows that the tip will end by itself; the wait below then sees it
    // happen.
    QVERIFY(tip->isCounting());
    QTest::qWait(200);
    classroomtest::shootScreen(w, "recroom-key-point");
    QTRY_VERIFY_WITH_TIMEOUT(!tip || !tip->isVisible(), 10000);
}

void CDovivavStudyRoomWindowTest::restartMovesTheAttemptAside()
{
    CDovivavStudyRoomWindow* w = startCourseware();
    const QString first = m_recorder->lastFile;
    QFile file(first);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    w->onRestartRECAlert();
    CYqMessageBox* box = boxTitled(QStringLiteral("确认重新开始录制吗？"));
    QVERIFY(box);
    // The new attempt's name is its own start time, a second later at least.
    QTest::qWait(1100);
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    // The second startRecord is awaited before the state, since the state could still be Recording
    // from the first attempt.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->count(QStringLiteral("startRecord")), 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait);
    // A restart goes through the backend again: the start status is sent a second time for the
    // same lesson.
    QCOMPARE(statusRequests(2), 2);
    QVERIFY(m_recorder->lastFile != first);
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(QFileInfo::exists(w->recordFolder() + QStringLiteral("/bak/") + QFileInfo(first).fileName()));
    QVERIFY(w->clockTimer()->isActive());
    QVERIFY(w->fileCheckTimer()->isActive());
    QVERIFY(w->operatorBar()->restartButton()->isEnabled());
}

// With the server's switches on, the page's no-callback whiteboard data goes through the emitter
// here too: the worker takes it as it comes, and nothing waits for a room once the window is left.
void CDovivavStudyRoomWindowTest::pageWhiteboardDataDoesNotPileUp()
{
    WebEngineTest::setWhiteboardSwitches(true, true);
    CSocketForwardEmitter* emitter = CSocketForwardEmitter::instance();
    CDovivavStudyRoomWindow* w = make();
    // Each call is direct, so all three entries are handed over before the loop ends. They have
    // different ids and strokes and are therefore three separate items.
    for (int i = 0; i < 3; ++i)
        QVERIFY(QMetaObject::invokeMethod(w->m_coursewareWidget->webView(), "onReceivedWebViewMessageWithCallback",
                                          Qt::DirectConnection, Q_ARG(QString, QStringLiteral("dovivav_socket")),
                                          Q_ARG(QString, QStringLiteral("whiteboard_data")),
                                          Q_ARG(QString, QStringLiteral(R"([{"stroke":%1}])").arg(i)),
                                          Q_ARG(QString, QStringLiteral("wb-%1").arg(i)), Q_ARG(int, 1)));
    QTRY_COMPARE_WITH_TIMEOUT(emitter->queuedCount(), 0, kWait);

    w->quitClassroom(false, false);
    // Leaving the window ends the emitter's worker and leaves its queue empty, so nothing is
    // carried into the next lesson.
    QVERIFY(!emitter->is_running());
    QCOMPARE(emitter->queuedCount(), 0);
    WebEngineTest::setWhiteboardSwitches(false, false);
}

// A restart begins the lesson again: nothing of the courseware record of the attempt before
// stays (its question and answer state, a pending board, the page, the lists) but what the
// lesson's course resources give anew.
void CDovivavStudyRoomWindowTest::restartClearsTheCoursewareRecord()
{
    const QString resources = QStringLiteral("/yav-api/yv-lec/preClass/courseLesson/selectLessonBeforeLive");
    CYqYavCore* core = CYqYavCore::instance();
    CDovivavStudyRoomWindow* w = startCourseware();
    // The first answer has to be in before the stale values are written; arriving later, it would
    // change them before the restart does.
    QTRY_COMPARE_WITH_TIMEOUT(core->coursewareState.currentCoursewareId, QStringLiteral("draftboard"), kWait);
    const int asked = m_http.requests(resources).size();
    // A reference into the core's own record, so the checks after the restart read the live values
    // and not a copy.
    CoursewareState& state = core->coursewareState;
    CourseWareForTeacher stale;
    stale.id = QStringLiteral("old");
    stale.name = QStringLiteral("old.pdf");
    state.documentCoursewares << stale;
    state.beforeLessonDocument = stale;
    state.afterLessonDocument = stale;
    state.videoCoursewares << CourseWareVideo();
    state.boardPage = 4;
    state.defaultCourseLoaded = true;
    state.publishWhiteboardPending = true;
    state.yqlAnswerPending = true;
    state.yqlAnswerData = QStringLiteral("[[\"A\"]]");
    state.yqlQuestionId = QStringLiteral("q-old");
    state.yqlQuestionOpen = true;

    w->onRestartRECAlert();
    CYqMessageBox* box = boxTitled(QStringLiteral("确认重新开始录制吗？"));
    QVERIFY(box);
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->count(QStringLiteral("startRecord")), 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait);
    // The page reloads and the course resources are asked for again; their answer (none) opens
    // the draft board once more.
    QTRY_VERIFY_WITH_TIMEOUT(m_http.requests(resources).size() > asked, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(state.currentCoursewareId, QStringLiteral("draftboard"), kWait);
    QCOMPARE(state.coursewareKind, 2);
    QVERIFY(state.documentCoursewares.isEmpty());
    QVERIFY(state.videoCoursewares.isEmpty());
    QVERIFY(state.beforeLessonDocument.id.isEmpty());
    QVERIFY(state.afterLessonDocument.id.isEmpty());
    QCOMPARE(state.boardPage, 0);
    QVERIFY(!state.defaultCourseLoaded);
    QVERIFY(!state.publishWhiteboardPending);
    QVERIFY(!state.yqlAnswerPending);
    QVERIFY(state.yqlAnswerData.isEmpty());
    QVERIFY(state.yqlQuestionId.isEmpty());
    QVERIFY(!state.yqlQuestionOpen);
}

void CDovivavStudyRoomWindowTest::closeAsksWithTipOnceStarted()
{
    CDovivavStudyRoomWindow* w = make();
    w->close();
    CYqMessageBox* box = boxTitled(QStringLiteral("确认退出吗？"));
    QVERIFY(box);
    QCOMPARE(box->objectName(), QStringLiteral("quitMsgBox"));
    QVERIFY(box->tipLine()->text().isEmpty());
    // close() does not close the window: it opens the question and the window stays until that is
    // answered.
    QVERIFY(w->isVisible());
    // Deleted so that the next search by the same title finds the box of the second close.
    delete box;
    confirmStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), kWait);
    w->close();
    box = boxTitled(QStringLiteral("确认退出吗？"));
    QVERIFY(box);
    // The warning about losing the recording appears only once there is one; before the start the
    // line is empty.
    QCOMPARE(box->tipLine()->text(), QStringLiteral("退出后，当前录制的视频将会被删除，再次进入需重新开始录制。"));
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kWait);
    QCOMPARE(quit.first(), (QList<QVariant>{true, false, false}));
}

void CDovivavStudyRoomWindowTest::garbledBackendReplyKeepsChoosing()
{
    // Valid JSON without the envelope's fields. It must count as a refusal, not as a success with
    // no data.
    m_http.setReply(kStatusPath, YqTestHttpServer::Reply::json("{\"no\":\"envelope\"}"));
    CDovivavStudyRoomWindow* w = make();
    confirmStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(w->modeChooser()->confirmBox()->tipLine()->text(), QStringLiteral("初始化失败，请重试"), kWait);
    QVERIFY(w->modeChooser());
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::NotStarted));
    // The user can still leave.
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    w->onBtBackClicked();
    QCOMPARE(quit.count(), 1);
}

void CDovivavStudyRoomWindowTest::compatibilityModeIsKept()
{
    // Clears what an earlier run or test may have stored, so a true value found below was written
    // by this notice.
    QSettings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat).remove(QStringLiteral("record"));
    CDovivavStudyRoomWindow* w = make();
    m_recorder->notice(Type_OpenCompatibility);
    // A new QSettings is built at each poll, so the value is looked up afresh. The notice is
    // handled although the lesson has not started, and the chooser stays.
    QTRY_VERIFY_WITH_TIMEOUT(QSettings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat)
                                 .value(QStringLiteral("record/compatibility")).toBool(),
                             kWait);
    QVERIFY(w->modeChooser());
}

void CDovivavStudyRoomWindowTest::realRecorderRestartsAndFinishes()
{
    // The program's recorder: the in-process one over the recorder channel.
    CStudyRoomRecorder::setInstance(nullptr);
    CYqYavOBSManager::setRecorderEntry(StartRecordProgram);
    CDovivavStudyRoomWindow* w = make();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QSignalSpy upload(w, &CDovivavStudyRoomWindow::sigUploadREC);
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    confirmStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), 90000);
    const QString first = w->recordFile();
    // The state says that the recorder accepted the start; a growing file shows that media is
    // being written. The two seconds after it give the file some content.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(first).size() > 0, 30000);
    QTest::qWait(2000);
    // Restart once: the first attempt is set aside, a new file is recorded.
    const QString second = restartRecording(w);
    QVERIFY(!second.isEmpty());
    QVERIFY(QFileInfo::exists(w->recordFolder() + QStringLiteral("/bak/") + QFileInfo(first).fileName()));
    QVERIFY(!QFileInfo::exists(first));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(second).size() > 0, 30000);
    QTest::qWait(2000);
    confirmFinish(w);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 60000);
    QCOMPARE(upload.count(), 1);
    QVERIFY(QFileInfo::exists(w->recordFolder() + QStringLiteral("/dotinfo.json")));
    // The stopped file is a whole MP4.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", second});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    // A duration above one second means ffprobe could read the container to its end. ffprobe has
    // to be on the path of the machine that runs this.
    QVERIFY2(QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble() > 1.0, qPrintable(second));
    // The recorder leaves with the window.
    QTest::qWait(CYqYavOBSControl::kQuitDelayMs * 3);
    QCOMPARE(upload.count(), 1);
}

namespace {

// Seconds of media ffprobe reads in `file`; negative when it can't read it.
double probedSeconds(const QString& file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file});
    // Covers a missing ffprobe too, because waitForFinished is false for a process that did not
    // start.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble(&ok);
    // ffprobe can succeed and still print something that is no number; ok then turns it into -1
    // instead of 0 seconds.
    return ok ? seconds : -1;
}

} // namespace

// The disk of the recording fills up (the disk-full library, preloaded into this process where the
// recorder runs): the recorder stops the recording and says why; the room shows it, keeps the
// file up to the stop, and once there is space again records anew.
void CDovivavStudyRoomWindowTest::realRecorderStopsOnAFullDisk()
{
    QVERIFY2(qgetenv("LD_PRELOAD").contains("diskfull"), "the test runs without the disk-full library");
    CStudyRoomRecorder::setInstance(nullptr);
    CYqYavOBSManager::setRecorderEntry(StartRecordProgram);
    // The flag file lives outside the recording directory, so writing it is not affected by the
    // simulated full disk.
    QTemporaryDir flags;
    QVERIFY(flags.isValid());
    const QString root = YavClientGlobal::getLocalRecordDir();
    // The directory must exist first: canonicalPath returns an empty string for a path that does
    // not.
    QVERIFY(QDir().mkpath(root));
    qputenv("YQ_TEST_DISK_FULL_DIR", QDir(root).canonicalPath().toLocal8Bit());
    qputenv("YQ_TEST_DISK_FULL_FLAG", flags.filePath(QStringLiteral("full")).toLocal8Bit());
    const auto restore = qScopeGuard([] {
        qunsetenv("YQ_TEST_DISK_FULL_DIR");
        qunsetenv("YQ_TEST_DISK_FULL_FLAG");
    });
    CDovivavStudyRoomWindow* w = make();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QSignalSpy upload(w, &CDovivavStudyRoomWindow::sigUploadREC);
    QSignalSpy quit(w, &CDovivavBaseWindow::sigQuitClassroom);
    confirmStart(w);
    QTRY_COMPARE_WITH_TIMEOUT(w->recordState(), int(CDovivavStudyRoomWindow::Recording), 90000);
    // Started when the recording is seen to run, so its reading approximates the media time and
    // not the time since the click.
    QElapsedTimer clock;
    clock.start();
    const QString first = w->recordFile();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(first).size() > 100 * 1024, 60000);
    QTest::qWait(3000);

    // Whole at once: a thread that reads the flag reads its room (8 MiB: the disk still takes
    // the file's end).
    QFile full(flags.filePath(QStringLiteral("full.part")));
    QVERIFY(full.open(QIODevice::WriteOnly));
    full.write(QByteArray::number(8 << 20));
    full.close();
    QVERIFY(full.rename(flags.filePath(QStringLiteral("full"))));
    const double filled = clock.elapsed() / 1000.0;
    // Previously the recording went on into a file without an index, the room told of nothing;
    // then the room's only answer to the recorder's notice was a box that quits without upload.
    CRECOperatorWidget* bar = w->operatorBar();
    QTRY_COMPARE_WITH_TIMEOUT(bar->alertLabel()->text(), QStringLiteral("磁盘空间不足，录制已停止"), kWait);
    QVERIFY(bar->alertLabel()->isVisible());
    QVERIFY(!boxTitled(QStringLiteral("录制错误")));
    // The recorder ended this stop by itself. The room follows with a stopped clock and an enabled
    // restart button, so the teacher can go on without leaving.
    QCOMPARE(w->recordState(), int(CDovivavStudyRoomWindow::Stopped));
    QVERIFY(!w->clockTimer()->isActive());
    QVERIFY(bar->restartButton()->isEnabled());
    QTest::qWait(200);
    classroomtest::shootScreen(w, "recroom-courseware-disk-full");
    // What was recorded up to the stop is readable.
    const double kept = probedSeconds(first);
    qInfo("disk full %.1f s into the recording: the file holds %.1f s", filled, kept);
    // The file may be shorter than the clock by 1.5 s, or longer by 3 s because recording goes on
    // until the stop. Filled at 6.0 s, a length between 4.5 and 9.0 s passes; a file that cannot
    // be read gives -1 and fails.
    QVERIFY2(kept > filled - 1.5 && kept < filled + 3.0, qPrintable(QString::number(kept)));

    // Space again (another flag: the disk takes writes until it exists); the teacher starts anew.
    qputenv("YQ_TEST_DISK_FULL_FLAG", flags.filePath(QStringLiteral("full-again")).toLocal8Bit());
    const QString second = restartRecording(w);
    QVERIFY(!second.isEmpty());
    // A new attempt takes the disk message off the bar.
    QVERIFY(bar->alertLabel()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(second).size() > 100 * 1024, 60000);
    QTest::qWait(2000);
    confirmFinish(w);
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 60000);
    QCOMPARE(upload.count(), 1);
    QVERIFY2(probedSeconds(second) > 1.0, qPrintable(second));
    QTest::qWait(CYqYavOBSControl::kQuitDelayMs * 3);
}

YQ_WEBENGINE_TEST_MAIN(CDovivavStudyRoomWindowTest)
#include "tst_recroom.moc"
