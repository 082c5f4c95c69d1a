/*
 * Loads the RandR client functions at run time and uses them to make the first CRTC scan out a
 * freshly made mode at a chosen origin. A table of function pointers is filled first, and the
 * placing function goes on only if every entry was found. It then works over a short-lived
 * connection of its own: read the resources, create a mode, add it to the output, set the CRTC.
 * The order matters, since each request needs an id or a timestamp from an earlier reply. Failures
 * come back as text, and an empty string means success.
 */
#pragma once
// The X server's one screen moved to another place of its root window, as a monitor right of and
// below another one lies: the output's CRTC shows a mode of the wanted size at the wanted origin
// (RandR). Qt reads the screens when the application object is made, so call it before.
// libxcb-randr comes with Qt's X platform plug-in, not always with its headers: it is opened at
// run time and the few requests used here are declared below.
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace YqXScreen {

namespace detail {

// Passed and returned by value in place of the library's own cookie types, so it must keep their
// shape: one sequence number that ties a reply to its request.
struct Cookie {
    unsigned int sequence;
};
// The library fills these reply structs, so field order and widths must match the RandR layout.
// The CRTC and output ids follow the fixed part in memory and are reached through the accessor
// functions, not through fields.
struct ResourcesReply {
    uint8_t response_type, pad0;
    uint16_t sequence;
    uint32_t length, timestamp, config_timestamp;
    uint16_t num_crtcs, num_outputs, num_modes, names_len;
    uint8_t pad1[8];
};
struct CrtcReply {
    uint8_t response_type, status;
    uint16_t sequence;
    uint32_t length, timestamp;
    int16_t x, y;
    uint16_t width, height;
    uint32_t mode;
    uint16_t rotation, rotations, num_outputs, num_possible_outputs;
};
// Declares only the leading part of the reply, which is enough because the library allocates it
// and the code reads just `status` through a pointer.
struct SetCrtcReply {
    uint8_t response_type, status;
    uint16_t sequence;
    uint32_t length, timestamp;
};
// Handed to the library by value, so its size and field order are part of the call: 32 bytes with
// no padding.
struct ModeInfo {
    uint32_t id;
    uint16_t width, height;
    uint32_t dot_clock;
    uint16_t hsync_start, hsync_end, htotal, hskew, vsync_start, vsync_end, vtotal, name_len;
    uint32_t mode_flags;
};
struct CreateModeReply {
    uint8_t response_type, pad0;
    uint16_t sequence;
    uint32_t length, mode;
    uint8_t pad1[20];
};

// The signatures are written by hand and the compiler can't check them against the library; a
// wrong parameter type would show only as a bad call at run time.
struct Randr {
    Cookie (*resources)(xcb_connection_t*, xcb_window_t);
    ResourcesReply* (*resourcesReply)(xcb_connection_t*, Cookie, xcb_generic_error_t**);
    uint32_t* (*crtcs)(const ResourcesReply*);
    uint32_t* (*outputs)(const ResourcesReply*);
    Cookie (*crtcInfo)(xcb_connection_t*, uint32_t, uint32_t);
    CrtcReply* (*crtcInfoReply)(xcb_connection_t*, Cookie, xcb_generic_error_t**);
    Cookie (*createMode)(xcb_connection_t*, xcb_window_t, ModeInfo, uint32_t, const char*);
    CreateModeReply* (*createModeReply)(xcb_connection_t*, Cookie, xcb_generic_error_t**);
    xcb_void_cookie_t (*addOutputMode)(xcb_connection_t*, uint32_t, uint32_t);
    Cookie (*setCrtc)(xcb_connection_t*, uint32_t, uint32_t, uint32_t, int16_t, int16_t, uint32_t, uint16_t, uint32_t,
                      const uint32_t*);
    SetCrtcReply* (*setCrtcReply)(xcb_connection_t*, Cookie, xcb_generic_error_t**);

    // Empty when every entry was found, else what is missing.
    QString load()
    {
        // The handle is not closed, so the pointers stay valid after this returns.
        void* library = dlopen("libxcb-randr.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return QStringLiteral("libxcb-randr.so.0 could not be opened");
        // `auto&` lets one lambda serve every field: the cast takes its target type from the
        // pointer being filled.
        const auto entry = [library](auto& pointer, const char* name) {
            pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(library, name));
            return pointer != nullptr;
        };
        // The chain stops at the first missing name and leaves later pointers null, so nothing may
        // be called through the table unless this returns empty.
        if (!entry(resources, "xcb_randr_get_screen_resources_current")
            || !entry(resourcesReply, "xcb_randr_get_screen_resources_current_reply")
            || !entry(crtcs, "xcb_randr_get_screen_resources_current_crtcs")
            || !entry(outputs, "xcb_randr_get_screen_resources_current_outputs")
            || !entry(crtcInfo, "xcb_randr_get_crtc_info") || !entry(crtcInfoReply, "xcb_randr_get_crtc_info_reply")
            || !entry(createMode, "xcb_randr_create_mode") || !entry(createModeReply, "xcb_randr_create_mode_reply")
            || !entry(addOutputMode, "xcb_randr_add_output_mode_checked")
            || !entry(setCrtc, "xcb_randr_set_crtc_config") || !entry(setCrtcReply, "xcb_randr_set_crtc_config_reply"))
            return QStringLiteral("libxcb-randr.so.0 lacks a request this test uses");
        return QString();
    }
};

} // namespace detail

// Shows the first output of $DISPLAY's screen at `geometry` of the root window (which must hold
// it). Empty on success, else why not.
inline QString place(const QRect& geometry)
{
    detail::Randr randr{};
    const QString unloaded = randr.load();
    if (!unloaded.isEmpty())
        return unloaded;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect returns an object even when it fails, and that object still has to be
        // released.
        xcb_disconnect(connection);
        return QStringLiteral("no X server on $DISPLAY");
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QString failed;
    // Without an error pointer a failed request simply gives a null reply, which is what the
    // checks below test.
    detail::ResourcesReply* resources = randr.resourcesReply(connection, randr.resources(connection, root), nullptr);
    detail::CrtcReply* crtc = nullptr;
    detail::CreateModeReply* mode = nullptr;
    detail::SetCrtcReply* set = nullptr;
    // All results are declared before the branches and start as null, so the one clean-up block at
    // the end serves every path; free accepts null.
    xcb_generic_error_t* error = nullptr;
    if (!resources || resources->num_crtcs < 1 || resources->num_outputs < 1) {
        failed = QStringLiteral("the X server reports no CRTC and output (RandR)");
    } else {
        const uint32_t crtcId = randr.crtcs(resources)[0];
        uint32_t output = randr.outputs(resources)[0];
        // Read for its current rotation, which is passed back unchanged when the CRTC is set.
        crtc = randr.crtcInfoReply(connection, randr.crtcInfo(connection, crtcId, resources->config_timestamp), nullptr);
        const QByteArray name = QStringLiteral("%1x%2").arg(geometry.width()).arg(geometry.height()).toLatin1();
        detail::ModeInfo info;
        std::memset(&info, 0, sizeof info);
        info.width = uint16_t(geometry.width());
        info.height = uint16_t(geometry.height());
        // Totals equal to the visible size mean no blanking, so the dot clock is just width ×
        // height × 60: for 1280x720 that is 55296000, and divided by 1280 × 720 it gives 60 Hz.
        info.htotal = info.hsync_start = info.hsync_end = info.width;
        info.vtotal = info.vsync_start = info.vsync_end = info.height;
        info.dot_clock = uint32_t(geometry.width()) * uint32_t(geometry.height()) * 60;
        info.name_len = uint16_t(name.size());
        mode = randr.createModeReply(connection, randr.createMode(connection, root, info, uint32_t(name.size()), name.constData()),
                                     nullptr);
        if (!crtc || !mode) {
            // This request has no reply, so the checked variant and xcb_request_check are what
            // wait for the server and fetch its error. The mode must belong to the output before a
            // CRTC can drive that output with it.
            failed = QStringLiteral("the X server made no mode of %1").arg(QString::fromLatin1(name));
        } else if ((error = xcb_request_check(connection, randr.addOutputMode(connection, output, mode->mode)))) {
            failed = QStringLiteral("the output took no mode of %1").arg(QString::fromLatin1(name));
        } else {
            set = randr.setCrtcReply(connection,
                                     randr.setCrtc(connection, crtcId, XCB_CURRENT_TIME, resources->config_timestamp,
                                                   int16_t(geometry.x()), int16_t(geometry.y()), mode->mode, crtc->rotation, 1,
                                                   &output),
                                     nullptr);
            // The server can answer and still refuse, for instance over an outdated configuration
            // timestamp, so a reply alone is not success; status 0 is.
            if (!set || set->status != 0)
                failed = QStringLiteral("the CRTC was not moved to (%1, %2)").arg(geometry.x()).arg(geometry.y());
        }
    }
    std::free(error);
    std::free(set);
    std::free(mode);
    std::free(crtc);
    std::free(resources);
    xcb_disconnect(connection);
    return failed;
}

} // namespace YqXScreen
