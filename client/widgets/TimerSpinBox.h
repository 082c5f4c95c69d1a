#pragma once
// One large digit with an up arrow above and a down arrow below, stepping round in its range.
#include <QWidget>

class QLabel;
class QPushButton;

class TimerSpinBox : public QWidget
{
    Q_OBJECT
public:
    explicit TimerSpinBox(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setValue(int value);
    void setValue(const QString& text);
    int value() const;
    void setReadOnly(bool readOnly);
    void setTextColor(const QColor& colour);
    QString shownText() const;
    QPushButton* upButton() const { return m_upButton; }
    QPushButton* downButton() const { return m_downButton; }

signals:
    void sigValueChanged();

public slots:
    void onStepUp();
    void onStepDown();

private:
    int m_minimum = 0;
    int m_maximum = 9;
    QPushButton* m_upButton = nullptr;
    QPushButton* m_downButton = nullptr;
    QLabel* m_label = nullptr;
    QWidget* m_upHolder = nullptr;
    QWidget* m_downHolder = nullptr;
};
