// The group room: the manager's data and auto-agree, the join prompts, the seat items and strip,
// the teacher's management panel and the creator, and the requests they send to the scripted
// socket.io 2.5.1 room server.
#include "ApplyConfirmMessage.h"
#include "CAutoElidedLabel.h"
#include "CCommonSearchEdit.h"
#include "CDrillRoomArrowWidget.h"
#include "CElidedLabel.h"
#include "CGroupRoomCreatorWidget.h"
#include "CGroupRoomManager.h"
#include "CGroupRoomStudentItem.h"
#include "CManagerStudentWidget.h"
#include "CMaskWidget.h"
#include "CStudentGroupRoomWidget.h"
#include "CStudentItemListWidget.h"
#include "CStudyRoomManager.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "ConnectTipPanel.h"
#include "PaletteTestKit.h"
#include "SeatRoom.h"
#include "StudentsHooks.h"
#include "Uifeatures.h"
#include "Utility.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

namespace {

// A seat counts as occupied exactly when a user id is given: seat("B") is free and seat("A", "s1")
// is taken. Without a user name the id doubles as the name, and the user is marked online.
DrillRoomSeatInfo seat(const QString& name, const QString& userId = QString(), const QString& userName = QString())
{
    DrillRoomSeatInfo info;
    info.seatName = name;
    info.occupied = !userId.isEmpty();
    info.userId = userId;
    info.userInfo.userId = userId;
    info.userInfo.name = userName.isEmpty() ? userId : userName;
    info.userInfo.online = true;
    return info;
}

// Builds applicants in the given order with names made from their ids, so "a1" is called
// "name-a1". The order matters to autoAgree, which expects the first ones to be admitted.
QList<StudentNameItemInfo> applicants(const QStringList& ids)
{
    QList<StudentNameItemInfo> list;
    for (const QString& id : ids)
        list.append({QStringLiteral("name-") + id, id});
    return list;
}

// Takes the recorded events and keeps their ids in order. The tests use the taking as a reset: a
// later call is expected to show just what was tracked since the one before.
QStringList trackedIds()
{
    QStringList ids;
    for (const palettetest::TrackedEvent& event : palettetest::takeTrackedEvents())
        ids << event.id;
    return ids;
}

// The record is shared with the creator widget, so a test can change a name or read statusText on
// its own pointer and see what the creator sees.
QSharedPointer<GRCStuInfo> student(const QString& id, bool online = true)
{
    auto info = QSharedPointer<GRCStuInfo>::create();
    info->userId = id;
    info->userName = QStringLiteral("name-") + id;
    info->online = online;
    return info;
}

} // namespace

// The manager, the core and the study room manager are singletons that outlive a test, so init and
// cleanup bring the state used here back to a known start. Most tests drive the manager or a
// widget directly and then look at three things: the widget's own state, the events tracked, and
// the requests that reached the scripted server since the last mark.
class TestGroupRoom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void autoAgree_data();
    void autoAgree();
    void progressTime_data();
    void progressTime();
    void statusList_data();
    void statusList();
    void seatRecords();
    void clearKeepsSettings();

    void tipPanelTexts_data();
    void tipPanelTexts();
    void applyRefusals_data();
    void applyRefusals();
    void confirmCapacity_data();
    void confirmCapacity();
    void confirmSubmitsOnce();
    void promptsInChinese();

    void praiseAndStateIcon();
    void deviceTips_data();
    void deviceTips();
    void anonymousAndRobot();
    void popupStaysInside();
    void praiseMoveType_data();
    void praiseMoveType();
    void stripBackgroundIsTheSidePanelPicture_data();
    void stripBackgroundIsTheSidePanelPicture();
    void stripRows();

    void panelRemoveButtons();
    void panelFullRoomSendsNothing();
    void panelAutoAgreeSwitch();
    void panelEndSendsOneClose();

    void creatorCapacityLocks();
    void creatorStatusPrecedence_data();
    void creatorStatusPrecedence();
    void creatorOfflineChosen();
    void creatorCounter();

private:
    // Changes the role of the signed-in user in the shared core. Widgets built or refreshed
    // afterwards act on it, so call it before showing the widget under test; init sets it back to
    // TEACHER.
    void setRole(const QString& role) { CYqYavCore::instance()->loginInfo.selfInfo.role = role; }
    // Holds the connection to the scripted server. Requests are counted from the last mark, which
    // init sets and which a test moves forward when it wants to ignore what was sent so far.
    SeatRoom m_room;
    QWidget* m_window = nullptr;
};

void TestGroupRoom::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    palettetest::startTracker();
    m_room.open();
    m_window = new QWidget;
    // The fixed size and position give the geometry tests known edges, such as the right edge that
    // popupStaysInside works from.
    m_window->resize(1200, 700);
    m_window->move(0, 0);
    m_window->show();
    CYqYavCore::instance()->classroomWindow = m_window;
}

void TestGroupRoom::cleanupTestCase()
{
    CGroupRoomManager::instance()->clearDrillRoomData();
    // The core's pointer is cleared before the window is deleted, so nothing reached through the
    // core during the deletion finds a half-destroyed window.
    CYqYavCore::instance()->classroomWindow.clear();
    delete m_window;
    m_room.close();
}

// Runs before each test and each data row. Clearing the room data does not reset auto-agree or the
// capacity, as clearKeepsSettings shows, so both are set by hand here.
void TestGroupRoom::init()
{
    setRole(QStringLiteral("TEACHER"));
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->clearDrillRoomData();
    rooms->setAutoAgreeJoin(false);
    rooms->setRoomCapacity(0);
    // Has to follow clearDrillRoomData, which empties the realm. The tests look for "r-1" in the
    // requests they expect.
    rooms->setRoomRealmId(QStringLiteral("r-1"));
    rooms->resetStudyRoomInTaskList();
    rooms->updateExamCommittedList({});
    CYqYavCore::instance()->examState = ClassroomExamState();
    CYqYavCore::instance()->courseInfo.progress = QStringLiteral("IN_LESSON");
    palettetest::takeTrackedEvents();
    // Comes last, so that whatever the resets above may send is not counted for the test.
    m_room.mark();
}

// Closes whatever a test left open, also when a failed check made it return early, and takes back
// the hook and the exam and lesson flags that would otherwise reach the next test.
void TestGroupRoom::cleanup()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->closeConnectTipPanel();
    rooms->closeApplyConfirmMessage();
    rooms->closeManagerStudentWidget();
    rooms->closeConnectCreatorWidget();
    StudentsHooks::instance().isOffChatSingleUser = nullptr;
    CStudyRoomManager::instance()->setInSelfStudyRoomExaming(false);
    CStudyRoomManager::instance()->setInMicroLesson(false);
    rooms->setInExaming(false);
    // Runs the event loop for a moment, so that widgets waiting for a deferred deletion are gone
    // before the next test searches the window's children.
    QTest::qWait(20);
}

// ---- the manager -------------------------------------------------------------------------------

void TestGroupRoom::autoAgree_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("freeSeats");
    QTest::addColumn<QStringList>("waiting");
    // Part of the request that is expected; an empty text means that no request may go out.
    QTest::addColumn<QString>("agreed");
    // The number admitted is the smaller of free seats and applicants, taken from the front: with
    // 3 free seats, a1 to a3 are agreed while a4 and a5 keep waiting.
    QTest::newRow("3 free, 5 applicants: the first three") << true << 3 << QStringList{"a1", "a2", "a3", "a4", "a5"}
                                                          << R"("userIds":["a1","a2","a3"])";
    QTest::newRow("more seats than applicants") << true << 3 << QStringList{"a1"} << R"("userIds":["a1"])";
    QTest::newRow("no free seat") << true << 0 << QStringList{"a1", "a2"} << "";
    QTest::newRow("no applicants") << true << 2 << QStringList{} << "";
    QTest::newRow("switched off") << false << 3 << QStringList{"a1"} << "";
}

void TestGroupRoom::autoAgree()
{
    QFETCH(bool, on);
    QFETCH(int, freeSeats);
    QFETCH(QStringList, waiting);
    QFETCH(QString, agreed);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // One taken seat stands in front of the free ones, so a count of all seats instead of the free
    // ones would admit one applicant too many.
    QList<DrillRoomSeatInfo> seats{seat("S0", "s0")};
    for (int i = 0; i < freeSeats; ++i)
        seats << seat(QStringLiteral("F%1").arg(i));
    // Seats and switch are in place before the applicants arrive, which makes setting the list the
    // call that triggers the agreement.
    rooms->setDrillRoomSeatInfoList(seats);
    rooms->setAutoAgreeJoin(on);
    // A repeated applicant and one without an id are not listed.
    QList<StudentNameItemInfo> list = applicants(waiting);
    // The guard is needed because first() must not be called on an empty list. With a1 to a5 the
    // list grows to seven entries, of which five may be listed.
    if (!waiting.isEmpty())
        list << list.first() << StudentNameItemInfo{QStringLiteral("nobody"), QString()};
    rooms->setApplyDrillRoomList(list);
    QCOMPARE(rooms->applyDrillRoomList().size(), waiting.size());
    if (agreed.isEmpty()) {
        QVERIFY(m_room.sentOnly(QString()));
    } else {
        // Both the wait and the size matter: one request has to arrive, and it names all admitted
        // applicants together rather than one request for each.
        const QStringList sent = m_room.waitForSent(1);
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().startsWith(QStringLiteral("agree_join_drill_room ")), qPrintable(sent.first()));
        QVERIFY2(sent.first().contains(agreed) && sent.first().contains(QStringLiteral("\"r-1\"")), qPrintable(sent.first()));
        // The applicants stay until the acknowledgement removes the admitted ones.
        QCOMPARE(rooms->applyDrillRoomList().size(), waiting.size());
    }
}

void TestGroupRoom::progressTime_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<qint64>("seconds");
    // Milliseconds become whole seconds, rounded down, and a negative time counts as 0. Without
    // that limit -5000 ms would give -5; 1999 ms gives 1.
    QTest::newRow("-5000 ms") << qint64(-5000) << qint64(0);
    QTest::newRow("-500 ms") << qint64(-500) << qint64(0);
    QTest::newRow("1999 ms") << qint64(1999) << qint64(1);
    QTest::newRow("an hour") << qint64(3600 * 1000) << qint64(3600);
}

void TestGroupRoom::progressTime()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(qint64, seconds);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setProgressTime(elapsedMs);
    QCOMPARE(rooms->progressTime(), seconds);
    // The panel has to exist before the tick, because its time label is checked below.
    rooms->showManagerStudentWidget(m_window->geometry(), m_window);
    // Calls the timer's slot directly instead of waiting a second. From -5000 ms the time goes
    // from 0 to 1, so the limit applies to the stored value and not just to what is shown.
    rooms->onProgressTimeTimeout();
    QCOMPARE(rooms->progressTime(), seconds + 1);
    QCOMPARE(rooms->managerStudentWidget()->timeLabel()->text(), Utility::secConvertToTime(int(seconds + 1)));
}

void TestGroupRoom::statusList_data()
{
    QTest::addColumn<QStringList>("items"); // user:mode:status
    QTest::addColumn<QStringList>("inTask");
    // Every row starts with u0 in a task. ON in an exam or a micro lesson adds the user, and PAUSE
    // removes him.
    QTest::newRow("exam ON adds") << QStringList{"u1:exam:ON"} << QStringList{"u0", "u1"};
    QTest::newRow("micro lesson PAUSE removes") << QStringList{"u0:micro_lesson:PAUSE"} << QStringList{};
    // OFF and DONE are neither ON nor PAUSE: u0 stays in and u2 is not added.
    QTest::newRow("exam with another status keeps") << QStringList{"u0:exam:OFF", "u2:exam:DONE"} << QStringList{"u0"};
    QTest::newRow("another mode ON removes") << QStringList{"u0:free:ON"} << QStringList{};
    QTest::newRow("modes are exact") << QStringList{"u3:EXAM:ON"} << QStringList{"u0"};
    // Items are applied in their order: u1 is added by the first and removed again by the third,
    // which leaves u0 and u2.
    QTest::newRow("several items") << QStringList{"u1:exam:ON", "u2:micro_lesson:ON", "u1:exam:PAUSE"} << QStringList{"u0", "u2"};
}

void TestGroupRoom::statusList()
{
    QFETCH(QStringList, items);
    QFETCH(QStringList, inTask);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Puts u0 into a task before the spy exists, so the signal of this first update is not
    // counted.
    const QList<StudyRoomModuleStatusInfo> first{{QStringLiteral("u0"), QStringLiteral("exam"), QStringLiteral("ON")}};
    rooms->updateStudyRoomStatusList(&first);
    QSignalSpy changed(rooms, &CGroupRoomManager::sigStudentStatusChanged);
    QList<StudyRoomModuleStatusInfo> list;
    for (const QString& item : items) {
        const QStringList parts = item.split(QLatin1Char(':'));
        list.append({parts.at(0), parts.at(1), parts.at(2)});
    }
    rooms->updateStudyRoomStatusList(&list);
    // One signal for the whole list, however many items it has, and also when the set of users
    // ends up unchanged.
    QCOMPARE(changed.size(), 1);
    // The ids come from a set without a fixed order, so they are sorted before the comparison.
    QStringList got = rooms->studyroomInTaskUidList().values();
    got.sort();
    QCOMPARE(got, inTask);
}

void TestGroupRoom::seatRecords()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setDrillRoomSeatInfoList({seat("A", "s1"), seat("B")});
    // The QPointer turns null when the record is deleted. It tells apart a record that is reused,
    // as in the steps below, from one that is destroyed at the end.
    const QPointer<YqUserInfo> first = rooms->drillRoomSeatList().at(0).user;
    QVERIFY(first);
    QCOMPARE(rooms->hasEmptyDrillRoomSeatNum(), 1);
    QVERIFY(rooms->isInSeat(QStringLiteral("s1")));

    // Praise only grows; users not seated are ignored.
    YqUserInfo praised;
    praised.userId = QStringLiteral("s1");
    praised.thumbUpCount = 7;
    rooms->updateDrillRoomUserPraiseInfoList({praised});
    praised.thumbUpCount = 3;
    YqUserInfo stranger;
    stranger.userId = QStringLiteral("x");
    stranger.thumbUpCount = 50;
    // The lower count of 3 must not replace the 7 stored before, so a late or repeated message
    // cannot take praise away.
    rooms->updateDrillRoomUserPraiseInfoList({praised, stranger});
    QCOMPARE(first->thumbUpCount, 7);

    // Unknown seat names are ignored, not appended.
    rooms->updateDrillRoomSeatInfoList({seat("Z", "s9"), seat("B", "s2")});
    // "Z" matches no seat and is skipped, while "B" in the same list is still filled.
    QCOMPARE(rooms->drillRoomSeatList().size(), 2);
    QCOMPARE(rooms->drillRoomSeatList().at(1).user->userId, QStringLiteral("s2"));
    QCOMPARE(rooms->hasEmptyDrillRoomSeatNum(), 0);

    // Detaching frees the seat and keeps the record; a later update replaces it.
    rooms->detachDrillRoomSeatInfoList({QStringLiteral("s1")});
    // Only the occupied flag goes; the user pointer stays valid. Code that walks the seats
    // therefore has to check occupied and not just the pointer.
    QVERIFY(!rooms->drillRoomSeatList().at(0).occupied);
    QVERIFY(first);
    QCOMPARE(first->userId, QStringLiteral("s1"));
    QVERIFY(!rooms->isInSeat(QStringLiteral("s1")));
    rooms->updateDrillRoomSeatInfoList({seat("A", "s3")});
    // The pointer taken at the start now reads s3: the record is overwritten in place, so widgets
    // that hold it see the new student without being given another pointer.
    QCOMPARE(first->userId, QStringLiteral("s3"));

    // Hands and stage reach seated users only.
    HandsCountInfo hands;
    // "nobody" sits in no seat and is passed over without stopping the update for s3.
    hands.userIds = QStringList{QStringLiteral("s3"), QStringLiteral("nobody")};
    rooms->updateDrillRoomUserHandsUpInfoList(hands, true);
    rooms->updateDrillRoomUserOnTabelInfo(QStringLiteral("s2"), true);
    QVERIFY(first->handsUp);
    QVERIFY(rooms->drillRoomSeatList().at(1).user->onTableOrWall);

    // Replacing the seat list deletes the old records.
    rooms->setDrillRoomSeatInfoList({seat("C")});
    // Unlike an update, setting the whole list destroys the earlier records, so a holder needs a
    // guarded pointer.
    QVERIFY(first.isNull());
}

// Clearing ends the room but not the teacher's choices: the auto-agree switch and the capacity
// stay, while the realm, the seats and their records go.
void TestGroupRoom::clearKeepsSettings()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setAutoAgreeJoin(true);
    rooms->setRoomCapacity(4);
    rooms->setInDrillRoom(true);
    rooms->setHasDrillRoom(true);
    rooms->setDrillRoomSeatInfoList({seat("A", "s1")});
    const QPointer<YqUserInfo> user = rooms->drillRoomSeatList().first().user;
    rooms->clearDrillRoomData();
    QVERIFY(rooms->isAutoAgreeJoin());
    QCOMPARE(rooms->roomCapacity(), 4);
    QVERIFY(!rooms->inDrillRoom());
    // The flag can be read from the core as well as from the manager, and both have to report that
    // the room was left.
    QVERIFY(!CYqYavCore::instance()->inDrillRoom());
    QVERIFY(!rooms->hasDrillRoom());
    QVERIFY(rooms->getRoomRealmId().isEmpty());
    QVERIFY(rooms->drillRoomSeatList().isEmpty());
    QVERIFY(user.isNull());
    QVERIFY(Uifeatures::instance() != nullptr);
}

// ---- the join prompts --------------------------------------------------------------------------

void TestGroupRoom::tipPanelTexts_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("student");
    QTest::newRow("student") << "STUDENT" << true;
    QTest::newRow("tutor") << "TUTOR" << false;
}

void TestGroupRoom::tipPanelTexts()
{
    QFETCH(QString, role);
    QFETCH(bool, student);
    setRole(role);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // The area is in global coordinates, as the panel is placed on the screen. QRect::bottomRight
    // is left + width - 1, so in window coordinates the area ends at (899, 549) and the panel at
    // (889, 539).
    const QRect area(m_window->mapToGlobal(QPoint(100, 100)), QSize(800, 450));
    rooms->showConnectTipPanel(area, m_window);
    ConnectTipPanel* tip = rooms->connectTipPanel();
    QVERIFY(tip);
    // isVisibleTo asks whether the label would show with the panel, so the answer does not depend
    // on whether the panel has been mapped on the screen yet.
    QCOMPARE(tip->tutorTipLabel()->isVisibleTo(tip), !student);
    QCOMPARE(tip->connectTipLabel()->isVisibleTo(tip), student);
    QCOMPARE(tip->joinButton()->isVisibleTo(tip), student);
    QCOMPARE(tip->tutorTipLabel()->text(), QStringLiteral("The lecturer \n is connecting"));
    // In fonts this machine has; previously "Microsoft YaHei", which Debian lacks.
    QVERIFY2(YqPaintedTexts::inMissingFamilies(tip).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(tip).join(", ")));
    QTest::qWait(50);
    widgettest::saveShot(tip, QStringLiteral("tip-") + role.toLower());
    // Its bottom-right corner sits 10 px inside the area's.
    QTRY_COMPARE(tip->frameGeometry().bottomRight(), area.bottomRight() - QPoint(10, 10));
    // The pending state disables the button, which keeps a student from applying again while his
    // apply waits for an answer.
    rooms->setConnectTipPanelPending(true);
    QCOMPARE(tip->joinButton()->text(), QStringLiteral("Applied"));
    QVERIFY(!tip->joinButton()->isEnabled());
    rooms->setConnectTipPanelPending(false);
    QCOMPARE(tip->joinButton()->text(), QStringLiteral("Apply join"));
    // Closed by itself, the next show makes a new panel with the pending state.
    tip->close();
    // Closing deletes the panel later, through the event loop, so the manager's pointer becomes
    // null after a short wait.
    QTRY_VERIFY(!rooms->connectTipPanel());
    // Set while no panel exists: the manager has to remember the state and hand it to the panel
    // created next.
    rooms->setConnectTipPanelPending(true);
    rooms->showConnectTipPanel(area, m_window);
    QVERIFY(rooms->connectTipPanel());
    QCOMPARE(rooms->connectTipPanel()->joinButton()->text(), QStringLiteral("Applied"));
    rooms->setConnectTipPanelPending(false);
    if (!student) {
        // The button is hidden for a tutor, but click() works on any enabled button. This shows
        // that the handler checks the role itself and does not rely on the hidden button.
        rooms->connectTipPanel()->joinButton()->setEnabled(true);
        rooms->connectTipPanel()->joinButton()->click();
        QVERIFY(!rooms->applyConfirmMessage());
        QVERIFY(trackedIds().isEmpty());
    }
}

void TestGroupRoom::applyRefusals_data()
{
    QTest::addColumn<bool>("studyExam");
    QTest::addColumn<bool>("microLesson");
    QTest::addColumn<bool>("pageExam");
    QTest::addColumn<QString>("toast");
    // With all three reasons true the exam's text wins, then the micro lesson, then the page's
    // exam. Each row drops the leading reason, so the next one must appear.
    QTest::newRow("exam and micro lesson: the exam") << true << true << true << "You could not apply to join when you are in the exam";
    QTest::newRow("micro lesson") << false << true << true << "You could not apply to join when you are in micro lesson";
    QTest::newRow("the page's exam") << false << false << true << "Please apply to join after completing the exam";
    QTest::newRow("free: the confirm box") << false << false << false << "";
}

void TestGroupRoom::applyRefusals()
{
    QFETCH(bool, studyExam);
    QFETCH(bool, microLesson);
    QFETCH(bool, pageExam);
    QFETCH(QString, toast);
    setRole(QStringLiteral("STUDENT"));
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // All three flags are set before the click, since the reasons are looked up when the student
    // applies and not when the panel opens.
    CStudyRoomManager::instance()->setInSelfStudyRoomExaming(studyExam);
    CStudyRoomManager::instance()->setInMicroLesson(microLesson);
    rooms->setInExaming(pageExam);
    rooms->showConnectTipPanel(QRect(m_window->mapToGlobal(QPoint(0, 0)), QSize(800, 450)), m_window);
    rooms->connectTipPanel()->joinButton()->click();
    QStringList toasts;
    // The toast is found by the beginning of its text among the window's labels. The two
    // beginnings cover the three refusals in the table.
    for (QLabel* label : m_window->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("You could not")) || label->text().startsWith(QStringLiteral("Please apply")))
            toasts << label->text();
    }
    QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    // A refusal and the confirm box exclude each other: exactly one of them follows the click.
    QCOMPARE(rooms->applyConfirmMessage() != nullptr, toast.isEmpty());
    // The click is tracked once, whether it is refused or leads to the box.
    QCOMPARE(trackedIds(), QStringList{QStringLiteral("pc_stu_zbj_xzjs_sqjr")});
    // Removes a toast still on show, which the next row would otherwise find and count as its own.
    // It is recognised by its class name among the window's direct children.
    for (QWidget* child : m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (QString::fromLatin1(child->metaObject()->className()) == QLatin1String("CToastMessage"))
            delete child;
}

void TestGroupRoom::confirmCapacity_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("shown");
    // A capacity of 0 means that none was reported, and the sentence about the limit is then left
    // out instead of offering 0 seats.
    QTest::newRow("not reported") << 0 << "It supports up to" << false;
    QTest::newRow("four seats") << 4 << "It supports up to 4 students" << true;
}

void TestGroupRoom::confirmCapacity()
{
    QFETCH(int, capacity);
    QFETCH(QString, part);
    QFETCH(bool, shown);
    CGroupRoomManager::instance()->setRoomCapacity(capacity);
    // The capacity is set first because the box builds its text when it is created.
    auto* box = new ApplyConfirmMessage(nullptr);
    // The box lives on its mask.
    QScopedPointer<QWidget> mask(box->parentWidget());
    QVERIFY(qobject_cast<CMaskWidget*>(mask.data()));
    QCOMPARE(box->contentLabel()->text().contains(part), shown);
    QVERIFY(box->contentLabel()->text().startsWith(QStringLiteral("In order not to interfere")));
}

void TestGroupRoom::confirmSubmitsOnce()
{
    setRole(QStringLiteral("STUDENT"));
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->showApplyConfirmMessage(m_window);
    ApplyConfirmMessage* box = rooms->applyConfirmMessage();
    QVERIFY(box);
    QTest::qWait(50);
    // In fonts this machine has; previously "Microsoft YaHei", which Debian lacks.
    QVERIFY2(YqPaintedTexts::inMissingFamilies(box).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(box).join(", ")));
    widgettest::saveShot(box, QStringLiteral("confirm"));
    QSignalSpy answered(box, &ApplyConfirmMessage::sigApplyConfirmed);
    // The two clicks come straight after each other, with no event loop between them, as in a
    // quick double click. Just the first may emit, or the student would apply twice.
    box->applyButton()->click();
    box->applyButton()->click();
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().first().toBool(), true);
    // Cancel still answers after an apply, this time with false.
    box->cancelButton()->click();
    QCOMPARE(answered.size(), 2);
    QCOMPARE(answered.last().first().toBool(), false);
    // The box and the manager just signal the answer here; no request goes out without a listener
    // that sends it.
    QVERIFY(m_room.sentOnly(QString()));
    rooms->closeApplyConfirmMessage();
    // The box sits on a mask over the window, so closing has to remove the mask too, or it would
    // go on covering the window. The deletion is deferred, hence the wait.
    QTRY_VERIFY(m_window->findChildren<CMaskWidget*>().isEmpty());
}

void TestGroupRoom::promptsInChinese()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/res/language/zh.qm")));
    // Installed before the prompts are created, since they are expected to carry the translated
    // text from the start.
    QCoreApplication::installTranslator(&chinese);
    setRole(QStringLiteral("STUDENT"));
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setRoomCapacity(4);
    rooms->showConnectTipPanel(QRect(m_window->mapToGlobal(QPoint(0, 0)), QSize(800, 450)), m_window);
    QCOMPARE(rooms->connectTipPanel()->joinButton()->text(), QStringLiteral("申请加入"));
    QCOMPARE(rooms->connectTipPanel()->connectTipLabel()->text(), QStringLiteral("小组连线中..."));
    rooms->showApplyConfirmMessage(m_window);
    ApplyConfirmMessage* box = rooms->applyConfirmMessage();
    QVERIFY(box->contentLabel()->text().contains(QStringLiteral("最多支持4名同学")));
    QCOMPARE(box->applyButton()->text(), QStringLiteral("提交申请"));
    QTest::qWait(50);
    widgettest::saveShot(box, QStringLiteral("confirm-zh"));
    widgettest::saveShot(rooms->connectTipPanel(), QStringLiteral("tip-zh"));
    // The translator belongs to the whole application, so it is removed here; later tests compare
    // the English texts.
    QCoreApplication::removeTranslator(&chinese);
}

// ---- items and strip ---------------------------------------------------------------------------

void TestGroupRoom::praiseAndStateIcon()
{
    YqUserInfo user;
    user.userId = QStringLiteral("s1");
    user.name = QStringLiteral("<b>Ann</b>");
    user.online = true;
    user.handsUp = true;
    // 99 is the highest count shown as a number: 100 reads "99+", and the 99 set further down
    // reads "99".
    user.thumbUpCount = 100;
    CGroupRoomStudentItem item(nullptr);
    item.refreshUI(&user);
    QCOMPARE(item.praiseCountLabel()->text(), QStringLiteral("99+"));
    // Plain text keeps a name with tags from being rendered as markup: the tags appear as typed.
    QCOMPARE(item.nameLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(item.nameLabel()->text(), QStringLiteral("<b>Ann</b>"));
    QCOMPARE(item.stateIcon()->text(), QString(QChar(0xE662)));
    // The hook answers for s1 while his hand is still up. The icon changes from E662 to E739, so
    // the chat state goes before the raised hand.
    StudentsHooks::instance().isOffChatSingleUser = [](const QString& id) { return std::optional<bool>(id == QLatin1String("s1")); };
    item.refreshUI(&user);
    QCOMPARE(item.stateIcon()->text(), QString(QChar(0xE739)));
    QVERIFY(item.stateIcon()->isVisibleTo(&item));
    user.thumbUpCount = 99;
    user.handsUp = false;
    // With the hook gone and the hand down no reason for an icon is left, so it has to disappear
    // and not keep its last glyph.
    StudentsHooks::instance().isOffChatSingleUser = nullptr;
    item.refreshUI(&user);
    QCOMPARE(item.praiseCountLabel()->text(), QStringLiteral("99"));
    QVERIFY(!item.stateIcon()->isVisibleTo(&item));
    // A downloaded head shows for an online student, not for an offline one seen by a teacher.
    QPixmap red(36, 36);
    red.fill(Qt::red);
    item.updateHeadImage(QSharedPointer<QPixmap>::create(red));
    // One pixel is enough here, as the test picture has a single colour.
    QCOMPARE(item.headLabel()->pixmap()->toImage().pixel(10, 10), QColor(Qt::red).rgb());
    user.online = false;
    item.refreshUI(&user);
    const QImage offline = QPixmap(QStringLiteral(":res/images/headoffline.png")).toImage();
    QVERIFY(!offline.isNull());
    QPixmap blue(36, 36);
    blue.fill(Qt::blue);
    // A picture that arrives after the student went offline must not replace the offline head, so
    // the label is compared with that whole image. The role is TEACHER, set by init.
    item.updateHeadImage(QSharedPointer<QPixmap>::create(blue));
    QCOMPARE(item.headLabel()->pixmap()->toImage(), offline);
    QVERIFY(!item.nameLabel()->isEnabled());
    // An empty seat shows its name and no praise.
    item.refreshNullUI(QStringLiteral("Seat 3"));
    QCOMPARE(item.nameLabel()->text(), QStringLiteral("Seat 3"));
    QVERIFY(!item.praiseBar()->isVisibleTo(&item));
}

void TestGroupRoom::deviceTips_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("glyph");
    QTest::newRow("all well") << true << true << true << true << "" << "";
    QTest::newRow("network only") << true << false << true << true << "学生网络不佳" << "E730";
    // The network line comes first and the device line follows after a line break. Audio and video
    // failing together share one text instead of two lines.
    QTest::newRow("everything") << true << false << false << false << "学生网络不佳\r\n学生音视频异常" << "E730";
    QTest::newRow("audio") << true << true << false << true << "学生音频异常" << "E730";
    QTest::newRow("video") << true << true << true << false << "学生视频异常" << "E730";
    // Offline goes before the device checks and has its own glyph, E72F.
    QTest::newRow("offline") << false << true << true << true << "学生已离线" << "E72F";
}

void TestGroupRoom::deviceTips()
{
    QFETCH(bool, online);
    QFETCH(bool, network);
    QFETCH(bool, audio);
    QFETCH(bool, video);
    QFETCH(QString, tip);
    QFETCH(QString, glyph);
    YqUserInfo user;
    user.userId = QStringLiteral("s1");
    user.online = online;
    user.networkOk = network;
    user.audioDeviceOk = audio;
    user.videoDeviceOk = video;
    CGroupRoomStudentItem item(nullptr);
    item.refreshUI(&user);
    QVERIFY(item.deviceGlyph());
    QCOMPARE(item.deviceTipText(), tip);
    // An empty glyph column means that the icon is hidden, as in the "all well" row.
    QCOMPARE(item.deviceGlyph()->isVisibleTo(&item), !glyph.isEmpty());
    if (!glyph.isEmpty())
        QCOMPARE(item.deviceGlyph()->text(), QString(QChar(glyph.toUShort(nullptr, 16))));
    QCOMPARE(item.nameLabel()->isEnabled(), online);
    QCOMPARE(item.stateMask()->isVisibleTo(&item), false);
}

void TestGroupRoom::anonymousAndRobot()
{
    setRole(QStringLiteral("TUTOR"));
    CYqYavCore::instance()->loginInfo.selfInfo.userId = QStringLiteral("tutor-1");
    YqUserInfo other;
    other.userId = QStringLiteral("s1");
    other.name = QStringLiteral("Ann");
    other.online = true;
    // The student belongs to tutor-2 while tutor-1 is signed in, so the name is replaced by the
    // text for an anonymous student. Once the ids match, the next refresh shows the real name.
    other.tutorId = QStringLiteral("tutor-2");
    CGroupRoomStudentItem item(nullptr);
    item.refreshUI(&other);
    QVERIFY(item.isNotCurTutor());
    QCOMPARE(item.nameLabel()->text(), QStringLiteral("匿名学生"));
    other.tutorId = QStringLiteral("tutor-1");
    item.refreshUI(&other);
    QCOMPARE(item.nameLabel()->text(), QStringLiteral("Ann"));

    // The role changes for the second half: a teacher sees the name whoever the tutor is, and the
    // rest is about robots and clicks.
    setRole(QStringLiteral("TEACHER"));
    CYqYavCore::instance()->loginInfo.selfInfo.userId = QStringLiteral("t1");
    YqUserInfo robot = other;
    robot.robot = true;
    // For a person the bad network would show the warning glyph, as the "network only" row of
    // deviceTips has it. For a robot neither glyph nor tip may appear.
    robot.networkOk = false;
    CGroupRoomStudentItem robotItem(nullptr);
    robotItem.refreshUI(&robot);
    QVERIFY(!robotItem.deviceGlyph()->isVisibleTo(&robotItem));
    QVERIFY(robotItem.deviceTipText().isEmpty());
    // A click on a robot is swallowed. The same click on a person emits the user's id, which shows
    // that the silence comes from the robot flag.
    QSignalSpy clicked(&robotItem, &CGroupRoomStudentItem::sigClickedGroupRoomStudentItem);
    QTest::mouseClick(&robotItem, Qt::LeftButton);
    QCOMPARE(clicked.size(), 0);
    CGroupRoomStudentItem personItem(nullptr);
    QSignalSpy personClicked(&personItem, &CGroupRoomStudentItem::sigClickedGroupRoomStudentItem);
    personItem.refreshUI(&other);
    QTest::mouseClick(&personItem, Qt::LeftButton);
    QCOMPARE(personClicked.size(), 1);
    QCOMPARE(personClicked.first().first().toString(), QStringLiteral("s1"));
}

void TestGroupRoom::popupStaysInside()
{
    CStudentItemListWidget list(m_window);
    YqUserInfo user;
    user.userId = QStringLiteral("s1");
    user.online = true;
    // The window's right edge in global coordinates, which is what the popup is positioned in.
    const int windowRight = m_window->mapToGlobal(QPoint(0, 0)).x() + m_window->width();
    // The point lies 5 px from the right edge, where a centred popup would stick out of the
    // window.
    list.showDrillRoomArrowWidget(user, QPoint(windowRight - 5, 300));
    CDrillRoomArrowWidget* popup = list.arrowWidget();
    QVERIFY(popup->isVisible());
    // QRect::right is left + width - 1, so 1 is added to get the real edge. At least 21 px have to
    // remain between it and the window's edge.
    QVERIFY2(popup->geometry().right() + 1 <= windowRight - 21, qPrintable(QString::number(popup->geometry().right())));
    // The bottom edge lies 10 px below the given point: 300 + 10 = 310.
    QCOMPARE(popup->geometry().bottom() + 1, 310);
    QCOMPARE(popup->stageButton()->text(), QStringLiteral("上台"));
    widgettest::saveShot(popup, QStringLiteral("popup"));
    popup->close();
    QVERIFY(!popup->isVisible());
    // Reused: a student on the stage reads "下台".
    user.onTableOrWall = true;
    // Uses the popup obtained above again, so its button text has to be refreshed at each show and
    // not just when it is created.
    list.showDrillRoomArrowWidget(user, QPoint(300, 300));
    QCOMPARE(popup->stageButton()->text(), QStringLiteral("下台"));
    // Away from the edges the popup is centred on the point's x.
    QCOMPARE(popup->geometry().left(), 300 - popup->width() / 2);
    popup->close();
}

void TestGroupRoom::praiseMoveType_data()
{
    QTest::addColumn<bool>("onStage");
    QTest::addColumn<QString>("moveType");
    // The move type tells the receivers whether the praised student is on the stage: "2" if he is
    // and "1" if not.
    QTest::newRow("on the stage") << true << R"("moveType":"2")";
    QTest::newRow("off the stage") << false << R"("moveType":"1")";
}

void TestGroupRoom::praiseMoveType()
{
    QFETCH(bool, onStage);
    QFETCH(QString, moveType);
    CDrillRoomArrowWidget popup(m_window, false, QStringLiteral("#000000"), QString(), 4);
    YqUserInfo user;
    user.userId = QStringLiteral("s7");
    user.online = true;
    user.onTableOrWall = onStage;
    popup.showDrillRoomArrowWidget(user, QPoint(300, 300));
    // click() does nothing on a disabled button, so the button is enabled by hand to make sure the
    // praise goes out.
    popup.praiseButton()->setEnabled(true);
    popup.praiseButton()->click();
    // The praise closes the popup by itself, which is why it is shown again for the removal below.
    QVERIFY(!popup.isVisible());
    const QStringList sent = m_room.waitForSent(1);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().startsWith(QStringLiteral("praise ")) && sent.first().contains(moveType)
                 && sent.first().contains(QStringLiteral("\"s7\"")) && sent.first().contains(QStringLiteral("THUMB_UP")),
             qPrintable(sent.first()));
    QCOMPARE(trackedIds(), QStringList{QStringLiteral("zbj_xzjs_dgdz")});
    // Remove sends the detach for the room's realm.
    m_room.mark();
    popup.showDrillRoomArrowWidget(user, QPoint(300, 300));
    popup.removeButton()->click();
    const QStringList detach = m_room.waitForSent(1);
    QCOMPARE(detach.size(), 1);
    QVERIFY2(detach.first().startsWith(QStringLiteral("detach_drill_room_user ")) && detach.first().contains(QStringLiteral("\"r-1\""))
                 && detach.first().contains(QStringLiteral("\"s7\"")),
             qPrintable(detach.first()));
}

void TestGroupRoom::stripBackgroundIsTheSidePanelPicture_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QSize>("placed"); // on a strip 330 wide; empty: left where it was
    // The side panels' pictures are 320 x 640. Previously the strip showed the window's
    // container picture (683 x 384) at its proportions.
    QTest::newRow("pink") << int(YqGlobal::ThemePink) << QSize(330, 660);
    QTest::newRow("blue") << int(YqGlobal::ThemeBlue) << QSize(330, 660);
    QTest::newRow("group") << int(YqGlobal::ThemeGroup) << QSize(330, 660);
    // Without a picture there are no proportions to work from. The invalid size tells the test to
    // expect the widget's size from before the change.
    QTest::newRow("default, no picture") << int(YqGlobal::ThemeDefault) << QSize();
}

void TestGroupRoom::stripBackgroundIsTheSidePanelPicture()
{
    QFETCH(int, theme);
    QFETCH(QSize, placed);
    CYqYavCore* core = CYqYavCore::instance();
    const AppTheme saved = core->appConfig.appTheme;
    // The theme is shared by all widgets, and a failed QCOMPARE returns at once. The guard
    // restores the theme on that way out too.
    const auto restore = qScopeGuard([core, saved] {
        core->changeAppTheme(saved.themeColor, saved.themeId, true);
        core->appConfig.appTheme = saved;
    });
    CStudentGroupRoomWidget strip(nullptr);
    strip.resize(330, 400);
    strip.show();
    const QSize before = strip.backgroundWidget()->size();
    core->changeAppTheme(static_cast<YqGlobal::ThemeColor>(theme), -1, true);
    // Tells the strip about the new theme by a direct call, so the check does not depend on who
    // else passes the change on.
    strip.appThemeColorChanged();
    const AppTheme& applied = core->appConfig.appTheme;
    // The address comes from the theme just applied, so the test follows the chat background of
    // each theme and holds no file names of its own.
    QCOMPARE(strip.backgroundWidget()->styleSheet(),
             QStringLiteral("QWidget#bgimage_widget{border-image:url(%1);}").arg(applied.chatBackgroundImg));
    QCOMPARE(strip.backgroundWidget()->size(), placed.isValid() ? placed : before);
}

void TestGroupRoom::stripRows()
{
    CStudentGroupRoomWidget strip(nullptr);
    strip.resize(330, 400);
    strip.show();

    QList<CGroupRoomStudentItemInfo> seats;
    // The test owns the users; the seats handed to the strip merely point to them.
    QList<YqUserInfo*> users;
    for (int i = 0; i < 7; ++i) {
        auto* user = new YqUserInfo;
        user->userId = QStringLiteral("s%1").arg(i);
        user->name = QStringLiteral("<i>n%1</i>").arg(i);
        users << user;
        // Seats with an even index are occupied, the odd ones are free. A free seat still has a
        // user record here, which shows that the flag decides what a cell displays.
        seats.append({QStringLiteral("Seat %1").arg(i), i % 2 == 0, user});
    }
    // High enough to show all three rows, so that a cell is made for each of the seven seats.
    strip.resize(330, 800);
    strip.setStudentSeatItemInfoList(seats);
    CStudentSeatListWidget* grid = strip.seatListWidget();
    // Three seats fill a row of 125 px, and the first row starts at 10. Seat 6 is in row 6 / 3 =
    // 2, so its top is 10 + 250 = 260; seats 3 and 2 on the next lines check the row break.
    QCOMPARE(grid->itemRect(6).top(), 10 + 2 * 125);
    QCOMPARE(grid->itemRect(3).top(), 10 + 125);
    QCOMPARE(grid->itemRect(2).top(), 10);
    QCOMPARE(grid->scrollBar()->singleStep(), 120);
    // Cells are created through the event loop, so they must be awaited before at(0) and at(1) are
    // used.
    QTRY_COMPARE(grid->pooledItems().size(), 7);
    CStudentSeatListItem* occupied = grid->pooledItems().at(0);
    CStudentSeatListItem* empty = grid->pooledItems().at(1);
    QCOMPARE(occupied->seatNameLabel()->text(), QStringLiteral("<i>n0</i>"));
    QCOMPARE(occupied->seatNameLabel()->textFormat(), Qt::PlainText);
    // The plate's dynamic property separates taken from free seats, so that a style sheet can
    // select on it.
    QCOMPARE(occupied->seatPlate()->property("seat").toBool(), true);
    QCOMPARE(empty->seatNameLabel()->text(), QStringLiteral("Seat 1"));
    QCOMPARE(empty->seatPlate()->property("seat").toBool(), false);
    QCOMPARE(occupied->studentItem()->pos(), QPoint(25, 10));
    QCOMPARE(occupied->seatPlate()->pos().y(), 45);
    QCOMPARE(occupied->seatNameLabel()->pos().y(), 81);
    QTest::qWait(50);
    widgettest::saveShot(&strip, QStringLiteral("strip"));
    // A record that vanishes leaves the cell's name as it was.
    delete users.takeFirst();
    strip.updateStudentSeatItemInfoList(seats);
    QCOMPARE(occupied->seatNameLabel()->text(), QStringLiteral("<i>n0</i>"));
    // takeFirst removed the deleted user from the list, so it is not deleted twice.
    qDeleteAll(users);
}

// ---- the management panel ----------------------------------------------------------------------

void TestGroupRoom::panelRemoveButtons()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // With no one seated there is nobody to remove, so both buttons start disabled. They follow
    // the seats from then on, without the panel being opened again.
    rooms->setDrillRoomSeatInfoList({seat("A"), seat("B")});
    rooms->showManagerStudentWidget(m_window->geometry(), m_window);
    CManagerStudentWidget* panel = rooms->managerStudentWidget();
    QVERIFY(panel);
    // In fonts this machine has; previously "Microsoft YaHei", which Debian lacks.
    QVERIFY2(YqPaintedTexts::inMissingFamilies(panel).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(panel).join(", ")));
    QVERIFY(!panel->removeButton()->isEnabled());
    QVERIFY(!panel->removeIconButton()->isEnabled());
    rooms->updateDrillRoomSeatInfoList({seat("B", "s2")});
    QVERIFY(panel->removeButton()->isEnabled());
    QVERIFY(panel->removeIconButton()->isEnabled());
    rooms->detachDrillRoomSeatInfoList({QStringLiteral("s2")});
    QVERIFY(!panel->removeButton()->isEnabled());

    // Applicants flip the page; a missing id changes nothing; a twice-listed id loses one entry.
    QCOMPARE(panel->applicantPage(), 0);
    rooms->addApplyDrillRoom({QStringLiteral("Ann"), QStringLiteral("a1")});
    QCOMPARE(panel->applicantPage(), 1);
    // Goes to the panel directly and not through the manager, which would refuse the repeated id.
    // The panel now has two entries for a1, and each removal takes one of them away.
    panel->addStudentNameItemInfo({QStringLiteral("Ann"), QStringLiteral("a1")});
    panel->removeStudentNameItemInfoList({QStringLiteral("zz")});
    QCOMPARE(panel->applicantList()->records().size(), 2);
    rooms->removeApplyDrillRoomList({QStringLiteral("a1")});
    QCOMPARE(panel->applicantList()->records().size(), 1);
    panel->removeStudentNameItemInfoList({QStringLiteral("a1")});
    QCOMPARE(panel->applicantPage(), 0);

    // Remove everybody asks first, then sends the seated ids and stays open.
    rooms->updateDrillRoomSeatInfoList({seat("A", "s1"), seat("B", "s2")});
    // Set after the seats are filled, so that the detach is the one request counted.
    m_room.mark();
    rooms->addApplyDrillRoomList(applicants({QStringLiteral("a7"), QStringLiteral("a8")}));
    QTest::qWait(50);
    widgettest::saveShot(panel, QStringLiteral("panel"));
    panel->removeButton()->click();
    CYqMessageBox* box = nullptr;
    // Asks for the box in each try, because it appears through the event loop after the click.
    QTRY_VERIFY((box = m_window->findChild<CYqMessageBox*>()) != nullptr);
    QCOMPARE(box->titleLine()->text(), QStringLiteral("确定要全部移出教室吗？"));
    // The click on the button is tracked, before the question has been answered.
    QCOMPARE(trackedIds(), QStringList{QStringLiteral("zbj_xzjs_ycjs")});
    box->rightBt()->click();
    const QStringList sent = m_room.waitForSent(1);
    QCOMPARE(sent.size(), 1);
    // One request carries all seated ids in the order of the seats. The waiting applicants a7 and
    // a8 are not in it.
    QVERIFY2(sent.first().startsWith(QStringLiteral("detach_drill_room_user ")) && sent.first().contains(R"(["s1","s2"])"),
             qPrintable(sent.first()));
    QVERIFY(rooms->managerStudentWidget());
    // Waits until the box is really gone, so that it is not left on the window for the next test
    // to find.
    QTRY_VERIFY(!m_window->findChild<CYqMessageBox*>());
}

void TestGroupRoom::panelFullRoomSendsNothing()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // The only seat is taken, so the room is full and an agreement cannot be carried out.
    rooms->setDrillRoomSeatInfoList({seat("A", "s1")});
    rooms->setApplyDrillRoomList(applicants({QStringLiteral("a1")}));
    rooms->showManagerStudentWidget(m_window->geometry(), m_window);
    CStudentNameListWidget* list = rooms->managerStudentWidget()->applicantList();
    QTRY_COMPARE(list->pooledItems().size(), 1);
    list->pooledItems().first()->agreeButton()->click();
    // The refusal happens in the client: no request goes out, but the click is tracked all the
    // same.
    QVERIFY(m_room.sentOnly(QString()));
    bool toast = false;
    // The toast is looked for around the list, under the same parent, and recognised by its full
    // text.
    for (QLabel* label : list->parentWidget()->findChildren<QLabel*>())
        toast |= label->text() == QStringLiteral("小组教室已满员，请移出学生后再添加");
    QVERIFY(toast);
    QCOMPARE(trackedIds(), QStringList{QStringLiteral("zbj_xzjs_tyxsjr")});
    // With a free seat the agree goes out for that applicant.
    rooms->updateDrillRoomSeatInfoList({seat("A")});
    m_room.mark();
    list->pooledItems().first()->agreeButton()->click();
    const QStringList sent = m_room.waitForSent(1);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().startsWith(QStringLiteral("agree_join_drill_room ")) && sent.first().contains(R"(["a1"])"),
             qPrintable(sent.first()));
}

void TestGroupRoom::panelAutoAgreeSwitch()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setDrillRoomSeatInfoList({seat("A"), seat("B")});
    rooms->setApplyDrillRoomList(applicants({QStringLiteral("a1")}));
    rooms->showManagerStudentWidget(m_window->geometry(), m_window);
    CManagerStudentWidget* panel = rooms->managerStudentWidget();
    // The setter just shows a state. If it acted like a click, opening the panel with the switch
    // on would agree applicants and track an event nobody caused.
    panel->setAutoAgreeJoin(true);
    QVERIFY(panel->autoJoinBox()->isChecked());
    QVERIFY(!rooms->isAutoAgreeJoin());
    QVERIFY(m_room.sentOnly(QString()));
    QVERIFY(trackedIds().isEmpty());
    // The box was ticked by the setter, so this first click unticks it and is tracked as switching
    // off.
    panel->autoJoinBox()->click(); // unticks
    QVERIFY(!rooms->isAutoAgreeJoin());
    // Switching on also handles applicants who are already waiting: a1 is agreed at once, without
    // a new application having to arrive.
    panel->autoJoinBox()->click();
    QVERIFY(rooms->isAutoAgreeJoin());
    QCOMPARE(trackedIds(), (QStringList{QStringLiteral("zbj_xzjs_gbzdjr"), QStringLiteral("zbj_xzjs_kqzdjr")}));
    const QStringList sent = m_room.waitForSent(1);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().contains(R"(["a1"])"), qPrintable(sent.first()));
}

void TestGroupRoom::panelEndSendsOneClose()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->showManagerStudentWidget(m_window->geometry(), m_window);
    CManagerStudentWidget* panel = rooms->managerStudentWidget();
    QPushButton* end = panel->findChild<QPushButton*>(QStringLiteral("endGroupRoomButton"));
    QVERIFY(end);
    // A cancelled box sends nothing.
    end->click();
    CYqMessageBox* box = nullptr;
    QTRY_VERIFY((box = m_window->findChild<CYqMessageBox*>()) != nullptr);
    // The left button cancels: the panel stays and no request is sent.
    box->leftBt()->click();
    QVERIFY(m_room.sentOnly(QString()));
    // The first box has to be gone before the second click, or findChild could return the old box
    // instead of the new one.
    QTRY_VERIFY(!m_window->findChild<CYqMessageBox*>());
    end->click();
    QTRY_VERIFY((box = m_window->findChild<CYqMessageBox*>()) != nullptr);
    QCOMPARE(box->titleLine()->text(), QStringLiteral("确定要结束连线吗？"));
    box->rightBt()->click();
    QTRY_VERIFY(!rooms->managerStudentWidget());
    // The full text is compared, so a second close or any other request after init's mark would
    // fail here.
    QVERIFY(m_room.sentOnly(QStringLiteral(R"(close_drill_room [{"roomRealm":"r-1"}])")));
    // The event belongs to the end button and not to the confirmation: two clicks give two events,
    // although one was cancelled.
    QCOMPARE(trackedIds(), (QStringList{QStringLiteral("zbj_xzjs_jslx"), QStringLiteral("zbj_xzjs_jslx")}));
}

// ---- the creator -------------------------------------------------------------------------------

void TestGroupRoom::creatorCapacityLocks()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    QList<QSharedPointer<GRCStuInfo>> roster{student("a"), student("b"), student("c"), student("d")};
    rooms->showConnectCreatorWidget(m_window, 2, roster);
    CGroupRoomCreatorWidget* creator = rooms->connectCreatorWidget();
    QVERIFY(creator);
    QCOMPARE(creator->findChild<QLabel*>(QStringLiteral("titleInfoLabel"))->text(), QStringLiteral("最多支持添加2位学生"));
    // A room cannot be started without a student, so the button waits for the first choice.
    QVERIFY(!creator->startButton()->isEnabled());
    QTRY_COMPARE(creator->chooseList()->pooledItems().size(), 4);
    // In fonts this machine has; previously "Microsoft YaHei", which Debian lacks.
    QVERIFY2(YqPaintedTexts::inMissingFamilies(creator).isEmpty(), qPrintable(YqPaintedTexts::inMissingFamilies(creator).join(", ")));

    // The row pointers are kept for the steps below, which look at the same rows as the choice
    // changes.
    const QList<CCheckStudentItem*> rows = creator->chooseList()->pooledItems();
    // A click anywhere on the row and a click on its checkbox both choose the student.
    QTest::mouseClick(rows.at(0), Qt::LeftButton);
    rows.at(1)->checkBox()->click();
    QCOMPARE(creator->chosen().size(), 2);
    QVERIFY(creator->startButton()->isEnabled());
    QCOMPARE(creator->chosenCountLabel()->text(), QStringLiteral("2人"));
    // At the limit of 2 the chosen rows stay enabled, since unticking them is the way to change
    // the choice. The other rows are locked.
    QVERIFY(rows.at(0)->isEnabled() && rows.at(1)->isEnabled());
    QVERIFY(!rows.at(2)->isEnabled() && !rows.at(3)->isEnabled());
    QTest::qWait(50);
    widgettest::saveShot(creator, QStringLiteral("creator"));
    // Unticking unlocks the others.
    rows.at(1)->checkBox()->click();
    QVERIFY(rows.at(2)->isEnabled() && rows.at(3)->isEnabled());
    rows.at(3)->checkBox()->click();
    QVERIFY(!rows.at(2)->isEnabled());
    // Removing on the right unlocks them as well and unticks the row.
    QTRY_COMPARE(creator->chosenList()->pooledItems().size(), 2);
    // The right list holds a and then d, in the order they were chosen, so the second entry is d
    // and belongs to row 3 on the left.
    creator->chosenList()->pooledItems().at(1)->removeButton()->click();
    QCOMPARE(creator->chosen().size(), 1);
    QVERIFY(rows.at(2)->isEnabled());
    QVERIFY(!rows.at(3)->checkBox()->isChecked());
    // The search keeps the roster order and ignores case.
    roster.at(2)->userName = QStringLiteral("Zed");
    creator->setStudentList(roster);
    // The letters differ in case from "Zed" and still find it; the other three names do not match.
    creator->searchEdit()->setText(QStringLiteral("zED"));
    QTRY_VERIFY(creator->chooseList()->isVisible());
    QCOMPARE(creator->chooseList()->records().size(), 1);
    creator->searchEdit()->setText(QStringLiteral("nobody"));
    QVERIFY(creator->rosterPlaceholder()->isVisible());
    // The placeholder tells a search without a match from a roster without students. Its text
    // changes back once the search is empty, even though the roster is then shown.
    QCOMPARE(creator->rosterPlaceholderLabel()->text(), QStringLiteral("暂无搜索结果"));
    creator->searchEdit()->setText(QString());
    QCOMPARE(creator->rosterPlaceholderLabel()->text(), QStringLiteral("暂无学生"));
    QCOMPARE(creator->chooseList()->records().size(), 4);
}

void TestGroupRoom::creatorStatusPrecedence_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("unsupported");
    QTest::addColumn<bool>("applet");
    QTest::addColumn<bool>("examUncommitted");
    QTest::addColumn<bool>("inTask");
    QTest::addColumn<QString>("status");
    // Each row switches off the reason that won in the row before, so the next one must show. The
    // last row has none left.
    QTest::newRow("offline first") << false << true << true << true << true << "已离线";
    QTest::newRow("then the version") << true << true << true << true << true << "版本过低";
    QTest::newRow("then the applet") << true << false << true << true << true << "小程序上课";
    QTest::newRow("then the exam") << true << false << false << true << true << "考试中";
    QTest::newRow("then the task") << true << false << false << false << true << "任务进行中";
    QTest::newRow("free") << true << false << false << false << false << "";
}

void TestGroupRoom::creatorStatusPrecedence()
{
    QFETCH(bool, online);
    QFETCH(bool, unsupported);
    QFETCH(bool, applet);
    QFETCH(bool, examUncommitted);
    QFETCH(bool, inTask);
    QFETCH(QString, status);
    CYqYavCore* core = CYqYavCore::instance();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    core->examState.examId = 9;
    core->examState.status = 1;
    // The list says who has committed, so the test's flag is inverted: examUncommitted true gives
    // committed false.
    rooms->updateExamCommittedList({{QStringLiteral("a"), !examUncommitted}});
    // Goes through the status list, the same way the manager learns of a task in use, instead of
    // setting a field of the record.
    if (inTask) {
        const QList<StudyRoomModuleStatusInfo> busy{{QStringLiteral("a"), QStringLiteral("exam"), QStringLiteral("ON")}};
        rooms->updateStudyRoomStatusList(&busy);
    }
    QSharedPointer<GRCStuInfo> info = student(QStringLiteral("a"), online);
    info->unsupported = unsupported;
    info->applet = applet;
    rooms->showConnectCreatorWidget(m_window, 3, {info});
    // Showing the creator writes the status into the shared record, so it can be read here before
    // a row exists.
    QCOMPARE(info->statusText, status);
    CGroupRoomCreatorWidget* creator = rooms->connectCreatorWidget();
    QTRY_COMPARE(creator->chooseList()->pooledItems().size(), 1);
    CCheckStudentItem* row = creator->chooseList()->pooledItems().first();
    // Any status locks the row: a student who cannot join cannot be ticked either.
    QCOMPARE(row->isEnabled(), status.isEmpty());
    QCOMPARE(row->statusLabel()->text(), status);
    // A committed exam lets the student fall through at the manager's signal.
    if (status == QStringLiteral("考试中")) {
        // The commit arrives while the creator is open. In this row the student is also in a task,
        // so the next reason takes over and the status is not emptied.
        rooms->updateExamCommittedList({{QStringLiteral("a"), true}});
        QCOMPARE(info->statusText, QStringLiteral("任务进行中"));
    }
    core->examState = ClassroomExamState();
}

void TestGroupRoom::creatorOfflineChosen()
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    QSharedPointer<GRCStuInfo> a = student(QStringLiteral("a"));
    QSharedPointer<GRCStuInfo> b = student(QStringLiteral("b"));
    a->userName = QStringLiteral("<b>A</b>");
    rooms->showConnectCreatorWidget(m_window, 3, {a, b});
    CGroupRoomCreatorWidget* creator = rooms->connectCreatorWidget();
    QTRY_COMPARE(creator->chooseList()->pooledItems().size(), 2);
    QCOMPARE(creator->chooseList()->pooledItems().at(0)->nameLabel()->textFormat(), Qt::PlainText);
    // Both are chosen while online; choosing a after the status change would no longer be
    // possible.
    creator->chooseList()->pooledItems().at(0)->checkBox()->click();
    creator->chooseList()->pooledItems().at(1)->checkBox()->click();
    // "a" goes offline: still chosen, marked, out of the join list.
    YqUserInfo gone;
    gone.userId = QStringLiteral("a");
    gone.online = false;
    // Plays the part of a user update from the room. The creator finds the student by id and works
    // out the status again.
    emit Uifeatures::instance()->sigUpdateUserInfo(gone);
    QCOMPARE(a->statusText, QStringLiteral("已离线"));
    // Going offline does not remove the choice: the row stays on the right, greyed and with its
    // status, so the teacher can see who will be missing.
    QTRY_COMPARE(creator->chosenList()->pooledItems().size(), 2);
    CDeleteStudentItem* chosenRow = creator->chosenList()->pooledItems().at(0);
    QVERIFY(!chosenRow->nameLabel()->isEnabled());
    QVERIFY(chosenRow->statusLabel()->isVisibleTo(chosenRow));
    QList<QMap<QString, QString>> selected;
    QStringList order;
    QList<QStringList> opened;
    // Both handlers write to the same list, which records the order in which the two signals come.
    connect(creator, &CGroupRoomCreatorWidget::sigSelectedUidList, this, [&](const QMap<QString, QString>& map) {
        selected << map;
        order << QStringLiteral("selected");
    });
    connect(creator, &CGroupRoomCreatorWidget::sigOpenGroupRoom, this, [&](const QStringList& ids) {
        opened << ids;
        order << QStringLiteral("open");
    });
    creator->startButton()->click();
    // The names are handed over before the room is opened, so whoever handles the opening can
    // already look them up.
    QCOMPARE(order, (QStringList{QStringLiteral("selected"), QStringLiteral("open")}));
    const QMap<QString, QString> map = selected.first();
    // The map names everyone chosen, the offline student included, while the list for opening
    // holds just those who can join, here b.
    QCOMPARE(map.keys(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(map.value(QStringLiteral("a")), QStringLiteral("<b>A</b>"));
    QCOMPARE(opened.first(), QStringList{QStringLiteral("b")});
    // The manager keeps the names after the creator has gone.
    QCOMPARE(rooms->selectedUidNameList(), map);
    QTRY_VERIFY(!rooms->connectCreatorWidget());
}

void TestGroupRoom::creatorCounter()
{
    CYqYavCore* core = CYqYavCore::instance();
    // Two of a class of five online in the roster.
    core->courseInfo.listedStudentCount = 2;
    core->courseInfo.onlineStudentCount = 5;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->showConnectCreatorWidget(m_window, 3, {});
    CGroupRoomCreatorWidget* creator = rooms->connectCreatorWidget();
    // A tolerance of 2 px covers the rounding when odd sizes are halved.
    QVERIFY((creator->geometry().center() - m_window->frameGeometry().center()).manhattanLength() <= 2);
    QCOMPARE(creator->onlineCountLabel()->text(), QStringLiteral("在线 2/5人"));
    QVERIFY(creator->rosterPlaceholder()->isVisible());
    QVERIFY(creator->chosenPlaceholder()->isVisible());
    // Sets the numbers directly, without changing the core.
    creator->updateOnlineStuCount(3, 8);
    QCOMPARE(creator->onlineCountLabel()->text(), QStringLiteral("在线 3/8人"));
    // An update for a user not in the roster still refreshes the counter, with the class total.
    core->courseInfo.onlineStudentCount = 10;
    YqUserInfo stranger;
    stranger.userId = QStringLiteral("zz");
    emit Uifeatures::instance()->sigUpdateUserInfo(stranger);
    // The counter is read from the core again, so it shows 2 and 10 and the 3/8 set by hand is
    // lost.
    QCOMPARE(creator->onlineCountLabel()->text(), QStringLiteral("在线 2/10人"));
    // The counts live in the shared core and init does not reset them, so the test puts them back
    // itself.
    core->courseInfo.listedStudentCount = 0;
    core->courseInfo.onlineStudentCount = 0;
}

// The widgets need a full application object, so this main creates one with a GUI.
QTEST_MAIN(TestGroupRoom)
#include "tst_grouproom.moc"
