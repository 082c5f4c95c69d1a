// Lesson and teacher endpoints: lesson tags, record checks, teacher properties, goods window,
// questionnaire, exam papers, feedback, logout and the reachability test.
#include "CYqNetworkRequest.h"

#include "CYqYavCore.h"
#include "UrlUtility.h"
#include "YqApiReplyParser.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QUuid>

using YqYavCore::Request;
using YqYavCore::Response;

namespace {

QHttpPart textPart(const char *name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
    part.setBody(value.toUtf8());
    return part;
}

} // namespace

bool CYqNetworkRequest::addTag(const QString &filePath, const CourseInfo &info, int progress)
{
    auto *file = new QFile(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        qDebug() << "add mark error: open file failed";
        delete file;
        return false;
    }
    const QString boundary = QStringLiteral("--------") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->setBoundary(boundary.toLatin1());
    multiPart->append(textPart("userId", CYqYavCore::instance()->loginInfo.selfInfo.userId));
    multiPart->append(textPart("lessonId", QString::number(static_cast<quint32>(info.lessonId))));
    multiPart->append(textPart("classId", QString::number(static_cast<quint32>(info.classId))));
    multiPart->append(textPart("prodId", info.prodId));
    multiPart->append(textPart("ts", QString::number(QDateTime::currentMSecsSinceEpoch())));
    if (progress >= 0)
        multiPart->append(textPart("progress", QString::number(progress)));
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\";filename=\"image.png\""));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    filePart.setBodyDevice(file);
    file->setParent(multiPart);
    multiPart->append(filePart);

    QNetworkRequest request;
    UrlUtility::setupRequest(request, apiUrl(QStringLiteral("/yv-lec/preClass/tag/add")),
                             QStringLiteral("multipart/form-data; boundary=") + boundary);
    boundStall(request);
    QNetworkReply *reply = networkAccessManager()->post(request, multiPart);
    multiPart->setParent(reply);
    reply->setProperty("filePath", filePath);
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onFileUploadFinished);
    return true;
}

void CYqNetworkRequest::onFileUploadFinished()
{
    QNetworkReply *reply = finishedReply(sender());
    // The grabbed file goes with every answer, so that its sender can remove it.
    const QString filePath = reply ? reply->property("filePath").toString() : QString();
    if (!reply || reply->error() != QNetworkReply::NoError) {
        emit sigAddTagFinished(false, QString(), filePath);
        return;
    }
    const QByteArray body = reply->readAll();
    qDebug().noquote() << "Add Tag onFileUploadFinished-:" << QString::fromUtf8(body);
    const YqApiReply::TagResult result = YqApiReply::parseTagReply(body);
    emit sigAddTagFinished(result.success, result.message, filePath);
}

void CYqNetworkRequest::onRequestIsRecordNormal()
{
    const QString path = QStringLiteral("/big-live/lesson/live/") + lessonIdText() + QStringLiteral("/checkLiveRecordNormal");
    QNetworkReply *reply = postDirect(apiUrl(path, false), indentedJson(QJsonObject{{QString(), QString()}}));
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onRequestIsRecordNormalFinished);
}

void CYqNetworkRequest::onRequestIsRecordNormalFinished()
{
    const QString lesson = lessonIdText();
    bool normal = true;
    QNetworkReply *reply = finishedReply(sender());
    if (reply && reply->error() == QNetworkReply::NoError)
        normal = YqApiReply::parseRecordNormal(reply->readAll());
    emit sigIsRemoteRecordNormal(lesson, normal);
}

void CYqNetworkRequest::onRequestIsAiNormal()
{
    QNetworkReply *reply = postDirect(apiUrl(QStringLiteral("/yv-lec/courseLesson/v2/selectUploadFailedVodLesson")),
                                      indentedJson(QJsonObject{{QStringLiteral("yavSource"), QStringLiteral("1039")}}));
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onRequestIsAiNormalFinished);
}

void CYqNetworkRequest::onRequestIsAiNormalFinished()
{
    qDebug() << "==onRequestIsAiNormal";
    QNetworkReply *reply = finishedReply(sender());
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    QVariantList lessons;
    if (YqApiReply::parseFailedUploadLessons(reply->readAll(), &lessons))
        emit sigThisTeacherLessonState(lessons);
}

void CYqNetworkRequest::queryCommonTeacherProperties()
{
    Request request = makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/teacherProperties/queryCommonTeacherProperties")), {});
    request.body.clear();
    sendApiRequest(request, this, SLOT(onQueryCommonTeacherPropertiesFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onQueryCommonTeacherPropertiesFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onQueryCommonTeacherPropertiesFinished"), request, response);
        return;
    }
    const YqApiReply::TeacherProperties properties = YqApiReply::parseTeacherProperties(response.data);
    AppConfig &config = CYqYavCore::instance()->appConfig;
    config.likeBeepEnabled = properties.likeBeepEnabled;
    config.mirrorEnabled = properties.mirrorEnabled;
    config.silentInYql = properties.silentInYql;
    config.silentInQuestionHandle = properties.silentInQuestionHandle;
}

void CYqNetworkRequest::setCommonTeacherProperties(const QString &key, const QJsonValue &value, QObject *receiver,
                                                   const char *slot)
{
    const QJsonObject body{{QStringLiteral("propertiesKey"), QJsonArray{key}}, {QStringLiteral("value"), QJsonArray{value}}};
    const Request request = makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/teacherProperties/setCommonTeacherProperties")), body);
    qDebug().noquote() << "setCommonTeacherProperties" << UrlUtility::urlForLog(request.url) << " data: " << request.body;
    sendApiRequest(request, receiver, slot);
}

void CYqNetworkRequest::queryCommonGoodSpuProperties()
{
    Request request = makeJsonRequest(apiUrl(QStringLiteral("/yav-merisk/outer/goods/window/config")), {}, Request::Get);
    request.body.clear();
    sendApiRequest(request, this, SLOT(onQueryCommonGoodSpuPropertiesFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onQueryCommonGoodSpuPropertiesFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onQueryCommonGoodSpuPropertiesFinished"), request, response);
        return;
    }
    CYqYavCore::instance()->appConfig.goodSpuEnabled = YqApiReply::parseGoodSpuOpen(response.data);
    emit sigQueryCommonGoodSpuPropertiesFinished();
}

void CYqNetworkRequest::getQuestionnaireTrigger()
{
    QNetworkReply *reply = postDirect(apiUrl(QStringLiteral("/yav-vomble/questionnaire/getQuestionnaireTrigger")),
                                      indentedJson(QJsonObject{{QStringLiteral("yavSource"), QStringLiteral("1040")}}));
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onGetQuestionnaireTriggerFinished);
}

void CYqNetworkRequest::onGetQuestionnaireTriggerFinished()
{
    bool need = false;
    QNetworkReply *reply = finishedReply(sender());
    if (reply && reply->error() == QNetworkReply::NoError)
        need = YqApiReply::parseQuestionnaireTrigger(reply->readAll());
    emit sigNeedSubmitFeedback(need);
}

void CYqNetworkRequest::getNetworkState(QObject *receiver, const char *slot)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("cltVersion"), CYqYavCore::instance()->appConfig.version);
    query.addQueryItem(QStringLiteral("pid"), productIdText());
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("QT"));
    query.addQueryItem(QStringLiteral("timestamp"), timestampText());
    query.addQueryItem(QStringLiteral("yavSource"), yavSourceText());
    Request request = makeJsonRequest(apiUrl(QStringLiteral("/oauth/test"), false) + QLatin1Char('?')
                                          + query.toString(QUrl::FullyEncoded),
                                      {}, Request::Get);
    request.body.clear();
    sendApiRequest(request, receiver, slot);
}

void CYqNetworkRequest::saveExamPaperSnapshot(int id, const QString &paperType, QObject *receiver, const char *slot)
{
    const QJsonObject body{{QStringLiteral("ctlVersion"), CYqYavCore::instance()->appConfig.version},
                           {QStringLiteral("id"), id},
                           {QStringLiteral("paperType"), paperType},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/yavExamPaper/saveExamPaperSnapshot")), body), receiver, slot);
}

void CYqNetworkRequest::getExamSettingInfo(QObject *receiver, const char *slot)
{
    Request request = makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/yavExamPaper/boundExamPapers4QT/") + lessonIdText()),
                                      {}, Request::Get);
    request.body.clear();
    sendApiRequest(request, receiver, slot);
}

void CYqNetworkRequest::submitFeedback(QMap<QString, int> ratings, const QString &suggestions)
{
    QJsonObject body{{QStringLiteral("lessonId"), lessonIdText()},
                     {QStringLiteral("platform"), QStringLiteral("QT")},
                     {QStringLiteral("yavSource"), QStringLiteral("1040")},
                     {QStringLiteral("suggestions"), suggestions},
                     {QStringLiteral("cltVersion"), CYqYavCore::instance()->appConfig.version}};
    for (auto it = ratings.cbegin(); it != ratings.cend(); ++it)
        body.insert(it.key(), it.value());
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yav-vomble/questionnaire/postResult")), body), nullptr, nullptr);
}

void CYqNetworkRequest::requestLogout()
{
    CYqYavCore *core = CYqYavCore::instance();
    const QJsonObject body{{QStringLiteral("access_token"), core->loginInfo.accessToken},
                           {QStringLiteral("accountNumber"), core->loginInfo.accountNumber},
                           {QStringLiteral("cltVersion"), core->appConfig.version},
                           {QStringLiteral("demandVersion"), core->appConfig.demandVersion},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("Windows_NT")},
                           {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()},
                           {QStringLiteral("yavSource"), yavSourceText()},
                           {QStringLiteral("versionCode"), 1}};
    QNetworkReply *reply = postDirect(apiUrl(QStringLiteral("/oauth/v2/logout"), false), indentedJson(body));
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onRequestLogoutFinished);
}

void CYqNetworkRequest::onRequestLogoutFinished()
{
    QNetworkReply *reply = finishedReply(sender());
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    const QByteArray body = reply->readAll();
    qDebug().noquote() << "onRequestLogoutFinished data:" << bodyForLog(QString::fromUtf8(body));
    if (!YqApiReply::isCodeZeroText(body))
        qDebug().noquote() << "onRequestLogoutFinished error:" << bodyForLog(QString::fromUtf8(body));
}
