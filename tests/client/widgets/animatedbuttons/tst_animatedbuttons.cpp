// The switch, the raised-hand button and the pulsing start button.
#include "CAnimationButton.h"
#include "CHandsAnimationButton.h"
#include "CSwitchButton.h"
#include "CYqYavCore.h"
#include "WidgetTestKit.h"

#include <QElapsedTimer>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Shows a switch with a 24 by 10 track at its hinted size.
bool showSwitch(CSwitchButton& sw)
{
    // The size must be set before sizeHint() is read, since the hint is worked out from the track.
    sw.setSwitchSize(24, 10);
    sw.resize(sw.sizeHint());
    sw.show();
    return QTest::qWaitForWindowExposed(&sw);
}
} // namespace

// Each slot builds its own widgets. What outlives a slot is the theme in CYqYavCore, which
// handsFollowTheme changes and does not put back.
class TestAnimatedButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void switchSizeHint();
    void switchSlides();
    void switchSetToggleWaitsForResize();
    void switchWithoutAutoSwitch();
    void switchDisabled();
    void handsCycle();
    void handsStopBeforeStart();
    void handsFollowTheme();
    void animationButtonPaint();
    void animationButtonTip();
    void animationButtonPulses();
    void screenshot();
};

void TestAnimatedButtons::switchSizeHint()
{
    CSwitchButton sw;
    sw.setSwitchSize(24, 10);
    sw.setSwitchMargin(1);
    // The margin is added on both sides: 24 + 2 x 1 = 26 and 10 + 2 x 1 = 12.
    QCOMPARE(sw.sizeHint(), QSize(26, 12));
    QCOMPARE(sw.minimumSizeHint(), QSize(26, 12));
    // The thumb is 12 px: 2 x margin + track height, taller than the track.
    sw.resize(sw.sizeHint());
    const QImage painted = sw.grab().toImage();
    // Row 0 is above the track, which starts at y 1 behind the margin, so a painted pixel here
    // belongs to the 12 px thumb, whose middle is at x 6.
    QCOMPARE(painted.pixelColor(6, 0).alpha() > 0, true);
}

void TestAnimatedButtons::switchSlides()
{
    CSwitchButton sw;
    QVERIFY(showSwitch(sw));
    QSignalSpy spy(&sw, &CSwitchButton::toggled);
    QTest::mouseClick(&sw, Qt::LeftButton);
    // The signal and isToggled() change at the click itself, while the thumb is still on its way;
    // listeners don't wait for the slide.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(sw.isToggled());
    QVERIFY(sw.isSliding());
    // 24 by 10 slides in 14 ticks of 1 px.
    QTRY_VERIFY_WITH_TIMEOUT(!sw.isSliding(), 2000);
    // The thumb travels the track's width less its height, 24 - 10 = 14, and back to 0 after the
    // second click.
    QCOMPARE(sw.thumbOffset(), 14.0);
    QTest::mouseClick(&sw, Qt::LeftButton);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!sw.isSliding(), 2000);
    QCOMPARE(sw.thumbOffset(), 0.0);
    // Other buttons do nothing.
    QTest::mouseClick(&sw, Qt::RightButton);
    QCOMPARE(spy.count(), 2);
}

void TestAnimatedButtons::switchSetToggleWaitsForResize()
{
    CSwitchButton sw;
    sw.setCheckedBackground(QColor(Qt::green));
    QVERIFY(showSwitch(sw));
    sw.setToggle(true);
    // setToggle changes the colour at once but leaves the thumb where it is; the next resize moves
    // it.
    QCOMPARE(sw.currentTrackColor(), QColor(Qt::green));
    QCOMPARE(sw.thumbOffset(), 0.0);
    sw.resize(30, 12);
    // Still 24 - 10 = 14 although the widget is now 30 wide: the offset follows from the track,
    // not from the widget's width.
    QCOMPARE(sw.thumbOffset(), 14.0);
}

void TestAnimatedButtons::switchWithoutAutoSwitch()
{
    CSwitchButton sw;
    sw.setAutoSwitch(false);
    QVERIFY(showSwitch(sw));
    QSignalSpy spy(&sw, &CSwitchButton::toggled);
    QTest::mouseClick(&sw, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // Without auto switch a click only reports: toggled carries the unchanged state, false, and
    // nothing slides.
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(!sw.isSliding());
    sw.startSwitch(); // the owner decides
    QVERIFY(sw.isToggled());
    QVERIFY(sw.isSliding());
    // startSwitch() flips the state without emitting toggled, so an owner that calls it in answer
    // to the signal does not set off another one.
    QCOMPARE(spy.count(), 1);
}

void TestAnimatedButtons::switchDisabled()
{
    CSwitchButton sw;
    sw.setDisabledBackground(QColor(Qt::gray));
    sw.setEnabled(false);
    QVERIFY(showSwitch(sw));
    QSignalSpy spy(&sw, &CSwitchButton::toggled);
    QTest::mouseClick(&sw, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!sw.isToggled());
    // The disabled colour takes the place of the normal track colour.
    QCOMPARE(sw.currentTrackColor(), QColor(Qt::gray));
}

void TestAnimatedButtons::handsCycle()
{
    QWidget window;
    window.resize(200, 200);
    auto* hands = new CHandsAnimationButton(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect from(10, 10, 30, 30);
    const QRect to(10, 0, 30, 30);
    QElapsedTimer clock;
    clock.start();
    hands->startHands(from, to);
    hands->startHands(from, to); // one group only
    QVERIFY(hands->animationGroup());
    // The second startHands must not add its own steps; if it did, the group would hold 10
    // animations and last 2200 ms.
    QCOMPARE(hands->animationGroup()->animationCount(), 5);
    QCOMPARE(hands->animationGroup()->totalDuration(), 1100);
    QTest::qWait(500);
    QVERIFY(!hands->handsing()); // false through the first cycle
    // handsing() turns true only once the first 1100 ms cycle is over, so the look at 500 ms falls
    // well inside that cycle.
    QTRY_VERIFY_WITH_TIMEOUT(hands->handsing(), 3000);
    // Allows 50 ms below the 1100 ms cycle for coarse timers. The clock was started before
    // startHands, so it cannot show less time than the animation took.
    QVERIFY(clock.elapsed() >= 1050);
    hands->stopHands();
    QVERIFY(!hands->handsing());
    QCOMPARE(hands->animationGroup()->state(), QAbstractAnimation::Stopped);
}

void TestAnimatedButtons::handsStopBeforeStart()
{
    CHandsAnimationButton hands;
    // The group is made by startHands, so stopHands has to cope with a null group and must not
    // create one.
    hands.stopHands();
    QVERIFY(!hands.animationGroup());
    QVERIFY(!hands.handsing());
}

void TestAnimatedButtons::handsFollowTheme()
{
    // The icon must be in the theme before the button is constructed, because the constructor
    // already builds the style sheet from it. A later change shows after appThemeColorChanged().
    CYqYavCore::instance()->appConfig.appTheme.handUpIcon = QStringLiteral(":res/images/student_tool/pink_hand_up.png");
    CHandsAnimationButton hands;
    QCOMPARE(hands.styleSheet(), QStringLiteral("QPushButton{border-image:url(:res/images/student_tool/pink_hand_up.png);}"));
    CYqYavCore::instance()->appConfig.appTheme.handUpIcon = QStringLiteral(":res/images/student_tool/blue_hand_up.png");
    hands.appThemeColorChanged();
    QVERIFY(hands.styleSheet().contains(QStringLiteral("blue_hand_up.png")));
}

void TestAnimatedButtons::animationButtonPaint()
{
    CAnimationButton button;
    button.resize(100, 40);
    QVERIFY(button.contentImage().isNull()); // paints as a normal push button
    button.createContent(QSize(100, 40), QColor(Qt::red), 20, QStringLiteral("Start"), 16, QColor(Qt::white));
    QCOMPARE(button.contentImage().size(), QSize(100, 40));
    QCOMPARE(button.contentImage().format(), QImage::Format_ARGB32);
    // A radius of 20 on a height of 40 makes each end a half circle, so the corner pixel lies
    // outside the shape, while (10, 20) at mid height lies inside it.
    QCOMPARE(button.contentImage().pixelColor(0, 0).alpha(), 0); // rounded corner
    const QImage painted = button.grab().toImage();
    QCOMPARE(painted.pixelColor(10, 20).red(), 255);
    // An empty size drops the earlier image, which takes the button back to the state before
    // createContent.
    button.createContent(QSize(0, 0), QColor(Qt::red), 20, QString(), 16, QColor(Qt::white));
    QVERIFY(button.contentImage().isNull());
}

void TestAnimatedButtons::animationButtonTip()
{
    QWidget window;
    window.resize(300, 200);
    auto* button = new CAnimationButton(&window);
    button->setGeometry(100, 100, 80, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(button->tip()); // made at the first show
    QVERIFY(!button->tip()->isVisible()); // empty text: nothing shown

    // Setting the text updates the tip's label but does not show it, hence the hide and show that
    // follow.
    button->setToolTipText(QStringLiteral("Class starts soon"));
    QCOMPARE(button->tip()->text(), QStringLiteral("Class starts soon"));
    QVERIFY(!button->tip()->isVisible()); // shown at the next show
    button->hide();
    button->show();
    QVERIFY(button->tip()->isVisible());
    // The button is 80 wide, so x 40 is its middle, and y -6 is six pixels above its top edge.
    const QPoint anchor = button->mapToGlobal(QPoint(40, -6));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. With
    // the button at y 100 in the window, the anchor is at 94 and the tip's last row at 93.
    QCOMPARE(button->tip()->geometry().bottom() + 1, anchor.y());
    // One pixel of slack, because the centre of an even width is rounded to a whole pixel.
    QVERIFY(qAbs(button->tip()->geometry().center().x() - anchor.x()) <= 1);
    QVERIFY(button->tip()->testAttribute(Qt::WA_TransparentForMouseEvents));
    button->hide();
    QVERIFY(!button->tip()->isVisible());
}

void TestAnimatedButtons::animationButtonPulses()
{
    QWidget window;
    auto* button = new CAnimationButton(&window);
    window.resize(300, 200);
    window.show();
    const QRect from(100, 100, 80, 30);
    // Grows by 4 px on the left and right and 2 px above and below, so the centre stays in place
    // while the button pulses.
    const QRect to(96, 98, 88, 34);
    button->startAnimation(from, to, 16, 19);
    // totalDuration() counts all loops and would be -1 for an endless loop count. The group is
    // thus finite, and still finding it Running after more than 1000 ms shows that it is started
    // again when it ends.
    QCOMPARE(button->animationGroup()->totalDuration(), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(button->animationGroup()->currentLoopTime() > 0, 1000);
    QTest::qWait(1100);
    QCOMPARE(button->animationGroup()->state(), QAbstractAnimation::Running); // runs on without end
    button->stopAnimation();
    QCOMPARE(button->animationGroup()->state(), QAbstractAnimation::Stopped);
    // setFontSize fills the %1 of this template, so 20 gives font-size:20px.
    button->setStyleSheetString(QStringLiteral("QPushButton{font-size:%1px;}"));
    button->setFontSize(20);
    QCOMPARE(button->styleSheet(), QStringLiteral("QPushButton{font-size:20px;}"));
}

void TestAnimatedButtons::screenshot()
{
    QWidget window;
    // The selector names the window's object name, so the grey background does not pass on to the
    // buttons inside.
    window.setStyleSheet(QStringLiteral("QWidget#shot{background:#dddddd;}"));
    window.setObjectName(QStringLiteral("shot"));
    window.resize(220, 120);
    auto* off = new CSwitchButton(&window);
    off->setSwitchSize(36, 16);
    off->setGeometry(10, 10, 40, 20);
    auto* on = new CSwitchButton(&window);
    on->setSwitchSize(36, 16);
    on->setCheckedBackground(QColor(0x6F, 0xB2, 0xFF));
    on->setCheckedThumbColor(Qt::white);
    // Checked before it gets its geometry, since the thumb moves to the checked end on a resize.
    on->setToggle(true);
    on->setGeometry(60, 10, 40, 20);
    auto* start = new CAnimationButton(&window);
    start->setGeometry(10, 50, 120, 40);
    start->createContent(QSize(120, 40), QColor(0xEF, 0x4C, 0x4F), 20, QStringLiteral("Start class"), 16, Qt::white);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, QStringLiteral("animatedbuttons"));
    // The checked switch shows its blue track, the unchecked one none; the button is red with
    // white text.
    const QImage shot = widgettest::painted(&window);
    const QColor blue(0x6F, 0xB2, 0xFF);
    // The 36 by 16 track has at most 576 pixels, part of them under the white thumb; 100 leaves
    // room for that and for the rounded ends.
    QVERIFY2(widgettest::pixelsNear(shot, on->geometry(), blue) > 100, "no blue track");
    QCOMPARE(widgettest::pixelsNear(shot, off->geometry(), blue), 0);
    // The button covers 120 x 40 = 4800 pixels, so the red must fill well over a third of it, with
    // label and corners taken off.
    QVERIFY2(widgettest::pixelsNear(shot, start->geometry(), QColor(0xEF, 0x4C, 0x4F)) > 2000, "no red button");
    // The inset leaves the middle 80 by 24 pixels, away from the rounded ends, so the white found
    // there is the label. The tolerance of 40 also takes in softened letter edges.
    QVERIFY2(widgettest::pixelsNear(shot, start->geometry().adjusted(20, 8, -20, -8), Qt::white, 40) > 40, "no label");
}

QTEST_MAIN(TestAnimatedButtons)
#include "tst_animatedbuttons.moc"
