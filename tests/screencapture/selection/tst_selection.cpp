/*
 * Checks where a selection frame can be grabbed, which side a mouse point belongs to, and how the
 * frame moves to a new geometry. The expected numbers hold only for the button base size that
 * initTestCase sets, so the tests depend on it having run. Most of them build a shown parent and
 * frame through a small fixture, since the areas are updated by move and resize events. All
 * rectangles and points are in the parent's coordinates.
 */
#include "../basesize.h"
#include "selectionwidget.h"

#include <QSignalSpy>
#include <QTest>

// A shown parent with a shown frame: a hidden widget gets its move and resize events only
// when it is shown, as on the capture screen.
struct Frame
{
    // The geometry is set before the parent is shown, and showing the parent shows the frame with
    // it.
    explicit Frame(const QRect &geometry)
        : selection(Qt::red, &parent)
    {
        parent.resize(640, 480);
        selection.setGeometry(geometry);
        parent.show();
    }
    // Must stay declared before selection: members are built in this order and destroyed in
    // reverse, so the frame is gone before its parent and is not deleted twice.
    QWidget parent;
    SelectionWidget selection;
};

// Base size 41: s = 24, so corner areas are 24 x 24 and handles 12 x 12.
class SelectionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void areasAndHandles();
    void mouseSide_data();
    void mouseSide();
    void oneColumnFrame();
    void animation();
    void savedGeometry();
};

void SelectionTest::initTestCase()
{
    QVERIFY2(useButtonBaseSize(41), "no font of this system gives a base button size of 41");
}

void SelectionTest::areasAndHandles()
{
    Frame fixture(QRect(100, 50, 200, 100));
    SelectionWidget &frame = fixture.selection;
    const QVector<QRect> areas = frame.grabAreas();
    // top-left, top-right, bottom-left, bottom-right, left, top, right, bottom
    const QVector<QRect> expectedAreas = {
        {88, 38, 24, 24},   {287, 38, 24, 24},  {88, 137, 24, 24}, {287, 137, 24, 24},
        {88, 61, 24, 77},   {111, 38, 177, 24}, {287, 61, 24, 77}, {111, 137, 177, 24},
    };
    QCOMPARE(areas, expectedAreas);
    const QVector<QRect> handles = frame.handlerAreas();
    // Handles start 7 before the edge pixel, 100 - 7 = 93. Along a side they are centred: (50 +
    // 149) / 2 = 99 in whole numbers, less 6 gives 93.
    const QVector<QRect> expectedHandles = {
        {93, 43, 12, 12},  {292, 43, 12, 12}, {93, 142, 12, 12}, {292, 142, 12, 12},
        {93, 93, 12, 12},  {193, 43, 12, 12}, {292, 93, 12, 12}, {193, 142, 12, 12},
    };
    QCOMPARE(handles, expectedHandles);

    // The areas follow a move of the frame.
    frame.move(10, 10);
    // Areas may reach outside the parent: 10 - 12 = -2.
    QCOMPARE(frame.grabAreas().first(), QRect(-2, -2, 24, 24));
    QCOMPARE(frame.handlerAreas().first(), QRect(3, 3, 12, 12));
}

void SelectionTest::mouseSide_data()
{
    QTest::addColumn<QPoint>("point");
    // The side travels as an int, which needs no metatype registration for the enum.
    QTest::addColumn<int>("side");
    QTest::newRow("top-left corner") << QPoint(100, 50) << int(SelectionWidget::SIDE_TOPLEFT);
    // Row 61 lies in both areas and the corner wins; row 62 belongs to the left side alone.
    QTest::newRow("row shared by top-left and left") << QPoint(88, 61) << int(SelectionWidget::SIDE_TOPLEFT);
    QTest::newRow("first row of the left side") << QPoint(88, 62) << int(SelectionWidget::SIDE_LEFT);
    QTest::newRow("top side") << QPoint(200, 38) << int(SelectionWidget::SIDE_TOP);
    QTest::newRow("top-right corner") << QPoint(299, 50) << int(SelectionWidget::SIDE_TOPRIGHT);
    QTest::newRow("right side") << QPoint(310, 100) << int(SelectionWidget::SIDE_RIGHT);
    QTest::newRow("bottom-left corner") << QPoint(100, 149) << int(SelectionWidget::SIDE_BOTTOMLEFT);
    QTest::newRow("bottom-right corner") << QPoint(310, 160) << int(SelectionWidget::SIDE_BOTTOMRIGHT);
    QTest::newRow("bottom side") << QPoint(200, 160) << int(SelectionWidget::SIDE_BOTTOM);
    QTest::newRow("inside") << QPoint(200, 100) << int(SelectionWidget::SIDE_NONE);
    QTest::newRow("just outside the left side") << QPoint(87, 100) << int(SelectionWidget::SIDE_NONE);
    // The bottom area starts at 137 and is 24 high, so 160 is its last row.
    QTest::newRow("just below the bottom side") << QPoint(200, 161) << int(SelectionWidget::SIDE_NONE);
}

void SelectionTest::mouseSide()
{
    QFETCH(QPoint, point);
    QFETCH(int, side);
    Frame fixture(QRect(100, 50, 200, 100));
    QCOMPARE(int(fixture.selection.getMouseSide(point)), side);
}

void SelectionTest::oneColumnFrame()
{
    Frame fixture(QRect(100, 50, 1, 100));
    SelectionWidget &frame = fixture.selection;
    // With a width of 1 the left and right edges are the same pixel, so the left and right corner
    // areas coincide and the first one, top-left, is reported.
    QCOMPARE(frame.grabAreas().at(0), frame.grabAreas().at(1));
    QCOMPARE(frame.getMouseSide(QPoint(100, 50)), SelectionWidget::SIDE_TOPLEFT);
}

void SelectionTest::animation()
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    SelectionWidget frame(Qt::red, &parent);
    QSignalSpy ended(&frame, &SelectionWidget::animationEnded);
    frame.setGeometry(10, 10, 50, 50);
    frame.hide();
    // On a hidden frame the call must have no effect: after the wait there is neither a signal nor
    // a new geometry.
    frame.setGeometryAnimated(QRect(0, 0, 600, 400));
    QTest::qWait(300);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(frame.geometry(), QRect(10, 10, 50, 50));

    frame.show();
    frame.setGeometryAnimated(QRect(0, 0, 600, 400));
    QVERIFY(ended.wait(2000));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(frame.geometry(), QRect(0, 0, 600, 400));
    // After the animation the areas fit the final geometry: 599 - 12 = 587 and 399 - 12 = 387.
    QCOMPARE(frame.grabAreas().at(3), QRect(587, 387, 24, 24));
}

void SelectionTest::savedGeometry()
{
    QWidget parent;
    SelectionWidget frame(Qt::red, &parent);
    // Null until the first saveGeometry(), which takes a snapshot that later geometry changes do
    // not touch.
    QVERIFY(frame.savedGeometry().isNull());
    frame.setGeometry(5, 6, 7, 8);
    frame.saveGeometry();
    frame.setGeometry(1, 1, 1, 1);
    QCOMPARE(frame.savedGeometry(), QRect(5, 6, 7, 8));
}

QTEST_MAIN(SelectionTest)
#include "tst_selection.moc"
