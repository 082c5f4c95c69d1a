// Preloaded into the processes a test starts: once the file YQ_TEST_DISK_FULL_FLAG names exists,
// the volume of the folder YQ_TEST_DISK_FULL_DIR is nearly full. The flag holds the bytes the disk
// still takes (empty: none): that folder's volume reports them as its free space, and a process's
// writes to files below the folder fail with ENOSPC once it has written that much more (write,
// pwrite, writev and fwrite; what a stream had buffered before still reaches the file). Without
// both variables nothing changes. A flag of another name (a process preloaded for several
// cases) starts again: the disk takes writes until that one exists.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

// -1 until the flag is seen, then the bytes the disk took at that moment.
static long long room = -1;
static long long written = 0;
// The flag they are of.
static char flagSeen[4096];
static pthread_mutex_t flagLock = PTHREAD_MUTEX_INITIALIZER;

static int diskFull(void)
{
    const char* flag = getenv("YQ_TEST_DISK_FULL_FLAG");
    if (!flag || !*flag || !getenv("YQ_TEST_DISK_FULL_DIR"))
        return 0;
    pthread_mutex_lock(&flagLock);
    if (strncmp(flagSeen, flag, sizeof flagSeen - 1) != 0) {
        strncpy(flagSeen, flag, sizeof flagSeen - 1);
        __atomic_store_n(&room, -1, __ATOMIC_RELEASE);
        __atomic_store_n(&written, 0, __ATOMIC_RELEASE);
    }
    pthread_mutex_unlock(&flagLock);
    if (__atomic_load_n(&room, __ATOMIC_ACQUIRE) >= 0)
        return 1;
    FILE* file = fopen(flag, "re");
    if (!file)
        return 0;
    long long bytes = 0;
    if (fscanf(file, "%lld", &bytes) != 1 || bytes < 0)
        bytes = 0;
    fclose(file);
    __atomic_store_n(&room, bytes, __ATOMIC_RELEASE);
    return 1;
}

static int pathBelow(const char* path)
{
    const char* dir = getenv("YQ_TEST_DISK_FULL_DIR");
    if (!dir || !*dir || !path)
        return 0;
    const size_t length = strlen(dir);
    return strncmp(path, dir, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

static int fdBelow(int fd)
{
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (size <= 0)
        return 0;
    target[size] = '\0';
    return pathBelow(target);
}

static int refused(int fd, size_t bytes)
{
    if (bytes == 0 || !diskFull() || !fdBelow(fd))
        return 0;
    if (__atomic_add_fetch(&written, (long long)bytes, __ATOMIC_ACQ_REL) <= room)
        return 0;
    errno = ENOSPC;
    return 1;
}

static void* next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

EXPORT ssize_t write(int fd, const void* buffer, size_t bytes)
{
    static ssize_t (*real)(int, const void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t))next("write");
    return refused(fd, bytes) ? -1 : real(fd, buffer, bytes);
}

EXPORT ssize_t pwrite(int fd, const void* buffer, size_t bytes, off_t offset)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, off_t))next("pwrite");
    return refused(fd, bytes) ? -1 : real(fd, buffer, bytes, offset);
}

EXPORT ssize_t pwrite64(int fd, const void* buffer, size_t bytes, off64_t offset)
{
    static ssize_t (*real)(int, const void*, size_t, off64_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, off64_t))next("pwrite64");
    return refused(fd, bytes) ? -1 : real(fd, buffer, bytes, offset);
}

EXPORT ssize_t writev(int fd, const struct iovec* vector, int count)
{
    static ssize_t (*real)(int, const struct iovec*, int);
    if (!real)
        real = (ssize_t(*)(int, const struct iovec*, int))next("writev");
    size_t bytes = 0;
    for (int i = 0; i < count; ++i)
        bytes += vector[i].iov_len;
    return refused(fd, bytes) ? -1 : real(fd, vector, count);
}

EXPORT size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    static size_t (*real)(const void*, size_t, size_t, FILE*);
    if (!real)
        real = (size_t(*)(const void*, size_t, size_t, FILE*))next("fwrite");
    return refused(fileno(stream), size * count) ? 0 : real(buffer, size, count, stream);
}

static int reportsFull(const char* path)
{
    return diskFull() && pathBelow(path);
}

EXPORT int statvfs(const char* path, struct statvfs* info)
{
    static int (*real)(const char*, struct statvfs*);
    if (!real)
        real = (int (*)(const char*, struct statvfs*))next("statvfs");
    const int result = real(path, info);
    if (result == 0 && reportsFull(path))
        info->f_bavail = info->f_bfree = (fsblkcnt_t)(room / (long long)(info->f_frsize ? info->f_frsize : 1));
    return result;
}

EXPORT int statvfs64(const char* path, struct statvfs64* info)
{
    static int (*real)(const char*, struct statvfs64*);
    if (!real)
        real = (int (*)(const char*, struct statvfs64*))next("statvfs64");
    const int result = real(path, info);
    if (result == 0 && reportsFull(path))
        info->f_bavail = info->f_bfree = (fsblkcnt64_t)(room / (long long)(info->f_frsize ? info->f_frsize : 1));
    return result;
}
