/*
 * Shows the totals of a compound question above the paged student list and feeds both from the
 * same result page. An arriving page goes to updateAnswerResultPage(), which passes it to the list
 * and derives the figures above from it; updateAnswerCount() can also refresh those figures alone.
 * In the other direction, getAnswerResultPage() and a page change in the list send a request with
 * the list's current sort. The requests return no data here, so the new page has to be handed in
 * through updateAnswerResultPage().
 */
#include "FormTotalQuestionResult.h"

#include "AnswerRoom.h"
#include "AnswerStatisticsOfPage.h"
#include "CAnswerStatisticsInfo.h"
#include "CRoundProgressBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The rules with # match the object names set in the constructor and outrank the plain QLabel
// rule, so the three count labels are large and white while the captions stay small and dimmed.
// Renaming a label there loses its look.
const char* const kStyle = R"(
FormTotalQuestionResult { background: transparent; }
QLabel { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QLabel#submit_num, QLabel#total_label, QLabel#separator_label { font-size: 18px; color: #FFFFFF; }
)";

CRoundProgressBar* createGauge(const QColor& colour, const char* name, QWidget* parent)
{
    auto* gauge = new CRoundProgressBar(parent);
    gauge->setObjectName(QLatin1String(name));
    gauge->setFixedSize(64, 64);
    gauge->init(90, true);
    gauge->setOuterBarWidth(4);
    gauge->setInnerBarWidth(4);
    // The gauges work in percent, so values must be brought to 0 to 100 before setValue().
    gauge->setValueRange(0, 100);
    gauge->setValue(0);
    gauge->setOuterCircleColor(QColor(0, 0, 0, 25));
    gauge->setInnerCircleColor(colour);
    gauge->setTextColor(colour);
    gauge->setTextFontSize(11);
    gauge->setDotVisible(false);
    gauge->setProgressTextVisible(true);
    return gauge;
}

// The returned layout has no parent yet; the caller's addLayout() takes it over.
QVBoxLayout* captioned(QWidget* top, QLabel* caption)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(top, 0, Qt::AlignHCenter);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    return column;
}

} // namespace

FormTotalQuestionResult::FormTotalQuestionResult(QWidget* parent)
    : QWidget(parent)
{
    m_submitRate = createGauge(QColor(0x4F, 0x79, 0xDB), "active_submit_bar", this);
    m_correctRate = createGauge(QColor(0x44, 0xD2, 0x7D), "correct_rate_bar", this);
    m_submitted = new QLabel(QStringLiteral("0"), this);
    m_submitted->setObjectName(QStringLiteral("submit_num"));
    m_total = new QLabel(QStringLiteral("0"), this);
    m_total->setObjectName(QStringLiteral("total_label"));
    auto* separator = new QLabel(QStringLiteral("/"), this);
    separator->setObjectName(QStringLiteral("separator_label"));
    auto* counts = new QWidget(this);
    // As high as the gauges, so that the three captions stand on one level.
    counts->setFixedHeight(64);
    auto* countsLayout = new QHBoxLayout(counts);
    countsLayout->setContentsMargins(0, 0, 0, 0);
    countsLayout->setSpacing(2);
    countsLayout->addWidget(m_submitted);
    countsLayout->addWidget(separator);
    countsLayout->addWidget(m_total);
    auto* submitNumCaption = new QLabel(tr("Submit Num"), this);
    submitNumCaption->setObjectName(QStringLiteral("submit_num_label"));

    auto* gauges = new QHBoxLayout;
    gauges->setContentsMargins(50, 0, 50, 0);
    gauges->setSpacing(50);
    gauges->addLayout(captioned(m_submitRate, new QLabel(tr("Submit Rate"), this)));
    gauges->addLayout(captioned(m_correctRate, new QLabel(tr("Correct Rate"), this)));
    gauges->addLayout(captioned(counts, submitNumCaption));

    m_list = new CAnswerStatisticsInfo(this);
    m_list->setObjectName(QStringLiteral("answer_statistics"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(gauges);
    layout->addSpacing(10);
    layout->addWidget(m_list, 1);
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));

    connect(m_list, &CAnswerStatisticsInfo::sigGotoPage, this, &FormTotalQuestionResult::onGotoPage);
}

// Question index 0 addresses the whole paper.
void FormTotalQuestionResult::getAnswerResultPage()
{
    answerroom::requestResultPage(0, m_list->sortType(), answerroom::pageToRequest(curPageIndex()));
}

int FormTotalQuestionResult::curPageIndex() const
{
    // Page numbers count from 1, so 1 is the fallback.
    return m_list ? m_list->curPageIndex() : 1;
}

void FormTotalQuestionResult::onGotoPage(int page)
{
    // A list without pages has nothing to ask for, and a page below 1 is dropped.
    if (page >= 1 && m_list->totalPageNum() != 0)
        answerroom::requestResultPage(0, m_list->sortType(), page);
}

void FormTotalQuestionResult::updateAnswerResultPage(const QuestionResultPage& page)
{
    m_list->updateResultDetail(page);
    // Taken from the page just listed, so the figures and the rows describe the same state.
    updateAnswerCount(statisticsOfPage(page));
}

void FormTotalQuestionResult::updateAnswerCount(const QuestionStatistics& statistics)
{
    // The record's rates are not set directly; shownRate() turns them into the value the gauge
    // displays.
    m_correctRate->setValue(answerroom::shownRate(statistics.averCorrectRate));
    m_submitRate->setValue(answerroom::shownRate(statistics.activeSubmitRate));
    // These two are plain head counts: 12 submissions from 30 students read 12 / 30.
    m_submitted->setText(QString::number(statistics.activeSubmitStuCount));
    m_total->setText(QString::number(statistics.stuCount));
    m_correctRate->update();
    m_submitRate->update();
}
