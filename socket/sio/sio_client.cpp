/*
 * Ties the life of one connection engine to its handle and forwards the public calls to it. The
 * handle holds nothing but a shared pointer, so listeners, settings and the connection itself live
 * in the engine. Destruction shuts the engine down in one of two ways, chosen by the thread it
 * runs on.
 */
#include "sio_client.h"

#include "internal/sio_client_impl.h"

#include <thread>

namespace sio {

// The engine can be given its own shared pointer only after make_shared returns: nothing owns it
// yet while its constructor runs.
client::client() : m_impl(std::make_shared<client_impl>()) { m_impl->set_self(m_impl); }

client::~client()
{
    if (m_impl->on_network_thread()) {
        // Destroyed from one of its own listeners: the thread cannot join itself, so another
        // one waits for it and then frees the engine.
        m_impl->silence();
        m_impl->close();
        // The lambda takes over this handle's reference, so the engine outlives the client until
        // shutdown() returns; it is mutable because reset() changes the captured pointer.
        std::thread([engine = std::move(m_impl)]() mutable {
            engine->shutdown();
            engine.reset();
        }).detach();
        return;
    }
    // Joined here, on the owner's thread, before the engine is released.
    m_impl->shutdown();
}

void client::set_open_listener(const con_listener &l) { m_impl->set_open_listener(l); }
void client::set_fail_listener(const con_listener &l) { m_impl->set_fail_listener(l); }
void client::set_reconnecting_listener(const con_listener &l) { m_impl->set_reconnecting_listener(l); }
void client::set_reconnect_listener(const reconnect_listener &l) { m_impl->set_reconnect_listener(l); }
void client::set_close_listener(const close_listener &l) { m_impl->set_close_listener(l); }
void client::set_socket_open_listener(const socket_listener &l) { m_impl->set_socket_open_listener(l); }
void client::set_socket_close_listener(const socket_listener &l) { m_impl->set_socket_close_listener(l); }
void client::set_new_sid_listener(const con_listener &l) { m_impl->set_new_sid_listener(l); }
void client::clear_con_listeners() { m_impl->clear_con_listeners(); }
void client::clear_socket_listeners() { m_impl->clear_socket_listeners(); }

// The shorter overloads pass empty maps: an argument left out reaches the engine as empty, not as
// the value of an earlier call.
void client::connect(const std::string &uri) { m_impl->connect(uri, {}, {}); }
void client::connect(const std::string &uri, const std::map<std::string, std::string> &query) { m_impl->connect(uri, query, {}); }
void client::connect(const std::string &uri, const std::map<std::string, std::string> &query,
                     const std::map<std::string, std::string> &http_extra_headers)
{
    m_impl->connect(uri, query, http_extra_headers);
}

socket_ptr client::socket(const std::string &nsp) { return m_impl->socket(nsp); }

void client::close() { m_impl->close(); }
void client::sync_close() { m_impl->sync_close(); }
bool client::opened() const { return m_impl->opened(); }
std::string client::get_sessionid() const { return m_impl->get_sessionid(); }

// A negative count wraps to a huge one: -1 reaches the engine as 4294967295.
void client::set_reconnect_attempts(int attempts) { m_impl->set_reconnect_attempts(static_cast<unsigned>(attempts)); }
void client::set_reconnect_delay(unsigned millis) { m_impl->set_reconnect_delay(millis); }
void client::set_reconnect_delay_max(unsigned millis) { m_impl->set_reconnect_delay_max(millis); }

bool client::canIDeleteIt() { return m_impl->canIDeleteIt(); }
void client::forceClear() { m_impl->forceClear(); }

} // namespace sio
