#pragma once
// Checking and unpacking a downloaded skin package. The package comes from the network: it is
// unpacked into a temporary folder beside the target, entries that are absolute, climb out with
// "..", are links or exceed the size limit are refused, and only a result with a readable
// config.json replaces the target folder.
#include <QString>
#include <QtGlobal>

namespace SkinPackage {

// The most a package may unpack to, in bytes, and its most entries.
constexpr qint64 kMaxUnpackedBytes = 64 * 1024 * 1024;
constexpr int kMaxEntries = 4096;

// The MD5 of a file in lower-case hexadecimal; empty when it cannot be read.
QString fileMd5(const QString& path);

// True when entryName is a relative path that stays below the folder it is unpacked into.
bool isSafeEntryName(const QString& entryName);

// Unpacks zipPath into folder (replacing what is there). False, with folder as it was, when the
// zip cannot be read, an entry is refused, the limits are passed, or the result holds no
// readable config.json object; error then says why.
bool unpack(const QString& zipPath, const QString& folder, QString* error = nullptr);

} // namespace SkinPackage
