/*
 * Declares a stepper that keeps its value, bounds and unit itself and reports the user's steps
 * through one signal.
 */
#pragma once
// A minus button, a value with a unit and a plus button, bounded by a range.
#include <QWidget>

class QLabel;
class QPushButton;

class CIncreaseDecreaseButton : public QWidget
{
    Q_OBJECT
public:
    explicit CIncreaseDecreaseButton(const QString& unit = QString(), QWidget* parent = nullptr);

    void setValueRange(int a, int b);
    void setMinValue(int minimum);
    void setMaxValue(int maximum);
    void setCurrentValue(int value);
    void updateButtonState();
    void updateShowText(int value);
    void setShowText(const QString& unit);
    void decreaseValue();
    void increaseValue();

    int value() const { return m_value; }
    int minValue() const { return m_minimum; }
    int maxValue() const { return m_maximum; }
    QString shownText() const;
    QPushButton* increaseButton() const { return m_increaseButton; }
    QPushButton* decreaseButton() const { return m_decreaseButton; }

signals:
    // The argument is true for a step up and false for a step down; the new number is read from
    // value().
    void sigValueChanged(bool add);

private:
    QPushButton* m_increaseButton = nullptr;
    QPushButton* m_decreaseButton = nullptr;
    QLabel* m_showLabel = nullptr;
    // Value and bounds all start at -1, so neither step method does anything until a bound
    // changes.
    int m_value = -1;
    int m_maximum = -1;
    int m_minimum = -1;
    QString m_unit;
};
