#pragma once
// White speech bubble with a soft shadow and an arrow on one side, holding a wrapped text.
#include "CArrowBubble.h"

class QHBoxLayout;
class QLabel;

class CToastWidget : public CArrowBubble
{
    Q_OBJECT
public:
    explicit CToastWidget(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setTextAlignment(const Qt::Alignment& alignment);
    QHBoxLayout* bubbleLayout() const { return m_layout; }

protected:
    bool event(QEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QHBoxLayout* m_layout = nullptr;
};
