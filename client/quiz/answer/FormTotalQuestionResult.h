#pragma once
// The whole-paper summary of a compound question: the submission rate and the average correct
// rate as two ring gauges, submitted against all students, and the paged per-student list.
#include "AnswerQuestionRecords.h"

#include <QWidget>

class CAnswerStatisticsInfo;
class CRoundProgressBar;
class QLabel;

class FormTotalQuestionResult : public QWidget
{
    Q_OBJECT
public:
    explicit FormTotalQuestionResult(QWidget* parent = nullptr);

    // Asks the room again for the list's current page, with the list's sort.
    void getAnswerResultPage();
    // The list's current page (1 if there is no list).
    int curPageIndex() const;
    void updateAnswerResultPage(const QuestionResultPage& page);
    void updateAnswerCount(const QuestionStatistics& statistics);

    CAnswerStatisticsInfo* statisticsList() const { return m_list; }

private:
    void onGotoPage(int page);

    CRoundProgressBar* m_submitRate = nullptr;
    CRoundProgressBar* m_correctRate = nullptr;
    QLabel* m_submitted = nullptr;
    QLabel* m_total = nullptr;
    CAnswerStatisticsInfo* m_list = nullptr;
};
