#pragma once
// Audio and video players opened outside a classroom, one at a time. A small player window of our
// own on Qt Multimedia: title, picture, play/pause and close. GUI thread only.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include "SocketEventRecords.h"

#include <QWidget>

class CMediaPlayerManager : public QObject
{
    Q_OBJECT
public:
    static CMediaPlayerManager* instance();

    /// A player at @p pos (relative to @p parent), kept inside @p area (global).
    void openMediaOutClassRoom(MediaInfo* info, const QPoint& pos, const QRect& area, QWidget* parent);
    /// The masked player over @p area (global).
    void openMicroMediaOutClassRoom(MediaInfo* info, const QRect& area, QWidget* parent);
    /// Closes the player opened outside the classroom, if any.
    void closeMediaOutClassRoom();

    /// The open player window (null when none) and what it plays.
    QWidget* playerWindow() const { return m_window; }
    const MediaInfo& media() const { return m_media; }
    bool isMasked() const { return m_masked; }

    // ---- players in the classroom (least form: one player window over the area given) ----------
    /// Opens @p info over @p area (global); with @p sync the room is told to open it for everyone.
    void openMediaInClassRoomRes(MediaInfo* info, const QRect& area, QWidget* parent, bool sync);
    /// Close the classroom's courseware video, its micro-lecture video, its courseware media.
    void closeVideoMediaInClassRoom();
    void closeMicroVideoInClassRoom();
    void closeYqlMediaInClassRoom();
    /// Close the classroom's video (or any media) and tell the room to close it for everyone.
    void closeVideoMediaAndSyncInClassRoom();
    void closeMediaAndSync();
    /// An audio item: its kind, or for kind 0 its address's suffix.
    static bool isAudioType(const MediaInfo* info);
    void raiseAllMediaPlayer();
    void lowerAllMediaPlayer();
    QWidget* inClassPlayerWindow() const { return m_inClassWindow; }
    const MediaInfo& inClassMedia() const { return m_inClassMedia; }
    // ---------------------------------------------------------------------------------------------

private:
    CMediaPlayerManager() = default;
    QWidget* createPlayer(const MediaInfo& info, QWidget* parent);

    QPointer<QWidget> m_window;
    MediaInfo m_media;
    bool m_masked = false;
    // The classroom's player (least form).
    void closeInClassPlayer(bool sync);
    QPointer<QWidget> m_inClassWindow;
    MediaInfo m_inClassMedia;
};
