#pragma once
// What the classroom's media side needs of neighbours that this library cannot reach yet: the
// virtual speaker's bridge for the live push, and the courseware players' calls in class. Each
// call is unset until the program connects it, and an unset call is "not available": the bridge's
// calls fail and the player calls do nothing, each saying so once in the log. The screen-recording
// check defaults to the native bridge's. Tests replace them. GUI thread only.
#include <QRect>

#include <functional>

struct MediaInfo;
class QWidget;

struct ClassroomMediaSeams {
    // The virtual speaker (true on success); the last makes it the system's output.
    std::function<bool()> initAudioDeviceManager;
    std::function<bool()> setupInitialOutputDevice;
    std::function<void()> setYLPDeviceAsDefault;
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

    // The calls as the window makes them: unset ones fail (false) or do nothing, logged once.
    static bool audioDeviceManagerReady();
    static bool outputDeviceReady();
    static void makeVirtualDeviceDefault();
    static int screenRecordingAuth();
    static void playerOpen(MediaInfo* info, const QRect& area, QWidget* parent);
    static void playerRefresh(MediaInfo* info);
    static void playerPause(MediaInfo* info);
    static void playerResume(MediaInfo* info);
    static void playerAdjust(MediaInfo* info);
    static void playerClose(MediaInfo* info);
    static void playersCloseAndSync();
};
