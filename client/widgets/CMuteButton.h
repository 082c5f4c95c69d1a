#pragma once
// A push button that reports the mouse entering and leaving it.
#include <QPushButton>

class CMuteButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CMuteButton(QWidget* parent = nullptr);

signals:
    void sigMouseEnter();
    void sigMouseLeave();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
