/*
 * Produces time-based file names and full save paths that do not collide with existing ".png"
 * files. The path methods take a name from parsedPattern(), pass it with the folder through
 * fixPath(), and join the two; the result carries no extension.
 */
#include "filenamehandler.h"

#include "confighandler.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

FileNameHandler::FileNameHandler(QObject *parent)
    : QObject(parent)
{
}

QString FileNameHandler::parseFilename(const QString &)
{
    // The C locale keeps the digits ASCII whatever the user's locale is.
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd-HH-mm-ss.zzz"));
}

QString FileNameHandler::parsedPattern()
{
    return parseFilename(ConfigHandler().filenamePatternValue());
}

void FileNameHandler::setPattern(const QString &pattern)
{
    ConfigHandler().setFilenamePattern(pattern);
}

// Adds a number only on a collision: if "shot.png" exists the name becomes "shot_1", and if
// "shot_1.png" exists too it becomes "shot_2". An empty directory turns into "/".
void FileNameHandler::fixPath(QString &directory, QString &filename)
{
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    if (!QFileInfo::exists(directory + filename + QStringLiteral(".png")))
        return;
    filename += QLatin1Char('_');
    int i = 1;
    while (QFileInfo::exists(directory + filename + QString::number(i) + QStringLiteral(".png")))
        ++i;
    filename += QString::number(i);
}

QString FileNameHandler::generateAbsolutePath(const QString &path)
{
    QString directory = path;
    QString filename = parsedPattern();
    fixPath(directory, filename);
    return directory + filename;
}

QString FileNameHandler::absoluteSavePath(QString &directory, QString &filename)
{
    directory = ConfigHandler().savePathValue();
    const QFileInfo folder(directory);
    // A stored folder that is unset, missing or not writable gives way to the user's pictures
    // folder.
    if (directory.isEmpty() || !folder.isDir() || !folder.isWritable())
        directory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    filename = parsedPattern();
    fixPath(directory, filename);
    return directory + filename;
}

QString FileNameHandler::absoluteSavePath()
{
    QString directory;
    QString filename;
    return absoluteSavePath(directory, filename);
}

char *FileNameHandler::QStringTocharArr(const QString &s)
{
    const QByteArray bytes = s.toLocal8Bit();
    // The extra byte holds the terminating zero that QByteArray keeps after its data. A failed
    // allocation returns null.
    char *copy = static_cast<char *>(std::malloc(bytes.size() + 1));
    if (copy)
        std::memcpy(copy, bytes.constData(), bytes.size() + 1);
    return copy;
}

QString FileNameHandler::charArrToQString(const char *s)
{
    if (!s)
        return QString();
    // strnlen stops at a zero byte or after 70 bytes, so a longer buffer needs no terminator.
    return QString::fromLocal8Bit(s, static_cast<int>(strnlen(s, 70)));
}
