// Helpers shared by the endpoint families.
#include "CYqNetworkRequest.h"

#include "CYqYavCore.h"

#include "UrlUtility.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QNetworkReply *CYqNetworkRequest::postDirect(const QString &url, const QByteArray &body)
{
    QNetworkRequest request;
    UrlUtility::setupRequest(request, url, QStringLiteral("application/json"));
    boundStall(request);
    return networkAccessManager()->post(request, body);
}

void CYqNetworkRequest::boundStall(QNetworkRequest &request) const
{
    // A transfer time-out counts from the last byte that moved, so a slow upload still goes on.
    request.setTransferTimeout(m_directStallTimeoutMs);
}

QByteArray CYqNetworkRequest::indentedJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QNetworkReply *CYqNetworkRequest::finishedReply(QObject *sender)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender);
    if (reply)
        reply->deleteLater();
    return reply;
}

QString CYqNetworkRequest::lessonIdText()
{
    return QString::number(CYqYavCore::instance()->courseInfo.lessonId);
}

QString CYqNetworkRequest::classIdText()
{
    return QString::number(CYqYavCore::instance()->courseInfo.classId);
}
