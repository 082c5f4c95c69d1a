/*
 * Takes events from the rest of the client, stamps the application id and hands them to one
 * sender. The sender exists from the first start(), normally reached through initConfig(); until
 * then events are dropped without notice. The event methods read the atomic m_emitter, while
 * m_ownedEmitter holds the ownership. Media notifications are first paired per user into durations
 * and then sent as ordinary events.
 */
#include "YqTrackAgent.h"

#include "CYqYavCore.h"

#include <QJsonDocument>
#include <QJsonObject>

YqTrackAgent* YqTrackAgent::instance()
{
    // The store is made first so that it outlives the agent, whose sender uses it to the end.
    YqStore::instance();
    static YqTrackAgent agent;
    return &agent;
}

YqTrackAgent::~YqTrackAgent()
{
    // Cleared ahead of the destruction, so calls that read the pointer from here on find no
    // sender.
    m_emitter = nullptr;
    m_ownedEmitter.reset();
}

void YqTrackAgent::setIdentitySource(YqTrackIdentitySource source)
{
    // The sender receives the source when it is built, so a later change would have no effect and
    // is ignored.
    if (!m_ownedEmitter)
        m_identitySource = std::move(source);
}

void YqTrackAgent::initConfig(QString appId, QString extra)
{
    m_appId = appId;
    m_extra = extra;
    // Must be set before start(), which passes it to the new sender. A repeated initConfig()
    // changes the application id for later events, but the existing sender keeps its URL.
    m_url = CYqYavCore::instance()->appConfig.networkUrl.tracker_url;
    start();
}

void YqTrackAgent::start()
{
    // Built once and kept through stop(), so a restart uses the same sender object.
    if (!m_ownedEmitter) {
        m_ownedEmitter = std::make_unique<Emitter>(m_url.toUtf8().toStdString(), Emitter::POST, m_identitySource);
        m_emitter = m_ownedEmitter.get();
    }
    m_ownedEmitter->start();
}

void YqTrackAgent::stop()
{
    if (Emitter* emitter = m_emitter.load())
        emitter->stop();
}

void YqTrackAgent::flush()
{
    Emitter* emitter = m_emitter.load();
    if (emitter && emitter->is_running())
        emitter->flush();
}

void YqTrackAgent::onEventTriger4NormalType(const QString& eventId, QString largeType)
{
    // Checked early just to save building an event that senderFor() would drop anyway.
    if (!m_emitter.load())
        return;
    TrackEvent event;
    event.eid = eventId;
    event.eventLargeType = largeType;
    onEventTriger(event);
}

void YqTrackAgent::onEventTriger4NormalType(const QString& eventId, const QMap<QString, QString>& params,
                                            QString largeType)
{
    if (!m_emitter.load())
        return;
    TrackEvent event;
    event.eid = eventId;
    event.eventLargeType = largeType;
    onEventTriger(event, params);
}

void YqTrackAgent::OnEventDataTriger(const QString& json)
{
    if (!m_emitter.load())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject page = document.object();
    // A missing key or a value that is not a string gives an empty text.
    auto text = [&page](const char* key) { return page.value(QLatin1String(key)).toString(); };
    TrackEvent event;
    event.eid = text("eventId");
    event.eventParam = text("eventParam");
    event.eventLargeType = text("eventLargeType");
    event.parentEventId = text("parentEventId");
    event.classId = text("classId");
    event.lessonId = text("lessonId");
    if (page.contains(QLatin1String("extentionKey")) && page.contains(QLatin1String("extentionValue"))) {
        event.extentionKey = text("extentionKey");
        event.extentionValue = text("extentionValue");
    }
    // "immediately" is not honoured: page events always join the end of the queue.
    onEventTriger(event);
}

// Kinds 0 and 1 mark the start of audio and video, kinds 2 and 3 their success. Slots 0 and 1 hold
// the audio start and success times, slots 2 and 3 those of video. Kind 0 at 1000 ms and kind 2 at
// 1350 ms for one uid send an audio event with "time" 350.
void YqTrackAgent::onAgoraEventNotify(int uid, int kind)
{
    const qint64 now = YqDeviceIdentity::nowMs();
    auto entry = m_mediaTimes.find(uid);
    if (entry == m_mediaTimes.end()) {
        // The first notification for a uid sends nothing. If it is a success, no start is known,
        // so the entry is stored with all slots 0.
        MediaTimes times{0, 0, 0, 0};
        if (kind == 0)
            times[0] = now;
        else if (kind == 1)
            times[2] = now;
        m_mediaTimes.insert(uid, times);
        return;
    }
    MediaTimes& times = entry.value();
    int startSlot = -1;
    QString ownEvent;
    QString otherEvent;
    switch (kind) {
    case 0:
        // A new start overwrites the old one, so the time is measured from the latest start.
        times[0] = now;
        return;
    case 1:
        times[2] = now;
        return;
    case 2:
        times[1] = now;
        startSlot = 0;
        ownEvent = QStringLiteral("audio_push_success");
        otherEvent = QStringLiteral("audio_pull_success");
        break;
    case 3:
        times[3] = now;
        startSlot = 2;
        ownEvent = QStringLiteral("video_push_success");
        otherEvent = QStringLiteral("video_pull_success");
        break;
    default:
        return;
    }
    // Without a start there is nothing to measure (it would read as decades).
    if (times[startSlot] == 0)
        return;
    QMap<QString, QString> params;
    params.insert(QStringLiteral("time"), QString::number(qint32(now - times[startSlot])));
    params.insert(QStringLiteral("uid"), QString::number(uid));
    // The user's own stream counts as pushed, anyone else's as pulled.
    const bool own = QString::number(uid) == CYqYavCore::instance()->loginInfo.selfInfo.userId;
    onEventTriger4NormalType(own ? ownEvent : otherEvent, params, QStringLiteral("0090"));
}

// Common gate of the four methods below. It writes the application id into the caller's own event
// and returns null, leaving the event unchanged, when there is no sender.
Emitter* YqTrackAgent::senderFor(TrackEvent& event)
{
    Emitter* emitter = m_emitter.load();
    if (emitter)
        event.aid = m_appId;
    return emitter;
}

void YqTrackAgent::onEventTriger(TrackEvent& event)
{
    if (Emitter* emitter = senderFor(event))
        emitter->add(event);
}

void YqTrackAgent::onEventTriger(TrackEvent& event, const QMap<QString, QString>& params)
{
    if (Emitter* emitter = senderFor(event))
        emitter->add(event, params);
}

void YqTrackAgent::onEventImm(TrackEvent& event)
{
    if (Emitter* emitter = senderFor(event))
        emitter->add_imme(event);
}

void YqTrackAgent::onEventImm(TrackEvent& event, const QMap<QString, QString>& params)
{
    if (Emitter* emitter = senderFor(event))
        emitter->add_imme(event, params);
}
