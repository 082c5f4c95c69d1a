// Message tips: text rule, styles, placement, the countdown and the process-wide keeper.
#include "CGlobalMessageTipManage.h"
#include "CMessageTip.h"
#include "WidgetTestKit.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QtTest>

namespace {

// Counts hidden tips and tips left by other tests as well as visible ones, since allWidgets()
// lists every widget in the process. Compare the result with a count taken earlier, not with a
// fixed number.
int liveTips()
{
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        count += qobject_cast<CMessageTip*>(widget) ? 1 : 0;
    return count;
}

// A closed widget is deleted through deleteLater(), which merely posts an event. Sending those
// events here, for all receivers, makes the deletion happen now, so a QPointer checked on the next
// line tells whether the tip was really deleted.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds each one from the slot of the
// same name ending in _data, if there is one. The first tests own their tips directly. The keeper
// tests share one process-wide instance, so each starts with what the one before left in it; their
// windows are locals, and a centre tip dies with its window when the test returns.
class TestMessageTip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void composeText_data();
    void composeText();
    void iconStyles();
    void placement();
    void countdownRestarts();
    void endOfCountdown_data();
    void endOfCountdown();
    void keeperReplacesPerWindow();
    void keeperForgetsClosedTip();
    void keeperBottomTip();
    void screenshot();
};

// The extra text goes in brackets, with no space before them, when there is a main text: "failed"
// and "code 5" give "failed(code 5)". Alone it is shown bare.
void TestMessageTip::composeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text only") << "saved" << "" << "saved";
    QTest::newRow("both") << "failed" << "code 5" << "failed(code 5)";
    QTest::newRow("extra only") << "" << "code 5" << "code 5";
    QTest::newRow("neither") << "" << "" << "";
}

void TestMessageTip::composeText()
{
    QFETCH(QString, text);
    QFETCH(QString, extra);
    QFETCH(QString, shown);
    QPointer<CMessageTip> tip = new CMessageTip(nullptr, CMessageTip::Info);
    tip->showText(text, nullptr, false, CMessageTip::Info, extra);
    QCOMPARE(tip->shownText(), shown);
    // This holds for the "neither" row too: a tip with nothing to say is still shown.
    QVERIFY(tip->isVisible());
    delete tip;
}

// One tip goes through the types in turn, so each show has to replace the glyph and panel style
// left by the one before.
void TestMessageTip::iconStyles()
{
    CMessageTip tip(nullptr, CMessageTip::Wrong);
    // The tip lives on the stack. Were it to close with this attribute set, Qt would delete it a
    // second time.
    tip.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(tip.iconType(), CMessageTip::Wrong);
    tip.showText(QStringLiteral("a"), nullptr, false, CMessageTip::Wrong, QString());
    QVERIFY(tip.glyphLabel()->isVisible());
    QCOMPARE(tip.glyphLabel()->text(), QString(QChar(0xE6C5)));
    QVERIFY(tip.panel()->styleSheet().contains(QStringLiteral("#FEF0F0")));

    tip.showText(QStringLiteral("a"), nullptr, false, CMessageTip::Info, QString());
    QVERIFY(!tip.glyphLabel()->isVisible()); // Info has no glyph
    QVERIFY(tip.panel()->styleSheet().contains(QStringLiteral("rgb(69,69,69)")));

    tip.showText(QStringLiteral("a"), nullptr, false, CMessageTip::Error, QString());
    QVERIFY(tip.glyphLabel()->isVisible());
    QCOMPARE(tip.glyphLabel()->text(), QString(QChar(0xE6C1)));
    tip.showText(QStringLiteral("a"), nullptr, false, CMessageTip::Success, QString());
    QCOMPARE(tip.glyphLabel()->text(), QString(QChar(0xE609)));
    // The label's text would compare equal even if its font had no such glyph and drew a
    // placeholder, so the font itself is asked for each code.
    const QFontMetrics glyphs(tip.glyphLabel()->font());
    for (ushort code : {0xE6C5, 0xE6C1, 0xE609})
        QVERIFY2(glyphs.inFont(QChar(code)), qPrintable(QString::number(code, 16)));
    // Success is still the current type here, so this colour has to be checked before the next
    // show.
    QVERIFY(tip.glyphLabel()->styleSheet().contains(QStringLiteral("#00ff00")));
    tip.showText(QStringLiteral("a"), nullptr, false, CMessageTip::Warning, QString());
    QVERIFY(tip.panel()->styleSheet().contains(QStringLiteral("rgb(253,246,236)")));

    // Re-applying the current type leaves a hand-made change alone.
    tip.panel()->setStyleSheet(QStringLiteral("marker"));
    tip.showText(QStringLiteral("a"), nullptr, false, CMessageTip::Warning, QString());
    QCOMPARE(tip.panel()->styleSheet(), QStringLiteral("marker"));
    // An unknown type is stored and changes nothing else.
    tip.showText(QStringLiteral("a"), nullptr, false, CMessageTip::IconType(9), QString());
    QCOMPARE(int(tip.iconType()), 9);
    QCOMPARE(tip.panel()->styleSheet(), QStringLiteral("marker"));
}

// The tip is centred across its anchor and hangs a set distance below the anchor's top. With the
// anchor at (100, 80), 600 wide, and an offset of 185, x is 400 less half the tip's width and y is
// 265.
void TestMessageTip::placement()
{
    // Without a frame the client area starts exactly where the window is moved to, which the waits
    // on mapToGlobal() below rely on.
    QWidget anchor(nullptr, Qt::FramelessWindowHint);
    anchor.setGeometry(100, 80, 600, 400);
    anchor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anchor));
    CMessageTip tip(&anchor, CMessageTip::Info);
    tip.setAttribute(Qt::WA_DeleteOnClose, false);
    tip.setYOffset(185);
    tip.showText(QStringLiteral("centred on the window"), &anchor, false, CMessageTip::Info, QString());
    const QPoint g = anchor.mapToGlobal(QPoint(0, 0));
    // The width is read after the show, so the expected x uses the size the tip has with this
    // text.
    QCOMPARE(tip.pos(), QPoint(600 / 2 + g.x() - tip.width() / 2, g.y() + 185));
    // The window is dragged: posChange follows it.
    anchor.move(300, 120);
    // The window system may carry out a move later, so the test waits for the new position before
    // it calls posChange().
    QTRY_COMPARE(anchor.mapToGlobal(QPoint(0, 0)), QPoint(300, 120));
    tip.posChange(&anchor);
    QCOMPARE(tip.pos(), QPoint(300 + 300 - tip.width() / 2, 120 + 185));

    // One message mid-window: it follows the window there, and the next message is back at the
    // tip's own place.
    tip.showTextAt(200 - 15, QStringLiteral("a centre message"), &anchor, true, CMessageTip::Info, QString());
    QCOMPARE(tip.pos().y(), 120 + 185);
    // The offset passed to showTextAt() must not overwrite the stored one. Both are 185 here, so
    // the calls below repeat the check with a stored offset of 15.
    QCOMPARE(tip.yOffset(), 185);
    tip.setYOffset(15);
    tip.showTextAt(200 - 15, QStringLiteral("a centre message"), &anchor, true, CMessageTip::Info, QString());
    // The message's own 185 wins over the stored 15: y is 305, not 135.
    QCOMPARE(tip.pos().y(), 120 + 185);
    anchor.move(260, 100);
    QTRY_COMPARE(anchor.mapToGlobal(QPoint(0, 0)), QPoint(260, 100));
    tip.posChange(&anchor);
    // posChange() has to remember the offset of the message on show: 100 + 185 = 285, where the
    // stored offset would give 115.
    QCOMPARE(tip.pos().y(), 100 + 185);
    tip.showText(QStringLiteral("a failure"), &anchor, false, CMessageTip::Wrong, QString());
    // A plain showText() drops the one-message offset, so y is 100 + 15 = 115, and the posChange()
    // below must keep it there.
    QCOMPARE(tip.pos(), QPoint(260 + 300 - tip.width() / 2, 100 + 15));
    tip.posChange(&anchor);
    QCOMPARE(tip.pos().y(), 100 + 15);

    // Without an anchor: centred on the screen's available area, yOffset from its top.
    CMessageTip free(nullptr, CMessageTip::Info);
    free.setAttribute(Qt::WA_DeleteOnClose, false);
    free.setYOffset(15);
    free.showText(QStringLiteral("screen"), nullptr, false, CMessageTip::Info, QString());
    // The available area can start below a system panel, so its own x and y count. An area of 1920
    // x 1053 at (0, 27) would put the tip's centre near x 960 and its top at 42.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(free.pos(), QPoint(area.x() + area.width() / 2 - free.width() / 2, area.y() + 15));
}

void TestMessageTip::countdownRestarts()
{
    CMessageTip tip(nullptr, CMessageTip::Info);
    tip.setAttribute(Qt::WA_DeleteOnClose, false);
    tip.showText(QStringLiteral("one"), nullptr, false, CMessageTip::Info, QString());
    QVERIFY(!tip.isCounting()); // without countDown the tip stays until its owner acts
    tip.showText(QStringLiteral("one"), nullptr, true, CMessageTip::Info, QString());
    QVERIFY(tip.isCounting());
    QElapsedTimer clock;
    clock.start();
    // Lets about a third of the countdown pass, so that a restarted timer can be told from one
    // that just ran on.
    QTest::qWait(1000);
    const int left = tip.countdownRemainingMs();
    QVERIFY2(left <= 3000 - int(clock.elapsed()) + 300, qPrintable(QString::number(left))); // coarse timer slack
    tip.showText(QStringLiteral("two"), nullptr, true, CMessageTip::Info, QString());
    // After 1000 ms the time left is at most about 2300, so this asks for 2800 at most, which a
    // fresh 3000 meets despite the slack. A timer that ran on would show no more than before.
    QVERIFY(tip.countdownRemainingMs() >= left + 500); // the second show restarts the 3 s
    tip.showText(QStringLiteral("three"), nullptr, false, CMessageTip::Info, QString());
    QVERIFY(!tip.isCounting()); // a show without countDown stops a running one
}

void TestMessageTip::endOfCountdown_data()
{
    QTest::addColumn<bool>("autoClose");
    QTest::newRow("auto close deletes") << true;
    QTest::newRow("hides and stays") << false;
}

void TestMessageTip::endOfCountdown()
{
    QFETCH(bool, autoClose);
    QPointer<CMessageTip> tip = new CMessageTip(nullptr, CMessageTip::Info);
    // Auto close is on from the start, which the keeper tests below depend on when a countdown
    // ends.
    QVERIFY(tip->isAutoClose());
    tip->setAutoClose(autoClose);
    tip->showText(QStringLiteral("bye"), nullptr, true, CMessageTip::Info, QString());
    // Calls the timer's slot directly instead of waiting out the 3 seconds.
    tip->onCountTimerTimeout();
    flushDeletes();
    if (autoClose) {
        QVERIFY(tip.isNull());
    } else {
        // The flush above has already run, so a tip still alive here had no deletion pending. It
        // has no parent, hence the delete below.
        QVERIFY(tip);
        QVERIFY(!tip->isVisible());
        delete tip;
    }
}

// The keeper holds one centre tip at a time. The same window gets that tip back, while another
// window gets a new tip and the old one is deleted later, through the event queue. The test goes
// from A to B and back to A to cover the moment when an old tip dies after its successor has been
// stored.
void TestMessageTip::keeperReplacesPerWindow()
{
    auto* keeper = CGlobalMessageTipManage::instance();
    // A centre tip needs a window, so a null one yields no tip. The bottom tip differs, as
    // keeperBottomTip() shows.
    QCOMPARE(keeper->getCenterMessageTip(nullptr, CMessageTip::Info), static_cast<CMessageTip*>(nullptr));
    QWidget a;
    QWidget b;
    a.show();
    b.show();
    // Taken before the first request, so the final count shows how many tips the whole exchange
    // left behind.
    const int before = liveTips();
    QPointer<CMessageTip> tipA = keeper->getCenterMessageTip(&a, CMessageTip::Info);
    QVERIFY(tipA);
    QCOMPARE(tipA->parentWidget(), &a);
    // Asking with another icon type does not make a new tip; the window alone decides.
    QCOMPARE(keeper->getCenterMessageTip(&a, CMessageTip::Wrong), tipA.data()); // same window: same tip
    tipA->showText(QStringLiteral("A"), &a, true, CMessageTip::Info, QString());

    QPointer<CMessageTip> tipB = keeper->getCenterMessageTip(&b, CMessageTip::Info);
    QVERIFY(tipB != tipA);
    QCOMPARE(tipB->parentWidget(), &b);
    flushDeletes();
    QVERIFY(tipA.isNull()); // A's tip was replaced

    // Previously the deferred deletion of B's tip cleared the keeper after A's new tip was
    // stored, so the next request stacked a second tip on window A.
    QPointer<CMessageTip> tipA2 = keeper->getCenterMessageTip(&a, CMessageTip::Info);
    flushDeletes();
    QVERIFY(tipB.isNull());
    QVERIFY(tipA2);
    // B's tip has just been destroyed, and the keeper must still hold the newer one.
    QCOMPARE(keeper->centerTip(), tipA2.data());
    QCOMPARE(keeper->getCenterMessageTip(&a, CMessageTip::Info), tipA2.data());
    // Three tips were made and two replaced, so exactly one more than at the start may remain.
    QCOMPARE(liveTips(), before + 1);
}

void TestMessageTip::keeperForgetsClosedTip()
{
    auto* keeper = CGlobalMessageTipManage::instance();
    QWidget window;
    window.show();
    QPointer<CMessageTip> tip = keeper->getCenterMessageTip(&window, CMessageTip::Info);
    tip->showText(QStringLiteral("x"), &window, true, CMessageTip::Info, QString());
    tip->onCountTimerTimeout(); // closes, and so deletes, the tip
    flushDeletes();
    QVERIFY(tip.isNull());
    // Were the pointer kept, the next request for this window would hand out a deleted tip.
    QCOMPARE(keeper->centerTip(), static_cast<CMessageTip*>(nullptr));
    QPointer<CMessageTip> fresh = keeper->getCenterMessageTip(&window, CMessageTip::Info);
    QVERIFY(fresh);
    {
        // A tip dies with its window and the keeper forgets it.
        QWidget other;
        other.show();
        QVERIFY(keeper->getCenterMessageTip(&other, CMessageTip::Info));
        // Gets rid of the tip of the first window, just replaced, so that what the keeper forgets
        // at the closing brace is the tip of this window.
        flushDeletes();
    }
    QCOMPARE(keeper->centerTip(), static_cast<CMessageTip*>(nullptr));
}

// The bottom tip works without a window: it then has no parent, and repeated requests with null
// return the same tip until it is closed.
void TestMessageTip::keeperBottomTip()
{
    auto* keeper = CGlobalMessageTipManage::instance();
    QPointer<CMessageTip> tip = keeper->getBottomMessageTip(nullptr, CMessageTip::Info);
    QVERIFY(tip);
    QCOMPARE(tip->parentWidget(), static_cast<QWidget*>(nullptr));
    QCOMPARE(keeper->getBottomMessageTip(nullptr, CMessageTip::Info), tip.data());
    tip->setYOffset(40);
    tip->showText(QStringLiteral("bottom"), nullptr, false, CMessageTip::Info, QString());
    // With no anchor, y is the top of the screen's available area plus the offset, which is 40
    // when that area starts at 0.
    QCOMPARE(tip->y(), 40);
    tip->close();
    flushDeletes();
    QVERIFY(tip.isNull());
    QCOMPARE(keeper->bottomTip(), static_cast<CMessageTip*>(nullptr));
}

void TestMessageTip::screenshot()
{
    QWidget strip;
    strip.resize(10, 10);
    const CMessageTip::IconType types[] = {CMessageTip::Wrong, CMessageTip::Error, CMessageTip::Success,
                                           CMessageTip::Info, CMessageTip::Warning};
    int index = 0;
    for (CMessageTip::IconType type : types) {
        CMessageTip tip(nullptr, type);
        tip.setAttribute(Qt::WA_DeleteOnClose, false);
        tip.showText(QStringLiteral("上传失败，请重试"), nullptr, false, type, QStringLiteral("%1").arg(int(type)));
        QVERIFY(tip.width() > 0);
        // The name uses the position in the array, not the enum value, so reordering the array
        // renames the pictures.
        widgettest::saveShot(&tip, QStringLiteral("messagetip_%1").arg(index++));
        // Its body, its icon at the left and its text after it.
        const QImage shot = widgettest::painted(&tip);
        // A point 4 pixels from the right edge at mid height lies beyond the text area measured
        // below, so its colour serves as the background to compare with.
        const QColor body = shot.pixelColor(shot.width() - 4, shot.height() / 2);
        QVERIFY2(widgettest::inkPixels(shot, QRect(0, 0, 40, shot.height()), body) > 20, "no icon");
        // The area starts where the icon's 40 pixels end and stops 10 short of the right edge,
        // hence the width less 50.
        QVERIFY2(widgettest::inkPixels(shot, QRect(40, 0, shot.width() - 50, shot.height()), body) > 100, "no text");
    }
}

// Supplies main() with an application object and runs the slots. The moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestMessageTip)
#include "tst_messagetip.moc"
