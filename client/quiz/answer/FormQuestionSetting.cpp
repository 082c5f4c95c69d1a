/*
 * Lets the teacher choose between one question and a compound one, mark the correct options and
 * start answering. Two editor pages report through sigCorrectAnswerSet whether the setting is
 * complete, and that alone enables the answer button. A click on it writes the setting into the
 * core's shared currentQuestion, then either emits sigStartAnswer in a recording room or sends the
 * question over the socket. In the socket case the reply with the sequence number leads to
 * showAnswerResult(), which announces the answering state and asks for this window to be closed.
 */
#include "FormQuestionSetting.h"

#include "AnswerOptionButton.h"
#include "AnswerStyle.h"
#include "CIncreaseDecreaseButton.h"
#include "CLimitDClickPushButton.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CSwitchButton.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "FormCompoundQuestion.h"
#include "FormSingleQuestion.h"
#include "OutsideClose.h"
#include "YqTrackAgent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The rules find their widgets by object name, so a name changed in a setObjectName() call has to
// change here too.
const char* const kStyle = R"(
QWidget#main_widget { background: #454545; border-radius: 8px; }
QLabel { background: transparent; }
QLabel#head_label { font-size: 14px; font-weight: 500; color: #FFFFFF; }
QLabel#tip_label { font-size: 12px; color: rgba(255, 255, 255, 0.5); }
QLabel#head_separator { background: rgba(255, 255, 255, 0.1); }
QLabel#unchecked_label, QLabel#checked_label { font-size: 12px; color: rgba(255, 255, 255, 0.8); }
QPushButton#close_button { background: transparent; border: none; color: rgba(255, 255, 255, 0.6); }
QPushButton#close_button:hover { color: #FFFFFF; }
QPushButton#answer_item, QPushButton#choice_item {
    border: 1px solid rgba(255, 255, 255, 0.4); border-radius: 18px; background: transparent;
    font-size: 16px; color: #FFFFFF;
}
QPushButton#choice_item { border-radius: 14px; font-size: 14px; }
QPushButton#answer_item:hover, QPushButton#choice_item:hover { border-color: rgb(68, 210, 125); }
QPushButton#answer_item:checked, QPushButton#choice_item:checked {
    border-color: rgb(68, 210, 125); background: rgb(68, 210, 125);
}
QPushButton#add_button, QPushButton#remove_button, QPushButton#del_button {
    border: 1px dashed rgba(255, 255, 255, 0.4); border-radius: 18px; background: transparent;
    color: rgba(255, 255, 255, 0.8);
}
QWidget#tool_widget QPushButton { border-radius: 14px; }
QPushButton#add_button:disabled, QPushButton#remove_button:disabled, QPushButton#del_button:disabled {
    color: rgba(255, 255, 255, 0.2); border-color: rgba(255, 255, 255, 0.15);
}
QLabel#index_label { font-size: 14px; color: rgba(255, 255, 255, 0.8); }
QListWidget#list_widget { background: transparent; border: none; outline: none; }
QListWidget#list_widget::item { background: transparent; border: none; }
QPushButton#answer_button {
    min-width: 120px; min-height: 32px; max-height: 32px; border-radius: 16px; border: none;
    font-size: 14px; color: #FFFFFF; background: #EF4C4F;
}
QPushButton#answer_button:hover { background: #F26A6D; }
QPushButton#answer_button:disabled { background: rgba(255, 255, 255, 0.2); color: rgba(255, 255, 255, 0.5); }
)";

// The switch's thumb goes where its state says (its own setter leaves it until a resize).
void placeThumb(CSwitchButton* button)
{
    // sendEvent() delivers at once and does not take ownership, so an event on the stack is
    // enough. Old and new size are equal: only the handler is wanted, not a real resize.
    QResizeEvent event(button->size(), button->size());
    QCoreApplication::sendEvent(button, &event);
    button->update();
}

} // namespace

FormQuestionSetting::FormQuestionSetting(QWidget* parent)
    : QWidget(parent)
{
    // close() destroys the window, while hide(), as used in showAnswerResult(), keeps it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(500, 370);
    // Before the children: the compound editor's first rows sit in a list's viewport, which a
    // later style sheet does not reach.
    setStyleSheet(QString::fromLatin1(kStyle));
    const bool recordingRoom = CYqYavCore::instance()->isRECRoom();

    QWidget* panel = answerstyle::toolWindowBody(this);

    auto* title = new QLabel(tr("Answer Tool"), panel);
    title->setObjectName(QStringLiteral("head_label"));
    auto* tip = new QLabel(tr("Click to set the correct answer"), panel);
    tip->setObjectName(QStringLiteral("tip_label"));
    auto* close = answerstyle::iconButton(QChar(0xE70C), 16, QSize(24, 24), "close_button", panel);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 13, 20, 4);
    header->setSpacing(4);
    header->addWidget(title);
    header->addWidget(tip);
    header->addStretch();
    header->addWidget(close);
    auto* separator = new QLabel(panel);
    separator->setObjectName(QStringLiteral("head_separator"));
    separator->setFixedHeight(1);

    auto* categoryRow = new QHBoxLayout;
    categoryRow->setContentsMargins(20, 0, 15, 0);
    categoryRow->setSpacing(4);
    // A recording room gets neither the type switch nor the question counter. Both pointers stay
    // null there, so every later use tests them first.
    if (!recordingRoom) {
        auto* single = new QLabel(tr("SPM"), panel);
        single->setObjectName(QStringLiteral("unchecked_label"));
        single->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_typeSwitch = new CSwitchButton(panel);
        m_typeSwitch->setObjectName(QStringLiteral("question_type_button"));
        m_typeSwitch->setSwitchSize(24, 10);
        m_typeSwitch->setSwitchMargin(1);
        m_typeSwitch->setFixedSize(26, 12);
        m_typeSwitch->setBackgroundColor(QColor(255, 255, 255, 60));
        m_typeSwitch->setCheckedBackground(QColor(68, 210, 125));
        m_typeSwitch->setThumbColor(QColor(255, 255, 255));
        m_typeSwitch->setCheckedThumbColor(QColor(255, 255, 255));
        auto* compound = new QLabel(tr("MPM"), panel);
        compound->setObjectName(QStringLiteral("checked_label"));
        compound->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_count = new CIncreaseDecreaseButton(tr("Pbm"), panel);
        m_count->setObjectName(QStringLiteral("multiple_choice"));
        m_count->setValueRange(answeroption::minQuestions, answeroption::maxQuestions);
        m_count->hide();
        categoryRow->addWidget(single);
        categoryRow->addWidget(m_typeSwitch);
        categoryRow->addWidget(compound);
        categoryRow->addStretch();
        categoryRow->addWidget(m_count);
    }

    m_single = new FormSingleQuestion(panel);
    m_single->setObjectName(QStringLiteral("simple_choice"));
    m_compound = new FormCompoundQuestion(panel);
    m_compound->setObjectName(QStringLiteral("multiple_choice"));
    m_pages = new QStackedLayout;
    // The order of the pages matters: index 0 is the single question and 1 the compound one, as
    // isCompoundShown() and updateQuestionType() expect.
    m_pages->addWidget(m_single);
    m_pages->addWidget(m_compound);

    m_answer = new QPushButton(tr("Answer"), panel);
    m_answer->setObjectName(QStringLiteral("answer_button"));
    m_answer->setFlat(true);
    m_answer->setCursor(Qt::PointingHandCursor);
    m_answer->setFocusPolicy(Qt::NoFocus);
    // Nothing is marked at first, so the button waits for an editor to report a complete setting.
    m_answer->setEnabled(false);
    new CLimitDClickPushButton(m_answer, 1000);

    auto* body = new QVBoxLayout(panel);
    body->setContentsMargins(0, 0, 0, 20);
    body->setSpacing(6);
    body->addLayout(header);
    body->addWidget(separator);
    body->addLayout(categoryRow);
    body->addLayout(m_pages, 1);
    body->addSpacing(10);
    body->addWidget(m_answer, 0, Qt::AlignHCenter);

    // The button does not close the window itself; it emits the hub's signal, the same one
    // showAnswerResult() sends at its end.
    connect(close, &QPushButton::clicked, this,
            [] { emit Uifeatures::instance()->sigShowQuestionSetting(false, QuestionCategoryNone); });
    OutsideClose::pressButton(this, {close});
    new CRequestGuard({m_answer}, this);
    connect(m_answer, &QPushButton::clicked, this, &FormQuestionSetting::gotoAnswerResult);
    connect(CSocketControl::instance(), &CSocketControl::sigGetQuestionSeq, this, &FormQuestionSetting::showAnswerResult,
            Qt::UniqueConnection);
    if (m_typeSwitch)
        connect(m_typeSwitch, &CSwitchButton::toggled, this, &FormQuestionSetting::updateQuestionType);
    connect(m_single, &FormSingleQuestion::sigCorrectAnswerSet, this, &FormQuestionSetting::updateAnswerButton);
    connect(m_compound, &FormCompoundQuestion::sigCorrectAnswerSet, this, &FormQuestionSetting::updateAnswerButton);
    // Each change of the counter arrives as one step up or down and adds or removes one row at the
    // end of the compound page.
    if (m_count)
        connect(m_count, &CIncreaseDecreaseButton::sigValueChanged, m_compound, &FormCompoundQuestion::changeItemNum);
}

bool FormQuestionSetting::isCompoundShown() const
{
    return m_pages->currentIndex() == 1;
}

void FormQuestionSetting::updateAnswerButton(bool enable)
{
    m_answer->setEnabled(enable);
}

// Brings the switch, counter and page to the given type, whether called by the switch or directly,
// and starts with empty editors: marks made before a change of type are lost.
void FormQuestionSetting::updateQuestionType(bool compound)
{
    if (m_count)
        m_count->setVisible(compound);
    if (m_typeSwitch) {
        // Setting the switch would emit toggled and enter this method again. The former blocking
        // state is put back afterwards instead of simply being cleared.
        const bool blocked = m_typeSwitch->blockSignals(true);
        m_typeSwitch->setToggle(compound);
        placeThumb(m_typeSwitch);
        m_typeSwitch->blockSignals(blocked);
    }
    m_pages->setCurrentIndex(compound ? 1 : 0);
    clearHistoryQuestions(compound ? QuestionCategoryCompound : QuestionCategorySingle);
    // Has to come after the clearing. While the compound page drops surplus rows, the rows left
    // may still hold answers and report a complete setting, which would enable the button.
    m_answer->setEnabled(false);
}

// Either category empties both editors; it only decides which goes first. Any other value leaves
// the editors alone, though the counter still returns to its minimum.
void FormQuestionSetting::clearHistoryQuestions(const QuestionCategory& category)
{
    // A value below the range gives its minimum.
    if (m_count)
        m_count->setCurrentValue(0);
    if (category == QuestionCategoryCompound) {
        m_compound->clearHistories();
        m_single->clearHistories();
    } else if (category == QuestionCategorySingle) {
        m_single->clearHistories();
        m_compound->clearHistories();
    }
}

// Works on the core's record by reference, so what is stored here is what the result views read
// later.
void FormQuestionSetting::gotoAnswerResult()
{
    CYqYavCore* core = CYqYavCore::instance();
    CurrentQuestionInfo& question = core->currentQuestion;
    // Replaces the whole record first, so no sequence number or ended state of the former question
    // carries over.
    question = CurrentQuestionInfo();
    if (isCompoundShown()) {
        question.category = QStringLiteral("COMPOUND");
        question.questionInfos = m_compound->getQuestionSettings();
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("classroom_answer_multiple"), QStringLiteral("0090"));
    } else {
        question.category = QStringLiteral("SINGLE");
        question.questionInfos = m_single->getQuestionSettings();
    }
    // The record has already been reset here, so after this failure the core holds a category but
    // no questions, and the former question is gone.
    if (question.questionInfos.isEmpty()) {
        qDebug() << "Failed to Set Question, error: question option is empty.";
        CToastMessage::showMessage(tr("Failed to Set Question"), CToastMessage::TipError, core->classroomWindow.data(), 3000,
                                   QString());
        return;
    }
    // In a recording room nothing is sent to the socket; whoever receives sigStartAnswer carries
    // on from here.
    if (core->isRECRoom()) {
        emit sigStartAnswer();
        return;
    }
    // The sequence number is still the default of the fresh record. The real one comes with the
    // reply and is stored by showAnswerResult().
    QuestionInfo info;
    info.seq = question.seq;
    info.category = question.category;
    info.questionCount = question.questionInfos.size();
    info.questionInfos = question.questionInfos;
    // The window stays open after this call; it is hidden only once sigGetQuestionSeq arrives.
    CSocketControl::instance()->startQuestion(info);
}

void FormQuestionSetting::showAnswerResult(int seq)
{
    hide();
    CurrentQuestionInfo& question = CYqYavCore::instance()->currentQuestion;
    // A value of -1 brings no number, so the stored one is kept.
    if (seq != -1 && seq != question.seq)
        question.seq = seq;
    Uifeatures* hub = Uifeatures::instance();
    // The number is stored before these signals, so a directly connected receiver that reads the
    // core finds the right question. The request to close this window comes last.
    emit hub->sigUpdateAnswerState(YqGlobal::AnswerAnswering);
    emit hub->sigShowAnswerResult(true, YqGlobal::AnswerAnswering);
    emit hub->sigShowQuestionSetting(false, QuestionCategoryNone);
}

void FormQuestionSetting::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
