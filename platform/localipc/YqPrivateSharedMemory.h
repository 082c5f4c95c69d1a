#pragma once

#include <QString>

/*!
 * A System V shared-memory segment and its lock (a one-count semaphore) that belong to this
 * user. Keys are those QSharedMemory derives from the same key text, so a QSharedMemory of the
 * same user meets the same segment and lock.
 *
 * Unlike QSharedMemory it trusts nothing another user made first: the segment and the lock are
 * created exclusively with mode 0600; a segment, a lock or a key file found existing is used only
 * when this user created and owns it and no one else may touch it (IPC_STAT), else the call fails
 * with NotOurs. Every wait for the lock is bounded.
 *
 * Not thread-safe: one object per thread.
 */
class YqPrivateSharedMemory
{
public:
    enum Error {
        NoError,
        AlreadyExists, // create(): a segment of the key exists
        NotFound,      // attach(): no segment of the key
        NotOurs,       // a segment, lock or key file of another user, or one open to others
        LockTimeout,   // lock(): not acquired in time
        SystemError,
    };

    static constexpr int kDefaultLockTimeoutMs = 2000;

    explicit YqPrivateSharedMemory(const QString& key);
    ~YqPrivateSharedMemory();
    YqPrivateSharedMemory(const YqPrivateSharedMemory&) = delete;
    YqPrivateSharedMemory& operator=(const YqPrivateSharedMemory&) = delete;

    QString key() const { return m_key; }

    // Creates the segment (zero-filled) and attaches to it.
    bool create(int size);
    // Attaches to the existing segment of the key.
    bool attach();
    // The last process to detach removes the segment, its lock and their key files.
    bool detach();
    bool isAttached() const { return m_data != nullptr; }

    bool lock(int timeoutMs = kDefaultLockTimeoutMs);
    bool unlock();

    void* data() { return m_data; }
    const void* data() const { return m_data; }
    const void* constData() const { return m_data; }
    int size() const { return m_size; }

    // Removes the lock of `key` and its key file when they are this user's.
    static void removeLock(const QString& key);
    // After the segment of `key` (System V key `removedSegmentKey`) was removed by id elsewhere:
    // its key file, its lock and the lock's key file.
    static void removeKeyFiles(const QString& key, int removedSegmentKey);

    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }

private:
    bool fail(Error error, const QString& text);
    bool failErrno(const char* what);
    bool openKeyFile(const QString& path, int* key);
    // The lock of the key, this user's; *made tells whether this call made it.
    bool openLock(bool* made = nullptr);
    // Removes a lock made by the failing call; returns false.
    bool dropLock(bool madeNow);
    void removeAll(int shmId, int shmKey);
    // Removes the lock this object holds open, and its key file.
    void removeOwnLock();

    const QString m_key;
    int m_semId = -1;
    int m_shmId = -1;
    void* m_data = nullptr;
    int m_size = 0;
    bool m_locked = false;
    Error m_error = NoError;
    QString m_errorString;
};
