/*
 * Drives a real capture screen with synthetic mouse, wheel and key events and checks the frame,
 * the toolbar, the stored settings and the reported result. The grab is replaced by a computed
 * pattern, so the expected pixels can be calculated, and the expected geometry assumes a 1920 x
 * 1080 screen and a base button size of 41. Settings return to their defaults before each test
 * function and each data row, so a test writes its own settings first and then opens the screen. A
 * guarded pointer holds the screen, because several tests end with the screen deleting itself;
 * cleanup() deletes whatever is left.
 */
#include "../basesize.h"
#include "../capturedriver.h"
#include "capturewidget.h"
#include "confighandler.h"
#include "screengrabber.h"
#include "selectionwidget.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QUndoView>

namespace {

// Not zero, so outcome() can tell the id passed in from a default value when it reads the first
// signal argument.
constexpr uint captureId = 7;

// A desktop whose every pixel tells where it came from.
QPixmap patternDesktop(const QRect &geometry)
{
    // Uses the size of the geometry and ignores its origin. RGB32 stores four bytes a pixel, which
    // is what lets a scan line be written as QRgb values.
    QImage image(geometry.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Red and green repeat after 256 pixels, and blue numbers the 256 x 256 tile. Pixel (600,
        // 300) becomes (88, 44, 2 + 8 * 1 = 10). Colours stay unique while the width is at most
        // 2048 and the height at most 8192.
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x / 256 + 8 * (y / 256)) % 256);
    }
    return QPixmap::fromImage(image);
}

} // namespace

class CaptureScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void selectPlacesToolbar_data();
    void selectPlacesToolbar();
    void toolbarBelowOrInsideByTheHoldingScreen_data();
    void toolbarBelowOrInsideByTheHoldingScreen();
    void toolbarHoldsEveryButton_data();
    void toolbarHoldsEveryButton();
    void clickWithoutMoveSelectsNothing();
    void moveAgainstEdgeShrinks();
    void resizeByHandle_data();
    void resizeByHandle();
    void keysMoveTheSelection_data();
    void keysMoveTheSelection();
    void wheelClampsAndStoresThickness_data();
    void wheelClampsAndStoresThickness();
    void outcome_data();
    void outcome();
    void drawUndoRedo();
    void veilIsFixed();
    void rightButtonSelectsNothing();
    void spaceTogglesPanel();
    void failedGrabClosesScreen();
    void selectAllTakesTheWholeScreen();
    void saveIntoTheGivenFolder();

private:
    CaptureWidget *open();
    // Both lookups go through m_screen, so they may be called only after it is set and while the
    // screen is alive.
    SelectionWidget *frame() const { return m_screen->findChild<SelectionWidget *>(); }
    QLabel *toolbar() const { return m_screen->findChild<QLabel *>(QStringLiteral("captureToolbar")); }

    // Becomes null when the screen is deleted, by the test or by itself. Tests wait on that to see
    // the screen close.
    QPointer<CaptureWidget> m_screen;
};

void CaptureScreenTest::initTestCase()
{
    QVERIFY2(useButtonBaseSize(41), "no font of this system gives a base button size of 41");
    // The grab function is shared by all screens opened later, so a test that replaces it has to
    // put the pattern back.
    ScreenGrabber::setGrabFunction(patternDesktop);
}

// Qt Test calls this before each data row too, so a thickness or button list stored by one row
// does not reach the next.
void CaptureScreenTest::init()
{
    ConfigHandler().setDefaults();
}

void CaptureScreenTest::cleanup()
{
    // Also runs after a failed test. When the screen is already gone the pointer is null, and
    // deleting null does nothing.
    delete m_screen;
}

// Shows a screen with an empty save path and keeps it in m_screen. Activation may still be pending
// on return, so tests that send keys wait for the active window themselves.
CaptureWidget *CaptureScreenTest::open()
{
    m_screen = new CaptureWidget(0, captureId, QString(), true, nullptr);
    m_screen->show();
    QApplication::setActiveWindow(m_screen);
    // QVERIFY expands to a plain return and cannot be used in a function that returns a value, so
    // a missed exposure is logged and the test goes on.
    if (!QTest::qWaitForWindowExposed(m_screen))
        qWarning("capture screen not exposed");
    return m_screen;
}

void CaptureScreenTest::selectPlacesToolbar_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("toolbarAt");
    // H = 1080; the toolbar is 166 x 40, flush with the frame's right edge minus its width.
    QTest::newRow("drag down right") << QPoint(100, 100) << QPoint(300, 200) << QRect(100, 100, 201, 101)
                                     << QPoint(134, 206);
    // The same two corners in reverse order must give the same rectangle. Both ends belong to the
    // selection, so 100 to 300 is 201 wide.
    QTest::newRow("drag up left") << QPoint(300, 200) << QPoint(100, 100) << QRect(100, 100, 201, 101)
                                  << QPoint(134, 206);
    // Below the frame the toolbar starts 6 rows under the bottom row: 1039 + 6 = 1045. Its left
    // side is 700 - 166 = 534.
    QTest::newRow("bottom edge on row H - 41: below") << QPoint(500, 900) << QPoint(700, 1039)
                                                      << QRect(500, 900, 201, 140) << QPoint(534, 1045);
    // One row lower, the toolbar moves inside and ends on the selection's bottom row: 1040 - 39 =
    // 1001, and 40 rows from there reach 1040.
    QTest::newRow("bottom edge on row H - 40: inside") << QPoint(500, 900) << QPoint(700, 1040)
                                                       << QRect(500, 900, 201, 141) << QPoint(534, 1001);
    // Previously the toolbar kept its right side flush with a narrow selection near the screen's
    // left edge and began off the screen, with the exit and send buttons out of reach.
    QTest::newRow("narrow selection at the left edge: on the screen") << QPoint(4, 300) << QPoint(83, 400)
                                                                      << QRect(4, 300, 80, 101) << QPoint(0, 406);
    // 60 - 166 = -106 would start off the screen, so x is held at 0, while y is 1079 - 39 = 1040.
    QTest::newRow("left edge: inside at the bottom, on the screen") << QPoint(0, 900) << QPoint(60, 1079)
                                                                    << QRect(0, 900, 61, 180) << QPoint(0, 1040);
}

void CaptureScreenTest::selectPlacesToolbar()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, selection);
    QFETCH(QPoint, toolbarAt);
    CaptureWidget *screen = open();
    // Before the drag the selection is null, so the later comparison cannot pass on a leftover
    // value.
    QVERIFY(screen->captureContext().selection.isNull());
    drag(screen, from, to);
    QVERIFY(frame()->isVisible());
    QCOMPARE(frame()->geometry(), selection);
    QCOMPARE(screen->captureContext().selection, selection);
    QVERIFY(toolbar()->isVisible());
    QCOMPARE(toolbar()->geometry(), QRect(toolbarAt, QSize(166, 40)));
    QVERIFY(screen->rect().contains(toolbar()->geometry().topLeft()));
    // Default buttons: exit (24 wide) then send, lined up in the toolbar.
    const QList<CaptureButton *> buttons = toolbar()->findChildren<CaptureButton *>();
    // The positions are read by index, so exit has to come before send among the toolbar's
    // children. The second one starts at 33 + 24 + 30 = 87.
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->pos(), QPoint(33, 8));
    QCOMPARE(buttons.at(1)->pos(), QPoint(87, 8));
    QVERIFY(buttons.at(1)->isVisible());
}

void CaptureScreenTest::toolbarBelowOrInsideByTheHoldingScreen_data()
{
    QTest::addColumn<int>("screenTop"); // the screen's top row in the capture's coordinates
    QTest::addColumn<int>("bottom");    // the selection's bottom row, in the capture's coordinates
    QTest::addColumn<bool>("below");
    // Off the origin the capture begins 300 rows below the screen's top (a desktop whose origin is
    // not the screen's): the screen ends at the capture's row 779. Previously the screen's height
    // was compared with the capture's rows, and the toolbar went below the selection into rows no
    // screen shows.
    QTest::newRow("capture at the screen's origin, room below") << 0 << 1039 << true;
    QTest::newRow("capture at the screen's origin, none below") << 0 << 1040 << false;
    // The capture's row 779 is the last on the screen. The limit moves with it: 739 is 779 - 40,
    // just as 1039 is 1079 - 40.
    QTest::newRow("capture off the origin, room below") << -300 << 739 << true;
    QTest::newRow("capture off the origin, none below") << -300 << 740 << false;
    QTest::newRow("capture off the origin, far from the bottom") << -300 << 400 << true;
}

void CaptureScreenTest::toolbarBelowOrInsideByTheHoldingScreen()
{
    QFETCH(int, screenTop);
    QFETCH(int, bottom);
    QFETCH(bool, below);
    CaptureWidget *screen = open();
    screen->move(0, -screenTop);
    // A window move can take effect later than the call, and the toolbar's place depends on where
    // the capture lies, so the drag waits for the new position.
    QTRY_COMPARE(screen->mapToGlobal(QPoint(0, 0)), QPoint(0, -screenTop));
    drag(screen, QPoint(500, bottom - 150), QPoint(700, bottom));
    QVERIFY(frame()->isVisible());
    QCOMPARE(frame()->geometry().bottom(), bottom);
    QVERIFY(toolbar()->isVisible());
    // With the bottom at 739 the toolbar starts at 745; with the bottom at 740 it goes inside, at
    // 701.
    QCOMPARE(toolbar()->y(), below ? bottom + 6 : bottom - 39);
}

void CaptureScreenTest::toolbarHoldsEveryButton_data()
{
    using Types = QVector<CaptureButton::ButtonType>;
    QTest::addColumn<Types>("types");
    QTest::addColumn<int>("width");
    QTest::newRow("exit and send: 166") << Types{CaptureButton::TYPE_EXIT, CaptureButton::TYPE_SEND} << 166;
    // Six buttons 24 wide, each followed by a gap of 30, then a last one 60 wide, with 33 in front
    // and 19 behind: 436 in all. The same sum with one narrow button gives the 166 of the first
    // row.
    QTest::newRow("seven buttons: wider")
        << Types{CaptureButton::TYPE_PENCIL, CaptureButton::TYPE_ARROW, CaptureButton::TYPE_RECTANGLE,
                 CaptureButton::TYPE_COPY, CaptureButton::TYPE_SAVE, CaptureButton::TYPE_EXIT, CaptureButton::TYPE_SEND}
        << 33 + 6 * (24 + 30) + 60 + 19;
}

void CaptureScreenTest::toolbarHoldsEveryButton()
{
    using Types = QVector<CaptureButton::ButtonType>;
    QFETCH(Types, types);
    QFETCH(int, width);
    // The button list has to be stored before the screen opens.
    ConfigHandler().setButtons(types);
    CaptureWidget *screen = open();
    drag(screen, QPoint(600, 300), QPoint(900, 500));
    QCOMPARE(toolbar()->width(), width);
    // The right side stays tied to the selection while the toolbar grows to the left: x is 734 for
    // two buttons and 464 for seven, which is left of the selection's own edge at 600.
    QCOMPARE(toolbar()->x(), 900 - width);
    const QList<CaptureButton *> buttons = toolbar()->findChildren<CaptureButton *>();
    QCOMPARE(buttons.size(), types.size());
    for (CaptureButton *b : buttons)
        QVERIFY2(toolbar()->rect().contains(b->geometry()), qPrintable(b->tool()->name()));
}

void CaptureScreenTest::clickWithoutMoveSelectsNothing()
{
    CaptureWidget *screen = open();
    // Press and release at one point with no move between them, which drag() cannot produce.
    sendMouse(screen, QEvent::MouseButtonPress, QPoint(400, 400), Qt::LeftButton, Qt::LeftButton);
    sendMouse(screen, QEvent::MouseButtonRelease, QPoint(400, 400), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!frame()->isVisible());
    QVERIFY(!toolbar()->isVisible());
    QVERIFY(screen->captureContext().selection.isNull());
    // Nothing selected: the whole grabbed image is the capture.
    QCOMPARE(screen->pixmap().size(), QSize(1920, 1080));
}

void CaptureScreenTest::moveAgainstEdgeShrinks()
{
    CaptureWidget *screen = open();
    drag(screen, QPoint(100, 100), QPoint(300, 200));
    // Starts inside the frame, so it moves the frame by -150. The left edge would reach -50 and is
    // cut to 0, while the right edge goes from 300 to 150, which leaves 151 columns.
    drag(screen, QPoint(200, 150), QPoint(50, 150));
    QCOMPARE(frame()->geometry(), QRect(0, 100, 151, 101));
    QCOMPARE(screen->captureContext().selection, QRect(0, 100, 151, 101));
    // A plain move keeps the size.
    drag(screen, QPoint(60, 150), QPoint(160, 170));
    QCOMPARE(frame()->geometry(), QRect(100, 120, 151, 101));
}

void CaptureScreenTest::resizeByHandle_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QRect>("result");
    // Frame (100, 100) to (300, 200).
    QTest::newRow("right side") << QPoint(300, 150) << QPoint(310, 150) << false << QRect(QPoint(100, 100), QPoint(310, 200));
    // The edge opposite the handle mirrors the change: the right side goes +10 to 310 and the left
    // one -10 to 90, so the centre stays in place.
    QTest::newRow("right side with Shift: left edge moves the other way")
        << QPoint(300, 150) << QPoint(310, 150) << true << QRect(QPoint(90, 100), QPoint(310, 200));
    QTest::newRow("top-left corner") << QPoint(100, 100) << QPoint(90, 80) << false << QRect(QPoint(90, 80), QPoint(300, 200));
    QTest::newRow("bottom side with Shift")
        << QPoint(200, 200) << QPoint(200, 215) << true << QRect(QPoint(100, 85), QPoint(300, 215));
    // The left edge is dragged to 400 while the right one stays at 300. The result swaps them, so
    // the rectangle runs from 300 to 400 and its width stays positive.
    QTest::newRow("left side past the right edge: normalised")
        << QPoint(100, 150) << QPoint(400, 150) << false << QRect(QPoint(300, 100), QPoint(400, 200));
}

void CaptureScreenTest::resizeByHandle()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, shift);
    QFETCH(QRect, result);
    CaptureWidget *screen = open();
    drag(screen, QPoint(100, 100), QPoint(300, 200));
    // Has to start on an edge or corner of the frame just drawn; a start further inside would move
    // the frame instead of resizing it.
    drag(screen, from, to, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(frame()->geometry(), result);
    QCOMPARE(screen->captureContext().selection, result);
}

void CaptureScreenTest::keysMoveTheSelection_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QRect>("result");
    const QRect r(QPoint(100, 100), QPoint(300, 200));
    QTest::newRow("left") << r << int(Qt::Key_Left) << false << r.translated(-1, 0);
    QTest::newRow("right") << r << int(Qt::Key_Right) << false << r.translated(1, 0);
    QTest::newRow("up") << r << int(Qt::Key_Up) << false << r.translated(0, -1);
    QTest::newRow("down") << r << int(Qt::Key_Down) << false << r.translated(0, 1);
    const QRect atLeft(QPoint(0, 100), QPoint(200, 200));
    // Unlike a mouse move against the edge, a key press here leaves both position and size as they
    // were.
    QTest::newRow("left at the screen edge") << atLeft << int(Qt::Key_Left) << false << atLeft;
    const QRect atRight(QPoint(1700, 100), QPoint(1919, 200));
    QTest::newRow("right at the screen edge") << atRight << int(Qt::Key_Right) << false << atRight;
    // With Shift the top-left corner stays and the right or bottom edge moves by one, so 201
    // columns become 200.
    QTest::newRow("shift left narrows") << r << int(Qt::Key_Left) << true << r.adjusted(0, 0, -1, 0);
    QTest::newRow("shift right widens") << r << int(Qt::Key_Right) << true << r.adjusted(0, 0, 1, 0);
    QTest::newRow("shift up lowers") << r << int(Qt::Key_Up) << true << r.adjusted(0, 0, 0, -1);
    QTest::newRow("shift down heightens") << r << int(Qt::Key_Down) << true << r.adjusted(0, 0, 0, 1);
    // The right edge is already on column 1919, so there is nothing to widen into.
    QTest::newRow("shift right at the screen edge") << atRight << int(Qt::Key_Right) << true << atRight;
}

void CaptureScreenTest::keysMoveTheSelection()
{
    QFETCH(QRect, start);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QRect, result);
    // The selection indicator is added because its text is compared with the new size at the end.
    ConfigHandler().setButtons({CaptureButton::TYPE_SELECTIONINDICATOR, CaptureButton::TYPE_EXIT});
    CaptureWidget *screen = open();
    QTRY_VERIFY(QApplication::activeWindow() == screen);
    // Both corners are part of the selection, so dragging from one to the other reproduces the
    // start rectangle exactly.
    drag(screen, start.topLeft(), start.bottomRight());
    QCOMPARE(frame()->geometry(), start);
    const QPoint toolbarBefore = toolbar()->pos();

    QTest::keyClick(screen, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(frame()->geometry(), result);
    // What is saved is what is shown, and the toolbar follows the frame's bottom-right.
    // (Keys used to move only the frame: the saved area and the buttons stayed behind.)
    QCOMPARE(screen->captureContext().selection, result);
    // The expected shift is that of the bottom-right corner: (-1, 0) for a plain left and (0, 1)
    // for Shift and down. It is zero where the edge stops the key.
    QCOMPARE(toolbar()->pos(), toolbarBefore + (result.bottomRight() - start.bottomRight()));
    for (CaptureButton *b : toolbar()->findChildren<CaptureButton *>())
        QVERIFY(toolbar()->rect().contains(b->geometry()));
    QCOMPARE(screen->pixmap().size(), result.size());
    // The indicator is checked only where the size changed. Shift and left on the 201 x 101 frame
    // must show 200 above 101.
    if (shift && result != start) {
        CaptureButton *indicator = toolbarButton(screen, CaptureButton::TYPE_SELECTIONINDICATOR);
        QVERIFY(indicator);
        QCOMPARE(indicator->text(), QStringLiteral("%1\n%2").arg(result.width()).arg(result.height()));
    }
}

void CaptureScreenTest::wheelClampsAndStoresThickness_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("result");
    // Qt reports 120 for one wheel notch, so 360 is three notches and -1200 is ten downward.
    QTest::newRow("one notch up") << 5 << 120 << 6;
    // 99 + 3 = 102 is held at 100, and in the next row 2 - 10 = -8 is held at 0.
    QTest::newRow("above 100 clamps") << 99 << 360 << 100;
    QTest::newRow("below 0 clamps") << 2 << -1200 << 0;
    // 60 is half a notch and counts as no step, so the thickness stays 10.
    QTest::newRow("less than a notch") << 10 << 60 << 10;
}

void CaptureScreenTest::wheelClampsAndStoresThickness()
{
    QFETCH(int, stored);
    QFETCH(int, delta);
    QFETCH(int, result);
    ConfigHandler().setdrawThickness(stored);
    CaptureWidget *screen = open();
    QCOMPARE(screen->captureContext().thickness, stored);
    // The pixel delta is left empty and the turn is given as the vertical angle delta, as a plain
    // mouse wheel does.
    QWheelEvent wheel(QPointF(500, 500), QPointF(screen->mapToGlobal(QPoint(500, 500))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen, &wheel);
    QCOMPARE(screen->captureContext().thickness, result);
    // The stored value is read after the screen is destroyed, so it must have been written by
    // then. The guarded pointer turns null, which leaves cleanup() nothing to delete.
    delete m_screen;
    QCOMPARE(ConfigHandler().drawThicknessValue(), result);
}

void CaptureScreenTest::outcome_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("taken");
    QTest::newRow("Esc fails") << true << int(Qt::Key_Escape) << false;
    QTest::newRow("Return takes the selection") << true << int(Qt::Key_Return) << true;
    QTest::newRow("Return without selection takes the whole image") << false << int(Qt::Key_Return) << true;
}

void CaptureScreenTest::outcome()
{
    QFETCH(bool, select);
    QFETCH(int, key);
    QFETCH(bool, taken);
    CaptureWidget *screen = open();
    QTRY_VERIFY(QApplication::activeWindow() == screen);
    // The spies keep copies of the signal arguments, so these can still be read after the screen
    // is deleted.
    QSignalSpy takenSpy(screen, &CaptureWidget::captureTaken);
    QSignalSpy failedSpy(screen, &CaptureWidget::captureFailed);
    const QRect area(QPoint(300, 260), QPoint(700, 500));
    if (select)
        drag(screen, area.topLeft(), area.bottomRight());
    QTest::keyClick(screen, Qt::Key(key));
    QTRY_VERIFY(!m_screen);   // closing deletes the screen
    // Both counts are checked, so a capture has to end in exactly one of the two signals. This
    // also ensures that the first() below finds an entry.
    QCOMPARE(takenSpy.count(), taken ? 1 : 0);
    QCOMPARE(failedSpy.count(), taken ? 0 : 1);
    const QList<QVariant> args = taken ? takenSpy.first() : failedSpy.first();
    QCOMPARE(args.at(0).toUInt(), captureId);
    if (taken) {
        QImage png;
        QVERIFY(png.loadFromData(args.at(1).toByteArray(), "PNG"));
        const QRect expectedArea = select ? area : QRect(0, 0, 1920, 1080);
        // The expected image is calculated afresh from the pattern. For the selected area its
        // first pixel is (300, 260), which has the colour (44, 4, 9), so an image cut one pixel
        // off would differ.
        const QImage expected = patternDesktop(QRect(0, 0, 1920, 1080)).toImage().copy(expectedArea);
        // Both sides are brought to one pixel format, so a PNG loaded in a different format does
        // not fail over that alone.
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
}

void CaptureScreenTest::drawUndoRedo()
{
    ConfigHandler config;
    config.setButtons({CaptureButton::TYPE_RECTANGLE, CaptureButton::TYPE_EXIT});
    config.setDrawColor(QColor(255, 0, 0));
    config.setdrawThickness(4);
    CaptureWidget *screen = open();
    QTRY_VERIFY(QApplication::activeWindow() == screen);
    drag(screen, QPoint(100, 100), QPoint(600, 500));
    CaptureButton *rectangle = toolbarButton(screen, CaptureButton::TYPE_RECTANGLE);
    QVERIFY(rectangle);
    QTest::mouseClick(rectangle, Qt::LeftButton);

    const QPoint edge(200, 300);   // on the left side of the drawn rectangle
    // In the pattern this pixel is (200, 44, 8), clearly not the red of the pen, so the checks
    // below can tell drawn from undrawn.
    const QColor before = screen->captureContext().screenshot.toImage().pixelColor(edge);
    // No hover before the press: the drag still starts where the button went down.
    sendMouse(screen, QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton, Qt::LeftButton);
    sendMouse(screen, QEvent::MouseMove, QPoint(400, 400), Qt::NoButton, Qt::LeftButton);
    sendMouse(screen, QEvent::MouseButtonRelease, QPoint(400, 400), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(screen->captureContext().screenshot.toImage().pixelColor(edge), QColor(255, 0, 0));
    // The frame did not move: the drag drew.
    QCOMPARE(frame()->geometry(), QRect(QPoint(100, 100), QPoint(600, 500)));

    // The history lists the applied modification under its tool's name.
    QUndoView *history = screen->findChild<QUndoView *>();
    QVERIFY(history);
    // QUndoView lists the empty state as row 0, so one command gives two rows and the command sits
    // in row 1.
    QCOMPARE(history->model()->rowCount(), 2);   // the clean state, then the drag
    QCOMPARE(history->model()->index(1, 0).data().toString(), rectangle->tool()->name());

    QTest::keyClick(screen, Qt::Key_Z, Qt::ControlModifier);
    // Undo has to restore the whole image, not just the pixel on the edge.
    QCOMPARE(screen->captureContext().screenshot.toImage(), screen->captureContext().grabbedScreenshot.toImage());
    QCOMPARE(history->currentIndex().row(), 0);
    QCOMPARE(screen->captureContext().screenshot.toImage().pixelColor(edge), before);
    QTest::keyClick(screen, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(screen->captureContext().screenshot.toImage().pixelColor(edge), QColor(255, 0, 0));

    // Pressing the active drawing button again releases it: drags select again.
    QTest::mouseClick(rectangle, Qt::LeftButton);
    // Starts inside the frame, so with the tool released it moves the frame by (50, 20) and draws
    // nothing.
    drag(screen, QPoint(300, 300), QPoint(350, 320));
    QCOMPARE(frame()->geometry(), QRect(QPoint(100, 100), QPoint(600, 500)).translated(50, 20));
}

void CaptureScreenTest::veilIsFixed()
{
    // A stored opacity far from the expected one makes its use visible: at alpha 250 the red of 88
    // would drop to 1.
    ConfigHandler().setContrastOpacity(250);
    CaptureWidget *screen = open();
    drag(screen, QPoint(100, 100), QPoint(300, 200));
    const QImage shown = screen->grab().toImage();
    const QImage desktop = patternDesktop(QRect(0, 0, 1920, 1080)).toImage();
    const QPoint inside(200, 150);
    const QPoint outside(600, 600);
    QCOMPARE(shown.pixelColor(inside), desktop.pixelColor(inside));
    // Black at alpha 70 over the desktop.
    const QColor d = desktop.pixelColor(outside);
    const QColor s = shown.pixelColor(outside);
    auto veiled = [](int v) { return v * (255 - 70) / 255; };
    // Pixel (600, 600) has red and green 88, and 88 * 185 / 255 gives 63. One step of difference
    // is allowed because blending may round otherwise than this integer division.
    QVERIFY2(qAbs(s.red() - veiled(d.red())) <= 1 && qAbs(s.green() - veiled(d.green())) <= 1,
             qPrintable(QStringLiteral("%1 over %2").arg(s.name(), d.name())));
}

void CaptureScreenTest::rightButtonSelectsNothing()
{
    CaptureWidget *screen = open();
    sendMouse(screen, QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton, Qt::RightButton);
    // The move reports the right button as held, so this is a full drag that differs from a
    // selecting one by its button alone.
    sendMouse(screen, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::RightButton);
    sendMouse(screen, QEvent::MouseButtonRelease, QPoint(300, 300), Qt::RightButton, Qt::NoButton);
    QVERIFY(!frame()->isVisible());
    QVERIFY(!toolbar()->isVisible());
    QVERIFY(screen->captureContext().selection.isNull());
}

void CaptureScreenTest::spaceTogglesPanel()
{
    CaptureWidget *screen = open();
    QTRY_VERIFY(QApplication::activeWindow() == screen);
    QScrollArea *panel = screen->findChild<QScrollArea *>();
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    QTest::keyClick(screen, Qt::Key_Space);
    QVERIFY(panel->isVisible());
    QTest::keyClick(screen, Qt::Key_Space);
    // Opening is checked at once, but hiding may take a while, so the check is repeated for up to
    // two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 2000);
}

void CaptureScreenTest::failedGrabClosesScreen()
{
    // A null pixmap stands for a grab that gave no image.
    ScreenGrabber::setGrabFunction([](const QRect &) { return QPixmap(); });
    QPointer<CaptureWidget> screen = new CaptureWidget(0, captureId, QString(), true, nullptr);
    // The spy can be attached only once the constructor has returned. The count of one below
    // therefore needs the failure to be signalled after construction, when a receiver can be
    // connected.
    QSignalSpy failed(screen.data(), &CaptureWidget::captureFailed);
    screen->show();   // as the controller does; the deletion is already scheduled
    QTRY_VERIFY(!screen);
    QCOMPARE(failed.count(), 1);
    // Later tests need a working grab, and initTestCase() does not run again to set it.
    ScreenGrabber::setGrabFunction(patternDesktop);
}

void CaptureScreenTest::selectAllTakesTheWholeScreen()
{
    CaptureWidget *screen = open();
    drag(screen, QPoint(100, 100), QPoint(300, 200));
    // Calls the slot by name through the meta-object system, which returns false if no method
    // matches the name and argument type.
    QVERIFY(QMetaObject::invokeMethod(screen, "handleButtonSignal",
                                      Q_ARG(CaptureTool::Request, CaptureTool::REQ_SELECT_ALL)));
    QTRY_COMPARE(frame()->geometry(), QRect(0, 0, 1920, 1080));
    // Once the frame has glided there, the selection and the toolbar follow it.
    QTRY_COMPARE(screen->captureContext().selection, QRect(0, 0, 1920, 1080));
    // No room is left below a full-screen selection, so the toolbar lies inside, flush with the
    // bottom: x 1753, y 1040.
    QCOMPARE(toolbar()->geometry(), QRect(1919 - 166, 1079 - 39, 166, 40));
    QCOMPARE(screen->pixmap().size(), QSize(1920, 1080));
}

void CaptureScreenTest::saveIntoTheGivenFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Built here and not with open(), which passes an empty save path.
    m_screen = new CaptureWidget(0, captureId, folder.path(), true, nullptr);
    m_screen->show();
    QApplication::setActiveWindow(m_screen);
    QVERIFY(QTest::qWaitForWindowExposed(m_screen));
    QTRY_VERIFY(QApplication::activeWindow() == m_screen);
    QSignalSpy taken(m_screen.data(), &CaptureWidget::captureTaken);
    // Columns 10 to 109 and rows 20 to 69, both ends included, make the 100 x 50 image expected at
    // the end.
    drag(m_screen, QPoint(10, 20), QPoint(109, 69));
    QTest::keyClick(m_screen, Qt::Key_S, Qt::ControlModifier);
    // Saving closes the screen, so the folder is read once the screen is gone.
    QTRY_VERIFY(!m_screen);
    QCOMPARE(taken.count(), 1);
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    // The file name is left open; what counts is that exactly one PNG was written.
    QCOMPARE(files.size(), 1);
    QCOMPARE(QImage(folder.filePath(files.first())).size(), QSize(100, 50));
}

QTEST_MAIN(CaptureScreenTest)
#include "tst_capturescreen.moc"
