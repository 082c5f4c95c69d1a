// The pre-class check window: the queue by role, the automatic flows (all well closing after
// 5 s with the last-check time written, only the network bad, a failed camera repaired alone),
// the check by hand (moving between detections, a verdict shown on return, retry), the choice
// row clear of each device panel, the level bars, and the window the program's hook creates.
#include "CDeviceDetectButton.h"
#include "CDeviceDetectWidget.h"
#include "CNetworkDetection.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "DeviceCheckSetup.h"
#include "MemoryInfo.h"
#include "RtcStandIn.h"
#include "TrackerTestAgent.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"
#include "../InClass.h"

#include <QComboBox>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtTest>

#include <memory>

// A static plugin is linked in but not registered until it is imported. The image formats it adds
// are needed by the detection animation, whose movie queueByRole checks to be valid.
Q_IMPORT_PLUGIN(YqApngImagePlugin)

namespace {

// The answer to the token request for the whole run, except in noApplicationIdSaysSo, which swaps
// it for a refusal and puts it back. With it a completed check reports the detection type "echo".
const char kCredentials[] = R"({"code":"0","data":{"appId":"echo-app","channel":"echo-1","token":"tok"}})";
// Holds the time of the last check in whole minutes since the epoch. init() removes it, so a value
// found later was written by the test that reads it.
const char kLastCheck[] = "user_data/lastAutoDeviceDetectionTime";
// Milliseconds a polled check may take. Performance and network reach their verdicts by
// themselves, so the tests wait for a state rather than for a fixed time.
constexpr int kWait = 30000;

// Finds a widget by object name at any depth, or returns null. Many callers use the result
// unchecked, so renaming an object in the window breaks them, and some tests take null as proof
// that a widget is not there.
template <typename T>
T* child(QWidget* window, const QString& name)
{
    return window->findChild<T*>(name);
}

// A widget that does not exist counts as not shown. isVisibleTo looks at the widget and its
// parents up to the window, so a page hidden further up makes its contents not shown too.
bool shown(QWidget* window, const QString& name)
{
    QWidget* widget = child<QWidget>(window, name);
    return widget && widget->isVisibleTo(window);
}

// Delivers a delay through the engine's statistics callback, the way the network detection hears
// of it. The flush makes sure the handler has run before the test goes on.
void postLastmileDelay(int delay)
{
    RtcStandIn::post([delay](agora::rtc::IRtcEngineEventHandler& handler) {
        agora::rtc::RtcStats stats;
        stats.lastmileDelay = delay;
        handler.onRtcStats(stats);
    });
    RtcStandIn::flush();
}

} // namespace

// Each test opens its own window, but the engine, the settings file, the local server and the
// program core are shared. A test that changes one of these puts it back, or init() does so before
// the next one.
class TestWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void queueByRole_data();
    void queueByRole();
    void allWellClosesAfterFiveSeconds();
    void onlyNetworkBad();
    void failedCameraRepairedAlone();
    void repairedTwice();
    void closeButtonOnTheSummary();
    void byHand();
    void choiceRowClearOfThePanel_data();
    void choiceRowClearOfThePanel();
    void volumeBars_data();
    void volumeBars();
    void doubleClickRecordsOneVerdict_data();
    void doubleClickRecordsOneVerdict();
    void installedHook();
    void inClassCameraShowsFrames();
    void noApplicationIdSaysSo_data();
    void noApplicationIdSaysSo();

private:
    // Opens a window as a child of m_opener that the caller owns. With `automatic` the detections
    // run through a queue; without it the buttons choose them.
    std::unique_ptr<CDeviceDetectWidget> open(bool automatic);
    // Waits for the detection on screen to be `type`, then judges it (types 1 to 4).
    void judge(CDeviceDetectWidget* window, DetectionType type, bool well);
    void waitForSummary(CDeviceDetectWidget* window);
    void shot(QWidget* window, const QString& name);
    qint64 lastCheck() const;

    YqTestHttpServer m_http;
    QTemporaryDir m_dir;
    // Parent of the windows under test and the place where windows created by the program itself
    // are looked up. It has to outlive them, so it is released in cleanupTestCase.
    std::unique_ptr<QWidget> m_opener;
};

void TestWindow::initTestCase()
{
    // The two enumerations travel in data columns, signals and QVariants, which need them
    // registered with the meta-type system.
    qRegisterMetaType<DetectionType>("DetectionType");
    qRegisterMetaType<DetectionResult>("DetectionResult");
    YavClientGlobal::initIconFont();   // as the program does at start: the glyphs are drawn
    TrackerWire::startTracker();
    QVERIFY(m_http.start());
    QVERIFY(m_dir.isValid());
    // Requests without a reply of their own succeed with an empty object, so other calls of the
    // program do not disturb a test.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    m_http.setReply(QStringLiteral("/big-live/agora/rtc/obtainAgoraTokenInfo"), YqTestHttpServer::Reply::json(kCredentials));
    CYqYavCore* core = CYqYavCore::instance();
    // Set before the request object is created and before a window opens, so that requests go to
    // the local server.
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    new CYqNetworkRequest(this);
    RtcStandIn::reset();
    // Without the prober and the host look-ups the network detection does not depend on the
    // machine's connection; a bad network is made with postLastmileDelay instead.
    CNetworkDetection::Setup setup;
    setup.startProber = false;
    setup.lookUpHosts = false;
    // The detection belongs to the test object through its parent. The static pointer to it is
    // cleared in cleanupTestCase, before that parent goes.
    CProClassDetection::setNetworkDetection(new CNetworkDetection(setup, this));
    // A fixed memory report in place of the machine's own: 4194304 of 16777216 kB active, which is
    // a quarter of the memory in use.
    QFile meminfo(m_dir.filePath(QStringLiteral("meminfo")));
    QVERIFY(meminfo.open(QIODevice::WriteOnly));
    meminfo.write("MemTotal: 16777216 kB\nActive: 4194304 kB\nInactive: 0 kB\n");
    // Closing writes the buffered text out; until then a reader of the path could find an empty
    // file.
    meminfo.close();
    MemoryInfo::setMeminfoPath(meminfo.fileName());
    m_opener = std::make_unique<QWidget>();
    m_opener->resize(1280, 800);
    m_opener->show();
}

void TestWindow::cleanupTestCase()
{
    // Released first, so that a window still hanging on it goes while the network detection, the
    // engine and the server are there.
    m_opener.reset();
    CProClassDetection::setNetworkDetection(nullptr);
    MemoryInfo::setMeminfoPath(QString());
    CYqAgoraControl::instance()->quit();
    m_http.stop();
}

// Runs before each test and each data row: a student with no last check recorded. Tests for
// another role set it afterwards and before they open the window.
void TestWindow::init()
{
    CYqYavCore::instance()->loginInfo.selfInfo.role = YqLessonWords::student();
    QSettings(CYqYavCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat).remove(QLatin1String(kLastCheck));
}

// Opens the settings anew on each call, so it sees what the window has written. A missing key
// gives 0, which the tests read as "not recorded".
qint64 TestWindow::lastCheck() const
{
    return QSettings(CYqYavCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat)
        .value(QLatin1String(kLastCheck), 0)
        .toLongLong();
}

// Saves a picture when YQ_DEVICECHECK_SHOTS names a folder and does nothing otherwise. The folder
// must exist, since saving does not create it, and a failed save does not fail the test.
void TestWindow::shot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("YQ_DEVICECHECK_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

std::unique_ptr<CDeviceDetectWidget> TestWindow::open(bool automatic)
{
    // The window has a parent and a unique_ptr. Deleting it through the pointer takes it off the
    // parent's list, so it is not deleted twice as long as it goes before m_opener.
    auto window = std::make_unique<CDeviceDetectWidget>(automatic, false, m_opener.get());
    window->show();
    return window;
}

void TestWindow::judge(CDeviceDetectWidget* window, DetectionType type, bool well)
{
    // Waits first for the page and then for its detection to run. A page can be on screen before
    // its detection has started, and a verdict belongs to a running one.
    QTRY_COMPARE_WITH_TIMEOUT(window->currentDetection(), type, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(type), ResultDetecting, kWait);
    QVERIFY(shown(window, QStringLiteral("choiceRow")));
    // The loudspeaker plays the shipped test sound, through the engine's mixing in the echo test.
    if (type == DetectionLoudspeaker)
        QCOMPARE(RtcStandIn::playingSound(), CYqYavCore::instance()->getDataPath() + QStringLiteral("/audio/test.wav"));
    // click() triggers the button directly, without position or mouse events. How the page treats
    // real presses is left to doubleClickRecordsOneVerdict.
    child<QPushButton>(window, well ? QStringLiteral("wellButton") : QStringLiteral("problemButton"))->click();
}

void TestWindow::waitForSummary(CDeviceDetectWidget* window)
{
    // The summary page is created when the queue is done and is gone after a repair begins, so a
    // wait after a repair sees the new summary, not the old one.
    QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(window, QStringLiteral("summaryPage")), kWait);
    QVERIFY(shown(window, QStringLiteral("summaryContainer")));
}

void TestWindow::queueByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QList<DetectionType>>("rest");
    QTest::addColumn<bool>("tabletButton");

    // The four detections that wait; with performance, already on screen, they make five. The
    // tutor shares this queue with the student but has the tablet button, and for the teacher the
    // tablet also stands in the queue, before the network.
    const QList<DetectionType> five{DetectionMic, DetectionLoudspeaker, DetectionCamera, DetectionNetwork};
    QTest::newRow("student") << YqLessonWords::student() << five << false;
    QTest::newRow("tutor") << YqLessonWords::tutor() << five << true;
    QTest::newRow("teacher") << YqLessonWords::teacher()
                             << QList<DetectionType>{DetectionMic, DetectionLoudspeaker, DetectionCamera,
                                                     DetectionHandwriting, DetectionNetwork}
                             << true;
}

void TestWindow::queueByRole()
{
    QFETCH(QString, role);
    QFETCH(QList<DetectionType>, rest);
    QFETCH(bool, tabletButton);
    // Set before the window is opened, because queue and buttons are checked right after and
    // already follow the role.
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
    auto window = open(true);
    // Performance is on screen; the rest waits in the queue.
    QCOMPARE(window->currentDetection(), DetectionPerformance);
    QCOMPARE(window->queue(), rest);
    auto* buttons = child<CDeviceDetectButtonGroup>(window.get(), QStringLiteral("detectButtons"));
    // isHidden() asks whether the button itself was hidden, whatever the state of its parents.
    QCOMPARE(!buttons->button(DetectionHandwriting)->isHidden(), tabletButton);
    // Locked: a click on a button changes nothing.
    QVERIFY(!buttons->button(DetectionNetwork)->isEnabled());
    // The network button has the round background for the student, the one role here without a
    // tablet button.
    QCOMPARE(buttons->button(DetectionNetwork)->isRoundBackground(), role == YqLessonWords::student());
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(DetectionPerformance), ResultDetecting, kWait);
    QVERIFY(child<QLabel>(window.get(), QStringLiteral("detectAnimation"))->movie()->isValid());
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("detectionTitle"))->text(), QStringLiteral("设备性能检测"));
    shot(window.get(), QStringLiteral("auto-performance-") + role);
}

void TestWindow::allWellClosesAfterFiveSeconds()
{
    // Discards events left by earlier tests, so that the list after opening holds just the one for
    // entering the check.
    TrackerWire::takeEvents();
    auto window = open(true);
    QCOMPARE(TrackerWire::takeEvents(), QStringList{QStringLiteral("stu_pre_class_detect_enter/0090")});
    // Connected before the first verdict, so that a closing signal sent too early would be counted
    // and fail the check at three seconds.
    QSignalSpy closed(window.get(), &CDeviceDetectWidget::sigCloseDeviceDetect);
    // There is no call for performance or the network: they judge themselves, and the waits in
    // judge() and waitForSummary() cover the time they take.
    judge(window.get(), DetectionMic, true);
    judge(window.get(), DetectionLoudspeaker, true);
    shot(window.get(), QStringLiteral("auto-speaker"));
    judge(window.get(), DetectionCamera, true);
    waitForSummary(window.get());
    shot(window.get(), QStringLiteral("auto-summary-well"));
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("summaryTitle"))->text(), QStringLiteral("正常，满足上课条件"));
    QVERIFY(child<QLabel>(window.get(), QStringLiteral("summaryTitle"))->styleSheet().contains(QStringLiteral("#44D27D")));
    // The numbers are DetectionType values, which are part of the object names: 3 is the camera, 5
    // the network. 4, the tablet, is missing because a student's queue does not hold it, and the
    // check below finds no line for it.
    for (int type : {0, 1, 2, 3, 5}) {
        QVERIFY(child<QLabel>(window.get(), QStringLiteral("summaryMark%1").arg(type))->styleSheet().contains(QStringLiteral("detect_pass.png")));
        QVERIFY(!child<QPushButton>(window.get(), QStringLiteral("summarySolution%1").arg(type)));
    }
    QVERIFY(!child<QLabel>(window.get(), QStringLiteral("summaryMark4")));
    QVERIFY(!child<QPushButton>(window.get(), QStringLiteral("repairButton")));
    QCOMPARE(child<QPushButton>(window.get(), QStringLiteral("enterButton"))->text(), QStringLiteral("进入课堂(5s)"));
    // The stored time is in whole minutes. The minute may turn between the writing and this line,
    // say from 59 s to 0 s, so a difference of one is accepted.
    const qint64 minutes = QDateTime::currentSecsSinceEpoch() / 60;
    QVERIFY(qAbs(lastCheck() - minutes) <= 1);
    const auto rows = TrackerWire::queued();
    QCOMPARE(int(rows.size()), 1);
    const TrackEvent& complete = rows.front().event;
    QCOMPARE(complete.eid, QStringLiteral("stu_pre_class_detect_complete"));
    QCOMPARE(complete.eventLargeType, QStringLiteral("0090"));
    QCOMPARE(complete.params.value(QStringLiteral("result")), QStringLiteral("success"));
    QCOMPARE(complete.params.value(QStringLiteral("detection_type")), QStringLiteral("echo"));
    QCOMPARE(complete.params.value(QStringLiteral("result_camera")), QStringLiteral("well"));
    // The tablet was never in this queue, so its result is reported as "default" rather than left
    // out.
    QCOMPARE(complete.params.value(QStringLiteral("result_handwriting")), QStringLiteral("default"));
    TrackerWire::drainStore();
    // Catches the countdown on its way from 5 to 3. The window must still be open then, which
    // shows that it closes at the end of the count and not at a fixed earlier point.
    QTRY_COMPARE_WITH_TIMEOUT(child<QPushButton>(window.get(), QStringLiteral("enterButton"))->text(), QStringLiteral("进入课堂(3s)"), kWait);
    QVERIFY(closed.isEmpty());
    QVERIFY(closed.wait(kWait));
    // Closing releases the engine, while the window object lives on because the test owns it.
    QVERIFY(!window->engine());
}

// The verdict buttons are the next detection's as soon as a verdict moves the check on: the
// second press of a double click used to judge that detection too (the tablet "正常" with no pen
// test after a double click on the camera page).
void TestWindow::doubleClickRecordsOneVerdict_data()
{
    // `next` is what follows `judged` in that role's queue, and `well` selects which of the two
    // verdict buttons is pressed.
    QTest::addColumn<QString>("role");
    QTest::addColumn<DetectionType>("judged");
    QTest::addColumn<bool>("well");
    QTest::addColumn<DetectionType>("next");
    const QString teacher = YqLessonWords::teacher();
    const QString student = YqLessonWords::student();
    QTest::newRow("teacher: 看得到 on the camera, then the tablet") << teacher << DetectionCamera << true << DetectionHandwriting;
    QTest::newRow("teacher: 看不到 on the camera, then the tablet") << teacher << DetectionCamera << false << DetectionHandwriting;
    QTest::newRow("student: 能看到 on the microphone, then the loudspeaker") << student << DetectionMic << true << DetectionLoudspeaker;
    QTest::newRow("student: 听不到 on the loudspeaker, then the camera") << student << DetectionLoudspeaker << false << DetectionCamera;
    QTest::newRow("teacher: 正常 on the tablet, then the network") << teacher << DetectionHandwriting << true << DetectionNetwork;
}

void TestWindow::doubleClickRecordsOneVerdict()
{
    QFETCH(QString, role);
    QFETCH(DetectionType, judged);
    QFETCH(bool, well);
    QFETCH(DetectionType, next);
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
    auto window = open(true);
    // The presses go to whatever lies at a screen position, which works only once the window is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Passes the detections before the one under test. For the teacher's camera row it judges
    // microphone and loudspeaker and stops; for the tablet row it runs through all three.
    for (DetectionType earlier : {DetectionMic, DetectionLoudspeaker, DetectionCamera}) {
        if (earlier == judged)
            break;
        judge(window.get(), earlier, true);
        // The next page takes presses once the last one's double click is over.
        QTRY_VERIFY(child<QPushButton>(window.get(), QStringLiteral("wellButton"))->cursor().shape() != Qt::BusyCursor);
    }
    QTRY_COMPARE_WITH_TIMEOUT(window->currentDetection(), judged, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(judged), ResultDetecting, kWait);
    QPushButton* verdict = child<QPushButton>(window.get(), well ? QStringLiteral("wellButton") : QStringLiteral("problemButton"));
    // The busy cursor marks the time in which the button takes no press. Pressing during it would
    // test the protection instead of the first verdict.
    QTRY_VERIFY(verdict->isVisible() && verdict->cursor().shape() != Qt::BusyCursor);
    // Fixed before the first press. The page may change under the pointer, and a user's second
    // press lands on the same spot of the screen, not on the same button.
    const QPoint spot = verdict->mapToGlobal(verdict->rect().center());
    // Looks up the widget anew for each press, so the second one goes to whatever the next page
    // has put there.
    const auto pressSpot = [&] {
        QWidget* there = QApplication::widgetAt(spot);
        QVERIFY(there);
        QTest::mouseClick(there, Qt::LeftButton, Qt::NoModifier, there->mapFromGlobal(spot));
    };
    pressSpot();
    // 30 ms apart, quick enough for the second press to count as part of a double click.
    QTest::qWait(30);
    pressSpot();
    QCOMPARE(window->engine()->getDetectionResult(judged), well ? ResultWell : ResultProblem);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentDetection(), next, kWait);
    // The results are ordered: none, detecting, then the verdicts. So at most "detecting" means
    // that the second press has not judged the next detection.
    QVERIFY(window->engine()->getDetectionResult(next) <= ResultDetecting);
    shot(window.get(), QStringLiteral("double-click-") + QString::number(int(judged)) + (well ? QStringLiteral("-well") : QStringLiteral("-problem")));
    // A press after the double click judges the next detection (the choice row follows the height
    // of the device panel: the camera's and the tablet's are alike, the others not).
    if (next == DetectionNetwork)
        return;
    // Once the busy time is over the same button must work again; a protection that never ended
    // would fail here.
    QTRY_VERIFY(verdict->cursor().shape() != Qt::BusyCursor);
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(next), ResultDetecting, kWait);
    QTest::mouseClick(verdict, Qt::LeftButton); // where the next page puts it
    QCOMPARE(window->engine()->getDetectionResult(next), well ? ResultWell : ResultProblem);
}

void TestWindow::onlyNetworkBad()
{
    auto window = open(true);
    judge(window.get(), DetectionMic, true);
    judge(window.get(), DetectionLoudspeaker, true);
    judge(window.get(), DetectionCamera, true);
    // Waits until the network detection runs, so that the delay posted next falls into its time
    // and decides its verdict.
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(DetectionNetwork), ResultDetecting, kWait);
    shot(window.get(), QStringLiteral("auto-network"));
    postLastmileDelay(900);
    waitForSummary(window.get());
    shot(window.get(), QStringLiteral("auto-summary-network"));
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("summaryTitle"))->text(), QStringLiteral("以下检测异常，可能会影响上课体验"));
    QVERIFY(child<QLabel>(window.get(), QStringLiteral("summaryMark5"))->styleSheet().contains(QStringLiteral("detect_bad.png")));
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("summaryText5"))->text(), QStringLiteral("网络环境: 卡顿"));
    QVERIFY(child<QPushButton>(window.get(), QStringLiteral("summarySolution5")));
    // Once something is wrong the summary lists just that: detections that passed have no line,
    // unlike in the all-well summary.
    for (int type : {0, 1, 2, 3})
        QVERIFY(!child<QLabel>(window.get(), QStringLiteral("summaryMark%1").arg(type)));
    // Repair is for devices. A bad network alone offers its solution and a new check, and the
    // enter button carries no countdown.
    QVERIFY(!child<QPushButton>(window.get(), QStringLiteral("repairButton")));
    QCOMPARE(child<QPushButton>(window.get(), QStringLiteral("enterButton"))->text(), QStringLiteral("进入课堂"));
    // The time is recorded although the network was bad: no device failed, and that is what keeps
    // it from being written.
    QVERIFY(lastCheck() > 0);
    postLastmileDelay(0);

    // Retry runs every detection again from performance, with fresh verdicts.
    TrackerWire::takeEvents();
    child<QPushButton>(window.get(), QStringLiteral("againButton"))->click();
    QVERIFY(!shown(window.get(), QStringLiteral("summaryContainer")));
    QCOMPARE(window->currentDetection(), DetectionPerformance);
    // Checked without waiting: the click itself starts performance and clears the old verdicts, so
    // the network is back to none.
    QCOMPARE(window->engine()->getDetectionResult(DetectionPerformance), ResultDetecting);
    QCOMPARE(window->engine()->getDetectionResult(DetectionNetwork), ResultNone);
    QCOMPARE(window->queue(), (QList<DetectionType>{DetectionMic, DetectionLoudspeaker, DetectionCamera, DetectionNetwork}));
    QCOMPARE(TrackerWire::takeEvents(), QStringList{QStringLiteral("stu_pre_class_detect_repeat/0090")});
}

void TestWindow::failedCameraRepairedAlone()
{
    auto window = open(true);
    auto* buttons = child<CDeviceDetectButtonGroup>(window.get(), QStringLiteral("detectButtons"));
    judge(window.get(), DetectionMic, true);
    judge(window.get(), DetectionLoudspeaker, true);
    judge(window.get(), DetectionCamera, false);
    QVERIFY(buttons->button(DetectionCamera)->resultImagePath().endsWith(QStringLiteral("detect_error.png")));
    waitForSummary(window.get());
    shot(window.get(), QStringLiteral("auto-summary-camera"));
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("summaryText3"))->text(), QStringLiteral("摄像头: 异常"));
    QVERIFY(child<QPushButton>(window.get(), QStringLiteral("summarySolution3")));
    // A device failed: the last check is not recorded.
    QCOMPARE(lastCheck(), 0);
    child<QPushButton>(window.get(), QStringLiteral("summarySolution3"))->click();
    // Looked up below the window, at any depth. It is deleted by hand further down so that it does
    // not stay over the page while the test goes on.
    auto* tips = window->findChild<QWidget*>(QStringLiteral("solutionTips"));
    QVERIFY(tips);
    shot(tips, QStringLiteral("auto-solution-tips"));
    delete tips;

    child<QPushButton>(window.get(), QStringLiteral("repairButton"))->click();
    // Repair takes the summary away at once and clears the mark of the camera, while the
    // microphone keeps its verdict because it does not run again.
    QVERIFY(!child<QWidget>(window.get(), QStringLiteral("summaryPage")));
    QVERIFY(!buttons->button(DetectionCamera)->isResultShown());
    QVERIFY(buttons->button(DetectionMic)->isResultShown());
    // The automatic flow is at the camera again without passing microphone or loudspeaker, which
    // judge() would otherwise wait on in vain.
    judge(window.get(), DetectionCamera, true);
    waitForSummary(window.get());
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("summaryTitle"))->text(), QStringLiteral("正常，满足上课条件"));
    // The first round left nothing recorded because of the camera. With the repair no failed
    // device remains, so the time is written now.
    QVERIFY(lastCheck() > 0);
    // Only the camera ran again.
    QCOMPARE(window->engine()->getDetectionResult(DetectionNetwork), ResultWell);
}

// Previously a second repair of the same device ran nothing: the detection on screen was the
// one to repair, so the switch to it was taken as no switch. The sound was not played again and
// a loudspeaker plugged in meanwhile was not offered.
void TestWindow::repairedTwice()
{
    using Kind = RtcStandIn::DeviceKind;
    const QList<RtcStandIn::Device> speakers = RtcStandIn::devices(Kind::Playback);
    // Puts the device list back however the test ends; a failed check returns from the function
    // early. The list is captured by value, so the guard does not depend on the local variable.
    auto restore = qScopeGuard([speakers] { RtcStandIn::setDevices(Kind::Playback, speakers); });
    auto window = open(true);
    judge(window.get(), DetectionMic, true);
    judge(window.get(), DetectionLoudspeaker, false);
    judge(window.get(), DetectionCamera, true);
    waitForSummary(window.get());
    child<QPushButton>(window.get(), QStringLiteral("repairButton"))->click();
    // The loudspeaker fails again and was the only detection to run, so it is still the one on
    // screen when the second repair starts.
    judge(window.get(), DetectionLoudspeaker, false);
    waitForSummary(window.get());

    // The user plugs a headset in and repairs again.
    RtcStandIn::setDevices(Kind::Playback, speakers + QList<RtcStandIn::Device>{
                                               {QStringLiteral("USB Headset"), QStringLiteral("spk-usb")}});
    // The test sound starts through the engine's device test, or its mixing in the echo test.
    const auto soundStarts = [] {
        return RtcStandIn::countCalls(QStringLiteral("startPlaybackDeviceTest"))
               + RtcStandIn::parameters().filter(QStringLiteral("start_file_as_playout")).size();
    };
    // Compared as a difference, because the two earlier rounds have started the sound already.
    // Exactly one more start rules out both a skipped and a doubled one.
    const int sounds = soundStarts();
    child<QPushButton>(window.get(), QStringLiteral("repairButton"))->click();
    QVERIFY(!shown(window.get(), QStringLiteral("summaryContainer")));
    // Must hold straight after the click: the repair restarts the detection even though the window
    // does not change to another one.
    QCOMPARE(window->engine()->getDetectionResult(DetectionLoudspeaker), ResultDetecting);
    QCOMPARE(soundStarts(), sounds + 1);
    auto* combo = child<QComboBox>(window.get(), QStringLiteral("speakerCombo"));
    QVERIFY(combo);
    // findText gives -1 for an unknown name. The headset was added after the first repair, so
    // finding it shows that the list was filled again.
    QVERIFY(combo->findText(QStringLiteral("USB Headset")) >= 0);
    shot(window.get(), QStringLiteral("auto-repaired-twice"));
    judge(window.get(), DetectionLoudspeaker, true);
    waitForSummary(window.get());
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("summaryTitle"))->text(), QStringLiteral("正常，满足上课条件"));
}

// Previously the summary panel was raised over the window's close button: on the summary page
// it could be neither seen nor clicked.
void TestWindow::closeButtonOnTheSummary()
{
    auto window = open(true);
    QSignalSpy closed(window.get(), &CDeviceDetectWidget::sigCloseDeviceDetect);
    judge(window.get(), DetectionMic, true);
    // A failed loudspeaker keeps the all-well summary away, whose countdown could send the closing
    // signal by itself and blur the count below.
    judge(window.get(), DetectionLoudspeaker, false);
    judge(window.get(), DetectionCamera, true);
    waitForSummary(window.get());
    auto* close = child<QPushButton>(window.get(), QStringLiteral("closeButton"));
    QVERIFY(close);
    QVERIFY(close->isVisible());
    // What the user points at in the window's top right corner is the close button itself.
    const QPoint corner = close->mapTo(window.get(), close->rect().center());
    // childAt gives the topmost visible child at that point. A panel lying over the button would
    // be returned in its place.
    QCOMPARE(window->childAt(corner), close);
    shot(window.get(), QStringLiteral("auto-summary-close"));
    // The press goes to the widget found at that point, not to the button by name, so it takes the
    // way a user's click would.
    QTest::mouseClick(window->childAt(corner), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window->engine());
}

void TestWindow::byHand()
{
    // The teacher's role has the tablet button, which is clicked further down.
    CYqYavCore::instance()->loginInfo.selfInfo.role = YqLessonWords::teacher();
    auto window = open(false);
    auto* buttons = child<CDeviceDetectButtonGroup>(window.get(), QStringLiteral("detectButtons"));
    QVERIFY(buttons->button(DetectionMic)->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(DetectionPerformance), ResultDetecting, kWait);
    // Counts clicks on the detection buttons only; the verdict, retry and close buttons are not
    // part of that group.
    QSignalSpy clicked(buttons, &CDeviceDetectButtonGroup::sigDeviceBtClicked);
    // Leaving performance leaves it running.
    buttons->button(DetectionMic)->click();
    QCOMPARE(window->currentDetection(), DetectionMic);
    QCOMPARE(window->engine()->getDetectionResult(DetectionPerformance), ResultDetecting);
    QCOMPARE(window->engine()->getDetectionResult(DetectionMic), ResultDetecting);
    shot(window.get(), QStringLiteral("hand-mic"));
    // A second click on the checked button is reported again and changes nothing: the test
    // runs on, neither stopped nor started again.
    const int micTests = RtcStandIn::countCalls(QStringLiteral("startRecordingDeviceTest"));
    // Both counters are taken before the second click: a stop followed by a new start would leave
    // the result at "detecting" and show up only here.
    const int micStops = RtcStandIn::countCalls(QStringLiteral("stopRecordingDeviceTest"));
    buttons->button(DetectionMic)->click();
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.last().at(0).value<DetectionType>(), DetectionMic);
    QVERIFY(buttons->button(DetectionMic)->isChecked());
    QCOMPARE(window->currentDetection(), DetectionMic);
    QCOMPARE(window->engine()->getDetectionResult(DetectionMic), ResultDetecting);
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("startRecordingDeviceTest")), micTests);
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("stopRecordingDeviceTest")), micStops);
    QVERIFY(shown(window.get(), QStringLiteral("micPanel")));
    // Leaving the microphone stops it.
    buttons->button(DetectionHandwriting)->click();
    // The stopped microphone goes back to none, so returning to it would begin anew, whereas
    // performance keeps running in the background and keeps its verdict.
    QCOMPARE(window->engine()->getDetectionResult(DetectionMic), ResultNone);
    QVERIFY(shown(window.get(), QStringLiteral("tabletPanel")));
    shot(window.get(), QStringLiteral("hand-tablet"));
    buttons->button(DetectionCamera)->click();
    QVERIFY(shown(window.get(), QStringLiteral("cameraPanel")));
    shot(window.get(), QStringLiteral("hand-camera"));
    // By hand a verdict opens the result page of that one detection; there is no queue to move on
    // to.
    child<QPushButton>(window.get(), QStringLiteral("problemButton"))->click();
    QVERIFY(shown(window.get(), QStringLiteral("itemResultPage")));
    QCOMPARE(child<QLabel>(window.get(), QStringLiteral("itemTitle"))->text(), QStringLiteral("摄像头检测异常"));
    QVERIFY(shown(window.get(), QStringLiteral("itemSolutionButton")));
    shot(window.get(), QStringLiteral("hand-camera-result"));

    // Any value above "detecting" is a verdict. Performance reaches it by itself while other pages
    // are on screen.
    QTRY_VERIFY_WITH_TIMEOUT(window->engine()->getDetectionResult(DetectionPerformance) > ResultDetecting, kWait);
    // Back to performance: its verdict is shown at once.
    buttons->button(DetectionPerformance)->click();
    QVERIFY(shown(window.get(), QStringLiteral("itemResultPage")));
    QVERIFY(!shown(window.get(), QStringLiteral("detectionPage")));
    const QString title = child<QLabel>(window.get(), QStringLiteral("itemTitle"))->text();
    // Either verdict will do; what counts is that the title shows one at once instead of a running
    // detection.
    QVERIFY2(title == QStringLiteral("设备性能良好") || title == QStringLiteral("设备性能差"), qPrintable(title));
    shot(window.get(), QStringLiteral("hand-performance-result"));
    // Retry runs the detection on screen again.
    child<QPushButton>(window.get(), QStringLiteral("itemAgainButton"))->click();
    QCOMPARE(window->currentDetection(), DetectionPerformance);
    QCOMPARE(window->engine()->getDetectionResult(DetectionPerformance), ResultDetecting);
    QVERIFY(shown(window.get(), QStringLiteral("detectionPage")));
    // Two clicks on the microphone and one each on tablet, camera and performance. The retry
    // button is not among the five.
    QCOMPARE(clicked.size(), 5);

    QSignalSpy closed(window.get(), &CDeviceDetectWidget::sigCloseDeviceDetect);
    child<QPushButton>(window.get(), QStringLiteral("closeButton"))->click();
    QCOMPARE(closed.size(), 1);
    QVERIFY(!window->engine());
    // A check by hand leaves no last-check time behind.
    QCOMPARE(lastCheck(), 0);
}

// Each device panel and the choice row under it fit the detection page with the page's spacing
// between them: the well and problem buttons never cover the panel's device row.
void TestWindow::choiceRowClearOfThePanel_data()
{
    QTest::addColumn<DetectionType>("type");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("deviceRow");
    // For each panel the row names the widget at its lower part that the buttons could cover: the
    // device list, or for the tablet the drawing board.
    QTest::newRow("microphone") << DetectionMic << "micPanel" << "micCombo";
    QTest::newRow("loudspeaker") << DetectionLoudspeaker << "speakerPanel" << "speakerCombo";
    QTest::newRow("camera") << DetectionCamera << "cameraPanel" << "cameraCombo";
    QTest::newRow("tablet") << DetectionHandwriting << "tabletPanel" << "drawingBoard";
}

void TestWindow::choiceRowClearOfThePanel()
{
    QFETCH(DetectionType, type);
    QFETCH(QString, panel);
    QFETCH(QString, deviceRow);
    auto window = open(false);
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(DetectionPerformance), ResultDetecting, kWait);
    child<CDeviceDetectButtonGroup>(window.get(), QStringLiteral("detectButtons"))->button(type)->click();
    QVERIFY(shown(window.get(), panel));
    QVERIFY(shown(window.get(), QStringLiteral("choiceRow")));
    // Delivers the pending layout requests. Without it the panel just shown could still have its
    // old geometry.
    QApplication::sendPostedEvents();
    // Gives a widget's rectangle in window coordinates, so that widgets with different parents can
    // be compared. A missing widget gives a null rectangle, which is why the device row is checked
    // for that first.
    const auto placed = [&window](const QString& name) {
        QWidget* widget = child<QWidget>(window.get(), name);
        return widget ? QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size()) : QRect();
    };
    const QRect page = placed(QStringLiteral("detectionPage"));
    const QRect box = placed(panel);
    const QRect row = placed(deviceRow);
    const QRect choices = placed(QStringLiteral("choiceRow"));
    QVERIFY(!row.isNull());
    QVERIFY2(box.contains(row), qPrintable(deviceRow));
    for (const QString& button : {QStringLiteral("wellButton"), QStringLiteral("problemButton")})
        QVERIFY2(!placed(button).intersects(box), qPrintable(button));
    // QRect::bottom() is the last row inside, top + height - 1, hence the extra 1. A panel from 0
    // with a height of 100 has its bottom at 99; a choice row starting at 115 leaves 115 - 99 - 1
    // = 15, just enough.
    QVERIFY2(choices.top() - box.bottom() - 1 >= 15,
             qPrintable(QStringLiteral("%1 px between the panel and the choice row").arg(choices.top() - box.bottom() - 1)));
    QVERIFY(page.contains(box));
    QVERIFY(page.contains(choices));
    // The page itself has to lie inside the window, or panel and buttons could fit the page and
    // still be cut off.
    QVERIFY(QRect(QPoint(0, 0), window->size()).contains(page));
    shot(window.get(), QStringLiteral("choices-") + panel);
}

void TestWindow::volumeBars_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("lit");
    // The four rows fit volume * 21 / 255 rounded down: 12 gives 0.98 and no bar, 13 gives 1.07
    // and one, 128 gives 10.5 and ten, 255 gives all 21.
    QTest::newRow("255") << 255 << 21;
    QTest::newRow("12") << 12 << 0;
    QTest::newRow("13") << 13 << 1;
    QTest::newRow("128") << 128 << 10;
}

void TestWindow::volumeBars()
{
    QFETCH(int, volume);
    QFETCH(int, lit);
    auto window = open(false);
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(DetectionPerformance), ResultDetecting, kWait);
    child<CDeviceDetectButtonGroup>(window.get(), QStringLiteral("detectButtons"))->button(DetectionMic)->click();
    // Calls the slot by name, so no sound is needed. invokeMethod returns false if there is no
    // such slot taking an int, and the test then fails here and not on the count.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "onMicVolume", Q_ARG(int, volume)));
    // Collects every label below the strip, so a label added there for another purpose would upset
    // the count of 21.
    const auto bars = child<QWidget>(window.get(), QStringLiteral("volumeStrip"))->findChildren<QLabel*>();
    QCOMPARE(bars.size(), 21);
    int on = 0;
    // A bar is lit when its style sheet holds this colour; the style is read, not the painted
    // pixels.
    for (QLabel* bar : bars)
        on += bar->styleSheet().contains(QStringLiteral("#EF4C4F")) ? 1 : 0;
    QCOMPARE(on, lit);
}

void TestWindow::installedHook()
{
    DeviceCheckSetup::install();
    QWidget* created = UifeaturesHooks::instance().createDeviceDetection(true, false, m_opener.get());
    // The hook hands out a plain QWidget. The cast gives null for another type, which the next
    // line catches, and the pointer takes over the window.
    std::unique_ptr<CDeviceDetectWidget> window(qobject_cast<CDeviceDetectWidget*>(created));
    QVERIFY(window);
    // The first argument asks for the automatic check, so a filled queue shows that the hook
    // passed it on.
    QVERIFY(!window->queue().isEmpty());
    QVERIFY(!window->engine()->isInClass());
    // Takes the installed hooks out again, so that later tests start without them.
    UifeaturesHooks::instance() = UifeaturesHooks();
}

// Previously the check opened in class showed no camera picture to a user who did not broadcast
// and whose own video was off: the engine passes the own captured frames on only while their
// preview is switched on, and the check switched it on outside class only.
void TestWindow::inClassCameraShowsFrames()
{
    // Keeps the lesson up for the length of the test. The check has to find a running class
    // engine, which it must use without leaving changes behind.
    InClass lesson(m_opener.get(), true, QStringLiteral("echo-app"));
    QVERIFY(InClass::seated(kWait));
    CYqAgoraControl* engine = CYqAgoraControl::instance();

    // The device button of the classroom window.
    Uifeatures::instance()->onHandleSysMenu(QStringLiteral("deviceTest"), true);
    // The program created this window and the test does not own it, so it is found through its
    // parent and held by a plain pointer.
    auto* window = m_opener->findChild<CDeviceDetectWidget*>();
    QVERIFY(window);
    // Turns null when the window is deleted; the plain pointer must not be used after that.
    QPointer<CDeviceDetectWidget> guard(window);
    QVERIFY(window->engine()->isInClass());
    QTRY_COMPARE_WITH_TIMEOUT(window->engine()->getDetectionResult(DetectionPerformance), ResultDetecting, kWait);
    // Connected before the camera page opens, so that the first frame is not missed.
    QSignalSpy frames(window->engine(), &CProClassDetection::sigCamareImage);
    auto* buttons = child<CDeviceDetectButtonGroup>(window, QStringLiteral("detectButtons"));
    buttons->button(DetectionCamera)->click();
    QVERIFY(shown(window, QStringLiteral("cameraPanel")));
    QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), kWait);
    const QImage shownPicture = child<QLabel>(window, QStringLiteral("cameraImage"))->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shownPicture.size(), QSize(120, 90));
    // The placeholder picture is brought to the same size and pixel format first. Otherwise the
    // two images would differ for that reason alone and the check would prove nothing.
    QVERIFY(shownPicture != QImage(QStringLiteral(":res1/images1/devicedetect/camera.png"))
                               .scaled(120, 90).convertToFormat(shownPicture.format()));
    shot(window, QStringLiteral("hand-camera-in-class"));
    // Closing puts the engine back as the class had it.
    child<QPushButton>(window, QStringLiteral("closeButton"))->click();
    // The window goes away through the event loop some time after the click, so its end is waited
    // for before the engine is looked at.
    QTRY_VERIFY_WITH_TIMEOUT(!guard, kWait);
    QVERIFY(!engine->isPreviewSelf());
}

void TestWindow::noApplicationIdSaysSo_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("the check before class, no credentials") << true;
    QTest::newRow("the check by hand from the lobby") << false;
}

// The shipped settings hold no application id and the backend gives none: previously the check
// filled its device lists from an engine that never started, and every device looked broken.
void TestWindow::noApplicationIdSaysSo()
{
    QFETCH(bool, automatic);
    CYqYavCore* core = CYqYavCore::instance();
    const QString settings = core->getLocalSettingsFilePath();
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    // Earlier tests leave the shared engine running. It has to be down, or it would still have an
    // application id and devices to list.
    engine->quit();
    // Invalid when the key is missing; the guard below writes the value back only if there was
    // one.
    const QVariant savedId = QSettings(settings, QSettings::IniFormat).value(QStringLiteral("rtc/default_app_id"));
    QSettings(settings, QSettings::IniFormat).remove(QStringLiteral("rtc/default_app_id"));
    m_http.setReply(QStringLiteral("/big-live/agora/rtc/obtainAgoraTokenInfo"),
                    YqTestHttpServer::Reply::envelope("1", "no test channel", "null"));
    // Runs on every way out, including a failed check, so that the refused credentials and the
    // changed settings do not reach another test.
    const auto restore = qScopeGuard([&] {
        if (savedId.isValid())
            QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("rtc/default_app_id"), savedId);
        m_http.setReply(QStringLiteral("/big-live/agora/rtc/obtainAgoraTokenInfo"), YqTestHttpServer::Reply::json(kCredentials));
        core->lobbyWindow = nullptr;
        core->appConfig.serverAppConfig.useNewDeviceDetection = false;
        UifeaturesHooks::instance() = UifeaturesHooks();
    });
    QVERIFY(!CYqAgoraControl::hasDefaultAppId());
    // Filled only in the automatic row. The window opened from the lobby deletes itself on
    // closing, so owning it here would delete it a second time.
    std::unique_ptr<CDeviceDetectWidget> owned;
    CDeviceDetectWidget* window = nullptr;
    if (automatic) {
        owned = open(true);
        window = owned.get();
    } else {
        // The lobby's device-test entry, as the program wires it.
        DeviceCheckSetup::install();
        core->appConfig.serverAppConfig.useNewDeviceDetection = true;
        core->lobbyWindow = m_opener.get();
        Uifeatures::instance()->onHandleSysMenu(QStringLiteral("deviceTest"), false);
        window = m_opener->findChild<CDeviceDetectWidget*>();
    }
    QVERIFY(window);
    QPointer<CDeviceDetectWidget> guard(window);
    // The check finishes its own start even without an engine. The next lines tell the two apart:
    // it is initialised, but neither the shared engine nor the check's use of it has started.
    QTRY_VERIFY_WITH_TIMEOUT(window->engine()->isInited(), kWait);
    QVERIFY(!engine->isInitialized());
    QVERIFY(!window->engine()->isEngineStarted());
    // Searches anew on each call, because toasts come and go while the event loop runs.
    const auto toasts = [window] { return window->findChildren<CToastMessage*>(QStringLiteral("device_detect_no_engine")); };
    QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, kWait);
    QCOMPARE(toasts().first()->findChild<QLabel*>(QStringLiteral("tip_text"))->text(),
             QStringLiteral("未配置音视频应用ID，无法检测设备"));
    QTRY_VERIFY_WITH_TIMEOUT(toasts().first()->isVisible(), kWait);
    // Slid in at the top of the window, where the user reads it.
    QTRY_COMPARE_WITH_TIMEOUT(toasts().first()->y(), window->contentsRect().top() + 10, kWait);
    shot(window, automatic ? QStringLiteral("auto-no-application-id") : QStringLiteral("hand-no-application-id"));
    // Said again on the microphone's page, where its list stays empty.
    QList<QPointer<CToastMessage>> earlier;
    // Remembers the toasts there are by now. QPointer turns null when one is deleted, so a new
    // toast that happens to get the same address is not taken for an old one.
    for (CToastMessage* toast : toasts())
        earlier << toast;
    // By hand the microphone's page has to be chosen; the automatic check gets there by itself
    // once performance is done.
    if (!automatic)
        child<CDeviceDetectButtonGroup>(window, QStringLiteral("detectButtons"))->button(DetectionMic)->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->currentDetection(), DetectionMic, kWait);
    // Returns a toast that was not there before the microphone's page, or null so that the polled
    // check keeps waiting.
    const auto newToast = [&]() -> CToastMessage* {
        for (CToastMessage* toast : toasts())
            if (!earlier.contains(toast))
                return toast;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(newToast(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(newToast()->y(), window->contentsRect().top() + 10, kWait);
    // An engine that never started has no devices to name. The list stays empty and the toast
    // gives the reason.
    QCOMPARE(child<QComboBox>(window, QStringLiteral("micCombo"))->count(), 0);
    shot(window, automatic ? QStringLiteral("auto-no-application-id-mic") : QStringLiteral("hand-no-application-id-mic"));
    child<QPushButton>(window, QStringLiteral("closeButton"))->click();
    // Only the window from the lobby deletes itself. The automatic one belongs to `owned` and goes
    // at the end of the test.
    if (!automatic)
        QTRY_VERIFY_WITH_TIMEOUT(!guard, kWait);
}

// Provides the widget application and its event loop, on which the waits in these tests depend.
// The moc file follows because the class is declared in a source file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
