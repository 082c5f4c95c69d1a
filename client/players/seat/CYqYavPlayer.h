#pragma once
// The seat player: a facade over one back end, built without a parent and never shown itself
// (the visible view is the back end's, a child of the parent given at creation). Play, pause,
// stop, seek and mute become actions queued through CYqYavPlayerManager, which runs each on the
// back end once its state allows; geometry and visibility go to the back end at once.
// GUI thread only.
#include <QMetaType>
#include <QString>
#include <QWidget>

class CYqYavInnerPlayer;

class CYqYavPlayer : public QWidget
{
    Q_OBJECT
public:
    enum YavPlayerType : int { PlayerTypeQtAV = 0, PlayerTypeAgoraSdk = 1 };
    Q_ENUM(YavPlayerType)
    enum YavPlayerAction : int { Play = 0, Pause = 1, Stop = 2, Seek = 3, Mute = 4, Remove = 5 };
    Q_ENUM(YavPlayerAction)

    CYqYavPlayer(int playerId, YavPlayerType type, const QString& uid, QWidget* parent);
    ~CYqYavPlayer() override;

    void play(const QString& url, qint64 positionMs);
    void pause();
    void stop();
    void seek(qint64 positionMs);
    void mute(bool on);
    void show(bool visible);
    void update();
    void resize(int width, int height);
    void setGeometry(int x, int y, int width, int height);

    int playerId() const { return m_playerId; }
    YavPlayerType playerType() const { return m_playerType; }
    // 0 never played, 1 stopped, 2 playing, 3 paused: what was last asked for.
    int playerState() const { return m_playerState; }
    // The URL last asked for; empty before the first play.
    const QString& url() const { return m_url; }
    const QString& uid() const { return m_uid; }
    // The seat learnt its user after the player was made.
    void setUid(const QString& uid);
    CYqYavInnerPlayer* innerPlayer() const { return m_innerPlayer; }

signals:
    void sigYavPlayerShowFirstFrame();
    void sigYavPlayerStarted();
    void sigYavPlayerError(QString error);

private:
    void queue(YavPlayerAction action, const QString& url, qint64 timeMs, bool mute);

    YavPlayerType m_playerType;
    int m_playerId;
    int m_playerState = 0;
    QString m_uid;
    QString m_url;
    CYqYavInnerPlayer* m_innerPlayer = nullptr;
};

// One queued action; the back end is not owned and is null in a Remove.
struct YavPlayerActionData {
    int playerId = -1;
    CYqYavInnerPlayer* player = nullptr;
    CYqYavPlayer::YavPlayerAction action = CYqYavPlayer::Play;
    QString url;
    qint64 time = 0;
    bool mute = false;
};
Q_DECLARE_METATYPE(YavPlayerActionData)
