#include "YqOssCheckpoint.h"

#include "YqOssSigner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace YqOss {

namespace {

QJsonObject content(const CheckpointRecord& record)
{
    return QJsonObject{{QStringLiteral("opType"), QStringLiteral("ResumableUpload")},
                       {QStringLiteral("uploadID"), QString::fromStdString(record.uploadId)},
                       {QStringLiteral("filePath"), QString::fromStdString(record.filePath)},
                       {QStringLiteral("bucket"), QString::fromStdString(record.bucket)},
                       {QStringLiteral("key"), QString::fromStdString(record.key)},
                       {QStringLiteral("mtime"), QString::number(record.mtime)},
                       {QStringLiteral("size"), QString::number(record.size)},
                       {QStringLiteral("partSize"), QString::number(record.partSize)}};
}

std::string checksum(const QJsonObject& object)
{
    return md5Hex(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

} // namespace

std::string checkpointPath(const std::string& dir, const std::string& filePath, const std::string& bucket,
                           const std::string& key)
{
    return dir + "/" + md5Hex(filePath) + "--" + md5Hex("oss://" + bucket + "/" + key) + ".ucp";
}

bool loadCheckpoint(const std::string& path, CheckpointRecord& record)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(64 * 1024);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    QJsonObject object = document.object();
    const std::string stored = object.take(QStringLiteral("md5Sum")).toString().toStdString();
    if (stored.empty() || stored != checksum(object))
        return false;
    bool okMtime = false, okSize = false, okPart = false;
    record.uploadId = object.value(QStringLiteral("uploadID")).toString().toStdString();
    record.filePath = object.value(QStringLiteral("filePath")).toString().toStdString();
    record.bucket = object.value(QStringLiteral("bucket")).toString().toStdString();
    record.key = object.value(QStringLiteral("key")).toString().toStdString();
    record.mtime = object.value(QStringLiteral("mtime")).toString().toLongLong(&okMtime);
    record.size = object.value(QStringLiteral("size")).toString().toLongLong(&okSize);
    record.partSize = object.value(QStringLiteral("partSize")).toString().toULongLong(&okPart);
    return okMtime && okSize && okPart && !record.uploadId.empty();
}

bool saveCheckpoint(const std::string& path, const CheckpointRecord& record)
{
    QJsonObject object = content(record);
    object.insert(QStringLiteral("md5Sum"), QString::fromStdString(checksum(content(record))));
    const QString name = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(name).absolutePath());
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}

void removeCheckpoint(const std::string& path)
{
    QFile::remove(QString::fromStdString(path));
}

} // namespace YqOss
