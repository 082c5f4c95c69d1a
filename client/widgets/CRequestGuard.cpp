#include "CRequestGuard.h"

#include "CSocketControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

CRequestGuard::CRequestGuard(QObject* parent, int timeoutMs)
    : QObject(parent)
    , m_timeoutMs(qMax(1, timeoutMs))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CRequestGuard::onTimeout);
    m_shortest.setSingleShot(true);
    connect(&m_shortest, &QTimer::timeout, this, &CRequestGuard::endHold);
    connect(CSocketControl::instance(), &CSocketControl::sigRequestAnswered, this,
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
    // Released comes just before clicked, for a click by mouse, key or code: the hold is in
    // place before the press sends.
    if (add(button))
        connect(button, &QAbstractButton::released, this, &CRequestGuard::onPressed);
}

void CRequestGuard::addWidget(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        addButton(button);
    else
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

void CRequestGuard::onPressed()
{
    if (m_held)
        return;
    m_pressing = true;
    m_waitingFor.clear();
    m_serialAtPress = CSocketControl::instance()->requestSerial();
    start(m_timeoutMs);
    // After every receiver of the click has run.
    QTimer::singleShot(0, this, &CRequestGuard::afterPress);
}

void CRequestGuard::afterPress()
{
    if (!m_pressing)
        return;
    m_pressing = false;
    if (!m_held || m_holdAsked)
        return;
    const quint64 last = CSocketControl::instance()->requestSerial();
    QSet<quint64> answered;
    answered.swap(m_waitingFor);
    for (quint64 serial = m_serialAtPress + 1; serial <= last; ++serial)
        if (!answered.contains(serial))
            m_waitingFor.insert(serial);
    if (m_waitingFor.isEmpty())
        release();
}

void CRequestGuard::hold()
{
    hold(m_timeoutMs);
}

void CRequestGuard::hold(int timeoutMs)
{
    m_holdAsked = true;
    start(timeoutMs);
}

void CRequestGuard::start(int timeoutMs)
{
    m_timer.start(qMax(1, timeoutMs));
    m_shortest.stop();
    m_heldFor.start();
    if (m_held)
        return;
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
    m_holdAsked = false;
    m_pressing = false;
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
    // An answer that comes before the press is over is kept aside for afterPress().
    if (m_pressing) {
        m_waitingFor.insert(serial);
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
    // A press that began before the hold must not end in a click.
    auto* pushed = qobject_cast<QAbstractButton*>(button);
    if (pushed && pushed->isDown())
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
    if (!m_held) {
        // A clickable widget's press: held before the widget handles its release.
        if (event->type() == QEvent::MouseButtonRelease && !qobject_cast<QAbstractButton*>(watched)
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            onPressed();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        event->accept();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
