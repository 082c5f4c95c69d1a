/*
 * Hands seq to the JSON helper apart from the other fields, as a qint64.
 */
#include "RedPacketsChat.h"

#include "UrlUtility.h"

namespace redpackets {

QString chatJson(QJsonObject fields, qint64 seq)
{
    return QString::fromUtf8(
        UrlUtility::jsonWithWholeNumbers(fields, {{QStringLiteral("seq"), seq}}, QJsonDocument::Indented));
}

} // namespace redpackets
