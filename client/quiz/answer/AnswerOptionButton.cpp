/*
 * Builds the letter buttons and reads the answer back from them: a button's text is the option,
 * its checked state the choice.
 */
#include "AnswerOptionButton.h"

namespace answeroption {

QPushButton* create(const QString& text, int diameter, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCheckable(true);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(diameter, diameter);
    return button;
}

QString questionType(int correctOptions)
{
    // Zero correct options count as single choice too; 2 is the first number that gives multiple
    // choice.
    return correctOptions > 1 ? QStringLiteral("MULTIPLE_CHOICE_QUESTION") : QStringLiteral("SINGLE_CHOICE_QUESTION");
}

QStringList texts(const QList<QPushButton*>& buttons, bool checkedOnly)
{
    QStringList result;
    // The result keeps the order of the buttons, not the order in which they were checked.
    for (const QPushButton* button : buttons) {
        if (!checkedOnly || button->isChecked())
            result << button->text().trimmed();
    }
    return result;
}

} // namespace answeroption
