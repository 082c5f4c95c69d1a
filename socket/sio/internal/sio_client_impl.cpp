#include "internal/sio_client_impl.h"

#include "internal/sio_log.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QString>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace sio {

namespace {

constexpr unsigned defaultPingIntervalMs = 25000;
constexpr unsigned defaultPingTimeoutMs = 60000;
// How long closing the connection may take when the owner restarts or destroys the engine.
constexpr unsigned gracefulStopMs = 2000;

QString q(const std::string &s) { return QString::fromStdString(s); }

} // namespace

client_impl::client_impl()
{
    // OpenSSL is set up on the owner's thread, not first by a network thread: its clean-up at exit
    // is then registered ahead of a static owner, which is destroyed (joining its thread) before it.
    OPENSSL_init_ssl(0, nullptr);
    // The connect channel would write the request path, which carries the access token.
    m_client.clear_access_channels(websocketpp::log::alevel::all);
    m_client.set_access_channels(websocketpp::log::alevel::disconnect | websocketpp::log::alevel::app);
    m_client.get_alog().set_ostream(&std::cerr);
    m_client.get_elog().set_ostream(&std::cerr);
    m_client.init_asio(&m_io);
    using std::placeholders::_1;
    using std::placeholders::_2;
    m_client.set_open_handler(std::bind(&client_impl::on_open, this, _1));
    m_client.set_close_handler(std::bind(&client_impl::on_close, this, _1));
    m_client.set_fail_handler(std::bind(&client_impl::on_fail, this, _1));
    m_client.set_message_handler(std::bind(&client_impl::on_message, this, _1, _2));
    m_client.set_tls_init_handler(std::bind(&client_impl::on_tls_init, this, _1));
    m_packet_mgr.set_decode_callback(std::bind(&client_impl::on_decode, this, _1));
}

client_impl::~client_impl()
{
    qCDebug(lcSio) << "client_impl release";
    shutdown();
}

bool client_impl::on_network_thread() const
{
    return m_network_thread_id.load() == std::this_thread::get_id() && m_run_loop_count > 0;
}

void client_impl::silence()
{
    // Nothing reaches the owner any more: it is going away.
    clear_con_listeners();
    clear_socket_listeners();
    m_shutting_down = true;
}

void client_impl::shutdown()
{
    silence();
    if (m_con_state == con_opening || m_con_state == con_opened)
        close();
    {
        std::lock_guard<std::mutex> lock(m_thread_mutex);
        stop_thread(gracefulStopMs);
    }
    std::lock_guard<std::mutex> socketLock(m_socket_mutex);
    for (auto &entry : m_sockets)
        entry.second->drop_timer();
}

void client_impl::clear_con_listeners()
{
    std::lock_guard<std::mutex> lock(m_listener_mutex);
    m_open_listener = nullptr;
    m_close_listener = nullptr;
    m_fail_listener = nullptr;
    m_reconnect_listener = nullptr;
    m_reconnecting_listener = nullptr;
    m_new_sid_listener = nullptr;
}

void client_impl::clear_socket_listeners()
{
    std::lock_guard<std::mutex> lock(m_listener_mutex);
    m_socket_open_listener = nullptr;
    m_socket_close_listener = nullptr;
}

void client_impl::set_reconnect_delay(unsigned millis)
{
    m_reconn_delay = millis;
    if (m_reconn_delay_max < millis)
        m_reconn_delay_max = millis;
}

void client_impl::set_reconnect_delay_max(unsigned millis)
{
    m_reconn_delay_max = millis;
    if (m_reconn_delay > millis)
        m_reconn_delay = millis;
}

std::string client_impl::get_sessionid() const
{
    std::lock_guard<std::mutex> lock(m_sid_mutex);
    return m_sid;
}

// ---- thread ---------------------------------------------------------------------------------

// The counter is raised by connect before the thread starts, so a stop that comes right after
// connect still waits for the loop.
void client_impl::run_loop()
{
    m_network_thread_id = std::this_thread::get_id();
    m_io.run();
    m_io.restart();
    {
        std::lock_guard<std::mutex> lock(m_loop_mutex);
        --m_run_loop_count;
    }
    m_loop_done.notify_all();
}

void client_impl::cancel_all_timers()
{
    if (m_reconn_timer) {
        m_reconn_timer->cancel();
        m_reconn_timer.reset();
    }
    clear_timers();
    std::map<std::string, socket_ptr> sockets;
    {
        std::lock_guard<std::mutex> lock(m_socket_mutex);
        sockets = m_sockets;
    }
    for (auto &entry : sockets)
        entry.second->drop_timer();
}

// Lets the event loop run out of work (timers cancelled, a closing connection given gracefulMs to
// finish), then joins the thread. Called with m_thread_mutex held, never on the network thread.
void client_impl::stop_thread(unsigned gracefulMs)
{
    if (!m_network_thread)
        return;
    if (std::this_thread::get_id() == m_network_thread->get_id()) {
        qCWarning(lcSio) << "the network thread cannot stop itself; it is left to finish";
        m_network_thread->detach();
        m_network_thread.reset();
        return;
    }
    boost::asio::post(m_io, [this] { cancel_all_timers(); });
    {
        std::unique_lock<std::mutex> lock(m_loop_mutex);
        m_loop_done.wait_for(lock, std::chrono::milliseconds(gracefulMs), [this] { return m_run_loop_count <= 0; });
    }
    if (m_run_loop_count > 0) {
        qCWarning(lcSio) << "network thread still busy; stopping its event loop";
        m_io.stop();
    }
    if (m_network_thread->joinable())
        m_network_thread->join();
    m_network_thread.reset();
    m_io.restart();
}

// ---- connect --------------------------------------------------------------------------------

std::string client_impl::encode_query_string(const std::string &value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string client_impl::connection_url(const std::string &base, const std::string &query, long long unixTime, std::string *hostOut)
{
    const size_t schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos)
        return std::string();
    const std::string scheme = base.substr(0, schemeEnd);
    unsigned defaultPort = 0;
    if (scheme == "wss" || scheme == "https")
        defaultPort = 443;
    else if (scheme == "ws" || scheme == "http")
        defaultPort = 80;
    else
        return std::string();
    size_t pos = schemeEnd + 3;
    std::string host;
    if (pos < base.size() && base[pos] == '[') {
        const size_t close = base.find(']', pos);
        if (close == std::string::npos)
            return std::string();
        host = base.substr(pos + 1, close - pos - 1);
        pos = close + 1;
    } else {
        const size_t end = base.find_first_of(":/?#", pos);
        host = base.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? base.size() : end;
    }
    if (host.empty() || host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_:") != std::string::npos)
        return std::string();
    unsigned port = defaultPort;
    if (pos < base.size() && base[pos] == ':') {
        const size_t end = base.find_first_of("/?#", pos + 1);
        const std::string digits = base.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::string();
        port = static_cast<unsigned>(std::stoul(digits));
        if (port == 0 || port > 65535)
            return std::string();
    } else if (pos < base.size() && base[pos] != '/' && base[pos] != '?' && base[pos] != '#') {
        return std::string();
    }
    if (hostOut)
        *hostOut = host;
    std::string url = "wss://";
    if (host.find(':') != std::string::npos)
        url += "[" + host + "]";
    else
        url += host;
    url += ":" + std::to_string(port) + "/socket.io/?EIO=4&transport=websocket&t=" + std::to_string(unixTime) + query;
    return url;
}

std::string client_impl::build_query_string(const std::map<std::string, std::string> &query)
{
    std::string queryString;
    for (const auto &item : query)
        queryString += "&" + item.first + "=" + encode_query_string(item.second);
    return queryString;
}

void client_impl::connect(const std::string &uri, const std::map<std::string, std::string> &query,
                          const std::map<std::string, std::string> &headers)
{
    if (on_network_thread()) {
        // Called from a listener: the running loop takes the new attempt; a second thread on
        // the same loop, or waiting here for this very thread, is not an option.
        if (m_shutting_down || m_con_state == con_opening || m_con_state == con_opened)
            return;
        if (m_reconn_timer) {
            m_reconn_timer->cancel();
            m_reconn_timer.reset();
        }
        m_con_state = con_opening;
        m_base_url = uri;
        m_reconn_made = 0;
        m_query_string = build_query_string(query);
        m_http_headers = headers;
        {
            std::lock_guard<std::mutex> sidLock(m_sid_mutex);
            m_sid.clear();
        }
        m_packet_mgr.reset();
        boost::asio::post(m_io, [this, uri, q = m_query_string] { connect_impl(uri, q); });
        return;
    }
    std::lock_guard<std::mutex> lock(m_thread_mutex);
    if (m_network_thread) {
        if (m_con_state == con_opening || m_con_state == con_opened)
            return;
        // The previous session is over or closing: finish it and join its thread first.
        stop_thread(gracefulStopMs);
    }
    m_shutting_down = false;
    m_con_state = con_opening;
    m_base_url = uri;
    m_reconn_made = 0;
    const std::string queryString = build_query_string(query);
    m_query_string = queryString;
    m_http_headers = headers;
    reset_states();
    boost::asio::post(m_io, [this, uri, queryString] { connect_impl(uri, queryString); });
    ++m_run_loop_count;
    m_network_thread = std::make_unique<std::thread>([this] { run_loop(); });
}

void client_impl::reset_states()
{
    m_io.restart();
    {
        std::lock_guard<std::mutex> lock(m_sid_mutex);
        m_sid.clear();
    }
    m_packet_mgr.reset();
}

void client_impl::connect_impl(const std::string &uri, const std::string &query)
{
    // The process locale is left alone: nothing here depends on it.
    std::string host;
    const std::string url = connection_url(uri, query, static_cast<long long>(std::time(nullptr)), &host);
    websocketpp::lib::error_code ec;
    ws_client::connection_ptr con;
    // The TLS context is made while the connection is made: the host must be known first.
    m_tls_host = host;
    if (!url.empty())
        con = m_client.get_connection(url, ec);
    if (url.empty() || ec || !con) {
        m_client.get_alog().write(websocketpp::log::alevel::app,
                                  "Get Connection Error: " + (ec ? ec.message() : std::string("unusable server address")));
        m_con_state = con_closed;
        report_end(-1);
        return;
    }
    for (const auto &header : m_http_headers)
        con->replace_header(header.first, header.second);
    m_pending_con = con->get_handle();
    m_client.connect(con);
}

client_impl::context_ptr client_impl::on_tls_init(websocketpp::connection_hdl)
{
    auto ctx = std::make_shared<boost::asio::ssl::context>(boost::asio::ssl::context::tls_client);
    boost::system::error_code ec;
    ctx->set_options(boost::asio::ssl::context::default_workarounds | boost::asio::ssl::context::no_sslv2
                         | boost::asio::ssl::context::no_sslv3 | boost::asio::ssl::context::no_tlsv1
                         | boost::asio::ssl::context::no_tlsv1_1,
                     ec);
    SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
    ctx->set_default_verify_paths(ec);
    if (ec)
        qCWarning(lcSio) << "no default certificate paths:" << q(ec.message());
    ctx->set_verify_mode(boost::asio::ssl::verify_peer, ec);
    X509_VERIFY_PARAM *param = SSL_CTX_get0_param(ctx->native_handle());
    // An address literal must match an IP entry of the certificate, a name its DNS entries; an
    // empty name would switch the check off, so it verifies against a name nothing carries.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, m_tls_host.c_str()) != 1) {
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        const std::string name = m_tls_host.empty() ? std::string("invalid.invalid") : m_tls_host;
        X509_VERIFY_PARAM_set1_host(param, name.c_str(), name.size());
    }
    return ctx;
}

bool client_impl::is_current(const websocketpp::connection_hdl &con) const
{
    auto same = [&con](const websocketpp::connection_hdl &other) {
        return !con.owner_before(other) && !other.owner_before(con) && !other.expired();
    };
    return same(m_pending_con) || same(m_con);
}

// ---- connection events ----------------------------------------------------------------------

void client_impl::on_open(websocketpp::connection_hdl con)
{
    if (!is_current(con))
        return;
    qCInfo(lcSio) << "Connected.";
    m_con = con;
    m_pending_con.reset();
    int opening = con_opening;
    if (!m_con_state.compare_exchange_strong(opening, con_opened)) {
        // Closed while the attempt was under way: honour that close now.
        close_impl(websocketpp::close::status::normal, "End by user");
        return;
    }
    m_reconn_made = 0;
    sockets_invoke_void([](const socket_ptr &s) { s->on_open(); });
    socket(std::string());
    if (auto l = getListener(m_open_listener))
        l();
}

void client_impl::on_close(websocketpp::connection_hdl con)
{
    if (!is_current(con))
        return;
    qCInfo(lcSio) << "Client Disconnected.";
    const int previous = m_con_state.exchange(con_closed);
    websocketpp::close::status::value code = websocketpp::close::status::normal;
    websocketpp::lib::error_code ec;
    ws_client::connection_ptr conn = m_client.get_con_from_hdl(con, ec);
    if (ec || !conn) {
        qCWarning(lcSio).noquote() << "OnClose get conn failed" << q(ec.message());
    } else {
        code = conn->get_local_close_code();
        // A server close frame without a code is echoed as a normal close.
        if (code == websocketpp::close::status::no_status)
            code = websocketpp::close::status::normal;
        qCInfo(lcSio).noquote() << "on_close code=" << code << ", message="
                                   << q(websocketpp::close::status::get_string(code));
    }
    m_con.reset();
    m_pending_con.reset();
    clear_timers();
    sockets_invoke_void([](const socket_ptr &s) { s->on_disconnect(); });
    // Only a close the client asked for is normal. Whatever else ends the connection, with a
    // close code or without one (the server shutting down, its ping time-out, its process
    // going away), is a drop and goes through the reconnection back-off.
    if (previous == con_closing) {
        close_sockets();
        report_end(client::close_reason_normal);
    } else if (m_reconn_made < m_reconn_attempts) {
        qCInfo(lcSio) << "Reconnect for attempt:" << m_reconn_made.load();
        schedule_reconnect();
    } else {
        close_sockets();
        report_end(client::close_reason_drop);
    }
}

// The connection is over for good: every namespace ends now, its acknowledgement callbacks and
// close wait go with it, and nothing keeps the event loop alive.
void client_impl::close_sockets()
{
    sockets_invoke_void([](const socket_ptr &s) { s->on_close(); });
}

void client_impl::on_fail(websocketpp::connection_hdl con)
{
    if (!is_current(con))
        return;
    m_con.reset();
    m_pending_con.reset();
    const int previous = m_con_state.exchange(con_closed);
    sockets_invoke_void([](const socket_ptr &s) { s->on_disconnect(); });
    qCInfo(lcSio) << "Connection failed.";
    if (previous == con_closing) {
        // Closed by the owner while the attempt ran: that close stands, nothing is retried.
        close_sockets();
        report_end(client::close_reason_normal);
    } else if (m_reconn_made < m_reconn_attempts) {
        schedule_reconnect();
    } else {
        close_sockets();
        report_end(-1);
    }
}

unsigned client_impl::next_delay() const
{
    const double grown = m_reconn_delay * std::pow(1.5, static_cast<double>(std::min(m_reconn_made.load(), 32u)));
    return static_cast<unsigned>(std::min<double>(m_reconn_delay_max, grown));
}

void client_impl::schedule_reconnect()
{
    const unsigned delay = next_delay();
    if (auto l = getListener(m_reconnect_listener))
        l(m_reconn_made, delay);
    if (m_reconn_timer)
        m_reconn_timer->cancel();
    m_reconn_timer = std::make_unique<timer>(m_io);
    m_reconn_timer->expires_after(std::chrono::milliseconds(delay));
    m_reconn_timer->async_wait(std::bind(&client_impl::timeout_reconnect, this, std::placeholders::_1));
}

void client_impl::timeout_reconnect(const boost::system::error_code &ec)
{
    if (ec || m_con_state != con_closed)
        return;
    m_con_state = con_opening;
    ++m_reconn_made;
    {
        std::lock_guard<std::mutex> lock(m_sid_mutex);
        m_sid.clear();
    }
    m_packet_mgr.reset();
    qCInfo(lcSio) << "Reconnecting...";
    if (auto l = getListener(m_reconnecting_listener))
        l();
    connect_impl(m_base_url, m_query_string);
}

void client_impl::on_message(websocketpp::connection_hdl con, ws_client::message_ptr msg)
{
    if (!is_current(con) || m_shutting_down)
        return;
    if (m_ping_timeout_timer) {
        m_ping_timeout_timer->expires_after(std::chrono::milliseconds(m_ping_timeout));
        m_ping_timeout_timer->async_wait(std::bind(&client_impl::timeout_pong, this, std::placeholders::_1));
    }
    m_packet_mgr.put_payload(msg->get_payload());
}

// ---- engine.io ------------------------------------------------------------------------------

void client_impl::on_decode(const packet &p)
{
    switch (p.get_frame()) {
    case packet::frame_open:
        on_handshake(p.get_message());
        break;
    case packet::frame_close:
        close_impl(websocketpp::close::status::abnormal_close, "End by server");
        break;
    case packet::frame_pong:
        on_pong();
        break;
    case packet::frame_message: {
        const socket_ptr s = get_socket_locked(p.get_nsp());
        if (s)
            s->on_message_packet(p);
        break;
    }
    default:
        break;
    }
}

void client_impl::on_handshake(const message::ptr &message)
{
    if (message && message->get_kind() == message::kind_object) {
        const auto *object = static_cast<const object_message *>(message.get());
        const message::ptr &sid = object->at("sid");
        if (object->has("sid") && sid && sid->get_kind() == message::kind_string && !sid->get_string().empty()) {
            {
                std::lock_guard<std::mutex> lock(m_sid_mutex);
                m_sid = sid->get_string();
            }
            auto readMs = [object](const char *key, unsigned fallback) {
                const message::ptr &v = object->at(key);
                if (!v || v->get_kind() != message::kind_integer)
                    return fallback;
                const int64_t ms = v->get_int(fallback);
                // Zero, negative or absurd values would spin or never fire.
                return (ms > 0 && ms <= 24LL * 3600 * 1000) ? static_cast<unsigned>(ms) : fallback;
            };
            m_ping_interval = readMs("pingInterval", defaultPingIntervalMs);
            m_ping_timeout = readMs("pingTimeout", defaultPingTimeoutMs);
            if (m_ping_timer)
                m_ping_timer->cancel();
            m_ping_timer = std::make_unique<timer>(m_io);
            m_ping_timer->expires_after(std::chrono::milliseconds(m_ping_interval));
            m_ping_timer->async_wait(std::bind(&client_impl::ping, this, std::placeholders::_1));
            qCInfo(lcSio).noquote() << "On handshake, ping interval:" << m_ping_interval
                                       << ",ping timeout" << m_ping_timeout;
            if (auto l = getListener(m_new_sid_listener))
                l();
            return;
        }
    }
    close_impl(websocketpp::close::status::policy_violation, "Handshake error");
}

void client_impl::ping(const boost::system::error_code &ec)
{
    if (ec == boost::asio::error::operation_aborted || !timer_ran_out(m_ping_timer))
        return;
    websocketpp::lib::error_code conEc;
    ws_client::connection_ptr con = m_con.expired() ? ws_client::connection_ptr() : m_client.get_con_from_hdl(m_con, conEc);
    if (!ec && con) {
        packet p(packet::frame_ping);
        m_packet_mgr.encode(p, [con](bool, const buffer_ptr &payload) {
            websocketpp::lib::error_code sendEc;
            con->send(*payload, websocketpp::frame::opcode::text);
        });
        m_ping_timer->expires_after(std::chrono::milliseconds(m_ping_interval));
        m_ping_timer->async_wait(std::bind(&client_impl::ping, this, std::placeholders::_1));
        if (!m_ping_timeout_timer) {
            m_ping_timeout_timer = std::make_unique<timer>(m_io);
            m_ping_timeout_timer->expires_after(std::chrono::milliseconds(m_ping_timeout));
            m_ping_timeout_timer->async_wait(std::bind(&client_impl::timeout_pong, this, std::placeholders::_1));
        }
        return;
    }
    qCDebug(lcSio).noquote() << "ping exit,con is expired?" << (m_con.expired() ? "true" : "false") << ",ec:" << q(ec.message());
}

void client_impl::on_pong()
{
    if (m_ping_timeout_timer) {
        m_ping_timeout_timer->cancel();
        m_ping_timeout_timer.reset();
    }
}

bool client_impl::timer_ran_out(const std::unique_ptr<timer> &t)
{
    return t && t->expiry() <= timer::clock_type::now();
}

void client_impl::timeout_pong(const boost::system::error_code &ec)
{
    if (ec || !timer_ran_out(m_ping_timeout_timer))
        return;
    qCWarning(lcSio) << "Pong timeout";
    close_impl(websocketpp::close::status::policy_violation, "Pong timeout");
}

void client_impl::clear_timers()
{
    qCDebug(lcSio) << "clear timers";
    if (m_ping_timeout_timer) {
        m_ping_timeout_timer->cancel();
        m_ping_timeout_timer.reset();
    }
    if (m_ping_timer) {
        m_ping_timer->cancel();
        m_ping_timer.reset();
    }
}

// ---- sending and closing --------------------------------------------------------------------

void client_impl::send(const packet &p, const unsent_callback &unsent, const settled_callback &settled)
{
    auto pending = std::make_shared<packet>(p);
    // On the network thread at once (a namespace that just connected sends its queue ahead of
    // a close the owner has posted meanwhile); from other threads in the order of the calls.
    boost::asio::dispatch(m_io, [this, pending, unsent, settled] { send_now(*pending, unsent, settled); });
}

void client_impl::send_now(packet &p, const unsent_callback &unsent, const settled_callback &settled)
{
    // While closing, frames queued before the close frame still leave (the close is queued after
    // them); a request sent right before close() would be lost otherwise.
    const int state = m_con_state;
    bool handedOver = state == con_opened || (state == con_closing && !m_con.expired());
    std::string failure = handedOver ? std::string() : std::string("no open connection");
    bool lasting = false;
    if (handedOver) {
        m_packet_mgr.encode(p, [this, &handedOver, &failure, &lasting](bool isBinary, const buffer_ptr &payload) {
            if (!handedOver)
                return;
            if (!isBinary)
                log_frame("sent data:", *payload, -1);
            websocketpp::lib::error_code ec;
            m_client.send(m_con, *payload, isBinary ? websocketpp::frame::opcode::binary : websocketpp::frame::opcode::text, ec);
            if (ec) {
                handedOver = false;
                failure = ec.message();
                // A connection that is going down refuses with invalid_state (or a bad handle):
                // the next connection takes the frame. Anything else would fail there too.
                lasting = ec != websocketpp::error::make_error_code(websocketpp::error::invalid_state)
                    && ec != websocketpp::error::make_error_code(websocketpp::error::bad_connection);
            }
        });
    }
    if (handedOver) {
        if (settled)
            settled();
        return;
    }
    if (unsent && !lasting) {
        qCInfo(lcSio).noquote() << "send postponed to the next connection:" << q(failure);
        // Posted: the sender may still hold its queue's lock.
        auto back = std::make_shared<packet>(std::move(p));
        boost::asio::post(m_io, [unsent, back] { unsent(std::move(*back)); });
        return;
    }
    qCWarning(lcSio).noquote() << "a frame for namespace" << q(p.get_nsp()) << "could not be sent:" << q(failure);
    if (settled)
        settled();
}

void client_impl::close()
{
    // No event loop runs, so there is no connection to end.
    if (m_run_loop_count <= 0)
        return;
    m_con_state = con_closing;
    sockets_invoke_void([](const socket_ptr &s) { s->close(); });
    // Posted, also on the network thread: sends posted before it leave ahead of the close.
    boost::asio::post(m_io, [this] { close_impl(websocketpp::close::status::normal, "End by user"); });
}

void client_impl::sync_close()
{
    // The close goes to the network thread and this returns at once: a peer that never answers
    // the close frame must not hold the caller (the GUI thread). The thread stays owned; its owner
    // frees the engine once canIDeleteIt() says the loop has ended.
    close();
}

// The connection is over for good: the owner hears it (close listener, or fail listener with
// -1).
void client_impl::report_end(int reason)
{
    if (reason < 0) {
        if (auto l = getListener(m_fail_listener))
            l();
    } else if (auto l = getListener(m_close_listener)) {
        l(static_cast<client::close_reason>(reason));
    }
}

void client_impl::close_impl(websocketpp::close::status::value code, const std::string &reason)
{
    qCInfo(lcSio).noquote() << "Close by reason:" << q(reason);
    if (m_reconn_timer) {
        m_reconn_timer->cancel();
        m_reconn_timer.reset();
    }
    websocketpp::connection_hdl target = m_con.expired() ? m_pending_con : m_con;
    if (!target.expired()) {
        websocketpp::lib::error_code ec;
        m_client.close(target, code, reason, ec);
        if (ec == websocketpp::error::make_error_code(websocketpp::error::invalid_state) && m_con.expired()) {
            // Still connecting (a server that never answers the upgrade, say): there is no
            // WebSocket to close yet, so the attempt ends now instead of at its time-out.
            websocketpp::lib::error_code conEc;
            if (ws_client::connection_ptr pending = m_client.get_con_from_hdl(target, conEc))
                pending->terminate(websocketpp::error::make_error_code(websocketpp::error::operation_canceled));
        }
    } else {
        qCDebug(lcSio) << "no active session to close";
        // A close asked for while waiting to reconnect: nothing is left to end, so it is over.
        int closing = con_closing;
        if (m_con_state.compare_exchange_strong(closing, con_closed)) {
            close_sockets();
            report_end(client::close_reason_normal);
        }
    }
}

// ---- sockets --------------------------------------------------------------------------------

socket_ptr client_impl::socket(const std::string &nsp)
{
    std::string name = nsp.empty() ? std::string("/") : nsp;
    if (name[0] != '/')
        name.insert(name.begin(), '/');
    socket_ptr created;
    socket_ptr result;
    {
        std::lock_guard<std::mutex> lock(m_socket_mutex);
        auto found = m_sockets.find(name);
        if (found == m_sockets.end()) {
            created.reset(new sio::socket(m_self, name));
            found = m_sockets.emplace(name, created).first;
        }
        result = found->second;
    }
    // A socket made while the connection is open joins its namespace at once.
    if (created && m_con_state == con_opened)
        created->on_open();
    return result;
}

socket_ptr client_impl::get_socket_locked(const std::string &nsp)
{
    std::lock_guard<std::mutex> lock(m_socket_mutex);
    const auto found = m_sockets.find(nsp);
    return found == m_sockets.end() ? socket_ptr() : found->second;
}

bool client_impl::remove_socket(const std::string &nsp)
{
    socket_ptr removed;
    std::lock_guard<std::mutex> lock(m_socket_mutex);
    const auto found = m_sockets.find(nsp);
    if (found != m_sockets.end()) {
        removed = found->second;
        m_sockets.erase(found);
    }
    return m_sockets.empty();
}

void client_impl::on_socket_opened(const std::string &nsp)
{
    if (auto l = getListener(m_socket_open_listener))
        l(nsp);
}

// One namespace has ended: it leaves the engine, and the others stay connected. When it was the
// last one, nothing is left to carry and the connection is closed as if asked for.
void client_impl::on_socket_closed(const std::string &nsp)
{
    const bool noneLeft = remove_socket(nsp);
    int state = m_con_state;
    if (noneLeft && (state == con_opening || state == con_opened) && m_con_state.compare_exchange_strong(state, con_closing))
        boost::asio::post(m_io, [this] { close_impl(websocketpp::close::status::normal, "No namespace left"); });
    if (auto l = getListener(m_socket_close_listener))
        l(nsp);
}

template <typename Op>
void client_impl::sockets_invoke_void(Op op)
{
    std::map<std::string, socket_ptr> sockets;
    {
        std::lock_guard<std::mutex> lock(m_socket_mutex);
        sockets = m_sockets;
    }
    for (auto &entry : sockets)
        op(entry.second);
}

bool client_impl::canIDeleteIt()
{
    qCDebug(lcSio) << "client_impl::canIDeleteIt:" << m_run_loop_count.load();
    return m_run_loop_count <= 0;
}

void client_impl::forceClear()
{
    qCDebug(lcSio) << "client_impl::forceClear:" << m_run_loop_count.load();
    boost::asio::dispatch(m_io, [this] {
        if (m_reconn_timer) {
            m_reconn_timer->cancel();
            m_reconn_timer.reset();
        }
    });
    sockets_invoke_void([](const socket_ptr &s) { s->on_close(); });
    close();
}

} // namespace sio
