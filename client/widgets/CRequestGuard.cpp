/*
 * Blocks repeated input on a set of widgets while a request started from them is unanswered. The
 * event filter delivers a click itself under a fresh tag, so that requests sent inside the click's
 * handler can be matched to this guard by tag and serial. The hold ends once those are answered,
 * on an explicit release, on a chosen room result or on timeout, but except on timeout not before
 * the double click interval has passed. Guards whose ask yields the same key block each other
 * through a shared board. A separate tracker notes left-button releases, so a double click begun
 * on another widget is recognised.
 */
#include "CRequestGuard.h"

#include "CSocketControl.h"
#include "CWidgetToast.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>

// Runs 5 s longer than a request's default timeout, so for a request sent at the start of the hold
// that timeout falls due first.
const int CRequestGuard::backendTimeoutMs = CYqNetworkRequest::kDefaultTimeoutMs + 5000;

namespace {

constexpr int kToastMs = 3000;

// The keys the guards' holds ask for, and who holds each.
class AskBoard : public QObject
{
    Q_OBJECT
public:
    static AskBoard* instance()
    {
        // Never deleted, so guards destroyed late can still drop their keys.
        static AskBoard* board = new AskBoard;
        return board;
    }
    void take(const QString& key, CRequestGuard* guard)
    {
        m_holders[key].append(guard);
        emit sigChanged(key);
    }
    // `later`: the change is told from the event loop (a guard going with its widget: the
    // widgets its neighbours ask may be going too).
    void drop(const QString& key, CRequestGuard* guard, bool later = false)
    {
        auto it = m_holders.find(key);
        if (it == m_holders.end())
            return;
        // Several guards may hold one key; the key goes when the last of them is removed. Entries
        // of guards that no longer exist are cleared along the way.
        it->removeAll(guard);
        it->removeAll(nullptr);
        if (it->isEmpty())
            m_holders.erase(it);
        if (later)
            QMetaObject::invokeMethod(this, [this, key] { emit sigChanged(key); }, Qt::QueuedConnection);
        else
            emit sigChanged(key);
    }
    bool heldByOther(const QString& key, const CRequestGuard* guard) const
    {
        const auto it = m_holders.constFind(key);
        if (it == m_holders.constEnd())
            return false;
        // The asking guard is left out, since its own hold is not a shared one.
        return std::any_of(it->cbegin(), it->cend(), [guard](const QPointer<CRequestGuard>& g) { return g && g != guard; });
    }

signals:
    void sigChanged(const QString& key);

private:
    AskBoard() = default;
    QHash<QString, QList<QPointer<CRequestGuard>>> m_holders;
};

// The last left-button release anywhere in the application: where a double click began.
class PressTracker : public QObject
{
public:
    static PressTracker* instance()
    {
        static PressTracker* tracker = [] {
            auto* t = new PressTracker;
            // A filter on the application runs before the filters of the widgets, so releases that
            // a guard swallows are recorded too.
            qApp->installEventFilter(t);
            return t;
        }();
        return tracker;
    }
    QPointer<QObject> widget;
    QPoint at;
    QElapsedTimer since;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType())
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Handed on to the parents: the same release, already seen.
        if (since.isValid() && mouse->timestamp() == m_timestamp && mouse->globalPos() == at)
            return false;
        m_timestamp = mouse->timestamp();
        widget = watched;
        at = mouse->globalPos();
        since.start();
        return false;
    }

private:
    PressTracker() = default;
    ulong m_timestamp = 0;
};

bool sameSpot(const QPoint& a, const QPoint& b)
{
    // Counts the horizontal and vertical distance together: 3 across and 2 down make 5.
    return (a - b).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

} // namespace

QString CRequestGuard::timeoutText()
{
    return QStringLiteral("请求超时，请重试");
}

CRequestGuard::CRequestGuard(QObject* parent, int timeoutMs)
    : QObject(parent)
    , m_timeoutMs(qMax(1, timeoutMs))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CRequestGuard::onTimeout);
    m_shortest.setSingleShot(true);
    connect(&m_shortest, &QTimer::timeout, this, &CRequestGuard::endHold);
    CSocketRequestAnswers* answers = CSocketRequestAnswers::instance();
    connect(answers, &CSocketRequestAnswers::sigAnswered, this, [this](const QString&, quint64 serial) { onRoomAnswer(serial); });
    connect(answers, &CSocketRequestAnswers::sigNumbered, this, &CRequestGuard::onNumbered);
    connect(answers, &CSocketRequestAnswers::sigCarried, this, &CRequestGuard::onCarried);
    connect(answers, &CSocketRequestAnswers::sigSettled, this, &CRequestGuard::onSettled);
    // Created here and not at the first double click, because it must already have seen the
    // release that came before.
    PressTracker::instance();
}

CRequestGuard::CRequestGuard(std::initializer_list<QAbstractButton*> buttons, QObject* parent, int timeoutMs)
    : CRequestGuard(parent, timeoutMs)
{
    for (QAbstractButton* button : buttons)
        addButton(button);
}

CRequestGuard::~CRequestGuard()
{
    // The ask reads the widget this guard goes with, which is being destroyed.
    disconnect(AskBoard::instance(), nullptr, this, nullptr);
    m_ask = nullptr;
    if (!m_askedKey.isEmpty())
        AskBoard::instance()->drop(m_askedKey, this, true);
    for (Held& held : m_buttons) {
        if (!held.button)
            continue;
        held.button->removeEventFilter(this);
        if (m_looksHeld)
            showReleased(held);
    }
}

void CRequestGuard::addButton(QAbstractButton* button)
{
    add(button);
}

void CRequestGuard::addWidget(QWidget* widget)
{
    add(widget);
}

bool CRequestGuard::add(QWidget* widget)
{
    if (!widget)
        return false;
    // Widgets destroyed since the last call are dropped first; then a widget already in the list
    // is refused, so it never gets two entries.
    m_buttons.erase(std::remove_if(m_buttons.begin(), m_buttons.end(), [](const Held& held) { return !held.button; }),
                    m_buttons.end());
    for (const Held& held : m_buttons)
        if (held.button == widget)
            return false;
    widget->installEventFilter(this);
    m_buttons.append(Held{widget, false, QCursor()});
    // A widget added in the middle of a hold takes on the busy look at once.
    if (m_looksHeld)
        showHeld(m_buttons.last());
    return true;
}

QList<QWidget*> CRequestGuard::widgets() const
{
    QList<QWidget*> list;
    for (const Held& held : m_buttons)
        if (held.button)
            list << held.button.data();
    return list;
}

void CRequestGuard::setAsk(std::function<QString()> ask)
{
    m_ask = std::move(ask);
    connect(AskBoard::instance(), &AskBoard::sigChanged, this, [this](const QString& key) {
        // The ask is evaluated anew at each change, so a guard whose key has moved on ignores
        // changes of its former key.
        if (m_ask && m_ask() == key)
            updateLook();
    }, Qt::UniqueConnection);
}

void CRequestGuard::setTimeoutReport(std::function<void()> report)
{
    m_timeoutReport = std::move(report);
}

bool CRequestGuard::sharedHeld() const
{
    if (!m_ask)
        return false;
    const QString key = m_ask();
    // An empty key means that nothing is shared at the moment.
    return !key.isEmpty() && AskBoard::instance()->heldByOther(key, this);
}

bool CRequestGuard::takesPresses() const
{
    return m_held || sharedHeld();
}

// Delivers the click synchronously from inside the filter, which shows what its handler did: asked
// for a hold, moved on, or sent requests. The hold starts before the handler runs, so input
// arriving in a nested event loop is blocked as well. The result is true because the widget has
// already had the event.
bool CRequestGuard::handlePress(QObject* watched, QEvent* event, const QPoint& globalPos)
{
    // A press elsewhere once the last one is answered starts afresh.
    if (m_held)
        endHold();
    m_pressTag = CSocketRequestAnswers::newTag();
    m_pressAt = globalPos;
    // A key release has no position, and takes must not compare later presses with an empty point.
    m_pressAtKnown = event->type() == QEvent::MouseButtonRelease;
    m_pressed = watched;
    m_pressing = true;
    m_pressMovedOn = false;
    m_numbered = false;
    start(m_timeoutMs);
    m_dispatched = event;
    // The click's handler may delete this guard, for instance with its dialog; members may be
    // touched afterwards only if it still exists.
    QPointer<CRequestGuard> self(this);
    {
        // Requests made while the scope lives carry this press's tag, by which onNumbered and
        // onCarried recognise them.
        const CSocketRequestAnswers::TagScope scope(m_pressTag);
        QCoreApplication::sendEvent(watched, event);
    }
    if (!self)
        return true;
    m_dispatched = nullptr;
    m_pressing = false;
    m_pressSent = m_holdAsked || m_pressMovedOn || m_numbered;
    // A handler that sent nothing lets go here, yet release still keeps the hold up to the double
    // click interval.
    if (m_held && !m_holdAsked)
        releaseWhenDone();
    return true;
}

bool CRequestGuard::takes(const QPoint* globalPos, const QObject* watched) const
{
    // A null position stands for a key, touch or shortcut, which is taken during the whole hold.
    // Mouse input is also taken throughout until the answer; after it, while m_shortest runs, a
    // press at another spot is let through and handlePress ends the old hold.
    if (!m_held)
        return sharedHeld();
    if (!m_shortest.isActive() || !globalPos || !m_pressAtKnown)
        return true;
    // Answered: only the second press of a double click, when it would not just repeat a press
    // that sent nothing.
    return sameSpot(*globalPos, m_pressAt) && (m_pressSent || watched != m_pressed);
}

bool CRequestGuard::secondOfAnothersDoubleClick(const QObject* watched, const QPoint& globalPos) const
{
    const PressTracker* last = PressTracker::instance();
    if (!last->since.isValid() || last->since.elapsed() > QApplication::doubleClickInterval() || !sameSpot(globalPos, last->at))
        return false;
    const QObject* first = last->widget.data();
    if (first && first->isWidgetType()) {
        const auto* firstWidget = static_cast<const QWidget*>(first);
        // A first click on a widget of this guard, or on a child of one, is not foreign, so the
        // double click goes through.
        for (const Held& held : m_buttons)
            if (held.button && (held.button == firstWidget || held.button->isAncestorOf(firstWidget)))
                return false;
    }
    // Also true when the first widget has been destroyed, as when the first click closed a window
    // lying over this one.
    return first != watched;
}

void CRequestGuard::holdThroughDoubleClick()
{
    // Inside a press the hold is already running; marking it is enough, and handlePress does the
    // release.
    if (m_pressing) {
        m_pressMovedOn = true;
        return;
    }
    hold();
    release();
}

void CRequestGuard::hold()
{
    hold(m_timeoutMs);
}

void CRequestGuard::hold(int timeoutMs)
{
    // A hold asked for outside a press has no spot, so mouse input anywhere on the widgets is
    // taken until it ends.
    if (!m_pressing)
        m_pressAtKnown = false;
    m_holdAsked = true;
    start(timeoutMs);
}

void CRequestGuard::start(int timeoutMs)
{
    m_timer.start(qMax(1, timeoutMs));
    // A new start cancels a release that was only waiting for the interval. On a running hold just
    // the timeout begins again; m_heldFor keeps counting from the first start.
    m_shortest.stop();
    if (m_held)
        return;
    m_heldFor.start();
    m_held = true;
    if (m_ask) {
        // The key is stored because the ask may answer differently by the end, and drop must name
        // the key that was taken.
        m_askedKey = m_ask();
        if (!m_askedKey.isEmpty())
            AskBoard::instance()->take(m_askedKey, this);
    }
    updateLook();
    emit sigHeld();
}

void CRequestGuard::release()
{
    if (!m_held || m_shortest.isActive())
        return;
    // With an interval of 400 ms, an answer after 150 ms leaves the hold for another 250 ms, while
    // one after 900 ms ends it at once.
    const qint64 rest = QApplication::doubleClickInterval() - m_heldFor.elapsed();
    if (rest > 0) {
        m_shortest.start(int(rest));
        return;
    }
    endHold();
}

void CRequestGuard::releaseWhenDone()
{
    // An explicitly asked hold is not ended by answers counted here. Otherwise both the numbered
    // requests and the carried tags must be done.
    if (m_held && !m_pressing && !m_holdAsked && m_waitingFor.isEmpty() && m_carried <= 0)
        release();
}

void CRequestGuard::endHold()
{
    m_timer.stop();
    m_shortest.stop();
    m_waitingFor.clear();
    m_carried = 0;
    // Zero matches no press, so signals that arrive late for the old tag are ignored.
    m_pressTag = 0;
    m_holdAsked = false;
    m_pressAtKnown = false;
    m_pressSent = false;
    m_pressed = nullptr;
    if (!m_held)
        return;
    // Cleared before the drop, which emits sigChanged at once and makes guards, this one included,
    // work out their look again.
    m_held = false;
    if (!m_askedKey.isEmpty()) {
        const QString key = m_askedKey;
        m_askedKey.clear();
        AskBoard::instance()->drop(key, this);
    }
    updateLook();
    emit sigReleased();
}

void CRequestGuard::setTimeoutMs(int timeoutMs)
{
    m_timeoutMs = qMax(1, timeoutMs);
}

void CRequestGuard::releaseOnRoomResult(std::initializer_list<SignalEventType> codes)
{
    for (SignalEventType code : codes)
        m_releaseCodes.insert(code);
    connectResults();
}

void CRequestGuard::releaseOnRoomFailure(std::initializer_list<SignalEventType> codes)
{
    for (SignalEventType code : codes)
        m_failureCodes.insert(code);
    connectResults();
}

void CRequestGuard::connectResults()
{
    // Both release lists share one set of connections; connecting again would handle each result
    // twice.
    if (m_roomConnected)
        return;
    m_roomConnected = true;
    CSocketControl* room = CSocketControl::instance();
    const auto result = [this](SignalEventType code, const QString&, int status, void*) { onRoomResult(code, status); };
    connect(room, &CSocketControl::sigSignalResponse, this, result);
    connect(room, &CSocketControl::sigRedPacketsResponse, this, result);
}

void CRequestGuard::onRoomAnswer(quint64 serial)
{
    // Serials of other presses are not in the set, and their answers change nothing.
    if (m_held && m_waitingFor.remove(serial))
        releaseWhenDone();
}

void CRequestGuard::onNumbered(quint64 tag, quint64 serial)
{
    if (!m_held || !tag || tag != m_pressTag)
        return;
    m_waitingFor.insert(serial);
    m_numbered = true;
    // A request may get its number after the handler has returned; the press then counts as having
    // sent something after all.
    if (!m_pressing)
        m_pressSent = true;
    // The request's own time runs from when it leaves.
    m_timer.start();
}

void CRequestGuard::onCarried(quint64 tag)
{
    // Counts work that took the tag along and has yet to settle, so the hold outlasts the handler
    // even before a serial is known.
    if (m_held && tag && tag == m_pressTag)
        ++m_carried;
}

void CRequestGuard::onSettled(quint64 tag)
{
    if (!m_held || !tag || tag != m_pressTag)
        return;
    --m_carried;
    releaseWhenDone();
}

void CRequestGuard::onRoomResult(int code, int status)
{
    // Release codes count with any status, failure codes only with a nonzero one.
    if (m_held && (m_releaseCodes.contains(code) || (status != 0 && m_failureCodes.contains(code))))
        release();
}

void CRequestGuard::onTimeout()
{
    if (!m_held)
        return;
    const QWidget* first = m_buttons.isEmpty() ? nullptr : m_buttons.first().button.data();
    qWarning().noquote() << "request guard: no answer within" << m_timer.interval() << "ms; released"
                         << (first ? first->objectName() : QString());
    // The hold ends before the report, so a report that starts a new hold does not have it removed
    // again.
    endHold();
    reportTimeout();
}

void CRequestGuard::reportTimeout()
{
    if (m_timeoutReport) {
        m_timeoutReport();
        return;
    }
    // Over the buttons' window while it is shown, else over the classroom.
    QWidget* over = nullptr;
    for (const Held& held : m_buttons)
        if (held.button && held.button->window()->isVisible()) {
            over = held.button->window();
            break;
        }
    if (!over)
        over = CYqYavCore::instance()->classroomWindow.data();
    CWidgetToast::showMessage(timeoutText(), CWidgetToast::TipError, over, kToastMs);
}

void CRequestGuard::updateLook()
{
    const bool busy = takesPresses();
    // Acting on changes only matters for the cursor: a second showHeld would save the busy cursor
    // as the widget's own.
    if (busy == m_looksHeld)
        return;
    m_looksHeld = busy;
    for (Held& held : m_buttons) {
        if (busy)
            showHeld(held);
        else
            showReleased(held);
    }
}

void CRequestGuard::showHeld(Held& held)
{
    QWidget* button = held.button;
    if (!button)
        return;
    // A press that began before the hold must not end in a click; the one being handled does.
    auto* pushed = qobject_cast<QAbstractButton*>(button);
    if (pushed && pushed->isDown() && !(m_pressing && button == m_pressed))
        pushed->setDown(false);
    // Tells a cursor set on the widget from one inherited from its parent, so that showReleased
    // can restore either case.
    held.ownCursor = button->testAttribute(Qt::WA_SetCursor);
    held.cursor = button->cursor();
    button->setCursor(Qt::BusyCursor);
}

void CRequestGuard::showReleased(Held& held)
{
    QWidget* button = held.button;
    // A cursor the owner set meanwhile stays.
    if (!button || button->cursor().shape() != Qt::BusyCursor)
        return;
    if (held.ownCursor)
        button->setCursor(held.cursor);
    else
        button->unsetCursor();
}

bool CRequestGuard::eventFilter(QObject* watched, QEvent* event)
{
    // The event that handlePress sends comes through this filter again and must reach the widget;
    // handling it here would start another press.
    if (event == m_dispatched)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->globalPos();
        if (takes(&at, watched)) {
            event->accept();
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            // The press before it went to the button already: it is let go without a click.
            if (event->type() == QEvent::MouseButtonDblClick && secondOfAnothersDoubleClick(watched, at)) {
                if (auto* pushed = qobject_cast<QAbstractButton*>(watched))
                    pushed->setDown(false);
                // The release belonging to the swallowed double click is still to come and is
                // swallowed below.
                m_takingClick = watched;
                event->accept();
                return true;
            }
            if (event->type() == QEvent::MouseButtonRelease && m_takingClick == watched) {
                m_takingClick = nullptr;
                event->accept();
                return true;
            }
        }
        // Only the release starts a hold, because that is when a button clicks; the press passes,
        // so the button can go down.
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            return handlePress(watched, event, at);
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (takes(nullptr, watched)) {
            event->accept();
            return true;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        // Space and Select click a button on release. Auto-repeat releases come while the key is
        // still down and are left to the button.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()
            && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) && qobject_cast<QAbstractButton*>(watched))
            return handlePress(watched, event, QPoint());
        return false;
    }
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // These are blocked during a hold but start none themselves when let through.
        if (takes(nullptr, watched)) {
            event->accept();
            return true;
        }
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

#include "CRequestGuard.moc"
