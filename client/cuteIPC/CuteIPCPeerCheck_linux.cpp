/*
 * Decides whether the process at the other end of a local socket is accepted, from the credentials
 * the Linux kernel keeps for the connection. A required process id is compared first, then the
 * user id, which comes from a replaceable source or from the socket itself. A mutex guards that
 * source.
 */
#include "CuteIPCPeerCheck.h"

#include <QDebug>
#include <QMutex>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QMutex sourceMutex;
CuteIPCPeerCheck::PeerUidSource peerUidSource;

} // namespace

bool CuteIPCPeerCheck::systemPeerUid(qintptr descriptor, uint *uid)
{
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    *uid = uint(credentials.uid);
    return true;
}

uint CuteIPCPeerCheck::ownUid()
{
    return uint(::geteuid());
}

bool CuteIPCPeerCheck::isTrustedUid(uint peerUid)
{
    return peerUid == ownUid();
}

qint64 CuteIPCPeerCheck::peerPid(qintptr descriptor)
{
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return 0;
    return qint64(credentials.pid);
}

bool CuteIPCPeerCheck::isTrustedPeer(qintptr descriptor, qint64 requiredPid)
{
    // An unreadable process id comes back as 0, which differs from a nonzero requirement, so the
    // peer is refused.
    if (requiredPid != 0 && peerPid(descriptor) != requiredPid) {
        qWarning() << "CuteIPC: refused a peer that is not process" << requiredPid;
        return false;
    }
    // The source is copied under the lock and called after it is released, so it may itself call
    // setPeerUidSource without a deadlock.
    PeerUidSource source;
    {
        QMutexLocker locker(&sourceMutex);
        source = peerUidSource;
    }
    uint uid = 0;
    const bool known = source ? source(descriptor, &uid) : systemPeerUid(descriptor, &uid);
    return known && isTrustedUid(uid);
}

void CuteIPCPeerCheck::setPeerUidSource(PeerUidSource source)
{
    QMutexLocker locker(&sourceMutex);
    peerUidSource = std::move(source);
}
