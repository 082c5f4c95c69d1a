/*
 * Turns clicks on option buttons into answer entries and sends them to the room. initAnswerPanel
 * copies the core's answers into m_answers, initAnswerQuestion builds one question's buttons from
 * that list, and optionChecked writes a change back to the core, so a panel opened again finds the
 * choices. A submit goes from submitAnswer or onEndQuestion through sendSubmission, which notes
 * the set in m_submittedSeq; a refusal puts that back to -1. onEndQuestion relies on that number
 * to choose between sending the answers and waiting to see whether a pending submit fails.
 */
#include "CAnswerPanel.h"

#include "AnswerOptionButton.h"
#include "AnswerRoom.h"
#include "CAnswerMachineManager.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqMessageBox.h"
#include "OpenBox.h"
#include "YqTrackAgent.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

const char* const kStyle = R"(
QPushButton#prev_question, QPushButton#next_question, QPushButton#submit_question {
    background: transparent; border: none; color: rgba(255, 255, 255, 0.8);
}
QPushButton#prev_question:disabled, QPushButton#next_question:disabled, QPushButton#submit_question:disabled {
    color: rgba(255, 255, 255, 0.25);
}
QPushButton#submit_question:enabled:hover { color: rgb(68, 210, 125); }
QPushButton#choice_button {
    border: 1px solid rgba(255, 255, 255, 0.5); border-radius: 18px; background: transparent;
    font-size: 16px; color: #FFFFFF;
}
QPushButton#choice_button:hover { border-color: rgb(239, 76, 79); }
QPushButton#choice_button:checked {
    color: rgb(239, 76, 79); border-color: rgb(239, 76, 79); background: rgba(239, 76, 79, 0.15);
}
)";

constexpr int defaultWidth = 420;

bool isCompoundSet()
{
    return answerroom::isCompound(answerroom::currentQuestion());
}

// The proof result of one answer entry for the running set's questions.
AnswerProofResult proofOf(const AnswerResult& entry)
{
    AnswerProofResult proof;
    for (const YqQuestion& question : answerroom::currentQuestion().questionInfos) {
        if (question.index == entry.index && !question.options.isEmpty() && !question.normOptions.isEmpty()) {
            proof.index = question.index;
            proof.type = question.type;
            proof.options = question.options;
            proof.normOptions = question.normOptions;
            break;
        }
    }
    return proof;
}

// The running set's proofs with @p answers as the submitted choices.
void recordSubmittedProofs(const QList<AnswerResult>& answers)
{
    QList<AnswerProofResult>& proofs = answerroom::currentQuestion().answerProofResults;
    // Starting from an empty list lets a second submit of the same set replace the first one's
    // records instead of doubling them.
    proofs.clear();
    for (const AnswerResult& entry : answers) {
        // Question numbers start at 1; an entry at the default index of -1 belongs to no question.
        if (entry.index <= 0)
            continue;
        AnswerProofResult proof = proofOf(entry);
        proof.submittedOptions = entry.resultOptions;
        proofs << proof;
    }
}

// A submit of set @p info.seq is still unanswered when the set ends, and the panel goes: when the
// room refuses it or its answer is overdue, @p info is sent once more. An accepted one ends it.
void resendIfPendingSubmitFails(const AnswerInfo& info, QObject* context)
{
    // The lambda has to disconnect itself, but its connection handle exists only after connect
    // returns. The shared pointer is captured first and filled afterwards, so both see the same
    // handle.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        CSocketControl::instance(), &CSocketControl::sigSignalResponse, context,
        [info, connection](SignalEventType type, const QString&, int status, void*) {
            if (type != SE_SUBMIT_QUESTION_ACK)
                return;
            // One acknowledgement settles the matter either way, so the watch ends before the
            // status is looked at; the resend below can't trigger another one through it.
            QObject::disconnect(*connection);
            CurrentQuestionInfo& current = answerroom::currentQuestion();
            // No resend for an accepted submit, for a core that has moved on to another set, or
            // for a set already marked as submitted.
            if (status == 0 || current.seq != info.seq || current.questionSubmitted)
                return;
            CYqYavCore::instance()->autoSubmittedAtEnd = true;
            CSocketControl::instance()->submitQuestion(info);
            recordSubmittedProofs(info.results);
        });
}

} // namespace

CAnswerPanel::CAnswerPanel(QWidget* parent)
    : CQuestionSheetPanel(PanelAnswer, QSize(defaultWidth, 140), parent)
{
    m_prev = createNavigationButton(QChar(0xE6EE), "prev_question", tr("Prev Question"));
    m_next = createNavigationButton(QChar(0xE6F0), "next_question", tr("Next Question"));
    m_submit = createNavigationButton(QChar(0xE603), "submit_question", tr("Submit"));
    // The options get a box of their own, so clearQuestionChoices can empty its layout without
    // touching the navigation buttons beside it.
    auto* options = new QWidget(this);
    m_optionBox = new QHBoxLayout(options);
    m_optionBox->setContentsMargins(0, 0, 0, 0);
    m_optionBox->setSpacing(25);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 60, 40, 40);
    layout->setSpacing(25);
    layout->addWidget(m_prev);
    layout->addStretch();
    layout->addWidget(options);
    layout->addStretch();
    layout->addWidget(m_next);
    layout->addWidget(m_submit);
    setStyleSheet(QString::fromLatin1(kStyle));

    connect(m_prev, &QPushButton::clicked, this, &CAnswerPanel::gotoPrevQuestion);
    connect(m_next, &QPushButton::clicked, this, &CAnswerPanel::gotoNextQuestion);
    m_submitGuard = new CRequestGuard({m_submit}, this);
    m_submitGuard->releaseOnRoomResult({SE_SUBMIT_QUESTION_ACK});
    connect(m_submit, &QPushButton::clicked, this, &CAnswerPanel::submitAnswer);
    connect(Uifeatures::instance(), &Uifeatures::sigEndQuestion, this, &CAnswerPanel::onEndQuestion);
    // A refused or unanswered submit leaves the answers unsent: the end of the set sends them.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
            [this](SignalEventType type, const QString&, int status, void*) {
                if (type == SE_SUBMIT_QUESTION_ACK && status != 0)
                    m_submittedSeq = -1;
            });
}

// Reads the buttons from the layout, so they come in the order in which the options are shown.
QList<QPushButton*> CAnswerPanel::optionButtons() const
{
    QList<QPushButton*> buttons;
    for (int i = 0; i < m_optionBox->count(); ++i) {
        if (auto* button = qobject_cast<QPushButton*>(m_optionBox->itemAt(i)->widget()))
            buttons << button;
    }
    return buttons;
}

void CAnswerPanel::initAnswerPanel(int number)
{
    m_answers.clear();
    const CurrentQuestionInfo& current = answerroom::currentQuestion();
    if (current.seq != -1)
        m_answers = current.answers;
    resetTitle();
    // The index is set before the question is drawn because updateButtonStatus and optionChecked
    // read questionIndex() and not the number passed here.
    const int shown = number <= 0 ? 1 : number;
    setQuestionIndex(shown);
    initAnswerQuestion(shown);
    updateButtonStatus();
}

void CAnswerPanel::updateButtonStatus()
{
    const bool compound = isCompoundSet();
    const bool last = questionIndex() == questionCount();
    m_prev->setVisible(compound);
    m_next->setVisible(compound && !last);
    m_submit->setVisible(!compound || last);
}

void CAnswerPanel::clearQuestionChoices()
{
    // Runs from the back so that taking an item out doesn't shift the ones still to come. takeAt
    // gives up ownership of the item, and deleting it leaves the widget alive, which is why the
    // widget is fetched first.
    for (int i = m_optionBox->count() - 1; i >= 0; --i) {
        QLayoutItem* item = m_optionBox->takeAt(i);
        QWidget* button = item->widget();
        delete item;
        if (auto* option = qobject_cast<QAbstractButton*>(button)) {
            // On the first call the group does not exist yet, since initAnswerQuestion clears the
            // box before it creates the group.
            if (m_group)
                m_group->removeButton(option);
        }
        if (button) {
            // deleteLater keeps the button until control is back in the event loop; hiding it now
            // stops it from showing beside its replacements.
            button->hide();
            button->deleteLater();
        }
    }
}

// Rebuilds the sheet for one question. Without a running set the old buttons stay as they are;
// with a number outside 1 to count the sheet is left without options.
void CAnswerPanel::initAnswerQuestion(int number)
{
    const CurrentQuestionInfo& current = answerroom::currentQuestion();
    if (current.seq == -1 || current.questionInfos.isEmpty())
        return;
    clearQuestionChoices();
    // The group outlives the buttons and is connected once. Connecting it for each question would
    // make one click run onOptionClicked several times.
    if (!m_group) {
        m_group = new QButtonGroup(this);
        // buttonClicked comes from the user's clicks and not from setChecked, so restoring the
        // stored choices below doesn't write them again.
        connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this, &CAnswerPanel::onOptionClicked);
    }
    const int count = current.questionInfos.size();
    if (number < 1 || number > count)
        return;
    const YqQuestion& shown = current.questionInfos.at(number - 1);
    // Exclusive for a single-choice question outside a compound set. In a compound set the group
    // is never exclusive, so a second click on a chosen option takes it back, whatever the
    // question's type.
    m_group->setExclusive(!answerroom::isCompound(current) && shown.type == QLatin1String("SINGLE_CHOICE_QUESTION"));
    const AnswerResult entry = answerResult(number);
    QWidget* box = m_optionBox->parentWidget();
    for (const QString& text : shown.options) {
        const QString option = text.trimmed();
        QPushButton* button = answeroption::create(option, 36, "choice_button", box);
        button->setChecked(entry.index != -1 && entry.resultOptions.contains(option));
        m_group->addButton(button);
        m_optionBox->addWidget(button);
    }
    m_prev->setEnabled(count >= 2 && number > 1);
    m_next->setEnabled(canGotoNextQuestion());
    // The previous and next steps call this method without updateButtonStatus, so the swap of next
    // for submit at the last question has to happen here as well.
    m_next->setVisible(isCompoundSet() && number != count);
    m_submit->setVisible(!isCompoundSet() || number == count);
    // A compound set can always be submitted, a single question once something is chosen.
    if (answerroom::isCompound(current))
        m_submit->setEnabled(true);
    else
        enableSubmitButton();
    if (shown.options.size() > 4 || width() > defaultWidth) {
        // Each option adds 61 px, its 36 px button and the 25 px spacing. Four options give 61 * 4
        // + 176 = 420, the default width, and five give 481. The width test above also lets a
        // panel that was widened shrink for a question with fewer options.
        setFixedWidth(61 * shown.options.size() + 176);
        CAnswerMachineManager::instance()->moveAnswerPanelCenter();
    }
}

void CAnswerPanel::onOptionClicked(QAbstractButton* button)
{
    optionChecked(button->text(), button->isChecked());
    // A single question can be submitted only while something is chosen.
    if (!isCompoundSet())
        enableSubmitButton();
}

// Updates the shown question's entry. With ["A"] stored, choosing C in an exclusive group gives
// ["C"]; in any other group it gives ["A", "C"], and taking A back leaves ["C"]. Options stand in
// the order of the clicks, not of the sheet. Unchecking without an entry changes nothing.
void CAnswerPanel::optionChecked(const QString& option, bool checked)
{
    const int number = questionIndex();
    auto entry = std::find_if(m_answers.begin(), m_answers.end(), [number](const AnswerResult& a) { return a.index == number; });
    if (entry != m_answers.end()) {
        if (m_group && m_group->exclusive())
            entry->resultOptions = QStringList{option};
        else if (checked)
            entry->resultOptions << option;
        else
            entry->resultOptions.removeAll(option);
    } else if (checked) {
        AnswerResult added;
        added.index = number;
        added.resultOptions << option;
        added.correct = false;
        m_answers << added;
    }
    answerroom::currentQuestion().answers = m_answers;
}

AnswerResult CAnswerPanel::answerResult(int number) const
{
    for (const AnswerResult& entry : m_answers) {
        if (entry.index == number)
            return entry;
    }
    return AnswerResult();
}

bool CAnswerPanel::hasCheckedAnswer() const
{
    // An entry stays in the list after its last option is taken back, so the options decide here
    // and not the number of entries.
    return std::any_of(m_answers.begin(), m_answers.end(), [](const AnswerResult& a) { return !a.resultOptions.isEmpty(); });
}

void CAnswerPanel::enableSubmitButton()
{
    m_submit->setEnabled(hasCheckedAnswer());
}

// Moving between questions redraws the buttons but leaves m_answers alone, so choices made on one
// question are still there on the way back.
void CAnswerPanel::gotoPrevQuestion()
{
    if (answerroom::currentQuestion().seq == -1 || questionCount() < 2 || questionIndex() < 2)
        return;
    setQuestionIndex(questionIndex() - 1);
    initAnswerQuestion(questionIndex());
    update();
}

void CAnswerPanel::gotoNextQuestion()
{
    if (!canGotoNextQuestion())
        return;
    setQuestionIndex(questionIndex() + 1);
    initAnswerQuestion(questionIndex());
    update();
}

AnswerInfo CAnswerPanel::submission(bool needResult) const
{
    AnswerInfo info;
    info.seq = answerroom::currentQuestion().seq;
    info.needAck = needResult;
    info.results = m_answers;
    return info;
}

void CAnswerPanel::sendSubmission(bool needResult)
{
    const AnswerInfo info = submission(needResult);
    CSocketControl::instance()->submitQuestion(info);
    // From here on onEndQuestion treats this set as sent, until an acknowledgement with a nonzero
    // status resets the number.
    m_submittedSeq = info.seq;
    // Rebuilds the proof records from the same choices that were just sent; the publish panel
    // reads them.
    updateAnswerProofResult();
}

void CAnswerPanel::submitAnswer()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->yqlBlankQuestion.answering = false;
    core->questionAnswered = true;
    if (!isCompoundSet()) {
        m_submitGuard->hold();
        sendSubmission(true);
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("pptastar"), QStringLiteral("0090"));
    } else {
        // With five questions and three entries the box speaks of two; zero or less leads to the
        // plain question.
        const int unanswered = questionCount() - m_answers.size();
        const QString question = unanswered <= 0
                                     ? tr("Are you sure to Submit Answer?")
                                     : tr("You still have %1 unanswered questions, are you sure to submit").arg(unanswered);
        // Pressed again while the box is open: that box comes forward, its count brought up to date.
        if (m_confirmBox && m_confirmBox->isVisible()) {
            m_confirmBox->setMsgText(question);
            OpenBox::bringForward(m_confirmBox);
        } else {
            auto* box = new CYqMessageBox(this, false, 0);
            box->setMsgText(question);
            box->setLeftBtText(tr("Cancel"));
            box->setRightBtText(tr("Submit"));
            box->hideCloseBt();
            // Nothing is sent until the student confirms. The answers are read at that moment, so
            // a choice changed while the box was open goes out in its latest state.
            connect(box, &CYqMessageBox::sigBtRightClicked, this, [this] {
                m_submitGuard->hold();
                sendSubmission(true);
            });
            m_confirmBox = box;
            box->show();
        }
    }
    answerroom::currentQuestion().answers = m_answers;
}

// Sends what the student has when the set ends, then asks for the panel to be closed, even when
// the seq is not the running one or nothing is sent.
void CAnswerPanel::onEndQuestion(int seq)
{
    CYqYavCore* core = CYqYavCore::instance();
    const bool chosen = hasCheckedAnswer();
    core->yqlBlankQuestion.answering = false;
    core->questionAnswered = chosen;
    const CurrentQuestionInfo& current = core->currentQuestion;
    // In a small lesson an empty sheet is submitted too; elsewhere at least one option must be
    // chosen. The same flag is passed on as needAck, so an empty sheet asks for no
    // acknowledgement.
    if (seq == current.seq && (core->isSmallLesson() || chosen) && !current.questionSubmitted) {
        if (m_submittedSeq != seq) {
            core->autoSubmittedAtEnd = true;
            sendSubmission(chosen);
            core->currentQuestion.answers = m_answers;
        } else {
            // The panel can be gone before the acknowledgement arrives, and the watch would go
            // with it. The parent, or the socket control when there is none, keeps it alive.
            QObject* context = parentWidget() ? static_cast<QObject*>(parentWidget()) : CSocketControl::instance();
            resendIfPendingSubmitFails(submission(chosen), context);
        }
    }
    emit Uifeatures::instance()->sigShowAnswerPanel(false, -1);
}

void CAnswerPanel::saveQuestion()
{
    if (m_answers.isEmpty())
        return;
    AnswerInfo info;
    info.seq = answerroom::currentQuestion().seq;
    info.needAck = false;
    info.results = m_answers;
    CSocketControl::instance()->saveQuestion(info);
    updateSavedResult();
}

void CAnswerPanel::updateAnswerProofResult()
{
    recordSubmittedProofs(m_answers);
}

// Adds records behind those already in the list, where recordSubmittedProofs starts over. They
// carry savedOptions and no submittedOptions, so a publish panel that finds one shows "Not
// Answer".
void CAnswerPanel::updateSavedResult()
{
    QList<AnswerProofResult>& proofs = answerroom::currentQuestion().answerProofResults;
    for (const AnswerResult& entry : qAsConst(m_answers)) {
        if (entry.index <= 0)
            continue;
        AnswerProofResult proof = proofOf(entry);
        proof.savedOptions = entry.resultOptions;
        proofs << proof;
    }
}
