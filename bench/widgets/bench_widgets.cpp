// Time per scroll step of CIconStyleListWidget over 10,000 records, beside QListView in icon
// mode over the same records, at the same size and cell grid. "Paint" variants also repaint the
// view synchronously after each step.
#include "CIconStyleListWidget.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

namespace {

constexpr int kRecords = 10000;
constexpr int kStepPx = 50;
const QSize kListSize(400, 600);

class Cell : public QLabel
{
public:
    explicit Cell(QWidget* parent)
        : QLabel(parent)
    {
        setAlignment(Qt::AlignCenter);
    }
    void updateItemInfo(const QString& text) { setText(text); }
};

using Grid = CIconStyleListWidget<Cell, QString>;

QStringList recordTexts()
{
    QStringList texts;
    texts.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i)
        texts.append(QStringLiteral("item %1").arg(i));
    return texts;
}

struct GridFixture {
    Grid grid{nullptr};
    GridFixture()
    {
        grid.setColumnCount(4);
        grid.setItemSize(QSize(88, 107));
        grid.setMargins(QMargins(18, 20, 18, 20));
        grid.setRowSpacing(20);
        grid.resize(kListSize);
        grid.show();
        QCoreApplication::processEvents();
        const QStringList texts = recordTexts();
        grid.setItemInfoList(QList<QString>(texts.begin(), texts.end()));
        QCoreApplication::processEvents();
    }
};

struct ListViewFixture {
    QStringListModel model{recordTexts()};
    QListView view;
    ListViewFixture()
    {
        view.setViewMode(QListView::IconMode);
        view.setMovement(QListView::Static);
        view.setResizeMode(QListView::Adjust);
        view.setUniformItemSizes(true);
        view.setGridSize(QSize(88 + 4, 107 + 20));
        view.setModel(&model);
        view.resize(kListSize);
        view.show();
        QCoreApplication::processEvents();
    }
};

// Steps the bar down by kStepPx and wraps at the end; the setValue drives the list's layout.
void step(QScrollBar* bar, int& pos)
{
    pos += kStepPx;
    if (pos > bar->maximum())
        pos = 0;
    bar->setValue(pos);
}

void BM_IconStyleList_Scroll(benchmark::State& state)
{
    GridFixture f;
    QScrollBar* bar = f.grid.listScrollArea()->verticalScrollBar();
    // Owners connect the bar to the layout of the visible cells.
    QObject::connect(bar, &QScrollBar::valueChanged, &f.grid, [&f](int v) { f.grid.onVerticalScrollBarValueChanged(v); });
    int pos = 0;
    for (auto _ : state) {
        step(bar, pos);
        if (state.range(0))
            f.grid.repaint();
    }
    state.counters["pooled"] = f.grid.pooledItems().size();
}

void BM_QListView_Scroll(benchmark::State& state)
{
    ListViewFixture f;
    QScrollBar* bar = f.view.verticalScrollBar();
    int pos = 0;
    for (auto _ : state) {
        step(bar, pos);
        if (state.range(0))
            f.view.viewport()->repaint();
    }
}

} // namespace

BENCHMARK(BM_IconStyleList_Scroll)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QListView_Scroll)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::run(argc, argv, [] { return 0; });
}
