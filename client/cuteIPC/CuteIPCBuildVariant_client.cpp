/*
 * Fixes the client build's answers: images are encoded, nothing is logged.
 */
#include "CuteIPCBuildVariant.h"

bool CuteIPCBuildVariant::encodesImages()
{
    return true;
}

bool CuteIPCBuildVariant::isServerBuild()
{
    return false;
}

void CuteIPCBuildVariant::serverLog(const char *, int, const QString &) {}
