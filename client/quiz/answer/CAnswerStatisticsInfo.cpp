/*
 * Lays out the five column titles above the paged list and keeps the chosen sort order. The header
 * takes its measures from CAnswerStatisticsListItem::geometry, which the rows use as well, so
 * titles and cells line up.
 */
#include "CAnswerStatisticsInfo.h"

#include "AnswerRoom.h"
#include "CAnswerStatisticsListItem.h"
#include "CSortIndicatorLabel.h"

#include <QLabel>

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

    // Until the header is first clicked, the sort type stays at the duration order set in the
    // initializer list.
    connect(m_correctRateHeader, &CSortIndicatorLabel::sigAscendOrder, this, [this](bool ascending) {
        m_sortType = ascending ? QStringLiteral("CORRECT_RATE_ASC") : QStringLiteral("CORRECT_RATE_DESC");
    });
}

QWidget* CAnswerStatisticsInfo::createRow(const StudentAnswerDetail& detail, QWidget* parent)
{
    return new CAnswerStatisticsListItem(detail, parent);
}
