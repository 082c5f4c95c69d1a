/*
 * Runs the popup tool bar of a classroom: it builds a button per tool, keeps it with a visible
 * flag in m_buttons, and derives from the room's state which tools are shown and which can be
 * clicked. The constructor picks one of two button sets; onUpdateBtStatus refreshes flags, tips
 * and dots and lays the visible buttons out again. Updates for a tool outside the chosen set find
 * no button and do nothing. Click handlers emit a signal, ask the room through CSocketControl or
 * open a manager's window; those that need the button's place on screen take it before closing the
 * popup.
 */
#include "CToolPanel.h"

#include "CBlackBoardManager.h"
#include "CClassroomExamManager.h"
#include "CGroupRoomManager.h"
#include "CMusterRosterManager.h"
#include "CRedPacketsDialog.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CSpuManager.h"
#include "CStudyRoomManager.h"
#include "CTipsButton.h"
#include "OpenBox.h"
#include "CToastMessage.h"
#include "OwnSignals.h"
#include "ShadowedPanel.h"
#include "CVideoPKManager.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ToolBarFrame.h"
#include "YqTrackAgent.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
CYqYavCore* core() { return CYqYavCore::instance(); }

void track(const char* eventId, const char* role = "0090")
{
    YqTrackAgent::instance()->onEventTriger4NormalType(QLatin1String(eventId), QLatin1String(role));
}

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool inLesson() { return core()->courseInfo.progress == QLatin1String("IN_LESSON"); }
}

// The button set is chosen once, so a room that changes its kind later keeps the set it was built
// with. The sheet comes last and reaches the children through their object names.
CToolPanel::CToolPanel(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    if (core()->isRECRoom())
        setupUIInRECRoom();
    else
        setupUI();
    applyStyle();
}

CToolPanel::~CToolPanel()
{
    OwnSignals::disconnectAll(this, QWidget::staticMetaObject);
}

QWidget* CToolPanel::buildFrame(int gridVertical)
{
    QWidget* main = YqShadowedPanel::addMainWidget(this);
    m_grid = buildToolBarFrame(main, tr("Tool Bar"), gridVertical, 0);
    return main;
}

void CToolPanel::applyStyle()
{
    setStyleSheet(QStringLiteral(
        "CToolPanel{background:transparent;}"
        "QWidget#main_widget{background-color:rgba(69,69,69,1);border-radius:4px;}"
        "QLabel#title_label{font-size:14px;font-weight:500;color:white;min-height:20px;max-height:20px;}"
        "QLabel#head_separator{background-color:rgba(255,255,255,0.1);min-height:1px;max-height:1px;}"));
}

CTipsButton* CToolPanel::createTextIconBt(const QChar& glyph, const QString& text, const QString& tipMessage)
{
    auto* button = new CTipsButton(this);
    button->setObjectName(QStringLiteral("icon_btn"));
    button->setFixedSize(52, 52);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconAndText(glyph, text, 20, 12, 400);
    button->setTipMessage(tipMessage);
    button->setStyleSheet(QStringLiteral(
        "QPushButton#icon_btn{background:transparent;border:none;}"
        "QPushButton#icon_btn:hover{background:rgba(255,255,255,0.1);border-radius:4px;}"
        "QPushButton#icon_btn:pressed{background:rgba(0,0,0,0.2);border-radius:4px;}"));
    return button;
}

// Registers the button as visible; `disabled` holds until an updateBtStatus for its type decides
// from the room's state. The button has no place in the grid before layoutBtList runs.
CTipsButton* CToolPanel::addButton(ControlType type, ushort glyph, const QString& text, bool disabled, const QString& tip)
{
    CTipsButton* button = createTextIconBt(QChar(glyph), text, tip);
    m_buttons.insert(type, ToolButtonEntry{button, true});
    if (disabled)
        button->setDisabled(true);
    return button;
}

QString CToolPanel::randomSelectionTip() const
{
    if (core()->isSelfTeacher() && core()->isClassStarted())
        return tr("Only possible when more than 2 people are online");
    return QString();
}

void CToolPanel::setupUI()
{
    // Five buttons of 52 px need 260 of the 304, leaving 44 for margins and gaps.
    setFixedWidth(304);
    buildFrame(5);
    CTipsButton* roster = addButton(MusterRoster, 0xE680, tr("Muster Roster"), false);
    CTipsButton* timer = addButton(Timer, 0xE6E6, tr("Timer"), true);
    CTipsButton* choose = addButton(RandomSelection, 0xE706, tr("Random Selection"), true, randomSelectionTip());
    CTipsButton* compete = addButton(CompetitiveAnswer, 0xE6FE, tr("Competitive Answer"), true);
    CTipsButton* redPackets = addButton(RedPackets, 0xE67A, tr("Send RedPackets"), true);
    CTipsButton* answer = addButton(AnswerTool, 0xE72A, tr("Answer Tool"), false);
    CTipsButton* exam = addButton(ClassroomExam, 0xE6F8, tr("Classroom Exam"), true);
    CTipsButton* board = addButton(LittleBlackBoard, 0xE713, tr("Little Black Board"), false);
    CTipsButton* goods = addButton(GoodsWindow, 0xE6E8, tr("Goods Window"), true);
    CTipsButton* group = addButton(GroupRoom, 0xE73A, tr("Group Room"), true);
    connect(roster, &QPushButton::clicked, this, &CToolPanel::onBtRosterClicked);
    connect(timer, &QPushButton::clicked, this, &CToolPanel::onBtTimerClicked);
    connect(choose, &QPushButton::clicked, this, &CToolPanel::onBtChooseClicked);
    connect(compete, &QPushButton::clicked, this, [this] {
        close();
        emit sigShowCompetitiveAnswer();
    });
    connect(redPackets, &QPushButton::clicked, this, &CToolPanel::onBtRedPacketsClicked);
    connect(answer, &QPushButton::clicked, this, [this] {
        if (core()->isSelfClassHolderReady())
            emit sigShowFromAnswer();
    });
    connect(exam, &QPushButton::clicked, this, [this] { onBtExamClicked(true); });
    connect(board, &QPushButton::clicked, this, [this] {
        close();
        CBlackBoardManager::instance()->openLittleBlackBoard(true);
        track("room_tool_blackboard");
    });
    connect(goods, &QPushButton::clicked, this, &CToolPanel::onBtSpuClicked);
    connect(group, &QPushButton::clicked, this, &CToolPanel::onBtGroupRoomClicked);
    // The tools that ask the room at once.
    for (CTipsButton* asking : {choose, exam, board, group})
        new CRequestGuard({asking}, this);
    if (core()->isSelfStudyRoom()) {
        CTipsButton* study = addButton(StudyRoom, 0xE73F, tr("Study Room"), true);
        connect(study, &QPushButton::clicked, this, &CToolPanel::onBtSelfStudyRoomClicked);
    }
    if (core()->isSmallLesson() && core()->appConfig.serverAppConfig.openVideoPK) {
        CTipsButton* pk = addButton(VideoPK, 0xE749, QStringLiteral("视频PK"), true);
        connect(pk, &QPushButton::clicked, this, &CToolPanel::onBtPKClicked);
    }
    layoutBtList();
    if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
        connect(network, &CYqNetworkRequest::sigQueryCommonGoodSpuPropertiesFinished, this,
                &CToolPanel::onQueryCommonGoodSpuPropertiesFinished);
}

// The smaller set, for the other kind of room. Marking a key point exists just here, the board
// opens through openLocalLittleBlackBoard, and tools not added here are skipped by the refresh
// loop.
void CToolPanel::setupUIInRECRoom()
{
    setFixedWidth(292);
    buildFrame(7);
    CTipsButton* mark = addButton(MarkKeyPoint, 0xE75A, QStringLiteral("标重点"), false);
    CTipsButton* timer = addButton(Timer, 0xE6E6, tr("Timer"), true);
    CTipsButton* answer = addButton(AnswerTool, 0xE72A, tr("Answer Tool"), false);
    CTipsButton* board = addButton(LittleBlackBoard, 0xE713, tr("Little Black Board"), false);
    connect(mark, &QPushButton::clicked, this, [this] {
        if (core()->isSelfClassHolderReady())
            emit sigMarkKeyPoint();
    });
    connect(timer, &QPushButton::clicked, this, &CToolPanel::onBtTimerClicked);
    connect(answer, &QPushButton::clicked, this, [this] {
        if (core()->isSelfClassHolderReady())
            emit sigShowFromAnswer();
    });
    connect(board, &QPushButton::clicked, this, [this] {
        close();
        CBlackBoardManager::instance()->openLocalLittleBlackBoard(true);
        track("room_tool_blackboard");
    });
    layoutBtList();
}

// value() gives a default entry for a type that was not added, so callers get null and must test
// for it.
CTipsButton* CToolPanel::button(ControlType type) const
{
    return m_buttons.value(type).button;
}

// Reads the stored flag rather than QWidget::isVisible(), which would be false for every button
// while the popup is closed.
bool CToolPanel::isEntryVisible(ControlType type) const
{
    return m_buttons.contains(type) && m_buttons.value(type).visible;
}

void CToolPanel::layoutBtList()
{
    if (!m_grid)
        return;
    // Deleting a layout item leaves its button alive, as the item does not own the widget. Going
    // from the last item down keeps the remaining indexes valid.
    for (int i = m_grid->count() - 1; i >= 0; --i)
        delete m_grid->takeAt(i);
    int row = 0;
    int column = 0;
    // Hidden buttons take no cell, so the others close up. The order is that of the map, not that
    // of the addButton calls.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (!it->visible || !it->button)
            continue;
        m_grid->addWidget(it->button, row, column);
        // Five to a row: with seven visible, columns 0 to 4 of row 0 fill first and the last two
        // go to row 1.
        if (++column > 4) {
            column = 0;
            ++row;
        }
    }
    adjustSize();
}

// Decides by role, room kind, lesson progress and configuration. A type added to the enum without
// a case here stays hidden.
bool CToolPanel::getControlVisible(ControlType type) const
{
    CYqYavCore* c = core();
    switch (type) {
    case MusterRoster: return true;
    case MarkKeyPoint: return c->isRECRoom() && c->isSelfTeacher();
    case Timer:
    case RandomSelection:
    case CompetitiveAnswer:
    case AnswerTool:
    case GoodsWindow: return !c->isSelfStudent();
    case RedPackets:
    case ClassroomExam:
    case GroupRoom: return c->isSelfTeacher();
    case LittleBlackBoard: return c->appConfig.serverAppConfig.openBlackBoard && !c->isSelfStudent();
    case StudyRoom: return c->isSelfStudyRoom() && c->isSelfTeacher();
    case VideoPK: return c->isSelfTeacher() && inLesson();
    }
    return false;
}

bool CToolPanel::getControlDisabled(ControlType type) const
{
    // The roster leaves first, so it works before class and for people who do not hold the class.
    // For the other tools the test below comes ahead of their own rules: not holding the class, or
    // a class not started, means disabled.
    if (type == MusterRoster)
        return false;
    CYqYavCore* c = core();
    if (!c->isSelfClassHolder() || !c->isClassStarted())
        return true;
    const bool examStarted = c->isClassroomExamStarted();
    // Closed is tested apart from started: StudyRoom and VideoPK stay disabled until the exam is
    // closed, while the other tools that look at the exam wait just until it no longer counts as
    // started.
    const bool examOpen = !c->isClassroomExamClosed();
    const bool group = CGroupRoomManager::instance()->inDrillRoom();
    const bool selfStudy = c->isInSelfStudyRoom();
    // Two PK tests for different tools: Timer, RandomSelection and CompetitiveAnswer use `pking`,
    // while AnswerTool, MarkKeyPoint and VideoPK use neither. The remaining tools below use
    // `pkStarted`.
    const bool pking = CVideoPKManager::instance()->isPkingOrPkResultStage();
    const bool pkStarted = CVideoPKManager::instance()->isPkStartOrPkResultStage();
    const bool aiTutor = c->isAILessonTutor();
    switch (type) {
    case MusterRoster: return false;
    // Uses the state stored by updateAnswerMachineBtnStatus, so marking is blocked while that
    // state is AnswerAnswering.
    case MarkKeyPoint: return !c->isRECRoom() || m_answerState == YqGlobal::AnswerAnswering;
    case Timer: return group || selfStudy || pking;
    case RandomSelection:
        // One listed student disables the button; two are enough if no other condition holds.
        return aiTutor || c->courseInfo.listedStudentCount < 2 || examStarted || group || selfStudy || pking;
    case CompetitiveAnswer: return aiTutor || examStarted || group || selfStudy || pking;
    case RedPackets: return examStarted || group || selfStudy || pkStarted;
    case AnswerTool: return examStarted || group || selfStudy;
    case ClassroomExam: return group || selfStudy || c->isSelfStudyRoomUIOpen() || pkStarted;
    case LittleBlackBoard: return examStarted || selfStudy || pkStarted;
    // Being in a drill room does not disable it, because the click then opens the student
    // management.
    case GroupRoom: return pkStarted;
    case GoodsWindow: return examStarted || group || selfStudy || pkStarted;
    case StudyRoom: return examStarted || examOpen || group || pkStarted;
    case VideoPK: return examStarted || examOpen || group || selfStudy;
    }
    return true;
}

// Returns null for a type without a button, which onQueryCommonGoodSpuPropertiesFinished uses as
// its test. A hidden button keeps its old disabled state, while the tip is replaced in any case.
// The grid is not laid out again here; that is left to the caller.
QWidget* CToolPanel::updateBtStatus(ControlType type, const QString& tipMessage)
{
    auto it = m_buttons.find(type);
    if (it == m_buttons.end() || !it->button)
        return nullptr;
    it->visible = getControlVisible(type);
    it->button->setVisible(it->visible);
    if (it->visible)
        it->button->setDisabled(getControlDisabled(type));
    it->button->setTipMessage(tipMessage);
    return it->button;
}

void CToolPanel::onUpdateBtStatus()
{
    // MusterRoster is left out: both rules give it a fixed answer, shown and enabled. Types
    // without a button are skipped in updateBtStatus.
    for (ControlType type : {Timer, RandomSelection, CompetitiveAnswer, RedPackets, AnswerTool, ClassroomExam,
                             LittleBlackBoard, GoodsWindow, GroupRoom, StudyRoom, VideoPK, MarkKeyPoint})
        updateBtStatus(type, type == RandomSelection ? randomSelectionTip() : QString());
    // The dots skip disabled buttons, so they come after the loop has set that state.
    setButtonRedPoint();
    onQueryCommonGoodSpuPropertiesFinished();
    // Needed although the goods step lays out too: that step returns early when there is no goods
    // button, as in the smaller set.
    layoutBtList();
}

void CToolPanel::updateAnswerMachineButtonStatus()
{
    updateBtStatus(AnswerTool, QString());
}

void CToolPanel::updateRandomSelectionBtnStatus()
{
    updateBtStatus(RandomSelection, randomSelectionTip());
}

void CToolPanel::onQueryCommonGoodSpuPropertiesFinished()
{
    if (!updateBtStatus(GoodsWindow, QString()))
        return;
    // updateBtStatus shows the button by role alone, so the configuration is applied afterwards
    // and can overrule it. A plain update of GoodsWindow must therefore be followed by this step,
    // as in onUpdateBtStatus.
    if (!core()->appConfig.goodSpuEnabled) {
        ToolButtonEntry& entry = m_buttons[GoodsWindow];
        entry.button->hide();
        entry.visible = false;
    }
    layoutBtList();
}

// Puts dots on but does not take them off; the click handlers of the two tools do that and clear
// the flag. A disabled button gets its dot at a later refresh, once it is enabled.
void CToolPanel::setButtonRedPoint()
{
    QList<ControlType> marked;
    if (core()->isShowSelfStudyTip())
        marked << StudyRoom;
    if (core()->isShowToolPKTip())
        marked << VideoPK;
    for (ControlType type : qAsConst(marked)) {
        CTipsButton* b = button(type);
        if (b && !b->disabledFlag())
            b->setTipDotVisible(true);
    }
}

void CToolPanel::setStatusText(ControlType type, bool active, const QString& activeText, const QString& idleText)
{
    CTipsButton* b = button(type);
    if (!b)
        return;
    b->updateText(active ? activeText : idleText);
    b->updateTextStyle(active ? QStringLiteral("1") : QStringLiteral("0"));
}

void CToolPanel::updateClassroomExamBtnStatus(bool inExam)
{
    setStatusText(ClassroomExam, inExam, tr("In Exam"), tr("Classroom Exam"));
}

void CToolPanel::updateGroupRoomBtnStatus(bool inRoom)
{
    setStatusText(GroupRoom, inRoom, tr("Connecting"), tr("Group Room"));
}

void CToolPanel::updateSelfStudyRoomBtnStatus(bool studying)
{
    setStatusText(StudyRoom, studying, tr("SelfStudying"), tr("Study Room"));
}

void CToolPanel::updateVideoPKBtnStatus(bool pking)
{
    setStatusText(VideoPK, pking, QStringLiteral("PK中"), QStringLiteral("视频PK"));
}

void CToolPanel::updateMarkBtnStaus(bool enable)
{
    if (CTipsButton* b = button(MarkKeyPoint))
        b->setDisabled(!enable);
}

void CToolPanel::updateAnswerMachineBtnStatus(const YqGlobal::AnswerState& state, bool enable)
{
    CTipsButton* b = button(AnswerTool);
    if (!b)
        return;
    // Stored ahead of the `enable` test, because getControlDisabled reads it for MarkKeyPoint even
    // if this button is disabled.
    m_answerState = state;
    if (!enable) {
        b->setDisabled(true);
        return;
    }
    b->setDisabled(false);
    if (core()->isClassroomExamStarted()) {
        b->updateText(tr("Answer Tool"));
        b->updateTextStyle(QStringLiteral("0"));
    } else if (state == YqGlobal::AnswerHide) {
        // AnswerHide enables the button but leaves its text and style as they were.
        return;
    } else if (state == YqGlobal::AnswerAnswering) {
        b->updateText(tr("Answering"));
        b->updateTextStyle(QStringLiteral("1"));
    } else if (state == YqGlobal::AnswerIdle) {
        b->updateText(tr("Answer Tool"));
        b->updateTextStyle(QStringLiteral("0"));
    } else {
        b->updateText(tr("Answer Data"));
        b->updateTextStyle(QStringLiteral("0"));
    }
}

void CToolPanel::forceCloseRedPacketDlg()
{
    if (m_redPackets)
        m_redPackets->forceCloseRedPacketDlg();
}

QWidget* CToolPanel::classroomWindow() const
{
    QWidget* window = core()->classroomWindow.data();
    return window && window->isWidgetType() ? window : nullptr;
}

void CToolPanel::toast(const QString& text) const
{
    if (QWidget* window = classroomWindow())
        CToastMessage::showMessage(text, CToastMessage::TipInfo, window, 3000, QString());
}

// Returns the clicked button's screen rectangle and resets its hover look, since the popup is
// about to close under the pointer. It relies on sender(), so it works only while a button's
// signal is being handled; otherwise the rectangle is null. Call it before close().
QRect CToolPanel::anchorSender()
{
    auto* b = qobject_cast<QWidget*>(sender());
    if (!b)
        return QRect();
    b->setAttribute(Qt::WA_UnderMouse, false);
    // (60, 60) lies outside the 52 x 52 button, so the event reads as the pointer having left.
    QHoverEvent leave(QEvent::HoverLeave, QPointF(60, 60), QPointF(60, 60));
    QCoreApplication::sendEvent(b, &leave);
    return globalRect(b);
}

// Exam and group room each close the PK selection, and PK closes the windows of both; exam and
// group room do not close each other. Other types do nothing.
void CToolPanel::closeMutexWidget(ControlType type)
{
    if (!core()->isSelfClassHolder())
        return;
    if (type == ClassroomExam || type == GroupRoom) {
        CVideoPKManager::instance()->closePkModelSelection();
    } else if (type == VideoPK) {
        CClassroomExamManager::instance()->closeClassroomExam();
        CGroupRoomManager::instance()->closeConnectCreatorWidget();
    }
}

void CToolPanel::onBtRosterClicked()
{
    // What the classroom window's showMusterRoster(true) does.
    close();
    if (QWidget* window = classroomWindow())
        CMusterRosterManager::instance()->showMusterRoster(globalRect(window), window);
    track("hmc");
}

void CToolPanel::onBtTimerClicked()
{
    close();
    emit sigUserTimer();
    track("wx_ls_jsq");
}

void CToolPanel::onBtChooseClicked()
{
    // The selection opens with the room's answer, over where the tool bar was.
    close();
    CSocketControl::instance()->beginSelector();
    track("wx_ls_sjxr");
}

void CToolPanel::onBtRedPacketsClicked()
{
    close();
    // Created on the first click and reused while it exists. Its parent is the classroom window,
    // not this popup, which has just been closed.
    if (!m_redPackets)
        m_redPackets = new CRedPacketsDialog(classroomWindow());
    m_redPackets->show();
    OpenBox::bringForward(m_redPackets);
}

void CToolPanel::onBtSpuClicked()
{
    auto* b = qobject_cast<QWidget*>(sender());
    if (b)
        b->setAttribute(Qt::WA_UnderMouse, false);
    CSpuManager* spu = CSpuManager::instance();
    if (spu->isShowShopWindow()) {
        spu->openShopwindowWebView();
        close();
    } else if (b && b->isEnabled()) {
        // Above the button, where the tool bar was.
        const QRect anchor = anchorSender();
        close();
        spu->openSpuSettingWidget(anchor);
    }
}

void CToolPanel::onBtSelfStudyRoomClicked()
{
    // The first click uses up the hint: the flag is cleared in the core so that later refreshes do
    // not set the dot again.
    if (core()->isShowSelfStudyTip()) {
        core()->setShowSelfStudyTip(false);
        if (auto* b = qobject_cast<CTipsButton*>(sender()))
            b->setTipDotVisible(false);
    }
    if (QWidget* window = classroomWindow()) {
        CStudyRoomManager* study = CStudyRoomManager::instance();
        const CurrentStudyRoomInfo& room = study->currentStudyRoomInfo();
        // What the classroom window's showStudyTaskSetting(true) does.
        auto showTaskSetting = [&] {
            close();
            study->showStudyTaskSetting(globalRect(window), window);
        };
        // Three outcomes: the settings, a menu, or a toast that leaves the popup open. State
        // combinations outside these branches do nothing but the tracking at the end.
        if (!study->isSelfStudyRoomValid()) {
            showTaskSetting();
        } else if (study->isSelfStudyRoomUIClosed() && study->isSelfStudyRoomClose()) {
            // The settings open directly just when self study is the sole thing present: selfStudy
            // alone goes to the else branch, selfStudy plus an exam goes to the menu.
            if (!room.selfStudy.exist || room.microLesson.exist || room.studyRoomExam.exist) {
                const QRect anchor = anchorSender();
                close();
                study->openStudySettingMenu(anchor);
            } else
                showTaskSetting();
        } else if (study->isSelfStudyRoomStart() && study->isSelfStudyRoomUIOpened()) {
            toast(tr("Currently in self study room"));
        } else if (study->isSelfStudyRoomClose() && study->isSelfStudyRoomUIOpened()) {
            toast(tr("The current self study is not closed, Please close it before starting another."));
        }
    }
    track("zbj_gjl_zxms");
}

void CToolPanel::onBtExamClicked(bool)
{
    CStudyRoomManager::instance()->setInSelfStudyRoomExam(false);
    closeMutexWidget(ClassroomExam);
    const ClassroomExamState& exam = core()->examState;
    // The order of the tests matters. An examId of 7 with status 3 fails this one by its id, is
    // not 0 to 2, and so reaches the menu unless onReOpen is set. A reopened exam gets the
    // not-closed message even with status 1.
    if (core()->isClassroomExamClosed() && exam.examId == -1) {
        // The exam window opens with the room's answer.
        close();
        CClassroomExamManager::instance()->closeClassroomExam();
        CSocketControl::instance()->getExamSettingInfo();
    } else if (exam.status == 2 || exam.onReOpen) {
        toast(tr("The current exam is not closed, Please close it before starting a new exam."));
    } else if (exam.status == 0 || exam.status == 1) {
        toast(tr("Currently in the examination"));
    } else if ((exam.status == 3 || exam.status == 4) && exam.examId != -1) {
        // 4: closed as the room reports it after a rejoin, handled as ended.
        const QRect anchor = anchorSender();
        close();
        CClassroomExamManager::instance()->openExamSettingMenu(anchor);
    }
    track("exam_tool");
}

void CToolPanel::onBtGroupRoomClicked()
{
    // Runs before the teacher test, so a class holder who is not the teacher still closes the PK
    // selection.
    closeMutexWidget(GroupRoom);
    if (!core()->isSelfTeacher())
        return;
    close();
    CGroupRoomManager* group = CGroupRoomManager::instance();
    if (group->inDrillRoom()) {
        if (QWidget* window = classroomWindow())
            group->showManagerStudentWidget(globalRect(window), window);
    } else {
        CSocketControl::instance()->drillRoomState();
    }
    track("zbj_gjl_xzjs", "0000");
}

void CToolPanel::onBtPKClicked()
{
    closeMutexWidget(VideoPK);
    // The hint is used up whoever clicks; the selection itself opens for the teacher alone.
    if (core()->isShowToolPKTip()) {
        core()->setShowToolPKTip(false);
        if (auto* b = qobject_cast<CTipsButton*>(sender()))
            b->setTipDotVisible(false);
    }
    if (core()->isSelfTeacher()) {
        close();
        CVideoPKManager::instance()->showPkModelSelection();
    }
}
