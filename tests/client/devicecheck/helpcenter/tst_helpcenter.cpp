// The help centre and its pages: the self check's pass rules, thresholds and analytics, probes
// through the fake ping, a restart dropping old reports and a sampler that never reports; the
// common questions (one answer open, votes, "Online" with the silent verdict, AI lessons); the
// problem report (description rules, Submit, confirmation, sending to the classroom window); the
// centre's start page by role, its events, one close from any page and the error mark.
// YQ_DEVICECHECK_SHOTS=<folder> saves a picture of the centre and each page there.
#include "CCommonTextEdit.h"
#include "CCommonTipDialog.h"
#include "CExpandContractWidget.h"
#include "CHelpListItem.h"
#include "CHelpSelfCheck.h"
#include "CIconButton.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "FormCommonQuestion.h"
#include "FormDeviceInfo.h"
#include "FormHelpCenter.h"
#include "FormOnlineHelp.h"
#include "MemoryInfo.h"
#include "PingUtility.h"
#include "RtcStandIn.h"
#include "CYqAgoraControl.h"
#include "Request.h"
#include "Response.h"
#include "TrackerTestAgent.h"
#include "YavClientGlobal.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using Reply = YqTestHttpServer::Reply;

namespace {

// Upper limit in milliseconds for the waiting checks. They return as soon as their condition
// holds, so a large value costs time only when a test fails.
constexpr int kWait = 30000;
const QString kApplyPath = QStringLiteral("/yav-device/workOrder/applyAssist");
const QString kFeedbackPath = QStringLiteral("/yv-lec/lessonHelp/feedback");

void setRole(const QString& role)
{
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
}

// operator[] creates the entry for a key that has none, and insert() leaves other values of the
// key, such as "suggest", as they are.
void setThreshold(const QString& key, const QString& threshold)
{
    CYqYavCore::instance()->workOrderEnvRequireMap[key].insert(QStringLiteral("threshold"), threshold);
}

// One queued tracker event in a form that is easy to compare. The id joins two fields with a
// slash, as in "dts/0090".
struct Event {
    QString id;
    // A QMap keeps its keys sorted, so tests can compare keys() with an alphabetical list whatever
    // the order of sending.
    QMap<QString, QString> params;
};

// Returns the events queued since the last drain and empties the store, so two calls in a row
// split the events into before and after.
QList<Event> takeEvents()
{
    QList<Event> events;
    for (const auto& row : TrackerWire::queued()) {
        events.append({row.event.eid + QLatin1Char('/') + row.event.eventLargeType, row.event.params});
    }
    // Comes after the copy: draining first would leave nothing to return.
    TrackerWire::drainStore();
    return events;
}

QStringList ids(const QList<Event>& events)
{
    QStringList out;
    for (const Event& event : events)
        out << event.id;
    return out;
}

// A file that cannot be opened gives an empty list, so a test can poll the ping log before the
// fake ping has created it. Skipping empty parts drops the piece after the last newline.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The memory sampler reads `text` as the machine's memory figures.
bool useMeminfo(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A partial write counts as a failure too, so the sampler is not pointed at cut-off figures.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    // Closed before the path is handed over, so that the buffered text is in the file when the
    // sampler opens it.
    file.close();
    MemoryInfo::setMeminfoPath(path);
    return true;
}

// Feeds one passing result for every check.
void feedAllPassing(CHelpSelfCheck* check)
{
    // Five results are fed here; the microphone and the system version come from getMicrophone()
    // and getSysVersion(). With no server thresholds the values pass by a wide margin: 20 and 30
    // ms against 350, and 3.20 G of memory against 0.40.
    check->onUpdateCPUInfo(QStringLiteral("12.50"));
    check->onUpdateMemInfo(QStringLiteral("3.20"));
    check->getNetworkDelay(20);
    check->getServiceDelay(30);
    // The first argument says that a newer client exists, which counts as a failed check; false
    // lets the version pass.
    check->onCheckUpdateResult(false, true);
}

} // namespace

// Stands in for the classroom window: the core's pointer and the reply slot of the report.
class ClassroomStandIn : public QWidget
{
    Q_OBJECT
public:
    // Reply codes in the order of arrival. Comparing the whole list with {0} checks both that one
    // reply came and that it succeeded.
    QList<int> codes;
public slots:
    void onSubmitQuestionInfoFinished(const YqYavCore::Request&, const YqYavCore::Response& response)
    {
        codes.append(response.code);
    }
};

class TestHelpCenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void passRules_data();
    void passRules();
    void serverSuggestionShownAsWritten_data();
    void serverSuggestionShownAsWritten();
    void memoryFromTheSamplerInItsUnit();
    void analyticsOnceComplete_data();
    void analyticsOnceComplete();
    void probesPingTheHosts_data();
    void probesPingTheHosts();
    void noMicrophone();
    void restartDropsOldReports();
    void silentSamplerIsBounded();

    void oneAnswerOpen();
    void votesReachTheServer();
    void earlyOnlineVerdict_data();
    void earlyOnlineVerdict();
    void aiLessonHidesOnline();

    void descriptionRules_data();
    void descriptionRules();
    void serverRulesReplaceBuiltIn();
    void submitNeedsFiveCharacters();
    void shortenedDuringTheClickPauseStaysDisabled();
    void sendWithoutConfirmation();
    void confirmation_data();
    void confirmation();

    void startPageByRole_data();
    void startPageByRole();
    void oneCloseFromAnyPage_data();
    void oneCloseFromAnyPage();
    void errorMarkFromVerdict_data();
    void errorMarkFromVerdict();

private:
    void shot(QWidget* widget, const QString& name);

    YqTestHttpServer m_http;
    // Held by pointer so that cleanupTestCase() can destroy the window at a chosen moment, after
    // the core has let go of it.
    std::unique_ptr<ClassroomStandIn> m_classroom;
    // Holds the ping log, the made-up memory figures and the picture for the markup test; the
    // folder is removed with the test object.
    QTemporaryDir m_dir;
};

void TestHelpCenter::initTestCase()
{
    // Later paths are built from this folder, so there is no point in going on without it.
    QVERIFY(m_dir.isValid());
    TrackerWire::startTracker();
    QVERIFY(m_http.start());
    m_http.setDefaultReply(Reply::envelope("0", "ok", "{}"));
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    core->appConfig.networkUrl.check_update_url.clear();
    // analyticsOnceComplete() expects this version in the "cltVersion" row and expects it to be
    // missing from the event's values.
    core->appConfig.version = QStringLiteral("3.2.1");
    core->loginInfo.accessToken = QStringLiteral("help-secret-token");
    new CYqNetworkRequest(this);
    YavClientGlobal::initIconFont();
    const QString fake = qEnvironmentVariable("FAKEPING");
    // Stops the run before any test if the fake program is missing, so that no probe goes out
    // through something else.
    QVERIFY2(QFile::exists(fake), "FAKEPING does not name the fake ping");
    YqPlatform::PingUtility::setProgram(fake);
    // The stand-in engine with one microphone.
    RtcStandIn::reset();
    const QString settings = core->getLocalSettingsFilePath();
    QDir().mkpath(QFileInfo(settings).absolutePath());
    // The QSettings object is a temporary: it is destroyed at the end of the statement and writes
    // the file then, so the id is on disk before the engine is initialised in the next line.
    QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("rtc/default_app_id"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(QString(), false));
    // One recording device makes the microphone check pass by default; noMicrophone() takes it
    // away and puts it back.
    RtcStandIn::setDevices(RtcStandIn::DeviceKind::Recording, {{QStringLiteral("Built-in Mic"), QStringLiteral("mic-1")}});
    m_classroom = std::make_unique<ClassroomStandIn>();
    m_classroom->resize(1100, 700);
    m_classroom->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_classroom.get()));
    // Set once the window exists and is exposed. The confirmation dialog and the reply to a report
    // both go to this window.
    core->classroomWindow = m_classroom.get();
}

void TestHelpCenter::cleanupTestCase()
{
    // The order matters: the core's pointer is cleared first, so that it does not refer to the
    // window destroyed in the next line.
    CYqYavCore::instance()->classroomWindow = nullptr;
    m_classroom.reset();
    m_http.stop();
}

void TestHelpCenter::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    // An empty map means no server thresholds, so the checks use their built-in limits unless a
    // test sets one.
    core->workOrderEnvRequireMap.clear();
    // With no server patterns the problem report uses its built-in description rules.
    core->workOrderPatterns.clear();
    // aiLessonHidesOnline() sets this to 1, which hides "Online", so the other tests need it back
    // at 0.
    core->courseInfo.playType = 0;
    // Ids 11 to 13 differ from the positions 0 to 2, so a vote sent with a list index instead of
    // the question's id is noticed.
    core->indexQuestions = {{11, QStringLiteral("没有声音怎么办"), QStringLiteral("检查扬声器是否静音。"), QString()},
                            {12, QStringLiteral("画面卡顿怎么办"), QStringLiteral("关闭其他程序后重新进入。"), QString()},
                            {13, QStringLiteral("课件打不开"), QStringLiteral("刷新课件或重新进入教室。"), QString()}};
    // The fake ping takes its answer from the host name: d21s0 is shown as 21.25ms and d7s0 as
    // 7.25ms, while d500s900 is the one that answers 900 ms late.
    core->appConfig.helpNetDelayHost = QStringLiteral("d12s0");
    core->appConfig.helpServiceDelayHost = QStringLiteral("d21s0");
    setRole(YqLessonWords::teacher());
    qputenv("FAKEPING_LOG", (m_dir.path() + QStringLiteral("/ping.log")).toUtf8());
    // probesPingTheHosts() sets a mode without replies; left in the environment it would fail the
    // delay checks of later tests.
    qunsetenv("FAKEPING_MODE");
    // The log is what tells which hosts were pinged, so it must not hold lines from an earlier
    // test.
    QFile::remove(m_dir.path() + QStringLiteral("/ping.log"));
    // Undoes the path that useMeminfo() sets, so that later samples do not read the made-up
    // figures.
    MemoryInfo::setMeminfoPath(QString());
    // silentSamplerIsBounded() shortens this limit. Back at ten seconds, a slow but working
    // measurement is not recorded as failed too early.
    CHelpSelfCheck::setResultBoundMs(10000);
    m_classroom->codes.clear();
    m_http.setReply(kApplyPath, Reply::envelope("0", "ok", R"({"ticketId":5,"groupId":"g-5","state":0})"));
    m_http.clearRequests();
    // Comes last, so that events queued by an earlier test are not counted by the next one.
    TrackerWire::drainStore();
}

void TestHelpCenter::cleanup()
{
    // The confirmation is a child of the classroom window and not of the page, so it outlives a
    // test that stops halfway. confirmation() expects exactly one and others expect none.
    qDeleteAll(m_classroom->findChildren<CCommonTipDialog*>());
}

void TestHelpCenter::shot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("YQ_DEVICECHECK_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void TestHelpCenter::passRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("threshold"); // from the server; "-" for none
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("data");

    // The built-in delay limit is 350 ms and the limit itself still passes; 351 fails.
    QTest::newRow("delay at the default") << "netDelay" << "-" << "350" << true << "350ms";
    // A probe without a reply is recorded as 800 ms, which is above the built-in limit and so
    // counts as failed.
    QTest::newRow("missing reply") << "netDelay" << "-" << "800" << false << "800ms";
    // A threshold that is not a number gives way to the default: 349.5 is checked against 350 and
    // passes.
    QTest::newRow("threshold not a number") << "netDelay" << "fast" << "349.5" << true << "349.5ms";
    QTest::newRow("threshold 0 is the default") << "serverDelay" << "0" << "351" << false << "351ms";
    QTest::newRow("server threshold") << "serverDelay" << "100" << "150" << false << "150ms";
    // The processor load has no built-in limit, so even 97 percent passes when the server sends
    // none.
    QTest::newRow("cpu without threshold") << "cpuUtility" << "-" << "97.00" << true << "97.00%";
    // The fraction counts: 37.52 fails against 37 and passes against 38 in the next row. Cutting
    // the value to 37 would turn this one into a pass.
    QTest::newRow("cpu as a number, above") << "cpuUtility" << "37" << "37.52" << false << "37.52%";
    QTest::newRow("cpu as a number, below") << "cpuUtility" << "38" << "37.52" << true << "37.52%";
    // A value that is not a number fails, yet it is still displayed with its unit added.
    QTest::newRow("cpu not a number") << "cpuUtility" << "80" << "n/a" << false << "n/a%";
    // Memory has to be at least the threshold, which is given in hundredths of a G. The default of
    // 40 means 0.40, so 0.40 passes and 0.39 fails.
    QTest::newRow("memory at the default") << "memoryOccupancy" << "-" << "0.40" << true << "0.40G";
    QTest::newRow("memory below the default") << "memoryOccupancy" << "-" << "0.39" << false << "0.39G";
    // A threshold of 200 stands for 2.00 G, so 1.99 is just short.
    QTest::newRow("memory server threshold") << "memoryOccupancy" << "200" << "1.99" << false << "1.99G";
    // Previously 0.57 * 100 came out below 57 and failed a machine with just enough memory.
    QTest::newRow("memory 0.57 against 57") << "memoryOccupancy" << "57" << "0.57" << true << "0.57G";
    // In double arithmetic 0.29 * 100 is 28.999999999999996, so comparing the bare product with 29
    // would fail a value that meets the limit.
    QTest::newRow("memory 0.29 against 29") << "memoryOccupancy" << "29" << "0.29" << true << "0.29G";
    // One hundredth less really is too little: whatever rounding lets 0.57 pass must not let 0.56
    // through.
    QTest::newRow("memory 0.56 against 57") << "memoryOccupancy" << "57" << "0.56" << false << "0.56G";
}

// Feeds one result straight into the check and compares three views of it: the recorded verdict,
// the texts in the page's row and the overall verdict. startDetect() is not called, so no
// measurement of the machine interferes.
void TestHelpCenter::passRules()
{
    QFETCH(QString, key);
    QFETCH(QString, threshold);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, data);
    // "-" leaves the key without a threshold, which differs from the rows where the server sends
    // an unusable one.
    if (threshold != QLatin1String("-"))
        setThreshold(key, threshold);
    // The suggestion is set for passing rows as well, so that the tip check below can show it is
    // left out when the result is good.
    CYqYavCore::instance()->workOrderEnvRequireMap[key].insert(QStringLiteral("suggest"), QStringLiteral("server says"));
    FormDeviceInfo page(nullptr);
    CHelpSelfCheck* check = page.selfCheck();
    if (key == QLatin1String("cpuUtility"))
        check->onUpdateCPUInfo(value);
    else if (key == QLatin1String("memoryOccupancy"))
        check->onUpdateMemInfo(value);
    else if (key == QLatin1String("netDelay"))
        check->getNetworkDelay(value.toDouble());
    else
        check->getServiceDelay(value.toDouble());
    // The default is the opposite of the expected verdict, so a result that was not recorded fails
    // the test in either case.
    QCOMPARE(check->passes().value(key, !ok), ok);
    CHelpListItem* row = page.row(key);
    QCOMPARE(row->helpData(), data);
    QCOMPARE(row->helpEvaluate(), ok ? QStringLiteral("Good") : QStringLiteral("Bad"));
    QCOMPARE(row->isGood(), ok);
    QVERIFY(!row->isLoading());
    // Compares two truth values: the server's suggestion has to be the tip exactly when the check
    // failed.
    QCOMPARE(row->helpTip() == QLatin1String("server says"), !ok);
    // One result is recorded here, so checks without a result do not count against the device.
    QCOMPARE(check->isDeviceNormal(), ok);
}

// Three suggestions with markup: a picture from a file, bold text and a link. They have to reach
// the screen letter by letter.
void TestHelpCenter::serverSuggestionShownAsWritten_data()
{
    QTest::addColumn<QString>("suggest");
    QTest::newRow("a local picture") << QStringLiteral("<img src=\"%1\">Close the other programs")
                                            .arg(m_dir.filePath(QStringLiteral("face.png")));
    QTest::newRow("bold") << QStringLiteral("<b>Close</b> the other programs");
    QTest::newRow("a link") << QStringLiteral("<a href=\"file:///etc/passwd\">help</a>");
}

void TestHelpCenter::serverSuggestionShownAsWritten()
{
    // The server's thresholds and suggestions, as the classroom window loads them.
    QFETCH(QString, suggest);
    // The picture named in the first row really exists, so a label that interpreted the markup
    // would have something to load.
    QImage face(48, 48, QImage::Format_RGB32);
    face.fill(Qt::red);
    QVERIFY(face.save(m_dir.filePath(QStringLiteral("face.png"))));
    // The threshold of 100 makes the 150 ms fed below a failure, and only a failed row shows the
    // suggestion.
    const QJsonObject require{{QStringLiteral("netDelay"),
                               QJsonObject{{QStringLiteral("threshold"), QStringLiteral("100")},
                                           {QStringLiteral("suggest"), suggest}}}};
    m_http.setReply(QStringLiteral("/yav-device/workOrder/graySwitch"),
                    Reply::envelope("0", "ok", QJsonDocument(require).toJson(QJsonDocument::Compact)));
    CYqNetworkRequest::instance()->getWorkOrderEnvRequire();
    CYqYavCore* core = CYqYavCore::instance();
    // Waits for the stored value, not for the request, so the page is not tested before the core
    // holds the new requirements.
    QTRY_COMPARE_WITH_TIMEOUT(core->workOrderEnvRequireMap.value(QStringLiteral("netDelay")).value(QStringLiteral("suggest")),
                              suggest, kWait);
    FormDeviceInfo page(nullptr);
    page.resize(700, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.selfCheck()->getNetworkDelay(150);
    CHelpListItem* row = page.row(QStringLiteral("netDelay"));
    QCOMPARE(row->helpTip(), suggest);
    // Shown as written: plain text, with no document laid out for it once painted.
    for (const char* name : {"tip_label", "name_label", "data_label", "evaluate_label"}) {
        QLabel* label = row->findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        QVERIFY2(label->textFormat() == Qt::PlainText, name);
        // Painting comes before the search: a label may build its text document only when it is
        // drawn, and looking earlier would find none either way.
        label->grab();
        QVERIFY2(label->findChildren<QTextDocument*>().isEmpty(), name);
    }
    // The page's texts in fonts this machine has; the help centre's named "Microsoft YaHei".
    QVERIFY2(YqPaintedTexts::inMissingFamilies(&page).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(&page).join(", ")));
    // The picture is saved for one row only; the file name is fixed, so the other rows would
    // overwrite it.
    if (QTest::currentDataTag() == QLatin1String("a local picture")) {
        QCoreApplication::sendPostedEvents(); // the row's layout follows its new texts
        shot(&page, QStringLiteral("help-self-check-markup"));
    }
}

// Free memory is the total less the active, inactive and unevictable parts: 1597688 - 900000 -
// 100000 - 0 = 597688 kB. Divided by 1048576 that is 0.5699997, shown as 0.57, and it passes
// against 57 because the two-digit figure is what is compared.
void TestHelpCenter::memoryFromTheSamplerInItsUnit()
{
    // 597688 kB free: the sampler reports "0.57" (GiB), the server asks for 57 hundredths.
    QVERIFY(useMeminfo(m_dir.path() + QStringLiteral("/meminfo-057"),
                       "MemTotal: 1597688 kB\nActive: 900000 kB\nInactive: 100000 kB\nUnevictable: 0 kB\n"));
    setThreshold(QStringLiteral("memoryOccupancy"), QStringLiteral("57"));
    FormDeviceInfo page(nullptr);
    page.startDetect();
    // passes() gains a key when its result is recorded, so waiting for the key is enough; the
    // other checks started here do not matter to this test.
    QTRY_VERIFY_WITH_TIMEOUT(page.selfCheck()->passes().contains(QStringLiteral("memoryOccupancy")), kWait);
    QCOMPARE(page.row("memoryOccupancy")->helpData(), QStringLiteral("0.57G"));
    QCOMPARE(page.selfCheck()->passes().value(QStringLiteral("memoryOccupancy")), true);
    QCOMPARE(page.row("memoryOccupancy")->helpEvaluate(), QStringLiteral("Good"));
}

// The second row differs in the client version alone: one failed check out of seven turns the
// whole event into a failure.
void TestHelpCenter::analyticsOnceComplete_data()
{
    QTest::addColumn<bool>("newerClient");
    QTest::addColumn<QString>("event");
    QTest::newRow("all pass") << false << "tdtestpass/0090";
    QTest::newRow("a newer client") << true << "tdtestfailure/0090";
}

void TestHelpCenter::analyticsOnceComplete()
{
    QFETCH(bool, newerClient);
    QFETCH(QString, event);
    FormDeviceInfo page(nullptr);
    CHelpSelfCheck* check = page.selfCheck();
    check->onUpdateCPUInfo(QStringLiteral("12.50"));
    check->onUpdateMemInfo(QStringLiteral("3.20"));
    check->getNetworkDelay(20);
    check->getServiceDelay(30);
    check->onCheckUpdateResult(newerClient, !newerClient);
    // Five of the seven results are in at this point, so "Online" has to stay disabled and no
    // event may have gone out yet.
    QVERIFY(!page.onlineButton()->isEnabled());
    QVERIFY(takeEvents().isEmpty());
    // Microphone and system version are read at once; here they come last.
    check->getMicrophone();
    check->getSysVersion();
    // The five results fed above and the two read here make seven, which is what completes the
    // check.
    QCOMPARE(check->passes().size(), 7);
    QVERIFY(page.onlineButton()->isEnabled());
    QCOMPARE(page.onlineButton()->cursor().shape(), Qt::PointingHandCursor);
    const QList<Event> events = takeEvents();
    // One event for the whole check, not one for each result.
    QCOMPARE(ids(events), QStringList{event});
    const QMap<QString, QString> params = events.first().params;
    // Six values for seven results: the client version is not sent, which the check for its text
    // below confirms from the other side.
    QCOMPARE(params.keys(), (QStringList{"cpu", "mem", "mic", "net", "os", "service"}));
    QCOMPARE(params.value("cpu"), QStringLiteral("12.50%"));
    QCOMPARE(params.value("net"), QStringLiteral("20ms"));
    QVERIFY(!params.values().contains(QStringLiteral("3.2.1")));
    QCOMPARE(page.row("cltVersion")->helpData(), QStringLiteral("3.2.1"));
    // A further result is recorded and reported again.
    check->getNetworkDelay(900);
    // The overall verdict is worked out again for the late result: 900 ms is over the limit, so
    // even the row that first reported a pass now reports a failure.
    QCOMPARE(ids(takeEvents()), QStringList{"tdtestfailure/0090"});
}

void TestHelpCenter::probesPingTheHosts_data()
{
    QTest::addColumn<QString>("host");
    // The hosts expected in the fake ping's log, with one line for each ping that was started.
    QTest::addColumn<QStringList>("pinged");
    // The room service is the API's host; neither answers.
    QTest::newRow("no reply") << "127.0.0.1" << QStringList{"127.0.0.1", "127.0.0.1"};
    // A setting that is not a host name or address is never handed to ping.
    QTest::newRow("not a host") << "-c 9 127.0.0.1;true" << QStringList{"127.0.0.1"};
}

void TestHelpCenter::probesPingTheHosts()
{
    QFETCH(QString, host);
    QFETCH(QStringList, pinged);
    CYqYavCore::instance()->appConfig.helpNetDelayHost = host;
    // With no service host set, the probe falls back to the host of the API address, which is the
    // test server on 127.0.0.1.
    CYqYavCore::instance()->appConfig.helpServiceDelayHost.clear();
    qputenv("FAKEPING_MODE", "noreply");
    FormDeviceInfo page(nullptr);
    page.startDetect();
    // Both results are needed before the log is read; after the first one the other ping might
    // still be missing from it.
    QTRY_VERIFY_WITH_TIMEOUT(page.selfCheck()->passes().contains("netDelay")
                                 && page.selfCheck()->passes().contains("serverDelay"), kWait);
    // In the first row the two entries are equal, so it does not matter which probe started first.
    QCOMPARE(fileLines(m_dir.path() + QStringLiteral("/ping.log")), pinged);
    for (const char* key : {"netDelay", "serverDelay"}) {
        QCOMPARE(page.selfCheck()->passes().value(key), false);
        // A host that is refused ends with the same 800 ms and the same failure as one that does
        // not reply.
        QCOMPARE(page.row(key)->helpData(), QStringLiteral("800ms"));
    }
    page.stopDetect();
}

void TestHelpCenter::noMicrophone()
{
    RtcStandIn::setDevices(RtcStandIn::DeviceKind::Recording, {});
    FormDeviceInfo page(nullptr);
    page.selfCheck()->getMicrophone();
    // Put back straight after the read and before the checks: a failing check leaves the function
    // at once, and later tests would then run without a microphone.
    RtcStandIn::setDevices(RtcStandIn::DeviceKind::Recording, {{QStringLiteral("Built-in Mic"), QStringLiteral("mic-1")}});
    CHelpListItem* row = page.row("MICRO");
    // The default of true makes a missing result fail the test, as if the check had passed.
    QCOMPARE(page.selfCheck()->passes().value("MICRO", true), false);
    // There is no figure to show for a microphone, so the verdict stands in the data column and
    // the evaluation stays empty.
    QCOMPARE(row->helpData(), QStringLiteral("Bad"));
    QCOMPARE(row->helpEvaluate(), QString());
    QVERIFY(!row->isGood());
    QCOMPARE(row->helpTip(), QStringLiteral("your microphone connection is not good. Please try again."));
}

void TestHelpCenter::restartDropsOldReports()
{
    // The first run's public site answers 900 ms late; the check restarts while it waits.
    CYqYavCore::instance()->appConfig.helpNetDelayHost = QStringLiteral("d500s900");
    FormDeviceInfo page(nullptr);
    page.show();
    // The spy covers both runs, so a late report from the first one would appear in the list
    // checked below.
    QSignalSpy results(page.selfCheck(), &CHelpSelfCheck::sigResult);
    page.startDetect();
    const QString log = m_dir.path() + QStringLiteral("/ping.log");
    // The host in the log proves that the first ping has started, so the restart really happens
    // while its answer is outstanding.
    QTRY_VERIFY_WITH_TIMEOUT(fileLines(log).contains(QStringLiteral("d500s900")), kWait);
    // The second run gets another host, which makes the two runs' results easy to tell apart.
    CYqYavCore::instance()->appConfig.helpNetDelayHost = QStringLiteral("d7s0");
    page.startDetect();
    QTRY_VERIFY_WITH_TIMEOUT(page.selfCheck()->isComplete(), kWait);
    shot(&page, QStringLiteral("device-info"));
    QStringList netReports;
    // Argument 0 of the signal is the check's key and argument 2 is the text shown for it.
    for (const QList<QVariant>& result : qAsConst(results))
        if (result.at(0).toString() == QLatin1String("netDelay"))
            netReports << result.at(2).toString();
    // Exactly one delay was reported, and it belongs to the second run; a value from d500s900
    // would add another entry.
    QCOMPARE(netReports, QStringList{"7.25ms"});
    QCOMPARE(page.row("netDelay")->helpData(), QStringLiteral("7.25ms"));
    QCOMPARE(page.row("serverDelay")->helpData(), QStringLiteral("21.25ms"));
    QVERIFY(page.selfCheck()->passes().value("netDelay"));
}

void TestHelpCenter::silentSamplerIsBounded()
{
    // Used memory at the physical size: the sampler never reports.
    QVERIFY(useMeminfo(m_dir.path() + QStringLiteral("/meminfo"),
                       "MemTotal: 1000 kB\nActive: 600 kB\nInactive: 400 kB\nUnevictable: 0 kB\n"));
    // Shortens the ten seconds that init() sets, so the test does not have to sit through them.
    // init() restores the limit for the next test.
    CHelpSelfCheck::setResultBoundMs(2500);
    FormDeviceInfo page(nullptr);
    page.startDetect();
    // "Online" is enabled once all seven results are recorded, so the silent sampler must not hold
    // it back for good.
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineButton()->isEnabled(), kWait);
    QCOMPARE(page.selfCheck()->passes().size(), 7);
    // When the time limit runs out, the missing result is recorded as failed.
    QCOMPARE(page.selfCheck()->passes().value("memoryOccupancy", true), false);
    QCOMPARE(page.row("memoryOccupancy")->helpData(), QStringLiteral("Bad"));
    QVERIFY(!page.row("memoryOccupancy")->isLoading());
    // A measurement slower than the bound under load reports again later, and so does the event.
    const QStringList events = ids(takeEvents());
    QVERIFY(!events.isEmpty());
    // The number of events depends on the machine's speed, so the test asks that all of them are
    // failures and leaves their count open.
    QCOMPARE(events.count(QStringLiteral("tdtestfailure/0090")), events.size());
}

void TestHelpCenter::oneAnswerOpen()
{
    FormCommonQuestion page(nullptr);
    const QList<CExpandContractWidget*> items = page.items();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(1)->titleText().contains(QStringLiteral("画面卡顿")), true);
    // Lists the positions of the open answers at the moment of the call, so one comparison shows
    // both what opened and what closed.
    auto expanded = [&items] {
        QList<int> open;
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->isExpand())
                open << i;
        return open;
    };
    // The item's signal is emitted directly in place of a user's click; the page's reaction to it
    // is what is tested.
    emit items.at(0)->sigExpandContract(true);
    QCOMPARE(expanded(), QList<int>{0});
    emit items.at(2)->sigExpandContract(true);
    // Opening the third answer has to close the first one, which was open until now.
    QCOMPARE(expanded(), QList<int>{2});
    emit items.at(2)->sigExpandContract(false);
    QCOMPARE(expanded(), QList<int>{});

    // The page must also cope with no questions at all. init() fills the list again for the next
    // test.
    CYqYavCore::instance()->indexQuestions.clear();
    FormCommonQuestion empty(nullptr);
    QVERIFY(empty.items().isEmpty());
}

void TestHelpCenter::votesReachTheServer()
{
    FormCommonQuestion page(nullptr);
    // The second item belongs to question id 12, which is the id the request has to carry.
    CExpandContractWidget* item = page.items().at(1);
    // Opened first, so that the vote button being clicked belongs to an unfolded answer.
    item->expandContractWidget(true);
    QTest::mouseClick(item->uselessButton(), Qt::LeftButton);
    QVERIFY(m_http.waitForRequests(1, kWait));
    const QList<YqTestHttpServer::RecordedRequest> votes = m_http.requests(kFeedbackPath);
    QCOMPARE(votes.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(votes.first().body).object();
    QCOMPARE(body.value("questionId").toInt(), 12);
    // The default of true makes a missing field fail the test; only a false that was really sent
    // passes.
    QCOMPARE(body.value("resolved").toBool(true), false);
}

void TestHelpCenter::earlyOnlineVerdict_data()
{
    QTest::addColumn<double>("delay"); // a recorded result; 0 for none
    QTest::addColumn<bool>("deviceOk");
    QTest::newRow("nothing recorded") << 0.0 << true;
    QTest::newRow("a passed result") << 100.0 << true;
    // 800 ms is over the built-in limit, so this recorded result makes the device count as failed.
    QTest::newRow("a failed result") << 800.0 << false;
}

void TestHelpCenter::earlyOnlineVerdict()
{
    QFETCH(double, delay);
    QFETCH(bool, deviceOk);
    setRole(YqLessonWords::student());
    FormCommonQuestion page(nullptr);
    // A delay of 0 stands for no result at all, which is different from a measured value of zero.
    if (delay > 0)
        page.selfCheck()->getServiceDelay(delay);
    QSignalSpy online(&page, &FormCommonQuestion::sigGotoOnlineHelp);
    QTest::mouseClick(page.onlineButton(), Qt::LeftButton);
    QCOMPARE(online.size(), 1);
    // The verdict is given before the check is complete and goes by what is recorded so far:
    // nothing recorded counts as good, one failure is enough for bad.
    QCOMPARE(online.first().first().toBool(), deviceOk);
    // Not complete yet: the mark stays as it is.
    QVERIFY(page.deviceErrorLabel()->isHidden());
}

void TestHelpCenter::aiLessonHidesOnline()
{
    CYqYavCore::instance()->courseInfo.playType = 1;
    FormCommonQuestion page(nullptr);
    page.show();
    QVERIFY(page.onlineButton()->isHidden());
    QVERIFY(page.findChild<QLabel*>("separator_label")->isHidden());
    // isVisible() needs the page itself to be shown, hence the show() above; isHidden() would not.
    QVERIFY(page.deviceInfoButton()->isVisible());
}

void TestHelpCenter::descriptionRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Chinese") << QStringLiteral("老师的声音听不到") << false;
    QTest::newRow("Latin only") << QStringLiteral("no sound at all") << true;
    // Two Chinese characters against two Latin ones. Only two non-Chinese characters stand in a
    // row, so it is the share of Chinese that gets this text refused.
    QTest::newRow("half Chinese") << QStringLiteral("声音ab") << true;
    QTest::newRow("empty") << QString() << true;
    // One space is enough, although the rest of the text is Chinese.
    QTest::newRow("a space") << QStringLiteral("老师 声音听不到") << true;
    QTest::newRow("three non-Chinese in a row") << QStringLiteral("老师的声音abc听不到了吗") << true;
    // The counterpart of the row above: two non-Chinese characters in a row among enough Chinese
    // ones are accepted.
    QTest::newRow("two non-Chinese") << QStringLiteral("老师的声音ab听不到了") << false;
    // The run is as short as in the accepted row above, so the refusal comes from a rule other
    // than the one on length.
    QTest::newRow("upper case") << QStringLiteral("老师的声音SB听不到了") << true;
    QTest::newRow("a listed word") << QStringLiteral("老师的声音很骚听不到") << true;
}

void TestHelpCenter::descriptionRules()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    FormOnlineHelp page(nullptr);
    QCOMPARE(page.rules(), FormOnlineHelp::builtInRules());
    // brokenRule() returns the message of the rule that was broken, or an empty string when the
    // text is accepted.
    QCOMPARE(page.brokenRule(text), refused ? QStringLiteral("请正确描述您的问题") : QString());
    if (!refused)
        return;
    // Submitting shows the message on the page and sends nothing.
    page.show();
    page.edit()->setPlainText(text);
    // Called directly and not through the button, because the button is disabled for the rows with
    // fewer than five characters.
    page.submitQuestionInfo();
    const QList<CToastLabel*> toasts = page.findChildren<CToastLabel*>();
    QVERIFY(!toasts.isEmpty());
    QCOMPARE(toasts.last()->text(), QStringLiteral("请正确描述您的问题"));
    // A refused text stays in the field so that the user can correct it.
    QCOMPARE(page.edit()->toPlainText(), text);
    QVERIFY(m_classroom->findChildren<CCommonTipDialog*>().isEmpty());
}

void TestHelpCenter::serverRulesReplaceBuiltIn()
{
    // Three entries give two rules: one has a pattern that does not compile and one has no
    // message. Text containing 声音 is accepted further down, so an entry without a message refuses
    // nothing.
    CYqYavCore::instance()->workOrderPatterns = {{QStringLiteral("(["), QStringLiteral("broken pattern")},
                                                 {QStringLiteral("卡"), QStringLiteral("请不要说卡")},
                                                 {QStringLiteral("声音"), QString()}};
    FormOnlineHelp page(nullptr);
    QCOMPARE(page.rules().size(), 2);
    QCOMPARE(page.brokenRule(QStringLiteral("画面很卡怎么办")), QStringLiteral("请不要说卡"));
    // The built-in rules no longer apply; the invalid pattern never matches.
    QCOMPARE(page.brokenRule(QStringLiteral("老师 声音听不到")), QString());
}

// The limit is inclusive: four characters keep Submit disabled, five enable it, and cutting the
// text to three disables it again. It is checked on every change of the text, not once.
void TestHelpCenter::submitNeedsFiveCharacters()
{
    FormOnlineHelp page(nullptr);
    QVERIFY(!page.submitButton()->isEnabled());
    page.edit()->setPlainText(QStringLiteral("听不到声"));
    QVERIFY(!page.submitButton()->isEnabled());
    page.edit()->setPlainText(QStringLiteral("听不到声音"));
    QVERIFY(page.submitButton()->isEnabled());
    page.edit()->setPlainText(QStringLiteral("听不到"));
    QVERIFY(!page.submitButton()->isEnabled());
}

// Previously the click limiter enabled Submit again after its pause even when the text had been
// cut below five characters meanwhile, so a four-character report could be sent.
void TestHelpCenter::shortenedDuringTheClickPauseStaysDisabled()
{
    FormOnlineHelp page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.edit()->setPlainText(QStringLiteral("abcde")); // refused by the character rule: nothing sent
    QVERIFY(page.submitButton()->isEnabled());
    QTest::mouseClick(page.submitButton(), Qt::LeftButton);
    // The click starts a pause during which Submit is disabled, whatever the text says.
    QVERIFY(!page.submitButton()->isEnabled());
    // Four characters, one too few, entered while the pause is still running.
    page.edit()->setPlainText(QStringLiteral("听不到声"));
    // Long enough for the pause to be over, so the next check sees the state that its end leaves
    // behind.
    QTest::qWait(1300);
    QVERIFY(!page.submitButton()->isEnabled());
    // Shows that the pause leaves no lasting effect: with five characters the text rule enables
    // Submit again.
    page.edit()->setPlainText(QStringLiteral("听不到声音"));
    QVERIFY(page.submitButton()->isEnabled());
    // Cut while no pause runs: disabled as before.
    page.edit()->setPlainText(QStringLiteral("听不到"));
    QVERIFY(!page.submitButton()->isEnabled());
}

void TestHelpCenter::sendWithoutConfirmation()
{
    FormOnlineHelp page(nullptr);
    page.show();
    shot(&page, QStringLiteral("online-help"));
    // A device that failed its check is reason enough for a report, so Submit sends it without
    // asking first. confirmation() leaves the flag alone and gets the dialog.
    page.setDeviceOk(false);
    // The id of the chosen problem type is sent as "question", which the body check below expects
    // to be 3.
    QTest::mouseClick(page.typeGroup()->button(3), Qt::LeftButton);
    page.edit()->setPlainText(QStringLiteral("老师的声音听不到"));
    QSignalSpy closed(&page, &FormOnlineHelp::sigClose);
    QTest::mouseClick(page.submitButton(), Qt::LeftButton);
    // The page closes within the click, without waiting for the server.
    QCOMPARE(closed.size(), 1);
    QVERIFY(m_classroom->findChildren<CCommonTipDialog*>().isEmpty());
    // The reply goes to the classroom window, so it arrives even though the page that sent the
    // report has already closed.
    QTRY_COMPARE_WITH_TIMEOUT(m_classroom->codes, QList<int>{0}, kWait);
    const QList<YqTestHttpServer::RecordedRequest> sent = m_http.requests(kApplyPath);
    QCOMPARE(sent.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
    QCOMPARE(body.value("question").toInt(), 3);
    QCOMPARE(body.value("questionDesc").toString(), QStringLiteral("老师的声音听不到"));
    // Sending queues one tracker event. The list is compared as a whole, so any further event
    // would fail the test.
    QCOMPARE(ids(takeEvents()), QStringList{"rcodc/0090"});
}

void TestHelpCenter::confirmation_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

// The device counts as good here, so the page asks before it sends. Both answers close the page
// once; they differ in whether a report goes out.
void TestHelpCenter::confirmation()
{
    QFETCH(bool, confirm);
    FormOnlineHelp page(nullptr);
    page.edit()->setPlainText(QStringLiteral("老师的声音听不到"));
    QSignalSpy closed(&page, &FormOnlineHelp::sigClose);
    page.submitQuestionInfo();
    // Looked up on the classroom window, which is the dialog's ancestor, and not on the page.
    const QList<CCommonTipDialog*> dialogs = m_classroom->findChildren<CCommonTipDialog*>();
    QCOMPARE(dialogs.size(), 1);
    QPointer<CCommonTipDialog> dialog = dialogs.first();
    QVERIFY(dialog->isVisible());
    shot(dialog, QStringLiteral("online-help-confirm"));
    // While the question is open the page has to stay, so no close may have been signalled yet.
    QVERIFY(closed.isEmpty());
    QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(closed.size(), 1);
    // The dialog deletes itself after the answer, and the QPointer turning null shows it.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, kWait);
    if (confirm) {
        QTRY_COMPARE_WITH_TIMEOUT(m_classroom->codes, QList<int>{0}, kWait);
    } else {
        // A request sent by mistake would need a moment to reach the server; checking at once
        // could miss it.
        QTest::qWait(200);
        QVERIFY(m_http.requests(kApplyPath).isEmpty());
    }
}

// A student starts with the common questions and queues two events, in this order; teacher and
// tutor start with the device check and queue one.
void TestHelpCenter::startPageByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("student") << YqLessonWords::student() << QStringList{"rhct/0090", "rcpb/0090"};
    QTest::newRow("teacher") << YqLessonWords::teacher() << QStringList{"dts/0090"};
    QTest::newRow("tutor") << YqLessonWords::tutor() << QStringList{"dts/0090"};
}

void TestHelpCenter::startPageByRole()
{
    QFETCH(QString, role);
    QFETCH(QStringList, events);
    setRole(role);
    const bool student = role == YqLessonWords::student();
    // Created on the heap because the test deletes it by hand further down, to see what happens to
    // the mask.
    auto* centre = new FormHelpCenter(m_classroom.get());
    // The centre's parent is a mask of its own, not the classroom window passed in. It has to go
    // when the centre goes, or it would go on covering the classroom.
    QPointer<QWidget> mask = centre->parentWidget();
    centre->show();
    QVERIFY(QTest::qWaitForWindowExposed(centre));
    QCOMPARE(centre->size(), QSize(650, 502));
    QCOMPARE(ids(takeEvents()), events);
    // The cast gives both branches a common type; the conditional operator cannot combine pointers
    // to two different page classes.
    QWidget* first = student ? static_cast<QWidget*>(centre->commonQuestionPage()) : centre->deviceInfoPage();
    QCOMPARE(centre->currentPage(), first);
    // A student reaches the other pages from the common questions, so those pages offer a way
    // back. For the other roles the back buttons are hidden.
    QCOMPARE(!centre->deviceInfoPage()->backButton()->isHidden(), student);
    QCOMPARE(!centre->onlineHelpPage()->backButton()->isHidden(), student);
    // For a student the device page has no "Online" button at all and onlineButton() returns null,
    // so code for that role must not use it unchecked.
    QCOMPARE(centre->deviceInfoPage()->onlineButton() != nullptr, !student);
    QVERIFY(centre->commonQuestionPage()->deviceErrorLabel()->isHidden());
    // The started page's check runs to its seven results.
    CHelpSelfCheck* check = student ? centre->commonQuestionPage()->selfCheck() : centre->deviceInfoPage()->selfCheck();
    QTRY_VERIFY_WITH_TIMEOUT(check->isComplete(), kWait);
    shot(centre, student ? QStringLiteral("help-centre-student") : QStringLiteral("help-centre-") + role.toLower());
    // The mask may be deleted a little later through the event loop, so the next line waits for it
    // and does not check at once.
    delete centre;
    QTRY_VERIFY_WITH_TIMEOUT(!mask, kWait);
}

void TestHelpCenter::oneCloseFromAnyPage_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("device info") << 0;
    QTest::newRow("common questions") << 1;
    QTest::newRow("online help") << 2;
}

void TestHelpCenter::oneCloseFromAnyPage()
{
    QFETCH(int, page);
    // The student's start page has buttons to both other pages, so a single click is enough to
    // reach each of them.
    setRole(YqLessonWords::student());
    FormHelpCenter centre(m_classroom.get());
    centre.show();
    if (page == 0)
        QTest::mouseClick(centre.commonQuestionPage()->deviceInfoButton(), Qt::LeftButton);
    else if (page == 2)
        QTest::mouseClick(centre.commonQuestionPage()->onlineButton(), Qt::LeftButton);
    QWidget* current = centre.currentPage();
    // Makes sure the click really changed the page; otherwise the close button of the wrong page
    // would be tested.
    QCOMPARE(current, page == 0 ? static_cast<QWidget*>(centre.deviceInfoPage())
                      : page == 1 ? static_cast<QWidget*>(centre.commonQuestionPage())
                                  : centre.onlineHelpPage());
    if (page == 2)
        shot(&centre, QStringLiteral("help-centre-online-help"));
    QSignalSpy closed(&centre, &FormHelpCenter::sigClose);
    // Searched within the current page, since the name "close_button" is used on all three pages.
    QTest::mouseClick(current->findChild<QPushButton*>("close_button"), Qt::LeftButton);
    // One click gives one sigClose from the centre, whichever page passed it on.
    QCOMPARE(closed.size(), 1);
}

void TestHelpCenter::errorMarkFromVerdict_data()
{
    QTest::addColumn<bool>("failing");
    QTest::newRow("a check failed") << true;
    QTest::newRow("a clean check") << false;
}

void TestHelpCenter::errorMarkFromVerdict()
{
    QFETCH(bool, failing);
    setRole(YqLessonWords::student());
    FormHelpCenter centre(m_classroom.get());
    centre.show();
    // Drops the events of the start page, so that the next list holds just the one for opening the
    // device page.
    TrackerWire::drainStore();
    QTest::mouseClick(centre.commonQuestionPage()->deviceInfoButton(), Qt::LeftButton);
    QCOMPARE(centre.currentPage(), centre.deviceInfoPage());
    QCOMPARE(ids(takeEvents()), QStringList{"dts/0090"});
    CHelpSelfCheck* check = centre.deviceInfoPage()->selfCheck();
    // The page's own measurements may still report; the verdict counts what is recorded.
    QTRY_VERIFY_WITH_TIMEOUT(check->isComplete(), kWait);
    // Replaces the measured values with passing ones, so the verdict does not depend on the load
    // or the network of the machine running the test.
    feedAllPassing(check);
    // Comes after the passing values, since the last result recorded for a check is the one that
    // counts.
    if (failing)
        check->getNetworkDelay(800);
    // Also empties the queue: the results fed above queue events, and the check after the return
    // expects only the one for the common questions.
    QVERIFY(takeEvents().size() >= 1);
    QTest::mouseClick(centre.deviceInfoPage()->backButton(), Qt::LeftButton);
    // Going back carries the device page's verdict to the common questions, where it sets the
    // error mark.
    QCOMPARE(centre.currentPage(), centre.commonQuestionPage());
    QCOMPARE(ids(takeEvents()), QStringList{"rcpb/0090"});
    // isVisibleTo() asks whether the label would be seen if the centre were shown, so the answer
    // does not depend on the state of the centre's own window.
    QCOMPARE(centre.commonQuestionPage()->deviceErrorLabel()->isVisibleTo(&centre), failing);
    if (failing)
        shot(&centre, QStringLiteral("help-centre-error-mark"));
}

// Supplies main() and the application object. The moc output follows because both classes with
// Q_OBJECT are declared in this source file.
QTEST_MAIN(TestHelpCenter)
#include "tst_helpcenter.moc"
