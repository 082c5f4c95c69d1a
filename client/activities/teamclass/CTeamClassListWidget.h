#pragma once
// The scrolling grid of team cards of the team-choice window; it keeps the teams and applies the
// room's events to them. A click on a card asks the room to move the own user to that team.
#include "CIconStyleListWidget.h"
#include "CTeamClassListItem.h"
#include "CTeamClassListItemInfo.h"

using CTeamClassListBase = CIconStyleListWidget<CTeamClassListItem, CTeamClassListItemInfo>;

class CRequestGuard;

class CTeamClassListWidget : public CTeamClassListBase
{
    Q_OBJECT
public:
    explicit CTeamClassListWidget(QWidget* parent);

    void updateIconInfoList(const QList<CTeamClassListItemInfo>& infos);
    void addAllocatedGroup(const StudentGroup& group);
    void selfChooseAllocatedGroup(const ChooseAllocatedGroupInfo& info);
    void chooseAllocatedGroup(const ChooseAllocatedGroupInfo& info);
    void cancelAllocatedGroup(const CancelAllocatedGroupInfo& info);
    void addUserJionAllocatedGroup(const ChooseAllocatedGroupInfo& info);
    void leaveUserJionAllocatedGroup(int groupSeq, const QString& userId);
    void userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info);
    void updateGroupStudentCapacity(int capacity);
    void appThemeColorChanged();

    void connectSignals(CTeamClassListItem* item) override;
    void onVerticalScrollBarValueChanged(int value) override;

public slots:
    void onClickedGroupItem(int groupSeq);

private:
    void initStyle();
    void relayout();

    CRequestGuard* m_chooseGuard = nullptr; // one team asked for at a time, whichever card
};
