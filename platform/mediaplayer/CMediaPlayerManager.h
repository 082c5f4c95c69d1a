#pragma once
// Audio and video players opened outside a classroom, one at a time. A small player window of our
// own on Qt Multimedia: title, picture, play/pause and close. GUI thread only.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include "CSelfStudyRoomSocket.h"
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

    // ---- in the classroom ----------------------------------------------------------------------
    // The classroom's courseware, micro-lecture and AI players come with the courseware players;
    // until then none is ever open, so there is nothing to close, restore or sync.
    void closeMediaAndSync() {}
    void closeAiPlayer() {}
    void closeVideoMediaInClassRoom() {}
    void closeMicroVideoInClassRoom() {}
    void updateMediaInClassRoomType() {}
    void syncOpenMediaOnStartLesson() {}
    /// The self-study room's micro-lesson videos and each student's progress, as last reported.
    void setMicroUserVideoList(const QList<StartStudyMicroUserVideo>& videos) { m_microUserVideos = videos; }
    const QList<StartStudyMicroUserVideo>& microUserVideoList() const { return m_microUserVideos; }
    /// Whether the room counted the last viewing-progress report.
    void microlessonViewAccAck(bool effective) { m_lastViewAccEffective = effective; }
    bool lastViewAccEffective() const { return m_lastViewAccEffective; }

    /// The open player window (null when none) and what it plays.
    QWidget* playerWindow() const { return m_window; }
    const MediaInfo& media() const { return m_media; }
    bool isMasked() const { return m_masked; }

private:
    CMediaPlayerManager() = default;
    QWidget* createPlayer(const MediaInfo& info, QWidget* parent);

    QPointer<QWidget> m_window;
    MediaInfo m_media;
    bool m_masked = false;
    QList<StartStudyMicroUserVideo> m_microUserVideos;
    bool m_lastViewAccEffective = false;
};
