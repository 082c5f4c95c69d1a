/*
 * Turns the bodies posted to the test server back into events, and presets what the tracker reads
 * before it sends. batch() picks one request received on a path and hands its body to parse(),
 * which unpacks the JSON nested inside each element; eids() reduces the result to a list that is
 * easy to compare. The other two functions write into the process-wide CYqYavCore and YqTrackAgent
 * instances, so their values outlast the test that set them until something overwrites them.
 */
#pragma once

// Reading posted batches back, and putting the core into a known state.

#include "CYqYavCore.h"
#include "TrackerQueue.h"
#include "YqStore.h"
#include "YqTrackAgent.h"
#include "httpserver/YqTestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace TrackerWire {

struct Event {
    QJsonObject outer;
    QJsonObject inner;
    QJsonObject params; // "event_param" read as an object

    QString eid() const { return outer.value("eid").toString(); }
    int counter() const { return outer.value("counter").toInt(); }
};

// A body that is not a JSON array gives an empty list, not an error, so check the size before
// indexing.
inline QList<Event> parse(const QByteArray& body)
{
    QList<Event> events;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    for (const QJsonValue& value : document.array()) {
        Event event;
        event.outer = value.toObject();
        // "ep" is a string that itself holds JSON, and so is "event_param" inside it, hence one
        // more decoding per level. A missing or malformed level ends up as an empty object.
        event.inner = QJsonDocument::fromJson(event.outer.value("ep").toString().toUtf8()).object();
        event.params = QJsonDocument::fromJson(event.inner.value("event_param").toString().toUtf8()).object();
        events.append(event);
    }
    return events;
}

inline QStringList eids(const QList<Event>& events)
{
    QStringList ids;
    for (const Event& event : events)
        ids << event.eid();
    return ids;
}

// An @p index past the received requests does not crash: value() supplies a default request
// instead.
inline QList<Event> batch(const YqTestHttpServer& server, int index, const QString& path = "/tracker/recordBatch")
{
    return parse(server.requests(path).value(index).body);
}

inline void setCoreIdentity(const QString& loginRole, const QString& ownRole, const QString& userId)
{
    CYqYavCore* core = CYqYavCore::instance();
    core->loginInfo.role = loginRole;
    core->loginInfo.selfInfo.role = ownRole;
    core->loginInfo.selfInfo.userId = userId;
    core->appConfig.version = "3.2.1";
    core->courseInfo.lessonId = 1001;
    core->courseInfo.classId = 77;
}

// Points the agent at @p url with fixed machine details and app id "11783".
inline void startAgent(const QString& url)
{
    CYqYavCore::instance()->appConfig.networkUrl.tracker_url = url;
    YqTrackIdentitySource identity;
    identity.serialNumber = [] { return QStringLiteral("SERIAL"); };
    identity.macAddress = [] { return QStringLiteral("00:11:22:33:44:55"); };
    identity.model = [] { return QStringLiteral("TestModel"); };
    identity.osName = [] { return QStringLiteral("TestOS"); };
    YqTrackAgent* agent = YqTrackAgent::instance();
    agent->setIdentitySource(identity);
    agent->initConfig(QStringLiteral("11783"), QString());
}

} // namespace TrackerWire
