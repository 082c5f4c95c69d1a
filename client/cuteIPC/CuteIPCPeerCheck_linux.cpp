#include "CuteIPCPeerCheck.h"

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

bool CuteIPCPeerCheck::isTrustedPeer(qintptr descriptor)
{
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
