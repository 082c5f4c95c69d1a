/*
 * Checks the selection geometry of the screenshot overlay as plain arithmetic, without opening a
 * window. Each case builds a fresh ScreenJudge from the screen borders, a mouse point, the picture
 * size and the scale ratio, sets the two selection corners where it needs them, and compares the
 * rectangle, point or placement code it gets back. Corners go in as logical pixels, while
 * getRect() and getMousePoint() answer in device pixels. No state passes from one case to the
 * next, so they can run in any order.
 */
#include "ScreenJudge.h"

#include <QtTest>

namespace {

// A judge over a 1920 × 1080 overlay with the selection (left, top)-(right, bottom).
ScreenJudge judgeWith(const QRect& selection, double ratio = 1.0, const QSize& picture = QSize(1920, 1080))
{
    // The first two arguments are the last valid coordinates, not sizes: a 1920 pixel wide screen
    // ends at x = 1919. The border rows of moveKeepsSize_data() rely on it.
    ScreenJudge judge(1919, 1079, QPoint(0, 0), picture, ratio);
    judge.setstartPoint(selection.topLeft());
    judge.setendPoint(selection.bottomRight());
    return judge;
}

// Both corners belong to the rectangle. corners(10, 20, 110, 70) has a QRect width of 101, while
// getdrawWidth() reports the distance 110 - 10 = 100. bottomRight() gives back exactly (right,
// bottom), so judgeWith() hands over the numbers written in the rows.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

class TestJudge : public QObject
{
    Q_OBJECT
private slots:
    void initialState();
    void endBeforeStartNormalises();
    void singlePoint();
    // Qt Test runs the slot with the _data suffix first and then calls the test once for each row.
    // The names and types in QFETCH must match the columns added there.
    void hitTests_data();
    void hitTests();
    void gripCodes_data();
    void gripCodes();
    void moveKeepsSize_data();
    void moveKeepsSize();
    void deviceRect_data();
    void deviceRect();
    void mousePoint_data();
    void mousePoint();
    void zoomPlacement_data();
    void zoomPlacement();
    void infoPlacement_data();
    void infoPlacement();
    void barPlacement_data();
    void barPlacement();
};

void TestJudge::initialState()
{
    ScreenJudge judge(1919, 1079, QPoint(10, 20), QSize(3840, 2160), 2.0);
    // The point passed to the constructor is scaled at once: (10, 20) at ratio 2 reads back as
    // (20, 40).
    QCOMPARE(judge.getMousePoint(), QPoint(20, 40));
    QVERIFY(judge.getdrawRect()->isNull());
    QCOMPARE(judge.getdrawWidth(), 0);
    QCOMPARE(judge.getWestNorthPoint(), QPoint(0, 0));
    QCOMPARE(judge.getEastSouthPoint(), QPoint(0, 0));
    // The first logical pixel covers 2 × 2 device pixels.
    QCOMPARE(judge.getRect(), corners(0, 0, 1, 1));

    // At ratio 1 the empty selection passes through unscaled and stays 0 × 0. Only scaling turns
    // the untouched points (0, 0) into a real 2 × 2 rectangle.
    ScreenJudge plain(1919, 1079, QPoint(10, 20), QSize(1920, 1080), 1.0);
    QCOMPARE(plain.getRect().size(), QSize(0, 0));
}

void TestJudge::endBeforeStartNormalises()
{
    ScreenJudge forward = judgeWith(corners(10, 20, 110, 70));
    ScreenJudge backward(1919, 1079, QPoint(), QSize(1920, 1080), 1.0);
    // The drag runs from the lower right to the upper left. The judge has to sort the coordinates,
    // or the width and height would come out negative.
    backward.setstartPoint(QPoint(110, 70));
    backward.setendPoint(QPoint(10, 20));
    QCOMPARE(*backward.getdrawRect(), *forward.getdrawRect());
    QCOMPARE(backward.getdrawWidth(), 100);
    QCOMPARE(backward.getdrawHeight(), 50);
    // The grips in reading order: three on the top edge, two at half height, three at the bottom.
    // The middles are (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
    const QList<QPoint> expected{{10, 20}, {60, 20}, {110, 20}, {10, 45}, {110, 45}, {10, 70}, {60, 70}, {110, 70}};
    const QList<QPoint> got{backward.getWestNorthPoint(), backward.getNorthPoint(), backward.getEastNorthPoint(),
                            backward.getWestPoint(),      backward.getEastPoint(),  backward.getWestSouthPoint(),
                            backward.getSouthPoint(),     backward.getEastSouthPoint()};
    QCOMPARE(got, expected);
}

void TestJudge::singlePoint()
{
    // With start and end on the same pixel the QRect still covers 1 × 1, but the drawn width and
    // height are 0 and all eight grips fall together.
    ScreenJudge judge = judgeWith(corners(7, 9, 7, 9));
    QCOMPARE(*judge.getdrawRect(), corners(7, 9, 7, 9));
    QCOMPARE(judge.getdrawWidth(), 0);
    QCOMPARE(judge.getdrawHeight(), 0);
    for (const QPoint& p : {judge.getWestNorthPoint(), judge.getNorthPoint(), judge.getEastNorthPoint(),
                            judge.getWestPoint(), judge.getEastPoint(), judge.getWestSouthPoint(),
                            judge.getSouthPoint(), judge.getEastSouthPoint()})
        QCOMPARE(p, QPoint(7, 9));
}

void TestJudge::hitTests_data()
{
    // The band reaches 3 pixels to both sides of an edge, ends included. Around the left edge at
    // 100 it spans 97 to 103, so the inside runs from 104 to 196. No row expects both flags: a
    // point on the band does not count as inside.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("band");
    // Selection (100, 100)-(200, 200).
    QTest::newRow("left+3 on the band") << QPoint(103, 150) << false << true;
    QTest::newRow("left+4 inside") << QPoint(104, 150) << true << false;
    QTest::newRow("right-4 inside") << QPoint(196, 150) << true << false;
    QTest::newRow("right-3 on the band") << QPoint(197, 150) << false << true;
    QTest::newRow("left-3 on the band") << QPoint(97, 150) << false << true;
    QTest::newRow("left-4 outside") << QPoint(96, 150) << false << false;
    QTest::newRow("bottom+3 on the band") << QPoint(150, 203) << false << true;
    QTest::newRow("bottom+4 outside") << QPoint(150, 204) << false << false;
    QTest::newRow("far away") << QPoint(500, 500) << false << false;
}

void TestJudge::hitTests()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QFETCH(bool, band);
    ScreenJudge judge = judgeWith(corners(100, 100, 200, 200));
    QCOMPARE(judge.isIndrawArea(point), inside);
    QCOMPARE(judge.isIndragLine(point), band);
}

// Codes: 0 east, 1 west, 2 south, 3 north, 4 east-south, 5 east-north, 6 west-south, 7 west-north,
// 10 no grip. Corner boxes reach from -3 to +2 around the corner and the edge bands from -3 to +3.
// That is why (203, 100) misses the corner box and falls to the north edge.
void TestJudge::gripCodes_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("grip");
    const QRect box = corners(100, 100, 200, 200);
    QTest::newRow("east-north exact") << box << QPoint(200, 100) << 5;
    QTest::newRow("east-north +2 +2") << box << QPoint(202, 102) << 5;
    QTest::newRow("east-north box ends at +2: north") << box << QPoint(203, 100) << 3;
    QTest::newRow("east edge") << box << QPoint(203, 110) << 0;
    QTest::newRow("east-south -3 -3") << box << QPoint(197, 197) << 4;
    QTest::newRow("west-north -3 -3") << box << QPoint(97, 97) << 7;
    QTest::newRow("west-south") << box << QPoint(100, 200) << 6;
    QTest::newRow("west-south y+3 is the west edge") << box << QPoint(100, 203) << 1;
    QTest::newRow("west edge") << box << QPoint(99, 150) << 1;
    QTest::newRow("north edge") << box << QPoint(150, 97) << 3;
    QTest::newRow("south edge") << box << QPoint(150, 203) << 2;
    QTest::newRow("inside") << box << QPoint(150, 150) << 10;
    QTest::newRow("outside") << box << QPoint(50, 50) << 10;
    // Narrow selection: corners first, then west before north before east before south.
    const QRect narrow = corners(100, 100, 104, 200);
    // Here the west band covers x 97 to 103 and the east band 101 to 107. At 103 both match and
    // the order decides; 104 is the first x that only the east band holds.
    QTest::newRow("narrow west wins over east") << narrow << QPoint(103, 150) << 1;
    QTest::newRow("narrow east past the west band") << narrow << QPoint(104, 150) << 0;
    QTest::newRow("narrow corner first") << narrow << QPoint(104, 100) << 5;
    QTest::newRow("narrow west over north") << narrow << QPoint(103, 103) << 1;
}

void TestJudge::gripCodes()
{
    QFETCH(QRect, selection);
    QFETCH(QPoint, point);
    QFETCH(int, grip);
    QCOMPARE(judgeWith(selection).getdragJudge(point), grip);
}

void TestJudge::moveKeepsSize_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("moved");
    QTest::newRow("free") << corners(100, 100, 200, 150) << QPoint(5, -7) << corners(105, 93, 205, 143);
    // A blocked move is shortened, not refused, and each axis is limited by itself. The left edge
    // at 5 can give only 5 of the 10 pixels, so the right edge goes from 105 to 100 and the width
    // stays. On the right, 1910 + 10 would pass 1919, so the shift is 9.
    QTest::newRow("against the left border") << corners(5, 20, 105, 80) << QPoint(-10, 0) << corners(0, 20, 100, 80);
    QTest::newRow("against the right border") << corners(1810, 20, 1910, 80) << QPoint(10, 0)
                                              << corners(1819, 20, 1919, 80);
    QTest::newRow("against the top border") << corners(5, 3, 105, 80) << QPoint(0, -10) << corners(5, 0, 105, 77);
    QTest::newRow("against the bottom border") << corners(5, 1000, 105, 1075) << QPoint(0, 10)
                                               << corners(5, 1004, 105, 1079);
    QTest::newRow("corner, both axes") << corners(0, 0, 50, 50) << QPoint(-3, -3) << corners(0, 0, 50, 50);
    QTest::newRow("whole screen stays") << corners(0, 0, 1919, 1079) << QPoint(20, 20) << corners(0, 0, 1919, 1079);
}

void TestJudge::moveKeepsSize()
{
    QFETCH(QRect, selection);
    QFETCH(QPoint, offset);
    QFETCH(QRect, moved);
    ScreenJudge judge = judgeWith(selection);
    judge.Move(offset);
    QCOMPARE(*judge.getdrawRect(), moved);
    // The grip points must travel with the rectangle, otherwise the next press would be tested
    // against the old corners.
    QCOMPARE(judge.getWestNorthPoint(), moved.topLeft());
    QCOMPARE(judge.getEastSouthPoint(), moved.bottomRight());
}

void TestJudge::deviceRect_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("device");
    QTest::newRow("ratio 1 unchanged") << corners(10, 20, 110, 70) << 1.0 << QSize(1920, 1080)
                                       << corners(10, 20, 110, 70);
    QTest::newRow("ratio 1 past the picture, not clamped") << corners(10, 20, 2000, 1200) << 1.0 << QSize(1920, 1080)
                                                           << corners(10, 20, 2000, 1200);
    // The far edge is taken from the end of the last pixel: (99 + 1) × 2 - 1 = 199. Scaling 99
    // itself would give 198 and lose a device column.
    QTest::newRow("ratio 2 whole pixels") << corners(0, 0, 99, 49) << 2.0 << QSize(3840, 2160)
                                          << corners(0, 0, 199, 99);
    QTest::newRow("ratio 2 offset") << corners(10, 5, 20, 6) << 2.0 << QSize(3840, 2160) << corners(20, 10, 41, 13);
    QTest::newRow("ratio 2 whole screen clamps") << corners(0, 0, 1919, 1079) << 2.0 << QSize(3838, 2158)
                                                 << corners(0, 0, 3837, 2157);
    // The near edge rounds down and the far edge up: 1 × 1.5 = 1.5 gives 1, and (2 + 1) × 1.5 =
    // 4.5 rounds up to 5, less 1 gives 4. Every device pixel touched by the selection is kept.
    QTest::newRow("ratio 1.5 covers partial pixels") << corners(1, 1, 2, 2) << 1.5 << QSize(2880, 1620)
                                                     << corners(1, 1, 4, 4);
}

void TestJudge::deviceRect()
{
    QFETCH(QRect, selection);
    QFETCH(double, ratio);
    QFETCH(QSize, picture);
    QFETCH(QRect, device);
    QCOMPARE(judgeWith(selection, ratio, picture).getRect(), device);
}

void TestJudge::mousePoint_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPoint>("logical");
    QTest::addColumn<QPoint>("device");
    QTest::newRow("ratio 1") << 1.0 << QPoint(5, 6) << QPoint(5, 6);
    QTest::newRow("ratio 2") << 2.0 << QPoint(5, 6) << QPoint(10, 12);
    // 1 × 1.5 = 1.5 becomes 2 and 3 × 1.5 = 4.5 becomes 5. Rounding halves to the even number
    // would give 4 for the second.
    QTest::newRow("ratio 1.5 rounds half up") << 1.5 << QPoint(1, 3) << QPoint(2, 5);
    QTest::newRow("clamped to the picture") << 2.0 << QPoint(5000, 5000) << QPoint(1919, 1079);
    QTest::newRow("no lower clamp") << 1.0 << QPoint(-4, -2) << QPoint(-4, -2);
}

void TestJudge::mousePoint()
{
    QFETCH(double, ratio);
    QFETCH(QPoint, logical);
    QFETCH(QPoint, device);
    ScreenJudge judge(959, 539, QPoint(), QSize(1920, 1080), ratio);
    judge.setMousePoint(logical);
    QCOMPARE(judge.getMousePoint(), device);
}

void TestJudge::zoomPlacement_data()
{
    // Picture 1920 × 1080: X = 1769, Y = 929.
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<int>("code");
    QTest::newRow("room on both sides") << QPoint(1768, 928) << 0;
    QTest::newRow("y on Y, x before X") << QPoint(1768, 929) << 1;
    QTest::newRow("x on X") << QPoint(1769, 0) << 2;
    // On x = X the height does not matter, the code is 2 even at the bottom. The comparison with Y
    // also differs by side: y = Y already switches from 0 to 1 left of X, but still gives 2 right
    // of it, where only y > Y gives 3.
    QTest::newRow("x on X, y far down") << QPoint(1769, 1079) << 2;
    QTest::newRow("x past X, y on Y") << QPoint(1770, 929) << 2;
    QTest::newRow("x past X, y past Y") << QPoint(1770, 930) << 3;
}

void TestJudge::zoomPlacement()
{
    QFETCH(QPoint, mouse);
    QFETCH(int, code);
    ScreenJudge judge(1919, 1079, QPoint(), QSize(1920, 1080), 1.0);
    judge.setMousePoint(mouse);
    QCOMPARE(judge.getzoomJudge(), code);
}

void TestJudge::infoPlacement_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("code");
    // A top of exactly 30 is still too little room; the label goes above the selection from 31 on.
    QTest::newRow("30 inside") << 30 << 0;
    QTest::newRow("31 above") << 31 << 1;
    QTest::newRow("0 inside") << 0 << 0;
}

void TestJudge::infoPlacement()
{
    QFETCH(int, top);
    QFETCH(int, code);
    QCOMPARE(judgeWith(corners(10, top, 100, top + 50)).getinfoJudge(), code);
}

void TestJudge::barPlacement_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<int>("code");
    // The bar needs 60 pixels. 1019 + 60 = 1079 just reaches the last row, so it goes below. With
    // the bottom at 1020 the room above is tried, where a top of 60 is enough and 59 is not.
    QTest::newRow("bottom+60 on the limit: below") << corners(10, 10, 100, 1019) << 2;
    QTest::newRow("no room below, top 60: above") << corners(10, 60, 100, 1020) << 3;
    QTest::newRow("no room below, top 59: inside") << corners(10, 59, 100, 1020) << 8;
    QTest::newRow("whole screen: inside") << corners(0, 0, 1919, 1079) << 8;
}

void TestJudge::barPlacement()
{
    QFETCH(QRect, selection);
    QFETCH(int, code);
    QCOMPARE(judgeWith(selection).getbuttonJudge(), code);
}

// This main creates no application object, so no case here may open a widget.
QTEST_APPLESS_MAIN(TestJudge)
#include "tst_judge.moc"
