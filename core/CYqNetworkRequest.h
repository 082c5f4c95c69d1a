#pragma once

#include "CHeadPictureDownload.h"
#include "CourseInfo.h"
#include "RequestTransport.h"
#include "Response.h"
#include "YqApiRecords.h"
#include "YqHelpRecords.h"
#include "yqyavcore_global.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <memory>

class CPictureObserver;
class QNetworkAccessManager;
class QNetworkConfigurationManager;
class QNetworkReply;
class QNetworkRequest;

/// The client of the backend's REST services: one object per process, made by the application,
/// used from the main thread. Each endpoint builds its URL and JSON body by the conventions
/// below and sends it through the request transport (two requests at a time).
class YQYAVCORE_EXPORT CYqNetworkRequest : public YqYavCore::RequestTransport
{
    Q_OBJECT
public:
    explicit CYqNetworkRequest(QObject* parent);
    ~CYqNetworkRequest() override;

    /// The most recently made client; null before the first and after it is destroyed.
    static CYqNetworkRequest* instance();

    void quit();
    bool isDeviceOnline() const;
    QNetworkAccessManager* getNetworkAccessManager();
    /// A plain GET with no headers, time-out or retry; the caller owns and reads the reply.
    QNetworkReply* requestNetworkGetFile(const QString& url);
    /// GET through the transport (20000 ms); the file's bytes are the Response's `raw`.
    void getNetworkFile(const QString& url, QObject* receiver, const char* slot);
    void getHeadPicture(const QString& url, CPictureObserver* observer);

    CHeadPictureDownload& headPictureDownload() { return m_headPictureDownload; }

    // ---- conventions of the endpoints ----------------------------------------------------

    static constexpr int kDefaultTimeoutMs = 20000;
    static constexpr int kDefaultRetries = 1;
    /// A direct request (posted past the transport's queue) gives up once no byte has moved for
    /// this long, and its slot then takes its failure branch: an answer that never comes must not
    /// hold the end of a lesson.
    static constexpr int kDirectStallTimeoutMs = kDefaultTimeoutMs;
    /// Test seam: the stall time-out of the direct requests sent from now on.
    void setDirectStallTimeoutMs(int timeoutMs) { m_directStallTimeoutMs = timeoutMs; }

    /// API base URL + `path` (which starts with "/" and the service segment), then
    /// "?access_token=" and the token when `withToken` is set.
    static QString apiUrl(const QString& path, bool withToken = true);
    /// The current time in whole seconds since 1970 (UTC), as decimal text.
    static QString timestampText();
    /// "1040" for a student client, "1039" otherwise.
    static QString yavSourceText();
    /// The product id of this client, sent as "pid".
    static QString productIdText();

    /// A Request with the next sequence number, "application/json" and the compact body.
    YqYavCore::Request makeJsonRequest(const QString& url, const QJsonObject& body,
                                       int method = YqYavCore::Request::Post);
    /// Sends `request`; returns its sequence number.
    int sendApiRequest(const YqYavCore::Request& request, QObject* receiver, const char* slot,
                       int timeoutMs = kDefaultTimeoutMs, int retries = kDefaultRetries);

    /// The failure line of a reply slot: what, the URL without the token value, the separator
    /// (" error : " unless an endpoint spells it otherwise) and the message.
    static QString replyFailureText(const QString& what, const YqYavCore::Request& request,
                                    const YqYavCore::Response& response,
                                    const QString& separator = QStringLiteral(" error : "));
    static void logReplyFailure(const QString& what, const YqYavCore::Request& request,
                                const YqYavCore::Response& response,
                                const QString& separator = QStringLiteral(" error : "));
    /// A body for a log line: members whose name holds "token" (any case) are left out.
    static QString bodyForLog(const QString& body);

    // ---- server configuration ---------------------------------------------------------------
    void getAppConfig();
    void parseWorkOrderPattern(const QByteArray& json);
    /// Writes the recorder profile; bad input leaves the existing profile as it is.
    void parseObsRecordSetting(const QByteArray& json);

    // ---- device report, purchase, work orders, screenshots and help -------------------------
    void buyCourse();
    void getWorkOrderEnvRequire();
    void pushDeviceInfo(const DeviceInfo& microphone, const DeviceInfo& speaker, const DeviceInfo& camera);
    void getTicketDetail();
    void uploadScreenShot(const QString& file, QObject* receiver, const char* slot);
    void saveScreenShot(const QString& url);
    void getConfirmCategory();
    void getUnconfirmTicket();
    void confirmTicket(int answerId, int score, int ticketId, QObject* receiver, const char* slot);
    void submitQuestionDesc(int question, const QString& questionDesc, QObject* receiver, const char* slot);
    void queryAllIndexQuestion();

    // ---- course resources -------------------------------------------------------------------
    void queryCourseResourceInfo();
    void queryCourseResourceInfoSyncYql();

    // ---- lesson and teacher -----------------------------------------------------------------
    /// False when the file cannot be opened; otherwise the result comes as sigAddTagFinished.
    bool addTag(const QString& filePath, const CourseInfo& info, int progress);
    void queryCommonTeacherProperties();
    void setCommonTeacherProperties(const QString& key, const QJsonValue& value, QObject* receiver,
                                    const char* slot);
    void queryCommonGoodSpuProperties();
    void getQuestionnaireTrigger();
    void getNetworkState(QObject* receiver, const char* slot);
    void saveExamPaperSnapshot(int id, const QString& paperType, QObject* receiver, const char* slot);
    void getExamSettingInfo(QObject* receiver, const char* slot);
    void submitFeedback(QMap<QString, int> ratings, const QString& suggestions);
    void requestLogout();

    // ---- uploads and pictures ---------------------------------------------------------------
    /// `maxBytes`: the most of the picture taken (a longer answer fails); 0: no bound.
    void requestScreenshotImageWithUrl(const QString& url, QObject* receiver, const char* slot, qint64 maxBytes = 0);
    /// `seq` receives the request's sequence number before it is sent.
    void verifyImageCompliance(const QString& imageUrl, QObject* receiver, const char* slot, int& seq);
    void getOssInfo(QString kind, QObject* receiver, const char* slot);
    void refreshOssInfo(QString kind, QString videoId, QObject* receiver, const char* slot);
    void onSendAiLessonInfo(QString body, QString lesson);
    void requestSaveReportScreenShot(const QString& shotType, const QString& shotUrl,
                                     const QStringList& studentIds, const QStringList& studentNames);

    // ---- emoticons, study room, micro lectures, per-user configuration ----------------------
    void getAllEmotion(QObject* receiver, const char* slot);
    void getMineEmotion(QObject* receiver, const char* slot);
    void setStudyRoomStatus(const int& status, QObject* receiver, const char* slot);
    void sendStudyRoomUploadStatus(StudyRoomVideoInfo info, QObject* receiver, const char* slot);
    /// The reply's finished() goes to the caller's slot, which reads and releases the reply.
    /// Gives up (the reply ends with an error) when no answer has come within @p timeoutMs.
    void postDotInfoTo1V1(const QByteArray& body, const QString& key, QObject* receiver, const char* slot,
                          int timeoutMs = kDefaultTimeoutMs);
    void getMicroLectureList(QObject* receiver, const char* slot);
    void saveMicroLectureSnapshot(int lessonId, QVector<MicroLecture> list, QObject* receiver, const char* slot);
    void getSkinInfo(QObject* receiver, const char* slot);
    void getAgoraPreClassDetectionAppid(QObject* receiver, const char* slot);
    void getOSSUserCustomConfig(QObject* receiver, const char* slot);

public slots:
    void lessonHelpFeedback(int questionId, bool resolved);

signals:
    void sigBuyCourseFinished(bool bSuccess);
    void sigDeviceOnlineStateChanged(bool isOnline);
    void sigAddTagFinished(bool bSuccess, QString msg, QString filePath);
    void sigShowWorkChat(GetTicketInfo info);
    void sigScreenShotAck(QString strJson);
    void sigUnconfirmTickets(QList<UnconfirmTicketInfo> listUnconfirmTickets);
    void sigCourseRequestFinished();
    void sigCourseRequestSyncYqlFinished();
    void sigCourseRequestError(int code);
    void sigLectureResult(bool beforeMissing, bool afterMissing);
    void sigIsRemoteRecordNormal(QString lessonId, bool isNormal);
    void sigSendFinished(QString lesson, QString type);
    void sigSaveReportScreenShotFinished(QString shotType, QStringList studentIds);
    void sigQueryCommonGoodSpuPropertiesFinished();
    void sigThisTeacherLessonState(QVariantList list);
    void sigNeedSubmitFeedback(bool isNeed);
    void sigWin7Remind(QByteArray win7RemindType);

protected slots:
    // Reply slots: those taking (Request, Response) are called by the transport by signature;
    // those without parameters take the finished reply as their sender.
    void onRequestGetAppConfigFinished();
    void onRequestBuyCourseFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestGetAllEmotionFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestGetMineEmotionFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestGetWorkOrderEnvRequireFinished(const YqYavCore::Request& request,
                                                 const YqYavCore::Response& response);
    void onRequestPushDeviceInfoFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestGetTicketDetailFinished(const YqYavCore::Request& requst, const YqYavCore::Response& response);
    void onRequestSaveScreenShotFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestGetConfirmCategoryFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestGetUnconfirmTicketFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestQueryIndexQuestionFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestCourseResourceInfoFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestCourseResourceInfoSyncYqlFinished(const YqYavCore::Request& request,
                                                    const YqYavCore::Response& response);
    void onRequestLessonHelpFeedbackFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onFileUploadFinished();
    void onRequestIsRecordNormal();
    void onRequestIsAiNormal();
    void onRequestIsRecordNormalFinished();
    void onRequestIsAiNormalFinished();
    void onSendFileList(QList<QString> videoList, QString lesson);
    void onAiSendFinished();
    void onReplaySendFinished();
    void onGetQuestionnaireTriggerFinished();
    void onQueryCommonTeacherPropertiesFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onQueryCommonGoodSpuPropertiesFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onRequestSaveReportScreenShotFinished();
    void onRequestLogoutFinished();

private:
    /// POSTs `body` on the transport's access manager with Content-Type "application/json":
    /// no queue, no retry, and the stall time-out of the direct requests.
    QNetworkReply* postDirect(const QString& url, const QByteArray& body);
    /// Gives a direct request the stall time-out.
    void boundStall(QNetworkRequest& request) const;
    static QByteArray indentedJson(const QJsonObject& object);
    /// The current lesson's lesson id and class id as decimal text.
    static QString lessonIdText();
    static QString classIdText();
    /// The finished reply that sent a signal, already scheduled for release; null for none.
    static QNetworkReply* finishedReply(QObject* sender);
    void sendCourseResourceRequest(const char* slot);
    void storeCourseResource(const QString& slotName, const YqYavCore::Request& request,
                             const YqYavCore::Response& response, bool syncYql);
    void reportRecordSent(const QString& type);

    static CYqNetworkRequest* m_gInstance;

    std::unique_ptr<QNetworkConfigurationManager> m_pConfigManager;
    CHeadPictureDownload m_headPictureDownload;
    int m_directStallTimeoutMs = kDirectStallTimeoutMs;
};
