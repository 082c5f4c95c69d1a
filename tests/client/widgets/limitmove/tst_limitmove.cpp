// Position-limited dragging: the 16:9 limit, clamping, the drag strip, child and top-level mode.
#include "CLimitMovePosWidget.h"
#include "WidgetTestKit.h"

#include <QtTest>

namespace {

// Records the handlers of T that the template must call.
class Probe : public QWidget
{
public:
    explicit Probe(QWidget* parent)
        : QWidget(parent)
    {
    }
    int presses = 0;
    int moves = 0;
    int releases = 0;
    // Qt updates the geometry before it sends the move event, so this holds the new position. A
    // value that matches the drag target shows that the event reached T.
    QPoint posAtMoveEvent;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        QWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        ++moves;
        QWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        ++releases;
        QWidget::mouseReleaseEvent(event);
    }
    void moveEvent(QMoveEvent* event) override
    {
        posAtMoveEvent = pos();
        QWidget::moveEvent(event);
    }
};

using Panel = CLimitMovePosWidget<Probe>;

// Feeds mouse events straight into the protected handlers, which a derived class may call. No real
// pointer is needed, and the outcome doesn't hang on how the window system routes a press or a
// grab.
class Driver : public Panel
{
public:
    using Panel::Panel;
    // Puts the cursor at a global point and delivers the mouse event there.
    void at(QEvent::Type type, const QPoint& global, Qt::MouseButton button = Qt::LeftButton)
    {
        // The cursor goes first so that QCursor::pos() and the event agree, whichever of the two a
        // handler reads.
        QCursor::setPos(global);
        // Follows Qt's convention: buttons() no longer holds the button on its release, and a move
        // reports NoButton as its cause but still lists what is held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, mapFromGlobal(global), global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        switch (type) {
        case QEvent::MouseButtonPress:
            mousePressEvent(&event);
            break;
        case QEvent::MouseMove:
            mouseMoveEvent(&event);
            break;
        default:
            mouseReleaseEvent(&event);
            break;
        }
    }
};

} // namespace

// Covers the limit arithmetic with hidden panels and the dragging with shown ones. Expected
// positions are worked out by hand from the limit and the panel size, so a change to the rounding
// or the order of clamping shows up as a shifted point.
class TestLimitMove : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sixteenByNine_data();
    void sixteenByNine();
    void clamp_data();
    void clamp();
    void resetKeepsOffset();
    void dragInStrip();
    void pressesThatDoNotDrag_data();
    void pressesThatDoNotDrag();
    void childModeMapsThroughParent();
};

void TestLimitMove::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    // The drag tests depend on QCursor::setPos(), which some platforms ignore. A failure here
    // makes Qt Test skip the remaining slots instead of reporting misleading positions.
    QCursor::setPos(QPoint(123, 45));
    QVERIFY2(QCursor::pos() == QPoint(123, 45), "the platform cannot place the cursor");
}

void TestLimitMove::sixteenByNine_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("limit");
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1080);
    // Wider than 16:9: the height stays and the width becomes 1000 * 16 / 9, rounded to 1778. Half
    // of the spare 222 goes on the left, so x is 100 + 111 = 211.
    QTest::newRow("2000 x 1000") << QRect(100, 50, 2000, 1000) << QRect(211, 50, 1778, 1000);
    QTest::newRow("1281 x 720") << QRect(0, 0, 1281, 720) << QRect(0, 0, 1280, 720);
    // Between 1 and 16:9 the documented threshold gives a limit wider than the area.
    QTest::newRow("1200 x 900") << QRect(0, 0, 1200, 900) << QRect(-200, 0, 1600, 900);
    // A square area keeps its width. The height is 1000 * 9 / 16 = 562.5, rounded to 563; the
    // spare 437 is halved and rounded down to 218, giving y = 20 + 218 = 238.
    QTest::newRow("1000 x 1000") << QRect(10, 20, 1000, 1000) << QRect(10, 238, 1000, 563);
    QTest::newRow("600 x 800") << QRect(0, 0, 600, 800) << QRect(0, 231, 600, 338);
    QTest::newRow("empty area") << QRect(5, 5, 0, 0) << QRect(5, 5, 0, 0);
}

void TestLimitMove::sixteenByNine()
{
    QFETCH(QRect, area);
    QFETCH(QRect, limit);
    QCOMPARE(limitmove::sixteenByNine(area), limit);
    Panel panel(nullptr);
    panel.updateLimitRect(area);
    QCOMPARE(panel.limitRect(), limit);
}

void TestLimitMove::clamp_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("placed");
    // Limit (100, 100) 400 x 300: right 499, bottom 399.
    QTest::newRow("inside") << QSize(100, 50) << QPoint(200, 150) << QPoint(200, 150);
    QTest::newRow("past the left and top") << QSize(100, 50) << QPoint(20, 10) << QPoint(100, 100);
    // The limit ends at x 500 and y 400, exclusive, so the last place for a 100 x 50 panel is (500
    // - 100, 400 - 50) = (400, 350).
    QTest::newRow("past the right and bottom") << QSize(100, 50) << QPoint(450, 390) << QPoint(400, 350);
    QTest::newRow("wider, asked left of the limit") << QSize(600, 50) << QPoint(50, 150) << QPoint(100, 150);
    // Only one side is corrected per axis. Asked at 150, the left edge is within the limit but the
    // right one overruns, so x becomes 500 - 600 = -100 and is not pulled back to 100 afterwards.
    // The row above starts left of the limit and stops at 100.
    QTest::newRow("wider, asked inside") << QSize(600, 50) << QPoint(150, 150) << QPoint(-100, 150);
    QTest::newRow("taller, asked inside") << QSize(100, 500) << QPoint(150, 150) << QPoint(150, -100);
}

void TestLimitMove::clamp()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, placed);
    Panel panel(nullptr);
    // Without a frame, pos() is the top-left of the widget itself, so the expected points need no
    // allowance for a title bar.
    panel.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.resize(size);
    panel.setLimitRect(QRect(100, 100, 400, 300));
    panel.moveToLimitPos(wanted);
    QCOMPARE(panel.pos(), placed);
    Panel free(nullptr);
    free.resize(size);
    free.moveToLimitPos(wanted); // a null limit clamps nothing
    QCOMPARE(free.pos(), wanted);
}

void TestLimitMove::resetKeepsOffset()
{
    Panel panel(nullptr);
    panel.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.resize(100, 50);
    panel.move(30, 40);
    // The first limit shifts by its whole top-left, the initial null limit counting as (0, 0).
    panel.resetLimitRect(QRect(100, 200, 800, 600));
    QCOMPARE(panel.pos(), QPoint(130, 240));
    // The courseware area moves right by 50: the panel follows.
    panel.updateLimitRect(QRect(150, 200, 800, 800));
    QCOMPARE(panel.limitRect(), QRect(150, 375, 800, 450));
    QCOMPARE(panel.pos(), QPoint(180, 415));
    // A limit that no longer fits the offset clamps.
    panel.resetLimitRect(QRect(150, 375, 120, 60));
    QCOMPARE(panel.pos(), QPoint(170, 385));
}

void TestLimitMove::dragInStrip()
{
    Driver panel(nullptr);
    panel.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.setGeometry(200, 200, 160, 100);
    panel.setLimitRect(QRect(0, 0, 800, 600));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The window system may place a new window elsewhere, so the position is set again after it is
    // shown and awaited before any drag is measured from it.
    panel.move(200, 200);
    QTRY_COMPARE(panel.pos(), QPoint(200, 200));
    panel.at(QEvent::MouseButtonPress, QPoint(210, 229)); // y 29 of a 30 px strip
    QVERIFY(panel.isDragging());
    QCOMPARE(panel.cursor().shape(), Qt::OpenHandCursor);
    QCOMPARE(panel.presses, 1);
    // The pointer moves by (50, 40) from the press, and so does the panel, from (200, 200) to
    // (250, 240). The point gripped stays under the pointer.
    panel.at(QEvent::MouseMove, QPoint(260, 269));
    QCOMPARE(panel.pos(), QPoint(250, 240));
    QCOMPARE(panel.cursor().shape(), Qt::ClosedHandCursor);
    QCOMPARE(panel.posAtMoveEvent, QPoint(250, 240)); // T's moveEvent ran
    panel.at(QEvent::MouseMove, QPoint(900, 900)); // clamped to the limit
    // For a 160 x 100 panel in a limit of 800 x 600 the furthest corner is (640, 500).
    QCOMPARE(panel.pos(), QPoint(640, 500));
    panel.at(QEvent::MouseButtonRelease, QPoint(900, 900), Qt::RightButton); // any button ends it
    QVERIFY(!panel.isDragging());
    QCOMPARE(panel.cursor().shape(), Qt::ArrowCursor);
    panel.at(QEvent::MouseMove, QPoint(300, 300));
    QCOMPARE(panel.pos(), QPoint(640, 500));
    // The move after the release counts too: the base class still gets its events when no drag is
    // running.
    QCOMPARE(panel.moves, 3);
    QCOMPARE(panel.releases, 1);
}

void TestLimitMove::pressesThatDoNotDrag_data()
{
    QTest::addColumn<int>("stripHeight");
    QTest::addColumn<int>("pressY");
    QTest::addColumn<int>("button");
    // The strip covers y 0 to 29, so 30 is the first row outside it. With a height of 0 even y 0
    // lies outside, which turns dragging off.
    QTest::newRow("below the strip") << 30 << 30 << int(Qt::LeftButton);
    QTest::newRow("right button") << 30 << 5 << int(Qt::RightButton);
    QTest::newRow("strip height 0") << 0 << 0 << int(Qt::LeftButton);
}

void TestLimitMove::pressesThatDoNotDrag()
{
    QFETCH(int, stripHeight);
    QFETCH(int, pressY);
    QFETCH(int, button);
    Driver panel(nullptr);
    panel.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.setGeometry(200, 200, 160, 100);
    panel.setMoveAreaHeight(stripHeight);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.move(200, 200);
    QTRY_COMPARE(panel.pos(), QPoint(200, 200));
    panel.at(QEvent::MouseButtonPress, QPoint(210, 200 + pressY), Qt::MouseButton(button));
    QVERIFY(!panel.isDragging());
    QCOMPARE(panel.presses, 1); // T still receives the press
    // at() reports the left button as held here in each row, also after the right-button press. A
    // drag must begin with a press in the strip; a move alone may not start one.
    panel.at(QEvent::MouseMove, QPoint(300, 300));
    QCOMPARE(panel.pos(), QPoint(200, 200));
}

void TestLimitMove::childModeMapsThroughParent()
{
    QWidget parent(nullptr, Qt::FramelessWindowHint);
    parent.setGeometry(100, 100, 600, 400);
    auto* panel = new Driver(&parent);
    panel->setGeometry(20, 30, 100, 60);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    parent.move(100, 100);
    QTRY_COMPARE(parent.mapToGlobal(QPoint(0, 0)), QPoint(100, 100));
    // The limit is global; the widget's position stays in parent coordinates.
    panel->setLimitRect(QRect(150, 150, 300, 200));
    panel->moveToLimitPos(QPoint(120, 120));
    // The wanted global point (120, 120) is clamped to the limit's corner (150, 150). Less the
    // parent's origin (100, 100), that is (50, 50) in the parent.
    QCOMPARE(panel->pos(), QPoint(50, 50));
    panel->at(QEvent::MouseButtonPress, QPoint(160, 160));
    panel->at(QEvent::MouseMove, QPoint(200, 190));
    // The pointer moves by (40, 30), taking the panel from (50, 50) to (90, 80), still in parent
    // coordinates.
    QCOMPARE(panel->pos(), QPoint(90, 80));
    panel->at(QEvent::MouseButtonRelease, QPoint(200, 190));
}

QTEST_MAIN(TestLimitMove)
#include "tst_limitmove.moc"
