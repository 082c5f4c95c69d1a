#pragma once
// A label that reports mouse enter and leave and can break a long text into lines.
#include <QLabel>

class CCommonLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CCommonLabel(QWidget* parent = nullptr);

    void setWrapText(const QString& text);
    // The text with line breaks so that each line stays narrower than width pixels
    // (at least one character per line).
    QString spliteText(const QString& text, int width) const;

signals:
    void sigMouseEnter(bool entered);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
