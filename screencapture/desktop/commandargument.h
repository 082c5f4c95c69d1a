#pragma once

#include "../yqscreenshot_global.h"

#include <QString>

// One sub-command of the command line; the empty argument is the root.
class YQSCREENSHOT_EXPORT CommandArgument
{
public:
    CommandArgument() = default;
    CommandArgument(const QString& name, const QString& description);

    void setName(const QString& name);
    QString name() const;
    void setDescription(const QString& description);
    QString description() const;
    bool isRoot() const;

    bool operator==(const CommandArgument& other) const;

private:
    QString m_name;
    QString m_description;
};
