/*
 * Carries player actions from the GUI thread to a polling worker and back. Requests enter a map of
 * per-player lists under a mutex; the worker picks those whose back end is ready and emits them,
 * and the queued signals run them on the GUI thread. The worker only decides when an action may
 * run, and the back ends are operated and deleted on the GUI side. A removal takes the same path,
 * and until it is finished the player's id stays taken and its new actions are refused.
 */
#include "CYqYavPlayerManager.h"

#include "CYqYavAgoraSdkPlayer.h"
#include "CYqYavQtAVPlayer.h"
#include "CYqYavInnerPlayer.h"

#include <QDebug>
#include <QCoreApplication>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace {

// The worker sleeps this long between passes, so a ready action waits about one interval at most
// when it is alone. A Play with a Seek behind it needs at least two passes.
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
    // A seek keeps a pending play: only the latest seek behind it stays.
    if (data.action == CYqYavPlayer::Seek
        && std::any_of(list.cbegin(), list.cend(),
                       [](const YavPlayerActionData& pending) { return pending.action == CYqYavPlayer::Play; })) {
        // Walking backwards keeps the indexes still to be visited valid after a removal. Play,
        // Mute, Seek 5000 followed by a new Seek 9000 becomes Play, Mute, Seek 9000.
        for (int i = list.size() - 1; i >= 0; --i)
            if (list.at(i).action == CYqYavPlayer::Seek)
                list.removeAt(i);
        list.append(data);
        return;
    }
    if (data.action == CYqYavPlayer::Mute) {
        for (int i = list.size() - 1; i >= 0; --i)
            if (list.at(i).action == CYqYavPlayer::Mute)
                list.removeAt(i);
        // The Mute goes to the end, so a pending Play and Seek are released before it.
        list.append(data);
        return;
    }
    // A Seek without a pending Play ends up here too, as does a Remove. A Remove is therefore
    // alone in its list, and the worker meets it at the head without working through older
    // actions.
    list.clear();
    list.append(data);
}

void CYqYavPlayerMgrObj::stop()
{
    QMutexLocker lock(&m_mutex);
    // Only a flag is set; the worker reads it between a pass and the following sleep.
    m_stopAsked = true;
}

void CYqYavPlayerMgrObj::consumePlayerActions()
{
    qInfo() << "PMgr worker thread:" << QThread::currentThreadId();
    {
        QMutexLocker lock(&m_mutex);
        // The loop occupies the worker thread until it is stopped, and this flag turns a second
        // start into a plain return.
        if (m_running)
            return;
        m_running = true;
    }
    for (;;) {
        // The mutex is not held here: pass locks it itself, and a QMutex locked twice by one
        // thread would deadlock. Sleeping without it also lets the GUI thread queue actions
        // meanwhile.
        pass();
        {
            QMutexLocker lock(&m_mutex);
            if (m_stopAsked) {
                m_running = false;
                return;
            }
        }
        QThread::msleep(kPassIntervalMs);
    }
}

// One walk over the players. Decisions are made under the lock and collected, and the signals go
// out after it is released.
void CYqYavPlayerMgrObj::pass()
{
    QList<YavPlayerActionData> released;
    // Ids start at 0, so -1 means that no removal was met.
    int removed = -1;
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
                // The key is read before erase makes the iterator invalid. The walk ends here, so
                // a pass reports one removal at most and the players after it wait for the next
                // pass.
                removed = it.key();
                m_actionMap.erase(it);
                break;
            }
            // The back end's atomic state; nothing else of it is touched here.
            const int state = head.player ? head.player->getYavInnerPlayerState() : 0;
            // A missing back end counts as state 0, which passes neither test, so its action stays
            // queued. With Play, Seek 15000 pending and state 1, this pass releases the Play; the
            // Seek then stays at the head until a pass sees a state from 2 to 5.
            const bool ready = head.action == CYqYavPlayer::Seek ? state >= 2 && state <= 5 : state >= 1 && state <= 5;
            if (ready) {
                // The copy has to come first, because head refers into the list and is invalid
                // after removeFirst.
                released.append(head);
                list.removeFirst();
            }
            if (list.isEmpty())
                it = m_actionMap.erase(it);
            else
                ++it;
        }
    }
    // Queued to the GUI thread in this order: what was released before the removal runs first.
    for (const YavPlayerActionData& data : released)
        emit QexecSignal(data);
    if (removed >= 0)
        emit QremovedSignal(removed);
}

// ---- the manager -----------------------------------------------------------------------------

CYqYavPlayerManager* CYqYavPlayerManager::instance()
{
    // A queued signal can carry the record only if its type is registered, so this comes before
    // the constructor starts the worker. Registering again on later calls changes nothing.
    qRegisterMetaType<YavPlayerActionData>("YavPlayerActionData");
    // The first call decides the thread the manager lives on, and with it where the released
    // actions run. The worker is ended by shutDown, not by a destructor.
    static CYqYavPlayerManager* manager = new CYqYavPlayerManager;
    return manager;
}

CYqYavPlayerManager::CYqYavPlayerManager()
    : QObject(nullptr)
{
    qInfo() << "PMgr GUI thread:" << QThread::currentThreadId();
    CYqYavQtAVPlayer::handleConfigQtAV();
    m_PlayerMgrThread = new QThread;
    m_PlayerMgrThread->setObjectName(QStringLiteral("YavPlayerMgr"));
    // The worker object gets no parent, because Qt does not move an object with a parent to
    // another thread.
    m_PlayerMgrObj = new CYqYavPlayerMgrObj;
    m_PlayerMgrObj->moveToThread(m_PlayerMgrThread);
    connect(m_PlayerMgrThread, &QThread::finished, m_PlayerMgrObj, &QObject::deleteLater);
    connect(m_PlayerMgrThread, &QThread::finished, m_PlayerMgrThread, &QObject::deleteLater);
    // Both pointers are cleared when their objects go, so the null checks elsewhere in the manager
    // hold.
    connect(m_PlayerMgrThread, &QObject::destroyed, this, &CYqYavPlayerManager::SetPtrNullptr);
    connect(m_PlayerMgrObj, &QObject::destroyed, this, &CYqYavPlayerManager::SetPtrNullptr);
    // The worker emits from its own thread and the manager lives on another, so Qt queues these
    // calls and keeps their order.
    connect(m_PlayerMgrObj, &CYqYavPlayerMgrObj::QexecSignal, this, &CYqYavPlayerManager::execPlayer);
    connect(m_PlayerMgrObj, &CYqYavPlayerMgrObj::QremovedSignal, this, &CYqYavPlayerManager::deletePlayer_Async);
    connect(this, &CYqYavPlayerManager::QconsumeSignal, m_PlayerMgrObj, &CYqYavPlayerMgrObj::consumePlayerActions);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &CYqYavPlayerManager::shutDown);
    m_PlayerMgrThread->start(QThread::InheritPriority);
    // The loop is started by a signal so that it runs on the worker thread; a direct call would
    // block the GUI thread in it.
    emit QconsumeSignal();
}

void CYqYavPlayerManager::shutDown()
{
    if (!m_PlayerMgrThread || !m_PlayerMgrObj)
        return;
    // stop is called directly, since a queued call would never be handled while the loop occupies
    // the worker thread. It has to come before wait: quit alone does not end the loop, and wait
    // would then block forever.
    m_PlayerMgrObj->stop();
    m_PlayerMgrThread->quit();
    m_PlayerMgrThread->wait();
    // The worker object went with its thread's end; nothing reaches it any more.
    m_PlayerMgrObj = nullptr;
    qInfo() << "PMgr worker thread joined";
}

bool CYqYavPlayerManager::workerRunning() const
{
    return m_PlayerMgrThread && m_PlayerMgrThread->isRunning();
}

void CYqYavPlayerManager::SetPtrNullptr(QObject* sender)
{
    // Only addresses are compared. The sender is already being destroyed, so it must not be used
    // as its former type.
    if (sender == m_PlayerMgrThread)
        m_PlayerMgrThread = nullptr;
    else if (sender == m_PlayerMgrObj)
        m_PlayerMgrObj = nullptr;
}

CYqYavInnerPlayer* CYqYavPlayerManager::createInnerPlayer(CYqYavPlayer::YavPlayerType type, const QString& uid,
                                                          QWidget* parent)
{
    // A factory that is set decides alone: its result is returned as it is, even when null.
    if (m_factory)
        return m_factory(type, uid, parent);
    switch (type) {
    case CYqYavPlayer::PlayerTypeAgoraSdk:
        return new CYqYavAgoraSdkPlayer(uid, parent);
    case CYqYavPlayer::PlayerTypeQtAV:
        return new CYqYavQtAVPlayer(uid, parent);
    }
    return nullptr;
}

CYqYavPlayer* CYqYavPlayerManager::createPlayer(CYqYavPlayer::YavPlayerType type, QString userId, QWidget* parent)
{
    // With ids 0, 1 and 3 in use the new player gets 2. A player waiting for its removal is still
    // in the map, so its id is not given out early.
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
    // A second request for the same player is ignored while the first is under way.
    if (!player || m_removing.contains(player->playerId()))
        return;
    m_removing.insert(player->playerId());
    // Without the worker (the application quits) nothing is pending: the player goes now.
    if (!m_PlayerMgrObj) {
        deletePlayer_Async(player->playerId());
        return;
    }
    YavPlayerActionData data;
    data.playerId = player->playerId();
    // The back end stays null in this record; the worker checks for Remove before it looks at any
    // state, so a deletion does not wait for the player to become ready.
    data.action = CYqYavPlayer::Remove;
    notifyPlayerAction(data);
}

void CYqYavPlayerManager::notifyPlayerAction(YavPlayerActionData& data)
{
    // The log line comes before the check below, so an action that appears in the log may still be
    // dropped.
    qInfo().noquote() << "PMgr action" << actionName(data.action) << "playerId:" << data.playerId << "url:" << data.url
                      << "time:" << data.time << "mute:" << data.mute;
    // After its removal was queued a player takes no action: its back end is about to go.
    if (!m_PlayerMgrObj || (data.action != CYqYavPlayer::Remove && m_removing.contains(data.playerId)))
        return;
    m_PlayerMgrObj->producePlayerAction(data);
}

void CYqYavPlayerManager::execPlayer(YavPlayerActionData data)
{
    CYqYavInnerPlayer* inner = data.player;
    if (!inner)
        return;
    // Released actions run before their player's removal; the check keeps a stale record harmless.
    CYqYavPlayer* owner = m_playerMap.value(data.playerId);
    // Ids are reused, so a matching id alone does not prove that the record belongs to this
    // player. The back end's address is compared before anything is called on it.
    if (!owner || owner->innerPlayer() != inner)
        return;
    switch (data.action) {
    case CYqYavPlayer::Play:
        // The record's time is not used for a Play; a start position arrives as a Seek of its own.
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
    // The worker reports removals through QremovedSignal, so there is nothing to run here.
    case CYqYavPlayer::Remove:
        break;
    }
}

void CYqYavPlayerManager::deletePlayer_Async(int playerId)
{
    // The mark goes together with the map entry; otherwise a new player given this id would have
    // its actions refused.
    m_removing.remove(playerId);
    // The entry is taken out before the delete, so a lookup made during destruction no longer
    // finds the player.
    CYqYavPlayer* player = m_playerMap.take(playerId);
    if (!player)
        return;
    delete player;
    qInfo() << "PMgr deletePlayer_Async playerId:" << playerId << "players:" << m_playerMap.size();
}

QString CYqYavPlayerManager::testCaseClipUrl()
{
    // A placeholder: the reserved domain never resolves, so the player shows its error state.
    return QStringLiteral("https://media.example.invalid/selftest/clip.mp4");
}

void CYqYavPlayerManager::TestCase_3()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("YqYavPlayerTestCase3"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("TestCase_3"));
    window->resize(640, 360);
    CYqYavPlayer* player = createPlayer(CYqYavPlayer::PlayerTypeQtAV, QStringLiteral("test_case_3"), window);
    player->setGeometry(0, 0, window->width(), window->height());
    player->show(true);
    player->play(testCaseClipUrl(), 0);
    const int id = player->playerId();
    // The window takes the view with it but not the facade, which has no parent. The id is
    // captured instead of the pointer, and when it is no longer in use the lookup gives null,
    // which deletePlayer ignores.
    connect(window, &QObject::destroyed, this, [this, id] { deletePlayer(this->player(id)); });
    window->show();
}
