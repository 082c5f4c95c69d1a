#pragma once
// Handle of one socket.io connection: owns the engine and forwards to it.
//
// Closes: only a close the owner asks for (close(), sync_close(), destruction, or the last
// namespace ending) is normal. Any other end of the connection, with or without a close code
// (the server shutting down or timing out the heartbeat, its process going away, the network),
// is a drop: the client reconnects with a growing delay until its attempts run out, and then
// reports close_reason_drop (fail when it never opened).
//
// Namespaces: a namespace kicked or refused by the server, or closed by its owner, ends alone;
// "/" and the other namespaces stay connected.
//
// Bad input: a frame announcing more than 32 MiB is refused from its header (close 1009, a
// drop); a server that accepts the connection but never answers the WebSocket upgrade fails the
// attempt after 5 s, then the back-off; a certificate that does not verify (expired, untrusted,
// another host) fails the attempt.
//
// Emits are never lost silently: while its namespace lives an emit is sent once, in order, if
// need be after the reconnect; on a namespace that has ended it is refused and the caller told
// (socket::emit() returns false). See socket::emit().
#include "sio_socket.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sio {

class client_impl;

class YQYAVSOCKET_EXPORT client
{
public:
    enum close_reason { close_reason_normal = 0, close_reason_drop = 1 };

    using con_listener = std::function<void()>;
    using close_listener = std::function<void(close_reason)>;
    using reconnect_listener = std::function<void(unsigned attempts, unsigned delayMs)>;
    using socket_listener = std::function<void(const std::string &nsp)>;

    client();
    // Closes the connection and joins the network thread; never call it from a listener.
    ~client();
    client(const client &) = delete;
    client &operator=(const client &) = delete;

    void set_open_listener(const con_listener &l);
    void set_fail_listener(const con_listener &l);
    void set_reconnecting_listener(const con_listener &l);
    void set_reconnect_listener(const reconnect_listener &l);
    void set_close_listener(const close_listener &l);
    void set_socket_open_listener(const socket_listener &l);
    void set_socket_close_listener(const socket_listener &l);
    void set_new_sid_listener(const con_listener &l);
    void clear_con_listeners();
    void clear_socket_listeners();

    void connect(const std::string &uri);
    void connect(const std::string &uri, const std::map<std::string, std::string> &query);
    void connect(const std::string &uri, const std::map<std::string, std::string> &query,
                 const std::map<std::string, std::string> &http_extra_headers);

    // A shared pointer, not a reference into the engine's map: a closed namespace leaves the map.
    socket_ptr socket(const std::string &nsp = std::string());

    // Asks for the close and returns; the close listener reports its end.
    void close();
    // The same as close(): asks for the close and returns at once. The engine may be destroyed
    // without a wait once canIDeleteIt() is true.
    void sync_close();
    bool opened() const;
    // A copy: the network thread replaces the session id on every handshake.
    std::string get_sessionid() const;

    void set_reconnect_attempts(int attempts);
    void set_reconnect_delay(unsigned millis);
    void set_reconnect_delay_max(unsigned millis);

    bool canIDeleteIt();
    void forceClear();

private:
    std::shared_ptr<client_impl> m_impl;
};

} // namespace sio
