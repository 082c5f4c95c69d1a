#pragma once
// Dark text bubble shown above labels, sliders and buttons: an arrow bubble without shadow whose
// pointer sits on the bottom edge; a frameless translucent window that deletes itself when closed.
#include "CArrowWidget.h"

class QLabel;

class CTipsWidget : public CArrowWidget
{
    Q_OBJECT
public:
    CTipsWidget(QWidget* parent, bool mouseTransparent, const QString& backgroundColour,
                const QString& textColour, int radius, bool popup);

    void setText(const QString& text);
    QString text() const;
    void setTextAlignment(Qt::Alignment alignment);

private:
    QLabel* m_label = nullptr;
};
