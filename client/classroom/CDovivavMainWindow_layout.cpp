// The window's layout: the widget tree initUI builds from the core's layout metrics, the switching
// of the right-hand panels, the theme, the stacking of the floating tool windows, the rectangles
// the seat tiles ask for, and the window's own mouse, key, show, change and close events.
#include "CDovivavMainWindow.h"
#include "ClassroomSharedRows.h"
#include "CRequestGuard.h"

#include "CAnswerMachineManager.h"
#include "CAnswerRankManager.h"
#include "CBlackBoardManager.h"
#include "CCameraDisplayWidget.h"
#include "CChatEmotionPanel.h"
#include "CChatWidget.h"
#include "CClassSortListWidget.h"
#include "CClassroomExamManager.h"
#include "CCompetitiveAnswerManager.h"
#include "CCoursewareWidget.h"
#include "CDragDropWidget.h"
#include "CGroupRoomManager.h"
#include "CHandsupToolWidget.h"
#include "CLastmileDelayWidget.h"
#include "CLimitDClickPushButton.h"
#include "CAudioPlayerWidget.h"
#include "CMediaPlayerManager.h"
#include "CMessageTip.h"
#include "CPUUsageLabel.h"
#include "CPaletteWidget.h"
#include "CPrepareClassArrowWidget.h"
#include "CRandomSelectionManager.h"
#include "CRealTimeVoiceWidget.h"
#include "CSocketControl.h"
#include "CSpecifyStyleButton.h"
#include "CStudentGroupRoomWidget.h"
#include "CStudentListWidget.h"
#include "CStudentToolsWidget.h"
#include "CSystemTeamClassWidget.h"
#include "CTeamClassWidget.h"
#include "CTimerManager.h"
#include "CVideoPlayerWidget.h"
#include "CToastMessage.h"
#include "CTutorInLessonToolPanel.h"
#include "CAnimationButton.h"
#include "CVideoPKManager.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "YavClientGlobal.h"
#include "YqMacBridget.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QtMath>

namespace {

// Sent with an event unless the caller passes another code, as the media row in connectPaletteRows
// does.
const QString kRoleCode = QStringLiteral("0090");

void track(const QString& event, const QString& code = kRoleCode)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(event, code);
}

// Teacher and tutor share the palette, the drop layer, the hands-up tool, the settings button and
// the all-students strip. These are not made for a student, which is why the methods below test
// their pointers before use.
bool isLecturer(const CYqYavCore* core)
{
    return core->isSelfTeacher() || core->isSelfTutor();
}

// The glyph is one UTF-16 unit drawn with the icon font, so the font has to be applied to the
// button or the code point has no picture. With NoFocus a click leaves the keyboard focus where it
// was, and the arrow keys go on reaching the window.
QPushButton* iconButton(QWidget* parent, const QRect& geometry, int fontSize, ushort glyph)
{
    auto* button = new QPushButton(parent);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(button, fontSize);
    button->setText(QString(QChar(glyph)));
    return button;
}

// The widget's own rectangle on the screen.
QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// ---- the widget tree -------------------------------------------------------------------------

void CDovivavMainWindow::initUI()
{
    // Has to come first: m_backgroundWidget and m_titleSpacer serve as parents below and are not
    // made in this method.
    CDovivavBaseWindow::initUI();
    CYqYavCore* core = CYqYavCore::instance();
    const UiMetrics& ui = core->uiMetrics;
    const bool student = core->isSelfStudent();
    const bool lecturer = isLecturer(core);
    // L has two uses: it is the width of the content area and also the x at which the right-hand
    // column begins. With L = 1000 and R = 300 the column covers x 1000 to 1299.
    const int T = m_titleBarHeight;
    const int B = ui.bottomMargin;
    const int L = ui.contentWidth;
    const int R = ui.sidePanelWidth;
    const int H = height();

    createTitleBar();

    // Made before the palette, the all-students strip and the common rows, since each of those
    // connects to its signals.
    m_coursewareWidget = new CCoursewareWidget(ui.boardWidth, ui.boardHeight, true, m_backgroundWidget);
    m_coursewareWidget->move(ui.boardX, ui.boardYWithSeats);
    connect(m_coursewareWidget, &CCoursewareWidget::sigCloseAnswerRank, this,
            [] { CAnswerRankManager::instance()->closeAnswerRank(); });

    if (lecturer) {
        m_paletteWidget = new CPaletteWidget(true, m_backgroundWidget);
        m_paletteWidget->hide();
        connectPaletteRows();
    }
    if (student)
        connect(this, &CDovivavBaseWindow::sigSendMicroVideoJsMessageToWebView, m_coursewareWidget,
                &CCoursewareWidget::onSendJsMessageToWebView, Qt::QueuedConnection);
    if (core->isSelfTutor()) {
        m_tutorInLessonToolPanel = new CTutorInLessonToolPanel(m_backgroundWidget);
        // The same band at the bottom that connectPaletteRows gives the palette. Both start
        // hidden, so whoever shows one of them has to see that the other is hidden.
        m_tutorInLessonToolPanel->setGeometry(0, H - B, L, B);
        m_tutorInLessonToolPanel->hide();
    }
    // Row 9: courseware messages from the room.
    connect(CSocketControl::instance(), &CSocketControl::sigSendYqlMessage, this,
            [this](QString event, QString json) {
                // Media opened by an earlier message is closed before the page gets the new one.
                // The palette's own messages in Row 1 take the same two steps in the same order.
                CMediaPlayerManager::instance()->closeYqlMediaInClassRoom();
                if (m_coursewareWidget)
                    m_coursewareWidget->onSendPaletteMessage(event, json);
            },
            Qt::QueuedConnection);

    if (lecturer) {
        // Its slots on sigClassroomExamStatusChanged are connected before those of
        // connectEverybodyInitUIRows. Qt calls direct slots in the order of connection, so at an
        // exam's start the other activities are stopped first and the buttons refreshed
        // afterwards. Swapping the two calls would reverse that.
        createAllStudentsToolWidget();
        m_dragDropWidget = new CDragDropWidget(this);
        // The layer covers the content area between the title bar and the bottom band: a window
        // 800 high with T = 40 and B = 60 gives it a height of 700.
        m_dragDropWidget->resize(L, H - T - B);
        m_dragDropWidget->hide();
    }

    m_teacherCameraWidget = new CCameraDisplayWidget(CCameraDisplayWidget::RoleLecturer, CCameraDisplayWidget::StatusTable,
                                                     core->courseInfo.teacherInfo, this, this);
    connect(m_teacherCameraWidget, &CCameraDisplayWidget::sigStartOrStopAiRecord, this,
            &CDovivavMainWindow::onStartOrStopAiRecord);
    m_teacherCameraWidget->move(L, ui.rightColumnTop);
    m_teacherCameraWidget->show();

    // The same sum stands in layoutChatAndStudentInfoWidget, and the two must change together.
    // Example: a column top of 40, a video of 200, a margin of 8 and no offset put the bar at 248
    // and the panels at 284. In a window 800 high the panels are then 800 - 248 - 36 = 516 high.
    const int barTop = ui.rightColumnTop + ui.sidePanelVideoHeight + ui.margin + m_workOrderChatOffset;
    m_switchBtWidget = new QWidget(this);
    m_switchBtWidget->setObjectName(QStringLiteral("switchBtWidget"));
    m_switchBtWidget->setGeometry(L, barTop, R, 36);
    auto switchButton = [this](const QString& text, void (CDovivavMainWindow::*slot)()) {
        auto* button = new QPushButton(text, m_switchBtWidget);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_btSwitchToStudentInfo = switchButton(QStringLiteral("班级信息"), &CDovivavMainWindow::onBtSwitchToStudentInfoClicked);
    m_btSwitchToChat = switchButton(QStringLiteral("聊天"), &CDovivavMainWindow::onBtSwitchToChatClicked);
    m_btSwitchToClassSort = switchButton(QStringLiteral("课堂排行"), &CDovivavMainWindow::onBtSwitchToClassSortClicked);
    m_btSwitchToGroupRoom = switchButton(tr("Group Room"), &CDovivavMainWindow::onBtSwitchToGroupRoomClicked);
    // Must run before the unread label is made, because the label's place is taken from the width
    // the chat button gets here. The label does not exist yet during this call, so it is placed by
    // hand below; later calls move it themselves.
    layoutSwitchBtWidget();
    m_unreadChatCountLabel = new QLabel(m_btSwitchToChat);
    m_unreadChatCountLabel->setObjectName(QStringLiteral("unreadChatCountLabel"));
    m_unreadChatCountLabel->move(m_btSwitchToChat->width() / 2 + 15, 5);
    m_unreadChatCountLabel->setAlignment(Qt::AlignCenter);
    m_unreadChatCountLabel->setFixedHeight(20);
    // A minimum width equal to the height, with a radius of half of it, keeps a short count in a
    // circle; a longer count can stretch it into a pill.
    m_unreadChatCountLabel->setMinimumWidth(20);
    m_unreadChatCountLabel->setStyleSheet(QStringLiteral(
        "QLabel{border-radius:10px;padding-left:2px;padding-right:2px;background-color:#EF4C4F;font-family:\"Arial\";"
        "font-size:14px;font-weight:500;color:#FFFFFF;}"));
    m_unreadChatCountLabel->hide();
    m_switchBtIndicator = new QLabel(m_switchBtWidget);
    m_switchBtIndicator->setObjectName(QStringLiteral("switchBtIndicator"));
    // This fixed width is what switchToSwitchBtWidgetType uses to centre the line under the chosen
    // button.
    m_switchBtIndicator->setFixedSize(14, 2);

    const int panelTop = barTop + 36;
    const int P = H - barTop - 36;
    m_chatWidget = new CChatWidget(R, P, true, this);
    connect(m_chatWidget, &CChatWidget::sigReceivedChatMessage, this, &CDovivavMainWindow::onReceivedChatMessage);
    connect(m_chatWidget, &CChatWidget::sigReceivedCheckUpdateMessage, this, &CDovivavMainWindow::onReceivedCheckUpdateMessage);
    connect(m_chatWidget, &CChatWidget::sigReceivedUserPraiseMessage, this, &CDovivavMainWindow::onReceivedUserPraiseMessage);
    connect(m_chatWidget, &CChatWidget::sigReceivedShowEmojiPanel, this, &CDovivavMainWindow::showChatEmotionPanel);
    connect(m_chatWidget, &CChatWidget::sigReceivedProhibitChatAck, this,
            &CDovivavMainWindow::onReceivedProhibitChatAckMessage);
    m_chatWidget->move(L, panelTop);
    m_chatWidget->showWebView(false);

    m_classSortListWidget = new CClassSortListWidget(this);
    m_classSortListWidget->setFixedSize(R, P);
    m_classSortListWidget->move(L, panelTop);
    m_studentGroupRoomWidget = new CStudentGroupRoomWidget(this);
    m_studentGroupRoomWidget->setFixedSize(R, P);
    m_studentGroupRoomWidget->move(L, panelTop);
    m_studentListWidget = new CStudentListWidget(R, P, this);
    m_studentListWidget->move(L, panelTop);
    // A QWidget type selector also matches subclasses and is passed down to the children, so the
    // widgets inside the list become transparent as well, unless they have rules of their own.
    m_studentListWidget->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    connect(m_studentListWidget, &CStudentListWidget::sigDragBegin, this, &CDovivavMainWindow::onDragBegin);
    connect(m_studentListWidget, &CStudentListWidget::sigDragEnd, this, &CDovivavMainWindow::onDragEnd);
    CRequestGuard::connectQueued(m_studentListWidget, &CStudentListWidget::sigUserPraise, this,
                                 [this](QString userId, int groupSeq, QString moveType, QPoint pos) {
                                     onUserPraise(userId, groupSeq, moveType, pos);
                                 });
    CRequestGuard::connectQueued(m_studentListWidget, &CStudentListWidget::sigOnChat, this, &CDovivavMainWindow::onOnChat);
    if (core->isSelfTutor())
        connect(this, &CDovivavMainWindow::sigDrillRoomSeatInfoChanged, m_studentListWidget,
                &CStudentListWidget::onDrillRoomSeatInfoChanged, Qt::QueuedConnection);

    // Needs the courseware, the student list and, for a lecturer, the palette to exist by now. The
    // palette is tested at the moment of connecting, so one made later would not get the key row.
    connectEverybodyInitUIRows();
    showPermissionToast();

    if (lecturer) {
        m_handsupToolWidget = new CHandsupToolWidget(this);
        m_handsupToolWidget->show();
        // The tool learns the window's position from a signal that is sent when the window moves.
        // It is told once by hand here, as it would otherwise have no position until the first
        // move.
        const QPoint g = mapToGlobal(QPoint(0, 0));
        m_handsupToolWidget->onMainWindowPosChange(g.x(), g.y());
        connect(this, &CDovivavMainWindow::sigMainWindowPosChange, m_handsupToolWidget,
                &CHandsupToolWidget::onMainWindowPosChange);
        connect(m_handsupToolWidget, &CHandsupToolWidget::sigHandsupClicked, m_studentListWidget,
                &CStudentListWidget::onBtHandsUpListClicked);
    }
    if (student) {
        m_coursewareWidget->hide();
        m_studentToolsWidget = new CStudentToolsWidget(m_backgroundWidget);
        m_studentToolsWidget->setGeometry(ui.boardX, H - B, ui.boardWidth, B);
        connect(m_studentToolsWidget, &CStudentToolsWidget::sigGrabCourseware, this, &CDovivavMainWindow::onGrabCourseware);
        // The first panel is chosen through the click slot, which sets m_rightPanelType, hides the
        // other panels and places the indicator. Students begin with the chat, the other roles
        // with the class information. Each start therefore also tracks a tab event.
        onBtSwitchToChatClicked();
        YqMacBridget::getWidInfo();
    } else {
        onBtSwitchToStudentInfoClicked();
    }

    // Comes after all the widgets are made, because appThemeColorChanged skips those that do not
    // exist.
    onAppThemeColorChanged();
    lessonStateChange(true);
    // The pointer is cleared together with the delete, because followWindowMove tests it on every
    // move of the window.
    if (m_startLessonButton) {
        delete m_startLessonButton;
        m_startLessonButton = nullptr;
    }
}

// Fills the title bar. The lesson name, time and class buttons stand between two stretches and so
// are centred in the space left of the status and button boxes. Several widgets are made without a
// parent; adding them to the row layout gives them to m_titleSpacer, which then owns them.
void CDovivavMainWindow::createTitleBar()
{
    CYqYavCore* core = CYqYavCore::instance();
    const bool lecturer = isLecturer(core);
    const int T = m_titleBarHeight;

    m_lessonNameLabel = new QLabel(m_titleSpacer);
    m_lessonNameLabel->setObjectName(QStringLiteral("lessonNameLabel"));
    // By default a QLabel guesses whether its text is rich text. The lesson name is data, so a
    // name with something like <b> in it has to appear exactly as written.
    m_lessonNameLabel->setTextFormat(Qt::PlainText);
    m_lessonNameLabel->setText(core->courseInfo.lessonName);
    m_lessonTimeWidget = new QWidget(this);
    m_lessonTimeWidget->setObjectName(QStringLiteral("lessonTimeWidget"));
    m_lessonTimeWidget->setFixedSize(87, 18);
    m_lessonTimeDot = new QLabel(m_lessonTimeWidget);
    m_lessonTimeDot->setGeometry(6, 7, 4, 4);
    m_lessonTimeDot->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-style:solid;border-radius:2px;background-color:#00FF00;}"));
    m_lessonTimeLabel = new QLabel(m_lessonTimeWidget);
    m_lessonTimeLabel->setGeometry(15, 1, 70, 16);
    YavClientGlobal::setWidgetOpacity(m_lessonTimeLabel, 0.7f);
    m_lessonTimeLabel->setText(QStringLiteral("00:00:00"));

    auto titleButton = [this](const QString& text, const QString& style, void (CDovivavMainWindow::*slot)()) {
        // Has no parent until the row layout takes it. The explicit hide below matters: Qt shows
        // children along with their parent, except those hidden by a call, so the button stays
        // away until something shows it.
        auto* button = new QPushButton(text);
        button->setStyleSheet(style);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->hide();
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_btPrepareClass = titleButton(QStringLiteral("准备上课"),
                                   QStringLiteral("QPushButton{background:transparent;border:0px solid #EF4C4F;border-radius:14px;"
                                                  "background-color:#EF4C4F;font-size:14px;font-weight:500;color:#FFFFFF;}"),
                                   &CDovivavMainWindow::onBtPrepareClassClicked);
    m_btPrepareClass->setFixedSize(88, 28);
    m_btEndClass = titleButton(QStringLiteral("结束课程"),
                               QStringLiteral("QPushButton{background:transparent;border:1px solid #EF4C4F;border-radius:14px;"
                                              "font-size:14px;font-weight:500;color:#EF4C4F;}"),
                               &CDovivavMainWindow::onBtEndClassClicked);
    m_btEndClass->setFixedSize(88, 28);
    // Text only: without a border rule Qt keeps the native bevel, drawn black for the transparent background.
    m_btSwitchToTutor = titleButton(QStringLiteral("切换到班主任"),
                                    QStringLiteral("QPushButton{background:transparent;border:none;font-size:14px;font-weight:500;color:#EF4C4F;}"),
                                    &CDovivavMainWindow::onSwitchToTutorClicked);

    auto* statusBox = new QWidget();
    statusBox->setObjectName(QStringLiteral("titleStatusBox"));
    statusBox->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    auto* statusLayout = new QHBoxLayout(statusBox);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addStretch();
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    if (lecturer) {
        m_cpuUsageLabel = new CPUUsageLabel(statusBox);
        m_cpuUsageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(engine, &CYqAgoraControl::sigAgoraCPUTotalUsage, m_cpuUsageLabel, &CPUUsageLabel::setText);
        connect(engine, &CYqAgoraControl::sigAgoraNetworkTypeChanged, m_cpuUsageLabel, &CPUUsageLabel::useExternalData);
        statusLayout->addWidget(m_cpuUsageLabel);
    }
    m_lastmileDelayWidget = new CLastmileDelayWidget(T, statusBox);
    connect(engine, &CYqAgoraControl::sigLastmileDelay, m_lastmileDelayWidget, &CLastmileDelayWidget::onLastmileDelay);
    statusLayout->addWidget(m_lastmileDelayWidget);
    // The count includes the leading stretch, which pushes the contents to the right. A lecturer
    // has the stretch, the CPU label and the delay widget, so 300 pixels; a student has no CPU
    // label and gets 200. Any further item widens the box by another 100.
    statusBox->setFixedSize(100 * statusLayout->count(), T);

    auto* buttonBox = new QWidget();
    buttonBox->setObjectName(QStringLiteral("titleButtonBox"));
    // As tall as the title spacer's band of buttons: centred in the bar, the icons line up with
    // the frame's minimise and close.
    buttonBox->setFixedSize(lecturer ? 101 : 63, qMin(T, 30));
    buttonBox->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    // Stands before the first icon button, since their texts are code points that depend on the
    // icon font.
    YavClientGlobal::initIconFont();
    m_btDevice = iconButton(buttonBox, QRect(1, 4, 24, 24), 18, 0xE70B);
    m_btDevice->setObjectName(QStringLiteral("btDevice"));
    connect(m_btDevice, &QPushButton::clicked, this, &CDovivavMainWindow::onBtDeviceClicked);
    // Set up by hand because iconButton makes a plain QPushButton and this one is of another
    // class. A change to the common button settings has to be repeated here.
    m_btHelp = new CSpecifyStyleButton(buttonBox);
    m_btHelp->setObjectName(QStringLiteral("btHelp"));
    m_btHelp->setGeometry(43, 5, 20, 20);
    m_btHelp->setFocusPolicy(Qt::NoFocus);
    IconGlyph::apply(m_btHelp, 18);
    m_btHelp->setText(QString(QChar(0xE70A)));
    connect(m_btHelp, &QPushButton::clicked, this, &CDovivavMainWindow::onBtHelpClicked);
    if (lecturer) {
        // Its right edge, 81 + 20 = 101, is the box width for a lecturer. Without it the box ends
        // at the help button's edge, 43 + 20 = 63. Moving either button means changing the box
        // width too.
        m_btSetting = iconButton(buttonBox, QRect(81, 5, 20, 20), 18, 0xE70E);
        m_btSetting->setObjectName(QStringLiteral("btSetting"));
        connect(m_btSetting, &QPushButton::clicked, this, &CDovivavMainWindow::onBtSettingClicked);
    }

    auto* row = new QHBoxLayout(m_titleSpacer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(m_lessonNameLabel);
    row->addSpacing(10);
    row->addWidget(m_lessonTimeWidget);
    row->addSpacing(10);
    row->addWidget(m_btPrepareClass);
    row->addWidget(m_btEndClass);
    row->addStretch();
    row->addWidget(m_btSwitchToTutor);
    row->addWidget(statusBox);
    row->addWidget(buttonBox);
}

// Called for a lecturer, once both the courseware and the palette exist. Each lambda is tied to a
// receiver object, so Qt drops the connection when that object is destroyed, and a captured
// pointer to the receiver is not used after that.
void CDovivavMainWindow::connectPaletteRows()
{
    CYqYavCore* core = CYqYavCore::instance();
    const UiMetrics& ui = core->uiMetrics;
    Uifeatures* hub = Uifeatures::instance();
    CPaletteWidget* palette = m_paletteWidget;
    CCoursewareWidget* courseware = m_coursewareWidget;
    classroomrows::connectCoursewareAndPalette(courseware, palette);
    connect(this, &CDovivavBaseWindow::sigSendJsMessageToWebView, courseware, &CCoursewareWidget::onSendJsMessageToWebView,
            Qt::QueuedConnection);
    // Row 1.
    connect(palette, &CPaletteWidget::sendYqlMessage, courseware,
            [courseware](QString event, QString json) {
                CMediaPlayerManager::instance()->closeYqlMediaInClassRoom();
                courseware->onSendPaletteMessage(event, json);
            },
            Qt::QueuedConnection);
    // Row 2.
    connect(palette, &CPaletteWidget::sigShowFromAnswer, courseware, [this, palette] {
        // One button with two uses: with no question going on it opens the settings for a new one,
        // otherwise it brings up the result panel in the question's present state.
        if (palette->formAnswerStatus() == YqGlobal::AnswerIdle)
            CAnswerMachineManager::instance()->showQuestionSetting(globalRect(this), QuestionCategorySingle, this);
        else
            showAnswerResult(true, YqGlobal::AnswerState(palette->formAnswerStatus()));
        track(QStringLiteral("xw_ls_dtqtj"));
    });
    connect(hub, &Uifeatures::sigViewExamInfo, courseware, &CCoursewareWidget::lssueExamPaper);
    // Row 3.
    connect(palette, &CPaletteWidget::sigMediaPlay, this, [this](MediaInfo& info) {
        // The info arrives as a reference to the sender's object, so this slot has to run inside
        // the emit. It cannot be made a queued connection like some of the other rows, because Qt
        // cannot store a non-const reference for later.
        if (!m_coursewareWidget)
            return;
        CMediaPlayerManager* players = CMediaPlayerManager::instance();
        // Audio may be played during a classroom exam, video may not. The refusal returns before
        // the tracking call, so a video that was not opened is not counted as opened.
        if (CMediaPlayerManager::isAudioType(&info)) {
            track(QStringLiteral("open_player_audio_res"), QStringLiteral("0000"));
        } else {
            if (CYqYavCore::instance()->isClassroomExamStarted()) {
                CToastMessage::showMessage(QStringLiteral("考试进行中，暂不允许播放视频"), CToastMessage::TipInfo, this, 3000, QString());
                return;
            }
            track(QStringLiteral("open_player_video_res"), QStringLiteral("0000"));
        }
        players->openMediaInClassRoomRes(&info, globalRect(m_coursewareWidget), this, true);
        // A player that has just been opened can lie over other floating widgets or under the
        // courseware, so the stacking is put in order again at once.
        processWidgetLevel();
    });
    // Row 4.
    connect(palette, &CPaletteWidget::sigYqlEmpty, this, &CDovivavMainWindow::onYqlEmptyNotify);
    // Row 5.
    connect(hub, &Uifeatures::sigUpdateAnswerState, this, [this](YqGlobal::AnswerState state) {
        if (m_paletteWidget)
            m_paletteWidget->onFormAnswerStatusChanged(state);
    });
    connect(courseware, &CCoursewareWidget::sigClassroomExamStatusChanged, palette, &CPaletteWidget::onUpdateAnswerBtnStatus);
    // The palette was made hidden and without a size; this gives it the band under the courseware,
    // as wide as the content area.
    palette->setGeometry(0, height() - ui.bottomMargin, ui.contentWidth, ui.bottomMargin);
    // Row 6.
    connect(palette, &CPaletteWidget::sigShowCompetitiveAnswer, this, [this] {
        showCompetitiveAnswer(true, 0, nullptr);
        track(QStringLiteral("classroom_responder"));
    });
    connect(palette, &CPaletteWidget::sigUserTimer, this, &CDovivavMainWindow::onUserTimer, Qt::QueuedConnection);
    connect(hub, &Uifeatures::sigCloseToolPanel, palette, &CPaletteWidget::closeToolPanel);
}

// Builds the strip of buttons that act on the whole class, and also connects what an exam or the
// self-study room does to the running lesson. Those slots live here because they work the mute
// button made in this method. The courseware must already exist.
void CDovivavMainWindow::createAllStudentsToolWidget()
{
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    m_allStudentsToolWidget = new QWidget(m_backgroundWidget);
    m_allStudentsToolWidget->setObjectName(QStringLiteral("allStudentsToolWidget"));
    m_allStudentsToolWidget->setGeometry(ui.sideRectX, ui.sideRectY, ui.sideRectWidth, ui.sideRectHeight);
    m_allStudentsToolWidget->setStyleSheet(QStringLiteral(
        "QWidget{border-top-right-radius:4px;border-bottom-right-radius:4px;background:rgb(57,58,66);}"));
    const int w = m_allStudentsToolWidget->width();
    // Three icons of 22 take 66 pixels, and the rest is divided into four gaps. A strip 266 high
    // gives r = 50 and puts the icons at 50, 120 and 190. Subtracting 11 from half the width
    // centres each icon.
    const int r = (m_allStudentsToolWidget->height() - 66) / 4;
    const QString plain = QStringLiteral("QPushButton{background:transparent;border:none;color:rgba(255, 255, 255, 0.6);}");
    m_btMuteAllMic = iconButton(m_allStudentsToolWidget, QRect(w / 2 - 11, r, 22, 22), 16, 0xE6B0);
    m_btMuteAllMic->setObjectName(QStringLiteral("btMuteAllMic"));
    m_btMuteAllMic->setCheckable(true);
    m_btMuteAllMic->setStyleSheet(plain);
    connect(m_btMuteAllMic, &QPushButton::clicked, this, &CDovivavMainWindow::onBtMuteAllMicClicked);
    new CRequestGuard({m_btMuteAllMic}, this);

    // Rows 7 and 8: the classroom exam and the self-study room quiet the lesson's other activities.
    CYqYavCore* core = CYqYavCore::instance();
    // This helper and the next are copied into the connected lambdas, which run long after this
    // method has returned. They must not capture local variables by reference.
    auto closeAnswerPanels = [] {
        CAnswerMachineManager* answers = CAnswerMachineManager::instance();
        answers->closeQuestionSetting();
        answers->closeAnswerResult();
        answers->closeAnswerPanel();
        answers->closePanelBar();
        answers->closePublishPanel();
    };
    // Everyone off the wall and muted, the red-packet dialogue closed, no automatic stepping up.
    auto quietTheSeats = [this] {
        // The pointers are tested when the helper runs and not when it is connected, as the
        // widgets may have gone by then.
        if (m_paletteWidget)
            m_paletteWidget->forceCloseRedPacketDlg();
        if (m_studentListWidget)
            m_studentListWidget->onSetAutoOnTableOpen(false);
        // Also the seats a placement going on has not made yet.
        afterPlacement([this] {
            forceStepdownUserOnWall();
            if (!m_btMuteAllMic)
                return;
            // setChecked alone does not emit clicked, so the handler would not run. The button is
            // put into its pressed state first and the signal is then sent by hand, so that
            // everyone is muted whatever the button showed before.
            m_btMuteAllMic->setChecked(true);
            emit m_btMuteAllMic->clicked(false);
        }, false);
    };
    connect(m_coursewareWidget, &CCoursewareWidget::sigClassroomExamStatusChanged, m_coursewareWidget,
            [this, core, closeAnswerPanels, quietTheSeats] {
                // The signal reports each change of the exam's status. When no exam is running
                // there is nothing to quiet, and what was closed at the start is not reopened.
                if (!core->isClassroomExamStarted())
                    return;
                // A sequence number above 0 means there is a question to end. The panels are
                // closed first, then the room is told.
                if (core->currentQuestion.seq > 0) {
                    closeAnswerPanels();
                    CSocketControl::instance()->endQuestion(core->currentQuestion.seq);
                }
                CMediaPlayerManager::instance()->closeVideoMediaAndSyncInClassRoom();
                quietTheSeats();
            },
            Qt::DirectConnection);
    connect(m_coursewareWidget, &CCoursewareWidget::sigSelfStudyRoomStatusChanged, m_coursewareWidget,
            [this, core, closeAnswerPanels, quietTheSeats](bool inSelfStudyRoom) {
                if (inSelfStudyRoom) {
                    // Closing the random selection and the competitive answer is sent to the room,
                    // so it is left to the teacher who holds the class. The others go on with the
                    // closing that follows.
                    if (core->isSelfTeacher() && core->isSelfClassHolder()) {
                        if (CRandomSelectionManager::instance()->isRandomSelectionRunning())
                            CSocketControl::instance()->closeSelector();
                        if (CCompetitiveAnswerManager::instance()->isCompetitiveAnswerRunning())
                            CSocketControl::instance()->closeCompetitiveAnswer();
                    }
                    closeAnswerPanels();
                    CSocketControl::instance()->endQuestion(core->currentQuestion.seq);
                    CMediaPlayerManager::instance()->closeMediaAndSync();
                    CClassroomExamManager* exams = CClassroomExamManager::instance();
                    exams->closeClassroomExam();
                    exams->closeExamCorrecting();
                    exams->closeCorrectingPanel();
                    CBlackBoardManager::instance()->closeBlackBoard();
                    if (m_studentToolsWidget)
                        m_studentToolsWidget->timerClose();
                    CTimerManager::instance()->timerClose();
                    quietTheSeats();
                } else {
                    // Leaving the room just resets its entry in the task list. The panels, timers
                    // and seats cleared on entering are not brought back.
                    CGroupRoomManager::instance()->resetStudyRoomInTaskList();
                }
                // Done on entering as well as on leaving, after the branches above, so the
                // palette's buttons show the new status in both directions.
                if (m_paletteWidget) {
                    m_paletteWidget->updateSelfStudyRoomBtnStatus(inSelfStudyRoom);
                    m_paletteWidget->updateResourceBtnStatus(inSelfStudyRoom);
                    emit m_paletteWidget->sigUpdateBtStatus();
                }
            },
            Qt::DirectConnection);

    QPushButton* stepDownAll = iconButton(m_allStudentsToolWidget, QRect(w / 2 - 11, 2 * r + 20, 22, 22), 16, 0xE65F);
    stepDownAll->setObjectName(QStringLiteral("btStepDownAll"));
    stepDownAll->setStyleSheet(plain);
    connect(stepDownAll, &QPushButton::clicked, this, &CDovivavMainWindow::onBtStepDownAllClicked);
    new CRequestGuard({stepDownAll}, this);
    QPushButton* praiseAll = iconButton(m_allStudentsToolWidget, QRect(w / 2 - 11, 3 * r + 40, 22, 22), 16, 0xE678);
    praiseAll->setObjectName(QStringLiteral("btPraiseAll"));
    // Only this button gets a colour for the disabled state; it is added to the common style
    // because setStyleSheet replaces the whole sheet.
    praiseAll->setStyleSheet(plain + QStringLiteral("QPushButton:disabled{color:#646464;}"));
    new CLimitDClickPushButton(praiseAll, 1000);
    connect(praiseAll, &QPushButton::clicked, this, &CDovivavMainWindow::onBtPraiseAllClicked);
    new CRequestGuard({praiseAll}, this);
    m_allStudentsToolWidget->hide();
}

// Connects what is needed in each role. It may use the palette only behind a test, because a
// student has none.
void CDovivavMainWindow::connectEverybodyInitUIRows()
{
    Uifeatures* hub = Uifeatures::instance();
    // Row 10.
    connect(hub, &Uifeatures::sigGetUserInfoById, this,
            [this](QString userId) {
                // The asker always gets a reply: an unknown id, or a list that does not exist, is
                // answered with an empty YqUserInfo. As the connection is direct, the reply is
                // sent before the asker's own emit returns.
                YqUserInfo* user = m_studentListWidget ? m_studentListWidget->getUserInfoById(userId) : nullptr;
                emit Uifeatures::instance()->sigUpdateUserInfo(user ? *user : YqUserInfo());
            },
            Qt::DirectConnection);
    // Row 11.
    connect(m_coursewareWidget, &CCoursewareWidget::sigClassroomExamStatusChanged, m_coursewareWidget,
            [this] {
                // Passes the exam's status on to the palette by emitting the palette's own
                // signals, then tells the two managers, which have no connection to the courseware
                // here.
                if (m_paletteWidget) {
                    emit m_paletteWidget->sigClassroomExamStatusChanged();
                    emit m_paletteWidget->sigUpdateBtStatus();
                }
                CGroupRoomManager::instance()->ClassroomExamStatusChanged();
                CBlackBoardManager::instance()->ClassroomExamStatusChanged();
            },
            Qt::DirectConnection);
    // Row 12.
    connect(this, &CDovivavMainWindow::sigTokenExpired, this,
            [this] {
                // Cleared before the message is shown and the socket quits, so whatever runs
                // during those two calls already reads 0.
                m_socketState = 0;
                showCoveredMsgWidget(CCoveredMsgWidget::LoginExpired, QString());
                CSocketControl::instance()->quit(4);
            },
            Qt::DirectConnection);
    // Row 13.
    if (m_paletteWidget && !CYqYavCore::instance()->isSelfStudent()) {
        connect(m_studentListWidget, &CStudentListWidget::sigkeyPress, this, [this](int code) {
            // The list reports keys as numbers: 0 is turned into the left arrow, 1 into the right
            // arrow, and 2 refreshes the pages where the server's setting allows it. Other numbers
            // do nothing. The key event lives on the stack and is valid just for the duration of
            // the call.
            if (code == 0 || code == 1) {
                QKeyEvent key(QEvent::KeyPress, code == 0 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier, QString(), false, 1);
                if (m_paletteWidget)
                    m_paletteWidget->OnExternalKeyPressEvent(&key);
            } else if (code == 2 && CYqYavCore::instance()->appConfig.serverAppConfig.openWebOptimize) {
                refreshWebPages();
            }
        });
    }
}

void CDovivavMainWindow::showPermissionToast()
{
    QString text;
    if (YqMacBridget::macCameraAuthCheck() == 2)
        text = QStringLiteral("应用未被授权摄像头的访问权限,请在系统偏好设置中授权访问权限。");
    // Both checks end in one toast. If the text is still empty, the camera raised no complaint and
    // the microphone is named alone; if not, the camera text is replaced by one that names both.
    // With neither complaint there is no toast.
    if (YqMacBridget::macMicroAuthCheck() == 2)
        text = text.isEmpty() ? QStringLiteral("应用未被授权麦克风的访问权限,请在系统偏好设置中授权访问权限。")
                              : QStringLiteral("应用未被授权摄像头、麦克风的访问权限,请在系统偏好设置中授权访问权限。");
    if (!text.isEmpty())
        CToastMessage::showMessage(text, CToastMessage::TipWarning, this, 3000, QString());
}

// Reloads both web views together. F5 in the window and key code 2 from the student list lead
// here, each after testing openWebOptimize, so that test is the callers' duty.
void CDovivavMainWindow::refreshWebPages()
{
    if (m_chatWidget)
        m_chatWidget->onBtRefreshClicked();
    if (m_coursewareWidget)
        m_coursewareWidget->onBtRefreshClicked();
}

// ---- right-hand panels -----------------------------------------------------------------------

void CDovivavMainWindow::switchToSwitchBtWidgetType(QPushButton* button)
{
    // Without a button nothing changes, and the former choice stays marked.
    if (!button)
        return;
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    const QString style = QStringLiteral("QPushButton{font-size:14px;font-weight:500;color:%1;}");
    for (QPushButton* each : {m_btSwitchToChat, m_btSwitchToStudentInfo, m_btSwitchToClassSort, m_btSwitchToGroupRoom}) {
        if (each)
            each->setStyleSheet(style.arg(each == button ? theme.textColor1 : theme.textColor2));
    }
    // Centred under the button: at x = 100 with a width of 100, the 14 wide line goes to 100 + 43
    // = 143, and in a bar 36 high it lies at y = 34. The button must already have its final place,
    // so this has to be called again after each layoutSwitchBtWidget.
    if (m_switchBtIndicator && m_switchBtWidget)
        m_switchBtIndicator->move(button->x() + (button->width() - m_switchBtIndicator->width()) / 2,
                                  m_switchBtWidget->height() - 2);
}

// Shows the tabs that fit the role and the kind of lesson and shares the bar among them. It does
// not select a tab or move the indicator; the caller does that afterwards.
void CDovivavMainWindow::layoutSwitchBtWidget()
{
    if (!m_switchBtWidget)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    const int wb = m_switchBtWidget->width();
    const int hb = m_switchBtWidget->height();
    // The width is rounded up and the last button takes what is left, so that the buttons fill the
    // bar without a gap or an overhang. For a bar of 320 this gives 107, 107 and 106; halves of
    // 321 are 161 and 160.
    const int third = int(std::ceil(wb / 3.0));
    const int half = int(std::ceil(wb * 0.5));
    auto place = [hb](QPushButton* button, int x, int width) { button->setGeometry(x, 0, width, hb); };

    // Starts from the same three visible tabs each time, and the branches hide what they do not
    // use. Tabs hidden for a drill room therefore come back once the room is left.
    m_btSwitchToChat->show();
    m_btSwitchToStudentInfo->show();
    m_btSwitchToClassSort->show();
    m_btSwitchToGroupRoom->hide();
    // Tested before the role, because a drill room changes the tabs of student and teacher alike:
    // the student has the chat and the group room, the teacher the chat alone.
    if (CGroupRoomManager::instance()->inDrillRoom()) {
        if (core->isSelfStudent()) {
            place(m_btSwitchToChat, 0, half);
            place(m_btSwitchToGroupRoom, half, wb - half);
            m_btSwitchToGroupRoom->show();
            m_btSwitchToStudentInfo->hide();
            m_btSwitchToClassSort->hide();
        } else if (core->isSelfTeacher()) {
            place(m_btSwitchToChat, 0, wb);
            m_btSwitchToStudentInfo->hide();
            m_btSwitchToClassSort->hide();
        }
    } else if (core->isSelfStudent()) {
        if (core->isAiLesson()) {
            place(m_btSwitchToChat, 0, half);
            m_btSwitchToStudentInfo->hide();
            m_btSwitchToClassSort->hide();
        } else {
            place(m_btSwitchToChat, 0, third);
            place(m_btSwitchToStudentInfo, third, third);
            place(m_btSwitchToClassSort, 2 * third, wb - 2 * third);
        }
    } else if (core->isSmallLesson()) {
        place(m_btSwitchToStudentInfo, 0, third);
        place(m_btSwitchToChat, third, third);
        place(m_btSwitchToClassSort, 2 * third, wb - 2 * third);
    } else {
        // A lesson that is not small has no ranking tab for the teaching side, so two tabs share
        // the bar.
        place(m_btSwitchToStudentInfo, 0, half);
        place(m_btSwitchToChat, half, wb - half);
        m_btSwitchToClassSort->hide();
    }
    if (m_unreadChatCountLabel)
        m_unreadChatCountLabel->move(m_btSwitchToChat->width() / 2 + 15, 5);
}

// Places the right-hand column again from the current metrics, the window height and
// m_workOrderChatOffset. The order matters: first the bar and its tabs, then the panels, and at
// the end the selection, which relies on the new button positions.
void CDovivavMainWindow::layoutChatAndStudentInfoWidget()
{
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    const int L = ui.contentWidth;
    const int R = ui.sidePanelWidth;
    const int barTop = ui.rightColumnTop + ui.sidePanelVideoHeight + ui.margin + m_workOrderChatOffset;
    if (m_switchBtWidget) {
        m_switchBtWidget->setGeometry(L, barTop, R, 36);
        layoutSwitchBtWidget();
    }
    const int P = height() - barTop - 36;
    if (m_chatWidget) {
        m_chatWidget->setFixedSize(R, P);
        m_chatWidget->move(L, barTop + 36);
        m_chatWidget->sizeChanged();
    }
    // The casts give the list one element type; a braced list of different widget classes would
    // not compile.
    for (QWidget* panel : {static_cast<QWidget*>(m_studentListWidget), static_cast<QWidget*>(m_classSortListWidget),
                           static_cast<QWidget*>(m_studentGroupRoomWidget)}) {
        if (!panel)
            continue;
        panel->setFixedSize(R, P);
        panel->move(L, barTop + 36);
    }
    // Selecting the current tab again moves the indicator to the button's new place and hides the
    // other panels. Type 2 uses changeToClassSortUi, because the click slot would also ask for the
    // ranking again.
    switch (m_rightPanelType) {
    case 0:
        onBtSwitchToChatClicked();
        break;
    case 2:
        changeToClassSortUi();
        break;
    case 3:
        onBtSwitchToGroupRoomClicked();
        break;
    default:
        onBtSwitchToStudentInfoClicked();
        break;
    }
}

// The panel of m_rightPanelType is the one shown; the other three are hidden. Only the chat counts
// no unread messages (-1) while it shows; the emoticon panel goes with it.
void CDovivavMainWindow::showRightPanel(int type, QPushButton* button, QWidget* panel)
{
    // The numbers are 0 for the chat, 1 for the class information, 2 for the ranking and 3 for the
    // group room. The switches in layoutChatAndStudentInfoWidget and appThemeColorChanged depend
    // on them and treat any other value like 1.
    m_rightPanelType = type;
    m_unreadChatCount = type == 0 ? -1 : 0;
    if (m_unreadChatCountLabel)
        m_unreadChatCountLabel->hide();
    switchToSwitchBtWidgetType(button);
    // The panels all lie on the same rectangle, so the others are hidden before the chosen one is
    // shown. A null panel is allowed and leaves the column empty.
    for (QWidget* other : {static_cast<QWidget*>(m_chatWidget), static_cast<QWidget*>(m_studentListWidget),
                           static_cast<QWidget*>(m_classSortListWidget), static_cast<QWidget*>(m_studentGroupRoomWidget)}) {
        if (other && other != panel)
            other->hide();
    }
    if (panel)
        panel->show();
    if (type != 0 && m_chatEmotionPanel)
        m_chatEmotionPanel->hide();
}

void CDovivavMainWindow::onBtSwitchToChatClicked()
{
    showRightPanel(0, m_btSwitchToChat, m_chatWidget);
    if (m_chatWidget)
        m_chatWidget->chatTabActive();
    track(QStringLiteral("rcare"));
}

void CDovivavMainWindow::onBtSwitchToStudentInfoClicked()
{
    showRightPanel(1, m_btSwitchToStudentInfo, m_studentListWidget);
    track(QStringLiteral("rcire"));
    track(QStringLiteral("class_info_tab"));
}

// Shows the ranking without asking for new data or tracking a click, so the layout can call it as
// often as it needs to.
void CDovivavMainWindow::changeToClassSortUi()
{
    showRightPanel(2, m_btSwitchToClassSort, m_classSortListWidget);
}

void CDovivavMainWindow::onBtSwitchToClassSortClicked()
{
    // A real click also fetches fresh ranking data, after the panel is shown. The tracked event
    // differs for student and teacher, and a tutor's click is not tracked.
    changeToClassSortUi();
    if (m_classSortListWidget)
        m_classSortListWidget->refreshRankInfo();
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isSelfStudent())
        track(QStringLiteral("rank_tab"));
    else if (core->isSelfTeacher())
        track(QStringLiteral("tea_rank_tab"));
}

void CDovivavMainWindow::onBtSwitchToGroupRoomClicked()
{
    showRightPanel(3, m_btSwitchToGroupRoom, m_studentGroupRoomWidget);
}

// ---- theme and stacking ----------------------------------------------------------------------

void CDovivavMainWindow::appThemeColorChanged()
{
    // Each widget is tested because the set depends on the role and on what has been opened so
    // far. A widget created later has to fetch the theme itself, as this method reaches just those
    // that exist now.
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    if (m_switchBtIndicator)
        m_switchBtIndicator->setStyleSheet(QStringLiteral("QLabel{border-radius:1px;background-color:%1;}").arg(theme.textColor1));
    const QString titleText =
        QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:500;color:%1;}").arg(theme.textColor2);
    for (QLabel* label : {m_lessonNameLabel, m_lessonTimeLabel}) {
        if (label)
            label->setStyleSheet(titleText);
    }
    if (m_lessonTimeWidget)
        m_lessonTimeWidget->setStyleSheet(QStringLiteral("QWidget{border-radius:9px;background-color:%1;}").arg(theme.textColor4));
    const QString titleButton =
        QStringLiteral("QPushButton{border-style:solid;border-width:0px;background:transparent;color:%1;}").arg(theme.textColor2);
    for (QPushButton* button : {m_btDevice, static_cast<QPushButton*>(m_btHelp), m_btSetting}) {
        if (button)
            button->setStyleSheet(titleButton);
    }
    if (m_switchBtWidget)
        m_switchBtWidget->setStyleSheet(QStringLiteral("QWidget{border-style:solid;outline:none;border-top-left-radius:4px;"
                                                       "border-top-right-radius:4px;background-color:%1;}")
                                            .arg(theme.color2));
    if (m_teacherCameraWidget)
        m_teacherCameraWidget->appThemeColorChanged();
    // qAsConst keeps the range loop from detaching the shared Qt container and copying it for
    // nothing.
    for (CCameraDisplayWidget* seat : qAsConst(m_studentCameraWidgets))
        seat->appThemeColorChanged();
    // Re-applying the selection re-styles the switch buttons.
    switch (m_rightPanelType) {
    // Only the styling is done here. Going through the click slots would reset the unread count
    // and track a click at each change of theme.
    case 0:
        switchToSwitchBtWidgetType(m_btSwitchToChat);
        break;
    case 2:
        switchToSwitchBtWidgetType(m_btSwitchToClassSort);
        break;
    case 3:
        switchToSwitchBtWidgetType(m_btSwitchToGroupRoom);
        break;
    default:
        switchToSwitchBtWidgetType(m_btSwitchToStudentInfo);
        break;
    }
    if (m_coursewareWidget && m_chatWidget) {
        m_coursewareWidget->appThemeColorChanged();
        m_chatWidget->appThemeColorChanged();
    }
    if (m_studentListWidget)
        m_studentListWidget->appThemeColorChanged();
    if (m_classSortListWidget)
        m_classSortListWidget->appThemeColorChanged();
    if (m_studentGroupRoomWidget)
        m_studentGroupRoomWidget->appThemeColorChanged();
    if (m_coveredMsgWidget)
        m_coveredMsgWidget->appThemeColorChanged();
    if (m_slideMsgWidget)
        m_slideMsgWidget->appThemeColorChanged();
    if (m_realTimeVoiceWidget)
        m_realTimeVoiceWidget->appThemeColorChanged();
    if (m_studentToolsWidget)
        m_studentToolsWidget->appThemeColorChanged();
    if (m_chatEmotionPanel)
        m_chatEmotionPanel->applyThemeColor();
    if (m_lastmileDelayWidget)
        m_lastmileDelayWidget->appThemeColorChanged();
    if (m_teamClassWidget)
        m_teamClassWidget->appThemeColorChanged();
    if (m_systemTeamClassWidget)
        m_systemTeamClassWidget->appThemeColorChanged();
    CVideoPKManager::instance()->appThemeColorChanged();
}

// A change of the available screen area leaves the window's layout as it is.
void CDovivavMainWindow::screenAvailableGeometryChanged() {}

// The child widget stacked right above `widget` among its siblings (windows included), or null.
static QWidget* widgetAbove(const QWidget* widget)
{
    // Qt keeps the child list in stacking order: raise moves a widget to the end and lower to the
    // front, so a higher index means further up. Layouts and other plain objects in the list are
    // passed over. The widget must have a parent.
    const QObjectList& siblings = widget->parentWidget()->children();
    for (int i = siblings.indexOf(const_cast<QWidget*>(widget)) + 1; i < siblings.size(); ++i) {
        if (siblings.at(i)->isWidgetType())
            return static_cast<QWidget*>(siblings.at(i));
    }
    return nullptr;
}

// The lowest child widget of `parent` (windows included), or null.
static QWidget* lowestChild(const QWidget* parent)
{
    // The first widget in the child list is the lowest one, because the list follows the stacking.
    for (QObject* child : parent->children()) {
        if (child->isWidgetType())
            return static_cast<QWidget*>(child);
    }
    return nullptr;
}

// Puts each child panel of `panels` that the courseware covers right above the courseware, the
// later ones under the earlier ones; windows and panels already above it stay where they are.
void CDovivavMainWindow::keepAboveCourseware(const QList<QWidget*>& panels)
{
    // Stacking has meaning only among siblings, and the courseware sits inside the background
    // widget. The loop therefore climbs to the ancestor that is a direct child of this window, and
    // the panels are compared with that one.
    QWidget* content = m_coursewareWidget;
    while (content && content->parentWidget() && content->parentWidget() != this)
        content = content->parentWidget();
    if (!content || content->parentWidget() != this)
        return;
    for (QWidget* panel : panels) {
        // Windows of their own are stacked by the window system, and a panel with another parent
        // is not a sibling, so neither can be placed this way.
        if (!panel || panel->isWindow() || panel->parentWidget() != this)
            continue;
        const QObjectList& siblings = children();
        if (siblings.indexOf(panel) > siblings.indexOf(content))
            continue;
        // Say the order from below is a, b, courseware, x, and the panels are a and b. First a
        // goes under x, giving b, courseware, a, x; then b goes under a, giving courseware, b, a,
        // x. With nothing above the courseware there is no sibling to go under, so the panel is
        // raised to the top.
        if (QWidget* above = widgetAbove(content))
            panel->stackUnder(above);
        else
            panel->raise();
    }
}

// Puts the window's layers in order in one pass, and is needed after something that floats has
// been opened. The steps depend on each other: panels are lowered first, then lifted back over the
// courseware, and just after that is the background checked.
void CDovivavMainWindow::processWidgetLevel()
{
    // The hands-up button goes right above the background, which goes to the bottom. Lowering a
    // widget repaints all it covers, the whole window for the background, even when the order
    // stays as it was: while the background is already the lowest, the button is put above it
    // directly, and the background is lowered again only when something went below it.
    const bool backgroundLowest = m_backgroundWidget && lowestChild(this) == m_backgroundWidget;
    if (m_handsupToolWidget) {
        if (backgroundLowest && m_handsupToolWidget->parentWidget() == this && !m_handsupToolWidget->isWindow()) {
            QWidget* above = widgetAbove(m_backgroundWidget);
            // If the button is already right above the background nothing is moved, which spares
            // the repaint in the usual case.
            if (above && above != m_handsupToolWidget)
                m_handsupToolWidget->stackUnder(above);
        } else {
            m_handsupToolWidget->lower();
        }
    }
    // As a tool window the voice panel goes under the other tool windows; as a child it stays
    // above the courseware, which would cover it otherwise.
    if (m_realTimeVoiceWidget) {
        if (m_realTimeVoiceWidget->isWindow())
            m_realTimeVoiceWidget->lower();
        else
            m_realTimeVoiceWidget->raise();
    }
    CCompetitiveAnswerManager::instance()->lowerCompetitiveAnswer();
    CRandomSelectionManager::instance()->lowerRandomSelection();
    CTimerManager::instance()->lowerTimerWidget();
    CVideoPKManager* pk = CVideoPKManager::instance();
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    // A student who is taking part in a running PK keeps the players on top. They are then left
    // out of the list below, since they need no lifting over the courseware.
    const bool playersRaised = CYqYavCore::instance()->isSelfStudent() && pk->isPkingStage() && pk->isSelfInPk();
    if (playersRaised)
        players->raiseAllMediaPlayer();
    else
        players->lowerAllMediaPlayer();
    // Lowered as tool windows, the panels and players stay over the window. Lowered as children
    // they would go under the courseware, which covers them: they go right above it instead, in
    // the same order among themselves (the players lowest).
    QList<QWidget*> floating{CCompetitiveAnswerManager::instance()->panel(), CRandomSelectionManager::instance()->panel(),
                             CTimerManager::instance()->timerWidget()};
    // Appended last because keepAboveCourseware puts later entries under earlier ones, which
    // leaves the players below the other panels.
    if (!playersRaised)
        floating << players->classRoomAudioPlayer() << players->classRoomVideoPlayer();
    keepAboveCourseware(floating);
    // Child panels lowered above may have landed under the background. By now they have been
    // lifted over it again, so this costs a repaint only if something else is still underneath.
    if (m_backgroundWidget && lowestChild(this) != m_backgroundWidget)
        m_backgroundWidget->lower();
    CBlackBoardManager::instance()->raiseBlackBoard();
}

QWidget* CDovivavMainWindow::getRECNativeWidget() const
{
    // The method is const to fit its declaration, while callers need a widget they can work with,
    // hence the cast.
    return const_cast<CDovivavMainWindow*>(this);
}

// ---- rectangles for the seat tiles and the drop layer ----------------------------------------

QRect CDovivavMainWindow::getCameraMoveRect() const
{
    // The rectangles here are in screen coordinates and are built from two corners, both of which
    // belong to the QRect; that is why 1 is subtracted. A window at (100, 50) of 1300 by 800, with
    // a title bar of 40 and a bottom band of 60, gives (100, 90) to (1399, 789), which is 700
    // high.
    const QPoint g = mapToGlobal(QPoint(0, 0));
    const int B = CYqYavCore::instance()->uiMetrics.bottomMargin;
    return QRect(QPoint(g.x(), g.y() + m_titleBarHeight), QPoint(g.x() + width() - 1, g.y() + height() - 1 - B));
}

QRect CDovivavMainWindow::getTopCameraRect() const
{
    // The strip for the seats under the title bar, with one margin above and one below: a seat
    // height of 120 and a margin of 8 make it 136 high.
    const QPoint g = mapToGlobal(QPoint(0, 0));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    return QRect(QPoint(g.x(), g.y() + m_titleBarHeight),
                 QPoint(g.x() + ui.contentWidth - 1, g.y() + m_titleBarHeight + ui.seatHeight + 2 * ui.margin - 1));
}

QRect CDovivavMainWindow::getWebViewRect() const
{
    // Begins at the height where initUI places the courseware, and ends one margin before the
    // right-hand column.
    const QPoint g = mapToGlobal(QPoint(0, 0));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    return QRect(QPoint(g.x(), g.y() + ui.boardYWithSeats),
                 QPoint(g.x() + ui.contentWidth - ui.margin - 1, g.y() + height() - 1 - ui.bottomMargin));
}

QRect CDovivavMainWindow::getRightListRect() const
{
    // Covers the whole right-hand column, including the teacher's camera above the tabs, down to
    // the bottom band.
    const QPoint g = mapToGlobal(QPoint(0, 0));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    return QRect(QPoint(g.x() + ui.contentWidth, g.y() + m_titleBarHeight),
                 QPoint(g.x() + width() - 1, g.y() + height() - 1 - ui.bottomMargin));
}

void CDovivavMainWindow::onUserTimer()
{
    if (m_coursewareWidget)
        CTimerManager::instance()->openTimer(globalRect(m_coursewareWidget), this);
}

void CDovivavMainWindow::onDragBegin()
{
    // A student has no drop layer. It is placed in screen coordinates at each start of a drag, the
    // same way as in followWindowMove and showEvent.
    if (!m_dragDropWidget)
        return;
    m_dragDropWidget->move(mapToGlobal(QPoint(0, m_titleBarHeight)));
    m_dragDropWidget->show();
}

void CDovivavMainWindow::onDragEnd()
{
    if (m_dragDropWidget)
        m_dragDropWidget->hide();
}

// ---- the window's own events -----------------------------------------------------------------

void CDovivavMainWindow::placeTopLevel(QWidget* widget, const QPoint& global) const
{
    if (!widget)
        return;
    // move expects screen coordinates for a window but the parent's coordinates for a child, so
    // the point is converted only in the second case. Without that, a child would be off by the
    // parent's position on the screen.
    widget->move(widget->isWindow() || !widget->parentWidget() ? global : widget->parentWidget()->mapFromGlobal(global));
}

bool CDovivavMainWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        emit sigWindowMax();
        break;
    case QEvent::Hide:
        emit sigwindowMin();
        break;
    case QEvent::Close:
        // Closing is always asked for: the window is restored and the quit confirmation shown.
        CYqYavCore::instance()->setEyeProtectionMode(false);
        // It is the ignored event that keeps the window open; returning true merely says that it
        // was dealt with, and the base class does not see it. Code that really wants to quit
        // therefore cannot rely on close().
        event->ignore();
        showNormal();
        onBtCloseClicked();
        return true;
    default:
        break;
    }
    return CDovivavBaseWindow::event(event);
}

void CDovivavMainWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The offset of the mouse within the frame is kept for the whole drag. A press at (500,
        // 70) on a frame at (400, 50) gives (100, 20), inside a title bar of 40, so a drag begins;
        // at (520, 90) the window then goes to (420, 70). Presses lower down store the offset
        // without starting a drag.
        m_dragPosition = event->globalPos() - frameGeometry().topLeft();
        if (CYqYavCore::instance()->appConfig.windowMovable && m_dragPosition.y() >= 0
            && m_dragPosition.y() < m_titleBarHeight)
            m_isDraggingWindow = true;
        event->accept();
    }
    CDovivavBaseWindow::mousePressEvent(event);
}

void CDovivavMainWindow::mouseMoveEvent(QMouseEvent* event)
{
    // The move event takes what floats over the window along.
    if (m_isDraggingWindow && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_dragPosition);
    CDovivavBaseWindow::mouseMoveEvent(event);
}

void CDovivavMainWindow::moveEvent(QMoveEvent* event)
{
    CDovivavBaseWindow::moveEvent(event);
    // The base handles the move first. The shift is the difference of two positions, so seats
    // floating over the window can keep their own distance from it.
    followWindowMove(event->pos() - event->oldPos());
}

void CDovivavMainWindow::followWindowMove(const QPoint& shift)
{
    // Seats in window mode are moved by the shift, because the user may have put them anywhere: a
    // shift of (20, -10) takes one from (300, 200) to (320, 190). The rest is computed from the
    // window's present position, so a zero shift still puts it in place.
    if (!shift.isNull()) {
        for (CCameraDisplayWidget* seat : qAsConst(m_studentCameraWidgets)) {
            if (seat->windowMode)
                seat->move(seat->pos() + shift);
        }
    }
    if (m_centerMessageTip)
        m_centerMessageTip->posChange(this);
    const QPoint g = mapToGlobal(QPoint(0, 0));
    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    if (m_dragDropWidget)
        m_dragDropWidget->move(g.x(), g.y() + m_titleBarHeight);
    // Widgets inside the window move with it by themselves; only windows of their own are placed.
    if (m_startLessonButton && m_startLessonButton->isWindow())
        placeTopLevel(m_startLessonButton,
                      QPoint(g.x() + ui.boardX, g.y() + height() - m_startLessonButton->height() - 50));
    // The arrow hangs from the prepare button and reaches 5 pixels past its right edge. With the
    // button at x = 600, 88 wide, and an arrow 120 wide, the arrow starts at 573 and ends at 693.
    // It also overlaps the button's lower edge by 5.
    if (m_prepareClassArrowWidget && m_prepareClassArrowWidget->isWindow() && m_btPrepareClass) {
        const QPoint p = m_btPrepareClass->mapToGlobal(QPoint(0, 0));
        placeTopLevel(m_prepareClassArrowWidget,
                      QPoint(p.x() + m_btPrepareClass->width() - m_prepareClassArrowWidget->width() + 5,
                             p.y() + m_btPrepareClass->height() - 5));
    }
    if (m_coveredMsgWidget)
        m_coveredMsgWidget->posChange();
    if (m_slideMsgWidget)
        m_slideMsgWidget->posChange();
    showTeacherLeaveWidget(false);
    // Sent last, with the window's new origin on the screen. The hands-up tool follows the window
    // through this signal.
    emit sigMainWindowPosChange(g.x(), g.y());
}

void CDovivavMainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends the drag. mouseMoveEvent also checks that the button is still down, so a release that
    // went to another window does not leave this one stuck to the mouse.
    if (event->button() == Qt::LeftButton)
        m_isDraggingWindow = false;
    CDovivavBaseWindow::mouseReleaseEvent(event);
}

void CDovivavMainWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // With a visible palette the arrow keys go to it and not to the base class. Ignoring the event
    // afterwards lets Qt offer it to a parent widget.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && m_paletteWidget && !m_paletteWidget->isHidden()) {
        m_paletteWidget->OnExternalKeyPressEvent(event);
        event->ignore();
        return;
    }
    if (key == Qt::Key_F5 && CYqYavCore::instance()->appConfig.serverAppConfig.openWebOptimize)
        refreshWebPages();
    CDovivavBaseWindow::keyPressEvent(event);
}

void CDovivavMainWindow::showEvent(QShowEvent* event)
{
    qInfo() << "main window show event";
    // repaint draws at once, while update would wait for the event loop, so the window has its
    // contents as soon as it appears.
    repaint();
    setAttribute(Qt::WA_Mapped);
    // The drop layer is otherwise placed by moves and drags; this gives it the right position when
    // the window is shown without having moved.
    if (m_dragDropWidget)
        m_dragDropWidget->move(mapToGlobal(QPoint(0, m_titleBarHeight)));
    CDovivavBaseWindow::showEvent(event);
}

void CDovivavMainWindow::changeEvent(QEvent* event)
{
    // Covers minimising, maximising and restoring. The window is redrawn immediately, and the
    // event still goes on to the base class although it is marked as ignored.
    if (event->type() == QEvent::WindowStateChange) {
        update();
        repaint();
        event->ignore();
    }
    CDovivavBaseWindow::changeEvent(event);
}
