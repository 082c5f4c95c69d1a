#include "YqPrivateSharedMemory.h"

#include "YqLocalIpc.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

union SemaphoreArgument {
    int val;
    struct semid_ds* buf;
    unsigned short* array;
};

// Made and owned by this user, and closed to everyone else.
bool isOurs(const struct ipc_perm& perm)
{
    const uid_t self = ::geteuid();
    return perm.uid == self && perm.cuid == self && (perm.mode & 077) == 0;
}

// A key file is removed only while it still names the object removed: a newer object of the
// same key text has a key file of its own.
void removeKeyFile(const QString& path, key_t removedKey)
{
    const QByteArray native = QFile::encodeName(path);
    if (::ftok(native.constData(), 'Q') == removedKey)
        ::unlink(native.constData());
}

} // namespace

YqPrivateSharedMemory::YqPrivateSharedMemory(const QString& key) : m_key(key) {}

YqPrivateSharedMemory::~YqPrivateSharedMemory()
{
    if (m_locked)
        unlock();
    detach();
}

bool YqPrivateSharedMemory::fail(Error error, const QString& text)
{
    m_error = error;
    m_errorString = QStringLiteral("YqPrivateSharedMemory %1: %2").arg(m_key, text);
    return false;
}

bool YqPrivateSharedMemory::failErrno(const char* what)
{
    return fail(errno == EACCES || errno == EPERM ? NotOurs : SystemError,
                QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno))));
}

// The key of a key file made by this user (made now when missing).
bool YqPrivateSharedMemory::openKeyFile(const QString& path, int* key)
{
    if (path.isEmpty())
        return fail(SystemError, QStringLiteral("empty key"));
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        return failErrno("key file");
    }
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return failErrno("key file");
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return fail(NotOurs, QStringLiteral("the key file %1 is another user's").arg(path));
    const key_t derived = ::ftok(native.constData(), 'Q');
    if (derived == key_t(-1))
        return failErrno("ftok");
    *key = int(derived);
    return true;
}

bool YqPrivateSharedMemory::openLock(bool* made)
{
    if (made)
        *made = false;
    if (m_semId >= 0)
        return true;
    int key = 0;
    if (!openKeyFile(YqLocalIpc::semaphoreKeyFile(m_key), &key))
        return false;
    int id = ::semget(key_t(key), 1, 0600 | IPC_CREAT | IPC_EXCL);
    if (id >= 0) {
        SemaphoreArgument value;
        value.val = 1;
        if (::semctl(id, 0, SETVAL, value) != 0) {
            const bool result = failErrno("lock value");
            ::semctl(id, 0, IPC_RMID);
            return result;
        }
        m_semId = id;
        if (made)
            *made = true;
        return true;
    }
    if (errno != EEXIST)
        return failErrno("lock");
    id = ::semget(key_t(key), 1, 0);
    if (id < 0)
        return failErrno("lock");
    struct semid_ds info = {};
    SemaphoreArgument argument;
    argument.buf = &info;
    if (::semctl(id, 0, IPC_STAT, argument) != 0)
        return failErrno("lock");
    if (!isOurs(info.sem_perm))
        return fail(NotOurs, QStringLiteral("the lock is another user's or open to others (owner %1, mode %2)")
                                 .arg(info.sem_perm.uid)
                                 .arg(info.sem_perm.mode & 0777, 3, 8, QLatin1Char('0')));
    m_semId = id;
    return true;
}

bool YqPrivateSharedMemory::create(int size)
{
    m_error = NoError;
    m_errorString.clear();
    if (isAttached())
        return fail(AlreadyExists, QStringLiteral("already attached"));
    if (size <= 0)
        return fail(SystemError, QStringLiteral("size %1").arg(size));
    bool madeLock = false;
    if (!openLock(&madeLock))
        return false;
    int key = 0;
    if (!openKeyFile(YqLocalIpc::sharedMemoryKeyFile(m_key), &key))
        return dropLock(madeLock);
    const int id = ::shmget(key_t(key), size_t(size), 0600 | IPC_CREAT | IPC_EXCL);
    if (id < 0) {
        if (errno == EEXIST)
            fail(AlreadyExists, QStringLiteral("a segment of this key exists"));
        else
            failErrno("create");
        return dropLock(madeLock);
    }
    void* data = ::shmat(id, nullptr, 0);
    if (data == reinterpret_cast<void*>(-1)) {
        const bool result = failErrno("attach");
        ::shmctl(id, IPC_RMID, nullptr);
        return result;
    }
    m_shmId = id;
    m_data = data;
    m_size = size;
    return true;
}

bool YqPrivateSharedMemory::attach()
{
    m_error = NoError;
    m_errorString.clear();
    if (isAttached())
        return fail(AlreadyExists, QStringLiteral("already attached"));
    const QByteArray keyFile = QFile::encodeName(YqLocalIpc::sharedMemoryKeyFile(m_key));
    struct stat file = {};
    if (::lstat(keyFile.constData(), &file) != 0)
        return fail(NotFound, QStringLiteral("no segment of this key"));
    bool madeLock = false;
    if (!openLock(&madeLock))
        return false;
    int key = 0;
    if (!openKeyFile(QFile::decodeName(keyFile), &key))
        return dropLock(madeLock);
    const int id = ::shmget(key_t(key), 0, 0);
    if (id < 0) {
        if (errno == ENOENT)
            fail(NotFound, QStringLiteral("no segment of this key"));
        else
            failErrno("attach");
        return dropLock(madeLock);
    }
    struct shmid_ds info = {};
    if (::shmctl(id, IPC_STAT, &info) != 0) {
        failErrno("attach");
        return dropLock(madeLock);
    }
    if (!isOurs(info.shm_perm)) {
        fail(NotOurs, QStringLiteral("the segment is another user's or open to others (owner %1, mode %2)")
                          .arg(info.shm_perm.uid)
                          .arg(info.shm_perm.mode & 0777, 3, 8, QLatin1Char('0')));
        return dropLock(madeLock);
    }
    void* data = ::shmat(id, nullptr, 0);
    if (data == reinterpret_cast<void*>(-1)) {
        failErrno("attach");
        return dropLock(madeLock);
    }
    m_shmId = id;
    m_data = data;
    m_size = int(info.shm_segsz);
    return true;
}

void YqPrivateSharedMemory::removeOwnLock()
{
    if (m_semId < 0)
        return;
    struct semid_ds info = {};
    SemaphoreArgument argument;
    argument.buf = &info;
    if (::semctl(m_semId, 0, IPC_STAT, argument) == 0) {
        ::semctl(m_semId, 0, IPC_RMID);
        removeKeyFile(YqLocalIpc::semaphoreKeyFile(m_key), info.sem_perm.__key);
    }
    m_semId = -1;
}

void YqPrivateSharedMemory::removeAll(int shmId, int shmKey)
{
    ::shmctl(shmId, IPC_RMID, nullptr);
    removeKeyFile(YqLocalIpc::sharedMemoryKeyFile(m_key), key_t(shmKey));
    removeOwnLock();
}

bool YqPrivateSharedMemory::dropLock(bool madeNow)
{
    // A lock made for a segment that is not there is not left behind.
    if (madeNow)
        removeOwnLock();
    return false;
}

void YqPrivateSharedMemory::removeLock(const QString& key)
{
    const QByteArray keyFile = QFile::encodeName(YqLocalIpc::semaphoreKeyFile(key));
    struct stat file = {};
    if (keyFile.isEmpty() || ::lstat(keyFile.constData(), &file) != 0 || file.st_uid != ::geteuid())
        return;
    const key_t derived = ::ftok(keyFile.constData(), 'Q');
    const int id = derived == key_t(-1) ? -1 : ::semget(derived, 1, 0);
    struct semid_ds info = {};
    SemaphoreArgument argument;
    argument.buf = &info;
    if (id >= 0 && ::semctl(id, 0, IPC_STAT, argument) == 0 && isOurs(info.sem_perm))
        ::semctl(id, 0, IPC_RMID);
    ::unlink(keyFile.constData());
}

void YqPrivateSharedMemory::removeKeyFiles(const QString& key, int removedSegmentKey)
{
    removeKeyFile(YqLocalIpc::sharedMemoryKeyFile(key), key_t(removedSegmentKey));
    removeLock(key);
}

bool YqPrivateSharedMemory::detach()
{
    if (!isAttached())
        return false;
    ::shmdt(m_data);
    m_data = nullptr;
    m_size = 0;
    struct shmid_ds info = {};
    if (::shmctl(m_shmId, IPC_STAT, &info) == 0 && info.shm_nattch == 0)
        removeAll(m_shmId, info.shm_perm.__key);
    m_shmId = -1;
    return true;
}

bool YqPrivateSharedMemory::lock(int timeoutMs)
{
    if (m_locked)
        return true;
    if (!openLock())
        return false;
    QElapsedTimer clock;
    clock.start();
    bool reopened = false;
    while (true) {
        const qint64 left = qMax<qint64>(0, timeoutMs - clock.elapsed());
        struct timespec wait = {time_t(left / 1000), long(left % 1000) * 1000000L};
        struct sembuf operation = {0, -1, SEM_UNDO};
        if (::semtimedop(m_semId, &operation, 1, &wait) == 0) {
            m_locked = true;
            return true;
        }
        if (errno == EINTR && clock.elapsed() < timeoutMs)
            continue;
        if (errno == EAGAIN || errno == EINTR)
            return fail(LockTimeout, QStringLiteral("the lock was not free within %1 ms").arg(timeoutMs));
        if ((errno == EIDRM || errno == EINVAL) && !reopened) {
            // Removed by the last process that detached: make or find it again.
            reopened = true;
            m_semId = -1;
            if (!openLock())
                return false;
            continue;
        }
        return failErrno("lock");
    }
}

bool YqPrivateSharedMemory::unlock()
{
    if (!m_locked)
        return false;
    m_locked = false;
    struct sembuf operation = {0, 1, SEM_UNDO};
    return ::semop(m_semId, &operation, 1) == 0 || failErrno("unlock");
}
