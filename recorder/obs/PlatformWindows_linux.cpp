#include "PlatformPaths.h"

#include "ObsWindowSource.h"

#include <obs.h>
#include <util/base.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>

namespace {

// The lookup's state; only the main object's thread calls the lookup.
int widgetWidgth = 0;
int widgetHeight = 0;
int yqYavClientAppPid = 0;
unsigned widgetWinId = 0;

// Its own connection: the engine's display is used by the engine's threads.
Display *LookupDisplay()
{
    static Display *display = XOpenDisplay(nullptr);
    return display;
}

int IgnoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Sets the handler for the scope: windows may go while they are looked at.
struct XErrorGuard {
    XErrorGuard() : previous(XSetErrorHandler(IgnoreXErrors)) {}
    ~XErrorGuard() { XSetErrorHandler(previous); }
    int (*previous)(Display *, XErrorEvent *);
};

long WindowPid(Display *display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success
        && data && count == 1 && format == 32)
        pid = *reinterpret_cast<long *>(data);
    if (data)
        XFree(data);
    return pid;
}

// The window's place on the screen and size; false when it is gone or not viewable.
bool WindowGeometry(Display *display, Window window, int &x, int &y, int &width, int &height)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

void WindowListApplierFunction(Display *display, Window window)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (!WindowGeometry(display, window, x, y, width, height))
        return;
    const long pid = WindowPid(display, window);
    blog(LOG_DEBUG, "in WindowListApplierFunction: xxxxxx   width height application %d %d %ld %lu",
         width, height, pid, static_cast<unsigned long>(window));
    if (pid == yqYavClientAppPid && width == widgetWidgth && height == widgetHeight && x >= 0
        && y >= 0) {
        widgetWinId = unsigned(window);
        blog(LOG_INFO, "in WindowListApplierFunction windowNumber for special widget: %u",
             widgetWinId);
    }
}

// Bottom to top, each window before the windows inside it (a window manager's frames hold
// the client's windows).
void WalkWindows(Display *display, Window parent, int depth)
{
    Window root = 0;
    Window parentOut = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        WindowListApplierFunction(display, children[i]);
        if (depth < 3)
            WalkWindows(display, children[i], depth + 1);
    }
    if (children)
        XFree(children);
}

} // namespace

void RegisterWindowCaptureSource()
{
    ObsWindowSource::registerType();
}

const char *EngineWindowCaptureSource()
{
    return ObsWindowSource::id;
}

bool FillWindowCaptureSettings(obs_data_t *settings, unsigned windowId)
{
    Display *display = LookupDisplay();
    if (!display || windowId == 0)
        return false;
    // The window's own picture: without it the capture would show what covers the window.
    if (!ObsWindowSource::available(display)) {
        blog(LOG_ERROR, "the X server has no Composite extension 0.2: no window can be captured");
        return false;
    }
    XErrorGuard guard;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The source reads the window from the "window" setting already there.
    (void)settings;
    return WindowGeometry(display, Window(windowId), x, y, width, height);
}

unsigned getWidInfoByWidget(int width, int height, int pid)
{
    if (width == 0 || height == 0 || pid == 0)
        return 0;
    Display *display = LookupDisplay();
    if (!display)
        return 0;
    widgetWidgth = width;
    widgetHeight = height;
    yqYavClientAppPid = pid;
    widgetWinId = 0;
    {
        XErrorGuard guard;
        XSync(display, False);
        WalkWindows(display, DefaultRootWindow(display), 0);
        XSync(display, False);
    }
    widgetWidgth = 0;
    widgetHeight = 0;
    return widgetWinId;
}
