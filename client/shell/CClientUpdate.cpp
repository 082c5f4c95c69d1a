#include "CClientUpdate.h"

#include "CYqMessageBox.h"
#include "CUpdateWindow.h"
#include "CYqYavCore.h"
#include "OpenBox.h"
#include "YqTrackAgent.h"
#include "YqUrlOpener.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QWidget>

namespace {

const char kNoUpdate[] = "NOUPDATE";
const char kRemind[] = "REMIND";

// `code` compared as text, so the number 0 and the text "0" both mean success.
QString codeText(const QJsonObject& object)
{
    return object.value(QStringLiteral("code")).toVariant().toString();
}

QNetworkRequest jsonRequest(const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return request;
}

// The body parsed as an object; `error` says why not (parse error, not an object).
QJsonObject parseObject(const QByteArray& body, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("error_from_json");
        return {};
    }
    if (!document.isObject()) {
        *error = QStringLiteral("not_json");
        return {};
    }
    return document.object();
}

bool replyFailed(QNetworkReply* reply)
{
    return !reply || reply->error() != QNetworkReply::NoError;
}

} // namespace

CClientUpdate::CClientUpdate(QWidget* parent)
    : QObject(parent)
    , m_guardedParent(parent)
    , m_currentVersion(CYqYavCore::instance()->appConfig.version)
    , m_manager(new QNetworkAccessManager(this))
    , m_requestTimer(this)
{
    m_requestTimer.setSingleShot(true);
    m_requestTimer.setInterval(5000);
    connect(&m_requestTimer, &QTimer::timeout, this, &CClientUpdate::onRequestTimeout);
}

CClientUpdate::~CClientUpdate()
{
    dropPendingReply();
    if (m_updateWindow)
        m_updateWindow->deleteLater();
}

void CClientUpdate::checkUpdate(bool withGrayscale)
{
    // A new check replaces one still running.
    dropPendingReply();
    m_deploymentForced = false;
    m_checkFailed = false;
    m_updateInfo = UpdateInfo();
    if (!withGrayscale) {
        requestUpdateConfig();
        return;
    }
    const CYqYavCore* core = CYqYavCore::instance();
    QString uuid = core->loginInfo.lastLoginUid;
    if (uuid.isEmpty())
        uuid = CYqYavCore::instance()->getUserUuid();
    QJsonObject body;
    body.insert(QStringLiteral("cltVersion"), m_currentVersion);
    body.insert(QStringLiteral("uuid"), uuid);
    body.insert(QStringLiteral("pid"), QStringLiteral("11783"));
    const QString url = core->appConfig.networkUrl.yav_api_url + QStringLiteral("/yav-config/config/whole/sync");
    send(m_manager->post(jsonRequest(url), QJsonDocument(body).toJson()), &CClientUpdate::onRequestGrayscaleFinished);
}

void CClientUpdate::send(QNetworkReply* reply, void (CClientUpdate::*finished)())
{
    m_pendingReply = reply;
    connect(reply, &QNetworkReply::finished, this, finished);
    m_requestTimer.start();
}

void CClientUpdate::dropPendingReply()
{
    QNetworkReply* reply = m_pendingReply.data();
    m_pendingReply = nullptr;
    if (!reply)
        return;
    // Aborting emits finished at once: disconnected first, so that the reply reports nothing.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void CClientUpdate::requestUpdateConfig()
{
    const QString url = CYqYavCore::instance()->appConfig.networkUrl.check_update_url;
    QNetworkReply* reply = nullptr;
    if (url.endsWith(QLatin1String(".json"))) {
        reply = m_manager->get(jsonRequest(url));
    } else {
        QJsonObject body;
        body.insert(QStringLiteral("cltVersion"), m_currentVersion);
        body.insert(QStringLiteral("cltChannel"), QStringLiteral("18000"));
        body.insert(QStringLiteral("pid"), QStringLiteral("1101"));
        reply = m_manager->post(jsonRequest(url), QJsonDocument(body).toJson());
    }
    send(reply, &CClientUpdate::onRequestCheckUpdateFinished);
}

bool CClientUpdate::readAnswer(const char* finishedLine, QJsonObject& answer, QString& error)
{
    m_requestTimer.stop();
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (reply)
        reply->deleteLater();
    if (reply == m_pendingReply)
        m_pendingReply = nullptr;
    if (replyFailed(reply))
        return false;
    const QByteArray body = reply->readAll();
    qInfo().noquote() << finishedLine << QString::fromUtf8(body);
    answer = parseObject(body, &error);
    return true;
}

void CClientUpdate::finishCheck(Outcome outcome)
{
    m_checkFailed = outcome == Outcome::Failed;
    if (outcome == Outcome::Offered)
        emit sigCheckUpdateResult(true, false);
    else
        emit sigCheckUpdateResult(false, true);
}

void CClientUpdate::onRequestGrayscaleFinished()
{
    QJsonObject answer;
    QString error;
    if (!readAnswer("request grayscale finished:", answer, error)) {
        requestUpdateConfig();
        return;
    }
    if (!error.isEmpty()) {
        qWarning().noquote() << "request grayscale:" + error;
        requestUpdateConfig();
        return;
    }
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const QJsonObject config = data.value(QStringLiteral("config")).toObject();
    const QJsonObject items = config.value(QStringLiteral("items")).toObject();
    const QString upgradeType = items.value(QStringLiteral("baseCheckUpgradeType")).toVariant().toString();
    if (codeText(answer) == QLatin1String("0") && !data.isEmpty() && !config.isEmpty() && !items.isEmpty()
        && !upgradeType.isEmpty() && upgradeType != QLatin1String("1")) {
        // The service has taken this client out of automatic updating.
        finishCheck(Outcome::NoUpdate);
        return;
    }
    requestUpdateConfig();
}

void CClientUpdate::onRequestCheckUpdateFinished()
{
    QJsonObject answer;
    QString error;
    if (!readAnswer("check update finished:", answer, error)) {
        finishCheck(Outcome::Failed);
        return;
    }
    if (!error.isEmpty()) {
        qWarning().noquote() << error;
        finishCheck(Outcome::Failed);
        return;
    }
    if (codeText(answer) != QLatin1String("0")) {
        finishCheck(Outcome::Failed);
        return;
    }
    const QJsonObject deployment =
        answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("deployment")).toObject();
    m_deploymentForced = deployment.value(QStringLiteral("forced")).toVariant().toBool();
    const QString packetUrl = deployment.value(QStringLiteral("packetUrl")).toString();
    if (packetUrl.isEmpty()) {
        // Nothing deployed for this client.
        finishCheck(Outcome::NoUpdate);
        return;
    }
    send(m_manager->get(QNetworkRequest(QUrl(packetRequestUrl(packetUrl, QDateTime::currentSecsSinceEpoch())))),
         &CClientUpdate::onRequestUpdateConfigFinished);
}

QString CClientUpdate::packetRequestUrl(const QString& packetUrl, qint64 secondsSinceEpoch)
{
    // A second "?" would turn the first query's last value into garbage.
    const QChar separator = packetUrl.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return packetUrl + separator + QStringLiteral("ts=") + QString::number(secondsSinceEpoch);
}

void CClientUpdate::onRequestUpdateConfigFinished()
{
    QJsonObject packet;
    QString error;
    if (!readAnswer("request update config finished:", packet, error)) {
        finishCheck(Outcome::Failed);
        return;
    }
    const QString role = CYqYavCore::instance()->loginInfo.configRole == QLatin1String("TEACHER")
        ? QStringLiteral("teacher")
        : QStringLiteral("student");
    const QJsonObject mac = packet.value(QStringLiteral("mac")).toObject();
    if (!error.isEmpty()) {
        qWarning().noquote() << "request update config:" << error;
        finishCheck(Outcome::Failed);
        return;
    }
    if (!mac.contains(role)) {
        qWarning().noquote() << "request update config:" << QStringLiteral("no entry for ") + role;
        finishCheck(Outcome::NoUpdate);
        return;
    }
    const QJsonObject roleObject = mac.value(role).toObject();
    const QString versionKey = QStringLiteral("version") + m_currentVersion;
    bool accepted = false;
    if (roleObject.contains(versionKey) && parseUpdateInfo(roleObject.value(versionKey), m_updateInfo))
        accepted = true;
    else if (roleObject.contains(QStringLiteral("default")))
        accepted = parseUpdateInfo(roleObject.value(QStringLiteral("default")), m_updateInfo);
    else {
        qWarning().noquote() << "request update config: no usable entry for" << role;
        finishCheck(Outcome::NoUpdate);
        return;
    }
    if (accepted && m_updateInfo.type != QLatin1String(kNoUpdate)) {
        m_updateInfo.forced = m_deploymentForced || m_updateInfo.forced;
        finishCheck(Outcome::Offered);
    } else {
        finishCheck(Outcome::NoUpdate);
    }
}

bool CClientUpdate::parseUpdateInfo(const QJsonValue& value, UpdateInfo& info)
{
    if (!value.isObject())
        return false;
    const QJsonObject entry = value.toObject();
    info.forced = entry.value(QStringLiteral("forcedToUpdate")).toBool(false);
    info.type = entry.value(QStringLiteral("updateType")).toString();
    if (info.type != QLatin1String(kNoUpdate)) {
        info.content = entry.value(QStringLiteral("updateContent")).toString();
        // Every offered kind ("SILENCE", "DIRECT", ...) is a reminder on this platform.
        info.type = QLatin1String(kRemind);
        info.downloadUrl = entry.value(QStringLiteral("macDownloadUrl")).toString();
    }
    return true;
}

void CClientUpdate::onRequestTimeout()
{
    m_requestTimer.stop();
    // The check ends here: a late reply reports nothing.
    dropPendingReply();
    qWarning() << "update check: no answer within" << m_requestTimer.interval() << "ms";
    m_checkFailed = true;
    if (m_updateWindow)
        processUpdateError(UpdateErrorTimeout);
    else
        finishCheck(Outcome::Failed);
}

void CClientUpdate::showUpdate(bool forceRemind, bool modal)
{
    if (forceRemind)
        m_updateInfo.type = QLatin1String(kRemind);
    if (m_updateInfo.type == QLatin1String(kRemind)) {
        if (!m_updateWindow) {
            m_updateWindow = new CUpdateWindow(m_updateInfo.content, m_updateInfo.forced, m_guardedParent.data(), modal);
            connect(m_updateWindow, &CUpdateWindow::sigCancelUpdate, this, &CClientUpdate::onCancelUpdate);
            connect(m_updateWindow, &CUpdateWindow::sigStartUpdate, this, &CClientUpdate::onStartUpdate);
            connect(m_updateWindow, &CUpdateWindow::sigRetryUpdate, this, &CClientUpdate::onRetryUpdate);
            connect(m_updateWindow, &CUpdateWindow::sigQuitApp, this, &CClientUpdate::sigUpdateFinished);
        }
        m_updateWindow->show();
        m_updateWindow->showContentWidget();
    }
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("update_dialog"), QStringLiteral("0090"));
}

void CClientUpdate::onStartUpdate()
{
    const QUrl url(m_updateInfo.downloadUrl);
    // Only a web page is handed to the browser; any other address counts as no address.
    if (m_updateInfo.downloadUrl.isEmpty() || !YqUrlOpener::isWebUrl(url)) {
        processUpdateError(UpdateErrorNoDownloadUrl);
        return;
    }
    YqUrlOpener::open(url);
    emit sigUpdateFinished(true);
}

void CClientUpdate::onRetryUpdate()
{
    onStartUpdate();
}

void CClientUpdate::onCancelUpdate()
{
    if (m_updateInfo.forced) {
        if (OpenBox::bringForwardNamed(m_updateWindow, QStringLiteral("ForcedUpdateConfirm")))
            return;
        // Without a mask the kind (10) has no effect.
        auto* box = new CYqMessageBox(m_updateWindow, false, 10);
        box->setObjectName(QStringLiteral("ForcedUpdateConfirm"));
        box->setMsgText(QStringLiteral("本次更新为强制更新版本，您必须更新后才可以进入软件，确认退出？"));
        connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CClientUpdate::onConfirmQuit);
        box->show();
        return;
    }
    emit sigUpdateFinished(false);
    dropUpdateWindow();
}

void CClientUpdate::onConfirmQuit()
{
    emit sigUpdateFinished(true);
    dropUpdateWindow();
}

void CClientUpdate::dropUpdateWindow()
{
    if (m_updateWindow)
        m_updateWindow->deleteLater();
    m_updateWindow = nullptr;
}

void CClientUpdate::processUpdateError(UpdateErrorCode code)
{
    if (!m_updateWindow)
        return;
    qWarning() << "processUpdateError :" << static_cast<int>(code);
    const QString url = YqUrlOpener::isWebUrl(QUrl(m_updateInfo.downloadUrl)) ? m_updateInfo.downloadUrl : QString();
    m_updateWindow->showAbnormalWidget(QString::number(static_cast<int>(code)), url);
}
