/*
 * Keeps the name and description of one sub-command; the two together are its identity.
 */
#include "commandargument.h"

CommandArgument::CommandArgument(const QString& name, const QString& description)
    : m_name(name), m_description(description)
{
}

void CommandArgument::setName(const QString& name) { m_name = name; }
QString CommandArgument::name() const { return m_name; }
void CommandArgument::setDescription(const QString& description) { m_description = description; }
QString CommandArgument::description() const { return m_description; }
// Both have to be empty: a named argument without a description is not the root.
bool CommandArgument::isRoot() const { return m_name.isEmpty() && m_description.isEmpty(); }

bool CommandArgument::operator==(const CommandArgument& other) const
{
    return m_name == other.m_name && m_description == other.m_description;
}
