#pragma once
// The socket.io engine: one TLS WebSocket connection, its engine.io session with a client-driven
// heartbeat, reconnection with a growing delay, the namespace sockets and the network thread.
//
// Threads: the owner's threads call connect, close, socket, send and the setters; the network
// thread runs every handler, timer and listener. Timers, the connection handle and the packet
// manager's receive side are touched on the network thread only. Listeners are copied under
// m_listener_mutex and called outside it; the socket map is guarded by m_socket_mutex.
#include "internal/sio_packet.h"
#include "sio_client.h"

#include <boost/asio/steady_timer.hpp>
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_client.hpp>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sio {

// websocketpp's TLS client with a shorter wait for the peer's TLS shutdown, so a closed or failed
// connection does not hold the network thread for long.
struct tls_client_config : public websocketpp::config::asio_tls_client
{
    typedef tls_client_config type;
    typedef websocketpp::config::asio_tls_client base;

    // A frame announcing more than this is refused from its header, before its payload is read;
    // the connection ends with 1009 and counts as a drop.
    static const size_t max_message_size = 32u * 1024u * 1024u;
    // A server that accepts the connection but never answers the WebSocket upgrade fails the
    // attempt after this long; the reconnection back-off follows.
    static const long timeout_open_handshake = 5000;
    // A peer that never completes the close handshake holds the connection no longer than this.
    static const long timeout_close_handshake = 1500;

    struct transport_config : public base::transport_config
    {
        static const long timeout_socket_shutdown = 1000;
    };
    typedef websocketpp::transport::asio::endpoint<transport_config> transport_type;
};

class client_impl
{
public:
    enum con_state { con_opening = 0, con_opened = 1, con_closing = 2, con_closed = 3 };

    using ws_client = websocketpp::client<tls_client_config>;
    using io_service = boost::asio::io_context;

    client_impl();
    ~client_impl();

    void set_self(const std::weak_ptr<client_impl> &self) { m_self = self; }

    // Listener slots.
    void set_open_listener(const client::con_listener &l) { setListener(m_open_listener, l); }
    void set_fail_listener(const client::con_listener &l) { setListener(m_fail_listener, l); }
    void set_reconnecting_listener(const client::con_listener &l) { setListener(m_reconnecting_listener, l); }
    void set_reconnect_listener(const client::reconnect_listener &l) { setListener(m_reconnect_listener, l); }
    void set_close_listener(const client::close_listener &l) { setListener(m_close_listener, l); }
    void set_socket_open_listener(const client::socket_listener &l) { setListener(m_socket_open_listener, l); }
    void set_socket_close_listener(const client::socket_listener &l) { setListener(m_socket_close_listener, l); }
    void set_new_sid_listener(const client::con_listener &l) { setListener(m_new_sid_listener, l); }
    void clear_con_listeners();
    void clear_socket_listeners();

    void connect(const std::string &uri, const std::map<std::string, std::string> &query,
                 const std::map<std::string, std::string> &headers);
    socket_ptr socket(const std::string &nsp);
    void close();
    void sync_close();
    bool opened() const { return m_con_state == con_opened; }
    std::string get_sessionid() const;

    void set_reconnect_attempts(unsigned attempts) { m_reconn_attempts = attempts; }
    void set_reconnect_delay(unsigned millis);
    void set_reconnect_delay_max(unsigned millis);
    unsigned reconnect_delay() const { return m_reconn_delay; }
    unsigned reconnect_delay_max() const { return m_reconn_delay_max; }

    bool canIDeleteIt();
    void forceClear();
    // Closes, joins the network thread and silences every listener; the handle's destructor.
    void shutdown();
    // Clears every listener and ignores what still arrives.
    void silence();
    bool on_network_thread() const;

    // Used by the namespace sockets. send() hands the packet to the network thread; when no open
    // connection takes it there, unsent gets it back (on the network thread) to keep for the next one.
    // Otherwise settled runs (on the network thread, at once, under no lock of the engine): the
    // frame was handed to the connection, or could not be sent at all.
    using unsent_callback = std::function<void(packet &&)>;
    using settled_callback = std::function<void()>;
    void send(const packet &p, const unsent_callback &unsent = unsent_callback(),
              const settled_callback &settled = settled_callback());
    io_service &get_io_service() { return m_io; }
    void on_socket_opened(const std::string &nsp);
    void on_socket_closed(const std::string &nsp);
    // True when no namespace is left.
    bool remove_socket(const std::string &nsp);

    // Exposed for tests of the wire set-up.
    static std::string encode_query_string(const std::string &value);
    // "&key=value" for each item in key order, values encoded.
    static std::string build_query_string(const std::map<std::string, std::string> &query);
    // The connection URL for a base URL and an encoded query string; empty when the base URL
    // cannot be read. unixTime is the value of "t".
    // Whether a timer's wait really ran out: a wait cancelled or re-armed after its handler was
    // queued still reaches the handler without an error.
    static bool timer_ran_out(const std::unique_ptr<boost::asio::steady_timer> &t);
    static std::string connection_url(const std::string &base, const std::string &query, long long unixTime,
                                      std::string *host = nullptr);
    unsigned next_delay() const;
    void set_attempts_made(unsigned n) { m_reconn_made = n; }

private:
    using timer = boost::asio::steady_timer;
    using context_ptr = std::shared_ptr<boost::asio::ssl::context>;

    template <typename Listener, typename T>
    void setListener(Listener &slot, const T &value)
    {
        std::lock_guard<std::mutex> lock(m_listener_mutex);
        slot = value;
    }
    template <typename Listener>
    Listener getListener(const Listener &slot)
    {
        std::lock_guard<std::mutex> lock(m_listener_mutex);
        return slot;
    }

    void run_loop();
    void connect_impl(const std::string &uri, const std::string &query);
    void close_impl(websocketpp::close::status::value code, const std::string &reason);
    void send_now(packet &p, const unsent_callback &unsent, const settled_callback &settled);
    // Tells the owner the connection is over (reason, or -1 for a failure).
    void report_end(int reason);
    void stop_thread(unsigned gracefulMs);
    void cancel_all_timers();

    void on_open(websocketpp::connection_hdl con);
    void on_close(websocketpp::connection_hdl con);
    void on_fail(websocketpp::connection_hdl con);
    void on_message(websocketpp::connection_hdl con, ws_client::message_ptr msg);
    context_ptr on_tls_init(websocketpp::connection_hdl con);

    void on_decode(const packet &p);
    void on_handshake(const message::ptr &message);
    void on_pong();
    void ping(const boost::system::error_code &ec);
    void timeout_pong(const boost::system::error_code &ec);
    void timeout_reconnect(const boost::system::error_code &ec);
    void schedule_reconnect();
    void close_sockets();
    void clear_timers();
    void reset_states();

    template <typename Op>
    void sockets_invoke_void(Op op);
    socket_ptr get_socket_locked(const std::string &nsp);

    bool is_current(const websocketpp::connection_hdl &con) const;

    io_service m_io;
    ws_client m_client;
    websocketpp::connection_hdl m_con;
    websocketpp::connection_hdl m_pending_con;

    mutable std::mutex m_sid_mutex;
    std::string m_sid;
    std::string m_base_url;
    std::string m_query_string;
    std::string m_tls_host;
    std::map<std::string, std::string> m_http_headers;

    unsigned m_ping_interval = 0;
    unsigned m_ping_timeout = 0;

    std::mutex m_thread_mutex;
    std::unique_ptr<std::thread> m_network_thread;
    std::atomic<std::thread::id> m_network_thread_id{};

    packet_manager m_packet_mgr;

    std::unique_ptr<timer> m_ping_timer;
    std::unique_ptr<timer> m_ping_timeout_timer;
    std::unique_ptr<timer> m_reconn_timer;

    std::atomic<int> m_con_state{con_closed};

    std::mutex m_listener_mutex;
    client::con_listener m_open_listener;
    client::con_listener m_fail_listener;
    client::con_listener m_reconnecting_listener;
    client::reconnect_listener m_reconnect_listener;
    client::close_listener m_close_listener;
    client::socket_listener m_socket_open_listener;
    client::socket_listener m_socket_close_listener;
    client::con_listener m_new_sid_listener;

    std::mutex m_socket_mutex;
    std::map<std::string, socket_ptr> m_sockets;

    std::atomic<unsigned> m_reconn_delay{5000};
    std::atomic<unsigned> m_reconn_delay_max{25000};
    std::atomic<unsigned> m_reconn_attempts{0xFFFFFFFFu};
    std::atomic<unsigned> m_reconn_made{0};

    std::mutex m_loop_mutex;
    std::condition_variable m_loop_done;
    std::atomic<int> m_run_loop_count{0};

    std::atomic<bool> m_shutting_down{false};
    std::weak_ptr<client_impl> m_self;
};

} // namespace sio
