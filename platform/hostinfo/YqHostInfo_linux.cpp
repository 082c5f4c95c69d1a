#include "YqHostInfo.h"

#include <QFile>
#include <QList>

namespace YqHostInfo {

namespace {

QByteArray readProcFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // /proc files report size 0; read until the end.
    return file.readAll();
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

quint64 memoryBytes()
{
    return parseMemoryBytes(readProcFile("/proc/meminfo"));
}

} // namespace YqHostInfo
