// The capture overlay over a known desktop pattern, driven by synthetic mouse and key events. The
// same cases run at scale factors 1 and 2.
#include "CScreenShotManager.h"
#include "CYQScrawlBar.h"
#include "CYQScreenShot.h"
#include "ScreenJudge.h"
#include "WidgetTestKit.h"
#include "YqDesktopGrab.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A colour no two nearby device pixels share.
QRgb patternAt(int x, int y)
{
    // Red repeats after 251 pixels and green after 241; blue steps by 7 or 13 from one such block
    // to the next. Pixel (251, 0) has red 0 again like (0, 0), but blue 7 instead of 0, so a crop
    // shifted by a whole period still shows.
    return qRgb(x % 251, y % 241, (x / 251 * 7 + y / 241 * 13) % 256);
}

// Stands in for the desktop grab and so has to answer in device pixels: a logical 800 × 600 at
// ratio 2 gives 1600 × 1200. RGB32 keeps one QRgb per pixel, so whole values can be written into a
// line.
QPixmap patternDesktop(const QRect& geometry)
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QImage image(geometry.size() * ratio, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = patternAt(x, y);
    }
    return QPixmap::fromImage(image);
}

// The event is handled before sendEvent returns, so results can be checked on the next line. Here
// button is the one that caused the event, none for a move, and buttons are those still held after
// it, so a left release passes none.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void drag(QWidget* w, const QPoint& from, const QPoint& to)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The stop halfway makes the overlay follow a movement in steps, not one jump to the end.
    sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Sends the press straight to the widget, whichever window has the focus.
void key(QWidget* w, int code)
{
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Both sides go to RGB32 first, so a different storage format, such as that of a loaded PNG, does
// not count as a difference.
bool samePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size()
           && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

QRect corners(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

} // namespace

class TestOverlay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void realGrabCoversEveryScreen();
    void clickWithoutMovingSelectsDesktop();
    void selectionPictureIsTheCapture();
    void rightReleaseRestartsOrCancels();
    void escCancelsEnterDoesNothing();
    void arrowsStopAtBorders();
    void moveAgainstBorderKeepsSize();
    void cornerGripResizes();
    void doubleClickCopiesAndConfirms();
    void dimmedBackground();
    void nullGrabCancels();
    void managerSavesPrivatePng();

private:
    // The overlay has no parent, so the returned pointer is its only owner and closes it when the
    // case ends.
    std::unique_ptr<CYQScreenShot> open();
    // In logical pixels; multiplied by the ratio it gives the size of the grabbed picture.
    QRect m_desktop;
    qreal m_ratio = 1.0;
};

void TestOverlay::init()
{
    // Has to be in place before an overlay is built, because the picture is taken during
    // construction: nullGrabCancels() finds no judge right after it.
    YqDesktopGrab::setGrabFunction(patternDesktop);
    m_desktop = YqDesktopGrab::desktopGeometry();
    m_ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
}

void TestOverlay::cleanup()
{
    // An empty function brings the real screen grab back.
    YqDesktopGrab::setGrabFunction({});
}

std::unique_ptr<CYQScreenShot> TestOverlay::open()
{
    auto overlay = std::make_unique<CYQScreenShot>(nullptr);
    overlay->show();
    // Only warns, because QVERIFY contains a plain return and cannot be used in a function that
    // returns a value.
    if (!QTest::qWaitForWindowExposed(overlay.get(), 20000))
        qWarning() << "overlay not exposed";
    return overlay;
}

void TestOverlay::realGrabCoversEveryScreen()
{
    YqDesktopGrab::setGrabFunction({});
    const QPixmap grab = YqDesktopGrab::grab(m_desktop);
    QVERIFY(!grab.isNull());
    QCOMPARE(grab.size(), m_desktop.size() * m_ratio);
    // Never shown: the capture and the full desktop geometry must be there after construction
    // alone.
    CYQScreenShot overlay(nullptr);
    QVERIFY(overlay.judge());
    QCOMPARE(overlay.geometry(), m_desktop);
}

void TestOverlay::clickWithoutMovingSelectsDesktop()
{
    auto overlay = open();
    const QPoint p(200, 150);
    // Press and release on the same pixel do not select that single point but the whole desktop.
    sendMouse(overlay.get(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    sendMouse(overlay.get(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    // repaint() paints before it returns, unlike update(), so the checks that follow see the state
    // after painting.
    overlay->repaint();
    QVERIFY(overlay->isSelected());
    // judge() hands out a const pointer, through which getdrawRect() cannot be called. The cast is
    // only for reading.
    QCOMPARE(*const_cast<ScreenJudge*>(overlay->judge())->getdrawRect(),
             corners(0, 0, m_desktop.width() - 1, m_desktop.height() - 1));
    CYQScrawlBar* bar = overlay->bar();
    QVERIFY(bar->isVisible());
    // A full selection leaves no room below or above, so the bar goes inside, 7 pixels from the
    // top and aligned to the right edge.
    QCOMPARE(bar->pos(), QPoint(m_desktop.width() - 1 - bar->width(), 7));
    QCOMPARE(overlay->getCapturePix().size(), m_desktop.size() * m_ratio);
}

void TestOverlay::selectionPictureIsTheCapture()
{
    auto overlay = open();
    drag(overlay.get(), QPoint(40, 30), QPoint(139, 79));
    overlay->repaint();
    const QRect device = overlay->judge()->getRect();
    // The same rounding as in getRect(): near edges down, far edges up from the end of the last
    // pixel. At ratio 2 this is (80, 60) to (279, 159), which is 200 × 100 device pixels for 100 ×
    // 50 logical ones.
    QCOMPARE(device, QRect(QPoint(qFloor(40 * m_ratio), qFloor(30 * m_ratio)),
                           QPoint(qCeil(140 * m_ratio) - 1, qCeil(80 * m_ratio) - 1)));
    widgettest::saveShot(overlay.get(), QStringLiteral("overlay-selection"));
    // The size and magnifier texts in fonts this machine has; previously "Microsoft YaHei".
    QVERIFY(!YqPaintedTexts::of(overlay.get()).isEmpty());
    // The check before this one proves that texts were painted at all; with none, this list would
    // be empty too and prove nothing.
    QVERIFY2(YqPaintedTexts::inMissingFamilies(overlay.get()).isEmpty(),
             qPrintable(YqPaintedTexts::inMissingFamilies(overlay.get()).join(", ")));
    const QImage picture = overlay->getCapturePix().toImage();
    QVERIFY(samePixels(picture, patternDesktop(m_desktop).toImage().copy(device)));
    // Inside its frame the selection shows the capture itself, undimmed.
    const QImage shown = overlay->grab().toImage();
    const QImage capture = patternDesktop(m_desktop).toImage();
    for (const QPoint& logical : {QPoint(50, 60), QPoint(130, 70), QPoint(90, 55)}) { // below the size label
        // grab() renders in device pixels, so the logical point is scaled before the two pictures
        // are compared.
        const QPoint at = logical * m_ratio;
        QCOMPARE(QColor(shown.pixel(at)), QColor(capture.pixel(at)));
    }
    // Room below: the bar sits 7 pixels under the selection, right-aligned.
    CYQScrawlBar* bar = overlay->bar();
    // This is the placement that getbuttonJudge() reports as 2.
    QCOMPARE(bar->pos(), QPoint(139 - bar->width(), 79 + 7));
}

void TestOverlay::rightReleaseRestartsOrCancels()
{
    auto overlay = open();
    QSignalSpy closed(overlay.get(), &CYQScreenShot::sig_close);
    drag(overlay.get(), QPoint(40, 30), QPoint(139, 79));
    overlay->repaint();
    QVERIFY(overlay->bar()->isVisible());
    // The first right release only drops the selection: the bar goes, the magnifier returns and
    // the overlay stays open.
    sendMouse(overlay.get(), QEvent::MouseButtonRelease, QPoint(60, 60), Qt::RightButton, Qt::NoButton);
    QVERIFY(!overlay->isSelected());
    QVERIFY(overlay->isMagnifierOn());
    QVERIFY(!overlay->bar()->isVisible());
    QCOMPARE(closed.count(), 0);
    // Nothing selected now: the right button cancels, also in the middle of the first drag.
    sendMouse(overlay.get(), QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    sendMouse(overlay.get(), QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::LeftButton);
    // The left button is still listed as held, because the first drag has not ended when the right
    // one is released.
    sendMouse(overlay.get(), QEvent::MouseButtonRelease, QPoint(50, 50), Qt::RightButton, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    // sig_close carries -1 for a cancelled capture; doubleClickCopiesAndConfirms() expects 0 for a
    // confirmed one.
    QCOMPARE(closed.at(0).at(0).toInt(), -1);
}

void TestOverlay::escCancelsEnterDoesNothing()
{
    auto overlay = open();
    QSignalSpy closed(overlay.get(), &CYQScreenShot::sig_close);
    drag(overlay.get(), QPoint(40, 30), QPoint(139, 79));
    const QRect before = *const_cast<ScreenJudge*>(overlay->judge())->getdrawRect();
    // Neither key may confirm: the overlay stays open and the selection is unchanged until Escape
    // cancels.
    key(overlay.get(), Qt::Key_Return);
    key(overlay.get(), Qt::Key_Enter);
    QCOMPARE(closed.count(), 0);
    QCOMPARE(*const_cast<ScreenJudge*>(overlay->judge())->getdrawRect(), before);
    key(overlay.get(), Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), -1);
}

void TestOverlay::arrowsStopAtBorders()
{
    const int right = m_desktop.width() - 1;
    const int bottom = m_desktop.height() - 1;
    struct Case {
        const char* name;
        QRect selection;
        int key;
        QRect expected;
    };
    // An arrow key moves the whole selection by one pixel, and at a border it does nothing instead
    // of shrinking it. From (1, 100)-(50, 150), Left gives (0, 100)-(49, 150), still 50 columns
    // wide.
    const Case cases[] = {
        {"left at the left border", corners(0, 100, 50, 150), Qt::Key_Left, corners(0, 100, 50, 150)},
        {"left inside", corners(1, 100, 50, 150), Qt::Key_Left, corners(0, 100, 49, 150)},
        {"right at the right border", corners(right - 50, 100, right, 150), Qt::Key_Right,
         corners(right - 50, 100, right, 150)},
        {"right inside", corners(10, 100, 60, 150), Qt::Key_Right, corners(11, 100, 61, 150)},
        {"up at the top", corners(10, 0, 60, 50), Qt::Key_Up, corners(10, 0, 60, 50)},
        {"down at the bottom", corners(10, bottom - 50, 60, bottom), Qt::Key_Down,
         corners(10, bottom - 50, 60, bottom)},
        {"down inside", corners(10, 20, 60, 50), Qt::Key_Down, corners(10, 21, 60, 51)},
    };
    for (const Case& c : cases) {
        // A new overlay for each case, since a drag on a used one would move or resize the
        // selection already there.
        auto overlay = open();
        drag(overlay.get(), c.selection.topLeft(), c.selection.bottomRight());
        key(overlay.get(), c.key);
        // The cases share one test function, so the name in the message tells which failed. The
        // first failure ends the loop.
        QVERIFY2(*const_cast<ScreenJudge*>(overlay->judge())->getdrawRect() == c.expected, c.name);
    }
}

void TestOverlay::moveAgainstBorderKeepsSize()
{
    auto overlay = open();
    drag(overlay.get(), QPoint(20, 100), QPoint(119, 149));
    // Grab the inside and drag 50 pixels to the left: the selection stops at the border whole.
    drag(overlay.get(), QPoint(60, 120), QPoint(10, 120));
    // Of the 50 pixels asked for, only 20 are free on the left, so the right edge goes from 119 to
    // 99 and the width is kept.
    QCOMPARE(*const_cast<ScreenJudge*>(overlay->judge())->getdrawRect(), corners(0, 100, 99, 149));
    // Mode 9 is the move of the whole selection, next to the grip codes 0 to 7 that getdragJudge()
    // returns. It can still be read after the release.
    QCOMPARE(overlay->dragMode(), 9);
}

void TestOverlay::cornerGripResizes()
{
    auto overlay = open();
    drag(overlay.get(), QPoint(100, 100), QPoint(200, 200));
    // A press 2 pixels off the east-south corner moves the fixed corner by as much.
    sendMouse(overlay.get(), QEvent::MouseButtonPress, QPoint(202, 202), Qt::LeftButton, Qt::LeftButton);
    // The corner box reaches 2 pixels outwards, so (202, 202) is the last point on the diagonal
    // that still takes this corner.
    QCOMPARE(overlay->dragMode(), 4);
    sendMouse(overlay.get(), QEvent::MouseMove, QPoint(250, 260), Qt::NoButton, Qt::LeftButton);
    sendMouse(overlay.get(), QEvent::MouseButtonRelease, QPoint(250, 260), Qt::LeftButton, Qt::NoButton);
    // The dragged corner lands exactly under the cursor, while the opposite one has shifted from
    // 100 to 102.
    QCOMPARE(*const_cast<ScreenJudge*>(overlay->judge())->getdrawRect(), corners(102, 102, 250, 260));
}

void TestOverlay::doubleClickCopiesAndConfirms()
{
    auto overlay = open();
    QSignalSpy closed(overlay.get(), &CYQScreenShot::sig_close);
    // Without a selection there is nothing to confirm, so a double click leaves the overlay open.
    sendMouse(overlay.get(), QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(closed.count(), 0);
    drag(overlay.get(), QPoint(40, 30), QPoint(139, 79));
    overlay->repaint();
    sendMouse(overlay.get(), QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 0);
    const QImage copied = QApplication::clipboard()->image();
    // The clipboard holds the picture in full device resolution, the same one getCapturePix()
    // returns.
    QVERIFY(samePixels(copied, overlay->getCapturePix().toImage()));
}

void TestOverlay::dimmedBackground()
{
    auto overlay = open();
    QVERIFY(QTest::qWaitForWindowExposed(overlay.get()));
    // Away from the magnifier (it follows the cursor) the background is the capture at 60 %.
    sendMouse(overlay.get(), QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::NoButton);
    overlay->repaint();
    widgettest::saveShot(overlay.get(), QStringLiteral("overlay-magnifier"));
    const QImage shown = overlay->grab().toImage();
    const QImage capture = patternDesktop(m_desktop).toImage();
    // All three probes lie far from the cursor at (20, 20).
    const QPoint probes[] = {{400, 300}, {m_desktop.width() - 5, m_desktop.height() - 5}, {300, 200}};
    for (const QPoint& logical : probes) {
        const QPoint device = logical * m_ratio;
        const QRgb c = capture.pixel(device);
        // The cast cuts off the fraction: a channel of 101 gives 60.6 and becomes 60. The
        // comparison is exact, so painting has to round down as well.
        QCOMPARE(QColor(shown.pixel(device)), QColor(int(qRed(c) * 0.6), int(qGreen(c) * 0.6), int(qBlue(c) * 0.6)));
    }
}

void TestOverlay::nullGrabCancels()
{
    // An empty picture stands for a failed grab. The overlay then has no judge, and mouse events
    // and getCapturePix() must cope with that.
    YqDesktopGrab::setGrabFunction([](const QRect&) { return QPixmap(); });
    CYQScreenShot overlay(nullptr);
    QVERIFY(!overlay.judge());
    QSignalSpy closed(&overlay, &CYQScreenShot::sig_close);
    sendMouse(&overlay, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    QVERIFY(overlay.getCapturePix().isNull());
    // wait() counts only signals sent while it runs, so the cancellation has to arrive through the
    // event loop. Sent from the constructor, it would come before anyone could connect to it.
    QVERIFY(closed.wait(10000));
    QCOMPARE(closed.at(0).at(0).toInt(), -1);
}

void TestOverlay::managerSavesPrivatePng()
{
    CScreenShotManager* manager = CScreenShotManager::instance();
    QSignalSpy started(manager, &CScreenShotManager::sigStartScreenshot);
    QSignalSpy restored(manager, &CScreenShotManager::sigScreenshotMax);
    manager->saveParam(QStringLiteral("ALL"), true);
    manager->OpenScreenShot(1);
    // The manager owns this overlay and gives it up when the capture is confirmed. The device
    // rectangle is copied before the click, as the pointer must not be used after it.
    CYQScreenShot* overlay = manager->screenShot();
    QVERIFY(overlay);
    drag(overlay, QPoint(40, 30), QPoint(139, 79));
    overlay->repaint();
    const QRect device = overlay->judge()->getRect();
    QTest::mouseClick(overlay->bar()->okButton(), Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QCOMPARE(restored.count(), 1);
    QVERIFY(!manager->screenShot());
    // The signal carries the path of the saved picture, then its width and height in device
    // pixels.
    const QString path = started.at(0).at(0).toString();
    QCOMPARE(started.at(0).at(1).toInt(), device.width());
    QCOMPARE(started.at(0).at(2).toInt(), device.height());
    const QFileInfo file(path);
    // One group of four digits, five of two and one of three, then an optional further number
    // before the ending.
    QVERIFY(file.fileName().contains(QRegularExpression(QStringLiteral("^\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d{3}(_\\d+)?\\.png$"))));
    // The mask 0x0077 covers the read, write and execute bits of the group and of others. None may
    // be set on the picture or, in the next check, on its folder, so only the owner can open it.
    QCOMPARE(file.permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(file.absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
    QImage saved(path);
    // PNG stores without loss, so the file read back must match the cropped pattern pixel for
    // pixel.
    QVERIFY(samePixels(saved, patternDesktop(m_desktop).toImage().copy(device)));
}

QTEST_MAIN(TestOverlay)
#include "tst_overlay.moc"
