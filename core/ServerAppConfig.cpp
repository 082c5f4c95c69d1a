/*
 * Fills in the one text default; other starting values stand beside their fields.
 */
#include "ServerAppConfig.h"

ServerAppConfig::ServerAppConfig(QObject* parent)
    : QObject(parent)
    , userCustomConfigUrl(QStringLiteral("https://halbrook-oss.yqyav.example/halbrookyavel/userconfig"))
{
}

ServerAppConfig::~ServerAppConfig() = default;
