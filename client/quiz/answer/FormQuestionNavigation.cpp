/*
 * Builds a column of exclusive buttons whose group ids equal their question numbers, with 0 for
 * the whole paper. User clicks go out as sigQuestionIndexChanged, while setQuestionChecked() only
 * moves the mark. The number of entries is fixed at construction, so the core must hold the
 * questions before this widget is made.
 */
#include "FormQuestionNavigation.h"

#include "CRequestGuard.h"
#include "CYqYavCore.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
FormQuestionNavigation { background: transparent; }
QPushButton#question_index {
    background: transparent; border: none; border-radius: 10px;
    font-size: 12px; color: rgba(255, 255, 255, 0.6);
}
QPushButton#question_index:hover { color: rgba(255, 255, 255, 0.9); }
QPushButton#question_index:checked { background: rgba(239, 76, 79, 1); color: #FFFFFF; }
)";

} // namespace

FormQuestionNavigation::FormQuestionNavigation(QWidget* parent)
    : QWidget(parent)
{
    m_questionCount = CYqYavCore::instance()->currentQuestion.questionInfos.size();
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 40, 0, 0);
    m_layout->setSpacing(12);
    // Runs to the count inclusive: five questions give six buttons, ids 0 to 5, and no questions
    // give "All" alone.
    for (int id = 0; id <= m_questionCount; ++id) {
        auto* button = new QPushButton(id == 0 ? tr("All") : QString::number(id), this);
        button->setObjectName(QStringLiteral("question_index"));
        button->setFlat(true);
        button->setCheckable(true);
        button->setChecked(false);
        button->setFixedSize(44, 20);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        m_group->addButton(button, id);
        m_layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    m_layout->addStretch();
    // Each entry asks the room for what it shows: one entry's answer at a time.
    auto* guard = new CRequestGuard(this);
    for (QAbstractButton* button : m_group->buttons())
        guard->addButton(button);
    connect(m_group, &QButtonGroup::idClicked, this, &FormQuestionNavigation::sigQuestionIndexChanged);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));
}

void FormQuestionNavigation::setQuestionChecked(int index, bool checked)
{
    if (index < 0 || index > m_questionCount)
        return;
    // Layout position equals button id because the buttons went in first and in id order; anything
    // inserted before them would break this lookup.
    QLayoutItem* item = m_layout->itemAt(index);
    auto* button = item ? qobject_cast<QPushButton*>(item->widget()) : nullptr;
    if (!button || button->objectName() != QLatin1String("question_index"))
        return;
    // An exclusive group keeps its checked button checked.
    m_group->setExclusive(checked);
    // Checking an entry unchecks the former one through the group. setChecked() emits no click, so
    // sigQuestionIndexChanged stays quiet.
    button->setChecked(checked);
    m_group->setExclusive(true);
}

int FormQuestionNavigation::checkedIndex() const
{
    return m_group->checkedId();
}

int FormQuestionNavigation::entryCount() const
{
    // Counts "All" too, so it is one more than the number of questions.
    return m_group->buttons().size();
}
