#pragma once
// The process-wide seat player manager: creates the facades with the smallest free id, owns them
// and runs their actions. The worker object (CYqYavPlayerMgrObj), on a thread of its own, keeps a
// short list per player and every 50 ms releases at most one action per player, once the back
// end's state allows it (a seek waits until the media is opening or open); the released action
// comes back queued and runs here. A deletion goes through the same lists, so a facade goes only
// after what was released for it has run. The worker ends and its thread is joined when the
// application is about to quit. The manager lives on the GUI thread.
#include "CYqYavPlayer.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>

#include <functional>

class QThread;

class CYqYavPlayerMgrObj : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Any thread. Latest request wins: a Seek joins a pending Play, replacing a Seek already
    // behind it; a Mute replaces only a pending Mute and never drops a pending Play or Seek;
    // anything else replaces what the player had pending.
    void producePlayerAction(YavPlayerActionData& data);
    // Any thread: the loop ends after its current pass.
    void stop();

signals:
    void QexecSignal(YavPlayerActionData data);
    void QremovedSignal(int playerId);

public slots:
    // The worker loop, on the worker thread.
    void consumePlayerActions();

private:
    void pass();

    QMutex m_mutex;
    bool m_running = false;
    bool m_stopAsked = false;
    QMap<int, QList<YavPlayerActionData>> m_actionMap;
};

class CYqYavPlayerManager : public QObject
{
    Q_OBJECT
public:
    using InnerPlayerFactory =
        std::function<CYqYavInnerPlayer*(CYqYavPlayer::YavPlayerType type, const QString& uid, QWidget* parent)>;

    static CYqYavPlayerManager* instance();

    CYqYavPlayer* createPlayer(CYqYavPlayer::YavPlayerType type, QString userId, QWidget* parent);
    // Queues the removal; the caller drops its pointer at once. Null is ignored.
    void deletePlayer(CYqYavPlayer* player);
    void notifyPlayerAction(YavPlayerActionData& data);

    // The back end of a new facade; null for an unsupported type.
    CYqYavInnerPlayer* createInnerPlayer(CYqYavPlayer::YavPlayerType type, const QString& uid, QWidget* parent);
    // Tests put fake back ends behind the facades; an empty factory restores the real ones.
    void setInnerPlayerFactory(InnerPlayerFactory factory) { m_factory = std::move(factory); }

    int playerCount() const { return m_playerMap.size(); }
    CYqYavPlayer* player(int playerId) const { return m_playerMap.value(playerId); }
    // Whether the worker thread still runs.
    bool workerRunning() const;
    // A developer's check of the player layer: a window of its own (deleted when closed, its
    // player with it) playing the placeholder test clip from the start.
    void TestCase_3();
    static QString testCaseClipUrl();

signals:
    void QconsumeSignal();

public slots:
    void SetPtrNullptr(QObject* sender);
    void deletePlayer_Async(int playerId);
    void execPlayer(YavPlayerActionData data);

private:
    CYqYavPlayerManager();
    void shutDown();

    QMap<int, CYqYavPlayer*> m_playerMap;
    // Ids whose removal is queued: no action of theirs is taken any more.
    QSet<int> m_removing;
    CYqYavPlayerMgrObj* m_PlayerMgrObj = nullptr;
    QThread* m_PlayerMgrThread = nullptr;
    InnerPlayerFactory m_factory;
};
