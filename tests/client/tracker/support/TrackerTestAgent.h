#pragma once
// The tracker agent as widget tests use it: a sender that never sends, so that the events stay
// queued in the store for the test to read back.
#include "TrackerQueue.h"
#include "YqTrackAgent.h"

#include <QStringList>

namespace TrackerWire {

inline void startQuietTracker()
{
    YqTrackAgent* agent = YqTrackAgent::instance();
    if (!agent->emitterForTest()) {
        YqTrackIdentitySource identity;
        identity.serialNumber = [] { return QStringLiteral("C02XK0ABJGH5"); };
        identity.macAddress = [] { return QStringLiteral("00:11:22:33:44:55"); };
        identity.model = [] { return QStringLiteral("TestModel"); };
        identity.osName = [] { return QStringLiteral("TestOS"); };
        agent->setIdentitySource(identity);
        agent->initConfig(QStringLiteral("11783"), QString());
    }
    agent->stop();
    drainStore();
}

// "id/role code" of the events queued since the last call, in order; the queue is emptied.
inline QStringList takeQueuedEvents()
{
    QStringList events;
    for (const auto& row : queued())
        events.append(row.event.eid + QLatin1Char('/') + row.event.eventLargeType);
    drainStore();
    return events;
}

} // namespace TrackerWire
