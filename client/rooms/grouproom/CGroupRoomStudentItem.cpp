/*
 * Draws one seat of the group room and the tile that wraps it. refreshUI stores the user and runs
 * the update steps in an order that matters, as later steps build on earlier ones; refreshNullUI
 * drops the user and shows an empty seat. Downloaded heads come back through the nested observer
 * and are kept in m_picture, from which updateOnlineStatus repaints. The viewer's role steers the
 * result: a student sees no dimming, while teachers and tutors get the device glyph, its tip and
 * clicks. The tile chooses between the two refresh calls and passes the click signal on.
 */
#include "CGroupRoomStudentItem.h"

#include "CElidedLabel.h"
#include "CTipsWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "GroupRoomUi.h"
#include "GroupRoomResources.h"
#include "IconGlyph.h"
#include "StudentsHooks.h"
#include "YavClientGlobal.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {

const QString kOfflineHead = QStringLiteral(":res/images/headoffline.png");
const QString kRobotHead = QStringLiteral(":res/images/background/ai.png");
const QString kAnonymousHead = QStringLiteral(":res/images/headanonymous.png");

QString glyph(ushort code)
{
    return QString(QChar(code));
}

} // namespace

CGroupRoomStudentItem::CPictureManage::CPictureManage(CGroupRoomStudentItem* item)
    : CPictureObserver(item)
    , m_item(item)
{
}

void CGroupRoomStudentItem::CPictureManage::updateHeadImage(QSharedPointer<QPixmap> pixmap)
{
    // A picture can arrive after the item was destroyed. The QPointer is null by then and the
    // picture is dropped.
    if (m_item)
        m_item->updateHeadImage(pixmap);
}

CGroupRoomStudentItem::CGroupRoomStudentItem(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(50, 70);
    initGroupRoomResources();
    YavClientGlobal::initIconFont();
    CYqYavCore* core = CYqYavCore::instance();
    m_pictureManage = new CPictureManage(this);

    m_selfFrame = new QLabel(this);
    m_selfFrame->setGeometry(-1, 0, 52, 52);
    m_selfFrame->setStyleSheet(QStringLiteral("QLabel{border-image:url(:res/images/headmy.png);background-repeat:no-repeat;}"));
    m_selfFrame->hide();
    // Each radius is half the side (38 / 2 = 19, 36 / 2 = 18), which turns the squares into
    // circles. The inner one starts a pixel further in, so a one pixel rim of the outer one stays
    // visible.
    m_outerRing = new QLabel(this);
    m_outerRing->setGeometry(6, 6, 38, 38);
    m_outerRing->setStyleSheet(QStringLiteral(
        "QLabel{border-style:solid;border-width:0px;border-radius:19px;background-color:rgba(255,255,255,0.2);}"));
    m_innerRing = new QLabel(this);
    m_innerRing->setGeometry(7, 7, 36, 36);
    m_innerRing->setStyleSheet(QStringLiteral(
        "QLabel{border-style:solid;border-width:0px;border-radius:18px;background-color:rgba(0,0,0,0.5);}"));
    // Later children lie on top of earlier ones, so the frame is lifted over both rings. The head
    // is created after this call and therefore still covers the middle of the frame.
    m_selfFrame->raise();
    m_head = new QLabel(this);
    m_head->setGeometry(7, 7, 36, 36);
    m_head->setScaledContents(true);
    m_head->setPixmap(QPixmap(kOfflineHead));

    m_stateMask = new QWidget(this);
    m_stateMask->setGeometry(7, 7, 36, 36);
    // The mask covers the head, so mouse events have to pass through it to the widgets below.
    m_stateMask->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stateMask->setAttribute(Qt::WA_StyledBackground);
    m_stateMask->setStyleSheet(QStringLiteral(
        "QWidget{border-style:solid;border-width:0px;border-radius:18px;background-color:rgba(0,0,0,0.6);}"));
    m_stateMask->hide();
    // As a child of the mask the icon disappears with it, and its position counts from the mask's
    // corner: 8 + 20 + 8 = 36 centres it.
    m_stateIcon = new QLabel(m_stateMask);
    m_stateIcon->setGeometry(8, 8, 20, 20);
    m_stateIcon->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:#FFFFFF;}"));
    m_stateIcon->setAlignment(Qt::AlignCenter);
    auto* opacity = new QGraphicsOpacityEffect(m_stateIcon);
    opacity->setOpacity(0.7);
    m_stateIcon->setGraphicsEffect(opacity);
    IconGlyph::apply(m_stateIcon, 16);
    m_stateIcon->setText(glyph(0xE659));
    m_stateIcon->hide();

    m_praiseBar = new QLabel(this);
    m_praiseBar->setGeometry(7, 35, 36, 16);
    m_praiseIcon = new QLabel(m_praiseBar);
    m_praiseIcon->setGeometry(2, 2, 12, 12);
    m_praiseIcon->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;background-repeat:no-repeat;border-style:solid;border-width:0px;"
        "image:url(:res/images/praise.png);}QLabel:disabled{image:url(:res/images/praise_disabled.png);}"));
    m_praiseCount = new QLabel(QStringLiteral("0"), m_praiseBar);
    m_praiseCount->setGeometry(14, 0, 22, 16);
    m_praiseCount->setAlignment(Qt::AlignCenter);
    m_praiseCount->setStyleSheet(QStringLiteral(
        "QLabel{font-size:11px;font-weight:500;color:#FFFFFF;}QLabel:disabled{color:rgba(255,255,255,0.3);}"));

    m_name = new CElidedLabel(this);
    // A name such as "<b>Li</b>" is shown as typed instead of being rendered as markup.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setGeometry(0, 51, width(), 16);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setElideWidth(3);

    // The role is read once, at construction. For other viewers m_device stays null, so code that
    // uses it has to test it first.
    if (core->isSelfTeacher() || core->isSelfTutor()) {
        m_device = new QLabel(this);
        m_device->setGeometry(31, 5, 12, 12);
        m_device->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;}"));
        IconGlyph::apply(m_device, 10);
        m_device->setAlignment(Qt::AlignCenter);
        m_device->setText(glyph(0xE730));
        m_device->hide();
        // QLabel has no hover signal; eventFilter watches the glyph's enter and leave events
        // instead.
        m_device->installEventFilter(this);
    }
    // Styles m_praiseBar and m_name, so it can run only after both exist.
    appThemeColorChanged();
}

bool CGroupRoomStudentItem::viewerIsStudent() const
{
    return CYqYavCore::instance()->isSelfStudent();
}

void CGroupRoomStudentItem::appThemeColorChanged()
{
    const AppTheme& theme = CYqYavCore::instance()->appConfig.appTheme;
    m_praiseBar->setStyleSheet(
        QStringLiteral("QLabel{border-radius:8px;background:%1;}QLabel:disabled{background:rgb(54,55,60);}").arg(theme.color3));
    m_name->setStyleSheet(
        QStringLiteral("QLabel{font-size:11px;font-weight:500;color:%1;}QLabel:disabled{color:#636574;}").arg(theme.textColor1));
}

bool CGroupRoomStudentItem::isNotCurTutor() const
{
    // A student without a tutor id is not treated as another tutor's. For a tutor "t1", a student
    // with tutorId "t2" gives true, one with "t1" or an empty id gives false.
    CYqYavCore* core = CYqYavCore::instance();
    return m_user && core->isSelfTutor() && !m_user->tutorId.isEmpty()
        && m_user->tutorId != core->loginInfo.selfInfo.userId;
}

void CGroupRoomStudentItem::refreshUI(YqUserInfo* user)
{
    // The order below counts. updateOnlineStatus hides the device glyph of an online user, then
    // deviceStateChange shows it again if something fails; swapped, that warning would be lost.
    m_user = user;
    updateHeadImage();
    updatePraise();
    updateName();
    updateOnlineStatus();
    updateUserCurStatusIcon();
    updateUserCurStatusIcon();
    deviceStateChange();
    m_praiseBar->show();
}

void CGroupRoomStudentItem::refreshNullUI(const QString& seatName)
{
    // With the user cleared, a picture that arrives late is stored but not painted, so the empty
    // seat keeps its placeholder head.
    m_user = nullptr;
    m_head->setPixmap(QPixmap(kOfflineHead));
    m_name->setText(seatName);
    m_name->setEnabled(false);
    m_selfFrame->hide();
    m_praiseBar->hide();
    m_stateMask->hide();
    m_stateIcon->hide();
    if (m_device)
        m_device->hide();
    closeTip();
}

void CGroupRoomStudentItem::setNameLabelVisible(bool visible)
{
    m_name->setVisible(visible);
}

void CGroupRoomStudentItem::updateHeadImage()
{
    if (!m_user) {
        m_selfFrame->hide();
        return;
    }
    m_selfFrame->setVisible(CYqYavCore::instance()->isSelf(m_user->userId));
    // No downloader (before sign-in): the placeholder stays.
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->getHeadPicture(m_user->avatar, m_pictureManage);
}

void CGroupRoomStudentItem::updateHeadImage(QSharedPointer<QPixmap> pixmap)
{
    // Stored before the checks, so that a picture received while the student is offline is there
    // when updateOnlineStatus paints them as online.
    m_picture = pixmap;
    if (!m_user || !pixmap || pixmap->isNull())
        return;
    const bool student = viewerIsStudent();
    // In these cases updateOnlineStatus has already chosen the robot or offline head, and the
    // download must not replace it.
    if (!student && (m_user->robot || !m_user->online))
        return;
    m_head->setPixmap(isNotCurTutor() ? QPixmap(kAnonymousHead) : *pixmap);
}

void CGroupRoomStudentItem::updatePraise()
{
    if (!m_user)
        return;
    const int count = m_user->thumbUpCount;
    // 99 shows as "99", 100 as "99+" and a negative count as "0".
    m_praiseCount->setText(count > 99 ? QStringLiteral("99+") : QString::number(qMax(0, count)));
}

void CGroupRoomStudentItem::updateName()
{
    if (!m_user)
        return;
    m_name->setText(isNotCurTutor() ? QStringLiteral("匿名学生") : m_user->name);
}

void CGroupRoomStudentItem::updateOnlineStatus()
{
    if (!m_user)
        return;
    const bool student = viewerIsStudent();
    // A student viewer is never shown that another student is offline; the seat keeps its normal
    // look.
    const bool dimmed = !student && !m_user->online;
    // Disabling selects the :disabled rules of the style sheets, which grey these labels. It also
    // undoes the disabled name that refreshNullUI leaves behind.
    m_praiseBar->setEnabled(!dimmed);
    m_praiseIcon->setEnabled(!dimmed);
    m_praiseCount->setEnabled(!dimmed);
    m_name->setEnabled(!dimmed);
    // For a student viewer a robot takes the same branch as a person, so nothing marks it as a
    // robot. Other viewers see the robot head whether it is online or not.
    if (student || !m_user->robot) {
        if (dimmed)
            m_head->setPixmap(QPixmap(kOfflineHead));
        else if (isNotCurTutor())
            m_head->setPixmap(QPixmap(kAnonymousHead));
        else
            m_head->setPixmap(m_picture ? *m_picture : QPixmap());
    } else {
        m_head->setPixmap(QPixmap(kRobotHead));
    }
    // The grey glyph means offline. For an online user the glyph is hidden here, and
    // deviceStateChange decides afterwards whether a warning is due.
    if (m_device) {
        if (dimmed) {
            if (m_user->robot) {
                m_device->hide();
            } else {
                m_device->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;color:#ACACAC;}"));
                m_device->setText(glyph(0xE72F));
                m_device->show();
            }
        } else {
            m_device->hide();
        }
    }
    // Has to happen here, because updateUserCurStatusIcon returns early for an offline user and
    // would leave an old overlay in place.
    if (!m_user->online) {
        m_stateMask->hide();
        m_stateIcon->hide();
    }
}

void CGroupRoomStudentItem::updateUserCurStatusIcon()
{
    // While isTutorOnClass holds, the overlay is left as it is, neither shown nor hidden.
    if (!m_user || CYqYavCore::instance()->isTutorOnClass() || !m_user->online)
        return;
    // The first match wins, so a student who is on the table and has a hand up gets 0xE659, not
    // 0xE662. If the hook gives no value, it counts as false. Code 0 means no state and hides the
    // overlay.
    ushort code = 0;
    if (StudentsHooks::offChatSingleUser(m_user->userId).value_or(false))
        code = 0xE739;
    else if (m_user->onTableOrWall)
        code = 0xE659;
    else if (m_user->lianMai)
        code = 0xE681;
    else if (m_user->handsUp)
        code = 0xE662;
    m_stateMask->setVisible(code != 0);
    m_stateIcon->setVisible(code != 0);
    if (code)
        m_stateIcon->setText(glyph(code));
}

void CGroupRoomStudentItem::deviceStateChange()
{
    if (!m_device || !m_user)
        return;
    if (m_user->robot) {
        m_device->hide();
        return;
    }
    // Leaves the grey offline glyph that updateOnlineStatus has just set.
    if (!m_user->online)
        return;
    if (m_user->audioDeviceOk && m_user->videoDeviceOk && m_user->networkOk) {
        m_device->hide();
        return;
    }
    // Colour and text are both set again, since the same label may last have shown the grey
    // offline glyph.
    m_device->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;color:#DA5855;}"));
    m_device->setText(glyph(0xE730));
    m_device->show();
}

QString CGroupRoomStudentItem::deviceTipText() const
{
    if (!m_user || m_user->robot)
        return QString();
    if (!m_user->online)
        return QStringLiteral("学生已离线");
    // A bad network comes first, then a single line for the devices. With the network and both
    // devices failing the tip has two lines, "学生网络不佳" and "学生音视频异常"; with all three fine the text
    // is empty and no tip opens.
    QStringList texts;
    if (!m_user->networkOk)
        texts << QStringLiteral("学生网络不佳");
    if (!m_user->audioDeviceOk && !m_user->videoDeviceOk)
        texts << QStringLiteral("学生音视频异常");
    else if (!m_user->audioDeviceOk)
        texts << QStringLiteral("学生音频异常");
    else if (!m_user->videoDeviceOk)
        texts << QStringLiteral("学生视频异常");
    return texts.join(QStringLiteral("\r\n"));
}

void CGroupRoomStudentItem::closeTip()
{
    if (m_tip) {
        // The filter is removed first, so events of the closing tip no longer reach eventFilter.
        m_tip->removeEventFilter(this);
        m_tip->close();
    }
    m_tip.clear();
}

bool CGroupRoomStudentItem::eventFilter(QObject* watched, QEvent* event)
{
    if (m_device && watched == m_device) {
        if (event->type() == QEvent::Enter) {
            const QString text = deviceTipText();
            if (!text.isEmpty()) {
                if (!m_tip) {
                    m_tip = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
                    m_tip->installEventFilter(this);
                }
                m_tip->setText(text);
                // The size must fit the new text before the position is worked out from it. For a
                // tip of 100 x 24 and a glyph whose top centre is at (500, 300), the tip goes to
                // (450, 276), centred right above the glyph.
                m_tip->adjustSize();
                const QPoint top = m_device->mapToGlobal(QPoint(m_device->width() / 2, 0));
                m_tip->move(top.x() - m_tip->width() / 2, top.y() - m_tip->height());
                m_tip->show();
            }
        } else if (event->type() == QEvent::Leave) {
            closeTip();
        }
    } else if (m_tip && watched == m_tip && event->type() == QEvent::Enter) {
        // The tip does not stay open under the pointer: moving onto it closes it, just as leaving
        // the glyph does.
        closeTip();
    }
    return QWidget::eventFilter(watched, event);
}

bool CGroupRoomStudentItem::event(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        CYqYavCore* core = CYqYavCore::instance();
        // The child labels do not handle a mouse release, so Qt passes it up to this widget. Empty
        // seats and robots send nothing. The position sent is the top centre of the item in screen
        // coordinates.
        if (m_user && !m_user->robot && !core->isTutorOnClass() && (core->isSelfTeacher() || core->isSelfTutor()))
            emit sigClickedGroupRoomStudentItem(m_user->userId, mapToGlobal(QPoint(width() / 2, 0)));
    }
    return QWidget::event(event);
}

void CGroupRoomStudentItem::paintEvent(QPaintEvent* event)
{
    // Qt draws the style sheet background of a QWidget subclass only if its own paint event does
    // so.
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}

// ---- the management panel's tile --------------------------------------------------------------

CGroupRoomStudentItemEx::CGroupRoomStudentItemEx(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(80, 80);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_item = new CGroupRoomStudentItem(this);
    layout->addWidget(m_item);
    setStyleSheet(QStringLiteral("\n                  CGroupRoomStudentItemEx {\n                    background:rgba(0, 0, 0, 0.2);\n"
                                 "                    border-radius:4px;\n                  }\n                  "));
    connect(m_item, &CGroupRoomStudentItem::sigClickedGroupRoomStudentItem, this,
            &CGroupRoomStudentItemEx::sigClickedGroupRoomStudentItem);
}

void CGroupRoomStudentItemEx::updateItemInfo(const CGroupRoomStudentItemInfo& info)
{
    m_seatName = info.seatName;
    m_occupied = info.occupied;
    m_user = info.user;
    // The occupied flag decides, not the user pointer. The QPointer turns null by itself when the
    // user object is destroyed.
    if (!m_occupied)
        m_item->refreshNullUI(m_seatName);
    else
        m_item->refreshUI(m_user.data());
}

void CGroupRoomStudentItemEx::paintEvent(QPaintEvent* event)
{
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}
