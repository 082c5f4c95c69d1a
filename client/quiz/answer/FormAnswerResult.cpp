/*
 * Builds the teacher's results window and keeps its clock, buttons and result pages in step with
 * one shared record, the core's current question. The ended and published flags written to that
 * record here also decide which buttons updateAnswerState shows. In the usual course resetUI lays
 * the window out, setAnswerState starts the clock and may ask for statistics, answerEnded stops
 * the clock, and anotherConfirmed blanks the record for the next question. Results arrive as hub
 * signals and pass through routeResult, which picks the view to receive them.
 */
#include "FormAnswerResult.h"

#include "AnswerRoom.h"
#include "AnswerStyle.h"
#include "CLimitDClickPushButton.h"
#include "CLoadingWidget.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "FormEndAnswerTip.h"
#include "FormPartQuestionResult.h"
#include "FormQuestionNavigation.h"
#include "FormTotalQuestionResult.h"
#include "OutsideClose.h"
#include "OpenBox.h"
#include "Uifeatures.h"
#include "Utility.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The selectors rely on the object names set in the constructor and on the dynamic properties
// "active" and "answering". Qt does not re-evaluate such property selectors by itself, so each
// later change of these properties is followed by answerstyle::repolish.
const char* const kStyle = R"(
QWidget#main_widget { background: #454545; border-radius: 8px; }
QLabel { background: transparent; }
QLabel#head_label { font-size: 14px; font-weight: 500; color: #FFFFFF; }
QLabel#timer_label { font-size: 14px; color: rgba(255, 255, 255, 0.5); }
QLabel#timer_label[active="true"] { color: #44D27D; }
QPushButton#close_button { background: transparent; border: none; color: rgba(255, 255, 255, 0.6); }
QPushButton#close_button:hover { color: #FFFFFF; }
QLabel#head_separator, QLabel#question_separator { background: rgba(255, 255, 255, 0.1); }
QWidget#tip_widget, QWidget#bottom_widget { background: transparent; }
QPushButton#end_answer, QPushButton#publish_answer, QPushButton#hide_answer, QPushButton#another_question {
    min-width: 100px; min-height: 32px; max-height: 32px; border-radius: 16px; border: none;
    font-size: 14px; color: #FFFFFF; background: #EF4C4F;
}
QPushButton#end_answer:hover, QPushButton#publish_answer:hover, QPushButton#hide_answer:hover { background: #F26A6D; }
QPushButton#end_answer:disabled { background: rgba(255, 255, 255, 0.2); color: rgba(255, 255, 255, 0.5); }
QPushButton#another_question { background: rgba(255, 255, 255, 0.2); }
QPushButton#another_question:hover { background: rgba(255, 255, 255, 0.3); }
QPushButton#another_question:disabled { color: rgba(255, 255, 255, 0.4); }
QLabel#answer_status_label { font-size: 14px; color: #FFA94E; }
QLabel#answer_status_label[answering="true"] { color: #44D27D; }
)";

} // namespace

FormAnswerResult::FormAnswerResult(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(500, 515);
    QWidget* panel = answerstyle::toolWindowBody(this);

    // Header: title, elapsed time, close.
    auto* title = new QLabel(tr("Answer info"), panel);
    title->setObjectName(QStringLiteral("head_label"));
    m_timerLabel = new QLabel(QStringLiteral("00:00:00"), panel);
    m_timerLabel->setObjectName(QStringLiteral("timer_label"));
    m_timerLabel->setProperty("active", false);
    m_timerLabel->setAlignment(Qt::AlignCenter);
    auto* close = answerstyle::iconButton(QChar(0xE70C), 16, QSize(24, 24), "close_button", panel);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 0, 12, 0);
    header->addWidget(title, 1);
    header->addWidget(m_timerLabel);
    header->addStretch(1);
    header->addWidget(close);
    auto* headerHolder = new QWidget(panel);
    headerHolder->setFixedHeight(40);
    headerHolder->setLayout(header);
    auto* headSeparator = new QLabel(panel);
    headSeparator->setObjectName(QStringLiteral("head_separator"));
    headSeparator->setFixedHeight(1);

    // Left column: the navigation of a compound question.
    m_navigation = new FormQuestionNavigation(panel);
    m_navigation->setObjectName(QStringLiteral("question_navigation"));
    m_navigation->setFixedWidth(75);
    // Index 0 in the navigation is the whole paper, in line with page 0 of the stacked layout
    // below; the questions themselves count from 1.
    m_navigation->setQuestionChecked(0, true);
    m_navigationSeparator = new QLabel(panel);
    m_navigationSeparator->setObjectName(QStringLiteral("question_separator"));
    m_navigationSeparator->setFixedWidth(1);

    // Right column: the end tip, the result pages, the buttons.
    auto* tipStrip = new QWidget(panel);
    tipStrip->setObjectName(QStringLiteral("tip_widget"));
    tipStrip->setFixedHeight(38);
    m_endTip = new FormEndAnswerTip(tipStrip);
    m_endTip->setObjectName(QStringLiteral("end_answer_tip"));
    m_endTip->hide();
    auto* tipLayout = new QHBoxLayout(tipStrip);
    tipLayout->setContentsMargins(12, 4, 12, 0);
    tipLayout->addWidget(m_endTip, 1);
    tipLayout->addStretch();

    m_totalView = new FormTotalQuestionResult(panel);
    m_totalView->setObjectName(QStringLiteral("total_question_result"));
    m_partView = new FormPartQuestionResult(panel);
    m_partView->setObjectName(QStringLiteral("part_qustion_result"));
    // Made without a parent, it is adopted when the right column adds it. The order of adding
    // matters: page 0 is the whole paper and page 1 the single question, and the code below
    // switches by these indexes.
    m_pages = new QStackedLayout;
    m_pages->addWidget(m_totalView);
    m_pages->addWidget(m_partView);
    m_pages->setCurrentIndex(0);

    // Must exist before the first createActionButton call, which makes its buttons children of
    // this widget.
    m_bottom = new QWidget(panel);
    m_bottom->setObjectName(QStringLiteral("bottom_widget"));
    m_bottom->setProperty("aiTutor", CYqYavCore::instance()->isAILessonTutor());
    m_another = createActionButton(tr("Another"), "another_question");
    m_another->hide();
    m_end = createActionButton(tr("End"), "end_answer");
    m_end->setVisible(!CYqYavCore::instance()->isAILessonTutor());
    m_status = new QLabel(tr("Answering"), m_bottom);
    m_status->setObjectName(QStringLiteral("answer_status_label"));
    m_status->setProperty("answering", true);
    m_status->hide();
    m_publish = createActionButton(tr("Publish Answer"), "publish_answer");
    m_publish->hide();
    m_hide = createActionButton(tr("Hide Answer"), "hide_answer");
    m_hide->hide();
    auto* bottomLayout = new QHBoxLayout(m_bottom);
    bottomLayout->setContentsMargins(55, 0, 55, 20);
    bottomLayout->setSpacing(20);
    // With a stretch on both sides, whichever of the five widgets are visible stay centred, since
    // hidden ones take no room in the layout.
    bottomLayout->addStretch();
    for (QWidget* child : std::initializer_list<QWidget*>{m_another, m_end, m_status, m_publish, m_hide})
        bottomLayout->addWidget(child);
    bottomLayout->addStretch();

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(tipStrip);
    right->addLayout(m_pages, 1);
    right->addStretch(0);
    right->addWidget(m_bottom);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_navigation);
    body->addWidget(m_navigationSeparator);
    body->addLayout(right, 1);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(headerHolder);
    panelLayout->addWidget(headSeparator);
    panelLayout->addLayout(body, 1);
    setStyleSheet(QString::fromLatin1(kStyle));

    // Closing only hides the window: the clock, the elapsed seconds and the question record carry
    // on, unlike after Another, which reports AnswerDiscard and blanks the record.
    connect(close, &QPushButton::clicked, this, [this] {
        emit Uifeatures::instance()->sigShowAnswerResult(false, YqGlobal::AnswerHide);
        hide();
    });
    OutsideClose::pressButton(this, {close});
    connect(m_end, &QPushButton::clicked, this, &FormAnswerResult::onEndAnswer);
    connect(m_another, &QPushButton::clicked, this, &FormAnswerResult::onAnotherQuestion);
    // Publish and Hide take each other's place: one request of the two out at a time.
    new CRequestGuard({m_publish, m_hide}, this);
    connect(m_publish, &QPushButton::clicked, this, &FormAnswerResult::onPublishAnswer);
    connect(m_hide, &QPushButton::clicked, this, &FormAnswerResult::onHideAnswer);
    connect(m_navigation, &FormQuestionNavigation::sigQuestionIndexChanged, this, &FormAnswerResult::onQuestionIndexChanged);

    Uifeatures* hub = Uifeatures::instance();
    // The three kinds of result each have their own slot, and all of these end in routeResult.
    connect(hub, &Uifeatures::sigUpdateAnswerStatistics, this, &FormAnswerResult::updateAnswerStatistics);
    connect(hub, &Uifeatures::sigUpdateAnswerStatisticsList, this, &FormAnswerResult::updateAnswerStatisticsList);
    connect(hub, &Uifeatures::sigUpdateAnswerResultPage, this, &FormAnswerResult::updateAnswerResultPage);
    // A request that fails (or that nobody answers) ends in the room's generic error: the
    // loading overlay must not wait for a page that will not come. The payload is not ours.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
            [this](SignalEventType code, const QString&, int, void*) { onRoomResult(code); }, Qt::QueuedConnection);
}

// The timer is a child and is deleted by the base class, after this class's own members are gone;
// it is silenced here while the window is still whole.
FormAnswerResult::~FormAnswerResult()
{
    if (m_clock) {
        m_clock->stop();
        m_clock->disconnect(this);
    }
}

// Makes a button for the bottom row and puts a click limiter on it. The object name has to be set
// before the limiter is made, because it tells which limiter belongs to End; that one is
// remembered so that lockEndButton can remove it.
QPushButton* FormAnswerResult::createActionButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text, m_bottom);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    auto* limiter = new CLimitDClickPushButton(button, 1000);
    if (button->objectName() == QLatin1String("end_answer"))
        m_endLimiter = limiter;
    return button;
}

// False both when there is no timer (before the first start or after stopTimer) and when
// answerTimerPause has halted an existing one.
bool FormAnswerResult::isClockRunning() const
{
    return m_clock && m_clock->isActive();
}

// ---- layout and state --------------------------------------------------------------------------

void FormAnswerResult::resetUI()
{
    // This is a copy, so the layout is worked out from one state of the question. The clock and
    // the elapsed seconds are left alone here.
    const CurrentQuestionInfo question = answerroom::currentQuestion();
    const bool compound = answerroom::isCompound(question);
    setQuestionNavigationVisible(compound);
    const bool aiTutor = CYqYavCore::instance()->isAILessonTutor();
    // A compound set gets both buttons at this point; in a normal lesson updateAnswerState then
    // leaves at most one of them, chosen by the ended and published flags.
    m_publish->setVisible(compound && !aiTutor);
    m_hide->setVisible(compound && !aiTutor);
    m_status->setVisible(aiTutor);
    if (question.seq != -1 && answerroom::isSingle(question)) {
        m_pages->setCurrentIndex(1);
        if (!question.questionInfos.isEmpty())
            m_partView->updateCorrectAnswer(Utility::listToString(question.questionInfos.first().normOptions));
    }
}

void FormAnswerResult::setQuestionNavigationVisible(bool visible)
{
    // Without the navigation only the per-question page makes sense, so hiding it also moves to
    // page 1, and a set of exactly one question is handed to that view.
    m_pages->setCurrentIndex(visible ? 0 : 1);
    m_navigation->setVisible(visible);
    m_totalView->setVisible(visible);
    m_navigationSeparator->setVisible(visible);
    const QList<YqQuestion>& questions = answerroom::currentQuestion().questionInfos;
    if (!visible && questions.size() == 1)
        m_partView->setCurrentQuestion(questions.first());
}

// Applies the state first and asks the room afterwards. A seq of 0 or less sends no request, even
// when the caller wants statistics.
void FormAnswerResult::setAnswerState(const YqGlobal::AnswerState& state, bool requestStatistics)
{
    if (CYqYavCore::instance()->isAILessonTutor())
        updateAIAnswerState(state);
    else
        updateAnswerState(state);

    const CurrentQuestionInfo question = answerroom::currentQuestion();
    if (!requestStatistics || question.seq <= 0)
        return;
    if (answerroom::isCompound(question)) {
        // The numbering follows the navigation: 0 is sent for a compound set, shown as the whole
        // paper, and 1 for a single question.
        answerroom::requestStatistics(0);
    } else if (answerroom::isSingle(question) && !question.questionInfos.isEmpty()) {
        const YqQuestion& first = question.questionInfos.first();
        // The view is given its question and correct answer before the request goes out, so both
        // are in place when the statistics arrive.
        m_partView->setCurrentQuestion(first);
        m_partView->updateCorrectAnswer(Utility::listToString(first.normOptions));
        answerroom::requestStatistics(1);
    }
}

// The buttons follow the record's flags, not the state passed in, so a caller has to update
// questionEnded first, as answerEnded does. The state only starts the clock and colours the
// status. A single question returns early because Publish and Hide belong to compound sets, and
// resetUI has already hidden them for it.
void FormAnswerResult::updateAnswerState(const YqGlobal::AnswerState& state)
{
    const CurrentQuestionInfo question = answerroom::currentQuestion();
    m_end->setVisible(!question.questionEnded);
    m_another->setVisible(question.questionEnded);
    if (state == YqGlobal::AnswerAnswering)
        startTimer();
    if (answerroom::isSingle(question))
        return;
    m_publish->setVisible(question.questionEnded && !question.questionPublished);
    m_hide->setVisible(question.questionEnded && question.questionPublished);
    m_status->setProperty("answering", state == YqGlobal::AnswerAnswering);
    answerstyle::repolish(m_status);
    m_status->hide();
}

// The tutor's variant takes the status text from the state alone. A state other than ended or
// answering clears the text and leaves the clock as it was. The label's visibility is not touched,
// as resetUI decides that.
void FormAnswerResult::updateAIAnswerState(const YqGlobal::AnswerState& state)
{
    if (state == YqGlobal::AnswerEnded) {
        m_status->setText(tr("Answer End"));
        stopTimer();
    } else if (state == YqGlobal::AnswerAnswering) {
        m_status->setText(tr("Answering..."));
        startTimer();
    } else {
        m_status->clear();
    }
    m_status->setProperty("answering", state == YqGlobal::AnswerAnswering);
    answerstyle::repolish(m_status);
    for (QPushButton* button : {m_end, m_another, m_publish, m_hide})
        button->hide();
}

void FormAnswerResult::answerEnded()
{
    stopTimer();
    // Written through to the shared record, and needed before the update below, which reads the
    // flag to swap End for Another.
    answerroom::currentQuestion().questionEnded = true;
    if (CYqYavCore::instance()->isAILessonTutor())
        updateAIAnswerState(YqGlobal::AnswerEnded);
    else
        updateAnswerState(YqGlobal::AnswerEnded);
    m_end->hide();
    // End is hidden by now, but it is released from its lock all the same, so that it can be
    // pressed when the next question shows it.
    unlockEndButton();
    m_another->show();
    const CurrentQuestionInfo question = answerroom::currentQuestion();
    if (answerroom::isCompound(question)) {
        m_endTip->show();
        m_publish->show();
        m_hide->hide();
    } else {
        YavClientGlobal::interactSceneScreenshotForWeixin(2, QString::number(question.seq));
    }
}

void FormAnswerResult::endFailed()
{
    // A failure reported after the question has ended changes nothing: answerEnded has already
    // released the button.
    if (!answerroom::currentQuestion().questionEnded)
        unlockEndButton();
}

void FormAnswerResult::enableAnotherQuestion(bool enable)
{
    m_another->setEnabled(enable);
}

// ---- the clock ---------------------------------------------------------------------------------

void FormAnswerResult::startTimer()
{
    // The timer and its connection are made once and reused until stopTimer drops them, so
    // repeated calls do not count double. Starting a running timer only begins its current second
    // anew; the elapsed count is kept.
    if (!m_clock) {
        m_clock = new QTimer(this);
        m_clock->setInterval(1000);
        m_clock->setSingleShot(false);
        connect(m_clock, &QTimer::timeout, this, &FormAnswerResult::updateTiming);
    }
    m_clock->start();
    m_timerLabel->setProperty("active", true);
    answerstyle::repolish(m_timerLabel);
}

// Ends the clock for good, where answerTimerPause merely halts it. The object lives on until the
// event loop handles deleteLater, hence the disconnect. The null pointer tells the other methods
// that no clock exists, and startTimer to make a new one.
void FormAnswerResult::stopTimer()
{
    if (m_clock) {
        m_clock->stop();
        m_clock->disconnect(this);
        m_clock->deleteLater();
        m_clock = nullptr;
    }
    m_timerLabel->setProperty("active", false);
    answerstyle::repolish(m_timerLabel);
}

void FormAnswerResult::updateTiming()
{
    // Time is counted in ticks, not measured between two moments, so pauses drop out: 90 ticks, a
    // pause of 30 seconds and 10 more ticks give 100.
    ++m_elapsedSeconds;
    m_timerLabel->setText(Utility::secConvertToTime(m_elapsedSeconds));
}

void FormAnswerResult::answerTimerPause(bool pause)
{
    // After stopTimer there is no clock to resume, so a late call cannot start the count again.
    // The label keeps its active colour during a pause.
    if (!m_clock)
        return;
    if (pause)
        m_clock->stop();
    else
        m_clock->start();
}

// ---- buttons -----------------------------------------------------------------------------------

void FormAnswerResult::askConfirmation(const QString& message, const QString& tip, void (FormAnswerResult::*confirmed)())
{
    // Asked again while its box is open: that box comes forward; another question replaces it.
    if (m_confirmBox && m_confirmBox->property("question").toString() == message && OpenBox::bringForward(m_confirmBox))
        return;
    if (m_confirmBox)
        m_confirmBox->close();
    auto* box = new CYqMessageBox(this, true, 0);
    // The message text identifies the confirmation: the check above compares it to tell a repeated
    // request from a different one, so two confirmations must not share the same text.
    box->setProperty("question", message);
    box->hideCloseBt();
    box->setMsgText(message);
    box->setTipText(tip);
    box->setLeftBtText(tr("Cancel"));
    box->setRightBtText(tr("Confirm"));
    // Only the confirming button is connected here, so Cancel leaves the question as it is.
    connect(box, &CYqMessageBox::sigBtRightClicked, this, confirmed);
    m_confirmBox = box;
    // The call returns before the teacher has chosen. The confirmed methods therefore read the
    // current question afresh instead of relying on its state at the click.
    box->show();
}

void FormAnswerResult::onEndAnswer()
{
    askConfirmation(tr("Are you sure end answer?"), tr("After the end, students cannot answer."),
                    &FormAnswerResult::endConfirmed);
}

void FormAnswerResult::endConfirmed()
{
    const int seq = answerroom::currentQuestion().seq;
    // The question may have gone while the box was open; then nothing is sent and End stays
    // usable.
    if (seq == -1)
        return;
    if (CYqYavCore::instance()->isRECRoom())
        emit sigAnswerEnd();
    else
        CSocketControl::instance()->endQuestion(seq);
    lockEndButton();
}

// Deleting the limiter also clears the QPointer, which is how unlockEndButton knows that a new one
// is needed. A second lock in a row deletes a null pointer, which does nothing.
void FormAnswerResult::lockEndButton()
{
    // The click limiter would enable End again after its pause.
    delete m_endLimiter.data();
    m_end->setEnabled(false);
}

void FormAnswerResult::unlockEndButton()
{
    m_end->setEnabled(true);
    // A button that was never locked still has its limiter, and a second one must not be added to
    // it.
    if (!m_endLimiter)
        m_endLimiter = new CLimitDClickPushButton(m_end, 1000);
}

void FormAnswerResult::onAnotherQuestion()
{
    askConfirmation(tr("Are you sure to have another question?"),
                    tr("Restarting to answer the question will not save the current question data."),
                    &FormAnswerResult::anotherConfirmed);
}

void FormAnswerResult::anotherConfirmed()
{
    // A reference to the shared record, not a copy: the kind and the seq have to be used before
    // the record is blanked further down.
    CurrentQuestionInfo& question = answerroom::currentQuestion();
    const bool single = answerroom::isSingle(question);
    if (!CYqYavCore::instance()->isRECRoom())
        CSocketControl::instance()->clearQuestion(question.seq);
    Uifeatures* hub = Uifeatures::instance();
    emit hub->sigUpdateAnswerState(YqGlobal::AnswerIdle);
    for (QPushButton* button : {m_end, m_another, m_publish, m_hide})
        button->hide();
    m_timerLabel->setText(QStringLiteral("00:00:00"));
    emit hub->sigShowQuestionSetting(true, single ? QuestionCategorySingle : QuestionCategoryCompound);
    // From here on, readers of the core's question see a blank record; the room and the settings
    // page have been told before that.
    question = CurrentQuestionInfo();
    // The only place that resets the count. Stopping, pausing or hiding the window keeps it, and
    // without this line the next question would go on from the old time.
    m_elapsedSeconds = 0;
    emit hub->sigShowAnswerResult(false, YqGlobal::AnswerDiscard);
}

// The buttons swap at once, without waiting for the room's reply. In a recording room nothing is
// sent and only the local state changes. The flag on the record is what updateAnswerState later
// reads to choose between Publish and Hide.
void FormAnswerResult::onPublishAnswer()
{
    emit Uifeatures::instance()->sigUpdateAnswerState(YqGlobal::AnswerPublished);
    m_publish->hide();
    m_hide->show();
    CurrentQuestionInfo& question = answerroom::currentQuestion();
    if (question.seq != -1 && !CYqYavCore::instance()->isRECRoom())
        CSocketControl::instance()->publishQuestionAnswer(question.seq);
    question.questionPublished = true;
}

// The mirror of onPublishAnswer: it clears the flag and brings Publish back, so the answer can be
// published and hidden repeatedly.
void FormAnswerResult::onHideAnswer()
{
    emit Uifeatures::instance()->sigUpdateAnswerState(YqGlobal::AnswerHidden);
    m_hide->hide();
    m_publish->show();
    CurrentQuestionInfo& question = answerroom::currentQuestion();
    if (question.seq != -1 && !CYqYavCore::instance()->isRECRoom())
        CSocketControl::instance()->hideQuestionAnswer(question.seq);
    question.questionPublished = false;
}

// ---- navigation and loading --------------------------------------------------------------------

void FormAnswerResult::onQuestionIndexChanged(int index)
{
    // Index 0 is the whole paper, and index n is the question at list position n - 1: index 3
    // shows questions.at(2). The bounds check below is needed because at() must not be called
    // beyond the end of the list.
    m_pages->setCurrentIndex(index == 0 ? 0 : 1);
    if (index >= 1) {
        const QList<YqQuestion>& questions = answerroom::currentQuestion().questionInfos;
        if (index - 1 < questions.size()) {
            const YqQuestion& chosen = questions.at(index - 1);
            m_partView->setCurrentQuestion(chosen);
            m_partView->updateCorrectAnswer(Utility::listToString(chosen.normOptions));
        }
        m_partView->showStatisticsInfo();
    } else {
        // Always by time, whatever sort the list's header shows.
        answerroom::requestResultPage(0, answerroom::durationSort(), answerroom::pageToRequest(m_totalView->curPageIndex()));
    }
    // Nothing comes back in a recording room.
    if (!CYqYavCore::instance()->isRECRoom())
        showLoadingWidget(true);
}

void FormAnswerResult::showLoadingWidget(bool show)
{
    if (show) {
        // Made at first use and kept hidden between uses, so loadingWidget() returns null until
        // then.
        if (!m_loading) {
            m_loading = new CLoadingWidget(this);
            m_loading->setObjectName(QStringLiteral("loadingWidget"));
            // In the 515 high window this gives 445, and with the move to y 50 the overlay covers
            // 50 to 495, leaving the strip at the top uncovered.
            m_loading->setFixedSize(width(), height() - 70);
            m_loading->setLoadingSize(24, 24);
            m_loading->setLoadingPic(QStringLiteral(":/res/images/uifeatrue/loading.gif"));
            m_loading->setTipLabel(QString());
            m_loading->setStyleSheet(QStringLiteral("QLabel{background:transparent;border:none;}"));
        }
        m_loading->move(0, 50);
        m_loading->show();
        // The overlay is a sibling of the window's body and has to be lifted above it each time.
        m_loading->raise();
        m_loading->updateState(Loading);
        m_loadingShown = true;
        return;
    }
    m_loadingShown = false;
    if (m_loading) {
        m_loading->updateState(Idle);
        m_loading->hide();
    }
}

void FormAnswerResult::loadingDone()
{
    // Results also arrive when no overlay was ever made, for instance as students submit; then
    // there is nothing to take away.
    if (m_loading)
        showLoadingWidget(false);
}

void FormAnswerResult::onRoomResult(SignalEventType code)
{
    // The error is not matched to a request: any generic error removes a visible overlay. Other
    // codes on this shared signal, and errors while no overlay is up, are ignored.
    if (code == SE_GENERIC_ERROR && m_loadingShown)
        showLoadingWidget(false);
}

// ---- results -----------------------------------------------------------------------------------

// A single question's results go to the per-question view; a compound question's to the view
// shown, the whole paper asking for its current page again on each submission.
void FormAnswerResult::routeResult(const std::function<void()>& toPartView, const std::function<void()>& toTotalView)
{
    const CurrentQuestionInfo& question = answerroom::currentQuestion();
    // A result that arrives when the question is neither single nor compound is dropped. Only the
    // compound branch clears the overlay, because it is raised by changes in the navigation, which
    // a single question does not show.
    if (answerroom::isSingle(question)) {
        toPartView();
    } else if (answerroom::isCompound(question)) {
        if (m_pages->currentIndex() == 0)
            toTotalView();
        else
            toPartView();
        loadingDone();
    }
}

void FormAnswerResult::updateAnswerStatistics(const QuestionStatistics& statistics)
{
    // The whole-paper view does not receive these figures; their arrival only makes it fetch its
    // page. Capturing by reference works because routeResult calls the function before it returns,
    // so it must not store it for later.
    routeResult([&] { m_partView->updateAnswerStatistics(statistics); }, [this] { m_totalView->getAnswerResultPage(); });
}

void FormAnswerResult::updateAnswerStatisticsList(const QuestionStatisticsList& statisticsList)
{
    routeResult([&] { m_partView->updateAnswerStatisticsList(statisticsList); },
                [this] { m_totalView->getAnswerResultPage(); });
}

void FormAnswerResult::updateAnswerResultPage(const QuestionResultPage& results)
{
    // Unlike the statistics, a result page is handed on as it is, whichever view is chosen.
    routeResult([&] { m_partView->updateAnswerResultPage(results); },
                [&] { m_totalView->updateAnswerResultPage(results); });
}
