#pragma once
// Holds the buttons of one request from the press that sends it until its answer, its failure or
// a time-out. While held, mouse presses, keys and shortcuts on any of its buttons do nothing: a
// double click sends once, and a button that takes the place of another under the pointer (a
// page of buttons swapped for the next, a button swapped for its opposite) cannot undo the first
// press. Buttons that share one spot belong to one guard. A guarded button also never takes the
// second press of a double click whose first press went to another widget at that spot (a box
// closed by its first press that uncovers the button).
//
// A press of one of its buttons holds them while the press is handled, under a tag of its own
// (CSocketRequestAnswers): the room requests numbered under it, at once or by work the press
// handed on with carry() (connectQueued(), a timer, a change waiting for a placement, the
// whiteboard's sending thread), hold them until the room has answered them all; a press that
// sent nothing and handed nothing on (a refusal, a confirmation box) ends with its double click.
// Code whose answer is a room event or a backend reply, or a chain of requests, holds and
// releases the guard itself: hold(), release(), releaseOnRoomResult() or releaseOn(). Once the
// answer is in, the hold still takes the second press of a double click (a press at the same
// spot within the double-click interval), however fast the answer came, when the press sent
// something or another button now takes that spot.
//
// Guards that ask for the same thing (setAsk: one student's seat, from the roster row, the
// hands-up list and the seat itself) share their holds: while one holds, the others take no
// press either.
//
// A hold that ends by its time-out tells the user once: the report set with setTimeoutReport(),
// or the toast "请求超时，请重试".
//
// The guard never calls setEnabled: what a button's owner enables or disables stays as the owner
// left it, during the hold and after it. A held button shows the busy cursor. GUI thread only.
#include "CSocketRequestAnswers.h"
#include "SignalEventType.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

class QAbstractButton;
class QWidget;

class CRequestGuard : public QObject
{
    Q_OBJECT
public:
    // After a request's own deadline, the time its failure report takes to come in: seconds on a
    // loaded machine, where a shorter wait told the user twice.
    static constexpr int replyGraceMs = 5000;
    // A room request's: the room's deadline, then its report.
    static constexpr int defaultTimeoutMs = CSocketRequestAnswers::answerTimeoutMs + replyGraceMs;
    // A backend request's: the transport's time-out (CYqNetworkRequest), then a while for a
    // request that waited in its queue.
    static const int backendTimeoutMs;
    // What a hold ended by its time-out shows when no report of its own is set.
    static QString timeoutText();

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
    // Held, or another guard that asks for the same holds.
    bool takesPresses() const;
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int timeoutMs);

    // What the buttons ask for now (empty: nothing shared), read at each press.
    void setAsk(std::function<QString()> ask);
    // Shown once when a hold ends by its time-out, in place of the toast.
    void setTimeoutReport(std::function<void()> report);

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

    // As connect(sender, signal, receiver, slot, Qt::QueuedConnection), the slot taking copies of
    // the arguments, and as part of the press that emitted the signal: its hold lasts until what
    // the slot sends is answered. @p slot is a member of @p receiver or a callable.
    template <typename Sender, typename Signal, typename Receiver, typename Slot>
    static QMetaObject::Connection connectQueued(const Sender* sender, Signal signal, Receiver* receiver, Slot slot)
    {
        return QObject::connect(sender, signal, receiver, [receiver, slot](auto... args) {
            QMetaObject::invokeMethod(
                receiver,
                CSocketRequestAnswers::carry([receiver, slot, values = std::make_tuple(args...)] {
                    std::apply([receiver, slot](const auto&... a) { callSlot(receiver, slot, a...); }, values);
                }),
                Qt::QueuedConnection);
        });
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
    template <typename Receiver, typename Slot, typename... Args>
    static void callSlot(Receiver* receiver, const Slot& slot, const Args&... args)
    {
        if constexpr (std::is_member_function_pointer<Slot>::value)
            (receiver->*slot)(args...);
        else
            slot(args...);
    }

    bool add(QWidget* widget);
    void showHeld(Held& held);
    void showReleased(Held& held);
    // Shows the busy cursor while presses are taken, and the owner's again after.
    void updateLook();
    // The press the release @p event ends, handled here so that what it sends is known.
    bool handlePress(QObject* watched, QEvent* event, const QPoint& globalPos);
    // True when the hold takes a press or release at @p globalPos on @p watched, or a key (null).
    bool takes(const QPoint* globalPos, const QObject* watched) const;
    // Another guard asking for what these buttons ask for holds.
    bool sharedHeld() const;
    // The double click at @p globalPos began on another widget.
    bool secondOfAnothersDoubleClick(const QObject* watched, const QPoint& globalPos) const;
    void onRoomAnswer(quint64 serial);
    void onNumbered(quint64 tag, quint64 serial);
    void onCarried(quint64 tag);
    void onSettled(quint64 tag);
    // Released once the press is handled and all it sent and handed on is over.
    void releaseWhenDone();
    void connectResults();
    void onRoomResult(int code, int status);
    void onTimeout();
    void reportTimeout();
    void endHold();
    void start(int timeoutMs);

    QList<Held> m_buttons;
    QSet<int> m_releaseCodes;
    QSet<int> m_failureCodes;
    QSet<quint64> m_waitingFor; // the press's requests still unanswered
    int m_carried = 0;          // work the press handed on, not yet run
    quint64 m_pressTag = 0;     // the tag of the press being held
    QTimer m_timer;
    QTimer m_shortest; // the rest of the double-click interval once answered
    QElapsedTimer m_heldFor;
    QEvent* m_dispatched = nullptr; // the release being handed on by handlePress()
    QPoint m_pressAt; // where the press was, in global coordinates
    bool m_pressAtKnown = false;
    QPointer<QObject> m_pressed; // what the press was on
    QPointer<QObject> m_takingClick; // a press taken as another's double click: its release too
    bool m_pressSent = false;    // it sent requests, or moved its buttons on
    bool m_pressMovedOn = false; // holdThroughDoubleClick() during the press
    bool m_numbered = false;     // a request was numbered under the press's tag
    int m_timeoutMs;
    bool m_held = false;
    bool m_looksHeld = false;
    bool m_pressing = false;   // a press is being handled
    bool m_holdAsked = false;  // hold() was called, so only release() or a result ends it
    bool m_roomConnected = false;
    std::function<QString()> m_ask;
    QString m_askedKey; // what this guard's hold asks for, while held
    std::function<void()> m_timeoutReport;
};
