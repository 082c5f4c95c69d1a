// Speech bubbles and the praise tip.
#include "CGuideTipMessage.h"
#include "CPraiseMessageTip.h"
#include "CToastWidget.h"
#include "CToolControlWidget.h"
#include "WidgetTestKit.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Pins down the geometry and lifetime of the arrowed bubbles, the self-closing praise tip and the
// tool window that follows its parent. QtTest runs a function ending in _data first, then calls
// its partner once per row, and QFETCH reads that row's columns. The test functions share no
// state: widgets are built locally, so order does not matter. Geometry is compared as exact points
// and rectangles, while the last test renders the widgets and counts pixels, which catches a
// bubble that computes correctly but paints nothing.
class TestBubbles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void toastArrowGeometry_data();
    void toastArrowGeometry();
    void arrowLayoutMargins();
    void guideBubble();
    void toastHidesOnMouseMove();
    void praisePlacement_data();
    void praisePlacement();
    void praiseFollowsParentAndTimesOut();
    void toolControlWithoutParent();
    void screenshot();
};

// Expected shapes follow from the size. For the left arrow the tip sits on the inset at x 5 and
// the base at 5 + 15 = 20; start y 20 gives a base from 20 to 30 with the tip halfway at 25. The
// body takes what is left: 200 - 20 - 5 = 175 wide, 100 - 2 * 5 = 90 high.
void TestBubbles::toastArrowGeometry_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPolygon>("triangle");
    QTest::addColumn<QRect>("body");
    // 200 x 100, inset 5, triangle 15 x 10.
    QTest::newRow("left, start y 20") << int(ArrowLeft) << QPoint(0, 20)
                                      << QPolygon({QPoint(5, 25), QPoint(20, 20), QPoint(20, 30)}) << QRect(20, 5, 175, 90);
    // On top and bottom the 15 px side lies along the edge, so the tip is at 50 + 15 / 2 = 57 in
    // integer division, and the body loses 10 px of height instead of 15 px of width.
    QTest::newRow("top") << int(ArrowTop) << QPoint(50, 0)
                         << QPolygon({QPoint(50, 15), QPoint(57, 5), QPoint(65, 15)}) << QRect(5, 15, 190, 80);
    QTest::newRow("right") << int(ArrowRight) << QPoint(0, 30)
                           << QPolygon({QPoint(180, 30), QPoint(180, 40), QPoint(195, 35)}) << QRect(5, 5, 175, 90);
    // The start is not clamped to the widget: 300 on a 200 px wide toast puts the triangle
    // outside, and the body stays as it would be for any other start.
    QTest::newRow("bottom, beyond the body") << int(ArrowBottom) << QPoint(300, 0)
                                             << QPolygon({QPoint(300, 85), QPoint(307, 95), QPoint(315, 85)}) << QRect(5, 5, 190, 80);
}

void TestBubbles::toastArrowGeometry()
{
    QFETCH(int, side);
    QFETCH(QPoint, start);
    QFETCH(QPolygon, triangle);
    QFETCH(QRect, body);
    CToastWidget toast;
    toast.resize(200, 100);
    // The side comes before the start because choosing a side can reset part of the start
    // position.
    toast.setArrowLayout(ArrowAlign(side));
    toast.setStartPos(start.x(), start.y());
    QCOMPARE(toast.trianglePoints(), triangle);
    QCOMPARE(toast.bodyRect(), body);
    // grab() renders the widget without showing it, so the paint code runs for every row, the
    // out-of-range start included.
    QVERIFY(!toast.grab().isNull());
}

// Margins are worked out only inside setArrowLayout: the content margin on all four sides, plus
// the triangle's depth on the arrow's side.
void TestBubbles::arrowLayoutMargins()
{
    CToastWidget toast;
    const QMargins before = toast.bubbleLayout()->contentsMargins();
    toast.setContentMargin(4);
    QCOMPARE(toast.bubbleLayout()->contentsMargins(), before); // only at the next setArrowLayout
    // 0 is not accepted as a side. The pending margin of 4 is not applied and the side stays at
    // top, which is also the side a new toast has.
    toast.setArrowLayout(ArrowAlign(0));
    QCOMPARE(toast.bubbleLayout()->contentsMargins(), before);
    QCOMPARE(toast.arrowLayout(), ArrowTop);
    // Choosing the side already set still recomputes the margins, so this is the way to apply a
    // new content margin: top becomes 4 + 10 = 14. For the left arrow below it is 4 + 15 = 19.
    toast.setArrowLayout(ArrowTop);
    QCOMPARE(toast.bubbleLayout()->contentsMargins(), QMargins(4, 14, 4, 4));
    toast.setStartPos(33, 44);
    toast.setArrowLayout(ArrowLeft); // zeroes the start x on a side arrow
    QCOMPARE(toast.bubbleLayout()->contentsMargins(), QMargins(19, 4, 4, 4));
    QCOMPARE(toast.startPos(), QPoint(0, 44));
}

// The guide differs from the toast: its triangle is 12 px deep, there is no inset around the body,
// and changing the side leaves the start position alone.
void TestBubbles::guideBubble()
{
    CGuideTipMessage guide;
    guide.resize(240, 120);
    QCOMPARE(guide.arrowLayout(), ArrowRight);
    QCOMPARE(guide.bubbleLayout()->contentsMargins(), QMargins(10, 10, 10, 10)); // default side not applied
    guide.setArrowLayout(ArrowBottom);
    // 10 + 12 = 22 on the arrow's side only.
    QCOMPARE(guide.bubbleLayout()->contentsMargins(), QMargins(10, 10, 10, 22));
    guide.setStartPos(60, 70);
    guide.setArrowLayout(ArrowRight);
    QCOMPARE(guide.startPos(), QPoint(60, 70)); // the guide keeps its start
    // The base stands at 240 - 12 = 228 and the tip touches the widget's right edge. Start y 70
    // gives a base from 70 to 82 with the tip at 76.
    QCOMPARE(guide.trianglePoints(), QPolygon({QPoint(228, 70), QPoint(228, 82), QPoint(240, 76)}));
    QCOMPARE(guide.bodyRect(), QRect(0, 0, 228, 120));
    QSignalSpy spy(&guide, &CGuideTipMessage::sigTipButtonClicked);
    guide.setTipButtonText(QStringLiteral("Next"));
    QCOMPARE(guide.tipButton()->text(), QStringLiteral("Next"));
    guide.tipButton()->click();
    QCOMPARE(spy.count(), 1);
}

void TestBubbles::toastHidesOnMouseMove()
{
    CToastWidget toast;
    toast.setText(QStringLiteral("Plug in the headset"));
    QCOMPARE(toast.text(), QStringLiteral("Plug in the headset"));
    toast.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toast));
    // Without mouse tracking a move reaches the bubble while a button is held.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so visibility can be checked on the next line without
    // waiting.
    QApplication::sendEvent(&toast, &move);
    QVERIFY(!toast.isVisible());
}

void TestBubbles::praisePlacement_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QString>("edges"); // which edges to check, against the map widget
    // The offset is a distance inwards from the edges named by the alignment, here 10 from the
    // right and 20 from the bottom. For left top it is added to the corner.
    QTest::newRow("right bottom") << int(Qt::AlignRight | Qt::AlignBottom) << QPoint(10, 20) << "rb";
    QTest::newRow("left top") << int(Qt::AlignLeft | Qt::AlignTop) << QPoint(77, 85) << "lt";
    QTest::newRow("centre") << int(Qt::AlignHCenter | Qt::AlignVCenter) << QPoint(0, 0) << "c";
}

void TestBubbles::praisePlacement()
{
    QFETCH(int, alignment);
    QFETCH(QPoint, offset);
    QFETCH(QString, edges);
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The tip deletes itself once closed, so it is held in a QPointer, which turns null instead of
    // dangling.
    QPointer<CPraiseMessageTip> tip =
        CPraiseMessageTip::showText(QStringLiteral("Well done! +10"), &window, Qt::Alignment(alignment), offset);
    QVERIFY(tip && tip->isVisible());
    // The tip is placed in screen coordinates, so the parent's rectangle has to be mapped to the
    // screen before comparing.
    const QRect map(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect g = tip->geometry();
    if (edges == QLatin1String("rb")) {
        // QRect::right() is left + width - 1, hence the + 1 for the true edge. With the window at
        // x 100 and 600 wide, the edge is 700 and the tip must end at 690.
        QCOMPARE(g.right() + 1, map.right() + 1 - offset.x());
        QCOMPARE(g.bottom() + 1, map.bottom() + 1 - offset.y());
    } else if (edges == QLatin1String("lt")) {
        QCOMPARE(g.topLeft(), map.topLeft() + offset);
    } else {
        // One pixel of tolerance, since an odd and an even width cannot share an exact integer
        // centre.
        QVERIFY(qAbs(g.center().x() - map.center().x()) <= 1);
        QVERIFY(qAbs(g.center().y() - map.center().y()) <= 1);
    }
    tip->close();
    QTRY_VERIFY(!tip);
}

void TestBubbles::praiseFollowsParentAndTimesOut()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QElapsedTimer clock;
    // Started before the tip exists, so the measured time can't be shorter than the tip's life and
    // the lower bound below holds.
    clock.start();
    QPointer<CPraiseMessageTip> tip = CPraiseMessageTip::showText(QStringLiteral("+5"), &window, Qt::AlignLeft | Qt::AlignBottom, QPoint(77, 85));
    QCOMPARE(tip->shownText(), QStringLiteral("+5"));
    window.hide();
    QVERIFY(!tip->isVisible());
    window.show();
    QVERIFY(tip->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!tip, 4500); // closes and deletes itself at the time-out
    QVERIFY(clock.elapsed() >= 2800); // a coarse timer may end up to 5 % early
}

void TestBubbles::toolControlWithoutParent()
{
    CToolControlWidget<QWidget> tool(nullptr);
    tool.show();
    QVERIFY(tool.isVisible());
    tool.hide();
    QVERIFY(!tool.isVisible());

    QWidget parent;
    CToolControlWidget<QWidget>* child = new CToolControlWidget<QWidget>(&parent);
    // Qt::Tool makes the child a window of its own. The flags are set before show() because
    // changing them hides a widget.
    child->setWindowFlags(Qt::Tool);
    child->show(); // parent hidden: stays hidden, but remembers the request
    QVERIFY(!child->isVisible());
    QVERIFY(child->isShownOnRequest());
    // Showing the parent now carries out the remembered request.
    parent.show();
    QVERIFY(child->isVisible());
}

void TestBubbles::screenshot()
{
    QWidget window;
    // The selector names the object, so the background does not cascade into the bubbles and
    // distort the pixel counts.
    window.setStyleSheet(QStringLiteral("QWidget#shot{background:#eeeeee;}"));
    window.setObjectName(QStringLiteral("shot"));
    window.resize(520, 180);
    auto* toast = new CToastWidget(&window);
    toast->setArrowLayout(ArrowTop);
    toast->setStartPos(40, 0);
    toast->setText(QStringLiteral("Please plug in your headset and speak."));
    toast->setGeometry(10, 10, 230, 90);
    auto* guide = new CGuideTipMessage(&window);
    guide->setArrowLayout(ArrowLeft);
    guide->setStartPos(0, 30);
    guide->setTipContent(QStringLiteral("Raise your hand here to ask a question."));
    guide->setTipButtonText(QStringLiteral("Got it"));
    guide->setGeometry(260, 10, 240, 130);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, QStringLiteral("bubbles"));
    QPointer<CPraiseMessageTip> tip = CPraiseMessageTip::showText(QStringLiteral("Well done! +10"), &window, Qt::AlignLeft | Qt::AlignBottom, QPoint(77, 85));
    widgettest::saveShot(tip, QStringLiteral("praise"));
    // The toast's body is lighter than the window with dark text; the guide is coloured with
    // light text and its button.
    const QImage shot = widgettest::painted(&window);
    const QColor windowColour(0xee, 0xee, 0xee);
    // Cuts the arrow and the rounded border out of the area: what is left, 190 x 40, holds only
    // body and text, so any pixel far from white is text.
    const QRect toastText = toast->geometry().adjusted(20, 30, -20, -20);
    QVERIFY2(widgettest::pixelsNear(shot, toast->geometry(), Qt::white, 4) > 5000, "no white toast body");
    QVERIFY2(widgettest::inkPixels(shot, toastText, Qt::white, 64) > 40, "no toast text");
    // 15 px off the left skips the 12 px arrow strip. That leaves 220 x 120 = 26400 pixels, of
    // which more than 19800 must differ from the window's colour.
    const QRect guideBody = guide->geometry().adjusted(15, 5, -5, -5);
    QVERIFY2(widgettest::inkPixels(shot, guideBody, windowColour) > guideBody.width() * guideBody.height() * 3 / 4,
             "guide body not painted");
    QVERIFY2(widgettest::pixelsNear(shot, guideBody, Qt::white, 40) > 200, "no guide text or button");
    tip->close();
}

QTEST_MAIN(TestBubbles)
#include "tst_bubbles.moc"
