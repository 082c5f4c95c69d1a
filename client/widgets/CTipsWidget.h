#pragma once
// Dark text bubble shown above labels, sliders and buttons; a frameless translucent window that
// deletes itself when closed.
#include <QWidget>

class QLabel;

class CTipsWidget : public QWidget
{
    Q_OBJECT
public:
    CTipsWidget(QWidget* parent, bool mouseTransparent, const QString& backgroundColour,
                const QString& textColour, int radius, bool popup);

    void setText(const QString& text);
    QString text() const;
    void setTextAlignment(Qt::Alignment alignment);

private:
    QWidget* m_body = nullptr;
    QLabel* m_label = nullptr;
};
