#pragma once
// One student's row of a compound question's whole-paper list: time, questions answered and
// correct rate, with the step and voice buttons.
#include "CAnswerListItem.h"

class CAnswerStatisticsListItem : public CAnswerListItem
{
    Q_OBJECT
public:
    CAnswerStatisticsListItem(const StudentAnswerDetail& detail, QWidget* parent = nullptr);

    static const Geometry& geometry();

private:
    QLabel* m_answerNum = nullptr;
    QLabel* m_correctRate = nullptr;
};
