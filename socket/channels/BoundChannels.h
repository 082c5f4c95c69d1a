#pragma once
// Every feature channel that the room binds, with each of its server events and the result
// codes its handler reports: the one list that the exhaustive test of the binding tables walks.
// A new channel is brought under that test by adding its entry to boundChannels().
#include "ChannelFrame.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CSocketControlImpl;

namespace channelframe {

struct BoundEvent {
    std::string name;
    bool hasHandler = false;
    // True when the channel's entry names the codes of this event; an event that only relays
    // to a page declares an empty list.
    bool declared = false;
    std::vector<int> codes;
    // Runs the handler on the room's channel object the way the network thread does.
    std::function<void(CSocketControlImpl&, const std::string&, const sio::message::ptr&, bool, sio::message::list&)> call;
};

struct BoundChannel {
    std::string channel;
    std::vector<BoundEvent> events;     // in binding order, from the channel's eventBindings()
    std::vector<std::string> unbound;   // codes named for events the channel does not bind
};

using EventCodes = std::map<std::string, std::vector<int>>;

// The channels in the order the room binds them.
const std::vector<BoundChannel>& boundChannels();

// One channel's entry: its eventBindings() joined with the codes of each event.
template <typename Channel>
BoundChannel describeChannel(const char* channel, Channel* (CSocketControlImpl::*getter)() const, const EventCodes& codes)
{
    BoundChannel out;
    out.channel = channel;
    std::map<std::string, bool> bound;
    for (const Binding<Channel>& binding : Channel::eventBindings()) {
        BoundEvent event;
        event.name = binding.name ? binding.name : "";
        event.hasHandler = binding.handler != nullptr || binding.listHandler != nullptr;
        const auto found = codes.find(event.name);
        event.declared = found != codes.end();
        if (event.declared)
            event.codes = found->second;
        const auto handler = binding.handler;
        const auto listHandler = binding.listHandler;
        event.call = [getter, handler, listHandler](CSocketControlImpl& impl, const std::string& name,
                                                    const sio::message::ptr& data, bool needAck, sio::message::list& ack) {
            Channel* object = (impl.*getter)();
            if (!object)
                return;
            if (listHandler) {
                // The argument list of an event sent with @p data alone (none when it is null).
                const sio::message::list args = data ? sio::message::list(data) : sio::message::list();
                (object->*listHandler)(name, args, needAck, ack);
            } else if (handler) {
                (object->*handler)(name, data, needAck, ack);
            }
        };
        bound[event.name] = true;
        out.events.push_back(std::move(event));
    }
    for (const auto& entry : codes) {
        if (!bound.count(entry.first))
            out.unbound.push_back(entry.first);
    }
    return out;
}

} // namespace channelframe
