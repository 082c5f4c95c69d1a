/*
 * Routes requests from the classroom to device test windows, media players and the work-order
 * windows, and keeps the seat flags of the room's users. Windows, users and configuration come
 * from the CYqYavCore singleton; the windows and players themselves are reached through the
 * function objects in UifeaturesHooks. Where a hook is unset, the request is dropped, in places
 * with a log line, or the core or the media record answers instead. Opening a device window
 * records the current device ids, and closing it compares them to decide whether a change is
 * announced.
 */
#include "Uifeatures.h"

#include "CYqAgoraControl.h"
#include "CYqNetworkRequest.h"
#include "ClassroomExamRecords.h"
#include "CYqYavCore.h"
#include "FeatureRecords.h"
#include "ScreenShot.h"
#include "SocketEventRecords.h"
#include "UploadPixmapTask.h"
#include "YqTrackAgent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace {

// Returns the core's own list, not a copy, so changes made through it are seen by the core's other
// users.
QList<YqUserInfo>& roomUsers()
{
    return CYqYavCore::instance()->courseInfo.onWallStudents;
}

// The first match wins and case is ignored, so "ab1" finds "AB1". The pointer leads into the list
// itself: use it at once, since an append may move the entries.
YqUserInfo* findUser(const QString& userId)
{
    if (userId.isEmpty())
        return nullptr;
    for (YqUserInfo& user : roomUsers())
        if (user.userId.compare(userId, Qt::CaseInsensitive) == 0)
            return &user;
    return nullptr;
}

QString currentDevice(int mediaType)
{
    const auto& hook = UifeaturesHooks::instance().currentDeviceId;
    if (hook)
        return hook(mediaType);
    return CYqAgoraControl::instance()->getCurDeviceID(YqGlobal::MediaType(mediaType));
}

// Broken JSON and a top-level array both give an empty object, which the callers treat as nothing
// to do.
QJsonObject parseObject(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QWidget* classroomWindow()
{
    return CYqYavCore::instance()->classroomWindow.data();
}

QWidget* nativeWidgetOf(QWidget* window)
{
    QWidget* native = window;
    // The method is looked up by name because the window is known only as a QWidget. A window that
    // lacks it serves as its own native widget. The call must be direct, since its return value is
    // needed here.
    if (window->metaObject()->indexOfMethod("getRECNativeWidget()") >= 0)
        QMetaObject::invokeMethod(window, "getRECNativeWidget", Qt::DirectConnection, Q_RETURN_ARG(QWidget*, native));
    return native;
}

void processWidgetLevel(QWidget* window)
{
    if (window->metaObject()->indexOfMethod("processWidgetLevel()") >= 0)
        QMetaObject::invokeMethod(window, "processWidgetLevel", Qt::DirectConnection);
}

// Writes the core's deviceDetectState: 0 once showDeviceDetectDlg has got past its check for an
// open window, 1 again in closeDeviceDetectDlg.
void setBeautyGate(int value)
{
    CYqYavCore::instance()->deviceDetectState = value;
}

} // namespace

UifeaturesHooks& UifeaturesHooks::instance()
{
    static UifeaturesHooks hooks;
    return hooks;
}

Uifeatures::Uifeatures(QObject* parent)
    : QObject(parent)
{
    // A queued connection copies its arguments by type name, so these types must be registered
    // before any such signal is emitted.
    qRegisterMetaType<WorkOrderChatInfo>("WorkOrderChatInfo");
    qRegisterMetaType<PanelType>("PanelType");
    qRegisterMetaType<QuestionCategory>("QuestionCategory");
    qRegisterMetaType<QuestionStatistics>("QuestionStatistics");
    qRegisterMetaType<QuestionStatisticsList>("QuestionStatisticsList");
    qRegisterMetaType<QuestionResultPage>("QuestionResultPage");
    // The other records and names the hub's signals carry, so that every one of them can be queued.
    qRegisterMetaType<YqGlobal::AnswerState>("YqGlobal::AnswerState");
    qRegisterMetaType<CompeteStatus>("CompeteStatus");
    qRegisterMetaType<CompetitiveAnswerInfo*>("CompetitiveAnswerInfo*");
    qRegisterMetaType<ExamSettingInfo*>("ExamSettingInfo*");
}

Uifeatures::~Uifeatures()
{
    delete m_classicDeviceTest.data();
}

Uifeatures* Uifeatures::instance()
{
    static Uifeatures hub(nullptr);
    return &hub;
}

bool Uifeatures::isUserOnTable(const QString& userId)
{
    const YqUserInfo* user = findUser(userId);
    return user && user->onTableOrWall;
}

bool Uifeatures::isUserOnLianmai(const QString& userId)
{
    const YqUserInfo* user = findUser(userId);
    return user && user->lianMai;
}

void Uifeatures::updateUserOnTableAndLianmai(const QString& userId, bool onTable, bool onLianmai)
{
    // A known user is changed in place; an unknown one is appended with just the id and the two
    // flags set.
    if (YqUserInfo* user = findUser(userId)) {
        user->onTableOrWall = onTable;
        user->lianMai = onLianmai;
        return;
    }
    YqUserInfo added;
    added.userId = userId;
    added.onTableOrWall = onTable;
    added.lianMai = onLianmai;
    roomUsers().append(added);
}

void Uifeatures::onHandleSysMenu(QString type, bool flag)
{
    // Other menu types are ignored.
    if (type.compare(QLatin1String("deviceTest"), Qt::CaseInsensitive) == 0)
        showDeviceDetectDlg(flag);
}

void Uifeatures::showDeviceDetectDlg(bool inClass)
{
    // Open already: brought forward, its tests and the devices it opened with kept.
    for (QWidget* open : {m_deviceDetection.data(), m_classicDeviceTest.data()}) {
        if (open && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    CYqYavCore* core = CYqYavCore::instance();
    // The same flag picks the parent window and is passed on to the factories. Without that window
    // no device window is created.
    QWidget* parent = inClass ? core->classroomWindow.data() : core->lobbyWindow.data();
    const UifeaturesHooks& hooks = UifeaturesHooks::instance();
    if (parent) {
        if (core->appConfig.serverAppConfig.useNewDeviceDetection) {
            // A window that exists but is hidden is shown again; the factory runs only when there
            // is none.
            if (!m_deviceDetection && hooks.createDeviceDetection) {
                m_deviceDetection = hooks.createDeviceDetection(false, inClass, parent);
                // Queued, so the window's emitting code has returned before onDeviceDetectClosed
                // starts to dispose of it.
                if (m_deviceDetection)
                    connect(m_deviceDetection, SIGNAL(sigCloseDeviceDetect()), this, SLOT(onDeviceDetectClosed()),
                            Qt::QueuedConnection);
            }
            if (m_deviceDetection)
                m_deviceDetection->show();
            else
                qInfo() << "hub: the device detection is not in this build";
        } else {
            if (!m_classicDeviceTest && hooks.createClassicDeviceTest) {
                m_classicDeviceTest = hooks.createClassicDeviceTest(inClass, parent);
                if (m_classicDeviceTest)
                    connect(m_classicDeviceTest, SIGNAL(sigCloseDeviceDetect()), this, SLOT(onDeviceDetectClosed()));
            }
            if (m_classicDeviceTest) {
                // Centres the window on its parent: a parent at x 100 and 1000 wide with a window
                // 400 wide gives 100 + 600 / 2 = 400.
                const QRect area = parent->geometry();
                m_classicDeviceTest->move(area.x() + (area.width() - m_classicDeviceTest->width()) / 2,
                                          area.y() + (area.height() - m_classicDeviceTest->height()) / 2);
                m_classicDeviceTest->show();
                // Lets the window appear before its detection starts. The events handled here may
                // also close it, hence the second check of the pointer.
                QCoreApplication::processEvents();
                if (m_classicDeviceTest)
                    QMetaObject::invokeMethod(m_classicDeviceTest, "detectDevice", Qt::DirectConnection);
            } else {
                qInfo() << "hub: the device test is not in this build";
            }
        }
        // The baseline that closeDeviceDetectDlg compares with.
        m_micAtOpen = currentDevice(2);
        m_speakerAtOpen = currentDevice(4);
    }
    setBeautyGate(0);
}

void Uifeatures::onDeviceDetectClosed()
{
    // The window is dismissed and the device change announced before the tablet configuration is
    // reloaded.
    closeDeviceDetectDlg();
    if (UifeaturesHooks::instance().reloadTabletConfig)
        UifeaturesHooks::instance().reloadTabletConfig();
}

void Uifeatures::closeDeviceDetectDlg()
{
    const QString mic = currentDevice(2);
    // One signal covers both devices and is emitted at most once. The speaker is looked at only
    // when the microphone is unchanged or its id is empty; an empty id never counts as a change.
    // With the same microphone and a speaker gone from "S1" to "S2" the signal is sent once, as it
    // is when both differ.
    if (mic.isEmpty() || mic == m_micAtOpen) {
        const QString speaker = currentDevice(4);
        if (!speaker.isEmpty() && speaker != m_speakerAtOpen)
            emit sigCurMicDeviceIdChanged();
    } else {
        emit sigCurMicDeviceIdChanged();
    }
    emit sigCloseDeviceDetectDlg();
    delete m_classicDeviceTest.data();
    m_classicDeviceTest = nullptr;
    if (m_deviceDetection)
        m_deviceDetection->deleteLater();
    // Cleared at once although the window lives until the event loop deletes it, so the next
    // showDeviceDetectDlg creates a new one instead of showing the old.
    m_deviceDetection = nullptr;
    setBeautyGate(1);
}

// Reads the media record from the JSON text, then passes a series of checks (page, exam, room,
// board, window, hook) before a player is opened over `widget`. A failed check ends the request,
// and nothing is tracked.
void Uifeatures::onCoursewareOpenPlayer(QString strValue, QWidget* widget)
{
    const QJsonObject object = parseObject(strValue);
    if (object.isEmpty() || !widget)
        return;
    MediaInfo media;
    media.mediaId = object.value(QStringLiteral("mediaId")).toVariant().toString();
    media.mediaUrl = object.value(QStringLiteral("mediaUrl")).toVariant().toString();
    media.mediaName = object.value(QStringLiteral("mediaName")).toVariant().toString();
    const QString mode = object.value(QStringLiteral("mode")).toVariant().toString();
    const QString type = object.value(QStringLiteral("type")).toVariant().toString();
    if (type.compare(QLatin1String("video"), Qt::CaseInsensitive) == 0)
        media.mediaKind = 2;
    else if (type.compare(QLatin1String("audio"), Qt::CaseInsensitive) == 0)
        media.mediaKind = 1;
    const QRect rect = globalRect(widget);

    CYqYavCore* core = CYqYavCore::instance();
    const UifeaturesHooks& hooks = UifeaturesHooks::instance();
    const int boardKind = core->coursewareState.coursewareKind;
    // pageNo counts from 0 and the hook's page from 1: pageNo 4 passes only while page 5 is shown.
    // With another board kind or no hook, `shown` is 0, so a pageNo of 0 or more is refused. A
    // request without pageNo skips the check.
    if (object.contains(QStringLiteral("pageNo"))) {
        const int shown = boardKind == 0 && hooks.currentCoursewarePage ? hooks.currentCoursewarePage() : 0;
        if (object.value(QStringLiteral("pageNo")).toVariant().toInt() + 1 != shown)
            return;
    }
    const bool audio = media.mediaKind == 1;
    const bool drill = hooks.inDrillRoom ? hooks.inDrillRoom() : core->inDrillRoom();
    // Three conditions must hold: the media is audio or no classroom exam has started; the room is
    // not a self-study room or it is a drill room; the board kind is 0. So a video is refused
    // during an exam while an audio passes.
    if (!(audio || !core->isClassroomExamStarted()) || !(!core->isInSelfStudyRoom() || drill) || boardKind != 0)
        return;
    QWidget* window = classroomWindow();
    if (!window)
        return;
    // Every mode but "auto", a missing one included, takes the forced variant.
    const auto& open = mode.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0
        ? hooks.openMediaInClassRoom
        : hooks.openMediaInClassRoomWithForce;
    if (!open) {
        qInfo() << "hub: the courseware players are not in this build";
        return;
    }
    // The record is a local variable, so the pointer handed to the hook is valid only until this
    // method returns.
    open(&media, rect, nativeWidgetOf(window));
    processWidgetLevel(window);
    // Without the hook, any kind other than 2 is tracked as audio.
    const bool isAudio = hooks.isAudioType ? hooks.isAudioType(&media) : media.mediaKind != 2;
    YqTrackAgent::instance()->onEventTriger4NormalType(
        isAudio ? QStringLiteral("open_player_audio_yql") : QStringLiteral("open_player_video_yql"),
        QStringLiteral("0000"));
}

void Uifeatures::onCoursewareClosePlayer(QString)
{
    if (UifeaturesHooks::instance().closeMediaInClassRoom)
        UifeaturesHooks::instance().closeMediaInClassRoom();
}

void Uifeatures::onCoursewareStartMicroLessonPlayer(QString strValue, QWidget* widget)
{
    const QJsonObject object = parseObject(strValue);
    if (object.isEmpty())
        return;
    const QJsonObject video = object.value(QStringLiteral("curVideoInfo")).toObject();
    MediaInfo media;
    // Accepts the id as a number or as numeric text; a missing one becomes "0".
    media.mediaId = QString::number(video.value(QStringLiteral("videoId")).toVariant().toLongLong());
    media.mediaUrl = video.value(QStringLiteral("videoUrl")).toString();
    media.mediaName = video.value(QStringLiteral("videoName")).toString();
    // 90 viewed of 600 resumes at 90, stored as 90000 in the millisecond field; 600 of 600 resumes
    // at 0. A missing duration reads as 0 and so also starts at the beginning.
    const qint64 viewed = video.value(QStringLiteral("curViewTime")).toVariant().toLongLong();
    const qint64 duration = video.value(QStringLiteral("videoDuration")).toVariant().toLongLong();
    // A lesson seen to its end starts again from the beginning.
    media.mediaProgress = viewed >= duration ? 0 : viewed;
    media.mediaProgressMillis = media.mediaProgress * 1000;
    media.paused = false;
    QWidget* window = classroomWindow();
    if (!widget || !window)
        return;
    const UifeaturesHooks& hooks = UifeaturesHooks::instance();
    if (!hooks.openMicroVideo) {
        qInfo() << "hub: the micro-lesson player is not in this build";
        return;
    }
    // The hook gets two screen rectangles, the widget's and the whole window's, along with the
    // window itself.
    hooks.openMicroVideo(&media, globalRect(widget), globalRect(window), window);
    if (hooks.setExistExamTask)
        hooks.setExistExamTask(object.value(QStringLiteral("existExamTask")).toBool());
    processWidgetLevel(window);
}

void Uifeatures::onCoursewareEndMicroLessonPlayer()
{
    if (UifeaturesHooks::instance().closeMicroVideo)
        UifeaturesHooks::instance().closeMicroVideo();
}

void Uifeatures::onWorkOrderChatRequest(WorkOrderChatRequestType type, QString data)
{
    if (type == WorkOrderScreenShot) {
        QWidget* window = classroomWindow();
        if (!window)
            return;
        // The picture is taken here, before the task starts, so it shows the window as it was at
        // the request.
        auto* task = new UploadPixmapTask(ScreenShot::screenShotPart(window), nullptr);
        task->start();
    } else if (type == WorkOrderCloseChat) {
        WorkOrderChatInfo info;
        // Empty data stands for ticket 1; text that is not a number gives 0.
        info.ticketId = data.isEmpty() ? 1 : data.toInt();
        info.state = 0;
        // The chat is told to hide before the result window is created.
        emit sigSetWorkOrderChatVisible(false, info);
        showFeedbackResult(data);
    }
}

void Uifeatures::showFeedbackResult(const QString& ticketId)
{
    QWidget* window = classroomWindow();
    if (!window)
        return;
    const auto& factory = UifeaturesHooks::instance().createFeedbackResult;
    // A missing factory and one that returns null end the same way.
    QWidget* feedback = factory ? factory(ticketId.toInt(), window) : nullptr;
    if (!feedback) {
        qInfo() << "hub: the work-order result window is not in this build";
        return;
    }
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->getUnconfirmTicket();
    // Restored before its rectangle is read, so that the result window is centred on the place the
    // window has on screen.
    if (window->isMinimized()) {
        window->showNormal();
        window->activateWindow();
    }
    const QRect area = globalRect(window);
    feedback->move(area.x() + (area.width() - feedback->width()) / 2, area.y() + (area.height() - feedback->height()) / 2);
    feedback->show();
}
