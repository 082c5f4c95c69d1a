/*
 * Makes the listening Unix socket of a local server without taking a name that is in use. listen()
 * tries bindAndListen(); if the path is taken, occupantOf() finds out by whom, and the socket of
 * an ended server is removed under FolderLock before the next try. Failures travel in errno, which
 * has to survive the clean-up calls in between.
 */
#include "CuteIPCSocketFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Bounded: anyone who may open the folder may also hold its lock.
constexpr int kFolderLockWaitMs = 2000;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool fillAddress(const QByteArray &path, sockaddr_un *address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so that the zero left by memset still ends it: with
    // the 108 bytes of Linux, 107 fit and 108 are refused.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Binds exclusively (bind never replaces a file) and listens; -1 with errno set.
int bindAndListen(const QByteArray &path)
{
    sockaddr_un address;
    if (!fillAddress(path, &address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        // Saved because close() may change errno, and listen() decides by it whether the path is
        // taken.
        const int code = errno;
        ::close(fd);
        errno = code;
        return -1;
    }
    // A connect is refused until listen(), so mode 0600 is in place before the first client can
    // get in. On failure the file is unlinked too: the bind above succeeded, so it was made here.
    if (::chmod(path.constData(), 0600) != 0 || ::listen(fd, 50) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(path.constData());
        errno = code;
        return -1;
    }
    return fd;
}

enum class Occupant { None, Live, Ended, NotOurs };

// Who holds the path that bind found taken.
Occupant occupantOf(const QByteArray &path)
{
    struct stat info = {};
    // lstat does not follow links, so a symbolic link counts as NotOurs even when it leads to a
    // socket of this user.
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT ? Occupant::None : Occupant::NotOurs;
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
        return Occupant::NotOurs;
    sockaddr_un address;
    // The path is known to fit: listen() asks only after EADDRINUSE, which bind gives after the
    // same address was filled.
    fillAddress(path, &address);
    // Non-blocking, so that a server with a full backlog answers EAGAIN at once instead of holding
    // up the caller.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Occupant::NotOurs;
    const int result = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    const int code = errno;
    ::close(fd);
    // A full backlog (EAGAIN) is a server all the same.
    if (result == 0 || code == EAGAIN || code == EINPROGRESS)
        return Occupant::Live;
    // The file is there but nobody listens on it any more.
    if (code == ECONNREFUSED)
        return Occupant::Ended;
    // The file can vanish between lstat and connect; the name is then free.
    return code == ENOENT ? Occupant::None : Occupant::NotOurs;
}

// The folder's lock: servers taking a name in it check and replace one at a time.
class FolderLock
{
public:
    explicit FolderLock(const QByteArray &folder)
    {
        m_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        QElapsedTimer clock;
        clock.start();
        // Polled every 5 ms, because a blocking flock would have no time limit. On a timeout or
        // another error m_fd goes back to -1 and held() is false.
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || clock.elapsed() > kFolderLockWaitMs) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            QThread::msleep(5);
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice; closing it is what releases the lock.
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace

QString CuteIPCSocketFile::pathOf(const QString &name)
{
    if (name.contains(QLatin1Char('/')))
        return name;
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
}

qintptr CuteIPCSocketFile::listen(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // Without the lock a name is still taken exclusively, but a socket left behind is not replaced.
    const FolderLock lock(QFile::encodeName(QFileInfo(path).absolutePath()));
    // A leftover socket takes two rounds: the first bind fails, the file is unlinked, and the
    // second bind succeeds. The limit of three ends a race with others who keep taking the name.
    // The caller owns the descriptor returned.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = bindAndListen(native);
        if (fd >= 0)
            return fd;
        if (errno != EADDRINUSE) {
            *error = QStringLiteral("%1: %2").arg(path, systemError(errno));
            return -1;
        }
        switch (occupantOf(native)) {
        case Occupant::None:
            break; // gone meanwhile: bind again
        case Occupant::Live:
            *error = QStringLiteral("%1: a server answers there").arg(path);
            return -1;
        case Occupant::NotOurs:
            *error = QStringLiteral("%1: taken by a file that is no socket of this user").arg(path);
            return -1;
        case Occupant::Ended:
            if (!lock.held()) {
                *error = QStringLiteral("%1: left by an ended server, and its folder's lock is held").arg(path);
                return -1;
            }
            // ENOENT is no failure here, since the name is free either way.
            if (::unlink(native.constData()) != 0 && errno != ENOENT) {
                *error = QStringLiteral("%1: %2").arg(path, systemError(errno));
                return -1;
            }
            break;
        }
    }
    *error = QStringLiteral("%1: taken again and again").arg(path);
    return -1;
}
