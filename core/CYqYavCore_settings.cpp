/*
 * Loads and saves what outlives a run: application settings, the device id, login data and the
 * remembered password. Two INI files are involved, the local settings under the application data
 * folder and the user info under the generic data folder, while the password itself belongs in the
 * credential store. Writers first ask isWritable(), which parses a private copy through
 * readsCleanly(), and give up if the file is damaged. After writing they sync and then look at the
 * status, because setValue() alone does not report a failed write.
 */
#include "CYqYavCore.h"

#include "ICredentialStore.h"
#include "YqLessonWords.h"
#include "YqPlatformPaths.h"
#include "YqScramble.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTemporaryFile>
#include <QUuid>

namespace {
const char kTeacherLogin[] = "teacher_login";
const char kStudentLogin[] = "student_login";
} // namespace

// Judged on a private copy: QSettings shares one parsed copy of a file between its objects, so
// only the object that happened to parse it would see its status. Qt 5 also reports a format
// error for any file that starts with a UTF-8 byte-order mark although it reads it well, so the
// mark is left out of the copy. A file that does not exist yet is sound.
bool CYqYavCore::readsCleanly(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    // A file that exists but cannot be opened counts as damaged, and so does a failure to make the
    // copy below. In doubt the answer is false, which keeps writers away from the file.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size())
        return false;
    // Closing flushes the bytes so that QSettings can read them by name. The temporary file stays
    // on disk until copy goes out of scope.
    copy.close();
    QSettings check(copy.fileName(), QSettings::IniFormat);
    check.allKeys();
    return check.status() == QSettings::NoError;
}

// A file that did not read back cleanly is left alone: writing it would drop the keys that
// could not be read.
bool CYqYavCore::isWritable(const QString& path)
{
    if (readsCleanly(path))
        return true;
    qWarning() << "core: not writing to" << path << "which is unreadable or corrupt";
    return false;
}

QString CYqYavCore::getDataPath() const
{
    return YqPlatformPaths::appDataDir();
}

// Read and changed by writeLocalSettings(), which never creates it.
QString CYqYavCore::getLocalSettingsFilePath() const
{
    return getDataPath() + QStringLiteral("/config/setting_core.ini");
}

QString CYqYavCore::getExeConfigDir() const
{
    return YqPlatformPaths::appDataDir() + QStringLiteral("/config");
}

QString CYqYavCore::getSkinPath() const
{
    return YqPlatformPaths::appDataDir() + QStringLiteral("/Skin");
}

// Kept apart from getExeConfigDir(): this folder lies under the generic data location and also
// holds userinfo.ini.
QString CYqYavCore::getUserConfigDir() const
{
    return YqPlatformPaths::genericDataDir() + QStringLiteral("/YqYavClient/config");
}

QString CYqYavCore::getUserInfoFilePath() const
{
    return YqPlatformPaths::genericDataDir() + QStringLiteral("/YqYavClient/config/userinfo.ini");
}

// Each key falls back to the member's present value, so a missing key changes nothing. Reading a
// second settings object over the first therefore overrides just the keys it contains.
void CYqYavCore::initAppConfig(QSettings& settings)
{
    auto text = [&settings](const char* key, QString& member) {
        member = settings.value(QLatin1String(key), member).toString();
    };
    auto flag = [&settings](const char* key, bool& member) {
        member = settings.value(QLatin1String(key), member).toBool();
    };
    NetworkUrl& url = appConfig.networkUrl;

    text("login/role", loginInfo.role);
    flag("login/use_config_login_for_test", loginInfo.useConfigLoginForTest);
    text("app_config/version", appConfig.version);
    text("app_config/demand_version", appConfig.demandVersion);
    text("app_config/environment", appConfig.environment);
    text("network_url/socketio_url", url.socketio_url);
    text("network_url/get_app_config_url", url.get_app_config_url);
    text("network_url/buy_course_url", url.buy_course_url);
    text("network_url/login_url", url.login_url);
    text("network_url/home_url", url.home_url);
    text("network_url/room_url", url.room_url);
    text("network_url/chat_url", url.chat_url);
    text("network_url/littleBlackBoardUrl", url.littleBlackBoardUrl);
    text("network_url/yav_api_url", url.yav_api_url);
    text("network_url/replay_url", url.replay_url);
    text("network_url/work_order_chat_url", url.work_order_chat_url);
    text("network_url/tracker_url", url.tracker_url);
    text("network_url/check_update_url", url.check_update_url);
    text("network_url/shop_window_url", url.shop_window_url);
    text("network_url/goods_box_url", url.goods_box_url);
    text("help_center/net_delay_host", appConfig.helpNetDelayHost);
    text("help_center/service_delay_host", appConfig.helpServiceDelayHost);
    flag("app_config/show_guide_page", appConfig.showGuidePage);
    flag("app_config/hide_web_loading", appConfig.hideWebLoading);
    flag("app_config/test_verify_image_failure", appConfig.testVerifyImageFailure);
    flag("app_config/show_self_study_tip", appConfig.showSelfStudyTip);
    flag("app_config/show_pk_tip", appConfig.showPkTip);
    flag("drillroom/stu_apply_in", appConfig.stuApplyIn);
    appConfig.stuApplyLid = settings.value(QStringLiteral("drillroom/stu_apply_lid"), appConfig.stuApplyLid).toUInt();
    text("drillroom/stu_apply_drid", appConfig.stuApplyDrid);
    flag("app_config/record_playout", appConfig.recordPlayout);
    flag("app_config/obs_log_open", appConfig.obsLogOpen);
    // The fallback applies only to a missing key. Text that is not a number reads as 0.
    appConfig.autoQuitTime = static_cast<int>(settings.value(QStringLiteral("study_room/auto_quit_time"), appConfig.autoQuitTime).toUInt());
}

// The name serves both as the INI group and as the key in the credential store, so teacher and
// student logins are remembered separately. Any role other than teacher, an empty one included,
// uses the student group.
QString CYqYavCore::loginGroup() const
{
    return QLatin1String(loginInfo.role == YqLessonWords::teacher() ? kTeacherLogin : kStudentLogin);
}

// The store's entry of the group; else a password left scrambled in the file by an earlier
// version, which moves into the store (and out of the file) once the store has taken it.
QString CYqYavCore::readRememberedPassword(QSettings& userInfo, const QString& group)
{
    ICredentialStore* store = credentialStore();
    QString password;
    const auto found = store->readPassword(group, password);
    if (found == ICredentialStore::ReadResult::Found)
        return password;

    // Reached for every store result other than Found, so the old entry also serves when the store
    // cannot be read.
    const QString legacy = userInfo.value(QStringLiteral("password")).toString();
    if (legacy.isEmpty())
        return QString();
    password = decodeString(legacy);
    if (password.isEmpty())
        return QString();
    // The order matters: the file entry is cleared only after the store has accepted the password,
    // so a refusal loses nothing and the move is tried again at the next read. The password is
    // returned in either case.
    if (store->writePassword(group, password) && isWritable(getUserInfoFilePath())) {
        userInfo.setValue(QStringLiteral("password"), QString());
        qInfo() << "core: moved the remembered password of" << group << "into the credential store";
    } else {
        qWarning() << "core: the credential store refused the remembered password of" << group;
    }
    return password;
}

// Returns the stored device id or creates one, a UUID without braces behind the prefix "mac-". If
// the file is unreadable or corrupt the new id is returned but not saved, so the next call yields
// a different one.
QString CYqYavCore::getUserUuid()
{
    QSettings userInfo(getUserInfoFilePath(), QSettings::IniFormat);
    QString uuid = userInfo.value(QStringLiteral("config/uuid")).toString();
    if (uuid.isEmpty()) {
        uuid = QStringLiteral("mac-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!isWritable(getUserInfoFilePath()))
            return uuid;
        userInfo.setValue(QStringLiteral("config/uuid"), uuid);
        userInfo.sync();
        if (userInfo.status() != QSettings::NoError)
            qWarning() << "core: cannot store the device id in" << getUserInfoFilePath();
    }
    return uuid;
}

void CYqYavCore::saveUserLoginData()
{
    QSettings userInfo(getUserInfoFilePath(), QSettings::IniFormat);
    // Checked before anything is changed, so with a damaged file the credential store is left as
    // it was too.
    if (!isWritable(getUserInfoFilePath()))
        return;
    const QString group = loginGroup();
    userInfo.beginGroup(group);
    userInfo.setValue(QStringLiteral("mobile"), loginInfo.mobile);
    userInfo.setValue(QStringLiteral("remember_pw"), loginInfo.rememberPassword);
    ICredentialStore* store = credentialStore();
    if (loginInfo.rememberPassword) {
        // A refusal is only logged; the mobile number and the remaining fields are still saved.
        if (!store->writePassword(group, loginInfo.password))
            qWarning() << "core: the credential store refused the password of" << group << "; it is not remembered";
    } else if (!store->removePassword(group)) {
        qWarning() << "core: cannot remove the remembered password of" << group << "from the credential store";
    }
    // Emptied in both cases. A scrambled password left here would be picked up again by
    // readRememberedPassword() after the user chose not to be remembered.
    userInfo.setValue(QStringLiteral("password"), QString());
    userInfo.setValue(QStringLiteral("lastLoginUid"), loginInfo.lastLoginUid);
    userInfo.endGroup();
    userInfo.sync();
    if (userInfo.status() != QSettings::NoError)
        qWarning() << "core: cannot write the login data to" << getUserInfoFilePath();
}

// Keys carry their section, as in "app_config/show_pk_tip", and keys not named in values stay as
// they are. If the file does not exist the call returns without a message and the values last for
// this run at most.
void CYqYavCore::writeLocalSettings(const QVariantMap& values)
{
    const QString path = getLocalSettingsFilePath();
    if (!QFile::exists(path))
        return;
    QSettings local(path, QSettings::IniFormat);
    if (!isWritable(path))
        return;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        local.setValue(it.key(), it.value());
    // Forces the write now, so that the status below covers it.
    local.sync();
    if (local.status() != QSettings::NoError)
        qWarning() << "core: cannot write" << values.keys() << "to" << path;
}
