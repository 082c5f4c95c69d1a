#pragma once
// A column header: a text and two small arrows (ascending, descending).
#include <QWidget>

class QLabel;
class QPushButton;

class CSortIndicatorLabel : public QWidget
{
    Q_OBJECT
public:
    explicit CSortIndicatorLabel(QWidget* parent = nullptr);

    void setLabelText(const QString& text);
    bool isChecked() const;
    void setChecked(bool checked);

signals:
    void sigAscendOrder(bool ascend);

private:
    QLabel* m_textLabel = nullptr;
    QPushButton* m_ascendButton = nullptr;
    QPushButton* m_descendButton = nullptr;
};
