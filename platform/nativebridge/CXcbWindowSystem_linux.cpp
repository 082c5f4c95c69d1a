#include "IYqWindowSystem.h"

#include <QDebug>
#include <QVector>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// One connection per query: the list is asked for rarely, and no state outlives the call.
class Connection
{
public:
    Connection() : m_connection(xcb_connect(nullptr, &m_screenNumber)) {}
    ~Connection() { xcb_disconnect(m_connection); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return xcb_connection_has_error(m_connection) == 0; }
    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
    }
    xcb_atom_t atom(const char* name) const
    {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 1, uint16_t(strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // The property's 32-bit items, or empty.
    QVector<quint32> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
    {
        QVector<quint32> values;
        if (property == XCB_ATOM_NONE)
            return values;
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1 << 16), nullptr));
        if (!reply || reply->format != 32)
            return values;
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(data[i]);
        return values;
    }
    QString className(xcb_window_t window) const
    {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
            nullptr));
        if (!reply || reply->format != 8)
            return QString();
        const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
        // WM_CLASS holds "instance\0class\0": the class names the program.
        const QList<QByteArray> parts = bytes.split('\0');
        return QString::fromLocal8Bit(parts.size() > 1 ? parts.at(1) : parts.value(0));
    }
    bool geometry(xcb_window_t window, QRect& rect) const
    {
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        if (!geometry)
            return false;
        Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, root(), 0, 0), nullptr));
        if (!origin)
            return false;
        rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        return true;
    }

private:
    int m_screenNumber = 0;
    xcb_connection_t* m_connection;
};

} // namespace

QList<YqWindowInfo> CXcbWindowSystem::onScreenWindows()
{
    QList<YqWindowInfo> windows;
    Connection connection;
    if (!connection.ok()) {
        qWarning() << "nativebridge: no X display; the window list is empty";
        return windows;
    }
    const xcb_window_t root = connection.root();
    // A window manager keeps the stacking list of client windows (bottom to top); without one
    // the top-level windows are the root's children, also bottom to top.
    QVector<quint32> stack = connection.cardinals(root, connection.atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (stack.isEmpty()) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
                stack.append(children[i]);
        }
    }
    const xcb_atom_t pidAtom = connection.atom("_NET_WM_PID");
    for (int i = stack.size() - 1; i >= 0; --i) {
        const xcb_window_t window = stack.at(i);
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection.get(), xcb_get_window_attributes(connection.get(), window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        YqWindowInfo info;
        info.number = window;
        if (!connection.geometry(window, info.geometry))
            continue;
        const QVector<quint32> pid = connection.cardinals(window, pidAtom, XCB_ATOM_CARDINAL);
        info.ownerPid = pid.isEmpty() ? 0 : pid.first();
        info.ownerName = connection.className(window);
        // X11 has no per-window sharing state: every mapped window can be captured.
        info.shareable = true;
        windows.append(info);
    }
    return windows;
}

bool CXcbWindowSystem::windowGeometry(quint32 number, QRect& geometry)
{
    Connection connection;
    return connection.ok() && number != 0 && connection.geometry(number, geometry);
}
