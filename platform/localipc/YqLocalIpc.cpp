#include "YqLocalIpc.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace YqLocalIpc {

namespace {

// The naming QSharedMemory and QSystemSemaphore use: prefix, the key's ASCII letters, the
// hex SHA-1 of the key, in the temporary folder.
QString qtKeyFile(const QString& key, const char* prefix)
{
    if (key.isEmpty())
        return QString();
    QString name = QLatin1String(prefix);
    for (const QChar ch : key) {
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))
            name += ch;
    }
    name += QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QDir::tempPath() + QLatin1Char('/') + name;
}

// "<base>/yq-<uid>", made 0700; empty with the reason when it is not a folder of this user
// closed to others.
QString ownDir(const QString& base, QString* error)
{
    const QString dir = base + QStringLiteral("/yq-%1").arg(ownUid());
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("%1 can't be made: %2").arg(dir, QString::fromLocal8Bit(strerror(errno)));
        return QString();
    }
    if (!isPrivateDir(dir)) {
        *error = QStringLiteral("%1 is not a folder of this user closed to others").arg(dir);
        return QString();
    }
    return dir;
}

} // namespace

uint ownUid()
{
    return uint(::geteuid());
}

bool peerCredentials(qintptr descriptor, uint* uid, qint64* pid)
{
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    if (uid)
        *uid = uint(credentials.uid);
    if (pid)
        *pid = qint64(credentials.pid);
    return true;
}

bool isOwnPeer(qintptr descriptor)
{
    uint uid = 0;
    return peerCredentials(descriptor, &uid) && uid == ownUid();
}

bool isPrivateDir(const QString& path)
{
    struct stat info = {};
    const QByteArray native = QFile::encodeName(path);
    return !native.isEmpty() && ::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString privateRuntimeDir(QString* error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateDir(runtime))
        return runtime;
    // Anyone may make names in the temporary folder, so another user may have made ours first:
    // then a folder under this user's own cache serves.
    QString tempError;
    const QString temp = ownDir(QDir::tempPath(), &tempError);
    if (!temp.isEmpty())
        return temp;
    const QString cacheBase = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QString cacheError;
    const QString cache = cacheBase.isEmpty() || !QDir().mkpath(cacheBase) ? QString() : ownDir(cacheBase, &cacheError);
    if (cache.isEmpty() && error) {
        *error = tempError + QStringLiteral("; ")
                 + (cacheError.isEmpty() ? QStringLiteral("no cache folder of this user") : cacheError);
    }
    return cache;
}

QString privateSocketPath(const QString& name, QString* error)
{
    const QString dir = privateRuntimeDir(error);
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

QString sharedMemoryKeyFile(const QString& key)
{
    return qtKeyFile(key, "qipc_sharedmemory_");
}

QString semaphoreKeyFile(const QString& key)
{
    return qtKeyFile(key, "qipc_systemsem_");
}

} // namespace YqLocalIpc
