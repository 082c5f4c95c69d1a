#pragma once

#include <QtGlobal>

#include <functional>

// Local sockets are trusted only between processes of the same user: both ends compare the
// peer's user id with their own effective one.
class CuteIPCPeerCheck
{
public:
    // Reads the user id of the peer of a connected local socket; false when it can't be read.
    using PeerUidSource = std::function<bool(qintptr descriptor, uint *uid)>;

    static bool isTrustedPeer(qintptr descriptor);
    static bool isTrustedUid(uint peerUid);
    static uint ownUid();

    // Replaces how peer ids are read (tests); an empty source restores the operating system's.
    static void setPeerUidSource(PeerUidSource source);

private:
    static bool systemPeerUid(qintptr descriptor, uint *uid);
};
