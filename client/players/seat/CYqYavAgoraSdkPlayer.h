#pragma once
// The seat player's back end on the media-player kit: a courseware video player widget without
// its controls, a child of the parent given at creation, held through a guarded pointer (when
// the parent goes first, every operation does nothing and the state is 1). Seeks pass a filter:
// only a play position more than the gap away from the target is corrected; a seek asked for
// before the media is open applies once it is. It reports the
// first picture after each play, the start of playing and a failure to play.
#include "CVideoPlayerWidget.h"
#include "CYqYavInnerPlayer.h"

#include <QPointer>



class CYqYavAgoraSdkPlayer : public CYqYavInnerPlayer
{
    Q_OBJECT
public:
    CYqYavAgoraSdkPlayer(const QString& uid, QWidget* parent);
    ~CYqYavAgoraSdkPlayer() override;

    void play(QString url) override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    void mute(bool on) override;
    // Any thread: the kit's state as last seen on the GUI thread.
    int getYavInnerPlayerState() override;
    void show(bool visible) override;
    void update() override;
    void resize(int width, int height) override;
    void setGeometry(int x, int y, int width, int height) override;
    void setUid(const QString& uid) override { m_uid = uid; }

    // The inner state for a kit player state.
    static int innerStateOf(int kitState);
    // Whether a seek to `target` is made at `position` of `duration` (ms) with a gap in seconds.
    static bool seekPasses(qint64 target, qint64 position, qint64 duration, int gapSeconds);

    CVideoPlayerWidget* videoWidget() const { return m_videoWidget.data(); }

    // Seconds; the server's seekTimeMac when at least 1 (read at each construction), else 5.
    static int m_maxGap;

private slots:
    void deliverFirstFrame();
    // The kit's state into the atomic the worker thread reads.
    void refreshState();

private:
    void connectKitPlayer();

    QString m_uid;
    qint64 m_duration = 0;
    QPointer<CVideoPlayerWidget> m_videoWidget;
    bool m_firstFramePending = false;
    qint64 m_seekBeforeOpen = 0;
};
