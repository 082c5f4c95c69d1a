// Upload and picture endpoints: screenshots, image scans, upload credentials, replay and
// AI-lesson reports, report screenshots.
#include "CYqNetworkRequest.h"

#include "CYqYavCore.h"
#include "YqApiReplyParser.h"

#include <QDebug>
#include <QJsonArray>
#include <QNetworkReply>

using YqYavCore::Request;
using YqYavCore::Response;

namespace {
constexpr int credentialTimeoutMs = 50000;
}

void CYqNetworkRequest::requestScreenshotImageWithUrl(const QString &url, QObject *receiver, const char *slot, qint64 maxBytes)
{
    Request request = makeJsonRequest(url, {}, Request::Get);
    request.body.clear();
    request.maxBodyBytes = maxBytes;
    sendApiRequest(request, receiver, slot);
}

void CYqNetworkRequest::verifyImageCompliance(const QString &imageUrl, QObject *receiver, const char *slot, int &seq)
{
    const QJsonObject body{{QStringLiteral("imageUrl"), imageUrl}, {QStringLiteral("yavSource"), yavSourceText()}};
    const Request request = makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/chat/aliyunGreen/image/scan")), body);
    seq = request.seq;
    sendApiRequest(request, receiver, slot);
}

void CYqNetworkRequest::getOssInfo(QString kind, QObject *receiver, const char *slot)
{
    const QString path = QStringLiteral("/big-live/aliyun/vod/") + kind + QStringLiteral("/createOSSUploadVideo");
    sendApiRequest(makeJsonRequest(apiUrl(path, false), QJsonObject{{QString(), QString()}}), receiver, slot,
                   credentialTimeoutMs);
}

void CYqNetworkRequest::refreshOssInfo(QString kind, QString videoId, QObject *receiver, const char *slot)
{
    const QString path = QStringLiteral("/big-live/aliyun/vod/") + kind + QStringLiteral("/refreshOSSUploadVideo");
    sendApiRequest(makeJsonRequest(apiUrl(path, false), QJsonObject{{QStringLiteral("fileId"), videoId}}), receiver, slot,
                   credentialTimeoutMs);
}

void CYqNetworkRequest::onSendFileList(QList<QString> videoList, QString lesson)
{
    qDebug() << "==onSendFileList";
    const QJsonObject body{{QStringLiteral("fileIds"), QJsonArray::fromStringList(videoList)}};
    const QString path = QStringLiteral("/big-live/lesson/live/") + lesson + QStringLiteral("/uploadLessonLiveRecord");
    QNetworkReply *reply = postDirect(apiUrl(path), indentedJson(body));
    reply->setProperty("lesson", lesson);
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onReplaySendFinished);
}

void CYqNetworkRequest::onSendAiLessonInfo(QString body, QString lesson)
{
    qDebug().noquote() << "==onSendAiLessonInfo" << body;
    QNetworkReply *reply = postDirect(apiUrl(QStringLiteral("/yv-lec/lesson/live_record/saveLiveRecordVideo")), body.toUtf8());
    reply->setProperty("lesson", lesson);
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onAiSendFinished);
}

void CYqNetworkRequest::onReplaySendFinished()
{
    reportRecordSent(QStringLiteral("replay"));
}

void CYqNetworkRequest::onAiSendFinished()
{
    reportRecordSent(QStringLiteral("ai"));
}

void CYqNetworkRequest::reportRecordSent(const QString &type)
{
    QNetworkReply *reply = finishedReply(sender());
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    const QByteArray body = reply->readAll();
    const QString lesson = reply->property("lesson").toString();
    if (YqApiReply::isCodeZeroText(body)) {
        qDebug().noquote() << QStringLiteral("==send %1 finished code = 0").arg(type);
        emit sigSendFinished(lesson, type);
    }
}

void CYqNetworkRequest::requestSaveReportScreenShot(const QString &shotType, const QString &shotUrl,
                                                    const QStringList &studentIds, const QStringList &studentNames)
{
    if (studentIds.isEmpty())
        return;
    const QJsonObject body{{QStringLiteral("lessonId"), lessonIdText()},
                           {QStringLiteral("shotType"), shotType},
                           {QStringLiteral("shotUrl"), shotUrl},
                           {QStringLiteral("stuIds"), QJsonArray::fromStringList(studentIds)},
                           {QStringLiteral("stuName"), QJsonArray::fromStringList(studentNames)}};
    QNetworkReply *reply = postDirect(apiUrl(QStringLiteral("/yv-bc/courseReport/newReport/saveReportScreenShot")),
                                      indentedJson(body));
    reply->setProperty("shotType", shotType);
    reply->setProperty("studentIds", studentIds);
    connect(reply, &QNetworkReply::finished, this, &CYqNetworkRequest::onRequestSaveReportScreenShotFinished);
}

void CYqNetworkRequest::onRequestSaveReportScreenShotFinished()
{
    QNetworkReply *reply = finishedReply(sender());
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    const QByteArray body = reply->readAll();
    const QString shotType = reply->property("shotType").toString();
    const QStringList studentIds = reply->property("studentIds").toStringList();
    if (YqApiReply::isCodeZeroText(body))
        emit sigSaveReportScreenShotFinished(shotType, studentIds);
    else
        qDebug().noquote() << "onRequestSaveReportScreenShot error:" << QString::fromUtf8(body);
}
