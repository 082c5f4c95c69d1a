#pragma once

#include "CuteIPCMessage.h"

#include <QByteArray>

class QDataStream;

// Stateless serialiser between messages and frame payloads (Qt data-stream encodings).
class CuteIPCMarshaller
{
public:
    // The message's payload; empty when an argument can't be written.
    static QByteArray marshallMessage(const CuteIPCMessage &message);
    // The whole frame (length, then payload) into *frame, reusing its memory; false, with *frame
    // empty, when an argument can't be written or the payload is too large for a frame.
    static bool marshallFrame(const CuteIPCMessage &message, QByteArray *frame);
    // The arguments of the result are heap-owned: free them with freeArguments().
    static CuteIPCMessage demarshallMessage(QByteArray &payload);
    static CuteIPCMessage::MessageType demarshallMessageType(QByteArray &payload);
    // Stores the first argument's value into ret when its type matches; the result has no arguments.
    static CuteIPCMessage demarshallResponse(QByteArray &payload, QGenericReturnArgument ret);

    static bool marshallArgumentToStream(QGenericArgument value, QDataStream &stream);
    static QGenericArgument demarshallArgumentFromStream(bool &ok, QDataStream &stream);

    static void marshallQImageToStream(QGenericArgument value, QDataStream &stream);
    static bool loadQImage(QDataStream &stream, void *image);

    // Whether a value of the type may be made here for a peer: as an argument read from its bytes
    // or as the return value it asks for. Types that need a GUI (pixmaps, bitmaps, cursors...) or
    // nest unchecked data are not; making one of them could end a process without a GUI.
    static bool canCreateForPeer(int typeId);

    static void freeArguments(const CuteIPCMessage::Arguments &arguments);
    static void freeArgument(QGenericArgument argument);

private:
    static bool marshallMessageToStream(const CuteIPCMessage &message, QDataStream &stream);
    static bool loadValue(int typeId, QDataStream &stream, void *value);
    static bool loadQImageContainer(int typeId, QDataStream &stream, void *container);
    static bool marshallQImageContainer(int typeId, QGenericArgument value, QDataStream &stream);
    static bool isQImageContainer(int typeId);
};
