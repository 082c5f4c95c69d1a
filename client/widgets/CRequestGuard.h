#pragma once
// Holds the buttons of one request from the press that sends it until its answer, its failure or
// a time-out. While held, mouse presses, keys and shortcuts on any of its buttons do nothing: a
// double click sends once, and a button that takes the place of another under the pointer (a
// page of buttons swapped for the next, a button swapped for its opposite) cannot undo the first
// press. Buttons that share one spot belong to one guard.
//
// A press of one of its buttons holds them while the press is handled. When the press handed the
// room requests that wait for an acknowledgement, the hold lasts until the room has answered them
// all; when it sent nothing (a refusal, a confirmation box) it ends. Code that sends later, or
// whose answer is a room event or a backend reply, holds and releases the guard itself: hold(),
// release(), releaseOnRoomResult() or releaseOn(). A hold lasts at least the double-click
// interval, so that the second press of a double click never counts, however fast the answer.
//
// The guard never calls setEnabled: what a button's owner enables or disables stays as the owner
// left it, during the hold and after it. A held button shows the busy cursor. GUI thread only.
#include "SignalEventType.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <initializer_list>

class QAbstractButton;
class QWidget;

class CRequestGuard : public QObject
{
    Q_OBJECT
public:
    // As long as the room waits for an acknowledgement before it reports a failure.
    static constexpr int defaultTimeoutMs = 15000;

    explicit CRequestGuard(QObject* parent, int timeoutMs = defaultTimeoutMs);
    CRequestGuard(std::initializer_list<QAbstractButton*> buttons, QObject* parent, int timeoutMs = defaultTimeoutMs);
    ~CRequestGuard() override;

    void addButton(QAbstractButton* button);
    // A clickable widget that is no button: its left-button release is its press.
    void addWidget(QWidget* widget);
    QList<QWidget*> widgets() const;

    // Held from now until release() or the time-out, whatever the press sends; a hold while held
    // starts the time-out again.
    void hold();
    void hold(int timeoutMs);
    // Ends the hold, at once or when the double-click interval since the hold has passed.
    void release();
    bool isHeld() const { return m_held; }
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int timeoutMs);

    // Released by a room result (sigSignalResponse or sigRedPacketsResponse) of one of these
    // codes, whatever its status; the payload is left to its handler.
    void releaseOnRoomResult(std::initializer_list<SignalEventType> codes);
    // Released by a failed room result (status not 0) of one of these codes.
    void releaseOnRoomFailure(std::initializer_list<SignalEventType> codes);

    // Released whenever @p sender emits @p signal.
    template <typename Sender, typename Signal>
    void releaseOn(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &CRequestGuard::release);
    }

signals:
    void sigHeld();
    void sigReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QWidget> button;
        bool ownCursor = false; // the owner had set a cursor, restored on release
        QCursor cursor;
    };
    bool add(QWidget* widget);
    void showHeld(Held& held);
    void showReleased(Held& held);
    void onPressed();
    void afterPress();
    void onRoomAnswer(quint64 serial);
    void connectResults();
    void onRoomResult(int code, int status);
    void onTimeout();
    void endHold();
    void start(int timeoutMs);

    QList<Held> m_buttons;
    QSet<int> m_releaseCodes;
    QSet<int> m_failureCodes;
    QSet<quint64> m_waitingFor; // the press's requests still unanswered
    QTimer m_timer;
    QTimer m_shortest; // the rest of the double-click interval when answered earlier
    QElapsedTimer m_heldFor;
    quint64 m_serialAtPress = 0;
    int m_timeoutMs;
    bool m_held = false;
    bool m_pressing = false;   // a press is being handled
    bool m_holdAsked = false;  // hold() was called, so only release() or a result ends it
    bool m_roomConnected = false;
};
