#pragma once

#include <QString>

/*!
 * Where the web views send a page's whiteboard data. The default goes to the room-socket
 * library (the forward emitter and the CSocketControl facade); tests put a recorder in.
 * Called on the GUI thread; the room-socket entry points take their own locks.
 */
class IWhiteboardSink
{
public:
    virtual void addToForwardEmitter(const QString& event, const QString& data, const QString& uuid) = 0;
    virtual void sendNoCallback(const QString& event, const QString& data, const QString& uuid) = 0;
    virtual void sendWithCallback(const QString& event, const QString& data, const QString& uuid) = 0;

protected:
    ~IWhiteboardSink() = default;
};

namespace WhiteboardRoute {
/// The sink in use; never null.
IWhiteboardSink* sink();
/// Puts @p sink in place (not owned); null restores the room-socket library.
void setSink(IWhiteboardSink* sink);
/*!
 * Routes one whiteboard message: without callback, while the server allows it
 * (whiteboardNoCb), to the forward emitter (whiteboardMsgOptimize) or straight to the socket;
 * in every other case with an acknowledgement.
 */
void route(const QString& event, const QString& data, const QString& uuid, int withoutCallback);
} // namespace WhiteboardRoute
