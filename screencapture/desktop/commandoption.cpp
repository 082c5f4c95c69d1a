/*
 * Keeps an option's names, texts and value, and the check for that value. Setting a value does not
 * run the check; the caller runs checkValue() first and shows errorMsg() when it fails.
 */
#include "commandoption.h"

namespace {
bool acceptAll(const QString&) { return true; }
}

CommandOption::CommandOption(const QString& name, const QString& description, const QString& valueName,
                             const QString& defaultValue)
    : CommandOption(QStringList{name}, description, valueName, defaultValue)
{
}

CommandOption::CommandOption(const QStringList& names, const QString& description, const QString& valueName,
                             const QString& defaultValue)
    : m_names(names), m_description(description), m_valueName(valueName), m_value(defaultValue),
      m_checker(acceptAll)
{
}

void CommandOption::setName(const QString& name) { m_names = QStringList{name}; }
void CommandOption::setNames(const QStringList& names) { m_names = names; }
QStringList CommandOption::names() const { return m_names; }

// One-letter names get one dash, longer ones two: "h" and "help" become "-h" and "--help".
QStringList CommandOption::dashedNames() const
{
    QStringList dashed;
    for (const QString& name : m_names)
        dashed << (name.length() == 1 ? QStringLiteral("-%1") : QStringLiteral("--%1")).arg(name);
    return dashed;
}

void CommandOption::setValueName(const QString& name) { m_valueName = name; }
QString CommandOption::valueName() const { return m_valueName; }

void CommandOption::setValue(const QString& value)
{
    // A value needs a value name, or the option would count as a plain flag. Filling one in here
    // changes what operator== compares.
    if (m_valueName.isEmpty())
        m_valueName = QStringLiteral("value");
    m_value = value;
}

QString CommandOption::value() const { return m_value; }

void CommandOption::addChecker(const std::function<bool(const QString&)> checker, const QString& errorMessage)
{
    // Replaces the former checker. An empty function becomes acceptAll, because checkValue() calls
    // m_checker without testing it.
    m_checker = checker ? checker : std::function<bool(const QString&)>(acceptAll);
    m_errorMsg = errorMessage;
}

bool CommandOption::checkValue(const QString& value) const { return m_checker(value); }
void CommandOption::setDescription(const QString& description) { m_description = description; }
QString CommandOption::description() const { return m_description; }
QString CommandOption::errorMsg() const { return m_errorMsg; }

// Value, checker and error message are left out, so a declared option equals its copy with a
// parsed value.
bool CommandOption::operator==(const CommandOption& other) const
{
    return m_description == other.m_description && m_names == other.m_names && m_valueName == other.m_valueName;
}
