#pragma once

#include <QString>

// The lesson's real-time media room, as the room socket stores it and the media library joins it.
struct RtcRoomInfo {
    int roomId = 0;
    int uid = 0;
    QString appId;
    QString token;
    QString extra;
};
