#include "YqPrivateLogFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace YqPrivateLogFile {

int openForAppend(const char* path)
{
    // O_NONBLOCK: opening a FIFO without a reader would otherwise wait for one.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return -1;
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        ::close(fd);
        return -1;
    }
    if ((info.st_mode & 0077) != 0 && fchmod(fd, info.st_mode & 0700) != 0) {
        ::close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool append(const char* path, const char* data, size_t size)
{
    const int fd = openForAppend(path);
    if (fd < 0)
        return false;
    size_t left = size;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= size_t(written);
    }
    ::close(fd);
    return left == 0;
}

} // namespace YqPrivateLogFile
