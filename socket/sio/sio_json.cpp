/*
 * Turns message trees into JSON text or Qt JSON values. Text is written by one recursive walk over
 * the tree, which get_json_str and convert_json_str share, so integers never pass through a
 * double. Qt values come from convert_json, which calls convert_array and convert_object for
 * containers and is called back by them for each element. An empty pointer at the top leaves the
 * caller's output alone, while one inside a tree becomes null.
 */
#include "sio_json.h"

#include "internal/sio_packet.h"

#include <QJsonDocument>

#include <charconv>
#include <cmath>

namespace {

void appendQuoted(QString &out, const QString &text)
{
    out.reserve(out.size() + text.size() + 2);
    out.append(QLatin1Char('"'));
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '"': out.append(QLatin1String("\\\"")); break;
        case '\\': out.append(QLatin1String("\\\\")); break;
        case '\b': out.append(QLatin1String("\\b")); break;
        case '\f': out.append(QLatin1String("\\f")); break;
        case '\n': out.append(QLatin1String("\\n")); break;
        case '\r': out.append(QLatin1String("\\r")); break;
        case '\t': out.append(QLatin1String("\\t")); break;
        default:
            // Line and paragraph separators are valid JSON but end a line in older script
            // parsers: the text is written into page scripts, so they are escaped too.
            if (u < 0x20 || u == 0x2028 || u == 0x2029)
                out.append(QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')));
            else
                out.append(c);
        }
    }
    out.append(QLatin1Char('"'));
}

// The explicit length keeps zero bytes inside the text; bytes that are not valid UTF-8 turn into
// replacement characters.
QString utf8(const std::string &bytes) { return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())); }

// QJsonDocument holds only an object or an array, so a scalar has no branch here and leaves the
// text as it was.
void writeDocument(QString &out, const QJsonValue &value)
{
    if (value.isObject())
        out = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    else if (value.isArray())
        out = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
}

// The shortest text that reads back as the same double; NaN and infinities have no JSON form.
void appendDouble(QString &out, double d)
{
    if (!std::isfinite(d)) {
        out.append(QLatin1String("null"));
        return;
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 always suffice. to_chars writes no terminating zero, hence the length taken from
    // result.ptr. A whole value gets no fraction: 1.0 is written as 1, which read_json takes for
    // an integer.
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, d);
    out.append(QLatin1String(buffer, static_cast<int>(result.ptr - buffer)));
}

// Whether object members with an empty name are written. Skip gives the same members as
// convert_object, which drops them as well; the choice is passed down to every nested level.
enum class EmptyKeys { Keep, Skip };

// JSON text straight from the message tree: 64-bit integers and doubles to the last digit
// (Qt's JSON classes carry every number as a double).
void writeExact(QString &out, const sio::message::ptr &message, EmptyKeys emptyKeys)
{
    // Reached for empty elements and members inside a tree; writing null keeps array positions and
    // the name:value pairs intact.
    if (!message) {
        out.append(QLatin1String("null"));
        return;
    }
    switch (message->get_kind()) {
    case sio::message::kind_integer: out.append(QString::number(message->get_int(0))); break;
    case sio::message::kind_double: appendDouble(out, message->get_double(0)); break;
    case sio::message::kind_string: appendQuoted(out, utf8(message->get_string())); break;
    case sio::message::kind_binary: appendQuoted(out, utf8(*message->get_binary())); break;
    case sio::message::kind_array: {
        out.append(QLatin1Char('['));
        bool first = true;
        for (const sio::message::ptr &element : message->get_vector()) {
            if (!first)
                out.append(QLatin1Char(','));
            first = false;
            writeExact(out, element, emptyKeys);
        }
        out.append(QLatin1Char(']'));
        break;
    }
    case sio::message::kind_object: {
        out.append(QLatin1Char('{'));
        bool first = true;
        for (const auto &member : message->get_map()) {
            // Tested before the comma: a skipped first member must not clear the flag, so
            // {"":1,"a":2} becomes {"a":2} with no leading comma.
            if (emptyKeys == EmptyKeys::Skip && member.first.empty())
                continue;
            if (!first)
                out.append(QLatin1Char(','));
            first = false;
            appendQuoted(out, utf8(member.first));
            out.append(QLatin1Char(':'));
            writeExact(out, member.second, emptyKeys);
        }
        out.append(QLatin1Char('}'));
        break;
    }
    case sio::message::kind_boolean: out.append(message->get_bool(false) ? QLatin1String("true") : QLatin1String("false")); break;
    case sio::message::kind_null: out.append(QLatin1String("null")); break;
    default: out.append(QLatin1String("null")); break;
    }
}

} // namespace

void get_json_str(QString &out, const sio::message::ptr &message)
{
    if (!message)
        return;
    writeExact(out, message, EmptyKeys::Keep);
}

void convert_json(QJsonValue &out, const sio::message::ptr &message)
{
    if (!message)
        return;
    switch (message->get_kind()) {
    // A Qt number built this way is a double, exact for integers only up to 2^53: 9007199254740993
    // becomes 9007199254740992. Use the text writers where every digit matters.
    case sio::message::kind_integer: out = QJsonValue(static_cast<double>(message->get_int(0))); break;
    case sio::message::kind_double: out = QJsonValue(message->get_double(0)); break;
    case sio::message::kind_string: out = QJsonValue(utf8(message->get_string())); break;
    case sio::message::kind_binary: out = QJsonValue(utf8(*message->get_binary())); break;
    case sio::message::kind_array: out = convert_array(message); break;
    case sio::message::kind_object: out = convert_object(message); break;
    case sio::message::kind_boolean: out = QJsonValue(message->get_bool(false)); break;
    case sio::message::kind_null: out = QJsonValue(QJsonValue::Null); break;
    default: break;
    }
}

QJsonArray convert_array(const sio::message::ptr &message)
{
    QJsonArray array;
    if (!message)
        return array;
    for (const sio::message::ptr &element : message->get_vector()) {
        // Preset to null because convert_json leaves its output unchanged for an empty element;
        // the element still takes its index, so later ones do not shift.
        QJsonValue value(QJsonValue::Null);
        convert_json(value, element);
        array.append(value);
    }
    return array;
}

QJsonObject convert_object(const sio::message::ptr &message)
{
    QJsonObject object;
    if (!message)
        return object;
    for (const auto &member : message->get_map()) {
        const QString key = utf8(member.first);
        if (key.isEmpty())
            continue;
        QJsonValue value(QJsonValue::Null);
        convert_json(value, member.second);
        object.insert(key, value);
    }
    return object;
}

void convert_json_str(QString &out, const sio::message::ptr &message)
{
    // Only objects and arrays make a document; other values leave the text as it was.
    if (!message || (message->get_kind() != sio::message::kind_object && message->get_kind() != sio::message::kind_array))
        return;
    // writeExact only appends, so the old text must go first, and only after the kind check above
    // has passed.
    out.clear();
    writeExact(out, message, EmptyKeys::Skip);
}

// Takes a value already in Qt form, so the text comes from Qt's writer and not from appendQuoted
// or appendDouble.
void convert_json_to_str(QString &out, QJsonValue &value) { writeDocument(out, value); }
