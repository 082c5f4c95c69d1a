/*
 * Passes whiteboard messages from route to the sink in use, which is the room-socket one unless
 * setSink has put another in place. Server settings and the caller's flag together pick one of the
 * sink's three ways of sending.
 */
#include "WhiteboardRoute.h"

#include "CSocketControl.h"
#include "CSocketForwardEmitter.h"
#include "CYqYavCore.h"

namespace {

class RoomSocketSink final : public IWhiteboardSink
{
public:
    void addToForwardEmitter(const QString& event, const QString& data, const QString& uuid) override
    {
        CSocketForwardEmitter::instance()->add(event, data, uuid);
    }
    void sendNoCallback(const QString& event, const QString& data, const QString& uuid) override
    {
        CSocketControl::instance()->whiteboardDataNoCallback(event, data, uuid);
    }
    void sendWithCallback(const QString& event, const QString& data, const QString& uuid) override
    {
        CSocketControl::instance()->whiteboardDataWhithCallback(event, data, uuid);
    }
};

RoomSocketSink g_roomSocketSink;
// Null stands for the default sink, which sink() then substitutes.
IWhiteboardSink* g_sink = nullptr; // GUI thread only

} // namespace

namespace WhiteboardRoute {

IWhiteboardSink* sink()
{
    return g_sink ? g_sink : &g_roomSocketSink;
}

// The pointer is only stored, so the object must stay alive until another sink or null replaces
// it.
void setSink(IWhiteboardSink* newSink)
{
    g_sink = newSink;
}

void route(const QString& event, const QString& data, const QString& uuid, int withoutCallback)
{
    const ServerAppConfig& server = CYqYavCore::instance()->appConfig.serverAppConfig;
    // Both sides must agree to drop the acknowledgement: a flag of 1 with whiteboardNoCb off still
    // ends in sendWithCallback.
    if (withoutCallback != 0 && server.whiteboardNoCb) {
        if (server.whiteboardMsgOptimize)
            sink()->addToForwardEmitter(event, data, uuid);
        else
            sink()->sendNoCallback(event, data, uuid);
        return;
    }
    sink()->sendWithCallback(event, data, uuid);
}

} // namespace WhiteboardRoute
