#pragma once

#include <QString>
#include <QtGlobal>

// Local sockets and shared objects of this program belong to the user who runs it: the helpers
// below read who is at the other end of a socket and give folders no one else can write in.
namespace YqLocalIpc {

uint ownUid();

// The user id (and process id) of the peer of a connected local socket; false when it can't be read.
bool peerCredentials(qintptr descriptor, uint* uid, qint64* pid = nullptr);
// True when the peer of the socket runs as this user.
bool isOwnPeer(qintptr descriptor);

// A folder where only this user can create names: $XDG_RUNTIME_DIR when it is this user's and
// closed to others, else "<temp>/yq-<uid>", made 0700; when that one is another user's, open to
// others or a link, "<cache>/yq-<uid>" under this user's cache folder, made 0700. Empty, with the
// reasons in `error`, when neither is a folder of this user closed to others.
QString privateRuntimeDir(QString* error = nullptr);
// The path of a local socket `name` in that folder; empty (reasons in `error`) without one.
QString privateSocketPath(const QString& name, QString* error = nullptr);

// True when `path` is a directory (not a link) of this user that no one else may enter or write.
bool isPrivateDir(const QString& path);

// The files whose inodes give the System V keys of a QSharedMemory key and of its lock.
QString sharedMemoryKeyFile(const QString& key);
QString semaphoreKeyFile(const QString& key);

} // namespace YqLocalIpc
