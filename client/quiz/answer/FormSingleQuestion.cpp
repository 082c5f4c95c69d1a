/*
 * Edits the options of one question and turns them into a question record. The constructor makes
 * just the empty grid, so resetUI() has to run before there are option or tool buttons. After that
 * addItem() and removeItem() work on the end of m_items, whose order gives both the letters and
 * the grid cells, and the tool buttons move to the two cells behind it. Clicking or removing an
 * option reports through sigCorrectAnswerSet whether a checked one is left, and
 * getQuestionSettings() reads the same buttons on demand.
 */
#include "FormSingleQuestion.h"

#include "AnswerOptionButton.h"
#include "AnswerStyle.h"
#include "Utility.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

constexpr int columns = 5;
constexpr int optionSize = 36;

// Fills row by row, with x as the column and y as the row: position 6 gives 6 % 5 = 1 and 6 / 5 =
// 1, the second cell of the second row. QGridLayout takes the row first, so callers pass y before
// x.
QPoint cell(int position)
{
    return QPoint(position % columns, position / columns);
}

} // namespace

FormSingleQuestion::FormSingleQuestion(QWidget* parent)
    : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(60, 25, 60, 0);
    m_grid->setHorizontalSpacing(30);
    m_grid->setVerticalSpacing(30);
    // The used columns stay packed to the left.
    m_grid->setColumnStretch(columns, 1);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
}

QPushButton* FormSingleQuestion::createItem(int position)
{
    QPushButton* item = answeroption::create(Utility::convertToLetter(position), optionSize, "answer_item", this);
    connect(item, &QPushButton::clicked, this, &FormSingleQuestion::checkCorrectAnswerSet);
    return item;
}

void FormSingleQuestion::initItems()
{
    // Appends, so m_items must be empty here; destroyItems() sees to that.
    for (int position = 0; position < answeroption::initialOptions; ++position)
        m_items << createItem(position);
}

void FormSingleQuestion::initUI()
{
    m_removeButton = answerstyle::iconButton(QChar(0xE689), 14, QSize(optionSize, optionSize), "remove_button", this);
    m_addButton = answerstyle::iconButton(QChar(0xE6D0), 14, QSize(optionSize, optionSize), "add_button", this);
    connect(m_removeButton, &QPushButton::clicked, this, &FormSingleQuestion::removeItem);
    connect(m_addButton, &QPushButton::clicked, this, &FormSingleQuestion::addItem);
}

void FormSingleQuestion::layoutItems()
{
    for (int position = 0; position < m_items.size(); ++position) {
        const QPoint at = cell(position);
        m_grid->addWidget(m_items.at(position), at.y(), at.x());
    }
}

void FormSingleQuestion::layoutButtons()
{
    if (!m_removeButton || !m_addButton)
        return;
    m_grid->removeWidget(m_removeButton);
    m_grid->removeWidget(m_addButton);
    // With 4 options the remove button takes position 4, the end of the first row, and the add
    // button position 5, the start of the second.
    const QPoint removeAt = cell(m_items.size());
    const QPoint addAt = cell(m_items.size() + 1);
    m_grid->addWidget(m_removeButton, removeAt.y(), removeAt.x());
    m_grid->addWidget(m_addButton, addAt.y(), addAt.x());
}

void FormSingleQuestion::destroyItems()
{
    for (QPushButton* item : qAsConst(m_items)) {
        m_grid->removeWidget(item);
        item->disconnect(this);
        delete item;
    }
    m_items.clear();
    for (QPushButton* button : {m_removeButton, m_addButton}) {
        // Both are null at the first reset, before initUI() has ever run.
        if (!button)
            continue;
        m_grid->removeWidget(button);
        button->disconnect(this);
        delete button;
    }
    // layoutButtons() and updateToolButton() test for null, so no deleted button may stay in these
    // members.
    m_removeButton = nullptr;
    m_addButton = nullptr;
}

void FormSingleQuestion::updateToolButton()
{
    if (!m_removeButton || !m_addButton)
        return;
    const int count = m_items.size();
    m_addButton->setEnabled(count < answeroption::maxOptions);
    m_removeButton->setEnabled(count >= answeroption::maxOptions || count > answeroption::minOptions);
}

void FormSingleQuestion::resetUI()
{
    destroyItems();
    initItems();
    layoutItems();
    // The options come first because layoutButtons() derives its cells from the size of m_items.
    initUI();
    layoutButtons();
    updateToolButton();
}

void FormSingleQuestion::addItem()
{
    if (m_items.size() >= answeroption::maxOptions)
        return;
    QPushButton* item = createItem(m_items.size());
    m_items << item;
    // The option is already in the list, so a fifth one gets position 4, the cell the remove
    // button has held until now.
    const QPoint at = cell(m_items.size() - 1);
    // The tool buttons move on first, out of the new option's cell.
    layoutButtons();
    m_grid->addWidget(item, at.y(), at.x());
    item->show();
    updateToolButton();
}

void FormSingleQuestion::removeItem()
{
    if (m_items.size() <= answeroption::minOptions)
        return;
    QPushButton* item = m_items.takeLast();
    m_grid->removeWidget(item);
    item->disconnect(this);
    delete item;
    updateToolButton();
    layoutButtons();
    // The removed option may have been the only checked one.
    checkCorrectAnswerSet();
}

void FormSingleQuestion::checkCorrectAnswerSet()
{
    emit sigCorrectAnswerSet(!answeroption::texts(m_items, true).isEmpty());
}

QList<YqQuestion> FormSingleQuestion::getQuestionSettings() const
{
    YqQuestion question;
    question.index = 1;
    question.options = answeroption::texts(m_items, false);
    question.normOptions = answeroption::texts(m_items, true);
    question.type = answeroption::questionType(question.normOptions.size());
    // An unfinished question gives an empty list, never a half-filled record.
    if (question.options.isEmpty() || question.normOptions.isEmpty())
        return {};
    return {question};
}
