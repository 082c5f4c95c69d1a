/*
 * Applies the close rule to answer texts and registers channel handlers on a socket, each wrapped
 * by the room's guard first.
 */
#include "ChannelFrame.h"

#include "CSocketControlImpl.h"

namespace channelframe {

bool countsAsClosed(const QString& text)
{
    // "Close failed: already closed" gives 2 and counts; "cannot close" gives 1.
    return text.count(QLatin1String("close"), Qt::CaseInsensitive) == 2;
}

void bindHandler(CSocketControlImpl* impl, sio::socket& socket, const char* event, EventHandler handler)
{
    socket.on(event, impl->guardedChannelHandler(std::move(handler)));
}

void bindListHandler(CSocketControlImpl* impl, sio::socket& socket, const char* event, ListEventHandler handler)
{
    socket.on(event, impl->guardedChannelListHandler(std::move(handler)));
}

} // namespace channelframe
