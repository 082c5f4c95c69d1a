#pragma once
// Attached to a push button: disables it for a while after each click, so that a double click
// cannot send a request twice. Create with new and keep no pointer; it dies with the button.
#include <QObject>
#include <QTimer>

class CLimitDClickPushButton : public QObject
{
    Q_OBJECT
public:
    CLimitDClickPushButton(QObject* parent, int msec);

public slots:
    void onLimitDClick();
    void onTimeout();

private:
    QTimer m_timer;
};
