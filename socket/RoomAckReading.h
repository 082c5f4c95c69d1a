#pragma once
// Readers of the second half of the room requests that the common ones (SocketAck.h) lack.
#include "SocketAck.h"

#include <QString>
#include <QStringList>

namespace roomack {

// The first acknowledgement argument when it is an object, else null.
inline sio::message::ptr firstObject(const sio::message::list& ack)
{
    return ack.empty() || !sioread::isObject(ack[0]) ? sio::message::ptr() : ack[0];
}

inline bool isInteger(const sio::message::ptr& m)
{
    return m && m->get_kind() == sio::message::kind_integer;
}

// The string elements of an array; another kind gives an empty list.
inline QStringList stringList(const sio::message::ptr& value)
{
    QStringList out;
    if (sioread::isArray(value))
        for (const sio::message::ptr& element : value->get_vector())
            if (sioread::isString(element))
                out << sioread::toString(element);
    return out;
}

// The envelope's error text: "desc" when non-empty, else "msg".
inline QString errorText(const sio::message::ptr& envelope)
{
    const QString desc = sioread::string(envelope, "desc");
    return desc.isEmpty() ? sioread::string(envelope, "msg") : desc;
}

inline void set(const sio::message::ptr& object, const char* key, const sio::message::ptr& value)
{
    object->get_map()[key] = value;
}

} // namespace roomack
