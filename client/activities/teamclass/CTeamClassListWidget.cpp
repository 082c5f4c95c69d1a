/*
 * Keeps the list of teams behind the cards and edits it for each room event, then lays the grid
 * out again at the current scroll position. Seat changes go through the teamclass helpers or write
 * the numbered seat directly. In the other direction, a card's click signal becomes a request on
 * the socket and a tracking event, and leaves the list of teams untouched.
 */
#include "CTeamClassListWidget.h"

#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QScrollBar>

CTeamClassListWidget::CTeamClassListWidget(QWidget* parent)
    : CTeamClassListBase(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The style sheet set by initStyle selects the widget by this name, so both spellings must
    // stay the same.
    setObjectName(QStringLiteral("stdentItemListWidget"));
    m_chooseGuard = new CRequestGuard(this);
    initStyle();
    verticalBar()->setSingleStep(50);
    connect(verticalBar(), &QScrollBar::valueChanged, this, [this](int value) { onVerticalScrollBarValueChanged(value); });
}

void CTeamClassListWidget::initStyle()
{
    appThemeColorChanged();
}

void CTeamClassListWidget::relayout()
{
    // Code that edits itemInfos in place has to end with this call; passing the current position
    // keeps the list from jumping back to the top on an event.
    updateContentHeight(currentScrollPos());
}

void CTeamClassListWidget::updateIconInfoList(const QList<CTeamClassListItemInfo>& infos)
{
    itemInfos = infos;
    relayout();
}

void CTeamClassListWidget::addAllocatedGroup(const StudentGroup& group)
{
    // The seat count comes from the core, not from the group, and the occupy status is left out,
    // so the new team's seats start unconfirmed.
    appendItemInfo(teamclass::teamOf(group, CYqYavCore::instance()->groupStudentCapacity, false));
}

void CTeamClassListWidget::selfChooseAllocatedGroup(const ChooseAllocatedGroupInfo& info)
{
    const YqUserInfo& self = CYqYavCore::instance()->loginInfo.selfInfo;
    // The message is copied and its user fields are replaced by the login data, so the seat is
    // filled correctly whatever user the message names.
    ChooseAllocatedGroupInfo own = info;
    own.userId = self.userId;
    own.name = self.name;
    own.avatar = self.avatar;
    // The own user is taken out of each team, not just one named by the message, so no old seat is
    // left behind. The avatar has to be read before leaveSeat, which removes the entry holding it;
    // the login avatar remains when no seat is found.
    for (CTeamClassListItemInfo& team : itemInfos) {
        for (const CTeamClassStudentItemInfo& seat : qAsConst(team.students)) {
            if (seat.userId == own.userId) {
                own.avatar = seat.avatar;
                break;
            }
        }
        teamclass::leaveSeat(team, own.userId);
    }
    addUserJionAllocatedGroup(own);
}

void CTeamClassListWidget::chooseAllocatedGroup(const ChooseAllocatedGroupInfo& info)
{
    // Leaving comes before joining: within one team, leaveSeat removes the first match and shifts
    // the seats behind it, so a seat filled earlier could be removed or moved.
    leaveUserJionAllocatedGroup(info.leaveGroupSeq, info.userId);
    addUserJionAllocatedGroup(info);
}

void CTeamClassListWidget::cancelAllocatedGroup(const CancelAllocatedGroupInfo& info)
{
    leaveUserJionAllocatedGroup(info.cancelAllocatedGroupSeq, info.userId);
}

void CTeamClassListWidget::addUserJionAllocatedGroup(const ChooseAllocatedGroupInfo& info)
{
    const int index = info.allocatedGroupSeatIndex;
    for (CTeamClassListItemInfo& team : itemInfos) {
        // Seat numbers start at 1 and are checked against the team's own size, so a number outside
        // 1 to size changes nothing.
        if (team.groupSeq != info.allocatedGroupSeq || index < 1 || index > team.students.size())
            continue;
        CTeamClassStudentItemInfo& seat = team.students[index - 1];
        seat.userId = info.userId;
        seat.name = info.name;
        seat.avatar = info.avatar;
        // A newly taken seat is unconfirmed until userConfirmAllocatedGroup marks it, even if its
        // previous holder was confirmed.
        seat.occupyStatus.clear();
    }
    relayout();
}

void CTeamClassListWidget::leaveUserJionAllocatedGroup(int groupSeq, const QString& userId)
{
    // -1 is the groupSeq of a team entry that was never filled in, so it stands for no team to
    // leave.
    if (groupSeq == -1)
        return;
    for (CTeamClassListItemInfo& team : itemInfos)
        if (team.groupSeq == groupSeq)
            teamclass::leaveSeat(team, userId);
    relayout();
}

void CTeamClassListWidget::userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info)
{
    // confirmSeat compares the group itself, so the teams the message is not about pass through
    // unchanged.
    for (CTeamClassListItemInfo& team : itemInfos)
        teamclass::confirmSeat(team, info);
    relayout();
}

void CTeamClassListWidget::updateGroupStudentCapacity(int capacity)
{
    for (CTeamClassListItemInfo& team : itemInfos)
        teamclass::growTo(team, capacity);
    relayout();
}

void CTeamClassListWidget::appThemeColorChanged()
{
    QString handle = CYqYavCore::instance()->appConfig.appTheme.textColor3;
    if (handle.isEmpty())
        handle = QStringLiteral("rgba(0, 0, 0, 0.2)");
    setStyleSheet(QStringLiteral("QWidget#stdentItemListWidget{background:transparent;}"
                                 "QScrollBar:vertical{width:5px;background:transparent;margin:0px;border:none;}"
                                 "QScrollBar::handle:vertical{min-height:50px;max-height:50px;border-radius:2px;background:%1;}"
                                 "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
                                 "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
                      .arg(handle));
    // The cards hold styling of their own, so they are told separately after the list's sheet is
    // replaced.
    for (CTeamClassListItem* item : qAsConst(itemWidgets))
        item->appThemeColorChanged();
}

void CTeamClassListWidget::connectSignals(CTeamClassListItem* item)
{
    connect(item, &CTeamClassListItem::sigClickedGroupItem, this, &CTeamClassListWidget::onClickedGroupItem);
    if (m_chooseGuard)
        m_chooseGuard->addWidget(item);
}

void CTeamClassListWidget::onVerticalScrollBarValueChanged(int value)
{
    CTeamClassListBase::onVerticalScrollBarValueChanged(value);
}

void CTeamClassListWidget::onClickedGroupItem(int groupSeq)
{
    // itemInfos is not changed ahead of the answer; the own user's seat moves in
    // selfChooseAllocatedGroup.
    CSocketControl::instance()->chooseAllocatedGroup(groupSeq);
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_zbj_zxfz_djxzz"), QStringLiteral("0000"));
}
