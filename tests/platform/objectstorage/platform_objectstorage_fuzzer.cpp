// What object storage sends back and what the checkpoint folder holds, as arbitrary bytes: the
// first byte picks the reader (the four XML replies, or a checkpoint file). No crash; what a
// reply reader accepts holds what it must; a checkpoint that loads saves and loads back the
// same. A checkpoint that is a JSON object is also tried with its checksum made right, so the
// fields behind the checksum are read too.
#include "YqOssCheckpoint.h"
#include "YqOssSigner.h"
#include "YqOssXml.h"
#include "fuzz_application.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir;
}

bool sameRecord(const YqOss::CheckpointRecord& a, const YqOss::CheckpointRecord& b)
{
    return a.uploadId == b.uploadId && a.filePath == b.filePath && a.bucket == b.bucket && a.key == b.key
        && a.mtime == b.mtime && a.size == b.size && a.partSize == b.partSize;
}

void checkpoint(const QByteArray& bytes)
{
    const std::string path = folder().filePath(QStringLiteral("upload.ucp")).toStdString();
    {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(bytes);
    }
    YqOss::CheckpointRecord record;
    if (!YqOss::loadCheckpoint(path, record))
        return;
    if (record.uploadId.empty())
        std::abort();
    const std::string again = folder().filePath(QStringLiteral("again.ucp")).toStdString();
    YqOss::CheckpointRecord reread;
    if (!YqOss::saveCheckpoint(again, record) || !YqOss::loadCheckpoint(again, reread) || !sameRecord(record, reread))
        std::abort();
}

void xml(int reader, const std::string& text)
{
    switch (reader) {
    case 0: {
        std::string uploadId;
        if (YqOss::parseInitiate(text, uploadId) && uploadId.empty())
            std::abort();
        break;
    }
    case 1: {
        YqOss::ListPartsPage page;
        YqOss::parseListParts(text, page);
        break;
    }
    case 2:
        YqOss::parseComplete(text);
        break;
    default: {
        std::string code, message, requestId;
        if (YqOss::parseError(text, code, message, requestId) && code.empty())
            std::abort();
        break;
    }
    }
    // Text written into a request body can't open or close an element or attribute.
    const std::string escaped = YqOss::escapeXml(text);
    if (escaped.find_first_of("<>\"") != std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("platform_objectstorage_fuzzer");
    if (!data || size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, int(size) - 1);
    const int reader = data[0] % 5;
    if (reader < 4) {
        xml(reader, body.toStdString());
        return 0;
    }
    checkpoint(body);
    QJsonObject object = QJsonDocument::fromJson(body).object();
    if (!object.isEmpty()) {
        object.remove(QStringLiteral("md5Sum"));
        const std::string sum = YqOss::md5Hex(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
        object.insert(QStringLiteral("md5Sum"), QString::fromStdString(sum));
        checkpoint(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    return 0;
}
