// Device report, purchase, work orders, screenshots and the help centre.
#include "CYqNetworkRequest.h"

#include "CYqYavCore.h"
#include "UrlUtility.h"
#include "YqApiReplyParser.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

using YqYavCore::Request;
using YqYavCore::Response;

namespace {

const QString &selfUserId()
{
    return CYqYavCore::instance()->loginInfo.selfInfo.userId;
}

} // namespace

void CYqNetworkRequest::buyCourse()
{
    CYqYavCore *core = CYqYavCore::instance();
    const QJsonObject body{{QStringLiteral("mobile"), core->loginInfo.mobile},
                           {QStringLiteral("prodId"), core->loginInfo.loginProdId}};
    Request request = makeJsonRequest(core->appConfig.networkUrl.buy_course_url, body);
    request.body = QString::fromUtf8(UrlUtility::jsonWithWholeNumbers(body, {{QStringLiteral("userId"), selfUserId().toLongLong()}}));
    sendApiRequest(request, this, SLOT(onRequestBuyCourseFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestBuyCourseFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onRequestBuyCourseFinished"), request, response);
        emit sigBuyCourseFinished(false);
        return;
    }
    const QJsonObject data = response.data.toObject();
    CourseInfo &course = CYqYavCore::instance()->courseInfo;
    course.classId = static_cast<quint32>(data.value(QLatin1String("classId")).toInt());
    course.lessonId = data.value(QLatin1String("lessonId")).toInt();
    emit sigBuyCourseFinished(true);
}

void CYqNetworkRequest::getWorkOrderEnvRequire()
{
    CYqYavCore *core = CYqYavCore::instance();
    const QJsonObject body{{QStringLiteral("ctlVersion"), core->appConfig.version},
                           {QStringLiteral("currUserId"), selfUserId()},
                           {QStringLiteral("lessonId"), lessonIdText()},
                           {QStringLiteral("role"), core->loginInfo.role},
                           {QStringLiteral("source"), 4}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yav-device/workOrder/graySwitch")), body), this,
                   SLOT(onRequestGetWorkOrderEnvRequireFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestGetWorkOrderEnvRequireFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onRequestGetWorkOrderEnvRequireFinished"), request, response);
        return;
    }
    const auto map = YqApiReply::parseWorkOrderEnvRequire(response.data);
    if (!map.isEmpty())
        CYqYavCore::instance()->workOrderEnvRequireMap = map;
}

void CYqNetworkRequest::pushDeviceInfo(const DeviceInfo &microphone, const DeviceInfo &speaker, const DeviceInfo &camera)
{
    CYqYavCore *core = CYqYavCore::instance();
    const QString version = core->appConfig.version;
    const QString demandVersion = core->appConfig.demandVersion;
    QString uuid = UrlUtility::getHostMacAddress();
    if (uuid.isEmpty())
        uuid = core->getUserUuid();
    QJsonObject data{{QStringLiteral("access_token"), core->loginInfo.accessToken},
                     {QStringLiteral("bu"), QStringLiteral("5")},
                     {QStringLiteral("classType"), core->courseInfo.classType},
                     {QStringLiteral("cltVersion"), version},
                     {QStringLiteral("demandVersion"), demandVersion},
                     {QStringLiteral("lessonId"), lessonIdText()},
                     {QStringLiteral("pid"), productIdText()},
                     {QStringLiteral("uuid"), uuid},
                     {QStringLiteral("cpuInfo"), UrlUtility::getCPUInfo()},
                     {QStringLiteral("memInfo"), UrlUtility::getMemInfo()},
                     {QStringLiteral("operateSys"), QStringLiteral("macOS")},
                     {QStringLiteral("operateSysVersion"), QSysInfo::productVersion()},
                     {QStringLiteral("pingtime"), QStringLiteral("12")},
                     {QStringLiteral("platform"), QStringLiteral("Mac")},
                     {QStringLiteral("voiceInfo"), YqApiReply::deviceObject(microphone)},
                     {QStringLiteral("speakerInfo"), YqApiReply::deviceObject(speaker)},
                     {QStringLiteral("videoInfo"), YqApiReply::deviceObject(camera)}};
    if (core->isAiLesson())
        data.insert(QStringLiteral("aiLesson"), true);
    QJsonObject body{{QStringLiteral("cltVersion"), version},
                     {QStringLiteral("demandVersion"), demandVersion},
                     {QStringLiteral("event"), core->classroomWindow ? QStringLiteral("IN_LESSON") : QStringLiteral("OPEN_APP")},
                     {QStringLiteral("pid"), productIdText()},
                     {QStringLiteral("platform"), QStringLiteral("Mac")},
                     {QStringLiteral("timestamp"), timestampText()},
                     {QStringLiteral("yavSource"), yavSourceText()},
                     {QStringLiteral("data"), data}};
    const Request request = makeJsonRequest(apiUrl(QStringLiteral("/yav-device/device/pushDeviceInfo")), body);
    data.remove(QStringLiteral("access_token"));
    body.insert(QStringLiteral("data"), data);
    qDebug().noquote() << "pushDeviceInfo" << QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    sendApiRequest(request, this, SLOT(onRequestPushDeviceInfoFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestPushDeviceInfoFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("push device info failed :"), request, response);
        return;
    }
    if (response.data.isBool()) {
        if (response.data.toBool())
            qDebug().noquote() << "push device info success. " << QString::fromUtf8(response.raw);
        return;
    }
    qDebug().noquote() << "push device info failed. " << QString::fromUtf8(response.raw);
}

void CYqNetworkRequest::getTicketDetail()
{
    CYqYavCore *core = CYqYavCore::instance();
    const QJsonObject body{{QStringLiteral("classType"), core->courseInfo.classType},
                           {QStringLiteral("lessonUid"), lessonIdText()},
                           {QStringLiteral("userId"), selfUserId()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yav-device/workOrder/getTicketDetail")), body), this,
                   SLOT(onRequestGetTicketDetailFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestGetTicketDetailFinished(const Request &requst, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onRequestGetTicketDetailFinished"), requst, response);
        return;
    }
    const GetTicketInfo info = YqApiReply::parseTicketInfo(response.data);
    if (info.state != 0)
        emit sigShowWorkChat(info);
}

void CYqNetworkRequest::uploadScreenShot(const QString &file, QObject *receiver, const char *slot)
{
    const QJsonObject body{{QStringLiteral("bu"), QStringLiteral("5")},
                           {QStringLiteral("classId"), classIdText()},
                           {QStringLiteral("file"), file},
                           {QStringLiteral("lessonId"), lessonIdText()},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/lessonHelp/uploadScreenShot")), body), receiver, slot);
}

void CYqNetworkRequest::saveScreenShot(const QString &url)
{
    const QJsonObject body{{QStringLiteral("lessonUid"), lessonIdText()},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("type"), 4},
                           {QStringLiteral("url"), url},
                           {QStringLiteral("userId"), selfUserId()},
                           {QStringLiteral("timestamp"), timestampText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yav-device/workOrder/saveScreenShot")), body), this,
                   SLOT(onRequestSaveScreenShotFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestSaveScreenShotFinished(const Request &request, const Response &response)
{
    if (response.code == Response::Success)
        emit sigScreenShotAck(QString::fromUtf8(response.raw));
    else
        logReplyFailure(QStringLiteral("onRequestSaveScreenShotFinished"), request, response);
    getConfirmCategory();
}

void CYqNetworkRequest::getConfirmCategory()
{
    const QJsonObject body{{QStringLiteral("ctlVersion"), CYqYavCore::instance()->appConfig.version},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    // The categories have a path of their own; the screenshot path would file a second screenshot.
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yav-device/workOrder/getConfirmCategory")), body), this,
                   SLOT(onRequestGetConfirmCategoryFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestGetConfirmCategoryFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onRequestGetConfirmCategoryFinished"), request, response, QStringLiteral(" error: "));
        return;
    }
    CYqYavCore::instance()->confirmCategories = YqApiReply::parseConfirmCategories(response.data);
}

void CYqNetworkRequest::getUnconfirmTicket()
{
    const QJsonObject body{{QStringLiteral("ctlVersion"), CYqYavCore::instance()->appConfig.version},
                           {QStringLiteral("lessonUid"), lessonIdText()},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("userId"), selfUserId()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yav-device/workOrder/getUnconfirmTicket")), body), this,
                   SLOT(onRequestGetUnconfirmTicketFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestGetUnconfirmTicketFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onRequestGetUnconfirmTicketFinished"), request, response);
        return;
    }
    emit sigUnconfirmTickets(YqApiReply::parseUnconfirmTickets(response.data));
}

void CYqNetworkRequest::confirmTicket(int answerId, int score, int ticketId, QObject *receiver, const char *slot)
{
    const QJsonObject body{{QStringLiteral("answerId"), answerId},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("role"), CYqYavCore::instance()->loginInfo.selfInfo.role},
                           {QStringLiteral("score"), score},
                           {QStringLiteral("ticketId"), ticketId},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("userId"), selfUserId()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yav-device/workOrder/confirmTicket")), body), receiver, slot);
}

void CYqNetworkRequest::submitQuestionDesc(int question, const QString &questionDesc, QObject *receiver, const char *slot)
{
    CYqYavCore *core = CYqYavCore::instance();
    const QJsonObject body{{QStringLiteral("abnormalUsers"), QJsonArray{selfUserId()}},
                           {QStringLiteral("channel"), QStringLiteral("Agora")},
                           {QStringLiteral("channelType"), QStringLiteral("Agora SDK")},
                           {QStringLiteral("classType"), core->courseInfo.classType},
                           {QStringLiteral("cltVersion"), core->appConfig.version},
                           {QStringLiteral("demandVersion"), core->appConfig.demandVersion},
                           {QStringLiteral("imageURL"), QString()},
                           {QStringLiteral("lessonUid"), lessonIdText()},
                           {QStringLiteral("question"), question},
                           {QStringLiteral("questionDesc"), questionDesc},
                           {QStringLiteral("userId"), selfUserId()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yav-device/workOrder/applyAssist")), body), receiver, slot);
}

void CYqNetworkRequest::queryAllIndexQuestion()
{
    const QJsonObject body{{QStringLiteral("ctlVersion"), CYqYavCore::instance()->appConfig.version},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("lessonUid"), lessonIdText()},
                           {QStringLiteral("userId"), selfUserId()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/lessonHelp/queryAllIndexQuestion")), body), this,
                   SLOT(onRequestQueryIndexQuestionFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestQueryIndexQuestionFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success) {
        logReplyFailure(QStringLiteral("onRequestQueryIndexQuestionFinished"), request, response);
        return;
    }
    CYqYavCore::instance()->indexQuestions = YqApiReply::parseIndexQuestions(response.data);
}

void CYqNetworkRequest::lessonHelpFeedback(int questionId, bool resolved)
{
    CYqYavCore *core = CYqYavCore::instance();
    const QJsonObject body{{QStringLiteral("classId"), classIdText()},
                           {QStringLiteral("ctlVersion"), core->appConfig.version},
                           {QStringLiteral("demandVersion"), core->appConfig.demandVersion},
                           {QStringLiteral("lessonId"), lessonIdText()},
                           {QStringLiteral("lessonName"), core->courseInfo.lessonName},
                           {QStringLiteral("pid"), productIdText()},
                           {QStringLiteral("platform"), QStringLiteral("QT")},
                           {QStringLiteral("questionId"), questionId},
                           {QStringLiteral("resolved"), resolved},
                           {QStringLiteral("studentName"), core->loginInfo.selfInfo.name},
                           {QStringLiteral("timestamp"), timestampText()},
                           {QStringLiteral("yavSource"), yavSourceText()}};
    sendApiRequest(makeJsonRequest(apiUrl(QStringLiteral("/yv-lec/lessonHelp/feedback")), body), this,
                   SLOT(onRequestLessonHelpFeedbackFinished(const Request&, const Response&)));
}

void CYqNetworkRequest::onRequestLessonHelpFeedbackFinished(const Request &request, const Response &response)
{
    if (response.code != Response::Success)
        logReplyFailure(QStringLiteral("onRequestLessonHelpFeedbackFinished"), request, response);
}
