#pragma once

#include <QString>

// What differs between the client's build of the library and the push-and-record server's build
// of the same sources; CMake picks the implementation.
class CuteIPCBuildVariant
{
public:
    // Images and image containers travel in an encoding of their own, except in the server's
    // build, which writes them with Qt's stream operators.
    static bool encodesImages();
    static bool isServerBuild();
    // The server's build also appends the line to its log file "./log/obs_log.log"; the client's
    // build does nothing here.
    static void serverLog(const char *function, int line, const QString &text);
};

#define CUTEIPC_SERVER_LOG(text) CuteIPCBuildVariant::serverLog(__func__, __LINE__, (text))
