#pragma once

#include <string>

struct _XDisplay;

// Where the client's window is on the X screen, when it is there to be captured (the capture
// itself reads the window's own picture, ObsWindowSource).
struct ObsWindowRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int screen = 0;
};

namespace ObsWindowLocator {

// False when the id names no viewable window of this display.
bool windowRect(_XDisplay *display, unsigned long windowId, ObsWindowRect *rect);
// The viewable top-level window whose title is `title` and whose owner process is named
// `ownerName` (its _NET_WM_PID's process name, or else its WM_CLASS); 0 when none.
unsigned long findWindow(_XDisplay *display, const std::string &ownerName, const std::string &title);

} // namespace ObsWindowLocator
