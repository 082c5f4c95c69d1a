// Icon-style list: cell geometry, content height, the widget pool and its reuse, scroll
// positions and the Ex template's callback and width following.
#include "CIconStyleListWidget.h"
#include "WidgetTestKit.h"

#include <QLabel>
#include <QMargins>
#include <QtTest>

// Lets QMargins travel through QVariant, which the data table of bandMatchesEveryCell() relies on.
// The macro has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(QMargins)

namespace {

// Stands in for a real item widget. The list template creates cells with a parent and hands each
// one its record through updateItemInfo(), again and again as the widget is reused.
class Cell : public QLabel
{
public:
    explicit Cell(QWidget* parent)
        : QLabel(parent)
    {
        setAlignment(Qt::AlignCenter);
        setStyleSheet(QStringLiteral("QLabel{background:#e8eefc;border-radius:6px;color:#333;}"));
    }
    void updateItemInfo(int value)
    {
        shown = value;
        ++updates;
        setText(QString::number(value));
    }
    // Records start at 0, so -1 marks a cell that has not been given one.
    int shown = -1;
    int updates = 0;
};

// Each record equals its index, so a cell's shown value tells directly which position of the list
// it displays.
QList<int> records(int count)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list.append(i);
    return list;
}

// Opens the template's protected parts to the tests and logs the widgets passed to
// connectSignals(), so that a widget connected twice or not at all can be noticed.
class List : public CIconStyleListWidget<Cell, int>
{
public:
    explicit List(QWidget* parent = nullptr)
        : CIconStyleListWidget<Cell, int>(parent)
    {
    }
    void connectSignals(Cell* item) override { connected.append(item); }
    QList<Cell*> connected;
    int contentHeight() const { return contentWidget->height(); }
    // Goes by the cell's own hidden flag, not by what is on screen: a cell clipped by the view
    // still counts. The cells come in pool order, which the tests expect to be display order too.
    QList<Cell*> visibleCells() const
    {
        QList<Cell*> cells;
        for (Cell* cell : itemWidgets)
            if (!cell->isHidden())
                cells.append(cell);
        return cells;
    }
};

using ListEx = CIconStyleListWidgetEx<Cell, int>;

// The emoticon grid's configuration.
void configureGrid(CIconStyleListWidget<Cell, int>& list)
{
    // Four cells of 88 px and the side margins of 18 px need 4 * 88 + 36 = 388 px. Rows start 107
    // + 20 = 127 px apart, the first at 20; the numbers in the tests below follow from this.
    list.setColumnCount(4);
    list.setItemSize(QSize(88, 107));
    list.setMargins(QMargins(18, 20, 18, 20));
    list.setRowSpacing(20);
}

} // namespace

class TestIconList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    void columnsSpread_data();
    void columnsSpread();
    void itemRectEdges();
    void contentHeight_data();
    void contentHeight();
    void poolGrowsAndIsReused();
    void scrollPositions();
    void partialCellGetsWidget();
    void bandMatchesEveryCell_data();
    void bandMatchesEveryCell();
    void exTemplate();
    void screenshot();
};

void TestIconList::columnsSpread_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("xs");
    // 400 - 36 - 352 leaves 12 px for three gaps, 4 px each, so the columns are 92 px apart.
    QTest::newRow("400: gap 4") << 400 << QList<int>{18, 110, 202, 294};
    // 14 spare pixels make three gaps of 4 px with 2 left over, which go to the first two gaps:
    // 18, 111, 204, then 296. The last cell ends at 384, exactly at the right margin.
    QTest::newRow("402: gap 4, two wider") << 402 << QList<int>{18, 111, 204, 296};
    QTest::newRow("388: exact fit") << 388 << QList<int>{18, 106, 194, 282};
    // The spare width is negative here. The gap stops at 0 instead of letting cells overlap, so
    // the positions equal those at 388 px and the last cell runs to 370, past the list's edge.
    QTest::newRow("300: cells touch and overrun") << 300 << QList<int>{18, 106, 194, 282};
}

void TestIconList::columnsSpread()
{
    QFETCH(int, width);
    QFETCH(QList<int>, xs);
    List list;
    configureGrid(list);
    list.resize(width, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Two rows take 20 + 107 + 20 + 107 + 20 = 274 px of the 300 available. A scroll bar would
    // narrow the content and shift the columns.
    list.setItemInfoList(records(8)); // two rows fit: no scroll bar
    QTRY_COMPARE(list.listContentWidget()->width(), width);
    for (int col = 0; col < 4; ++col) {
        QCOMPARE(list.itemRect(col).x(), xs.at(col));
        QCOMPARE(list.itemRect(4 + col), QRect(xs.at(col), 20 + 107 + 20, 88, 107));
    }
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: 294 + 88 = 382.
    if (width == 400)
        QCOMPARE(list.itemRect(3).right() + 1, 400 - 18); // the last column ends at the margin
}

void TestIconList::itemRectEdges()
{
    List list;
    configureGrid(list);
    // A negative index gives an empty rectangle at the top left margin corner. The list holds no
    // records in this test, so itemRect() has to work from the configuration alone.
    QCOMPARE(list.itemRect(-1), QRect(18, 20, 0, 0));
    list.setColumnCount(0); // counts as one column
    list.setMargins(QMargins(5, 6, 7, 8));
    list.setItemSize(QSize(50, 10));
    list.setRowSpacing(2);
    // With one column, index 3 is row 3, and rows are 10 + 2 = 12 px apart: y = 6 + 36 = 42.
    QCOMPARE(list.itemRect(3), QRect(5, 6 + 3 * 12, 50, 10));
    list.setColumnCount(-3);
    QCOMPARE(list.itemRect(2).y(), 6 + 2 * 12);
}

void TestIconList::contentHeight_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("height");
    // With no rows just the top and bottom margins remain, 20 + 20.
    QTest::newRow("empty") << 0 << 40;
    QTest::newRow("one row") << 3 << 20 + 107 + 20;
    // Ten records fill three rows, the last one partly: 20 + 3 * 107 + 2 * 20 + 20 = 401. Spacing
    // counts between rows, not after the last.
    QTest::newRow("10 records, 3 rows") << 10 << 401;
    QTest::newRow("12 records, 3 rows") << 12 << 401;
    QTest::newRow("13 records, 4 rows") << 13 << 401 + 20 + 107;
}

void TestIconList::contentHeight()
{
    QFETCH(int, count);
    QFETCH(int, height);
    List list;
    configureGrid(list);
    list.resize(400, 300);
    list.setItemInfoList(records(count));
    QCOMPARE(list.contentHeight(), height);
}

void TestIconList::poolGrowsAndIsReused()
{
    List list;
    configureGrid(list);
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setItemInfoList(records(1000));
    const int pooled = list.pooledItems().size();
    // Rows 0 and 1 meet a 300 px band (rows start at 20 and 147; row 2 at 274 too).
    QCOMPARE(pooled, 12);
    QCOMPARE(list.connected.size(), pooled);
    QCOMPARE(list.visibleCells().first()->shown, 0);
    QScrollBar* bar = list.listScrollArea()->verticalScrollBar();
    // One step is a cell's height, without the row spacing.
    QCOMPARE(bar->singleStep(), 107);
    for (int step = 0; step < 50; ++step)
        list.onVerticalScrollBarValueChanged(step * 127);
    // From the last pixel of row 0 (126) to the first of row 3 (401) is less than 300 px, so a
    // view can touch four rows, or 4 * 4 = 16 cells, but not five.
    QVERIFY(list.pooledItems().size() <= 16); // never more than one band's worth
    QCOMPARE(list.connected.size(), list.pooledItems().size()); // each widget connected once
    // Equal counts alone would also hold if one widget were connected twice and another not at
    // all; the set rules that out.
    QSet<Cell*> unique(list.connected.begin(), list.connected.end());
    QCOMPARE(unique.size(), list.connected.size());

    // A shorter list hides the surplus but keeps every widget.
    const int before = list.pooledItems().size();
    list.setItemInfoList(records(2));
    QCOMPARE(list.pooledItems().size(), before);
    QCOMPARE(list.visibleCells().size(), 2);
    QCOMPARE(list.visibleCells().at(1)->shown, 1);
    list.setItemInfoList(QList<int>());
    QCOMPARE(list.visibleCells().size(), 0);
    QCOMPARE(list.contentHeight(), 40);
}

void TestIconList::scrollPositions()
{
    List list;
    configureGrid(list);
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QScrollBar* bar = list.listScrollArea()->verticalScrollBar();
    list.setItemInfoList(records(200));
    // Row 9 spans 1163..1269: at 1260 its bottom pixels show, at 1270 it is gone.
    list.updateContentHeight(1260);
    QCOMPARE(bar->sliderPosition(), 1260);
    // Row 9 begins with record 9 * 4 = 36, and row 10 below with record 40.
    QCOMPARE(list.visibleCells().first()->shown, 36);
    list.updateContentHeight(1270);
    QCOMPARE(list.visibleCells().first()->shown, 40);
    // 200 records fill exactly 50 rows, so this one opens a new row and the content grows while
    // the position stays.
    list.appendItemInfo(200); // keeps the position
    QCOMPARE(bar->sliderPosition(), 1270);
    list.setItemInfoList(records(200)); // back to the top
    QCOMPARE(bar->sliderPosition(), 0);
    list.updateContentHeight(1270);
    list.setItemInfoList(records(20)); // shorter: position reduced to the new maximum
    list.updateContentHeight(5000);
    // Twenty records make five rows, 655 px of content in a 300 px view. The bar gets its new
    // range as events are handled, so the test waits for it before asking for 5000 again.
    QTRY_VERIFY(bar->maximum() > 0);
    list.updateContentHeight(5000);
    QCOMPARE(bar->sliderPosition(), bar->maximum());
    QCOMPARE(list.visibleCells().last()->shown, 19);
}

void TestIconList::partialCellGetsWidget()
{
    List list;
    list.setColumnCount(1);
    list.setItemSize(QSize(100, 50));
    list.resize(120, 101); // rows at 0, 50, 100: the third enters by one pixel
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setItemInfoList(records(10));
    QCOMPARE(list.visibleCells().size(), 3);
    QCOMPARE(list.visibleCells().last()->shown, 2);
    // At 100 px the view covers pixels 0 to 99, and the third row starts at 100. The check follows
    // directly, so the cells must be laid out within resize().
    list.resize(120, 100);
    QCOMPARE(list.visibleCells().size(), 2); // the resize re-laid out the cells
}

void TestIconList::bandMatchesEveryCell_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<int>("spacing");
    QTest::newRow("emoticons") << 4 << QSize(88, 107) << QMargins(18, 20, 18, 20) << 20;
    QTest::newRow("one column, no gaps") << 1 << QSize(100, 26) << QMargins(0, 0, 0, 0) << 0;
    // The top margin exceeds the view's 230 px, so at position 0 no cell may be shown at all.
    QTest::newRow("tall top margin") << 3 << QSize(100, 120) << QMargins(10, 250, 5, 10) << 5;
    // The sixth column starts at 10 + 5 * 80 = 410, beyond the 400 px view, so its cells must not
    // be shown.
    QTest::newRow("cells wider than the list") << 6 << QSize(80, 80) << QMargins(10, 10, 5, 10) << 10;
}

void TestIconList::bandMatchesEveryCell()
{
    // The visible cells are found by row arithmetic; they must be exactly the cells whose
    // rectangle meets the view, in display order.
    QFETCH(int, columns);
    QFETCH(QSize, cell);
    QFETCH(QMargins, margins);
    QFETCH(int, spacing);
    List list;
    list.setColumnCount(columns);
    list.setItemSize(cell);
    list.setMargins(margins);
    list.setRowSpacing(spacing);
    list.resize(400, 230);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setItemInfoList(records(301));
    QScrollArea* area = list.listScrollArea();
    // 37 shares no factor with the row distances of the four rows of data (127, 26, 125 and 90),
    // so the view's edges cut the rows at ever different points.
    for (int pos = 0; pos < 4000; pos += 37) {
        list.onVerticalScrollBarValueChanged(pos);
        // itemRect() works in content coordinates, so the view is moved down by the scroll
        // position rather than the cells up.
        const QRect view(0, pos, area->width(), area->height());
        QList<int> expected;
        for (int i = 0; i < 301; ++i)
            if (list.itemRect(i).intersects(view))
                expected.append(i);
        QList<int> shown;
        for (Cell* c : list.visibleCells())
            shown.append(c->shown);
        QCOMPARE(shown, expected);
    }
}

void TestIconList::exTemplate()
{
    ListEx list(nullptr);
    QList<Cell*> connected;
    // Set before any records arrive, because a widget is passed to the callback when it joins the
    // pool.
    list.setConnectSignalsFunc([&connected](Cell* cell) { connected.append(cell); });
    list.setColumnCount(1);
    // The width of 10 does not last: with one column this template stretches the cells to the
    // content width, where the plain list keeps the configured one.
    list.setItemSize(QSize(10, 26));
    list.resize(240, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setItemInfoList(records(100));
    QCOMPARE(connected.size(), list.pooledItems().size());
    QVERIFY(!connected.isEmpty());
    // One column follows the content width.
    const int contentWidth = list.listContentWidget()->width();
    QCOMPARE(list.itemRect(0).width(), contentWidth);
    QCOMPARE(list.pooledItems().first()->width(), contentWidth);
    list.resize(300, 200);
    QTRY_COMPARE(list.itemRect(0).width(), list.listContentWidget()->width());
    QCOMPARE(list.pooledItems().first()->width(), list.listContentWidget()->width());

    QScrollBar* bar = list.listScrollArea()->verticalScrollBar();
    list.resetItemInfoList(records(100), 260); // keeps the given position
    QCOMPARE(bar->sliderPosition(), 260);
    // 260 px divided by rows of 26 px puts record 10 at the top edge.
    QCOMPARE(list.pooledItems().first()->shown, 10);
    QCOMPARE(connected.size(), list.pooledItems().size());
}

void TestIconList::screenshot()
{
    List list;
    configureGrid(list);
    list.setStyleSheet(QStringLiteral("background:#ffffff;"));
    list.resize(402, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setItemInfoList(records(30));
    // At position 60 the first row is cut by the top edge and the third, starting at 274 - 60 =
    // 214, by the bottom one. Row 1 lies fully inside, so the loop below has whole cells to check.
    list.updateContentHeight(60);
    widgettest::saveShot(&list, QStringLiteral("iconlist"));
    QVERIFY(!list.visibleCells().isEmpty());
    // Every visible cell paints its box and its number.
    const QImage shot = widgettest::painted(&list);
    for (QWidget* cell : list.visibleCells()) {
        const QRect area(cell->mapTo(&list, QPoint(0, 0)), cell->size());
        const QRect inside = area.intersected(shot.rect());
        if (inside.height() < area.height())
            continue; // cut by the list's edge
        QVERIFY2(widgettest::inkPixels(shot, area, Qt::white, 8) > area.width() * area.height() / 2, "no cell box");
        // Ten pixels in from the corner is past the 6 px rounding and well away from the centred
        // number, so this is the plain box colour that the digits are told apart from.
        const QColor box = shot.pixelColor(area.left() + 10, area.top() + 10);
        QVERIFY2(widgettest::inkPixels(shot, area.adjusted(10, 10, -10, -10), box) > 10, "no cell number");
    }
}

QTEST_MAIN(TestIconList)
#include "tst_iconlist.moc"
