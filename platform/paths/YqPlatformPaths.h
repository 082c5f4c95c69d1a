#pragma once

#include <QString>

// Where the client keeps its files on this platform. On Linux everything the bundle's resource
// folder would hold (local settings, logs, skins, user data) lives in the user's writable data
// location, never in the install folder.
namespace YqPlatformPaths {

// The user's generic writable data folder ($XDG_DATA_HOME, ~/.local/share).
QString genericDataDir();

// The client's own data folder: genericDataDir() + "/YqYavClient".
QString appDataDir();

} // namespace YqPlatformPaths
