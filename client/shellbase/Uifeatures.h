#pragma once
// The process-wide signal hub of the classroom: tool windows emit its signals without knowing
// the classroom window, which connects to the hub once when it is built. The other way round
// it offers entry points for web panels and title-bar buttons: the device check, the courseware
// players, the work-order chat requests and three functions over the core's room users.
// GUI thread only. Windows and players of later libraries come through UifeaturesHooks.
#include "AnswerQuestionRecords.h"
#include "WorkOrderChatInfo.h"
#include "YqGlobal.h"
#include "YqUserInfo.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

struct CompetitiveAnswerInfo;
struct ExamSettingInfo;
struct MediaInfo;

enum WorkOrderChatRequestType { WorkOrderScreenShot = 0, WorkOrderCloseChat = 1 };

// 0 answer panel, 1 publish panel, -1 none.
enum PanelType { PanelNone = -1, PanelAnswer = 0, PanelPublish = 1 };
Q_DECLARE_METATYPE(PanelType)

// 0 a single question, 1 a compound set, -1 none.
enum QuestionCategory { QuestionCategoryNone = -1, QuestionCategorySingle = 0, QuestionCategoryCompound = 1 };
Q_DECLARE_METATYPE(QuestionCategory)

// The competitive-answer panel's state: -1 none, 0 opened, 1 competing, 2 own try answered,
// 3 completed, 4 ended without a result.
using CompeteStatus = int;
// The random selection's state: -1 none, 0 restored, 1 ready, 2 chosen.
using SelectStatus = int;

// What the hub reaches in libraries that come after the shell. A missing part makes its
// request do nothing (one log line).
//   device-check windows: signal sigCloseDeviceDetect(); the classic one also detectDevice().
//   classroom windows:    getRECNativeWidget() returning QWidget*, processWidgetLevel().
struct UifeaturesHooks {
    std::function<QWidget*(bool inClass, QWidget* parent)> createClassicDeviceTest;
    std::function<QWidget*(bool autoStart, bool inClass, QWidget* parent)> createDeviceDetection;
    std::function<QWidget*(int ticketId, QWidget* parent)> createFeedbackResult;
    // The current device id of a media kind (2 microphone, 4 speaker); unset, the real-time
    // engine's. Tests replace it.
    std::function<QString(int mediaType)> currentDeviceId;
    std::function<void()> reloadTabletConfig;
    // The courseware page number now shown (from 1), 0 when none; from the core's course record.
    std::function<int()> currentCoursewarePage;
    std::function<bool()> inDrillRoom;
    // The media players.
    std::function<bool(const MediaInfo*)> isAudioType;
    std::function<void(MediaInfo*, const QRect&, QWidget*)> openMediaInClassRoom;
    std::function<void(MediaInfo*, const QRect&, QWidget*)> openMediaInClassRoomWithForce;
    std::function<void()> closeMediaInClassRoom;
    std::function<void(MediaInfo*, const QRect&, const QRect&, QWidget*)> openMicroVideo;
    std::function<void()> closeMicroVideo;
    std::function<void(bool)> setExistExamTask;

    static UifeaturesHooks& instance();
};

class Uifeatures : public QObject
{
    Q_OBJECT
public:
    explicit Uifeatures(QObject* parent = nullptr);
    ~Uifeatures() override;

    static Uifeatures* instance();

    static bool isUserOnTable(const QString& userId);
    static bool isUserOnLianmai(const QString& userId);
    static void updateUserOnTableAndLianmai(const QString& userId, bool onTable, bool onLianmai);

    void showDeviceDetectDlg(bool inClass);
    void closeDeviceDetectDlg();
    void showFeedbackResult(const QString& ticketId);

    QWidget* classicDeviceTest() const { return m_classicDeviceTest; }
    QWidget* deviceDetection() const { return m_deviceDetection; }

signals:
    void sigShowQuestionSetting(bool visible, QuestionCategory category);
    void sigShowAnswerResult(bool visible, YqGlobal::AnswerState state);
    void sigUpdateAnswerState(YqGlobal::AnswerState state);
    void sigShowAnswerPanel(bool visible, int nQuestionIndex);
    void sigShowPublishPanel(bool visible, int nQuestionIndex);
    void sigShowPanelBar(bool visible, PanelType type, QString text);
    void sigStartQuestion(QString category, QString type, QList<QString> optionList, QList<QString> normalOptions);
    void sigEndQuestion(int seq);
    void sigUpdateAnswerStatistics(QuestionStatistics statistics);
    void sigUpdateAnswerStatisticsList(QuestionStatisticsList statisticsList);
    void sigUpdateAnswerResultPage(QuestionResultPage results);
    void sigSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info = WorkOrderChatInfo());
    void sigGetUserInfoById(QString userId);
    // By reference: a copy would leave the record's `ua` and `occupyStatus` behind.
    void sigUpdateUserInfo(const YqUserInfo& userInfo);
    void sigShowClassroomExamSetting(bool visible, ExamSettingInfo* info);
    void sigViewExamInfo(QString examId);
    void sigCurMicDeviceIdChanged();
    void sigShowCompetitiveAnswer(bool visible, CompeteStatus status, CompetitiveAnswerInfo* info);
    void sigCloseToolPanel();
    void sigCloseDeviceDetectDlg();
    void sigViewSelfStudyInfo();

public slots:
    void onHandleSysMenu(QString type, bool flag = false);
    void onWorkOrderChatRequest(WorkOrderChatRequestType type, QString data);
    void onCoursewareOpenPlayer(QString strValue, QWidget* widget = nullptr);
    void onCoursewareClosePlayer(QString strValue);
    void onCoursewareStartMicroLessonPlayer(QString strValue, QWidget* widget);
    void onCoursewareEndMicroLessonPlayer();

private slots:
    void onDeviceDetectClosed();

private:
    QPointer<QWidget> m_classicDeviceTest;
    QPointer<QWidget> m_deviceDetection;
    QString m_micAtOpen;
    QString m_speakerAtOpen;
};
