/*
 * Keeps the options of one numbered question as a row of checkable buttons and copies them into a
 * question record. The constructor fills the row through appendItem(), which emits nothing; later
 * changes through addItem(), deleteItem() and deleteItems() work on the end of m_items, refresh
 * the tool buttons and then emit sigItemChoiceNumChanged. A click on an option goes out as
 * sigCheckAnswerSet without details, so a receiver asks isChoiceItemAnswerSet() for the state.
 */
#include "MultipleChoiceItem.h"

#include "AnswerOptionButton.h"
#include "AnswerStyle.h"
#include "Utility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int optionSize = 28;
}

MultipleChoiceItem::MultipleChoiceItem(int row, QWidget* parent)
    : QWidget(parent)
    , m_number(row + 1)
{
    m_indexLabel = new QLabel(QStringLiteral("%1.").arg(m_number), this);
    m_indexLabel->setObjectName(QStringLiteral("index_label"));
    m_indexLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_indexLabel->setFixedWidth(24);

    // The options have a container of their own, which appendItem() finds again as the parent
    // widget of m_optionBox.
    auto* options = new QWidget(this);
    m_optionBox = new QHBoxLayout(options);
    m_optionBox->setContentsMargins(0, 0, 0, 0);
    m_optionBox->setSpacing(10);

    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("tool_widget"));
    m_deleteButton = answerstyle::iconButton(QChar(0xE689), 14, QSize(optionSize, optionSize), "del_button", tools);
    m_addButton = answerstyle::iconButton(QChar(0xE6D0), 14, QSize(optionSize, optionSize), "add_button", tools);
    auto* toolLayout = new QHBoxLayout(tools);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(10);
    toolLayout->addWidget(m_deleteButton);
    toolLayout->addWidget(m_addButton);
    // The lambda keeps the bool of clicked() from arriving as force, so a click always respects
    // the minimum.
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteItem(false); });
    connect(m_addButton, &QPushButton::clicked, this, &MultipleChoiceItem::addItem);

    auto* rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(10);
    rowLayout->addWidget(m_indexLabel);
    rowLayout->addWidget(options);
    rowLayout->addStretch();
    rowLayout->addWidget(tools);
    initQuestion();
}

void MultipleChoiceItem::initQuestion()
{
    for (int i = 0; i < answeroption::initialOptions; ++i)
        appendItem();
    updateToolButton();
}

void MultipleChoiceItem::appendItem()
{
    // The size before appending is the new option's position: with A to D present it is 4.
    QPushButton* item =
        answeroption::create(Utility::convertToLetter(m_items.size()), optionSize, "choice_item", m_optionBox->parentWidget());
    connect(item, &QPushButton::clicked, this, &MultipleChoiceItem::sigCheckAnswerSet);
    m_items << item;
    m_optionBox->addWidget(item);
}

void MultipleChoiceItem::removeLastItem()
{
    // takeLast() needs a non-empty list, which both callers check first.
    QPushButton* item = m_items.takeLast();
    m_optionBox->removeWidget(item);
    item->disconnect(this);
    delete item;
}

void MultipleChoiceItem::addItem()
{
    // Checked here too, since a call from code does not pass through the disabled button.
    if (m_items.size() >= answeroption::maxOptions)
        return;
    appendItem();
    updateToolButton();
    emit sigItemChoiceNumChanged();
}

void MultipleChoiceItem::deleteItem(bool force)
{
    // With two options left, deleteItem(false) does nothing while deleteItem(true) leaves one;
    // force can go on down to an empty row.
    if (m_items.isEmpty() || (!force && m_items.size() <= answeroption::minOptions))
        return;
    removeLastItem();
    updateToolButton();
    emit sigItemChoiceNumChanged();
}

void MultipleChoiceItem::deleteItems()
{
    while (!m_items.isEmpty())
        removeLastItem();
    updateToolButton();
    // One signal for the whole clearing, not one per option, and it comes even if the row was
    // already empty.
    emit sigItemChoiceNumChanged();
}

void MultipleChoiceItem::updateToolButton()
{
    const int count = m_items.size();
    m_addButton->setEnabled(count < answeroption::maxOptions);
    // Forced deletion can leave fewer options than the minimum; the delete button is then off and
    // the add button on.
    m_deleteButton->setEnabled(count >= answeroption::maxOptions || count > answeroption::minOptions);
}

void MultipleChoiceItem::updateItemChecked(int position, bool checked)
{
    if (position < 0 || position >= m_items.size())
        return;
    // setChecked() does not emit clicked(), so a change made here sends no sigCheckAnswerSet.
    m_items.at(position)->setChecked(checked);
}

bool MultipleChoiceItem::isChoiceItemAnswerSet() const
{
    for (const QPushButton* item : m_items) {
        if (item->isChecked())
            return true;
    }
    return false;
}

void MultipleChoiceItem::getQuestionSettings(YqQuestion& question) const
{
    if (m_items.isEmpty())
        return;
    // Appends to the lists, so the caller passes a record whose lists are empty; the type below is
    // chosen from the whole length of normOptions, including entries that were there before.
    question.options << answeroption::texts(m_items, false);
    question.normOptions << answeroption::texts(m_items, true);
    question.type = answeroption::questionType(question.normOptions.size());
}
