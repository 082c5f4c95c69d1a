#pragma once

#include <QIcon>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class QDir;

// One application read from a desktop entry.
struct DesktopAppData
{
    QString name;
    QString description;
    QString exec;
    QStringList categories;
    QIcon icon;
    bool inTerminal = false;

    bool operator==(const DesktopAppData& other) const { return name == other.name; }
};

// Reads the "[Desktop Entry]" group of application entries with a small line-based subset of the format.
class DesktopFileParser
{
public:
    // Larger entries are refused unread.
    static constexpr qint64 maxFileSize = 256 * 1024;

    DesktopFileParser();

    DesktopAppData parseDesktopFile(const QString& fileName, bool& ok) const;
    int processDirectory(const QDir& dir);

    QVector<DesktopAppData> getAppsByCategory(const QString& category) const;
    QMap<QString, QVector<DesktopAppData>> getAppsByCategory(const QStringList& categories) const;

private:
    QString m_localeName;
    QString m_localeDescription;
    QString m_localeNameShort;
    QString m_localeDescriptionShort;
    QIcon m_defaultIcon;
    QVector<DesktopAppData> m_appList;
};

// Turns an Exec value into a program and its arguments: quoting as the Desktop Entry rules give it,
// field codes expanded (%f %F %u %U by the file, %i by "--icon <icon>", %c by the name, %% by "%"),
// deprecated and unknown ones dropped. An unbalanced quote or a code inside a quoted word gives an
// empty list.
QStringList expandDesktopExec(const QString& exec, const QString& file, const QString& iconName,
                              const QString& name);
