/*
 * Shows the results of one question and keeps them current for whichever tab is chosen. A tab
 * click asks the room for data and switches the page; the replies come in through the update
 * methods. Each of those first looks at the checked tab: a reply that fits it is drawn, while one
 * meant for the other tab only triggers a request for the fitting data. m_question links it all,
 * as its index goes into every request and selects the matching entry from the statistics, so it
 * should be set before results are asked for.
 */
#include "FormPartQuestionResult.h"

#include "AnswerRoom.h"
#include "AnswerStatisticsOfPage.h"
#include "CAnswerClassHistogram.h"
#include "CAnswerDetailInfo.h"
#include "CRequestGuard.h"
#include "CYqYavCore.h"
#include "Utility.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
FormPartQuestionResult { background: transparent; }
QLabel { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QLabel#num_label, QLabel#correct_label, QLabel#answer_label { color: #FFFFFF; }
QPushButton#statistics_button, QPushButton#detail_button {
    min-width: 80px; min-height: 24px; border: 1px solid rgba(255, 255, 255, 0.3); background: transparent;
    font-size: 12px; color: rgba(255, 255, 255, 0.6);
}
QPushButton#statistics_button { border-top-left-radius: 4px; border-bottom-left-radius: 4px; }
QPushButton#detail_button { border-top-right-radius: 4px; border-bottom-right-radius: 4px; }
QPushButton#statistics_button:checked, QPushButton#detail_button:checked {
    background: rgba(255, 255, 255, 0.15); color: #FFFFFF;
}
)";

// The key under which the option counts hold the students who gave no answer; it is not an option
// of the question.
const QString kUnanswered = QStringLiteral("UNANSWERED");

QLabel* valueLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps Qt from reading an answer text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

bool questionGiven(const YqQuestion& question)
{
    return !question.options.isEmpty() && !question.normOptions.isEmpty();
}

} // namespace

FormPartQuestionResult::FormPartQuestionResult(QWidget* parent)
    : QWidget(parent)
{
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    tabRow->addStretch();
    // QT_TR_NOOP only marks the literals for translation; the tr() call in the loop looks them up
    // at run time. The position in the array becomes the button id, which detailTabChosen() and
    // the page switch rely on.
    const struct {
        const char* name;
        const char* text;
    } tabs[] = {{"statistics_button", QT_TR_NOOP("Statistic")}, {"detail_button", QT_TR_NOOP("Detail")}};
    for (int id = 0; id < 2; ++id) {
        auto* button = new QPushButton(tr(tabs[id].text), this);
        button->setObjectName(QLatin1String(tabs[id].name));
        button->setFlat(true);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setChecked(id == 0);
        m_tabs->addButton(button, id);
        tabRow->addWidget(button);
    }
    tabRow->addStretch();

    m_people = valueLabel(QStringLiteral("0/0"), "num_label", this);
    m_rate = valueLabel(QStringLiteral("0%"), "correct_label", this);
    m_answer = valueLabel(QStringLiteral("-"), "answer_label", this);
    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(25, 0, 25, 0);
    counts->setSpacing(5);
    const struct {
        const char* name;
        const char* text;
        QLabel* value;
    } pairs[] = {{"people_num", QT_TR_NOOP("People:"), m_people},
                 {"correct_rate", QT_TR_NOOP("Rate:"), m_rate},
                 {"correct_answer", QT_TR_NOOP("Answer:"), m_answer}};
    for (const auto& pair : pairs) {
        if (pair.value != m_people)
            counts->addSpacing(10);
        auto* caption = new QLabel(tr(pair.text), this);
        caption->setObjectName(QLatin1String(pair.name));
        counts->addWidget(caption);
        counts->addWidget(pair.value);
    }
    counts->addStretch();

    m_histogram = new CAnswerClassHistogram(this);
    m_histogram->setObjectName(QStringLiteral("answer_histogram"));
    m_detail = new CAnswerDetailInfo(this);
    m_detail->setObjectName(QStringLiteral("answer_detail"));
    // A stacked layout stretches its page over the whole area. The holder takes that stretch, so
    // the list inside can stay centred.
    auto* detailHolder = new QWidget(this);
    auto* detailLayout = new QHBoxLayout(detailHolder);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(m_detail, 0, Qt::AlignHCenter);
    m_pages = new QStackedLayout;
    m_pages->addWidget(m_histogram);
    m_pages->addWidget(detailHolder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tabRow);
    layout->addSpacing(15);
    layout->addLayout(counts);
    layout->addSpacing(10);
    layout->addLayout(m_pages, 1);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* tabGuard = new CRequestGuard(this);
    for (QAbstractButton* tab : m_tabs->buttons())
        tabGuard->addButton(tab);
    // idClicked follows user clicks, not setChecked(), so checking the first tab above sends no
    // request. A click on the tab already chosen asks again.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int) { showStatisticsInfo(); });
    connect(m_detail, &CAnswerDetailInfo::sigGotoPage, this, &FormPartQuestionResult::onGotoPage);
}

// A question lacking options or correct options is dropped and the former one stays, so later
// requests keep using the former index.
void FormPartQuestionResult::setCurrentQuestion(const YqQuestion& question)
{
    if (questionGiven(question))
        m_question = question;
}

void FormPartQuestionResult::updateCorrectAnswer(const QString& text)
{
    if (!text.isEmpty())
        m_answer->setText(text);
}

bool FormPartQuestionResult::detailTabChosen() const
{
    return m_tabs->checkedId() == 1;
}

// Before the first page reply the list's current page is 0: the first page is asked for.
void FormPartQuestionResult::requestDetailPage(int page)
{
    answerroom::requestResultPage(m_question.index, answerroom::durationSort(), answerroom::pageToRequest(page));
}

// The request goes out before the page is switched, so the page shows its earlier content until
// the reply arrives.
void FormPartQuestionResult::showStatisticsInfo()
{
    if (detailTabChosen()) {
        requestDetailPage(m_detail->curPageIndex());
        m_pages->setCurrentIndex(1);
    } else if (m_tabs->checkedId() == 0) {
        answerroom::requestStatistics(m_question.index);
        m_pages->setCurrentIndex(0);
    }
}

void FormPartQuestionResult::onGotoPage(int page)
{
    // While the list knows of no pages, there is nothing to go to and the signal is ignored.
    if (page >= 1 && m_detail->totalPageNum() != 0)
        requestDetailPage(page);
}

// Statistics hold no per-student rows, so on the detail tab they only serve as a cue to fetch the
// current page again.
void FormPartQuestionResult::updateAnswerStatistics(const QuestionStatistics& statistics)
{
    if (m_tabs->checkedId() == 0)
        updateAnswerHistogram(statistics);
    else if (detailTabChosen())
        requestDetailPage(m_detail->curPageIndex());
}

void FormPartQuestionResult::updateAnswerStatisticsList(const QuestionStatisticsList& statisticsList)
{
    if (m_tabs->checkedId() == 0) {
        for (const QuestionStatistics& statistics : statisticsList.items)
            updateAnswerHistogram(statistics);
    } else if (detailTabChosen()) {
        requestDetailPage(m_detail->curPageIndex());
    }
}

// The reverse of updateAnswerStatistics(): on the statistic tab a result page only prompts a
// request for statistics, and on the detail tab it fills both the counts and the list.
void FormPartQuestionResult::updateAnswerResultPage(const QuestionResultPage& page)
{
    if (m_tabs->checkedId() == 0) {
        answerroom::requestStatistics(m_question.index);
    } else if (detailTabChosen()) {
        const QuestionStatistics statistics = statisticsOfPage(page);
        // A page that yields no statistics leaves the counts as they were, but the list is still
        // updated.
        if (!statistics.questionStatResults.isEmpty())
            updateAnswerCount(statistics, statistics.questionStatResults.first());
        updateAnswerResultDetail(page);
    }
}

void FormPartQuestionResult::updateAnswerResultDetail(const QuestionResultPage& page)
{
    m_detail->updateResultDetail(page);
}

// Picks the entry with the current question's index, or the first one when none matches: for index
// 3 among entries 1, 2 and 3 it is the third, among 1 and 2 the first. With no valid index or no
// entries the result is a default one.
QuestionStatisticsResult FormPartQuestionResult::getCurrentQuestionStatistics(const QuestionStatistics& statistics) const
{
    QuestionStatisticsResult current;
    const QList<QuestionStatisticsResult>& results = statistics.questionStatResults;
    if (m_question.index <= 0 || results.isEmpty())
        return current;
    const QuestionStatisticsResult* taken = &results.first();
    for (const QuestionStatisticsResult& result : results) {
        if (result.index == m_question.index) {
            taken = &result;
            break;
        }
    }
    current.completeStuCount = taken->completeStuCount;
    current.correctRate = taken->correctRate;
    current.questionOptionStat = taken->questionOptionStat;
    // Index, type and options are copied together or not at all; without both option lists those
    // fields keep their defaults while the counts above are still taken.
    if (!taken->options.isEmpty() && !taken->normOptions.isEmpty()) {
        current.index = taken->index;
        current.type = taken->type;
        current.options = taken->options;
        current.normOptions = taken->normOptions;
    }
    return current;
}

// With 12 answers from 30 students the label reads "12/30". The total comes from the statistics as
// a whole, the answered count from the single entry.
void FormPartQuestionResult::updateAnswerCount(const QuestionStatistics& statistics, const QuestionStatisticsResult& result)
{
    m_people->setText(QStringLiteral("%1/%2").arg(result.completeStuCount).arg(statistics.stuCount));
    m_rate->setText(QStringLiteral("%1%").arg(answerroom::shownRate(result.correctRate)));
    // The answer text comes from the stored question, not from the result, and stays unchanged
    // while the core has no questions.
    if (!CYqYavCore::instance()->currentQuestion.questionInfos.isEmpty())
        m_answer->setText(Utility::listToString(m_question.normOptions));
}

// The bar of the students without an answer is drawn only after the end, and only when there
// are such students.
void FormPartQuestionResult::updateAnswerHistogram(const QuestionStatistics& statistics)
{
    const QuestionStatisticsResult result = getCurrentQuestionStatistics(statistics);
    updateAnswerCount(statistics, result);
    // A copy, because the entry for missing answers may be taken out before drawing.
    QMap<QString, int> counts = result.questionOptionStat;
    bool unansweredFirst = false;
    // Before the end, students without an answer may still send one, so their count is removed and
    // the chart gets the options alone. value() gives 0 for a missing key, so an absent entry
    // takes the same path.
    if (CYqYavCore::instance()->currentQuestion.questionEnded && counts.value(kUnanswered) > 0)
        unansweredFirst = true;
    else
        counts.remove(kUnanswered);
    m_histogram->updateAnswerResult(counts, m_question, unansweredFirst);
}
