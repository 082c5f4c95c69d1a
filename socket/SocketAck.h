#pragma once
// Typed reads of the room's message trees. A missing key, a value of another kind or a message
// that is not an object gives the default: false, 0, 0.0 or an empty string. Integers are 64-bit
// on the wire; a 32-bit field keeps the low 32 bits. A JSON number with a fraction is not an
// integer and reads as the default.
#include "sio_message.h"

#include <QString>

#include <cstdint>
#include <string>

namespace sioread {

inline bool isObject(const sio::message::ptr& m)
{
    return m && m->get_kind() == sio::message::kind_object;
}

inline bool isArray(const sio::message::ptr& m)
{
    return m && m->get_kind() == sio::message::kind_array;
}

inline bool isString(const sio::message::ptr& m)
{
    return m && m->get_kind() == sio::message::kind_string;
}

// The value under @p key, or an empty pointer when @p object is no object or lacks the key.
inline sio::message::ptr value(const sio::message::ptr& object, const char* key)
{
    if (!isObject(object))
        return {};
    const auto& map = object->get_map();
    const auto it = map.find(key);
    return it == map.end() ? sio::message::ptr() : it->second;
}

// The value under @p key as sio::object_message::at gives it, but never an empty pointer: an empty
// element (a placeholder that named no attachment) reads as absent, a null message.
inline const sio::message::ptr& at(const sio::object_message* object, const char* key)
{
    static const sio::message::ptr absent = sio::null_message::create();
    const sio::message::ptr& found = object->at(key);
    return found ? found : absent;
}

// True when the key exists, whatever its value.
inline bool has(const sio::message::ptr& object, const char* key)
{
    return isObject(object) && object->get_map().count(key) != 0;
}

inline QString utf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

inline QString toString(const sio::message::ptr& m)
{
    return isString(m) ? utf8(m->get_string()) : QString();
}

inline QString string(const sio::message::ptr& object, const char* key)
{
    return toString(value(object, key));
}

inline int64_t int64(const sio::message::ptr& object, const char* key, int64_t fallback = 0)
{
    const sio::message::ptr m = value(object, key);
    return m ? m->get_int(fallback) : fallback;
}

inline int int32(const sio::message::ptr& object, const char* key, int fallback = 0)
{
    return static_cast<int>(static_cast<uint32_t>(int64(object, key, fallback)));
}

inline bool boolean(const sio::message::ptr& object, const char* key, bool fallback = false)
{
    const sio::message::ptr m = value(object, key);
    return m ? m->get_bool(fallback) : fallback;
}

inline double real(const sio::message::ptr& object, const char* key, double fallback = 0.0)
{
    const sio::message::ptr m = value(object, key);
    return m ? m->get_double(fallback) : fallback;
}

// The value under @p key when it is an object, else an empty pointer.
inline sio::message::ptr object(const sio::message::ptr& parent, const char* key)
{
    sio::message::ptr m = value(parent, key);
    return isObject(m) ? m : sio::message::ptr();
}

// The value under @p key when it is an array, else an empty pointer.
inline sio::message::ptr array(const sio::message::ptr& parent, const char* key)
{
    sio::message::ptr m = value(parent, key);
    return isArray(m) ? m : sio::message::ptr();
}

inline sio::message::ptr str(const QString& text)
{
    return sio::string_message::create(text.toUtf8().toStdString());
}

} // namespace sioread
