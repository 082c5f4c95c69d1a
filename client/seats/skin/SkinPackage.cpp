#include "SkinPackage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace SkinPackage {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

bool readableConfig(const QString& folder)
{
    QFile file(folder + QStringLiteral("/config.json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    return parseError.error == QJsonParseError::NoError && doc.isObject();
}

// Copies one entry of the open zip to path; counts the bytes really written into total.
bool extractEntry(QuaZip& zip, const QString& path, qint64& total, QString* error)
{
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read entry"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, QStringLiteral("cannot write ") + path);
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return fail(error, QStringLiteral("damaged entry"));
        if (n == 0)
            break;
        total += n;
        if (total > kMaxUnpackedBytes)
            return fail(error, QStringLiteral("package unpacks beyond the size limit"));
        if (out.write(buffer, n) != n)
            return fail(error, QStringLiteral("cannot write ") + path);
    }
    in.close();
    // A wrong checksum (a truncated or altered entry) shows only at the close.
    if (in.getZipError() != UNZ_OK)
        return fail(error, QStringLiteral("damaged entry"));
    return true;
}

} // namespace

QString fileMd5(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool isSafeEntryName(const QString& entryName)
{
    if (entryName.isEmpty() || entryName.startsWith(QLatin1Char('/')) || entryName.startsWith(QLatin1Char('\\')))
        return false;
    if (entryName.size() >= 2 && entryName.at(1) == QLatin1Char(':'))
        return false; // a drive letter
    const QStringList parts = QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool unpack(const QString& zipPath, const QString& folder, QString* error)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(error, QStringLiteral("not a zip file"));
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent))
        return fail(error, QStringLiteral("cannot create ") + parent);
    QTemporaryDir staging(parent + QLatin1Char('/') + QFileInfo(folder).fileName() + QStringLiteral(".unpack-XXXXXX"));
    if (!staging.isValid())
        return fail(error, QStringLiteral("cannot create a temporary folder"));
    const QDir root(staging.path());

    qint64 total = 0;
    int entries = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        if (++entries > kMaxEntries)
            return fail(error, QStringLiteral("too many entries"));
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return fail(error, QStringLiteral("damaged directory"));
        if (!isSafeEntryName(info.name))
            return fail(error, QStringLiteral("entry outside the folder: ") + info.name);
        if (info.isSymbolicLink())
            return fail(error, QStringLiteral("link entry: ") + info.name);
        const QString target = root.absoluteFilePath(info.name);
        if (info.name.endsWith(QLatin1Char('/')) || info.name.endsWith(QLatin1Char('\\'))) {
            if (!QDir().mkpath(target))
                return fail(error, QStringLiteral("cannot create ") + target);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(error, QStringLiteral("cannot create ") + target);
        if (!extractEntry(zip, target, total, error))
            return false;
    }
    if (zip.getZipError() != UNZ_OK)
        return fail(error, QStringLiteral("damaged zip"));
    zip.close();

    if (root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        return fail(error, QStringLiteral("empty package"));
    if (!readableConfig(root.path()))
        return fail(error, QStringLiteral("no readable config.json"));

    // The old folder steps aside until the new one is in place.
    const QString aside = folder + QStringLiteral(".old");
    QDir(aside).removeRecursively();
    const bool hadOld = QFileInfo::exists(folder);
    if (hadOld && !QDir().rename(folder, aside))
        return fail(error, QStringLiteral("cannot replace ") + folder);
    if (!QDir().rename(root.path(), folder)) {
        if (hadOld)
            QDir().rename(aside, folder);
        return fail(error, QStringLiteral("cannot move the package into ") + folder);
    }
    staging.setAutoRemove(false);
    QDir(aside).removeRecursively();
    return true;
}

} // namespace SkinPackage
