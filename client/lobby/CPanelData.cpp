#include "CPanelData.h"

#include <QDebug>
#include <QJsonDocument>

#include <climits>
#include <cmath>

CPanelData::CPanelData(const char* panel, const QString& method, const QString& data)
    : m_panel(panel), m_method(method)
{
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
    m_object = document.isObject();
    if (m_object)
        m_value = document.object();
}

bool CPanelData::wrong(const QString& key, const char* wanted)
{
    m_wrongType = true;
    qWarning().noquote() << m_panel << "page message" << m_method << "dropped: member" << key << "is not"
                         << wanted;
    return false;
}

bool CPanelData::drop(const QString& why) const
{
    qWarning().noquote() << m_panel << "page message" << m_method << "dropped:" << why;
    return false;
}

QString CPanelData::string(const QString& key, const QString& fallback)
{
    const QJsonValue value = m_value.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isString()) {
        wrong(key, "a string");
        return fallback;
    }
    return value.toString();
}

int CPanelData::integer(const QString& key, int fallback)
{
    const QJsonValue value = m_value.value(key);
    if (value.isUndefined())
        return fallback;
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number || number < INT_MIN || number > INT_MAX) {
        wrong(key, "an integer");
        return fallback;
    }
    return static_cast<int>(number);
}

bool CPanelData::boolean(const QString& key, bool fallback)
{
    const QJsonValue value = m_value.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool()) {
        wrong(key, "a boolean");
        return fallback;
    }
    return value.toBool();
}

QJsonArray CPanelData::array(const QString& key)
{
    const QJsonValue value = m_value.value(key);
    if (!value.isUndefined() && !value.isArray())
        wrong(key, "an array");
    return value.toArray();
}

QJsonObject CPanelData::subObject(const QString& key)
{
    const QJsonValue value = m_value.value(key);
    if (!value.isUndefined() && !value.isObject())
        wrong(key, "an object");
    return value.toObject();
}

int CPanelData::digits(const QString& key, int fallback)
{
    const QJsonValue value = m_value.value(key);
    if (value.isUndefined())
        return fallback;
    bool ok = false;
    const int number = value.isString() ? value.toString().toInt(&ok) : 0;
    if (!ok) {
        wrong(key, "a string of digits");
        return fallback;
    }
    return number;
}
