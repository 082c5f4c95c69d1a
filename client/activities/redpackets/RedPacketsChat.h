#pragma once
// The chat text of a sent red packet: the fields in ascending key order, indented, with the
// packet's sequence number written as a whole 64-bit JSON number.
#include <QJsonObject>
#include <QString>

namespace redpackets {

QString chatJson(QJsonObject fields, qint64 seq);

} // namespace redpackets
