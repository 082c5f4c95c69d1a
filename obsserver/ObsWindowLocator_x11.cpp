#include "ObsWindowLocator.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

std::mutex errorMutex; // one trapped request sequence at a time
std::atomic<Display *> trappedDisplay{nullptr};
std::atomic<bool> errorSeen{false};

// The window source's connections may have errors of their own meanwhile: not this sequence's.
int trapError(Display *display, XErrorEvent *)
{
    if (display == trappedDisplay.load())
        errorSeen = true;
    return 0;
}

// Runs X requests that may name a window that is gone, without the default handler's exit.
template <typename Fn>
bool trapped(Display *display, Fn fn)
{
    std::lock_guard<std::mutex> lock(errorMutex);
    XSync(display, False);
    trappedDisplay = display;
    errorSeen = false;
    XErrorHandler previous = XSetErrorHandler(trapError);
    const bool result = fn();
    XSync(display, False);
    XSetErrorHandler(previous);
    trappedDisplay = nullptr;
    return result && !errorSeen;
}

std::string windowTitle(Display *display, Window window)
{
    std::string title;
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
        return title;
    }
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::string ownerOf(Display *display, Window window)
{
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        const unsigned long pid = count == 1 && format == 32 ? *reinterpret_cast<unsigned long *>(data) : 0;
        XFree(data);
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        if (pid && std::getline(comm, name))
            return name;
    }
    XClassHint hint = {};
    std::string name;
    if (XGetClassHint(display, window, &hint)) {
        name = hint.res_class ? hint.res_class : "";
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
    }
    return name;
}

// Process names are cut to 15 bytes by the kernel.
bool sameProcessName(const std::string &actual, const std::string &wanted)
{
    return !actual.empty() && (actual == wanted || (actual.size() == 15 && wanted.compare(0, 15, actual) == 0));
}

void collect(Display *display, Window window, int depth, std::vector<Window> *windows)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        windows->push_back(children[i]);
        if (depth < 2) // window-manager frames hold the client windows one or two levels down
            collect(display, children[i], depth + 1, windows);
    }
    if (children)
        XFree(children);
}

} // namespace

namespace ObsWindowLocator {

bool windowRect(Display *display, unsigned long windowId, ObsWindowRect *rect)
{
    if (!display || !windowId)
        return false;
    return trapped(display, [&] {
        XWindowAttributes attributes = {};
        if (!XGetWindowAttributes(display, Window(windowId), &attributes) || attributes.map_state != IsViewable)
            return false;
        Window child = 0;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(display, Window(windowId), attributes.root, 0, 0, &x, &y, &child))
            return false;
        rect->screen = XScreenNumberOfScreen(attributes.screen);
        rect->screenWidth = WidthOfScreen(attributes.screen);
        rect->screenHeight = HeightOfScreen(attributes.screen);
        rect->x = std::max(0, x);
        rect->y = std::max(0, y);
        rect->width = std::min(attributes.width, rect->screenWidth - rect->x);
        rect->height = std::min(attributes.height, rect->screenHeight - rect->y);
        return rect->width > 0 && rect->height > 0;
    });
}

unsigned long findWindow(Display *display, const std::string &ownerName, const std::string &title)
{
    if (!display)
        return 0;
    unsigned long found = 0;
    trapped(display, [&] {
        std::vector<Window> windows;
        collect(display, DefaultRootWindow(display), 0, &windows);
        for (Window window : windows) {
            XWindowAttributes attributes = {};
            if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
                continue;
            if (windowTitle(display, window) == title && sameProcessName(ownerOf(display, window), ownerName))
                found = window;
        }
        return true;
    });
    return found;
}

} // namespace ObsWindowLocator
