#pragma once

#include "CourseInfo.h"
#include "UiMetrics.h"
#include "YqCoreRecords.h"
#include "YqGlobal.h"
#include "YqHelpRecords.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"
#include "yqyavcore_global.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <functional>

class ICredentialStore;

/*!
 * Process-wide state of the client: settings, URLs, theme, login data, the own user, the current
 * lesson, courseware and the shared activity state. Other libraries read and write the public
 * members directly.
 *
 * Threads: the object lives on the GUI thread, and only the GUI thread touches its members.
 * Code on any other thread (the room socket's network thread, the media engine's callback
 * threads) never reads or writes a member directly; it hands the whole change to postToCore(),
 * which runs it on the GUI thread, in the order posted. Read what the change needs inside the
 * function, and emit the signal that announces the change from there or after posting it, so
 * that a GUI reader always sees one acknowledgement's values complete.
 */
class YQYAVCORE_EXPORT CYqYavCore : public QObject
{
    Q_OBJECT
public:
    static CYqYavCore* instance();

    void init(bool isStudent);
    void initAppConfig(QSettings& settings);

    // Runs `change` on the core's thread: at once when called there, otherwise queued.
    void postToCore(std::function<void(CYqYavCore&)> change);

    // Credential store for the remembered passwords; null restores the platform's store.
    // The core does not take ownership.
    void setCredentialStore(ICredentialStore* store);

    bool isUseCefSelfRendering() const;
    void setUseCefSelfRendering(bool enabled);
    void setEyeProtectionMode(bool enabled);

    // Settings files and paths.
    QString getDataPath() const;
    QString getLocalSettingsFilePath() const;
    QString getExeConfigDir() const;
    QString getSkinPath() const;
    QString getUserConfigDir() const;
    QString getUserInfoFilePath() const;
    QString getUserUuid();
    void saveUserLoginData();

    // Roles and the lesson state.
    bool isSelfStudent() const;
    bool isSelfTeacher() const;
    bool isSelfTutor() const;
    bool isTeacherClient() const;
    QString getClientLoginShortType() const;
    bool isTeacher(const QString& id) const;
    bool isTutor(const QString& id) const;
    bool isTutor() const;
    bool isSelf(const QString& id) const;
    bool isSelfClassHolder() const;
    bool isSelfClassHolderReady() const;
    bool isTutorOnClass() const;
    bool isClassStarted() const;
    bool isAiLesson() const;
    bool isAiTutor() const;
    bool isAILessonTutor() const;
    bool isBigLesson() const;
    bool isSmallLesson() const;
    bool isRECRoom() const;
    bool isSelfStudyRoom() const;
    bool isSelfStudyRoomTeacher() const;
    bool isClassroomExamStarted() const;
    bool isClassroomExamCompleted() const;
    bool isClassroomExamClosed() const;

    void setInDrillRoom(bool in);
    bool inDrillRoom() const;
    void setInSelfStudyRoom(bool in);
    bool isInSelfStudyRoom() const;
    void setInSelfStudyRoomExam(bool in);
    bool isInSelfStudyRoomExam() const;
    void setSelfStudyRoomUIOpen(bool open);
    bool isSelfStudyRoomUIOpen() const;

    bool isShowGuidePage() const;
    void setShowGuidePage(bool show);
    bool isShowSelfStudyTip() const;
    void setShowSelfStudyTip(bool show);
    bool isShowToolPKTip() const;
    void setShowToolPKTip(bool show);
    void saveStudentApplyStatus(bool in, unsigned int lid, const QString& drid);

    void getOperationControl(YqGlobal::OperationControlType type, bool& show, bool& disabled) const;
    QVariantMap GetCourseInfo() const;
    QString getTutorIdByName(const QString& name) const;
    void updateVideoStatus(int id, int status);

    // Themes and skins.
    void changeAppTheme(YqGlobal::ThemeColor color, int themeId, bool force);
    void initAppTheme();
    bool readSkinInfo(AppTheme& theme);

    // Layout.
    void initUIMess(const QRect& rect, int height, double scale);

    AppConfig appConfig;
    UiMetrics uiMetrics;
    LoginInfo loginInfo;
    CourseInfo courseInfo;
    QPointer<QWidget> classroomWindow;
    QPointer<QWidget> lobbyWindow;
    QMap<QString, QMap<QString, QString>> workOrderEnvRequireMap;
    QVector<IndexQuestionInfo> indexQuestions;
    QVector<ChatEmotion> allEmotions;
    QList<ChatEmotion> mineEmotions;
    int emotionTab = 0;
    QVector<MicroLecture> microLectures;
    QList<ConfirmCategoryInfo> confirmCategories;
    QList<WorkOrderPattern> workOrderPatterns;
    CoursewareState coursewareState;
    CurrentQuestionInfo currentQuestion;
    YqlBlankQuestion yqlBlankQuestion;
    ClassroomExamState examState;
    ExamCorrectingState correctingState;
    QString currentCamera;
    QString currentMicrophone;
    QList<ChatScreenshotInfo> screenshotQueue;
    int connectCount = 0;
    qint64 rtcTrackTime = 0;
    qint64 connectStartTime = 0;
    qint64 connectTime = 0;
    QMap<int, int> rtcEventCounts;
    qint64 liveVideoStart = 0;
    QString imitationLiveVideoUrl;
    QString aiClassHandsUpTip;
    QString aiClassSwitchThemeTip;
    int blackboardSeq = -1;
    int blackboardPage = -1;
    bool blackboardOpened = false;
    QString detectHostA;
    QString detectHostB;
    int deviceDetectState = 1;
    DrillRoomState drillRoomState;
    QList<VirtualCommodityInfo> headWears;
    int groupStudentCapacity = 6;
    int questionAnswerIndex = 0;
    QString questionResultText;
    QStringList questionNormOptions;
    QStringList questionSubmittedOptions;
    bool questionAnswered = false;
    // The answer panel submitted by itself when the question ended.
    bool autoSubmittedAtEnd = false;
    bool studentToolsOption = false;
    bool useCefSelfRendering = false;
    bool inDrillRoomFlag = false;
    bool inSelfStudyRoom = false;
    // Read by the room socket's network thread too (the exam channel's event names).
    std::atomic<bool> inSelfStudyRoomExam{false};
    bool selfStudyRoomUIOpen = false;
    // The speaker in use, written after the own join.
    QString currentSpeaker;
    // A virtual background is on: written by the beauty set-up and the background page, read
    // by the frame path on the engine's capture thread.
    std::atomic<bool> virtualBackgroundOn{false};

signals:
    void sigAppThemeColorChanged();
    void sigCrashNotify();

private:
    CYqYavCore();
    ~CYqYavCore() override;
    Q_DISABLE_COPY(CYqYavCore)

    QString loginGroup() const;
    static bool readsCleanly(const QString& path);
    static bool isWritable(const QString& path);
    ICredentialStore* credentialStore();
    QString readRememberedPassword(QSettings& userInfo, const QString& group);
    // Writes into the local settings file only when it exists and reads back cleanly.
    void writeLocalSettings(const QVariantMap& values);
    void applyBuiltInTheme(AppTheme& theme) const;

    ICredentialStore* m_credentialStore = nullptr;
};
