/*
 * Shows search results as fixed-height rows drawn by a small pool of reused item widgets. setData
 * stores the records, sizes the scrolled content to the full result and binds the rows at the top;
 * scrolling runs the same binding code for the new offset. Items are made when the pool runs
 * short, and surplus ones are hidden with their last record still bound, so lookups by user have
 * to allow for that. Refresh calls are passed on to the pooled items, while clicks in the items go
 * out through the connections made in addItem.
 */
#include "CStudentSearchListWidget.h"

#include "CRequestGuard.h"
#include "CStudentListWidget.h"
#include "CStudentSearchItem.h"
#include "SeatServices.h"
#include "StudentsHooks.h"
#include "StudentsUi.h"
#include "WidgetResources.h"

#include <QCursor>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVector>

CStudentSearchListWidget::CStudentSearchListWidget(CStudentListWidget* list, QWidget* parent)
    : QWidget(parent)
    , m_list(list)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("labelLine"));
    line->setFixedHeight(1);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // The content's width follows the viewport, while its height is fixed by setData and so sets
    // the scroll range.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->verticalScrollBar()->setSingleStep(kItemHeight);
    m_content = new QWidget;
    m_scrollArea->setWidget(m_content);

    m_notFound = new QWidget;
    initWidgetResources();
    auto* image = new QLabel(m_notFound);
    image->setObjectName(QStringLiteral("notFoundImage"));
    image->setFixedSize(132, 101);
    image->setScaledContents(true);
    image->setPixmap(QPixmap(QStringLiteral(":res/images/message/nodata.png")));
    auto* text = new QLabel(tr("Not Found"), m_notFound);
    text->setObjectName(QStringLiteral("notFoundText"));
    text->setFixedHeight(17);
    text->setAlignment(Qt::AlignCenter);
    auto* page = new QVBoxLayout(m_notFound);
    page->addStretch();
    page->addWidget(image, 0, Qt::AlignHCenter);
    page->addWidget(text);
    page->addStretch();

    m_stack = new QStackedWidget(this);
    // The order matters: setData selects these pages by index, 0 for the rows and 1 for "Not
    // Found".
    m_stack->addWidget(m_scrollArea);
    m_stack->addWidget(m_notFound);
    m_stack->setCurrentIndex(0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(line);
    column->addWidget(m_stack);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &CStudentSearchListWidget::onVScrollBarValueChanged);
    initStyle();
}

// Replaces the whole style sheet, so it can run again after a theme change. The sheet also
// cascades to the rows, as they are descendants of this widget.
void CStudentSearchListWidget::initStyle()
{
    const AppTheme& theme = StudentsUi::theme();
    setStyleSheet(QStringLiteral("QWidget{background:transparent;}"
                                 "QLabel#labelLine{background:%1;}"
                                 "QLabel#notFoundText{color:rgba(255,255,255,0.5);font-size:12px;font-weight:500;line-height:17px;}"
                                 "QScrollBar:vertical{width:5px;background:transparent;margin:0px;}"
                                 "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
                                 "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
                                 "QScrollBar::handle:vertical,QScrollBar::handle:vertical:hover{border-radius:2px;min-height:50px;"
                                 "background:%2;}")
                      .arg(theme.textColor4, theme.textColor3));
}

void CStudentSearchListWidget::setData(const QList<QPointer<YqUserInfo>>& results, const QString& searchText)
{
    // Lists that share their data are equal, so only the copy is skipped; the rows are still bound
    // again below.
    if (!results.isSharedWith(m_results))
        m_results = results;
    // The height covers every record, null ones included: 12 records give 600 pixels, however few
    // items exist.
    m_content->setFixedHeight(m_results.size() * kItemHeight);
    onVScrollBarValueChanged(0);
    // An empty result for an empty text stays on page 0, which then shows no rows.
    m_stack->setCurrentIndex(results.isEmpty() && !searchText.isEmpty() ? 1 : 0);
}

void CStudentSearchListWidget::onVScrollBarValueChanged(int value)
{
    const int width = m_scrollArea->viewport()->width();
    const QRect visible(0, value, width, m_scrollArea->viewport()->height());
    // The rows in view: an item that already shows a row's record keeps it (a scroll step then
    // re-binds one item, not all), the others take the free items.
    QList<int> rows;
    // Starts at the first row touching the offset and stops at the first one below the view. With
    // offset 120 and a viewport 200 high, that is rows 2 to 6, the outer two partly visible. A
    // null record is passed over but keeps its space.
    for (int k = qMax(0, value / kItemHeight); k < m_results.size(); ++k) {
        const QRect row(0, k * kItemHeight, width, kItemHeight);
        if (!row.intersects(visible))
            break;
        if (m_results.at(k))
            rows.append(k);
    }
    // Runs parallel to rows: owner[r] is the item already showing the record of rows[r], or null.
    QVector<CStudentSearchItem*> owner(rows.size(), nullptr);
    QList<CStudentSearchItem*> free;
    for (CStudentSearchItem* item : m_items) {
        int at = -1;
        // A hidden item always counts as free, even if its old record is in view. Each row accepts
        // one owner, so a record listed twice gets two items.
        for (int r = 0; r < rows.size() && !item->isHidden(); ++r) {
            if (!owner[r] && item->user() == m_results.at(rows.at(r))) {
                at = r;
                break;
            }
        }
        if (at >= 0)
            owner[at] = item;
        else
            free.append(item);
    }
    for (int r = 0; r < rows.size(); ++r) {
        const int k = rows.at(r);
        CStudentSearchItem* item = owner[r];
        if (!item)
            item = free.isEmpty() ? addItem() : free.takeFirst();
        item->setGeometry(0, k * kItemHeight, width, kItemHeight);
        item->show();
        // An item from the free list may carry another row's record, so it is always bound anew; a
        // kept one only if its record no longer matches.
        if (item != owner[r] || item->user() != m_results.at(k))
            item->setUserInfo(m_results.at(k));
    }
    for (CStudentSearchItem* item : free)
        item->hide();
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // Differs only when the caller is not the bar itself, as in setData. If the bar is still at
    // 300 when 0 is passed, setValue makes it emit valueChanged, which moves the content and
    // enters this slot again with 0; the values then agree and the recursion ends.
    if (bar->value() != value) {
        const QSignalBlocker blocker(m_scrollArea);
        bar->setValue(value);
    }
}

CStudentSearchItem* CStudentSearchListWidget::addItem()
{
    auto* item = new CStudentSearchItem(m_content);
    m_items.append(item);
    // Set directly, because the signal connected next only reports later changes.
    item->onSearchFinished(m_searchFinished);
    connect(this, &CStudentSearchListWidget::sigSearchFinished, item, &CStudentSearchItem::onSearchFinished, Qt::QueuedConnection);
    connect(item, &CStudentSearchItem::sigRedPacket, this,
            [this](const QPoint& point, const QString& userId, const QString& name) {
                const SeatServices& services = SeatServices::instance();
                if (services.showSpecificRedPackets)
                    services.showSpecificRedPackets(this, userId, name, point, QRect(mapToGlobal(QPoint(0, 0)), size()));
            });
    // Without a roster, clicks on a name and chat actions go nowhere; the other connections still
    // work.
    if (m_list) {
        connect(item, &CStudentSearchItem::sigClicked, m_list.data(), &CStudentListWidget::onSearchItemClicked);
        connect(item, &CStudentSearchItem::sigOnChat, m_list.data(), &CStudentListWidget::sigOnChat);
    }
    // Praise goes to the classroom window, when there is one, after the click has been handled.
    CRequestGuard::connectQueued(item, &CStudentSearchItem::sigUserPraise, this,
                                 [](const QString& userId, int count, const QString& moveType, const QPoint& point) {
                                     // The hook takes the point before the move type, the reverse
                                     // of the signal's order.
                                     StudentsHooks::userPraise(userId, count, moveType, point);
                                 });
    return item;
}

void CStudentSearchListWidget::setSearchFinished(bool finished)
{
    // Stored before the signal goes out: existing items switch later through their queued
    // connection, and an item made in the meantime already starts in the new mode.
    m_searchFinished = finished;
    emit sigSearchFinished(finished);
}

void CStudentSearchListWidget::updateUserInfo(const QString& userId)
{
    for (CStudentSearchItem* item : m_items) {
        // An empty id matches nothing. Hidden items are refreshed too, and several items can
        // match, since a hidden one may still hold the same user.
        if (!item->userId().isEmpty() && item->userId() == userId) {
            item->updateFunctionStatus();
            item->updatePraiseCount();
        }
    }
}

bool CStudentSearchListWidget::isExistItemUnderMouse() const
{
    const QPoint cursor = QCursor::pos();
    for (const CStudentSearchItem* item : m_items) {
        // Rows hidden after the result shrank are not under the pointer.
        if (item->isVisible() && QRect(item->mapToGlobal(QPoint(0, 0)), item->size()).contains(cursor))
            return true;
    }
    return false;
}

void CStudentSearchListWidget::lessonStateChange()
{
    for (CStudentSearchItem* item : m_items)
        item->updateButtonStatus();
}

void CStudentSearchListWidget::updateAllBtOnChat()
{
    for (CStudentSearchItem* item : m_items)
        item->updateBtOnChat();
}

CStudentSearchItem* CStudentSearchListWidget::getStudentSearchItemByUserId(const QString& userId) const
{
    CStudentSearchItem* found = nullptr;
    for (CStudentSearchItem* item : m_items) {
        // Hidden items are skipped because they keep the record they last showed. If several shown
        // rows match, the item created last wins, whatever its position on screen.
        if (!item->isHidden() && !item->userId().isEmpty() && item->userId() == userId)
            found = item;
    }
    return found;
}

void CStudentSearchListWidget::appThemeColorChanged()
{
    // The line and scroll bar take their colours from this sheet; the items are then told one by
    // one, hidden ones included, as they return to use without being rebuilt.
    initStyle();
    for (CStudentSearchItem* item : m_items)
        item->appThemeColorChanged();
}
