/*
 * Builds the panel once in the constructor and then follows the status it is given. A click on the
 * handle only sends a request; the wheel rolls when setCurrentStatus receives 2, which moves the
 * handle, and that animation in turn starts the wheel. When the wheel stops, the holder's panel
 * sets the two student buttons from the stored record, and later user updates keep them current.
 * setRandomSelectionInfo has to come before setCurrentStatus, which reads the names and the
 * student it stored.
 */
#include "FormRandomSelection.h"

#include "CElidedLabel.h"
#include "CIconButton.h"
#include "CRandomSelector.h"
#include "CRequestGuard.h"
#include "RequestAsks.h"
#include "CSocketControl.h"
#include "CYqMessageBox.h"
#include "OpenBox.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "PanelPlacement.h"
#include "PanelStageActions.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const QChar kGlyphClose(0xE70C);
const QChar kGlyphStepUp(0xE659);
const QChar kGlyphStepDown(0xE65F);
const QChar kGlyphMicUp(0xE681);
const QChar kGlyphMicDown(0xE67F);

// Apart from the CIconButton rules, the selectors go by object names that the constructor sets; a
// widget renamed there loses its look without any error. The font macro is joined in by the
// compiler, so it has to be a string literal.
const char kStyle[] =
    "QWidget#content_view{background:rgb(69,69,69);border-radius:10px;}"
    "QLabel#head_label{color:#FFFFFF;font-size:13px;font-weight:500;" YQ_UI_FONT_CSS "}"
    "QLabel#tip_label{color:rgba(255,255,255,0.5);font-size:10px;" YQ_UI_FONT_CSS "}"
    "QPushButton#close_button{background:transparent;border:none;color:rgba(255,255,255,0.6);}"
    "QPushButton#close_button:hover{color:#FFFFFF;}"
    "QWidget#head_separator{background:rgba(255,255,255,0.1);}"
    "QLabel#handle_label{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgb(40,40,40),stop:1 rgb(90,90,90));"
    "border-radius:6px;}"
    "QLabel#bar_handle{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgb(150,150,150),stop:1 rgb(220,220,220));"
    "border-radius:3px;}"
    "QPushButton#handle_bar{border:none;border-radius:8px;"
    "background:qradialgradient(cx:0.35,cy:0.35,radius:0.7,fx:0.35,fy:0.35,stop:0 rgb(255,120,110),stop:1 rgb(220,60,55));}"
    "QPushButton#handle_bar:disabled{background:qradialgradient(cx:0.35,cy:0.35,radius:0.7,fx:0.35,fy:0.35,"
    "stop:0 rgb(200,200,200),stop:1 rgb(130,130,130));}"
    "CIconButton{background:rgba(255,255,255,0.1);border:none;border-radius:13px;}"
    "CIconButton:hover{background:rgba(255,255,255,0.2);}"
    "CIconButton QLabel{color:#FFFFFF;background:transparent;}"
    "CIconButton QLabel#text{font-size:11px;" YQ_UI_FONT_CSS "}"
    "CIconButton QLabel:disabled{color:rgba(255,255,255,0.3);}";

// The parent layout takes ownership of the new row, so callers must not delete it.
QHBoxLayout* row(QVBoxLayout* parent, int left, int top, int right, int bottom, int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(spacing);
    parent->addLayout(layout);
    return layout;
}

} // namespace

FormRandomSelection::FormRandomSelection(QWidget* parent)
    : QWidget(parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    // Read once: a change of class holder while the panel is open does not alter its size or its
    // visible controls.
    m_holder = core->isSelfClassHolder();
    panelplacement::setUpFloatingPanel(this);
    setObjectName(QStringLiteral("FormRandomSelection"));
    // The holder's extra 37 pixels make room for the row of student buttons, which stays hidden
    // for everybody else.
    const QSize size(250, m_holder ? 227 : 190);
    setFixedSize(size);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("content_view"));
    m_contentView->setAttribute(Qt::WA_StyledBackground);
    m_contentView->setProperty("operatable", m_holder);
    m_contentView->setFixedSize(size);
    outer->addWidget(m_contentView);

    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, 20);
    content->setSpacing(8);

    QHBoxLayout* head = row(content, 20, 13, 15, 4, 4);
    auto* headLabel = new QLabel(tr("Random Selection"), m_contentView);
    headLabel->setObjectName(QStringLiteral("head_label"));
    headLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The tip gives way to the title where a translation runs long.
    auto* tip = new CElidedLabel(m_contentView);
    // Set through the CElidedLabel pointer: QLabel::setText is not virtual, so a call through
    // m_tipLabel would bypass any version the subclass has.
    tip->setText(tr("Click handle to start"));
    m_tipLabel = tip;
    m_tipLabel->setObjectName(QStringLiteral("tip_label"));
    m_tipLabel->setMinimumWidth(0);
    // Ignored, together with the minimum width of 0, lets the layout squeeze the tip as far as the
    // title needs.
    m_tipLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_closeButton = new QPushButton(m_contentView);
    m_closeButton->setObjectName(QStringLiteral("close_button"));
    m_closeButton->setFlat(true);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    YavClientGlobal::initIconFont();
    IconGlyph::apply(m_closeButton, 16);
    m_closeButton->setText(kGlyphClose);
    m_closeButton->setFixedSize(18, 18);
    head->addWidget(headLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    head->addWidget(m_tipLabel, 1, Qt::AlignBottom);
    head->addWidget(m_closeButton);
    m_tipLabel->setVisible(m_holder);
    m_closeButton->setVisible(m_holder);

    auto* separator = new QWidget(m_contentView);
    separator->setObjectName(QStringLiteral("head_separator"));
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setFixedHeight(1);
    content->addWidget(separator);

    QHBoxLayout* wheelRow = row(content, 20, 20, 15, 25, 20);
    m_selector = new CRandomSelector(m_contentView);
    // The height matters to the roll: 80 gives a row pitch of 79 / 3 = 26 and stays under the 150
    // pixels from which the wheel's steps would no longer advance.
    m_selector->setFixedSize(179, 80);
    wheelRow->addWidget(m_selector);
    auto* handleWidget = new QWidget(m_contentView);
    handleWidget->setObjectName(QStringLiteral("handle_widget"));
    handleWidget->setFixedSize(20, 80);
    auto* slot = new QLabel(handleWidget);
    slot->setObjectName(QStringLiteral("handle_label"));
    slot->setGeometry(2, 0, 12, 79);
    auto* stick = new QLabel(handleWidget);
    stick->setObjectName(QStringLiteral("bar_handle"));
    stick->setGeometry(5, 25, 6, 41);
    m_handleBar = new QPushButton(handleWidget);
    m_handleBar->setObjectName(QStringLiteral("handle_bar"));
    // The same rest point begins and ends the pull animation, so the handle returns exactly to
    // where it was laid out.
    m_handleBar->setGeometry(QRect(kHandleRest, QSize(16, 16)));
    m_handleBar->setFlat(true);
    m_handleBar->setFocusPolicy(Qt::NoFocus);
    m_handleBar->setCursor(Qt::PointingHandCursor);
    m_handleBar->setEnabled(m_holder);
    // The handle, the slot and the stick are overlapping siblings without a layout; the handle
    // must be on top to be seen whole and to get the clicks.
    m_handleBar->raise();
    wheelRow->addWidget(handleWidget, 0, Qt::AlignRight | Qt::AlignVCenter);

    content->addStretch();

    QHBoxLayout* buttons = row(content, 40, 0, 40, 0, 30);
    m_stepupButton = new CIconButton(m_contentView, IconLeftAlign);
    m_stepupButton->setObjectName(QStringLiteral("stepup_button"));
    m_stepupButton->setIconAndText(kGlyphStepUp, tr("StepUp"));
    m_lianmaiButton = new CIconButton(m_contentView, IconLeftAlign);
    m_lianmaiButton->setObjectName(QStringLiteral("lianmai_button"));
    m_lianmaiButton->setIconAndText(kGlyphMicUp, tr("MicUp"));
    for (CIconButton* b : {m_stepupButton, m_lianmaiButton}) {
        b->setFixedSize(70, 26);
        b->setIconTextSpacing(3);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        // Disabled until a student is known; setCurrentStatus, onSelectionFinished and the user
        // updates enable them.
        b->setEnabled(false);
        b->setVisible(m_holder);
        IconGlyph::apply(b->iconLabel(), 12);
    }
    buttons->addWidget(m_stepupButton, 0, Qt::AlignLeft);
    buttons->addWidget(m_lianmaiButton, 0, Qt::AlignRight);

    new CRequestGuard({m_handleBar}, this);
    new CRequestGuard({m_closeButton}, this);
    (new CRequestGuard({m_stepupButton}, this))->setAsk([this] { return requestask::stage(m_userInfo.userId); });
    (new CRequestGuard({m_lianmaiButton}, this))->setAsk([this] { return requestask::voice(m_userInfo.userId); });
    connect(m_handleBar, &QPushButton::clicked, this, &FormRandomSelection::onStartRandomSelection);
    connect(m_closeButton, &QPushButton::clicked, this, [] { CSocketControl::instance()->closeSelector(); });
    // Both lambdas read m_userInfo at the moment of the click, so a new student needs no new
    // connection. An empty id does nothing.
    connect(m_stepupButton, &QPushButton::clicked, this, [this] { studentstage::toggleStage(m_userInfo.userId); });
    connect(m_lianmaiButton, &QPushButton::clicked, this, [this] { studentstage::toggleVoice(m_userInfo.userId); });
    // Only the holder's panel reacts to the end of the roll and to user updates. On other clients
    // the wheel just stops, and the handle stays disabled.
    if (m_holder) {
        connect(m_selector, &CRandomSelector::sigFinishedSelection, this, &FormRandomSelection::onSelectionFinished);
        connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this,
                &FormRandomSelection::updateUserOnTableAndLianmaiStatus);
    }
}

// A QWidget subclass does not draw a style sheet background by itself; drawing PE_Widget lets the
// style do it.
void FormRandomSelection::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Only stores the values. The wheel and the buttons change with the next setCurrentStatus.
void FormRandomSelection::setRandomSelectionInfo(const RandomSelectionInfo& info)
{
    m_open = info.selectorOpen;
    m_userInfo = info.userInfo;
    m_names = info.allUserNames;
}

// Status 2 starts a roll; any other status shows the panel at rest. At rest without a student both
// buttons are disabled. With a student, status 0 sets them afresh, while the remaining values
// leave them as they were.
void FormRandomSelection::setCurrentStatus(const SelectStatus& status)
{
    m_status = status;
    if (status == 2) {
        m_handleBar->setEnabled(false);
        // The names and the target go in before the handle moves, because the animation is what
        // starts the wheel.
        m_selector->updateSelectInfo(m_names, m_userInfo.name);
        startHandleBarAnimation();
        return;
    }
    m_handleBar->setEnabled(m_holder);
    m_tipLabel->setVisible(m_holder);
    m_closeButton->setVisible(m_holder);
    m_selector->updateSelectInfo(m_names, m_userInfo.name);
    if (m_userInfo.userId.isEmpty()) {
        m_stepupButton->setEnabled(false);
        m_lianmaiButton->setEnabled(false);
    } else if (status == 0) {
        // Asks Uifeatures for the present state and not the flags stored in m_userInfo. A student
        // on stage leaves both buttons disabled; one who is only on the microphone leaves just the
        // first enabled. The captions are not touched here.
        const bool onTable = Uifeatures::isUserOnTable(m_userInfo.userId);
        m_stepupButton->setEnabled(!onTable);
        m_lianmaiButton->setEnabled(!onTable && !Uifeatures::isUserOnLianmai(m_userInfo.userId));
    }
}

// Each pull builds its own group, which deletes itself when it ends. The handle goes down 12
// pixels in 600 ms and back up in 400 ms.
void FormRandomSelection::startHandleBarAnimation()
{
    auto* group = new QSequentialAnimationGroup(m_handleBar);
    auto* down = new QPropertyAnimation(m_handleBar, "pos", group);
    down->setStartValue(kHandleRest);
    down->setEndValue(kHandleRest + QPoint(0, 12));
    down->setDuration(600);
    down->setEasingCurve(QEasingCurve::Linear);
    auto* up = new QPropertyAnimation(m_handleBar, "pos", group);
    up->setStartValue(kHandleRest + QPoint(0, 12));
    up->setEndValue(kHandleRest);
    up->setDuration(400);
    up->setEasingCurve(QEasingCurve::Linear);
    group->addAnimation(down);
    group->addAnimation(up);
    group->addPause(300);
    // Connected after the parts are added, so adding them starts nothing. The current part changes
    // at 600 ms, when the handle turns back, and at 1000 ms, when the pause begins. The second
    // call restarts the wheel's three seconds, so the first check falls about 4 seconds after the
    // pull. Without the pause there would be no second change.
    connect(group, &QSequentialAnimationGroup::currentAnimationChanged, m_selector, &CRandomSelector::startSelection);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormRandomSelection::onStartRandomSelection()
{
    // A true result ends the click here: no second box is built and no request is sent.
    if (OpenBox::bringForward(m_offlineBox))
        return;
    // The roster's online count: `onlineStudentCount` is the class total.
    if (CYqYavCore::instance()->courseInfo.listedStudentCount < 1) {
        m_offlineBox = new CYqMessageBox(this, true, 0);
        m_offlineBox->setMsgText(tr("All students in the class are offline and cannot be randomly selected"));
        m_offlineBox->hideLeftBt();
        m_offlineBox->hideCloseBt();
        m_offlineBox->setRightBtText(tr("I Known"));
        // Confirming the message closes the whole selection, not just the box.
        connect(m_offlineBox, &YqBaseMsgBox::sigBtRightClicked, this, [] { CSocketControl::instance()->closeSelector(); });
        m_offlineBox->show();
        m_offlineBox->raise();
    } else {
        // Nothing rolls yet; the wheel waits for setCurrentStatus with 2.
        CSocketControl::instance()->selectStudent();
    }
    // Disabled on both paths, so that the buttons cannot act on the previous student while a new
    // choice is pending.
    m_stepupButton->setEnabled(false);
    m_lianmaiButton->setEnabled(false);
}

// Runs only on the holder's panel. The handle becomes usable again even when no student was
// chosen; the student buttons then stay as they are.
void FormRandomSelection::onSelectionFinished()
{
    m_handleBar->setEnabled(true);
    if (m_userInfo.userId.isEmpty())
        return;
    updateStepupButtonStatus(m_userInfo);
    updateLianmaiButtonStatus(m_userInfo);
    // Uifeatures gets the same two states that the captions show; toggleStage and toggleVoice ask
    // that class which way to switch.
    Uifeatures::updateUserOnTableAndLianmai(m_userInfo.userId, m_userInfo.onTableOrWall, m_userInfo.lianMai);
}

// The caption names what a click will do, not the current state: a student on stage gets StepDown.
// An offline student cannot be moved either way.
void FormRandomSelection::updateStepupButtonStatus(const YqUserInfo& user)
{
    if (user.onTableOrWall)
        m_stepupButton->setIconAndText(kGlyphStepDown, tr("StepDown"));
    else
        m_stepupButton->setIconAndText(kGlyphStepUp, tr("StepUp"));
    m_stepupButton->setEnabled(user.online);
}

// Being on stage blocks this button whatever the microphone state: an online student with both
// flags set sees MicDown, but disabled.
void FormRandomSelection::updateLianmaiButtonStatus(const YqUserInfo& user)
{
    if (user.lianMai)
        m_lianmaiButton->setIconAndText(kGlyphMicDown, tr("MicDown"));
    else
        m_lianmaiButton->setIconAndText(kGlyphMicUp, tr("MicUp"));
    m_lianmaiButton->setEnabled(user.online && !user.onTableOrWall);
}

// Updates arrive for other users too, so only the one with the chosen id passes. The buttons and
// Uifeatures follow the new record; m_userInfo keeps the flags it was given.
void FormRandomSelection::updateUserOnTableAndLianmaiStatus(const YqUserInfo& user)
{
    if (user.userId.isEmpty() || user.userId != m_userInfo.userId)
        return;
    updateStepupButtonStatus(user);
    updateLianmaiButtonStatus(user);
    Uifeatures::updateUserOnTableAndLianmai(user.userId, user.onTableOrWall, user.lianMai);
}
