/*
 * Builds one participant's tile and keeps it in step with a record that it holds only through a
 * guarded pointer. The constructor makes the child widgets its item type and the own user's role
 * call for, then refreshUI binds the record and runs the update methods, which read that record
 * again on each call. Callers therefore change the record first and call the matching update
 * method afterwards. Parts that were not made stay null, so the methods test for them. Mouse input
 * takes a separate path: a release may open the list's hover tools, and a move goes through
 * dragDecision before a drag starts.
 */
#include "CStudentHeadItem.h"

#include "CElidedLabel.h"
#include "CHeldDrag.h"
#include "CStudentHeadWidget.h"
#include "CStudentListWidget.h"
#include "CTipsWidget.h"
#include "CLabelHead.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "StudentsHooks.h"
#include "StudentsUi.h"
#include "YavClientGlobal.h"
#include "YqMimeData.h"
#include "YqUserInfo.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {

constexpr int kItemWidth = 50;
constexpr int kItemHeight = 70;
// The bars stand 4 px apart from y = 10, so five of them end at y = 28 inside the 36 px overlay.
constexpr int kBarCount = 5;
const char* const kUnlitBar = "QLabel{background:rgba(255,255,255,0.2);}";
const char* const kLitBar = "QLabel{background:#44D27D;}";

bool teacherOrTutor()
{
    const CYqYavCore* core = CYqYavCore::instance();
    return core->isSelfTeacher() || core->isSelfTutor();
}

// The start values of getOperationControl's two answers, as the tile asks them.
bool itemControl(bool& blocked)
{
    // Both answers start at refusal, so a tile is neither clickable nor draggable unless
    // getOperationControl says otherwise. A click needs the returned value only; a drag also needs
    // blocked to be false.
    bool enabled = false;
    blocked = true;
    CYqYavCore::instance()->getOperationControl(YqGlobal::OperationStudentItem, enabled, blocked);
    return enabled;
}

} // namespace

CStudentHeadItem::CStudentHeadItem(YqUserInfo* user, CStudentListWidget* list, QWidget* parent, HeadItemType type)
    : QWidget(parent)
    , m_user(user)
    , m_itemType(type)
    , m_list(list)
{
    YavClientGlobal::initIconFont();
    setFixedSize(kItemWidth, kItemHeight);
    setAcceptDrops(true);
    const int w = kItemWidth;

    // The head widget is created first because Qt stacks later siblings above earlier ones:
    // overlay, praise pill and device icon have to lie over the picture.
    m_headWidget = new CStudentHeadWidget(this);
    m_headWidget->move((w - m_headWidget->width()) / 2, 0);
    if (m_user) {
        m_headWidget->updateHeadImage(m_user->avatar, m_user->online, m_user->robot);
        updateHeadWearImage();
    }

    m_overlay = new QWidget(this);
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    m_overlay->setGeometry(w / 2 - 18, 7, 36, 36);
    m_overlay->setStyleSheet(QStringLiteral("QWidget{background:rgba(0,0,0,0.6);border-radius:18px;}"));
    // Mouse events pass through the overlay and the labels on it, so a press on the covered
    // picture still reaches the tile.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The overlay serves two purposes. A list item gets one status glyph, hidden until
    // updateUserCurStatusIcon finds something to show; a voice item gets the volume bars, visible
    // from the start. A robot in the voice panel gets neither, and its empty bar list makes
    // setAudioVolumeIndication return at once.
    if (type == ListItem) {
        m_statusGlyph = new QLabel(m_overlay);
        m_statusGlyph->setGeometry((36 - 20) / 2, 36 / 2 - 10, 20, 20);
        m_statusGlyph->setAlignment(Qt::AlignCenter);
        m_statusGlyph->setTextFormat(Qt::PlainText);
        IconGlyph::apply(m_statusGlyph, 16);
        m_statusGlyph->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:#FFFFFF;}"));
        m_statusGlyph->setText(QString(QChar(0xE659)));
        YavClientGlobal::setWidgetOpacity(m_statusGlyph, 0.7f);
        m_overlay->hide();
        m_statusGlyph->hide();
    } else if (m_user && m_user->robot) {
        m_overlay->hide();
    } else {
        for (int i = 0; i < kBarCount; ++i) {
            auto* bar = new QLabel(m_overlay);
            bar->setGeometry(36 / 2 - 3, 10 + 4 * i, 6, 2);
            bar->setStyleSheet(QLatin1String(kUnlitBar));
            m_volumeBars.append(bar);
        }
        // Matches the unlit bars just made, so a first report of silence restyles nothing. In
        // tiles without a meter the value stays -1.
        m_litBars = 0;
        m_overlay->show();
    }

    if (type == ListItem) {
        m_praisePill = new QLabel(this);
        m_praisePill->setGeometry(w / 2 - 18, 35, 36, 16);
        m_praiseIcon = new QLabel(m_praisePill);
        m_praiseIcon->setGeometry(2, 2, 12, 12);
        m_praiseIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:res/images/praise.png);}"
                                                   "QLabel:disabled{border-image:url(:res/images/praise_disabled.png);}"));
        m_praiseCountLabel = new QLabel(m_praisePill);
        m_praiseCountLabel->setGeometry(14, 0, 22, 16);
        m_praiseCountLabel->setAlignment(Qt::AlignCenter);
        m_praiseCountLabel->setTextFormat(Qt::PlainText);
        m_praiseCountLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:11px;font-weight:500;color:#FFFFFF;}"
                                                         "QLabel:disabled{color:rgba(255,255,255,0.3);}"));
        m_praiseCountLabel->setText(QStringLiteral("0"));
    }

    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setElideWidth(3);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    // In a list item the name starts at 51, where the praise pill (35 + 16) ends. A voice item has
    // no pill, so its name moves up to 46.
    m_nameLabel->setGeometry(0, type == ListItem ? 51 : 46, w, 16);

    // The role is read here once. For other users m_deviceIcon stays null, which switches off
    // deviceStateChange and the tooltip branch of eventFilter.
    if (teacherOrTutor()) {
        m_deviceIcon = new QLabel(this);
        m_deviceIcon->setGeometry(31, 5, 12, 12);
        m_deviceIcon->setAlignment(Qt::AlignCenter);
        m_deviceIcon->setTextFormat(Qt::PlainText);
        IconGlyph::apply(m_deviceIcon, 10);
        m_deviceIcon->setText(QString(QChar(0xE730)));
        m_deviceIcon->hide();
        // A plain QLabel has no hover signal; its Enter and Leave events reach this tile through
        // the filter.
        m_deviceIcon->installEventFilter(this);
    }

    // The style sheets have to exist before the record is shown, and this call needs m_nameLabel,
    // so both calls come after all child widgets are made.
    appThemeColorChanged();
    refreshUI(m_user.data());
}

// Binds the tile to another record and redraws it. The order matters: updateOnlineStatus draws the
// picture again with the state the viewer may see, overriding updateHeadImage, and it hides or
// greys the device icon before deviceStateChange decides on the warning. With a null user the
// update methods return early, so the old picture and name stay until the tile is bound again.
void CStudentHeadItem::refreshUI(YqUserInfo* user)
{
    m_user = user;
    updateHeadImage();
    updateHeadWearImage();
    updatePraise();
    updateName();
    updateOnlineStatus();
    updateUserCurStatusIcon();
    deviceStateChange();
}

void CStudentHeadItem::updateHeadImage()
{
    if (!m_user)
        return;
    m_headWidget->setMySelf(CYqYavCore::instance()->isSelf(m_user->userId));
    m_headWidget->updateHeadImage(m_user->avatar, m_user->online, m_user->robot);
}

// Head decorations are looked up only when the own user is a student. The first entry for the user
// wins. setWearImage is also called when nothing matched, with an empty string, because the tile
// may have been bound to somebody else before.
void CStudentHeadItem::updateHeadWearImage()
{
    const CYqYavCore* core = CYqYavCore::instance();
    if (!m_user || !core->isSelfStudent())
        return;
    QString wear;
    for (const VirtualCommodityInfo& item : core->headWears) {
        if (item.userId == m_user->userId) {
            wear = item.portraitWidgetImg;
            break;
        }
    }
    m_headWidget->setWearImage(wear);
}

void CStudentHeadItem::updatePraise()
{
    if (!m_user || !m_praiseCountLabel)
        return;
    m_praiseCountLabel->setText(StudentsUi::shortCount(m_user->thumbUpCount));
}

// A student without a tutor id does not count as another tutor's, so that name stays readable.
bool CStudentHeadItem::isNotCurTutor() const
{
    const CYqYavCore* core = CYqYavCore::instance();
    return m_user && core->isSelfTutor() && !m_user->tutorId.isEmpty()
        && m_user->tutorId != core->loginInfo.selfInfo.userId;
}

void CStudentHeadItem::updateName()
{
    if (!m_user)
        return;
    m_nameLabel->setText(isNotCurTutor() ? QStringLiteral("匿名学生") : m_user->name);
}

void CStudentHeadItem::updateOnlineStatus()
{
    if (!m_user)
        return;
    // A student sees every classmate as present, whatever the record says. Teachers and tutors see
    // the real state.
    const bool shown = m_user->online || CYqYavCore::instance()->isSelfStudent();
    // The point handed over is the same one event() opens the hover tools at.
    if (!shown && m_list)
        m_list->hideHoverToolWidget(true, topCentreGlobal());
    // Disabling the parts selects the :disabled rules set in the constructor and in
    // appThemeColorChanged. The praise parts are null in a voice item; the casts give the list one
    // common element type.
    for (QWidget* part : {static_cast<QWidget*>(m_praisePill), static_cast<QWidget*>(m_praiseIcon),
                          static_cast<QWidget*>(m_praiseCountLabel), static_cast<QWidget*>(m_nameLabel)}) {
        if (part)
            part->setDisabled(!shown);
    }
    m_headWidget->updateHeadImage(m_user->avatar, shown, m_user->robot);
    if (m_deviceIcon) {
        if (shown || m_user->robot) {
            m_deviceIcon->hide();
        } else {
            // Grey marks an offline student. deviceStateChange leaves this glyph alone because it
            // returns for offline records.
            setDeviceIconColour(QColor(0xAC, 0xAC, 0xAC));
            m_deviceIcon->setText(QString(QChar(0xE72F)));
            m_deviceIcon->show();
        }
    }
    // This tests the real online state, not the shown one: a student viewer sees an offline
    // classmate's picture as present but without a status. The glyph test keeps a voice item's
    // meter from being hidden here.
    if (!m_user->online && m_overlay && m_statusGlyph) {
        m_overlay->hide();
        m_statusGlyph->hide();
    }
}

// Shows the red warning when at least one of audio, video and network has failed, and hides it
// when all three work. An offline record is left as updateOnlineStatus drew it.
void CStudentHeadItem::deviceStateChange()
{
    if (!m_deviceIcon || !m_user)
        return;
    if (m_user->robot) {
        m_deviceIcon->hide();
        return;
    }
    if (!m_user->online)
        return;
    if (m_user->audioDeviceOk && m_user->videoDeviceOk && m_user->networkOk) {
        m_deviceIcon->hide();
        return;
    }
    setDeviceIconColour(QColor(0xDA, 0x58, 0x55));
    m_deviceIcon->setText(QString(QChar(0xE730)));
    m_deviceIcon->show();
}

void CStudentHeadItem::setDeviceIconColour(const QColor& colour)
{
    // The palette is changed on a copy and set back, since palette() gives read-only access.
    // WindowText is the role a QLabel draws its text with.
    QPalette palette = m_deviceIcon->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, colour);
    m_deviceIcon->setPalette(palette);
}

// Collects what is known about the student and lets showStudentStatus pick the glyph. The early
// return leaves the overlay unchanged; hiding it for an offline student is the work of
// updateOnlineStatus.
void CStudentHeadItem::updateUserCurStatusIcon()
{
    const CYqYavCore* core = CYqYavCore::instance();
    if (core->isTutorOnClass() || !m_user || !m_user->online || !m_overlay || !m_statusGlyph)
        return;
    studentStatusInfo info;
    // No answer from the hook counts as not banned.
    info.chatBanned = StudentsHooks::offChatSingleUser(m_user->userId).value_or(false);
    const bool drillRoom = StudentsHooks::drillRoomExists();
    if (core->isSelfTutor() && drillRoom)
        info.inDrillRoomSeat = StudentsHooks::inDrillRoomSeat(m_user->userId);
    // While a drill room exists and the own user is outside it, the raised hand, stage and
    // mic-link states are not passed on.
    if (!drillRoom || core->inDrillRoom()) {
        info.flag3 = m_user->handsUp;
        info.flag4 = m_user->onTableOrWall;
        info.flag5 = m_user->lianMai;
    }
    const bool shown = YavClientGlobal::showStudentStatus(info, m_statusGlyph);
    // The glyph is a child of the overlay, so both have to be switched together for it to be seen.
    m_overlay->setVisible(shown);
    m_statusGlyph->setVisible(shown);
}

void CStudentHeadItem::handsEvent()
{
    updateUserCurStatusIcon();
}

void CStudentHeadItem::setAudioVolumeIndication(int volume)
{
    if (m_volumeBars.isEmpty())
        return;
    // The scale reaches five bars at half volume: 26 gives 260 / 255 = 1 bar, 127 gives 1270 / 255
    // = 4, and 128 or more gives 5. Values outside 0 to 255 are clamped first.
    const int lit = qBound(0, qBound(0, volume, 255) * 10 / 255, kBarCount);
    // Restyled only when the number of lit bars changes: reports come many times a second.
    if (lit == m_litBars)
        return;
    m_litBars = lit;
    // Bar 0 is the topmost, so the meter fills from the bottom: with 2 lit, bars 0 to 2 stay unlit
    // and bars 3 and 4 light up.
    for (int i = 0; i < m_volumeBars.size(); ++i)
        m_volumeBars.at(i)->setStyleSheet(QLatin1String(i < kBarCount - lit ? kUnlitBar : kLitBar));
}

// Must not be used on a roster record: the roster keeps raw pointers to its records in m_groups
// and m_index and frees them itself. Without a record the call does nothing.
void CStudentHeadItem::forceDeleteUserInfo()
{
    delete m_user.data();
    m_user = nullptr;
}

void CStudentHeadItem::appThemeColorChanged()
{
    const AppTheme& theme = StudentsUi::theme();
    if (m_praisePill)
        m_praisePill->setStyleSheet(QStringLiteral("QLabel{border-radius:8px;background:%1;}QLabel:disabled{background:rgb(54,55,60);}")
                                        .arg(theme.color3));
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:11px;font-weight:500;color:%1;}"
                                              "QLabel:disabled{color:#636574;}")
                                   .arg(theme.textColor1));
}

QPoint CStudentHeadItem::topCentreGlobal() const
{
    return mapToGlobal(QPoint(width() / 2, 0));
}

void CStudentHeadItem::closeTip()
{
    if (!m_tip)
        return;
    m_tip->close();
    // Forgetting the bubble makes the next hover create a new one.
    m_tip = nullptr;
}

// Opens the trouble text while the pointer is on the device icon, and closes it when the pointer
// leaves the icon or enters the bubble itself. Events are watched, not consumed: they go on to the
// base class in every case.
bool CStudentHeadItem::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_deviceIcon && watched == m_deviceIcon) {
        if (type == QEvent::Enter && m_user && !m_user->robot) {
            const QString text = StudentsUi::deviceTroubleText(*m_user);
            if (!text.isEmpty()) {
                if (!m_tip) {
                    m_tip = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
                    m_tip->installEventFilter(this);
                }
                m_tip->setText(text);
                // Shown before it is placed, because the position depends on the bubble's own
                // width and height. With the 12 px icon at x = 200 and a bubble 100 wide, the left
                // edge is 200 + 6 - 50 = 156, centred above the icon.
                m_tip->show();
                const QPoint icon = m_deviceIcon->mapToGlobal(QPoint(0, 0));
                m_tip->move(icon.x() + m_deviceIcon->width() / 2 - m_tip->width() / 2, icon.y() - m_tip->height());
            }
        } else if (type == QEvent::Leave && m_tip) {
            // The filter comes off first, so events sent while the bubble closes do not come back
            // here.
            m_tip->removeEventFilter(this);
            closeTip();
        }
    } else if (m_tip && watched == m_tip.data() && type == QEvent::Enter) {
        closeTip();
    }
    return QWidget::eventFilter(watched, event);
}

// A release of any mouse button opens the tools for an online student who is not a robot, provided
// the own user is a teacher or tutor and the operation is enabled. The release is still handed to
// the base class.
bool CStudentHeadItem::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const CYqYavCore* core = CYqYavCore::instance();
        bool blocked = true;
        if (m_user && !m_user->robot && !core->isTutorOnClass() && teacherOrTutor() && itemControl(blocked)
            && m_user->online && m_list) {
            if (m_itemType == VoiceItem)
                m_list->showHoverToolWidget(*m_user, topCentreGlobal(), m_itemType);
            else
                m_list->showHoverToolWidgetEx(*m_user, topCentreGlobal(), m_itemType);
        }
    }
    return QWidget::event(event);
}

void CStudentHeadItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->localPos().toPoint();
    QWidget::mousePressEvent(event);
}

// Changes nothing and can be asked at any time. The position is in tile coordinates, like
// m_pressPos. itemControl stands last but one because it fills in the blocked flag that the final
// test reads.
CStudentHeadItem::DragDecision CStudentHeadItem::dragDecision(const QPoint& pos, Qt::MouseButtons buttons) const
{
    const CYqYavCore* core = CYqYavCore::instance();
    bool blocked = true;
    const bool wanted = m_itemType == ListItem && (buttons & Qt::LeftButton)
        && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance() && m_user && !m_user->robot
        && !m_user->onTableOrWall && m_user->online && !StudentsHooks::pkingOrPkResult() && !core->isSelfStudent()
        && itemControl(blocked) && !blocked;
    if (!wanted)
        return DragDecision::BaseHandling;
    if (core->isClassroomExamStarted() || StudentsHooks::selfStudyRoomStarted())
        return DragDecision::Swallowed;
    return DragDecision::StartDrag;
}

YqMimeData* CStudentHeadItem::createDragMimeData() const
{
    return m_user ? YqMimeData::forUser(*m_user) : nullptr;
}

void CStudentHeadItem::mouseMoveEvent(QMouseEvent* event)
{
    // Returning without the base call leaves the event accepted, so a swallowed move does not
    // reach the parent widget either.
    const DragDecision decision = dragDecision(event->localPos().toPoint(), event->buttons());
    if (decision == DragDecision::BaseHandling) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (decision == DragDecision::Swallowed)
        return;
    // The hover tools are closed before the drag starts. sigDragEnd is sent after exec has
    // returned, whatever the drop's result.
    if (m_list) {
        m_list->hideHoverToolWidget(false, QPoint());
        emit m_list->sigDragBegin();
    }
    auto* drag = new QDrag(this);
    // QDrag takes over the mime data. The payload cannot be null here, since StartDrag requires a
    // record.
    drag->setMimeData(createDragMimeData());
    const QSharedPointer<QPixmap> picture = m_headWidget->headImage();
    if (picture && !picture->isNull()) {
        drag->setPixmap(*picture);
        drag->setHotSpot(QPoint(picture->width() / 2, picture->height() / 2));
    }
    // A room window released meanwhile goes once the drag has returned (the drag ends at once).
    CHeldDrag::exec(drag, Qt::CopyAction | Qt::MoveAction);
    if (m_list)
        emit m_list->sigDragEnd();
}

// The base rectangle is rebuilt from the target's centre with a fixed size instead of its current
// one, so a bounce begun during another still ends at normal size. QRect includes its right and
// bottom edges: before 5 and after 6 give a side of 12. For the praise icon at 2 to 13 the centre
// is 7 and the base is again 2 to 13; growing by 2 gives 0 to 15.
void CStudentHeadItem::bounce(QWidget* target, int before, int after, int grow)
{
    const QRect now = target->geometry();
    const QPoint c((now.left() + now.right()) / 2, (now.top() + now.bottom()) / 2);
    const QRect base(QPoint(c.x() - before, c.y() - before), QPoint(c.x() + after, c.y() + after));
    const QRect grown = base.adjusted(-grow, -grow, grow, grow);
    auto* up = new QPropertyAnimation(target, "geometry", this);
    up->setDuration(300);
    up->setStartValue(base);
    up->setEndValue(grown);
    auto* down = new QPropertyAnimation(target, "geometry", this);
    down->setDuration(300);
    down->setStartValue(grown);
    down->setEndValue(base);
    // The shrinking half starts when the growing half has finished. Both animations delete
    // themselves only after the second, because its handler refers to both.
    connect(up, &QPropertyAnimation::finished, down, [down] { down->start(); });
    connect(down, &QPropertyAnimation::finished, this, [up, down] {
        up->deleteLater();
        down->deleteLater();
    });
    up->start();
}

void CStudentHeadItem::onHeadIconAnimation()
{
    if (CLabelHead* head = m_headWidget->headLabel())
        bounce(head, 17, 18, 10);
}

void CStudentHeadItem::onPraiseIconAnimation()
{
    if (m_praiseIcon)
        bounce(m_praiseIcon, 5, 6, 2);
}
