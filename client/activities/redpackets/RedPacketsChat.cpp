#include "RedPacketsChat.h"

#include <QJsonDocument>

namespace redpackets {

QString chatJson(QJsonObject fields, qint64 seq)
{
    // A JSON number goes through a double, which would round a number above 2^53: the digits
    // go in as a string and lose their quotes afterwards.
    const QString digits = QString::number(seq);
    fields.insert(QStringLiteral("seq"), digits);
    QString text = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Indented));
    text.replace(QStringLiteral("\"seq\": \"%1\"").arg(digits), QStringLiteral("\"seq\": %1").arg(digits));
    return text;
}

} // namespace redpackets
