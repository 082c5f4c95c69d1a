#pragma once
// One question's results: students answered, correct rate, the correct answer, and two tabs,
// "Statistic" with the option bar chart and "Detail" with the paged per-student answers. Each
// arriving result refreshes what the chosen tab shows.
#include "AnswerQuestionRecords.h"

#include <QWidget>

class CAnswerClassHistogram;
class CAnswerDetailInfo;
class QButtonGroup;
class QLabel;
class QStackedLayout;

class FormPartQuestionResult : public QWidget
{
    Q_OBJECT
public:
    explicit FormPartQuestionResult(QWidget* parent = nullptr);

    // Taken only when its options and correct options are both given.
    void setCurrentQuestion(const YqQuestion& question);
    const YqQuestion& currentQuestion() const { return m_question; }
    // An empty text is ignored.
    void updateCorrectAnswer(const QString& text);
    // Asks for what the chosen tab shows and shows that tab.
    void showStatisticsInfo();

    void updateAnswerStatistics(const QuestionStatistics& statistics);
    void updateAnswerStatisticsList(const QuestionStatisticsList& statisticsList);
    void updateAnswerResultPage(const QuestionResultPage& page);
    // The detail list shows the page.
    void updateAnswerResultDetail(const QuestionResultPage& page);

    void updateAnswerHistogram(const QuestionStatistics& statistics);
    void updateAnswerCount(const QuestionStatistics& statistics, const QuestionStatisticsResult& result);
    QuestionStatisticsResult getCurrentQuestionStatistics(const QuestionStatistics& statistics) const;

    CAnswerClassHistogram* histogram() const { return m_histogram; }
    CAnswerDetailInfo* detailList() const { return m_detail; }
    QButtonGroup* tabs() const { return m_tabs; }

private:
    bool detailTabChosen() const;
    void requestDetailPage(int page);
    void onGotoPage(int page);

    QLabel* m_people = nullptr;
    QLabel* m_rate = nullptr;
    QLabel* m_answer = nullptr;
    QButtonGroup* m_tabs = nullptr;
    QStackedLayout* m_pages = nullptr;
    CAnswerClassHistogram* m_histogram = nullptr;
    CAnswerDetailInfo* m_detail = nullptr;
    YqQuestion m_question;
};
