#pragma once

struct _XDisplay;

// The engine's source of one X window's own picture: the window is redirected off screen
// (XComposite, automatic) and its pixmap read (XGetImage) at the engine's frame rate, on a
// thread and an X connection of the source's own. What covers the window is not captured, a
// moved window is followed, and a resized one gives frames of its new size; while the window
// is unmapped the last frame stays. Settings: "window", the X window id.
namespace ObsWindowSource {

constexpr const char *id = "yq_window_capture";

// Registers the source type with the engine after its start-up (once per engine start; again
// after a shutdown). Main thread, before any source of the type exists; the first call also
// installs the X error handler the capture connections need.
void registerType();
// True when the X server of `display` can give a window's own picture (Composite 0.2 or later).
bool available(_XDisplay *display);

} // namespace ObsWindowSource
