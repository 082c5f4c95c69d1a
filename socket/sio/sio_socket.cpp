#include "sio_socket.h"

#include "internal/sio_client_impl.h"
#include "internal/sio_log.h"

#include <boost/asio/dispatch.hpp>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

// Qt's keyword macro would swallow the member's name.
#undef emit

namespace sio {

namespace {

constexpr unsigned connectWaitMs = 20000;
constexpr unsigned closeWaitMs = 3000;

} // namespace

const message::ptr &event::get_message() const
{
    static const message::ptr none;
    return _messages.size() > 0 ? _messages[0] : none;
}

void event::put_ack_message(const message::list &ack_message)
{
    if (_need_ack)
        _ack_message = ack_message;
}

socket::event_listener event_adapter::do_adapt(const socket::adapt_func &func)
{
    return [func](event &e) { func(e.get_name(), e.get_message(), e.need_ack(), e.get_ack_message_impl()); };
}

socket::event_listener event_adapter::do_adapt(const socket::adapts_func &func)
{
    return [func](event &e) { func(e.get_name(), e.get_messages(), e.need_ack(), e.get_ack_message_impl()); };
}

// Locks: callbacks_mutex guards the listeners and acknowledgement maps; pending_mutex guards the
// queue together with send_direct and ended, so the connected check, queueing and flushing cannot
// interleave; transit_mutex guards in_transit and is taken after pending_mutex, never before it;
// close_mutex serialises on_close. Callbacks always run outside the locks.
// wait_timer is touched on the network thread only.
class socket::impl
{
public:
    impl(socket &owner, const std::weak_ptr<client_impl> &client, const std::string &nsp)
        : owner(owner), client(client), namespace_name(nsp)
    {
    }

    void send_connect();
    // False when the namespace has ended: nothing can be sent on it any more.
    bool send_packet(const packet &p);
    void flush_pending(const std::shared_ptr<client_impl> &engine);
    // Takes back a packet no connection took; it leaves again in order after the next connect.
    void requeue(uint64_t sequence, packet &&p);
    void end_pending();
    // Emits with an event id that the engine holds: not yet written, and not come back.
    void hand_to_engine(const std::shared_ptr<client_impl> &engine, uint64_t sequence, const packet &p);
    void settle_transit(int id);
    bool withdraw(int id);
    // Releases the acknowledgement callback of @p id uncalled (outside the locks).
    void drop_callback(int id);
    void arm_timer(unsigned ms, void (impl::*onExpiry)());
    void cancel_timer();
    void timeout_connection();
    void close_wait_expired();
    void ack(int id, const message::list &results);
    void on_socketio_event(int id, const std::string &name, message::list &&arguments);
    void on_socketio_ack(int id, const message::list &results);
    // The event id (-1 without callback); sent is false when the emit was refused.
    int emit_event(const std::string &name, const message::list &args, const ack_callback &ack, const id_ack_callback &idAck,
                   bool &sent);
    void on_close();

    static std::atomic<unsigned> s_global_event_id;

    socket &owner;
    std::weak_ptr<client_impl> client;
    std::atomic<bool> namespace_connected{false};
    const std::string namespace_name;
    std::map<unsigned, ack_callback> ack_callbacks;
    std::map<unsigned, id_ack_callback> id_ack_callbacks;
    std::map<std::string, event_listener> event_listeners;
    error_listener error_callback;
    std::unique_ptr<boost::asio::steady_timer> wait_timer;
    struct pending_packet
    {
        uint64_t sequence;
        packet p;
    };
    // In sequence order, the order of the emits.
    std::deque<pending_packet> pending_packets;
    uint64_t next_sequence = 0;
    bool send_direct = false;
    bool ended = false;  // under pending_mutex
    // Event id to "withdrawn": emits handed to the engine whose frame has neither been written
    // nor come back unsent. One withdrawn meanwhile is dropped should it come back.
    std::map<int, bool> in_transit;  // under transit_mutex
    bool closed = false;  // under close_mutex; a closed socket has left its engine for good
    std::mutex callbacks_mutex;
    std::mutex pending_mutex;
    std::mutex transit_mutex;
    std::mutex close_mutex;
};

std::atomic<unsigned> socket::impl::s_global_event_id{1};

void socket::impl::send_connect()
{
    if (namespace_name == "/")
        return;
    auto engine = client.lock();
    if (!engine)
        return;
    packet p(packet::type_connect, namespace_name);
    engine->send(p);
    arm_timer(connectWaitMs, &impl::timeout_connection);
}

void socket::impl::arm_timer(unsigned ms, void (impl::*onExpiry)())
{
    auto engine = client.lock();
    if (!engine)
        return;
    std::weak_ptr<socket> weakOwner = owner.weak_from_this();
    boost::asio::io_context *io = &engine->get_io_service();
    // Timers live on the network thread; the engine drops them before its event loop goes.
    boost::asio::dispatch(*io, [this, weakOwner, io, ms, onExpiry] {
        const socket::ptr self = weakOwner.lock();
        if (!self)
            return;
        if (!wait_timer)
            wait_timer = std::make_unique<boost::asio::steady_timer>(*io);
        wait_timer->expires_after(std::chrono::milliseconds(ms));
        wait_timer->async_wait([this, self, onExpiry](const boost::system::error_code &ec) {
            if (!ec)
                (this->*onExpiry)();
        });
    });
}

void socket::impl::cancel_timer()
{
    auto engine = client.lock();
    if (!engine) {
        return;
    }
    std::weak_ptr<socket> weakOwner = owner.weak_from_this();
    boost::asio::dispatch(engine->get_io_service(), [this, weakOwner] {
        const socket::ptr self = weakOwner.lock();
        if (!self || !wait_timer)
            return;
        wait_timer->cancel();
        wait_timer.reset();
    });
}

void socket::impl::timeout_connection()
{
    if (!client.lock())
        return;
    wait_timer.reset();
    qCWarning(lcSio).noquote() << "no connect confirmation for namespace" << QString::fromStdString(namespace_name);
    on_close();
}

void socket::impl::close_wait_expired()
{
    wait_timer.reset();
    on_close();
}

bool socket::impl::send_packet(const packet &p)
{
    auto engine = client.lock();
    if (!engine)
        return false;
    std::lock_guard<std::mutex> lock(pending_mutex);
    if (ended)
        return false;
    const uint64_t sequence = next_sequence++;
    if (!send_direct) {
        pending_packets.push_back({sequence, p});
        return true;
    }
    hand_to_engine(engine, sequence, p);
    return true;
}

namespace {

// The event id of an emit that can be withdrawn (one with a callback), else -1.
int withdrawable_id(const packet &p)
{
    // Until it is encoded, a packet's type carries the "undetermined" mark.
    const int type = p.raw_type() & ~packet::type_undetermined;
    const bool event = type == packet::type_event || type == packet::type_binary_event;
    return event ? p.get_pack_id() : -1;
}

} // namespace

void socket::impl::hand_to_engine(const std::shared_ptr<client_impl> &engine, uint64_t sequence, const packet &p)
{
    const int id = withdrawable_id(p);
    std::weak_ptr<socket> weakOwner = owner.weak_from_this();
    client_impl::settled_callback settled;
    if (id >= 0) {
        {
            std::lock_guard<std::mutex> lock(transit_mutex);
            in_transit[id] = false;
        }
        settled = [weakOwner, id] {
            if (const socket::ptr self = weakOwner.lock())
                self->m_impl->settle_transit(id);
        };
    }
    engine->send(p, [weakOwner, sequence](packet &&back) {
        if (const socket::ptr self = weakOwner.lock())
            self->m_impl->requeue(sequence, std::move(back));
        else
            qCWarning(lcSio) << "a frame was not sent: its socket is gone";
    }, settled);
}

void socket::impl::settle_transit(int id)
{
    std::lock_guard<std::mutex> lock(transit_mutex);
    in_transit.erase(id);
}

void socket::impl::requeue(uint64_t sequence, packet &&p)
{
    const int id = withdrawable_id(p);
    bool withdrawn = false;
    {
        std::lock_guard<std::mutex> lock(pending_mutex);
        if (id >= 0) {
            std::lock_guard<std::mutex> transit(transit_mutex);
            const auto found = in_transit.find(id);
            if (found != in_transit.end()) {
                withdrawn = found->second;
                in_transit.erase(found);
            }
        }
        if (ended) {
            qCWarning(lcSio).noquote() << "a frame was not sent: namespace" << QString::fromStdString(namespace_name) << "has ended";
            return;
        }
        if (!withdrawn) {
            const auto at = std::upper_bound(pending_packets.begin(), pending_packets.end(), sequence,
                                             [](uint64_t s, const pending_packet &q) { return s < q.sequence; });
            pending_packets.insert(at, {sequence, std::move(p)});
            return;
        }
    }
    qCInfo(lcSio) << "a withdrawn frame came back unsent and is dropped, event id" << id;
    drop_callback(id);
}

void socket::impl::flush_pending(const std::shared_ptr<client_impl> &engine)
{
    std::lock_guard<std::mutex> lock(pending_mutex);
    while (!pending_packets.empty()) {
        hand_to_engine(engine, pending_packets.front().sequence, pending_packets.front().p);
        pending_packets.pop_front();
    }
    send_direct = true;
}

void socket::impl::end_pending()
{
    std::lock_guard<std::mutex> lock(pending_mutex);
    ended = true;
    send_direct = false;
    if (!pending_packets.empty())
        qCWarning(lcSio).noquote() << pending_packets.size() << "queued frame(s) not sent: namespace"
                                   << QString::fromStdString(namespace_name) << "has ended";
    pending_packets.clear();
    std::lock_guard<std::mutex> transit(transit_mutex);
    in_transit.clear();
}

bool socket::impl::withdraw(int id)
{
    if (id < 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(pending_mutex);
        const auto queued = std::find_if(pending_packets.begin(), pending_packets.end(),
                                         [id](const pending_packet &q) { return withdrawable_id(q.p) == id; });
        if (queued == pending_packets.end()) {
            std::lock_guard<std::mutex> transit(transit_mutex);
            const auto held = in_transit.find(id);
            if (held != in_transit.end())
                held->second = true;
            return false;
        }
        pending_packets.erase(queued);
    }
    drop_callback(id);
    return true;
}

void socket::impl::drop_callback(int id)
{
    ack_callback plain;
    id_ack_callback withId;
    std::lock_guard<std::mutex> lock(callbacks_mutex);
    const auto found = ack_callbacks.find(static_cast<unsigned>(id));
    if (found != ack_callbacks.end()) {
        plain = std::move(found->second);
        ack_callbacks.erase(found);
    }
    const auto foundId = id_ack_callbacks.find(static_cast<unsigned>(id));
    if (foundId != id_ack_callbacks.end()) {
        withId = std::move(foundId->second);
        id_ack_callbacks.erase(foundId);
    }
}

int socket::impl::emit_event(const std::string &name, const message::list &args, const ack_callback &ack, const id_ack_callback &idAck,
                              bool &sent)
{
    sent = false;
    if (!client.lock()) {
        qCWarning(lcSio).noquote() << "emit of" << QString::fromStdString(name) << "refused: the client is gone";
        return -1;
    }
    message::ptr array = array_message::create();
    array->get_vector().push_back(string_message::create(name));
    for (const message::ptr &arg : args.get_vector())
        array->get_vector().push_back(arg);
    int id = -1;
    if (ack || idAck) {
        const unsigned next = s_global_event_id.fetch_add(1);
        id = static_cast<int>(next);
        std::lock_guard<std::mutex> lock(callbacks_mutex);
        if (ack)
            ack_callbacks[next] = ack;
        else
            id_ack_callbacks[next] = idAck;
    }
    // One line per request, so the log shows what went to the room; whiteboard traffic would drown it.
    if (name != "whiteboard_data")
        qCWarning(lcSio).noquote() << "socket request:" << QString::fromStdString(name) << id;
    packet p(namespace_name, array, id);
    sent = send_packet(p);
    if (sent)
        return id;
    // Refused: the namespace has ended, and its callback will never be called.
    qCWarning(lcSio).noquote() << "emit of" << QString::fromStdString(name) << "refused: namespace"
                               << QString::fromStdString(namespace_name) << "has ended";
    if (id >= 0) {
        std::lock_guard<std::mutex> lock(callbacks_mutex);
        ack_callbacks.erase(static_cast<unsigned>(id));
        id_ack_callbacks.erase(static_cast<unsigned>(id));
    }
    return -1;
}

void socket::impl::ack(int id, const message::list &results)
{
    packet p(namespace_name, results.to_array_message(), id, true);
    send_packet(p);
}

void socket::impl::on_socketio_event(int id, const std::string &name, message::list &&arguments)
{
    event ev(namespace_name, name, std::move(arguments), id >= 0);
    event_listener listener;
    {
        std::lock_guard<std::mutex> lock(callbacks_mutex);
        const auto found = event_listeners.find(name);
        if (found != event_listeners.end())
            listener = found->second;
    }
    if (listener)
        listener(ev);
    if (id >= 0)
        ack(id, ev.get_ack_message());
}

void socket::impl::on_socketio_ack(int id, const message::list &results)
{
    ack_callback plain;
    id_ack_callback withId;
    {
        std::lock_guard<std::mutex> lock(callbacks_mutex);
        const unsigned key = static_cast<unsigned>(id);
        auto found = ack_callbacks.find(key);
        if (found != ack_callbacks.end()) {
            plain = std::move(found->second);
            ack_callbacks.erase(found);
        } else {
            auto foundId = id_ack_callbacks.find(key);
            if (foundId != id_ack_callbacks.end()) {
                withId = std::move(foundId->second);
                id_ack_callbacks.erase(foundId);
            }
        }
    }
    if (plain)
        plain(results);
    else if (withId)
        withId(results, id);
}

void socket::impl::on_close()
{
    auto engine = client.lock();
    if (!engine)
        return;
    // Keeps the socket alive until this call ends, whatever remove_socket releases.
    const socket::ptr self = owner.weak_from_this().lock();
    std::map<unsigned, ack_callback> droppedAcks;
    std::map<unsigned, id_ack_callback> droppedIdAcks;
    {
        std::lock_guard<std::mutex> lock(close_mutex);
        if (closed)
            return;
        closed = true;
        cancel_timer();
        namespace_connected = false;
        end_pending();
        // A closed namespace never answers; its acknowledgement callbacks are dropped (and
        // destroyed below, outside the locks).
        std::lock_guard<std::mutex> callbacksLock(callbacks_mutex);
        droppedAcks.swap(ack_callbacks);
        droppedIdAcks.swap(id_ack_callbacks);
    }
    // The listener it reaches may close the client again; no lock is held here.
    engine->on_socket_closed(namespace_name);
}

// ---- socket -----------------------------------------------------------------------------------

socket::socket(const std::weak_ptr<client_impl> &client, const std::string &nsp)
    : m_impl(std::make_unique<impl>(*this, client, nsp))
{
}

socket::~socket()
{
    // Pending acknowledgement callbacks and listeners are released without being called.
    if (m_impl->wait_timer)
        m_impl->wait_timer->cancel();
}

void socket::drop_timer()
{
    if (m_impl->wait_timer) {
        m_impl->wait_timer->cancel();
        m_impl->wait_timer.reset();
    }
}

void socket::on(const std::string &event_name, const event_listener &listener)
{
    std::lock_guard<std::mutex> lock(m_impl->callbacks_mutex);
    m_impl->event_listeners[event_name] = listener;
}

void socket::on(const std::string &event_name, const adapt_func &listener) { on(event_name, event_adapter::do_adapt(listener)); }
void socket::on(const std::string &event_name, const adapts_func &listener) { on(event_name, event_adapter::do_adapt(listener)); }

void socket::off(const std::string &event_name)
{
    std::lock_guard<std::mutex> lock(m_impl->callbacks_mutex);
    m_impl->event_listeners.erase(event_name);
}

void socket::off_all()
{
    std::lock_guard<std::mutex> lock(m_impl->callbacks_mutex);
    m_impl->event_listeners.clear();
}

void socket::on_error(const error_listener &listener)
{
    std::lock_guard<std::mutex> lock(m_impl->callbacks_mutex);
    m_impl->error_callback = listener;
}

void socket::off_error()
{
    std::lock_guard<std::mutex> lock(m_impl->callbacks_mutex);
    m_impl->error_callback = nullptr;
}

bool socket::emit(const std::string &name, const message::list &msglist, const ack_callback &ack)
{
    bool sent = false;
    m_impl->emit_event(name, msglist, ack, id_ack_callback(), sent);
    return sent;
}

int socket::emitWithId(const std::string &name, const message::list &msglist, const id_ack_callback &ack)
{
    bool sent = false;
    const int id = m_impl->emit_event(name, msglist, ack_callback(), ack, sent);
    return sent ? id : -1;
}

bool socket::withdraw(int id) { return m_impl->withdraw(id); }

void socket::close()
{
    if (!m_impl->client.lock() || !m_impl->namespace_connected)
        return;
    packet p(packet::type_disconnect, m_impl->namespace_name);
    m_impl->send_packet(p);
    m_impl->arm_timer(closeWaitMs, &impl::close_wait_expired);
}

const std::string &socket::get_namespace() const { return m_impl->namespace_name; }
bool socket::isConnected() const { return m_impl->namespace_connected; }

void socket::on_open() { m_impl->send_connect(); }

void socket::on_connected()
{
    auto engine = m_impl->client.lock();
    if (!engine)
        return;
    m_impl->cancel_timer();
    if (m_impl->namespace_connected.exchange(true))
        return;
    engine->on_socket_opened(m_impl->namespace_name);
    // Sends queued while the listener ran stay behind the earlier ones.
    m_impl->flush_pending(engine);
}

void socket::on_disconnect()
{
    // What is queued, or comes back from the lost connection, leaves after the next connect.
    m_impl->namespace_connected = false;
    std::lock_guard<std::mutex> lock(m_impl->pending_mutex);
    m_impl->send_direct = false;
}

void socket::on_close() { m_impl->on_close(); }

void socket::on_message_packet(const packet &p)
{
    if (p.get_nsp() != m_impl->namespace_name)
        return;
    const message::ptr &msg = p.get_message();
    switch (p.raw_type()) {
    case packet::type_connect:
        qCWarning(lcSio) << "Received Message type (Connect)";
        on_connected();
        break;
    case packet::type_disconnect:
        qCWarning(lcSio) << "Received Message type (Disconnect)";
        on_close();
        break;
    case packet::type_event:
    case packet::type_binary_event: {
        if (!msg || msg->get_kind() != message::kind_array || msg->get_vector().empty())
            break;
        const message::ptr &first = msg->get_vector()[0];
        if (!first || first->get_kind() != message::kind_string)
            break;
        message::list arguments;
        for (size_t i = 1; i < msg->get_vector().size(); ++i)
            arguments.push(msg->get_vector()[i]);
        m_impl->on_socketio_event(p.get_pack_id(), first->get_string(), std::move(arguments));
        break;
    }
    case packet::type_ack:
    case packet::type_binary_ack: {
        message::list results;
        if (msg && msg->get_kind() == message::kind_array) {
            for (const message::ptr &element : msg->get_vector())
                results.push(element);
        } else {
            results.push(msg);
        }
        m_impl->on_socketio_ack(p.get_pack_id(), results);
        break;
    }
    case packet::type_error: {
        error_listener listener;
        {
            std::lock_guard<std::mutex> lock(m_impl->callbacks_mutex);
            listener = m_impl->error_callback;
        }
        if (listener)
            listener(msg);
        // A namespace the server refuses to connect ends here, not when its connect wait runs
        // out; the others go on. "/" has no wait and stays for the owner to decide.
        if (!m_impl->namespace_connected && m_impl->namespace_name != "/") {
            qCInfo(lcSio).noquote() << "namespace refused by the server:" << QString::fromStdString(m_impl->namespace_name);
            on_close();
        }
        break;
    }
    default:
        break;
    }
}

} // namespace sio
