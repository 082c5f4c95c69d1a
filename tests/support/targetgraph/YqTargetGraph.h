#pragma once
// The build's target graph in a test: one row per target ("name<TAB>type<TAB>source folder<TAB>
// sources<TAB>links", lists split at ";"), and the walk over what a target is built from.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace YqTargetGraph {

struct Row {
    QString name;
    QString folder;     // the target's source folder
    QStringList sources; // as CMake lists them, relative to the folder or absolute
};

// Calls @p visit once for every target that @p roots are built from (the roots, what they link
// and the object libraries among their sources), with each of its sources resolved to a clean
// absolute path; generator expressions other than $<TARGET_OBJECTS:...> are left out. The first
// root must be a target of the graph; other names outside it (outside libraries) are passed over.
// Empty when it worked, else what failed.
inline QString walk(const QString& graphPath, const QStringList& roots,
                    const std::function<void(const Row& row, const QString& source)>& visit)
{
    QFile graph(graphPath);
    if (!graph.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + graphPath;
    QHash<QString, QStringList> rows;
    for (const QByteArray& line : graph.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() >= 5)
            rows.insert(fields.at(0), fields);
    }
    if (roots.isEmpty() || !rows.contains(roots.first()))
        return roots.value(0) + QStringLiteral(" is not in ") + graphPath;
    static const QRegularExpression objects(QStringLiteral("^\\$<TARGET_OBJECTS:(.+)>$"));
    QSet<QString> seen;
    QStringList pending = roots;
    while (!pending.isEmpty()) {
        const QString name = pending.takeLast();
        if (seen.contains(name) || !rows.contains(name))
            continue;
        seen.insert(name);
        const QStringList& fields = rows.value(name);
        pending += fields.at(4).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        Row row{name, fields.at(2), fields.at(3).split(QLatin1Char(';'), Qt::SkipEmptyParts)};
        const QDir folder(row.folder);
        for (const QString& source : qAsConst(row.sources)) {
            const QRegularExpressionMatch match = objects.match(source);
            if (match.hasMatch()) {
                pending << match.captured(1);
                continue;
            }
            if (source.startsWith(QLatin1String("$<")))
                continue;
            visit(row, QDir::cleanPath(folder.absoluteFilePath(source)));
        }
    }
    return QString();
}

} // namespace YqTargetGraph
