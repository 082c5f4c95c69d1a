#pragma once
// A radio button whose text is shortened to its width (answer options).
#include <QRadioButton>

class CElidedRadioButton : public QRadioButton
{
public:
    explicit CElidedRadioButton(QWidget* parent = nullptr);

    void setCurrentText(const QString& text);
    void setTextFont(QFont font);
};
