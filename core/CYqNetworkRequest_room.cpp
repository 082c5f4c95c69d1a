// Emoticons, the self-study room, micro lectures and per-user client configuration.
#include "CYqNetworkRequest.h"

#include "CYqYavCore.h"
#include "UrlUtility.h"
#include "YqApiReplyParser.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

using YqYavCore::Request;
using YqYavCore::Response;

namespace {

// Hands a direct reply to the caller's slot, which reads and releases it.
void deliverReply(QNetworkReply *reply, QObject *receiver, const char *slot)
{
    if (receiver && slot)
        QObject::connect(reply, SIGNAL(finished()), receiver, slot);
    else
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

} // namespace

void CYqNetworkRequest::getAllEmotion(QObject *receiver, const char *slot)
{
    const QJsonObject body{{QStringLiteral("ctlVersion"), CYqYavCore::instance()->appConfig.version},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("Mac")},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    const Request request = makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/chat/findAllEmoticonList")), body);
    if (receiver && slot)
        sendApiRequest(request, receiver, slot);
    else
        sendApiRequest(request, this, SLOT(onRequestGetAllEmotionFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestGetAllEmotionFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onRequestGetAllEmotionFinished"), request, response);
        return;
    }
    CYqYavCore *core = CYqYavCore::instance();
    core->allEmotions = YqApiReply::parseEmotions(response.data, false);
    qDebug() << "all emotions:" << core->allEmotions.size();
}

void CYqNetworkRequest::getMineEmotion(QObject *receiver, const char *slot)
{
    CYqYavCore *core = CYqYavCore::instance();
    const QJsonObject body{{QStringLiteral("userId"), core->loginInfo.selfInfo.userId},
                           {QStringLiteral("lessonId"), core->courseInfo.lessonId},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    const Request request = makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/chat/findOperationEmoticonList")), body);
    if (receiver && slot)
        sendApiRequest(request, receiver, slot);
    else
        sendApiRequest(request, this, SLOT(onRequestGetMineEmotionFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestGetMineEmotionFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onRequestGetMineEmotionFinished"), request, response);
        return;
    }
    CYqYavCore *core = CYqYavCore::instance();
    core->mineEmotions = YqApiReply::parseEmotions(response.data, true).toList();
    qDebug() << "mine emotions:" << core->mineEmotions.size();
}

void CYqNetworkRequest::setStudyRoomStatus(const int &status, QObject *receiver, const char *slot)
{
    const QJsonObject body{{QStringLiteral("id"), CYqYavCore::instance()->courseInfo.lessonId},
                           {QStringLiteral("status"), status},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/selfStudyRoom/update/roomStatus")), body), receiver, slot);
}

void CYqNetworkRequest::sendStudyRoomUploadStatus(StudyRoomVideoInfo info, QObject *receiver, const char *slot)
{
    qDebug() << "== sendStudyRoomUploadStatus" << info.lessonId << info.uploadStatus << info.playUrl;
    const QJsonObject body{{QStringLiteral("liveRecordUploadStatus"), info.uploadStatus},
                           {QStringLiteral("playUrl"), info.playUrl},
                           {QStringLiteral("thumbnailImage"), info.thumbnailImage},
                           {QStringLiteral("durationSeconds"), info.durationSeconds},
                           {QStringLiteral("yavSource"), QStringLiteral("1039")}};
    Request request = makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/selfStudyRoom/update/recordUploadStatus")), body);
    request.body = QString::fromUtf8(UrlUtility::jsonWithWholeNumbers(body, {{QStringLiteral("id"), info.lessonId.toLongLong()}}));
    sendApiRequest(request, receiver, slot);
}

void CYqNetworkRequest::postDotInfoTo1V1(const QByteArray &body, const QString &key, QObject *receiver, const char *slot,
                                         int timeoutMs)
{
    qDebug() << "== postDotInfoTo1V1 key:" << key;
    QNetworkReply *reply = postDirect(apiUrl(QStringLiteral("/yv-lec/halbrook-client-tr/api/aiVideo/uploadAiVideo")), body);
    reply->setProperty("reportKey", key);
    deliverReply(reply, receiver, slot);
    // A reply that never comes would hold the lesson's end, and the uploads after it, for good.
    QTimer::singleShot(timeoutMs, reply, [reply] {
        if (!reply->isRunning())
            return;
        qWarning() << "== postDotInfoTo1V1: no answer in time, given up";
        reply->abort();
    });
}

void CYqNetworkRequest::getMicroLectureList(QObject *receiver, const char *slot)
{
    CYqYavCore *core = CYqYavCore::instance();
    Request request = makeJsonRequest(core->appConfig.networkUrl.yav_api_url
                                          + QStringLiteral("/yv-lec/selfStudyRoom/micro/lesson/list?lessonId=")
                                          + QString::number(core->courseInfo.lessonId) + QStringLiteral("&access_token=")
                                          + core->loginInfo.accessToken,
                                      {}, Request::Get);
    request.body.clear();
    qDebug().noquote() << "getMicroLectureList" << UrlUtility::urlForLog(request.url);
    sendApiRequest(request, receiver, slot);
}

void CYqNetworkRequest::saveMicroLectureSnapshot(int lessonId, QVector<MicroLecture> list, QObject *receiver, const char *slot)
{
    QJsonArray snapshots;
    for (const MicroLecture &lecture : qAsConst(list))
        snapshots.append(QJsonObject{{QStringLiteral("joinLessonId"), lecture.joinCourseId}});
    const QJsonObject body{{QStringLiteral("ctlVersion"), CYqYavCore::instance()->appConfig.version},
                           {QStringLiteral("lessonId"), lessonId},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("yavSource"), QStringLiteral("1039")},
                           {QStringLiteral("lessonItemSnapshotDtos"), snapshots}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/selfStudyRoom/micro/snapshot/add")), body), receiver, slot);
}

void CYqNetworkRequest::getSkinInfo(QObject *receiver, const char *slot)
{
    const QJsonObject body{{QStringLiteral("userId"), CYqYavCore::instance()->loginInfo.selfInfo.userId},
                           {QStringLiteral("deviceType"), 1},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/mgmt/virtual_commodity/queryUserUsingSkin")), body),
                   receiver, slot);
}

void CYqNetworkRequest::getAgoraPreClassDetectionAppid(QObject *receiver, const char *slot)
{
    const QJsonObject body{{QStringLiteral("bizType"), QStringLiteral("inspection")},
                           {QStringLiteral("channel"), QString::number(QDateTime::currentMSecsSinceEpoch())},
                           {QStringLiteral("uid"), QStringLiteral("0")}};
    QNetworkReply *reply = postDirect(apiUrl(QStringLiteral("/big-live/agora/rtc/obtainAgoraTokenInfo"), false),
                                      indentedJson(body));
    deliverReply(reply, receiver, slot);
}

void CYqNetworkRequest::getOSSUserCustomConfig(QObject *receiver, const char *slot)
{
    CYqYavCore *core = CYqYavCore::instance();
    const QString userId = core->loginInfo.selfInfo.userId;
    const QString base = core->appConfig.serverAppConfig.userCustomConfigUrl;
    if (userId.isEmpty() || base.isEmpty() || userId == QLatin1String(".") || userId == QLatin1String(".."))
        return;
    // The user id is one path segment: a "/" or ".." in it must not reach another file.
    const QString url = base + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(userId))
                        + QStringLiteral("/custom_config.json");
    QNetworkRequest request;
    UrlUtility::setupRequest(request, url, QStringLiteral("application/json"));
    boundStall(request);
    deliverReply(networkAccessManager()->get(request), receiver, slot);
}
