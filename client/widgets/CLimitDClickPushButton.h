#pragma once
// Attached to a push button: disables it for a while after each click, so that a double click
// cannot send a request twice. Create with new and keep no pointer; it dies with the button.
// At the end of its pause it enables the button again only when the pause is still its own: not
// when the button's owner enabled or disabled it meanwhile. (A CRequestGuard on the button holds
// its presses until the request's answer, whatever the limiter does.)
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
    bool m_paused = false;       // the button is disabled by this limiter
    bool m_disabling = false;    // this limiter is changing the button's state
    bool m_ownerChanged = false; // the owner changed it during the pause
};
