#include "CStudentListWidget.h"

#include "CHoverToolArrowWidget.h"
#include "CSocketControl.h"
#include "CTeamClassSocket.h"
#include "FormHandsUpList.h"
#include "YavClientGlobal.h"
#include "RoomRequestRecords.h"
#include "SocketRecords.h"
#include "StudentsUi.h"

CStudentListWidget::CStudentListWidget(int width, int height, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StudentListWidget"));
    resize(width, height);
    m_hoverTool = new CHoverToolArrowWidget(this);
    m_hoverTool->hide();
    connect(m_hoverTool, &CHoverToolArrowWidget::sigPraise, this, &CStudentListWidget::onPraise);
    m_hoverToolEx = new CHoverToolArrowWidgetEx(this);
    m_hoverToolEx->hide();
    connect(m_hoverToolEx, &CHoverToolArrowWidgetEx::sigPraise, this, &CStudentListWidget::onPraise);
    connect(m_hoverToolEx, &CHoverToolArrowWidgetEx::sigOnChat, this, &CStudentListWidget::sigOnChat);
}

CStudentListWidget::~CStudentListWidget() = default;

YqUserInfo* CStudentListWidget::getUserInfoById(const QString& userId)
{
    for (const auto& user : m_users) {
        if (user->userId == userId)
            return user.get();
    }
    return nullptr;
}

void CStudentListWidget::getUserInfoList(QList<YqUserInfo*>& out)
{
    out.clear();
    for (const auto& user : m_users)
        out.append(user.get());
}

CStudentHeadItem* CStudentListWidget::getStudentHeadItemByUserId(const QString&) const
{
    return nullptr;
}

bool CStudentListWidget::isItemPosInList(CStudentHeadItem*) const
{
    return false;
}

void CStudentListWidget::addUser(const YqUserInfo& user)
{
    if (YqUserInfo* known = getUserInfoById(user.userId)) {
        *known = user;
        return;
    }
    m_users.push_back(std::make_unique<YqUserInfo>(user));
}

void CStudentListWidget::addAllStudentGroup(const QList<StudentGroup>& groups)
{
    for (const StudentGroup& group : groups) {
        for (const YqUserInfo* student : group.students) {
            if (student)
                addUser(*student);
        }
    }
}

void CStudentListWidget::addAllStudentGroup(StudentPage* page)
{
    if (page)
        addAllStudentGroup(page->studentGroups);
}

void CStudentListWidget::updateStudentGroup(const QList<StudentGroup>& groups)
{
    m_users.clear();
    addAllStudentGroup(groups);
}

void CStudentListWidget::updateReputations(const QList<QString>&) {}

void CStudentListWidget::setTutorMapAndCreateView(const QList<YqUserInfo>&) {}

void CStudentListWidget::deviceStateChange(const QString& userId, DeviceState* state)
{
    YqUserInfo* user = getUserInfoById(userId);
    if (!user || !state)
        return;
    user->audioDeviceOk = state->audio;
    user->videoDeviceOk = state->video;
    user->networkOk = state->network;
}

void CStudentListWidget::filterClassmates(QList<YqUserInfo>&) {}

void CStudentListWidget::filterRobotAtOnlyCurrentStudent(QList<YqUserInfo>&) {}

void CStudentListWidget::updateMyInfo(const YqUserInfo& user)
{
    addUser(user);
}

void CStudentListWidget::handsEvent(const QString& userId, bool up)
{
    if (YqUserInfo* user = getUserInfoById(userId))
        user->handsUp = up;
    feedHandsUpList(userId);
}

void CStudentListWidget::updateHandsUpList(const QList<YqUserInfo>& students)
{
    for (const YqUserInfo& student : students) {
        if (YqUserInfo* user = getUserInfoById(student.userId)) {
            user->handsUp = student.handsUp;
            feedHandsUpList(student.userId);
        } else if (m_handsUpList) {
            m_handsUpList->updateUserInfo(student);
        }
    }
}

void CStudentListWidget::feedHandsUpList(const QString& userId)
{
    if (!m_handsUpList)
        return;
    if (const YqUserInfo* user = getUserInfoById(userId))
        m_handsUpList->updateUserInfo(*user);
}

FormHandsUpList* CStudentListWidget::handsUpList() const
{
    return m_handsUpList.data();
}

void CStudentListWidget::updateNextGroupIndex(int index)
{
    m_nextGroupIndex = index;
}

void CStudentListWidget::updateGroupStudentCapacity(int capacity)
{
    m_groupStudentCapacity = capacity;
}

void CStudentListWidget::updateStudentListOnChatStatus() {}

void CStudentListWidget::updateUserStepUpStatus(QString userId, bool onStage)
{
    if (YqUserInfo* user = getUserInfoById(userId))
        user->onTableOrWall = onStage;
    feedHandsUpList(userId);
}

void CStudentListWidget::updateUserLianMaiStatus(QString userId, bool onVoice)
{
    if (YqUserInfo* user = getUserInfoById(userId))
        user->lianMai = onVoice;
    feedHandsUpList(userId);
}

void CStudentListWidget::userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info)
{
    addUser(info.userInfo);
}

void CStudentListWidget::showChatAckToastTipWidget(const QString&, const QString&) {}

void CStudentListWidget::updatePraise(const YqUserInfo& user)
{
    if (YqUserInfo* known = getUserInfoById(user.userId))
        known->thumbUpCount = user.thumbUpCount;
}

void CStudentListWidget::updateBtStatus() {}
void CStudentListWidget::updateOnlineStudentCount() {}
void CStudentListWidget::resetAllStudentWhenAiLesson() {}

void CStudentListWidget::updateOnlineStatus(const QString& userId, bool online)
{
    if (YqUserInfo* user = getUserInfoById(userId))
        user->online = online;
}

void CStudentListWidget::updateOnlineNum() {}
void CStudentListWidget::updateHandsUpOnlineStatus(const QString& userId, bool online)
{
    if (YqUserInfo* user = getUserInfoById(userId))
        user->online = online;
    feedHandsUpList(userId);
}
void CStudentListWidget::updateTutorOnlineStatus(const YqUserInfo&, bool) {}
void CStudentListWidget::updateTutorOnlineStatus(const QList<YqUserInfo>&, bool) {}
void CStudentListWidget::updateGroupView(QList<LecturerInfo*>) {}

void CStudentListWidget::editUserInfo(const YqUserInfo& user)
{
    if (YqUserInfo* known = getUserInfoById(user.userId))
        known->name = user.name;
}

void CStudentListWidget::updateCoin(const YqUserInfo& user)
{
    if (YqUserInfo* known = getUserInfoById(user.userId))
        known->coinCount = user.coinCount;
}

void CStudentListWidget::closeHandsUpList()
{
    if (m_handsUpList)
        m_handsUpList->close();
    m_handsUpList = nullptr;
}
void CStudentListWidget::lessonStateChange() {}
void CStudentListWidget::appThemeColorChanged() {}

void CStudentListWidget::onSetAutoOnTableOpen(bool open)
{
    m_autoOnTable = open;
}

void CStudentListWidget::onSetAutoOnTableTime(int seconds)
{
    m_autoOnTableSeconds = seconds;
}

void CStudentListWidget::onDrillRoomSeatInfoChanged(QString) {}
void CStudentListWidget::onBtHandsUpListClicked()
{
    if (!m_handsUpList)
        m_handsUpList = new FormHandsUpList(this);
    StudentsUi::track(QStringLiteral("ketjush"));
    CSocketControl::instance()->handsUpList(false);
    m_handsUpList->setFixedSize(311, 350);
    m_handsUpList->move(YavClientGlobal::getMainWindowGlobalCenterPos(311, 350));
    m_handsUpList->show();
}

void CStudentListWidget::showHoverToolWidget(const YqUserInfo& user, QPoint pos, CStudentHeadItem::HeadItemType type)
{
    m_hoverTool->user = user;
    m_hoverTool->itemType = type;
    m_hoverTool->updateUI();
    m_hoverTool->move(pos.x() - m_hoverTool->width() / 2, pos.y() + 9 - m_hoverTool->height());
    m_hoverTool->show();
    m_hoverTool->activateWindow();
    StudentsUi::track(QStringLiteral("rcport"));
}

void CStudentListWidget::showHoverToolWidgetEx(const YqUserInfo& user, QPoint pos, CStudentHeadItem::HeadItemType type)
{
    m_hoverToolEx->user = user;
    m_hoverToolEx->itemType = type;
    m_hoverToolEx->updateUI();
    const int width = m_hoverToolEx->width();
    int left = pos.x() - width / 2;
    if (QWidget* top = window()) {
        const int limit = top->mapToGlobal(QPoint(top->width(), 0)).x() - 20;
        if (left + width > limit)
            left = limit - width;
    }
    m_hoverToolEx->setArrowGlobalPos(QPoint(pos.x(), pos.y() + 10));
    m_hoverToolEx->move(left, pos.y() + 9 - m_hoverToolEx->height());
    m_hoverToolEx->show();
    m_hoverToolEx->activateWindow();
    StudentsUi::track(QStringLiteral("rcport"));
}

namespace {

// Whether @p tool shows for the point @p pos: centred on it and its bottom at pos.y + 9.
bool shownAt(const QWidget* tool, const QPoint& pos)
{
    const QRect r = tool->geometry();
    return tool->isVisible() && qAbs(r.x() + r.width() / 2 - pos.x()) <= 2 && qAbs(r.y() + r.height() - (pos.y() + 9)) <= 2;
}

} // namespace

void CStudentListWidget::hideHoverToolWidget(bool atPointOnly, QPoint pos)
{
    if (!atPointOnly || shownAt(m_hoverTool, pos))
        m_hoverTool->hide();
    hideHoverToolWidgetEx(atPointOnly, pos);
}

void CStudentListWidget::hideHoverToolWidgetEx(bool atPointOnly, QPoint pos)
{
    if (!atPointOnly || shownAt(m_hoverToolEx, pos))
        m_hoverToolEx->hide();
}

void CStudentListWidget::onPraise(QString userId, int kind)
{
    if (kind == CStudentHeadItem::VoiceItem)
        emit sigUserPraise(userId, -1, QStringLiteral("4"), QPoint());
    else if (kind == CStudentHeadItem::ListItem)
        emit sigUserPraise(userId, -1, QStringLiteral("1"), QPoint());
}
