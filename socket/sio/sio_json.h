#pragma once
// Bridges between message trees and JSON: JSON text in, hand-written JSON text and Qt JSON values
// out.
#include "sio_message.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace sio {

/// The one JSON reader of the room socket: frames, page JSON and tests all read through it.
/// Reads @p size bytes of @p text (up to a zero byte) into a message tree that holds no empty
/// pointer. Numbers are read from their text: a whole number within 64 bits becomes an integer,
/// any other number the correctly rounded double (a number too small for a double reads as zero),
/// so values arrive exactly as written. Arrays and objects nested deeper than 256 levels read as
/// null. With @p attachments, objects {"_placeholder":true,"num":N} become attachment N.
/// Returns an empty pointer when the text is not JSON, a number is too large for a double, or a
/// placeholder names no attachment.
YQYAVSOCKET_EXPORT message::ptr read_json(const char *text, size_t size,
                                          const std::vector<std::shared_ptr<const std::string>> *attachments = nullptr);
inline message::ptr read_json(const std::string &text) { return read_json(text.data(), text.size()); }
/// One JSON number text (as the JSON grammar has it) as an integer or double message; an empty
/// pointer for anything else or a number too large for a double.
YQYAVSOCKET_EXPORT message::ptr read_json_number(const char *text, size_t length);

} // namespace sio

/// Appends the JSON text of any message to @p out; 64-bit integers stay exact, doubles are written
/// in the shortest form that reads back as the same value, U+2028 and U+2029 are escaped.
YQYAVSOCKET_EXPORT void get_json_str(QString &out, const sio::message::ptr &message);

/// Overwrites @p out with the Qt JSON form of @p message; an empty pointer leaves it unchanged.
YQYAVSOCKET_EXPORT void convert_json(QJsonValue &out, const sio::message::ptr &message);
/// @p message must be an array message or empty.
YQYAVSOCKET_EXPORT QJsonArray convert_array(const sio::message::ptr &message);
/// @p message must be an object message; members with an empty key are dropped.
YQYAVSOCKET_EXPORT QJsonObject convert_object(const sio::message::ptr &message);
/// Replaces @p out with compact JSON of an object or array message, numbers to the last digit and
/// U+2028/U+2029 escaped (the text is written into page scripts); anything else leaves it as is.
YQYAVSOCKET_EXPORT void convert_json_str(QString &out, const sio::message::ptr &message);
/// Replaces @p out with compact JSON of an object or array value; anything else leaves it as is.
YQYAVSOCKET_EXPORT void convert_json_to_str(QString &out, QJsonValue &value);
