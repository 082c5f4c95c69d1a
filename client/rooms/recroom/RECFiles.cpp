/*
 * Builds the dated paths of recordings and sets mp4 files aside by renaming them into a subfolder,
 * so nothing is deleted.
 */
#include "RECFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRecFiles, "yq.rooms.recroom")

QString recRecordFolder(const QString& recordDir, const QDate& day, qint64 lessonId)
{
    return recordDir + QLatin1Char('/') + day.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral("/studyroom_record/") + QString::number(lessonId);
}

QString recRecordFile(const QString& folder, const QDateTime& start)
{
    // Without an am/pm marker, "hh" counts from 00 to 23, so names within a folder sort by time.
    return QDir::toNativeSeparators(folder + QLatin1Char('/')
                                    + start.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
                                    + QStringLiteral(".mp4"));
}

int removeRECFiles(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("bak"))) {
        qCWarning(lcRecFiles) << "can't make the bak folder in" << folder;
        return 0;
    }
    int moved = 0;
    // The listing doesn't descend into subfolders, so files already in "bak" aren't picked up
    // again.
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Readable | QDir::Writable | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        // Takes what follows the first dot: "a.MP4" is moved, while "a.b.mp4" has the suffix
        // "b.mp4" and stays.
        if (file.completeSuffix().compare(QLatin1String("mp4"), Qt::CaseInsensitive) != 0)
            continue;
        const QString target = QDir::toNativeSeparators(dir.filePath(QStringLiteral("bak/") + file.fileName()));
        // QFile::rename doesn't overwrite, so a name already taken in "bak" fails here.
        if (QFile::rename(file.absoluteFilePath(), target))
            ++moved;
        else
            qCWarning(lcRecFiles) << "can't set aside" << file.fileName();
    }
    return moved;
}
