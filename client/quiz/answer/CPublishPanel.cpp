/*
 * Shows one question's result at a time: right or wrong, coins, the student's answer and the
 * correct one. initPublishPanel picks the first question and the navigation buttons move on from
 * there, both through initPublishQuestion. It reads the core's proof records, which the answer
 * panel fills with the student's choices, and changes none of them.
 */
#include "CPublishPanel.h"

#include "AnswerRoom.h"
#include "AnswerStyle.h"
#include "Utility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
QPushButton#prev_question, QPushButton#next_question { background: transparent; border: none; color: rgba(255, 255, 255, 0.8); }
QPushButton#prev_question:disabled, QPushButton#next_question:disabled { color: rgba(255, 255, 255, 0.25); }
QLabel { background: transparent; font-size: 12px; color: #FFFFFF; }
QLabel#answer_result_tip { border-image: url(:/res/images/answer_question/answer_error.png); }
QLabel#answer_result_tip[right="true"] { border-image: url(:/res/images/answer_question/answer_right.png); }
QLabel#coin_icon { border-image: url(:/res/images/answer/coin.png); }
QLabel#coin_count { color: rgba(253, 171, 73, 1); font-weight: 500; }
QLabel#your_answer_label, QLabel#correct_answer_label { color: rgba(255, 255, 255, 0.6); }
QLabel#correct_answer { color: #44D27D; }
)";

QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* created = new QLabel(parent);
    // The style sheet above picks its labels by object name, so a renamed label loses its look.
    created->setObjectName(QLatin1String(name));
    created->setTextFormat(Qt::PlainText); // answers from the room among them
    created->setText(text);
    return created;
}

} // namespace

CPublishPanel::CPublishPanel(QWidget* parent)
    : CQuestionSheetPanel(PanelPublish, QSize(400, 150), parent)
{
    m_prev = createNavigationButton(QChar(0xE6EE), "prev_question", QString());
    m_next = createNavigationButton(QChar(0xE6F0), "next_question", QString());
    m_prev->setFixedSize(30, 25);
    m_next->setFixedSize(30, 25);
    m_resultTip = label(QString(), "answer_result_tip", this);
    m_resultTip->setFixedSize(79, 25);
    // The style sheet chooses the right or wrong picture by this property; it starts as wrong
    // until a question is shown.
    m_resultTip->setProperty("right", false);
    auto* coinIcon = label(QString(), "coin_icon", this);
    coinIcon->setFixedSize(18, 18);
    m_coinCount = label(QStringLiteral("+0"), "coin_count", this);
    m_yourAnswer = label(QString(), "your_answer", this);
    m_correctAnswer = label(QString(), "correct_answer", this);

    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(m_prev);
    resultRow->addStretch();
    resultRow->addWidget(m_resultTip);
    resultRow->addStretch();
    resultRow->addWidget(m_next);
    auto* coinRow = new QHBoxLayout;
    coinRow->addStretch();
    coinRow->addWidget(coinIcon);
    coinRow->addWidget(m_coinCount);
    coinRow->addStretch();
    auto* answerRow = new QHBoxLayout;
    answerRow->setSpacing(3);
    answerRow->addWidget(label(tr("Yours:"), "your_answer_label", this));
    answerRow->addWidget(m_yourAnswer);
    answerRow->addStretch();
    answerRow->addWidget(label(tr("Corrects:"), "correct_answer_label", this));
    answerRow->addWidget(m_correctAnswer);
    auto* layout = new QVBoxLayout(this);
    // The three rows need more than the 60 px that equal top and bottom margins would leave.
    layout->setContentsMargins(40, 50, 40, 20);
    layout->setSpacing(8);
    layout->addLayout(resultRow);
    layout->addLayout(coinRow);
    layout->addLayout(answerRow);
    setStyleSheet(QString::fromLatin1(kStyle));

    connect(m_prev, &QPushButton::clicked, this, &CPublishPanel::gotoPrevQuestion);
    connect(m_next, &QPushButton::clicked, this, &CPublishPanel::gotoNextQuestion);
}

void CPublishPanel::initPublishPanel(int number)
{
    resetTitle();
    // CPanelBar::getQuestionIndex gives 0 for a title without a number, which opens the first
    // question here.
    const int shown = number == 0 ? 1 : number;
    setQuestionIndex(shown);
    initPublishQuestion(shown);
}

QString CPublishPanel::questionNormalOption(const QList<YqQuestion>& questions, int number)
{
    // Compares the index field and not the place in the list; a number that isn't there gives an
    // empty text.
    for (const YqQuestion& question : questions) {
        if (question.index == number)
            return Utility::listToString(question.normOptions);
    }
    return QString();
}

// Fills the sheet for one question. Without a running set nothing changes; a number above the
// count leaves the result fields as they were but still updates the buttons.
void CPublishPanel::initPublishQuestion(int number)
{
    const CurrentQuestionInfo& current = answerroom::currentQuestion();
    if (current.seq == -1 || current.questionInfos.isEmpty())
        return;
    const int count = current.questionInfos.size();
    if (number <= count) {
        // Entries without options or correct options never match.
        AnswerProofResult result;
        // The first record with the wanted number ends the search. Every miss resets result, so a
        // search without a match ends with a default record and not with the last one looked at.
        // With records for questions 1 and 3, question 2 ends that way and reads "Not Answer".
        for (const AnswerProofResult& entry : current.answerProofResults) {
            result = AnswerProofResult();
            result.savedOptions = entry.savedOptions;
            result.submittedOptions = entry.submittedOptions;
            result.correct = entry.correct;
            result.awardCoin = entry.awardCoin;
            if (!entry.options.isEmpty() && !entry.normOptions.isEmpty()) {
                result.index = entry.index;
                result.type = entry.type;
                result.options = entry.options;
                result.normOptions = entry.normOptions;
            }
            if (result.index == number)
                break;
            result = AnswerProofResult();
        }
        m_resultTip->setProperty("right", result.correct);
        // Qt doesn't apply property selectors again when a dynamic property changes, so without
        // this the label would keep the picture of the question before.
        answerstyle::repolish(m_resultTip);
        m_coinCount->setText(QStringLiteral("+%1").arg(result.awardCoin));
        m_yourAnswer->setText(result.submittedOptions.isEmpty() ? tr("Not Answer")
                                                                : Utility::listToString(result.submittedOptions));
        // Without submitted options there may be no matching record to take the correct answer
        // from, so it comes from the question itself.
        m_correctAnswer->setText(result.submittedOptions.isEmpty() ? questionNormalOption(current.questionInfos, number)
                                                                   : Utility::listToString(result.normOptions));
        m_correctAnswer->adjustSize();
    }
    // Of five questions, the first has no way back and the others do; a set of one question never
    // has.
    m_prev->setEnabled(count >= 2 && number > 1);
    m_next->setEnabled(canGotoNextQuestion());
    update();
}

void CPublishPanel::gotoPrevQuestion()
{
    if (answerroom::currentQuestion().seq == -1 || questionCount() < 2 || questionIndex() < 2)
        return;
    // The index moves first and the question is drawn from it, so the sheet and the index name the
    // same question.
    setQuestionIndex(questionIndex() - 1);
    initPublishQuestion(questionIndex());
    update();
}

void CPublishPanel::gotoNextQuestion()
{
    // Asked before the index changes, so a call at the end of the set leaves both index and sheet
    // alone.
    if (!canGotoNextQuestion())
        return;
    setQuestionIndex(questionIndex() + 1);
    initPublishQuestion(questionIndex());
    update();
}
