#pragma once
// The process-wide seat player manager: creates the facades with the smallest free id, owns
// them, and runs their queued actions. The queue (CYqYavPlayerMgrObj) keeps a short list per
// player, releases at most one action per player and pass, every 50 ms, and only once the back
// end's state allows it (a seek waits until the media is opening or open). A deletion is an
// action too, so a facade goes only after what was released for it has run. GUI thread only.
#include "CYqYavPlayer.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;

class CYqYavPlayerMgrObj : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Latest request wins: a Seek joins a pending Play; a Mute replaces only a pending Mute and
    // never drops a pending Play or Seek; anything else replaces what the player had pending.
    void producePlayerAction(YavPlayerActionData& data);
    // One pass over the players in ascending id; true while actions remain pending.
    bool consumePlayerActions();
    bool hasPending() const;

signals:
    void QexecSignal(YavPlayerActionData data);
    void QremovedSignal(int playerId);

private:
    mutable QMutex m_mutex;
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

public slots:
    void execPlayer(YavPlayerActionData data);
    void deletePlayer_Async(int playerId);

private:
    CYqYavPlayerManager();
    void consume();

    QMap<int, CYqYavPlayer*> m_playerMap;
    CYqYavPlayerMgrObj* m_PlayerMgrObj = nullptr;
    QTimer* m_timer = nullptr;
    InnerPlayerFactory m_factory;
};
