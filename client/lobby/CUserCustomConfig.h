#pragma once
// The signed-in user's custom configuration (settings files and server switches written from the
// backend's per-user file) and the owned-skin list. GUI thread only.
#include "YqGlobal.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

class QObject;

/// One owned skin, as the skin chooser lists it.
struct userSkinInfo
{
    int goodsId = 0;
    QString goodsKey;
    QString color1;
    QString goodsName;
    QString skinUrl;
    QString skinMd5;
    // The skin chooser's own state of the entry.
    YqGlobal::ThemeColor themeColor = YqGlobal::ThemeSkin; // 0 to 3 built-in themes, 5 a bought skin
    int downloadProgress = -1;  // 0 to 100 while a download runs
    bool isSelected = false;    // the theme in use
    bool needDownload = false;  // no unpacked package with a readable config.json
    bool needUpdate = false;    // the unpacked package carries another MD5
    QString trackEventId;       // analytics event sent when the entry is applied
};

namespace YqLobby {

/// Where custom configuration entries may write.
struct CustomConfigTargets
{
    QString userConfigDir;
    QString exeConfigDir;
    QObject* serverConfig = nullptr;
};

/// @p filePath inside @p folder, or an empty text when it is empty, absolute, climbs out, or
/// reaches outside the folder through a symbolic link (canonical paths compared).
QString configFileInside(const QString& folder, const QString& filePath);

/// Applies one entry of the "configs" array.
void analysisUserCustomConfig(QJsonObject& entry, const CustomConfigTargets& targets);

/// Applies every object entry of a custom configuration body; a body that does not parse changes nothing.
void applyUserCustomConfig(const QByteArray& body, const CustomConfigTargets& targets);

/// Sets the group "server_config" of @p userInfoPath on @p serverConfig, key by key.
void applyPersistedServerConfig(const QString& userInfoPath, QObject* serverConfig);

/// The owned skins of a skin-info reply's data; empty when @p value is not an array.
QList<userSkinInfo> parseUserSkinInfoList(const QJsonValue& value);

/// Whether the chosen bought skin of @p userInfoPath must fall back to the default theme.
bool chosenSkinLost(const QString& userInfoPath, const QJsonValue& ownedSkins);

} // namespace YqLobby
