#include "UploadPixmapTask.h"

#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "UrlUtility.h"
#include "Utility.h"

#include <QDebug>

using YqYavCore::Request;
using YqYavCore::Response;

UploadPixmapTask::UploadPixmapTask(const QPixmap& pixmap, QObject* parent)
    : YqYavCore::Task(0, true, 0, parent), m_pixmap(pixmap)
{
}

void UploadPixmapTask::startImpl()
{
    const QString base64 = Utility::convertToBase64(m_pixmap);
    // Each end is reported, so that the task (and its copy of the window) goes once it is done.
    if (base64.isEmpty()) {
        qWarning() << "startImpl" << " base64 data is null.";
        emit failed(0, QStringLiteral("no picture"));
        return;
    }
    CYqNetworkRequest* request = CYqNetworkRequest::instance();
    if (!request) {
        qWarning() << "startImpl: no request client";
        emit failed(0, QStringLiteral("no request client"));
        return;
    }
    request->uploadScreenShot(QStringLiteral("data:image/png;base64,") + base64, this,
                              SLOT(uploadScreenShotFinished(const Request&, const Response&)));
}

void UploadPixmapTask::terminateImpl()
{
}

void UploadPixmapTask::onTimeout()
{
}

void UploadPixmapTask::uploadScreenShotFinished(const Request& request, const Response& response)
{
    if (response.code == Response::Timeout) {
        qWarning() << "uploadScreenShotFinished" << UrlUtility::urlForLog(request.url) << "error : 请求超时";
        CToastMessage::showMessage(QObject::tr("failed to upload screenshot(request timeout)"), CToastMessage::TipError,
                                   CYqYavCore::instance()->classroomWindow.data(), 3000, QString());
        emit failed(TimeoutCode, response.message);
        return;
    }
    if (response.code != Response::Success) {
        qWarning() << "uploadScreenShotFinished" << UrlUtility::urlForLog(request.url) << "error : " << response.message;
        emit failed(response.code, response.message);
        return;
    }
    if (response.data.isString() && !response.data.toString().isEmpty())
        CYqNetworkRequest::instance()->saveScreenShot(response.data.toString());
    emit finished();
}
