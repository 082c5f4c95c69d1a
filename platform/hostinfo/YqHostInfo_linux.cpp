#include "YqHostInfo.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>

namespace YqHostInfo {

namespace {

QByteArray readProcFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // /proc and /sys files report size 0; read until the end (bounded: these are short texts).
    return file.read(1 << 20);
}

// DMI fields filled in by vendors who had nothing to say.
bool isPlaceholder(const QString& value)
{
    static const char* const placeholders[] = {"to be filled by o.e.m.", "default string",
                                               "system product name", "not specified", "none"};
    const QString lower = value.toLower();
    for (const char* p : placeholders) {
        if (lower == QLatin1String(p))
            return true;
    }
    return value.isEmpty();
}

} // namespace

QString parseProcessorBrand(const QByteArray& cpuinfo)
{
    // x86 names the brand "model name"; some ARM kernels only give "Processor" or "Hardware".
    static const QByteArray keys[] = {"model name", "Processor", "Hardware"};
    const QList<QByteArray> lines = cpuinfo.split('\n');
    for (const QByteArray& key : keys) {
        for (const QByteArray& line : lines) {
            const int colon = line.indexOf(':');
            if (colon < 0 || line.left(colon).trimmed() != key)
                continue;
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (!value.isEmpty())
                return QString::fromUtf8(value);
        }
    }
    return QString();
}

quint64 parseMemoryBytes(const QByteArray& meminfo)
{
    for (const QByteArray& line : meminfo.split('\n')) {
        if (!line.startsWith("MemTotal:"))
            continue;
        const QList<QByteArray> parts = line.mid(9).simplified().split(' ');
        bool ok = false;
        const quint64 amount = parts.value(0).toULongLong(&ok);
        if (!ok)
            return 0;
        const QByteArray unit = parts.value(1).toLower();
        if (unit == "kb")
            return amount * 1024ull;
        if (unit == "mb")
            return amount * 1024ull * 1024ull;
        return unit.isEmpty() ? amount : 0;
    }
    return 0;
}

QString processorBrand()
{
    return parseProcessorBrand(readProcFile("/proc/cpuinfo"));
}

quint64 memoryBlocksBytes(const QString& folder)
{
    QFile sizeFile(folder + QStringLiteral("/block_size_bytes"));
    if (!sizeFile.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const quint64 blockSize = sizeFile.read(64).trimmed().toULongLong(&ok, 16);
    if (!ok || blockSize == 0)
        return 0;
    static const QRegularExpression block(QStringLiteral("^memory\\d+$"));
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return blockSize * quint64(entries.filter(block).size());
}

quint64 memoryBytes()
{
    // MemTotal leaves out what the kernel keeps for itself (7.75 GiB of 8); its memory blocks
    // add up to what is installed.
    if (const quint64 installed = memoryBlocksBytes(QStringLiteral("/sys/devices/system/memory")))
        return installed;
    return parseMemoryBytes(readProcFile("/proc/meminfo"));
}

QString parseMachineId(const QByteArray& text)
{
    const QByteArray id = text.trimmed().toLower();
    if (id.size() != 32)
        return QString();
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return QString();
    }
    return QString::fromLatin1(id);
}

QString machineModel()
{
    for (const char* path : {"/sys/class/dmi/id/product_name", "/sys/class/dmi/id/product_family"}) {
        const QString value = QString::fromUtf8(readProcFile(path)).simplified();
        if (!isPlaceholder(value))
            return value;
    }
    return QString();
}

QString machineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const QString id = parseMachineId(readProcFile(path));
        if (!id.isEmpty())
            return id;
    }
    return QString();
}

} // namespace YqHostInfo
