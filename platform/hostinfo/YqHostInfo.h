#pragma once

#include <QByteArray>
#include <QString>

/// Facts about the host machine, read from the operating system.
namespace YqHostInfo {

/// The processor's brand text, or empty when the system does not tell.
QString processorBrand();
/// Installed memory in bytes: the kernel's memory blocks when it lists them, else the memory it
/// reports usable; 0 when unknown.
quint64 memoryBytes();
/// The machine's model, from the firmware tables (DMI product name, else its family), or empty.
QString machineModel();
/// The system's machine id (/etc/machine-id, else the D-Bus one), 32 hex digits, or empty.
QString machineId();

/// Parsers of the Linux /proc texts, apart so that they can be fed fixtures.
QString parseProcessorBrand(const QByteArray& cpuinfo);
quint64 parseMemoryBytes(const QByteArray& meminfo);
/// The memory blocks listed in `folder` (as /sys/devices/system/memory): their count times the
/// block size ("block_size_bytes", hex); 0 when the folder lists none.
quint64 memoryBlocksBytes(const QString& folder);
/// A machine-id text as the system keeps it: 32 lower-case hex digits and a line end; else empty.
QString parseMachineId(const QByteArray& text);

} // namespace YqHostInfo
