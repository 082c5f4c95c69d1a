// The device test dialog: the network grade from ten timed samples (losses, errors, a run
// replaced by the next), the microphone verdict, the camera list and its delayed choice, the
// speaker test, the pages the dialog starts, its result mask and analytics, device plug events,
// the Redetect guard and the bubbles.
#include "CCommonComboBox.h"
#include "CCommonTip.h"
#include "CImageWidget.h"
#include "CNetworkDelayProbe.h"
#include "CToastMessage.h"
#include "CToastWidget.h"
#include "CVolumeWidget.h"
#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "DeviceCheckFrameView.h"
#include "DeviceCheckSetup.h"
#include "FormCameraDetect.h"
#include "FormDeviceDetect.h"
#include "FormMicrophoneDetect.h"
#include "FormNetworkDetect.h"
#include "FormSpeakerDetect.h"
#include "FormTabletDetect.h"
#include "RtcStandIn.h"
#include "TrackerTestAgent.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"
#include "testwaits/YqSignalCounter.h"
#include "../InClass.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Runs the device test dialog and its pages against a local HTTP server, a settable clock and a
// scripted audio and video engine. Server replies move the clock, the delay probe reads it, and
// the network page turns the differences into a grade. Device lists and engine events are set
// through RtcStandIn and reach the pages through the engine facade. The pages report result bits
// by signal, which the dialog gathers into one mask. The singletons are shared by the whole run,
// so init puts devices, role and replies back before each test and each data row.
constexpr int kWait = 30000;
const char kTestPath[] = "/oauth/test";

// The time the delay probe sees, in place of real time. The server's handler moves it on and the
// probe reads it; being atomic, it allows the two to run on different threads.
std::atomic<qint64> g_clock{1000000};

using Device = RtcStandIn::Device;
using Kind = RtcStandIn::DeviceKind;

// A missing label gives a text such as "<no network_state>", so a comparison fails with the
// label's name in the message instead of a crash on a null pointer.
QString text(QWidget* page, const char* name)
{
    auto* label = page->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Own volume reports: the facade passes on the peak of every fourth engine report.
void postOwnVolume(int volume)
{
    RtcStandIn::post([volume](agora::rtc::IRtcEngineEventHandler& handler) {
        agora::rtc::AudioVolumeInfo own{};
        // Agora reports the own user's volume under uid 0, whatever uid the user joined with.
        own.uid = 0;
        // The field is unsigned, so a negative volume is raised to 0 first; converted as it is, -1
        // would become a huge value.
        own.volume = static_cast<unsigned int>(qMax(0, volume));
        for (int i = 0; i < 4; ++i)
            handler.onAudioVolumeIndication(&own, 1, volume);
    });
    // A failed QVERIFY leaves this helper only. The calling test is marked as failed but runs on.
    QVERIFY(RtcStandIn::flush());
}

// Posts one engine event for the given kind of device; a value that is neither camera nor speaker
// counts as a microphone. The ids in the events match no device in the lists, so a page has to
// read the lists again to show the change.
void postDeviceEvent(int mediaType)
{
    RtcStandIn::post([mediaType](agora::rtc::IRtcEngineEventHandler& handler) {
        if (mediaType == YqGlobal::MediaCamera)
            handler.onVideoDeviceStateChanged("cam", 3, 1);
        else
            handler.onAudioDeviceStateChanged("audio", mediaType == YqGlobal::MediaSpeaker ? 0 : 1, 1);
    });
    QVERIFY(RtcStandIn::flush());
}

// The device ids are kept as item data. They come back in the order of the list, so one comparison
// checks content and order.
QStringList comboIds(CCommonComboBox* combo)
{
    QStringList ids;
    for (int i = 0; i < combo->count(); ++i)
        ids << combo->itemData(i).toString();
    return ids;
}

} // namespace

// Holds the server, the translator and the widget that the dialogs open over. Tests that make a
// page alone check that page's own rules; those that start with "dialog" check how the dialog
// joins the pages.
class TestDeviceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void networkGrades_data();
    void networkGrades();
    void networkShowsDefaultsUntilFirstReply();
    void networkNewRunDropsEarlierReply();
    void microphoneVerdict_data();
    void microphoneVerdict();
    void microphoneSpeakingPassesAtOnce();
    void cameraListAndChoice();
    void cameraRefillKeepsCurrent();
    void cameraPreviewShowsFrames();
    void cameraOfTheYyAnchorIsSwitched_data();
    void cameraOfTheYyAnchorIsSwitched();
    void speakerTestStartsOnDemand();
    void dialogPagesByRole_data();
    void dialogPagesByRole();
    void dialogStartsThreeTests();
    void dialogResultsReachAnalytics();
    void dialogDeviceChanges();
    void dialogRedetectGuard();
    void dialogBubbles();
    void dialogCloses();
    void installedHook();
    void inClassCameraShowsFrames();
    void noApplicationIdSaysSo();

private:
    // Serves the network test: each reply moves the clock by twice the next delay (a negative
    // delay answers with an error).
    // Per request its reply's delay, -1 for a request whose answer the server cuts off; the
    // replies at the indices in errors answer with the envelope's error code, after their delay.
    void serveDelays(const QList<int>& delays, const QList<int>& errors = {});
    std::unique_ptr<FormDeviceDetect> openDialog(bool inClass = false);
    // The lobby's device button with the older check: the hub opens the dialog over the opener.
    FormDeviceDetect* openFromLobby();
    void shot(QWidget* widget, const QString& name);

    YqTestHttpServer m_http;
    QTranslator m_chinese;
    std::unique_ptr<QWidget> m_opener;
    std::shared_ptr<QList<int>> m_delays;
};

void TestDeviceTest::initTestCase()
{
    QVERIFY(m_chinese.load(QStringLiteral(":/res/language/zh.qm")));
    QCoreApplication::installTranslator(&m_chinese);
    TrackerWire::startTracker();
    YavClientGlobal::initIconFont();
    QVERIFY(m_http.start());
    // Requests to a path without a handler of its own get a plain success, so side requests of the
    // program don't disturb a test.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    // Made after the server's address is in the core, and owned by the test object as its child.
    new CYqNetworkRequest(this);
    CNetworkDelayProbe::setClock([] { return g_clock.load(); });
    RtcStandIn::reset();
    // The engine's application id for start-ups without one of their own.
    const QString settings = core->getLocalSettingsFilePath();
    QDir().mkpath(QFileInfo(settings).absolutePath());
    // The temporary QSettings writes its value out when it is destroyed at the end of this
    // statement, so the id is in the file before the engine is started below with an empty one.
    QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("rtc/default_app_id"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QString(), false));
    DeviceCheckFrameView::install();
    m_opener = std::make_unique<QWidget>();
    m_opener->resize(1280, 800);
    m_opener->show();
}

void TestDeviceTest::cleanupTestCase()
{
    // The opener goes first, so that a dialog still hanging on it is destroyed while the engine
    // and the server are running.
    m_opener.reset();
    CNetworkDelayProbe::setClock({});
    CYqAgoraControl::instance()->quit();
    m_http.stop();
}

// QtTest calls this before each data row too. Tests may therefore change devices, role or replies
// without putting them back; what they change elsewhere, such as hooks or the lobby window, they
// have to restore themselves.
void TestDeviceTest::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.selfInfo.role = YqLessonWords::student();
    core->courseInfo.selfDeviceState.audio = false;
    RtcStandIn::setDevices(Kind::Recording, {{QStringLiteral("Built-in Mic"), QStringLiteral("mic-1")}});
    RtcStandIn::setDevices(Kind::Playback, {{QStringLiteral("Built-in Speaker"), QStringLiteral("spk-1")}});
    RtcStandIn::setDevices(Kind::Camera, {{QStringLiteral("FaceTime HD"), QStringLiteral("cam-1")}});
    RtcStandIn::setCurrentDevice(Kind::Recording, QStringLiteral("mic-1"));
    RtcStandIn::setCurrentDevice(Kind::Playback, QStringLiteral("spk-1"));
    RtcStandIn::setCurrentDevice(Kind::Camera, QStringLiteral("cam-1"));
    // With an empty list each request is answered with a delay of 20, enough for a good grade in
    // tests that don't look at the network.
    serveDelays({});
    // The tests compare exact numbers of requests and events, so those left by the test before are
    // thrown away.
    m_http.clearRequests();
    TrackerWire::takeEvents();
}

void TestDeviceTest::serveDelays(const QList<int>& delays, const QList<int>& errors)
{
    // The handler is called long after this function has returned, so it holds the queue and the
    // counter through shared pointers.
    auto queue = std::make_shared<QList<int>>(delays);
    auto served = std::make_shared<int>(0);
    m_delays = queue;
    m_http.setHandler(QLatin1String(kTestPath), [queue, served, errors](const YqTestHttpServer::RecordedRequest&) {
        // The index counts from 0 and includes the first request, which is no sample, so the
        // numbers in errors count from that one. Cut-off requests use up an index as well.
        const int index = (*served)++;
        const int delay = queue->isEmpty() ? 20 : queue->takeFirst();
        if (delay < 0) {
            YqTestHttpServer::Reply dropped = YqTestHttpServer::Reply::envelope("0", "ok", "null");
            dropped.mode = YqTestHttpServer::Mode::Truncate;
            // Cut once the request is wholly sent: Qt sends a request again, unseen, whose
            // connection closed while it still wrote it, and the cut would fall to the next one.
            dropped.delayMs = 200;
            return dropped;
        }
        // A delay is half the round trip: 400 moves the clock by 800 and the page shows 400ms. A
        // cut-off request returns above and leaves the clock alone.
        g_clock += 2 * delay;
        return errors.contains(index) ? YqTestHttpServer::Reply::envelope("1", "busy", "null")
                                      : YqTestHttpServer::Reply::envelope("0", "ok", "null");
    });
}

void TestDeviceTest::shot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("YQ_DEVICECHECK_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

FormDeviceDetect* TestDeviceTest::openFromLobby()
{
    // Installs the hooks and goes the way of the lobby's menu. The result is null if no dialog was
    // opened. The hub deletes the dialog; the caller has to clear the lobby window and the hooks
    // afterwards.
    DeviceCheckSetup::install();
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.serverAppConfig.useNewDeviceDetection = false;
    core->lobbyWindow = m_opener.get();
    Uifeatures::instance()->onHandleSysMenu(QStringLiteral("deviceTest"), false);
    return m_opener->findChild<FormDeviceDetect*>();
}

std::unique_ptr<FormDeviceDetect> TestDeviceTest::openDialog(bool inClass)
{
    // The dialog is a child of the opener but owned by the returned pointer, so it is gone before
    // the next test and openFromLobby can't find an old one.
    auto dialog = std::make_unique<FormDeviceDetect>(inClass, m_opener.get());
    // These offsets centre the dialog of 832 by 580 on the opener of 1280 by 800: (1280 - 832) / 2
    // = 224 and (800 - 580) / 2 = 110.
    dialog->move(m_opener->x() + 224, m_opener->y() + 110);
    dialog->show();
    return dialog;
}

void TestDeviceTest::networkGrades_data()
{
    QTest::addColumn<QList<int>>("delays"); // eleven replies; the first one is no sample
    QTest::addColumn<QList<int>>("errors"); // replies answered with an error code, still timed
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("result");

    const QList<int> none;
    // The leading 7 shows that the first reply is left out: counted in, the average would be (7 +
    // 4000) / 11, about 364, and not 400.
    const QList<int> at400{7, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400};
    // The upper edge of the good grade: an average of exactly 400 still passes. Result 1 stands
    // for a good network, 2 for a poor one.
    QTest::newRow("ten at 400") << at400 << none << "400ms" << "0%" << "网络状态非常好" << 1;
    // Five samples of 400 and five of 401 make 4005 / 10 = 400.5, shown with its fraction and
    // already poor. An average rounded down to a whole number would pass here.
    QTest::newRow("average 400.5") << QList<int>{7, 400, 401, 400, 401, 400, 401, 400, 401, 400, 401} << none
                                   << "400.5ms" << "0%" << "网络状态差" << 2;
    // Two of ten samples are lost, which gives 20% and is still good. The average is taken over
    // the eight that arrived; lost ones don't pull the 50 down.
    QTest::newRow("eight usable") << QList<int>{7, 50, -1, 50, 50, 50, -1, 50, 50, 50, 50} << none << "50ms" << "20%"
                                  << "网络状态非常好" << 1;
    // One loss more gives 30%, and the grade is poor although the delay is still 50.
    QTest::newRow("seven usable") << QList<int>{7, 50, -1, 50, -1, 50, 50, -1, 50, 50, 50} << none << "50ms" << "30%"
                                  << "网络状态差" << 2;
    // Without one usable sample there is nothing to average, so the delay is shown as "--" and not
    // as 0.
    QTest::newRow("every answer cut off") << QVector<int>(11, -1).toList() << none << "--" << "100%" << "网络状态差"
                                           << 2;
    // Previously an answer with an error code counted as lost.
    QTest::newRow("error answers are timed") << QList<int>{7, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}
                                             << QList<int>{2, 4, 6, 8} << "50ms" << "0%" << "网络状态非常好" << 1;
    // A delay of 0 is a real measurement and must not be taken for a missing one: the loss stays
    // at 0% and the grade is good.
    QTest::newRow("answers at once") << QVector<int>(11, 0).toList() << none << "0ms" << "0%" << "网络状态非常好" << 1;
}

void TestDeviceTest::networkGrades()
{
    QFETCH(QList<int>, delays);
    QFETCH(QList<int>, errors);
    QFETCH(QString, delay);
    QFETCH(QString, loss);
    QFETCH(QString, state);
    QFETCH(int, result);
    // Replaces the replies that init set, and has to come before startDetect sends the first
    // request.
    serveDelays(delays, errors);
    FormNetworkDetect page;
    QSignalSpy results(&page, &FormNetworkDetect::sigDetectResult);
    // Both spies are connected before the start, because the first loading state may be sent from
    // within startDetect.
    QSignalSpy loading(&page, &FormNetworkDetect::updateLoadingState);
    page.startDetect();
    QCOMPARE(text(&page, "network_state"), QStringLiteral("网络检测中"));
    QVERIFY(results.wait(kWait));
    QCOMPARE(results.size(), 1);
    // One request that is no sample and ten samples, also when answers are lost: a lost request is
    // counted as it is and not sent again.
    QCOMPARE(m_http.requests(QLatin1String(kTestPath)).size(), 11);
    QCOMPARE(results.first().first().toInt(), result);
    QCOMPARE(text(&page, "delay_info_label"), delay);
    QCOMPARE(text(&page, "packet_loss_label"), loss);
    QCOMPARE(text(&page, "network_state"), state);
    // The page goes to Loading first and ends in Success or Failure to match the grade.
    QCOMPARE(loading.first().first().value<LoadingState>(), Loading);
    QCOMPARE(loading.last().first().value<LoadingState>(), result == 1 ? Success : Failure);
    QVERIFY(!page.isRunning());
}

void TestDeviceTest::networkShowsDefaultsUntilFirstReply()
{
    serveDelays(QVector<int>(11, 10).toList());
    FormNetworkDetect page;
    // Until something is measured, the labels hold fixed texts; the delay shown here is no result.
    QCOMPARE(text(&page, "delay_info_label"), QStringLiteral("27.91ms"));
    QCOMPARE(text(&page, "packet_loss_label"), QStringLiteral("0%"));
    QCOMPARE(text(&page, "network_state"), QStringLiteral("网络状况良好"));
    // Spied from the start: the run may end while the first reply is awaited.
    QSignalSpy results(&page, &FormNetworkDetect::sigDetectResult);
    page.startDetect();
    // Starting a run doesn't clear the old delay. The label changes with the first reply.
    QCOMPARE(text(&page, "delay_info_label"), QStringLiteral("27.91ms"));
    // The first reply shows its delay.
    QTRY_COMPARE_WITH_TIMEOUT(text(&page, "delay_info_label"), QStringLiteral("10ms"), kWait);
    QCOMPARE(text(&page, "packet_loss_label"), QStringLiteral("0%"));
    // The result may have come already while the label was awaited. A plain wait on the spy would
    // then hang on for a second one, so the count is awaited instead.
    QVERIFY(yqWaitForCount(results, 1, kWait));
}

void TestDeviceTest::networkNewRunDropsEarlierReply()
{
    // The first run's request is answered late; the second run starts before.
    m_http.setReplies(QLatin1String(kTestPath), {YqTestHttpServer::Reply::envelope("0", "ok", "null").delayed(1500),
                                                 YqTestHttpServer::Reply::envelope("0", "ok", "null")});
    FormNetworkDetect page;
    QSignalSpy results(&page, &FormNetworkDetect::sigDetectResult);
    page.startDetect();
    // The first run's request must have reached the server before the second run starts; otherwise
    // there might be no late reply to drop.
    QVERIFY(m_http.waitForRequests(1, kWait));
    page.startDetect();
    QVERIFY(results.wait(kWait));
    // One request of the abandoned run and eleven of the new one.
    QCOMPARE(m_http.requests(QLatin1String(kTestPath)).size(), 12);
    // The late reply arrives after the second run and starts nothing.
    QTest::qWait(2500);
    // The wait of 2500 ms is longer than the reply's delay of 1500, so the late reply has had time
    // to arrive. A second result, a thirteenth request or a changed loss would show that it was
    // taken into the new run.
    QCOMPARE(results.size(), 1);
    QCOMPARE(m_http.requests(QLatin1String(kTestPath)).size(), 12);
    QCOMPARE(text(&page, "packet_loss_label"), QStringLiteral("0%"));
}

void TestDeviceTest::microphoneVerdict_data()
{
    QTest::addColumn<bool>("inClass");
    QTest::addColumn<bool>("localAudio");
    QTest::addColumn<bool>("microphone");
    QTest::addColumn<int>("result");
    // Result 16 means the microphone passed and 32 that it failed. Outside class the local audio
    // state does not help a silent microphone; in class it does, as long as a microphone is there.
    QTest::newRow("lobby, silent") << false << true << true << 32;
    QTest::newRow("class, local audio") << true << true << true << 16;
    QTest::newRow("class, no local audio") << true << false << true << 32;
    QTest::newRow("class, no microphone") << true << true << false << 32;
}

void TestDeviceTest::microphoneVerdict()
{
    QFETCH(bool, inClass);
    QFETCH(bool, localAudio);
    QFETCH(bool, microphone);
    QFETCH(int, result);
    // Set before the test starts, as init has switched the state off for each row.
    CYqYavCore::instance()->courseInfo.selfDeviceState.audio = localAudio;
    if (!microphone) {
        RtcStandIn::setDevices(Kind::Recording, {});
        RtcStandIn::setCurrentDevice(Kind::Recording, QString());
    }
    FormMicrophoneDetect page;
    page.initMicrophoneCombo(CYqAgoraControl::instance()->getDevicesMap(YqGlobal::MediaMicrophone));
    QCOMPARE(page.combo()->count(), microphone ? 1 : 0);
    QSignalSpy results(&page, &FormMicrophoneDetect::sigDetectResult);
    page.startDetect(inClass);
    QCOMPARE(text(&page, "micro_label"), QStringLiteral("麦克风检测中"));
    // A silent microphone reports 0: that is no pass.
    postOwnVolume(0);
    // Lets the posted volume reach the page. No result may follow from it: with no sound the
    // verdict comes later, and the wait below is for that one.
    QCoreApplication::processEvents();
    QVERIFY(results.isEmpty());
    QVERIFY(results.wait(kWait));
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().first().toInt(), result);
    QCOMPARE(text(&page, "micro_label"), QStringLiteral("麦克风"));
    QVERIFY(!page.isDetecting());
}

void TestDeviceTest::microphoneSpeakingPassesAtOnce()
{
    FormMicrophoneDetect page;
    page.initMicrophoneCombo(CYqAgoraControl::instance()->getDevicesMap(YqGlobal::MediaMicrophone));
    auto* bars = page.findChild<CVolumeWidget*>(QStringLiteral("volume_widget"));
    QVERIFY(bars);
    QSignalSpy results(&page, &FormMicrophoneDetect::sigDetectResult);
    page.startDetect(false);
    postOwnVolume(200);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kWait);
    // One report with a volume above 0 is enough; the page does not wait for the end of the test
    // time.
    QCOMPARE(results.first().first().toInt(), 16);
    // The 255 steps of volume are spread over 23 bars with whole-number division: 200 * 23 / 255 =
    // 18, and 100 gives 9 below.
    QCOMPARE(bars->litCount(), 200 * 23 / 255);
    // The bars go on; a volume out of range is clamped.
    postOwnVolume(100);
    QTRY_COMPARE_WITH_TIMEOUT(bars->litCount(), 100 * 23 / 255, kWait);
    postOwnVolume(900);
    QTRY_COMPARE_WITH_TIMEOUT(bars->litCount(), 23, kWait);
    // The later volumes moved the bars but gave no further result.
    QCOMPARE(results.size(), 1);
    page.stopDetect();
    postOwnVolume(100);
    QCoreApplication::processEvents();
    // After the stop a volume of 100 would have lowered the bars to 9, so 23 shows that the report
    // was ignored.
    QCOMPARE(bars->litCount(), 23);
}

void TestDeviceTest::cameraListAndChoice()
{
    RtcStandIn::setCurrentDevice(Kind::Camera, QStringLiteral("cam-3"));
    FormCameraDetect page;
    QSignalSpy results(&page, &FormCameraDetect::sigDetectResult);
    QSignalSpy changed(&page, &FormCameraDetect::deviceChanged);
    const QMap<QString, QString> cameras{{QStringLiteral("cam-1"), QStringLiteral("FaceTime HD")},
                                         {QStringLiteral("cam-2"), QString()},
                                         {QStringLiteral("cam-3"), QStringLiteral("USB Cam")},
                                         {QStringLiteral("cam-4"), QStringLiteral("USB Cam")}};
    page.initCameraCombo(cameras);
    // The map is sorted by id, so cam-3 stands at index 2, and the list starts on the engine's
    // current camera.
    QCOMPARE(page.combo()->currentIndex(), 2);
    // Nameless and same-named cameras are listed too.
    QCOMPARE(comboIds(page.combo()), (QStringList{"cam-1", "cam-2", "cam-3", "cam-4"}));
    // A camera without a name is shown by its id, so the user can still pick it.
    QCOMPARE(page.combo()->itemText(1), QStringLiteral("cam-2"));
    // Filling the list gives the camera's result by itself, 64 with a camera and 128 without; no
    // detection has to be started. It must not be reported as a choice by the user.
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().first().toInt(), 64);
    QVERIFY(changed.isEmpty());

    // Index 2 is current already; the move to 3 is the real choice. It is held back as pending for
    // a while, and then one signal goes out with the id as its second argument.
    page.combo()->setCurrentIndex(2);
    page.combo()->setCurrentIndex(3);
    QVERIFY(page.isChangePending());
    QVERIFY(changed.wait(kWait));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(1).toString(), QStringLiteral("cam-4"));
    QVERIFY(!page.isChangePending());

    results.clear();
    page.initCameraCombo({});
    QCOMPARE(page.combo()->count(), 0);
    // An empty list has no current entry, so the index is -1 and not 0.
    QCOMPARE(page.combo()->currentIndex(), -1);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().first().toInt(), 128);
}

void TestDeviceTest::cameraRefillKeepsCurrent()
{
    RtcStandIn::setDevices(Kind::Camera, {{QStringLiteral("A"), QStringLiteral("cam-a")},
                                          {QStringLiteral("B"), QStringLiteral("cam-b")}});
    auto dialog = openDialog();
    CYqAgoraControl::instance()->setCurDeviceWithId(YqGlobal::MediaCamera, QStringLiteral("cam-b"));
    QCOMPARE(CYqAgoraControl::instance()->getCurDeviceID(YqGlobal::MediaCamera), QStringLiteral("cam-b"));
    FormCameraDetect* page = dialog->cameraPage();
    QSignalSpy changed(page, &FormCameraDetect::deviceChanged);
    dialog->getDevicesInfo();
    QCOMPARE(page->combo()->currentIndex(), 1);
    // A camera plugged in: the list is filled again, the current one stays, nothing is sent.
    RtcStandIn::setDevices(Kind::Camera, {{QStringLiteral("0"), QStringLiteral("cam-0")},
                                          {QStringLiteral("A"), QStringLiteral("cam-a")},
                                          {QStringLiteral("B"), QStringLiteral("cam-b")}});
    postDeviceEvent(YqGlobal::MediaCamera);
    QTRY_COMPARE_WITH_TIMEOUT(page->combo()->count(), 3, kWait);
    // The new cam-0 sorts first and pushes cam-b from index 1 to 2. Keeping the index instead of
    // the id would silently switch the camera.
    QCOMPARE(page->combo()->currentIndex(), 2);
    QCoreApplication::processEvents();
    // Two checks are needed because a choice is sent with a delay: none has gone out so far, and
    // none is waiting to.
    QVERIFY(changed.isEmpty());
    QVERIFY(!page->isChangePending());

    // The current camera unplugged: the first one shows, nothing reaches the engine until a choice.
    RtcStandIn::setDevices(Kind::Camera, {{QStringLiteral("0"), QStringLiteral("cam-0")},
                                          {QStringLiteral("A"), QStringLiteral("cam-a")}});
    // Asked for directly this time, without a plug event. The current cam-b is missing from the
    // list, so the display falls back to index 0 while the engine is told nothing.
    dialog->getDeviceInfo(YqGlobal::MediaCamera);
    QCOMPARE(page->combo()->currentIndex(), 0);
    QVERIFY(!page->isChangePending());

    // A choice reaches the engine through the dialog.
    page->combo()->setCurrentIndex(1);
    QVERIFY(changed.wait(kWait));
    // The page only sends its signal; that the engine's current camera follows shows the dialog's
    // connection between the two.
    QTRY_COMPARE_WITH_TIMEOUT(RtcStandIn::currentDevice(Kind::Camera), QStringLiteral("cam-a"), kWait);
}

void TestDeviceTest::cameraPreviewShowsFrames()
{
    FormCameraDetect page;
    auto* preview = qobject_cast<CImageWidget*>(page.preview());
    QVERIFY(preview);
    QCOMPARE(preview->size(), QSize(300, 225));
    page.initCameraCombo(CYqAgoraControl::instance()->getDevicesMap(YqGlobal::MediaCamera));
    page.startDetect(false);
    // The kept frame is null until a first picture has come through from the engine, so this waits
    // for real delivery and not just for the start.
    QTRY_VERIFY_WITH_TIMEOUT(!preview->keptFrame().isNull(), kWait);
    page.stopDetect();
    QVERIFY(RtcStandIn::countCalls(QStringLiteral("stopPreview")) + RtcStandIn::countCalls(QStringLiteral("stopDeviceTest")) > 0);
}

void TestDeviceTest::cameraOfTheYyAnchorIsSwitched_data()
{
    QTest::addColumn<bool>("anchorInstalled");
    QTest::addColumn<QString>("camera");
    QTest::newRow("no YY anchor") << false << "yy-3";
    QTest::newRow("YY anchor installed") << true << "YY-2";
}

void TestDeviceTest::cameraOfTheYyAnchorIsSwitched()
{
    // The current camera is a YY one: without the YY anchor program the page switches to the
    // listed YY cameras, the last one staying, before the preview starts; with it (an
    // executable "yyanchor" on PATH) the camera stays.
    QFETCH(bool, anchorInstalled);
    QFETCH(QString, camera);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    if (anchorInstalled) {
        QFile program(bin.filePath(QStringLiteral("yyanchor")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // The program counts as installed only if it can be executed, so the script gets that
        // right in addition to its content.
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // PATH is replaced as a whole, not extended, so a program of that name on the test machine
    // can't change the outcome.
    qputenv("PATH", bin.path().toUtf8());
    // A failed check returns from the test early; the guard puts PATH back in that case too.
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    RtcStandIn::setDevices(Kind::Camera, {{QStringLiteral("FaceTime HD"), QStringLiteral("cam-1")},
                                          {QStringLiteral("YY Camera"), QStringLiteral("YY-2")},
                                          {QStringLiteral("yy Other"), QStringLiteral("yy-3")}});
    CYqAgoraControl::instance()->setCurDeviceWithId(YqGlobal::MediaCamera, QStringLiteral("YY-2"));
    QCOMPARE(CYqAgoraControl::instance()->getCurCameraName(), QStringLiteral("YY Camera"));
    FormCameraDetect page;
    page.initCameraCombo(CYqAgoraControl::instance()->getDevicesMap(YqGlobal::MediaCamera));
    QCOMPARE(page.combo()->currentIndex(), 0); // "YY-2" sorts first
    // The engine's calls are counted over the whole run, so the count before the start is the base
    // to compare with.
    const int tests = RtcStandIn::countCalls(QStringLiteral("startDeviceTest"));
    page.startDetect(false);
    // Both YY cameras are picked in list order, so the later yy-3 remains. List and engine have to
    // agree on it at once, without the delay of a user's choice.
    QCOMPARE(page.combo()->currentData().toString(), camera);
    QCOMPARE(CYqAgoraControl::instance()->getCurDeviceID(YqGlobal::MediaCamera), camera);
    QVERIFY(RtcStandIn::countCalls(QStringLiteral("startDeviceTest")) > tests);
    page.stopDetect();
}

void TestDeviceTest::speakerTestStartsOnDemand()
{
    // Previously nothing shipped the sound: the test played a file that was not there.
    const QString sound = CYqYavCore::instance()->getDataPath() + QStringLiteral("/audio/test.wav");
    // Without the file the test is forced to write the shipped sound out; one left by an earlier
    // run would hide a failure to do so.
    QFile::remove(sound);
    FormSpeakerDetect page;
    page.initSpeakerCombo(CYqAgoraControl::instance()->getDevicesMap(YqGlobal::MediaSpeaker));
    QCOMPARE(comboIds(page.combo()), QStringList{"spk-1"});
    const int stops = RtcStandIn::countCalls(QStringLiteral("stopPlaybackDeviceTest"));
    const long played = RtcStandIn::soundSamplesPlayed();
    QTest::mouseClick(page.testTip(), Qt::LeftButton);
    QVERIFY(page.testTip()->isActive());
    // The call is recorded with its argument, so the count also proves that the path handed to the
    // engine is the expected one.
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("startPlaybackDeviceTest(%1)").arg(sound)), 1);
    // The shipped chime, written out on first use, is what the engine plays.
    QCOMPARE(RtcStandIn::playingSound(), sound);
    // Waits for more than 22050 further samples, so the sound has to be really playing and not
    // just started.
    QTRY_VERIFY_WITH_TIMEOUT(RtcStandIn::soundSamplesPlayed() > played + 44100 / 2, kWait);
    QTest::mouseClick(page.testTip(), Qt::LeftButton);
    QVERIFY(!page.testTip()->isActive());
    QVERIFY(RtcStandIn::countCalls(QStringLiteral("stopPlaybackDeviceTest")) > stops);
    QCOMPARE(RtcStandIn::playingSound(), QString());

    // A sound the user put there is kept; one that is no WAV file plays nothing.
    QFile own(sound);
    QVERIFY(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write("not a sound");
    own.close();
    QTest::mouseClick(page.testTip(), Qt::LeftButton);
    // The button turns active although nothing can be played: it follows the click and not the
    // engine's success.
    QVERIFY(page.testTip()->isActive());
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("not a sound"));
    own.close();
    QCOMPARE(RtcStandIn::playingSound(), QString());
    QTest::mouseClick(page.testTip(), Qt::LeftButton);
    // The unusable file is removed, so the speaker tests after this one get the shipped sound
    // again.
    QFile::remove(sound);
}

void TestDeviceTest::dialogPagesByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("tablet");
    QTest::newRow("student") << YqLessonWords::student() << false;
    QTest::newRow("tutor") << YqLessonWords::tutor() << true;
    QTest::newRow("teacher") << YqLessonWords::teacher() << true;
}

void TestDeviceTest::dialogPagesByRole()
{
    QFETCH(QString, role);
    QFETCH(bool, tablet);
    // The tablet page is either made or left out, by role, so the role has to be in the core
    // before the dialog is built.
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
    auto dialog = openDialog();
    QCOMPARE(dialog->tabletPage() != nullptr, tablet);
    QCOMPARE(dialog->size(), QSize(832, 580));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("title_label"))->text(), QStringLiteral("设备检测"));
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("redetect_button"))->text(), QStringLiteral("重新检测"));
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("detected_button"))->text(), QStringLiteral("完成检测"));
    dialog->detectDevice();
    QTRY_COMPARE_WITH_TIMEOUT(text(dialog->networkPage(), "network_state"), QStringLiteral("网络状态非常好"), kWait);
    if (tablet) {
        FormTabletDetect* page = dialog->tabletPage();
        QTest::mouseClick(page->button(), Qt::LeftButton);
        QVERIFY(page->button()->isChecked());
        // A new detection also takes back the tablet button's checked state, which the user had
        // set by hand.
        dialog->redetectDevice();
        QVERIFY(!page->button()->isChecked());
    }
    shot(dialog.get(), QStringLiteral("devicetest-") + role);
}

void TestDeviceTest::dialogStartsThreeTests()
{
    // Counts from before the dialog opens, because earlier tests have started device tests as
    // well.
    const int speakerTests = RtcStandIn::countCalls(QStringLiteral("startPlaybackDeviceTest"));
    const int micTests = RtcStandIn::countCalls(QStringLiteral("startRecordingDeviceTest"));
    auto dialog = openDialog();
    dialog->detectDevice();
    QVERIFY(dialog->networkPage()->isRunning());
    QVERIFY(dialog->microphonePage()->isDetecting());
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("startRecordingDeviceTest")), micTests + 1);
    // The speaker test makes a noise, so detectDevice starts the other tests but leaves this one
    // to the user's click.
    QCOMPARE(RtcStandIn::countCalls(QStringLiteral("startPlaybackDeviceTest")), speakerTests);
    QVERIFY(!dialog->speakerPage()->testTip()->isActive());
    // The lists are filled, with the engine's volumes on the sliders.
    QCOMPARE(comboIds(dialog->microphonePage()->combo()), QStringList{"mic-1"});
    QCOMPARE(comboIds(dialog->speakerPage()->combo()), QStringList{"spk-1"});
    QCOMPARE(comboIds(dialog->cameraPage()->combo()), QStringList{"cam-1"});
    // The camera's bit is there straight after the start, since filling its list gives the result;
    // the microphone and the network need time and are awaited below.
    QVERIFY(dialog->resultMask() & 64);
    auto* preview = qobject_cast<CImageWidget*>(dialog->cameraPage()->preview());
    QTRY_VERIFY_WITH_TIMEOUT(!preview->keptFrame().isNull(), kWait);
    postOwnVolume(180);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->resultMask() & 16, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->resultMask() & 1, kWait);
    // 0x51 is 64 + 16 + 1: camera, microphone and network passed, and no failure bit is set.
    QCOMPARE(dialog->resultMask(), 0x51);
    shot(dialog.get(), QStringLiteral("devicetest-running"));
}

void TestDeviceTest::dialogResultsReachAnalytics()
{
    auto dialog = openDialog();
    dialog->onDetectReulst(1);
    dialog->onDetectReulst(16);
    // Success needs all three bits. Network and microphone alone make 17 and report nothing.
    QVERIFY(TrackerWire::takeEvents().isEmpty());
    dialog->onDetectReulst(64);
    QCOMPARE(TrackerWire::takeEvents(), QStringList{"dtpsucs/0090"});
    // The same bit again leaves the mask at 81 but sends the success event again; it is tied to
    // each result and not to a change.
    dialog->onDetectReulst(64);
    QCOMPARE(TrackerWire::takeEvents(), QStringList{"dtpsucs/0090"});
    // Failures: reported once; success goes on being reported while its bits stay.
    dialog->onDetectReulst(2);
    // Bits are added and not exchanged: the failed network sets 2 next to the 1 that stays, so
    // both events go out, success first.
    QCOMPARE(TrackerWire::takeEvents(), (QStringList{"dtpsucs/0090", "dtpfail/0090"}));
    dialog->onDetectReulst(32);
    QCOMPARE(TrackerWire::takeEvents(), QStringList{"dtpsucs/0090"});
    // 0x73 is 64 + 32 + 16 + 2 + 1, with passed and failed bits side by side.
    QCOMPARE(dialog->resultMask(), 0x73);

    // The mark that a failure was reported belongs to a dialog, so a new one reports again, once
    // for its two failures.
    auto failing = openDialog();
    failing->onDetectReulst(128);
    failing->onDetectReulst(32);
    QCOMPARE(TrackerWire::takeEvents(), QStringList{"dtpfail/0090"});
}

void TestDeviceTest::dialogDeviceChanges()
{
    auto dialog = openDialog();
    dialog->detectDevice();
    FormSpeakerDetect* speaker = dialog->speakerPage();
    // The speaker test has to be running before the device changes, or there would be nothing for
    // the event to stop.
    QTest::mouseClick(speaker->testTip(), Qt::LeftButton);
    QVERIFY(speaker->testTip()->isActive());
    // A speaker unplugged: the list is filled again and the test stops.
    RtcStandIn::setDevices(Kind::Playback, {{QStringLiteral("Headset"), QStringLiteral("spk-2")}});
    RtcStandIn::setCurrentDevice(Kind::Playback, QStringLiteral("spk-2"));
    postDeviceEvent(YqGlobal::MediaSpeaker);
    QTRY_VERIFY_WITH_TIMEOUT(!speaker->testTip()->isActive(), kWait);
    QCOMPARE(comboIds(speaker->combo()), QStringList{"spk-2"});

    // A microphone change restarts its test.
    FormMicrophoneDetect* microphone = dialog->microphonePage();
    // A voice ends the running microphone test first. Only from this idle state can the restart by
    // the plug event be seen.
    postOwnVolume(120);
    QTRY_VERIFY_WITH_TIMEOUT(!microphone->isDetecting(), kWait);
    RtcStandIn::setDevices(Kind::Recording, {{QStringLiteral("USB Mic"), QStringLiteral("mic-2")},
                                             {QStringLiteral("Built-in Mic"), QStringLiteral("mic-1")}});
    postDeviceEvent(YqGlobal::MediaMicrophone);
    QTRY_VERIFY_WITH_TIMEOUT(microphone->isDetecting(), kWait);
    // The engine lists mic-2 first, but the page sorts by id, so mic-2 is at index 1, which is
    // chosen below.
    QCOMPARE(comboIds(microphone->combo()), (QStringList{"mic-1", "mic-2"}));
    // A choice in the list reaches the engine.
    microphone->combo()->setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(RtcStandIn::currentDevice(Kind::Recording), QStringLiteral("mic-2"), kWait);
}

void TestDeviceTest::dialogRedetectGuard()
{
    auto dialog = openDialog();
    dialog->detectDevice();
    // Connected after detectDevice, so the first start of the network test is not counted.
    QSignalSpy networkStarts(dialog.get(), &FormDeviceDetect::sigStartDetectNetwork);
    auto* redetect = dialog->findChild<QPushButton*>(QStringLiteral("redetect_button"));
    QTest::mouseClick(redetect, Qt::LeftButton);
    QCOMPARE(networkStarts.size(), 1);
    QVERIFY(!redetect->isEnabled());
    // The button is disabled after a click and ignores this second one, so a hasty user can't
    // start two runs on top of each other. It comes back by itself.
    QTest::mouseClick(redetect, Qt::LeftButton);
    QCOMPARE(networkStarts.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(redetect->isEnabled(), kWait);
    QTest::mouseClick(redetect, Qt::LeftButton);
    QCOMPARE(networkStarts.size(), 2);
}

void TestDeviceTest::dialogBubbles()
{
    RtcStandIn::setDevices(Kind::Camera, {});
    RtcStandIn::setDevices(Kind::Recording, {});
    RtcStandIn::setCurrentDevice(Kind::Recording, QString());
    auto dialog = openDialog();
    dialog->detectDevice();
    // Without a camera the list is empty and the failure bit 128 is set at once.
    QVERIFY(dialog->resultMask() & 128);
    // A press on the empty camera list: the no-data bubble under it, gone 3 s later.
    QTest::mouseClick(dialog->cameraPage()->combo(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->bubble(), kWait);
    QVERIFY(dialog->bubble()->isVisible());
    QCOMPARE(dialog->bubble()->text(), QStringLiteral("无数据"));
    // The bubble is placed in the dialog's coordinates, so the page's corner is mapped into them
    // before the comparison.
    const QPoint camera = dialog->cameraPage()->mapTo(dialog.get(), QPoint(0, 0));
    QCOMPARE(dialog->bubble()->geometry(), QRect(camera.x() - 5, camera.y() + 70, 325, 65));
    QCOMPARE(dialog->bubble()->arrowLayout(), ArrowTop);
    shot(dialog.get(), QStringLiteral("devicetest-bubble-6"));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->bubble()->isVisible(), kWait);

    QTest::mouseClick(dialog->microphonePage()->combo(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->bubble()->isVisible(), kWait);
    const QPoint microphone = dialog->microphonePage()->mapTo(dialog.get(), QPoint(0, 0));
    QCOMPARE(dialog->bubble()->geometry(), QRect(microphone.x() + 20, microphone.y() + 68, 325, 65));
    shot(dialog.get(), QStringLiteral("devicetest-bubble-4"));
    // This bubble is hidden by a call instead of waiting for it to go by itself.
    dialog->onToastWidgetVisible(ToastMicrophoneNoData, false);
    QVERIFY(!dialog->bubble()->isVisible());

    // The help bubbles.
    const struct {
        ToastType type;
        QWidget* page;
        // A function from the page's corner and height to the expected place. The lambdas capture
        // nothing, so they convert to this plain pointer; the height matters just for the bubble
        // that hangs from the lower edge of the speaker page.
        QRect (*rect)(QPoint, int);
        const char* start;
    } helps[] = {
        {ToastNetworkHelp, dialog->networkPage(), [](QPoint p, int) { return QRect(p.x() + 40, p.y() + 20, 300, 200); }, "网络差"},
        {ToastMicrophoneHelp, dialog->microphonePage(), [](QPoint p, int) { return QRect(p.x(), p.y() - 158, 300, 160); }, "麦克风有问题"},
        {ToastSpeakerHelp, dialog->speakerPage(), [](QPoint p, int) { return QRect(p.x() + 20, p.y() - 118, 200, 120); }, "扬声器有问题"},
        {ToastSpeakerNoData, dialog->speakerPage(), [](QPoint p, int h) { return QRect(p.x() + 20, p.y() + h - 25, 325, 60); }, "无数据"},
    };
    for (const auto& help : helps) {
        dialog->onToastWidgetVisible(help.type, true);
        const QPoint at = help.page->mapTo(dialog.get(), QPoint(0, 0));
        QCOMPARE(dialog->bubble()->geometry(), help.rect(at, help.page->height()));
        QVERIFY2(dialog->bubble()->text().startsWith(QString::fromUtf8(help.start)), qPrintable(dialog->bubble()->text()));
        QVERIFY(dialog->bubble()->isVisible());
        shot(dialog.get(), QStringLiteral("devicetest-bubble-%1").arg(int(help.type)));
        // Hidden again before the next round, so the visibility check there can't pass on the
        // bubble of this one.
        dialog->onToastWidgetVisible(help.type, false);
    }
}

void TestDeviceTest::dialogCloses()
{
    auto dialog = openDialog();
    dialog->detectDevice();
    QSignalSpy closed(dialog.get(), &FormDeviceDetect::sigCloseDeviceDetect);
    // Started by hand so that closing has a speaker test to stop, besides the microphone test that
    // is running already.
    QTest::mouseClick(dialog->speakerPage()->testTip(), Qt::LeftButton);
    const int micStops = RtcStandIn::countCalls(QStringLiteral("stopRecordingDeviceTest"));
    dialog->findChild<QPushButton*>(QStringLiteral("detected_button"))->click();
    QCOMPARE(closed.size(), 1);
    QVERIFY(!dialog->microphonePage()->isDetecting());
    QVERIFY(!dialog->speakerPage()->testTip()->isActive());
    QVERIFY(RtcStandIn::countCalls(QStringLiteral("stopRecordingDeviceTest")) > micStops);
    // The dialog stays until its opener deletes it.
    QVERIFY(dialog->isVisible());
    dialog->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    // Both buttons send the same signal, and the dialog, still there after the first, sends it
    // once more.
    QCOMPARE(closed.size(), 2);
}

void TestDeviceTest::installedHook()
{
    // The hub opens the dialog over the lobby with the new check off, starts it and deletes it on close.
    CYqYavCore* core = CYqYavCore::instance();
    auto* dialog = openFromLobby();
    QVERIFY(dialog);
    // The hub owns this dialog and deletes it, so the test must not do so. The QPointer turns null
    // when it is gone.
    QPointer<FormDeviceDetect> guard(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->networkPage()->isRunning());
    const QRect area = m_opener->geometry();
    // The dialog is centred on the lobby; with the sizes used here it lies 224 to the right of and
    // 110 below the lobby's corner.
    QCOMPARE(dialog->pos(), QPoint(area.x() + (area.width() - dialog->width()) / 2, area.y() + (area.height() - dialog->height()) / 2));
    dialog->findChild<QPushButton*>(QStringLiteral("detected_button"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, kWait);
    // Nothing else takes these back: the core would keep pointing at the opener, and the hooks
    // would stay installed for the next tests.
    core->lobbyWindow = nullptr;
    UifeaturesHooks::instance() = UifeaturesHooks();
}

// Previously a student in class who did not broadcast and whose own video was off got an empty
// camera preview in the older dialog: the engine passes the own captured frames on only while
// the preview of the own capture is switched on, and the page switched it on outside class only.
void TestDeviceTest::inClassCameraShowsFrames()
{
    // Lives to the end of the test and leaves the class in its destructor, also after a failed
    // check.
    InClass lesson(m_opener.get(), false, QStringLiteral("0123456789abcdef0123456789abcdef"));
    // Makes sure that the own preview is off before the dialog opens; frames seen later are then
    // due to the camera page having switched it on.
    QVERIFY(InClass::seated(kWait));
    CYqAgoraControl* engine = CYqAgoraControl::instance();

    // The device button of the classroom window.
    Uifeatures::instance()->onHandleSysMenu(QStringLiteral("deviceTest"), true);
    auto* dialog = m_opener->findChild<FormDeviceDetect*>();
    QVERIFY(dialog);
    QPointer<FormDeviceDetect> guard(dialog);
    auto* preview = qobject_cast<CImageWidget*>(dialog->cameraPage()->preview());
    QVERIFY(preview);
    QTRY_VERIFY_WITH_TIMEOUT(!preview->keptFrame().isNull(), kWait);
    shot(dialog, QStringLiteral("test-dialog-in-class"));
    // Closing puts the engine back as the class had it.
    dialog->findChild<QPushButton*>(QStringLiteral("detected_button"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, kWait);
    // Looked at after the dialog is deleted, when the page has had its chance to switch the
    // preview off again.
    QVERIFY(!engine->isPreviewSelf());
}

// The shipped settings hold no application id: the lobby's check says so instead of empty lists.
void TestDeviceTest::noApplicationIdSaysSo()
{
    CYqYavCore* core = CYqYavCore::instance();
    const QString settings = core->getLocalSettingsFilePath();
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    // The engine is already running with the id from initTestCase. It has to be stopped before the
    // id is removed, or the dialog would find it ready.
    engine->quit();
    QSettings(settings, QSettings::IniFormat).remove(QStringLiteral("rtc/default_app_id"));
    // Puts back the id, the engine, the lobby window and the hooks, whichever check ends the test.
    // It captures by reference, so the variables it uses are declared before it and outlive it.
    const auto restore = qScopeGuard([&] {
        QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("rtc/default_app_id"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        engine->initAgoraSDK(QString(), false);
        core->lobbyWindow = nullptr;
        UifeaturesHooks::instance() = UifeaturesHooks();
    });
    QVERIFY(!CYqAgoraControl::hasDefaultAppId());
    auto* dialog = openFromLobby();
    QVERIFY(dialog);
    QPointer<FormDeviceDetect> guard(dialog);
    QVERIFY(!engine->isInitialized());
    auto* toast = dialog->findChild<CToastMessage*>(QStringLiteral("device_detect_no_engine"));
    QVERIFY(toast);
    QCOMPARE(toast->findChild<QLabel*>(QStringLiteral("tip_text"))->text(), QStringLiteral("未配置音视频应用ID，无法检测设备"));
    QTRY_VERIFY_WITH_TIMEOUT(toast->isVisible(), kWait);
    // Slid in at the top of the dialog, where the user reads it.
    QTRY_COMPARE_WITH_TIMEOUT(toast->y(), dialog->contentsRect().top() + 10, kWait);
    shot(dialog, QStringLiteral("no-application-id"));
    // Redetect says it again while the id is still missing.
    auto* redetect = dialog->findChild<QPushButton*>(QStringLiteral("redetect_button"));
    // A click on a disabled button does nothing, so the test waits until the button can be
    // pressed.
    QTRY_VERIFY_WITH_TIMEOUT(redetect->isEnabled(), kWait);
    redetect->click();
    // Each attempt adds a toast of its own, and the first still exists, so two are expected.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->findChildren<CToastMessage*>(QStringLiteral("device_detect_no_engine")).size(), 2, kWait);
    dialog->findChild<QPushButton*>(QStringLiteral("detected_button"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, kWait);
}

QTEST_MAIN(TestDeviceTest)
#include "tst_devicetest.moc"
