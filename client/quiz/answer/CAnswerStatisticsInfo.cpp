#include "CAnswerStatisticsInfo.h"

#include "AnswerRoom.h"
#include "CAnswerStatisticsListItem.h"
#include "CSortIndicatorLabel.h"

#include <QLabel>

namespace {

const char* const kStyle = R"(
CAnswerStatisticsInfo { background: transparent; }
QWidget#horizontal_header { background: rgba(255, 255, 255, 0.05); }
QWidget#horizontal_header QLabel { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QWidget#statistics_widget, CEmptyRecordTip#statistics_tip { background: transparent; }
QListWidget#statistics_view { background: transparent; border: none; outline: none; }
QListWidget#statistics_view::item { border-bottom: 1px solid rgba(255, 255, 255, 0.08); }
QLabel#answer_page { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QPushButton#prev_page, QPushButton#next_page { background: transparent; border: none; color: rgba(255, 255, 255, 0.6); }
QPushButton#prev_page:disabled, QPushButton#next_page:disabled { color: rgba(255, 255, 255, 0.2); }
)";

} // namespace

CAnswerStatisticsInfo::CAnswerStatisticsInfo(QWidget* parent)
    : CAnswerPagedList(parent)
    , m_sortType(answerroom::durationSort())
{
    m_correctRateHeader = new CSortIndicatorLabel(this);
    m_correctRateHeader->setObjectName(QStringLiteral("header_correct_rate"));
    m_correctRateHeader->setLabelText(tr("CRate"));
    QWidget* header = buildHeader({new QLabel(tr("Name")), new QLabel(tr("Time")), new QLabel(tr("CNum")),
                                   m_correctRateHeader, new QLabel(tr("Operation"))},
                                  CAnswerStatisticsListItem::geometry());
    build(header, {"statistics_widget", "statistics_tip", "statistics_view"}, Qt::ScrollBarAlwaysOff);
    setStyleSheet(QString::fromLatin1(kStyle));

    connect(m_correctRateHeader, &CSortIndicatorLabel::sigAscendOrder, this, [this](bool ascending) {
        m_sortType = ascending ? QStringLiteral("CORRECT_RATE_ASC") : QStringLiteral("CORRECT_RATE_DESC");
    });
}

QWidget* CAnswerStatisticsInfo::createRow(const StudentAnswerDetail& detail, QWidget* parent)
{
    return new CAnswerStatisticsListItem(detail, parent);
}
