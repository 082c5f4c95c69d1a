/*
 * Turns one exam record into a row of labels and a view button. The texts are worked out once in
 * the constructor, so a changed record needs a new row. A click on the button runs onView, which
 * either refuses the record with a toast or sends out its id, sets the shared reopen flag and then
 * emits the row's own signal and the socket control's.
 */
#include "CExamRecordListItem.h"

#include "CElidedLabel.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "ExamStyle.h"
#include "Uifeatures.h"
#include "WidgetFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The plain format is set before the text, so markup in a name shows as typed.
QLabel* plainLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CExamRecordListItem::CExamRecordListItem(const ExamRecord& record, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(39);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(5);
    m_name = new CElidedLabel(this);
    m_name->setObjectName(QStringLiteral("paper_name"));
    m_name->setTextFont(QFont(QStringLiteral(YQ_UI_FONT_FAMILY), 14));
    m_name->setFixedWidth(190);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setText(record.examTitle);
    // Every status other than ON, in whatever letter case, counts as ended, an empty one included.
    const bool running = record.status.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    m_type = plainLabel(record.examTypeName, "paper_type", this);
    m_progress = plainLabel(running ? tr("ExamOn") : tr("ExamEnd"), "exam_progress", this);
    m_progress->setProperty("isEnd", !running);
    // A negative duration from the room reads as none.
    m_duration = plainLabel(tr("%1min").arg(qMax(0, record.durationTime) / 60), "exam_duration", this);
    m_view = new QPushButton(tr("View"), this);
    m_view->setObjectName(QStringLiteral("view_button"));
    m_view->setFlat(true);
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_name, 0, Qt::AlignLeft);
    layout->addWidget(m_type);
    layout->addWidget(m_progress);
    layout->addSpacing(10);
    layout->addWidget(m_duration);
    layout->addStretch();
    layout->addWidget(m_view, 0, Qt::AlignRight);
    // The lambda holds its own copy of the record, since the caller's may be gone by the time of a
    // click.
    connect(m_view, &QPushButton::clicked, this, [this, record] { onView(record); });
}

QString CExamRecordListItem::progressText() const
{
    return m_progress->text();
}

// The minutes were rounded down when the row was built: a record of 150 seconds reads 2 and one of
// 59 reads 0.
QString CExamRecordListItem::durationText() const
{
    return m_duration->text();
}

void CExamRecordListItem::onView(const ExamRecord& record)
{
    // An id of -1 stops here: no signal is sent and the reopen flag keeps its value.
    if (record.examId == -1) {
        examstyle::toast(tr("invalid exam id.[%1]").arg(record.examId), CToastMessage::TipError);
        return;
    }
    emit Uifeatures::instance()->sigViewExamInfo(QString::number(record.examId));
    // Set before the two signals below, so that directly connected listeners already see it.
    CYqYavCore::instance()->examState.onReOpen = true;
    emit sigCloseClassroomExam();
    emit CSocketControl::instance()->sigClassroomExamStatusChanged();
}
