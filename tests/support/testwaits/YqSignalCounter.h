#pragma once

#include <QObject>
#include <QtTest/qtestsystem.h>

#include <atomic>
#include <memory>

/// Counts a signal where it is sent: a direct connection, so a signal of an object on another
/// thread is counted on that thread, and read here without a race. QSignalSpy::wait() counts
/// only the signals that come after it began; one sent by another thread, or inside the call
/// that triggers it, before the wait is missed. Made after a QSignalSpy on the same signal, a
/// count reached here means the spy holds those signals' arguments.
class YqSignalCounter
{
public:
    template <typename Signal>
    YqSignalCounter(const typename QtPrivate::FunctionPointer<Signal>::Object* sender, Signal signal)
        // No context object: the connection is direct whatever thread sends.
        : m_connection(QObject::connect(sender, signal, [count = m_count] { ++*count; }))
    {
    }
    ~YqSignalCounter() { QObject::disconnect(m_connection); }
    YqSignalCounter(const YqSignalCounter&) = delete;
    YqSignalCounter& operator=(const YqSignalCounter&) = delete;

    int count() const { return m_count->load(); }

private:
    // Shared with the connection: a signal still being counted on its thread outlives this.
    std::shared_ptr<std::atomic<int>> m_count = std::make_shared<std::atomic<int>>(0);
    QMetaObject::Connection m_connection;
};

/// True once `counted` (a YqSignalCounter, or a QSignalSpy on a signal the test's own thread
/// sends) has counted `count` signals, those counted before the call included; runs the event
/// loop while it waits.
template <typename Counted>
bool yqWaitForCount(const Counted& counted, int count, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&counted, count] { return counted.count() >= count; }, timeoutMs);
}
