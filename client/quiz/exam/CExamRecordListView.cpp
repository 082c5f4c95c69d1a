/*
 * Puts a header above a list widget and fills the list with one row widget per record.
 * updateRecordDetails replaces the whole content, while addItems and addItem append to what is
 * there. A row's close signal is passed on as the view's own. clearRecordDetail undoes the work of
 * addItem and also runs from the destructor.
 */
#include "CExamRecordListView.h"

#include "CExamRecordListItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

CExamRecordListView::CExamRecordListView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("horizontal_header"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(60, 0, 16, 0);
    headerLayout->setSpacing(30);
    const auto title = [header](const QString& text, const char* name) {
        auto* label = new QLabel(text, header);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    headerLayout->addWidget(title(tr("Paper Name"), "paper_name"));
    headerLayout->addSpacing(60);
    headerLayout->addWidget(title(tr("Paper Type"), "paper_type"));
    headerLayout->addWidget(title(tr("Exam Progress"), "exam_progress"));
    headerLayout->addWidget(title(tr("Exam Duration"), "exam_duration"));
    headerLayout->addStretch();
    QLabel* operate = title(tr("Operation"), "operate_label");
    operate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headerLayout->addWidget(operate);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("record_list"));
    m_list->setAutoScroll(false);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(header);
    layout->addWidget(m_list);
    layout->addStretch();
}

CExamRecordListView::~CExamRecordListView()
{
    // Child widgets are destroyed only after this body, so the list still exists and can be
    // emptied.
    clearRecordDetail();
}

void CExamRecordListView::updateRecordDetails(const QList<ExamRecord>& records)
{
    // Clearing first keeps a repeated update from showing the same exams twice. With no records
    // the list simply stays empty.
    clearRecordDetail();
    addItems(records);
    m_list->update();
}

void CExamRecordListView::addItems(const QList<ExamRecord>& records)
{
    for (const ExamRecord& record : records)
        addItem(record);
}

void CExamRecordListView::addItem(const ExamRecord& record)
{
    // Giving the list to the constructor appends the item at once. setItemWidget needs that, as it
    // works only for an item already in the list.
    auto* item = new QListWidgetItem(m_list);
    // The list takes the line's height from this hint and not from the row widget, so 39 has to
    // match the row's fixed height.
    item->setSizeHint(QSize(520, 39));
    auto* row = new CExamRecordListItem(record, m_list);
    m_list->setItemWidget(item, row);
    connect(row, &CExamRecordListItem::sigCloseClassroomExam, this, &CExamRecordListView::sigCloseClassroomExam, Qt::UniqueConnection);
}

void CExamRecordListView::clearRecordDetail()
{
    while (m_list->count() > 0) {
        QListWidgetItem* item = m_list->item(m_list->count() - 1);
        if (QWidget* row = m_list->itemWidget(item)) {
            // Cuts the row's connections to this view, so a row waiting for deletion can no longer
            // pass on its close signal.
            row->disconnect(this);
            // Gone from sight now, deleted later.
            row->hide();
            // Qt deletes the row through deleteLater here, which lets a click handler still
            // running in it finish first.
            m_list->removeItemWidget(item);
        }
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete m_list->takeItem(m_list->count() - 1);
    }
}
