#pragma once

#include <QByteArray>
#include <QString>

/// Facts about the host machine, read from the operating system.
namespace YqHostInfo {

/// The processor's brand text, or empty when the system does not tell.
QString processorBrand();
/// Installed memory in bytes, 0 when unknown.
quint64 memoryBytes();

/// Parsers of the Linux /proc texts, apart so that they can be fed fixtures.
QString parseProcessorBrand(const QByteArray& cpuinfo);
quint64 parseMemoryBytes(const QByteArray& meminfo);

} // namespace YqHostInfo
