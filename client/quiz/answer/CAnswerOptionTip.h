#pragma once
// The hover tip of the option bar chart: the option over a coloured dot and its count.
#include <QWidget>

class QLabel;

class CAnswerOptionTip : public QWidget
{
    Q_OBJECT
public:
    explicit CAnswerOptionTip(QWidget* parent = nullptr);

    // kind: 0 an ordinary option, 1 a correct option, 2 the students without an answer.
    void setOptionCount(const QString& option, int count, int kind);

    QString optionText() const;
    QString countText() const;
    int kind() const;

private:
    QLabel* m_option = nullptr;
    QLabel* m_dot = nullptr;
    QLabel* m_count = nullptr;
};
