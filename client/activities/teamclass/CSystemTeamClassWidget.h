#pragma once
// The window of a team lesson entered after manual choosing closed: it shows the one team the
// system placed the student in and enters by itself ten seconds after it was built, or at once
// from its button. Entering happens once and closes (deletes) the window.
#include "CTeamClassListItemInfo.h"
#include "TeamClassFrame.h"
#include "TeamEntryWindow.h"

#include <QTimer>

class CTeamClassListItem;
class QLabel;
class QPushButton;

class CSystemTeamClassWidget : public TeamEntryWindow
{
    Q_OBJECT
public:
    explicit CSystemTeamClassWidget(QWidget* parent);

    void updateGroupAllocateStatusInfo(const GroupAllocateStatusInfo& info);
    void updateGroupStudentCapacity(int capacity);
    void cancelAllocatedGroup(const CancelAllocatedGroupInfo& info);
    void userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info);
    void updateCountDownText();
    void enterClassRoom();
    void appThemeColorChanged();

    int groupStudentCapacity() const { return m_team.students.size(); }
    const CTeamClassListItemInfo& team() const { return m_team; }
    CTeamClassListItem* teamCard() const { return m_teamCard; }
    int countDownSeconds() const { return m_countDownSeconds; }
    QString countDownText() const;
    const QTimer& countDownTimer() const { return m_countDownTimer; }
    QPushButton* enterButton() const { return m_enterButton; }
    // How often the card was refreshed.
    int cardRefreshes() const { return m_cardRefreshes; }

public slots:
    void onEnterClassRoomBt();
    void onCountDownTimeOut();

protected:
    void stopCountdowns() override;

private:
    void setupUI();
    void refreshCard();

    CTeamClassListItem* m_teamCard = nullptr;
    CTeamClassListItemInfo m_team;
    int m_countDownSeconds = 10;
    QTimer m_countDownTimer;
    QLabel* m_countDownLabel = nullptr;
    QPushButton* m_enterButton = nullptr;
    teamclass::Frame m_frame;
    int m_cardRefreshes = 0;
};
