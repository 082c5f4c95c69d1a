/*
 * Fills the paged answer list with the per-student columns: the constructor makes four titles,
 * hands them to the base class for the header and the pager, and createRow() supplies the row for
 * each student. Header and rows read the same geometry(), which keeps titles above their columns.
 */
#include "CAnswerDetailInfo.h"

#include "CAnswerDetailListItem.h"

#include <QLabel>

CAnswerDetailInfo::CAnswerDetailInfo(QWidget* parent)
    : CAnswerPagedList(parent)
{
    QList<QWidget*> titles;
    const struct {
        const char* name;
        const char* text;
    } columns[] = {{"header_name", QT_TR_NOOP("Name")},
                   {"header_time", QT_TR_NOOP("Time")},
                   {"header_answer", QT_TR_NOOP("Answers")},
                   {"header_operation", QT_TR_NOOP("Operation")}};
    for (const auto& column : columns) {
        auto* title = new QLabel(tr(column.text));
        title->setObjectName(QLatin1String(column.name));
        titles << title;
    }
    // Geometry has three widths for four titles, so buildHeader() leaves this one without a fixed
    // width.
    titles.last()->setMinimumWidth(60);
    QWidget* header = buildHeader(titles, CAnswerDetailListItem::geometry());
    build(header, {"detail_widget", "detail_tip", "answer_detail_view"}, Qt::ScrollBarAsNeeded);
    // Appended after build(), which sets the whole style sheet and would drop a rule added
    // earlier.
    setStyleSheet(styleSheet() + QStringLiteral("CAnswerDetailInfo { min-width: 340px; max-width: 340px; }"));
}

QWidget* CAnswerDetailInfo::createRow(const StudentAnswerDetail& detail, QWidget* parent)
{
    return new CAnswerDetailListItem(detail, parent);
}
