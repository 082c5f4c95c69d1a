#pragma once
// Dark text bubble shown above labels, sliders and buttons: an arrow bubble without shadow whose
// pointer sits on the bottom edge; a frameless translucent window that deletes itself when closed,
// on request after a while.
#include "CArrowWidget.h"

class QLabel;
class QTimer;

class CTipsWidget : public CArrowWidget
{
    Q_OBJECT
public:
    CTipsWidget(QWidget* parent, bool mouseTransparent, const QString& backgroundColour,
                const QString& textColour, int radius, bool popup);

    void setText(const QString& text);
    QString text() const;
    void setTextAlignment(Qt::Alignment alignment);
    // Closes the tip ms from now; each call starts the count again.
    void setAutoClose(int ms);

private:
    QLabel* m_label = nullptr;
    QTimer* m_autoCloseTimer = nullptr;
};
