#pragma once
// Static helpers shared by every window and widget of the client. GUI thread only, except
// the player log callback, which the decoder calls on its own threads.
#include <QFont>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <functional>

class CourseInfo;
class QLabel;
class QWidget;

// The roster's status flags, in priority order.
struct studentStatusInfo {
    bool chatBanned = false;
    bool inDrillRoomSeat = false;
    bool flag3 = false;
    bool flag4 = false;
    bool flag5 = false;
};

class YavClientGlobal
{
public:
    // How a user reaches or leaves the stage; carried by the classroom's queued signals, so it is
    // registered as the meta type "YavClientGlobal::StepUpType".
    enum StepUpType {
        StepUpSingleToTable = 0,  // one user onto the table
        StepUpSingleToWall = 1,   // one user dropped on the wall
        StepUpGroupByHand = 2,    // a group up by hand
        StepUpGroupRotation = 3,  // a group up by the roster's rotation
        StepUpMoveOnWall = 4,     // a seat moved on the wall
        StepDownGroup = 5,        // a group down
        StepUpWallToTable = 6,    // a wall seat back to the table
        StepUpGroupAutoRotation = 7,  // a group up by the roster's automatic rotation
        StepUpToPkSeat = 8,       // a student onto a video-PK seat
    };

    // Icon font ---------------------------------------------------------------------------
    // Loads ":res/font/iconfont.ttf" into the application fonts once; GUI thread only.
    static void initIconFont();
    // The one shared icon font at the given pixel size; callers copy it at once.
    static QFont& getIconFont(int pixelSize);

    // Page start-up data -----------------------------------------------------------------
    // The JSON text every web page receives after loading. The sign-in password and the
    // sign-in message (which holds the password) go only to the sign-in page (`signInPage`);
    // other pages get empty strings under those keys.
    static QString getWebViewInitData(bool maximize, bool signInPage = false);
    static void getSkinConfigMap(QVariantMap& map);
    static bool jsonObjectToVariantMap(const QString& json, QVariantMap& map);
    // Shows the tip a page asked for ({"msgType", "msgText", "msgPos"}) over the classroom
    // window; a request that is not an object, has no text or comes with no classroom window is
    // dropped. The tip itself is shown by the shell's top, above the widgets, which installs its
    // shower here at start-up (YavClientPageTips::install).
    static void toastMsgWebToQt(const QString& json);
    // Window, text, "msgType" and "msgPos" of a page's tip request.
    using PageTipShower = std::function<void(QWidget*, const QString&, const QString&, const QString&)>;
    static void setPageTipShower(PageTipShower shower);
    static bool hasPageTipShower();

    // Crash-restore data -----------------------------------------------------------------
    static QString getDumpInfoPath();
    static void serializedDumpInfo();
    static bool loadDumpInfo(const QString& uid, const QString& accessToken, const QString& classId,
                             const QString& lessonId);
    // Removes the file and the two secrets kept beside it (the classroom was left).
    static void removeDumpInfo();

    // Window grabs and uploads -----------------------------------------------------------
    static QString getGrabWindowImageDir();
    static QString grabWindowImage(QWidget* window);
    static QString grabWindowImageByWindowNum(QWidget* window);
    static void interactSceneScreenshotForWeixin(int uploadType, const QString& name);
    // sentFile, when given, receives the grabbed file the add-tag request carries.
    static bool addMark(QWidget* window, const CourseInfo& info, int progress, QString* sentFile = nullptr);
    // The shared object-storage upload queue: upload kind, local file, result address, name.
    // The upload library, above this one, installs its service here at start-up.
    using UploadQueue = std::function<void(int, const QString&, const QString&, const QString&)>;
    static void setUploadQueue(UploadQueue queue);
    static bool hasUploadQueue();

    // Geometry and general utilities -----------------------------------------------------
    static void getScreenResolution(int& availableWidth, int& availableHeight, int& screenHeight);
    static double getScreenDpiFactor();
    static QRect getScreenAvailableGeometry();
    static QPoint getMainWindowGlobalCenterPos(int width, int height);
    static QPoint getLimitMovePos(const QRect& rect, const QRect& limit);
    static void setWidgetOpacity(QWidget* widget, float opacity);
    static bool findTopLevelWidget(const QString& objectName);
    static QString getCurrentTimeStamp();
    static QString getCapitalNumber(int n);
    static void setUseQtScale(bool use);
    static bool isUseQtScale();
    static bool clearDirectory(const QString& path);
    static QString getLocalRecordDir();
    // Runs the record-file clean-up on its own thread (the recording control's handler).
    static void handleLocalRecordFiles();
    using RecordFileCleaner = std::function<void()>;
    static void setRecordFileCleaner(RecordFileCleaner cleaner);
    static bool hasRecordFileCleaner();
    static QString requestErrorText(int code, const QString& message);
    static void showRequestErrorTips(int code, const QString& message);
    static bool showStudentStatus(const studentStatusInfo& info, QLabel* label);

    // Media-player log and OpenGL checks -------------------------------------------------
    static void initQtAvPlayerLog();
    static QString getOpenglVersion();
    static bool isSupportOpenGLES(const QString& appDir);
    // Dotted versions part by part: true when a is lower than b.
    static bool isVersionLowerThan(const QString& a, const QString& b);
};

Q_DECLARE_METATYPE(YavClientGlobal::StepUpType)
