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
// release(), releaseOnRoomResult() or releaseOn(). Once the answer is in, the hold still takes the
// second press of a double click (a press at the same spot within the double-click interval),
// however fast the answer came, when the press sent something or another button now takes that
// spot.
//
// The guard never calls setEnabled: what a button's owner enables or disables stays as the owner
// left it, during the hold and after it. A held button shows the busy cursor. GUI thread only.
#include "SignalEventType.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPoint>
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
    // Ends the hold; a press just made keeps its double click held.
    void release();
    // The press being handled moved on what its buttons mean (a verdict, a step of a sequence):
    // the second press of its double click is taken, as after a request.
    void holdThroughDoubleClick();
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
    // The press the release @p event ends, handled here so that what it sends is known.
    bool handlePress(QObject* watched, QEvent* event, const QPoint& globalPos);
    // True when the hold takes a press or release at @p globalPos on @p watched, or a key (null).
    bool takes(const QPoint* globalPos, const QObject* watched) const;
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
    QSet<quint64> m_answeredEarly; // answers that came while the press was being handled
    QTimer m_timer;
    QTimer m_shortest; // the rest of the double-click interval once answered
    QElapsedTimer m_heldFor;
    QEvent* m_dispatched = nullptr; // the release being handed on by handlePress()
    QPoint m_pressAt; // where the press was, in global coordinates
    bool m_pressAtKnown = false;
    QPointer<QObject> m_pressed; // what the press was on
    bool m_pressSent = false;    // it sent requests, or moved its buttons on
    bool m_pressMovedOn = false; // holdThroughDoubleClick() during the press
    int m_timeoutMs;
    bool m_held = false;
    bool m_pressing = false;   // a press is being handled
    bool m_holdAsked = false;  // hold() was called, so only release() or a result ends it
    bool m_roomConnected = false;
};
