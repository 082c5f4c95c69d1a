/*
 * Turns each playback request into an action record and posts it through the manager, so a call
 * returns before the back end has acted. The facade keeps only what was asked for, which is why
 * its state and URL can run ahead of the real playback. Notices travel the other way: the back
 * end's three signals are re-emitted as the facade's own. When no back end could be created,
 * playback and view calls do nothing.
 */
#include "CYqYavPlayer.h"

#include "CYqYavInnerPlayer.h"
#include "CYqYavPlayerManager.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QMap>

// The given parent goes to the back end only. The facade has no Qt parent, so closing the parent
// window does not delete it; that is left to the manager.
CYqYavPlayer::CYqYavPlayer(int playerId, YavPlayerType type, const QString& uid, QWidget* parent)
    : QWidget(nullptr)
    , m_playerType(type)
    , m_playerId(playerId)
    , m_uid(uid)
{
    m_innerPlayer = CYqYavPlayerManager::instance()->createInnerPlayer(type, uid, parent);
    if (!m_innerPlayer) {
        qWarning().noquote() << QStringLiteral("player type(%1) is NOT supported").arg(int(type));
        return;
    }
    connect(m_innerPlayer, &CYqYavInnerPlayer::sigYavInnerPlayerShowFirstFrame, this,
            [this] { emit sigYavPlayerShowFirstFrame(); });
    connect(m_innerPlayer, &CYqYavInnerPlayer::sigYavInnerPlayerStarted, this, [this] { emit sigYavPlayerStarted(); });
    connect(m_innerPlayer, &CYqYavInnerPlayer::sigYavInnerPlayerError, this,
            [this](const QString& error) { emit sigYavPlayerError(error); });
}

CYqYavPlayer::~CYqYavPlayer()
{
    // The facade owns its back end. The pointer is null for an unsupported type, and deleting null
    // does nothing.
    delete m_innerPlayer;
    qInfo() << "CYqYavPlayer deleted, playerId:" << m_playerId << "uid:" << m_uid;
}

void CYqYavPlayer::queue(YavPlayerAction action, const QString& url, qint64 timeMs, bool mute)
{
    YavPlayerActionData data;
    data.playerId = m_playerId;
    // execPlayer compares this pointer with the facade's current back end before it uses the
    // record.
    data.player = m_innerPlayer;
    data.action = action;
    data.url = url;
    data.time = timeMs;
    data.mute = mute;
    CYqYavPlayerManager::instance()->notifyPlayerAction(data);
}

void CYqYavPlayer::play(const QString& url, qint64 positionMs)
{
    if (!m_innerPlayer || url.isEmpty())
        return;
    m_playerState = 2;
    // The first play does not count as a change, because m_url is still empty. Playing a, a, b
    // reports 0, 0, 1.
    const bool changed = !m_url.isEmpty() && m_url != url;
    if (changed)
        qInfo().noquote() << "CYqYavPlayer::play url changed, playerId:" << m_playerId << "old url:" << m_url
                          << "new url:" << url;
    m_url = url;
    queue(Play, url, positionMs, false);
    const QMap<QString, QString> params{{QStringLiteral("url"), url},
                                        {QStringLiteral("time"), QStringLiteral("json_int|%1").arg(positionMs)},
                                        {QStringLiteral("is_url_change"),
                                         QStringLiteral("json_int|%1").arg(changed ? 1 : 0)}};
    YqTrackAgent::instance()->onEventTriger4NormalType(m_playerType == PlayerTypeAgoraSdk
                                                           ? QStringLiteral("player_agora_open")
                                                           : QStringLiteral("player_qtav_open"),
                                                       params, QStringLiteral("0090"));
    // The Seek must follow the Play: queueing a Play clears the player's list, so a Seek queued
    // earlier would be lost. play(url, 15000) leaves Play, Seek 15000, while a position of 0
    // queues the Play alone.
    if (positionMs != 0)
        queue(Seek, url, positionMs, false);
}

void CYqYavPlayer::setUid(const QString& uid)
{
    m_uid = uid;
    if (m_innerPlayer)
        m_innerPlayer->setUid(uid);
}

void CYqYavPlayer::pause()
{
    if (!m_innerPlayer)
        return;
    m_playerState = 3;
    queue(Pause, QString(), 0, false);
}

void CYqYavPlayer::stop()
{
    if (!m_innerPlayer)
        return;
    m_playerState = 1;
    queue(Stop, QString(), 0, false);
}

void CYqYavPlayer::seek(qint64 positionMs)
{
    // A target of 0 is ignored, as the start position is in play.
    if (!m_innerPlayer || positionMs == 0)
        return;
    queue(Seek, QString(), positionMs, false);
}

void CYqYavPlayer::mute(bool on)
{
    if (m_innerPlayer)
        queue(Mute, QString(), 0, on);
}

void CYqYavPlayer::show(bool visible)
{
    if (m_innerPlayer)
        m_innerPlayer->show(visible);
}

void CYqYavPlayer::update()
{
    if (m_innerPlayer)
        m_innerPlayer->update();
}

void CYqYavPlayer::resize(int width, int height)
{
    if (m_innerPlayer)
        m_innerPlayer->resize(width, height);
}

void CYqYavPlayer::setGeometry(int x, int y, int width, int height)
{
    if (m_innerPlayer)
        m_innerPlayer->setGeometry(x, y, width, height);
}
