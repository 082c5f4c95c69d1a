/*
 * Lays records out in rows and columns inside a scroll area and shows them through a pool of item
 * widgets that is smaller than the record list when only part of it is in view. The setters for
 * columns, margins, spacing and size only store their values. Changes to the records and resizes
 * go through updateContentHeight, which sizes the content, places the slider and then rebinds the
 * pool for that position. itemRect is the one source of cell positions, and visibleIndexRange must
 * stay in step with its row arithmetic.
 */
#pragma once
// Vertically scrolling grid of equally sized cells, one per record. Item widgets are created only
// for cells in the visible band, kept in a pool and rebound in display order as the view scrolls.
// Item: a QWidget constructible from a parent with updateItemInfo(Info). GUI thread only.
#include <QEvent>
#include <QHBoxLayout>
#include <QList>
#include <QMargins>
#include <QPainter>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <functional>

template <class Item, class Info>
class CIconStyleListWidget : public QWidget
{
public:
    explicit CIconStyleListWidget(QWidget* parent)
        : QWidget(parent)
    {
        // The layout makes the scroll area fill this widget without a border, so the area's Resize
        // events follow this widget's own size.
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);

        scrollArea = new QScrollArea(this);
        scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
        scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        scrollArea->viewport()->setAutoFillBackground(false);
        // The content takes the viewport's width, while its height is fixed in updateContentHeight
        // and so decides how far the view can scroll.
        scrollArea->setWidgetResizable(true);
        scrollArea->setFocus(Qt::OtherFocusReason);
        scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border:none; background:transparent;}"));
        // Both the area and its bar are filtered, because either one can change the space left for
        // the cells.
        scrollArea->installEventFilter(this);
        scrollArea->verticalScrollBar()->installEventFilter(this);

        contentWidget = new QWidget(this);
        contentWidget->setStyleSheet(QStringLiteral("QWidget{border:none; background:transparent;}"));
        // setWidget makes the scroll area the owner of the content widget, and the pooled items
        // are later created as the content's children.
        scrollArea->setWidget(contentWidget);
        layout->addWidget(scrollArea);
    }

    void setColumnCount(int count) { columnCount = count; }
    void setItemSize(const QSize& size)
    {
        itemSize = size;
        // One step of the bar moves by an item height, without the row spacing. Nothing is laid
        // out again here.
        if (QScrollBar* bar = verticalBar())
            bar->setSingleStep(itemSize.height());
    }
    void setMargins(const QMargins& value) { margins = value; }
    void setRowSpacing(int spacing) { rowSpacing = spacing; }

    // Replaces the records and returns the view to the top.
    virtual void setItemInfoList(const QList<Info>& infos)
    {
        itemInfos = infos;
        updateContentHeight(0);
    }

    // Appends a record and keeps the current scroll position.
    virtual void appendItemInfo(const Info& info)
    {
        itemInfos.append(info);
        updateContentHeight(currentScrollPos());
    }

    virtual void updateContentHeight(int scrollPos)
    {
        // Rows are rounded up: 7 records in 3 columns give (7 + 2) / 3 = 3 rows. With items 50
        // high, spacing 10 and no margins the height is 2 * 10 + 3 * 50 = 170. An empty list gives
        // 0 rows and leaves only the margins.
        if (contentWidget) {
            const int n = itemInfos.size();
            const int cols = effectiveColumns();
            const int rows = (n + cols - 1) / cols;
            const int height = (rows >= 2 ? (rows - 1) * rowSpacing : 0) + rows * itemSize.height() + margins.top() + margins.bottom();
            contentWidget->setFixedHeight(height);
        }
        // The content height is set before this point because the bar's maximum depends on it. A
        // position beyond the new end is cut to that maximum, as happens when the list gets
        // shorter. The pool is then rebound directly, since the records may have changed even
        // where the position has not.
        if (QScrollBar* bar = verticalBar()) {
            const int p = std::min(scrollPos, bar->maximum());
            bar->setSliderPosition(p);
            onVerticalScrollBarValueChanged(p);
        } else {
            onVerticalScrollBarValueChanged(0);
        }
    }

    // Called once for every item widget when it is created, before it is first shown.
    virtual void connectSignals(Item* item) { Q_UNUSED(item) }

    // Binds the pool to the cells visible at a scroll position.
    virtual void onVerticalScrollBarValueChanged(int value)
    {
        // The view is expressed in content coordinates, with the scroll value as its top, so it
        // can be compared with itemRect directly.
        const QRect view = scrollArea ? QRect(0, value, scrollArea->width(), scrollArea->height()) : QRect();
        int used = 0;
        const int n = itemInfos.size();
        int first = 0;
        int last = n;
        visibleIndexRange(view, first, last);
        for (int i = first; i < last; ++i) {
            const QRect r = itemRect(i);
            if (!r.intersects(view))
                continue;
            // The pool grows only when more cells are visible than ever before: with 6 widgets and
            // 7 visible cells, one is created. Its signals are connected once, here, and survive
            // every later rebinding.
            if (used == itemWidgets.size()) {
                Item* item = new Item(contentWidget);
                connectSignals(item);
                itemWidgets.append(item);
            }
            // Widgets are handed out in display order, so the same widget can show another record
            // after the next call. A handler connected to an item must ask it for its current
            // record and not remember an index.
            Item* item = itemWidgets.at(used);
            item->setGeometry(r);
            item->show();
            item->updateItemInfo(itemInfos.at(i));
            ++used;
        }
        // Spare widgets are hidden and not deleted, so they can be used again with their
        // connections intact.
        for (int i = used; i < itemWidgets.size(); ++i)
            itemWidgets.at(i)->hide();
    }

    // Cell of a record index in content widget coordinates.
    QRect itemRect(int index) const
    {
        // A negative index gives an empty rectangle at the first cell's corner. An index past the
        // end is not checked and gets the cell it would have.
        if (index < 0 || !contentWidget)
            return QRect(margins.left(), margins.top(), 0, 0);
        const int cols = effectiveColumns();
        const int row = index / cols;
        const int col = index % cols;
        const int free = contentWidget->width() - margins.left() - margins.right() - cols * itemSize.width();
        int gap = 0;
        int extra = 0;
        // Free width is shared among the gaps between columns, and the remainder goes one pixel
        // each to the leftmost gaps. With width 321, no margins and three items of 100, free is
        // 21, gap 10 and extra 1, so x is 0, 111 and 221 and the last item ends flush right.
        // Testing for two columns also prevents a division by zero.
        if (free > 0 && columnCount >= 2) {
            gap = free / (columnCount - 1);
            extra = free % (columnCount - 1);
        }
        const int x = margins.left() + col * (itemSize.width() + gap) + std::min(col, extra);
        const int y = margins.top() + row * (itemSize.height() + rowSpacing);
        return QRect(x, y, itemSize.width(), itemSize.height());
    }

    // Includes the hidden spare widgets, so its size is not the number of visible cells.
    const QList<Item*>& pooledItems() const { return itemWidgets; }
    const QList<Info>& records() const { return itemInfos; }
    QScrollArea* listScrollArea() const { return scrollArea; }
    QWidget* listContentWidget() const { return contentWidget; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // For the area only Resize matters. For the bar Show and Hide count as well, since a bar
        // that appears or disappears changes the content width and with it the column gaps.
        const bool relayout = watched == scrollArea
            ? type == QEvent::Resize
            : (scrollArea && verticalBar() && (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide));
        if (relayout)
            updateContentHeight(currentScrollPos());
        // QObject's filter returns false, so the watched widget still receives the event.
        return QObject::eventFilter(watched, event);
    }

    // A plain QWidget subclass does not draw its style sheet background by itself; drawing
    // PE_Widget does it. The painter is ended before the base handler runs, so that two painters
    // are never active on the widget.
    void paintEvent(QPaintEvent* event) override
    {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        painter.end();
        QWidget::paintEvent(event);
    }

    QScrollBar* verticalBar() const { return scrollArea ? scrollArea->verticalScrollBar() : nullptr; }
    // Reads the slider position and not the value, because the two can differ while the user drags
    // the slider.
    int currentScrollPos() const
    {
        const QScrollBar* bar = verticalBar();
        return bar ? bar->sliderPosition() : 0;
    }
    // Keeps a zero or negative column count out of the divisions in the layout code.
    int effectiveColumns() const { return columnCount < 1 ? 1 : columnCount; }

    int columnCount = 1;
    QSize itemSize;
    QMargins margins;
    int rowSpacing = 0;
    // Owned by contentWidget as their parent; the list itself deletes nothing.
    QList<Item*> itemWidgets;
    QList<Info> itemInfos;
    QScrollArea* scrollArea = nullptr;
    QWidget* contentWidget = nullptr;

private:
    // The records whose rows can meet the view: rows are equally spaced, so the band is found
    // by arithmetic instead of walking every record; each candidate is still tested exactly.
    void visibleIndexRange(const QRect& view, int& first, int& last) const
    {
        const int n = itemInfos.size();
        const int step = itemSize.height() + rowSpacing;
        first = 0;
        last = n;
        // Without a usable row height or view the range stays at all records, and the exact test
        // in the caller decides.
        if (n == 0 || itemSize.height() <= 0 || step <= 0 || view.isEmpty())
            return;
        // The band may be a row too wide at either end, but never too narrow. With item height 50,
        // spacing 10, no margins, 3 columns and a view from 200 to 319, firstRow is 150 / 60 = 2
        // and lastRow is 319 / 60 + 1 = 6. That gives records 6 to 20, of which rows 3 to 5 pass
        // the exact test.
        const int cols = effectiveColumns();
        const int firstRow = std::max(0, (view.top() - margins.top() - itemSize.height()) / step);
        const int lastRow = std::max(0, (view.bottom() - margins.top()) / step + 1);
        first = std::min(n, firstRow * cols);
        // Computed in 64 bits so that a large row number times the columns cannot overflow before
        // it is cut to n.
        last = static_cast<int>(std::min<qint64>(n, (static_cast<qint64>(lastRow) + 1) * cols));
    }
};

// For lists used directly: a stored callback stands in for connectSignals, a one-column list
// follows the width of its content, and records can be replaced at a kept scroll position.
template <class Item, class Info>
class CIconStyleListWidgetEx : public CIconStyleListWidget<Item, Info>
{
    using Base = CIconStyleListWidget<Item, Info>;

public:
    explicit CIconStyleListWidgetEx(QWidget* parent)
        : Base(parent)
    {
        // Lets eventFilter see width changes of the content. The Base:: prefix is needed because
        // unqualified names are not looked up in a base class that depends on template parameters.
        Base::contentWidget->installEventFilter(this);
    }

    // Set this before the first records are shown: it runs only when an item widget is created, so
    // widgets already in the pool are not connected by a later function.
    void setConnectSignalsFunc(std::function<void(Item*)> func) { connectSignalsFunc = std::move(func); }

    // A position past the new end is cut to the bar's maximum by updateContentHeight.
    virtual void resetItemInfoList(const QList<Info>& infos, int scrollPos)
    {
        Base::itemInfos = infos;
        Base::updateContentHeight(scrollPos);
    }

    void connectSignals(Item* item) override
    {
        if (connectSignalsFunc)
            connectSignalsFunc(item);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The item width must be updated before the base filter runs, because that one lays the
        // cells out again for this same Resize event. With several columns the item width stays as
        // set, and itemRect spreads the free width instead.
        if (watched == Base::contentWidget && event->type() == QEvent::Resize && Base::columnCount <= 1) {
            const int width = Base::contentWidget->width();
            if (width != Base::itemSize.width()) {
                Base::itemSize.setWidth(width);
                if (QScrollBar* bar = Base::verticalBar())
                    bar->setSingleStep(Base::itemSize.height());
            }
        }
        return Base::eventFilter(watched, event);
    }

private:
    std::function<void(Item*)> connectSignalsFunc;
};
