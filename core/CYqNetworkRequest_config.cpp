// Server application configuration and the recorder profiles.
#include "CYqNetworkRequest.h"

#include "CYqYavCore.h"
#include "UrlUtility.h"
#include "YqApiReplyParser.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

void CYqNetworkRequest::getAppConfig()
{
    CYqYavCore *core = CYqYavCore::instance();
    const QString uuid = core->loginInfo.lastLoginUid.isEmpty() ? core->getUserUuid() : core->loginInfo.lastLoginUid;
    const QJsonObject body{{QStringLiteral("cltVersion"), core->appConfig.version},
                           {QStringLiteral("uuid"), uuid},
                           {QStringLiteral("pid"), productIdText()}};
    QNetworkRequest request;
    UrlUtility::setupRequest(request, apiUrl(QStringLiteral("/yav-config/config/whole/sync"), false),
                             QStringLiteral("application/json"));
    QNetworkReply *reply = networkAccessManager()->post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onRequestGetAppConfigFinished);
}

void CYqNetworkRequest::onRequestGetAppConfigFinished()
{
    qDebug() << "==enter onRequestGetAppConfigFinished";
    QNetworkReply *reply = finishedReply(sender());
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    const QVariantMap items = YqApiReply::appConfigItems(reply->readAll());
    if (items.isEmpty())
        return;

    CYqYavCore *core = CYqYavCore::instance();
    core->aiClassHandsUpTip = items.value(QStringLiteral("AIClassHandsUpTip")).toString();
    core->aiClassSwitchThemeTip = items.value(QStringLiteral("AIClassSwitchThemeTip")).toString();
    YqApiReply::applyServerAppConfig(core->appConfig.serverAppConfig, items);

    const QString useSystemProxy = items.value(QStringLiteral("useSystemProxy")).toString();
    const QByteArray win7RemindType = items.value(QStringLiteral("win7RemindType")).toByteArray();
    const QByteArray workOrderPattern = items.value(QStringLiteral("workOrderPattern")).toByteArray();
    if (!useSystemProxy.isEmpty()) {
        QSettings userInfo(core->getUserInfoFilePath(), QSettings::IniFormat);
        userInfo.setValue(QStringLiteral("app_config/use_system_proxy_server"), useSystemProxy);
    }
    emit sigWin7Remind(win7RemindType);
    if (!workOrderPattern.isEmpty())
        parseWorkOrderPattern(workOrderPattern);
}

void CYqNetworkRequest::parseWorkOrderPattern(const QByteArray &json)
{
    const QList<WorkOrderPattern> patterns = YqApiReply::parseWorkOrderPatterns(json);
    if (!patterns.isEmpty())
        CYqYavCore::instance()->workOrderPatterns = patterns;
}

void CYqNetworkRequest::parseObsRecordSetting(const QByteArray &json)
{
    CYqYavCore *core = CYqYavCore::instance();
    YqApiReply::writeObsRecordSetting(json, core->getUserConfigDir(), core->getUserInfoFilePath());
}
