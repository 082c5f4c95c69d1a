#pragma once
// The round letter buttons of the answer machine's editors and panels.
#include <QPushButton>
#include <QString>

namespace answeroption {

// Options per question and questions per compound set.
constexpr int minOptions = 2;
constexpr int maxOptions = 8;
constexpr int initialOptions = 4;
constexpr int minQuestions = 2;
constexpr int maxQuestions = 10;

// A flat, checkable, unchecked option button showing @p text, without keyboard focus.
QPushButton* create(const QString& text, int diameter, const char* name, QWidget* parent);

// The question type of an option set by its correct options: more than one gives
// "MULTIPLE_CHOICE_QUESTION", otherwise "SINGLE_CHOICE_QUESTION".
QString questionType(int correctOptions);

// The trimmed texts of @p buttons, or of the checked ones only.
QStringList texts(const QList<QPushButton*>& buttons, bool checkedOnly);

} // namespace answeroption
