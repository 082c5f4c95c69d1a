/*
 * Derives both folders from Qt's GenericDataLocation; the paths are only composed here, not
 * created.
 */
#include "YqPlatformPaths.h"

#include <QStandardPaths>

namespace YqPlatformPaths {

QString genericDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString appDataDir()
{
    return genericDataDir() + QStringLiteral("/YqYavClient");
}

} // namespace YqPlatformPaths
