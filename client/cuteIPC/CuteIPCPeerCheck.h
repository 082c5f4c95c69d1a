#pragma once

#include <QtGlobal>

#include <functional>

// Local sockets are trusted only between processes of the same user: both ends compare the
// peer's user id with their own effective one. An end that knows which process it must meet
// (a server its parent, a client the server it started) also requires the peer's process id.
class CuteIPCPeerCheck
{
public:
    // Reads the user id of the peer of a connected local socket; false when it can't be read.
    using PeerUidSource = std::function<bool(qintptr descriptor, uint *uid)>;

    // `requiredPid` 0 accepts any process of the user.
    static bool isTrustedPeer(qintptr descriptor, qint64 requiredPid = 0);
    static bool isTrustedUid(uint peerUid);
    static uint ownUid();

    // Replaces how peer ids are read (tests); an empty source restores the operating system's.
    static void setPeerUidSource(PeerUidSource source);

    // The process id of the peer; 0 when it can't be read.
    static qint64 peerPid(qintptr descriptor);

private:
    static bool systemPeerUid(qintptr descriptor, uint *uid);
};
