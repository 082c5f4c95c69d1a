#pragma once
// The seat player's back end on the QtAV player window: an AvPlayer in the parent given at
// creation, held through a guarded pointer (when the parent goes first, every operation does
// nothing and the state is 0). Seeks pass a filter: the play position is corrected only when it
// is more than the gap away from the target, or while position or duration is still unknown;
// every seek made is reported, and every maxSeekCount-th one more with the count.
#include "AvPlayer.h"
#include "CYqYavInnerPlayer.h"

#include <QPointer>

class CYqYavQtAVPlayer : public CYqYavInnerPlayer
{
    Q_OBJECT
public:
    CYqYavQtAVPlayer(const QString& uid, QWidget* parent);
    ~CYqYavQtAVPlayer() override;

    // Loads the seek settings from qtavconfig.ini (missing keys written with their defaults,
    // which this run then uses); the server's values above 0 win. Once, before the first player.
    static void handleConfigQtAV();
    static QString configFilePath();

    void play(QString url) override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    void mute(bool on) override;
    // Any thread: the window's state as last seen on the GUI thread.
    int getYavInnerPlayerState() override;
    void show(bool visible) override;
    void update() override;
    void resize(int width, int height) override;
    void setGeometry(int x, int y, int width, int height) override;
    void setUid(const QString& uid) override { m_uid = uid; }

    // The inner state for the window's position, duration and play state.
    static int innerStateOf(qint64 position, qint64 duration, int playState);
    // Whether a seek to `target` is made at `position` of `duration` (ms) with a gap in seconds.
    static bool seekPasses(qint64 target, qint64 position, qint64 duration, int gapSeconds);

    AvPlayer* avPlayer() const { return m_avPlayer.data(); }
    int seekCount() const { return m_seekCount; }

    static int m_maxGap;       // seconds
    static int m_maxSeekCount; // seeks per count report

private slots:
    void refreshState();

private:
    void connectPlayer();

    QString m_uid;
    QString m_url;
    QPointer<AvPlayer> m_avPlayer;
    int m_seekCount = 0;
};
