/*
 * Registers an engine source that captures one X window, and runs the capture. The engine creates
 * a WindowCapture per source; its thread opens its own X connection, redirects the window and
 * pushes a frame per interval with obs_source_output_video until the destructor stops it. X errors
 * on these connections are swallowed by a process-wide handler, which knows them from
 * captureDisplays. registerType must therefore have installed that handler before any capture
 * starts.
 */
#include "ObsWindowSource.h"

#include <obs-module.h>
#include <obs.h>
#include <util/base.h>
#include <util/platform.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Used when the engine reports no video settings: 66,666,666 ns, or 15 frames a second.
constexpr uint64_t defaultFrameNs = 1000000000ull / 15;

// Errors on a capture connection (a window unmapped or gone between two requests) are expected:
// the calls' results tell. Any other connection's go to the handler that was there before.
std::mutex displaysMutex;
// Holds each connection from just after it opens until just before it closes; guarded by
// displaysMutex.
std::set<Display *> captureDisplays;
XErrorHandler previousHandler = nullptr;

// The lock is released before the previous handler runs, as that one may do anything, even end the
// process as Xlib's default does.
int onXError(Display *display, XErrorEvent *event)
{
    {
        std::lock_guard<std::mutex> lock(displaysMutex);
        if (captureDisplays.count(display))
            return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

uint64_t frameIntervalNs()
{
    struct obs_video_info video = {};
    if (!obs_get_video_info(&video) || video.fps_num == 0)
        return defaultFrameNs;
    // The rate is a fraction, so the interval is its inverse: 30000/1001 gives 33,366,666 ns.
    return uint64_t(video.fps_den) * 1000000000ull / video.fps_num;
}

class WindowCapture
{
public:
    WindowCapture(obs_source_t *source, obs_data_t *settings)
        : m_source(source), m_window(Window(obs_data_get_int(settings, "window")))
    {
        // Started in the body, once every member is initialised, because run uses them at once.
        m_thread = std::thread([this] { run(); });
    }
    ~WindowCapture()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the mutex the wait uses, so the notification can't fall between the
            // thread's check of m_stop and its sleep.
            m_stop = true;
        }
        m_wake.notify_all();
        // The thread uses m_source and this object, so neither may go before it has ended. A frame
        // in progress is finished first.
        m_thread.join();
    }
    WindowCapture(const WindowCapture &) = delete;
    WindowCapture &operator=(const WindowCapture &) = delete;

private:
    void run()
    {
        Display *display = XOpenDisplay(nullptr);
        if (!display) {
            blog(LOG_ERROR, "window capture: can't open the X display");
            // The source then exists but gives no frames; the destructor can still join the ended
            // thread.
            return;
        }
        {
            std::lock_guard<std::mutex> lock(displaysMutex);
            captureDisplays.insert(display);
        }
        // Drawn off screen from now on, whatever covers it on the screen.
        XCompositeRedirectWindow(display, m_window, CompositeRedirectAutomatic);
        // Makes the server handle the redirection before the first frame asks for the window's
        // pixmap.
        XSync(display, False);
        const uint64_t interval = frameIntervalNs();
        // Deadlines advance by a fixed interval, so capture time doesn't add up: with 33 ms
        // between frames and 10 ms spent capturing, the wait is 23 ms.
        auto next = std::chrono::steady_clock::now();
        for (;;) {
            captureFrame(display);
            next += std::chrono::nanoseconds(interval);
            std::unique_lock<std::mutex> lock(m_mutex);
            // Even when the deadline has passed the condition is checked, so a capture that runs
            // behind still stops.
            if (m_wake.wait_until(lock, next, [this] { return m_stop; }))
                break;
            const auto now = std::chrono::steady_clock::now();
            if (next < now)
                next = now; // behind (a loaded machine): no burst of frames to catch up
        }
        XCompositeUnredirectWindow(display, m_window, CompositeRedirectAutomatic);
        // Brings in any error from the unredirection while the connection is still in
        // captureDisplays; later it would reach the previous handler.
        XSync(display, False);
        {
            std::lock_guard<std::mutex> lock(displaysMutex);
            captureDisplays.erase(display);
        }
        XCloseDisplay(display);
    }

    // Captures a single frame or notes why there is none. Every failure is left to the next round,
    // so a window that is shown again resumes by itself.
    void captureFrame(Display *display)
    {
        XWindowAttributes attributes = {};
        if (!XGetWindowAttributes(display, m_window, &attributes) || attributes.map_state != IsViewable) {
            note(State::NotShown);
            return;
        }
        // Named again each frame: a resize gives the window a new pixmap.
        const Pixmap pixmap = XCompositeNameWindowPixmap(display, m_window);
        // The window may be unmapped or shrink after its attributes were read; the request then
        // fails and gives null.
        XImage *image = XGetImage(display, pixmap, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        // Freed before the image is checked, so a failed read doesn't leak the pixmap.
        XFreePixmap(display, pixmap);
        if (!image) {
            note(State::NoPicture);
            return;
        }
        // A pixmap's image carries no colour masks: the window's visual has them.
        const Visual *visual = attributes.visual;
        // With these masks and the low byte first, pixel 0x00ff8000 lies in memory as 00 80 ff 00:
        // blue, green, red, unused. That is BGRX, so no conversion is needed.
        if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && visual && visual->red_mask == 0xff0000
            && visual->green_mask == 0xff00 && visual->blue_mask == 0xff) {
            struct obs_source_frame frame = {};
            // The frame only borrows the image's pixels, so the image must live until
            // obs_source_output_video returns.
            frame.data[0] = reinterpret_cast<uint8_t *>(image->data);
            // Taken from the image because a row may be padded beyond width * 4 bytes.
            frame.linesize[0] = uint32_t(image->bytes_per_line);
            frame.width = uint32_t(image->width);
            frame.height = uint32_t(image->height);
            frame.format = VIDEO_FORMAT_BGRX;
            frame.full_range = true;
            frame.timestamp = os_gettime_ns();
            obs_source_output_video(m_source, &frame);
            note(State::Capturing);
        } else {
            note(State::UnknownLayout);
        }
        XDestroyImage(image);
    }

    enum class State { Starting, Capturing, NotShown, NoPicture, UnknownLayout };

    // One log line each time the capture's state changes.
    void note(State state)
    {
        // Runs for each frame; without this check a hidden window would log a warning every time.
        if (state == m_state)
            return;
        m_state = state;
        const unsigned long window = m_window;
        switch (state) {
        case State::Starting:
            break;
        case State::Capturing:
            blog(LOG_INFO, "window capture: window %lu captured", window);
            break;
        case State::NotShown:
            blog(LOG_WARNING, "window capture: window %lu is not on screen, its last picture stays", window);
            break;
        case State::NoPicture:
            blog(LOG_WARNING, "window capture: no picture of window %lu (it changed meanwhile)", window);
            break;
        case State::UnknownLayout:
            blog(LOG_ERROR, "window capture: window %lu has a pixel layout the capture can't read", window);
            break;
        }
    }

    obs_source_t *const m_source;
    const Window m_window;
    State m_state = State::Starting; // the capture thread's own
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false; // under m_mutex
    std::thread m_thread;
};

const char *sourceName(void *)
{
    return "Window capture";
}

void *createSource(obs_data_t *settings, obs_source_t *source)
{
    return new WindowCapture(source, settings);
}

void destroySource(void *data)
{
    delete static_cast<WindowCapture *>(data);
}

} // namespace

namespace ObsWindowSource {

void registerType()
{
    static bool handlerSet = false;
    // Installed once per process: a second XSetErrorHandler would return onXError itself as the
    // previous handler, which would then call itself without end.
    if (!handlerSet) {
        handlerSet = true;
        previousHandler = XSetErrorHandler(onXError);
    }
    // An engine started again in the process knows no source type of the last one.
    if (obs_source_get_display_name(id))
        return;
    struct obs_source_info info = {};
    info.id = id;
    info.type = OBS_SOURCE_TYPE_INPUT;
    // Asynchronous video means the frames are pushed from the capture thread, so the type needs no
    // render or size callbacks.
    info.output_flags = OBS_SOURCE_ASYNC_VIDEO | OBS_SOURCE_DO_NOT_DUPLICATE;
    info.get_name = sourceName;
    info.create = createSource;
    info.destroy = destroySource;
    obs_register_source(&info);
}

// Version 0.2 brought XCompositeNameWindowPixmap, which captureFrame depends on. A null display
// gives false, and the extension is looked up before its version is asked.
bool available(Display *display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    return display && XCompositeQueryExtension(display, &event, &error) && XCompositeQueryVersion(display, &major, &minor)
        && (major > 0 || minor >= 2);
}

} // namespace ObsWindowSource
