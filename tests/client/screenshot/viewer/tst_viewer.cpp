/*
 * Drives the picture viewer as a user would, with pictures served by the test's own HTTP server. A
 * test stores a reply, has the screenshot manager show its URL, waits for the viewer, then clicks
 * the tool bar and compares label geometry, toasts, files or the viewer's lifetime. The manager,
 * the server and the classroom window, on which the toasts appear, are shared by the tests, so the
 * viewer and toasts are cleared after each one. The server address, screen size and classroom
 * window must be in the core object before the first picture is opened.
 */
#include "CScreenShotManager.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ImageTool.h"
#include "ScreenshotTestKit.h"
#include "ToolButtens.h"
#include "WidgetTestKit.h"
#include "httpserver/YqTestHttpServer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Encodes a picture of one colour in memory; PNG keeps the exact pixel size, which the tests
// compare with the label and the saved file.
QByteArray pngOf(const QSize& size, const QColor& colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is encoded.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so the format is named.
    image.save(&buffer, "PNG");
    return bytes;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit with the low bit first. Empty data gives
// 0.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        // The cast matters where char is signed: byte 0x89 would otherwise widen to 0xFFFFFF89 and
        // flip the upper 24 bits too.
        crc ^= quint8(byte);
        // Each round shifts out one bit. `0u - (crc & 1u)` is all ones when that bit is set and
        // zero when not, so the constant is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header announces @p width × @p height pixels.
QByteArray pngAnnouncing(quint32 width, quint32 height)
{
    // The pixel data stays that of a 4 × 4 picture, so only the header claims the large size.
    QByteArray bytes = pngOf(QSize(4, 4));
    // Signature (8), length (4), "IHDR" (4), width, height; the CRC covers type and data (17 bytes).
    qToBigEndian(width, bytes.data() + 16);
    qToBigEndian(height, bytes.data() + 20);
    // Must follow both size writes, since it covers them: bytes 12 to 28, with the result at 8 + 4
    // + 4 + 13 = 29. With a stale CRC the picture would be refused as damaged, not for its size.
    qToBigEndian(crc32(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

// QRect::center() counts the last pixel inclusively: for x 0 and width 500 it gives 249, this
// gives 250. The expected positions below are built from the same halves.
QPoint centre(const QRect& r)
{
    return QPoint(r.x() + r.width() / 2, r.y() + r.height() / 2);
}

// With YQ_WIDGET_SHOTS set, the whole screen: the viewer and its tool bar are windows of their own.
void saveScreen(const QString& name)
{
    const QString dir = qEnvironmentVariable("YQ_WIDGET_SHOTS");
    if (dir.isEmpty())
        return;
    // Runs the event loop so that pending painting reaches the screen before the grab.
    QTest::qWait(200);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The picture viewers on show.
QList<ImageTool*> viewersOnShow()
{
    // Looks through the application's windows instead of asking the manager, so a viewer the
    // manager no longer knows of is found too.
    QList<ImageTool*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* tool = qobject_cast<ImageTool*>(widget); tool && tool->isVisible())
            shown << tool;
    return shown;
}

} // namespace

// Qt Test finds the slots by name: initTestCase() runs once, init() and cleanup() around each test
// or data row, and a slot ending in _data supplies the rows of its namesake.
class TestViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fitAndCentre_data();
    void fitAndCentre();
    void zoomOutSteps();
    void zoomInStopsPastTwiceTheScreen();
    void rotationKeepsCentre();
    void recoverRestores();
    void refusedPictures_data();
    void refusedPictures();
    void failedSecondPictureKeepsTheFirst();
    void pictureAnnouncingMoreThanTheDecoderTakes();
    void download_data();
    void download();
    void viewerGoesWhileTheSaveDialogIsOpen_data();
    void viewerGoesWhileTheSaveDialogIsOpen();
    void clickOutsideCloses();

private:
    // Serves the bytes under the path and opens them in the viewer. Returns null if the manager
    // has no viewer; a viewer that does not appear in time is returned with a warning, so the
    // caller's own checks decide.
    ImageTool* openOn(const QString& path, const QByteArray& bytes);

    YqTestHttpServer m_http;
    QWidget m_window;
    QSize m_screen;
    QTemporaryDir m_dir;
};

// A failed QVERIFY here makes Qt Test skip all the test functions.
void TestViewer::initTestCase()
{
    QVERIFY(m_http.start());
    QVERIFY(m_dir.isValid());
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.networkUrl.yav_api_url = m_http.url(QString());
    new CYqNetworkRequest(this);
    m_screen = QGuiApplication::screens().first()->availableSize();
    core->uiMetrics.screenWidth = qint16(m_screen.width());
    core->uiMetrics.screenHeight = qint16(m_screen.height());
    m_window.resize(800, 600);
    m_window.show();
    core->classroomWindow = &m_window;
}

void TestViewer::init()
{
    // The function set by download() refers to that test's local variables, so it must not outlive
    // the test. With none set, the save dialog test gets a real dialog.
    ImageTool::setSaveNameAsker({});
}

void TestViewer::cleanup()
{
    CScreenShotManager::instance()->onImageToolHide();
    // Tests wait for exactly one toast, so one left over would satisfy or spoil the next test's
    // count. This also runs after a failed test.
    qDeleteAll(m_window.findChildren<CToastMessage*>());
}

ImageTool* TestViewer::openOn(const QString& path, const QByteArray& bytes)
{
    // The reply has to be in place before showTool() asks for the picture.
    m_http.setReply(path, YqTestHttpServer::Reply::typed("image/png", bytes));
    CScreenShotManager::instance()->showTool(m_http.url(path));
    ImageTool* tool = CScreenShotManager::instance()->imageTool();
    if (tool && !QTest::qWaitFor([tool] { return tool->isVisible() && tool->imageLabel()->isVisible(); }, 20000))
        qWarning() << "viewer not shown";
    return tool;
}

void TestViewer::fitAndCentre_data()
{
    // The sizes in "shown" are for a 1920 × 1080 screen: 3840 × 1080 is halved to 1920 × 540, and
    // 1000 × 4320 is quartered to 250 × 1080.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("small: own size") << QSize(400, 300) << QSize(400, 300);
    QTest::newRow("wide: fitted") << QSize(3840, 1080) << QSize(1920, 540);
    QTest::newRow("tall: fitted") << QSize(1000, 4320) << QSize(250, 1080);
}

void TestViewer::fitAndCentre()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    ImageTool* tool = openOn(QStringLiteral("/fit.png"), pngOf(picture));
    QVERIFY(tool);
    // Carries the row over to the actual screen: with 1280 × 720 available, 1920 × 540 becomes
    // 1280 × 360.
    const QSize expected = shown.scaled(m_screen, Qt::KeepAspectRatio);
    // One side too long is enough for fitting; a picture that fits both ways keeps its own size
    // and is not enlarged.
    const QSize size = picture.width() > m_screen.width() || picture.height() > m_screen.height() ? expected : picture;
    const QRect label = tool->imageLabel()->geometry();
    QCOMPARE(label.size(), size);
    // The halves are rounded separately: a 401 wide picture on a 1920 wide screen starts at 960 -
    // 200 = 760, where (1920 - 401) / 2 would give 759.
    QCOMPARE(label.topLeft(), QPoint(m_screen.width() / 2 - size.width() / 2, m_screen.height() / 2 - size.height() / 2));
    // The count starts at 100, not 0; a turn to the right adds one and a turn to the left takes
    // one off.
    QCOMPARE(tool->rotateCount(), 100);
    saveScreen(QStringLiteral("viewer-") + QTest::currentDataTag());
}

void TestViewer::zoomOutSteps()
{
    ImageTool* tool = openOn(QStringLiteral("/square.png"), pngOf(QSize(500, 500)));
    QVERIFY(tool);
    QList<int> widths{tool->imageLabel()->width()};
    for (int i = 0; i < 5; ++i) {
        tool->toolButtens()->minusBt->click();
        widths << tool->imageLabel()->width();
    }
    // Each click takes a fifth of the original 500 off, down to 200, where further clicks change
    // nothing. The figures need a screen of at least 500 × 500, or the picture would be fitted
    // first.
    QCOMPARE(widths, (QList<int>{500, 400, 300, 200, 200, 200}));
    QCOMPARE(centre(tool->imageLabel()->geometry()), QPoint(m_screen.width() / 2, m_screen.height() / 2));
}

void TestViewer::zoomInStopsPastTwiceTheScreen()
{
    ImageTool* tool = openOn(QStringLiteral("/zoom.png"), pngOf(QSize(500, 250)));
    QVERIFY(tool);
    int previous = 0;
    int clicks = 0;
    // Clicks until one leaves the width unchanged; the limit of 200 ends the test if growth never
    // stops. On a 1920 wide screen with height to spare, the width goes 500, 600 and so on to
    // 3800, which is still within 3840, then stops at 3900.
    while (tool->imageLabel()->width() != previous && clicks < 200) {
        previous = tool->imageLabel()->width();
        tool->toolButtens()->plusBt->click();
        ++clicks;
    }
    const int width = tool->imageLabel()->width();
    // It grows by a fifth of the base while not wider than twice the screen: one step past at most.
    QVERIFY(width > 2 * m_screen.width() || tool->imageLabel()->height() > 2 * m_screen.height());
    QVERIFY(width - 100 <= 2 * m_screen.width());
    // Only whole steps of 100 are taken; the last one is not cut to the limit.
    QCOMPARE((width - 500) % 100, 0);
}

void TestViewer::rotationKeepsCentre()
{
    ImageTool* tool = openOn(QStringLiteral("/rotate.png"), pngOf(QSize(600, 200)));
    QVERIFY(tool);
    const QRect before = tool->imageLabel()->geometry();
    tool->toolButtens()->rightSpinBt->click();
    const QRect turned = tool->imageLabel()->geometry();
    QCOMPARE(turned.size(), QSize(200, 600));
    QCOMPARE(tool->baseSize(), QSize(200, 600));
    QCOMPARE(centre(turned), centre(before));
    // The pixmap itself is turned, not just the label around it.
    QCOMPARE(tool->imageLabel()->pixmap()->size(), QSize(200, 600));
    for (int i = 0; i < 3; ++i)
        tool->toolButtens()->rightSpinBt->click();
    // Four turns to the right make a full circle, and the geometry must match exactly, so no
    // rounding may add up on the way.
    QCOMPARE(tool->rotateCount(), 104);
    QCOMPARE(tool->imageLabel()->geometry(), before);
    tool->toolButtens()->leftSpinBt->click();
    QCOMPARE(tool->rotateCount(), 103);
    // 103 stands for three quarter turns, so the sides are swapped again.
    QCOMPARE(tool->imageLabel()->size(), QSize(200, 600));
}

void TestViewer::recoverRestores()
{
    ImageTool* tool = openOn(QStringLiteral("/recover.png"), pngOf(QSize(600, 200)));
    QVERIFY(tool);
    const QRect fitted = tool->imageLabel()->geometry();
    tool->toolButtens()->plusBt->click();
    tool->toolButtens()->rightSpinBt->click();
    // Makes sure zoom and rotation changed something; otherwise the comparisons after the reset
    // would prove nothing.
    QVERIFY(tool->imageLabel()->geometry() != fitted);
    tool->toolButtens()->centerBt->click();
    QCOMPARE(tool->imageLabel()->geometry(), fitted);
    QCOMPARE(tool->rotateCount(), 100);
    QCOMPARE(tool->baseSize(), QSize(600, 200));
}

void TestViewer::refusedPictures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("bytes");
    // The HTTP requests expected: 0 means the address is refused before the network is used.
    QTest::addColumn<int>("requests");
    QTest::newRow("file URL") << "file:///etc/hostname" << QByteArray() << 0;
    QTest::newRow("no scheme") << "img/a.png" << QByteArray() << 0;
    QTest::newRow("not a picture") << "/bad.png" << QByteArray("<html>no</html>") << 1;
    QTest::newRow("announces a huge picture") << "/huge.png" << pngAnnouncing(100000, 100000) << 1;
    // With no bytes given, no reply is set for this path.
    QTest::newRow("not found") << "/missing.png" << QByteArray() << 1;
}

void TestViewer::refusedPictures()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, bytes);
    QFETCH(int, requests);
    // The server also lists requests of earlier tests and rows, which would spoil the count below.
    m_http.clearRequests();
    QString address = url;
    // A leading slash marks a path on the test server; other addresses go to the viewer as they
    // are.
    if (url.startsWith(QLatin1Char('/'))) {
        if (!bytes.isEmpty())
            m_http.setReply(url, YqTestHttpServer::Reply::typed("image/png", bytes));
        address = m_http.url(url);
    }
    CScreenShotManager::instance()->showTool(address);
    QTRY_COMPARE_WITH_TIMEOUT(toastTexts(&m_window).size(), 1, 20000);
    // False only for the "not found" row, where the number of toasts is checked but not the text.
    if (requests == 0 || bytes.isEmpty() == false)
        QCOMPARE(toastTexts(&m_window), QStringList{QStringLiteral("failed to load image.")});
    QCOMPARE(m_http.requests().size(), requests);
    QTest::qWait(400);
    widgettest::saveShot(&m_window, QStringLiteral("viewer-toast"));
    // Nothing to show: the viewer goes, and the classroom window's return brings nothing back.
    QTRY_VERIFY_WITH_TIMEOUT(!CScreenShotManager::instance()->imageTool(), 10000);
    CScreenShotManager::instance()->onwindowMinToImageToolHide();
    CScreenShotManager::instance()->onWindowMaxToImageToolShow();
    // A fixed wait, since a check that nothing appears would pass at once; a viewer coming back
    // late has time to show.
    QTest::qWait(300);
    QVERIFY(viewersOnShow().isEmpty());
}

// A second picture that fails while one is on show leaves the viewer with the first.
void TestViewer::failedSecondPictureKeepsTheFirst()
{
    ImageTool* tool = openOn(QStringLiteral("/first.png"), pngOf(QSize(300, 200)));
    QVERIFY(tool);
    // Turns null if the viewer is deleted, so it can be checked before the raw pointer is used
    // again.
    QPointer<ImageTool> watch(tool);
    CScreenShotManager::instance()->showTool(m_http.url(QStringLiteral("/gone.png")));
    QTRY_COMPARE_WITH_TIMEOUT(toastTexts(&m_window).size(), 1, 20000);
    QTest::qWait(300);
    QVERIFY(watch);
    QCOMPARE(CScreenShotManager::instance()->imageTool(), tool);
    QVERIFY(tool->isVisible());
    QCOMPARE(tool->imageLabel()->pixmap()->size(), QSize(300, 200));
}

// A picture announcing more bytes than any the decoder takes (64 Mpx at 32 bits, 256 MiB) is not
// waited for: the download ends at once and the user is told. Previously the body was taken
// whatever its size, and a stalled one until the request timed out 20 s later.
void TestViewer::pictureAnnouncingMoreThanTheDecoderTakes()
{
    YqTestHttpServer::Reply reply = YqTestHttpServer::Reply::typed("image/png", QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(4096, 'x'));
    reply.mode = YqTestHttpServer::Mode::Stall;
    // 300 MiB is above the 256 MiB limit, while only about 4 KiB of body is supplied.
    reply.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray::number(300LL * 1024 * 1024)));
    m_http.setReply(QStringLiteral("/announced.png"), reply);
    QElapsedTimer clock;
    clock.start();
    CScreenShotManager::instance()->showTool(m_http.url(QStringLiteral("/announced.png")));
    // Shorter than the 20 s request timeout, so a toast caused by that timeout would come too late
    // to pass.
    QTRY_COMPARE_WITH_TIMEOUT(toastTexts(&m_window).size(), 1, 10000);
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY2(toastTexts(&m_window).first().contains(QLatin1String("larger than")), qPrintable(toastTexts(&m_window).first()));
    QTRY_VERIFY_WITH_TIMEOUT(!CScreenShotManager::instance()->imageTool(), 10000);
}

void TestViewer::download_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("fails");
    // The filter comes with and without a leading space in these rows, and the extension must be
    // right in both cases.
    QTest::newRow("no extension takes the filter's") << "pic" << " *.png" << "pic.png" << false;
    QTest::newRow("own extension kept") << "pic.bmp" << " *.png" << "pic.bmp" << false;
    QTest::newRow("jpg filter") << "photo" << "*.jpg" << "photo.jpg" << false;
    QTest::newRow("folder missing") << "missing/pic.png" << " *.png" << "" << true;
}

void TestViewer::download()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(bool, fails);
    CScreenShotManager* manager = CScreenShotManager::instance();
    manager->setScreenshotPath(QStringLiteral("/tmp/earlier"));
    QString proposed;
    const QString target = m_dir.path() + QLatin1Char('/') + chosen;
    // Takes the place of the file dialog: it records the proposed name, reports the row's filter
    // as the selected one and returns the target path.
    ImageTool::setSaveNameAsker([&](QWidget*, const QString&, const QString& name, const QString&, QString* selected) {
        proposed = name;
        *selected = filter;
        return target;
    });
    ImageTool* tool = openOn(QStringLiteral("/download.png"), pngOf(QSize(64, 32), Qt::blue));
    QVERIFY(tool);
    // Turned before the download, so that saving the displayed pixmap would give 32 × 64 and fail
    // the size check at the end.
    tool->toolButtens()->rightSpinBt->click();
    tool->toolButtens()->downloadBt->click();
    QVERIFY(proposed.startsWith(QStringLiteral("/tmp/earlier/")));
    QVERIFY(QRegularExpression(QStringLiteral("/\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$")).match(proposed).hasMatch());
    // Checked ahead of the failing case: the chosen folder is remembered even when the picture
    // could not be written there.
    QCOMPARE(manager->screenshotPath(), QFileInfo(target).absolutePath());
    if (fails) {
        QCOMPARE(toastTexts(&m_window), QStringList{QStringLiteral("failed to save image.")});
        return;
    }
    QVERIFY(toastTexts(&m_window).isEmpty());
    // The downloaded picture itself, whatever the rotation.
    const QImage saved(m_dir.path() + QLatin1Char('/') + written);
    QCOMPARE(saved.size(), QSize(64, 32));
}

void TestViewer::viewerGoesWhileTheSaveDialogIsOpen_data()
{
    // What ends the viewer while the user picks the download's name in the file dialog.
    QTest::addColumn<QString>("ending");
    QTest::newRow("the network is lost") << "network";
    QTest::newRow("the classroom window goes") << "window";
}

// Previously the dialog, a child of the viewer, was deleted with it inside its own loop and the
// download went on with the deleted viewer: the program crashed.
void TestViewer::viewerGoesWhileTheSaveDialogIsOpen()
{
    QFETCH(QString, ending);
    CScreenShotManager* manager = CScreenShotManager::instance();
    manager->setScreenshotPath(QStringLiteral("/tmp/earlier"));
    // A classroom window of its own, which can be destroyed in the middle of the test while
    // m_window lives on.
    auto classroom = std::make_unique<QWidget>();
    classroom->resize(800, 600);
    classroom->show();
    CYqYavCore::instance()->classroomWindow = classroom.get();
    // Also runs when a failed check returns early, and before `classroom` is destroyed, as locals
    // go in reverse order.
    const auto restore = qScopeGuard([this] { CYqYavCore::instance()->classroomWindow = &m_window; });
    ImageTool* tool = openOn(QStringLiteral("/dialog.png"), pngOf(QSize(64, 32), Qt::green));
    QVERIFY(tool);
    // As a child of this window, the viewer is deleted along with it, which the "window" row
    // relies on.
    QCOMPARE(tool->parentWidget(), classroom.get());
    QPointer<ImageTool> watch(tool);
    bool dialogSeen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            return;
        // Stopped first because saveScreen() may run the event loop for 200 ms, in which this 50
        // ms timer would fire again and enter the handler a second time.
        poll.stop();
        dialogSeen = true;
        saveScreen(QStringLiteral("viewer-save-dialog-") + ending);
        if (ending == QLatin1String("network"))
            manager->onImageToolHide();
        else
            classroom.reset();
    });
    poll.start(50);
    // A way out if no file dialog is recognised: closing whatever modal window is open lets the
    // click below return, and the dialogSeen check then fails. With `poll` as context, the call is
    // dropped once the test has returned.
    QTimer::singleShot(20000, &poll, [&poll] {
        poll.stop();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    // Does not return while the dialog is open; the timers fire inside the dialog's own event
    // loop, so they have to be started before this click.
    tool->toolButtens()->downloadBt->click();
    QVERIFY(dialogSeen);
    QVERIFY(!watch);
    QVERIFY(!manager->imageTool());
    QVERIFY(!QApplication::activeModalWidget());
    // Nothing was saved or remembered.
    QCOMPARE(manager->screenshotPath(), QStringLiteral("/tmp/earlier"));
}

void TestViewer::clickOutsideCloses()
{
    ImageTool* tool = openOn(QStringLiteral("/close.png"), pngOf(QSize(300, 300)));
    QVERIFY(tool);
    QPointer<ImageTool> watch(tool);
    // A press on the picture keeps the viewer; one beside it closes it.
    QTest::mousePress(tool, Qt::LeftButton, Qt::NoModifier, tool->imageLabel()->geometry().center());
    QTest::mouseRelease(tool, Qt::LeftButton, Qt::NoModifier, tool->imageLabel()->geometry().center());
    // Gives a close that is only queued by the press time to happen before the viewer is checked.
    QTest::qWait(50);
    QVERIFY(watch);
    // Five pixels from the left and bottom edges, well away from the centred 300 × 300 picture.
    QTest::mouseClick(tool, Qt::LeftButton, Qt::NoModifier, QPoint(5, m_screen.height() - 5));
    QTRY_VERIFY_WITH_TIMEOUT(!watch, 20000);
    QVERIFY(!CScreenShotManager::instance()->imageTool());
}

int main(int argc, char* argv[])
{
    // The file dialog is Qt's own, whatever the desktop: the test looks for it.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Holds a QWidget as a member, so it must be created after the QApplication; as a later local
    // it is also destroyed before it.
    TestViewer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_viewer.moc"
