// Confirm boxes: placement, buttons, closing, the mask and dragging.
#include "CMaskWidget.h"
#include "CYqMessageBox.h"
#include "WidgetTestKit.h"
#include "YqBaseMsgBox.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

// The boxes come in two kinds: YqBaseMsgBox takes its panel size and a dark flag, and
// CYqMessageBox builds on it with a 310 x 202 light panel. Either window is 10 pixels larger than
// its panel on each side. A box deletes itself when closed, so tests that watch this create it
// with new and hold a QPointer, while tests with a box on the stack first clear WA_DeleteOnClose.
class TestMsgBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void placement_data();
    void placement();
    void placementWithoutParent();
    void buildAndTexts();
    void hideButtons();
    void buttonsCloseAndSignal_data();
    void buttonsCloseAndSignal();
    void keepOpenWithoutCloseOnClick();
    void closedFromOutside_data();
    void closedFromOutside();
    void maskFollowsBox();
    void dragStrip_data();
    void dragStrip();
    void screenshot();
};

// The box goes to the parent's centre less half the panel, 155 and 101. If either coordinate is
// outside the limits, both are dropped for the screen's centre; nothing is clamped to the edge.
// Each row gives the parent's place and size, the result and the screen.
void TestMsgBox::placement_data()
{
    QTest::addColumn<QPoint>("parentPos");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<QRect>("screen");
    // Panel 310 x 202 on a 1920 x 1080 screen; centre of the screen is (805, 439).
    const QRect first(0, 0, 1920, 1080);
    const QPoint screenCentre(1920 / 2 - 310 / 2, 1080 / 2 - 202 / 2);
    // 100 + 400 - 155 = 345 and 100 + 300 - 101 = 299, both within the limits.
    QTest::newRow("centred on parent") << QPoint(100, 100) << QSize(800, 600) << QPoint(100 + 400 - 155, 100 + 300 - 101) << first;
    // x == screenW - w - 10 = 1600 is kept; one more gives the screen centre.
    QTest::newRow("x at the right limit") << QPoint(1600 - 400 + 155, 100) << QSize(800, 600) << QPoint(1600, 299) << first;
    // The parent's x is worked back from the box's: 1601 - 400 + 155 = 1356. The y of 299 would be
    // fine by itself, yet it is replaced by 439 as well.
    QTest::newRow("x one past the limit") << QPoint(1601 - 400 + 155, 100) << QSize(800, 600) << screenCentre << first;
    QTest::newRow("x negative") << QPoint(-300, 100) << QSize(200, 600) << screenCentre << first;
    // Here x would be a valid 345, but y comes to -400 + 100 - 101 = -401, so both are replaced.
    QTest::newRow("y negative") << QPoint(100, -400) << QSize(800, 200) << screenCentre << first;
    // y == screenH - h = 878 is kept; one more is refused.
    QTest::newRow("y at the bottom limit") << QPoint(100, 878 - 300 + 101) << QSize(800, 600) << QPoint(345, 878) << first;
    QTest::newRow("y one past the bottom") << QPoint(100, 879 - 300 + 101) << QSize(800, 600) << screenCentre << first;
    // The parent's screen right of another one, and one under a top panel: the limits and the
    // centre are the screen's own, not those of a screen at (0, 0).
    const QRect right(1920, 0, 1920, 1080);
    QTest::newRow("centred on parent, screen on the right") << QPoint(2020, 100) << QSize(800, 600)
                                                             << QPoint(2020 + 400 - 155, 100 + 300 - 101) << right;
    // The parent gives x = 345, which would do on a screen at 0 but is left of this one's edge at
    // 1920. The box goes to this screen's centre, x = 2725.
    QTest::newRow("beyond its screen's left edge") << QPoint(100, 100) << QSize(800, 600)
                                                      << QPoint(1920 + 805, 439) << right;
    const QRect underPanel(0, 27, 1920, 1053);
    // y comes to 20 + 100 - 101 = 19, above the screen's top at 27. The centre is then 27 + 526 -
    // 101 = 452, with the halves rounded down.
    QTest::newRow("into the top panel") << QPoint(100, 20) << QSize(800, 200) << QPoint(805, 27 + 1053 / 2 - 101)
                                        << underPanel;
    QTest::newRow("centred on parent, under a top panel") << QPoint(100, 100) << QSize(800, 600)
                                                           << QPoint(100 + 400 - 155, 100 + 300 - 101) << underPanel;
}

void TestMsgBox::placement()
{
    QFETCH(QPoint, parentPos);
    QFETCH(QSize, parentSize);
    QFETCH(QPoint, expected);
    QFETCH(QRect, screen);
    QWidget parent(nullptr, Qt::FramelessWindowHint);
    parent.setGeometry(QRect(parentPos, parentSize));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // A window manager may put a new window somewhere else, so the position is asked for again
    // once the window is up, and then waited for.
    parent.move(parentPos);
    QTRY_COMPARE(parent.mapToGlobal(QPoint(0, 0)), parentPos);
    // The screen is passed in as a rectangle, so the rows do not depend on the size of the real
    // screen.
    QCOMPARE(YqBaseMsgBox::placement(310, 202, &parent, screen), expected);
}

void TestMsgBox::placementWithoutParent()
{
    // Without a screen the box is placed as on a 1920 x 1080 screen; here the first screen counts.
    QCOMPARE(YqBaseMsgBox::placement(310, 202, nullptr, QRect(0, 0, 1920, 1080)), QPoint(805, 439));
    QCOMPARE(YqBaseMsgBox::placement(310, 202, nullptr, QRect(1920, 0, 1920, 1080)), QPoint(1920 + 805, 439));
    const QSize screen = YqBaseMsgBox::firstScreenSize();
    QVERIFY(screen.isValid());
    auto* box = new CYqMessageBox(nullptr, false, 0);
    // Half the panel is taken off, not half of the larger window, so on a 1920 x 1080 screen the
    // window's corner is at (805, 439) and the panel's is 10 further in each way.
    QCOMPARE(box->pos(), QPoint(screen.width() / 2 - 155, screen.height() / 2 - 101));
    delete box;
}

void TestMsgBox::buildAndTexts()
{
    auto* plain = new YqBaseMsgBox(300, 200, nullptr, false, 0, true);
    QCOMPARE(plain->size(), QSize(320, 220));
    QCOMPARE(plain->panel()->geometry(), QRect(10, 10, 300, 200));
    QCOMPARE(plain->leftBt()->text(), QStringLiteral("取消"));
    QCOMPARE(plain->rightBt()->text(), QStringLiteral("确认"));
    // In from the panel's right edge by 10: 300 - 20 - 10 = 270.
    QCOMPARE(plain->closeBt()->geometry(), QRect(270, 10, 20, 20));
    QCOMPARE(plain->closeBt()->text(), QString(QChar(0xE70C)));
    QVERIFY(QFontMetrics(plain->closeBt()->font()).inFont(QChar(0xE70C))); // the icon font has the glyph
    // The buttons keep 30 from the panel's sides and bottom: y is 200 - 45 - 30 = 125, and the
    // right one ends at 160 + 110 = 270.
    QCOMPARE(plain->leftBt()->geometry(), QRect(30, 125, 110, 45));
    QCOMPARE(plain->rightBt()->geometry(), QRect(160, 125, 110, 45));
    // The last constructor argument, true here, selects this dark style.
    QVERIFY(plain->panel()->styleSheet().contains(QStringLiteral("#454545")));
    QVERIFY(plain->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(plain->windowFlags() & Qt::FramelessWindowHint);
    delete plain;

    CYqMessageBox box(nullptr, false, 0);
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(box.size(), QSize(330, 222));
    // The message box replaces the base's text for the right button and keeps the left one's.
    QCOMPARE(box.rightBt()->text(), QStringLiteral("确定"));
    QCOMPARE(box.leftBt()->text(), QStringLiteral("取消"));
    QVERIFY(box.panel()->styleSheet().contains(QStringLiteral("rgb(255,255,255)")));
    // The checks with isVisible() below need a shown window: a child of a hidden window is never
    // visible, whatever its own state.
    box.show();
    QVERIFY(box.titleLine()->isHidden());
    box.setTitleText(QString()); // an empty title still takes its line
    QVERIFY(box.titleLine()->isVisible());
    box.setMsgText(QStringLiteral("message"));
    QVERIFY(box.msgLine()->isVisible());
    QVERIFY(box.msgLine()->wordWrap());
    QVERIFY(box.tipLine()->isHidden());
    box.setMsgTextAlign(Qt::AlignLeft);
    QCOMPARE(box.msgLine()->alignment(), Qt::AlignLeft);
    box.setLeftBtText(QStringLiteral("left"));
    QCOMPARE(box.leftBt()->text(), QStringLiteral("left"));
}

// The two sides are not alike: hiding the right button leaves the left where it was, while hiding
// the left moves the right to the middle.
void TestMsgBox::hideButtons()
{
    CYqMessageBox box(nullptr, false, 0);
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    box.show();
    const QRect left = box.leftBt()->geometry();
    const int rightY = box.rightBt()->y();
    box.hideRightBt();
    QVERIFY(box.rightBt()->isHidden());
    QCOMPARE(box.leftBt()->geometry(), left);
    // Both buttons must be up again before the left is hidden, or the second case would start from
    // an empty row.
    box.rightBt()->show();
    box.hideLeftBt();
    QVERIFY(box.leftBt()->isHidden());
    // x = 155 - 55 = 100 and y = 202 - 45 - 30 = 127; the move is sideways, so y stays as it was.
    QCOMPARE(box.rightBt()->pos(), QPoint(310 / 2 - 110 / 2, 202 - 45 - 30));
    QCOMPARE(box.rightBt()->y(), rightY);
    box.hideCloseBt();
    QVERIFY(box.closeBt()->isHidden());
}

void TestMsgBox::buttonsCloseAndSignal_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("base");
    // Button 0 is close, 1 left and 2 right; each is tried on both classes.
    for (int b = 0; b < 3; ++b) {
        QTest::newRow(qPrintable(QStringLiteral("base %1").arg(b))) << b << true;
        QTest::newRow(qPrintable(QStringLiteral("message box %1").arg(b))) << b << false;
    }
}

// A click must emit the signal of its own button and neither of the others. The counts are read at
// once, but the deletion is waited for, because it comes later from the event loop.
void TestMsgBox::buttonsCloseAndSignal()
{
    QFETCH(int, button);
    QFETCH(bool, base);
    QPointer<YqBaseMsgBox> box = base ? new YqBaseMsgBox(310, 202, nullptr, false, 0, false) : new CYqMessageBox(nullptr, false, 0);
    QSignalSpy closeSpy(box.data(), &YqBaseMsgBox::sigCloseClicked);
    QSignalSpy leftSpy(box.data(), &YqBaseMsgBox::sigBtLeftClicked);
    QSignalSpy rightSpy(box.data(), &YqBaseMsgBox::sigBtRightClicked);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.data()));
    QPushButton* target = button == 0 ? box->closeBt() : button == 1 ? box->leftBt() : box->rightBt();
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(closeSpy.count(), button == 0 ? 1 : 0);
    QCOMPARE(leftSpy.count(), button == 1 ? 1 : 0);
    QCOMPARE(rightSpy.count(), button == 2 ? 1 : 0);
    QTRY_VERIFY(box.isNull()); // closed and deleted after the click
}

void TestMsgBox::keepOpenWithoutCloseOnClick()
{
    // The extra first argument, false, keeps the box open when a button is clicked; the signals
    // still come.
    QPointer<CYqMessageBox> box = new CYqMessageBox(false, nullptr, false, 0);
    QSignalSpy rightSpy(box.data(), &YqBaseMsgBox::sigBtRightClicked);
    QSignalSpy closeSpy(box.data(), &YqBaseMsgBox::sigCloseClicked);
    box->show();
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QTest::mouseClick(box->closeBt(), Qt::LeftButton);
    QCOMPARE(rightSpy.count(), 1);
    QCOMPARE(closeSpy.count(), 1);
    // A deletion wrongly scheduled by a click would be carried out here and show up in the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // An explicit close still closes and deletes such a box.
    box->close();
    QTRY_VERIFY(box.isNull());
}

// Closed as the window manager closes it (twice, as a double Alt+F4), the box goes the way of its
// close button, else its cancel, else its only button; with that first shown button disabled it
// stays. On its mask the close reaches the box.
void TestMsgBox::closedFromOutside_data()
{
    QTest::addColumn<QString>("shown");     // the buttons left shown: c(lose), l(eft), r(ight)
    QTest::addColumn<bool>("disabled");     // the first shown button disabled
    QTest::addColumn<bool>("onMask");
    QTest::addColumn<QString>("signal");    // "close", "left", "right" or none: the box stays
    QTest::newRow("close button") << "clr" << false << false << "close";
    QTest::newRow("close button, on the mask") << "clr" << false << true << "close";
    QTest::newRow("no close: the cancel") << "lr" << false << false << "left";
    QTest::newRow("the only button") << "r" << false << false << "right";
    QTest::newRow("the only button, on the mask") << "r" << false << true << "right";
    QTest::newRow("the cancel disabled") << "lr" << true << false << "";
    QTest::newRow("the only button disabled") << "r" << true << false << "";
}

// The window is closed from outside twice, and the expected signal must still come exactly once.
// If no signal is expected, the box and its mask both have to survive.
void TestMsgBox::closedFromOutside()
{
    QFETCH(QString, shown);
    QFETCH(bool, disabled);
    QFETCH(bool, onMask);
    QFETCH(QString, signal);
    QWidget window;
    window.resize(800, 600);
    window.show();
    QPointer<CYqMessageBox> box = new CYqMessageBox(&window, true, 0);
    // With a mask the box's parent is the mask, not the window passed in. It is fetched now
    // because the box may be gone later.
    QPointer<QWidget> mask = box->parentWidget();
    if (!shown.contains(QLatin1Char('c')))
        box->hideCloseBt();
    if (!shown.contains(QLatin1Char('l')))
        box->hideLeftBt();
    // Rows with a disabled button never show the close button, so the first one shown is the left,
    // or the right if the left is hidden.
    if (disabled)
        (shown.contains(QLatin1Char('l')) ? box->leftBt() : box->rightBt())->setEnabled(false);
    QSignalSpy closeSpy(box.data(), &YqBaseMsgBox::sigCloseClicked);
    QSignalSpy leftSpy(box.data(), &YqBaseMsgBox::sigBtLeftClicked);
    QSignalSpy rightSpy(box.data(), &YqBaseMsgBox::sigBtRightClicked);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.data()));
    QWidget* target = onMask ? mask.data() : box.data();
    QVERIFY(target && target->windowHandle());
    // Closing the QWindow sends the widget a close event as the platform would, rather than
    // calling the widget's own close().
    target->windowHandle()->close();
    // The first close may already have removed the box or its native window, so both are checked
    // before the second.
    if (box && target->windowHandle())
        target->windowHandle()->close();
    // Gives late signals time to arrive, so that a second one would be counted.
    QTest::qWait(100);
    QCOMPARE(closeSpy.count(), signal == QLatin1String("close") ? 1 : 0);
    QCOMPARE(leftSpy.count(), signal == QLatin1String("left") ? 1 : 0);
    QCOMPARE(rightSpy.count(), signal == QLatin1String("right") ? 1 : 0);
    if (signal.isEmpty()) {
        // A disabled cancel does not pass the close on to the right button: no signal comes at
        // all.
        QVERIFY(box && box->isVisible());
        QVERIFY(mask && mask->isVisible());
        delete box.data();
    } else {
        QTRY_VERIFY(box.isNull());
    }
    // The mask must go even where the box was deleted directly and never closed.
    QTRY_VERIFY(mask.isNull());
}

void TestMsgBox::maskFollowsBox()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QPointer<CYqMessageBox> box = new CYqMessageBox(&window, true, 3);
    QPointer<CMaskWidget> mask = qobject_cast<CMaskWidget*>(box->parentWidget());
    QVERIFY(mask);
    QVERIFY(box->hasMask());
    // The constructor's third argument reaches the mask as its kind.
    QCOMPARE(mask->kind(), 3);
    QCOMPARE(mask->coveredWidget(), box.data());
    box->setMaskColor(QColor(Qt::red), 0.5);
    QCOMPARE(mask->maskColor(), QColor(Qt::red));
    box->show();
    QTRY_VERIFY(mask->isVisible());
    QTest::mouseClick(box->leftBt(), Qt::LeftButton);
    // The click closes the box first; the mask, though its parent, has to notice that and follow.
    QTRY_VERIFY(box.isNull());
    QTRY_VERIFY(mask.isNull()); // the mask closes and deletes itself with the box

    // Without a mask setMaskColor does nothing, and the parent is the caller's.
    CYqMessageBox plain(&window, false, 0);
    plain.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(plain.parentWidget(), &window);
    plain.setMaskColor(QColor(Qt::red), 0.5);
    QVERIFY(!plain.hasMask());
}

// The strip that drags the box is its top 50 pixels, y from 0 to 49, so 49 and 50 test the border
// between them.
void TestMsgBox::dragStrip_data()
{
    QTest::addColumn<bool>("canMove");
    QTest::addColumn<int>("pressY");
    QTest::addColumn<bool>("moves");
    QTest::newRow("strip, movable") << true << 49 << true;
    QTest::newRow("below the strip") << true << 50 << false;
    QTest::newRow("strip, not movable") << false << 20 << false;
}

// Sends the mouse events straight to the box with exact global positions, so the result does not
// depend on the real pointer.
void TestMsgBox::dragStrip()
{
    QFETCH(bool, canMove);
    QFETCH(int, pressY);
    QFETCH(bool, moves);
    CYqMessageBox box(nullptr, false, 0);
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    box.setCanMove(canMove);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.move(200, 200);
    // The expected positions are counted from (200, 200), so the box must have arrived there
    // before the press.
    QTRY_COMPARE(box.frameGeometry().topLeft(), QPoint(200, 200));
    const QPoint press(100, pressY);
    // In the first row this is (300, 249), and the move goes to (330, 289).
    const QPoint global = box.frameGeometry().topLeft() + press;
    QMouseEvent down(QEvent::MouseButtonPress, press, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &down);
    const QPoint to = global + QPoint(30, 40);
    // A move event names no button of its own; the left one is given as held down, as during a
    // real drag.
    QMouseEvent move(QEvent::MouseMove, press + QPoint(30, 40), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, press + QPoint(30, 40), to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &up);
    // The box moves by as much as the pointer, 30 and 40, so it does not jump to the pointer.
    QCOMPARE(box.pos(), moves ? QPoint(230, 240) : QPoint(200, 200));
    // After the release a move no longer drags.
    QMouseEvent later(QEvent::MouseMove, press, global + QPoint(90, 90), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The left button is still given as held, so it is the release that must have ended the drag.
    // A box still dragging would land on (290, 290).
    QApplication::sendEvent(&box, &later);
    QCOMPARE(box.pos(), moves ? QPoint(230, 240) : QPoint(200, 200));
}

void TestMsgBox::screenshot()
{
    auto* box = new CYqMessageBox(nullptr, false, 0);
    box->setTitleText(QStringLiteral("退出课堂"));
    box->setMsgText(QStringLiteral("确定要退出当前课堂吗？"));
    box->setTipText(QStringLiteral("退出后可以再次进入"));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    widgettest::saveShot(box, QStringLiteral("msgbox_light"));
    auto* dark = new YqBaseMsgBox(310, 202, nullptr, false, 0, true);
    dark->show();
    widgettest::saveShot(dark, QStringLiteral("msgbox_dark"));
    QVERIFY(box->grab().size() == QSize(330, 222));
    // The light box: its title and message, the red confirm button with white text; the dark
    // one its dark body with the same button.
    for (QWidget* shown : QList<QWidget*>{box, dark}) {
        const QImage shot = widgettest::painted(shown);
        // In the 330 x 222 window this is the right half from y 133 to 206. The confirm button, at
        // y 127 in the panel and so 137 in the window, lies inside it with its full height of 45.
        const QRect lower(shot.width() / 2, shot.height() * 3 / 5, shot.width() / 2, shot.height() / 3);
        // A button of 110 x 45 has 4950 pixels, so 2000 leaves room for its text and edges.
        QVERIFY2(widgettest::pixelsNear(shot, lower, QColor(0xEF, 0x4C, 0x4F), 24) > 2000, "no red button");
        QVERIFY2(widgettest::pixelsNear(shot, lower, Qt::white, 40) > 40, "no button text");
    }
    const QImage light = widgettest::painted(box);
    QVERIFY2(widgettest::inkPixels(light, QRect(80, 30, 170, 60), Qt::white) > 300, "no title or message");
    const QImage darkShot = widgettest::painted(dark);
    // The area holds 240 x 80 = 19200 pixels, so more than half must be dark. The tolerance of 24
    // covers the step from this colour to the style's #454545.
    QVERIFY2(widgettest::pixelsNear(darkShot, QRect(40, 30, 240, 80), QColor(0x44, 0x44, 0x44), 24) > 10000, "no dark body");
    // Neither box was closed, so neither has deleted itself.
    delete box;
    delete dark;
}

QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"
