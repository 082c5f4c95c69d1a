// Course resources: the lesson's documents, videos and yql courseware.
#include "CYqNetworkRequest.h"

#include "CYqYavCore.h"
#include "YqApiReplyParser.h"

#include <QJsonObject>

using YqYavCore::Request;
using YqYavCore::Response;

namespace {
constexpr int courseResourceRetries = 2;
}

void CYqNetworkRequest::queryCourseResourceInfo()
{
    sendCourseResourceRequest(SLOT(onRequestCourseResourceInfoFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::queryCourseResourceInfoSyncYql()
{
    sendCourseResourceRequest(SLOT(onRequestCourseResourceInfoSyncYqlFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::sendCourseResourceRequest(const char *slot)
{
    CYqYavCore *core = CYqYavCore::instance();
    const CourseInfo &course = core->courseInfo;
    const QJsonObject body{{QStringLiteral("classId"), classIdText()},
                           {QStringLiteral("ctlVersion"), core->appConfig.version},
                           {QStringLiteral("demandVersion"), core->appConfig.demandVersion},
                           {QStringLiteral("lessonId"), lessonIdText()},
                           {QStringLiteral("eduLessonId"), QString::number(course.eduLessonId)},
                           {QStringLiteral("lessonName"), course.lessonName},
                           {QStringLiteral("pid"), core->loginInfo.loginProdId},
                           {QStringLiteral("platform"), QStringLiteral("Windows_NT")},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/preClass/courseLesson/selectLessonBeforeLive")), body),
                   this, slot, kDefaultTimeoutMs, courseResourceRetries);
}

void CYqNetworkRequest::onRequestCourseResourceInfoFinished(const Request &request, const Response &response)
{
    storeCourseResource(QStringLiteral("onRequestCourseResourceInfoFinished"), request, response, false);
}

void CYqNetworkRequest::onRequestCourseResourceInfoSyncYqlFinished(const Request &request, const Response &response)
{
    storeCourseResource(QStringLiteral("onRequestCourseResourceInfoSyncYqlFinished"), request, response, true);
}

void CYqNetworkRequest::storeCourseResource(const QString &slotName, const Request &request,
                                            const Response &response, bool syncYql)
{
    if (response.code != Response::Success) {
        logReplyFailure(slotName, request, response);
        emit sigCourseRequestError(response.code);
        return;
    }
    CYqYavCore *core = CYqYavCore::instance();
    QueryCourseResourseResponseBody body =
        YqApiReply::parseCourseResource(response.data, core->isSelfTeacher(), core->courseInfo.progress);
    CoursewareState &state = core->coursewareState;
    const QVector<CourseWareYql> earlierYql = state.yqlCoursewares;
    state.documentCoursewares = body.documentCoursewares;
    state.videoCoursewares = body.videoCoursewares;
    state.beforeLessonDocument = body.beforeLessonDocument;
    state.afterLessonDocument = body.afterLessonDocument;
    YqApiReply::carryOverYqlPageCount(body.yqlCoursewares, earlierYql);
    state.yqlCoursewares = body.yqlCoursewares;
    core->courseInfo.classType = body.classType;

    const bool beforeMissing = state.beforeLessonDocument.lesHash.isEmpty();
    const bool afterMissing = state.afterLessonDocument.lesHash.isEmpty();
    if (beforeMissing || afterMissing)
        emit sigLectureResult(beforeMissing, afterMissing);
    emit sigCourseRequestFinished();
    if (syncYql)
        emit sigCourseRequestSyncYqlFinished();
    state.courseResourceReceived = true;
}
