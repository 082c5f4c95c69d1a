// The in-class settings panel: switches by role and from the core's flags, the praise switch
// (flipped at once, only logged when the server is unreachable), the two chat-ban switches
// (flipped on the server's word, toasted unless answering; failures toasted with the message;
// presses while the answer is out send nothing),
// replies of the wrong shape, and the log line without the request's query.
#include "CSettingWidget.h"
#include "CSwitchButton.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "TrackerTestAgent.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Runs a real CSettingWidget against a local HTTP server with scripted replies. A press sends a
// request, and the outcome is read back from the flags in the core's appConfig, the button state,
// the toasts under a shared classroom window, the captured log and the tracker events. All of
// these outlive a single test, so init() resets them before each data row and cleanup() removes
// leftover toasts. A test that needs other flags or another reply sets them after init() and
// before the press they concern; flags go in before open(), because the panel takes its starting
// state from them.
constexpr int kWait = 30000;
const char kSetPath[] = "/yv-lec/teacherProperties/setCommonTeacherProperties";

// Guards g_log, since Qt calls the message handler on whichever thread logs.
QMutex g_logLock;
QStringList g_log;
QtMessageHandler g_previous = nullptr;

// Stores the message, then passes it to the handler that was installed before. The inner block
// ends the lock first, so the earlier handler runs without g_logLock held.
void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker locker(&g_logLock);
        g_log << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}

// Returns the first stored line containing the part, or an empty string when there is none, which
// lets tests poll it with isEmpty(). Because init() empties the log, a match belongs to the
// current row.
QString logLineWith(const QString& part)
{
    QMutexLocker locker(&g_logLock);
    for (const QString& line : qAsConst(g_log))
        if (line.contains(part))
            return line;
    return QString();
}

// Presses a switch as a user does.
void press(CSwitchButton* button)
{
    // The click is delivered to the widget synchronously, so a test can check right after press()
    // what changed without any reply from the server.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() / 2, button->height() / 2));
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void switchesByRole_data();
    void switchesByRole();
    void switchesDrawnWhole_data();
    void switchesDrawnWhole();
    void praiseWhileServerIsDown();
    void chatBanConfirmed_data();
    void chatBanConfirmed();
    void chatBanRefused_data();
    void chatBanRefused();
    void chatBanWaitsForItsAnswer_data();
    void chatBanWaitsForItsAnswer();
    void noToastWhileAnswering();
    void repliesOfTheWrongShape_data();
    void repliesOfTheWrongShape();

private:
    std::unique_ptr<CSettingWidget> open();
    QStringList toasts() const;
    QJsonObject lastBody() const;

    // One server for the whole run. Its recorded requests are cleared in init(), so the counts
    // given to waitForRequests() start from zero in each row.
    YqTestHttpServer m_http;
    QTranslator m_chinese;
    // Parent of the panels and the place where toasts are looked up. The core holds only a raw
    // pointer to it, so that pointer has to be cleared before the window is destroyed.
    std::unique_ptr<QWidget> m_classroom;
};

void TestSettings::initTestCase()
{
    // The expected texts in the tests are the Chinese ones from this file, so it must be loaded
    // and installed before a panel is opened.
    QVERIFY(m_chinese.load(QStringLiteral(":/res/language/zh.qm")));
    QCoreApplication::installTranslator(&m_chinese);
    TrackerWire::startTracker();
    QVERIFY(m_http.start());
    // Answers paths that have no reply of their own, so that only the settings path needs
    // scripting.
    m_http.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "ok", "{}"));
    CYqYavCore* core = CYqYavCore::instance();
    // A recognisable value, which the log checks search for to prove that the token does not
    // appear in the line.
    core->loginInfo.accessToken = QStringLiteral("secret-token");
    new CYqNetworkRequest(this);
    m_classroom = std::make_unique<QWidget>();
    m_classroom->resize(1280, 720);
    m_classroom->show();
    core->classroomWindow = m_classroom.get();
    g_previous = qInstallMessageHandler(captureLog);
}

void TestSettings::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
    // The core's pointer goes first, then the window, so the core is never left pointing at a
    // destroyed widget.
    CYqYavCore::instance()->classroomWindow = nullptr;
    m_classroom.reset();
    m_http.stop();
}

void TestSettings::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    // Set again for each row because praiseWhileServerIsDown() points the core at a closed port.
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    core->loginInfo.selfInfo.role = YqLessonWords::teacher();
    core->appConfig.likeBeepEnabled = false;
    core->appConfig.silentInQuestionHandle = false;
    // Deliberately unlike the other two flags: with one switch on and two off, switchesByRole()
    // would notice if the courseware switch read another switch's flag.
    core->appConfig.silentInYql = true;
    m_http.setReply(QLatin1String(kSetPath), YqTestHttpServer::Reply::envelope("0", "ok", "null"));
    m_http.clearRequests();
    // The result is dropped on purpose; taking the events empties the list, so a later
    // takeEvents() returns only those of the current row.
    TrackerWire::takeEvents();
    QMutexLocker locker(&g_logLock);
    g_log.clear();
}

void TestSettings::cleanup()
{
    // Toasts belong to the classroom window and not to the panel, so they outlast it. Deleting
    // them here keeps them out of the next row's toasts().
    qDeleteAll(m_classroom->findChildren<CToastMessage*>());
}

std::unique_ptr<CSettingWidget> TestSettings::open()
{
    auto panel = std::make_unique<CSettingWidget>(m_classroom.get());
    // The unique_ptr owns the panel. If closing also deleted it, the pointer would free it a
    // second time.
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->show();
    panel->move(m_classroom->mapToGlobal(QPoint(900, 60)));
    return panel;
}

// Gives one string per toast, the text and the "mtype" property joined by a slash. A confirmed
// change ends in "/1" and a failed one in "/0", so a single comparison covers wording, kind and
// number of toasts.
QStringList TestSettings::toasts() const
{
    QStringList texts;
    for (CToastMessage* toast : m_classroom->findChildren<CToastMessage*>())
        if (auto* label = toast->findChild<QLabel*>(QStringLiteral("tip_text")))
            texts << label->text() + QStringLiteral("/") + toast->findChild<QWidget*>(QStringLiteral("main_widget"))->property("mtype").toString();
    return texts;
}

// Body of the latest settings request. With no request, or a body that is no JSON object, the
// result is an empty object, so the callers' comparisons fail instead of crashing.
QJsonObject TestSettings::lastBody() const
{
    const auto requests = m_http.requests(QLatin1String(kSetPath));
    return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
}

void TestSettings::switchesByRole_data()
{
    QTest::addColumn<QString>("role");
    // Whether the own-courseware switch and its label are shown; only the teacher row expects
    // them.
    QTest::addColumn<bool>("third");
    QTest::newRow("teacher") << YqLessonWords::teacher() << true;
    QTest::newRow("tutor") << YqLessonWords::tutor() << false;
    QTest::newRow("student") << YqLessonWords::student() << false;
}

void TestSettings::switchesByRole()
{
    QFETCH(QString, role);
    QFETCH(bool, third);
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
    auto panel = open();
    // isVisibleTo() asks whether the widget would show if the panel did, so the result does not
    // depend on the window system having put the panel on screen.
    QCOMPARE(panel->yqlSwitch()->isVisibleTo(panel.get()), third);
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("yql_auto_forbid_chat_label"))->isVisibleTo(panel.get()), third);
    QVERIFY(panel->praiseSwitch()->isVisibleTo(panel.get()));
    QVERIFY(panel->answerSwitch()->isVisibleTo(panel.get()));
    // The switches start from the core's flags.
    QVERIFY(!panel->praiseSwitch()->isToggled());
    QVERIFY(!panel->answerSwitch()->isToggled());
    QVERIFY(panel->yqlSwitch()->isToggled());
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("function_setting_label"))->text(), QStringLiteral("音效设置"));
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("auto_forbid_chat_label"))->text(), QStringLiteral("答题器开启自动禁言"));
    QCOMPARE(panel->width(), 224);
    // One range serves all three roles, so it holds with the third switch shown or hidden.
    QVERIFY(panel->height() >= 151 && panel->height() <= 227);
    // Pictures are written only when the variable names a folder. The result of save() is ignored,
    // so a failed write does not fail the test.
    const QString folder = qEnvironmentVariable("YQ_DEVICECHECK_SHOTS");
    if (!folder.isEmpty())
        panel->grab().save(folder + QStringLiteral("/settings-") + role + QStringLiteral(".png"));
}

void TestSettings::switchesDrawnWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("thumb");
    // The core's flags of init(): praise and chat ban off, own-courseware chat ban on.
    QTest::newRow("praise, off") << "enable_praise_effect_button" << QColor(0x7F, 0x7F, 0x7F);
    QTest::newRow("chat ban, off") << "enable_answer_auto_forbid_chat" << QColor(0x7F, 0x7F, 0x7F);
    QTest::newRow("own courseware, on") << "enable_yql_answer_auto_forbid_chat" << QColor(0xEF, 0x4C, 0x4F);
}

// A 24 x 10 track with a 1 px margin and its 12 px thumb fit the switch. Previously the switch was
// 24 x 10 in all, so the thumb was cut flat and the track lost its right end.
void TestSettings::switchesDrawnWhole()
{
    QFETCH(QString, name);
    QFETCH(QColor, thumb);
    auto panel = open();
    auto* button = panel->findChild<CSwitchButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(26, 12));
    const QImage picture = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Bounding box of the pixels in the thumb's colour. It starts null, and uniting a null
    // rectangle with a pixel gives just that pixel, so the first match sets it and later ones
    // widen it.
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The three channel differences are summed and must stay below 30. For the grey thumb
            // (127 per channel), a pixel of 120, 120, 120 differs by 21 and counts, while 117,
            // 117, 117 differs by 30 and does not. Blended edge pixels may drop out, hence the
            // limit of 11 instead of 12 below.
            if (qAbs(c.red() - thumb.red()) + qAbs(c.green() - thumb.green()) + qAbs(c.blue() - thumb.blue()) < 30)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // The whole disc, 12 px across, as high as it is wide.
    QVERIFY2(ink.height() >= 11 && ink.width() >= 11 && qAbs(ink.height() - ink.width()) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
}

void TestSettings::praiseWhileServerIsDown()
{
    // Starting and stopping a second server yields an address where nothing listens any more. The
    // address is taken while the server still runs.
    YqTestHttpServer closed;
    QVERIFY(closed.start());
    CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = closed.url(QString());
    closed.stop();
    auto panel = open();
    press(panel->praiseSwitch());
    // Checked straight after the press, before any waiting, so the flag cannot have depended on a
    // reply.
    QVERIFY(CYqYavCore::instance()->appConfig.likeBeepEnabled);
    QCOMPARE(TrackerWire::takeEvents(), QStringList{"switch_on_yinxiao/0090"});
    QTRY_VERIFY_WITH_TIMEOUT(!logLineWith(QStringLiteral("onEnablePraiseEffectRequestFinished")).isEmpty(), kWait);
    const QString line = logLineWith(QStringLiteral("onEnablePraiseEffectRequestFinished"));
    QVERIFY2(line.contains(QLatin1String(kSetPath)) && line.contains(QStringLiteral(" error: ")), qPrintable(line));
    // A question mark would mean that the query had been logged along with the path.
    QVERIFY2(!line.contains(QStringLiteral("secret-token")) && !line.contains(QLatin1Char('?')), qPrintable(line));
    // Nothing is turned back and nothing is toasted.
    QVERIFY(CYqYavCore::instance()->appConfig.likeBeepEnabled);
    QVERIFY(panel->praiseSwitch()->isToggled());
    QVERIFY(toasts().isEmpty());

    // Off again, with the server back, once the first press's hold is over: the value 0 goes out.
    CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    // The busy cursor is the visible sign of the hold; a press made before it goes away would not
    // test the second switch.
    QTRY_VERIFY_WITH_TIMEOUT(panel->praiseSwitch()->cursor().shape() != Qt::BusyCursor, kWait);
    press(panel->praiseSwitch());
    QVERIFY(!CYqYavCore::instance()->appConfig.likeBeepEnabled);
    QCOMPARE(TrackerWire::takeEvents(), QStringList{"switch_off_yinxiao/0090"});
    // The first press went to the closed address, so the first request m_http sees is the one for
    // switching off.
    QVERIFY(m_http.waitForRequests(1, kWait));
    QCOMPARE(lastBody().value(QStringLiteral("propertiesKey")).toArray(), QJsonArray{"defaultLikeBeepEnabled"});
    QCOMPARE(lastBody().value(QStringLiteral("value")).toArray(), QJsonArray{0});
}

void TestSettings::chatBanConfirmed_data()
{
    QTest::addColumn<bool>("yql");
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("toast");
    QTest::newRow("chat ban on") << false << false << "defaultSilentInQuestionHandle" << "开启答题器自动禁言成功";
    QTest::newRow("chat ban off") << false << true << "defaultSilentInQuestionHandle" << "关闭答题器自动禁言成功";
    QTest::newRow("courseware ban on") << true << false << "defaultSilentInYql" << "开启YQL课件答题器自动禁言成功";
    QTest::newRow("courseware ban off") << true << true << "defaultSilentInYql" << "关闭YQL课件答题器自动禁言成功";
}

void TestSettings::chatBanConfirmed()
{
    QFETCH(bool, yql);
    QFETCH(bool, before);
    QFETCH(QString, key);
    QFETCH(QString, toast);
    AppConfig& config = CYqYavCore::instance()->appConfig;
    // A reference into the core's config, not a copy, so the polling below sees the change when
    // the reply is handled.
    bool& flag = yql ? config.silentInYql : config.silentInQuestionHandle;
    flag = before;
    auto panel = open();
    CSwitchButton* button = yql ? panel->yqlSwitch() : panel->answerSwitch();
    press(button);
    // The switch waits for the server.
    QCOMPARE(button->isToggled(), before);
    QVERIFY(m_http.waitForRequests(1, kWait));
    QCOMPARE(lastBody().value(QStringLiteral("propertiesKey")).toArray(), QJsonArray{key});
    // The request asks for the opposite of the present state: a switch that was on sends 0, one
    // that was off sends 1.
    QCOMPARE(lastBody().value(QStringLiteral("value")).toArray(), QJsonArray{before ? 0 : 1});
    QTRY_COMPARE_WITH_TIMEOUT(flag, !before, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(button->isToggled(), !before, kWait);
    QCOMPARE(toasts(), QStringList{toast + QStringLiteral("/1")});
    // Unlike the praise switch, the chat-ban switches report no tracker event.
    QVERIFY(TrackerWire::takeEvents().isEmpty());
}

void TestSettings::chatBanRefused_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("toast");
    QTest::newRow("opening, with message") << false << QByteArray("busy") << "开启答题器自动禁言失败(busy)";
    QTest::newRow("closing, with message") << true << QByteArray("no right") << "关闭答题器自动禁言失败(no right)";
    // An empty message leaves out the brackets altogether, where "busy" gives "(busy)" after the
    // text.
    QTest::newRow("opening, no message") << false << QByteArray() << "开启答题器自动禁言失败";
}

void TestSettings::chatBanRefused()
{
    QFETCH(bool, before);
    QFETCH(QByteArray, message);
    QFETCH(QString, toast);
    CYqYavCore::instance()->appConfig.silentInQuestionHandle = before;
    // The refusal is carried by the envelope's code; any wording in the toast's brackets comes
    // from its message.
    m_http.setReply(QLatin1String(kSetPath), YqTestHttpServer::Reply::envelope("500", message, "null"));
    auto panel = open();
    press(panel->answerSwitch());
    // The toast shows that the reply has been handled; only then does an unchanged flag or switch
    // prove anything.
    QTRY_COMPARE_WITH_TIMEOUT(toasts(), QStringList{toast + QStringLiteral("/0")}, kWait);
    QCOMPARE(CYqYavCore::instance()->appConfig.silentInQuestionHandle, before);
    QCOMPARE(panel->answerSwitch()->isToggled(), before);
    const QString line = logLineWith(QStringLiteral("onEnableAnswerAutoForbidRequestFinished"));
    QVERIFY2(line.contains(QLatin1String(kSetPath)) && !line.contains(QStringLiteral("secret-token")), qPrintable(line));
}

// Presses while a chat-ban switch waits for its answer send nothing: one request, one flip, and
// the switch ends as the server holds it. After the answer a press asks again.
void TestSettings::chatBanWaitsForItsAnswer_data()
{
    QTest::addColumn<bool>("yql");
    QTest::addColumn<bool>("refused");
    QTest::newRow("chat ban, confirmed") << false << false;
    QTest::newRow("chat ban, refused") << false << true;
    QTest::newRow("courseware ban, confirmed") << true << false;
}

void TestSettings::chatBanWaitsForItsAnswer()
{
    QFETCH(bool, yql);
    QFETCH(bool, refused);
    AppConfig& config = CYqYavCore::instance()->appConfig;
    bool& flag = yql ? config.silentInYql : config.silentInQuestionHandle;
    flag = false;
    // The delay holds the answer back long enough for the second and third presses to fall while
    // it is still out.
    m_http.setReply(QLatin1String(kSetPath),
                    YqTestHttpServer::Reply::envelope(refused ? "500" : "0", refused ? "busy" : "ok", "null").delayed(3000));
    auto panel = open();
    CSwitchButton* button = yql ? panel->yqlSwitch() : panel->answerSwitch();
    press(button);
    // This press comes before the server has been seen to receive anything, the next one after the
    // request has arrived, so both stages of waiting are covered.
    press(button);
    QVERIFY(m_http.waitForRequests(1, kWait));
    press(button);
    QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, kWait);
    QCOMPARE(m_http.requests(QLatin1String(kSetPath)).size(), 1);
    QCOMPARE(lastBody().value(QStringLiteral("value")).toArray(), QJsonArray{1});
    QCOMPARE(flag, !refused);
    QTRY_COMPARE_WITH_TIMEOUT(button->isToggled(), !refused, kWait);
    // Nothing more was on its way.
    QTest::qWait(2000);
    QCOMPARE(m_http.requests(QLatin1String(kSetPath)).size(), 1);
    QCOMPARE(flag, !refused);
    QCOMPARE(toasts().size(), 1);
    // The data tag becomes part of the file name: "chat ban, confirmed" turns into
    // "chat-ban-confirmed" once spaces are hyphens and the comma is gone.
    const QString folder = qEnvironmentVariable("YQ_DEVICECHECK_SHOTS");
    if (!folder.isEmpty())
        panel->grab().save(folder + QStringLiteral("/settings-after-presses-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-').remove(',') + QStringLiteral(".png"));
    // Answered: the next press asks again, for the other state.
    m_http.setReply(QLatin1String(kSetPath), YqTestHttpServer::Reply::envelope("0", "ok", "null"));
    press(button);
    // The count includes the first request, as the list has not been cleared since init().
    QVERIFY(m_http.waitForRequests(2, kWait));
    // After a refusal the switch is still off, so the press asks for 1 again; after a confirmation
    // it is on, so the press asks for 0. This time the reply is a success, so the flag ends equal
    // to refused.
    QCOMPARE(lastBody().value(QStringLiteral("value")).toArray(), QJsonArray{refused ? 1 : 0});
    QTRY_COMPARE_WITH_TIMEOUT(flag, refused, kWait);
}

void TestSettings::noToastWhileAnswering()
{
    auto panel = open();
    panel->setToastVisible(false);
    press(panel->answerSwitch());
    QTRY_VERIFY_WITH_TIMEOUT(CYqYavCore::instance()->appConfig.silentInQuestionHandle, kWait);
    // The first answer must be fully handled before the reply is changed, so that the refusal
    // meets only the second press.
    QTRY_VERIFY_WITH_TIMEOUT(panel->answerSwitch()->isToggled(), kWait);
    m_http.setReply(QLatin1String(kSetPath), YqTestHttpServer::Reply::envelope("500", "busy", "null"));
    press(panel->yqlSwitch());
    // With toasts off and the flag unchanged by a refusal, the log line is the only sign that the
    // failed reply was handled.
    QTRY_VERIFY_WITH_TIMEOUT(!logLineWith(QStringLiteral("onEnableYQLAnswerAutoForbidChatRequestFinished")).isEmpty(), kWait);
    QVERIFY(CYqYavCore::instance()->appConfig.silentInYql);
    QVERIFY(toasts().isEmpty());
}

// Each body must count as a failure. The first row carries the message "ok", yet the expected
// toast has no brackets, so a message without a usable code is not shown.
void TestSettings::repliesOfTheWrongShape_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no code") << QByteArray(R"({"message":"ok","data":null})");
    QTest::newRow("code of another type") << QByteArray(R"({"code":true,"data":null})");
    QTest::newRow("not an object") << QByteArray(R"([1,2])");
    QTest::newRow("not JSON") << QByteArray("<html>gateway</html>");
}

void TestSettings::repliesOfTheWrongShape()
{
    QFETCH(QByteArray, body);
    m_http.setReply(QLatin1String(kSetPath), YqTestHttpServer::Reply::json(body));
    auto panel = open();
    press(panel->answerSwitch());
    QTRY_COMPARE_WITH_TIMEOUT(toasts(), QStringList{QStringLiteral("开启答题器自动禁言失败/0")}, kWait);
    QVERIFY(!CYqYavCore::instance()->appConfig.silentInQuestionHandle);
    QVERIFY(!panel->answerSwitch()->isToggled());
}

// The class is declared in this source file, so its moc output has to be included here for the
// Q_OBJECT code to be built.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
