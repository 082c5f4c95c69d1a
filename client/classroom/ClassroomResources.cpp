/*
 * Registers the classroom's compiled-in resources and copies one resource tree into the data
 * folder. The first dataFile() call does both, then answers with plain path joining.
 */
#include "ClassroomResources.h"

#include "CYqYavCore.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Q_INIT_RESOURCE must be used outside any namespace, hence this global function.
static void registerClassroomResources()
{
    Q_INIT_RESOURCE(classroom_res);
}

namespace classroomresources {

namespace {

const QString kOwnCopy = QStringLiteral(":/classroom_data");

void installDataFiles()
{
    const QString target = CYqYavCore::instance()->getDataPath();
    QDirIterator files(kOwnCopy, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // ":/classroom_data/gif/a.gif" becomes the data path followed by "/gif/a.gif".
        const QString path = target + source.mid(kOwnCopy.size());
        const QFileInfo existing(path);
        QFile own(source);
        if (existing.exists() && existing.size() == own.size())
            continue;
        if (!QDir().mkpath(existing.absolutePath()) || !own.open(QIODevice::ReadOnly)) {
            qWarning() << "classroom: cannot install" << path;
            continue;
        }
        // The target is replaced at commit(), so a failed write leaves the earlier file as it was.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(own.readAll()) != own.size() || !out.commit())
            qWarning() << "classroom: cannot install" << path << out.errorString();
    }
}

} // namespace

void init()
{
    static const bool registered = (registerClassroomResources(), true);
    Q_UNUSED(registered)
}

QString dataFile(const QString& relative)
{
    init();
    static bool installed = false;
    if (!installed) {
        // Set before copying: a file that failed isn't tried again in this run.
        installed = true;
        installDataFiles();
    }
    return CYqYavCore::instance()->getDataPath() + relative;
}

} // namespace classroomresources
