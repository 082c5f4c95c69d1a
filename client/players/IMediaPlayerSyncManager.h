#pragma once
// What the teacher's video synchronisation asks of the player manager: the room hears of a
// closed video 500 ms later unless an open announced meanwhile cancels it.
#include <QString>

class IMediaPlayerSyncManager
{
public:
    virtual ~IMediaPlayerSyncManager() = default;
    // "close_media" for `mediaId` 500 ms from now (a later call replaces the id and restarts).
    virtual void syncCloseMedia(const QString& mediaId) = 0;
    // Cancels a close notice that has not gone out yet.
    virtual void stopLaterSendCloseTimer() = 0;
};
