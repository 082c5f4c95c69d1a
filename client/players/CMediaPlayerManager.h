#pragma once
// The one owner of the courseware players, shared by the lobby, the classroom and the recording
// room. Outside a classroom it opens the lobby's players: video in a CVideoPlayerWidget on the
// media-player kit, audio (for now) in a small Qt Multimedia window. For the teacher's video
// synchronisation it sends the delayed close notice. GUI thread only.
#include "CSelfStudyRoomSocket.h"
#include "IMediaPlayerSyncManager.h"
#include "SocketEventRecords.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class CVideoPlayerWidget;
class QWidget;

class CMediaPlayerManager : public QObject, public IMediaPlayerSyncManager
{
    Q_OBJECT
public:
    static CMediaPlayerManager* instance();
    // Hands the lobby window its players (LobbyPlayerHooks); the program calls it at start-up.
    static void installLobbyHooks();

    // A null record counts as audio; kind 2 is video, other kinds audio; kind 0 follows the URL.
    static bool isAudioType(const MediaInfo* info);
    // Audio unless the URL ends in ".mp4" exactly.
    static bool isAudioType(const QString& url);

    // Lobby: `offset` is the page's content inset in the lobby window, `rect` the window's global
    // rectangle; the players stay inside the window below and right of the inset.
    void openMediaOutClassRoom(MediaInfo* info, const QPoint& offset, const QRect& rect, QWidget* parent);
    QRect getOutClassRoomLimitRect(const QRect& rect) const;
    void openMediaOutClassRoom(MediaInfo* info, const QRect& limit, QWidget* parent);
    // The same over a dimming mask of `parent`; `limit` is the window's global rectangle.
    void openMicroMediaOutClassRoom(MediaInfo* info, const QRect& limit, QWidget* parent);
    void closeMediaOutClassRoom();

    void syncCloseMedia(const QString& mediaId) override;
    void stopLaterSendCloseTimer() override;
    QString pendingCloseMediaId() const { return m_pendingCloseMediaId; }

    // The lobby's open player (video or audio window; null when none) and what it plays.
    QWidget* playerWindow() const;
    CVideoPlayerWidget* lobbyVideoPlayer() const;
    const MediaInfo& media() const { return m_media; }
    bool isMasked() const { return m_masked; }

    // A player's size for an area smaller than `normal`: the area's aspect ratio and 70 % of its
    // height less 80 pixels, never below a small minimum.
    static QSize fittedNormalSize(const QSize& normal, const QRect& area);

    // ---- players in the classroom (least form: one player window over the area given) ----------
    // Opens `info` over `area` (global); with `sync` the room is told to open it for everyone.
    void openMediaInClassRoomRes(MediaInfo* info, const QRect& area, QWidget* parent, bool sync);
    // Close the classroom's courseware video, its micro-lecture video, its courseware media.
    void closeVideoMediaInClassRoom();
    void closeMicroVideoInClassRoom();
    void closeYqlMediaInClassRoom();
    // Close the classroom's video (or any media) and tell the room to close it for everyone.
    void closeVideoMediaAndSyncInClassRoom();
    void closeMediaAndSync();
    void raiseAllMediaPlayer();
    void lowerAllMediaPlayer();
    QWidget* inClassPlayerWindow() const { return m_inClassWindow; }
    const MediaInfo& inClassMedia() const { return m_inClassMedia; }
    // The least form has no AI player and one player kind.
    void closeAiPlayer() {}
    void updateMediaInClassRoomType() {}
    // At the lesson's start the class holder's open media is opened for everyone.
    void syncOpenMediaOnStartLesson();
    // The self-study room's micro-lesson videos and each student's progress, as last reported.
    void setMicroUserVideoList(const QList<StartStudyMicroUserVideo>& videos) { m_microUserVideos = videos; }
    const QList<StartStudyMicroUserVideo>& microUserVideoList() const { return m_microUserVideos; }
    // Whether the room counted the last viewing-progress report.
    void microlessonViewAccAck(bool effective) { m_lastViewAccEffective = effective; }
    bool lastViewAccEffective() const { return m_lastViewAccEffective; }

private slots:
    void onLaterSendCloseTimeout();

private:
    CMediaPlayerManager();
    void openLobbyVideo(MediaInfo* info, const QRect& limit, QWidget* parent, bool masked);
    void openLobbyAudio(const MediaInfo& info, const QPoint& offset, const QRect& area, QWidget* parent, bool masked);
    void closeLobbyVideo();
    void closeLobbyAudio();

    QPointer<CVideoPlayerWidget> m_lobbyVideoPlayer;
    QPointer<QWidget> m_lobbyAudioWindow;
    QPoint m_lobbyPageOffset;
    QTimer m_closeTimer;
    QString m_pendingCloseMediaId;
    MediaInfo m_media;
    bool m_masked = false;
    // The classroom's player (least form).
    void closeInClassPlayer(bool sync);
    QPointer<QWidget> m_inClassWindow;
    MediaInfo m_inClassMedia;
    QList<StartStudyMicroUserVideo> m_microUserVideos;
    bool m_lastViewAccEffective = false;
};
