#pragma once
// Blue speech bubble with an arrow, a wrapped text and one button (first-use guide steps).
#include "CArrowBubble.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

class CGuideTipMessage : public CArrowBubble
{
    Q_OBJECT
public:
    explicit CGuideTipMessage(QWidget* parent = nullptr);

    void setTipContent(const QString& text);
    void setTipButtonText(const QString& text);
    QPushButton* tipButton() const { return m_button; }
    QVBoxLayout* bubbleLayout() const { return m_layout; }

signals:
    void sigTipButtonClicked();

private:
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_button = nullptr;
};
