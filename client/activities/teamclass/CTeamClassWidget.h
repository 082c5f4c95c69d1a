#pragma once
// The before-class team-choice window of a team lesson: covers the classroom, shows every team
// as a card, counts the minutes to the start, then ten seconds, and enters by itself; the enter
// button enters at once. Entering happens once and closes (deletes) the window.
#include "CTeamClassListItemInfo.h"
#include "TeamClassFrame.h"
#include "TeamEntryWindow.h"


class CTeamClassListWidget;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

class CTeamClassWidget : public TeamEntryWindow
{
    Q_OBJECT
public:
    explicit CTeamClassWidget(QWidget* parent);

    void updateGroupAllocateStatusInfo(const GroupAllocateStatusInfo& info);
    void addAllocatedGroup(const StudentGroup& group);
    void selfChooseAllocatedGroup(const ChooseAllocatedGroupInfo& info);
    void chooseAllocatedGroup(const ChooseAllocatedGroupInfo& info);
    void cancelAllocatedGroup(const CancelAllocatedGroupInfo& info);
    void addUserJionAllocatedGroup(const ChooseAllocatedGroupInfo& info);
    void userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info);
    void updateGroupStudentCapacity(int capacity);
    void setClassStartTime(qint64 msToStart);
    void enterClassRoom();
    void appThemeColorChanged();

    // The seat count the last status gave every team.
    int groupStudentCapacity() const { return m_capacity; }
    CTeamClassListWidget* listWidget() const { return m_listWidget; }
    qint64 secondsToStart() const { return m_secondsToStart; }
    int autoEntrySeconds() const { return m_autoEntrySeconds; }
    QString minuteText() const;
    QString secondsText() const;
    int countdownPage() const;
    QPushButton* enterButton() const { return m_enterButton; }

public slots:
    void onEnterClassRoomBt();
    void onToClassTimeOut();
    void onCountDownTimeOut();

protected:
    void stopCountdowns() override;

private:
    void setupUI();
    void updateMinuteText();
    void endToClassTime();

    CTeamClassListWidget* m_listWidget = nullptr;
    qint64 m_secondsToStart = 0;
    int m_autoEntrySeconds = 10;
    int m_capacity = 6;
    QTimer* m_startTimer = nullptr;
    QTimer* m_entryTimer = nullptr;
    QLabel* m_minuteLabel = nullptr;
    QLabel* m_secondsLabel = nullptr;
    QStackedWidget* m_pill = nullptr;
    QPushButton* m_enterButton = nullptr;
    teamclass::Frame m_frame;
};
