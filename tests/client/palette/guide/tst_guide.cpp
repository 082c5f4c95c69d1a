// The first-use guide: its two steps, where their labels and tips go, what closes it, the setting
// it clears, and the mock tool bar for a teacher and a tutor.
#include "CGuidePageWidget.h"
#include "CGuideTipMessage.h"
#include "CImageButton.h"
#include "CMaskWidget.h"
#include "CPaletteWidget.h"
#include "CYqYavCore.h"
#include "PaletteTestKit.h"

#include <QDir>
#include <QGridLayout>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// With YQ_WIDGET_SHOTS set, the whole screen (the guide, its mask and the window below).
void saveScreen(const QString& name)
{
    // Without the variable the value is empty and the function returns at once, so normal runs
    // neither wait nor write files.
    const QString dir = qEnvironmentVariable("YQ_WIDGET_SHOTS");
    if (dir.isEmpty())
        return;
    // Gives the windows time to paint before the grab.
    QTest::qWait(200);
    QDir().mkpath(dir);
    // Window id 0 stands for the whole screen, so overlapping top-level windows appear as the user
    // sees them.
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

CYqYavCore* core() { return CYqYavCore::instance(); }

// Finds the cells by type, whether or not they sit in the grid. Its count exposes an extra cell,
// which a lookup by expected text would miss.
QList<CGuidePageToolButton*> cells(CAnswerGuidePage* page)
{
    return page->mockToolBar()->findChildren<CGuidePageToolButton*>();
}

// Position (row, column) of every cell by its text.
QMap<QString, QPair<int, int>> cellPlaces(CAnswerGuidePage* page)
{
    QMap<QString, QPair<int, int>> places;
    auto* grid = page->mockToolBar()->findChild<QGridLayout*>();
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // A grid item without a widget, or with one of another type, gives null here and is
        // skipped.
        if (auto* cell = qobject_cast<CGuidePageToolButton*>(grid->itemAt(i)->widget()))
            places.insert(cell->text(), {row, column});
    }
    return places;
}
} // namespace

// The tests share one window, so each has to see its guide gone before it ends. The palette test
// counts the guides under that window and would find a leftover.
class TestGuide : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void noPointClosesAndClearsTheSetting();
    void onePointEndsAtStepOne();
    void twoSteps();
    void stepShownAgainReplacesItsTip();
    void paletteAnchorsAtItsToolBarButton();
    void mockToolBar_data();
    void mockToolBar();

private:
    QWidget* m_window = nullptr;
};

void TestGuide::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    m_window = new QWidget;
    // The offset from the screen corner makes window and global coordinates differ, so a mix-up of
    // the two shows up in the position checks.
    m_window->setGeometry(100, 80, 1280, 720);
    m_window->show();
    // Positions are mapped to global coordinates later, which needs the window in its final place.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestGuide::init()
{
    // The core is shared: the tutor row changes the role and beginGuide clears the setting, so
    // both are put back before each test.
    core()->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    core()->setShowGuidePage(true);
}

void TestGuide::noPointClosesAndClearsTheSetting()
{
    QPointer<CGuidePageWidget> guide = new CGuidePageWidget({}, m_window);
    // The guide's parent is a mask and not the window passed in. It is fetched now because the
    // guide may be gone later.
    QPointer<QWidget> mask = guide->parentWidget();
    QVERIFY(qobject_cast<CMaskWidget*>(mask.data()));
    guide->show();
    guide->beginGuide();
    // The setting is cleared as the guide begins, not when it closes, so a guide that is cut short
    // still counts as shown.
    QVERIFY(!core()->isShowGuidePage());
    // The guide deletes itself some time later, so the QPointer is polled until it turns null. The
    // mask has to go too, or it would stay over the window.
    QTRY_VERIFY_WITH_TIMEOUT(!guide, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!mask, 10000);
}

void TestGuide::onePointEndsAtStepOne()
{
    const QPoint anchor = m_window->mapToGlobal(QPoint(600, 650));
    QPointer<CGuidePageWidget> guide = new CGuidePageWidget({anchor}, m_window);
    guide->show();
    guide->beginGuide();
    QVERIFY(!core()->isShowGuidePage());
    QCOMPARE(guide->currentStep(), 0);
    CToolBarGuidePage* page = guide->toolBarPage();
    QLabel* label = page->toolBarLabel();
    QCOMPARE(label->size(), QSize(54, 26));
    // The label is 54 wide, so going back 27 centres it on the anchor, with its top at the
    // anchor's height.
    QCOMPARE(label->mapToGlobal(QPoint(0, 0)), anchor - QPoint(27, 0));
    CGuideTipMessage* tip = page->tip();
    QVERIFY(tip && tip->isVisible());
    QCOMPARE(tip->size(), QSize(300, 110));
    // Half of the 300 px width centres the tip as well. 116 is its height of 110 plus a gap of 6,
    // so it ends 6 px above the anchor with its arrow at the bottom.
    QCOMPARE(tip->mapToGlobal(QPoint(0, 0)), anchor - QPoint(150, 116));
    QCOMPARE(tip->arrowLayout(), ArrowBottom);
    saveScreen(QStringLiteral("guide-step-one"));

    // There is no second point, so this button ends the guide instead of moving it on.
    tip->tipButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guide, 10000);
}

void TestGuide::twoSteps()
{
    const QPoint first = m_window->mapToGlobal(QPoint(600, 650));
    const QPoint second = m_window->mapToGlobal(QPoint(580, 650));
    QPointer<CGuidePageWidget> guide = new CGuidePageWidget({first, second}, m_window);
    // Started before it is shown, as the palette does.
    guide->beginGuide();
    guide->show();
    guide->toolBarPage()->tip()->tipButton()->click();
    QVERIFY(guide);
    QCOMPARE(guide->currentStep(), 1);

    CAnswerGuidePage* page = guide->answerPage();
    // In step two the label's top left corner is the point itself, without the centring of step
    // one.
    QCOMPARE(page->toolBarLabel()->mapToGlobal(QPoint(0, 0)), second);
    QWidget* bar = page->mockToolBar();
    QVERIFY(bar->isVisible());
    // The mock bar is 160 high and ends 6 px above the point, with its left edge in line with it.
    QCOMPARE(bar->mapToGlobal(QPoint(0, 0)), second - QPoint(0, 160 + 6));
    CGuideTipMessage* tip = page->tip();
    QCOMPARE(tip->size(), QSize(310, 110));
    // The tip is 310 wide and lies to the left of the bar, reaching 6 px past the point. Its
    // bottom is at -116 + 110 = -6, level with the bottom of the bar.
    QCOMPARE(tip->mapToGlobal(QPoint(0, 0)), second + QPoint(-310 + 6, -116));
    QCOMPARE(tip->arrowLayout(), ArrowRight);
    QCOMPARE(tip->tipButton()->text(), QStringLiteral("I Known"));
    saveScreen(QStringLiteral("guide-step-two"));

    tip->tipButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guide, 10000);
}

void TestGuide::stepShownAgainReplacesItsTip()
{
    const QPoint anchor = m_window->mapToGlobal(QPoint(600, 650));
    auto* guide = new CGuidePageWidget({anchor, anchor}, m_window);
    guide->show();
    guide->beginGuide();
    guide->beginGuide();
    // Counted right after the second call, so the old tip must already be detached or deleted. One
    // merely waiting for deleteLater would still be found.
    QCOMPARE(guide->toolBarPage()->findChildren<CGuideTipMessage*>().size(), 1);
    // Goes to step two directly, without the button of the first tip.
    guide->showAnswerMachineGuide();
    guide->showAnswerMachineGuide();
    QCOMPARE(guide->answerPage()->findChildren<CGuideTipMessage*>().size(), 1);
    // The one tip left still moves the guide on.
    QPointer<CGuidePageWidget> alive = guide;
    guide->answerPage()->tip()->tipButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!alive, 10000);
}

void TestGuide::mockToolBar_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("places");
    // Each place reads "text row column". The teacher has five columns and the tutor four, and the
    // 56 px between the widths are one 48 px cell plus 8.
    QTest::newRow("teacher") << "TEACHER" << 300
                             << QStringList{"Muster Roster 0 0", "Timer 0 1", "Random Selection 0 2", "Competitive Answer 0 3",
                                            "Send RedPackets 0 4", "Answer Tool 1 0", "Classroom Exam 1 1", "Goods Window 1 2",
                                            "Little Black Board 1 3"};
    // Without the two cells a tutor lacks, the later ones close up: Goods Window moves from column
    // 2 to column 1.
    QTest::newRow("tutor") << "TUTOR" << 244
                           << QStringList{"Muster Roster 0 0", "Timer 0 1", "Random Selection 0 2", "Competitive Answer 0 3",
                                          "Answer Tool 1 0", "Goods Window 1 1", "Little Black Board 1 2"};
}

void TestGuide::mockToolBar()
{
    QFETCH(QString, role);
    QFETCH(QStringList, places);
    // Set before the guide is built, because the mock bar takes its cells from the role.
    core()->loginInfo.selfInfo.role = role;
    CGuidePageWidget guide({QPoint(500, 500), QPoint(480, 500)}, m_window);
    CAnswerGuidePage* page = guide.answerPage();
    QTEST(page->mockToolBar()->width(), "width");
    QCOMPARE(page->mockToolBar()->height(), 160);
    QStringList found;
    const auto placed = cellPlaces(page);
    for (const QString& place : places) {
        // The texts contain spaces, so the cut is at the second last one. In "Timer 0 1" the last
        // space is at 7 and the search from 6 finds the one at 5, which leaves "Timer".
        const int split = place.lastIndexOf(QLatin1Char(' '), place.lastIndexOf(QLatin1Char(' ')) - 1);
        const QString text = place.left(split);
        // A text without a cell yields -1 -1, so the list comparison names the cell that failed.
        const QPair<int, int> at = placed.value(text, {-1, -1});
        found << QStringLiteral("%1 %2 %3").arg(text).arg(at.first).arg(at.second);
    }
    QCOMPARE(found, places);
    QCOMPARE(cells(page).size(), places.size());
    for (CGuidePageToolButton* cell : cells(page)) {
        const bool answer = cell->text() == QLatin1String("Answer Tool");
        QCOMPARE(cell->property("state").toString(), answer ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(cell->size(), QSize(48, 48));
    }
}

// The palette's guide over the classroom window: step one points at the middle of the tool bar
// button's top, step two at its left end, both 23 pixels above it; called again, it restarts
// the same guide.
void TestGuide::paletteAnchorsAtItsToolBarButton()
{
    // The core outlives this test, so its window is put back at the end. The QPointer gives null
    // if that window has been deleted meanwhile.
    QPointer<QWidget> before = core()->classroomWindow;
    core()->classroomWindow = m_window;
    auto* palette = new CPaletteWidget(false, m_window);
    palette->setGeometry(0, 660, 1280, 60);
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QWidget* button = palette->toolbarButton();
    QVERIFY(button && button->isVisible());
    // Read once the window is exposed and the palette laid out, since the expected anchors derive
    // from it.
    const QPoint g = button->mapToGlobal(QPoint(0, 0));
    palette->showGuidePage();
    QList<CGuidePageWidget*> guides = m_window->findChildren<CGuidePageWidget*>();
    QCOMPARE(guides.size(), 1);
    QPointer<CGuidePageWidget> guide = guides.first();
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->currentStep(), 0);
    // The anchor is the middle of the button's top edge raised by 23, and the 27 is again half the
    // label's width.
    QCOMPARE(guide->toolBarPage()->toolBarLabel()->mapToGlobal(QPoint(0, 0)), QPoint(g.x() + button->width() / 2, g.y() - 23) - QPoint(27, 0));
    palette->showGuidePage();
    QCOMPARE(m_window->findChildren<CGuidePageWidget*>().size(), 1);
    guide->toolBarPage()->tip()->tipButton()->click();
    QCOMPARE(guide->currentStep(), 1);
    QCOMPARE(guide->answerPage()->toolBarLabel()->mapToGlobal(QPoint(0, 0)), QPoint(g.x(), g.y() - 23));
    guide->answerPage()->tip()->tipButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guide, 10000);
    // The shared window outlives the test, so the palette is deleted here and does not stay in it.
    delete palette;
    core()->classroomWindow = before;
}

QTEST_MAIN(TestGuide)
#include "tst_guide.moc"
