#pragma once
// The analytics agent as the feature tests use it: events stay queued for the test to read.
#include "TrackerQueue.h"
#include "YqTrackAgent.h"

#include <QStringList>

namespace TrackerWire {

// The agent with a sender that never sends: events stay queued in the store for the test to read.
inline void startTracker()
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
    TrackerWire::drainStore();
}

// Event ids and role codes ("id/role") queued since the last call, in order; the queue is emptied.
inline QStringList takeEvents()
{
    QStringList events;
    for (const auto& row : TrackerWire::queued())
        events.append(row.event.eid + QLatin1Char('/') + row.event.eventLargeType);
    TrackerWire::drainStore();
    return events;
}

} // namespace TrackerWire
