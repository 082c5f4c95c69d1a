#pragma once
// Reads of a member "if present": the key is looked up first, and when it is absent the member
// keeps its default. A present value of another kind reads as the reader's default (false, 0,
// 0.0, an empty string), as SocketAck.h reads it.
#include "SocketAck.h"

#include <QString>

#include <cstdint>

namespace present {

inline void text(const sio::message::ptr& object, const char* key, QString& member)
{
    if (sioread::has(object, key))
        member = sioread::string(object, key);
}

inline void int32(const sio::message::ptr& object, const char* key, int& member)
{
    if (sioread::has(object, key))
        member = sioread::int32(object, key);
}

inline void int64(const sio::message::ptr& object, const char* key, qint64& member)
{
    if (sioread::has(object, key))
        member = sioread::int64(object, key);
}

inline void real(const sio::message::ptr& object, const char* key, double& member)
{
    if (sioread::has(object, key))
        member = sioread::real(object, key);
}

inline void flag(const sio::message::ptr& object, const char* key, bool& member, bool fallback = false)
{
    if (sioread::has(object, key))
        member = sioread::boolean(object, key, fallback);
}

// True when the key is present with a value that is not an integer.
inline bool notInteger(const sio::message::ptr& object, const char* key)
{
    const sio::message::ptr m = sioread::value(object, key);
    return m && m->get_kind() != sio::message::kind_integer;
}

} // namespace present
