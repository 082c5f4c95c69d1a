#pragma once
// The one owner of the courseware players, shared by the lobby, the classroom and the recording
// room. It holds at most one player per slot (lobby video, lobby audio, classroom video,
// classroom audio, micro lecture), picks each player's back end, sizes and places it, keeps it
// inside its area when that area moves, applies the room's media events on the students'
// clients and sends the room the delayed notice of a teacher's closed video. Audio opens only on
// a teacher's client: in class it is mixed into the teacher's published sound. GUI thread only.
#include "CSelfStudyRoomSocket.h"
#include "CWebViewRectObserver.h"
#include "IMediaPlayerSyncManager.h"
#include "SocketEventRecords.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class CAudioPlayerWidget;
class CMicroVideoPlayerWidget;
class CVideoPlayerWidget;
class QWidget;

class CMediaPlayerManager : public QObject, public CWebViewRectObserver, public IMediaPlayerSyncManager
{
    Q_OBJECT
public:
    static CMediaPlayerManager* instance();
    ~CMediaPlayerManager() override;
    // Hands the lobby window and the feature hub their player calls; the program calls it at
    // start-up.
    static void installHooks();

    // A null record counts as audio; kind 2 is video, other kinds audio; kind 0 follows the URL.
    static bool isAudioType(const MediaInfo* info);
    // Audio unless the URL ends in ".mp4" exactly.
    static bool isAudioType(const QString& url);
    // `mediaProgressMillis` when above 0, else `mediaProgress` seconds, in milliseconds.
    static qint64 startPosition(const MediaInfo& info);

    // ---- lobby -------------------------------------------------------------------------------
    // `offset` is the page's content inset in the lobby window, `rect` the window's global
    // rectangle; the players stay inside the window below and right of the inset.
    void openMediaOutClassRoom(MediaInfo* info, const QPoint& offset, const QRect& rect, QWidget* parent);
    QRect getOutClassRoomLimitRect(const QRect& rect) const;
    void openMediaOutClassRoom(MediaInfo* info, const QRect& limit, QWidget* parent);
    // The same with the video over a dimming mask of `parent`; `limit` is the window's rectangle.
    void openMicroMediaOutClassRoom(MediaInfo* info, const QRect& limit, QWidget* parent);
    void closeMediaOutClassRoom();

    // ---- classroom and recording room ---------------------------------------------------------
    // `courseware` is the courseware area's global rectangle, `parent` the window.
    void openMediaInClassRoom(MediaInfo* info, const QRect& courseware, QWidget* parent);
    void openMediaInClassRoomRes(MediaInfo* info, const QRect& courseware, QWidget* parent, bool sync);
    // Courseware media: a playing resource item is not displaced, unless forced.
    void openMediaInClassRoomYql(MediaInfo* info, const QRect& courseware, QWidget* parent);
    void openMediaInClassRoomYqlWidthForce(MediaInfo* info, const QRect& courseware, QWidget* parent);
    void openMicroVideoInClassRoom(MediaInfo* info, const QRect& geometry, const QRect& maxRect, QWidget* parent);
    void closeYqlMediaInClassRoom();
    void closeVideoMediaInClassRoom();
    void closeVideoMediaAndSyncInClassRoom();
    void closeMediaAndSync();
    void closeMicroVideoInClassRoom();
    void lowerAllMediaPlayer();
    void raiseAllMediaPlayer();
    void updateMediaInClassRoomType();
    static bool mediaIsInClassRoomRes(const QString& mediaId);
    // No AI-lesson player is held here.
    void closeAiPlayer() {}

    // The micro lecture's room results.
    void setExistExamTask(bool exist);
    void setMicroUserVideoList(const QList<StartStudyMicroUserVideo>& videos);
    void microlessonViewAccAck(bool effect);

    // The room's events on the classroom video. A refresh within refreshToleranceMs() of where a
    // playing video is leaves it playing.
    void refreshMediaProgress(MediaInfo* info);
    static constexpr qint64 refreshToleranceMs() { return 1000; }
    void pauseMedia(MediaInfo* info);
    void resumeMedia(MediaInfo* info);
    void adjustMediaPosition(MediaInfo* info);
    void closeMedia(MediaInfo* info);

    // The teacher's synchronisation.
    void syncRefreshMediaProgress(MediaInfo* info, bool broadcast);
    void syncOpenMediaOnStartLesson();
    void syncCloseMedia(const QString& mediaId) override;
    void stopLaterSendCloseTimer() override;
    QString pendingCloseMediaId() const { return m_pendingCloseMediaId; }

    // Area changes.
    void coursewareChangeRect(const QRect& courseware) override;
    void yavwebViewChangeRect(const QRect& rect) override;
    void updateMediaLimitRect(const QRect& courseware);

    // The players held (null when the slot is empty) and, for the lobby, what it plays.
    QWidget* playerWindow() const;
    CVideoPlayerWidget* lobbyVideoPlayer() const;
    CAudioPlayerWidget* lobbyAudioPlayer() const;
    CVideoPlayerWidget* classRoomVideoPlayer() const;
    CAudioPlayerWidget* classRoomAudioPlayer() const;
    CMicroVideoPlayerWidget* microVideoPlayer() const;
    bool isVideoResource() const { return m_videoResource; }
    bool isAudioResource() const { return m_audioResource; }
    const MediaInfo& media() const { return m_media; }
    bool isMasked() const { return m_masked; }

    // A player's size for an area smaller than `normal`: the area's aspect ratio and 70 % of its
    // height less 80 pixels, never below a small minimum.
    static QSize fittedNormalSize(const QSize& normal, const QRect& area);

private slots:
    void onLaterSendCloseTimeout();

private:
    CMediaPlayerManager();
    void openLobbyVideo(MediaInfo* info, const QRect& limit, QWidget* parent, bool masked);
    void openLobbyAudio(MediaInfo* info, const QRect& limit, QWidget* parent);
    void openClassRoomVideo(MediaInfo* info, const QRect& courseware, QWidget* parent);
    void openClassRoomAudio(MediaInfo* info, const QRect& courseware, QWidget* parent);
    void openMediaInClassRoomYql(MediaInfo* info, const QRect& courseware, QWidget* parent, bool force);
    void closeLobbyVideo();
    void closeLobbyAudio();
    void closeClassRoomVideo(bool notify);
    void closeClassRoomAudio();

    QPointer<CVideoPlayerWidget> m_lobbyVideoPlayer;
    QPointer<CAudioPlayerWidget> m_lobbyAudioPlayer;
    QPoint m_lobbyPageOffset;
    QPointer<CVideoPlayerWidget> m_videoPlayer;
    QPointer<CAudioPlayerWidget> m_audioPlayer;
    bool m_videoResource = false;
    bool m_audioResource = false;
    QPointer<CMicroVideoPlayerWidget> m_microVideoPlayer;
    QTimer m_closeTimer;
    QString m_pendingCloseMediaId;
    MediaInfo m_media;
    bool m_masked = false;
};
