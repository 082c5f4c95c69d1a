/*
 * Stores the switch record as one small JSON file. write() builds the whole text in a neighbouring
 * file and renames it over the old one, so read() meets the previous record or the new one, not
 * half of one. Failures come back as false or an empty optional.
 */
#include "YLPOutputRecord.h"

#include "YqPlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

QString YLPOutputRecord::path()
{
    return YqPlatformPaths::appDataDir() + QStringLiteral("/config/system_output.json");
}

std::optional<YLPOutputRecord> YLPOutputRecord::read()
{
    const QFileInfo info(path());
    // isFile() follows a symbolic link, so the link itself needs its own test.
    if (!info.exists() || info.isSymLink() || !info.isFile() || info.ownerId() != uint(geteuid()))
        return std::nullopt;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Broken JSON, or a file cut off by the 64 KiB limit, parses to an empty object and counts as
    // no record. A missing key just leaves its field empty.
    const QJsonObject object = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    if (object.isEmpty())
        return std::nullopt;
    YLPOutputRecord record;
    record.replacedUID = object.value(QStringLiteral("replaced")).toString();
    record.outputUID = object.value(QStringLiteral("output")).toString();
    record.owner = object.value(QStringLiteral("owner")).toString();
    return record;
}

bool YLPOutputRecord::write() const
{
    const QString target = path();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    const QJsonObject object{{QStringLiteral("replaced"), replacedUID},
                             {QStringLiteral("output"), outputUID},
                             {QStringLiteral("owner"), owner}};
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    const QByteArray temporary = QFile::encodeName(target + QStringLiteral(".new"));
    ::unlink(temporary.constData());
    // O_EXCL fails on an existing name, hence the unlink above of a leftover from an interrupted
    // write.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        // A write may take only part of the bytes; the loop goes on from there.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= size_t(written);
    }
    // On disk before the switch it describes: a crash right after must find it.
    const bool whole = left == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!whole || ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

void YLPOutputRecord::remove()
{
    QFile::remove(path());
}
