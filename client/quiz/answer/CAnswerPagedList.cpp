/*
 * Shows one page of student rows at a time, or a placeholder. The list class's constructor calls
 * buildHeader() and then build(), which creates the widgets the other methods use, so neither
 * paging nor filling may come before it. A pager step changes the page number and emits
 * sigGotoPage(); the rows stay until updateResultDetail() brings a page, replaces them and sets
 * the label and the buttons from its numbers.
 */
#include "CAnswerPagedList.h"

#include "AnswerStyle.h"
#include "CEmptyRecordTip.h"
#include "CRequestGuard.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Height of a list item; addItem() gives it to each one as its size hint.
constexpr int kRowHeight = 30;

// %1 the list page, %2 the placeholder, %3 the list.
const char* const kStyle = R"(
QWidget#horizontal_header { background: rgba(255, 255, 255, 0.05); }
QWidget#horizontal_header QLabel { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QWidget#%1, CEmptyRecordTip#%2 { background: transparent; }
QListWidget#%3 { background: transparent; border: none; outline: none; }
QListWidget#%3::item { border-bottom: 1px solid rgba(255, 255, 255, 0.08); }
QLabel#answer_page { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QPushButton#prev_page, QPushButton#next_page { background: transparent; border: none; color: rgba(255, 255, 255, 0.6); }
QPushButton#prev_page:disabled, QPushButton#next_page:disabled { color: rgba(255, 255, 255, 0.2); }
)";

} // namespace

CAnswerPagedList::CAnswerPagedList(QWidget* parent)
    : QWidget(parent)
{
}

// A title is as wide as its column plus the gap after it, so the next title starts where the next
// column does. With the detail list's measures the second one starts at 6+44+35 = 85 px, as in the
// rows. Titles beyond the widths get no fixed width.
QWidget* CAnswerPagedList::buildHeader(const QList<QWidget*>& titles, const CAnswerListItem::Geometry& geometry)
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("horizontal_header"));
    header->setFixedHeight(28);
    // Makes the plain widget paint the background that the style sheet gives it.
    header->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(geometry.rowMargins.left(), 7, 0, 4);
    layout->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        QWidget* title = titles.at(i);
        title->setParent(header);
        if (i < geometry.widths.size())
            title->setFixedWidth(geometry.widths.at(i) + geometry.gaps.value(i));
        layout->addWidget(title, i + 1 == titles.size() ? 1 : 0);
    }
    return header;
}

// Call it once, from the derived constructor: pageText() below takes its translation context from
// metaObject(), which names the list class only from then on.
void CAnswerPagedList::build(QWidget* header, const Names& names, Qt::ScrollBarPolicy verticalScrollBar)
{
    m_placeholder = new CEmptyRecordTip(this);
    m_placeholder->setObjectName(QLatin1String(names.placeholder));
    m_listPage = new QWidget(this);
    m_listPage->setObjectName(QLatin1String(names.listPage));

    m_list = new QListWidget(m_listPage);
    m_list->setObjectName(QLatin1String(names.list));
    m_list->setAutoScroll(false);
    m_list->setVerticalScrollBarPolicy(verticalScrollBar);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::NoContextMenu);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);

    m_pageLabel = new QLabel(pageText(1, 1), m_listPage);
    m_pageLabel->setObjectName(QStringLiteral("answer_page"));
    m_pageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pageLabel->setMinimumWidth(50);
    m_pageLabel->setMaximumWidth(100);
    m_pageLabel->setFixedHeight(14);
    m_pageLabel->hide();
    m_prev = answerstyle::iconButton(QChar(0xE615), 12, QSize(18, 16), "prev_page", m_listPage);
    m_next = answerstyle::iconButton(QChar(0xE61E), 12, QSize(18, 16), "next_page", m_listPage);
    // Both stay hidden and disabled until updateResultPage() reports more than one page.
    for (QPushButton* button : {m_prev, m_next}) {
        button->setEnabled(false);
        button->hide();
    }

    auto* pager = new QWidget(m_listPage);
    pager->setObjectName(QStringLiteral("goto_page"));
    auto* pagerLayout = new QHBoxLayout(pager);
    pagerLayout->setContentsMargins(0, 4, 0, 4);
    pagerLayout->setSpacing(2);
    pagerLayout->addStretch();
    pagerLayout->addWidget(m_pageLabel);
    pagerLayout->addSpacing(4);
    pagerLayout->addWidget(m_prev);
    pagerLayout->addWidget(m_next);

    auto* listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(m_list, 1);
    listLayout->addWidget(pager);

    // The pager lies inside m_listPage, so showing the placeholder hides it along with the rows.
    m_pages = new QStackedLayout;
    m_pages->addWidget(m_placeholder);
    m_pages->addWidget(m_listPage);
    m_pages->setCurrentWidget(m_placeholder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(m_pages, 1);

    // The argument order must match %1 to %3 in kStyle; for the detail list %3 becomes
    // answer_detail_view in both list rules. This replaces the whole sheet, so a derived class
    // adds its own rules after build().
    setStyleSheet(QString::fromLatin1(kStyle).arg(QLatin1String(names.listPage), QLatin1String(names.placeholder),
                                                  QLatin1String(names.list)));
    // One page asked for at a time: the page shown changes with the reply.
    new CRequestGuard({m_prev, m_next}, this);
    connect(m_prev, &QPushButton::clicked, this, &CAnswerPagedList::gotoPrevPage);
    connect(m_next, &QPushButton::clicked, this, &CAnswerPagedList::gotoNextPage);
}

// Page 2 of 5 gives "2/5Page" untranslated. The lower-numbered marker is filled first, so a
// translation has to keep both %1 and %2.
QString CAnswerPagedList::pageText(int current, int total) const
{
    return QCoreApplication::translate(metaObject()->className(), "%1/%2Page").arg(current).arg(total);
}

// False before the first reply, when both numbers are 0. On page 1 of 3 this is false and
// canGotoNextPage() true; on page 3 of 3 it is the reverse.
bool CAnswerPagedList::canGotoPrevPage() const
{
    return m_totalPages >= 2 && m_currentPage > 1;
}

bool CAnswerPagedList::canGotoNextPage() const
{
    return m_totalPages >= 2 && m_currentPage < m_totalPages;
}

bool CAnswerPagedList::showsPlaceholder() const
{
    return m_pages->currentWidget() == m_placeholder;
}

void CAnswerPagedList::updateResultPage(int current, int total)
{
    {
        const QSignalBlocker blocker(m_pageLabel);
        m_pageLabel->setText(pageText(current, total));
    }
    m_pageLabel->setVisible(total > 1);
    // Both numbers must be stored before the buttons are enabled below, since the canGoto...()
    // checks read them.
    m_currentPage = current;
    m_totalPages = total;
    m_prev->setVisible(total > 1);
    m_next->setVisible(total > 1);
    m_prev->setEnabled(canGotoPrevPage());
    m_next->setEnabled(canGotoNextPage());
}

// Replaces the shown page completely, also when the new one is empty: the old rows go and the page
// numbers are taken over either way.
void CAnswerPagedList::updateResultDetail(const QuestionResultPage& page)
{
    const QList<StudentAnswerDetail>& details = page.questionStuResults;
    // A page without rows shows the placeholder even if totalPage is, say, 3; rows with a total
    // below 1 do so too.
    if (details.isEmpty() || page.totalPage < 1)
        m_pages->setCurrentWidget(m_placeholder);
    else
        m_pages->setCurrentWidget(m_listPage);
    clearAnswerDetails();
    updateResultPage(page.currPageNum, page.totalPage);
    for (const StudentAnswerDetail& detail : details)
        addItem(detail);
    m_list->update();
}

void CAnswerPagedList::addItem(const StudentAnswerDetail& detail)
{
    // Passing the list as parent appends the item, so rows keep the order of the calls, and the
    // list owns it.
    auto* item = new QListWidgetItem(m_list);
    QWidget* row = createRow(detail, m_list);
    item->setSizeHint(QSize(m_list->viewport()->width(), kRowHeight));
    row->setMinimumHeight(22);
    // The view takes ownership of the row widget here and disposes of it with the item.
    m_list->setItemWidget(item, row);
}

// The view deletes the rows' widgets later; they are hidden at once.
void CAnswerPagedList::clearAnswerDetails()
{
    // The hiding has to come before clear(), because afterwards there are no items left through
    // which to reach the row widgets.
    for (int i = 0; i < m_list->count(); ++i) {
        if (QWidget* row = m_list->itemWidget(m_list->item(i)))
            row->hide();
    }
    m_list->clear();
}

// Moves m_currentPage ahead of the reply, so curPageIndex() already gives the requested page while
// the label and the rows still show the old one. On page 1 nothing is subtracted and 1 is emitted
// again.
void CAnswerPagedList::gotoPrevPage()
{
    if (m_totalPages > 1 && m_currentPage > 1)
        --m_currentPage;
    emit sigGotoPage(m_currentPage);
}

// From page 2 of 3 this stores and emits 3; a further call stays at 3 and emits it once more.
void CAnswerPagedList::gotoNextPage()
{
    if (m_totalPages > 1 && m_currentPage < m_totalPages)
        ++m_currentPage;
    emit sigGotoPage(m_currentPage);
}

// A QWidget subclass with its own meta-object does not paint style sheet backgrounds and borders
// by itself; drawing PE_Widget does it for the rules that name the list class.
void CAnswerPagedList::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
