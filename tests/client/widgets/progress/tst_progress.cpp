// The round progress bar and the timer spin box.
#include "CRoundProgressBar.h"
#include "TimerSpinBox.h"
#include "WidgetTestKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {
// The bar has no parent, so the caller owns it; the tests put it in a QScopedPointer. The three
// widths are deliberately different: the dot (8) is the widest pen when visible, otherwise the
// inner bar (4) is, and dotWidthSizesRing() relies on that. The range is set before the tests set
// a value, and 0 to 100 lets each value be read as a percentage.
CRoundProgressBar* makeBar(int startAngle, bool clockwise, bool dot)
{
    auto* bar = new CRoundProgressBar;
    bar->init(startAngle, clockwise);
    bar->setValueRange(0, 100);
    bar->setOuterBarWidth(2);
    bar->setInnerBarWidth(4);
    bar->setDotWidth(8);
    bar->setDotVisible(dot);
    bar->resize(100, 100);
    bar->show(); // the ring geometry follows resize events, which a hidden widget defers
    return bar;
}
} // namespace

// QtTest takes a slot ending in _data as the table for the slot it is named after: that test runs
// once per row and fetches the columns by name, so a renamed column must change in both places.
// Each test builds its own widgets, so no value or signal count carries over from one to the next.
class TestProgress : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void quarter();
    void directionAndDot_data();
    void directionAndDot();
    void dotWidthSizesRing();
    void textChoice();
    void badValues_data();
    void badValues();
    void emptyRange();

    void spinSteps_data();
    void spinSteps();
    void spinSetValue_data();
    void spinSetValue();
    void spinRangeKeepsShownValue();
    void spinReadOnlyAndColour();
    void screenshot();
};

// Arc spans are in sixteenths of a degree, as QPainter takes them, and a negative span runs
// clockwise. 25 of 100 is 0.25 * 360 = 90 degrees, hence -1440.
void TestProgress::quarter()
{
    QScopedPointer<CRoundProgressBar> bar(makeBar(90, true, false));
    bar->setValue(25);
    QCOMPARE(bar->shownText(), QStringLiteral("25%"));
    QCOMPARE(bar->arcSpan16(), -90 * 16); // a quarter turn, clockwise
}

void TestProgress::directionAndDot_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<int>("span");
    // A unit vector in widget coordinates, where y grows downwards. The test multiplies it by the
    // radius, so (1, 0) means three o'clock and (-1, 0) nine o'clock.
    QTest::addColumn<QPoint>("dotDirection"); // from the ring's centre at 25 %
    QTest::newRow("clockwise from twelve") << true << -1440 << QPoint(1, 0);
    QTest::newRow("counter-clockwise from twelve") << false << 1440 << QPoint(-1, 0);
}

void TestProgress::directionAndDot()
{
    QFETCH(bool, clockwise);
    QFETCH(int, span);
    QFETCH(QPoint, dotDirection);
    QScopedPointer<CRoundProgressBar> bar(makeBar(90, clockwise, true));
    bar->setValue(0);
    const QRect ring = bar->ringRect();
    // dotPoint() is measured from an origin at (r, r), so the test adds that offset before
    // comparing it with ringRect(). With a ring of 5,5 90x90, r is 45, and QRect::center() rounds
    // down to 49, which is why the checks allow a pixel of difference.
    const int r = ring.width() / 2;
    // At 0 the dot sits at twelve o'clock.
    QPoint onScreen = bar->dotPoint() + QPoint(r, r);
    QVERIFY(qAbs(onScreen.x() - ring.center().x()) <= 1);
    QVERIFY(qAbs(onScreen.y() - ring.top()) <= 1);
    bar->setValue(25);
    QCOMPARE(bar->arcSpan16(), span);
    onScreen = bar->dotPoint() + QPoint(r, r);
    // For the clockwise row this is (49 + 45, 49) = (94, 49), for the other (4, 49). A Manhattan
    // distance of 2 allows one pixel of rounding on each axis.
    const QPoint expected = ring.center() + dotDirection * r;
    QVERIFY2((onScreen - expected).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(onScreen.x()).arg(onScreen.y())));
    // grab() renders the widget, so the paint code also runs with the dot at this position.
    QVERIFY(!bar->grab().isNull());
}

void TestProgress::dotWidthSizesRing()
{
    QScopedPointer<CRoundProgressBar> bar(makeBar(90, true, true));
    // The inset is half the widest pen plus one pixel: 8 / 2 + 1 = 5 with the dot, and 4 / 2 + 1 =
    // 3 below, once the inner bar is the widest.
    QCOMPARE(bar->ringRect(), QRect(5, 5, 90, 90));
    const int withDot = bar->ringRect().width();
    bar->setDotVisible(false);
    // Resizing to the current size would send no resize event, so the widget goes to 101 and back.
    // That makes it work out the ring again without the dot, at the same size as the first
    // measurement.
    bar->resize(101, 101);
    bar->resize(100, 100);
    QVERIFY(bar->ringRect().width() > withDot); // the dot was the widest pen
    QCOMPARE(bar->ringRect(), QRect(3, 3, 94, 94));
}

// The percentage wins while progress text is visible. When it is off, the caller's text is shown,
// unless that is empty. The last step shows that a caller's text does not block the percentage
// from coming back.
void TestProgress::textChoice()
{
    QScopedPointer<CRoundProgressBar> bar(makeBar(90, true, false));
    bar->setValue(40);
    bar->setProgressTextVisible(false);
    QCOMPARE(bar->shownText(), QStringLiteral("40%")); // empty caller text: the percentage
    bar->setText(QStringLiteral("2/5"));
    QCOMPARE(bar->shownText(), QStringLiteral("2/5"));
    bar->setProgressTextVisible(true);
    QCOMPARE(bar->shownText(), QStringLiteral("40%"));
}

void TestProgress::badValues_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("stored");
    QTest::newRow("negative") << -20.0f << 0.0f;
    QTest::newRow("above") << 1e9f << 100.0f;
    // NaN compares false with both limits, so an ordinary clamp cannot be relied on to catch it;
    // it has to end up at 0. Infinity is ordered and clamps to the maximum like any large number.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 100.0f;
}

void TestProgress::badValues()
{
    QFETCH(float, value);
    QFETCH(float, stored);
    QScopedPointer<CRoundProgressBar> bar(makeBar(90, true, true));
    bar->setValue(value);
    QCOMPARE(bar->value(), stored);
    QVERIFY(qAbs(bar->arcSpan16()) <= 360 * 16);
    QVERIFY(!bar->grab().isNull());
}

// With minimum equal to maximum the share would be a division by zero; the bar must report no arc
// and 0% instead. In the second half the NaN minimum has to count as 0: (5 - 0) / (10 - 0) gives
// 50%.
void TestProgress::emptyRange()
{
    QScopedPointer<CRoundProgressBar> bar(makeBar(0, true, true));
    bar->setValueRange(0, 0);
    bar->setValue(5);
    QCOMPARE(bar->arcSpan16(), 0);
    QCOMPARE(bar->shownText(), QStringLiteral("0%"));
    bar->setValueRange(std::nanf(""), 10);
    bar->setValue(5);
    QCOMPARE(bar->shownText(), QStringLiteral("50%"));
    QVERIFY(!bar->grab().isNull());
}

void TestProgress::spinSteps_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0-5 up from 5 wraps") << 0 << 5 << 5 << true << "0";
    QTest::newRow("0-5 down from 0 wraps") << 0 << 5 << 0 << false << "5";
    QTest::newRow("0-9 up from 9") << 0 << 9 << 9 << true << "0";
    QTest::newRow("0-9 down from 0") << 0 << 9 << 0 << false << "9";
    // With a minimum above 0, stepping down from it stays put instead of wrapping to the maximum.
    QTest::newRow("1-5 down from 1 stays") << 1 << 5 << 1 << false << "1";
    // Stepping wraps modulo maximum + 1, which is 0 here, so a bare modulo would divide by zero.
    QTest::newRow("negative maximum") << 0 << -1 << 0 << true << "0";
    // Here maximum + 1 and start + 1 both exceed the int range, so the step cannot be computed in
    // plain int arithmetic.
    QTest::newRow("largest maximum wraps without overflow") << 0 << std::numeric_limits<int>::max()
                                                            << std::numeric_limits<int>::max() << true << "0";
}

void TestProgress::spinSteps()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    TimerSpinBox spin;
    spin.setRange(minimum, maximum);
    spin.setValue(start);
    // Created after setValue(), so it counts the click alone. One signal is expected in each row,
    // even where the digit stays the same, as in "1-5 down from 1 stays".
    QSignalSpy spy(&spin, &TimerSpinBox::sigValueChanged);
    (up ? spin.upButton() : spin.downButton())->click();
    QCOMPARE(spin.shownText(), shown);
    QCOMPARE(spy.count(), 1);
}

void TestProgress::spinSetValue_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::newRow("above") << "7" << "5";
    QTest::newRow("below") << "-2" << "0";
    QTest::newRow("in range") << "3" << "3";
    QTest::newRow("not a number") << "abc" << "0";
    // Too large for an int, so it ends up at 0 like text that is not a number, not at the maximum
    // as "above" does.
    QTest::newRow("huge") << "99999999999999999999" << "0";
}

void TestProgress::spinSetValue()
{
    QFETCH(QString, input);
    QFETCH(QString, shown);
    TimerSpinBox spin;
    spin.setRange(0, 5);
    QSignalSpy spy(&spin, &TimerSpinBox::sigValueChanged);
    spin.setValue(input);
    QCOMPARE(spin.shownText(), shown);
    QCOMPARE(spin.value(), shown.toInt());
    // Setting the value from code is silent, in contrast to the button click in spinSteps().
    QCOMPARE(spy.count(), 0);
}

void TestProgress::spinRangeKeepsShownValue()
{
    TimerSpinBox spin;
    spin.setValue(8);
    // Narrowing the range does not clamp what is shown: 8 stays until the next step brings it into
    // the new range.
    spin.setRange(0, 5);
    QCOMPARE(spin.shownText(), QStringLiteral("8"));
    spin.upButton()->click(); // (8 + 1) mod 6
    QCOMPARE(spin.shownText(), QStringLiteral("3"));
}

void TestProgress::spinReadOnlyAndColour()
{
    TimerSpinBox spin;
    // isVisible() is false for children of a window that is not shown, so without this the two
    // hidden-button checks would prove nothing.
    spin.show();
    spin.setReadOnly(true);
    QVERIFY(!spin.upButton()->isVisible());
    QVERIFY(!spin.downButton()->isVisible());
    spin.setReadOnly(false);
    QVERIFY(spin.upButton()->isVisible());
    spin.setTextColor(QColor(255, 128, 0, 200));
    // Compared as an exact string, so the spacing and the alpha written as 0 to 255 matter. The
    // label is found by its object name, which therefore must not change.
    QVERIFY(spin.findChild<QLabel*>(QStringLiteral("content-label"))->styleSheet() == QStringLiteral("color:rgba(255, 128, 0, 200)"));
}

void TestProgress::screenshot()
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget#shot{background:#2b2b2b;}"));
    window.setObjectName(QStringLiteral("shot"));
    auto* layout = new QHBoxLayout(&window);
    auto* bar = new CRoundProgressBar(&window);
    bar->init(90, true);
    bar->setValueRange(0, 100);
    bar->setOuterBarWidth(4);
    bar->setInnerBarWidth(6);
    bar->setDotWidth(10);
    bar->setDotVisible(true);
    bar->setOuterCircleColor(QColor(80, 80, 80));
    bar->setInnerCircleColor(QColor(0x6F, 0xB2, 0xFF));
    bar->setDotColor(Qt::white);
    bar->setTextColor(Qt::white);
    bar->setTextFontSize(18);
    bar->setFixedSize(100, 100);
    layout->addWidget(bar);
    for (int v : {2, 7}) {
        auto* spin = new TimerSpinBox(&window);
        spin->setValue(v);
        layout->addWidget(spin);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar->setValue(62);
    widgettest::saveShot(&window, QStringLiteral("progress"));
    // 62 %: the blue arc runs clockwise from the top, so it covers the ring's upper right and
    // leaves its upper left; the white figure in the middle; each spin box shows its digit.
    const QImage shot = widgettest::painted(&window);
    // The bar is a direct child of the window, so its geometry is already in the coordinates of
    // the window image.
    const QRect ring = bar->geometry();
    const QColor blue(0x6F, 0xB2, 0xFF);
    const QRect upperRight(ring.center().x(), ring.top(), ring.width() / 2, ring.height() / 2);
    // 62 % is 223 degrees clockwise from the top, past six o'clock but short of nine at 270. The
    // 10 pixels cut off on the right and at the bottom keep the start of the arc at top centre out
    // of this area.
    const QRect upperLeft(ring.left(), ring.top(), ring.width() / 2 - 10, ring.height() / 2 - 10);
    QVERIFY2(widgettest::pixelsNear(shot, upperRight, blue) > 100, "no arc");
    QCOMPARE(widgettest::pixelsNear(shot, upperLeft, blue), 0);
    // The dot is white too, so the box is limited to the middle 50x30 pixels, well inside the
    // ring, where white can come from the figure.
    QVERIFY2(widgettest::pixelsNear(shot, ring.adjusted(25, 35, -25, -35), Qt::white, 60) > 30, "no figure");
    for (auto* spin : window.findChildren<TimerSpinBox*>())
        QVERIFY2(widgettest::pixelsNear(shot, spin->geometry(), Qt::white, 60) > 100, "no digit");
}

// The test class is declared in a .cpp file, so the moc output with its meta-object has to be
// included here, after the class.
QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
