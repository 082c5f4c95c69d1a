#include "CRequestGuard.h"

#include "CSocketControl.h"
#include "CSocketRequestAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>

CRequestGuard::CRequestGuard(QObject* parent, int timeoutMs)
    : QObject(parent)
    , m_timeoutMs(qMax(1, timeoutMs))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CRequestGuard::onTimeout);
    m_shortest.setSingleShot(true);
    connect(&m_shortest, &QTimer::timeout, this, &CRequestGuard::endHold);
    connect(CSocketRequestAnswers::instance(), &CSocketRequestAnswers::sigAnswered, this,
            [this](const QString&, quint64 serial) { onRoomAnswer(serial); });
}

CRequestGuard::CRequestGuard(std::initializer_list<QAbstractButton*> buttons, QObject* parent, int timeoutMs)
    : CRequestGuard(parent, timeoutMs)
{
    for (QAbstractButton* button : buttons)
        addButton(button);
}

CRequestGuard::~CRequestGuard()
{
    for (Held& held : m_buttons) {
        if (!held.button)
            continue;
        held.button->removeEventFilter(this);
        if (m_held)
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
    m_buttons.erase(std::remove_if(m_buttons.begin(), m_buttons.end(), [](const Held& held) { return !held.button; }),
                    m_buttons.end());
    for (const Held& held : m_buttons)
        if (held.button == widget)
            return false;
    widget->installEventFilter(this);
    m_buttons.append(Held{widget, false, QCursor()});
    if (m_held)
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

bool CRequestGuard::handlePress(QObject* watched, QEvent* event, const QPoint& globalPos)
{
    // A press elsewhere once the last one is answered starts afresh.
    if (m_held)
        endHold();
    CSocketRequestAnswers* answers = CSocketRequestAnswers::instance();
    const quint64 before = answers->lastSerial();
    m_pressAt = globalPos;
    m_pressAtKnown = event->type() == QEvent::MouseButtonRelease;
    m_pressed = watched;
    m_pressing = true;
    m_pressMovedOn = false;
    start(m_timeoutMs);
    m_dispatched = event;
    QPointer<CRequestGuard> self(this);
    QCoreApplication::sendEvent(watched, event);
    if (!self)
        return true;
    m_dispatched = nullptr;
    m_pressing = false;
    QSet<quint64> answered;
    answered.swap(m_answeredEarly);
    const quint64 last = answers->lastSerial();
    m_pressSent = m_holdAsked || m_pressMovedOn || last != before;
    if (!m_held || m_holdAsked)
        return true;
    for (quint64 serial = before + 1; serial <= last; ++serial)
        if (!answered.contains(serial))
            m_waitingFor.insert(serial);
    if (m_waitingFor.isEmpty())
        release();
    return true;
}

bool CRequestGuard::takes(const QPoint* globalPos, const QObject* watched) const
{
    if (!m_held)
        return false;
    if (!m_shortest.isActive() || !globalPos || !m_pressAtKnown)
        return true;
    // Answered: only the second press of a double click, when it would not just repeat a press
    // that sent nothing.
    const bool sameSpot = (*globalPos - m_pressAt).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
    return sameSpot && (m_pressSent || watched != m_pressed);
}

void CRequestGuard::holdThroughDoubleClick()
{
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
    if (!m_pressing)
        m_pressAtKnown = false;
    m_holdAsked = true;
    start(timeoutMs);
}

void CRequestGuard::start(int timeoutMs)
{
    m_timer.start(qMax(1, timeoutMs));
    m_shortest.stop();
    if (m_held)
        return;
    m_heldFor.start();
    m_held = true;
    for (Held& held : m_buttons)
        showHeld(held);
    emit sigHeld();
}

void CRequestGuard::release()
{
    if (!m_held || m_shortest.isActive())
        return;
    const qint64 rest = QApplication::doubleClickInterval() - m_heldFor.elapsed();
    if (rest > 0) {
        m_shortest.start(int(rest));
        return;
    }
    endHold();
}

void CRequestGuard::endHold()
{
    m_timer.stop();
    m_shortest.stop();
    m_waitingFor.clear();
    m_answeredEarly.clear();
    m_holdAsked = false;
    m_pressAtKnown = false;
    m_pressSent = false;
    m_pressed = nullptr;
    if (!m_held)
        return;
    m_held = false;
    for (Held& held : m_buttons)
        showReleased(held);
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
    if (!m_held)
        return;
    // An answer that comes while the press is still being handled (a nested event loop).
    if (m_pressing) {
        m_answeredEarly.insert(serial);
        return;
    }
    if (m_waitingFor.remove(serial) && m_waitingFor.isEmpty() && !m_holdAsked)
        release();
}

void CRequestGuard::onRoomResult(int code, int status)
{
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
    endHold();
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
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()
            && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) && qobject_cast<QAbstractButton*>(watched))
            return handlePress(watched, event, QPoint());
        return false;
    }
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        if (takes(nullptr, watched)) {
            event->accept();
            return true;
        }
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}
