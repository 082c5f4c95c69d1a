// The sign-in and lobby window against pages of the test's own on 127.0.0.1: the start-up
// answer, sign-in and the switch to the lobby page, lesson entry, the confirmation exchange,
// quitting, and what the sign-in leaves in the log.
#include "CHttpDownload.h"
#include "CNetworkDetection.h"
#include "CNoNetworkWidget.h"
#include "CYavWindow.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CWebViewRectManager.h"
#include "CWebViewRectObserver.h"
#include "CYqYavCore.h"
#include "Uifeatures.h"
#include "LobbyPanelTest.h"
#include "PingUtility.h"
#include "YavClientGlobal.h"
#include "AudioMixDelegate.h"
#include "YqAudioHal.h"
#include "YqFakeAudioHal.h"
#include "YqVideoInfo.h"
#include "logcapture/YqLogCapture.h"
#include "pulseaudio/YqTestPulseAudio.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace LobbyTest;

namespace {
// What the page and the program do in answer to a step, on a loaded machine.
constexpr int kLoadedWait = 20000;
// The message kind under which the window takes the page's requests. The "other kind" row of
// pageMessagesOfTheWindow expects the same action under another kind to do nothing; only pingUrl
// is sent under a kind of its own.
const QString kToQt = QStringLiteral("sendMessageToQt");
// The password and token are distinctive strings found nowhere else in the sign-in text, so a
// plain substring search of a log line or of the stored user data is enough to show that one got
// through.
const char kPassword[] = "pw-Secret-771";
const char kToken[] = "tok-Secret-4f1e";

// Builds the page's sign-in reply with the password as its last or its first member. Both orders
// are needed because removing a member from text also has to deal with the comma on the correct
// side of it.
QString signInJson(bool passwordLast)
{
    const QString user = QStringLiteral(R"("data":{"uid":"u-42","nickname":"Lin","userType":"STUDENT","roleName":"student","accountNumber":"A-9"})");
    const QString password = QStringLiteral(R"("password":"%1")").arg(QLatin1String(kPassword));
    // head is left without its closing brace, so that each branch below can add the password and
    // close the object itself.
    const QString head = QStringLiteral(R"({"accessToken":"%1","cachePwd":true,"mobile":"13800000000",%2)")
                             .arg(QLatin1String(kToken), user);
    // For the password-first form, mid(1) drops the opening brace of head, because the new prefix
    // brings its own: {"password":"pw-Secret-771", is followed directly by "accessToken":... and
    // the final brace.
    return passwordLast ? head + QLatin1Char(',') + password + QLatin1Char('}')
                        : QStringLiteral(R"({%1,)").arg(password) + head.mid(1) + QLatin1Char('}');
}

// A device check that records how it was opened and closes when told.
class FakeDeviceCheck : public QWidget
{
    Q_OBJECT
public:
    // Qt::Tool makes the widget a window of its own although it has a parent. The parent still
    // owns it, so the test never deletes it.
    FakeDeviceCheck(bool autoStart, bool inClass, QWidget* parent)
        : QWidget(parent, Qt::Tool), autoStart(autoStart), inClass(inClass)
    {
    }
    // The two arguments are kept as constants so that the lesson entry test can check how the
    // window asked for the device check.
    const bool autoStart;
    const bool inClass;
signals:
    // The test emits this itself, in place of a user closing the check. The window is then
    // expected to enter the lesson and delete the widget.
    void sigCloseDeviceDetect();
};

// A WAV file of a few silent samples.
bool writeWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // 800 zero bytes are 400 samples of 16 bits, which is 50 ms of mono sound at 8000 samples a
    // second.
    const QByteArray samples(800, '\0');
    QByteArray header("RIFF");
    // These copy the number's bytes as they lie in memory, which gives the little-endian fields
    // RIFF requires only on a little-endian machine.
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts everything after its own field: 4 bytes of "WAVE", 24 of the fmt chunk
    // and 8 of the data chunk's head make 36, plus 800 samples bytes gives 836. The fmt fields
    // must agree with each other: 8000 samples of 2 bytes are 16000 bytes a second, in blocks of
    // 2.
    header += le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000)
              + le16(2) + le16(16) + "data" + le32(samples.size());
    // A short write counts as a failure too, so a test never goes on with a cut-off file.
    return file.write(header + samples) == header.size() + samples.size();
}

// Records the lobby areas it is told of.
class LobbyAreaObserver : public CWebViewRectObserver
{
public:
    // The manager is given a plain pointer to this object, and the tests keep the observer on the
    // stack. The destructor must therefore unregister it, or the next move of the window would be
    // reported to an object that is gone.
    LobbyAreaObserver() { CWebViewRectManager::instance()->registerObserver(this); }
    ~LobbyAreaObserver() override { CWebViewRectManager::instance()->unregisterObserver(this); }
    void coursewareChangeRect(const QRect&) override {}
    // The whole history is kept, and a test compares the last entry, since one resize can be
    // reported in several steps.
    void yavwebViewChangeRect(const QRect& rect) override { areas << rect; }
    QList<QRect> areas;
};

// YQ_PANEL_SCREENSHOT=1 keeps a picture of the widget in /tmp.
void saveShot(QWidget* widget, const QString& name)
{
    // A null widget is accepted so that callers can pass the result of findChild directly. Without
    // the environment variable the function returns before its wait and costs a normal run
    // nothing.
    if (qEnvironmentVariableIsEmpty("YQ_PANEL_SCREENSHOT") || !widget)
        return;
    QTest::qWait(100); // a changed text is laid out first
    widget->grab().save(QStringLiteral("/tmp/lobby-window-%1.png").arg(name));
}

// Finds boxes at any depth below the window but counts only the visible ones, so a box that was
// closed and still exists as a child is not taken for an open one.
QList<CYqMessageBox*> openBoxes(QWidget* window)
{
    QList<CYqMessageBox*> boxes;
    for (CYqMessageBox* box : window->findChildren<CYqMessageBox*>())
        if (box->isVisible())
            boxes << box;
    return boxes;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and these share one window, so
// the order is part of the test. The window is opened by startsOnTheSignInPageAndAnswersItsStart,
// stays on the sign-in page until signInSwitchesToTheLobbyPage, is on the lobby page from there to
// logoutReturnsToTheSignInPage, and is replaced in repairLoadsTheVirtualDevice. A test that
// closes, moves or covers the window has to put it back for the next one.
class LobbyWindowTest : public QObject
{
    Q_OBJECT

    WebEngineTest::PageServer m_pages;
    // Null until the first openWindow(), which also replaces it. The tests that run before that
    // call only static functions of CYavWindow.
    CYavWindow* m_window = nullptr;
    // The detector handed to the window in initTestCase. Tests emit its signal directly to play a
    // lost or returned network, which leaves the status the detector itself reads unchanged.
    CNetworkDetection m_detection{LobbyTest::quietNetworkDetection()};
    // A guarded pointer, because the window deletes the check. Its turning null is how a test sees
    // that this has happened.
    QPointer<FakeDeviceCheck> m_deviceCheck;

    // Counts what the page server has recorded for a path. Tests that expect an exact number call
    // clearRequests() first, since the requests of earlier tests would be counted as well.
    int requestsTo(const QString& path) const { return m_pages.server.requests(path).size(); }

    // Asks the current window each time instead of keeping the pointer, because openWindow()
    // replaces the window and its view with it. It must not be called before a window exists.
    CYqYavWebView* view() const { return m_window->webView(); }

    // Replaces the window with a new one on the sign-in page and returns once it is exposed and
    // the page is loaded. Both pages are set on the server before the window is constructed, so
    // they are there for whatever it loads. If the window is never exposed the page is not waited
    // for and the result is false, so callers wrap the call in QVERIFY.
    bool openWindow()
    {
        delete m_window;
        m_pages.setPage(QStringLiteral("/login.html"), panelPage());
        m_pages.setPage(QStringLiteral("/home.html"), panelPage());
        m_window = new CYavWindow(nullptr);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window) && loadPanelPage(view(), m_pages, QStringLiteral("/login.html"), false);
    }

private slots:
    void initTestCase()
    {
        prepareCore(QStringLiteral("STUDENT"));
        // The server has to be running before the lines below take addresses from it, and the
        // addresses have to be in the configuration before the first window is made.
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
        urls.login_url = m_pages.url(QStringLiteral("/login.html"));
        urls.home_url = m_pages.url(QStringLiteral("/home.html"));
        urls.yav_api_url = m_pages.url(QStringLiteral("/api"));
        urls.tracker_url = m_pages.url(QStringLiteral("/tracker"));
        CYqYavCore::instance()->appConfig.serverAppConfig.userCustomConfigUrl = m_pages.url(QStringLiteral("/userconfig"));
        // Answers each address that has no reply of its own, so that requests such as the device
        // report succeed without every endpoint being listed here.
        m_pages.server.setDefaultReply(YqTestHttpServer::Reply::envelope("0", "", "true"));
        // The user's custom configuration turns one server switch on.
        m_pages.server.setReply(QStringLiteral("/userconfig/u-42/custom_config.json"),
                                YqTestHttpServer::Reply::json(
                                    R"({"configs":[{"basePath":"SERVER_CONFIG","data":{"openWebOptimize":true}}]})"));
        // The pointer is not kept: the test object is the parent and deletes it at the end.
        new CYqNetworkRequest(this);
        // Set before any window exists. The window gets a pointer to a member of this object,
        // which holds because cleanupTestCase deletes the window first.
        CYavWindow::setNetworkDetection(&m_detection);
        // Takes the place of the real device check. The newest check is remembered in
        // m_deviceCheck, while the parent passed in by the window owns it.
        UifeaturesHooks::instance().createDeviceDetection = [this](bool autoStart, bool inClass, QWidget* parent) {
            m_deviceCheck = new FakeDeviceCheck(autoStart, inClass, parent);
            return m_deviceCheck.data();
        };
    }

    void cleanupTestCase()
    {
        // The window goes while the core and the detector still exist. The core's own reference is
        // then expected to be null, which shows that destroying the window leaves no stale pointer
        // there.
        delete m_window;
        QCOMPARE(CYqYavCore::instance()->lobbyWindow.data(), nullptr);
    }

    void signInLogText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("absent");
        QTest::newRow("password last") << signInJson(true) << QString::fromLatin1(kPassword);
        QTest::newRow("password first") << signInJson(false) << QString::fromLatin1(kPassword);
        QTest::newRow("token") << signInJson(true) << QString::fromLatin1(kToken);
        // The closing brace is missing on purpose. The text does not parse, so the secret has to
        // be kept out without the help of the JSON structure.
        QTest::newRow("not JSON") << QStringLiteral(R"({"password":"%1")").arg(QLatin1String(kPassword))
                                  << QString::fromLatin1(kPassword);
    }
    void signInLogText()
    {
        QFETCH(QString, json);
        QFETCH(QString, absent);
        const QString logged = CYavWindow::signInLogText(json);
        QVERIFY2(!logged.contains(absent), qPrintable(logged));
        // Leaving out everything would also hide the secrets, so for text that parses the mobile
        // number must still be there. The row that does not parse skips this check.
        if (QJsonDocument::fromJson(json.toUtf8()).isObject())
            QVERIFY2(logged.contains(QLatin1String("\"mobile\":\"13800000000\"")), qPrintable(logged));
    }

    void dataForLogDropsAddressQueries_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("logged");
        // Only the query goes. The address keeps its host and path, and the nested object and the
        // number beside it come through unchanged.
        QTest::newRow("nested") << R"({"a":{"playUrl":"https://cdn.example/v.mp4?Signature=s1&Expires=9"},"n":3})"
                                << R"({"a":{"playUrl":"https://cdn.example/v.mp4"},"n":3})";
        // Two rules in one row: an address is recognised whatever the case of its scheme and comes
        // back with it in lower case, without query and fragment, while "plain?x=1" has no scheme
        // and keeps its question mark.
        QTest::newRow("array") << R"([{"url":"HTTP://h/x?t=1#f"},"plain?x=1"])" << R"([{"url":"http://h/x"},"plain?x=1"])";
        // Text that holds neither an object nor an array is returned as it came.
        QTest::newRow("not JSON") << "1" << "1";
    }
    void dataForLogDropsAddressQueries()
    {
        QFETCH(QString, data);
        QFETCH(QString, logged);
        QCOMPARE(CYavWindow::dataForLog(data), logged);
    }

    // The host, port and path stay, because they are what a reader of the log needs. The query,
    // which can carry a token, and the fragment are dropped.
    void urlForLogDropsQuery()
    {
        QCOMPARE(CYavWindow::urlForLog(QStringLiteral("http://127.0.0.1:81/a.html?token=x&uuid=y#f")),
                 QStringLiteral("http://127.0.0.1:81/a.html"));
    }

    void startsOnTheSignInPageAndAnswersItsStart()
    {
        // Set before the window opens, as if an earlier session had remembered it, and cleared at
        // the end so that later tests do not find it in their answers.
        CYqYavCore::instance()->loginInfo.password = QStringLiteral("remembered-1");
        QVERIFY(openWindow());
        QVERIFY(m_window->onSignInPage());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Halbrook Yavel"));
        QCOMPARE(CYqYavCore::instance()->lobbyWindow.data(), m_window);
        const double f = YavClientGlobal::getScreenDpiFactor();
        // The factor is applied to each side and the fraction cut off, as the window is expected
        // to do: at a factor of 1.25 the size is 425 by 587, from 587.5.
        QCOMPARE(m_window->size(), QSize(int(340 * f), int(470 * f)));
        clearPageLog(view());
        // The page reports that it has loaded, with no data, and the window answers with a single
        // loginInfo message.
        pageSends(view(), kToQt, QStringLiteral("onLoadSuccess"), QString());
        QVERIFY(waitForPageLog(view(), 1));
        const QStringList answers = pageLogNamed(view(), QStringLiteral("loginInfo"));
        QCOMPARE(answers.size(), 1);
        // The remembered password goes to this window's page.
        QVERIFY2(answers.first().contains(QLatin1String("remembered-1")), qPrintable(answers.first()));
        CYqYavCore::instance()->loginInfo.password.clear();
    }

    void pingUrlAnswersOnlyTheNewestCheck()
    {
        // The test needs the environment variable FAKEPING to name an executable that plays ping,
        // so that its result does not depend on a real network.
        const QString fake = qEnvironmentVariable("FAKEPING");
        QVERIFY2(QFile::exists(fake), "FAKEPING does not name the fake ping");
        YqPlatform::PingUtility::setProgram(fake);
        clearPageLog(view());
        const QString socket = QStringLiteral("dovivav_socket");
        // A request without an address. It gets no answer, which the count of one entry at the end
        // covers.
        pageSendsWithCallback(view(), socket, QStringLiteral("pingUrl"), QStringLiteral("{}"), QStringLiteral("p-0"));
        // The first host answers after 1.5 s, long after the second check replaced it.
        pageSendsWithCallback(view(), socket, QStringLiteral("pingUrl"), QStringLiteral(R"({"url":"d1s1500"})"),
                              QStringLiteral("p-1"));
        pageSendsWithCallback(view(), socket, QStringLiteral("pingUrl"), QStringLiteral(R"({"url":"ok"})"),
                              QStringLiteral("p-2"));
        QVERIFY(waitForPageLog(view(), 1, 10000));
        // The wait is longer than the 1.5 s of the replaced host, so an answer to p-1 that still
        // got through would be in the log by now and make its size 2.
        QTest::qWait(2000);
        const QStringList log = pageLog(view());
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(QLatin1String("p-2")) && log.first().contains(QLatin1String("isAlive"))
                     && log.first().contains(QLatin1String("true")),
                 qPrintable(log.first()));
        // No pingUrl callback may be left waiting, neither for the request without an address nor
        // for the one that was replaced.
        QVERIFY(!m_window->callbackEvents().contains(QStringLiteral("pingUrl")));
    }

    void networkBackLoadsAFreshSignInAddress()
    {
        QWebEnginePage* page = pageOf(view());
        // The address loaded at start-up carries a uuid, and the fresh one does not. That
        // difference is how the test tells a reload from the page that was there before.
        QVERIFY(page->url().query().contains(QLatin1String("uuid=")));
        CNetworkDetection* detection = &m_detection;
        emit detection->sigNetworkStatusChanged(true); // online while online: nothing
        QVERIFY(page->url().query().contains(QLatin1String("uuid=")));
        // Only the change from offline to online starts a reload, so both signals are needed, in
        // this order.
        emit detection->sigNetworkStatusChanged(false);
        emit detection->sigNetworkStatusChanged(true);
        QVERIFY(loadPanelPage(view(), m_pages, QStringLiteral("/login.html"), false));
        // The page is looked up again on every try instead of through the pointer taken at the
        // top, which belongs to the time before the reload.
        QTRY_VERIFY_WITH_TIMEOUT(!pageOf(view())->url().query().contains(QLatin1String("uuid=")), kLoadedWait);
        QVERIFY(pageOf(view())->url().query().contains(QLatin1String("platform=QT")));
        // The next tests send messages from this page, so the test does not end before the page's
        // bridge is ready.
        QVERIFY(WebEngineTest::waitForScript(pageOf(view()), QStringLiteral("window.bridgeReady === true"), 20000));
    }

    void noNetworkOverlayCoversTheWindowUntilOnline()
    {
        // Holds only because the test before this one left the network online again.
        QVERIFY(!m_window->noNetworkWidget());
        emit m_detection.sigNetworkStatusChanged(false);
        // Read straight after the signal without waiting: the overlay has to be created while the
        // signal is handled.
        CNoNetworkWidget* overlay = m_window->noNetworkWidget();
        QVERIFY(overlay);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->messageText(), QStringLiteral("网络异常"));
        QWidget* main = m_window->findChild<QWidget*>(QStringLiteral("WindowMainWidget"));
        // Both rectangles are compared in global coordinates, so the check holds whether or not
        // the overlay is a window of its own. It is retried because window positions can settle
        // late.
        QTRY_COMPARE_WITH_TIMEOUT(QRect(overlay->mapToGlobal(QPoint(0, 0)), overlay->size()),
                     QRect(main->mapToGlobal(QPoint(0, 0)), main->size()), kLoadedWait);
        // Dragging the overlay's top strip moves the window with it; lower down it does not.
        QSignalSpy dragged(overlay, &CNoNetworkWidget::sigPosChanged);
        // A press at height 100 lies below the strip that drags, so the same gesture must report
        // nothing here.
        QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseMove(overlay, QPoint(120, 110));
        QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(120, 110));
        QCOMPARE(dragged.count(), 0);
        const QPoint start = overlay->mapToGlobal(QPoint(0, 0));
        QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        // The event is built by hand so that it certainly says the left button is held and gives
        // the global point, which a drag is worked out from.
        QMouseEvent move(QEvent::MouseMove, QPoint(130, 30), overlay->mapToGlobal(QPoint(130, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &move);
        QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(130, 30));
        QCOMPARE(dragged.count(), 1);
        // The pointer went from (100, 10) to (130, 30), so the reported position is the old corner
        // moved by (30, 20). The window and the overlay then both have to arrive there.
        QCOMPARE(dragged.first().first().toPoint(), start + QPoint(30, 20));
        QTRY_COMPARE_WITH_TIMEOUT(main->mapToGlobal(QPoint(0, 0)), start + QPoint(30, 20), kLoadedWait);
        QTRY_COMPARE_WITH_TIMEOUT(overlay->mapToGlobal(QPoint(0, 0)), start + QPoint(30, 20), kLoadedWait);
        // Its close button quits from the sign-in page.
        QSignalSpy quit(m_window, &CYavWindow::sigQuitApp);
        QTest::mouseClick(overlay->findChild<QPushButton*>(QStringLiteral("NoNetworkClose")), Qt::LeftButton);
        QCOMPARE(quit.count(), 1);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(m_window->noNetworkWidget()->isVisible());
        // Refresh reads the detector again, which reports the network back.
        QVERIFY(m_detection.getCurNetworkStatus());
        QTest::mouseClick(overlay->findChild<QPushButton*>(QStringLiteral("NoNetworkRefresh")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->noNetworkWidget(), kLoadedWait);
        // The network's return loads the sign-in page again, so the test waits for it before the
        // next one sends messages.
        QVERIFY(loadPanelPage(view(), m_pages, QStringLiteral("/login.html"), false));
        // Undoes the drag, which left the window 30 pixels to the right and 20 down.
        m_window->moveToScreenCentre();
    }

    void pageMessagesOfTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("aboutDialogs");
        QTest::addColumn<QRect>("dragRect");
        // The drag area each row starts from. Rows that are not about dragging expect to find it
        // unchanged.
        const QRect start(48, 0, 244, 30);
        // The value of type is compared without regard to case, while the name of the action has
        // to match exactly, as the row two below shows.
        QTest::newRow("about any case") << kToQt << "openSetting" << R"({"type":"AbOuT"})" << 1 << start;
        QTest::newRow("other kind") << "other" << "openSetting" << R"({"type":"about"})" << 0 << start;
        QTest::newRow("name case matters") << kToQt << "OpenSetting" << R"({"type":"about"})" << 0 << start;
        QTest::newRow("dragrect") << kToQt << "dragrect" << R"({"left":10,"width":100,"height":20})" << 0
                                  << QRect(10, 0, 100, 20);
        // Data without the expected members is not refused: each missing number counts as 0, so
        // the area becomes empty. The top is 0 in either dragrect row.
        QTest::newRow("dragrect missing") << kToQt << "dragrect" << "[]" << 0 << QRect(0, 0, 0, 0);
    }
    void pageMessagesOfTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(QString, data);
        QFETCH(int, aboutDialogs);
        QFETCH(QRect, dragRect);
        // Set again for every row, because a dragrect row would otherwise leave its own area to
        // the next.
        m_window->dragArea()->setGeometry(48, 0, 244, 30);
        QSignalSpy about(m_window, &CYavWindow::sigOpenAboutDialog);
        pageSends(view(), kind, action, data);
        // Page messages arrive asynchronously. Rows that expect nothing have no event to wait for,
        // so the page is settled before the count is read.
        settle(view());
        QCOMPARE(about.count(), aboutDialogs);
        QCOMPARE(m_window->dragArea()->geometry(), dragRect);
    }

    void formatDetectRefusesAudioOfOtherFormats()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString good = dir.filePath(QStringLiteral("good.wav"));
        // The 26 letters make the name too long for the box, which has to shorten it. The contents
        // are WAV, so the .mp3 ending is wrong and the format can only be found by looking inside.
        const QString bad = dir.filePath(QStringLiteral("abcdefghijklmnopqrstuvwxyz.mp3"));
        QVERIFY(writeWav(good) && writeWav(bad));
        // One file of each outcome: allowed, with a query after its path that the answer must
        // repeat; refused, as WAV data where only mp3 is accepted; missing, and so left out of the
        // answer; and a video, left out as well although its address is that of the refused file.
        const QJsonArray files{
            QJsonObject{{"url", good + QStringLiteral("?v=1")}, {"name", "good.wav"}, {"mediaType", "AUDIO"},
                        {"supporFormat", QJsonArray{"mp3", "wav"}}},
            QJsonObject{{"url", bad}, {"name", "abcdefghijklmnopqrstuvwxyz.mp3"}, {"mediaType", "audio"},
                        {"supporFormat", QJsonArray{"mp3"}}},
            QJsonObject{{"url", dir.filePath(QStringLiteral("missing.mp3"))}, {"name", "missing.mp3"},
                        {"mediaType", "audio"}, {"supporFormat", QJsonArray{"mp3"}}},
            QJsonObject{{"url", bad}, {"name", "clip.mp4"}, {"mediaType", "video"}, {"supporFormat", QJsonArray{"mp4"}}}};
        clearPageLog(view());
        pageSends(view(), kToQt, QStringLiteral("formatDetect"), QString::fromUtf8(QJsonDocument(files).toJson()));
        QVERIFY(waitForPageLog(view(), 1));
        const QStringList answers = pageLogNamed(view(), QStringLiteral("replyFormatDetect"));
        QCOMPARE(answers.size(), 1);
        // Everything from the third space-separated field of the log line on is the message, so
        // spaces inside the JSON survive. Its data member is a string that holds JSON again, hence
        // the second parse below.
        const QJsonObject message = QJsonDocument::fromJson(answers.first().section(QLatin1Char(' '), 2).toUtf8()).object();
        const QJsonArray answer = QJsonDocument::fromJson(message.value(QStringLiteral("data")).toString().toUtf8()).array();
        QMap<QString, bool> allowed;
        for (const QJsonValue& entry : answer)
            allowed.insert(entry.toObject().value(QStringLiteral("url")).toString(),
                           entry.toObject().value(QStringLiteral("isAllowed")).toBool());
        // Comparing the whole map also proves that the missing file has no entry.
        QCOMPARE(allowed, (QMap<QString, bool>{{good + QStringLiteral("?v=1"), true}, {bad, false}}));
        const QList<CYqMessageBox*> boxes = openBoxes(m_window);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!boxes.first()->leftBt()->isVisible());
        QCOMPARE(boxes.first()->rightBt()->text(), QStringLiteral("知道了"));
        QVERIFY(boxes.first()->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively));
        // The shortened name is the first 20 letters, a to t, then three dots and the ending .mp3,
        // which is why four dots stand in a row.
        bool named = false;
        for (QLabel* label : boxes.first()->findChildren<QLabel*>())
            named = named || label->text().contains(QLatin1String("[abcdefghijklmnopqrst....mp3]"));
        QVERIFY(named);
        // The box is dismissed here, since later tests count the open boxes of the same window.
        boxes.first()->onBtRightClicked();
        QTRY_VERIFY_WITH_TIMEOUT(openBoxes(m_window).isEmpty(), kLoadedWait);

        // Not JSON: no answer.
        clearPageLog(view());
        pageSends(view(), kToQt, QStringLiteral("formatDetect"), QStringLiteral("[oops"));
        settle(view());
        QVERIFY(pageLogNamed(view(), QStringLiteral("replyFormatDetect")).isEmpty());
    }

    // Previously a remote audio address was probed on the GUI thread without a time-out: a server
    // that accepted and then stalled froze the whole lobby until it answered.
    void formatDetectOfAStallingAddressKeepsTheLobbyResponsive()
    {
        // The time-out is cut to 1.5 s and the server holds its reply for 6 s, so an answer can
        // only come in time from giving up, not from the reply. The guard sets the value back to
        // 10 s also when a check fails and returns early.
        YqVideoInfo::setNetworkTimeoutMs(1500);
        const auto restore = qScopeGuard([] { YqVideoInfo::setNetworkTimeoutMs(10000); });
        m_pages.server.setReply(QStringLiteral("/media/stall.mp3"), YqTestHttpServer::Reply::text("", 404).delayed(6000));
        const QString address = m_pages.url(QStringLiteral("/media/stall.mp3")) + QStringLiteral("?sign=1");
        const QJsonArray files{QJsonObject{{"url", address}, {"name", "stall.mp3"}, {"mediaType", "audio"},
                                           {"supporFormat", QJsonArray{"mp3"}}}};
        clearPageLog(view());
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longestGap = 0;
        // A timer on the GUI thread ticks every 50 ms, and the longest pause between two ticks
        // shows how long that thread was held up. Waiting out the 1500 ms time-out on this thread
        // would push the pause past the limit of 1000.
        QTimer ticker;
        ticker.setInterval(50);
        connect(&ticker, &QTimer::timeout, &ticker, [&] {
            longestGap = qMax(longestGap, clock.elapsed() - last);
            last = clock.elapsed();
        });
        ticker.start();
        pageSends(view(), kToQt, QStringLiteral("formatDetect"), QString::fromUtf8(QJsonDocument(files).toJson()));
        QVERIFY(waitForPageLog(view(), 1, 15000));
        const qint64 answered = clock.elapsed();
        ticker.stop();
        QVERIFY2(longestGap < 1000, qPrintable(QStringLiteral("the lobby stood still for %1 ms").arg(longestGap)));
        // The limit leaves 3 s beyond the time-out for a slow machine and still lies well before
        // the server's reply at 6 s.
        QVERIFY2(answered < 4500, qPrintable(QStringLiteral("answered after %1 ms").arg(answered)));
        const QStringList answers = pageLogNamed(view(), QStringLiteral("replyFormatDetect"));
        QCOMPARE(answers.size(), 1);
        const QJsonObject message = QJsonDocument::fromJson(answers.first().section(QLatin1Char(' '), 2).toUtf8()).object();
        QCOMPARE(message.value(QStringLiteral("data")).toString(), QStringLiteral("[]"));   // it could not be examined
        QVERIFY(openBoxes(m_window).isEmpty());
    }

    void fileDownloadSavesWhereTheUserChose()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("notes.pdf"));
        // Takes the place of the save dialog, which would wait for a user. It ignores the proposed
        // name and folder and returns the test's own path, captured by value.
        CHttpDownload::setSavePathChooser([target](QWidget*, const QString&, const QString&, const QString&) { return target; });
        m_pages.server.setReply(QStringLiteral("/files/notes.pdf"),
                                YqTestHttpServer::Reply::typed("application/pdf", "%PDF-1.4 local notes"));
        const QJsonObject request{{"url", m_pages.url(QStringLiteral("/files/notes.pdf"))}, {"type", "pdf"}, {"name", "notes"}};
        pageSends(view(), kToQt, QStringLiteral("fileDownload"), QString::fromUtf8(QJsonDocument(request).toJson()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), 10000);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 local notes"));
        // Puts the normal chooser back, because the setting is shared by all downloads in the
        // program.
        CHttpDownload::setSavePathChooser(nullptr);
    }

    void closeOnTheSignInPageQuitsAtOnce()
    {
        QSignalSpy quit(m_window, &CYavWindow::sigQuitApp);
        // Signing out has no meaning here and must neither reload the page nor fail.
        m_window->logout(); // nothing while the sign-in page is shown
        QVERIFY(m_window->onSignInPage());
        m_window->close();
        // The quit is counted right after close(), without waiting: on the sign-in page no
        // question comes first.
        QCOMPARE(quit.count(), 1);
        QVERIFY(openBoxes(m_window).isEmpty());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void badSignInRepliesStoreNothingDangerous_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("not JSON") << QStringLiteral("{oops");
        // The reply parses, but the token is a number, the data a string and the flag a string, so
        // each member has to be checked for its type before use.
        QTest::newRow("wrong types") << QStringLiteral(R"({"accessToken":5,"data":"x","cachePwd":"yes"})");
        QTest::newRow("array") << QStringLiteral("[1,2]");
        // The token is well formed here. A missing user id alone is enough for the whole reply to
        // be refused.
        QTest::newRow("no user id") << QStringLiteral(R"({"accessToken":"t","data":{}})");
    }
    void badSignInRepliesStoreNothingDangerous()
    {
        QFETCH(QString, json);
        LoginInfo& login = CYqYavCore::instance()->loginInfo;
        // A marker value: if it is still there afterwards, the reply did not overwrite the token,
        // not even with an empty one.
        login.accessToken = QStringLiteral("before");
        pageSends(view(), kToQt, QStringLiteral("loginSuccess"), json);
        settle(view());
        // The change to the lobby page can come some time after the message, so the window gets
        // time to make it before the test concludes that it stayed.
        QTest::qWait(700);
        QVERIFY(m_window->onSignInPage());
        QCOMPARE(login.accessToken, QStringLiteral("before"));
        QVERIFY(login.selfInfo.rawInfo.isEmpty());
        login.accessToken.clear();
    }

    void confirmAnswersWithItsUuid()
    {
        // Without a uuid there is nothing to match an answer to, so no box may open.
        pageSends(view(), kToQt, QStringLiteral("confirm"), QStringLiteral(R"({"content":"sure?"})"));
        settle(view());
        QVERIFY(openBoxes(m_window).isEmpty());

        clearPageLog(view());
        pageSends(view(), kToQt, QStringLiteral("confirm"), QStringLiteral(R"({"content":"sure?","uuid":"c-1"})"));
        pageSends(view(), kToQt, QStringLiteral("confirm"), QStringLiteral(R"({"content":"really?","uuid":"c-2"})"));
        // Two different questions get two boxes at the same time. The test below covers the same
        // question asked twice.
        QTRY_COMPARE_WITH_TIMEOUT(openBoxes(m_window).size(), 2, kLoadedWait);
        const QList<CYqMessageBox*> boxes = openBoxes(m_window);
        for (CYqMessageBox* box : boxes) {
            // The uuid kept on the box tells the two apart, as the order of the children need not
            // be that of the questions. One is confirmed and the other closed, which counts as a
            // refusal.
            if (box->property("uuid").toString() == QLatin1String("c-1"))
                box->onBtRightClicked();
            else
                box->onCloseWindow();
        }
        QVERIFY(waitForPageLog(view(), 2));
        const QStringList answers = pageLogNamed(view(), QStringLiteral("confirm"));
        QCOMPARE(answers.size(), 2);
        const QString all = answers.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QLatin1String("c-1")) && all.contains(QLatin1String("c-2")), qPrintable(all));
        // The answers are matched by uuid and not by position, so they may come in either order.
        for (const QString& answer : answers) {
            const bool first = answer.contains(QLatin1String("c-1"));
            QVERIFY2(answer.contains(first ? QLatin1String("true") : QLatin1String("false")), qPrintable(answer));
        }
    }

    // The same question asked twice (a double press in the page): one box, its answer to both.
    // Previously each asking opened a box of its own, one over the other.
    void confirmAskedTwiceOpensOneBox()
    {
        // Closes whatever is left open even when a check returns early, so a failure here does not
        // spoil the box counts of later tests.
        const auto closeLeft = qScopeGuard([this] {
            for (CYqMessageBox* box : openBoxes(m_window))
                box->close();
        });
        clearPageLog(view());
        pageSends(view(), kToQt, QStringLiteral("confirm"), QStringLiteral(R"({"content":"sure?","uuid":"d-1"})"));
        pageSends(view(), kToQt, QStringLiteral("confirm"), QStringLiteral(R"({"content":"sure?","uuid":"d-2"})"));
        QTRY_COMPARE_WITH_TIMEOUT(openBoxes(m_window).size(), 1, kLoadedWait);
        // The wait above already ends when the first box appears. Settling gives the second
        // question time to arrive, and only then does the count prove that it opened no box.
        settle(view());
        const QList<CYqMessageBox*> boxes = openBoxes(m_window);
        QCOMPARE(boxes.size(), 1);
        boxes.first()->onBtRightClicked();
        QVERIFY(waitForPageLog(view(), 2));
        const QStringList answers = pageLogNamed(view(), QStringLiteral("confirm"));
        QCOMPARE(answers.size(), 2);
        const QString all = answers.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QLatin1String("d-1")) && all.contains(QLatin1String("d-2")), qPrintable(all));
        for (const QString& answer : answers)
            QVERIFY2(answer.contains(QLatin1String("true")), qPrintable(answer));
    }

    void signInSwitchesToTheLobbyPage()
    {
        CYqYavCore* core = CYqYavCore::instance();
        // Switched off first, so that finding it on later proves the user's custom configuration
        // was fetched and applied.
        core->appConfig.serverAppConfig.openWebOptimize = false;
        m_pages.server.clearRequests();
        // The capture starts before the message is sent and is searched after the lobby page has
        // loaded, so it covers the whole sign-in, including the change of address.
        YqLogCapture log;
        pageSends(view(), kToQt, QStringLiteral("loginSuccess"), signInJson(true));
        settle(view());
        QCOMPARE(core->loginInfo.accessToken, QString::fromLatin1(kToken));
        QCOMPARE(core->loginInfo.selfInfo.userId, QStringLiteral("u-42"));
        QCOMPARE(core->loginInfo.selfInfo.name, QStringLiteral("Lin"));
        QCOMPARE(core->loginInfo.selfInfo.role, QStringLiteral("STUDENT"));
        QCOMPARE(core->loginInfo.accountNumber, QStringLiteral("A-9"));
        QCOMPARE(core->loginInfo.mobile, QStringLiteral("13800000000"));
        QVERIFY(core->loginInfo.rememberPassword);
        // The raw user data is kept after sign-in, so the password must not be in it, while the
        // user id shows that something was stored.
        QVERIFY(!core->loginInfo.selfInfo.rawInfo.contains(QLatin1String(kPassword)));
        QVERIFY(core->loginInfo.selfInfo.rawInfo.contains(QLatin1String("u-42")));

        QTRY_VERIFY_WITH_TIMEOUT(!m_window->onSignInPage(), kLoadedWait);
        QVERIFY(loadPanelPage(view(), m_pages, QStringLiteral("/home.html"), false));
        QVERIFY(!log.anyContains(QLatin1String(kPassword)));
        QVERIFY(!log.anyContains(QLatin1String(kToken)));
        // Without this the two checks above would also pass on a log that captured nothing.
        QVERIFY(log.anyContains(QLatin1String("navigate to url:")));
        // Follow-up requests: the user's custom configuration, applied; the device report. A
        // student asks for no teacher properties.
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo(QStringLiteral("/userconfig/u-42/custom_config.json")) == 1, kLoadedWait);
        QTRY_VERIFY_WITH_TIMEOUT(core->appConfig.serverAppConfig.openWebOptimize, kLoadedWait);
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo(QStringLiteral("/api/yav-device/device/pushDeviceInfo")) == 1, kLoadedWait);
        // Checked after the device report has arrived, so that a request wrongly made on sign-in
        // has had time to show.
        QCOMPARE(requestsTo(QStringLiteral("/api/yv-lec/teacherProperties/queryCommonTeacherProperties")), 0);
        core->appConfig.serverAppConfig.openWebOptimize = false;
        const QRect area = YavClientGlobal::getScreenAvailableGeometry();
        const double f = YavClientGlobal::getScreenDpiFactor();
        // The lobby size is scaled and then limited to the free screen: at a factor of 1.5 it
        // would be 2049 by 1050, which a free area of 1920 by 1040 cuts to 1920 by 1040. That is
        // not the maximised state, as the check below insists.
        QCOMPARE(m_window->width(), qMin(int(1366 * f), area.width()));
        QCOMPARE(m_window->height(), qMin(int(700 * f), area.height()));
        QVERIFY(!m_window->isMaximised());

        // The lobby page is the window's own: it gets the sign-in data too.
        clearPageLog(view());
        pageSends(view(), kToQt, QStringLiteral("onLoadSuccess"), QString());
        QVERIFY(waitForPageLog(view(), 1));
        QVERIFY(pageLogNamed(view(), QStringLiteral("loginInfo")).first().contains(QLatin1String("u-42")));
    }

    void customConfigWritesOnlyFromAWholeReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("written");
        // A reply that makes the window write one file in the user's configuration folder. The
        // HTTP error row uses the same body, so only the status can be the reason for refusing it.
        const QByteArray good = R"({"configs":[{"basePath":"LOCAL_CONFIG_PATH","filePath":"reply_check.ini","data":{"g":{"k":1}}}]})";
        QTest::newRow("HTTP error") << 500 << good << false;
        QTest::newRow("not JSON") << 200 << QByteArray("{oops") << false;
        QTest::newRow("configs not an array") << 200 << QByteArray(R"({"configs":{"basePath":"LOCAL_CONFIG_PATH"}})") << false;
        QTest::newRow("whole") << 200 << good << true;
    }
    void customConfigWritesOnlyFromAWholeReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, written);
        CYqYavCore* core = CYqYavCore::instance();
        const QString target = core->getUserConfigDir() + QStringLiteral("/reply_check.ini");
        QFile::remove(target);
        QDir().mkpath(core->getUserConfigDir());
        {
            QSettings userInfo(core->getUserInfoFilePath(), QSettings::IniFormat);
            userInfo.setValue(QStringLiteral("server_config/openWebOptimize"), true);
        }
        core->appConfig.serverAppConfig.openWebOptimize = false;
        m_pages.server.setReply(QStringLiteral("/custom-reply.json"), YqTestHttpServer::Reply::json(body, status));
        QNetworkAccessManager network;
        QPointer<QNetworkReply> reply = network.get(QNetworkRequest(QUrl(m_pages.url(QStringLiteral("/custom-reply.json")))));
        // The slot is connected by name, so it is looked up only at run time. If it is renamed,
        // this still compiles and the wait below fails instead.
        connect(reply.data(), SIGNAL(finished()), m_window, SLOT(onGetOSSUserCustomConfigFinished()));
        QTRY_VERIFY_WITH_TIMEOUT(!reply, 10000); // the window releases the reply
        // The reply is gone, so its handler has run, and the file's absence is a result and not
        // just a matter of timing.
        QCOMPARE(QFile::exists(target), written);
        // The overrides kept in the user's settings apply whatever the reply.
        QVERIFY(core->appConfig.serverAppConfig.openWebOptimize);
        // The switch, the stored override and the file all outlive this row, so they are cleared
        // for the next one.
        core->appConfig.serverAppConfig.openWebOptimize = false;
        QSettings(core->getUserInfoFilePath(), QSettings::IniFormat).remove(QStringLiteral("server_config"));
        QFile::remove(target);
    }

    void maximiseTwiceReturnsToTheLobbySize()
    {
        LobbyAreaObserver observer;
        const QSize before = m_window->size();
        m_window->maximizeApp();
        QCOMPARE(m_window->size(), YavClientGlobal::getScreenAvailableGeometry().size());
        // The second call is the way back and has to give exactly the size before the first, not a
        // newly computed one.
        m_window->maximizeApp();
        QCOMPARE(m_window->size(), before);
        // Every move and resize tells the courseware-area observers the window's global area.
        QTRY_VERIFY_WITH_TIMEOUT(!observer.areas.isEmpty()
                    && observer.areas.last() == QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()), kLoadedWait);
    }

    void enteringALessonStoresItAndEnters_data()
    {
        // lastCheck: minutes ago of the last device check, -1 none recorded. outcome: "enter" at
        // once, "prompt" (the suggestion box), "check" (the device check opens directly).
        QTest::addColumn<bool>("newDetection");
        QTest::addColumn<int>("lastCheck");
        QTest::addColumn<int>("autoLimit");
        QTest::addColumn<int>("selectLimit");
        QTest::addColumn<QString>("outcome");
        // With the feature off the limits and the last check do not matter, so the lesson is
        // entered at once.
        QTest::newRow("detection off") << false << -1 << 0 << 0 << "enter";
        // A check older than autoLimit opens by itself, and one older than selectLimit is only
        // suggested. 30 minutes is within 1440 but beyond 10, so the box appears; with a select
        // limit of 60 in the next row neither applies.
        QTest::newRow("30 min ago, select limit 10") << true << 30 << 1440 << 10 << "prompt";
        QTest::newRow("30 min ago, select limit 60") << true << 30 << 1440 << 60 << "enter";
        QTest::newRow("never checked") << true << -1 << 1440 << 10 << "check";
        // A limit counts as passed only when it is exceeded. Here 30 against 30 enters the lesson,
        // and in the next row 30 against an auto limit of 30 does not open the check, but still
        // exceeds the select limit of 10.
        QTest::newRow("equal to the select limit") << true << 30 << 1440 << 30 << "enter";
        QTest::newRow("equal to the auto limit") << true << 30 << 30 << 10 << "prompt";
    }
    void enteringALessonStoresItAndEnters()
    {
        QFETCH(bool, newDetection);
        QFETCH(int, lastCheck);
        QFETCH(int, autoLimit);
        QFETCH(int, selectLimit);
        QFETCH(QString, outcome);
        CYqYavCore* core = CYqYavCore::instance();
        ServerAppConfig& server = core->appConfig.serverAppConfig;
        server.useNewDeviceDetection = newDetection;
        server.selectDeviceDetectionLimit = selectLimit;
        server.autoDeviceDetectionLimit = autoLimit;
        {
            // The settings are closed at the end of this block, which writes them to disk before
            // the page asks to enter. The time is stored in whole minutes since the epoch, hence
            // the division by 60.
            QDir().mkpath(QFileInfo(core->getLocalSettingsFilePath()).path());
            QSettings local(core->getLocalSettingsFilePath(), QSettings::IniFormat);
            if (lastCheck < 0)
                local.remove(QStringLiteral("user_data/lastAutoDeviceDetectionTime"));
            else
                local.setValue(QStringLiteral("user_data/lastAutoDeviceDetectionTime"),
                               QDateTime::currentSecsSinceEpoch() / 60 - lastCheck);
        }
        m_pages.server.clearRequests();
        QSignalSpy enter(m_window, &CYavWindow::sigEnterDovivav);
        const QString lesson = QStringLiteral(R"({"classId":9001,"lessonId":77,"prodId":"p-1","lessonName":"Maths","playType":2,"classType":1,"isGrindingScenario":false})");
        pageSends(view(), kToQt, QStringLiteral("enterDovivav"), lesson);
        settle(view());
        QCOMPARE(core->courseInfo.classId, 9001u);
        QCOMPARE(core->courseInfo.lessonId, 77);
        QCOMPARE(core->courseInfo.lessonName, QStringLiteral("Maths"));
        // The page's message is also kept word for word, beside the fields taken out of it.
        QCOMPARE(core->courseInfo.enterDovivavMessage, lesson);
        QCOMPARE(core->courseInfo.progress, QStringLiteral("PRE_LESSON"));
        // A student's entry asks which skins the user owns.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(QStringLiteral("/api/yv-lec/mgmt/virtual_commodity/queryUserUsingSkin")), 1, kLoadedWait);
        const QList<CYqMessageBox*> boxes = openBoxes(m_window);
        // The three results exclude each other: exactly one of box, device check and entry may be
        // there after the message.
        QCOMPARE(boxes.size(), outcome == QLatin1String("prompt") ? 1 : 0);
        QCOMPARE(!m_deviceCheck.isNull(), outcome == QLatin1String("check"));
        QCOMPARE(enter.count(), outcome == QLatin1String("enter") ? 1 : 0);
        if (outcome == QLatin1String("prompt")) {
            // Its close button keeps the user in the lobby; "去检测" opens the check.
            boxes.first()->onCloseWindow();
            QCOMPARE(enter.count(), 0);
            QVERIFY(!m_deviceCheck);
            // Closing the box ended that attempt, so the page has to ask again before the other
            // button can be tried.
            pageSends(view(), kToQt, QStringLiteral("enterDovivav"), lesson);
            QTRY_COMPARE_WITH_TIMEOUT(openBoxes(m_window).size(), 1, kLoadedWait);
            openBoxes(m_window).first()->onBtRightClicked();
            QVERIFY(m_deviceCheck);
            QCOMPARE(enter.count(), 0);
        }
        // Reached both by the row that opens the check directly and by the rows that came through
        // the box. In either case the lesson is entered only when the check closes, and only once.
        if (m_deviceCheck) {
            QVERIFY(m_deviceCheck->autoStart);
            QVERIFY(!m_deviceCheck->inClass);
            QCOMPARE(m_deviceCheck->parentWidget(), m_window);
            emit m_deviceCheck->sigCloseDeviceDetect();
            QCOMPARE(enter.count(), 1);
            // The check may be deleted later than its signal, so its end is waited for.
            QTRY_VERIFY_WITH_TIMEOUT(!m_deviceCheck, kLoadedWait);
        }
        server.useNewDeviceDetection = false;
    }

    void lessonEntryWritesTheClassRecordingProfile_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("mark");
        QTest::addColumn<bool>("fileBefore");
        QTest::addColumn<int>("classType"); // -1: no file afterwards
        // Both members get the mark. Only a teacher's or tutor's entry writes the profile: 4 marks
        // a recording room and gives type 1, while an ordinary lesson sets an existing profile
        // back to 0 but does not create one.
        QTest::newRow("tutor in a recording room") << "TUTOR" << 4 << false << 1;
        QTest::newRow("teacher, ordinary lesson after it") << "TEACHER" << 0 << true << 0;
        QTest::newRow("teacher's first ordinary lesson") << "TEACHER" << 0 << false << -1;
        QTest::newRow("student in a recording room") << "STUDENT" << 4 << false << -1;
    }
    void lessonEntryWritesTheClassRecordingProfile()
    {
        QFETCH(QString, role);
        QFETCH(int, mark);
        QFETCH(bool, fileBefore);
        QFETCH(int, classType);
        CYqYavCore* core = CYqYavCore::instance();
        const QString path = core->getUserConfigDir() + QStringLiteral("/obsrecord_class.ini");
        QFile::remove(path);
        if (fileBefore) {
            QDir().mkpath(core->getUserConfigDir());
            QSettings profile(path, QSettings::IniFormat);
            // The profile as a recording-room lesson would have left it, with a frame rate as an
            // example of a setting that must survive.
            profile.setValue(QStringLiteral("AppConfig/record_class_type"), 1);
            profile.setValue(QStringLiteral("AppConfig/fps"), 30);
        }
        const QString before = core->loginInfo.selfInfo.role;
        core->loginInfo.selfInfo.role = role;
        QSignalSpy enter(m_window, &CYavWindow::sigEnterDovivav);
        pageSends(view(), kToQt, QStringLiteral("enterDovivav"),
                  QStringLiteral(R"({"classId":5,"lessonId":6,"courseMark":%1,"grindingScenario":%1})").arg(mark));
        // The lesson is entered at once because the test before this one left the device check
        // switched off.
        QTRY_COMPARE_WITH_TIMEOUT(enter.count(), 1, kLoadedWait);
        // Put back before the checks that follow, since the role belongs to the shared core and a
        // failed check would return without restoring it.
        core->loginInfo.selfInfo.role = before;
        QCOMPARE(QFile::exists(path), classType >= 0);
        if (classType < 0)
            return;
        QSettings profile(path, QSettings::IniFormat);
        QCOMPARE(profile.value(QStringLiteral("AppConfig/record_class_type")).toInt(), classType);
        // An existing profile is changed in place, so its frame rate stays. A new one has to be
        // written complete, with all 13 keys.
        if (fileBefore)
            QCOMPARE(profile.value(QStringLiteral("AppConfig/fps")).toInt(), 30);
        else
            QCOMPARE(profile.allKeys().size(), 13);
        QFile::remove(path);
    }

    void quitInTheLobbyAsksFirst()
    {
        QSignalSpy quit(m_window, &CYavWindow::sigQuitApp);
        m_window->close();
        QTRY_COMPARE_WITH_TIMEOUT(openBoxes(m_window).size(), 1, kLoadedWait);
        // The left button declines: nothing quits and the window stays. The page's own close
        // message must then lead to the same question, and the right button quits.
        openBoxes(m_window).first()->onBtLeftClicked();
        QCOMPARE(quit.count(), 0);
        QVERIFY(m_window->isVisible());
        pageSends(view(), kToQt, QStringLiteral("close"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(openBoxes(m_window).size(), 1, kLoadedWait);
        openBoxes(m_window).first()->onBtRightClicked();
        QCOMPARE(quit.count(), 1);
    }

    void logoutReturnsToTheSignInPage()
    {
        // Confirming the quit in the test before may have hidden the window, so it is shown again
        // first.
        m_window->show();
        m_window->logout();
        QVERIFY(m_window->onSignInPage());
        const double f = YavClientGlobal::getScreenDpiFactor();
        QCOMPARE(m_window->size(), QSize(int(340 * f), int(470 * f)));
    }

    void repairLoadsTheVirtualDevice_data()
    {
        QTest::addColumn<QStringList>("present");  // YavLoop sinks the sound server has already
        QTest::addColumn<bool>("switchOnConnect"); // it makes every new sink the default
        QTest::addColumn<bool>("pactl");           // pactl can be found
        QTest::addColumn<bool>("repaired");
        QTest::newRow("both instances missing") << QStringList() << false << true << true;
        // The instance that is already there must not be loaded a second time, which the exact
        // list of sinks at the end checks.
        QTest::newRow("the UI-sounds instance missing") << QStringList{"YLPDevice"} << false << true << true;
        // This server makes each newly loaded sink the default, so the repair has to give the
        // default back to the user's speakers.
        QTest::newRow("a server that moves to new sinks") << QStringList() << true << true << true;
        QTest::newRow("no pactl") << QStringList() << false << false << false;
    }
    // Previously the box's repair button only wrote a log line: the teacher stayed without the
    // virtual device and was never told.
    void repairLoadsTheVirtualDevice()
    {
        QFETCH(QStringList, present);
        QFETCH(bool, switchOnConnect);
        QFETCH(bool, pactl);
        QFETCH(bool, repaired);
        // The speakers are the user's own output. They are made the default below, and must still
        // be it after the repair.
        QStringList modules{QStringLiteral("module-null-sink sink_name=speakers")};
        for (const QString& uid : present)
            modules << QStringLiteral("module-null-sink sink_name=%1").arg(uid);
        YqTestPulseAudio pulse(modules);
        QVERIFY2(pulse.start(), qPrintable(pulse.errorText()));
        QVERIFY(pulse.run("pactl", {"set-default-sink", "speakers"}));
        if (switchOnConnect)
            QVERIFY(pulse.run("pactl", {"load-module", "module-switch-on-connect", "ignore_virtual=no"}));
        // Each line of the short list has tab-separated fields with the name second. The length
        // test skips the empty piece after the last line break.
        const auto sinks = [&pulse] {
            QByteArray output;
            pulse.run("pactl", {"list", "short", "sinks"}, &output);
            QStringList names;
            for (const QByteArray& line : output.split('\n'))
                if (line.split('\t').size() > 1)
                    names << QString::fromUtf8(line.split('\t').at(1));
            return names;
        };
        const auto defaultSink = [&pulse] {
            QByteArray output;
            pulse.run("pactl", {"get-default-sink"}, &output);
            return QString::fromUtf8(output).trimmed();
        };
        // The program's own audio layer, on this server; pactl finds it the same way.
        const QByteArray server = qgetenv("PULSE_SERVER");
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir emptyPath;
        // Runs on each way out, and before the sound server declared above is destroyed, so the
        // device manager is released while its server still exists. An unset PULSE_SERVER is null
        // and has to be unset again, which is not the same as setting it to empty text.
        auto restore = qScopeGuard([&] {
            YqAudioMixBridget::setupTerminationCleanUp();
            YqAudioHal::setBackend(nullptr);
            qputenv("PATH", path);
            if (server.isNull())
                qunsetenv("PULSE_SERVER");
            else
                qputenv("PULSE_SERVER", server);
        });
        pulse.applyToThisProcess();
        YqAudioHal::setBackend(nullptr);
        CYqYavCore::instance()->appConfig.recordPlayout = true;

        // A new window on the sign-in page: its bridge is ready before the page signs in.
        QVERIFY(openWindow());
        QVERIFY(m_window->onSignInPage());
        // The replacement is case-sensitive and changes the userType only, leaving the role name
        // "student" alone. A teacher is needed because the box is about recording a lesson.
        pageSends(view(), kToQt, QStringLiteral("loginSuccess"),
                  QString(signInJson(true)).replace(QLatin1String("STUDENT"), QLatin1String("TEACHER")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->onSignInPage(), kLoadedWait);
        // A guarded pointer, since a successful repair closes and deletes the box while the test
        // waits.
        QPointer<CYqMessageBox> box;
        QTRY_VERIFY_WITH_TIMEOUT((box = m_window->findChild<CYqMessageBox*>(QStringLiteral("AudioDriverBox"))) && box->isVisible(), kLoadedWait);
        QCOMPARE(box->msgLine()->text(), QStringLiteral("未检测到虚拟声卡驱动，是否立即修复？否则程序无法录制系统声音。"));
        saveShot(box, QStringLiteral("audio-driver-box"));

        // The search path is emptied only once the box is open. An empty folder is used so that
        // pactl cannot be found in this process.
        if (!pactl)
            qputenv("PATH", QFile::encodeName(emptyPath.path()));
        YqLogCapture log;
        box->onBtRightClicked();
        box->onBtRightClicked(); // a second click while it runs starts nothing more
        if (!repaired) {
            const QString failed = QStringLiteral("虚拟声卡驱动修复失败，程序无法录制系统声音。");
            // The text "(closed)" is used if the box has gone, so the check fails with a readable
            // message and does not follow a null pointer.
            QTRY_COMPARE_WITH_TIMEOUT(box ? box->msgLine()->text() : QStringLiteral("(closed)"), failed, 15000);
            QVERIFY(box->isVisible());
            QCOMPARE(box->rightBt()->text(), QStringLiteral("重试"));
            QVERIFY(log.anyContains(QStringLiteral("pactl is not installed")));
            saveShot(box, QStringLiteral("audio-driver-box-failed"));
            // The path comes back before the sinks are listed and the retry is pressed. The empty
            // list proves that the failed attempt loaded nothing.
            qputenv("PATH", path);
            QCOMPARE(sinks().filter(QStringLiteral("YLPDevice")), QStringList());
            // Once pactl is there, a retry repairs it.
            box->onBtRightClicked();
        }
        // The box closes by itself after a successful repair, so its disappearance marks the end
        // of the work.
        QTRY_VERIFY_WITH_TIMEOUT(!box, 15000);
        QVERIFY(log.anyContains(QStringLiteral("lobby: the virtual audio device is repaired")));
        // Each instance once, and the user's output where it was.
        QStringList loop = sinks().filter(QStringLiteral("YLPDevice"));
        loop.sort();
        // The filter finds both instances, as the second name begins with the first, and sorting
        // fixes their order. An instance loaded twice, for example by the second click, would make
        // the list longer.
        QCOMPARE(loop, (QStringList{"YLPDevice", "YLPDevice_UISounds"}));
        QCOMPARE(defaultSink(), QStringLiteral("speakers"));
        saveShot(m_window->findChild<QWidget*>(QStringLiteral("AudioDriverRepaired")), QStringLiteral("audio-driver-repaired"));
        // The lobby's own check finds it now.
        QVERIFY(YqAudioMixBridget::initAudioDeviceManager());
    }

    void missingAudioDriverLetsATeacherGoOn_data()
    {
        QTest::addColumn<int>("present");
        QTest::newRow("absent") << 0;
        QTest::newRow("present") << 1;
    }
    void missingAudioDriverLetsATeacherGoOn()
    {
        QFETCH(int, present);
        // The machine's audio layer: the virtual device's driver installed or not.
        const std::shared_ptr<YqFakeAudioHal> hal = YqFakeAudioHal::install();
        if (present)
            hal->addYavLoopDriver();
        YqFakeAudioHal::DeviceSpec speakers;
        speakers.uid = "speakers";
        hal->addDevice(speakers);
        YqLogCapture log;
        CYqYavCore::instance()->appConfig.recordPlayout = true;
        // The window of the test before is still on the lobby page as a teacher, so it is signed
        // out and its sign-in page loaded before the new sign-in.
        m_window->logout();
        QVERIFY(m_window->onSignInPage());
        QVERIFY(loadPanelPage(view(), m_pages, QStringLiteral("/login.html"), false));
        QSignalSpy quit(m_window, &CYavWindow::sigQuitApp);
        pageSends(view(), kToQt, QStringLiteral("loginSuccess"),
                  QString(signInJson(true)).replace(QLatin1String("STUDENT"), QLatin1String("TEACHER")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->onSignInPage(), kLoadedWait);
        // Also the point from which the box is looked up without waiting. A teacher's sign-in
        // makes this request, unlike the student's in signInSwitchesToTheLobbyPage.
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo(QStringLiteral("/api/yv-lec/teacherProperties/queryCommonTeacherProperties")) > 0, kLoadedWait);
        CYqMessageBox* box = m_window->findChild<CYqMessageBox*>(QStringLiteral("AudioDriverBox"));
        QCOMPARE(box != nullptr && box->isVisible(), present == 0);
        // The manager is created only when the virtual device is there, so exactly one of the box
        // and this log line appears.
        QCOMPARE(log.anyContains(QStringLiteral("in initAudioDeviceManager, create manager success")), present == 1);
        if (present) {
            // Quitting releases the manager; it never chose an output device, so no default changes.
            m_window->onConfirmQuitClassroom();
            QVERIFY(log.anyContains(QStringLiteral("device manager released, no output device was set, error code 1")));
            // Searching backwards from position 0 tests only the beginning of each recorded call,
            // so the text may occur further on without failing the check.
            for (const std::string& call : hal->calls())
                QVERIFY2(call.rfind("set 1 ", 0) != 0, call.c_str());
            m_window->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_window));
        }
        if (box) {
            // The left button goes on without the device: the teacher stays in the lobby and the
            // box is removed.
            box->onBtLeftClicked();
            QCOMPARE(quit.count(), 0);
            QVERIFY(m_window->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<CYqMessageBox*>(QStringLiteral("AudioDriverBox")), kLoadedWait);
        }
        // The manager is released before the backend it was created on is dropped, in the same
        // order as in repairLoadsTheVirtualDevice.
        YqAudioMixBridget::setupTerminationCleanUp();
        YqAudioHal::setBackend(nullptr);
    }
};

// The moc file is included after this because the classes with Q_OBJECT are defined in this source
// file and not in a header.
YQ_WEBENGINE_TEST_MAIN(LobbyWindowTest)
#include "lobby_window_test.moc"
