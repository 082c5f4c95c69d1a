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

private:
    CMediaPlayerManager() = default;
    QWidget* createPlayer(const MediaInfo& info, QWidget* parent);

    QPointer<QWidget> m_window;
    MediaInfo m_media;
    bool m_masked = false;
};
