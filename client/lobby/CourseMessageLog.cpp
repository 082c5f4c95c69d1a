/*
 * Parses a message as JSON, strips fields from the parsed object and prints the rest as compact
 * text.
 */
#include "CourseMessageLog.h"

#include <QJsonDocument>
#include <QJsonObject>

QString paletteMessageLogText(const QString& eventType, const QString& message)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8(), &error);
    // Valid JSON that is an array also ends here: [1,2] is logged as "(5 characters)".
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QStringLiteral("(%1 characters)").arg(message.size());
    QJsonObject object = doc.object();
    if (eventType == QLatin1String("COURSE_EVENT")) {
        QJsonObject shown;
        for (const char* key : {"id", "type", "page"}) {
            const QString k = QLatin1String(key);
            // A key the message lacks is left out instead of being logged as null.
            if (object.contains(k))
                shown.insert(k, object.value(k));
        }
        object = shown;
    }
    object.remove(QLatin1String("data"));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
