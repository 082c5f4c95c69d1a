/*
 * Two popup bubbles turn clicks on one student into stage, voice, praise, red packet and chat-ban
 * actions. The caller fills the public user and itemType fields and then calls updateUI, which
 * sets labels and enabled states from that copy. Stage and voice clicks go straight to
 * StudentStageActions through helpers shared by both bubbles, while the other clicks leave as
 * signals. The click handlers read the same copy, so a stale one would send the opposite action to
 * the one wanted.
 */
#include "CHoverToolArrowWidget.h"

#include "CRequestGuard.h"
#include "CTipsButton.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "RequestAsks.h"
#include "StudentStageActions.h"
#include "StudentsHooks.h"
#include "StudentsUi.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// These are private-use code points, which show as icons only in the icon font. Both constructors
// therefore call initIconFont before they create any button.
const ushort kPraise = 0xE678;
const ushort kMicLinkOff = 0xE681;
const ushort kMicLinkOn = 0xE67F;
const ushort kStepUp = 0xE659;
const ushort kStepDown = 0xE65F;
const ushort kRedPacket = 0xE67A;
const ushort kBan = 0xE739;
const ushort kLiftBan = 0xE738;

// Whether the bubble's actions are blocked for the copy: always for an offline student.
bool actionsBlocked(const YqUserInfo& user)
{
    // An offline student stays blocked without asking the core. For an online one the core's
    // answer for single-student operations decides; its enabled result is not used here.
    bool blocked = true;
    if (user.online) {
        bool enabled = false;
        blocked = false;
        CYqYavCore::instance()->getOperationControl(YqGlobal::OperationStudentItem, enabled, blocked);
    }
    return blocked;
}

// Step up or down for the copy, then its analytics event.
void stepUpOrDown(const YqUserInfo& user)
{
    // The direction comes from the copied record, not from the button's label. A single student is
    // named by user ID with -1 in the group position, whereas a whole-group call passes an empty
    // ID and the group's number.
    StudentStageActions& stage = StudentStageActions::instance();
    if (user.onTableOrWall) {
        stage.offTable(user.userId);
        StudentsUi::track(QStringLiteral("rfftab"));
    } else {
        stage.onTable(YavClientGlobal::StepUpSingleToTable, user.userId, -1, QRect());
        StudentsUi::track(QStringLiteral("rontab"));
    }
}

void micLinkOnOrOff(const YqUserInfo& user)
{
    // Works like the stage helper: a student already linked is disconnected, anyone else is
    // connected, again with -1 for the group.
    StudentStageActions& stage = StudentStageActions::instance();
    if (user.lianMai) {
        stage.closeRTVoice(user.userId);
        StudentsUi::track(QStringLiteral("onelofma"));
    } else {
        stage.openRTVoice(user.userId, -1);
        StudentsUi::track(QStringLiteral("onelonma"));
    }
}

} // namespace

CHoverToolArrowWidget::CHoverToolArrowWidget(QWidget* parent)
    : CArrowWidget(0, CArrowWidget::BottomCenter, parent, true, false)
{
    // Closing must not destroy the bubble, since the same object is filled with another student
    // and shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    radius = 4;
    YavClientGlobal::initIconFont();
    setFixedSize(80, 37);

    // Buttons are children of mainWidget, the same widget that carries the row layout, and not of
    // the bubble itself.
    auto makeButton = [this](ushort glyph) {
        auto* button = new QPushButton(mainWidget);
        button->setFixedSize(20, 20);
        IconGlyph::apply(button, 16);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border-style:solid;border-width:0px;"
                                             "color:rgba(255,255,255,0.8);}QPushButton:disabled{color:#646464;}"));
        button->setText(QString(QChar(glyph)));
        return button;
    };
    m_praiseButton = makeButton(kPraise);
    m_micLinkButton = makeButton(kMicLinkOff);
    m_stepUpButton = makeButton(kStepUp);

    auto* row = new QHBoxLayout(mainWidget);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(0);
    row->addWidget(m_praiseButton);
    row->addSpacing(5);
    row->addWidget(m_micLinkButton);
    row->addSpacing(5);
    row->addWidget(m_stepUpButton);

    // The guards below capture this, not the user ID, so each ask reads whichever student is in
    // the bubble when it runs. At construction time the record is still empty.
    connect(m_stepUpButton, &QPushButton::clicked, this, &CHoverToolArrowWidget::onBtStepUpClicked);
    connect(m_micLinkButton, &QPushButton::clicked, this, &CHoverToolArrowWidget::onBtLianMaiClicked);
    connect(m_praiseButton, &QPushButton::clicked, this, &CHoverToolArrowWidget::onBtPraiseClicked);
    (new CRequestGuard({m_stepUpButton}, this))->setAsk([this] { return requestask::stage(user.userId); });
    (new CRequestGuard({m_micLinkButton}, this))->setAsk([this] { return requestask::voice(user.userId); });
    (new CRequestGuard({m_praiseButton}, this))->setAsk([this] { return requestask::praise(user.userId); });
}

// Call this after every change of user. It sets the stage-dependent state first and the block
// afterwards, so the block has the last word on step-up and praise.
void CHoverToolArrowWidget::updateUI()
{
    if (user.onTableOrWall) {
        m_stepUpButton->setText(QString(QChar(kStepDown)));
        // A student on stage is treated as not linked, in this copy only. The mic button then
        // shows the unlinked icon and stays disabled.
        user.lianMai = false;
        m_micLinkButton->setDisabled(true);
    } else {
        m_stepUpButton->setText(QString(QChar(kStepUp)));
        m_micLinkButton->setDisabled(false);
    }
    m_micLinkButton->setText(QString(QChar(user.lianMai ? kMicLinkOn : kMicLinkOff)));
    const bool blocked = actionsBlocked(user);
    m_stepUpButton->setDisabled(blocked);
    m_praiseButton->setDisabled(blocked);
    // Skipped for a student on stage: applying an unblocked state here would enable the mic button
    // that was disabled above.
    if (!user.onTableOrWall)
        m_micLinkButton->setDisabled(blocked);
}

void CHoverToolArrowWidget::onBtStepUpClicked()
{
    stepUpOrDown(user);
    hide();
}

void CHoverToolArrowWidget::onBtLianMaiClicked()
{
    micLinkOnOrOff(user);
    // The copy and the icon are not flipped after a click; the new state appears once the record
    // is refreshed and updateUI runs again.
    hide();
}

void CHoverToolArrowWidget::onBtPraiseClicked()
{
    emit sigPraise(user.userId, itemType);
    hide();
}

CHoverToolArrowWidgetEx::CHoverToolArrowWidgetEx(QWidget* parent)
    : CArrowWidget(0, CArrowWidget::BottomCenter, parent, true, false)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    radius = 4;
    YavClientGlobal::initIconFont();
    const bool tutor = CYqYavCore::instance()->isSelfTutor();
    // Each button is 48 px wide, so five need 240 px and the tutor's four need 192 px.
    m_width = tutor ? 192 : 240;
    setFixedSize(m_width, 53);

    m_praiseButton = createTextIconBt(QChar(kPraise), QStringLiteral("点赞"), 18, 12, QString());
    m_micLinkButton = createTextIconBt(QChar(kMicLinkOff), QStringLiteral("上麦"), 18, 12, QString());
    m_stepUpButton = createTextIconBt(QChar(kStepUp), QStringLiteral("上台"), 18, 12, QString());
    m_redPacketButton = createTextIconBt(QChar(kRedPacket), QStringLiteral("红包"), 18, 12, QString());
    m_onChatButton = createTextIconBt(QChar(kBan), QStringLiteral("禁言"), 18, 12, QString());
    // The button is still created and added to the row, so later code can use it without a null
    // check. A hidden widget takes no room in a box layout, so the other four fill the tutor's
    // width.
    if (tutor)
        m_redPacketButton->hide();

    auto* row = new QHBoxLayout(mainWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (CTipsButton* button : {m_praiseButton, m_micLinkButton, m_stepUpButton, m_redPacketButton, m_onChatButton})
        row->addWidget(button);

    connect(m_stepUpButton, &QPushButton::clicked, this, &CHoverToolArrowWidgetEx::onBtStepUpClicked);
    connect(m_micLinkButton, &QPushButton::clicked, this, &CHoverToolArrowWidgetEx::onBtLianMaiClicked);
    connect(m_praiseButton, &QPushButton::clicked, this, &CHoverToolArrowWidgetEx::onBtPraiseClicked);
    connect(m_redPacketButton, &QPushButton::clicked, this, &CHoverToolArrowWidgetEx::onBtRedPacketClicked);
    connect(m_onChatButton, &QPushButton::clicked, this, &CHoverToolArrowWidgetEx::onBtOnChatClicked);
    (new CRequestGuard({m_stepUpButton}, this))->setAsk([this] { return requestask::stage(user.userId); });
    (new CRequestGuard({m_micLinkButton}, this))->setAsk([this] { return requestask::voice(user.userId); });
    (new CRequestGuard({m_praiseButton}, this))->setAsk([this] { return requestask::praise(user.userId); });
    (new CRequestGuard({m_onChatButton}, this))->setAsk([this] { return requestask::chat(user.userId); });
}

CTipsButton* CHoverToolArrowWidgetEx::createTextIconBt(const QChar& glyph, const QString& text, int iconSize, int textSize,
                                                       const QString& tipMessage)
{
    // The weight is fixed at 500 for every button; only glyph, text and sizes vary. The caller
    // puts the returned button into the row.
    auto* button = new CTipsButton(mainWidget);
    button->setFixedSize(48, 48);
    button->setIconAndText(glyph, text, iconSize, textSize, 500);
    button->setTipMessage(tipMessage);
    return button;
}

// Follows the plain bubble's rules, with a text beside each icon, and adds the red packet and chat
// buttons. The chat button is not covered by the block and gets its state from updateBtOnChat.
void CHoverToolArrowWidgetEx::updateUI()
{
    if (user.onTableOrWall) {
        m_stepUpButton->updateIconAndText(QChar(kStepDown), QStringLiteral("下台"));
        user.lianMai = false;
        m_micLinkButton->setDisabled(true);
    } else {
        m_stepUpButton->updateIconAndText(QChar(kStepUp), QStringLiteral("上台"));
        m_micLinkButton->setDisabled(false);
    }
    if (user.lianMai)
        m_micLinkButton->updateIconAndText(QChar(kMicLinkOn), QStringLiteral("下麦"));
    else
        m_micLinkButton->updateIconAndText(QChar(kMicLinkOff), QStringLiteral("上麦"));
    const bool blocked = actionsBlocked(user);
    m_stepUpButton->setDisabled(blocked);
    m_praiseButton->setDisabled(blocked);
    if (!user.onTableOrWall)
        m_micLinkButton->setDisabled(blocked);
    m_redPacketButton->setDisabled(blocked);
    updateBtOnChat();
}

void CHoverToolArrowWidgetEx::updateBtOnChat()
{
    // The answer has three states: banned, not banned, or none at all. Only the first two touch
    // the button.
    const std::optional<bool> banned = StudentsHooks::onChatUi(user.userId, user.tutorId);
    if (!banned)
        return;
    if (*banned) {
        m_onChatButton->updateIconAndText(QChar(kLiftBan), QStringLiteral("取消禁言"));
        m_onChatButton->setFixedSize(64, 48);
        // The longer lift-ban text needs 64 px instead of 48, so the bubble grows by the same 16
        // px: 240 becomes 256, and the tutor's 192 becomes 208. The other branch must restore both
        // sizes, because the bubble is reused for other students.
        setFixedSize(m_width + 16, 53);
        m_banOnClick = false;
    } else {
        m_onChatButton->updateIconAndText(QChar(kBan), QStringLiteral("禁言"));
        m_onChatButton->setFixedSize(48, 48);
        setFixedSize(m_width, 53);
        m_banOnClick = true;
    }
}

void CHoverToolArrowWidgetEx::onBtStepUpClicked()
{
    stepUpOrDown(user);
    hide();
}

void CHoverToolArrowWidgetEx::onBtLianMaiClicked()
{
    micLinkOnOrOff(user);
    hide();
}

void CHoverToolArrowWidgetEx::onBtPraiseClicked()
{
    // Praise is not sent from here. The tile type goes along so that the receiver can tell which
    // kind of tile was praised.
    emit sigPraise(user.userId, itemType);
    hide();
}

void CHoverToolArrowWidgetEx::onBtRedPacketClicked()
{
    emit sigRedPacket(user.userId, user.name);
    StudentsUi::track(QStringLiteral("zbj_bjxx_djtx_fhb"));
    hide();
}

void CHoverToolArrowWidgetEx::onBtOnChatClicked()
{
    // Taken before the signal, because a directly connected slot may call updateBtOnChat and flip
    // m_banOnClick. The analytics event must name the action that was really requested.
    const bool ban = m_banOnClick;
    emit sigOnChat(user.userId, user.tutorId, ban);
    hide();
    StudentsUi::track(ban ? QStringLiteral("zbj_bjxx_xstx_jy") : QStringLiteral("zbj_bjxx_xstx_qxjy"), QStringLiteral("0000"));
}
