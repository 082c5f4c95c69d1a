/*
 * Wraps POSIX file calls so that null arguments and failures come back as plain return values; the
 * size query by path builds on the one for open files, which in turn uses the seek and tell
 * wrappers.
 */
#include "OsFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>

bool os_file_exists(const char* path)
{
    struct stat info;
    return path && ::stat(path, &info) == 0;
}

int os_mkdir(const char* path)
{
    if (!path || !*path)
        return -1;
    if (::mkdir(path, 0755) == 0)
        return 0;
    // EEXIST is reported for an existing entry of whatever kind, so 1 does not prove that path is
    // a directory.
    return errno == EEXIST ? 1 : -1;
}

int64_t os_ftelli64(FILE* file)
{
    if (!file)
        return -1;
    const off_t position = ::ftello(file);
    return position < 0 ? -1 : static_cast<int64_t>(position);
}

int os_fseeki64(FILE* file, int64_t offset, int whence)
{
    if (!file)
        return -1;
    return ::fseeko(file, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

int64_t os_fgetsize(FILE* file)
{
    const int64_t remembered = os_ftelli64(file);
    if (remembered < 0 || os_fseeki64(file, 0, SEEK_END) != 0)
        return -1;
    const int64_t size = os_ftelli64(file);
    os_fseeki64(file, remembered, SEEK_SET);
    return size;
}

int64_t os_get_file_size(const char* path)
{
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return -1;
    const int64_t size = os_fgetsize(file);
    std::fclose(file);
    return size;
}

uint64_t os_get_free_disk_space(const char* path)
{
    struct statvfs info;
    if (!path || ::statvfs(path, &info) != 0)
        return 0;
    // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 give 4096000. Widening both
    // first keeps the product in 64 bits.
    return static_cast<uint64_t>(info.f_frsize) * static_cast<uint64_t>(info.f_bavail);
}

uint64_t getFreeSpace(const char* path)
{
    return os_get_free_disk_space(path);
}
