/*
 * Checks the ring of colour swatches that ColorPicker lays out from the stored user colours, and
 * the selection it makes when the mouse moves over them. Both tests store colours through
 * ConfigHandler before they build a picker, then take the swatch rectangles from handleMask(). The
 * expected pixel positions hold for one base button size, so initTestCase() has to set it before
 * the other tests run.
 */
#include "../basesize.h"
#include "colorpicker.h"
#include "confighandler.h"

#include <QSignalSpy>
#include <QTest>

using Corners = QVector<QPoint>;

static QVector<QColor> someColors(int n)
{
    // The hues are spread evenly over the circle, so each swatch can be told by its colour: n = 9
    // gives 0, 40, ... 320.
    QVector<QColor> colors;
    for (int i = 0; i < n; ++i)
        colors.append(QColor::fromHsv(i * 360 / qMax(n, 1), 200, 200));
    return colors;
}

// Base size 37: swatches of 22 pixels.
class ColorPickerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ring_data();
    void ring();
    void hoverSelects();
};

void ColorPickerTest::initTestCase()
{
    // A failure here makes Qt Test skip the other tests, whose pixel values would not fit.
    QVERIFY2(useButtonBaseSize(37), "no font of this system gives a base button size of 37");
}

void ColorPickerTest::ring_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("side");
    QTest::addColumn<Corners>("corners");
    QTest::newRow("nine colours, step 40 degrees")
        << 9 << 124
        << Corners{{96, 48}, {85, 22}, {58, 6}, {28, 11}, {8, 35}, {8, 66}, {28, 90}, {58, 95}, {85, 79}};
    // 360 / 7 is 51 in whole degrees: swatches at 51, 102, ... 306 degrees.
    QTest::newRow("seven colours, step 51 degrees")
        << 7 << 103 << Corners{{75, 37}, {62, 12}, {32, 5}, {8, 24}, {7, 54}, {30, 73}, {60, 68}};
    // An empty list still gives a widget, 28 pixels a side, with no swatch.
    QTest::newRow("no colours") << 0 << 28 << Corners{};
}

void ColorPickerTest::ring()
{
    QFETCH(int, count);
    QFETCH(int, side);
    QFETCH(Corners, corners);
    ConfigHandler().setUserColors(someColors(count));
    ColorPicker picker;
    QCOMPARE(picker.size(), QSize(side, side));
    const QVector<QRect> swatches = picker.handleMask();
    QCOMPARE(swatches.size(), corners.size());
    for (int i = 0; i < swatches.size(); ++i) {
        QCOMPARE(swatches.at(i).topLeft(), corners.at(i));
        QCOMPARE(swatches.at(i).size(), QSize(22, 22));
    }
}

void ColorPickerTest::hoverSelects()
{
    const QVector<QColor> colors = someColors(9);
    ConfigHandler().setUserColors(colors);
    ConfigHandler().setDrawColor(Qt::black);
    ColorPicker picker;
    // The qualified name calls QWidget's own show(), past any that ColorPicker has.
    picker.QWidget::show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy selected(&picker, &ColorPicker::colorSelected);
    QCOMPARE(picker.drawColor(), QColor(Qt::black));

    // A move over no swatch selects nothing.
    QTest::mouseMove(&picker, QPoint(62, 62));
    // QTRY_COMPARE would pass at once on a count of 0, so a late signal gets a fixed time to
    // arrive.
    QTest::qWait(20);
    QCOMPARE(selected.count(), 0);

    const QVector<QRect> swatches = picker.handleMask();
    QTest::mouseMove(&picker, swatches.at(2).center());
    QTRY_COMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).value<QColor>(), colors.at(2));
    QCOMPARE(picker.drawColor(), colors.at(2));

    // Every move over a swatch selects again, even the current colour.
    QTest::mouseMove(&picker, swatches.at(2).center() + QPoint(1, 1));
    QTRY_COMPARE(selected.count(), 2);
    QTest::mouseMove(&picker, swatches.at(5).center());
    QTRY_COMPARE(selected.count(), 3);
    QCOMPARE(picker.drawColor(), colors.at(5));
}

QTEST_MAIN(ColorPickerTest)
#include "tst_colorpicker.moc"
