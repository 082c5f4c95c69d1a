#pragma once
// One namespace of a socket.io connection: event listeners, emits with acknowledgements, the
// answers to the server's acknowledgement requests and the namespace's connect state.
#include "sio_message.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

// Qt defines emit as an empty macro; keep it away from the member of that name here. Callers in
// Qt code build with QT_NO_EMIT (and write Q_EMIT) to call it.
#pragma push_macro("emit")
#undef emit

namespace sio {

class client_impl;
class packet;

using socket_ptr = std::shared_ptr<class socket>;

class YQYAVSOCKET_EXPORT event
{
public:
    event(std::string nsp, std::string name, message::list messages, bool need_ack)
        : _nsp(std::move(nsp)), _name(std::move(name)), _messages(std::move(messages)), _need_ack(need_ack)
    {
    }

    const std::string &get_nsp() const { return _nsp; }
    const std::string &get_name() const { return _name; }
    // The first argument, or an empty pointer when there is none.
    const message::ptr &get_message() const;
    const message::list &get_messages() const { return _messages; }
    bool need_ack() const { return _need_ack; }
    // Replaces what is sent back; only when the server asked for an acknowledgement.
    void put_ack_message(const message::list &ack_message);
    const message::list &get_ack_message() const { return _ack_message; }
    message::list &get_ack_message_impl() { return _ack_message; }

private:
    std::string _nsp;
    std::string _name;
    message::list _messages;
    bool _need_ack;
    message::list _ack_message;
};

class YQYAVSOCKET_EXPORT socket : public std::enable_shared_from_this<socket>
{
public:
    using ptr = std::shared_ptr<socket>;
    using event_listener = std::function<void(event &)>;
    using adapt_func = std::function<void(const std::string &name, const message::ptr &message, bool need_ack, message::list &ack_message)>;
    using adapts_func = std::function<void(const std::string &name, const message::list &messages, bool need_ack, message::list &ack_message)>;
    using error_listener = std::function<void(const message::ptr &message)>;
    using ack_callback = std::function<void(const message::list &)>;
    using id_ack_callback = std::function<void(const message::list &, int id)>;

    ~socket();
    socket(const socket &) = delete;
    socket &operator=(const socket &) = delete;

    void on(const std::string &event_name, const event_listener &listener);
    void on(const std::string &event_name, const adapt_func &listener);
    void on(const std::string &event_name, const adapts_func &listener);
    // Any other callable: a message list is also convertible from one message pointer, so the
    // form is picked by what the callable accepts, the list form before the single message.
    template <typename F,
              typename = std::enable_if_t<!std::is_same<std::decay_t<F>, event_listener>::value
                                          && !std::is_same<std::decay_t<F>, adapt_func>::value
                                          && !std::is_same<std::decay_t<F>, adapts_func>::value>>
    void on(const std::string &event_name, F &&listener)
    {
        if constexpr (std::is_invocable<F &, event &>::value)
            on(event_name, event_listener(std::forward<F>(listener)));
        else if constexpr (std::is_invocable<F &, const std::string &, const message::list &, bool, message::list &>::value)
            on(event_name, adapts_func(std::forward<F>(listener)));
        else
            on(event_name, adapt_func(std::forward<F>(listener)));
    }
    void off(const std::string &event_name);
    void off_all();
    void on_error(const error_listener &listener);
    void off_error();

    // Emits are never lost silently. While the namespace lives, an emit is sent exactly once, in
    // the order of the emits: at once when the namespace is connected; otherwise (connecting,
    // connection lost, waiting to reconnect) it is queued, and a frame that a connection going
    // down did not take is queued again, and all leave in order once the namespace connects
    // again. An emit on a namespace that has ended (closed by the owner or the server, refused,
    // its client closed or given up, its client destroyed) is refused: emit() returns false,
    // emitWithId() -1, and its callback is released uncalled. Frames still queued when the
    // namespace ends are dropped with a warning in the log, as are their callbacks.
    // Returns false when refused.
    bool emit(const std::string &name, const message::list &msglist = message::list(), const ack_callback &ack = ack_callback());
    // Returns the event id, or -1 without callback or when refused.
    int emitWithId(const std::string &name, const message::list &msglist, const id_ack_callback &ack);
    // Withdraws the emit whose event id is @p id (the handle emitWithId returned) while its frame
    // has not been written: the frame is dropped from the queue and its callback released
    // uncalled. True when it was withdrawn so. False when there is no such emit or its frame had
    // already gone to the connection; a frame written stays as it is, and one that the lost
    // connection hands back unsent is dropped then, with its callback.
    bool withdraw(int id);

    // Leaves the namespace: the server is told, and it ends once the server confirms or after
    // three seconds. Only this namespace ends; the client and its other namespaces go on (when
    // it was the last namespace, the client closes as by close()).
    void close();
    const std::string &get_namespace() const;
    bool isConnected() const;

    class impl;

private:
    friend class client_impl;
    socket(const std::weak_ptr<client_impl> &client, const std::string &nsp);

    // Called by the engine.
    void on_open();
    void on_connected();
    void on_disconnect();
    void on_close();
    void on_message_packet(const packet &p);
    // Cancels and frees the socket's timer; the engine calls it when its event loop ends.
    void drop_timer();

    std::unique_ptr<impl> m_impl;
};

// Adapts the two short listener forms to the event listener.
struct YQYAVSOCKET_EXPORT event_adapter
{
    static socket::event_listener do_adapt(const socket::adapt_func &func);
    static socket::event_listener do_adapt(const socket::adapts_func &func);
};

} // namespace sio

#pragma pop_macro("emit")
