// The lobby's upload hooks: lessons from the page and from the recording room put on the upload
// board, the board kept inside the window's bottom-left corner, and the page's upload questions
// answered in the callback form they were asked in.
#include "CNetworkDetection.h"
#include "CUploaderManager.h"
#include "CYavWindow.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "LobbyPanelTest.h"
#include "ProgressBar.h"
#include "ProgressBoard.h"
#include "YavClientGlobal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace LobbyTest;

namespace {
const QString kToQt = QStringLiteral("sendMessageToQt");
const QString kSocket = QStringLiteral("dovivav_socket");

// One recording of lesson @p lessonId of kind folder @p kind under @p root.
bool writeRecording(const QString& root, const QString& kind, const QString& lessonId)
{
    const QString folder = root + QStringLiteral("/2026-12-01/") + kind + QLatin1Char('/') + lessonId;
    QFile file(folder + QStringLiteral("/2026-12-01_10-00-00.mp4"));
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write("not a video") > 0;
}

QJsonObject dataOf(const QString& entry)
{
    // "js <function> {name, data}" or "cb {name, data, uuid}"
    const QJsonObject message = QJsonDocument::fromJson(entry.section(QLatin1Char(' '), entry.startsWith(QLatin1String("js")) ? 2 : 1).toUtf8()).object();
    return QJsonDocument::fromJson(message.value(QStringLiteral("data")).toString().toUtf8()).object();
}
} // namespace

class LobbyUploadsTest : public QObject
{
    Q_OBJECT

    WebEngineTest::PageServer m_pages;
    CYavWindow* m_window = nullptr;
    QTemporaryDir m_records;
    CNetworkDetection m_detection{LobbyTest::quietNetworkDetection()};

    CYqYavWebView* view() const { return m_window->webView(); }

    int credentialRequests(const QString& lesson) const
    {
        return m_pages.server.requests(QStringLiteral("/api/big-live/aliyun/vod/%1/createOSSUploadVideo").arg(lesson)).size();
    }

    // Signs in, so that the window shows the lobby page, where the board belongs.
    bool toLobbyPage()
    {
        if (!m_window->onSignInPage())
            return true;
        // A logout before may still be loading the sign-in page: its own load, then the sign-in.
        WebEngineTest::runScript(pageOf(view()), QStringLiteral("window.bridgeReady = false; true"));
        if (!loadPanelPage(view(), m_pages, QStringLiteral("/login.html")))
            return false;
        CYqYavCore::instance()->appConfig.networkUrl.home_url = m_pages.url(QStringLiteral("/home.html"));
        m_pages.setPage(QStringLiteral("/home.html"), panelPage());
        pageSends(view(), kToQt, QStringLiteral("loginSuccess"),
                  QStringLiteral(R"({"accessToken":"tok","data":{"uid":"u-self","userType":"TEACHER"}})"));
        if (!QTest::qWaitFor([this] { return !m_window->onSignInPage(); }, 5000))
            return false;
        return loadPanelPage(view(), m_pages, QStringLiteral("/home.html"), false);
    }

private slots:
    void initTestCase()
    {
        prepareCore(QStringLiteral("TEACHER"));
        QVERIFY(m_records.isValid());
        QVERIFY2(WebEngineTest::startBackend(m_pages), "the page server did not start");
        // Every backend request of an upload gets a failure from the test's own server.
        m_pages.server.setDefaultReply(YqTestHttpServer::Reply::envelope("500", "refused in the test", "null"));
        m_pages.setPage(QStringLiteral("/login.html"), panelPage());
        NetworkUrl& urls = CYqYavCore::instance()->appConfig.networkUrl;
        urls.login_url = m_pages.url(QStringLiteral("/login.html"));
        urls.yav_api_url = m_pages.url(QStringLiteral("/api"));
        urls.tracker_url = m_pages.url(QStringLiteral("/tracker"));
        CYqYavCore::instance()->appConfig.serverAppConfig.userCustomConfigUrl = m_pages.url(QStringLiteral("/userconfig"));

        new CYqNetworkRequest(this);
        CYavWindow::setNetworkDetection(&m_detection);
        m_window = new CYavWindow(nullptr);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(loadPanelPage(view(), m_pages, QStringLiteral("/login.html"), false));
    }

    void cleanupTestCase()
    {
        CUploaderManager::instance()->shutdown();
        delete m_window;
    }

    void isUploadingBeforeAnyBoardIsAnsweredAtOnce()
    {
        clearPageLog(view());
        pageSendsWithCallback(view(), kSocket, QStringLiteral("isUploading"), QString(), QStringLiteral("q-1"));
        QVERIFY(waitForPageLog(view(), 1));
        const QString entry = pageLog(view()).first();
        QVERIFY2(entry.startsWith(QLatin1String("cb ")) && entry.contains(QLatin1String("q-1")), qPrintable(entry));
        const QJsonObject answer = dataOf(entry);
        QCOMPARE(answer.value(QStringLiteral("isUploading")), QJsonValue(false));
        QCOMPARE(answer.value(QStringLiteral("lessonList")), QJsonValue(QString()));
        QVERIFY(!m_window->uploadBoard());
        QVERIFY(!m_window->isUploading());
    }

    void aLessonWithoutLocalFilesIsNotAdded()
    {
        CUploaderManager::instance()->searchLocal(m_records.path());
        clearPageLog(view());
        pageSends(view(), kToQt, QStringLiteral("uploadLessonId"),
                  QStringLiteral(R"({"type":"replay","id":"404","lessonName":"Gone"})"));
        settle(view());
        QVERIFY(!m_window->uploadBoard());
        QVERIFY(pageLog(view()).isEmpty());
    }

    // Previously the pause for a lesson held only the uploads already running (and only when the
    // board existed at the lesson's start): a lesson that the classroom's record check added at
    // the lesson's end uploaded at once, during the class, and its board came up over the
    // classroom window.
    void aLessonAddedDuringALessonWaitsForTheLobby()
    {
        QVERIFY(toLobbyPage());
        CYqYavCore* core = CYqYavCore::instance();
        core->appConfig.recordPlayout = false;
        core->courseInfo.aiLessonNeedUpload = false;
        QVERIFY(writeRecording(m_records.path(), QStringLiteral("window_record"), QStringLiteral("511")));
        CUploaderManager* uploads = CUploaderManager::instance();
        uploads->setRecordDir(m_records.path());
        uploads->searchLocal(m_records.path());
        m_pages.server.clearRequests();
        pageSends(view(), kToQt, QStringLiteral("enterDovivav"),
                  QStringLiteral(R"({"classId":1,"lessonId":511,"lessonName":"In class"})"));
        settle(view());
        m_window->hide();   // as the controller does while the classroom is open

        // The lesson ends and the backend holds no normal recording of it.
        emit CYqNetworkRequest::instance()->sigIsRemoteRecordNormal(QStringLiteral("511"), false);
        // The lobby had no board when the lesson began: the one made now shows no sooner.
        ProgressBoard* board = m_window->uploadBoard();
        QVERIFY(board);
        QCOMPARE(board->prepareUploadNum(), 1);
        QCOMPARE(board->rows().first()->lessonId, QStringLiteral("511"));
        QVERIFY(!board->isVisible());
        QTest::qWait(1500);
        QCOMPARE(credentialRequests(QStringLiteral("511")), 0);
        QCOMPARE(board->rows().first()->statusLabel->text(), QStringLiteral("请稍后"));

        // The classroom closes: the controller shows the lobby and the uploads go on.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        uploads->onUploadBoardContinueUpload();
        QVERIFY(board->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(credentialRequests(QStringLiteral("511")), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(board->prepareUploadNum(), 0, 20000);
        QVERIFY(!uploads->isPaused());
    }

    void aRecordedLessonGoesOnTheBoardInsideTheCorner()
    {
        QVERIFY(writeRecording(m_records.path(), QStringLiteral("window_record"), QStringLiteral("501")));
        CUploaderManager* uploads = CUploaderManager::instance();
        uploads->setRecordDir(m_records.path());
        uploads->searchLocal(m_records.path());
        // The upload's credentials are refused, late enough for the board to be looked at.
        m_pages.server.setDefaultReply(
            YqTestHttpServer::Reply::envelope("500", "refused in the test", "null").delayed(2500));
        clearPageLog(view());
        pageSends(view(), kToQt, QStringLiteral("uploadLessonId"),
                  QStringLiteral(R"({"type":"replay","id":"501","lessonName":"Recorded one"})"));
        settle(view());
        ProgressBoard* board = m_window->uploadBoard();
        QVERIFY(board);
        QVERIFY(m_window->isUploading());
        QCOMPARE(board->parentWidget(), m_window);
        const auto inCorner = [&] {
            const QPoint corner = m_window->mapToGlobal(QPoint(0, 0));
            return board->pos() == corner + QPoint(20, m_window->height() - board->height() - 20);
        };
        QTRY_VERIFY(inCorner());
        m_window->move(m_window->pos() + QPoint(37, 11));
        QTRY_VERIFY(inCorner());

        // The same lesson twice is two rows; the page's question lists both.
        pageSends(view(), kToQt, QStringLiteral("uploadLessonId"),
                  QStringLiteral(R"({"type":"replay","id":"501","lessonName":"Recorded one"})"));
        settle(view());
        QTRY_COMPARE(board->prepareUploadNum(), 2);
        clearPageLog(view());
        pageSendsWithCallback(view(), kSocket, QStringLiteral("isUploading"), QString(), QStringLiteral("q-2"));
        QVERIFY(waitForPageLog(view(), 1));
        const QJsonObject answer = dataOf(pageLog(view()).first());
        QCOMPARE(answer.value(QStringLiteral("isUploading")), QJsonValue(true));
        const QString list = answer.value(QStringLiteral("lessonList")).toString();
        QCOMPARE(list.count(QLatin1String("\"501\"")), 2);

        // Both uploads fail: the page hears of each, and the emptied board hides.
        QTRY_COMPARE_WITH_TIMEOUT(pageLogNamed(view(), QStringLiteral("uploadLessonId")).size(), 2, 20000);
        for (const QString& entry : pageLogNamed(view(), QStringLiteral("uploadLessonId")))
            QCOMPARE(dataOf(entry).value(QStringLiteral("success")), QJsonValue(false));
        QTRY_VERIFY(!board->isVisible());
        QVERIFY(!m_window->isUploading());
        m_pages.server.setDefaultReply(YqTestHttpServer::Reply::envelope("500", "refused in the test", "null"));
    }

    void uploadResultsReachThePage_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("uploaded") << true;
        QTest::newRow("failed") << false;
    }
    void uploadResultsReachThePage()
    {
        QFETCH(bool, success);
        clearPageLog(view());
        emit CUploaderManager::instance()->sigIfUploadSuccess(QStringLiteral("501"), QStringLiteral("replay"), success);
        QVERIFY(waitForPageLog(view(), 1));
        const QStringList answers = pageLogNamed(view(), QStringLiteral("uploadLessonId"));
        QCOMPARE(answers.size(), 1);
        QVERIFY2(answers.first().startsWith(QLatin1String("js sendMessageToJs")), qPrintable(answers.first()));
        const QJsonObject answer = dataOf(answers.first());
        QCOMPARE(answer, (QJsonObject{{QStringLiteral("id"), QStringLiteral("501")},
                                      {QStringLiteral("type"), QStringLiteral("replay")},
                                      {QStringLiteral("success"), success}}));
    }

    void aCancelledRowIsReported()
    {
        clearPageLog(view());
        emit m_window->uploadBoard()->sigReportCancelUpload(QStringLiteral("501"), QStringLiteral("replay"));
        QVERIFY(waitForPageLog(view(), 1));
        const QStringList answers = pageLogNamed(view(), QStringLiteral("cancelUpload"));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(dataOf(answers.first()),
                 (QJsonObject{{QStringLiteral("id"), QStringLiteral("501")}, {QStringLiteral("type"), QStringLiteral("replay")}}));
    }

    void socketAnswersUseTheCallbackFormOnlyWhenAskedWithIt()
    {
        // "abnormalReplayLesson" was never asked with a callback: the plain socket channel.
        clearPageLog(view());
        emit CUploaderManager::instance()->sigReportAbnormalLesson(QStringLiteral(R"([{"id":"7"}])"), QStringLiteral("u-1"));
        QVERIFY(waitForPageLog(view(), 1));
        QString entry = pageLog(view()).first();
        QVERIFY2(entry.startsWith(QLatin1String("js dovivav_socket")) && !entry.contains(QLatin1String("u-1")),
                 qPrintable(entry));

        // Once asked with a callback, the manager's answer carries the page's id.
        clearPageLog(view());
        pageSendsWithCallback(view(), kSocket, QStringLiteral("abnormalReplayLesson"), QStringLiteral(R"(["501"])"),
                              QStringLiteral("a-9"));
        QVERIFY(waitForPageLog(view(), 1, 10000));
        entry = pageLog(view()).first();
        QVERIFY2(entry.startsWith(QLatin1String("cb ")) && entry.contains(QLatin1String("a-9"))
                     && entry.contains(QLatin1String("abnormalReplayLesson")),
                 qPrintable(entry));
        QVERIFY(m_window->callbackEvents().contains(QStringLiteral("abnormalReplayLesson")));
    }

    void theRecordingRoomAddsAfterARescan()
    {
        const QString root = YavClientGlobal::getLocalRecordDir();
        // The test's home folder is its own (set by the test runner).
        QVERIFY2(root.startsWith(QDir::homePath()), qPrintable(root));
        QVERIFY(writeRecording(root, QStringLiteral("studyroom_record"), QStringLiteral("620")));
        ProgressBoard* board = m_window->uploadBoard();
        const int rows = board->prepareUploadNum();
        m_window->onAddUploadItem(QStringLiteral("621"), QStringLiteral("studyRoom"), QStringLiteral("none"));
        QCOMPARE(board->prepareUploadNum(), rows);
        m_window->onAddUploadItem(QStringLiteral("620"), QStringLiteral("studyRoom"), QStringLiteral("Study"));
        QCOMPARE(board->prepareUploadNum(), rows + 1);
        QVERIFY(board->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(board->prepareUploadNum(), 0, 20000);
    }

    void enteringALessonHidesTheBoardAndLogoutToo()
    {
        ProgressBoard* board = m_window->uploadBoard();
        board->show();
        pageSends(view(), kToQt, QStringLiteral("enterDovivav"), QStringLiteral(R"({"classId":1,"lessonId":2})"));
        settle(view());
        QVERIFY(!board->isVisible());
        board->show();
        pageSends(view(), kToQt, QStringLiteral("logout"), QString());
        settle(view());
        QVERIFY(!board->isVisible());
    }

    // Previously closing the device-check prompt kept the user in the lobby with the board gone
    // and the running upload held until some later lesson ended.
    void closingTheDeviceCheckPromptLetsTheUploadGoOn()
    {
        QVERIFY(toLobbyPage());
        CYqYavCore* core = CYqYavCore::instance();
        QVERIFY(writeRecording(m_records.path(), QStringLiteral("window_record"), QStringLiteral("512")));
        CUploaderManager* uploads = CUploaderManager::instance();
        uploads->onUploadBoardContinueUpload();   // the lesson the case before entered is over
        uploads->searchLocal(m_records.path());
        YqTestHttpServer::Reply silent;
        silent.mode = YqTestHttpServer::Mode::NeverAnswer;
        m_pages.server.setReply(QStringLiteral("/api/big-live/aliyun/vod/512/createOSSUploadVideo"), silent);
        pageSends(view(), kToQt, QStringLiteral("uploadLessonId"),
                  QStringLiteral(R"({"type":"replay","id":"512","lessonName":"Long one"})"));
        QTRY_COMPARE_WITH_TIMEOUT(credentialRequests(QStringLiteral("512")), 1, 10000);
        ProgressBoard* board = m_window->uploadBoard();
        QVERIFY(board->isVisible());

        ServerAppConfig& server = core->appConfig.serverAppConfig;
        server.useNewDeviceDetection = true;
        server.selectDeviceDetectionLimit = 10;
        server.autoDeviceDetectionLimit = 1440;
        const auto restore = qScopeGuard([&server] { server.useNewDeviceDetection = false; });
        {
            QDir().mkpath(QFileInfo(core->getLocalSettingsFilePath()).path());
            QSettings local(core->getLocalSettingsFilePath(), QSettings::IniFormat);
            local.setValue(QStringLiteral("user_data/lastAutoDeviceDetectionTime"), QDateTime::currentSecsSinceEpoch() / 60 - 30);
        }
        QSignalSpy enter(m_window, &CYavWindow::sigEnterDovivav);
        pageSends(view(), kToQt, QStringLiteral("enterDovivav"), QStringLiteral(R"({"classId":1,"lessonId":513})"));
        QPointer<CYqMessageBox> prompt;
        QTRY_VERIFY((prompt = m_window->findChild<CYqMessageBox*>(QStringLiteral("DeviceCheckBox"))) && prompt->isVisible());
        QVERIFY(!board->isVisible());
        QVERIFY(uploads->isPaused());
        prompt->closeBt()->click();
        QTRY_VERIFY(!prompt);
        QCOMPARE(enter.size(), 0);   // the user stays in the lobby
        QVERIFY(board->isVisible());
        QVERIFY(!uploads->isPaused());
        QCOMPARE(board->prepareUploadNum(), 1);
    }
};

YQ_WEBENGINE_TEST_MAIN(LobbyUploadsTest)

#include "lobby_uploads_test.moc"
