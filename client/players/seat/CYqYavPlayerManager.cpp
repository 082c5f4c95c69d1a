#include "CYqYavPlayerManager.h"

#include "CYqYavAgoraSdkPlayer.h"
#include "CYqYavInnerPlayer.h"

#include <QDebug>
#include <QMetaEnum>
#include <QTimer>

namespace {

constexpr int kPassIntervalMs = 50;

QString actionName(CYqYavPlayer::YavPlayerAction action)
{
    return QString::fromLatin1(QMetaEnum::fromType<CYqYavPlayer::YavPlayerAction>().valueToKey(action));
}

} // namespace

// ---- the action queue ------------------------------------------------------------------------

void CYqYavPlayerMgrObj::producePlayerAction(YavPlayerActionData& data)
{
    QMutexLocker lock(&m_mutex);
    QList<YavPlayerActionData>& list = m_actionMap[data.playerId];
    if (data.action == CYqYavPlayer::Seek && !list.isEmpty() && list.last().action == CYqYavPlayer::Play) {
        list.append(data);
        return;
    }
    if (data.action == CYqYavPlayer::Mute) {
        for (int i = list.size() - 1; i >= 0; --i)
            if (list.at(i).action == CYqYavPlayer::Mute)
                list.removeAt(i);
        list.append(data);
        return;
    }
    list.clear();
    list.append(data);
}

bool CYqYavPlayerMgrObj::hasPending() const
{
    QMutexLocker lock(&m_mutex);
    return !m_actionMap.isEmpty();
}

bool CYqYavPlayerMgrObj::consumePlayerActions()
{
    QList<YavPlayerActionData> released;
    int removed = -1;
    bool pending = false;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_actionMap.begin(); it != m_actionMap.end();) {
            QList<YavPlayerActionData>& list = it.value();
            if (list.isEmpty()) {
                it = m_actionMap.erase(it);
                continue;
            }
            const YavPlayerActionData& head = list.first();
            if (head.action == CYqYavPlayer::Remove) {
                removed = it.key();
                m_actionMap.erase(it);
                break;
            }
            const int state = head.player ? head.player->getYavInnerPlayerState() : 0;
            const bool ready = head.action == CYqYavPlayer::Seek ? state >= 2 && state <= 5 : state >= 1 && state <= 5;
            if (ready) {
                released.append(head);
                list.removeFirst();
            }
            if (list.isEmpty())
                it = m_actionMap.erase(it);
            else
                ++it;
        }
        pending = !m_actionMap.isEmpty();
    }
    // Outside the lock: the back ends' reactions may queue new actions.
    for (const YavPlayerActionData& data : released)
        emit QexecSignal(data);
    if (removed >= 0)
        emit QremovedSignal(removed);
    return pending || removed >= 0;
}

// ---- the manager -----------------------------------------------------------------------------

CYqYavPlayerManager* CYqYavPlayerManager::instance()
{
    qRegisterMetaType<YavPlayerActionData>("YavPlayerActionData");
    static CYqYavPlayerManager* manager = new CYqYavPlayerManager;
    return manager;
}

CYqYavPlayerManager::CYqYavPlayerManager()
    : QObject(nullptr)
{
    m_PlayerMgrObj = new CYqYavPlayerMgrObj(this);
    connect(m_PlayerMgrObj, &CYqYavPlayerMgrObj::QexecSignal, this, &CYqYavPlayerManager::execPlayer);
    connect(m_PlayerMgrObj, &CYqYavPlayerMgrObj::QremovedSignal, this, &CYqYavPlayerManager::deletePlayer_Async);
    m_timer = new QTimer(this);
    m_timer->setInterval(kPassIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CYqYavPlayerManager::consume);
}

CYqYavInnerPlayer* CYqYavPlayerManager::createInnerPlayer(CYqYavPlayer::YavPlayerType type, const QString& uid,
                                                          QWidget* parent)
{
    if (m_factory)
        return m_factory(type, uid, parent);
    switch (type) {
    case CYqYavPlayer::PlayerTypeAgoraSdk:
        return new CYqYavAgoraSdkPlayer(uid, parent);
    case CYqYavPlayer::PlayerTypeQtAV:
        // No QtAV-shaped back end yet: the kit's plays these too.
        qInfo() << "CYqYavPlayerManager: QtAV player type played on the media-player kit";
        return new CYqYavAgoraSdkPlayer(uid, parent);
    }
    return nullptr;
}

CYqYavPlayer* CYqYavPlayerManager::createPlayer(CYqYavPlayer::YavPlayerType type, QString userId, QWidget* parent)
{
    int id = 0;
    while (m_playerMap.contains(id))
        ++id;
    auto* player = new CYqYavPlayer(id, type, userId, parent);
    m_playerMap.insert(id, player);
    qInfo() << "PMgr createPlayer with playerId:" << id << "userId:" << userId << "players:" << m_playerMap.size();
    return player;
}

void CYqYavPlayerManager::deletePlayer(CYqYavPlayer* player)
{
    if (!player)
        return;
    YavPlayerActionData data;
    data.playerId = player->playerId();
    data.action = CYqYavPlayer::Remove;
    notifyPlayerAction(data);
}

void CYqYavPlayerManager::notifyPlayerAction(YavPlayerActionData& data)
{
    qInfo().noquote() << "PMgr action" << actionName(data.action) << "playerId:" << data.playerId << "url:" << data.url
                      << "time:" << data.time << "mute:" << data.mute;
    if (!m_PlayerMgrObj)
        return;
    m_PlayerMgrObj->producePlayerAction(data);
    if (!m_timer->isActive())
        m_timer->start();
}

void CYqYavPlayerManager::consume()
{
    if (!m_PlayerMgrObj->consumePlayerActions() && !m_PlayerMgrObj->hasPending())
        m_timer->stop();
}

void CYqYavPlayerManager::execPlayer(YavPlayerActionData data)
{
    CYqYavInnerPlayer* inner = data.player;
    if (!inner)
        return;
    // A player deleted since its action was queued has no back end to run it on.
    CYqYavPlayer* owner = m_playerMap.value(data.playerId);
    if (!owner || owner->innerPlayer() != inner)
        return;
    switch (data.action) {
    case CYqYavPlayer::Play:
        inner->play(data.url);
        break;
    case CYqYavPlayer::Pause:
        inner->pause();
        break;
    case CYqYavPlayer::Stop:
        inner->stop();
        break;
    case CYqYavPlayer::Seek:
        inner->seek(data.time);
        break;
    case CYqYavPlayer::Mute:
        inner->mute(data.mute);
        break;
    case CYqYavPlayer::Remove:
        break;
    }
}

void CYqYavPlayerManager::deletePlayer_Async(int playerId)
{
    CYqYavPlayer* player = m_playerMap.take(playerId);
    if (!player)
        return;
    delete player;
    qInfo() << "PMgr deletePlayer_Async playerId:" << playerId << "players:" << m_playerMap.size();
}
