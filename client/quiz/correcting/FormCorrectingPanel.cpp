/*
 * Shows one student's answers as a scrolling list of rows under a head with the name and the three
 * counts. The student, the counts and the mode come from the core's correctingState, which must be
 * filled before the panel is built. setUserAnswerInfo then replaces the rows, and each row's
 * signals move the counts as the teacher marks. "Corrected" gathers the rows' results and sends
 * them once none is empty, while either back button asks the room for the question's list again.
 * correctionFailed makes "Corrected" available for another try.
 */
#include "FormCorrectingPanel.h"

#include "CCorrectingDataListItem.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "CorrectingLook.h"
#include "IconGlyph.h"
#include "OutsideClose.h"
#include "WidgetFont.h"
#include "YqTrackAgent.h"

#include <QVariant>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The selectors match the object names given in the constructor, so a renamed widget silently
// loses its look. The two bottom buttons have a radius of 20, half of their fixed height of 40,
// which gives them round ends.
const char kStyle[] = R"(
QWidget#main_widget { background: rgba(69, 69, 69, 1); border-radius: 8px; }
QLabel { background: transparent; color: #FFFFFF; font-size: 13px; }
QLabel#separator { min-height: 1px; max-height: 1px; background: rgba(255, 255, 255, 0.1); }
QPushButton#back_button { border: none; background: transparent; color: #FFFFFF; }
QScrollArea#answer_content { background: transparent; border: none; }
QWidget#answer_rows { background: transparent; }
QTextEdit#answer_edit { background: rgba(255, 255, 255, 0.06); border: none; border-radius: 4px; color: #FFFFFF; font-size: 13px; }
QLabel#key_label { color: rgba(255, 255, 255, 0.6); font-size: 12px; }
QLabel#not_correct_label { color: rgba(255, 255, 255, 0.5); font-size: 12px; }
QPushButton#corrected_button, QPushButton#back_btn { min-width: 134px; max-width: 134px; min-height: 40px; max-height: 40px;
    border: none; border-radius: 20px; color: #FFFFFF; font-size: 14px; }
QPushButton#corrected_button { background: rgba(239, 76, 79, 1); }
QPushButton#corrected_button:disabled { background: rgba(239, 76, 79, 0.3); color: rgba(255, 255, 255, 0.5); }
QPushButton#back_btn { background: rgba(255, 255, 255, 0.2); }
QScrollBar:vertical { width: 6px; background: transparent; }
QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.2); border-radius: 3px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
)";

QLabel* separatorLine(QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("separator"));
    return line;
}

// One more or one less in a count label.
void step(QLabel* label, bool up)
{
    // The label's text is the only store of the count: "4" becomes "5" when up is true and "3"
    // otherwise. The text must therefore stay a bare number, since toInt gives 0 for anything
    // else.
    label->setText(QString::number(label->text().toInt() + (up ? 1 : -1)));
}

} // namespace

FormCorrectingPanel::FormCorrectingPanel(QWidget* parent)
    : QWidget(parent)
{
    const ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
    // Either flag makes the panel read-only. setUserAnswerInfo does not work this out again, so a
    // reused panel keeps the mode it was built with.
    m_readOnly = state.published || state.studentReviewed;
    QWidget* main = correctingcounts::buildFrame(this);
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(15, 12, 20, 13);
    head->setSpacing(6);
    m_backArrow = new QPushButton(QString(QChar(0xE650)), main);
    m_backArrow->setObjectName(QStringLiteral("back_button"));
    IconGlyph::apply(m_backArrow, 15);
    m_backArrow->setFlat(true);
    m_backArrow->setFocusPolicy(Qt::NoFocus);
    m_backArrow->setCursor(Qt::PointingHandCursor);
    m_name = new QLabel(main);
    m_name->setObjectName(QStringLiteral("stu_name"));
    // Plain text keeps a name that contains markup, such as "<b>", from being rendered as rich
    // text.
    m_name->setTextFormat(Qt::PlainText);
    QFont nameFont(QStringLiteral(YQ_UI_FONT_FAMILY), 16);
    nameFont.setWeight(QFont::Medium);
    m_name->setFont(nameFont);
    m_name->setText(state.studentName);
    // The panel keeps its own copy of the id, so a correction goes to the student shown here even
    // if the core's state has since moved on to another one.
    m_studentId = state.studentId;
    auto* countWidget = new QWidget(main);
    countWidget->setObjectName(QStringLiteral("correcting_widget"));
    auto* countRow = new QHBoxLayout(countWidget);
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(5);
    countRow->addWidget(new QLabel(tr("Correct Info:"), countWidget));
    countRow->addLayout(correctingcounts::addGroup(countWidget, state.rightCount, state.wrongCount, state.partRightCount,
                                                   &m_rightCount, &m_wrongCount, &m_partRightCount));
    head->addWidget(m_backArrow);
    head->addWidget(m_name);
    head->addStretch();
    head->addWidget(countWidget);
    layout->addLayout(head);
    layout->addWidget(separatorLine(main));
    layout->addSpacing(12);

    m_scroll = new QScrollArea(main);
    m_scroll->setObjectName(QStringLiteral("answer_content"));
    m_scroll->setFixedWidth(475);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("answer_rows"));
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(15);
    // The content widget is stretched to fill the scroll area, so without the top alignment a few
    // short rows would be spread over the whole height.
    m_rows->setAlignment(Qt::AlignTop);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(separatorLine(main));
    layout->addSpacing(9);

    auto* bottom = new QHBoxLayout;
    m_corrected = new QPushButton(tr("Corrected"), main);
    m_corrected->setObjectName(QStringLiteral("corrected_button"));
    m_back = new QPushButton(tr("Back"), main);
    m_back->setObjectName(QStringLiteral("back_btn"));
    for (QPushButton* button : {m_corrected, m_back}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
    // Exactly one of the two bottom buttons is visible, and the arrow in the head is there in both
    // modes.
    m_corrected->setVisible(!m_readOnly);
    m_back->setVisible(m_readOnly);
    bottom->addStretch();
    bottom->addWidget(m_corrected);
    bottom->addWidget(m_back);
    bottom->addStretch();
    layout->addLayout(bottom);

    // Its requests go behind the pages' whiteboard messages, on their thread, as part of the
    // press: held until their own acknowledgement or deadline.
    m_guard = new CRequestGuard({m_corrected, m_back, m_backArrow}, this);
    connect(m_corrected, &QPushButton::clicked, this, &FormCorrectingPanel::onCorrected);
    connect(m_back, &QPushButton::clicked, this, &FormCorrectingPanel::onBack);
    connect(m_backArrow, &QPushButton::clicked, this, &FormCorrectingPanel::onBack);
    // No close: a close from outside goes back to the answers' list as the back button does.
    OutsideClose::pressButton(this, {m_back, m_backArrow});
    setStyleSheet(QLatin1String(kStyle));
}

// A null info leaves the panel as it was. The name, id and counts are taken from the core and not
// from info, so the state must already name the student whose answers these are. The counts are
// set outright before the rows are added, which drops any steps made for the previous student.
void FormCorrectingPanel::setUserAnswerInfo(UserAnswerInfo* info)
{
    if (!info)
        return;
    // A panel reused for a later answer shows that student alone.
    clearAnswerRows();
    const ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
    m_studentId = state.studentId;
    m_name->setText(state.studentName);
    m_rightCount->setText(QString::number(state.rightCount));
    m_wrongCount->setText(QString::number(state.wrongCount));
    m_partRightCount->setText(QString::number(state.partRightCount));
    for (int i = 0; i < info->answers.size(); ++i)
        addAnswerContent(i, info->answers.at(i));
}

void FormCorrectingPanel::clearAnswerRows()
{
    // takeAt passes the layout item to the caller, hence the delete, but the row widget belongs to
    // its parent and has to be removed separately. It is hidden at once because deleteLater keeps
    // it alive until control is back in the event loop. An item without a widget, such as a
    // spacer, is simply deleted.
    while (m_rows && m_rows->count() > 0) {
        QLayoutItem* item = m_rows->takeAt(m_rows->count() - 1);
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
}

QString FormCorrectingPanel::studentName() const
{
    return m_name->text();
}

void FormCorrectingPanel::addAnswerContent(int index, const ExamAnswerInfo& answer)
{
    if (!m_rows)
        return;
    auto* row = new CCorrectingDataListItem(index, m_rows->parentWidget());
    // answerRows looks for this name, so a row without it would be left out of the results.
    row->setObjectName(QStringLiteral("data_item"));
    row->setStuAnswerContent(answer.answer);
    row->setAnswerContent(answer.rightAnswer);
    // The stored result is set before the signals are connected, so restoring it cannot step the
    // counts, which come from the core's state, or report a marking event.
    row->setCorrectResult(answer.correctionResult);
    m_rows->addWidget(row);
    const auto track = [](const char* event) {
        YqTrackAgent::instance()->onEventTriger4NormalType(QLatin1String(event), QStringLiteral("0090"));
    };
    // A true argument adds one and a false one takes one away, so clearing a "right" mark turns a
    // count of 3 into 2. The event is reported in both cases.
    connect(row, &CCorrectingDataListItem::sigCorrectRight, this, [this, track](bool checked) {
        step(m_rightCount, checked);
        track("completion_review_right");
    });
    connect(row, &CCorrectingDataListItem::sigCorrectError, this, [this, track](bool checked) {
        step(m_wrongCount, checked);
        track("completion_review_wrong");
    });
    connect(row, &CCorrectingDataListItem::sigCorrectHalfRight, this, [this, track](bool checked) {
        step(m_partRightCount, checked);
        track("completion_review_half_right");
    });
}

QList<CCorrectingDataListItem*> FormCorrectingPanel::answerRows() const
{
    QList<CCorrectingDataListItem*> rows;
    // The rows come back in layout order, which is the order of the answers. With no layout the
    // loop does not run and the list is empty.
    for (int i = 0; m_rows && i < m_rows->count(); ++i) {
        auto* row = qobject_cast<CCorrectingDataListItem*>(m_rows->itemAt(i)->widget());
        if (row && row->objectName() == QLatin1String("data_item"))
            rows << row;
    }
    return rows;
}

int FormCorrectingPanel::getCorrectResult(QList<QString>& results) const
{
    // The list gets one entry per answer row, keeping each result at its answer's position. With
    // three rows and the second unmarked, it holds three entries, the middle one empty, and the
    // return value is 2.
    results.clear();
    int corrected = 0;
    // Only answer rows count: another item of the layout neither blocks the send nor adds an
    // empty result.
    for (CCorrectingDataListItem* row : answerRows()) {
        const QString result = row->correctResult();
        results << result;
        if (!result.isEmpty())
            ++corrected;
    }
    return corrected;
}

// The results are sent only when the number of corrected answers equals the number of rows. With 2
// of 3 marked, nothing is sent and the message names 3 - 2 = 1 open problem. With no rows, 0
// equals 0, so the call takes the sending path.
void FormCorrectingPanel::onCorrected()
{
    QList<QString> results;
    const int corrected = getCorrectResult(results);
    if (corrected == results.size()) {
        // An empty correction (a student without answers) goes to the room socket, which sends
        // nothing for it: no acknowledgement comes, so the button stays as it is.
        if (!results.isEmpty())
            m_corrected->setEnabled(false);
        // The question comes from the core's current state, whereas the student is the one the
        // panel remembered.
        const ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
        CSocketControl::instance()->correctAnswer(state.questionId, m_studentId, results);
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("completion_review_complete"), QStringLiteral("0090"));
        return;
    }
    CToastLabel::showMessage(tr("There is still %1 problem not corrected").arg(results.size() - corrected), this, 2000, QString());
}

// Undoes the disabling done in onCorrected. In read-only mode there is nothing to undo, as that
// button is hidden.
void FormCorrectingPanel::correctionFailed()
{
    if (m_corrected && !m_readOnly)
        m_corrected->setEnabled(true);
}

// Only asks for the list of the current question; nothing here closes the panel. Both back buttons
// end here.
void FormCorrectingPanel::onBack()
{
    CSocketControl::instance()->getBlankAnswerInfo(CYqYavCore::instance()->correctingState.questionId);
}
