#pragma once
// The hint strip shown after a compound question ends: how to publish and hide the answer.
#include <QWidget>

class QLabel;
class QPushButton;

class FormEndAnswerTip : public QWidget
{
    Q_OBJECT
public:
    explicit FormEndAnswerTip(QWidget* parent = nullptr);

private:
    QLabel* m_icon = nullptr;
    QLabel* m_content = nullptr;
    QPushButton* m_close = nullptr;
};
