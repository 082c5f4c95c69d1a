#pragma once
// Another X client on $DISPLAY, apart from the application's own connection: a window of its own
// that can take the input focus (so that the application goes inactive), the server's view of
// any window, and a window manager's request to close one. Under Xvfb without a window manager
// focus moves only by SetInputFocus.
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>

class YqXClient
{
public:
    YqXClient() = default;
    ~YqXClient()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    YqXClient(const YqXClient&) = delete;
    YqXClient& operator=(const YqXClient&) = delete;

    // Connects and maps a plain window of its own at `geometry` (filled with `pixel`, 0xRRGGBB).
    // Empty on success, else the reason.
    QString open(const QRect& geometry, quint32 pixel = 0x2060a0)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return QStringLiteral("no X server on $DISPLAY for the second client");
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_connection);
        const quint32 values[] = {pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, qint16(geometry.x()),
                          qint16(geometry.y()), quint16(geometry.width()), quint16(geometry.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(m_connection, m_window);
        sync();
        return isViewable(m_window) ? QString() : QStringLiteral("the second client's window did not map");
    }

    quint32 window() const { return m_window; }

    // Moves the input focus to this client's window (the application's windows lose it).
    void takeFocus() { focus(m_window); }
    // Moves the input focus to `window`, as a window manager would on a click.
    void focus(quint32 window)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        sync();
    }
    // Puts this client's window on top of its siblings.
    void raise()
    {
        const quint32 mode = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        sync();
    }

    // Asks `window` to close as a window manager does on Alt+F4 or the task bar's Close: the
    // WM_PROTOCOLS client message with WM_DELETE_WINDOW.
    void askToClose(quint32 window)
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        sync();
    }

    quint32 focusedWindow()
    {
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const quint32 window = reply ? reply->focus : 0;
        std::free(reply);
        return window;
    }

    bool isViewable(quint32 window)
    {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    // Top-level windows, bottom to top.
    QList<quint32> stacking()
    {
        QList<quint32> windows;
        xcb_query_tree_reply_t* reply = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (!reply)
            return windows;
        const xcb_window_t* children = xcb_query_tree_children(reply);
        for (int i = 0; i < xcb_query_tree_children_length(reply); ++i)
            windows.append(children[i]);
        std::free(reply);
        return windows;
    }

    // The window's rectangle in root coordinates; empty when there is no such window.
    QRect geometry(quint32 window)
    {
        xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        QRect rect;
        if (size && origin)
            rect = QRect(origin->dst_x, origin->dst_y, size->width, size->height);
        std::free(size);
        std::free(origin);
        return rect;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, quint16(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return value;
    }
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
};
