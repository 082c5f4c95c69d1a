// Buttons: eliding radio, icon and image buttons, the turning arrow and the +/- range.
#include "CElidedRadioButton.h"
#include "CIconButton.h"
#include "CImageButton.h"
#include "CIncreaseDecreaseButton.h"
#include "CLoadingLabel.h"
#include "CMuteButton.h"
#include "CRotatableButton.h"
#include "WidgetTestKit.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Exercises the button widgets through their public calls, synthetic clicks and events, then
// checks text, layout, signals and angles. The rotation tests run on real timers, so they wait by
// spinning the event loop and use bounds rather than exact times. The range tests replay rows of
// clicks and compare the final value with the number of signals sent. Two rules recur: text is
// elided against the width at the moment it is set, and a range button needs its maximum before
// its range.
class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void radioElides_data();
    void radioElides();
    void radioEmptyKeepsText();
    void iconButtonSpacing();
    void imageButtonVisibility();
    void muteButtonReportsHover();
    void rotatePixmap();
    void rotatableTurns();
    void rotatableReversesHalfWay();
    void rotatableWithoutIconSize();
    void increaseDecrease_data();
    void increaseDecrease();
    void increaseDecreaseNewButton();
    void screenshot();
};

// The reserve is the width kept back from the text: 15 px normally, 30 px once the text contains a
// digit. At a width of 120 this leaves 105 or 90 px for the text.
void TestButtons::radioElides_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reserve");
    QTest::newRow("letters") << QStringLiteral("A rather long answer option text") << 15;
    QTest::newRow("with a digit") << QStringLiteral("A rather long answer option 2 text") << 30;
}

void TestButtons::radioElides()
{
    QFETCH(QString, text);
    QFETCH(int, reserve);
    CElidedRadioButton radio;
    radio.resize(120, 24);
    radio.setCurrentText(text);
    // The expected string comes from the radio's own font metrics, so the comparison does not
    // depend on which font is in use.
    QCOMPARE(radio.text(), radio.fontMetrics().elidedText(text, Qt::ElideRight, 120 - reserve));
    QVERIFY(radio.text() != text);
    radio.resize(1000, 24); // the text is not elided again on resize
    QVERIFY(radio.text() != text);
}

void TestButtons::radioEmptyKeepsText()
{
    CElidedRadioButton radio;
    radio.resize(200, 24);
    radio.setCurrentText(QStringLiteral("B"));
    // Empty text is ignored rather than clearing the label, so the previous text stays.
    radio.setCurrentText(QString());
    QCOMPARE(radio.text(), QStringLiteral("B"));
    // With a width of 0 the reserve makes the available width negative, which elision has to
    // survive.
    radio.resize(0, 24);
    radio.setCurrentText(QString(5000, QLatin1Char('x'))); // no room at all: no crash
    QVERIFY(radio.text().size() < 5000);
}

void TestButtons::iconButtonSpacing()
{
    CIconButton button(nullptr, IconLeftAlign);
    button.setIconAndText(QChar(0xE6D0), QStringLiteral("Add"));
    QCOMPARE(button.iconTextSpacing(), 6);
    QCOMPARE(button.layout()->spacing(), 6);
    QCOMPARE(button.text(), QStringLiteral("Add"));
    // A null character means no icon. The gap drops to 0 with it, otherwise the text would sit 6
    // px off.
    button.setIconAndText(QChar(0), QStringLiteral("Plain"));
    QCOMPARE(button.iconTextSpacing(), 0);
    QCOMPARE(button.layout()->spacing(), 0);
    button.updateText(QStringLiteral("Renamed"));
    QCOMPARE(button.text(), QStringLiteral("Renamed"));

    // Right alignment puts the text first.
    CIconButton right(nullptr, IconRightAlign);
    // The cast is unchecked: it relies on the button using a QHBoxLayout.
    auto* layout = static_cast<QHBoxLayout*>(right.layout());
    QCOMPARE(layout->itemAt(0)->widget()->objectName(), QStringLiteral("text"));
    QCOMPARE(layout->itemAt(1)->widget()->objectName(), QStringLiteral("icon"));
}

void TestButtons::imageButtonVisibility()
{
    CImageButton button;
    button.setShowImage(QStringLiteral(":/res/images/loading.gif"));
    button.setShowText(QStringLiteral("Uploading"));
    // A child's isVisible() is true only when its parents are visible too, so the button has to be
    // shown before the label can be checked.
    button.show();
    button.setImageVisible(true);
    QVERIFY(button.imageLabel()->isVisible());
    QVERIFY(button.imageLabel()->movie());
    QCOMPARE(button.imageLabel()->loadingPic(), QStringLiteral(":/res/images/loading.gif"));
    button.setImageVisible(false);
    QVERIFY(!button.imageLabel()->isVisible());
    // Hiding takes the movie off the label as well; showing sets it again.
    QVERIFY(!button.imageLabel()->movie());
}

void TestButtons::muteButtonReportsHover()
{
    CMuteButton button;
    QSignalSpy enter(&button, &CMuteButton::sigMouseEnter);
    QSignalSpy leave(&button, &CMuteButton::sigMouseLeave);
    QEvent in(QEvent::Enter);
    QEvent out(QEvent::Leave);
    // Sent straight to the widget, so the result does not depend on where the real cursor is.
    QApplication::sendEvent(&button, &in);
    QApplication::sendEvent(&button, &out);
    QCOMPARE(enter.count(), 1);
    QCOMPARE(leave.count(), 1);
}

void TestButtons::rotatePixmap()
{
    // An arrow pointing right: red on the right half.
    QImage image(20, 20, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory; without the fill the alpha check at the end would
    // read random values.
    image.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            image.setPixelColor(x, y, Qt::red);
    QPixmap pixmap = QPixmap::fromImage(image);
    // The pixmap is changed in place. Columns 10 to 19 end up as rows 0 to 9, so (10, 3) is red
    // and (10, 16) is transparent; both samples lie well away from the border between the halves.
    CRotatableTool::setPixMapRotate(pixmap, 90); // counter-clockwise: now red on the top half
    const QImage turned = pixmap.toImage();
    QCOMPARE(turned.size(), QSize(20, 20));
    QCOMPARE(turned.pixelColor(10, 3).red(), 255);
    QCOMPARE(turned.pixelColor(10, 16).alpha(), 0);
}

// The angle moves in steps of 10 and ends one step past its target: 180 + 10 = 190 going up, 0 -
// 10 = -10 going down. Code that reads currentAngle() after a turn has to expect these values.
void TestButtons::rotatableTurns()
{
    CRotatableButton arrow;
    QPixmap icon(16, 16);
    icon.fill(Qt::white);
    arrow.setPixmap(icon);
    arrow.setIconSize(16, 16);
    arrow.setRotateUp(true);
    QElapsedTimer clock;
    clock.start();
    arrow.startRotate();
    // A second timer would double the speed and miss the lower time bound below.
    arrow.startRotate(); // one timer only
    QVERIFY(arrow.isRotating());
    QTRY_VERIFY_WITH_TIMEOUT(!arrow.isRotating(), 2000);
    QVERIFY(clock.elapsed() >= 150); // 18 steps of 10 ms, and the stop tick
    QCOMPARE(arrow.currentAngle(), 190);
    arrow.setRotateUp(false);
    arrow.startRotate();
    QTRY_VERIFY_WITH_TIMEOUT(!arrow.isRotating(), 2000);
    QCOMPARE(arrow.currentAngle(), -10);
}

// Changing the direction during a turn takes effect from the current angle, without another
// startRotate().
void TestButtons::rotatableReversesHalfWay()
{
    CRotatableButton arrow;
    arrow.setIconSize(16, 16);
    arrow.setRotateUp(true);
    arrow.startRotate();
    QTRY_VERIFY_WITH_TIMEOUT(arrow.currentAngle() >= 90, 2000);
    const int turnedAt = arrow.currentAngle();
    QVERIFY(arrow.isRotating());
    arrow.setRotateUp(false);
    int highest = turnedAt;
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, which the rotation timer needs. Polling every 2 ms is finer than
    // the 10 ms tick, so a jump would be seen, and the clock ends the loop if the rotation never
    // stops.
    while (arrow.isRotating() && clock.elapsed() < 3000) {
        highest = qMax(highest, arrow.currentAngle());
        QTest::qWait(2);
    }
    QVERIFY(!arrow.isRotating());
    // One more step upwards is allowed: turned round at 90, the angle may reach 100 but not 180.
    QVERIFY(highest <= turnedAt + 10); // no jump to the far end
    QCOMPARE(arrow.currentAngle(), -10);
}

// Without an icon size the frames are null pixmaps, yet the angle still advances and the timer can
// be stopped midway.
void TestButtons::rotatableWithoutIconSize()
{
    CRotatableButton arrow;
    QPixmap icon(16, 16);
    icon.fill(Qt::white);
    arrow.setPixmap(icon);
    arrow.setRotateUp(true);
    arrow.startRotate();
    QTRY_VERIFY_WITH_TIMEOUT(arrow.currentAngle() >= 20, 2000);
    QVERIFY(arrow.pixmap(Qt::ReturnByValue).isNull()); // empty frames
    arrow.destoryTimer();
    QVERIFY(!arrow.isRotating());
}

void TestButtons::increaseDecrease_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("plusClicks");
    QTest::addColumn<int>("minusClicks");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("raised");
    QTest::addColumn<int>("lowered");
    // 1 goes to 5 in four steps; the fifth click meets a disabled button, which ignores click(),
    // so there are four signals for five clicks.
    QTest::newRow("1 to 5, plus five times") << 1 << 5 << 1 << 5 << 0 << 5 << 4 << 0;
    QTest::newRow("1 to 5, minus at the bottom") << 1 << 5 << 1 << 0 << 3 << 1 << 0 << 0;
    // The value never goes below 0 by clicking, even with a lower minimum: 2, 1, 0, then three
    // clicks without effect or signal. The minus button remains enabled, since 0 is above -3.
    QTest::newRow("minimum -3 stops at 0") << -3 << 5 << 2 << 0 << 5 << 0 << 0 << 2;
    // The limits are swapped to 2 and 10, then 4 + 2 - 1 = 5.
    QTest::newRow("reversed range") << 10 << 2 << 4 << 2 << 1 << 5 << 2 << 1;
    // The start becomes 9, the maximum, so plus does nothing and minus gives 8.
    QTest::newRow("huge start clamped") << 0 << 9 << 1000000 << 1 << 1 << 8 << 0 << 1;
}

void TestButtons::increaseDecrease()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, start);
    QFETCH(int, plusClicks);
    QFETCH(int, minusClicks);
    QFETCH(int, end);
    QFETCH(int, raised);
    QFETCH(int, lowered);
    CIncreaseDecreaseButton spin(QStringLiteral("s"));
    // setValueRange clamps the current value against the maximum still in force, so on a new
    // button the value would stay at -1.
    spin.setMaxValue(qMax(low, high)); // a usable maximum first, as the client sets it up
    spin.setValueRange(low, high);
    QCOMPARE(spin.minValue(), qMin(low, high));
    QCOMPARE(spin.maxValue(), qMax(low, high));
    spin.setCurrentValue(start);
    // Attached after the start value is set, so only the clicks are counted.
    QSignalSpy spy(&spin, &CIncreaseDecreaseButton::sigValueChanged);
    for (int i = 0; i < plusClicks; ++i)
        spin.increaseButton()->click();
    for (int i = 0; i < minusClicks; ++i)
        spin.decreaseButton()->click();
    QCOMPARE(spin.value(), end);
    QCOMPARE(spin.shownText(), QStringLiteral("%1s").arg(end));
    int up = 0;
    int down = 0;
    for (const QList<QVariant>& args : qAsConst(spy))
        (args.at(0).toBool() ? up : down)++;
    QCOMPARE(up, raised);
    QCOMPARE(down, lowered);
    QCOMPARE(spin.increaseButton()->isEnabled(), end < spin.maxValue());
    QCOMPARE(spin.decreaseButton()->isEnabled(), end > spin.minValue());
}

// A new button has -1 as both value and maximum. After the range is set the value is still -1,
// below the minimum of 1: minus is off because -1 is not above 1, plus is on because -1 is below
// 5. setCurrentValue brings it into the range.
void TestButtons::increaseDecreaseNewButton()
{
    CIncreaseDecreaseButton spin(QStringLiteral("min"));
    QCOMPARE(spin.shownText(), QStringLiteral("-1min"));
    spin.setValueRange(1, 5);
    QCOMPARE(spin.value(), -1); // the old maximum -1 wins the clamp
    QVERIFY(!spin.decreaseButton()->isEnabled());
    QVERIFY(spin.increaseButton()->isEnabled());
    QCOMPARE(spin.shownText(), QStringLiteral("-1min"));
    spin.setCurrentValue(3);
    QCOMPARE(spin.shownText(), QStringLiteral("3min"));
    spin.setShowText(QStringLiteral("x"));
    QCOMPARE(spin.shownText(), QStringLiteral("3min")); // the unit shows at the next change
    spin.setCurrentValue(4);
    QCOMPARE(spin.shownText(), QStringLiteral("4x"));
}

void TestButtons::screenshot()
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget#shot{background:#2b2b2b;}"));
    window.setObjectName(QStringLiteral("shot"));
    auto* layout = new QVBoxLayout(&window);
    auto* radio = new CElidedRadioButton(&window);
    radio->setFixedWidth(150);
    layout->addWidget(radio);
    auto* icon = new CIconButton(&window, IconLeftAlign);
    icon->setIconAndText(QChar(0xE6D0), QStringLiteral("Add student"));
    icon->setFixedSize(140, 30);
    layout->addWidget(icon);
    auto* image = new CImageButton(&window);
    image->setShowText(QStringLiteral("Uploading"));
    image->setFixedSize(120, 26);
    layout->addWidget(image);
    auto* spin = new CIncreaseDecreaseButton(QStringLiteral(" min"), &window);
    spin->setMaxValue(10);
    spin->setValueRange(1, 10);
    spin->setCurrentValue(3);
    layout->addWidget(spin);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Set after the window is shown, when the radio has its final width of 150; set earlier, the
    // text would be elided against another width and not corrected.
    radio->setCurrentText(QStringLiteral("Option A: a long answer that is elided"));
    widgettest::saveShot(&window, QStringLiteral("buttons"));
    // Every button paints its own face over the dark window, with its text or glyph.
    const QImage shot = widgettest::painted(&window);
    const QColor windowColour(0x2b, 0x2b, 0x2b);
    for (QWidget* button : QList<QWidget*>{radio, icon, image, spin}) {
        const QRect area = button->geometry();
        QVERIFY2(widgettest::inkPixels(shot, area, windowColour) > 60, button->metaObject()->className());
    }
    QVERIFY2(widgettest::pixelsNear(shot, icon->geometry(), Qt::white, 8) > 1000, "no white icon button");
    // Skipping 30 px on the left leaves the icon out, so the dark pixels counted here belong to
    // the label.
    QVERIFY2(widgettest::inkPixels(shot, icon->geometry().adjusted(30, 5, -5, -5), Qt::white) > 40, "no label");
}

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
