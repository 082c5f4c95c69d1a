/*
 * Copies a movie from the program's resources into the data folder when needed and returns its
 * path there, even if the copy failed.
 */
#include "PkMovies.h"

#include "ActivitiesResources.h"
#include "CYqYavCore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pkmovies {

QString dataFile(const QString& relative)
{
    initActivitiesResources();
    const QString path = CYqYavCore::instance()->getDataPath() + relative;
    QFile own(QStringLiteral(":/pk_data") + relative);
    const QFileInfo existing(path);
    // Only sizes are compared, so a replacement of equal length is not installed.
    if (!own.exists() || (existing.exists() && existing.size() == own.size()))
        return path;
    if (!QDir().mkpath(existing.absolutePath()) || !own.open(QIODevice::ReadOnly)) {
        qWarning() << "pk: cannot install" << path;
        return path;
    }
    // QSaveFile replaces the target only on commit(), so a failed write leaves any earlier file
    // untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(own.readAll()) != own.size() || !out.commit())
        qWarning() << "pk: cannot install" << path << out.errorString();
    return path;
}

} // namespace pkmovies
