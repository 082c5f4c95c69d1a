// The team windows: the seats the room's events give every team, the minute countdown and the
// ten-second entry, clicks on cards, the assigned-team window, bad input.
#include "ActivityFixture.h"
#include "CSystemTeamClassWidget.h"
#include "CTeamClassHeadItem.h"
#include "CTeamClassListItem.h"
#include "CTeamClassListWidget.h"
#include "CTeamClassWidget.h"
#include "WidgetTestKit.h"
#include "httpserver/YqTestHttpServer.h"


#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using activitytest::ActivityRoom;
using activitytest::Role;

namespace {

// Members as "id", confirmed ones as "id*", free seats as "-"; teams joined by " | ".
QString describe(const QList<CTeamClassListItemInfo>& teams)
{
    // Seats are joined in stored order, so a string shows gaps and move-ups as well as membership:
    // "me,-,u7,-" is a team of four with seat 2 free. A team without seats gives an empty part, so
    // two such teams read " | ".
    QStringList all;
    for (const CTeamClassListItemInfo& team : teams) {
        QStringList seats;
        for (const CTeamClassStudentItemInfo& seat : team.students)
            seats << (seat.isFree() ? QStringLiteral("-")
                                    : seat.userId + (seat.occupyStatus == QLatin1String("CONFIRM_ASSIGNED") ? "*" : ""));
        all << seats.join(QLatin1Char(','));
    }
    return all.join(QStringLiteral(" | "));
}

// A status whose groups hold the given members ("" an empty entry, "id*" a confirmed one).
struct Status {
    // The members behind info are raw pointers owned by this struct. It has to outlive the calls
    // that read info, and it must not be copied, because both copies would delete the same
    // members.
    GroupAllocateStatusInfo info;
    Status(const QList<QStringList>& groups, int capacity, qint64 msToStart = 600000)
    {
        info.showGroupPanel = true;
        info.openManualChooseGroup = true;
        info.groupStudentCapacity = capacity;
        // The clock value is fixed because the tests vary only its distance to the start.
        // msToStart 61000 puts the start 61 seconds ahead, 0 puts it at this moment and a negative
        // value puts it in the past.
        info.time = 1700000000000;
        info.standardStartTime = info.time + msToStart;
        int seq = 1;
        for (const QStringList& members : groups) {
            StudentGroup group;
            // seq is read here before the name's seq++ advances it, so number and name agree: the
            // first group is 1 and "Team 1", the second 2 and "Team 2".
            group.seq = seq;
            group.name = QStringLiteral("Team %1").arg(seq++);
            for (QString id : members) {
                if (id.isEmpty()) {
                    // An empty entry still takes its place in the list as a null member, so the
                    // windows have to cope with null pointers among the students.
                    group.students.append(nullptr);
                    continue;
                }
                auto* user = new YqUserInfo;
                if (id.endsWith(QLatin1Char('*'))) {
                    // The star comes off before the id is used below, otherwise it would end up in
                    // the user id and the name. id is the loop's own copy, so the caller's list
                    // keeps its stars.
                    id.chop(1);
                    user->occupyStatus = QStringLiteral("CONFIRM_ASSIGNED");
                }
                user->userId = id;
                user->name = QStringLiteral("Name ") + id;
                group.students.append(user);
            }
            info.allocatedStudentGroups.append(group);
        }
        // The selected group is what the assigned-team window shows. It shares its member pointers
        // with the first allocated group.
        if (!info.allocatedStudentGroups.isEmpty())
            info.selectedStudentGroup = info.allocatedStudentGroups.first();
    }
    ~Status()
    {
        // Only the allocated groups are walked: the selected group points to the same members, and
        // deleting those too would free them twice. Null entries do no harm, since deleting a null
        // pointer does nothing.
        for (StudentGroup& group : info.allocatedStudentGroups)
            qDeleteAll(group.students);
    }
};

// Seats count from 1, and a leave of -1 names no team to leave: choice("u7", -1, 2, 3) puts u7 on
// the third seat of team 2 and takes nobody out of another team.
ChooseAllocatedGroupInfo choice(const QString& user, int leave, int group, int seat)
{
    ChooseAllocatedGroupInfo c;
    c.userId = user;
    c.name = QStringLiteral("Name ") + user;
    c.leaveGroupSeq = leave;
    c.allocatedGroupSeq = group;
    c.allocatedGroupSeatIndex = seat;
    return c;
}

// The team number travels inside userInfo here, not in a field of the message itself as in
// choice(). The seat counts from 1 as well.
JoinAllocatedGroupInfo join(const QString& user, int group, int seat)
{
    JoinAllocatedGroupInfo j;
    j.userInfo.userId = user;
    j.userInfo.name = QStringLiteral("Name ") + user;
    j.userInfo.groupSeq = group;
    j.allocatedGroupSeatIndex = seat;
    return j;
}

// A cancel carries no seat, so the receiver has to find the member by user id within the named
// team.
CancelAllocatedGroupInfo cancel(const QString& user, int group)
{
    CancelAllocatedGroupInfo c;
    c.userId = user;
    c.cancelAllocatedGroupSeq = group;
    return c;
}

// "," and a free seat, n times.
QString freeSeats(int n)
{
    // The leading comma lets the result follow a seat already written: "me" + freeSeats(2) is
    // "me,-,-". A team of 100 free seats is therefore "-" + freeSeats(99).
    return QStringLiteral(",-").repeated(n);
}

using Step = std::function<void(CTeamClassWidget*)>;

QImage argb(const QImage& image)
{
    // Two QImages holding the same picture in different formats can compare unequal, so both sides
    // of a comparison go through this conversion first.
    return image.convertToFormat(QImage::Format_ARGB32);
}

CTeamClassListItem* cardOf(CTeamClassWidget* w, int groupSeq)
{
    // The pool can hold hidden cards that still carry a team number, so only a visible card
    // counts. The result is null while no such card is shown. Callers look the card up again after
    // an event instead of relying on an earlier pointer.
    for (CTeamClassListItem* card : w->listWidget()->pooledItems())
        if (card->isVisible() && card->groupSeq() == groupSeq)
            return card;
    return nullptr;
}

} // namespace

// QTest stores column values in QVariant, which needs the type declared. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class TeamClassTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { widgettest::useFixedFont(); }
    void seatTable_data();
    void seatTable();
    void capacityFromTheStatus_data();
    void capacityFromTheStatus();
    void minutesAndTheTenSecondEntry();
    void aStartNotInTheFutureEntersAfterTenSeconds();
    void buttonEntersOnceDuringEitherCountdown_data();
    void buttonEntersOnceDuringEitherCountdown();
    void closedFromOutsideNeverEnters();
    void clicksChooseOnlyOtherOpenTeams();
    void cardsShowTheirSeats();
    void bigTeamsShowEverySeat();
    void seatsMovingUpShowTheirOwnPictures_data();
    void seatsMovingUpShowTheirOwnPictures();
    void assignedTeamEntersByItself();
    void assignedTeamEvents();
};

void TeamClassTest::seatTable_data()
{
    // Each row carries its events as a function, so seatTable() can set up the same three teams
    // for every row and then run just that row's step.
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("seats");
    // Before every step: Team 1 u1..u4, Team 2 me and a free seat, Team 3 empty; capacity 4.
    QTest::newRow("as the status gives") << Step([](CTeamClassWidget*) {}) << "u1,u2,u3,u4 | me,-,-,- | -,-,-,-";
    // The members behind the leaver move up and the free seat goes to the end: u3 goes from seat 3
    // to 2, u4 from 4 to 3.
    QTest::newRow("leaving seat 2 of 4")
        << Step([](CTeamClassWidget* w) { w->cancelAllocatedGroup(cancel("u2", 1)); }) << "u1,u3,u4,- | me,-,-,- | -,-,-,-";
    // u2 sits in team 1, so a cancel naming team 2 finds nobody. The user id alone must not be
    // enough to remove a member.
    QTest::newRow("leaving a team one is not in")
        << Step([](CTeamClassWidget* w) { w->cancelAllocatedGroup(cancel("u2", 2)); }) << "u1,u2,u3,u4 | me,-,-,- | -,-,-,-";
    QTest::newRow("leaving team -1 or 99")
        << Step([](CTeamClassWidget* w) {
               w->cancelAllocatedGroup(cancel("u1", -1));
               w->cancelAllocatedGroup(cancel("u1", 99));
           })
        << "u1,u2,u3,u4 | me,-,-,- | -,-,-,-";
    QTest::newRow("capacity up")
        << Step([](CTeamClassWidget* w) { w->updateGroupStudentCapacity(5); }) << "u1,u2,u3,u4,- | me,-,-,-,- | -,-,-,-,-";
    // Lowering the capacity removes not even free seats: team 2 keeps its three although 2 is
    // below its seat count.
    QTest::newRow("capacity down keeps every seat")
        << Step([](CTeamClassWidget* w) { w->updateGroupStudentCapacity(2); }) << "u1,u2,u3,u4 | me,-,-,- | -,-,-,-";
    // 0 and -7 leave the seats alone and do not block the valid 8 after them, which adds four
    // seats to each team.
    QTest::newRow("capacity 0, negative, eight")
        << Step([](CTeamClassWidget* w) {
               w->updateGroupStudentCapacity(0);
               w->updateGroupStudentCapacity(-7);
               w->updateGroupStudentCapacity(8);
           })
        << "u1,u2,u3,u4,-,-,-,- | me,-,-,-,-,-,-,- | -,-,-,-,-,-,-,-";
    // The seat count stops at 100 per team, so a huge number cannot create billions of seats: 4
    // members and 96 free, then 1 and 99, then 100 free.
    QTest::newRow("a garbled capacity")
        << Step([](CTeamClassWidget* w) { w->updateGroupStudentCapacity(2000000000); })
        << "u1,u2,u3,u4" + freeSeats(96) + " | me" + freeSeats(99) + " | -" + freeSeats(99);
    // u7 is put on seat 3 to leave a gap at seat 2. If the empty user id matched that free seat,
    // the cancel would close the gap and the row would read "me,u7,-,-". The last call has no user
    // either, and its seat 9 lies past the four seats.
    QTest::newRow("a cancel without a user id")
        << Step([](CTeamClassWidget* w) {
               w->addUserJionAllocatedGroup(choice("u7", -1, 2, 3));
               w->cancelAllocatedGroup(cancel(QString(), 2));
               w->chooseAllocatedGroup(choice(QString(), 2, 3, 9));
           })
        << "u1,u2,u3,u4 | me,-,u7,- | -,-,-,-";
    // The message says seat 1, but u3 already sits on seat 3. A seated member is confirmed in
    // place, and the seat number is not used to move anyone.
    QTest::newRow("confirming a seated member")
        << Step([](CTeamClassWidget* w) { w->userConfirmAllocatedGroup(join("u3", 1, 1)); }) << "u1,u2,u3*,u4 | me,-,-,- | -,-,-,-";
    // For a member without a seat the number does count: u9 is placed on seat 3 and confirmed in
    // one step, and seat 2 stays free before it.
    QTest::newRow("confirming an unseated member")
        << Step([](CTeamClassWidget* w) { w->userConfirmAllocatedGroup(join("u9", 2, 3)); }) << "u1,u2,u3,u4 | me,-,u9*,- | -,-,-,-";
    // Seats run from 1 to 4 here, so 0 and 5 lie just outside either end, and there is no team 7.
    // None of the three calls may seat u9.
    QTest::newRow("confirming at seat 0, 5 or in team 7")
        << Step([](CTeamClassWidget* w) {
               w->userConfirmAllocatedGroup(join("u9", 2, 0));
               w->userConfirmAllocatedGroup(join("u9", 2, 5));
               w->userConfirmAllocatedGroup(join("u9", 7, 1));
           })
        << "u1,u2,u3,u4 | me,-,-,- | -,-,-,-";
    // The message names no user and no team to leave. The window still takes "me" out of team 2
    // and seats that member on seat 2 of team 3.
    QTest::newRow("the own accepted choice")
        << Step([](CTeamClassWidget* w) { w->selfChooseAllocatedGroup(choice(QString(), -1, 3, 2)); }) << "u1,u2,u3,u4 | -,-,-,- | -,me,-,-";
    // One message does both halves of a move: u4 frees the last seat of team 1 and takes seat 2 of
    // team 2.
    QTest::newRow("another's choice")
        << Step([](CTeamClassWidget* w) { w->chooseAllocatedGroup(choice("u4", 1, 2, 2)); }) << "u1,u2,u3,- | me,u4,-,- | -,-,-,-";
    // Leaving happens even when the target is unusable. Team 1 shrinks from u1,u2,u3,u4 to
    // u2,u3,u4, then u3,u4, then u4, and the three who left are seated nowhere.
    QTest::newRow("a choice of seat 0, 9 or team 8 only leaves")
        << Step([](CTeamClassWidget* w) {
               w->chooseAllocatedGroup(choice("u1", 1, 2, 0));
               w->chooseAllocatedGroup(choice("u2", 1, 2, 9));
               w->chooseAllocatedGroup(choice("u3", 1, 8, 1));
           })
        << "u4,-,-,- | me,-,-,- | -,-,-,-";
    // The newest message wins a contested seat: u4 held seat 4 and drops out of the table instead
    // of being moved to another seat.
    QTest::newRow("a seat taken replaces its holder")
        << Step([](CTeamClassWidget* w) { w->addUserJionAllocatedGroup(choice("u7", -1, 1, 4)); }) << "u1,u2,u3,u7 | me,-,-,- | -,-,-,-";
    // The new team is padded to three seats from the core's value, while the others keep the four
    // of their status. user exists only inside the lambda and the seats are compared after it, so
    // the records need their own copy of its data.
    QTest::newRow("a team added has the core's capacity")
        << Step([](CTeamClassWidget* w) {
               CYqYavCore::instance()->groupStudentCapacity = 3;
               StudentGroup group;
               group.seq = 4;
               group.name = QStringLiteral("Team 4");
               YqUserInfo user;
               user.userId = QStringLiteral("u8");
               group.students << &user << nullptr;
               w->addAllocatedGroup(group);
           })
        << "u1,u2,u3,u4 | me,-,-,- | -,-,-,- | u8,-,-";
}

void TeamClassTest::seatTable()
{
    QFETCH(Step, step);
    QFETCH(QString, seats);
    ActivityRoom room(Role::Student);
    Status status({{"u1", "u2", "u3", "u4"}, {"me", ""}, {}}, 4);
    QPointer<CTeamClassWidget> w = new CTeamClassWidget(room.window());
    w->setGeometry(room.window()->rect());
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    step(w);
    QCOMPARE(describe(w->listWidget()->records()), seats);
    // Events coming from the room only update the table. Sending a choice in reply would turn
    // every incoming message into a new request.
    QVERIFY(room.requests(QStringLiteral("chooseAllocatedGroup")).isEmpty());
    delete w;
}

void TeamClassTest::capacityFromTheStatus_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("seats");
    // A status cuts members beyond its capacity, unlike a later capacity change, which keeps them:
    // with 2 seats u3 is dropped.
    QTest::newRow("more members than seats") << 2 << "u1,u2 | me,-";
    // With no usable capacity both teams stay in the list but have no seats, which leaves only the
    // separator between two empty parts.
    QTest::newRow("0") << 0 << " | ";
    QTest::newRow("negative") << -3 << " | ";
    QTest::newRow("nine") << 9 << "u1,u2,u3*,-,-,-,-,-,- | me,-,-,-,-,-,-,-,-";
    // The limit of 100 seats applies to the status as well: 3 members and 97 free, 1 member and 99
    // free.
    QTest::newRow("a million") << 1000000 << "u1,u2,u3*" + freeSeats(97) + " | me" + freeSeats(99);
}

void TeamClassTest::capacityFromTheStatus()
{
    QFETCH(int, capacity);
    QFETCH(QString, seats);
    ActivityRoom room(Role::Student);
    Status status({{"u1", "u2", "u3*"}, {"me", ""}}, capacity);
    std::unique_ptr<CTeamClassWidget> w(new CTeamClassWidget(room.window()));
    w->updateGroupAllocateStatusInfo(status.info);
    QCOMPARE(describe(w->listWidget()->records()), seats);
    std::unique_ptr<CSystemTeamClassWidget> assigned(new CSystemTeamClassWidget(room.window()));
    assigned->updateGroupAllocateStatusInfo(status.info);
    // The assigned-team window holds one team, the selected first one, so it is compared with the
    // part before the first separator. Both windows must apply the capacity in the same way.
    QCOMPARE(describe({assigned->team()}), seats.section(QStringLiteral(" | "), 0, 0));
}

void TeamClassTest::minutesAndTheTenSecondEntry()
{
    ActivityRoom room(Role::Student);
    // 61 seconds are shown as 2 minutes because a started minute counts in full. One tick later,
    // at 60 seconds, the text drops to 1.
    Status status({{"me"}}, 4, 61000);
    QPointer<CTeamClassWidget> w = new CTeamClassWidget(room.window());
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    QCOMPARE(w->minuteText(), QStringLiteral("2分钟"));
    QCOMPARE(w->countdownPage(), 0);
    // Calling the timer's slot directly stands for one second, so the countdown is checked without
    // waiting for the clock.
    w->onToClassTimeOut();
    QCOMPARE(w->minuteText(), QStringLiteral("1分钟"));
    // 1999 ms become 1 second, which leaves exactly one tick before the switch to the other page.
    w->setClassStartTime(1999); // whole seconds only
    QCOMPARE(w->secondsToStart(), 1);
    QCOMPARE(w->minuteText(), QStringLiteral("1分钟"));
    QSignalSpy entered(w.data(), &CTeamClassWidget::sigEnterClassRoom);
    // Taking the events here empties the record, so the check at the end sees only what the entry
    // itself reports.
    room.takeEvents();
    // The step from 1 to 0 switches to the ten-second entry.
    w->onToClassTimeOut();
    QCOMPARE(w->countdownPage(), 1);
    QCOMPARE(w->secondsText(), QStringLiteral("10s"));
    // Nine ticks bring the text from 10s to 1s, and the window must still be open after the ninth.
    for (int left = 9; left >= 1; --left) {
        w->onCountDownTimeOut();
        QCOMPARE(w->secondsText(), QStringLiteral("%1s").arg(left));
    }
    QCOMPARE(entered.count(), 0);
    QVERIFY(w->isVisible());
    w->onCountDownTimeOut(); // the tenth tick
    QCOMPARE(entered.count(), 1);
    QVERIFY(!w->isVisible());
    // The window has entered and is hidden, but it is deleted only once the event loop runs, so a
    // late tick can still reach it. That tick must not enter a second time.
    w->onCountDownTimeOut();
    QCOMPARE(entered.count(), 1);
    QCOMPARE(room.takeEvents(), QStringList{"stu_zbj_zxfz_djsjsjrjs/0000"});
    QTRY_VERIFY(!w);
}

void TeamClassTest::aStartNotInTheFutureEntersAfterTenSeconds()
{
    ActivityRoom room(Role::Student);
    Status status({{"me"}}, 4, -30000);
    QPointer<CTeamClassWidget> w = new CTeamClassWidget(room.window());
    // The spy is connected before the status is applied, because a start in the past begins the
    // entry countdown during that very call.
    QSignalSpy entered(w.data(), &CTeamClassWidget::sigEnterClassRoom);
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    QCOMPARE(w->countdownPage(), 1);
    QCOMPARE(w->secondsText(), QStringLiteral("10s"));
    // The real clock: ten one-second ticks, then the window enters by itself, once.
    QTRY_COMPARE_WITH_TIMEOUT(entered.count(), 1, 60000);
    QTRY_VERIFY(!w);
    // The spy keeps its count after the window is gone, so an entry sent while closing would show
    // up here.
    QCOMPARE(entered.count(), 1);
}

void TeamClassTest::buttonEntersOnceDuringEitherCountdown_data()
{
    QTest::addColumn<qint64>("msToStart");
    // 300000 ms keep the window on the minute page, while 0 starts the ten-second entry at once.
    // The button has to work the same on both.
    QTest::newRow("minutes") << qint64(300000);
    QTest::newRow("entry seconds") << qint64(0);
}

void TeamClassTest::buttonEntersOnceDuringEitherCountdown()
{
    QFETCH(qint64, msToStart);
    ActivityRoom room(Role::Student);
    Status status({{"me"}}, 4, msToStart);
    QPointer<CTeamClassWidget> w = new CTeamClassWidget(room.window());
    QSignalSpy entered(w.data(), &CTeamClassWidget::sigEnterClassRoom);
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    room.takeEvents();
    // The timers are children of the window, so they are collected and checked before anything
    // runs the event loop that deletes it.
    const QList<QTimer*> timers = w->findChildren<QTimer*>();
    QVERIFY(!timers.isEmpty());
    w->enterButton()->click();
    QCOMPARE(entered.count(), 1);
    for (QTimer* timer : timers)
        QVERIFY(!timer->isActive());
    // Every other way in is tried after the click: the button's slot, both timer slots and the
    // entry method. None may emit the signal or report an event again.
    w->onEnterClassRoomBt();
    w->onToClassTimeOut();
    w->onCountDownTimeOut();
    w->enterClassRoom();
    QCOMPARE(entered.count(), 1);
    QCOMPARE(room.takeEvents(), QStringList{"stu_zbj_zxfz_djjrjs/0000"});
    QTRY_VERIFY(!w);
}

void TeamClassTest::closedFromOutsideNeverEnters()
{
    ActivityRoom room(Role::Student);
    Status status({{"me"}}, 4, 0);
    QPointer<CTeamClassWidget> w = new CTeamClassWidget(room.window());
    QPointer<CSystemTeamClassWidget> assigned = new CSystemTeamClassWidget(room.window());
    QSignalSpy entered(w.data(), &CTeamClassWidget::sigEnterClassRoom);
    QSignalSpy assignedEntered(assigned.data(), &CSystemTeamClassWidget::sigEnterClassRoom);
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    assigned->show();
    // Both windows are closed without the button or a finished countdown. Closing alone must not
    // count as entering, even with the entry countdown already started.
    w->close();
    assigned->close();
    QCOMPARE(entered.count(), 0);
    QCOMPARE(assignedEntered.count(), 0);
    QTRY_VERIFY(!w);
    QTRY_VERIFY(!assigned);
}

void TeamClassTest::clicksChooseOnlyOtherOpenTeams()
{
    ActivityRoom room(Role::Student);
    // With two seats per team, each team stands for one case: the own team with a free seat, a
    // team with all seats confirmed, and a team that can be joined.
    Status status({{"me", ""}, {"u1*", "u2*"}, {"u3", ""}}, 2);
    QPointer<CTeamClassWidget> w = new CTeamClassWidget(room.window());
    w->setGeometry(room.window()->rect());
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    QTRY_VERIFY(cardOf(w, 3));
    CTeamClassListItem* own = cardOf(w, 1);
    CTeamClassListItem* complete = cardOf(w, 2);
    CTeamClassListItem* open = cardOf(w, 3);
    QVERIFY(own && own->selfTeam() && !own->complete());
    QVERIFY(complete && !complete->selfTeam() && complete->complete());
    QVERIFY(!open->selfTeam() && !open->complete());
    room.takeEvents();
    QTest::mouseClick(own, Qt::LeftButton);
    QTest::mouseClick(complete, Qt::LeftButton);
    QTest::mouseClick(open, Qt::RightButton);
    // The own team, the complete team and a right click on the open one must all stay silent, with
    // neither a request nor a reported event.
    QVERIFY(room.requests(QStringLiteral("chooseAllocatedGroup")).isEmpty());
    QVERIFY(room.takeEvents().isEmpty());
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(room.requests(QStringLiteral("chooseAllocatedGroup")).size(), 1);
    QCOMPARE(room.takeEvents(), QStringList{"stu_zbj_zxfz_djxzz/0000"});
    // The cards wait for the room's answer.
    QCOMPARE(describe(w->listWidget()->records()), QStringLiteral("me,- | u1*,u2* | u3,-"));
    widgettest::saveShot(w, QStringLiteral("team-choice"));
    delete w;
}

void TeamClassTest::cardsShowTheirSeats()
{
    ActivityRoom room(Role::Student);
    // The card lives on the stack and has the window as parent. It must be declared after the
    // room, so that it is destroyed first and the window does not try to delete it.
    CTeamClassListItem card(room.window());
    CTeamClassListItemInfo team;
    team.groupSeq = 5;
    team.groupName = QStringLiteral("Lions");
    team.students = {{"me", "Me", "", ""}, {"u1", "Ann", "", "CONFIRM_ASSIGNED"}, {}};
    card.updateItemInfo(team);
    QCOMPARE(card.groupSeq(), 5);
    QCOMPARE(card.teamName(), QStringLiteral("Lions"));
    QVERIFY(card.selfTeam());
    QVERIFY(!card.complete());
    QCOMPARE(card.headItems().size(), 3);
    QVERIFY(!card.headItems().at(0)->isFreeShown());
    QCOMPARE(card.headItems().at(1)->shownName(), QStringLiteral("Ann"));
    QVERIFY(card.headItems().at(2)->isFreeShown());
    QCOMPARE(card.headItems().at(2)->shownName(), QString());
    // Fewer seats later: the surplus heads stay; every seat confirmed completes the team.
    team.students = {{"u2", "Bo", "", "CONFIRM_ASSIGNED"}, {"u1", "Ann", "", "CONFIRM_ASSIGNED"}};
    // Completeness is judged from the two seats given, not from the three existing heads, or the
    // surplus head would keep the team open.
    card.updateItemInfo(team);
    QCOMPARE(card.headItems().size(), 3);
    QVERIFY(!card.selfTeam());
    QVERIFY(card.complete());
    QVERIFY(card.coverShown());
    // A wrong resource path gives a null pixmap without an error, so the picture's presence is
    // checked on its own.
    QVERIFY(!QPixmap(QStringLiteral(":res1/images1/teamclass/teamsuccess.png")).isNull());
    // With no seats, "every seat confirmed" would hold trivially, so a team without seats must be
    // ruled out explicitly.
    QVERIFY(!CTeamClassListItem::isTeamSuccess(CTeamClassListItemInfo()));
}

// The room's capacity decides: members in seats 7 and up are shown, and a team is complete only
// when every one of its seats is confirmed.
void TeamClassTest::bigTeamsShowEverySeat()
{
    // Seven of the eight seats are confirmed and the last is free, so a check that looked only at
    // the members present would wrongly call the team complete.
    ActivityRoom room(Role::Student);
    Status status({{"u1*", "u2*", "u3*", "u4*", "u5*", "u6*", "u7*"}, {"me", ""}}, 8);
    QPointer<CTeamClassWidget> w = new CTeamClassWidget(room.window());
    w->setGeometry(room.window()->rect());
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(room.window()));
    QCOMPARE(describe(w->listWidget()->records()),
             QStringLiteral("u1*,u2*,u3*,u4*,u5*,u6*,u7*,- | me,-,-,-,-,-,-,-"));
    CTeamClassListItem* card = cardOf(w, 1);
    QVERIFY(card);
    QCOMPARE(card->headItems().size(), 8);
    QCOMPARE(card->headItems().at(6)->shownName(), QStringLiteral("Name u7"));
    QVERIFY(card->headItems().at(7)->isFreeShown());
    QVERIFY(!card->complete());
    // Every head inside the card body, left to right.
    int lastX = -1;
    for (CTeamClassHeadItem* head : card->headItems()) {
        QVERIFY(head->isVisible());
        // The strict comparison also fails when two heads share one position. Together with the
        // two margins of 15 pixels it shows that eight heads fit side by side.
        QVERIFY(head->x() > lastX);
        QVERIFY(head->x() >= 15);
        QVERIFY(head->geometry().right() <= card->width() - 15);
        lastX = head->x();
    }
    widgettest::saveShot(w, QStringLiteral("team-of-eight"));
    // The eighth member confirmed: complete, and no longer to be chosen.
    w->userConfirmAllocatedGroup(join("u8", 1, 8));
    card = cardOf(w, 1);
    QVERIFY(card->complete());
    QVERIFY(card->coverShown());
    delete w;
}

// Previously a head kept the picture of the member who sat there before: after a leave the next
// member showed the leaver's face while the own picture loaded, and for good without one.
void TeamClassTest::seatsMovingUpShowTheirOwnPictures_data()
{
    QTest::addColumn<QString>("nextAvatar");    // path of the member moving up; empty: none
    QTest::addColumn<QColor>("nextColour");     // what the head shows once that picture is in
    QTest::newRow("member without a picture") << QString() << QColor();
    QTest::newRow("member whose picture comes late") << QStringLiteral("/late.png") << QColor(Qt::green);
}

void TeamClassTest::seatsMovingUpShowTheirOwnPictures()
{
    QFETCH(QString, nextAvatar);
    QFETCH(QColor, nextColour);
    YqTestHttpServer server;
    QVERIFY2(server.start(), "the local HTTP server did not start");
    const auto png = [](const QColor& colour) { return YqTestHttpServer::Reply::typed("image/png", widgettest::pngOf(QSize(40, 40), colour)); };
    server.setReply(QStringLiteral("/leaver.png"), png(Qt::red));
    // The delay of 1.5 seconds leaves time to look at the head after the member has moved up and
    // before the green picture arrives.
    server.setReply(QStringLiteral("/late.png"), png(Qt::green).delayed(1500));
    ActivityRoom room(Role::Student);
    Status status({{"u1", "u2", "me"}}, 3);
    status.info.allocatedStudentGroups[0].students[0]->avatar = server.url(QStringLiteral("/leaver.png"));
    if (!nextAvatar.isEmpty())
        status.info.allocatedStudentGroups[0].students[1]->avatar = server.url(nextAvatar);
    QPointer<CTeamClassWidget> w = new CTeamClassWidget(room.window());
    w->setGeometry(room.window()->rect());
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(room.window()));
    CTeamClassListItem* card = cardOf(w, 1);
    QVERIFY(card);
    CTeamClassHeadItem* first = card->headItems().at(0);
    // Red has to be on the head before the leave, otherwise the later checks would pass without a
    // picture ever having been replaced.
    QTRY_COMPARE(argb(first->shownPicture()).pixelColor(5, 5), QColor(Qt::red));

    w->cancelAllocatedGroup(cancel("u1", 1));
    QCOMPARE(describe(w->listWidget()->records()), QStringLiteral("u2,me,-"));
    card = cardOf(w, 1);
    first = card->headItems().at(0);
    QCOMPARE(first->userId(), QStringLiteral("u2"));
    const QImage standIn = argb(QPixmap(QStringLiteral(":res/images/headoffline.png")).toImage());
    QVERIFY(!standIn.isNull());
    // This comparison does not wait: the leaver's picture must be gone as soon as the cancel
    // returns, before the event loop can deliver the next one.
    QCOMPARE(argb(first->shownPicture()), standIn);
    widgettest::saveShot(w, QStringLiteral("team-seat-moved-up"));
    // Only the member with an avatar gets a new picture, so that row waits for green. The other
    // must go on showing the offline picture.
    if (nextColour.isValid())
        QTRY_COMPARE(argb(first->shownPicture()).pixelColor(5, 5), nextColour);
    else
        QCOMPARE(argb(first->shownPicture()), standIn);
    delete w;
    server.stop();
}

void TeamClassTest::assignedTeamEntersByItself()
{
    ActivityRoom room(Role::Student);
    Status status({{"me", "u1"}}, 4);
    QPointer<CSystemTeamClassWidget> w = new CSystemTeamClassWidget(room.window());
    QVERIFY(w->countDownTimer().isActive()); // from construction
    QSignalSpy entered(w.data(), &CSystemTeamClassWidget::sigEnterClassRoom);
    w->setGeometry(room.window()->rect());
    w->updateGroupAllocateStatusInfo(status.info);
    w->show();
    QCOMPARE(describe({w->team()}), QStringLiteral("me,u1,-,-"));
    QCOMPARE(w->countDownText(), QStringLiteral("10s"));
    widgettest::saveShot(w, QStringLiteral("assigned-team"));
    room.takeEvents();
    // The window opens at 10s, so nine ticks lead to 1s without entering and the tenth enters.
    for (int left = 9; left >= 1; --left) {
        w->onCountDownTimeOut();
        QCOMPARE(w->countDownText(), QStringLiteral("%1s").arg(left));
    }
    QCOMPARE(entered.count(), 0);
    w->onCountDownTimeOut();
    QCOMPARE(entered.count(), 1);
    QVERIFY(!w->countDownTimer().isActive());
    // A further tick and a press of the button after the entry must neither emit the signal nor
    // report an event again.
    w->onCountDownTimeOut();
    w->onEnterClassRoomBt();
    QCOMPARE(entered.count(), 1);
    QCOMPARE(room.takeEvents(), QStringList{"stu_zbj_bdfz_djsjsjrjs/0000"});
    QTRY_VERIFY(!w);

    // The button enters at once.
    QPointer<CSystemTeamClassWidget> again = new CSystemTeamClassWidget(room.window());
    QSignalSpy enteredAgain(again.data(), &CSystemTeamClassWidget::sigEnterClassRoom);
    again->show();
    // No status was applied to this window, so the button has to work without a team. It also
    // reports a different event from the countdown's.
    again->enterButton()->click();
    QCOMPARE(enteredAgain.count(), 1);
    QCOMPARE(room.takeEvents(), QStringList{"stu_zbj_bdfz_djjrjs/0000"});
    QTRY_VERIFY(!again);
}

void TeamClassTest::assignedTeamEvents()
{
    ActivityRoom room(Role::Student);
    Status status({{"me", "u1", "u2"}}, 4);
    std::unique_ptr<CSystemTeamClassWidget> w(new CSystemTeamClassWidget(room.window()));
    w->updateGroupAllocateStatusInfo(status.info);
    // The counter is compared relative to this value, because applying the status may already have
    // refreshed the card.
    int refreshes = w->cardRefreshes();
    // Another team's cancel changes nothing and does not refresh.
    w->cancelAllocatedGroup(cancel("u1", 2));
    QCOMPARE(w->cardRefreshes(), refreshes);
    w->cancelAllocatedGroup(cancel("u1", 1));
    QCOMPARE(describe({w->team()}), QStringLiteral("me,u2,-,-"));
    // refreshes is raised inside the comparison, so the variable always holds the count expected
    // so far for the checks that follow.
    QCOMPARE(w->cardRefreshes(), ++refreshes);
    // A confirmation at seat 0 or past the seats for an unseated user: no change, a refresh.
    w->userConfirmAllocatedGroup(join("u5", 1, 0));
    w->userConfirmAllocatedGroup(join("u5", 1, 5));
    QCOMPARE(describe({w->team()}), QStringLiteral("me,u2,-,-"));
    QCOMPARE(w->cardRefreshes(), refreshes += 2);
    // u5 goes to seat 4 and seat 3 stays free. "me" sits on seat 1 and is confirmed there although
    // the message says 2, so u2 is not displaced.
    w->userConfirmAllocatedGroup(join("u5", 1, 4));
    w->userConfirmAllocatedGroup(join("me", 1, 2));
    QCOMPARE(describe({w->team()}), QStringLiteral("me*,u2,-,u5*"));
    // A capacity below the seat count keeps every seat; above it adds free ones.
    w->updateGroupStudentCapacity(2);
    QCOMPARE(describe({w->team()}), QStringLiteral("me*,u2,-,u5*"));
    w->updateGroupStudentCapacity(5);
    QCOMPARE(describe({w->team()}), QStringLiteral("me*,u2,-,u5*,-"));
    QVERIFY(w->teamCard()->selfTeam());
    // The card must follow the fifth seat added by the capacity change, not only the team data.
    QCOMPARE(w->teamCard()->headItems().size(), 5);
}

// The macro supplies main() with the application object that widgets need. The class is declared
// in a source file, so its moc output has to be included after it.
QTEST_MAIN(TeamClassTest)
#include "tst_teamclass.moc"
