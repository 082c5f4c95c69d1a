#include "CAnswerDetailInfo.h"

#include "CAnswerDetailListItem.h"

#include <QLabel>

namespace {

const char* const kStyle = R"(
CAnswerDetailInfo { background: transparent; min-width: 340px; max-width: 340px; }
QWidget#horizontal_header { background: rgba(255, 255, 255, 0.05); }
QWidget#horizontal_header QLabel { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QWidget#detail_widget, CEmptyRecordTip#detail_tip { background: transparent; }
QListWidget#answer_detail_view { background: transparent; border: none; outline: none; }
QListWidget#answer_detail_view::item { border-bottom: 1px solid rgba(255, 255, 255, 0.08); }
QLabel#answer_page { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QPushButton#prev_page, QPushButton#next_page { background: transparent; border: none; color: rgba(255, 255, 255, 0.6); }
QPushButton#prev_page:disabled, QPushButton#next_page:disabled { color: rgba(255, 255, 255, 0.2); }
)";

} // namespace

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
    titles.last()->setMinimumWidth(60);
    QWidget* header = buildHeader(titles, CAnswerDetailListItem::geometry());
    build(header, {"detail_widget", "detail_tip", "answer_detail_view"}, Qt::ScrollBarAsNeeded);
    setStyleSheet(QString::fromLatin1(kStyle));
}

QWidget* CAnswerDetailInfo::createRow(const StudentAnswerDetail& detail, QWidget* parent)
{
    return new CAnswerDetailListItem(detail, parent);
}
