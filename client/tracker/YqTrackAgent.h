#pragma once

#include "Emitter.h"
#include "TrackEvent.h"
#include "YqDeviceIdentity.h"

#include <QMap>
#include <QString>

#include <array>
#include <atomic>
#include <memory>

// The one entry point through which every feature reports analytics events. Not a Qt object;
// every operation returns nothing and never waits for the network.
// Threads: the recording operations may be called from any thread; initConfig, start, stop,
// flush and onAgoraEventNotify run on the GUI thread. appId and url are written by initConfig
// before the sender is published; the media timing table is the GUI thread's alone.
class YqTrackAgent
{
public:
    static YqTrackAgent* instance();

    void initConfig(QString appId, QString extra);
    void start();
    void stop();
    void flush();

    void onEventTriger4NormalType(const QString& eventId, QString largeType);
    void onEventTriger4NormalType(const QString& eventId, const QMap<QString, QString>& params, QString largeType);
    // An event described by a web page's JSON text.
    void OnEventDataTriger(const QString& json);
    // A media milestone of participant uid: 0 audio start, 1 video start, 2 audio success,
    // 3 video success.
    void onAgoraEventNotify(int uid, int kind);

    void onEventTriger(TrackEvent& event);
    void onEventTriger(TrackEvent& event, const QMap<QString, QString>& params);
    void onEventImm(TrackEvent& event);
    void onEventImm(TrackEvent& event, const QMap<QString, QString>& params);

    // Where the sender takes its identity from; only before the first start.
    void setIdentitySource(YqTrackIdentitySource source);
    // The sender, null before the first start.
    Emitter* emitterForTest() const { return m_emitter.load(); }

private:
    YqTrackAgent() = default;
    ~YqTrackAgent();
    YqTrackAgent(const YqTrackAgent&) = delete;
    YqTrackAgent& operator=(const YqTrackAgent&) = delete;

    // The sender with the application id written into event; null before the first start.
    Emitter* senderFor(TrackEvent& event);

    // audio start, audio success, video start, video success (ms since the epoch, 0 unset)
    using MediaTimes = std::array<qint64, 4>;

    QString m_url;
    QString m_appId;
    QString m_extra;
    std::unique_ptr<Emitter> m_ownedEmitter;
    std::atomic<Emitter*> m_emitter{nullptr};
    YqTrackIdentitySource m_identitySource = YqTrackIdentitySource::system();
    QMap<int, MediaTimes> m_mediaTimes;
};
