#pragma once
// Bridges between message trees and JSON: RapidJSON values in, hand-written JSON text and Qt JSON
// values out.
#include "sio_message.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

/// Converts a parsed JSON value; placeholder objects resolve against @p attachments.
/// Returns an empty pointer where a value has no message form.
YQYAVSOCKET_EXPORT sio::message::ptr parse_json(const rapidjson::Value &value,
                                                const std::vector<std::shared_ptr<const std::string>> &attachments);

/// Appends the JSON text of any message to @p out; 64-bit integers stay exact, doubles get six
/// significant digits.
YQYAVSOCKET_EXPORT void get_json_str(QString &out, const sio::message::ptr &message);

/// Overwrites @p out with the Qt JSON form of @p message; an empty pointer leaves it unchanged.
YQYAVSOCKET_EXPORT void convert_json(QJsonValue &out, const sio::message::ptr &message);
/// @p message must be an array message or empty.
YQYAVSOCKET_EXPORT QJsonArray convert_array(const sio::message::ptr &message);
/// @p message must be an object message; members with an empty key are dropped.
YQYAVSOCKET_EXPORT QJsonObject convert_object(const sio::message::ptr &message);
/// Replaces @p out with compact JSON of an object or array message; anything else leaves it as is.
YQYAVSOCKET_EXPORT void convert_json_str(QString &out, const sio::message::ptr &message);
/// Replaces @p out with compact JSON of an object or array value; anything else leaves it as is.
YQYAVSOCKET_EXPORT void convert_json_to_str(QString &out, QJsonValue &value);
