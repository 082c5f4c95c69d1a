// The freehand drawing board.
#include "AbstractShape.h"
#include "CDrawingBoardWidget.h"
#include "WidgetTestKit.h"

#include <QtTest>

namespace {
// Builds one mouse event and delivers it to the widget. `button` is the button that caused the
// event and `held` the buttons down after it, so a left press passes left in both, a drag passes
// NoButton with left held, and a left release passes left with nothing held.
void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    // Delivery is synchronous: the handler has finished when this returns, so callers can check
    // the board at once and the event can live on the stack.
    QApplication::sendEvent(w, &event);
}

// Counts repaints of the board.
class CountingBoard : public CDrawingBoardWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        CDrawingBoardWidget::paintEvent(e);
    }
};
} // namespace

// Qt Test runs the private slots in declaration order. Each test builds its own board, so no
// stroke carries over from one to the next.
class TestDrawingBoard : public QObject
{
    Q_OBJECT
private slots:
    void strokeFollowsTheMouse();
    void clickMakesTwoPointStroke();
    void movesOutsideAStrokeDrawNothing();
    void rightButtonIgnored();
    void clearMidStroke();
    void paintsRed();
};

void TestDrawingBoard::strokeFollowsTheMouse()
{
    CDrawingBoardWidget board;
    board.resize(200, 100);
    send(&board, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(board.isDrawing());
    send(&board, QEvent::MouseMove, QPoint(20, 15), Qt::NoButton, Qt::LeftButton);
    send(&board, QEvent::MouseMove, QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    send(&board, QEvent::MouseButtonRelease, QPoint(40, 25), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!board.isDrawing());
    QCOMPARE(board.shapes().size(), 1);
    auto* curve = dynamic_cast<Curve*>(board.shapes().first());
    QVERIFY(curve);
    // Press, two moves and release add one point each, in order of arrival, which gives four.
    QCOMPARE(curve->points(), (QVector<QPoint>{{10, 10}, {20, 15}, {30, 20}, {40, 25}}));
    QCOMPARE(curve->getBeginPoint(), QPoint(10, 10));
    QCOMPARE(curve->getEndPoint(), QPoint(40, 25));
    QVERIFY(!curve->isVisible()); // data only, never shown
}

void TestDrawingBoard::clickMakesTwoPointStroke()
{
    CountingBoard board;
    board.resize(100, 100);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // Handles paints still pending from showing the window, so that they are not counted after the
    // baseline is taken.
    QCoreApplication::processEvents();
    const int before = board.paints;
    send(&board, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    send(&board, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    // A repaint requested with update() arrives only through the event loop, so it must run before
    // the counts are compared.
    QCoreApplication::processEvents();
    QCOMPARE(board.paints, before); // the release does not repaint
    // value(0) yields a null pointer on an empty list, so a missing stroke fails the check below
    // instead of reading out of range.
    auto* curve = dynamic_cast<Curve*>(board.shapes().value(0));
    QVERIFY(curve);
    // The release point is kept even when it equals the press point.
    QCOMPARE(curve->points(), (QVector<QPoint>{{5, 5}, {5, 5}}));
    Curve empty;
    QCOMPARE(empty.getBeginPoint(), QPoint(0, 0));
    QCOMPARE(empty.getEndPoint(), QPoint(0, 0));
}

void TestDrawingBoard::movesOutsideAStrokeDrawNothing()
{
    CDrawingBoardWidget board;
    // The left button is reported as held, but without a preceding press this must not start a
    // stroke.
    send(&board, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    send(&board, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    QVERIFY(board.shapes().isEmpty());
    send(&board, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    send(&board, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    // After the release, moves with the button held again add nothing.
    send(&board, QEvent::MouseMove, QPoint(9, 9), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(dynamic_cast<Curve*>(board.shapes().first())->points().size(), 2);
}

void TestDrawingBoard::rightButtonIgnored()
{
    CDrawingBoardWidget board;
    send(&board, QEvent::MouseButtonPress, QPoint(1, 1), Qt::RightButton, Qt::RightButton);
    QVERIFY(board.shapes().isEmpty());
    send(&board, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    // The left button is still held here; only the button that caused the release differs.
    send(&board, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::RightButton, Qt::LeftButton);
    QVERIFY(board.isDrawing()); // a right release does not end the stroke
}

void TestDrawingBoard::clearMidStroke()
{
    CDrawingBoardWidget board;
    send(&board, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    send(&board, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    send(&board, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    // At this point the board has one finished stroke and one still open, and both must go.
    board.clear();
    QVERIFY(board.shapes().isEmpty());
    send(&board, QEvent::MouseMove, QPoint(4, 4), Qt::NoButton, Qt::LeftButton);
    send(&board, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    QVERIFY(board.shapes().isEmpty());
    // No event loop runs here, so deferred deletions are forced now, before the next stroke
    // begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    send(&board, QEvent::MouseButtonPress, QPoint(6, 6), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(board.shapes().size(), 1);
}

void TestDrawingBoard::paintsRed()
{
    CDrawingBoardWidget board;
    board.resize(100, 60);
    board.setStyleSheet(QStringLiteral("background:white;"));
    send(&board, QEvent::MouseButtonPress, QPoint(10, 30), Qt::LeftButton, Qt::LeftButton);
    // Eight moves, x = 20 to 90, put a point exactly on the sampled pixel (50, 30).
    for (int x = 20; x <= 90; x += 10)
        send(&board, QEvent::MouseMove, QPoint(x, 30), Qt::NoButton, Qt::LeftButton);
    send(&board, QEvent::MouseButtonRelease, QPoint(90, 30), Qt::LeftButton, Qt::NoButton);
    const QImage image = board.grab().toImage();
    const QColor onStroke = image.pixelColor(50, 30);
    // White also has full red, so the low green value is what tells the stroke from the
    // background.
    QVERIFY(onStroke.red() > 200 && onStroke.green() < 100);
    QVERIFY(image.pixelColor(50, 10) != onStroke);
    widgettest::saveShot(&board, QStringLiteral("drawingboard"));
}

QTEST_MAIN(TestDrawingBoard)
#include "tst_drawingboard.moc"
