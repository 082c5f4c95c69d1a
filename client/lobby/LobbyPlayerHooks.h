#pragma once
// The courseware players the lobby page opens live in a library above the lobby: that library
// installs these at start-up (CMediaPlayerManager::installHooks); a test may replace them.
// Unset, the lobby logs the request and opens nothing.
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;
struct MediaInfo;

struct LobbyPlayerHooks {
    // A player over the lobby window: `offset` is the page's content inset, `rect` the window's
    // global rectangle.
    std::function<void(MediaInfo* info, const QPoint& offset, const QRect& rect, QWidget* parent)> openMediaOutClassRoom;
    // The same over a dimming mask; `rect` is the window's global rectangle.
    std::function<void(MediaInfo* info, const QRect& rect, QWidget* parent)> openMicroMediaOutClassRoom;
    std::function<void()> closeMediaOutClassRoom;

    static LobbyPlayerHooks& instance();
};
