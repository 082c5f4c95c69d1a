/*
 * Declares an option that serves both as a declaration and, copied with a value, as a parse
 * result.
 */
#pragma once

#include "../yqscreenshot_global.h"

#include <QString>
#include <QStringList>
#include <functional>

// One option of the command line; it takes a value exactly when its value name is not empty.
class YQSCREENSHOT_EXPORT CommandOption
{
public:
    // A default value is stored without being checked.
    CommandOption(const QString& name, const QString& description, const QString& valueName = QString(),
                  const QString& defaultValue = QString());
    CommandOption(const QStringList& names, const QString& description, const QString& valueName = QString(),
                  const QString& defaultValue = QString());

    void setName(const QString& name);
    void setNames(const QStringList& names);
    QStringList names() const;
    QStringList dashedNames() const;

    void setValueName(const QString& name);
    QString valueName() const;
    void setValue(const QString& value);
    QString value() const;

    // Sets the single check, replacing an earlier one; the message is for values it refuses.
    void addChecker(const std::function<bool(const QString&)> checker, const QString& errorMessage);
    bool checkValue(const QString& value) const;

    void setDescription(const QString& description);
    QString description() const;
    QString errorMsg() const;

    // Compares names, their order included, description and value name, but not the value.
    bool operator==(const CommandOption& other) const;

private:
    QStringList m_names;
    QString m_description;
    QString m_valueName;
    QString m_value;
    // Holds a callable from construction on, which checkValue() relies on.
    std::function<bool(const QString&)> m_checker;
    QString m_errorMsg;
};
