/*
 * Checks where toolbar buttons land around or inside a selection, against positions written down
 * as plain numbers. The numbers hold for one base button size, so initTestCase() fixes the
 * application font first; if that fails, Qt Test runs none of the tests. The tests build buttons
 * on a local parent widget, hand them to a handler and read back positions, visibility or style.
 * The parent is declared before the handler, so it is destroyed after it and deletes the buttons
 * that are still its children.
 */
#include "../basesize.h"
#include "buttonhandler.h"
#include "capturebutton.h"

#include <QPointer>
#include <QTest>

using Points = QVector<QPoint>;

namespace {

// Buttons of any type: placement does not depend on it.
QVector<CaptureButton *> makeButtons(int n, QWidget *parent)
{
    QVector<CaptureButton *> buttons;
    for (int i = 0; i < n; ++i)
        buttons.append(new CaptureButton(CaptureButton::TYPE_PENCIL, parent));
    return buttons;
}

// Keeps the list order, so a comparison also checks which button goes to which place.
Points positions(const QVector<CaptureButton *> &buttons)
{
    Points points;
    for (CaptureButton *b : buttons)
        points.append(b->pos());
    return points;
}

} // namespace

// Base size 41: spacing 10, step 51. A 200 x 100 selection in the middle of a 1920 x 1080
// screen has its centre at (959, 539), right edge 1059, bottom edge 589.
class ButtonHandlerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void containsOnlyTheButtonArea();
    void emptyListKeepsButtons();
    void showAndHide();
};

void ButtonHandlerTest::initTestCase()
{
    QVERIFY2(useButtonBaseSize(41), "no font of this system gives a base button size of 41");
}

void ButtonHandlerTest::placement_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<Points>("expected");
    QTest::addColumn<bool>("inside");
    const QRect fullHd(0, 0, 1920, 1080);
    const QRect middle(860, 490, 200, 100);

    // The row is 589 + 10 = 599. Two steps of 51 are centred on 959 and half the spacing is added:
    // 959 - 51 + 5 = 913, then 964.
    QTest::newRow("two buttons: both in the bottom row")
        << fullHd << middle << Points{{913, 599}, {964, 599}} << false;
    // The top row is 490 - 51 = 439 and the left column 860 - 51 = 809. The single button on the
    // left is centred on its side: 539 - 20 = 519.
    QTest::newRow("eleven: four below, two up the right, four on top, one on the left")
        << fullHd << middle
        << Points{{862, 599}, {913, 599}, {964, 599}, {1015, 599},   // bottom, left to right
                  {1069, 544}, {1069, 493},                          // right, upward
                  {1015, 439}, {964, 439}, {913, 439}, {862, 439},   // top, right to left
                  {809, 519}}                                        // left
        << false;
    QTest::newRow("thirteen: the top row takes one extra, not shifted")
        << fullHd << middle
        << Points{{862, 599}, {913, 599}, {964, 599}, {1015, 599},
                  {1069, 544}, {1069, 493},
                  {1040, 439}, {989, 439}, {938, 439}, {887, 439}, {836, 439},
                  {809, 493}, {809, 544}}
        << false;
    QTest::newRow("selection on the bottom edge still gets its bottom row")
        << fullHd << QRect(860, 980, 200, 100) << Points{{913, 1089}, {964, 1089}} << false;
    // The row is 1079 - 51 = 1028.
    QTest::newRow("whole screen: inside, lowest row one step above the bottom")
        << fullHd << fullHd << Points{{913, 1028}, {964, 1028}} << true;
    // 200 / 51 gives three buttons a row. The rows are 199 - 51 = 148 and then 97, where the
    // remaining two are centred again.
    QTest::newRow("whole small screen: rows of width / step, upward")
        << QRect(0, 0, 200, 200) << QRect(0, 0, 200, 200)
        << Points{{28, 148}, {79, 148}, {130, 148}, {53, 97}, {104, 97}} << true;
}

void ButtonHandlerTest::placement()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, selection);
    QFETCH(Points, expected);
    QFETCH(bool, inside);
    QWidget parent;
    const QVector<CaptureButton *> buttons = makeButtons(expected.size(), &parent);
    ButtonHandler handler(buttons);
    handler.updateScreenRegions(screen);
    handler.updatePosition(selection);
    QCOMPARE(positions(buttons), expected);
    QCOMPARE(handler.buttonsAreInside(), inside);
}

void ButtonHandlerTest::containsOnlyTheButtonArea()
{
    QWidget parent;
    const QVector<CaptureButton *> buttons = makeButtons(2, &parent);
    ButtonHandler handler(buttons);
    handler.updateScreenRegions(QRect(0, 0, 1920, 1080));
    handler.updatePosition(QRect(0, 0, 1920, 1080));
    QVERIFY(handler.buttonsAreInside());
    // From the first button minus the spacing to the last one plus a step.
    QVERIFY(handler.contains(QPoint(903, 1018)));
    QVERIFY(handler.contains(QPoint(1015, 1079)));
    // The area ends at 964 + 51 = 1015 and 1028 + 51 = 1079, both included; the points here lie
    // one pixel past its left, right and top limits.
    QVERIFY(!handler.contains(QPoint(902, 1028)));
    QVERIFY(!handler.contains(QPoint(1016, 1028)));
    QVERIFY(!handler.contains(QPoint(959, 1017)));
    handler.resetRegionTrack();
    QVERIFY(!handler.buttonsAreInside());
}

void ButtonHandlerTest::emptyListKeepsButtons()
{
    QWidget parent;
    QVector<CaptureButton *> first = makeButtons(3, &parent);
    // Turns null when the button is deleted, which tells kept buttons from replaced ones.
    QPointer<CaptureButton> old(first.first());
    ButtonHandler handler(first);
    handler.setButtons({});
    QCOMPARE(handler.size(), 3);
    QVERIFY(old);
    handler.setButtons(makeButtons(2, &parent));
    QCOMPARE(handler.size(), 2);
    QVERIFY(!old);   // replaced buttons are deleted
}

void ButtonHandlerTest::showAndHide()
{
    QWidget parent;
    // A child widget counts as visible only while its parent is shown.
    parent.show();
    const QVector<CaptureButton *> buttons = makeButtons(2, &parent);
    ButtonHandler handler(buttons);
    handler.hide();
    QVERIFY(!handler.isVisible());
    handler.show();
    QVERIFY(handler.isVisible());
    QVERIFY(!static_cast<QWidget *>(buttons.first())->styleSheet().isEmpty());
    // Already visible: no restyle.
    buttons.first()->setStyleSheet(QStringLiteral("QPushButton{}"));
    handler.show();
    QCOMPARE(static_cast<QWidget *>(buttons.first())->styleSheet(), QStringLiteral("QPushButton{}"));
}

QTEST_MAIN(ButtonHandlerTest)
#include "tst_buttonhandler.moc"
