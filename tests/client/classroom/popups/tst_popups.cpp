// The classroom's pop-ups: the delay badge's levels and offline state, the timed on-table
// interval's bounds and signals, the tip's auto-close, the no-network cover's drag band, the
// prepare-class hint and box, the posture widgets' places and the teacher-left banner.
// YQ_CLASSROOM_SHOTS=<folder> saves a picture of each pop-up there.
#include "CAutoOnTablePopupWidget.h"
#include "ClassroomTestSupport.h"
#include "CLastmileDelayWidget.h"
#include "CNoNetworkWidget.h"
#include "CPostureRemindWidget.h"
#include "CPostureWidget.h"
#include "CPrepareClassArrowWidget.h"
#include "CPrepareClassMsgBox.h"
#include "CTeacherLeaveTipsWidget.h"
#include "CTipsWidget.h"
#include "CYqYavCore.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using classroomtest::shoot;

namespace {

// Counts the style changes a widget receives.
class StyleChanges : public QObject
{
public:
    // The event filter sees only events sent to this widget, not those of its children. Qt takes
    // the filter off when this object is destroyed, so the counter may go out of scope before the
    // widget does.
    explicit StyleChanges(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 0 or 1. Returning false passes the event on, so counting does not
        // change how the widget restyles itself.
        count += event->type() == QEvent::StyleChange;
        return false;
    }
};

// Searches all descendants, not just direct children, for an exact match, and gives null if there
// is none; callers therefore wrap the result in QVERIFY.
QLabel* labelWithText(QWidget* root, const QString& text)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Delivers the move before returning, so a test can check its effect on the next line. The caller
// states which buttons are held, because nothing here tracks an earlier press.
void sendMove(QWidget* widget, const QPoint& local, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// QtTest runs the private slots in the order they are declared and fills each test's rows from the
// slot of the same name plus "_data". Renaming one of such a pair means renaming the other.
class TestPopups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void delayLevels_data();
    void delayLevels();
    void sameLevelRestylesNothing();
    void offlineIgnoresReportsUntilOnline();
    void onTableInterval_data();
    void onTableInterval();
    void onTableSwitchAnnouncesAndCloses();
    void tipClosesAfterTheLastRequest();
    void coverDragsByItsTopBandOnly_data();
    void coverDragsByItsTopBandOnly();
    void coverButtonsAndTexts();
    void prepareHintFollowsItsButton();
    void prepareBox();
    void postureWidgetsBesideTheRightColumn();
    void teacherBannerGoesThreeSecondsLater();
};

// Runs once, before the tests, and writes to metrics shared through the singleton.
// postureWidgetsBesideTheRightColumn() repeats 1018, 340 and 255 in its expected positions, so
// these values must change together.
void TestPopups::initTestCase()
{
    UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    ui.contentWidth = 1018;
    ui.sidePanelWidth = 340;
    ui.sidePanelVideoHeight = 255;
}

void TestPopups::delayLevels_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("level");
    // The rows come in pairs on either side of each bound: 10 and 11, 30 and 31, 100 and 101. A
    // lower delay gives a higher level.
    QTest::newRow("10") << 10 << 4;
    QTest::newRow("11") << 11 << 3;
    QTest::newRow("30") << 30 << 3;
    QTest::newRow("31") << 31 << 2;
    QTest::newRow("100") << 100 << 2;
    QTest::newRow("101") << 101 << 1;
    QTest::newRow("0") << 0 << 4;
}

void TestPopups::delayLevels()
{
    QFETCH(int, ms);
    QFETCH(int, level);
    CLastmileDelayWidget badge(0, nullptr);
    QCOMPARE(badge.delayLevel(), CLastmileDelayWidget::LevelNone);
    QCOMPARE(badge.litBars(), 0);
    badge.onLastmileDelay(ms);
    QCOMPARE(int(badge.delayLevel()), level);
    QCOMPARE(badge.litBars(), level);
    QCOMPARE(badge.text(), QStringLiteral("网络延时: %1ms").arg(ms));
    QLabel* text = labelWithText(&badge, badge.text());
    QVERIFY(text);
    // The width follows the text: the label's size hint plus a fixed 34 pixels.
    QCOMPARE(badge.width(), text->sizeHint().width() + 34);
    QCOMPARE(badge.height(), 24);
    // Only one row takes the picture, so the others do not save over the same name.
    if (ms == 31) {
        badge.appThemeColorChanged();
        badge.show();
        shoot(&badge, "lastmile-delay-fair");
    }
}

void TestPopups::sameLevelRestylesNothing()
{
    CLastmileDelayWidget badge(0, nullptr);
    badge.show();
    QVERIFY(QTest::qWaitForWindowExposed(&badge));
    badge.onLastmileDelay(50);
    QLabel* firstBar = nullptr;
    for (QLabel* label : badge.findChildren<QLabel*>()) {
        // The bar is picked out by its 2 by 4 size. The loop does not stop at a match, so the last
        // label of that size wins.
        if (label->width() == 2 && label->height() == 4)
            firstBar = label;
    }
    QVERIFY(firstBar);
    // Attached after the 50 ms report, so the styling done for that first level is not counted. 50
    // and 60 both fall in level 2.
    StyleChanges changes(firstBar);
    badge.onLastmileDelay(60);
    QCOMPARE(changes.count, 0);
    QCOMPARE(badge.text(), QStringLiteral("网络延时: 60ms"));
    // 5 ms jumps to level 4. This also proves that the counter does notice a restyle, without
    // which the zero above would mean little.
    badge.onLastmileDelay(5);
    QVERIFY(changes.count > 0);
}

void TestPopups::offlineIgnoresReportsUntilOnline()
{
    CLastmileDelayWidget badge(0, nullptr);
    badge.onLastmileDelay(20);
    QCOMPARE(badge.litBars(), 3);
    badge.setNetworkOnline(false);
    QCOMPARE(badge.text(), QStringLiteral("无网络"));
    QCOMPARE(badge.litBars(), 0);
    QCOMPARE(badge.delayLevel(), CLastmileDelayWidget::LevelNone);
    badge.show();
    shoot(&badge, "lastmile-delay-offline");
    // When online, 5 ms would light four bars; here the report must change neither text nor bars.
    badge.onLastmileDelay(5);
    QCOMPARE(badge.text(), QStringLiteral("无网络"));
    QCOMPARE(badge.litBars(), 0);
    badge.setNetworkOnline(true);
    // Back online the text reads 0ms but no bar is lit, unlike a real report of 0 ms, which gives
    // level 4. The bars wait for the next report.
    QCOMPARE(badge.text(), QStringLiteral("网络延时: 0ms"));
    QCOMPARE(badge.litBars(), 0);
    badge.onLastmileDelay(5);
    QCOMPARE(badge.litBars(), 4);
}

void TestPopups::onTableInterval_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("after");
    // A step is 5, held within 15 to 100: 17 minus 5 would be 12, so it stops at 15. 17 plus 5
    // gives 22, which shows that values are not rounded to multiples of five.
    QTest::newRow("17 minus") << 17 << false << 15;
    QTest::newRow("17 plus") << 17 << true << 22;
    QTest::newRow("15 minus stays") << 15 << false << 15;
    QTest::newRow("20 minus") << 20 << false << 15;
    QTest::newRow("100 plus stays") << 100 << true << 100;
    QTest::newRow("95 plus") << 95 << true << 100;
    QTest::newRow("30 plus") << 30 << true << 35;
}

void TestPopups::onTableInterval()
{
    QFETCH(int, start);
    QFETCH(bool, plus);
    QFETCH(int, after);
    QPointer<CAutoOnTablePopupWidget> popup = new CAutoOnTablePopupWidget(false, start, nullptr);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    auto* label = popup->findChild<QLabel*>(QStringLiteral("intervalLabel"));
    QCOMPARE(label->text(), QStringLiteral("%1秒").arg(start));
    QSignalSpy time(popup.data(), &CAutoOnTablePopupWidget::sigSetAutoOnTableTime);
    QTest::mouseClick(popup->findChild<QPushButton*>(QLatin1String(plus ? "btAdd" : "btSub")), Qt::LeftButton);
    // The signal comes once per click even when the value is already at its bound, as in the two
    // "stays" rows.
    QCOMPARE(time.count(), 1);
    QCOMPARE(time.first().first().toInt(), after);
    QCOMPARE(popup->interval(), after);
    QCOMPARE(label->text(), QStringLiteral("%1秒").arg(after));
    QVERIFY(popup->isVisible());
    if (start == 17 && !plus)
        shoot(popup, "auto-on-table");
    // A step leaves the pop-up open, so the test has to free it.
    delete popup.data();
}

void TestPopups::onTableSwitchAnnouncesAndCloses()
{
    QPointer<CAutoOnTablePopupWidget> popup = new CAutoOnTablePopupWidget(false, 30, nullptr);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QSignalSpy open(popup.data(), &CAutoOnTablePopupWidget::sigSetAutoOnTableOpen);
    auto* knob = popup->findChild<QPushButton*>(QStringLiteral("btOpen"));
    QVERIFY(!popup->isOpen());
    QTest::mouseClick(knob, Qt::LeftButton);
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.first().first().toBool(), true);
    // The pop-up deletes itself after the switch, and the QPointer then turns null. Neither it nor
    // knob may be used after this point.
    QTRY_VERIFY(!popup);
}

void TestPopups::tipClosesAfterTheLastRequest()
{
    QPointer<CTipsWidget> tip = new CTipsWidget(nullptr, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
    tip->setText(QStringLiteral("提示文字"));
    tip->show();
    shoot(tip, "tips");
    tip->setAutoClose(600);
    QTest::qWait(400);
    // This moves the deadline from about 600 ms to about 1000 ms. The check below comes at about
    // 750 ms, so changed waits must still land between the two.
    tip->setAutoClose(600);
    // 600 ms after the first request the tip is still open: the count began again.
    QTest::qWait(350);
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!tip, 2000);
}

void TestPopups::coverDragsByItsTopBandOnly_data()
{
    QTest::addColumn<int>("pressY");
    QTest::addColumn<bool>("drags");
    QTest::newRow("top edge") << 0 << true;
    QTest::newRow("last pixel of the band") << 39 << true;
    QTest::newRow("first pixel below") << 40 << false;
    QTest::newRow("middle") << 300 << false;
}

void TestPopups::coverDragsByItsTopBandOnly()
{
    QFETCH(int, pressY);
    QFETCH(bool, drags);
    CNoNetworkWidget cover(nullptr);
    cover.setGeometry(200, 150, 800, 600);
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    // The expected position below is built from the frame's corner, so the test first waits until
    // frame and content start at the same point.
    QTRY_COMPARE(cover.frameGeometry().topLeft(), cover.mapToGlobal(QPoint(0, 0)));
    QSignalSpy moved(&cover, &CNoNetworkWidget::sigPosChanged);
    const QPoint press(120, pressY);
    QTest::mousePress(&cover, Qt::LeftButton, Qt::NoModifier, press);
    // The drag is decided by where the press was: from y 39 this move ends at y 64, well below the
    // band, and still counts.
    sendMove(&cover, press + QPoint(30, 25), Qt::LeftButton);
    QTest::mouseRelease(&cover, Qt::LeftButton, Qt::NoModifier, press + QPoint(30, 25));
    QCOMPARE(moved.count(), drags ? 1 : 0);
    // The signal carries the wanted position while the cover itself stays put. With its corner at
    // (200, 150) it reports (230, 175).
    if (drags)
        QCOMPARE(moved.first().first().toPoint(), cover.frameGeometry().topLeft() + QPoint(30, 25));
    // After the release a move does nothing.
    sendMove(&cover, QPoint(10, 10), Qt::LeftButton);
    // The point lies inside the band and the button reads as held, so only the earlier release can
    // have kept the count unchanged.
    QCOMPARE(moved.count(), drags ? 1 : 0);
}

void TestPopups::coverButtonsAndTexts()
{
    CNoNetworkWidget cover(nullptr);
    cover.resize(800, 600);
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QCOMPARE(cover.messageText(), QStringLiteral("网络异常"));
    auto* close = cover.findChild<QPushButton*>(QStringLiteral("NoNetworkClose"));
    QCOMPARE(close->geometry(), QRect(800 - 45, 25, 20, 20));
    cover.resize(900, 600);
    // The button keeps its distance from the right edge: x goes from 755 to 855 as the cover grows
    // by 100.
    QCOMPARE(close->pos(), QPoint(900 - 45, 25));
    QSignalSpy closed(&cover, &CNoNetworkWidget::sigClose);
    QSignalSpy refresh(&cover, &CNoNetworkWidget::sigRefresh);
    QTest::mouseClick(close, Qt::LeftButton);
    auto* retry = cover.findChild<QPushButton*>(QStringLiteral("NoNetworkRefresh"));
    QCOMPARE(retry->text(), QStringLiteral("刷新重试"));
    QTest::mouseClick(retry, Qt::LeftButton);
    // Counted after both clicks, so a button that also sent the other's signal would fail here.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(refresh.count(), 1);
    cover.setMessageText(QStringLiteral("请求超时"));
    QCOMPARE(cover.messageText(), QStringLiteral("请求超时"));
    shoot(&cover, "no-network");
}

void TestPopups::prepareHintFollowsItsButton()
{
    QWidget window;
    window.setGeometry(100, 100, 600, 200);
    auto* button = new QPushButton(QStringLiteral("准备上课"), &window);
    button->setGeometry(300, 10, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<CPrepareClassArrowWidget> hint = new CPrepareClassArrowWidget(&window);
    QCOMPARE(hint->size(), QSize(120, 40));
    // Without a relation widget it only shows where it is.
    hint->move(5, 5);
    hint->showPrepareClassArrowWidget();
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->pos(), QPoint(5, 5));
    // A null widget and the same button set twice must both be harmless to the placing checked
    // below.
    hint->setRelationWidget(nullptr);
    hint->setRelationWidget(button);
    hint->setRelationWidget(button);
    hint->showPrepareClassArrowWidget();
    // A lambda, because the button moves later and its place must be read afresh. With a button
    // 100 by 30 and a hint 120 wide, the hint starts 15 left of the button's left edge and 25
    // below its top.
    const auto expected = [button, &hint] {
        const QPoint g = button->mapToGlobal(QPoint(0, 0));
        return QPoint(g.x() + button->width() - hint->width() + 5, g.y() + button->height() - 5);
    };
    QCOMPARE(hint->pos(), expected());
    button->move(200, 60);
    // No second show call is made: the hint has to follow the button's move by itself.
    QCOMPARE(hint->pos(), expected());
    QVERIFY(labelWithText(hint, QStringLiteral("点击准备上课")));
    shoot(hint, "prepare-class-arrow");
    delete hint.data();
}

void TestPopups::prepareBox()
{
    QWidget window;
    window.resize(800, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<CPrepareClassMsgBox> box = new CPrepareClassMsgBox(&window);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // Asked only once the box is on screen, since children of a hidden window are never visible.
    QVERIFY(!box->leftBt()->isVisible());
    QCOMPARE(box->rightBt()->text(), QStringLiteral("准备上课"));
    QVERIFY(labelWithText(box, QStringLiteral("若您已做好上课准备请点击“准备上课”")));
    QVERIFY(labelWithText(box, QStringLiteral("点击“准备上课”后,系统将通知班主任进行准备")));
    shoot(box, "prepare-class-box");
    QSignalSpy right(box.data(), &YqBaseMsgBox::sigBtRightClicked);
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QCOMPARE(right.count(), 1);
    QTRY_VERIFY(!box);
}

void TestPopups::postureWidgetsBesideTheRightColumn()
{
    CPostureRemindWidget remind(nullptr);
    CPostureWidget outline(nullptr);
    QCOMPARE(remind.size(), QSize(309, 150));
    QCOMPARE(outline.size(), QSize(233, 220));
    QVERIFY(outline.testAttribute(Qt::WA_TransparentForMouseEvents));
    remind.onMainWindowPosChange(100, 50);
    outline.onMainWindowPosChange(100, 50);
    // With the main window at (100, 50) this gives (799, 113), leaving 10 pixels between the
    // reminder and the right column.
    QCOMPARE(remind.pos(), QPoint(100 + 1018 - 309 - 10, 50 + 48 + 15));
    // The outline is centred on the right column and ends at the bottom of the video: x is 1118 +
    // 170 - 116 = 1172, the halves being whole-number divisions, and y is 133, so its lower edge
    // is at 353.
    QCOMPARE(outline.pos(), QPoint(100 + 1018 + 340 / 2 - 233 / 2, 50 + 48 + 255 - 220));
    remind.show();
    outline.show();
    QVERIFY(QTest::qWaitForWindowExposed(&remind));
    QSignalSpy iKnow(&remind, &CPostureRemindWidget::sigIknowClicked);
    auto* button = remind.findChild<QPushButton*>(QStringLiteral("btIKnow"));
    QCOMPARE(button->geometry(), QRect((309 - 78) / 2, 150 - 40, 78, 30));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(iKnow.count(), 1);
    shoot(&remind, "posture-remind");
    shoot(&outline, "posture");
}

void TestPopups::teacherBannerGoesThreeSecondsLater()
{
    QPointer<CTeacherLeaveTipsWidget> banner = new CTeacherLeaveTipsWidget(nullptr);
    banner->setText(QStringLiteral("老师暂时离开了教室"));
    QCOMPARE(banner->text(), QStringLiteral("老师暂时离开了教室"));
    banner->show();
    QVERIFY(QTest::qWaitForWindowExposed(banner));
    shoot(banner, "teacher-leave");
    // The three seconds run from this call, not from show(). The banner must still exist after 2.5
    // seconds and then delete itself, so the test does not free it.
    banner->threeSecondAfterDelete();
    QTest::qWait(2500);
    QVERIFY(banner);
    QTRY_VERIFY_WITH_TIMEOUT(!banner, 2000);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestPopups)
#include "tst_popups.moc"
