#pragma once
// What the classroom's media side needs of neighbours that do not offer it yet: the courseware
// players' calls in class. Each call is unset until the program connects it, and an unset call
// does nothing, saying so once in the log. The screen-recording check defaults to the native
// bridge's. Tests replace them. GUI thread only.
#include <QRect>

#include <functional>

struct MediaInfo;
class QWidget;

struct ClassroomMediaSeams {
    // Screen recording: 1 allowed, 3 not granted or not decided. Unset: the native bridge's.
    std::function<int()> recordAuthCheck;

    // The courseware players in class.
    std::function<void(MediaInfo*, const QRect& area, QWidget* parent, bool force)> openMediaInClassRoomRes;
    std::function<void(MediaInfo*, bool teacher)> syncRefreshMediaProgress;
    std::function<void(MediaInfo*)> refreshMediaProgress;
    std::function<void(MediaInfo*)> pauseMedia;
    std::function<void(MediaInfo*)> resumeMedia;
    std::function<void(MediaInfo*)> adjustMediaPosition;
    std::function<void(MediaInfo*)> closeMedia;
    std::function<void()> closeMediaAndSync;

    static ClassroomMediaSeams& instance();
    // Names the player calls among the program's hooks, so that the start-up line lists the unset.
    static void declareHooks();

    // The calls as the window makes them: unset ones do nothing, logged once.
    static int screenRecordingAuth();
    static void playerOpen(MediaInfo* info, const QRect& area, QWidget* parent);
    static void playerRefresh(MediaInfo* info);
    static void playerPause(MediaInfo* info);
    static void playerResume(MediaInfo* info);
    static void playerAdjust(MediaInfo* info);
    static void playerClose(MediaInfo* info);
    static void playersCloseAndSync();
};
