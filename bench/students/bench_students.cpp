// Time per scroll step of the roster's search result list over 5,000 records, beside a QListView
// whose delegate paints the same rows (name and group, 50 px high), at the same size. "Paint"
// variants also repaint the view synchronously after each step; the list's counter "widgets" is
// the number of row widgets it made.
#include "CStudentSearchItem.h"
#include "CStudentSearchListWidget.h"
#include "CYqNetworkRequest.h"
#include "YqUserInfo.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <deque>
#include <memory>

namespace {

// At 50 px a row this is 250,000 px of content, of which a 600 px high view shows 12 rows at a
// time.
constexpr int kRecords = 5000;
constexpr int kStepPx = 50;
const QSize kListSize(300, 600);

// Built once and kept until the program ends, because the search list is given pointers to these
// records, not copies. The reference is not const for the same reason.
std::deque<YqUserInfo>& records()
{
    static std::deque<YqUserInfo> users = [] {
        std::deque<YqUserInfo> out;
        for (int i = 0; i < kRecords; ++i) {
            YqUserInfo user;
            user.userId = QStringLiteral("u%1").arg(i);
            user.name = QStringLiteral("Student %1").arg(i);
            // Six students to a group, counted from 0: student 13 is in group 2. The delegate
            // below shows row / 6 + 1, so the same row reads as group 3.
            user.groupSeq = i / 6;
            user.online = true;
            out.push_back(user);
        }
        return out;
    }();
    return users;
}

class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(kListSize.width(), 50); }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        painter->setPen(Qt::white);
        painter->drawEllipse(QRect(r.left() + 14, r.top() + 6, 36, 36));
        painter->drawText(QRect(r.left() + 60, r.top() + 4, 150, 24), Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
        painter->drawText(QRect(r.left() + 60, r.top() + 28, 150, 18), Qt::AlignLeft | Qt::AlignTop,
                          QStringLiteral("[group %1]").arg(index.row() / 6 + 1));
        // bottom() of a QRect is top + height - 1, so the line falls on the row's last pixel line
        // and not on the next row.
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
};

// Moves on by one step and returns to the top once past the end. With a maximum of 120 the
// positions are 50, 100, 0, 50. Without the wrap the bar would stay clamped at its maximum and
// later passes would scroll nothing. The caller keeps pos between calls.
void step(QScrollBar* bar, int& pos)
{
    pos += kStepPx;
    if (pos > bar->maximum())
        pos = 0;
    bar->setValue(pos);
}

void BM_SearchList_Scroll(benchmark::State& state)
{
    CStudentSearchListWidget list(nullptr, nullptr);
    list.resize(kListSize);
    list.show();
    QList<QPointer<YqUserInfo>> results;
    for (YqUserInfo& user : records())
        results.append(&user);
    list.setData(results, QStringLiteral("Student"));
    list.setSearchFinished(true);
    // Lets the pending layout and first paint finish before the timing starts, and before step()
    // reads the scroll bar's range.
    QCoreApplication::processEvents();
    QScrollBar* bar = list.scrollArea()->verticalScrollBar();
    int pos = 0;
    for (auto _ : state) {
        step(bar, pos);
        // With argument 0 only the scroll itself is timed; painting it asks for is left pending,
        // as no events are handled inside the loop.
        if (state.range(0))
            list.repaint();
    }
    state.counters["widgets"] = list.items().size();
}

void BM_QListView_Scroll(benchmark::State& state)
{
    QStringList names;
    for (const YqUserInfo& user : records())
        names.append(user.name);
    QStringListModel model(names);
    QListView view;
    // The view takes ownership of neither delegate nor model, so both are locals that last through
    // the whole loop.
    RowDelegate delegate;
    view.setItemDelegate(&delegate);
    // Lets the view take the first row's size for all, instead of asking the delegate 5,000 times.
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(kListSize);
    view.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    int pos = 0;
    for (auto _ : state) {
        step(bar, pos);
        // The rows are drawn on the viewport, so that is the widget to repaint, not the view
        // around it.
        if (state.range(0))
            view.viewport()->repaint();
    }
}

} // namespace

BENCHMARK(BM_SearchList_Scroll)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QListView_Scroll)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The rows ask the request client for head pictures, as in the program.
int main(int argc, char** argv)
{
    // Passed as a function, so the request client is created when run calls it and not before.
    return benchmain::run(argc, argv, [] { return std::make_unique<CYqNetworkRequest>(nullptr); });
}
