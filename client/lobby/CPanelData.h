#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

/*!
 * The JSON data of one page message, read with type checks. A member that is there with the
 * wrong type makes the message invalid (with one warning line naming panel, method and key);
 * a missing member gives the default. Data that is not a JSON object is invalid too.
 */
class CPanelData
{
public:
    CPanelData(const char* panel, const QString& method, const QString& data);

    /// The data is a JSON object and every member read so far had the right type.
    bool valid() const { return m_object && !m_wrongType; }
    bool isObject() const { return m_object; }
    bool has(const QString& key) const { return m_value.contains(key); }
    const QJsonObject& object() const { return m_value; }

    QString string(const QString& key, const QString& fallback = QString());
    int integer(const QString& key, int fallback = 0);
    bool boolean(const QString& key, bool fallback = false);
    QJsonArray array(const QString& key);
    QJsonObject subObject(const QString& key);
    /// A string of decimal digits read as a number ("12" is 12; 12 is of the wrong type).
    int digits(const QString& key, int fallback = 0);

    /// Logs why the message is dropped; false for convenience.
    bool drop(const QString& why) const;

private:
    bool wrong(const QString& key, const char* wanted);

    const char* m_panel;
    QString m_method;
    QJsonObject m_value;
    bool m_object = false;
    bool m_wrongType = false;
};
