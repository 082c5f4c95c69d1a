// The PK's team panels and seats (geometry, members, counts, seat choice), the VS layout by role
// and stage, and the manager's stages, requests and routing.
#include "ActivityFixture.h"
#include "CCameraDisplayWidget.h"
#include "CPkProgressWidget.h"
#include "CPkResultWidget.h"
#include "CVSDispatcher.h"
#include "CVSGroupPanel.h"
#include "CVSMemberSeat.h"
#include "CVideoPKManager.h"
#include "CYqYavCore.h"
#include "PkWindowSeams.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtPlugin>
#include <QtTest>

// Registers the statically linked image plugin; without this line the linker may leave it out and
// Qt would not find it.
Q_IMPORT_PLUGIN(YqApngImagePlugin)

using namespace activitytest;

namespace {

// Builds an online member with just an id, a name and a join time; coin and praise counts keep
// their defaults. An empty seat is written as a bare PKUserExtraInfo() instead.
PKUserExtraInfo member(const QString& id, qint64 joinTime = 0, bool online = true)
{
    PKUserExtraInfo m;
    m.userId = id;
    m.name = QStringLiteral("Name ") + id;
    m.online = online;
    m.joinTime = joinTime;
    return m;
}

void seatSize(int w, int h)
{
    // The metrics are qint16 and shared through the core, so they must be set before a panel is
    // built from them.
    CYqYavCore::instance()->uiMetrics.seatWidth = qint16(w);
    CYqYavCore::instance()->uiMetrics.seatHeight = qint16(h);
}

// There is one manager for the whole process, so its stage, members and id last from test to test
// until cleanup() clears them.
CVideoPKManager* pk()
{
    return CVideoPKManager::instance();
}

// A PK of the size in stage 2 with its VS layout.
void readyPk(int size, int id = 7)
{
    // Starts from a cleared manager, then sets id, size and stage before the layout is shown,
    // since the layout is made for the team size and stage in force.
    pk()->clear();
    pk()->setPKId(id);
    pk()->setPvPCount(size);
    pk()->setPkStage(CVideoPKManager::PkReady);
    pk()->showPkMemberWidget();
}

} // namespace

class TestPk : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void panelGeometry();
    void onlyCountsAndReplacedMember();
    void memberListsOutOfShape();
    void validSeat_data();
    void validSeat();
    void groupSeat_data();
    void groupSeat();
    void totalsCountSinceTheStart();
    void readyLayoutByRole();
    void runningLayoutForAMemberStudent();
    void stageWords_data();
    void stageWords();
    void readyGoesOutOnce();
    void startWithAnEmptySeatSendsNothing();
    void startWithFullTeams();
    void oneRefreshForThreeLeavers();
    void coinsMoveTheBarOnlyWhileRunning();
    void framesReachTheMembersTiles();
    void resultPageFromTheServersLists();
    void chooserOpensOnlyInStageZero();

private:
    // One room at a time: a room's log capture ends before the next one's begins.
    void openRoom(Role role)
    {
        // The separate reset() is what ends the old room first; in reset(new ...) alone the new
        // room would be built before the old one goes.
        m_room.reset();
        m_room.reset(new ActivityRoom(role));
        // Drops the events from building the room, so that eventSeen() reports only what the test
        // itself causes.
        m_room->takeEvents();
        m_events.clear();
    }

    // The analytics events seen so far in this room (a take empties the queue).
    bool eventSeen(const QString& event)
    {
        // Adds to what earlier calls took, so an event is not lost when it comes along with
        // another one. The match is on the whole string, not a part of it.
        m_events += m_room->takeEvents();
        return m_events.contains(event);
    }

    std::unique_ptr<ActivityRoom> m_room;
    QStringList m_events;
};

void TestPk::init()
{
    // The pixel sizes expected in panelGeometry() are worked out from 160 x 120 seats.
    seatSize(160, 120);
}

void TestPk::cleanup()
{
    // The manager lets go of its widgets while the room's window still exists; only then does the
    // room go. The last step runs the pending deleteLater() calls, so no widget lives on into the
    // next test.
    pk()->clear();
    pk()->closePkModelSelection();
    m_room.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPk::panelGeometry()
{
    openRoom(Role::Teacher);
    CVSGroupPanel panel(2, true, m_room->window());
    panel.show();
    // The width is a 160 seat with 12 on each side. The height is the stretch panel's top at 366
    // plus 60 for that panel.
    QCOMPARE(panel.size(), QSize(184, 426));
    QCOMPARE(panel.seats().at(0)->pos(), QPoint(12, 14));
    // Seats follow each other at 120 + 16 = 136, so the second one is at 14 + 136 = 150.
    QCOMPARE(panel.seats().at(1)->pos(), QPoint(12, 150));
    QCOMPARE(panel.stretchPanel()->pos(), QPoint(0, 366));
    panel.stretchButton()->click();
    // The button stays disabled while the panel folds, so its return to enabled marks the end of
    // the movement; sizes read earlier would be in between.
    QVERIFY(!panel.stretchButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(panel.stretchButton()->isEnabled(), 10000);
    // Folding takes away 14 + 136 + 120 = 270: the height goes from 426 to 156 and the stretch
    // panel from 366 to 96.
    QCOMPARE(panel.size(), QSize(184, 156));
    QCOMPARE(panel.stretchPanel()->pos(), QPoint(0, 96));
    QVERIFY(panel.memberPanel()->isHidden());
    // The button's text is a single private-use code point, and folding and unfolding must swap
    // it.
    QCOMPARE(panel.stretchButton()->text(), QString(QChar(0xE746)));
    panel.stretchButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(panel.stretchButton()->isEnabled(), 10000);
    QCOMPARE(panel.size(), QSize(184, 426));
    QCOMPARE(panel.stretchButton()->text(), QString(QChar(0xE618)));

    CVSGroupPanel single(1, false, m_room->window());
    // A team of one has its info panel beside the seat: it starts at x = 160 and adds 48 to the
    // width. There is nothing to fold, so the stretch panel is hidden.
    QCOMPARE(single.size(), QSize(48 + 160, 120));
    QCOMPARE(single.infoPanel()->pos(), QPoint(160, 0));
    QVERIFY(single.stretchPanel()->isHidden());
    single.relayoutFullScrrenUI(false);
    // Here the panel is only as wide as the seat, and 201 - 120 = 81 is added to the height
    // instead.
    QCOMPARE(single.size(), QSize(160, 201));

    const UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    panel.relayoutFullScrrenUI(true);
    // The height comes from the shared metrics, with 16 and two seats at a step of 136 added. The
    // second seat therefore lies at 16 + 136 = 152 and not at 150 as before.
    QCOMPARE(panel.size(), QSize(184, ui.boardYAtPk - ui.seatRowTop + 16 + 2 * 136));
    QCOMPARE(panel.seats().at(1)->pos(), QPoint(12, 152));
}

void TestPk::onlyCountsAndReplacedMember()
{
    openRoom(Role::Teacher);
    CVSGroupPanel panel(1, true, m_room->window());
    CVSMemberSeat* seat = panel.seats().at(0);
    QCOMPARE(seat->status(), CVSMemberSeat::SeatEmpty);
    QVERIFY(!seat->placeholder()->isHidden());

    PKUserExtraInfo a = member("a");
    panel.updateMember({a});
    // A QPointer, so that the test can tell the same tile from a new one and later see it deleted.
    QPointer<CCameraDisplayWidget> tileA = seat->getCameraWidget();
    QVERIFY(tileA);
    QCOMPARE(seat->status(), CVSMemberSeat::SeatOnline);

    // Same member, counts only: neither the tile nor the status changes.
    PKUserExtraInfo again = a;
    // Online state and name change along with the counts here. For a member already seated only
    // the counts may be taken over, so the seat must stay online under the old name.
    again.online = false;
    again.name = QStringLiteral("Renamed");
    again.coinCount = 40;
    again.thumbUp = 3;
    panel.updateMember({again});
    QCOMPARE(seat->getCameraWidget(), tileA.data());
    QCOMPARE(seat->status(), CVSMemberSeat::SeatOnline);
    QCOMPARE(seat->memberInfo().name, a.name);
    QCOMPARE(seat->memberInfo().coinCount, 40);
    QCOMPARE(tileA->userInfo().thumbUpCount, 3);

    // Another member takes the seat: a new tile, offline as the record says. The old tile's end
    // is heard outside the seat too (previously the seat cut its every connection first).
    bool tileGoneHeard = false;
    connect(tileA.data(), &QObject::destroyed, this, [&tileGoneHeard] { tileGoneHeard = true; });
    panel.updateMember({member("b", 0, false)});
    QVERIFY(seat->getCameraWidget() != nullptr);
    QCOMPARE(seat->getCameraWidget()->userId(), QStringLiteral("b"));
    QCOMPARE(seat->status(), CVSMemberSeat::SeatOffline);
    // The old tile may be deleted later than the seat change, so its end is waited for and not
    // read at once.
    QTRY_VERIFY_WITH_TIMEOUT(tileA.isNull(), 10000);
    QVERIFY(tileGoneHeard);

    // An empty list must clear seats that were filled before, not leave them as they are.
    panel.updateMember({});
    QCOMPARE(seat->status(), CVSMemberSeat::SeatEmpty);
    QCOMPARE(seat->getCameraWidget(), nullptr);
}

void TestPk::memberListsOutOfShape()
{
    openRoom(Role::Teacher);
    CVSGroupPanel panel(2, true, m_room->window());
    // Three records for two seats: the second "a" is a duplicate and leaves seat 1 empty, and "c"
    // is past the last seat. It does not move up into the gap.
    panel.updateMember({member("a"), member("a"), member("c")});
    QStringList ids;
    panel.getMemberUidList(ids);
    QCOMPARE(ids, QStringList{"a"});
    QVERIFY(panel.seats().at(1)->isEmptySeat());
    // A record without an id leaves its seat empty, so "c" stays in the second seat and "d" is one
    // too many.
    panel.updateMember({member(""), member("c"), member("d")});
    ids.clear();
    panel.getMemberUidList(ids);
    QCOMPARE(ids, QStringList{"c"});
    // A team size outside 1 to 3 is held to it.
    CVSGroupPanel big(7, false, m_room->window());
    // A size of 7 becomes 3. An id that holds no seat makes refreshCoin() return false.
    QCOMPARE(big.seats().size(), 3);
    QVERIFY(!big.refreshCoin(QStringLiteral("nobody"), 3));
}

void TestPk::validSeat_data()
{
    QTest::addColumn<QList<qint64>>("joins"); // -1: empty seat
    QTest::addColumn<int>("seat");
    QTest::addColumn<qint64>("time");
    // Seats are numbered from 1. The earliest time, 200, is shared by seats 2 and 3, and the lower
    // number wins.
    QTest::newRow("500, 200, 200") << QList<qint64>{500, 200, 200} << 2 << qint64(200);
    // An empty seat goes before any occupied one and the first empty one is taken; its time is
    // reported as -1.
    QTest::newRow("first empty") << QList<qint64>{500, -1, -1} << 2 << qint64(-1);
    QTest::newRow("all empty") << QList<qint64>{-1, -1, -1} << 1 << qint64(-1);
    // 64-bit times: 2^32 + 1 joined after 5, though its low 32 bits are smaller.
    QTest::newRow("64-bit") << QList<qint64>{(qint64(1) << 32) + 1, 5, 9} << 2 << qint64(5);
}

void TestPk::validSeat()
{
    QFETCH(QList<qint64>, joins);
    QFETCH(int, seat);
    QFETCH(qint64, time);
    openRoom(Role::Teacher);
    CVSGroupPanel panel(joins.size(), true, m_room->window());
    QList<PKUserExtraInfo> members;
    // A negative time stands for an empty seat and gives a record without an id, which the panel
    // does not seat.
    for (int i = 0; i < joins.size(); ++i)
        members << (joins.at(i) < 0 ? PKUserExtraInfo() : member(QStringLiteral("u%1").arg(i), joins.at(i)));
    panel.updateMember(members);
    // No row expects -7, so an output that is left unwritten fails the comparison.
    int found = -7;
    qint64 at = -7;
    panel.getValidSeat(found, &at);
    QCOMPARE(found, seat);
    QCOMPARE(at, time);
}

void TestPk::groupSeat_data()
{
    QTest::addColumn<QList<qint64>>("left");
    QTest::addColumn<QList<qint64>>("right");
    QTest::addColumn<QString>("drop"); // "left", "right", "gap", "none"
    QTest::addColumn<bool>("isLeft");
    QTest::addColumn<int>("seat");
    // A drop onto a panel settles the side: the left team has empty seats but is passed over, and
    // on the right the earliest join time picks seat 2.
    QTest::newRow("onto right 300,100,100") << QList<qint64>{-1, -1, -1} << QList<qint64>{300, 100, 100} << "right" << false << 2;
    QTest::newRow("onto left, empty seat") << QList<qint64>{1, -1, -1} << QList<qint64>{} << "left" << true << 2;
    // A rectangle that meets neither panel chooses no seat, which shows as seat 0 on the right
    // side.
    QTest::newRow("gap between panels") << QList<qint64>{} << QList<qint64>{} << "gap" << false << 0;
    // Without a rectangle the order is: an empty seat on the left, then one on the right, then the
    // member who joined first in either team.
    QTest::newRow("no rect: left empty first") << QList<qint64>{1, 2, -1} << QList<qint64>{} << "none" << true << 3;
    QTest::newRow("no rect: right empty") << QList<qint64>{1, 2, 3} << QList<qint64>{4, -1, -1} << "none" << false << 2;
    // Both teams have a 4 in seat 2, and the tie goes to the left.
    QTest::newRow("no rect: full, equal times") << QList<qint64>{9, 4, 6} << QList<qint64>{5, 4, 7} << "none" << true << 2;
    // The only change from the row before is 3 instead of 4 on the right, which is now the
    // earliest of all six.
    QTest::newRow("no rect: full, right earlier") << QList<qint64>{9, 4, 6} << QList<qint64>{5, 3, 7} << "none" << false << 2;
}

void TestPk::groupSeat()
{
    QFETCH(QList<qint64>, left);
    QFETCH(QList<qint64>, right);
    QFETCH(QString, drop);
    QFETCH(bool, isLeft);
    QFETCH(int, seat);
    openRoom(Role::Teacher);
    readyPk(3);
    CVSDispatcher* vs = pk()->dispatcher();
    const auto fill = [](const QList<qint64>& joins, const QString& prefix) {
        QList<PKUserExtraInfo> list;
        for (int i = 0; i < joins.size(); ++i)
            list << (joins.at(i) < 0 ? PKUserExtraInfo() : member(prefix + QString::number(i), joins.at(i)));
        return list;
    };
    // Join times must be in place before setSeatInfo(), which chooses the seat from them.
    pk()->updatePKUserInfo(fill(left, "l"), fill(right, "r"));
    QRect rect;
    // A 40 x 40 rectangle around the widget's centre, in global coordinates like the point given
    // to isInGroup().
    const auto centreOf = [](QWidget* w) { return QRect(w->mapToGlobal(w->rect().center()) - QPoint(20, 20), QSize(40, 40)); };
    if (drop == QLatin1String("left"))
        rect = centreOf(vs->panel(true));
    else if (drop == QLatin1String("right"))
        rect = centreOf(vs->panel(false));
    else if (drop == QLatin1String("gap"))
        rect = QRect(m_room->window()->mapToGlobal(QPoint((vs->panel(true)->geometry().right() + vs->panel(false)->x()) / 2,
                                                          vs->panel(false)->y() + 20)),
                     QSize(4, 4));
    // With "none" the rectangle is a default QRect, so its centre must not count as inside a panel
    // either.
    QCOMPARE(pk()->isInGroup(rect.center()), drop == QLatin1String("left") || drop == QLatin1String("right"));
    pk()->setSeatInfo(rect);
    // Starts as the opposite of the expected side, so getSeatInfo() has to write it for the test
    // to pass.
    bool gotLeft = !isLeft;
    int gotSeat = -1;
    pk()->getSeatInfo(gotLeft, gotSeat);
    QCOMPARE(gotLeft, isLeft);
    QCOMPARE(gotSeat, seat);
}

void TestPk::totalsCountSinceTheStart()
{
    openRoom(Role::Teacher);
    CVSGroupPanel panel(2, true, m_room->window());
    PKUserExtraInfo a = member("a");
    // Only gains since the start count: 900 - 900 = 0 for a and 12 - 2 = 10 for b give 10 coins,
    // and 4 - 1 = 3 praises come from a alone.
    a.coinCount = 900;
    a.initCoinCount = 900;
    a.thumbUp = 4;
    a.initThumbUpCount = 1;
    PKUserExtraInfo b = member("b");
    b.coinCount = 12;
    b.initCoinCount = 2;
    panel.updateMember({a, b});
    QList<PkPeopleInfo> list;
    panel.refreshData(list);
    QCOMPARE(panel.coinTotal()->text(), QStringLiteral("10"));
    QCOMPARE(panel.praiseTotal()->text(), QStringLiteral("3"));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).coin, 0);
    // b's seat is now empty, yet the list must still have an entry for it, with zeros and none of
    // b's old numbers.
    panel.updateMember({a});
    list.clear();
    panel.refreshData(list);
    QCOMPARE(list.at(1).coin, 0);
    QCOMPARE(list.at(1).praise, 0);
}

void TestPk::readyLayoutByRole()
{
    for (const Role role : {Role::Student, Role::Teacher}) {
        openRoom(role);
        readyPk(3);
        CVSDispatcher* vs = pk()->dispatcher();
        QList<PKUserExtraInfo> five{member("a"), member("b"), member("c")};
        // Five of the six seats are filled, so the tip still says that members are being chosen.
        // Filling the sixth switches it, even though that member is offline.
        pk()->updatePKUserInfo(five, {member("d"), member("e")});
        const bool teacher = role == Role::Teacher;
        // The teacher gets the command and close buttons, the student the tip in their place; the
        // tip's text is kept up to date for both.
        QCOMPARE(vs->commandButton()->isVisible(), teacher);
        QCOMPARE(vs->closeButton()->isVisible(), teacher);
        QCOMPARE(vs->tipLabel()->isVisible(), !teacher);
        QCOMPARE(vs->tipLabel()->text(), QStringLiteral("开启PK模式，等待老师挑选对战成员"));
        pk()->updatePKUserInfo(five, {member("d"), member("e"), member("f", 0, false)});
        QCOMPARE(vs->tipLabel()->text(), QStringLiteral("等待老师开启对战"));
        QCOMPARE(vs->tipLabel()->isVisible(), !teacher);
        QCOMPARE(vs->commandButton()->text(), QStringLiteral("开始PK"));
        QVERIFY(pk()->isPKMember(QStringLiteral("f")));
        QVERIFY(!pk()->isPKMember(QStringLiteral("F")));
        // An offline member occupies the seat but has no position.
        QRect rect;
        QWidget* tile = nullptr;
        // False for f although f is a member: the position is that of a tile on show, so an
        // offline member has none to give.
        QVERIFY(!pk()->getPKMemberPosition(QStringLiteral("f"), rect, tile));
        QVERIFY(pk()->getPKMemberPosition(QStringLiteral("a"), rect, tile));
        QCOMPARE(tile, static_cast<QWidget*>(pk()->getPKMemberCameraWidget().at(0)));
        QStringList ids;
        pk()->getPKMemberUid(ids);
        // Ids come out left team first, each team in seat order.
        QCOMPARE(ids, (QStringList{"a", "b", "c", "d", "e", "f"}));
    }
}

void TestPk::runningLayoutForAMemberStudent()
{
    openRoom(Role::Student);
    QWidget courseware(m_room->window());
    courseware.resize(800, 450);
    bool helpEnabled = true;
    // Stands in for the window around the PK. Both functions capture locals by reference, so the
    // seams are put back to their defaults further down, while those locals still exist.
    PkWindowSeams::instance().coursewareWidget = [&courseware] { return &courseware; };
    PkWindowSeams::instance().setHelpButtonEnabled = [&helpEnabled](bool on) { helpEnabled = on; };
    readyPk(1);
    pk()->updatePKUserInfo({member("me")}, {member("x")});
    pk()->setPkStage(CVideoPKManager::PkRunning);
    // The stage alone does not build the running layout; this call does, so the stage has to be
    // set first.
    pk()->showPkStageWidget();
    CVSDispatcher* vs = pk()->dispatcher();
    QVERIFY(pk()->isSelfInPk());
    QVERIFY(vs->studentView());
    QVERIFY(vs->progressWidget());
    QCOMPARE(vs->progressWidget()->parentWidget(), vs->studentView());
    QCOMPARE(vs->progressWidget()->width(), 800);
    const QWidget* window = m_room->window();
    // Centred by QRect's integer centres: in a window 1000 wide, 999 / 2 - 799 / 2 = 499 - 399 =
    // 100.
    QCOMPARE(courseware.x(), (window->width() - 1) / 2 - (800 - 1) / 2);
    QCOMPARE(courseware.y(), int(CYqYavCore::instance()->uiMetrics.boardYAtPk));
    QVERIFY(!helpEnabled);
    // The courseware must fit between the two teams without touching either panel.
    QVERIFY(vs->panel(true)->geometry().right() < courseware.x());
    QVERIFY(vs->panel(false)->x() > courseware.geometry().right());
    QVERIFY(vs->tipLabel()->isHidden());
    PkWindowSeams::instance() = PkWindowSeams();

    // A student who is no member sees the running strip only.
    readyPk(1);
    pk()->updatePKUserInfo({member("a")}, {member("b")});
    pk()->setPkStage(CVideoPKManager::PkRunning);
    pk()->showPkStageWidget();
    QVERIFY(!pk()->dispatcher()->studentView());
    QCOMPARE(pk()->dispatcher()->progressWidget()->size(), QSize(471, 60));
    QVERIFY(pk()->dispatcher()->commandButton()->isHidden());
}

void TestPk::stageWords_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<int>("stage");
    QTest::newRow("READY") << "READY" << "" << 2;
    QTest::newRow("BEGIN") << "BEGIN" << "" << 3;
    // CLOSE is the one word whose stage depends on the second argument: UI_OPEN keeps the result
    // page, stage 4, and UI_CLOSE ends at 0.
    QTest::newRow("CLOSE UI_OPEN") << "CLOSE" << "UI_OPEN" << 4;
    QTest::newRow("CLOSE UI_CLOSE") << "CLOSE" << "UI_CLOSE" << 0;
    // The words are matched with their case, so lower-case "close" is an unknown word and gives
    // stage 0.
    QTest::newRow("close UI_OPEN") << "close" << "UI_OPEN" << 0;
    QTest::newRow("unknown") << "PAUSED" << "" << 0;
}

void TestPk::stageWords()
{
    QFETCH(QString, state);
    QFETCH(QString, ui);
    QFETCH(int, stage);
    // Starts from stage 3, so in the rows that expect 0 a word that was simply ignored would be
    // noticed.
    pk()->setPkStage(CVideoPKManager::PkRunning);
    pk()->setPkStage(state, ui);
    QCOMPARE(int(pk()->pkStage()), stage);
}

void TestPk::readyGoesOutOnce()
{
    openRoom(Role::Teacher);
    pk()->setPvPCount(2);
    pk()->setPkStage(CVideoPKManager::PkPreparing);
    // One of the two flags is not enough; the ready request needs all microphones down and
    // everyone off the stage.
    pk()->setAllMicDown(true);
    QVERIFY(m_room->requests(QStringLiteral("pkReady")).isEmpty());
    pk()->setAllStepDown(true);
    // Repeating a flag that is already set must not send again.
    pk()->setAllStepDown(true);
    QCOMPARE(m_room->requests(QStringLiteral("pkReady 2")).size(), 1);
    // Taking the flag back arms the request once more, so setting it again sends a second one.
    pk()->setAllStepDown(false);
    pk()->setAllStepDown(true);
    QCOMPARE(m_room->requests(QStringLiteral("pkReady 2")).size(), 2);
    // Outside stage 1 the flags are not taken.
    pk()->clear();
    pk()->setAllStepDown(true);
    QVERIFY(!pk()->isAllStepDown());
}

void TestPk::startWithAnEmptySeatSendsNothing()
{
    openRoom(Role::Teacher);
    readyPk(2);
    // Three of four seats are taken. The click must then neither close the timer, nor start the
    // PK, nor log a start event.
    pk()->updatePKUserInfo({member("a"), member("b")}, {member("c")});
    pk()->dispatcher()->commandButton()->click();
    QVERIFY(m_room->requests(QStringLiteral("socket request: timerClose")).isEmpty());
    QVERIFY(m_room->requests(QStringLiteral("pkStart")).isEmpty());
    QVERIFY(m_room->takeEvents().filter(QStringLiteral("_ks")).isEmpty());
}

void TestPk::startWithFullTeams()
{
    openRoom(Role::Teacher);
    readyPk(2, 31);
    pk()->updatePKUserInfo({member("a"), member("b")}, {member("c"), member("d")});
    // Empties the event queue, so the start event awaited below must come from the click.
    m_room->takeEvents();
    pk()->dispatcher()->commandButton()->click();
    QCOMPARE(m_room->requests(QStringLiteral("socket request: timerClose")).size(), 1);
    // The request carries the PK's id, 31, while the logged event names the team size as 2v2.
    QCOMPARE(m_room->requests(QStringLiteral("pkStart 31")).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(eventSeen(QStringLiteral("tea_zbj_gjl_sppk_2v2_ks/0090")), 10000);

    // The transition page, then the running layout with the bar and the clock.
    pk()->setPkStage(CVideoPKManager::PkRunning);
    pk()->showPkStartWidget(1000);
    // The page does not appear within the call, so its arrival is waited for.
    QVERIFY(!pk()->isStartPageShown());
    QTRY_VERIFY_WITH_TIMEOUT(pk()->isStartPageShown(), 15000);
    QVERIFY(pk()->dispatcher()->progressWidget());
    QVERIFY(pk()->dispatcher()->progressWidget()->isClockRunning());
    // The same button that started the PK now offers to end it.
    QCOMPARE(pk()->dispatcher()->commandButton()->text(), QStringLiteral("结束PK"));
}

void TestPk::oneRefreshForThreeLeavers()
{
    openRoom(Role::Teacher);
    readyPk(3, 12);
    pk()->updatePKUserInfo({member("a"), member("b"), member("c")}, {});
    QList<YqUserInfo> leavers;
    // Three seated members and a stranger leave together. "zz" holds no seat, and the three who do
    // must cause one refresh, not three.
    for (const char* id : {"a", "b", "c", "zz"}) {
        YqUserInfo u;
        u.userId = QLatin1String(id);
        leavers << u;
    }
    // True means connected: members who arrive do not ask for fresh data here.
    pk()->userConnectOrDisconnect(true, leavers);
    QVERIFY(m_room->requests(QStringLiteral("pkUsersInfo")).isEmpty());
    pk()->userConnectOrDisconnect(false, leavers);
    QCOMPARE(m_room->requests(QStringLiteral("pkUsersInfo 12")).size(), 1);
    // While running, a leaver's seat is marked offline only.
    pk()->setPkStage(CVideoPKManager::PkRunning);
    pk()->userConnectOrDisconnect(false, leavers.at(1));
    // The count is still the 1 from before the stage changed, so this leaver sent nothing. b is
    // the left team's second member, hence seat index 1.
    QCOMPARE(m_room->requests(QStringLiteral("pkUsersInfo 12")).size(), 1);
    QCOMPARE(pk()->dispatcher()->panel(true)->seats().at(1)->status(), CVSMemberSeat::SeatOffline);
}

void TestPk::coinsMoveTheBarOnlyWhileRunning()
{
    openRoom(Role::Student);
    readyPk(1);
    pk()->updatePKUserInfo({member("a")}, {member("b")});
    // Before the start the coins go into the member's record, but the team total stays at 0.
    pk()->refreshCoin({{QStringLiteral("a"), 30}, {QStringLiteral("b"), 10}});
    CVSDispatcher* vs = pk()->dispatcher();
    QCOMPARE(vs->panel(true)->seats().at(0)->memberInfo().coinCount, 30);
    QCOMPARE(vs->panel(true)->coinTotal()->text(), QStringLiteral("0"));
    pk()->setPkStage(CVideoPKManager::PkRunning);
    pk()->showPkStageWidget();
    pk()->refreshCoin({{QStringLiteral("a"), 30}, {QStringLiteral("b"), 10}});
    QCOMPARE(vs->panel(true)->coinTotal()->text(), QStringLiteral("30"));
    // The left share of all coins: 30 / (30 + 10) = 0.75, a value a double holds exactly.
    QCOMPARE(vs->progressWidget()->progressLabel()->ratio(), 0.75);
    pk()->refreshThumb(QStringLiteral("b"), 5);
    QCOMPARE(vs->panel(false)->praiseTotal()->text(), QStringLiteral("5"));
}

void TestPk::framesReachTheMembersTiles()
{
    openRoom(Role::Teacher);
    readyPk(3);
    QList<PKUserExtraInfo> left, right;
    for (int i = 0; i < 3; ++i) {
        left << member(QStringLiteral("l%1").arg(i));
        right << member(QStringLiteral("r%1").arg(i));
    }
    pk()->updatePKUserInfo(left, right);
    QImage frame(640, 360, QImage::Format_RGB32);
    frame.fill(Qt::green);
    pk()->setMemberCameraImage(QStringLiteral("r2"), frame);
    // An id without a seat must be passed over, and a null image must leave its member's tile
    // without a picture.
    pk()->setMemberCameraImage(QStringLiteral("stranger"), frame);
    pk()->setMemberCameraImage(QStringLiteral("l0"), QImage());
    pk()->setMemberAudioVolumeIndication(QStringLiteral("l1"), 200);
    const QList<CCameraDisplayWidget*> tiles = pk()->getPKMemberCameraWidget();
    QCOMPARE(tiles.size(), 6);
    // Tiles are listed left team first, so r2 is at 3 + 2 = 5 and l1 at 1. Tile 4 belongs to r1
    // and shows that the frame went to one tile only.
    QCOMPARE(tiles.at(5)->lastImage().size(), QSize(640, 360));
    QVERIFY(tiles.at(0)->lastImage().isNull());
    QVERIFY(tiles.at(4)->lastImage().isNull());
    QCOMPARE(tiles.at(1)->volume(), 200);
}

void TestPk::resultPageFromTheServersLists()
{
    openRoom(Role::Teacher);
    readyPk(1, 44);
    PKUserExtraInfo a = member("a");
    // The left side leads with 8 against 3 in this field, which is why the crown is expected
    // there.
    a.incPrismCoin = 8;
    a.incThumbUp = 1;
    a.coinCount = 500;
    PKUserExtraInfo b = member("b");
    b.incPrismCoin = 3;
    // The duration runs from the first value to the last: 61000 - 1000 = 60000 ms, shown as 01:00.
    // Counted from the middle value it would be 59 seconds.
    pk()->setPkTime(1000, 2000, 61000);
    pk()->closePkMemberWidget();
    pk()->showPkEndWidget({a}, {b});
    // showPkEndWidget() moves the manager to the result stage itself; the test does not set it.
    QCOMPARE(int(pk()->pkStage()), int(CVideoPKManager::PkResult));
    QPointer<CPkResultWidget> page = pk()->resultWidget();
    QVERIFY(page);
    QCOMPARE(page->durationLabel()->text(), QStringLiteral("时长: 01:00"));
    QVERIFY(page->crown(true)->styleSheet().contains("crownwinpeople"));
    // The click sends the request with the PK's id. The stage goes back to 0 only with
    // closePkResultWidget(), and the page is deleted some time after that.
    page->closeButton()->click();
    QCOMPARE(m_room->requests(QStringLiteral("pkResultPageClose 44")).size(), 1);
    pk()->closePkResultWidget();
    QCOMPARE(int(pk()->pkStage()), 0);
    QTRY_VERIFY_WITH_TIMEOUT(page.isNull(), 10000);
}

void TestPk::chooserOpensOnlyInStageZero()
{
    openRoom(Role::Teacher);
    // Stages 1 and 4 stand for a PK being prepared and one showing its result; in both the call
    // must do nothing.
    pk()->setPkStage(CVideoPKManager::PkPreparing);
    pk()->showPkModelSelection();
    QVERIFY(!pk()->isPkModelSelectionShown());
    pk()->setPkStage(CVideoPKManager::PkResult);
    pk()->showPkModelSelection();
    QVERIFY(!pk()->isPkModelSelectionShown());
    pk()->setPkStage(CVideoPKManager::PkNone);
    m_room->takeEvents();
    pk()->showPkModelSelection();
    QVERIFY(pk()->isPkModelSelectionShown());
    CVideoPKManager::SelectionWidget* chooser = pk()->modelSelection();
    QCOMPARE(chooser->size(), QSize(500, 286));
    QTRY_VERIFY_WITH_TIMEOUT(eventSeen(QStringLiteral("tea_zbj_gjl_sppk/0090")), 10000);
    QSignalSpy ready(chooser, SIGNAL(sigReadyPk(int)));
    // The option's button id is the team size, so picking button 3 must send 3 with the signal.
    chooser->options()->button(3)->click();
    chooser->startButton()->click();
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.at(0).at(0).toInt(), 3);
    // After the start button the chooser has to close by itself; the test does not call
    // closePkModelSelection() here.
    QTRY_VERIFY_WITH_TIMEOUT(!pk()->isPkModelSelectionShown(), 10000);
}

QTEST_MAIN(TestPk)
#include "tst_pk.moc"
