// The media manager's stream bookkeeping: subscriptions, the system-audio loopback and the
// frame tap. GUI thread only, except feedFrameTap (header).
#include "CAgoraAudioManager.h"
#include "CAgoraMediaManager.h"
#include "CFrameTap.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "RtcParameters.h"
#include "YqLessonWords.h"

#include <QDebug>

#include <algorithm>

using namespace agora::rtc;

namespace {

const char* tf(bool v)
{
    return v ? "true" : "false";
}

bool isAudioKind(int kind)
{
    return kind == 2 || kind == 3;
}

bool isVideoKind(int kind)
{
    return kind == 1 || kind == 3;
}

// The engine's uid of a user id; ids that are not decimal numbers give 0.
quint32 uidOf(const YqUserInfo& user)
{
    bool ok = false;
    const quint32 uid = user.userId.toUInt(&ok, 10);
    return ok ? uid : 0;
}

bool isOwnUser(const YqUserInfo& user)
{
    return CYqYavCore::instance()->isSelf(user.userId);
}

const char kLoopbackDeviceText[] = "Soundflower (2ch)";

} // namespace

// ---- Subscriptions ----

void CAgoraMediaManager::agoraSubscribeEventTriger(bool video, bool ended, YqUserInfo& user)
{
    const QString type = video ? (ended ? QStringLiteral("video_steam_end") : QStringLiteral("video_steam_start"))
                               : (ended ? QStringLiteral("audio_steam_end") : QStringLiteral("audio_steam_start"));
    emit CYqAgoraControl::instance()->sigAgoraSubscribeEvent(type, user.userId, user.role);
}

void CAgoraMediaManager::reportStreamStarted(quint32 uid, int medium)
{
    CYqAgoraControl* control = CYqAgoraControl::instance();
    const QString id = QString::number(uid);
    emit control->sigAgoraEventNotify(static_cast<int>(uid), medium);
    const bool own = CYqYavCore::instance()->isSelf(id);
    const QString type = medium == 0 ? (own ? QStringLiteral("audio_push_start") : QStringLiteral("audio_pull_start"))
                                     : (own ? QStringLiteral("video_push_start") : QStringLiteral("video_pull_start"));
    emit control->sigAgoraStreamEvent(type, id);
}

void CAgoraMediaManager::becomeBroadcaster()
{
    if (m_bIsBroadCastRole)
        return;
    m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
    setBroadCastRole(true);
}

void CAgoraMediaManager::subscribeControl(int kind, QList<YqUserInfo> users)
{
    qInfo().noquote() << "agora subscribeControl:" << kind << users.size();
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isAiLesson() && core->courseInfo.progress == YqLessonWords::inLesson()
        && core->appConfig.serverAppConfig.openAiPlayerMacV2)
        return;
    if (!m_lpAgoraEngine)
        return;
    switch (kind) {
    case 1:
    case 2:
        addSubscribe(kind, users);
        break;
    case 3:
        for (int i = m_subscribedUsers.size() - 1; i >= 0; --i) {
            YqUserInfo& entry = m_subscribedUsers[i];
            const bool listed = std::any_of(users.cbegin(), users.cend(),
                                            [&entry](const YqUserInfo& user) { return user.userId == entry.userId; });
            if (listed)
                continue;
            if (entry.userId != m_holder.userId)
                cancelSubscribe(3, entry);
            m_subscribedUsers.removeAt(i);
        }
        addSubscribe(3, users);
        break;
    case 4:
        if (users.isEmpty()) {
            cancelSubscribe(3, m_holder);
        } else if (users.first().userId != m_holder.userId) {
            cancelSubscribe(3, m_holder);
            m_holder = users.first();
            subscribe(3, m_holder);
        } else {
            updateSubscribe(3, m_holder, users.first());
        }
        break;
    default:
        break;
    }
}

void CAgoraMediaManager::addSubscribe(int kind, QList<YqUserInfo>& users)
{
    qInfo().noquote() << "agora addSubscribe :" << kind << users.size();
    for (YqUserInfo& user : users) {
        if (!m_holder.userId.isEmpty() && user.userId == m_holder.userId) {
            updateSubscribe(kind, m_holder, user);
            continue;
        }
        if (isOwnUser(user)) {
            // The own record is kept once, taking the new flags; its notices go out every time.
            auto own = std::find_if(m_subscribedUsers.begin(), m_subscribedUsers.end(),
                                    [&user](const YqUserInfo& record) { return record.userId == user.userId; });
            if (own != m_subscribedUsers.end())
                *own = user;
            else
                m_subscribedUsers.append(user);
            subscribe(kind, user);
            continue;
        }
        bool updated = false;
        for (YqUserInfo& record : m_subscribedUsers) {
            if (record.userId == user.userId) {
                updateSubscribe(kind, record, user);
                updated = true;
            }
        }
        if (!updated) {
            m_subscribedUsers.append(user);
            subscribe(kind, user);
        }
    }
}

void CAgoraMediaManager::subscribe(int kind, YqUserInfo& user)
{
    qInfo().noquote() << "agora subscribe : subscribe:" << kind << user.userId << tf(user.onMic) << tf(user.onVideo);
    if (!m_lpAgoraEngine || user.userId.isEmpty())
        return;
    const quint32 uid = uidOf(user);
    const bool own = isOwnUser(user);
    if (kind == 3 && own) {
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
        setBroadCastRole(true);
        CYqAgoraControl* control = CYqAgoraControl::instance();
        emit control->sigAgoraEventNotify(static_cast<int>(uid), 0);
        emit control->sigAgoraEventNotify(static_cast<int>(uid), 1);
        const QString id = QString::number(uid);
        const bool ownUid = CYqYavCore::instance()->isSelf(id);
        emit control->sigAgoraStreamEvent(ownUid ? QStringLiteral("audio_push_start") : QStringLiteral("audio_pull_start"), id);
        emit control->sigAgoraStreamEvent(ownUid ? QStringLiteral("video_push_start") : QStringLiteral("video_pull_start"), id);
    }
    if (isAudioKind(kind)) {
        if (own) {
            becomeBroadcaster();
        } else {
            m_lpAgoraEngine->muteRemoteAudioStream(uid, !user.onMic);
            agoraSubscribeEventTriger(false, !user.onMic, user);
            if (user.onMic)
                reportStreamStarted(uid, 0);
        }
    }
    if (isVideoKind(kind)) {
        if (own) {
            m_videoObserver.m_bOwnVideoOn = user.onVideo;
            becomeBroadcaster();
            return;
        }
        m_lpAgoraEngine->muteRemoteVideoStream(uid, !user.onVideo);
        agoraSubscribeEventTriger(true, !user.onVideo, user);
        if (user.onVideo)
            reportStreamStarted(uid, 1);
    }
}

void CAgoraMediaManager::cancelSubscribe(int kind, YqUserInfo& user)
{
    qInfo().noquote() << "agora subscribe : cancelSubscribe:" << kind << user.userId;
    if (!m_lpAgoraEngine || user.userId.isEmpty())
        return;
    const quint32 uid = uidOf(user);
    const bool own = isOwnUser(user);
    if (kind == 3 && own && !CYqYavCore::instance()->isSelfTeacher()) {
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_AUDIENCE);
        setBroadCastRole(false);
    }
    if (isAudioKind(kind)) {
        m_lpAgoraEngine->muteRemoteAudioStream(uid, true);
        agoraSubscribeEventTriger(false, true, user);
    }
    if (isVideoKind(kind)) {
        if (own) {
            m_videoObserver.m_bOwnVideoOn = false;
        } else {
            m_lpAgoraEngine->muteRemoteVideoStream(uid, true);
            agoraSubscribeEventTriger(true, true, user);
        }
    }
    user.onMic = false;
    user.onVideo = false;
}

void CAgoraMediaManager::updateSubscribe(int kind, YqUserInfo& stored, YqUserInfo& update)
{
    qInfo().noquote() << "agora subscribe : updateSubscribe:" << kind << stored.userId << tf(stored.onMic)
                      << tf(stored.onVideo) << update.userId << tf(update.onMic) << tf(update.onVideo);
    if (stored.userId != update.userId || !m_lpAgoraEngine)
        return;
    const quint32 uid = uidOf(stored);
    if (isAudioKind(kind)) {
        stored.onMic = update.onMic;
        m_lpAgoraEngine->muteRemoteAudioStream(uid, !stored.onMic);
        agoraSubscribeEventTriger(false, !stored.onMic, stored);
        if (stored.onMic)
            reportStreamStarted(uid, 0);
    }
    if (isVideoKind(kind)) {
        stored.onVideo = update.onVideo;
        if (isOwnUser(stored)) {
            m_videoObserver.m_bOwnVideoOn = stored.onVideo;
            return;
        }
        m_lpAgoraEngine->muteRemoteVideoStream(uid, !stored.onVideo);
        agoraSubscribeEventTriger(true, !stored.onVideo, stored);
        if (stored.onVideo)
            reportStreamStarted(uid, 1);
    }
}

// ---- System-audio loopback ----

void CAgoraMediaManager::setLoopbackEnable(bool enable)
{
    if (!m_lpAgoraEngine)
        return;
    m_bLoopbackRequested = enable;
    if (!m_lpSpeakerManager)
        return;
    if (!enable) {
        if (!m_bLoopbackActive)
            return;
        m_bLoopbackActive = false;
        RtcParameters::setParameters(m_lpAgoraEngine, RtcJsonText().add("che.audio.loopback.recording", false).text());
        const QString current = m_lpSpeakerManager->GetCurDevice();
        RtcParameters::setParameters(
            m_lpAgoraEngine,
            RtcJsonText().add("che.audio.set_default_playback_device", m_strLoopbackSavedPlaybackId).text());
        m_lpSpeakerManager->SetCurDevice(current);
        return;
    }

    QString loopbackName;
    const QStringList names = m_lpSpeakerManager->GetDeviceList();
    for (const QString& name : names) {
        if (name.contains(QLatin1String(kLoopbackDeviceText), Qt::CaseSensitive)) {
            loopbackName = name;
            break;
        }
    }
    if (loopbackName.isEmpty()) {
        qInfo().noquote() << "LoopbackRecording: loopbackDevName not found:" << kLoopbackDeviceText;
        return;
    }
    const QString loopbackId = m_lpSpeakerManager->GetDevIdByName(loopbackName);
    if (loopbackId.isEmpty()) {
        qInfo().noquote() << "LoopbackRecording: loopbackDevId is empty";
        return;
    }
    const QString defaultId = m_lpSpeakerManager->GetDefaultDeviceId();
    if (defaultId.isEmpty()) {
        qInfo().noquote() << "LoopbackRecording: defDevId is empty";
        return;
    }
    qInfo().noquote() << "LoopbackRecording: loopbackDevName:" << loopbackName << " loopbackDevId:" << loopbackId
                      << " defDevId:" << defaultId;
    const QString current = m_lpSpeakerManager->GetCurDevice();
    RtcParameters::setParameters(m_lpAgoraEngine,
                                 RtcJsonText().add("che.audio.loopback.captureDeviceName", loopbackName).text());
    RtcParameters::setParameters(m_lpAgoraEngine, RtcJsonText()
                                                      .add("che.audio.loopback.deviceName", loopbackName)
                                                      .add("che.audio.loopback.recording", true)
                                                      .text());
    RtcParameters::setParameters(m_lpAgoraEngine,
                                 RtcJsonText().add("che.audio.set_default_playback_device", loopbackId).text());
    m_lpSpeakerManager->SetCurDevice(current);
    m_bLoopbackActive = true;
    m_strLoopbackSavedPlaybackId = defaultId;
}

// ---- Frame tap ----

void CAgoraMediaManager::startFrameTap(const QString& file)
{
    if (hasFrameTap())
        return; // the running recording keeps its file (only this thread sets the tap)
    auto* tap = new CFrameTap;
    tap->setFile(file);
    tap->start();
    std::unique_lock<std::shared_mutex> lock(m_frameTapLock);
    m_lpFrameTap = tap;
}

void CAgoraMediaManager::stopFrameTap()
{
    CFrameTap* tap = nullptr;
    {
        // Waits only for a frame call under way; the plug-in never waits inside one.
        std::unique_lock<std::shared_mutex> lock(m_frameTapLock);
        tap = m_lpFrameTap;
        m_lpFrameTap = nullptr;
    }
    if (!tap)
        return;
    tap->stop();
    tap->quit();
    delete tap;
}

bool CAgoraMediaManager::hasFrameTap()
{
    std::shared_lock<std::shared_mutex> lock(m_frameTapLock);
    return m_lpFrameTap != nullptr;
}
