// Status widgets: loading and reload placeholders, the volume meter, the scroll container, the
// check-mark button and the button with its own disabled state.
#include "CCheckMarkButton.h"
#include "CLoadingLabel.h"
#include "CLoadingWidget.h"
#include "CReloadWidget.h"
#include "CScrollWidget.h"
#include "CSpecifyStyleButton.h"
#include "CVolumeWidget.h"
#include "WidgetTestKit.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Counts how often widgets are polished, to tell a restyle from none.
class CountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    // Counts by object name, so polishing other widgets does not disturb the number.
    // volumeBarsKeepTheirSize() checks that the bars carry this name. The call is passed on to the
    // base class, otherwise the widgets would miss their normal set-up.
    void polish(QWidget* widget) override
    {
        if (widget->objectName() == QLatin1String("volume_label"))
            ++polished;
        QProxyStyle::polish(widget);
    }
    // A running total over the whole test program, so a test has to compare it with an earlier
    // reading and not with a fixed number.
    int polished = 0;
};

// Does not own the style. It is set in initTestCase(), which QtTest runs before the other slots,
// so they can use it without a null check.
CountingStyle* countingStyle = nullptr;

} // namespace

// The widgets are mostly checked through their accessors, without looking at pixels; screenshot()
// then checks the drawn result. The counting style is the one thing the tests share, and
// volumeRestylesOnChangeOnly() alone reads it.
class TestStatus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loadingPlaceholder();
    void reloadPlaceholder();
    void volumeLit_data();
    void volumeLit();
    void volumeRestylesOnChangeOnly();
    void volumeBarsKeepTheirSize();
    void scrollContainer();
    void checkMark();
    void specifyStyleButton();
    void screenshot();
};

void TestStatus::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    // Installed before a test creates its first widget, so the bars are polished through it from
    // the start.
    countingStyle = new CountingStyle;
    QApplication::setStyle(countingStyle); // the application owns it
}

void TestStatus::loadingPlaceholder()
{
    CLoadingWidget widget(nullptr);
    widget.resize(200, 120);
    // Shown first, because isVisible() on a child is false while its window is hidden, and the
    // checks below depend on it.
    widget.show();
    QCOMPARE(widget.tipLabel()->objectName(), QStringLiteral("tipLabel"));
    widget.setTipLabel(QStringLiteral("加载中"));
    QVERIFY(widget.tipLabel()->isVisible());
    QCOMPARE(widget.tipLabel()->text(), QStringLiteral("加载中"));
    // An empty text hides the label and the next non-empty one shows it again, so callers need not
    // manage its visibility. CReloadWidget behaves differently, see reloadPlaceholder().
    widget.setTipLabel(QString());
    QVERIFY(!widget.tipLabel()->isVisible());
    widget.setTipLabel(QStringLiteral("again"));
    QVERIFY(widget.tipLabel()->isVisible());
    widget.setLoadingSize(24, 24);
    QCOMPARE(widget.loadingLabel()->size(), QSize(24, 24));
    widget.setLoadingPic(QStringLiteral(":/res/images/device_detect/sound.png"));
    QCOMPARE(widget.loadingLabel()->loadingPic(), QStringLiteral(":/res/images/device_detect/sound.png"));
    widget.updateState(LoadingState::Success);
    // The icon is set through the label's style sheet. Checking for the file name alone leaves the
    // resource folder free to change.
    QVERIFY(widget.loadingLabel()->styleSheet().contains(QStringLiteral("ok.png")));
    widget.updateState(LoadingState::Failure);
    QVERIFY(widget.loadingLabel()->styleSheet().contains(QStringLiteral("error.png")));
}

void TestStatus::reloadPlaceholder()
{
    auto* widget = new CReloadWidget(nullptr);
    widget->show();
    QSignalSpy spy(widget, &CReloadWidget::sigReload);
    // Gives the button a definite size, so the simulated click at its centre has an area to hit.
    widget->setReloadButtonStyle(QStringLiteral("QPushButton{min-width:40px;min-height:40px;}"));
    QCOMPARE(widget->reloadButton()->objectName(), QStringLiteral("reloadButton"));
    QVERIFY(widget->reloadButton()->isFlat());
    QTest::mouseClick(widget->reloadButton(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    widget->tipLabel()->hide();
    widget->setTipLabel(QStringLiteral("加载失败"));
    QVERIFY(!widget->tipLabel()->isVisible()); // the text changes, the visibility does not
    widget->tipLabel()->show();
    // The other direction: an empty text does not hide a visible label either, so the caller is in
    // charge of showing and hiding it.
    widget->setTipLabel(QString());
    QVERIFY(widget->tipLabel()->isVisible());
    delete widget;
}

// The lit count is volume * bars / 255, rounded down. With ten bars, 25 gives 250 / 255 = 0, 26
// gives 260 / 255 = 1 and 128 gives 1280 / 255 = 5, so the last bar lights at 255 alone within the
// range.
void TestStatus::volumeLit_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("lit");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("25") << 25 << 0;
    QTest::newRow("26") << 26 << 1;
    QTest::newRow("128") << 128 << 5;
    QTest::newRow("255") << 255 << 10;
    QTest::newRow("negative") << -40 << 0;
    QTest::newRow("above 255") << 999 << 10;
    // Times ten this would overflow an int, so the volume has to be limited to 255 before it is
    // scaled.
    QTest::newRow("huge") << std::numeric_limits<int>::max() << 10;
}

void TestStatus::volumeLit()
{
    QFETCH(int, volume);
    QFETCH(int, lit);
    CVolumeWidget meter(nullptr);
    meter.setItemCount(10);
    meter.onUpdateVolume(volume);
    QCOMPARE(meter.litCount(), lit);
    // Lit bars form one unbroken run from index 0. The state is a dynamic property on each bar,
    // which a Qt style sheet picks up after a restyle; the next test counts those restyles.
    for (int i = 0; i < meter.bars().size(); ++i)
        QCOMPARE(meter.bars().at(i)->property("volume").toBool(), i < lit);
}

void TestStatus::volumeRestylesOnChangeOnly()
{
    CVolumeWidget meter(nullptr);
    meter.setItemCount(10);
    // Showing a widget polishes it, so this has to happen before the reading below, or the first
    // show would be counted as a restyle.
    meter.show();
    meter.onUpdateVolume(26);
    const int afterFirst = countingStyle->polished;
    // Previously every volume update restyled all ten bars, even when nothing changed.
    for (int v = 26; v < 51; ++v)
        meter.onUpdateVolume(v); // 26..50 all light one bar
    QCOMPARE(countingStyle->polished, afterFirst);
    // 80 * 10 / 255 = 3. Bar 0 was lit already and bars 3 to 9 stay dark, so exactly two restyles
    // may follow.
    meter.onUpdateVolume(80); // 1 -> 3 lit: only bars 1 and 2 change
    QCOMPARE(countingStyle->polished, afterFirst + 2);
    QCOMPARE(meter.litCount(), 3);
    // A bar that turned on is drawn in the lit colour.
    QCOMPARE(meter.bars().at(2)->grab().toImage().pixelColor(3, 5), QColor(111, 178, 255));
    // With three lit, index 3 is the first dark bar, so the two pixel checks sit on either side of
    // the border.
    QCOMPARE(meter.bars().at(3)->grab().toImage().pixelColor(3, 5), QColor(246, 246, 246));

    CVolumeWidget empty(nullptr);
    empty.onUpdateVolume(200); // no bars: nothing happens
    // -1 means that no level has been applied, as opposed to 0, a meter with bars of which none is
    // lit.
    QCOMPARE(empty.litCount(), -1);
}

void TestStatus::volumeBarsKeepTheirSize()
{
    CVolumeWidget meter(nullptr);
    // The size is used when setItemCount() creates the bars, so it has to be set before. The later
    // calls to change size and width leave existing bars at 8x12.
    meter.setVolumeItemSize(QSize(8, 12));
    meter.setItemCount(4);
    QCOMPARE(meter.bars().size(), 4);
    QCOMPARE(meter.bars().first()->size(), QSize(8, 12));
    QCOMPARE(meter.bars().first()->objectName(), QStringLiteral("volume_label"));
    meter.setVolumeItemSize(20, 20);
    meter.setVolumeItemWidth(30);
    QCOMPARE(meter.bars().first()->size(), QSize(8, 12));
    meter.show();
    QCOMPARE(meter.size(), QSize(320, 15)); // fixed by the style sheet
    CVolumeWidget none(nullptr);
    none.setItemCount(0);
    QVERIFY(none.bars().isEmpty());
}

void TestStatus::scrollContainer()
{
    CScrollWidget scroll(nullptr);
    scroll.resize(200, 100);
    for (int i = 0; i < 10; ++i) {
        // Rows have to go into contentWidget and its layout to be scrolled. Ten rows of 30 pixels
        // need at least 300, three times the container's height, so a scroll bar is certain to be
        // needed.
        auto* row = new QLabel(QStringLiteral("row %1").arg(i), scroll.contentWidget);
        row->setFixedHeight(30);
        scroll.contentLayout->addWidget(row);
    }
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    QVERIFY(scroll.scrollArea->widgetResizable());
    // The scroll range is set once the layout has run, which may take a few turns of the event
    // loop, hence the retry.
    QTRY_VERIFY(scroll.scrollArea->verticalScrollBar()->maximum() > 0);
    QCOMPARE(scroll.scrollArea->verticalScrollBar()->width(), 6);
    QCOMPARE(scroll.contentWidget->y(), 0); // the content stays at the top
}

void TestStatus::checkMark()
{
    CCheckMarkButton button(nullptr);
    button.resize(120, 60);
    button.show();
    QVERIFY(button.isCheckable());
    QVERIFY(!button.markLabel()->isVisible());
    QCOMPARE(button.markLabel()->size(), QSize(22, 22));
    // The mark follows the checked state whichever way it changes, by code here and by clicks
    // below, so callers need not update it themselves.
    button.setChecked(true); // set by code
    QVERIFY(button.markLabel()->isVisible());
    QTest::mouseClick(&button, Qt::LeftButton); // toggled by the user
    QVERIFY(!button.isChecked());
    QVERIFY(!button.markLabel()->isVisible());
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.markLabel()->isVisible());

    button.setCheckMarkRightTopMargin(QPoint(4, 3));
    // x is button width - mark width - right margin, here 120 - 22 - 4 = 94, and y is the top
    // margin. The mark has to be placed again when any of these changes: a wider button gives 174
    // and a smaller mark then 180.
    QCOMPARE(button.markLabel()->pos(), QPoint(120 - 22 - 4, 3));
    button.resize(200, 60);
    QCOMPARE(button.markLabel()->pos(), QPoint(200 - 22 - 4, 3));
    button.setCheckMarkSize(16, 16);
    QCOMPARE(button.markLabel()->pos(), QPoint(200 - 16 - 4, 3));
    button.setCheckMarkImage(QStringLiteral(":/x.png"), 8);
    QCOMPARE(button.markLabel()->styleSheet(),
             QStringLiteral("QLabel{background:transparent;border-image:url(:/x.png);border-radius:8px;}"));
}

void TestStatus::specifyStyleButton()
{
    CSpecifyStyleButton button(nullptr);
    button.resize(80, 30);
    button.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);

    button.setDisabled(true);
    QVERIFY(!button.isEnabled());
    // isEnabled() is not virtual in QWidget, so the button's own version answers only when called
    // through its own type. Through a QWidget or QPushButton pointer the answer is Qt's, which
    // stays true here.
    QVERIFY(button.QWidget::isEnabled()); // Qt still sees it enabled: hover and tool tips work
    QCOMPARE(button.cursor().shape(), Qt::ForbiddenCursor);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button.graphicsEffect());
    QVERIFY(effect);
    QVERIFY(qAbs(effect->opacity() - 0.3) < 1e-6);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1); // refused
    // Not even pressed() may be sent, so the mouse press must be stopped before QPushButton
    // handles it; blocking clicked() alone would not be enough.
    QSignalSpy pressed(&button, &QPushButton::pressed);
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(pressed.count(), 0);

    button.setEnabled(true);
    QVERIFY(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 2);
    // Enabling sets the opacity back to 1.0 but keeps the effect installed, so graphicsEffect() is
    // not null afterwards.
    QCOMPARE(qobject_cast<QGraphicsOpacityEffect*>(button.graphicsEffect())->opacity(), 1.0);
}

void TestStatus::screenshot()
{
    QWidget sheet;
    sheet.setObjectName(QStringLiteral("sheet"));
    // The #sheet selector limits the white background to the window, so the child widgets keep
    // their own styles. White is also the colour against which the ink is counted below.
    sheet.setStyleSheet(QStringLiteral("QWidget#sheet{background:#ffffff;}"));
    auto* layout = new QVBoxLayout(&sheet);
    auto* loading = new CLoadingWidget(&sheet);
    loading->setLoadingSize(16, 16);
    loading->setTipLabel(QStringLiteral("正在加载…"));
    loading->updateState(LoadingState::Success);
    layout->addWidget(loading);
    auto* reload = new CReloadWidget(&sheet);
    reload->setReloadButtonStyle(QStringLiteral("QPushButton{min-width:24px;min-height:24px;border-image:url(:/res/images/device_detect/error.png);}"));
    reload->setTipLabel(QStringLiteral("加载失败，点击重试"));
    layout->addWidget(reload);
    auto* meter = new CVolumeWidget(&sheet);
    meter->setItemCount(10);
    // 150 * 10 / 255 = 5 after rounding down, exactly half of the ten bars. The comparison of the
    // left and right halves below depends on this.
    meter->onUpdateVolume(150);
    layout->addWidget(meter);
    auto* check = new CCheckMarkButton(&sheet);
    check->setText(QStringLiteral("录制模式"));
    check->setFixedSize(140, 50);
    check->setChecked(true);
    layout->addWidget(check);
    auto* off = new CSpecifyStyleButton(&sheet);
    off->setText(QStringLiteral("不可用"));
    off->setDisabled(true);
    layout->addWidget(off);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    widgettest::saveShot(&sheet, QStringLiteral("status_widgets"));
    QVERIFY(meter->litCount() == 5);
    // Success and failure icons with their texts; the meter lit on its left half only; the
    // check mark shown.
    const QImage shot = widgettest::painted(&sheet);
    QVERIFY2(widgettest::inkPixels(shot, loading->geometry(), Qt::white) > 150, "no loading state");
    QVERIFY2(widgettest::inkPixels(shot, reload->geometry(), Qt::white) > 150, "no reload state");
    const QRect lamps = meter->geometry();
    const QRect left(lamps.left(), lamps.top(), lamps.width() / 2, lamps.height());
    // Starts one pixel after the centre, so the halves do not overlap: at a width of 320, left
    // covers 0 to 159 and right starts at 160.
    const QRect right(lamps.center().x() + 1, lamps.top(), lamps.width() / 2 - 1, lamps.height());
    // Dark bars are drawn in 246,246,246, close to white but not equal to it. The check therefore
    // asks for more than twice the ink on the left instead of none on the right.
    QVERIFY2(widgettest::inkPixels(shot, left, Qt::white, 64) > 2 * widgettest::inkPixels(shot, right, Qt::white, 64),
             "the lit half is not the left one");
    QVERIFY2(widgettest::inkPixels(shot, check->geometry(), Qt::white) > 1000, "no check-mark button");
}

QTEST_MAIN(TestStatus)
#include "tst_status.moc"
