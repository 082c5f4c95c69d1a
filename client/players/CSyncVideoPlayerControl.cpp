/*
 * Mirrors one classroom video into room requests. The sync methods check role and lesson first,
 * then write the new position or geometry into the control's single media record and send from it,
 * so the record stays unchanged while sending is not allowed. The close takes another path,
 * through the sync manager, and a timer repeats the slider position while the control lives.
 */
#include "CSyncVideoPlayerControl.h"

#include "CMediaPlayerManager.h"
#include "CSocketControl.h"
#include "CVideoPlayerWidget.h"
#include "CYqYavCore.h"
#include "MediaPlayerTime.h"

#include <QDebug>

namespace {
// Shared by all controls and not owned: a manager set here must stay alive until another one or
// null replaces it. Null selects the CMediaPlayerManager singleton.
IMediaPlayerSyncManager* manager = nullptr;
}

CSyncVideoPlayerControl::CSyncVideoPlayerControl(const MediaInfo* info, CVideoPlayerWidget* player)
    : m_player(player)
{
    if (info)
        m_media = *info;
    m_progressTimer.setInterval(3000);
    connect(&m_progressTimer, &QTimer::timeout, this, &CSyncVideoPlayerControl::onSyncVideoProgess);
    // Just the role decides whether the timer runs. The lesson state is checked at each tick, so a
    // timer started before the lesson ticks without sending.
    if (CYqYavCore::instance()->isSelfTeacher())
        m_progressTimer.start();
}

void CSyncVideoPlayerControl::setSyncManager(IMediaPlayerSyncManager* syncManager)
{
    manager = syncManager;
}

IMediaPlayerSyncManager* CSyncVideoPlayerControl::syncManager()
{
    return manager ? manager : CMediaPlayerManager::instance();
}

bool CSyncVideoPlayerControl::maySend()
{
    CYqYavCore* core = CYqYavCore::instance();
    return core->isSelfTeacher() && core->courseInfo.progress == QLatin1String("IN_LESSON");
}

void CSyncVideoPlayerControl::storeGeometry(double left, double top, double width, double height, bool fullScreen)
{
    m_media.left = left;
    m_media.top = top;
    m_media.width = width;
    m_media.height = height;
    m_media.fullScreen = fullScreen;
}

void CSyncVideoPlayerControl::storePosition(int posMs)
{
    // Both units are stored together, so a request never pairs the seconds of one position with
    // the milliseconds of another.
    m_media.mediaProgress = media_player_time::milliSecondToSecond(posMs);
    m_media.mediaProgressMillis = posMs;
}

void CSyncVideoPlayerControl::syncOpenMedia(int posMs, double left, double top, double width, double height,
                                            bool fullScreen, bool pause)
{
    if (!maySend())
        return;
    storeGeometry(left, top, width, height, fullScreen);
    m_media.paused = pause;
    storePosition(posMs);
    CSocketControl::instance()->openMedia(m_media);
    // A close still waiting in the manager is stopped, as it could otherwise go out after this
    // open.
    syncManager()->stopLaterSendCloseTimer();
    qInfo() << "syncOpenMedia" << m_media.mediaId << posMs << left << top << width << height << fullScreen << pause;
}

void CSyncVideoPlayerControl::syncMediaPlayState(bool play, int posMs)
{
    if (!maySend())
        return;
    storePosition(posMs);
    const int seconds = static_cast<int>(m_media.mediaProgress);
    if (play)
        CSocketControl::instance()->resumeMedia(m_media.mediaId, seconds, posMs);
    else
        CSocketControl::instance()->pauseMedia(m_media.mediaId, seconds, posMs, true);
}

void CSyncVideoPlayerControl::syncMediaPauseToServer(int posMs)
{
    if (!maySend())
        return;
    storePosition(posMs);
    // The same request as the pause branch of syncMediaPlayState, told apart by the last argument:
    // false here, true there.
    CSocketControl::instance()->pauseMedia(m_media.mediaId, static_cast<int>(m_media.mediaProgress), posMs, false);
}

void CSyncVideoPlayerControl::syncVideoProgess(int posMs, bool broadcast, bool forceExec)
{
    if (!maySend())
        return;
    storePosition(posMs);
    CSocketControl::instance()->refreshMediaProgress(m_media.mediaId, static_cast<int>(m_media.mediaProgress), posMs,
                                                     broadcast, forceExec);
}

void CSyncVideoPlayerControl::syncMoveAdjustMediaPosition(double left, double top, double width, double height,
                                                          bool fullScreen)
{
    if (!maySend())
        return;
    storeGeometry(left, top, width, height, fullScreen);
    CSocketControl::instance()->adjustMediaPosition(m_media);
}

void CSyncVideoPlayerControl::syncCloseMedia()
{
    if (!maySend())
        return;
    syncManager()->syncCloseMedia(m_media.mediaId);
}

void CSyncVideoPlayerControl::onSyncVideoProgess()
{
    // The QPointer turns null when the player is destroyed, so a late tick reports 0 instead of
    // reading a dead widget.
    syncVideoProgess(m_player ? static_cast<int>(m_player->videoSliderPos()) : 0, false, false);
}
