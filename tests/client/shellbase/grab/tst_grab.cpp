/*
 * Takes pictures of a window with a known pattern and follows them to where they go: a file on
 * disk, the tag request, the upload queue or the screenshot upload. A local HTTP server stands in
 * for the service, records the requests and gives prepared replies, while a log capture checks
 * messages that have no other effect. init() runs before each test and each data row and brings
 * user files, core state and the classroom window back to a known start. The server is a member
 * and is not reset there, so a test that counts requests clears them itself.
 */
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "CoreStateFixture.h"
#include "UploadPixmapTask.h"
#include "YavClientGlobal.h"
#include "YqLogCapture.h"
#include "YqMacBridget.h"
#include "httpserver/YqTestHttpServer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using Reply = YqTestHttpServer::Reply;

namespace {
// Four coloured quarters: a grab that is shifted, scaled or blank does not match.
class PatternWindow : public QWidget
{
public:
    // Frameless, so that the window's area is just the 320 x 240 that paintEvent fills and no
    // title bar shifts the coordinates.
    PatternWindow()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(20, 30, 320, 240);
    }
    // Must agree with paintEvent: column 159 still belongs to the left half and 160 to the right,
    // row 119 to the upper half and 120 to the lower.
    static QColor expected(int x, int y)
    {
        if (y < 120)
            return x < 160 ? QColor(Qt::red) : QColor(Qt::blue);
        return x < 160 ? QColor(Qt::green) : QColor(Qt::yellow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, 160, 120, Qt::red);
        p.fillRect(160, 0, 160, 120, Qt::blue);
        p.fillRect(0, 120, 160, 120, Qt::green);
        p.fillRect(160, 120, 160, 120, Qt::yellow);
    }
};

// Sum of the three channel differences, from 0 to 765. The closest two quarters, such as red and
// yellow, are 255 apart, so a limit of 60 leaves room for JPEG losses and still tells them apart.
int colourDistance(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}
} // namespace

class TestGrab : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void noWindow();
    void grabMatchesWindowPixels();
    void byWindowNumberIsJpeg();
    void addMarkFailureLeavesNoFile();
    void addMarkSendsPicture();
    void interactSceneUpload();
    void interactSceneKeepsEveryQuestionId_data();
    void interactSceneKeepsEveryQuestionId();
    void uploadTask_data();
    void uploadTask();
    void uploadTimeoutToast();

private:
    YqTestHttpServer m_server;
};

void TestGrab::init()
{
    // The tests that count files in the picture folder depend on it being empty at the start.
    CoreStateFixture::removeUserFiles();
    CoreStateFixture::resetCore();
    CYqYavCore::instance()->classroomWindow = nullptr;
}

void TestGrab::noWindow()
{
    YqLogCapture log;
    // A null window yields an empty path, and the log must show both the error and the closing
    // line, so the function reaches its end message on the failure path as well.
    QCOMPARE(YavClientGlobal::grabWindowImage(nullptr), QString());
    QVERIFY(log.anyContains(QStringLiteral("grab window error: mainWindow is null")));
    QVERIFY(log.anyContains(QStringLiteral("grabWindowImage end")));
    QCOMPARE(YavClientGlobal::grabWindowImageByWindowNum(nullptr), QString());
}

void TestGrab::grabMatchesWindowPixels()
{
    PatternWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString path = YavClientGlobal::grabWindowImage(&window);
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(path).absolutePath(), YavClientGlobal::getGrabWindowImageDir());
    // The whole file name is thirteen digits and the extension, with no prefix or folder part.
    QVERIFY(QFileInfo(path).fileName().contains(QRegularExpression(QStringLiteral("^\\d{13}\\.png$"))));
    const QImage image(path, "PNG");
    QCOMPARE(image.size(), QSize(320, 240));
    // Steps of 7 keep it quick and still land near the seams: columns 154 and 161 lie on either
    // side of 160, rows 119 and 126 on either side of 120. A picture moved up by one pixel already
    // fails at row 119. The names compare as "#rrggbb", so alpha plays no part.
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; x += 7)
            QCOMPARE(image.pixelColor(x, y).name(), PatternWindow::expected(x, y).name());
}

void TestGrab::byWindowNumberIsJpeg()
{
    PatternWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The picture is read from the window system and not painted again by Qt, so the painted
    // content needs a moment to get there.
    QTest::qWait(100);
    // The number to grab is taken from the configuration, not from the widget passed in; the last
    // check sets it to 0 and gets an empty path for the same visible window.
    CYqYavCore::instance()->appConfig.ownWindowNumber = int(window.winId());
    const QString path = YavClientGlobal::grabWindowImageByWindowNum(&window);
    QVERIFY(path.endsWith(QLatin1String(".jpg")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // JPEG data starts with these three bytes, so the content is tested and not just the
    // extension.
    QVERIFY(file.read(3) == QByteArray("\xFF\xD8\xFF"));
    const QImage image(path);
    QCOMPARE(image.size(), QSize(320, 240));
    // The X server's own copy of the window, JPEG-coded: colours close to the painted ones.
    for (const QPoint& p : {QPoint(40, 40), QPoint(280, 40), QPoint(40, 200), QPoint(280, 200)})
        QVERIFY2(colourDistance(image.pixelColor(p), PatternWindow::expected(p.x(), p.y())) < 60,
                 qPrintable(image.pixelColor(p).name()));
    // No window with that number: empty.
    CYqYavCore::instance()->appConfig.ownWindowNumber = 0;
    QCOMPARE(YavClientGlobal::grabWindowImageByWindowNum(&window), QString());
}

void TestGrab::addMarkFailureLeavesNoFile()
{
    PatternWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The test depends on this: with a request client present, addMark could get past the step
    // that has to fail here.
    QVERIFY(!CYqNetworkRequest::instance()); // no request client yet: the request cannot go
    YqLogCapture log;
    QVERIFY(!YavClientGlobal::addMark(&window, CourseInfo(), 5));
    // The message ties the failure to the request and not to the grab, so the empty folder below
    // means that no picture is left behind after a failed request.
    QVERIFY(log.anyContains(QStringLiteral("add mark error: request addTag failed")));
    QCOMPARE(QDir(YavClientGlobal::getGrabWindowImageDir()).entryList(QDir::Files), QStringList());
}

void TestGrab::addMarkSendsPicture()
{
    QVERIFY(m_server.start());
    m_server.setDefaultReply(Reply::envelope("0", "ok", "null"));
    // The address has to be in the configuration before addMark builds its request.
    CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = m_server.url(QString());
    // Creating the client is enough for addMark to find one; it is not passed in. It lives on the
    // stack and so has to outlast the wait for the request below.
    CYqNetworkRequest request(nullptr);
    PatternWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(YavClientGlobal::addMark(&window, CourseInfo(), 5));
    QVERIFY(m_server.waitForRequests(1, 5000));
    QCOMPARE(m_server.lastRequest().path, QStringLiteral("/yv-lec/preClass/tag/add"));
    // After a request that was sent, the picture stays in the folder, in contrast to the failure
    // case above.
    QCOMPARE(QDir(YavClientGlobal::getGrabWindowImageDir()).entryList(QDir::Files).size(), 1);
}

void TestGrab::interactSceneUpload()
{
    QList<QStringList> queued;
    // The queue function records its arguments as text; the kind goes through QString::number so
    // that one string list holds all four.
    YavClientGlobal::setUploadQueue([&](int kind, const QString& file, const QString& result, const QString& name) {
        queued.append({QString::number(kind), file, result, name});
    });
    YavClientGlobal::interactSceneScreenshotForWeixin(2, QStringLiteral("scene"));
    QVERIFY(queued.isEmpty()); // no classroom window yet
    PatternWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CYqYavCore::instance()->classroomWindow = &window;
    YavClientGlobal::interactSceneScreenshotForWeixin(3, QStringLiteral("scene"));
    // Removed before the checks, since the function refers to the local list and a failing check
    // leaves the test at once.
    YavClientGlobal::setUploadQueue(nullptr);
    CYqYavCore::instance()->classroomWindow = nullptr;
    // No waiting is needed: the queue function is called before the screenshot function returns.
    // The single entry comes from the call with kind 3; the earlier one with kind 2 had no window
    // and is not made up for later.
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().at(0), QStringLiteral("3"));
    QVERIFY(QFileInfo::exists(queued.first().at(1)));
    QCOMPARE(queued.first().at(2), QString());
    QCOMPARE(queued.first().at(3), QStringLiteral("scene"));
}

// Only an empty id stops the upload. The other rows hold characters that would matter in a path,
// and they have to arrive unchanged.
void TestGrab::interactSceneKeepsEveryQuestionId_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("queued");
    QTest::newRow("letters digits dash underscore") << QStringLiteral("q-17_aB") << true;
    QTest::newRow("empty") << QString() << false;
    // The id goes to the room as the activity id, whatever it holds; no file is named by it.
    QTest::newRow("parent folder") << QStringLiteral("../../x") << true;
    QTest::newRow("slash") << QStringLiteral("a/b") << true;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << true;
    QTest::newRow("dot") << QStringLiteral("a.png") << true;
    QTest::newRow("space") << QStringLiteral("a b") << true;
    QTest::newRow("non-ascii letter") << QStringLiteral("q\u00e9") << true;
    QTest::newRow("colon and braces") << QStringLiteral("{\"q\":7}") << true;
}

void TestGrab::interactSceneKeepsEveryQuestionId()
{
    QFETCH(QString, name);
    QFETCH(bool, queued);
    QStringList names;
    QStringList files;
    YavClientGlobal::setUploadQueue([&](int, const QString& file, const QString&, const QString& n) {
        names.append(n);
        files.append(file);
    });
    PatternWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CYqYavCore::instance()->classroomWindow = &window;
    // The warning is expected only for the empty id. Qt Test fails a test whose announced message
    // does not appear, so this also proves that the warning is given.
    if (!queued)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^interactSceneScreenshotForWeixin: no question id")));
    YavClientGlobal::interactSceneScreenshotForWeixin(3, name);
    YavClientGlobal::setUploadQueue(nullptr);
    CYqYavCore::instance()->classroomWindow = nullptr;
    QCOMPARE(names, queued ? QStringList{name} : QStringList());
    // Even for "../../x" the file has to lie directly in the picture folder, which shows that the
    // id is not part of the path.
    for (const QString& file : qAsConst(files))
        QCOMPARE(QFileInfo(file).absolutePath(), QDir(YavClientGlobal::getGrabWindowImageDir()).absolutePath());
}

// The data column is raw JSON put into the reply, hence the inner quotes: the first row is a JSON
// string, the second a JSON number. Only a string that is not empty leads on to the save request.
void TestGrab::uploadTask_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("saved");
    QTest::newRow("address saved") << QByteArray("\"https://oss.example/pic.png\"") << 0 << true;
    QTest::newRow("number not saved") << QByteArray("42") << 0 << false;
    QTest::newRow("empty string not saved") << QByteArray("\"\"") << 0 << false;
}

void TestGrab::uploadTask()
{
    QFETCH(QByteArray, data);
    QFETCH(int, delayMs);
    QFETCH(bool, saved);
    // The server is shared by the tests and keeps its port, so it is started only if no earlier
    // test or row has done so.
    if (!m_server.port())
        QVERIFY(m_server.start());
    // Requests of the previous row would otherwise satisfy the wait and spoil the counts below.
    m_server.clearRequests();
    m_server.setReply(QStringLiteral("/yv-lec/lessonHelp/uploadScreenShot"), Reply::envelope("0", "ok", data).delayed(delayMs));
    m_server.setReply(QStringLiteral("/yav-device/workOrder/saveScreenShot"), Reply::envelope("0", "ok", "null"));
    m_server.setDefaultReply(Reply::envelope("0", "ok", "null"));
    CYqYavCore::instance()->appConfig.networkUrl.yav_api_url = m_server.url(QString());
    CYqYavCore::instance()->loginInfo.accessToken = QStringLiteral("tok");
    CYqNetworkRequest request(nullptr);
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    // Parentless, as the work-order chat makes it: it must go once its answer is in.
    auto* task = new UploadPixmapTask(QPixmap::fromImage(picture), nullptr);
    // The task is never deleted by the test; this pointer turning null shows that it deleted
    // itself.
    QPointer<UploadPixmapTask> alive(task);
    task->start();
    QVERIFY(m_server.waitForRequests(1, 5000));
    const auto upload = m_server.requests(QStringLiteral("/yv-lec/lessonHelp/uploadScreenShot"));
    QCOMPARE(upload.size(), 1);
    const QString file = QJsonDocument::fromJson(upload.first().body).object().value(QStringLiteral("file")).toString();
    QVERIFY(file.startsWith(QLatin1String("data:image/png;base64,")));
    QImage sent;
    // The prefix checked above is 22 characters long, so mid(22) starts at the first base64
    // character. PNG loses nothing, and the colour can be compared exactly.
    QVERIFY(sent.loadFromData(QByteArray::fromBase64(file.mid(22).toLatin1()), "PNG"));
    QCOMPARE(sent.pixelColor(3, 3), QColor(Qt::magenta));
    // Where no save is expected, the count of 0 would match at once. The pause gives a wrong
    // second request time to arrive.
    QTest::qWait(300);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(QStringLiteral("/yav-device/workOrder/saveScreenShot")).size(),
                              saved ? 1 : 0, 3000);
    if (saved) {
        const auto save = m_server.requests(QStringLiteral("/yav-device/workOrder/saveScreenShot")).first();
        // The address sent on must be the one from the upload reply, which ties the two requests
        // together.
        QCOMPARE(QJsonDocument::fromJson(save.body).object().value(QStringLiteral("url")).toString(),
                 QStringLiteral("https://oss.example/pic.png"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 3000);
}

void TestGrab::uploadTimeoutToast()
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CYqYavCore::instance()->classroomWindow = &window;
    // The task is not started; its handler is called directly with a made-up request and answer,
    // so nothing goes over the network.
    UploadPixmapTask task(QPixmap(), nullptr);
    YqYavCore::Request request;
    request.url = QStringLiteral("http://127.0.0.1:1/yv-lec/lessonHelp/uploadScreenShot?access_token=tok-SECRET&x=1");
    YqLogCapture log;
    // Calling by name reaches the slot whatever its access level. It runs at once, as task and
    // caller share a thread, and the call returns false if the name or the argument types do not
    // fit, hence the QVERIFY.
    QVERIFY(QMetaObject::invokeMethod(&task, "uploadScreenShotFinished", Q_ARG(YqYavCore::Request, request),
                                      Q_ARG(YqYavCore::Response, YqYavCore::Response(YqYavCore::Response::Timeout, QStringLiteral("t")))));
    CYqYavCore::instance()->classroomWindow = nullptr;
    const QList<CToastMessage*> toasts = window.findChildren<CToastMessage*>();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->findChild<QLabel*>(QStringLiteral("tip_text"))->text(),
             QStringLiteral("failed to upload screenshot(request timeout)"));
    QVERIFY(log.anyContains(QStringLiteral("请求超时")));
    // The request address carries an access token in its query, and the log must not show it.
    QVERIFY(!log.anyContains(QStringLiteral("SECRET")));
    // Another network error: a log line, no toast.
    QVERIFY(QMetaObject::invokeMethod(&task, "uploadScreenShotFinished", Q_ARG(YqYavCore::Request, request),
                                      Q_ARG(YqYavCore::Response, YqYavCore::Response(YqYavCore::Response::NetworkError, QStringLiteral("refused")))));
    QCOMPARE(window.findChildren<CToastMessage*>().size(), 1);
    QVERIFY(log.anyContains(QStringLiteral("refused")));
}

QTEST_MAIN(TestGrab)
#include "tst_grab.moc"
