#include "CYqYavCore.h"

#include "CKeychainCredentialStore.h"
#include "YqLessonWords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <QUuid>

namespace {
// Built-in probes of the online detection: the backend's image host (a deployment value) and a
// public reference web site.
const char kDetectHostA[] = "203.0.113.10";
const char kDetectHostB[] = "1.1.1.1";
} // namespace

CYqYavCore* CYqYavCore::instance()
{
    static CYqYavCore core;
    return &core;
}

CYqYavCore::CYqYavCore()
    : detectHostA(QString::fromLatin1(kDetectHostA))
    , detectHostB(QString::fromLatin1(kDetectHostB))
{
    // Whatever thread asks first, the state belongs to the GUI thread.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());

    qRegisterMetaType<YqUserInfo>("YqUserInfo");
    qRegisterMetaType<YqGlobal::MediaType>("YqGlobal::MediaType");
    qRegisterMetaType<YqGlobal::NetworkState>("YqGlobal::NetworkState");
    qRegisterMetaType<YqGlobal::SubscribeType>("YqGlobal::SubscribeType");
    qRegisterMetaType<QList<YqUserInfo>>("QList<YqUserInfo>");
    qRegisterMetaType<QList<StudentGroup>>("QList<StudentGroup>");
    qRegisterMetaType<DeviceState>("DeviceState");
}

CYqYavCore::~CYqYavCore() = default;

void CYqYavCore::postToCore(std::function<void(CYqYavCore&)> change)
{
    if (!change)
        return;
    if (QThread::currentThread() == thread()) {
        change(*this);
        return;
    }
    QMetaObject::invokeMethod(this, [this, change = std::move(change)] { change(*this); }, Qt::QueuedConnection);
}

void CYqYavCore::setCredentialStore(ICredentialStore* store)
{
    m_credentialStore = store;
}

ICredentialStore* CYqYavCore::credentialStore()
{
    if (m_credentialStore)
        return m_credentialStore;
    static CKeychainCredentialStore platformStore(QStringLiteral("YqYavClient"));
    return &platformStore;
}

void CYqYavCore::init(bool isStudent)
{
    appConfig.startTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));

    QSettings builtIn(QStringLiteral(":/core_res/setting_core.ini"), QSettings::IniFormat);
    if (!readsCleanly(builtIn.fileName()) || builtIn.allKeys().isEmpty())
        qWarning() << "core: the built-in settings cannot be read; using the defaults";
    initAppConfig(builtIn);

    const QString localPath = getLocalSettingsFilePath();
    if (QFile::exists(localPath)) {
        QSettings local(localPath, QSettings::IniFormat);
        if (!readsCleanly(localPath))
            qWarning() << "core: the local settings file" << localPath << "is unreadable or corrupt; keeping the built-in values";
        else
            initAppConfig(local);
    }

    loginInfo.configRole = loginInfo.role;
    if (isStudent)
        loginInfo.role = YqLessonWords::student();

    QSettings userInfo(getUserInfoFilePath(), QSettings::IniFormat);
    if (!readsCleanly(getUserInfoFilePath()))
        qWarning() << "core: the user file" << getUserInfoFilePath() << "is unreadable or corrupt; keeping the current login data";
    const QString group = loginGroup();
    userInfo.beginGroup(group);
    loginInfo.mobile = userInfo.value(QStringLiteral("mobile"), loginInfo.mobile).toString();
    loginInfo.deviceId = QUuid::createUuid().toString(QUuid::Id128);
    loginInfo.password = readRememberedPassword(userInfo, group);
    loginInfo.rememberPassword = userInfo.value(QStringLiteral("remember_pw"), loginInfo.rememberPassword).toBool();
    loginInfo.lastLoginUid = userInfo.value(QStringLiteral("lastLoginUid"), loginInfo.lastLoginUid).toString();
    if (loginInfo.selfInfo.userId.isEmpty())
        loginInfo.selfInfo.userId = loginInfo.lastLoginUid;
    userInfo.endGroup();
    appConfig.isBeautyOpen = userInfo.value(QStringLiteral("user_data/isBeautyOpen"), appConfig.isBeautyOpen).toBool();
}

bool CYqYavCore::isUseCefSelfRendering() const
{
    return useCefSelfRendering;
}

void CYqYavCore::setUseCefSelfRendering(bool)
{
    useCefSelfRendering = false;
}

void CYqYavCore::setEyeProtectionMode(bool)
{
}
