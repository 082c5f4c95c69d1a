/*
 * Applies settings received as JSON to ini files, plain files and the properties of an object, and
 * reads the list of owned skins. applyUserCustomConfig walks the entries, analysisUserCustomConfig
 * picks the target of each, and configFileInside decides whether a file path may be used at all.
 * The functions share no state: each opens the settings it needs from the path it is given.
 */
#include "CUserCustomConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace YqLobby {

namespace {

// The slash is part of the comparison: for the folder /a/conf the path /a/conf/x passes, while
// /a/conf2/x does not, although it begins with the same letters.
bool isInside(const QString& canonicalPath, const QString& canonicalFolder)
{
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

// A key that names no declared property becomes a dynamic property of the target, as setProperty
// does in Qt.
void setProperties(QObject* target, const QJsonObject& values)
{
    if (!target)
        return;
    for (auto it = values.begin(); it != values.end(); ++it)
        target->setProperty(it.key().toLatin1().constData(), it.value().toVariant());
}

} // namespace

QString configFileInside(const QString& folder, const QString& filePath)
{
    // Backslashes are refused outright, because the split below knows only the forward slash and
    // would take a path with backslashes for a single part.
    if (folder.isEmpty() || filePath.isEmpty() || QDir::isAbsolutePath(filePath) || filePath.contains(QLatin1Char('\\')))
        return {};
    const QStringList parts = filePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};
    const QString base = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty when the folder does not exist, so nothing is written for a
    // folder that has not been made yet.
    if (base.isEmpty())
        return {};
    // Every part that exists (or is a link, dangling ones included) must resolve inside the folder.
    QString path = base;
    // Walks down from the folder one part at a time, so a link in the middle of the path is
    // noticed and not only one at its end.
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        // The first part that does not exist ends the walk, since nothing can exist below it. A
        // dangling link does not end it: its canonical path is empty and the check below refuses
        // it.
        if (!info.isSymLink() && !info.exists())
            break;
        const QString canonical = info.canonicalFilePath();
        // A part that leads back to the folder itself is refused too, so "./a.ini" gives an empty
        // result.
        if (canonical.isEmpty() || !isInside(canonical, base) || canonical == base)
            return {};
    }
    // Joined again from the parts, which drops doubled slashes: "sub//a.ini" becomes "sub/a.ini"
    // below the folder.
    return base + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// An entry without "data" is skipped whole, a deletion included. SERVER_CONFIG sets properties and
// touches no file; the two folder names lead to a file; another basePath does nothing.
void analysisUserCustomConfig(QJsonObject& entry, const CustomConfigTargets& targets)
{
    if (!entry.contains(QStringLiteral("data")))
        return;
    const QString basePath = entry.value(QStringLiteral("basePath")).toString();
    const QString filePath = entry.value(QStringLiteral("filePath")).toString();
    const QString writeType = entry.value(QStringLiteral("writeType")).toString();
    const QJsonValue data = entry.value(QStringLiteral("data"));

    if (basePath == QLatin1String("SERVER_CONFIG")) {
        if (data.isObject())
            setProperties(targets.serverConfig, data.toObject());
        return;
    }
    QString folder;
    if (basePath == QLatin1String("LOCAL_CONFIG_PATH"))
        folder = targets.userConfigDir;
    else if (basePath == QLatin1String("EXE_CONFIG_PATH"))
        folder = targets.exeConfigDir;
    else
        return;
    const QString path = configFileInside(folder, filePath);
    if (path.isEmpty())
        return;

    // Deletion comes before writing, so DELETE with an object or a text replaces the file, and
    // DELETE with null data just removes it. Without DELETE the keys of an object are merged into
    // the existing ini file.
    if (writeType == QLatin1String("DELETE"))
        QFile::remove(path);
    if (data.isObject()) {
        QSettings settings(path, QSettings::IniFormat);
        const QJsonObject groups = data.toObject();
        for (auto group = groups.begin(); group != groups.end(); ++group) {
            // A value directly at the top level has no group to go into and is left out.
            if (!group.value().isObject())
                continue;
            settings.beginGroup(group.key());
            const QJsonObject keys = group.value().toObject();
            for (auto key = keys.begin(); key != keys.end(); ++key)
                settings.setValue(key.key(), key.value().toVariant());
            settings.endGroup();
        }
        settings.sync();
    } else if (data.isString()) {
        QFile file(path);
        // Append mode adds the text at the end of the file and creates the file when there is
        // none.
        if (file.open(QIODevice::ReadWrite | QIODevice::Append))
            file.write(data.toString().toUtf8());
    }
}

void applyUserCustomConfig(const QByteArray& body, const CustomConfigTargets& targets)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return;
    const QJsonValue configs = doc.object().value(QStringLiteral("configs"));
    if (!configs.isArray())
        return;
    for (const QJsonValue& item : configs.toArray()) {
        if (!item.isObject())
            continue;
        QJsonObject entry = item.toObject();
        analysisUserCustomConfig(entry, targets);
    }
}

void applyPersistedServerConfig(const QString& userInfoPath, QObject* serverConfig)
{
    if (!serverConfig)
        return;
    QSettings settings(userInfoPath, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("server_config"));
    // Only keys directly in the group are read; keys of nested groups are not.
    for (const QString& key : settings.childKeys())
        serverConfig->setProperty(key.toLatin1().constData(), settings.value(key));
    settings.endGroup();
}

QList<userSkinInfo> parseUserSkinInfoList(const QJsonValue& value)
{
    QList<userSkinInfo> list;
    if (!value.isArray())
        return list;
    for (const QJsonValue& item : value.toArray()) {
        // An element that is no object gives an entry with goodsId 0 and empty texts, so the list
        // stays as long as the array.
        const QJsonObject object = item.toObject();
        userSkinInfo info;
        info.goodsId = object.value(QStringLiteral("goodsId")).toInt();
        info.goodsKey = object.value(QStringLiteral("goodsKey")).toString();
        info.color1 = object.value(QStringLiteral("color1")).toString();
        info.goodsName = object.value(QStringLiteral("goodsName")).toString();
        info.skinUrl = object.value(QStringLiteral("skinUrl")).toString();
        info.skinMd5 = object.value(QStringLiteral("skinMd5")).toString();
        list.append(info);
    }
    return list;
}

bool chosenSkinLost(const QString& userInfoPath, const QJsonValue& ownedSkins)
{
    QSettings settings(userInfoPath, QSettings::IniFormat);
    const int theme = settings.value(QStringLiteral("config/theme"), 0).toInt();
    const int themeId = settings.value(QStringLiteral("config/themeId"), -1).toInt();
    // Only a bought skin, theme 5 with a stored id, can be lost. With theme 5 and id 12, owned ids
    // 3 and 7 give true; theme 2 gives false whatever is owned.
    if (theme != 5 || themeId == -1)
        return false;
    for (const userSkinInfo& skin : parseUserSkinInfoList(ownedSkins)) {
        if (skin.goodsId == themeId)
            return false;
    }
    return true;
}

} // namespace YqLobby
