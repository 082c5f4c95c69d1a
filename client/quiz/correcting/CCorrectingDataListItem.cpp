/*
 * Shows one answer of a student with its key and, beside the key, either three marking buttons or
 * the stored mark. The constructor builds both forms into the same row, and setCorrectResult()
 * picks the visible one from the correctingState shared through the core. That state must
 * therefore be up to date before the call, and a later change of it shows only after another call.
 * Marking goes out through the three toggled signals, and correctResult() reads the buttons alone,
 * not the result given to setCorrectResult().
 */
#include "CCorrectingDataListItem.h"

#include "CCommonLabel.h"
#include "CYqYavCore.h"
#include "ExamStyle.h"
#include "IconGlyph.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A label has its colour all the time, whereas a button stays a dimmed white until it is checked
// and only then takes the colour of its mark.
QString glyphStyle(const char* color, bool button)
{
    if (!button)
        return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(QLatin1String(color));
    return QStringLiteral("QPushButton { border: none; background: transparent; color: rgba(255, 255, 255, 0.5); }"
                          "QPushButton:checked { color: %1; }")
        .arg(QLatin1String(color));
}

} // namespace

CCorrectingDataListItem::CCorrectingDataListItem(int index, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 10, 0);
    layout->setSpacing(8);
    // The index counts from 0 and the shown number from 1, so index 0 reads 1.
    auto* number = new QLabel(QStringLiteral("%1.").arg(index + 1), this);
    number->setObjectName(QStringLiteral("index_label"));
    number->setFixedWidth(18);
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(number, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(6);
    m_answer = new QTextEdit(this);
    m_answer->setObjectName(QStringLiteral("answer_edit"));
    m_answer->setReadOnly(true);
    // The student's text is shown as typed, never as markup.
    m_answer->setAcceptRichText(false);
    m_answer->setFixedWidth(400);
    m_answer->setMinimumHeight(36);
    m_answer->setMaximumHeight(80);
    m_answer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The width is fixed and there is no sideways scrolling, so long text wraps and, beyond the
    // maximum height, scrolls vertically.
    m_answer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_answer->setContextMenuPolicy(Qt::NoContextMenu);
    right->addWidget(m_answer);

    auto* keyRow = new QHBoxLayout;
    keyRow->setContentsMargins(0, 0, 0, 0);
    keyRow->setSpacing(0);
    m_key = new CCommonLabel(this);
    m_key->setObjectName(QStringLiteral("key_label"));
    // Markup left in the key appears as characters instead of being rendered.
    m_key->setTextFormat(Qt::PlainText);
    m_key->setFixedWidth(280);
    m_key->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    keyRow->addWidget(m_key, 0, Qt::AlignTop | Qt::AlignLeft);
    keyRow->addStretch();

    m_choices = new QWidget(this);
    m_choices->setObjectName(QStringLiteral("choice_widget"));
    auto* choiceRow = new QHBoxLayout(m_choices);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(20);
    m_group = new QButtonGroup(this);
    // Checking one choice unchecks the previous one, and a click on the checked button does not
    // clear it. Once a mark is set, clicking can change it but not take it back to none.
    m_group->setExclusive(true);
    // Each row carries the address of the member it fills, so the loop can create the button and
    // store it in one go. The order of the rows is the order on screen.
    const struct {
        QChar glyph;
        const char* color;
        const char* name;
        QPushButton** button;
    } choices[] = {{examstyle::kRightGlyph, examstyle::kRightColor, "right_button", &m_rightButton},
                   {examstyle::kWrongGlyph, examstyle::kWrongColor, "wrong_button", &m_wrongButton},
                   {examstyle::kPartRightGlyph, examstyle::kPartRightColor, "part_right_button", &m_partRightButton}};
    for (const auto& choice : choices) {
        auto* button = new QPushButton(QString(choice.glyph), m_choices);
        button->setObjectName(QLatin1String(choice.name));
        IconGlyph::apply(button, 12);
        button->setFixedSize(24, 24);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        button->setChecked(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(glyphStyle(choice.color, true));
        m_group->addButton(button);
        choiceRow->addWidget(button);
        *choice.button = button;
    }
    keyRow->addWidget(m_choices, 0, Qt::AlignRight | Qt::AlignTop);

    // The same scheme for the stored mark, with plain labels that cannot be clicked.
    const struct {
        QChar glyph;
        const char* color;
        QLabel** label;
    } results[] = {{examstyle::kRightGlyph, examstyle::kRightColor, &m_rightLabel},
                   {examstyle::kWrongGlyph, examstyle::kWrongColor, &m_wrongLabel},
                   {examstyle::kPartRightGlyph, examstyle::kPartRightColor, &m_partRightLabel}};
    for (const auto& result : results) {
        auto* label = new QLabel(QString(result.glyph), this);
        IconGlyph::apply(label, 14);
        label->setFixedSize(25, 25);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(glyphStyle(result.color, false));
        // Hidden until setCorrectResult() chooses; before its first call the row offers the
        // choices.
        label->hide();
        keyRow->addWidget(label, 0, Qt::AlignRight | Qt::AlignTop);
        *result.label = label;
    }
    m_notCorrect = new QLabel(tr("Not Correct"), this);
    m_notCorrect->setObjectName(QStringLiteral("not_correct_label"));
    m_notCorrect->hide();
    keyRow->addWidget(m_notCorrect, 0, Qt::AlignRight | Qt::AlignTop);
    right->addLayout(keyRow);
    layout->addLayout(right);

    // toggled() also fires for the button that loses its check. Going from right to wrong emits
    // sigCorrectRight(false) as well as sigCorrectError(true), so receivers must look at the bool.
    // It fires for setChecked() from code too, unlike clicked().
    connect(m_rightButton, &QPushButton::toggled, this, &CCorrectingDataListItem::sigCorrectRight);
    connect(m_wrongButton, &QPushButton::toggled, this, &CCorrectingDataListItem::sigCorrectError);
    connect(m_partRightButton, &QPushButton::toggled, this, &CCorrectingDataListItem::sigCorrectHalfRight);
}

void CCorrectingDataListItem::setStuAnswerContent(const QString& answer)
{
    // Filling in the text must not look like a change to listeners. The former blocking state is
    // put back afterwards, so a block set by a caller survives.
    const bool blocked = m_answer->blockSignals(true);
    m_answer->setPlainText(answer);
    m_answer->blockSignals(blocked);
}

void CCorrectingDataListItem::setAnswerContent(QString key)
{
    // Works on the by-value copy. Just these two exact tags go: <p>cat</p> becomes cat, while a
    // paragraph tag with attributes stays in the text.
    key.remove(QStringLiteral("<p>")).remove(QStringLiteral("</p>"));
    m_key->setWrapText(tr("Keys:") + key);
}

void CCorrectingDataListItem::setCorrectResult(const QString& result)
{
    const ExamCorrectingState& state = CYqYavCore::instance()->correctingState;
    // Either flag alone ends the marking and switches the row to the stored result.
    const bool readOnly = state.published || state.studentReviewed;
    m_choices->setVisible(!readOnly);
    // While marking is open, all four labels stay hidden whatever the result is. Otherwise at most
    // one shows, since the tests exclude each other; a non-empty string other than these three
    // shows none.
    m_rightLabel->setVisible(readOnly && result == QLatin1String("right"));
    m_wrongLabel->setVisible(readOnly && result == QLatin1String("wrong"));
    m_partRightLabel->setVisible(readOnly && result == QLatin1String("partRight"));
    m_notCorrect->setVisible(readOnly && result.isEmpty());
}

QString CCorrectingDataListItem::correctResult() const
{
    // The group is exclusive, so at most one test succeeds. The strings must stay the same as
    // those compared in setCorrectResult().
    if (m_rightButton->isChecked())
        return QStringLiteral("right");
    if (m_wrongButton->isChecked())
        return QStringLiteral("wrong");
    if (m_partRightButton->isChecked())
        return QStringLiteral("partRight");
    return QString();
}
