#pragma once
// What the room's feature channels share: the "close" rule of close answers, and the binding of
// a channel's handler so that it runs the way the room's own handlers do (under its client's
// lock, and not at all once that client is given up).
#include "sio_socket.h"

#include <QString>

#include <functional>
#include <vector>
#include <string>

class CSocketControlImpl;

namespace channelframe {

// A refusal of a close request whose text names "close" exactly twice, in any case and also
// inside longer words ("closed"), means the activity was closed already: it counts as success.
bool countsAsClosed(const QString& text);

using EventHandler = std::function<void(const std::string& name, const sio::message::ptr& data, bool needAck,
                                        sio::message::list& ack)>;

// Binds @p handler to @p event on @p socket, replacing an earlier handler of that name.
void bindHandler(CSocketControlImpl* impl, sio::socket& socket, const char* event, EventHandler handler);

// The same for a handler that takes every argument of its event.
using ListEventHandler = std::function<void(const std::string& name, const sio::message::list& args, bool needAck,
                                            sio::message::list& ack)>;
void bindListHandler(CSocketControlImpl* impl, sio::socket& socket, const char* event, ListEventHandler handler);

// A channel's event table entry: the event name and the member that handles it.
template <typename Channel>
struct Binding {
    const char* name;
    void (Channel::*handler)(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    // Set, with a null handler, for an event whose handler takes all of its arguments.
    void (Channel::*listHandler)(const std::string& name, const sio::message::list& args, bool needAck,
                                 sio::message::list& ack) = nullptr;
};

// Binds every entry of Channel::eventBindings(), in table order, to @p channel.
template <typename Channel>
void bindAll(CSocketControlImpl* impl, sio::socket& socket, Channel* channel)
{
    for (const Binding<Channel>& binding : Channel::eventBindings()) {
        if (const auto listHandler = binding.listHandler) {
            channelframe::bindListHandler(impl, socket, binding.name,
                 [channel, listHandler](const std::string& name, const sio::message::list& args, bool needAck, sio::message::list& ack) {
                     (channel->*listHandler)(name, args, needAck, ack);
                 });
            continue;
        }
        const auto handler = binding.handler;
        channelframe::bindHandler(impl, socket, binding.name,
             [channel, handler](const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack) {
                 (channel->*handler)(name, data, needAck, ack);
             });
    }
}

} // namespace channelframe
