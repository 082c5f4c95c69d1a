/*
 * A list row for one student that plays two parts. While m_searchFinished is false the whole row
 * acts as a button: hovering tints it and a click emits the student's name. Once it is true, the
 * row stops reacting as a whole and offers buttons for the student instead. setUserInfo binds the
 * row to a record and refreshes it; later refreshes read the same record again, and the row itself
 * keeps just the head picture and the chat button's state. Stage and voice clicks go to
 * StudentStageActions, the other clicks leave as signals.
 */
#include "CStudentSearchItem.h"

#include "CElidedLabel.h"
#include "CRequestGuard.h"
#include "RequestAsks.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "StudentStageActions.h"
#include "StudentsHooks.h"
#include "StudentsUi.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const char* const kOfflineHead = ":res/images/headoffline.png";
const ushort kStepUpStart = 0xE659;
const ushort kStepUp = 0xE682;
const ushort kStepDown = 0xE67D;
const ushort kVoiceOff = 0xE681;
const ushort kVoiceOn = 0xE67F;
const ushort kPraise = 0xE678;
const ushort kRedPacket = 0xE67A;
const ushort kBan = 0xE739;
const ushort kLiftBan = 0xE738;
const ushort kOffline = 0xE72F;
const ushort kTrouble = 0xE730;

// Loaded once: loading a picture file by name looks up its modification time every time (and with
// it the local time zone), which a row rebind during scrolling must not pay.
const QPixmap& offlineHead()
{
    // Never deleted, so no QPixmap is destroyed after the application object has gone.
    static const QPixmap* head = new QPixmap(QLatin1String(kOfflineHead));
    return *head;
}

} // namespace

CStudentSearchItem::CHeadPictureManager::CHeadPictureManager(CStudentSearchItem* item)
    : CPictureObserver(nullptr)
    , m_item(item)
{
}

void CStudentSearchItem::CHeadPictureManager::updateHeadImage(QSharedPointer<QPixmap> pixmap)
{
    // Pictures arrive through this observer, which only passes them on to its row.
    if (m_item)
        m_item->updateHeadImage(pixmap);
}

CStudentSearchItem::CStudentSearchItem(QWidget* parent)
    : QWidget(parent)
{
    // The row owns the observer and deletes it in its destructor.
    m_observer = new CHeadPictureManager(this);
    YavClientGlobal::initIconFont();

    // All visible parts sit in this inner widget. Disabling it greys them through their :disabled
    // styles, while the row itself stays enabled.
    m_content = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);

    // The children have fixed positions inside 46 by 46 pixels. The ring covers y 2 to 40 and the
    // praise pill starts at y 30, so the pill overlaps the ring's lowest 10 pixels; the badge ends
    // at x 42, level with the ring's right edge.
    auto* head = new QWidget(m_content);
    head->setFixedSize(46, 46);
    auto* ring = new QLabel(head);
    ring->setObjectName(QStringLiteral("headImgBg"));
    ring->setGeometry(4, 2, 38, 38);
    ring->setStyleSheet(QStringLiteral("QLabel#headImgBg{border-radius:19px;background:rgba(255,255,255,0.2);}"));
    m_headBackdrop = new QLabel(ring);
    m_headBackdrop->setGeometry(1, 1, 36, 36);
    m_headBackdrop->setStyleSheet(QStringLiteral("QLabel{border-radius:18px;background:rgba(0,0,0,0.5);}"));
    m_headLabel = new QLabel(ring);
    m_headLabel->setGeometry(1, 1, 36, 36);
    m_headLabel->setScaledContents(true);
    // A border radius does not clip a pixmap, so the mask cuts the square picture to a circle.
    m_headLabel->setMask(QRegion(0, 0, 36, 36, QRegion::Ellipse));
    showDefaultHead();
    // Created after the picture label, so it is stacked above it. At 38 by 38 it also covers the
    // ring's one-pixel rim.
    m_statusOverlay = new QLabel(ring);
    m_statusOverlay->setGeometry(0, 0, 38, 38);
    IconGlyph::apply(m_statusOverlay, 16);
    m_statusOverlay->setAlignment(Qt::AlignCenter);
    m_statusOverlay->setTextFormat(Qt::PlainText);
    m_statusOverlay->setStyleSheet(QStringLiteral("QLabel{border-radius:19px;background:rgba(0,0,0,0.6);color:rgba(255,255,255,0.6);}"));
    m_statusOverlay->hide();
    m_statusBadge = new QLabel(head);
    m_statusBadge->setGeometry(30, 2, 12, 12);
    IconGlyph::apply(m_statusBadge, 10);
    m_statusBadge->setAlignment(Qt::AlignCenter);
    m_statusBadge->setTextFormat(Qt::PlainText);
    // The style sheet picks the glyph's colour by this property. Value 0 matches neither coloured
    // rule.
    m_statusBadge->setProperty("status", 0);
    m_statusBadge->setStyleSheet(QStringLiteral("QLabel{background:transparent;}QLabel[status=\"1\"]{color:rgb(172,172,172);}"
                                                "QLabel[status=\"2\"]{color:rgb(218,88,85);}"));
    auto* praise = new QWidget(head);
    praise->setObjectName(QStringLiteral("headPraiseBgWidget"));
    praise->setAttribute(Qt::WA_StyledBackground);
    praise->setGeometry(5, 30, 36, 16);
    praise->setStyleSheet(QStringLiteral("QWidget#headPraiseBgWidget{border-radius:8px;background:rgb(75,77,90);}"
                                         "QWidget#headPraiseBgWidget:disabled{background:rgb(54,55,60);}"));
    auto* praiseIcon = new QLabel(praise);
    praiseIcon->setObjectName(QStringLiteral("headPraiseIcon"));
    praiseIcon->setGeometry(3, 2, 12, 12);
    praiseIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:res/images/praise.png);}"
                                             "QLabel:disabled{border-image:url(:res/images/praise_disabled.png);}"));
    m_praiseCount = new QLabel(QStringLiteral("0"), praise);
    m_praiseCount->setGeometry(14, 0, 22, 16);
    m_praiseCount->setAlignment(Qt::AlignCenter);
    m_praiseCount->setTextFormat(Qt::PlainText);
    m_praiseCount->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:11px;font-weight:500;color:#FFFFFF;}"
                                                "QLabel:disabled{color:rgba(255,255,255,0.3);}"));

    m_nameLabel = new CElidedLabel(m_content);
    // Plain text shows a name such as "<b>" letter by letter; automatic detection could take it
    // for markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_nameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    m_groupLabel = new QLabel(m_content);
    m_groupLabel->setTextFormat(Qt::PlainText);
    m_groupLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_groupLabel->setContextMenuPolicy(Qt::NoContextMenu);
    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    names->addWidget(m_nameLabel, 3);
    names->addWidget(m_groupLabel, 2);

    auto makeButton = [this](ushort glyph) {
        auto* button = new QPushButton(m_content);
        button->setFixedSize(25, 25);
        IconGlyph::apply(button, 18);
        // A click on a button does not take the keyboard focus away from a text field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setText(QString(QChar(glyph)));
        // Written rgba: "rgb(r, g, b, a)" is no colour to the style sheet and left the glyphs unpainted.
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgba(255,255,255,0.5);}"
                                             "QPushButton:disabled{color:rgba(255,255,255,0.1);}"));
        return button;
    };
    m_praiseButton = makeButton(kPraise);
    m_lianMaiButton = makeButton(kVoiceOff);
    m_stepUpButton = makeButton(kStepUpStart);
    m_redPacketButton = makeButton(kRedPacket);
    m_onChatButton = makeButton(kBan);
    // These four stay disabled until updateButtonStatus has asked for permission. The chat button
    // is left out because its enabled state is not part of that answer.
    for (QPushButton* button : {m_stepUpButton, m_lianMaiButton, m_praiseButton, m_redPacketButton})
        button->setDisabled(true);
    m_redPacketButton->hide();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // The order on screen, left to right. Each button has a stretch before it, so the last one
    // ends at the right margin; the stretch of a hidden button stays in the layout.
    for (QPushButton* button : {m_praiseButton, m_lianMaiButton, m_stepUpButton, m_redPacketButton, m_onChatButton}) {
        buttons->addStretch();
        buttons->addWidget(button);
    }

    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(5);
    row->addWidget(head, 0);
    row->addLayout(names, 3);
    row->addLayout(buttons, 2);
    m_bottomLine = new QLabel(m_content);
    m_bottomLine->setFixedHeight(1);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    column->addWidget(m_bottomLine);
    // Styles the bottom line and both text labels, so it must come after all three exist.
    appThemeColorChanged();

    // Without this attribute Qt sends no HoverEnter, HoverMove or HoverLeave, and event() could
    // not tint the row.
    setAttribute(Qt::WA_Hover);
    // The slot takes no argument, so the row refreshes at every emission, whichever student it was
    // for.
    connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this, &CStudentSearchItem::onUpdateUserInfo);
    connect(m_stepUpButton, &QPushButton::clicked, this, &CStudentSearchItem::onBtClickedStepUp);
    connect(m_lianMaiButton, &QPushButton::clicked, this, &CStudentSearchItem::onBtClickedLianMai);
    connect(m_praiseButton, &QPushButton::clicked, this, &CStudentSearchItem::onBtClickedPraise);
    connect(m_redPacketButton, &QPushButton::clicked, this, &CStudentSearchItem::onBtClickedRedPacket);
    connect(m_onChatButton, &QPushButton::clicked, this, &CStudentSearchItem::onBtOnChatClicked);
    // Each shares its hold with the same student's buttons elsewhere.
    const auto guard = [this](QPushButton* button, QString (*key)(const QString&)) {
        (new CRequestGuard({button}, this))->setAsk([this, key] { return key(userId()); });
    };
    // The key is worked out from userId() when the guard asks for it, so a row bound to another
    // student gives that student's key.
    guard(m_stepUpButton, requestask::stage);
    guard(m_lianMaiButton, requestask::voice);
    guard(m_praiseButton, requestask::praise);
    guard(m_onChatButton, requestask::chat);
    // The filter shows the tool tips as the pointer enters one of these widgets.
    for (QObject* watched : {static_cast<QObject*>(m_statusBadge), static_cast<QObject*>(m_praiseButton),
                             static_cast<QObject*>(m_lianMaiButton), static_cast<QObject*>(m_stepUpButton),
                             static_cast<QObject*>(m_redPacketButton), static_cast<QObject*>(m_onChatButton)})
        watched->installEventFilter(this);
}

CStudentSearchItem::~CStudentSearchItem()
{
    delete m_observer;
}

void CStudentSearchItem::showDefaultHead()
{
    // m_picture is left alone, so updateFunctionStatus can bring the student's own picture back
    // when they are online again.
    m_headLabel->setPixmap(offlineHead());
    m_showsDelivered = false;
}

void CStudentSearchItem::appThemeColorChanged()
{
    // Safe to repeat after a theme change, since each style sheet is replaced whole. The disabled
    // text colours are fixed and do not follow the theme.
    const AppTheme& theme = StudentsUi::theme();
    m_bottomLine->setStyleSheet(QStringLiteral("QLabel{background:%1;}").arg(theme.textColor4));
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{color:%1;font-size:14px;font-weight:500;}"
                                              "QLabel:disabled{color:rgba(255,255,255,0.2);}")
                                   .arg(theme.textColor1));
    m_groupLabel->setStyleSheet(QStringLiteral("QLabel{color:%1;font-size:12px;font-weight:500;}"
                                               "QLabel:disabled{color:rgba(255,255,255,0.2);}")
                                    .arg(theme.textColor2));
}

void CStudentSearchItem::setUserInfo(const QPointer<YqUserInfo>& user)
{
    // Compared before the assignment below, which would make both sides equal. Binding the same
    // record again keeps its picture and avoids a flash of the default head.
    const bool another = user != m_user;
    m_user = user;
    // A null user only drops the binding; the labels are not touched.
    if (!m_user)
        return;
    // Another student's row: the previous picture must not stand in for this one's.
    if (another) {
        m_picture.reset();
        showDefaultHead();
    }
    // Asked for after the reset above, so that even an immediate delivery would not be wiped.
    if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
        network->getHeadPicture(m_user->avatar, m_observer);
    m_nameLabel->setText(m_user->name);
    // groupSeq counts from 0 and the label from 1: groupSeq 0 shows as group 1.
    m_groupLabel->setText(tr("[group %1]").arg(m_user->groupSeq + 1));
    onUpdateUserInfo();
}

QString CStudentSearchItem::userId() const
{
    return m_user ? m_user->userId : QString();
}

void CStudentSearchItem::updateStatus(const QString& userId)
{
    // A caller may tell every row about an id; rows of other students ignore it.
    if (!m_user || m_user->userId != userId)
        return;
    updateFunctionStatus();
    updatePraiseCount();
}

void CStudentSearchItem::lessonStateChange()
{
    updateButtonStatus();
}

void CStudentSearchItem::onUpdateUserInfo()
{
    // The full refresh. All the steps read the bound record and do nothing to the labels and
    // buttons when there is none.
    updateAbnormalStatus();
    updateButtonStatus();
    updateFunctionStatus();
    updatePraiseCount();
    updateBtOnChat();
}

void CStudentSearchItem::updateHeadImage(QSharedPointer<QPixmap> picture)
{
    // Kept even when the student is offline, so it can be shown later without another request.
    m_picture = picture;
    if (!picture || picture->isNull())
        return;
    if (m_user && m_user->online) {
        m_headLabel->setPixmap(*picture);
        m_showsDelivered = true;
    }
}

void CStudentSearchItem::updateAbnormalStatus()
{
    if (!m_user)
        return;
    // 0 shows no badge, 1 means offline and 2 means trouble with a device or the network. Offline
    // is tested first. An online student with a poor network gets 0 while the search is unfinished
    // and 2 afterwards.
    int status = 0;
    if (!m_user->online)
        status = 1;
    else if (m_searchFinished && !(m_user->audioDeviceOk && m_user->videoDeviceOk && m_user->networkOk))
        status = 2;
    // Only offline greys the row; a student with device trouble can still be acted on.
    m_content->setDisabled(status == 1);
    m_statusBadge->setText(status == 0 ? QString() : QString(QChar(status == 1 ? kOffline : kTrouble)));
    // Restyled only on a change: rows are re-bound at every scroll step.
    if (m_statusBadge->property("status").toInt() != status) {
        m_statusBadge->setProperty("status", status);
        // Qt does not re-evaluate property selectors when a property changes, so without unpolish
        // and polish the glyph would keep its old colour.
        m_statusBadge->style()->unpolish(m_statusBadge);
        m_statusBadge->style()->polish(m_statusBadge);
    }
}

void CStudentSearchItem::updateFunctionStatus()
{
    if (!m_user)
        return;
    // The head picture is settled before the early return below, so it is right in unfinished rows
    // too.
    if (!m_user->online) {
        showDefaultHead();
    } else if (m_picture && !m_picture->isNull()) {
        m_headLabel->setPixmap(*m_picture);
        m_showsDelivered = true;
    }
    if (!m_searchFinished || !m_user->online) {
        m_statusOverlay->hide();
        return;
    }
    studentStatusInfo info;
    // With no known chat-ban state the student counts as not banned.
    info.chatBanned = StudentsHooks::offChatSingleUser(m_user->userId).value_or(false);
    // The seat is looked up only for a tutor in a lesson that has a group room.
    if (CYqYavCore::instance()->isSelfTutor() && StudentsHooks::drillRoomExists())
        info.inDrillRoomSeat = StudentsHooks::inDrillRoomSeat(m_user->userId);
    info.flag3 = m_user->handsUp;
    info.flag4 = m_user->onTableOrWall;
    info.flag5 = m_user->lianMai;
    // The call is given the label to fill, and its result decides whether the overlay is seen.
    m_statusOverlay->setVisible(YavClientGlobal::showStudentStatus(info, m_statusOverlay));
    // Both glyphs go back to their resting form first, so nothing remains from an earlier state.
    m_lianMaiButton->setText(QString(QChar(kVoiceOff)));
    m_stepUpButton->setText(QString(QChar(kStepUp)));
    // The stage comes first: with onTableOrWall and lianMai both true, the stage button shows
    // kStepDown and the voice button keeps kVoiceOff.
    if (m_user->onTableOrWall)
        m_stepUpButton->setText(QString(QChar(kStepDown)));
    else if (m_user->lianMai)
        m_lianMaiButton->setText(QString(QChar(kVoiceOn)));
}

void CStudentSearchItem::updateButtonStatus()
{
    if (!m_user)
        return;
    const QList<QPushButton*> actions{m_praiseButton, m_lianMaiButton, m_stepUpButton, m_redPacketButton};
    // A row in an unfinished search is clicked as a whole, and an offline student cannot be acted
    // on, so no button is shown.
    if (!m_searchFinished || !m_user->online) {
        for (QPushButton* button : actions)
            button->hide();
        m_onChatButton->hide();
        return;
    }
    // Passed by reference to be filled in. If the call left them alone, the action buttons would
    // stay hidden.
    bool visible = false;
    bool disabled = true;
    const CYqYavCore* core = CYqYavCore::instance();
    core->getOperationControl(YqGlobal::OperationStudentItem, visible, disabled);
    if (visible) {
        m_stepUpButton->show();
        m_praiseButton->show();
        m_lianMaiButton->show();
        m_redPacketButton->setVisible(core->isSelfTeacher());
        m_praiseButton->setDisabled(disabled);
        m_stepUpButton->setDisabled(disabled);
        m_redPacketButton->setDisabled(disabled);
        // Voice has a second condition: with disabled false and the student on the stage, praise
        // and stage can be clicked but voice cannot.
        m_lianMaiButton->setDisabled(disabled || m_user->onTableOrWall);
    } else {
        for (QPushButton* button : actions)
            button->hide();
    }
    // Shown whatever the operation control answered; only the early return above hides it.
    m_onChatButton->show();
}

void CStudentSearchItem::updatePraiseCount()
{
    if (m_user)
        m_praiseCount->setText(StudentsUi::shortCount(m_user->thumbUpCount));
}

void CStudentSearchItem::updateBtOnChat()
{
    if (m_user) {
        const std::optional<bool> banned = StudentsHooks::onChatUi(m_user->userId, m_user->tutorId);
        // Without a value, the tip, the glyph and the click's meaning all stay as they were.
        if (banned) {
            m_onChatTip = *banned ? QStringLiteral("取消禁言") : QStringLiteral("禁言");
            m_onChatButton->setText(QString(QChar(*banned ? kLiftBan : kBan)));
            // The button offers the opposite of the present state: for a banned student the glyph
            // is kLiftBan and a click asks to lift the ban. Change tip, glyph and flag together,
            // or the button would do something other than it shows.
            m_banOnClick = !*banned;
        }
    }
    // The overlay takes the chat ban into account too, so it is refreshed along with the button.
    updateFunctionStatus();
}

QRect CStudentSearchItem::getheadLabelGlobalRect() const
{
    if (!m_headLabel)
        return QRect();
    // In screen coordinates, so a receiver in another window can use it directly.
    return QRect(m_headLabel->mapToGlobal(QPoint(0, 0)), m_headLabel->size());
}

void CStudentSearchItem::setBackgroundColor(const QColor& colour)
{
    // HoverMove sets the same colour at each mouse move; this test keeps that from repainting the
    // row every time.
    if (m_background == colour)
        return;
    m_background = colour;
    update();
}

void CStudentSearchItem::onSearchFinished(bool finished)
{
    if (m_searchFinished == finished)
        return;
    // Set before the three updates, since each of them reads it.
    m_searchFinished = finished;
    updateAbnormalStatus();
    updateButtonStatus();
    updateFunctionStatus();
    if (finished) {
        // event() ignores hovering from now on, so a tint or hand cursor still in place would
        // never be cleared.
        setCursor(Qt::ArrowCursor);
        setBackgroundColor(Qt::transparent);
    }
}

void CStudentSearchItem::onBtClickedStepUp()
{
    if (!m_user)
        return;
    StudentStageActions& stage = StudentStageActions::instance();
    // The click only sends a request. The record is not changed here, and the glyph turns over at
    // a refresh after onTableOrWall has changed.
    if (m_user->onTableOrWall) {
        stage.offTable(m_user->userId);
        StudentsUi::track(QStringLiteral("zbj_bjxx_ss_xt"));
    } else {
        stage.onTable(YavClientGlobal::StepUpSingleToTable, m_user->userId, -1, QRect());
        StudentsUi::track(QStringLiteral("zbj_bjxx_ss_st"));
    }
}

void CStudentSearchItem::onBtClickedLianMai()
{
    if (!m_user)
        return;
    StudentStageActions& stage = StudentStageActions::instance();
    if (m_user->lianMai) {
        stage.closeRTVoice(m_user->userId);
        StudentsUi::track(QStringLiteral("zbj_bjxx_ss_xm"));
    } else {
        // -1 names no group, so this opens voice for the one student.
        stage.openRTVoice(m_user->userId, -1);
        StudentsUi::track(QStringLiteral("zbj_bjxx_ss_lm"));
    }
}

void CStudentSearchItem::onBtClickedPraise()
{
    if (!m_user)
        return;
    // "2" on the stage, "4" with voice only, "1" otherwise. The stage is tested first, so a
    // student with both gets "2".
    const QString moveType = m_user->onTableOrWall ? QStringLiteral("2") : (m_user->lianMai ? QStringLiteral("4") : QStringLiteral("1"));
    emit sigUserPraise(m_user->userId, -1, moveType, QPoint());
    StudentsUi::track(QStringLiteral("zbj_bjxx_ss_dz"));
}

void CStudentSearchItem::onBtClickedRedPacket()
{
    if (!m_user)
        return;
    // The centre of the head on screen: a 36 by 36 label at (100, 200) gives (117, 217).
    emit sigRedPacket(getheadLabelGlobalRect().center(), m_user->userId, m_user->name);
    StudentsUi::track(QStringLiteral("zbj_bjxx_ss_fhb"));
}

void CStudentSearchItem::onBtOnChatClicked()
{
    if (!m_user)
        return;
    // Copied before the signal, because a directly connected receiver may refresh the row and turn
    // the member over; the event tracked below must name the action that was asked for.
    const bool ban = m_banOnClick;
    emit sigOnChat(m_user->userId, m_user->tutorId, ban);
    StudentsUi::track(ban ? QStringLiteral("zbj_bjxx_ssjgy_jy") : QStringLiteral("zbj_bjxx_ssjgy_qxjy"), QStringLiteral("0000"));
}

QString CStudentSearchItem::tipText(QObject* watched) const
{
    // An empty result means no tip. The badge gives one too when the student has no trouble.
    if (!m_user)
        return QString();
    if (watched == m_statusBadge)
        return StudentsUi::deviceTroubleText(*m_user);
    if (watched == m_praiseButton)
        return QStringLiteral("点赞");
    // Read from the record as the pointer enters, so the wording fits the present state even if
    // the glyph has not been refreshed yet.
    if (watched == m_lianMaiButton)
        return m_user->lianMai ? QStringLiteral("下麦") : QStringLiteral("上麦");
    if (watched == m_stepUpButton)
        return m_user->onTableOrWall ? QStringLiteral("下台") : QStringLiteral("上台");
    if (watched == m_redPacketButton)
        return QStringLiteral("红包");
    if (watched == m_onChatButton)
        return m_onChatTip;
    return QString();
}

bool CStudentSearchItem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        // Showing an empty text is how QToolTip hides the current tip.
        QToolTip::showText(QCursor::pos(), QString());
    } else if (event->type() == QEvent::Enter) {
        const QString text = tipText(watched);
        if (!text.isEmpty())
            QToolTip::showText(QCursor::pos(), StudentsUi::toolTipHtml(text));
    }
    // The event is passed on; returning true here would keep Enter and Leave from the buttons.
    return QWidget::eventFilter(watched, event);
}

bool CStudentSearchItem::event(QEvent* event)
{
    // A finished row skips all of this, and only its buttons react.
    if (!m_searchFinished) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed = true;
            break;
        case QEvent::MouseButtonRelease:
            // A release counts only after a press on this row, so a button pressed elsewhere and
            // let go here emits nothing.
            if (m_pressed && m_user) {
                m_pressed = false;
                // Sends the name, not the id. The row is still used after this signal, so a
                // receiver that wants to remove it must use deleteLater and not delete.
                emit sigClicked(m_user->name);
            }
            break;
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            // Alpha 13 of 255 is about 5 percent white, a faint tint over whatever lies beneath.
            setBackgroundColor(QColor(255, 255, 255, 13));
            setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::HoverLeave:
            setBackgroundColor(Qt::transparent);
            setCursor(Qt::ArrowCursor);
            break;
        default:
            break;
        }
    }
    // Still called for every event, since painting, layout and the rest of the widget's work are
    // dispatched from here.
    return QWidget::event(event);
}

void CStudentSearchItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Limits the fill to the part that needs repainting.
    painter.setClipRect(event->rect());
    // Drawn before the child widgets, which Qt paints on top. A transparent colour leaves the
    // parent's background visible.
    painter.fillRect(rect(), m_background);
}
