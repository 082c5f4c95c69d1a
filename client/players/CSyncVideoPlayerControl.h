#pragma once
// The teacher's synchronisation of a classroom video: turns the player's open, play, pause, seek,
// completion, move, resize, maximise and close into room requests, and reports the playing
// position every 3000 ms. Nothing is sent unless the own role is teacher and the lesson is in
// "IN_LESSON". Owned by its player; GUI thread only.
#include "SocketEventRecords.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class CVideoPlayerWidget;
class IMediaPlayerSyncManager;

class CSyncVideoPlayerControl : public QObject
{
    Q_OBJECT
public:
    CSyncVideoPlayerControl(const MediaInfo* info, CVideoPlayerWidget* player);

    void syncOpenMedia(int posMs, double left, double top, double width, double height, bool fullScreen, bool pause);
    void syncMediaPlayState(bool play, int posMs);
    void syncMediaPauseToServer(int posMs);
    void syncVideoProgess(int posMs, bool broadcast, bool forceExec);
    void syncMoveAdjustMediaPosition(double left, double top, double width, double height, bool fullScreen);
    void syncCloseMedia();

    const MediaInfo& mediaInfo() const { return m_media; }
    bool progressTimerActive() const { return m_progressTimer.isActive(); }

    // The manager that sends the delayed close (CMediaPlayerManager unless a test sets another).
    static void setSyncManager(IMediaPlayerSyncManager* manager);
    static IMediaPlayerSyncManager* syncManager();

public slots:
    void onSyncVideoProgess();

private:
    static bool maySend();
    void storePosition(int posMs);
    void storeGeometry(double left, double top, double width, double height, bool fullScreen);

    MediaInfo m_media;
    QTimer m_progressTimer;
    QPointer<CVideoPlayerWidget> m_player;
};
