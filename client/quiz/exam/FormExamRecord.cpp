/*
 * Shows the lesson's exam records, or a tip when there are none, with both widgets stacked in the
 * same place so that one is visible at a time. The constructor builds them up front, and
 * updateExamRecords picks between them from the reply it is given. A close request raised in the
 * list leaves through the page's own signal, so the owner can connect to the page alone.
 */
#include "FormExamRecord.h"

#include "CEmptyExamInfoTip.h"
#include "CExamRecordListView.h"

#include <QVariant>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The selectors match object names and the isEnd property as text, so the row widgets must keep
// these exact spellings or they lose their widths and colours.
const char kStyle[] = R"(
FormExamRecord { background: transparent; }
QLabel { background: transparent; color: #FFFFFF; }
QWidget#horizontal_header { min-width: 540px; max-width: 540px; min-height: 40px; max-height: 40px; background: rgba(255, 255, 255, 0.04); }
QWidget#horizontal_header QLabel { font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QListWidget#record_list { min-width: 540px; max-width: 540px; min-height: 280px; max-height: 280px; background: transparent; border: none; outline: none; }
QListWidget#record_list::item { background: transparent; border-bottom: 1px solid rgba(255, 255, 255, 0.06); }
CExamRecordListItem QLabel#paper_name { min-width: 190px; max-width: 190px; font-size: 14px; color: #FFFFFF; }
CExamRecordListItem QLabel#paper_type, CExamRecordListItem QLabel#exam_progress, CExamRecordListItem QLabel#exam_duration { min-width: 75px; max-width: 75px; font-size: 13px; color: #FFFFFF; }
CExamRecordListItem QLabel#exam_progress[isEnd="false"] { color: #02BB00; }
CExamRecordListItem QLabel#exam_progress[isEnd="true"] { color: rgba(255, 255, 255, 0.6); }
QPushButton#view_button { min-width: 40px; max-width: 40px; min-height: 22px; max-height: 22px; border: none; background: transparent; color: #1D91FC; font-size: 13px; }
QScrollBar:vertical { width: 6px; background: transparent; }
QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.2); border-radius: 3px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
)";

} // namespace

FormExamRecord::FormExamRecord(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 0);
    layout->setSpacing(0);
    m_stack = new QStackedLayout;
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_emptyTip = new CEmptyExamInfoTip(this);
    m_emptyTip->setObjectName(QStringLiteral("empty_record_tip"));
    m_emptyTip->setTipText(tr("No exam records for this class"));
    m_emptyTip->setProperty("isTrans", true);
    m_listView = new CExamRecordListView(this);
    m_listView->setObjectName(QStringLiteral("exam_record_list_view"));
    m_stack->addWidget(m_emptyTip);
    m_stack->addWidget(m_listView);
    // The list is in front at the start, so the tip does not claim an empty class before a reply
    // has come.
    m_stack->setCurrentWidget(m_listView);
    layout->addLayout(m_stack);
    connect(m_listView, &CExamRecordListView::sigCloseClassroomExam, this, &FormExamRecord::sigCloseClassroomExam);
    setStyleSheet(QLatin1String(kStyle));
}

bool FormExamRecord::isEmptyTipShown() const
{
    return m_stack->currentWidget() == m_emptyTip;
}

void FormExamRecord::updateExamRecords(const ExamRecordInfo& info)
{
    // An empty reply leaves the list's rows untouched behind the tip. The next reply with records
    // goes to the list before it comes to the front again.
    if (info.records.isEmpty()) {
        m_stack->setCurrentWidget(m_emptyTip);
        return;
    }
    m_listView->updateRecordDetails(info.records);
    m_stack->setCurrentWidget(m_listView);
}
