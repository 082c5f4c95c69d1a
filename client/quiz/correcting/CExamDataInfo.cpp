/*
 * Lists one page of answers to correct and asks for the neighbouring pages. A click on a page
 * button ends in requestPage(), which puts the page number at the end of m_requested and sends the
 * request; updateExamCorrectingDetails() takes the oldest number as the page of the arriving data
 * and rebuilds the rows and the page bar. This pairing needs replies in the order of the requests.
 * A request that gets no reply has to be reported through pageRequestUnanswered(), or the
 * following pages would carry the wrong number.
 */
#include "CExamDataInfo.h"

#include "CExamDataListItem.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

CExamDataInfo::CExamDataInfo(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(390);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("data_header"));
    header->setFixedHeight(28);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(25, 7, 10, 4);
    headerRow->setSpacing(0);
    const auto title = [header](const QString& text) {
        auto* label = new QLabel(text, header);
        label->setObjectName(QStringLiteral("header_label"));
        return label;
    };
    headerRow->addWidget(title(tr("Name")));
    headerRow->addSpacing(40);
    headerRow->addWidget(title(tr("Time")));
    headerRow->addSpacing(30);
    headerRow->addWidget(title(tr("Correcting")));
    headerRow->addSpacing(30);
    headerRow->addStretch();
    headerRow->addWidget(title(tr("Operation")));
    layout->addWidget(header);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("exam_data_view"));
    m_list->setFixedHeight(210);
    m_list->setAutoScroll(false);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::NoContextMenu);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_list);

    auto* pageBar = new QWidget(this);
    pageBar->setObjectName(QStringLiteral("goto_page"));
    auto* pageRow = new QHBoxLayout(pageBar);
    pageRow->setContentsMargins(0, 4, 0, 4);
    pageRow->setSpacing(2);
    m_pageLabel = new QLabel(tr("1/1Page"), pageBar);
    m_pageLabel->setObjectName(QStringLiteral("exam_page"));
    m_pageLabel->hide();
    m_prev = new QPushButton(QString(QChar(0xE615)), pageBar);
    m_prev->setObjectName(QStringLiteral("prev_page"));
    m_next = new QPushButton(QString(QChar(0xE61E)), pageBar);
    m_next->setObjectName(QStringLiteral("next_page"));
    for (QPushButton* button : {m_prev, m_next}) {
        IconGlyph::apply(button, 12);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // Off and hidden until updateDetailsPage() learns that there is more than one page.
        button->setEnabled(false);
        button->hide();
    }
    pageRow->addStretch();
    pageRow->addWidget(m_pageLabel);
    pageRow->addSpacing(4);
    pageRow->addWidget(m_prev);
    pageRow->addWidget(m_next);
    layout->addWidget(pageBar);
    new CRequestGuard({m_prev, m_next}, this);
    // One guard serves all rows. It belongs to this widget and not to a row, because the rows are
    // replaced with every page.
    m_rowGuard = new CRequestGuard(this);
    connect(m_prev, &QPushButton::clicked, this, &CExamDataInfo::gotoPrevPage);
    connect(m_next, &QPushButton::clicked, this, &CExamDataInfo::gotoNextPage);
}

CExamDataInfo::~CExamDataInfo()
{
    // Runs while m_list still exists; the child widgets are deleted only afterwards, by the base
    // class.
    clearCorrectingDetails();
}

void CExamDataInfo::updateExamCorrectingDetails(const ExamCorrectInfo& info)
{
    clearCorrectingDetails();
    // Data without an outstanding request counts as a refresh of the current page. On page 2 of 5,
    // a click on next queues 3; the reply takes the 3 and the bar reads 3/5.
    updateDetailsPage(m_requested.isEmpty() ? m_current : m_requested.takeFirst(), info.total);
    for (const ExamCorrectingData& data : info.pageData)
        addItem(data);
    m_list->update();
}

void CExamDataInfo::updateDetailsPage(int current, int total)
{
    const bool blocked = m_pageLabel->blockSignals(true);
    m_pageLabel->setText(tr("%1/%2Page").arg(current).arg(total));
    m_pageLabel->blockSignals(blocked);
    // The bar disappears for a single page and for a total of 0.
    const bool paged = total > 1;
    m_pageLabel->setVisible(paged);
    m_prev->setVisible(paged);
    m_next->setVisible(paged);
    // The page moves on here, when its data has arrived, and not when it is requested;
    // gotoPrevPage() and gotoNextPage() step from this value.
    m_current = current;
    m_total = total;
    m_prev->setEnabled(canGotoPrevPage());
    m_next->setEnabled(canGotoNextPage());
}

void CExamDataInfo::addItem(const ExamCorrectingData& data)
{
    // Constructing the item with the list as parent already appends it, so the rows keep the order
    // of the page data.
    auto* item = new QListWidgetItem(m_list);
    item->setSizeHint(QSize(370, 25));
    auto* row = new CExamDataListItem(data, m_list);
    row->setRequestGuard(m_rowGuard);
    // The list takes ownership of the row widget.
    m_list->setItemWidget(item, row);
}

void CExamDataInfo::clearCorrectingDetails()
{
    while (m_list->count() > 0) {
        QListWidgetItem* item = m_list->item(m_list->count() - 1);
        // Gone from sight now, deleted later.
        if (QWidget* row = m_list->itemWidget(item))
            row->hide();
        m_list->removeItemWidget(item);
        // takeItem() hands the item back to the caller, so it must be deleted here. Working from
        // the end keeps the index valid while the list shrinks.
        delete m_list->takeItem(m_list->count() - 1);
    }
}

void CExamDataInfo::gotoPrevPage()
{
    // From page 3 of 5 this asks for 2. On the first page, or without several pages, it asks for
    // the current page again, which amounts to a reload.
    requestPage(m_total > 1 && m_current > 1 ? m_current - 1 : m_current);
}

void CExamDataInfo::gotoNextPage()
{
    // The mirror case: page 5 of 5 asks for 5 again.
    requestPage(m_total > 1 && m_current < m_total ? m_current + 1 : m_current);
}

void CExamDataInfo::requestPage(int page)
{
    CYqYavCore* core = CYqYavCore::instance();
    const QString& questionId = core->correctingState.questionId;
    const QString& userId = core->loginInfo.selfInfo.userId;
    if (questionId.isEmpty() || userId.isEmpty())
        return; // nothing would be sent, so no reply would come
    // Queued before sending and only for a request that really goes out, so that each entry stands
    // for one expected reply.
    m_requested.append(page);
    CSocketControl::instance()->getBlankAnswerCorrectInfo(questionId, userId, kPageSize, page);
}

void CExamDataInfo::pageRequestUnanswered()
{
    // Drops the oldest entry, the one the next reply would have been matched with; with nothing
    // outstanding the call has no effect.
    if (!m_requested.isEmpty())
        m_requested.removeFirst();
}

void CExamDataInfo::paintEvent(QPaintEvent*)
{
    // Overriding paintEvent() this way lets the style draw the background and border from a style
    // sheet, which a QWidget subclass does not do by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
