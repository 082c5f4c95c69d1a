#pragma once

// Records held by value in the core singleton.

#include "AppTheme.h"
#include "ServerAppConfig.h"
#include "YqCourseware.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"
#include "yqyavcore_global.h"

#include <QList>
#include <QString>
#include <QVector>

// The fifteen keys of the settings group "network_url".
struct NetworkUrl {
    QString socketio_url;
    QString get_app_config_url;
    QString buy_course_url;
    QString login_url;
    QString home_url;
    QString room_url;
    QString chat_url;
    QString littleBlackBoardUrl;
    QString yav_api_url;
    QString replay_url;
    QString work_order_chat_url;
    QString tracker_url;
    QString check_update_url;
    QString shop_window_url;
    QString goods_box_url;
};

class YQYAVCORE_EXPORT AppConfig
{
public:
    AppConfig();
    ~AppConfig();
    AppConfig(const AppConfig&) = delete;
    AppConfig& operator=(const AppConfig&) = delete;

    bool windowMovable = true;
    bool likeBeepEnabled = false;
    bool mirrorEnabled = true;
    bool silentInQuestionHandle = true;
    bool silentInYql = true;
    bool goodSpuEnabled = false;
    bool isBeautyOpen = false;
    bool beautyActive = false;
    bool showGuidePage = true;
    bool showSelfStudyTip = true;
    bool showPkTip = true;
    bool hideWebLoading = false;
    bool testVerifyImageFailure = false;
    bool stuApplyIn = false;
    bool obsLogOpen = false;
    quint32 stuApplyLid = 0;
    QString stuApplyDrid;
    bool recordPlayout = true;
    int ownWindowNumber = 0;
    int autoQuitTime = 0;
    QString version;
    QString demandVersion;
    QString environment;
    QString startTime;
    // Hosts the help centre's self check pings: a public site, and the room service (empty: the
    // host of the API address).
    QString helpNetDelayHost = QStringLiteral("www.baidu.com");
    QString helpServiceDelayHost;
    NetworkUrl networkUrl;
    AppTheme appTheme;
    ServerAppConfig serverAppConfig;
};

class YQYAVCORE_EXPORT LoginInfo
{
public:
    LoginInfo();
    ~LoginInfo();

    bool rememberPassword = false;
    bool useConfigLoginForTest = false;
    QString mobile;
    QString role;
    QString configRole;
    QString password; // plain in memory only; kept in the credential store, never in a file or log
    QString loginProdId;
    QString accessToken; // never logged
    QString accountNumber;
    QString deviceId;
    QString lastLoginUid;
    YqUserInfo selfInfo;
};

class YQYAVCORE_EXPORT CoursewareState
{
public:
    CoursewareState();
    ~CoursewareState();

    int coursewareKind = 0; // 0 yql courseware, 1 document, 2 blackboard, -1 none
    int boardPage = 0;
    QVector<CourseWareForTeacher> documentCoursewares;
    CourseWareForTeacher beforeLessonDocument;
    CourseWareForTeacher afterLessonDocument;
    QVector<CourseWareVideo> videoCoursewares;
    QVector<CourseWareYql> yqlCoursewares;
    QString currentCoursewareId;
    bool courseResourceReceived = false;
    bool defaultCourseLoaded = false;
    bool publishWhiteboardPending = false;
    bool yqlAnswerPending = false;
    QString yqlAnswerData;
    QString yqlQuestionId;
    bool yqlQuestionOpen = false;
};

struct CurrentQuestionInfo {
    int seq = -1;
    QString category;
    bool questionEnded = false;
    bool questionPublished = false;
    bool questionSubmitted = false;
    QList<YqQuestion> questionInfos;
    // The student's current choices, one entry per answered question.
    QList<AnswerResult> answers;
    QList<AnswerProofResult> answerProofResults;
};

struct YqlBlankQuestion {
    bool answering = false;
    bool correctShown = true;
    bool history = false;
    int questionTypeId = 1;
    int questionSubType = 0;
    QString questionId;
    QString rightAnswer;
    QString answerStr;
};

// status: -1 none, READY 0, START 1, COMMIT 2, END 3, CLOSE 4.
struct ClassroomExamState {
    int status = -1;
    bool onReOpen = false;
    int examId = -1;
    int examTemplateId = -1;
    QString examTypeId;
    QString examTypeName;
    // The type name chosen for the issue in flight; moves to examTypeName when it is answered.
    QString pendingExamTypeName;
    int examDuration = 0;
};

struct ExamCorrectingState {
    QString questionId;
    bool published = false;
    bool studentReviewed = false;
    QString studentId;
    QString studentName;
    int rightCount = 0;
    int wrongCount = 0;
    int partRightCount = 0;
};

struct DrillRoomState {
    QString roomRealm;
    bool inRoom = false;
    bool hasAppliedToJoin = false;
    qint64 roomTimestamp = 0;
    int studentCapacity = 0;
    bool onTeacherVideo = true;
    bool onTeacherMic = true;
};
