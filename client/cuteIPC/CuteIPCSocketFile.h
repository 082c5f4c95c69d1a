#pragma once

#include <QString>
#include <QtGlobal>

// The file of a local server: made exclusively, mode 0600. A name where a server still answers
// is never taken over; a socket file of this user whose server has ended is replaced; anything
// else at the path (another user's file, a file that is no socket) is left alone.
class CuteIPCSocketFile
{
public:
    // A name with a slash is a path; any other lies in the temporary folder, as QLocalServer
    // places it.
    static QString pathOf(const QString &name);
    // A listening socket bound at `path`; -1 with the reason in `error`.
    static qintptr listen(const QString &path, QString *error);
};
