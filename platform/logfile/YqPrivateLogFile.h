#pragma once
// A log file that is its user's alone: made with mode 0600; one found is used only when it is a
// regular file of this user (a file left more open by an older run is narrowed to the owner);
// a link in its place is not followed, and a FIFO or device there is not waited on.
#include <cstddef>

namespace YqPrivateLogFile {
/// A descriptor open for appending to @p path (close-on-exec); -1 when the path is refused or
/// cannot be opened.
int openForAppend(const char* path);
/// Opens @p path, appends the @p size bytes at @p data and closes it again; false when the path
/// was refused or not everything was written.
bool append(const char* path, const char* data, size_t size);
} // namespace YqPrivateLogFile
