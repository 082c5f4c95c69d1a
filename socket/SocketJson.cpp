/*
 * Turns a message tree into JSON text by walking it recursively and feeding one rapidjson writer.
 * compactJson() lets only objects and arrays in at the top, while write() handles every kind below
 * them.
 */
#include "SocketJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>

namespace sioread {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Trees from the wire are nested no deeper than the codec's limit, so recursion is bounded.
void write(Writer& writer, const sio::message::ptr& message)
{
    // An empty pointer inside a container still needs a value, or the array or object would lose
    // its place for it.
    if (!message) {
        writer.Null();
        return;
    }
    switch (message->get_kind()) {
    case sio::message::kind_integer: writer.Int64(message->get_int(0)); break;
    case sio::message::kind_double: {
        const double d = message->get_double(0);
        // JSON has no NaN or infinity.
        if (d != d || d - d != 0)
            writer.Null();
        else {
            // The shortest text that reads back as the same double.
            char text[32];
            // to_chars ignores the locale and adds no terminator, so the length comes from the
            // returned end. A double of 3.0 becomes 3, without a fraction.
            const auto end = std::to_chars(text, text + sizeof text, d).ptr;
            writer.RawValue(text, static_cast<size_t>(end - text), rapidjson::kNumberType);
        }
        break;
    }
    case sio::message::kind_string: {
        const std::string& s = message->get_string();
        // The explicit size keeps text after an embedded zero byte, which the writer escapes.
        writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        break;
    }
    case sio::message::kind_binary: {
        const auto& bytes = message->get_binary();
        if (bytes)
            writer.String(bytes->data(), static_cast<rapidjson::SizeType>(bytes->size()));
        else
            writer.String("");
        break;
    }
    case sio::message::kind_array:
        writer.StartArray();
        for (const sio::message::ptr& element : message->get_vector())
            write(writer, element);
        writer.EndArray();
        break;
    case sio::message::kind_object:
        writer.StartObject();
        for (const auto& member : message->get_map()) {
            // The writer expects key and value in turn, so each key must be followed by exactly
            // one write().
            writer.Key(member.first.data(), static_cast<rapidjson::SizeType>(member.first.size()));
            write(writer, member.second);
        }
        writer.EndObject();
        break;
    case sio::message::kind_boolean: writer.Bool(message->get_bool(false)); break;
    default: writer.Null(); break;
    }
}

} // namespace

QString compactJson(const sio::message::ptr& message)
{
    if (!message
        || (message->get_kind() != sio::message::kind_object && message->get_kind() != sio::message::kind_array))
        return QString();
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    write(writer, message);
    // Copies the text out before the local buffer is destroyed.
    return QString::fromUtf8(buffer.GetString(), static_cast<int>(buffer.GetSize()));
}

} // namespace sioread
