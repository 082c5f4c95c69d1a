// The upload window against a fake upload service on 127.0.0.1.
#include "actiontools.h"
#include "confighandler.h"
#include "filenamehandler.h"
#include "imguruploader.h"
#include "notificationwidget.h"

#include "httpserver/YqTestHttpServer.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

namespace {

// One flat colour in a format without alpha, so the picture survives PNG and the clipboard
// unchanged and can be compared pixel by pixel. A QPixmap needs a running QGuiApplication, hence a
// function and not a global.
QPixmap sample()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    return QPixmap::fromImage(image);
}

} // namespace

// One fake server serves all tests. It is started once, while init() resets the settings, the
// recorded requests and the timeout before each test. Windows left open by a test are removed in
// cleanup().
class UploadTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offWithoutSettings_data();
    void offWithoutSettings();
    void plainHttpRefusedForOtherHosts();
    void successShowsLinkAndButtons();
    void badReplies_data();
    void badReplies();
    void serverDown();
    void slowServerTimesOut();

private:
    QString textOf(ImgurUploader *w) const;
    YqTestHttpServer m_server;
};

void UploadTest::initTestCase()
{
    // A failure here makes QTest skip the test functions, so none of them runs without its server.
    QVERIFY2(m_server.start(), "the local fake upload server did not start");
}

void UploadTest::init()
{
    ConfigHandler c;
    // Has to come first: called later, it would reset the addresses and the client id set below.
    c.setDefaults();
    c.setUploadApiUrl(m_server.url(""));
    c.setUploadImageUrl("https://images.example.test");
    c.setUploadClientId("0123456789abcde");
    m_server.clearRequests();
    // The timeout is static and outlives a window. Setting it here undoes the 300 ms of
    // slowServerTimesOut for any test that follows.
    ImgurUploader::setTimeoutMs(5000);
}

void UploadTest::cleanup()
{
    // QTest calls this after a failed test as well, so a window whose test returned early is still
    // deleted. topLevelWidgets() returns a list of its own, so deleting a window does not disturb
    // the loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<ImgurUploader *>(w))
            delete w;
}

QString UploadTest::textOf(ImgurUploader *w) const
{
    return w->infoText();
}

void UploadTest::offWithoutSettings_data()
{
    QTest::addColumn<QString>("apiUrl");
    QTest::addColumn<QString>("clientId");
    QTest::newRow("nothing set") << "" << "";
    // "URL" is a marker: the test replaces it with the local server's address, and any other text
    // is used as it stands.
    QTest::newRow("no client id") << "URL" << "";
    QTest::newRow("no host") << "" << "0123456789abcde";
    // The client id is sent in the Authorization header, where a line break would end the header
    // line. Such an id counts as not configured.
    QTest::newRow("client id with line break") << "URL" << "abc\r\nX-Evil: 1";
}

void UploadTest::offWithoutSettings()
{
    QFETCH(QString, apiUrl);
    QFETCH(QString, clientId);
    ConfigHandler c;
    c.setUploadApiUrl(apiUrl == "URL" ? m_server.url("") : apiUrl);
    c.setUploadClientId(clientId);
    QVERIFY(!ImgurUploader::isConfigured());
    QScopedPointer<CaptureTool> tool(new ImgurUploaderTool);
    QCOMPARE(tool->description(), ImgurUploader::notConfiguredText());
    // The window deletes itself on closing; a QPointer turns null then, which the last check waits
    // for.
    QPointer<ImgurUploader> window = new ImgurUploader(sample());
    QCOMPARE(textOf(window), ImgurUploader::notConfiguredText());
    // Network requests need the event loop. Without this wait the count would be 0 even if an
    // upload had been started.
    QTest::qWait(50);
    QCOMPARE(m_server.requestCount(), 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(window.isNull());   // closes and deletes itself
}

void UploadTest::plainHttpRefusedForOtherHosts()
{
    // The client id from init() stays valid, so the address alone decides: plain http is refused
    // for another host, ftp even for the local one, and https is accepted for the host just
    // refused.
    ConfigHandler().setUploadApiUrl("http://upload.example.test");
    QVERIFY(!ImgurUploader::isConfigured());
    ConfigHandler().setUploadApiUrl("ftp://127.0.0.1/");
    QVERIFY(!ImgurUploader::isConfigured());
    ConfigHandler().setUploadApiUrl("https://upload.example.test");
    QVERIFY(ImgurUploader::isConfigured());
}

void UploadTest::successShowsLinkAndButtons()
{
    // The reply's link is "x", yet the expected address is the image URL from init() plus the id
    // and ".png". So the id is what counts, not the link.
    m_server.setReply("/3/image",
                      YqTestHttpServer::Reply::json(R"({"data":{"id":"AbC123","link":"x"},"success":true,"status":200})"));
    QVERIFY(ImgurUploader::isConfigured());
    QCOMPARE(ImgurUploaderTool().description(), QStringLiteral("Uploads the selection to Imgur"));
    const QDateTime before = QDateTime::currentDateTime();
    auto *window = new ImgurUploader(sample());
    QCOMPARE(window->windowTitle(), QStringLiteral("Upload to Imgur"));
    // The constructor starts the upload, but the answer can only arrive once the event loop runs,
    // so the first text is still there.
    QCOMPARE(textOf(window), QStringLiteral("Uploading Image"));
    QTRY_COMPARE(window->imageUrl(), QUrl("https://images.example.test/AbC123.png"));

    const auto request = m_server.lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/3/image"));
    QCOMPARE(request.header("content-type"), QByteArray("image/png"));
    QCOMPARE(request.header("authorization"), QByteArray("Client-ID 0123456789abcde"));
    QCOMPARE(request.queryItem("title"), QStringLiteral("snapquill_screenshot"));
    const QDateTime described = QDateTime::fromString(request.queryItem("description"), "yyyy-MM-dd-HH-mm-ss.zzz");
    QVERIFY2(described.isValid(), qPrintable(request.query));
    // The description holds the time of the upload to the millisecond; it must lie between the
    // start of the test, less 1 ms of slack, and now.
    QVERIFY(described >= before.addMSecs(-1) && described <= QDateTime::currentDateTime());
    QImage sent;
    // The request body is the bare PNG file, with no form data around it.
    QVERIFY(sent.loadFromData(request.body, "PNG"));
    // The decoder may choose another pixel format, so both sides are brought to RGB32 before
    // comparing.
    QCOMPARE(sent.convertToFormat(QImage::Format_RGB32), sample().toImage());

    QTRY_COMPARE(window->findChildren<QPushButton *>().size(), 3);
    const auto buttons = window->findChildren<QPushButton *>();
    QStringList order;
    // A QMap is sorted by key, so its values come out from left to right, whatever order
    // findChildren gives. The window is shown before x is read, as the layout places the buttons
    // then. Two buttons at the same x would leave one entry and fail the comparison.
    QMap<int, QString> byX;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (QPushButton *b : buttons)
        byX.insert(b->x(), b->text());
    order = byX.values();
    QCOMPARE(order, (QStringList{"Copy URL", "Open URL", "Image to Clipboard."}));

    // the link and the image go to the clipboard; each press shows the message again
    QPushButton *copyUrl = nullptr, *copyImage = nullptr;
    for (QPushButton *b : buttons) {
        if (b->text() == "Copy URL")
            copyUrl = b;
        if (b->text() == "Image to Clipboard.")
            copyImage = b;
    }
    auto *bar = window->findChild<NotificationWidget *>();
    QVERIFY(bar);
    // click() runs the connected slots before it returns, so the clipboard can be read on the next
    // line.
    copyUrl->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("https://images.example.test/AbC123.png"));
    QCOMPARE(bar->label()->text(), QStringLiteral("URL copied to clipboard."));
    QVERIFY(bar->label()->isVisibleTo(window));
    copyImage->click();
    QCOMPARE(bar->label()->text(), QStringLiteral("Screenshot copied to clipboard."));
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), sample().toImage());
}

void UploadTest::badReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not JSON") << 200 << QByteArray("a\"b\"c\"d\"e\"f\"g");
    QTest::newRow("no id") << 200 << QByteArray(R"({"data":{},"success":true})");
    // The id becomes part of the image address, so one with slashes and dots must not be accepted.
    QTest::newRow("id with path") << 200 << QByteArray(R"({"data":{"id":"../../x"},"success":true})");
    QTest::newRow("id not text") << 200 << QByteArray(R"({"data":{"id":12}})");
    QTest::newRow("empty body") << 200 << QByteArray();
    // The id alone would be usable here; the status 500 has to make it a failure.
    QTest::newRow("server error") << 500 << QByteArray(R"({"data":{"id":"AbC"}})");
}

void UploadTest::badReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_server.setReply("/3/image", YqTestHttpServer::Reply::json(body, status));
    auto *window = new ImgurUploader(sample());
    // Only the end of the upload is awaited, not a certain message. The checks below then ask for
    // some text, no address and no buttons.
    QTRY_VERIFY(textOf(window) != QStringLiteral("Uploading Image"));
    QVERIFY(!textOf(window).isEmpty());
    QVERIFY(window->imageUrl().isEmpty());
    QVERIFY(window->findChildren<QPushButton *>().isEmpty());
}

void UploadTest::serverDown()
{
    // a port that was just free: nothing listens there
    QTcpServer probe;
    // No port is given, so the system picks a free one; closing the probe frees it again.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    ConfigHandler().setUploadApiUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    QPointer<ImgurUploader> window = new ImgurUploader(sample());
    QTRY_VERIFY(textOf(window) != QStringLiteral("Uploading Image"));
    QVERIFY(window->imageUrl().isEmpty());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(window.isNull());
}

void UploadTest::slowServerTimesOut()
{
    // Set before the window is built, because the constructor starts the upload. The 3000 ms
    // allowed below lie between this value and the 5000 ms from init(), so a timeout that ignored
    // the new value would fail the test.
    ImgurUploader::setTimeoutMs(300);
    YqTestHttpServer::Reply never;
    never.mode = YqTestHttpServer::Mode::NeverAnswer;
    m_server.setReply("/3/image", never);
    auto *window = new ImgurUploader(sample());
    QTRY_COMPARE_WITH_TIMEOUT(textOf(window), QStringLiteral("The upload service did not answer in time."), 3000);
}

QTEST_MAIN(UploadTest)
#include "tst_upload.moc"
