/*
 * A single-shot timer armed in the constructor leads to one read of the meminfo file: the bytes go
 * through parseMeminfo into Figures, then through freeText into the emitted string. The path is
 * shared by the whole process, so a change reaches every object whose timer has not fired yet. An
 * unreadable file, missing entries or nothing left end the run without a signal.
 */
#include "MemoryInfo.h"

#include <QDebug>
#include <QFile>
#include <QMap>
#include <QTimer>

namespace {

QString& meminfoPath()
{
    static QString path = QStringLiteral("/proc/meminfo");
    return path;
}

} // namespace

MemoryInfo::MemoryInfo(QObject* parent)
    : QObject(parent)
{
    QTimer::singleShot(1000, this, &MemoryInfo::getMemoryInfo);
}

void MemoryInfo::setMeminfoPath(const QString& path)
{
    meminfoPath() = path.isEmpty() ? QStringLiteral("/proc/meminfo") : path;
}

MemoryInfo::Figures MemoryInfo::parseMeminfo(const QByteArray& meminfo)
{
    QMap<QByteArray, quint64> kib;
    for (const QByteArray& line : meminfo.split('\n')) {
        const int colon = line.indexOf(':');
        // Drops lines without a colon (-1) and lines with an empty name (0).
        if (colon <= 0)
            continue;
        // "MemTotal:   16000 kB" gives the words "16000" and "kB"; the first is the value.
        const QList<QByteArray> words = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 value = words.value(0).toULongLong(&ok);
        if (ok)
            kib.insert(line.left(colon), value);
    }
    Figures figures;
    // Unevictable is not required: value() yields 0 when it is absent.
    if (!kib.contains("MemTotal") || !kib.contains("Active") || !kib.contains("Inactive"))
        return figures;
    figures.valid = true;
    figures.totalBytes = kib.value("MemTotal") * 1024;
    figures.usedBytes = (kib.value("Active") + kib.value("Inactive") + kib.value("Unevictable")) * 1024;
    return figures;
}

QString MemoryInfo::freeText(const Figures& figures)
{
    // The figures are unsigned, so the subtraction below would wrap if more were used than there
    // is.
    if (!figures.valid || figures.usedBytes >= figures.totalBytes)
        return QString();
    const double left = static_cast<double>(figures.totalBytes - figures.usedBytes);
    // The divisor is 2^30: 8 GiB in total with 3 GiB used gives "5.00".
    return QString::number(left / 1073741824.0, 'f', 2);
}

void MemoryInfo::getMemoryInfo()
{
    QFile file(meminfoPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const Figures figures = parseMeminfo(file.readAll());
    if (!figures.valid)
        return;
    const QString text = freeText(figures);
    if (!text.isEmpty())
        emit sigSendMemoryInfo(text);
    const qint64 left = static_cast<qint64>(figures.totalBytes) - static_cast<qint64>(figures.usedBytes);
    qDebug() << "free memory:" << figures.totalBytes << "used memory: " << figures.usedBytes << "left_memory:" << left;
}
