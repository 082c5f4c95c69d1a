#pragma once
// The paged per-student list of a compound question's whole paper, with a sortable correct-rate
// column. A sort change sends nothing by itself: the next page request carries it.
#include "CAnswerPagedList.h"

class CSortIndicatorLabel;

class CAnswerStatisticsInfo : public CAnswerPagedList
{
    Q_OBJECT
public:
    explicit CAnswerStatisticsInfo(QWidget* parent = nullptr);

    // "DURATION", "CORRECT_RATE_ASC" or "CORRECT_RATE_DESC".
    QString sortType() const { return m_sortType; }
    CSortIndicatorLabel* correctRateHeader() const { return m_correctRateHeader; }

protected:
    QWidget* createRow(const StudentAnswerDetail& detail, QWidget* parent) override;

private:
    CSortIndicatorLabel* m_correctRateHeader = nullptr;
    QString m_sortType;
};
