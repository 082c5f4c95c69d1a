/*
 * Edits a compound question as a list of row widgets, one per question, kept between the minimum
 * and maximum row count. Each row's change signals lead to checkCorrectAnswerSet(), which looks at
 * the whole list again and reports one yes or no through sigCorrectAnswerSet. Rows come and go
 * only at the end, so list position and question number stay in step. getQuestionSettings() reads
 * the rows when it is called; apart from the row count nothing is cached here.
 */
#include "FormCompoundQuestion.h"

#include "AnswerOptionButton.h"
#include "MultipleChoiceItem.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int rowHeight = 35;
}

FormCompoundQuestion::FormCompoundQuestion(QWidget* parent)
    : QWidget(parent)
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list_widget"));
    m_list->setSpacing(5);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setContextMenuPolicy(Qt::NoContextMenu);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 10, 0);
    layout->addWidget(m_list);
    initItems();
}

// Null when the position is outside the list or the item carries no row widget, so callers test
// the result.
MultipleChoiceItem* FormCompoundQuestion::row(int position) const
{
    QListWidgetItem* item = m_list->item(position);
    return item ? qobject_cast<MultipleChoiceItem*>(m_list->itemWidget(item)) : nullptr;
}

void FormCompoundQuestion::addQuestion(int rowPosition)
{
    if (m_list->count() >= answeroption::maxQuestions)
        return;
    auto* item = new QListWidgetItem(m_list);
    // The row widget stays usable; the list item itself takes no selection or focus.
    item->setFlags(Qt::NoItemFlags);
    // The item does not take its height from the widget set on it, so the hint fixes it; the width
    // of 0 leaves the row to the view.
    item->setSizeHint(QSize(0, rowHeight));
    auto* question = new MultipleChoiceItem(rowPosition, m_list);
    question->setObjectName(QStringLiteral("choice_item"));
    m_list->setItemWidget(item, question);
    connect(question, &MultipleChoiceItem::sigCheckAnswerSet, this, &FormCompoundQuestion::checkCorrectAnswerSet,
            Qt::UniqueConnection);
    connect(question, &MultipleChoiceItem::sigItemChoiceNumChanged, this, &FormCompoundQuestion::checkCorrectAnswerSet,
            Qt::UniqueConnection);
    setCurrentItemNum(m_list->count());
}

void FormCompoundQuestion::addQuestions(int count)
{
    for (int i = 0; i < count; ++i)
        addQuestion(m_list->count());
}

void FormCompoundQuestion::initItems()
{
    addQuestions(answeroption::minQuestions);
}

void FormCompoundQuestion::removeLastQuestion()
{
    if (m_list->count() == 0)
        return;
    QListWidgetItem* item = m_list->item(m_list->count() - 1);
    if (QWidget* question = m_list->itemWidget(item)) {
        m_list->removeItemWidget(item);
        // The widget lives on until the event loop deletes it; cutting its connections first keeps
        // a late signal from starting a check on a list it has left.
        question->disconnect(this);
        question->hide();
        question->deleteLater();
    }
    // takeItem() hands ownership to the caller, so the item has to be deleted here.
    delete m_list->takeItem(m_list->count() - 1);
    setCurrentItemNum(m_list->count());
}

// One step per call. At a limit the list stays as it is, but the state is still reported.
void FormCompoundQuestion::changeItemNum(bool add)
{
    if (add) {
        if (m_list->count() < answeroption::maxQuestions)
            addQuestion(m_list->count());
    } else if (m_list->count() > answeroption::minQuestions) {
        removeLastQuestion();
    }
    checkCorrectAnswerSet();
}

void FormCompoundQuestion::checkCorrectAnswerSet()
{
    if (m_list->count() == 0)
        return;
    for (int position = 0; position < m_list->count(); ++position) {
        const MultipleChoiceItem* question = row(position);
        // The first incomplete row decides: with three rows and no answer in the second, false
        // goes out and the third is not looked at.
        if (!question || !question->isChoiceItemAnswerSet()) {
            emit sigCorrectAnswerSet(false);
            return;
        }
    }
    emit sigCorrectAnswerSet(true);
}

// Reuses the remaining rows instead of rebuilding them. From five rows the last three go, then
// each one left is brought to the initial options: a row with six loses two, a row with two gains
// two.
void FormCompoundQuestion::resetUI()
{
    while (m_list->count() > answeroption::minQuestions) {
        removeLastQuestion();
        checkCorrectAnswerSet();
    }
    while (m_list->count() < answeroption::minQuestions)
        addQuestion(m_list->count());
    for (int position = 0; position < m_list->count(); ++position) {
        MultipleChoiceItem* question = row(position);
        if (!question)
            continue;
        while (question->choiceCount() > answeroption::initialOptions)
            question->deleteItem(true);
        for (int option = 0; option < answeroption::initialOptions; ++option)
            question->updateItemChecked(option, false);
        while (question->choiceCount() < answeroption::initialOptions)
            question->addItem();
    }
}

QList<YqQuestion> FormCompoundQuestion::getQuestionSettings() const
{
    QList<YqQuestion> questions;
    for (int position = 0; position < m_list->count(); ++position) {
        const MultipleChoiceItem* question = row(position);
        if (!question)
            continue;
        YqQuestion settings;
        question->getQuestionSettings(settings);
        // The index is the row's own number, the one later used to match results to the question.
        settings.index = question->questionNumber();
        questions << settings;
    }
    return questions;
}
