// The goods shop window in the stand-in classroom: the goods list as the goods-box page reads it,
// the teacher's setting panel and its placement, the goods button on the courseware's left edge
// and the goods box beside it, the switch and reset requests on the room's wire, and a real
// goods-box page reading "goods_box_spu_list".
#include "ActivityFixture.h"
#include "CClassroomServices.h"
#include "CSocketControl.h"
#include "CSpuGoodsBoxWidget.h"
#include "CSpuManager.h"
#include "CSpuSettingWidget.h"
#include "CSpuShopWindowWidget.h"
#include "CSpuToolWidget.h"
#include "CSwitchButton.h"
#include "ChannelWireRoom.h"
#include "Uifeatures.h"
#include "WebEngineTestSupport.h"

#include <QLabel>
#include <QScreen>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QPushButton>
#include <QWebEngineView>
#include <QtTest>

using activitytest::ActivityRoom;
using activitytest::Role;

namespace {
// The goods list as the classroom's installed services hand it to the goods-box page.
class GoodsServices : public CClassroomServices
{
public:
    QString jsSpuIds() override { return CSpuManager::instance()->getJsSpuIds(); }
};

QWebEnginePage* pageOf(QWidget* panel)
{
    auto* engine = panel ? panel->findChild<QWebEngineView*>() : nullptr;
    return engine ? engine->page() : nullptr;
}

void saveShot(QWidget* widget, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("YQ_SPU_SCREENSHOT"))
        return;
    QTest::qWait(300);
    // The screen there: the button and the box are windows of their own.
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(QStringLiteral("/tmp/spu-%1.png").arg(name));
}

const QByteArray kGoodsPage = QByteArrayLiteral(R"(<!doctype html><html><head><meta charset="utf-8">
<script>window.log = []; function sendMessageToJs(message) { window.log.push(JSON.stringify(message)); }</script>
</head><body style="background:#fff;font:14px sans-serif">goods box page</body></html>)");
} // namespace

class TestSpu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void jsSpuIds_data();
    void jsSpuIds();
    void settingPanelPlacement_data();
    void settingPanelPlacement();
    void countLabel();
    void settingSwitchIsDrawn();
    void buttonAndBoxPlacement();
    void switchOffKeepsTheList();
    void settingSwitchSendsAndShows();
    void resetStartsTheChoiceOver();
    void buttonTogglesTheBox();
    void buttonPulses();
    void goodsBoxPageReadsTheList();

private:
    std::unique_ptr<ActivityRoom> m_room;
    reqtest::ChannelWireRoom m_wire{[] { return 0; }, [] {}};
    WebEngineTest::PageServer m_pages;
    GoodsServices m_services;
    CSpuManager* spu() const { return CSpuManager::instance(); }
};

void TestSpu::initTestCase()
{
    m_room = std::make_unique<ActivityRoom>(Role::Teacher);
    QVERIFY(WebEngineTest::startBackend(m_pages));
    m_pages.setPage(QStringLiteral("/room-server/goodsbox"), kGoodsPage);
    m_pages.setPage(QStringLiteral("/room-server/shopwindow"), kGoodsPage);
    CClassroomServices::install(&m_services);
    m_wire.open();
}

void TestSpu::cleanupTestCase()
{
    spu()->showSpuToolWidget(false);
    spu()->closeShopwindowWebView();
    CSocketControl::instance()->quit(11);
    QVERIFY(reqtest::waitUntil([] { return !CSocketControl::instance()->isSocketOpened(); }, 15000));
    m_wire.settle(50);
    m_wire.server().stop();
    m_room.reset();
}

void TestSpu::init()
{
    activitytest::setRole(Role::Teacher);
    CYqYavCore* core = CYqYavCore::instance();
    core->classroomWindow = m_room->window();
    m_room->window()->resize(ActivityRoom::kWidth, ActivityRoom::kHeight);
    core->appConfig.networkUrl.goods_box_url = m_pages.url(QStringLiteral("/room-server/goodsbox"));
    core->appConfig.networkUrl.shop_window_url = m_pages.url(QStringLiteral("/room-server/shopwindow"));
    WebEngineTest::allowOrigin(m_pages);
    spu()->updateSpuList(QStringList());
    spu()->coursewareChangeRect(m_room->courseware());
    m_wire.beginCase();
    m_room->takeEvents();
}

void TestSpu::cleanup()
{
    spu()->showSpuToolWidget(false);
    spu()->closeSpuSettingWidget();
    spu()->closeShopwindowWebView();
    QTRY_VERIFY_WITH_TIMEOUT(!spu()->spuToolWidget() || !spu()->spuToolWidget()->isVisible(), 10000);
}

void TestSpu::jsSpuIds_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("warnings");
    QTest::newRow("empty") << QStringList() << "[]" << 0;
    QTest::newRow("three") << QStringList{"101", "202", "303"} << "[101,202,303]" << 0;
    QTest::newRow("empty id") << QStringList{"101", "", "303"} << "[101,303]" << 1;
    QTest::newRow("script") << QStringList{"1];alert(1);[", "7"} << "[7]" << 1;
    QTest::newRow("quoted") << QStringList{"\"5\"", "5 ", "-5", "5.0"} << "[]" << 4;
    QTest::newRow("other digits") << QStringList{QString::fromUtf8("١٢٣")} << "[]" << 1;
}

void TestSpu::jsSpuIds()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, page);
    QFETCH(int, warnings);
    const QString word = QStringLiteral("goods id that is not all digits");
    const int before = m_room->requests(word).size();
    spu()->updateSpuList(ids);
    QCOMPARE(spu()->getJsSpuIds(), page);
    QCOMPARE(spu()->spuList(), ids); // the list itself is kept as the room sent it
    QCOMPARE(spu()->getGoodsBoxNum(), ids.size());
    QCOMPARE(spu()->isShowShopWindow(), ids.isEmpty());
    QCOMPARE(m_room->requests(word).size() - before, warnings);
}

// The panel is 228 x 148, centred over the button, overlapping it by 3 pixels; near the window's
// right edge it moves so its last column lies 11 pixels inside, but only when that leaves it
// more than 10 pixels from the screen's left.
void TestSpu::settingPanelPlacement_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("buttonX"); // in the window
    QTest::addColumn<int>("panelX");  // in the window
    QTest::newRow("centred") << 1280 << 600 << 600 - (228 - 40) / 2;
    QTest::newRow("at the right edge") << 1280 << 1230 << 1279 - 228 - 10;
    QTest::newRow("last column on the edge") << 1280 << 1145 << 1145 - 94;
    QTest::newRow("one past the edge") << 1280 << 1146 << 1279 - 228 - 10;
    // The window lies at global x 40: the shift is measured on the screen.
    QTest::newRow("narrow window, 10 left") << 199 << 150 << 150 - 94;
    QTest::newRow("narrow window, 11 left") << 200 << 150 << 1 - 40;
}

void TestSpu::settingPanelPlacement()
{
    QFETCH(int, windowWidth);
    QFETCH(int, buttonX);
    QFETCH(int, panelX);
    QWidget* window = m_room->window();
    window->resize(windowWidth, window->height());
    const QRect button(window->mapToGlobal(QPoint(buttonX, 600)), QSize(40, 40));
    spu()->updateSpuList({"1"});
    spu()->openSpuSettingWidget(button);
    CSpuSettingWidget* panel = spu()->spuSettingWidget();
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), window);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->size(), QSize(228, 148));
    QCOMPARE(window->width(), windowWidth);
    QCOMPARE(panel->pos(), QPoint(panelX, 600 - 148 + 3));
}

void TestSpu::countLabel()
{
    spu()->openSpuSettingWidget(QRect(m_room->window()->mapToGlobal(QPoint(600, 600)), QSize(40, 40)));
    CSpuSettingWidget* panel = spu()->spuSettingWidget();
    QCOMPARE(panel->numberLabel()->text(), QString());
    spu()->updateSpuList({"11", "12", "13"});
    QCOMPARE(panel->numberLabel()->text(), QStringLiteral("(3)"));
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("title_label"))->text(), QStringLiteral("goods window"));
    QVERIFY(panel->findChild<QWidget*>(QStringLiteral("separator_line")));
    QCOMPARE(panel->resetButton()->objectName(), QStringLiteral("resetting_button"));
    saveShot(panel, QStringLiteral("setting"));
    // The switch follows the goods switch when the panel opens, without sending anything.
    spu()->showGoodsBox(true);
    spu()->openSpuSettingWidget(QRect(m_room->window()->mapToGlobal(QPoint(600, 600)), QSize(40, 40)));
    QCOMPARE(spu()->spuSettingWidget(), panel);
    QVERIFY(panel->switchButton()->isToggled());
    QJsonObject sent;
    QVERIFY(!m_wire.nextRequest(&sent, 300));
    spu()->showGoodsBox(false);
    // Closing it closes the tool bar's panel too.
    QSignalSpy closeToolPanel(Uifeatures::instance(), &Uifeatures::sigCloseToolPanel);
    QPointer<CSpuSettingWidget> closed(panel);
    spu()->closeSpuSettingWidget();
    QVERIFY(!spu()->spuSettingWidget());
    QCOMPARE(closeToolPanel.count(), 1);
    QTRY_VERIFY(!closed);
}

// The switch shows a 24 x 10 track with its 12-pixel thumb at either end, whole in its widget.
void TestSpu::settingSwitchIsDrawn()
{
    const QRect at(m_room->window()->mapToGlobal(QPoint(600, 600)), QSize(40, 40));
    spu()->updateSpuList({"7"});
    spu()->openSpuSettingWidget(at);
    CSwitchButton* button = spu()->spuSettingWidget()->switchButton();
    QVERIFY(QTest::qWaitForWindowExposed(spu()->spuSettingWidget()));
    QCOMPARE(button->size(), QSize(26, 12));
    const QColor track(0x28, 0x28, 0x28), grey(0x7F, 0x7F, 0x7F), red(0xEF, 0x4C, 0x4F);
    const auto shot = [button] { return button->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    // Off: the grey thumb at the left end, the track to the right of it.
    QImage off = shot();
    QCOMPARE(off.pixelColor(6, 6), grey);
    QCOMPARE(off.pixelColor(20, 5), track);
    QVERIFY(off.pixelColor(20, 0) != track); // the track keeps its margin
    // On: the red thumb slides to the right end, whole.
    QTest::mouseClick(button, Qt::LeftButton);
    m_wire.expectSentOnce(QStringLiteral("spu_window_switch"), R"([{"switchOn":true}])");
    QTRY_VERIFY(!button->isSliding());
    QImage on = shot();
    QCOMPARE(on.pixelColor(20, 6), red);
    QCOMPARE(on.pixelColor(24, 6), red);
    QCOMPARE(on.pixelColor(5, 5), track);
    saveShot(spu()->spuSettingWidget(), QStringLiteral("switch-on"));
    // Opened again while the goods switch is on: drawn on from the start.
    spu()->closeSpuSettingWidget();
    spu()->openSpuSettingWidget(at);
    button = spu()->spuSettingWidget()->switchButton();
    QVERIFY(QTest::qWaitForWindowExposed(spu()->spuSettingWidget()));
    on = shot();
    QCOMPARE(on.pixelColor(20, 6), red);
    QCOMPARE(on.pixelColor(5, 5), track);
}

void TestSpu::buttonAndBoxPlacement()
{
    const QRect cw = m_room->courseware();
    spu()->updateSpuList({"101", "102"});
    spu()->showSpuToolWidget(true, cw);
    CSpuManager::ToolWidget* tool = spu()->spuToolWidget();
    QVERIFY(tool);
    QVERIFY(tool->isVisible());
    QCOMPARE(tool->size(), QSize(63, 56));
    QCOMPARE(tool->moveAreaHeight(), 56);
    QCOMPARE(tool->limitRect(), QRect(QPoint(cw.left() - 31, cw.top()), QPoint(cw.left() + 31, cw.bottom())));
    QCOMPARE(tool->pos(), QPoint(cw.left() - 31, cw.bottom() - 55));
    QCOMPARE(spu()->getSpuToolAnchorPoint(), QPoint(cw.left() - 31 + 63 - 5, cw.bottom() - 55 + 28));
    // The box exists from the switch on, hidden until opened.
    CSpuGoodsBoxWidget* box = spu()->goodsBoxWidget();
    QVERIFY(box);
    QVERIFY(!spu()->isShowGoodsboxWebView());
    spu()->openGoodsboxWebView();
    QVERIFY(spu()->isShowGoodsboxWebView());
    const int h = box->height();
    // The button at the bottom: the box's bottom on the courseware's bottom.
    QCOMPARE(box->pos(), QPoint(spu()->getSpuToolAnchorPoint().x(), cw.bottom() - h));
    // Dragged to the top: the box follows but never rises above the courseware.
    tool->moveToLimitPos(QPoint(cw.left() - 31, cw.top() - 200));
    QCOMPARE(tool->pos(), QPoint(cw.left() - 31, cw.top()));
    QCOMPARE(box->pos(), QPoint(spu()->getSpuToolAnchorPoint().x(), cw.top()));
    // In the middle: the box centred on the anchor.
    tool->moveToLimitPos(QPoint(cw.left() - 31, cw.center().y()));
    QCOMPARE(box->y(), spu()->getSpuToolAnchorPoint().y() - h / 2);
    saveShot(m_room->window(), QStringLiteral("button-and-box"));
    // The courseware moves and shrinks: the button keeps its height relative to it, clamped.
    const int offset = tool->y() - cw.top();
    const QRect moved = cw.adjusted(20, 30, 0, 0);
    spu()->coursewareChangeRect(moved);
    QCOMPARE(tool->pos(), QPoint(moved.left() - 31, moved.top() + offset));
    const QRect small(moved.topLeft(), QSize(moved.width(), offset));
    spu()->coursewareChangeRect(small);
    QCOMPARE(tool->y(), small.bottom() - 55);
}

void TestSpu::switchOffKeepsTheList()
{
    spu()->updateSpuList({"5", "6"});
    spu()->showSpuToolWidget(true, m_room->courseware());
    spu()->openGoodsboxWebView();
    QPointer<CSpuGoodsBoxWidget> box(spu()->goodsBoxWidget());
    spu()->showSpuToolWidget(false, m_room->courseware());
    QVERIFY(!spu()->isShowGoodsBox());
    QVERIFY(!spu()->goodsBoxWidget());
    QTRY_VERIFY(!box);
    QVERIFY(spu()->spuToolWidget());
    QVERIFY(!spu()->spuToolWidget()->isVisible());
    QCOMPARE(spu()->spuList(), (QStringList{"5", "6"}));
    // Back on: the same button, shown again.
    CSpuManager::ToolWidget* tool = spu()->spuToolWidget();
    spu()->showSpuToolWidget(true);
    QCOMPARE(spu()->spuToolWidget(), tool);
    QVERIFY(tool->isVisible());
    QVERIFY(spu()->goodsBoxWidget());
    // It hides while the classroom is hidden.
    m_room->window()->hide();
    QVERIFY(!tool->isVisible());
    m_room->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_room->window()));
    QTRY_VERIFY(tool->isVisible());
}

// The teacher's switch sends its state and shows the button and the box at once.
void TestSpu::settingSwitchSendsAndShows()
{
    spu()->updateSpuList({"7"});
    spu()->openSpuSettingWidget(QRect(m_room->window()->mapToGlobal(QPoint(600, 600)), QSize(40, 40)));
    CSwitchButton* button = spu()->spuSettingWidget()->switchButton();
    QTest::mouseClick(button, Qt::LeftButton);
    m_wire.expectSentOnce(QStringLiteral("spu_window_switch"), R"([{"switchOn":true}])");
    QVERIFY(spu()->isShowGoodsBox());
    QVERIFY(spu()->spuToolWidget()->isVisible());
    QVERIFY(spu()->isShowGoodsboxWebView());
    m_wire.beginCase();
    // Off again once the room has answered and the first press's double click is over.
    QTRY_VERIFY_WITH_TIMEOUT(button->cursor().shape() != Qt::BusyCursor, 20000);
    QTest::mouseClick(button, Qt::LeftButton);
    m_wire.expectSentOnce(QStringLiteral("spu_window_switch"), R"([{"switchOn":false}])");
    QVERIFY(!spu()->spuToolWidget()->isVisible());
    QVERIFY(!spu()->goodsBoxWidget());
}

// Reset clears the list before the room confirms and opens the shop window, reloading it when
// it was open already.
void TestSpu::resetStartsTheChoiceOver()
{
    spu()->updateSpuList({"8", "9"});
    spu()->showSpuToolWidget(true, m_room->courseware());
    spu()->openSpuSettingWidget(QRect(m_room->window()->mapToGlobal(QPoint(600, 600)), QSize(40, 40)));
    QTest::mouseClick(spu()->spuSettingWidget()->resetButton(), Qt::LeftButton);
    m_wire.expectSentOnce(QStringLiteral("reset_spu_list"), "[{}]");
    QVERIFY(!spu()->spuSettingWidget());
    QVERIFY(spu()->spuList().isEmpty());
    QVERIFY(spu()->isShowShopWindow());
    QVERIFY(!spu()->isShowGoodsBox());
    QVERIFY(!spu()->spuToolWidget()->isVisible());
    CSpuShopWindowWidget* shop = spu()->shopWindowWidget();
    QVERIFY(shop);
    QVERIFY(shop->isVisible());
    QVERIFY(shop->mask()); // over the classroom's dimming mask
    // A window of its own, centred on the classroom where that stands on the desktop.
    QCOMPARE(shop->pos(), m_room->window()->mapToGlobal(QPoint((ActivityRoom::kWidth - shop->width()) / 2,
                                                               (ActivityRoom::kHeight - shop->height()) / 2)));
    QCOMPARE(shop->frameGeometry().center(), m_room->window()->geometry().center());
    QCOMPARE(m_room->takeEvents(), QStringList{QStringLiteral("shop_window/0090")});

    // Again, with the shop window open: the same window, reloaded, tracked again.
    spu()->updateSpuList({"8"});
    spu()->openSpuSettingWidget(QRect(m_room->window()->mapToGlobal(QPoint(600, 600)), QSize(40, 40)));
    m_wire.beginCase();
    QTest::mouseClick(spu()->spuSettingWidget()->resetButton(), Qt::LeftButton);
    m_wire.expectSentOnce(QStringLiteral("reset_spu_list"), "[{}]");
    QCOMPARE(spu()->shopWindowWidget(), shop);
    QCOMPARE(m_room->takeEvents(), QStringList{QStringLiteral("shop_window/0090")});
    QPointer<CSpuShopWindowWidget> closing(shop);
    spu()->closeShopwindowWebView();
    QTRY_VERIFY(!closing);
}

void TestSpu::buttonTogglesTheBox()
{
    for (Role role : {Role::Teacher, Role::Student}) {
        activitytest::setRole(role);
        CYqYavCore::instance()->classroomWindow = m_room->window();
        spu()->updateSpuList({"1"});
        spu()->showSpuToolWidget(true, m_room->courseware());
        m_room->takeEvents();
        CSpuManager::ToolWidget* tool = spu()->spuToolWidget();
        QTest::mousePress(tool, Qt::LeftButton, {}, QPoint(30, 28));
        QTest::mouseRelease(tool, Qt::LeftButton, {}, QPoint(30, 28));
        QVERIFY(spu()->isShowGoodsboxWebView());
        QCOMPARE(m_room->takeEvents(), role == Role::Student ? QStringList{"shop_window_suspen/0090"} : QStringList());
        QTest::mousePress(tool, Qt::LeftButton, {}, QPoint(30, 28));
        QTest::mouseRelease(tool, Qt::LeftButton, {}, QPoint(30, 28));
        QVERIFY(!spu()->isShowGoodsboxWebView());
        QVERIFY(spu()->goodsBoxWidget()); // hidden, kept
        QVERIFY(m_room->takeEvents().isEmpty());
        // A right press does nothing.
        QTest::mousePress(tool, Qt::RightButton, {}, QPoint(30, 28));
        QTest::mouseRelease(tool, Qt::RightButton, {}, QPoint(30, 28));
        QVERIFY(!spu()->isShowGoodsboxWebView());
        spu()->showSpuToolWidget(false);
    }
}

// The scale jumps between 1.0 and 1.2 in five 400 ms steps, then rests 1400 ms, and repeats.
void TestSpu::buttonPulses()
{
    spu()->updateSpuList({"1"});
    spu()->showSpuToolWidget(true, m_room->courseware());
    CSpuToolWidget* tool = spu()->spuToolWidget();
    QSequentialAnimationGroup* group = tool->animationGroup();
    QVERIFY(group);
    QCOMPARE(group->duration(), 3400);
    QCOMPARE(group->state(), QAbstractAnimation::Running);
    const QList<double> held{1.0, 1.2, 1.0, 1.2, 1.0};
    for (int i = 0; i < 5; ++i) {
        auto* step = qobject_cast<QPropertyAnimation*>(group->animationAt(i));
        QVERIFY(step);
        QCOMPARE(step->duration(), 400);
        QCOMPARE(step->startValue().toDouble(), held.at(i));
        QCOMPARE(step->endValue().toDouble(), held.at(i));
    }
    group->setCurrentTime(500);
    QCOMPARE(tool->animationScale(), 1.2);
    // At the end it starts over.
    QSignalSpy finished(group, &QAbstractAnimation::finished);
    group->setCurrentTime(3400);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(group->state(), QAbstractAnimation::Running);
    QVERIFY(group->currentTime() < 3400);
    saveShot(tool, QStringLiteral("button"));
}

// The goods box's real page gets the list as data whenever the room sends one.
void TestSpu::goodsBoxPageReadsTheList()
{
    spu()->updateSpuList({"101"});
    spu()->showSpuToolWidget(true, m_room->courseware());
    spu()->openGoodsboxWebView();
    CSpuGoodsBoxWidget* box = spu()->goodsBoxWidget();
    QWebEnginePage* page = pageOf(box);
    QVERIFY(page);
    QVERIFY(WebEngineTest::waitForScript(page, QStringLiteral("typeof window.log === 'object'"), 30000));
    spu()->updateSpuList({"101", "x');alert(1);('", "202"});
    QVERIFY(WebEngineTest::waitForScript(page, QStringLiteral("window.log.length > 0"), 30000));
    const QString log = WebEngineTest::runScript(page, QStringLiteral("window.log.join('\\n')")).toString();
    QVERIFY2(log.contains(QLatin1String("goods_box_spu_list")), qPrintable(log));
    QVERIFY2(log.contains(QLatin1String("[101,202]")), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("alert")), qPrintable(log));
    QTest::qWait(300);
    saveShot(m_room->window(), QStringLiteral("page"));
}

YQ_WEBENGINE_TEST_MAIN(TestSpu)
#include "tst_spu.moc"
