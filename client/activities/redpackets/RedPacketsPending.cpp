/*
 * Keeps a first-in, first-out queue of window pointers for each code; the pointers are only
 * compared, never dereferenced.
 */
#include "RedPacketsPending.h"

#include <QHash>
#include <QList>

namespace redpackets {

namespace {

QHash<int, QList<const QObject*>>& waiting()
{
    static QHash<int, QList<const QObject*>> table;
    return table;
}

} // namespace

void expect(SignalEventType code, const QObject* who)
{
    waiting()[code].append(who);
}

bool claim(SignalEventType code, const QObject* who)
{
    QList<const QObject*>& queue = waiting()[code];
    if (queue.isEmpty() || queue.first() != who)
        return false;
    queue.removeFirst();
    return true;
}

void forget(const QObject* who)
{
    // Repeated waits go too, since a departed window at the front would block claims behind it.
    for (QList<const QObject*>& queue : waiting())
        queue.removeAll(who);
}

} // namespace redpackets
