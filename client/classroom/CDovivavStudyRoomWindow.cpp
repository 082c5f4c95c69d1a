/*
 * Runs a lesson that is recorded without a live room: it lays out title bar, camera, courseware,
 * palette and operator bar, then leads from choosing what to record to finishing, restarting or
 * quitting. m_recordTarget decides between the courseware area and the whole window, and much of
 * the flow branches on it. A courseware recording begins once the backend has accepted and the
 * recorder is ready; a whole-window one begins at once. Stopping is asynchronous, so handlers
 * store m_pendingStopAction and its companions before calling stopObsREC. m_modeChooser doubles as
 * state: while it is set, the lesson has not begun.
 */
#include "CDovivavStudyRoomWindow.h"

#include "CAnswerMachineManager.h"
#include "CBlackBoardManager.h"
#include "CCameraDisplayWidget.h"
#include "CCourseWareItemRadioGroup.h"
#include "CCoursewareWidget.h"
#include "CLimitMovePosWidget.h"
#include "CMediaPlayerManager.h"
#include "CPUUsageLabel.h"
#include "CPaletteWidget.h"
#include "CRECOperatorWidget.h"
#include "CSmoothImageLabel.h"
#include "CStudyRoomRecorder.h"
#include "CTimerManager.h"
#include "CUploaderManager.h"
#include "CToastMessage.h"
#include "CToolControlWidget.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "OpenBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomResources.h"
#include "ClassroomSharedRows.h"
#include "IconGlyph.h"
#include "Utility.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "YavClientWiring.h"
#include "YqLessonWords.h"
#include "YqMacBridget.h"
#include "YqTrackAgent.h"

#include <QDateTime>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

#include <memory>

namespace {

// Passed with every event by both track overloads, so callers give just the event name and its
// parameters.
const QString kRoleCode = QStringLiteral("0090");
constexpr int kIndicatorWidth = 87;
constexpr int kIndicatorHeight = 18;
// placeModeChooser centres and clamps with these same two numbers, so the chooser's real size and
// the position arithmetic have to change together.
constexpr int kChooserWidth = 914;
constexpr int kChooserHeight = 514;
// Two minutes, counted from each startTimers call because the timer is single-shot.
constexpr int kFileCheckMs = 120000;

using OperatorPanel = CToolControlWidget<CLimitMovePosWidget<CRECOperatorWidget>>;

// A room-status reply the backend accepted: its envelope's code 0. A body without the envelope
// (not JSON, or no "code") counts as a failure, as a transport error does.
bool statusAccepted(YqYavCore::Response& response)
{
    // A reply that already failed keeps its own code and message, so the caller logs the real
    // cause.
    if (response.code != YqYavCore::Response::Success)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(response.raw);
    // The key's presence is what counts here; its value is judged through response.code above. A
    // body of {"code":0} passes, while an array or an HTML page falls through to the rewrite
    // below.
    if (document.isObject() && document.object().contains(QStringLiteral("code")))
        return true;
    // The reply is changed in place, so the log line and the user tip in the callbacks show a
    // failure instead of Success.
    response.code = YqYavCore::Response::NetworkError;
    response.message = QStringLiteral("no envelope in the reply");
    return false;
}

} // namespace

// Registers a factory that makes a new window on each call and hands back a raw pointer, so
// whoever calls the hook deals with its lifetime.
void CDovivavStudyRoomWindow::installAsRecordingRoomWindow()
{
    YavClientHooks::instance().createRecordingRoomWindow = [] { return new CDovivavStudyRoomWindow(); };
    // Full-window recording goes through the push and record server's client.
    StudyRoomWholeWindowRecorder::installObsManager();
    // The availability test is passed as a lambda, so it reads the recorder's state when it is
    // called and not at this moment.
    YavClientWiring::declare(QStringLiteral("StudyRoomWholeWindowRecorder::instance"), QStringLiteral("recording"),
                             [] { return CStudyRoomRecorder::instance()->hasWholeWindowRecorder(); });
}

// Turns the configured minutes into a timer interval: 1 gives 60000 ms, 90 gives 5400000 ms, and 0
// or a negative value falls back to twelve hours. The product is an int, which holds for settings
// up to 35791 minutes.
int CDovivavStudyRoomWindow::autoQuitIntervalMs(int minutes)
{
    return minutes >= 1 ? minutes * 60000 : 43200000;
}

// The order matters: initUI creates the widgets that the item group, the theme pass and
// connectSignalWithSlot use, and initLesson comes last because it loads the page and shows the
// chooser, whose signals must be connected by then.
CDovivavStudyRoomWindow::CDovivavStudyRoomWindow(QWidget* parent)
    : CDovivavBaseWindow(parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    // Queued, so the handler runs from this window's event loop and not inside the recorder's own
    // call.
    connect(CStudyRoomRecorder::instance(), &CStudyRoomRecorder::sigMessage, this,
            &CDovivavStudyRoomWindow::onReceivedOBSMessage, Qt::QueuedConnection);
    connect(CStudyRoomRecorder::instance(), &CStudyRoomRecorder::sigWholeWindowStopped, this, [this] {
        // A stop that this window did not ask for is ignored. The flag is cleared before the emit,
        // so one request yields one stop response.
        if (!m_awaitingWholeWindowStop)
            return;
        m_awaitingWholeWindowStop = false;
        emit sigStopRECResponse(true);
    });
    connect(CStudyRoomRecorder::instance(), &CStudyRoomRecorder::sigWholeWindowNotice, this,
            &CDovivavStudyRoomWindow::onWholeWindowNotice);
    core->classroomWindow = this;
    setFocusPolicy(Qt::StrongFocus);

    initUI();

    m_courseWareItemRadioGroup = new CCourseWareItemRadioGroup(m_backgroundWidget, this);
    if (m_paletteWidget) {
        connect(m_paletteWidget, &CPaletteWidget::YqlCourseTypeChanged, m_courseWareItemRadioGroup,
                &CCourseWareItemRadioGroup::onCourseTypeChanged);
        connect(m_paletteWidget, &CPaletteWidget::sigCoursewareInfoChanged, m_courseWareItemRadioGroup,
                &CCourseWareItemRadioGroup::onCoursewareInfoChanged);
    }
    // The item group reports every change through one signal with a QVariant. Kinds 0 and 1 carry
    // a text value for a courseware change, kind 4 carries a number for a YQL change, and other
    // kinds are dropped.
    connect(m_courseWareItemRadioGroup, &CCourseWareItemRadioGroup::sigSetCoursewareStatus, this,
            [this](int kind, int id, QVariant value) {
                if (!m_paletteWidget)
                    return;
                if (kind == 0 || kind == 1)
                    m_paletteWidget->OnCourseWareChange(id, value.toString());
                else if (kind == 4)
                    m_paletteWidget->OnYqlChange(id, value.toInt());
            });

    onAppThemeColorChanged();

    m_clockTimer.setInterval(1000);
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    m_autoQuitTimer.setSingleShot(true);
    // Very coarse timers keep whole-second accuracy, which is enough for intervals of a minute and
    // more and spares the system needless wake-ups.
    m_autoQuitTimer.setTimerType(Qt::VeryCoarseTimer);
    m_autoQuitTimer.setInterval(autoQuitIntervalMs(core->appConfig.autoQuitTime));
    m_fileCheckTimer.setSingleShot(true);
    m_fileCheckTimer.setTimerType(Qt::VeryCoarseTimer);
    m_fileCheckTimer.setInterval(kFileCheckMs);

    connectSignalWithSlot();

    // With the test login from the configuration the window is built but no lesson is prepared: no
    // preview, no page, and the chooser stays hidden.
    if (!core->loginInfo.useConfigLoginForTest)
        initLesson();
}

CDovivavStudyRoomWindow::~CDovivavStudyRoomWindow()
{
    // The bar is a tool window of its own: gone before the window's children are.
    if (m_operatorWidget)
        delete m_operatorWidget.data();
    // Another window may have registered itself in the meantime, so the shared pointer is cleared
    // only while it still names this one.
    if (CYqYavCore::instance()->classroomWindow == this)
        CYqYavCore::instance()->classroomWindow.clear();
}

// The mode is not stored separately but read from m_recordTarget. initUI points it at the
// courseware area, so the answer is true until onRecTypeChanged selects the full window.
bool CDovivavStudyRoomWindow::isCoursewareOnly() const
{
    return m_recordTarget == m_coursewareArea;
}

QWidget* CDovivavStudyRoomWindow::getRECNativeWidget() const
{
    return m_recordTarget;
}

// Gives a widget's rectangle in screen coordinates, which the media player, timer and answer
// panels take as the area to open over. A null widget gives an empty rectangle, so callers can
// pass m_coursewareWidget even after quitClassroom has dropped it.
QRect CDovivavStudyRoomWindow::globalRectOf(const QWidget* widget) const
{
    if (!widget)
        return QRect();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void CDovivavStudyRoomWindow::track(const QString& event)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, kRoleCode);
}

void CDovivavStudyRoomWindow::track(const QString& event, const QMap<QString, QString>& params)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, params, kRoleCode);
}

// Failures share one event name and are told apart by the type parameter.
void CDovivavStudyRoomWindow::reportError(const QString& name)
{
    track(QStringLiteral("lz_error"), {{QStringLiteral("type"), name}});
}

// ---- layout ----------------------------------------------------------------------------------

void CDovivavStudyRoomWindow::initUI()
{
    // The base goes first because the widgets below are parented to its background and title bar.
    CDovivavBaseWindow::initUI();
    classroomresources::init();
    CYqYavCore* core = CYqYavCore::instance();
    const UiMetrics& ui = core->uiMetrics;
    const int H = height();

    createTitleBar();

    m_cameraWidget = new CCameraDisplayWidget(CCameraDisplayWidget::RoleLecturer, CCameraDisplayWidget::StatusTable,
                                              core->loginInfo.selfInfo, nullptr, this);
    // The camera's position shapes the rest: its left edge sets the palette's width and its bottom
    // edge the top of the operator column, so it has to be placed before both.
    m_cameraWidget->move(ui.contentWidth, ui.rightColumnTop);
    m_cameraWidget->show();

    m_coursewareArea = new QWidget(m_backgroundWidget);
    m_coursewareArea->setObjectName(QStringLiteral("recCoursewareArea"));
    m_coursewareArea->setGeometry(ui.boardX, ui.boardY, ui.boardWidth, ui.boardHeight);
    auto* areaLayout = new QHBoxLayout(m_coursewareArea);
    // No margins and no spacing, so the page fills the area exactly and a courseware recording
    // shows no border.
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    m_coursewareWidget = new CCoursewareWidget(ui.boardWidth, ui.boardHeight, false, m_coursewareArea);
    m_coursewareWidget->showWebView(true);
    areaLayout->addWidget(m_coursewareWidget);
    // Courseware is the default target, valid even if the user confirms without touching the type
    // selection.
    m_recordTarget = m_coursewareArea;
    // The page's no-callback whiteboard data goes the way it goes with the switch off, never piling up.
    startWhiteboardForwarding("recording room:");

    // No room here: the palette and the page keep to themselves.
    m_paletteWidget = new CPaletteWidget(false, m_backgroundWidget);
    m_paletteWidget->setGeometry(0, H - ui.bottomMargin, m_cameraWidget->x(), ui.bottomMargin);
    // Hidden until startLesson shows it; keyPressEvent also relies on this to leave the arrow keys
    // alone before the start.
    m_paletteWidget->hide();

    auto* chooser = new CRECModelWidget(kChooserWidth, kChooserHeight, this);
    // The mask starts below the title bar, so back and close stay uncovered while the chooser is
    // up.
    chooser->setMaskGeometry(QRect(0, m_titleBarHeight, width(), H - m_titleBarHeight));
    chooser->hide();
    // From here on a non-null m_modeChooser means that the lesson has not started; back, close,
    // quit and the start logic test it.
    m_modeChooser = chooser;

    createOperatorBar();
}

void CDovivavStudyRoomWindow::createTitleBar()
{
    CYqYavCore* core = CYqYavCore::instance();
    m_titleLabel = new QLabel(m_titleBarWidget);
    m_titleLabel->setObjectName(QStringLiteral("recTitleLabel"));
    // Plain text keeps a lesson name that contains markup characters from being rendered as rich
    // text.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setText(core->courseInfo.lessonName);

    m_recordingIndicator = new QWidget(m_titleBarWidget);
    m_recordingIndicator->setObjectName(QStringLiteral("recIndicator"));
    m_recordingIndicator->setFixedSize(kIndicatorWidth, kIndicatorHeight);
    m_indicatorDot = new QLabel(m_recordingIndicator);
    m_indicatorDot->setGeometry(6, 7, 4, 4);
    m_indicatorDot->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border-style:solid;border-radius:2px;background-color:#00FF00;}"));
    m_clockLabel = new QLabel(m_recordingIndicator);
    m_clockLabel->setGeometry(15, 1, 70, 16);
    // Fades just the clock text; the label takes ownership of the effect, so it needs no cleanup.
    auto* opacity = new QGraphicsOpacityEffect(m_clockLabel);
    opacity->setOpacity(0.7);
    m_clockLabel->setGraphicsEffect(opacity);
    m_clockLabel->setText(QStringLiteral("00:00:00"));
    m_recordingIndicator->hide();

    m_cpuUsageLabel = new CPUUsageLabel(m_titleBarWidget);
    m_cpuUsageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraCPUTotalUsage, m_cpuUsageLabel, &CPUUsageLabel::setText);

    m_btDevice = new QPushButton(m_titleBarWidget);
    m_btDevice->setObjectName(QStringLiteral("recDeviceButton"));
    m_btDevice->setFixedSize(24, 24);
    IconGlyph::apply(m_btDevice, 18);
    m_btDevice->setText(QString(QChar(0xE70B)));
    m_btDevice->setCursor(Qt::PointingHandCursor);
    // A click must not take the keyboard focus from the window, whose keyPressEvent passes the
    // arrow keys to the palette.
    m_btDevice->setFocusPolicy(Qt::NoFocus);

    // The base's bar: back, spacer, minimise and close. The spacer's place takes the row.
    auto* row = new QHBoxLayout(m_titleSpacer);
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(0);
    // The stretches on both sides of title and indicator share the free space, which keeps the
    // pair near the middle and pushes the CPU label and device button to the right end.
    row->addStretch();
    row->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    row->addSpacing(10);
    row->addWidget(m_recordingIndicator, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(m_cpuUsageLabel, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(m_btDevice, 0, Qt::AlignVCenter);
    for (QWidget* widget : {static_cast<QWidget*>(m_titleLabel), m_recordingIndicator, static_cast<QWidget*>(m_cpuUsageLabel),
                            static_cast<QWidget*>(m_btDevice)})
        widget->setParent(m_titleSpacer);
    // An explicit hide keeps the indicator out of sight when its parent is shown; startLesson
    // reveals it.
    m_recordingIndicator->hide();
}

// Builds the movable bar and a backdrop of the same size in the column under the camera. The
// backdrop is part of the window and fills the spot when the user drags the bar away.
void CDovivavStudyRoomWindow::createOperatorBar()
{
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    const int top = m_cameraWidget->y() + m_cameraWidget->height() + ui.cameraSpacing;
    // From just below the camera down to the window's bottom edge. With a height of 800 and a top
    // of 250 the column is 550 high.
    const QRect column(ui.contentWidth, top, ui.sidePanelWidth, height() - top);

    auto* bar = new OperatorPanel(this);
    bar->setMoveAreaHeight(30);
    bar->setObjectName(QStringLiteral("recOperatorBar"));
    bar->setFixedSize(column.size());
    m_operatorWidget = bar;
    bar->hide();

    m_operatorBackdrop = new QWidget(m_backgroundWidget);
    m_operatorBackdrop->setObjectName(QStringLiteral("recOperatorBackdrop"));
    m_operatorBackdrop->setStyleSheet(QStringLiteral("QWidget{background-color:#282828;border-radius:4px;}"));
    m_operatorBackdrop->setGeometry(column);
    m_backdropLabel = new CSmoothImageLabel(m_operatorBackdrop);
    m_backdropLabel->setScaledContents(true);
    m_backdropLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    // Centres a 260 by 220 picture in the column; a column 300 wide leaves 20 on either side.
    m_backdropLabel->setGeometry((column.width() - 260) / 2, (column.height() - 220) / 2, 260, 220);
    m_backdropMovie = new QMovie(classroomresources::dataFile(QStringLiteral("/apng/recfillbackground.apng")), QByteArray(), this);
    m_backdropLabel->setMovie(m_backdropMovie);
    // eventFilter starts and stops the movie with the backdrop's visibility, so it costs no
    // drawing time while hidden.
    m_operatorBackdrop->installEventFilter(this);
    m_operatorBackdrop->hide();
}

// Rebuilds the style sheets from the current theme. The null tests let it run at any stage,
// including after quitClassroom has let go of the courseware widget.
void CDovivavStudyRoomWindow::appThemeColorChanged()
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    const QString label = QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:500;color:%1;}").arg(theme.textColor2);
    if (m_titleLabel)
        m_titleLabel->setStyleSheet(label);
    if (m_clockLabel)
        m_clockLabel->setStyleSheet(label);
    if (m_btDevice)
        m_btDevice->setStyleSheet(
            QStringLiteral("QPushButton{border-style:solid;border-width:0px;background:transparent;color:%1;}").arg(theme.textColor2));
    if (m_recordingIndicator)
        m_recordingIndicator->setStyleSheet(QStringLiteral("QWidget{border-radius:9px;background-color:%1;}").arg(theme.color3));
    if (m_coursewareWidget)
        m_coursewareWidget->appThemeColorChanged();
}

void CDovivavStudyRoomWindow::connectSignalWithSlot()
{
    // Needs a finished initUI: the device button, courseware widget and palette are used below
    // without a null test.
    Uifeatures* hub = Uifeatures::instance();
    connect(&m_clockTimer, &QTimer::timeout, this, &CDovivavStudyRoomWindow::onClockTick);
    connect(&m_autoQuitTimer, &QTimer::timeout, this, &CDovivavStudyRoomWindow::onAutoQuit);
    connect(&m_fileCheckTimer, &QTimer::timeout, this, &CDovivavStudyRoomWindow::onFileCheck);
    connect(m_btDevice, &QPushButton::clicked, this, &CDovivavStudyRoomWindow::onBtDeviceClicked);
    // Pictures are queued to this window's thread, where widgets may be touched.
    connect(CYqAgoraControl::instance(), &CYqAgoraControl::sigAgoraImageRender, this,
            &CDovivavStudyRoomWindow::onAgoraImageRender, Qt::QueuedConnection);
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance()) {
        connect(request, &CYqNetworkRequest::sigCourseRequestFinished, this, [this] {
            // Handled before the tracking call, so the palette and whiteboard are already up to
            // date when the document count is reported.
            onCourseRequestFinished();
            CYqYavCore* core = CYqYavCore::instance();
            track(QStringLiteral("lcsfi"),
                  {{QStringLiteral("courseProcess"), core->courseInfo.progress},
                   {QStringLiteral("DocCnt"), QString::number(core->coursewareState.documentCoursewares.size())}});
        });
    }
    if (m_modeChooser) {
        connect(m_modeChooser.data(), &CRECModelWidget::sigTypeChanged, this, &CDovivavStudyRoomWindow::onRecTypeChanged);
        connect(m_modeChooser.data(), &YqBaseMsgBox::sigBtRightClicked, this, &CDovivavStudyRoomWindow::onConfirmedStart);
    }
    CCoursewareWidget* courseware = m_coursewareWidget;
    CPaletteWidget* palette = m_paletteWidget;
    connect(this, &CDovivavBaseWindow::sigSendJsMessageToWebView, courseware, &CCoursewareWidget::onSendJsMessageToWebView,
            Qt::QueuedConnection);
    connect(courseware, &CCoursewareWidget::sigLoadDefaultCourse, this, &CDovivavStudyRoomWindow::requestWhiteboardInitData);
    connect(this, &CDovivavStudyRoomWindow::sigSendYqlMessage, this, &CDovivavStudyRoomWindow::onYqlMessage, Qt::QueuedConnection);
    classroomrows::connectCoursewareAndPalette(courseware, palette);
    connect(palette, &CPaletteWidget::sendYqlMessage, this, &CDovivavStudyRoomWindow::onYqlMessage, Qt::QueuedConnection);
    connect(palette, &CPaletteWidget::sigMediaPlay, this, [this](MediaInfo& info) {
        if (!m_coursewareWidget)
            return;
        // Audio may be played at any time; other media is refused while a classroom exam is
        // running. The type is tested first, so audio never depends on the exam state.
        if (CMediaPlayerManager::isAudioType(&info) || !CYqYavCore::instance()->isClassroomExamStarted()) {
            CMediaPlayerManager::instance()->openMediaInClassRoomRes(&info, globalRectOf(m_coursewareWidget), m_recordTarget, true);
            // Opening a player changes the stacking, so the order is restored right after it.
            processWidgetLevel();
        } else {
            CToastMessage::showMessage(QStringLiteral("考试进行中，暂不允许播放视频"), CToastMessage::TipInfo, this, 3000, QString());
        }
    });
    connect(palette, &CPaletteWidget::sigYqlEmpty, this, [this] {
        CToastMessage::showMessage(QStringLiteral("YQL课件为空"), CToastMessage::TipWarning, this, 3000, QString());
    });
    // The same palette button opens either panel: with no question under way it offers the
    // settings for a single-choice question, otherwise it shows the result for the current state.
    // The courseware widget is the context, so the connection ends with it.
    connect(palette, &CPaletteWidget::sigShowFromAnswer, courseware, [this] {
        if (!m_paletteWidget)
            return;
        if (m_paletteWidget->formAnswerStatus() == YqGlobal::AnswerIdle)
            CAnswerMachineManager::instance()->showQuestionSetting(globalRectOf(this), QuestionCategorySingle, this);
        else
            showAnswerResult(true, YqGlobal::AnswerState(m_paletteWidget->formAnswerStatus()));
    });
    connect(palette, &CPaletteWidget::sigUserTimer, this, &CDovivavStudyRoomWindow::onUserTimer, Qt::QueuedConnection);
    connect(palette, &CPaletteWidget::sigMarkKeyPoint, this, &CDovivavStudyRoomWindow::onMarkKeyPoint);
    if (m_operatorWidget) {
        connect(m_operatorWidget.data(), &CRECOperatorWidget::sigPauseREC, this, &CDovivavStudyRoomWindow::onPauseRequested);
        connect(m_operatorWidget.data(), &CRECOperatorWidget::sigStopREC, this, &CDovivavStudyRoomWindow::onStopRECAlert);
        connect(m_operatorWidget.data(), &CRECOperatorWidget::sigRestartREC, this, &CDovivavStudyRoomWindow::onRestartRECAlert);
    }
    connect(hub, &Uifeatures::sigShowQuestionSetting, this, &CDovivavStudyRoomWindow::showQuestionSetting);
    connect(hub, &Uifeatures::sigShowAnswerResult, this, &CDovivavStudyRoomWindow::showAnswerResult);
    connect(hub, &Uifeatures::sigUpdateAnswerState, this, [this](YqGlobal::AnswerState state) {
        if (m_paletteWidget)
            m_paletteWidget->onFormAnswerStatusChanged(state);
    });
    connect(hub, &Uifeatures::sigCloseDeviceDetectDlg, this, [this] {
        // Local video is switched on again just for a camera that was open; one the user had
        // closed stays closed.
        if (m_cameraWidget && m_cameraWidget->isOpenCamera())
            CYqAgoraControl::instance()->enableLocalVideo(true);
    });
    connect(hub, &Uifeatures::sigCurMicDeviceIdChanged, this, &CDovivavStudyRoomWindow::onCurMicDeviceIdChanged);
    // Queued, so the stop response, which may go on to quit the lesson, runs after the emitting
    // code has returned.
    connect(this, &CDovivavStudyRoomWindow::sigStopRECResponse, this, &CDovivavStudyRoomWindow::stopObsRECResponse,
            Qt::QueuedConnection);
}

void CDovivavStudyRoomWindow::processWidgetLevel()
{
    CTimerManager::instance()->lowerTimerWidget();
    CMediaPlayerManager::instance()->lowerAllMediaPlayer();
    // Once the area floats as a window of its own, lower() on it would push it behind other
    // windows on the desktop, so the page inside is lowered instead. A docked area is lowered
    // within the background, and then the background within this window.
    if (m_coursewareArea && m_coursewareArea->isWindow()) {
        if (m_coursewareWidget)
            m_coursewareWidget->lower();
    } else {
        if (m_coursewareArea)
            m_coursewareArea->lower();
        m_backgroundWidget->lower();
    }
    // Comes last, so the lowering above cannot leave the blackboard covered.
    CBlackBoardManager::instance()->raiseBlackBoard();
}

// ---- lesson flow -----------------------------------------------------------------------------

void CDovivavStudyRoomWindow::initLesson()
{
    CYqYavCore* core = CYqYavCore::instance();
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    // The engine takes a 32-bit number; a user id that is not numeric becomes 0.
    // onAgoraImageRender turns the number back into text to address the camera widget.
    engine->startStudyRoomLocalVideo(core->loginInfo.selfInfo.userId.toUInt());
    // A missing engine does not end the preparation: the user is told, and the page and chooser
    // still come up.
    if (!engine->isInitialized()) {
        // No engine, no camera picture: say why instead of an empty preview.
        const bool hasId = CYqAgoraControl::hasDefaultAppId();
        qWarning() << "recording room: no audio/video engine, the camera preview stays empty:"
                   << (hasId ? "the engine did not start" : "no rtc/default_app_id is configured");
        CToastMessage::showMessage(hasId ? QStringLiteral("音视频引擎启动失败，无法打开摄像头")
                                         : QStringLiteral("未配置音视频应用ID，无法打开摄像头"),
                                   CToastMessage::TipError, this, 3000, QStringLiteral("recroom_no_engine"));
    }
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    // The stage is set before the page loads and before lessonStateChange, so neither sees the
    // value of a previous lesson.
    core->courseInfo.realmStage = YqLessonWords::lessonNotStart();
    if (m_coursewareWidget) {
        // The time stamp makes each address different, so the page is not served from a cache.
        m_coursewareWidget->navigateToUrl(core->appConfig.networkUrl.room_url + QStringLiteral("?t=")
                                          + YavClientGlobal::getCurrentTimeStamp());
        m_coursewareWidget->lessonStateChange();
    }
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->queryCourseResourceInfo();
    if (m_modeChooser) {
        m_cameraWidget->openCameraInStudyRoom(false);
        // The area stays hidden behind the chooser; startLesson shows it once recording is about
        // to begin.
        m_coursewareArea->hide();
        placeModeChooser();
        m_modeChooser->show();
    }
}

void CDovivavStudyRoomWindow::placeModeChooser()
{
    // A window of its own: centred on the courseware area in screen coordinates.
    if (!m_modeChooser)
        return;
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    const QRect area(ui.boardX, ui.boardY, ui.boardWidth, ui.boardHeight);
    const QPoint centre = m_backgroundWidget->mapToGlobal(area.center());
    QPoint topLeft = centre - QPoint(kChooserWidth / 2, kChooserHeight / 2);
    // Wider than the area on a small screen: kept inside the window.
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    // Only x is clamped. QRect::right() is one less than left plus width, hence the + 1: a window
    // at 0 that is 1000 wide gives 999 + 1 - 914, so x lies between 0 and 86. In a window narrower
    // than 914 the qMax keeps the upper bound from dropping below the lower one, and the chooser
    // sits at the left edge.
    topLeft.setX(qBound(window.left(), topLeft.x(), qMax(window.left(), window.right() + 1 - kChooserWidth)));
    m_modeChooser->move(topLeft);
}

// The target is changed first because isCoursewareOnly, and with it the whole start path, reads
// it. The microphone and camera are then reopened, with the camera told whether the full window is
// recorded.
void CDovivavStudyRoomWindow::onRecTypeChanged(CRECModelWidget::RECType type)
{
    m_recordTarget = type == CRECModelWidget::RECFullWindow ? static_cast<QWidget*>(this) : m_coursewareArea;
    m_cameraWidget->reopenMic();
    m_cameraWidget->openCameraInStudyRoom(type == CRECModelWidget::RECFullWindow);
}

// Starts the chosen recording. Courseware mode sends the request, starts the recorder and leaves
// the rest to startLessonWhenReady; full-window mode goes straight on to startLesson without
// waiting for the reply.
void CDovivavStudyRoomWindow::onConfirmedStart()
{
    CStudyRoomRecorder* recorder = CStudyRoomRecorder::instance();
    CYqNetworkRequest* request = CYqNetworkRequest::instance();
    // A confirmation after the backend refused only asks the backend again: the recorder runs.
    if (m_startConfirmed) {
        // The callback is named in a string, so renaming it or changing its parameter types still
        // compiles and shows up only at run time.
        if (request)
            request->setStudyRoomStatus(2, this, SLOT(onLessonStartCallBack(YqYavCore::Request, YqYavCore::Response)));
        return;
    }
    const bool courseware = isCoursewareOnly();
    // Tested before m_startConfirmed is set, so after this failure another confirmation runs the
    // full start again, for example with the courseware type.
    if (!courseware && !recorder->hasWholeWindowRecorder()) {
        qWarning() << "recording room: full-window recording needs the push and record server, which is not available";
        if (m_modeChooser)
            m_modeChooser->setOBSStartStatus(false);
        onRECFatalErrorAlert(QStringLiteral("开启录制失败"));
        reportError(QStringLiteral("start_obs_error"));
        return;
    }
    m_startConfirmed = true;
    // The position must be read before makeCoursewareFloating: for a child widget pos() is
    // relative to its parent, for a window it is in screen coordinates.
    m_courseWareItemRadioGroup->moveCoursewareItemGroup(m_coursewareArea->pos());
    QString kind = QStringLiteral("windows");
    if (courseware) {
        recorder->killShareMemory();
        makeCoursewareFloating();
        kind = QStringLiteral("courseware");
    }
    if (request)
        request->setStudyRoomStatus(2, this, SLOT(onLessonStartCallBack(YqYavCore::Request, YqYavCore::Response)));
    recorder->startOBS();
    if (!courseware) {
        startLesson();
        if (m_modeChooser)
            m_modeChooser->setOBSStartStatus(true);
        // Forgetting the chooser makes startLessonWhenReady return early when the backend's reply
        // arrives, so the lesson is not started twice.
        m_modeChooser.clear();
    }
    track(QStringLiteral("lz_start"), {{QStringLiteral("type"), kind}});
}

void CDovivavStudyRoomWindow::onLessonStartCallBack(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    // statusAccepted may rewrite the reply, and the parameter is const, so it works on a copy.
    YqYavCore::Response reply = response;
    if (!statusAccepted(reply)) {
        CYqNetworkRequest::logReplyFailure(QStringLiteral("onLessonStartCallBack"), request, reply);
        YavClientGlobal::showRequestErrorTips(reply.code, reply.message);
        reportError(QStringLiteral("request_lesson_start_error"));
        // The chooser stays open after a refusal; confirming again takes the short path in
        // onConfirmedStart that repeats just the request.
        if (m_modeChooser)
            m_modeChooser->setLessonStartFailure();
        return;
    }
    m_lessonStartAcknowledged = true;
    startLessonWhenReady();
}

// Joins two independent events, the backend's acceptance and the recorder becoming ready, which
// can come in either order. The call that finds both flags set starts the lesson; an earlier one
// returns without effect.
void CDovivavStudyRoomWindow::startLessonWhenReady()
{
    if (!m_modeChooser || !m_lessonStartAcknowledged || !m_recorderReady)
        return;
    m_modeChooser->setOBSStartStatus(true);
    // Closing deletes the chooser later; forget it now so the start runs once.
    m_modeChooser.clear();
    startLesson();
}

// Switches the window from preparation to a running lesson. Stage and clock are set before the
// widgets are shown, and recording is started last, when the preview and the folder are in place.
void CDovivavStudyRoomWindow::startLesson()
{
    YqMacBridget::getWidInfo();
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.realmStage = YqLessonWords::lessonStarted();
    if (m_coursewareWidget)
        m_coursewareWidget->lessonStateChange();
    if (m_paletteWidget)
        emit m_paletteWidget->sigUpdateBtStatus();

    m_recordedSeconds = 0;
    startTimers();

    m_coursewareArea->show();
    m_recordingIndicator->show();
    m_paletteWidget->show();
    if (m_operatorWidget) {
        const UiMetrics& ui = core->uiMetrics;
        // The bar is a window of its own, so its place in the column has to be converted to screen
        // coordinates.
        m_operatorWidget->move(mapToGlobal(QPoint(ui.contentWidth, m_operatorBackdrop->y())));
        m_operatorWidget->show();
    }
    m_operatorBackdrop->show();

    CStudyRoomRecorder* recorder = CStudyRoomRecorder::instance();
    if (isCoursewareOnly()) {
        // Width and height travel as one string joined by a dash: an area of 960 by 540 becomes
        // "960-540". Full-window mode skips this block, preview and microphone meter included.
        recorder->initOBS(0, QStringLiteral("%1-%2").arg(m_coursewareArea->width()).arg(m_coursewareArea->height()));
        if (m_operatorWidget) {
            int previewWidth = 0;
            int previewHeight = 0;
            m_operatorWidget->getPreviewSize(previewWidth, previewHeight);
            recorder->startPreview(previewWidth, previewHeight, m_operatorWidget->getPreviewWndId());
        }
        recorder->startMicMeter();
    }
    // Before startObsREC, which needs somewhere to write.
    prepareRecordFolder();
    startObsREC();
}

// Starting a running QTimer restarts it, so after a restarted recording the automatic quit and the
// file check count from zero again.
void CDovivavStudyRoomWindow::startTimers()
{
    m_clockTimer.start();
    m_autoQuitTimer.start();
    m_fileCheckTimer.start();
}

void CDovivavStudyRoomWindow::stopTimers()
{
    m_clockTimer.stop();
    m_autoQuitTimer.stop();
    m_fileCheckTimer.stop();
}

void CDovivavStudyRoomWindow::onClockTick()
{
    // Counts timer ticks rather than clock time, so stopping m_clockTimer freezes the recorded
    // length. The label and the interval lock below both work with the new value.
    ++m_recordedSeconds;
    m_clockLabel->setText(Utility::secConvertToTime(m_recordedSeconds));
    releaseDotIntervalLock();
}

// Closes the previous alert first, so m_alertBox tracks one box at a time and a stop and a restart
// question cannot stand side by side.
CYqMessageBox* CDovivavStudyRoomWindow::newAlertBox(bool closeOnClick)
{
    closeAlertBox();
    auto* box = new CYqMessageBox(closeOnClick, this, true, 0);
    box->hideCloseBt();
    m_alertBox = box;
    return box;
}

void CDovivavStudyRoomWindow::closeAlertBox()
{
    if (m_alertBox)
        m_alertBox->close();
    m_alertBox.clear();
}

// An empty text leaves the bar's last message in place and changes just its visibility, which is
// how resetLesson hides the alert.
void CDovivavStudyRoomWindow::setOperatorAlert(const QString& text, bool visible)
{
    if (!m_operatorWidget)
        return;
    if (!text.isEmpty())
        m_operatorWidget->setRECAlertText(text);
    m_operatorWidget->setRECAlertVisible(visible);
}

void CDovivavStudyRoomWindow::setOperatorButtonsEnabled(bool enabled)
{
    if (m_operatorWidget)
        m_operatorWidget->setOperatorButtonsEnable(enabled);
}

// The bar and a floating courseware area are separate windows and would stay on screen during the
// quit. In full-window mode the area belongs to this window and is left alone.
void CDovivavStudyRoomWindow::hideFloatingForQuit()
{
    if (m_operatorWidget && m_operatorWidget->isVisible())
        m_operatorWidget->hide();
    if (isCoursewareOnly() && m_coursewareArea->isVisible())
        m_coursewareArea->hide();
}

void CDovivavStudyRoomWindow::showFloatingAgain()
{
    // During a quit the floating windows must not come back.
    if (m_quitting)
        return;
    if (m_operatorWidget && m_operatorWidget->isHidden())
        m_operatorWidget->show();
    // The floating courseware window follows the main window's own show and hide.
    if (isCoursewareOnly() && m_coursewareArea->isHidden() && isVisible())
        m_coursewareArea->show();
}

void CDovivavStudyRoomWindow::onStopRECAlert()
{
    // The object name tells the stop question from other alerts held in the same pointer. If it is
    // already open it is brought forward, which also keeps its progress text.
    if (m_alertBox && m_alertBox->objectName() == QLatin1String("stopRecordingMsgBox") && OpenBox::bringForward(m_alertBox))
        return;
    // This box must not close on a click: it stays up to show that the request is running and, if
    // refused, that it failed.
    CYqMessageBox* box = newAlertBox(false);
    box->setObjectName(QStringLiteral("stopRecordingMsgBox"));
    box->setRightBtText(QStringLiteral("确认"));
    box->setTitleText(QStringLiteral("确认要结束吗？"));
    box->setTipText(QStringLiteral("结束后将停止录制课程"));
    // Set once a confirm has hidden the bar and the courseware; a cancel after a refused finish
    // brings them back, so the lesson can go on.
    auto confirmed = std::make_shared<bool>(false);
    connect(box, &YqBaseMsgBox::sigBtLeftClicked, this, [this, box, confirmed] {
        box->close();
        if (*confirmed)
            showFloatingAgain();
    });
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this, box, confirmed] {
        *confirmed = true;
        hideFloatingForQuit();
        // Blocks a second confirm while the request is under way; onLessonOverCallBack enables the
        // box again whatever the outcome.
        box->setEnabled(false);
        box->setTipText(QStringLiteral("正在请求结束录制，请稍等"));
        if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
            request->setStudyRoomStatus(3, this, SLOT(onLessonOverCallBack(YqYavCore::Request, YqYavCore::Response)));
    });
    box->show();
}

// A refusal leaves the lesson running and the box open, so the user can confirm again or cancel.
// An acceptance leads to the quit with upload, by way of a stop when a recording is active.
void CDovivavStudyRoomWindow::onLessonOverCallBack(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    if (m_alertBox)
        m_alertBox->setEnabled(true);
    YqYavCore::Response reply = response;
    if (!statusAccepted(reply)) {
        CYqNetworkRequest::logReplyFailure(QStringLiteral("onLessonOverCallBack"), request, reply);
        YavClientGlobal::showRequestErrorTips(reply.code, reply.message);
        if (m_alertBox)
            m_alertBox->setTipText(QStringLiteral("请求失败"));
        reportError(QStringLiteral("request_lesson_over_error"));
        return;
    }
    track(QStringLiteral("lz_end"));
    // Saved before the quit, because quitClassroom resets the recorded seconds and clears the
    // lesson id.
    saveDotInfo();
    CUploaderManager::instance()->markStudyRoomAbnormal();
    closeAlertBox();
    if (m_recordState == Recording || m_recordState == Paused) {
        // The decision is stored before the stop is requested, since the quit itself can happen
        // only after the recorder has finished: leave the lesson, keep the application running,
        // upload the file.
        m_pendingStopAction = StopQuit;
        m_pendingQuitApp = false;
        m_pendingUpload = true;
        stopObsREC();
    } else {
        quitClassroom(false, true);
    }
}

void CDovivavStudyRoomWindow::onRestartRECAlert()
{
    if (m_alertBox && m_alertBox->objectName() == QLatin1String("restartRecordingMsgBox") && OpenBox::bringForward(m_alertBox))
        return;
    track(QStringLiteral("lz_cxks"));
    CYqMessageBox* box = newAlertBox(true);
    box->setObjectName(QStringLiteral("restartRecordingMsgBox"));
    box->setRightBtText(QStringLiteral("确认"));
    box->setTitleText(QStringLiteral("确认重新开始录制吗？"));
    box->setTipText(QStringLiteral("确认后将删除当前已录制的视频，并重新开始录制新的视频内容"));
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this] {
        track(QStringLiteral("lz_cxks_qr"));
        // Keeps the user from asking for another pause, stop or restart while this stop is in
        // progress.
        setOperatorButtonsEnabled(false);
        // Must be set before stopObsREC, as it tells the stop response to restart the lesson
        // instead of quitting.
        m_pendingStopAction = StopRestart;
        stopObsREC();
    });
    box->show();
}

void CDovivavStudyRoomWindow::onLessonRestartCallBack(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    YqYavCore::Response reply = response;
    if (!statusAccepted(reply)) {
        CYqNetworkRequest::logReplyFailure(QStringLiteral("onLessonRestartCallBack"), request, reply);
        YavClientGlobal::showRequestErrorTips(reply.code, reply.message);
        // Nothing has been reset or deleted at this point, so the earlier recording survives a
        // refused restart.
        setOperatorAlert(QStringLiteral("重新开始录制失败，请重试"), true);
        reportError(QStringLiteral("request_lesson_restart_error"));
        return;
    }
    // The order is fixed: resetLesson stops the timers and zeroes the clock, the old file is
    // removed before a new recording could be written, and the timers start last because the reset
    // would stop them.
    resetLesson(true);
    removeRECFile();
    startObsREC();
    startTimers();
}

void CDovivavStudyRoomWindow::onBtBackClicked()
{
    // With the chooser still open nothing has been recorded that could be lost, so leaving needs
    // no question.
    if (m_modeChooser) {
        quitClassroom(false, false);
        return;
    }
    exitAlert(QStringLiteral("returnMsgBox"), false, true);
}

void CDovivavStudyRoomWindow::onBtCloseClicked()
{
    // Closing the application is confirmed even before the start, but the warning about losing the
    // video appears only once the lesson has begun.
    exitAlert(QStringLiteral("quitMsgBox"), true, !m_modeChooser);
}

void CDovivavStudyRoomWindow::exitAlert(const QString& objectName, bool quitApp, bool withTip)
{
    // Looks the box up by name because it is not kept in m_alertBox; repeated clicks bring the
    // open question forward instead of stacking copies.
    if (OpenBox::bringForwardNamed(this, objectName))
        return;
    auto* box = new CYqMessageBox(true, this, true, 0);
    box->setObjectName(objectName);
    box->setRightBtText(QStringLiteral("确认"));
    box->setTitleText(QStringLiteral("确认退出吗？"));
    if (withTip)
        box->setTipText(QStringLiteral("退出后，当前录制的视频将会被删除，再次进入需重新开始录制。"));
    connect(box, &YqBaseMsgBox::sigBtLeftClicked, box, &QWidget::close);
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this, quitApp] {
        hideFloatingForQuit();
        // With no active recording there is no stop response to wait for, so the quit runs at
        // once. Otherwise it is stored as pending without an upload, which makes quitClassroom
        // delete the file.
        if (m_recordState == NotStarted || m_recordState == Stopped) {
            quitClassroom(quitApp, false);
            return;
        }
        m_pendingStopAction = StopQuit;
        m_pendingQuitApp = quitApp;
        m_pendingUpload = false;
        stopObsREC();
    });
    box->show();
}

// Ends a recording that has reached the configured limit without asking the user. The upload flag
// is false, so the recorded file is removed as in a cancelled lesson.
void CDovivavStudyRoomWindow::onAutoQuit()
{
    qInfo() << "REC timeout and auto quit!";
    if (m_recordState == Recording || m_recordState == Paused) {
        m_pendingStopAction = StopQuit;
        m_pendingQuitApp = false;
        m_pendingUpload = false;
        stopObsREC();
        return;
    }
    quitClassroom(false, false);
}

// The common end of the finish, cancel and timeout paths. With upload set the recording is handed
// over by sigUploadREC; without it the file is deleted.
void CDovivavStudyRoomWindow::quitClassroom(bool quitApp, bool upload)
{
    // Several triggers can meet here, such as the automatic quit and a confirmed exit; the first
    // one wins and the teardown runs once.
    if (m_quitting)
        return;
    m_quitting = true;
    CYqYavCore* core = CYqYavCore::instance();
    if (core->classroomWindow == this)
        core->classroomWindow.clear();
    CStudyRoomRecorder* recorder = CStudyRoomRecorder::instance();
    if (isCoursewareOnly())
        recorder->quitOBS();
    else
        recorder->stopObsRecord();
    // Runs while the courseware widget still exists; false keeps it from reloading a page that is
    // about to be released.
    resetLesson(false);
    if (m_coursewareWidget) {
        m_coursewareWidget->releaseWebView();
        // The null pointer makes the later handlers, such as onYqlMessage and onUserTimer, skip
        // the released page or pass an empty rectangle.
        m_coursewareWidget = nullptr;
    }
    endWhiteboardForwarding("recording room:");
    if (upload) {
        emit sigUploadREC(QString::number(core->courseInfo.lessonId), QStringLiteral("studyRoom"), core->courseInfo.lessonName);
        track(QStringLiteral("loreend"));
        track(QStringLiteral("lz_finished"));
    } else {
        removeRECFile();
        // Leaving from the chooser is not reported as a cancelled lesson, since none had started.
        if (!m_modeChooser)
            track(QStringLiteral("lz_cancel"));
    }
    emit sigQuitClassroom(quitApp, upload, false);
    const QMap<QString, QString> progress{{QStringLiteral("progress"), QStringLiteral("IN_LESSON")}};
    track(QStringLiteral("tetcs"), progress);
    track(QStringLiteral("cswt"), progress);
    // Cleared last: sigUploadREC above still carries the lesson id, and directly connected
    // receivers of sigQuitClassroom can still read both.
    core->courseInfo.classId = 0;
    core->courseInfo.lessonId = 0;
}

// Returns the classroom tools, timers and course state to their starting point. A restart passes
// true to reload the page and query the courseware again; a quit passes false.
void CDovivavStudyRoomWindow::resetLesson(bool reload)
{
    m_dotIntervalLock = false;
    m_lockStartSecond = m_recordedSeconds;
    if (m_paletteWidget)
        m_paletteWidget->updateToolBtnMuteStatus(true);
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    answers->enableAnswerAnotherQuestion(true);
    CBlackBoardManager::instance()->deleteLittleBlackBoard();
    CTimerManager::instance()->timerClose();
    answers->clear();
    if (m_paletteWidget)
        m_paletteWidget->onFormAnswerStatusChanged(YqGlobal::AnswerIdle);
    // Stopped before the counter is zeroed and not started again here, so a caller that goes on
    // recording has to call startTimers.
    stopTimers();
    m_recordedSeconds = 0;
    CYqYavCore* core = CYqYavCore::instance();
    resetCourseInfoState();
    if (reload && m_coursewareWidget) {
        m_coursewareWidget->navigateToUrl(core->appConfig.networkUrl.room_url + QStringLiteral("?t=")
                                          + YavClientGlobal::getCurrentTimeStamp());
        m_coursewareWidget->lessonStateChange();
        if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
            request->queryCourseResourceInfo();
    }
    setOperatorAlert(QString(), false);
}

// Runs when the course query ends: the document button follows whether there are documents, and
// the opening whiteboard can be chosen now that the lists are filled.
void CDovivavStudyRoomWindow::onCourseRequestFinished()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (m_paletteWidget) {
        if (!core->coursewareState.documentCoursewares.isEmpty())
            emit m_paletteWidget->sigShowPptBtn();
        else
            emit m_paletteWidget->sigHidePptBtn();
    }
    CMediaPlayerManager::instance()->updateMediaInClassRoomType();
    requestWhiteboardInitData();
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        classroomrows::pushDeviceInfo(request);
}

// Chooses what the whiteboard opens with. For the teacher the first YQL courseware wins (type 0),
// then the first document (type 1), then the draft board (type 2). With two documents and no YQL
// the result is type 1 and the first document's hash. Anyone else gets -1 and an empty id.
void CDovivavStudyRoomWindow::requestWhiteboardInitData()
{
    CYqYavCore* core = CYqYavCore::instance();
    CoursewareState& state = core->coursewareState;
    int type = -1;
    QString id;
    if (core->isSelfTeacher()) {
        if (!state.yqlCoursewares.isEmpty()) {
            state.yqlCoursewares.first().opened = true;
            type = 0;
            id = QString::number(state.yqlCoursewares.first().stuCoursewareId);
        } else if (state.documentCoursewares.isEmpty()) {
            type = 2;
            id = QStringLiteral("draftboard");
        } else {
            state.documentCoursewares.first().opened = true;
            type = 1;
            // The palette and the page know a document by its hash.
            id = state.documentCoursewares.first().lesHash;
        }
    }
    state.coursewareKind = type;
    state.currentCoursewareId = id;
    if (m_paletteWidget)
        m_paletteWidget->onCurWhiteboardDataResponse(type, 1);
    // The flag is consumed here, so the course information goes out once although both the page
    // and the finished course query lead to this method.
    if (state.defaultCourseLoaded) {
        state.defaultCourseLoaded = false;
        const QJsonObject info = QJsonObject::fromVariantMap(core->GetCourseInfo());
        // Travels through the queued connection to onYqlMessage, which passes it to the page.
        emit sigSendYqlMessage(QStringLiteral("COURSE_EVENT"), QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
    }
}

void CDovivavStudyRoomWindow::onYqlMessage(QString type, QString json)
{
    // Media opened from the YQL page is closed first, so it does not stay up after the page has
    // moved on.
    CMediaPlayerManager::instance()->closeYqlMediaInClassRoom();
    if (m_coursewareWidget)
        m_coursewareWidget->onSendPaletteMessage(type, json);
}

void CDovivavStudyRoomWindow::onAgoraImageRender(quint32 uid, QImage image)
{
    if (m_cameraWidget)
        m_cameraWidget->setImage(QString::number(uid), image);
}

void CDovivavStudyRoomWindow::onUserTimer()
{
    // The rectangle comes from the page, but the timer is attached to the recorded widget so that
    // it belongs to what is being captured.
    CTimerManager::instance()->openTimerNoSync(globalRectOf(m_coursewareWidget), m_recordTarget);
}

void CDovivavStudyRoomWindow::showQuestionSetting(bool show, QuestionCategory category)
{
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (!show)
        answers->closeQuestionSetting();
    else
        answers->showQuestionSetting(globalRectOf(this), category, this);
}

void CDovivavStudyRoomWindow::showAnswerResult(bool show, YqGlobal::AnswerState state)
{
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // State value 8 clears the previous result, while other states just close its panel. Either
    // happens before a new panel opens, so two results are never requested at once.
    if (state == YqGlobal::AnswerState(8))
        answers->clearAnswerResult();
    else
        answers->closeAnswerResult();
    if (show)
        answers->showAnswerResult(globalRectOf(this), state, this);
}

void CDovivavStudyRoomWindow::onBtDeviceClicked()
{
    if (CYqYavCore::instance()->loginInfo.useConfigLoginForTest)
        return;
    track(QStringLiteral("rdts"));
    Uifeatures::instance()->onHandleSysMenu(QStringLiteral("deviceTest"), true);
}

void CDovivavStudyRoomWindow::keyPressEvent(QKeyEvent* event)
{
    // Left and right turn to the palette just while it is showing; before the start they take the
    // base's normal path.
    if ((event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) && m_paletteWidget && !m_paletteWidget->isHidden()) {
        m_paletteWidget->OnExternalKeyPressEvent(event);
        // Left unaccepted after the palette has seen it, so Qt may still offer the key to a parent
        // widget.
        event->setAccepted(false);
        return;
    }
    CDovivavBaseWindow::keyPressEvent(event);
}

bool CDovivavStudyRoomWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ShowToParent:
        // The chooser is positioned in screen coordinates, so it is centred anew whenever the
        // window appears.
        placeModeChooser();
        // Only the floating courseware window follows; before the start it stays hidden.
        if (m_coursewareArea && m_recordTarget == m_coursewareArea && m_coursewareArea->isWindow() && m_coursewareArea->isHidden()
            && !m_quitting)
            m_coursewareArea->show();
        break;
    case QEvent::Hide:
    case QEvent::HideToParent:
        // A floating area does not vanish with this window by itself, so it is hidden here and
        // brought back by the Show case.
        if (m_coursewareArea && m_recordTarget == m_coursewareArea && m_coursewareArea->isVisible())
            m_coursewareArea->hide();
        break;
    case QEvent::Close:
        // A close request never closes the window directly: it is turned into the exit question,
        // and returning true keeps the event from the base. Leaving goes through quitClassroom.
        event->ignore();
        onBtCloseClicked();
        return true;
    default:
        break;
    }
    return CDovivavBaseWindow::event(event);
}

bool CDovivavStudyRoomWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Watches without consuming: the movie follows the backdrop's show and hide, and the event
    // still goes on to the base filter.
    if (watched == m_operatorBackdrop && m_backdropMovie) {
        if (event->type() == QEvent::Show)
            m_backdropMovie->start();
        else if (event->type() == QEvent::Hide)
            m_backdropMovie->stop();
    }
    return CDovivavBaseWindow::eventFilter(watched, event);
}
