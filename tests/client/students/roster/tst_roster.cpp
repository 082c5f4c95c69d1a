// The roster's records, counts, orders, filters, views and go-up tools, on its own panel.
#include "CStudentGroupWidget.h"
#include "CStudentHeadItem.h"
#include "CMessageTip.h"
#include "CTeamClassSocket.h"
#include "CTipsButton.h"
#include "CElidedLabel.h"
#include "CTutorListItem.h"
#include "CStudentListWidget.h"
#include "CHoverToolArrowWidget.h"
#include "RoomRequestRecords.h"
#include "SeatServices.h"
#include "SocketRecords.h"
#include "StudentsTestKit.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace studentstest;

namespace {

// The defaults describe an online human student without a tutor, so {"a"} is enough for the usual
// case. Fields are filled by position: {"c", true, true} is an online robot, and {"a", true,
// false, "t1"} an online human of tutor t1.
struct Person {
    QString id;
    bool online = true;
    bool robot = false;
    QString tutorId;
};

// Allocates the record on the heap. Once a group is loaded into a list, the list owns its records;
// a test that loads no list must delete them itself, as sortStudentList does.
YqUserInfo* record(const Person& p)
{
    auto* user = new YqUserInfo(student(p.id, QStringLiteral("name-") + p.id, p.online));
    user->robot = p.robot;
    user->tutorId = p.tutorId;
    return user;
}

// An empty alias falls back to one made from the seq: group(3, ...) is named "G3" with the alias
// "group 3". The group holds raw pointers, so copying a StudentGroup shares its records and must
// not lead to a second delete.
StudentGroup group(int seq, const QList<Person>& people, const QString& alias = QString())
{
    StudentGroup g;
    g.seq = seq;
    g.name = QStringLiteral("G%1").arg(seq);
    g.aliasName = alias.isEmpty() ? QStringLiteral("group %1").arg(seq) : alias;
    for (const Person& p : people)
        g.students.append(record(p));
    return g;
}

// A null slot is written as "null", so a list with an emptied slot fails the comparison with
// readable text instead of crashing the test.
QStringList ids(const QList<YqUserInfo*>& users)
{
    QStringList out;
    for (const YqUserInfo* u : users)
        out << (u ? u->userId : QStringLiteral("null"));
    return out;
}

// Returns a reference into the core singleton. The tests write the totals here before a call and
// read the counters back after it, and the values outlive the list, which is why init() sets them
// again.
CourseInfo& course()
{
    return CYqYavCore::instance()->courseInfo;
}

} // namespace

// Each test builds its own CStudentListWidget on the stack, feeds it records made by group(), and
// checks both the widget and the counters in the shared course info. A load takes ownership of the
// records; a merge takes or frees the incoming ones and leaves null slots behind.
class TestRoster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startTracker(); }
    // Qt Test runs this before every test function and before every data row, so the rows of one
    // table do not see each other's counters either.
    void init()
    {
        freshState();
        // In these tests 2 is a lesson that is not big and 0 is a big one. Tests that need the
        // view switch or the classmate filters set 0 themselves, before they build the list.
        course().classType = 2;
        course().courseMark = 0;
        course().playType = 0;
        course().onlineStudentCount = 0;
        course().listedStudentCount = 0;
        // Drops the hooks of the previous test. The pkStage hook of pkStageDisablesTools refers to
        // a local variable there and must not be called once that test has returned.
        SeatServices::instance() = SeatServices();
    }

    void loadCountsOnlineStudentsNotRobots();
    void mergeOnlineToOffline();
    void mergeNewSeqIsAppendedInOrder();
    void mergeNewUserGoesLast();
    void mergeBadInput();
    void pageIsEmptiedByTheLoad();
    void countStaysWithinTotal();
    void sortStudentList_data();
    void sortStudentList();
    void classFilters_data();
    void classFilters();
    void perUserUpdates();
    void manyGroupsOnlyVisibleRows();
    void classViewRegroupsInFirstSeenOrder();
    void updateGroupViewInAllViewFreesRecords();
    void reloadLeavesNoPooledRowWithFreedRecords_data();
    void reloadLeavesNoPooledRowWithFreedRecords();
    void clickedTutorTakesTheBrightText();
    void scrollHidesHoverTools();
    void scrollHandleTakesTheTheme_data();
    void scrollHandleTakesTheTheme();
    void goUpWrapsToTheNextOnlineGroup();
    void nextGroupIndexWrapsToZero();
    void autoOnTableGoesUpAtOnceThenCountsDown();
    void autoOnTableWithoutOnlineStudent();
    void pkStageDisablesTools();
};

// Of the five students, a and d count: b and e are offline and c is a robot. The class total
// starts at 0, below the two found online, so both halves of the label become 2.
void TestRoster::loadCountsOnlineStudentsNotRobots()
{
    CStudentListWidget list(340, 500, nullptr);
    QVERIFY(list.emptyPlaceholder());
    list.addAllStudentGroup({group(1, {{"a", true}, {"b", false}, {"c", true, true}}), group(2, {{"d", true}, {"e", false}})});
    QCOMPARE(course().listedStudentCount, 2);
    QCOMPARE(course().onlineStudentCount, 2); // the class total is raised to the online count
    QCOMPARE(list.countLabel()->text(), QStringLiteral("(2/2)"));
    QVERIFY(!list.emptyPlaceholder());
    // A reload from an empty roster keeps the placeholder away and the count at 0.
    list.addAllStudentGroup(QList<StudentGroup>());
    QVERIFY(!list.emptyPlaceholder());
    QCOMPARE(course().listedStudentCount, 0);
}

// A merge updates the listed record in place, so pointers handed out by getUserInfoById stay valid
// across it. The count goes from 2 to 1 because a changes from online to offline.
void TestRoster::mergeOnlineToOffline()
{
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {{"a", true}, {"b", true}})});
    QCOMPARE(course().listedStudentCount, 2);
    YqUserInfo* listed = list.getUserInfoById("a");
    QList<StudentGroup> incoming{group(1, {{"a", false}})};
    // A changed name beside the changed online flag shows that the merge copies the other fields
    // too, not just the status.
    incoming[0].students[0]->name = QStringLiteral("renamed");
    list.updateStudentGroup(incoming);
    QCOMPARE(course().listedStudentCount, 1);
    QCOMPARE(list.getUserInfoById("a"), listed);
    QCOMPARE(listed->name, QStringLiteral("renamed"));
    QVERIFY(!listed->online);
    // The incoming record was freed and its slot emptied: the caller frees only its containers.
    QCOMPARE(incoming[0].students.size(), 1);
    QVERIFY(!incoming[0].students[0]);
    // Offline again changes nothing; a robot going offline is never counted.
    QList<StudentGroup> again{group(1, {{"a", false}, {"b", false, true}})};
    list.updateStudentGroup(again);
    QCOMPARE(course().listedStudentCount, 1);
}

void TestRoster::mergeNewSeqIsAppendedInOrder()
{
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {{"a"}}), group(5, {{"b"}})});
    QList<StudentGroup> incoming{group(3, {{"c"}, {"d", false}, {"r", true, true}})};
    list.updateStudentGroup(incoming);
    QList<int> seqs;
    for (const StudentGroup& g : list.groups())
        seqs << g.seq;
    // Group 3 lands between 1 and 5, so a new group is placed by its seq and not simply at the
    // end.
    QCOMPARE(seqs, (QList<int>{1, 3, 5}));
    // a and b were counted at the load and c adds one. d is offline and r is a robot, so they are
    // listed without being counted.
    QCOMPARE(course().listedStudentCount, 3);
    QVERIFY(list.getUserInfoById("d"));
    QVERIFY(!incoming[0].students[0]);
}

// The incoming group names n before a, yet n ends up behind the known users: a merge keeps the
// listed order and appends newcomers. The count goes from 3 to 4 for n alone, since a was already
// online.
void TestRoster::mergeNewUserGoesLast()
{
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {{"a"}, {"b"}}), group(2, {{"c"}})});
    QList<StudentGroup> incoming{group(1, {{"n"}, {"a"}}, QStringLiteral("new alias"))};
    list.updateStudentGroup(incoming);
    QCOMPARE(ids(list.groups().at(0).students), (QStringList{"a", "b", "n"}));
    QCOMPARE(list.groups().at(0).aliasName, QStringLiteral("new alias"));
    QCOMPARE(list.getGroupUserIds(1), (QList<QString>{"a", "b", "n"}));
    QCOMPARE(course().listedStudentCount, 4);
}

void TestRoster::mergeBadInput()
{
    CStudentListWidget list(340, 500, nullptr);
    // Two listed groups share a seq: the second pass meets the slots the first one emptied.
    StudentGroup twin = group(1, {{"x"}});
    list.addAllStudentGroup({group(1, {{"a"}}), twin});
    QList<StudentGroup> incoming{group(1, {{"a", false}, {"y"}})};
    // The incoming students are now a, null, y. The merge has to step over the null and still
    // reach y behind it.
    incoming[0].students.insert(1, nullptr);
    list.updateStudentGroup(incoming);
    // The first group with seq 1 takes both a and y and leaves their slots null. The twin with the
    // same seq then finds nothing to take and keeps just x, so no record ends up in two groups.
    QCOMPARE(ids(list.groups().at(0).students), (QStringList{"a", "y"}));
    QCOMPARE(ids(list.groups().at(1).students), (QStringList{"x"}));
    // A new group that repeats a user and a seq: merged once.
    QList<StudentGroup> repeated{group(7, {{"z"}, {"z", false}}), group(7, {{"z"}})};
    list.updateStudentGroup(repeated);
    StudentGroup seven;
    // Despite the method's name, 7 is matched against the seq: the list holds three groups, so it
    // cannot be a position. The copy in seven points at the list's own records, so the test must
    // not delete them.
    QVERIFY(list.getGroupInfoByIndex(7, &seven));
    QCOMPARE(ids(seven.students), (QStringList{"z"}));
    // The trace is 2 after the load (a, x), still 2 after the first merge (a leaves, y joins), and
    // 3 after z. The repeats of z neither add to the count nor take from it.
    QCOMPARE(course().listedStudentCount, 3); // x, y, z
    QVERIFY(course().listedStudentCount >= 0);
    // Empty lists and null pages change nothing.
    QList<StudentGroup> none;
    list.updateStudentGroup(none);
    // The cast picks the overload that takes a page, which has to accept null.
    list.addAllStudentGroup(static_cast<StudentPage*>(nullptr));
    list.deviceStateChange("a", nullptr);
    list.updateOnlineStatus("nobody", true);
    QCOMPARE(list.groups().size(), 3);
}

// The page and the list would otherwise both hold the same record pointers. The load empties the
// page's groups, so the page's owner can run its usual cleanup without deleting records that now
// belong to the list.
void TestRoster::pageIsEmptiedByTheLoad()
{
    CStudentListWidget list(340, 500, nullptr);
    auto page = std::make_unique<StudentPage>();
    page->studentGroups = {group(1, {{"a"}})};
    list.addAllStudentGroup(page.get());
    QVERIFY(page->studentGroups.isEmpty());
    QVERIFY(list.getUserInfoById("a"));
    deleteStudentGroups(page->studentGroups); // what the page's owner does: nothing left to free
}

void TestRoster::countStaysWithinTotal()
{
    CStudentListWidget list(340, 500, nullptr);
    course().onlineStudentCount = 10;
    // A negative counter is raised to 0 before it reaches the label. In the load that follows, the
    // total of 10 stays, because it already exceeds the two students online.
    course().listedStudentCount = -3;
    list.updateOnlineStudentCount();
    QCOMPARE(course().listedStudentCount, 0);
    QCOMPARE(list.countLabel()->text(), QStringLiteral("(0/10)"));
    list.addAllStudentGroup({group(1, {{"a"}, {"b"}})});
    QCOMPARE(list.countLabel()->text(), QStringLiteral("(2/10)"));
}

// "ahead" is the id of the user that the moved one is to follow, and "-1" means that nobody is
// ahead. Moving a behind b turns a, b, c, d into b, a, c, d.
void TestRoster::sortStudentList_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("ahead");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("to the front") << "c" << "-1" << QStringList{"c", "a", "b", "d"};
    QTest::newRow("after b") << "a" << "b" << QStringList{"b", "a", "c", "d"};
    QTest::newRow("after the last") << "a" << "d" << QStringList{"b", "c", "d", "a"};
    QTest::newRow("unknown ahead keeps the place") << "b" << "zz" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("unknown user changes nothing") << "zz" << "-1" << QStringList{"a", "b", "c", "d"};
}

void TestRoster::sortStudentList()
{
    QFETCH(QString, moved);
    QFETCH(QString, ahead);
    QFETCH(QStringList, order);
    StudentGroup g = group(1, {{"a"}, {"b"}, {"c"}, {"d"}});
    CStudentListWidget::sortStudentList(g.students, moved, ahead);
    QCOMPARE(ids(g.students), order);
    // No list has taken these records, so they are freed here. The sort reorders the pointers in
    // place and drops none, even for an unknown id.
    qDeleteAll(g.students);
}

// In a big lesson a student keeps the classmates who share his tutor, and a tutor keeps the
// students assigned to him. A teacher, or anyone in a small lesson, keeps them all.
void TestRoster::classFilters_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("big");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("student, big lesson") << int(Role::Student) << true << QStringList{"a"};
    QTest::newRow("tutor, big lesson") << int(Role::Tutor) << true << QStringList{"b"};
    QTest::newRow("teacher, big lesson") << int(Role::Teacher) << true << QStringList{"a", "b", "c"};
    QTest::newRow("student, small lesson") << int(Role::Student) << false << QStringList{"a", "b", "c"};
}

void TestRoster::classFilters()
{
    QFETCH(int, role);
    QFETCH(bool, big);
    QFETCH(QStringList, kept);
    setRole(Role(role));
    course().classType = big ? 0 : 2;
    CStudentListWidget list(340, 500, nullptr);
    CYqYavCore::instance()->loginInfo.selfInfo.tutorId = QStringLiteral("t-a");
    QList<YqUserInfo> users{student("a", "A"), student("b", "B"), student("c", "C")};
    users[0].tutorId = QStringLiteral("t-a");
    users[1].tutorId = QStringLiteral("self");
    // The filter removes entries from the passed list itself. a matches the student's tutor t-a, b
    // carries the tutor id "self", and c has no tutor, so c remains just in the rows where nothing
    // is filtered.
    list.filterClassmates(users);
    QStringList left;
    for (const YqUserInfo& u : users)
        left << u.userId;
    QCOMPARE(left, kept);
    // Outside an AI lesson, or with the box unticked, robots all stay.
    QList<YqUserInfo> robots{student("r", "R")};
    robots[0].robot = true;
    list.filterRobotAtOnlyCurrentStudent(robots);
    QCOMPARE(robots.size(), 1);
}

// Runs the single-user updates one after another on one listed record. The pointer a stays the
// list's own, so each effect can be read straight from it.
void TestRoster::perUserUpdates()
{
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {{"a"}})});
    YqUserInfo* a = list.getUserInfoById("a");
    a->thumbUpCount = 5;
    // This is a copy by value, so raising or lowering its count leaves the listed record alone
    // until updatePraise is called.
    YqUserInfo change = *a;
    change.thumbUpCount = 3;
    list.updatePraise(change);
    // The praise count can just grow: 3 is below the 5 already listed and is ignored, while the 9
    // that follows is taken.
    QCOMPARE(a->thumbUpCount, 5);
    change.thumbUpCount = 9;
    list.updatePraise(change);
    QCOMPARE(a->thumbUpCount, 9);
    list.updateOnlineStatus("a", false);
    QVERIFY(!a->online);
    QCOMPARE(course().listedStudentCount, 1); // the flag only, never the counters
    list.handsEvent("a", true);
    QVERIFY(a->handsUp);
    list.updateUserStepUpStatus("a", true);
    list.updateUserLianMaiStatus("a", true);
    QVERIFY(a->onTableOrWall && a->lianMai);
    DeviceState state;
    state.audio = false;
    list.deviceStateChange("a", &state);
    // Only the audio flag was cleared in the state, so the video flag must come through unchanged.
    QVERIFY(!a->audioDeviceOk && a->videoDeviceOk);
    JoinAllocatedGroupInfo info;
    info.userInfo = *a;
    info.userInfo.teacherRealmGroupSeq = 1;
    info.groupAliasName = QStringLiteral("confirmed");
    // "-1" has the same meaning as in sortStudentList: nobody is ahead, so the user goes to the
    // front of the group. The group is found by the seq 1 set in the user info.
    info.confirmAllocatedGroupAheadUserId = QStringLiteral("-1");
    list.userConfirmAllocatedGroup(info);
    QCOMPARE(list.groups().at(0).aliasName, QStringLiteral("confirmed"));
}

void TestRoster::manyGroupsOnlyVisibleRows()
{
    CStudentListWidget list(340, 600, nullptr);
    list.show();
    // The number of rows depends on the real height of the viewport, so the window has to be laid
    // out and exposed before the groups are loaded.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QList<StudentGroup> groups;
    for (int seq = 1; seq <= 200; ++seq)
        groups << group(seq, {{QStringLiteral("s%1").arg(seq)}});
    list.addAllStudentGroup(groups);
    const int band = list.scrollArea()->viewport()->height();
    // The 2 extra allow for a row cut at the top and another cut at the bottom. For example, a
    // band of 500 with rows of 120 gives 4 whole rows and so at most 6 widgets, whatever the
    // number of groups.
    const int most = band / CStudentGroupWidget::getWidgetHeight() + 2;
    QVERIFY2(list.groupRows().size() <= most, qPrintable(QString::number(list.groupRows().size())));
    QVERIFY(list.groupRows().size() >= 1);
    // The content keeps the full height of all 200 groups although few row widgets exist; the
    // scroll bar's range depends on it.
    QCOMPARE(list.listContent()->height(), 200 * CStudentGroupWidget::getWidgetHeight());
    // Scrolling to the end reuses the rows: the last group is shown, no new row is made.
    const int made = list.groupRows().size();
    list.scrollArea()->verticalScrollBar()->setValue(list.scrollArea()->verticalScrollBar()->maximum());
    QVERIFY(list.groupRows().size() <= made + 1);
    QVERIFY(list.getStudentHeadItemByUserId("s200"));
    // Head items are found through the rows, so a user scrolled out of view has none, while the
    // record itself stays in the roster. Callers must expect null here.
    QVERIFY(!list.getStudentHeadItemByUserId("s1"));
}

void TestRoster::classViewRegroupsInFirstSeenOrder()
{
    course().classType = 0; // a big lesson
    CStudentListWidget list(340, 600, nullptr);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    StudentGroup g1 = group(1, {{"a", true, false, "t1"}, {"b", true, false, "t2"}, {"c", true, false, "t1"}});
    StudentGroup g2 = group(2, {{"d", true, false, "t1"}});
    // These numbers are a second grouping, apart from the seq of the listed groups: a and d get 9
    // although they sit in groups 1 and 2, and c gets 4 although it shares group 1 with a.
    g1.students[0]->tutorRealmGroupSeq = 9;
    g1.students[0]->tutorRealmGroupName = QStringLiteral("nine");
    g1.students[2]->tutorRealmGroupSeq = 4;
    g2.students[0]->tutorRealmGroupSeq = 9;
    // g1 and g2 are copied, but their records are not: from here on the list owns them.
    list.addAllStudentGroup({g1, g2});
    QVERIFY(list.viewSwitch()->isVisibleTo(&list));
    QVERIFY(!list.viewSwitch()->isEnabled()); // until the lesson state lets the teacher act
    list.lessonStateChange();
    list.classViewButton()->click();
    QVERIFY(list.isClassView());
    auto* tutors = new QList<LecturerInfo*>;
    for (const char* id : {"t1", "t2"}) {
        auto* t = new LecturerInfo;
        t->userId = QLatin1String(id);
        t->username = QLatin1String(id);
        tutors->append(t);
    }
    list.updateGroupView(tutors);
    QVERIFY(tutors->isEmpty()); // the items took the records
    delete tutors;
    QCOMPARE(list.selectedTutorId(), QStringLiteral("t1"));
    QCOMPARE(list.tutorItems().size(), 2);
    // t1's students, regrouped by their class group, groups in first-seen order (9, then 4).
    QStringList shown;
    for (CStudentGroupWidget* row : list.groupRows()) {
        // Rows are pooled, so groupRows() may also hold hidden ones that are not part of the
        // current view.
        if (!row->isVisibleTo(&list))
            continue;
        QStringList users;
        for (const QString& id : {"a", "b", "c", "d"}) {
            if (row->getStudentHeadItemByUserId(id))
                users << id;
        }
        shown << QStringLiteral("%1@%2").arg(users.join(QLatin1Char('+'))).arg(row->y());
    }
    // t1, the first tutor, is selected. Its students come in the order a (9), c (4), d (9), so 9
    // is seen first and gathers a and d at the top, with c one row below. Sorting by number would
    // put c first; b belongs to t2 and is absent.
    QCOMPARE(shown, (QStringList{"a+d@0", QStringLiteral("c@%1").arg(CStudentGroupWidget::getWidgetHeight())}));
    // Back to all groups: the strip goes, every group comes back.
    list.allViewButton()->click();
    QVERIFY(!list.isClassView());
    QVERIFY(list.getStudentHeadItemByUserId("b"));
}

// In the all-groups view there is no tutor strip to take the records, so the call has to free them
// itself. It empties the list in both views, and the caller deletes only the container. A null
// list is accepted.
void TestRoster::updateGroupViewInAllViewFreesRecords()
{
    course().classType = 0;
    CStudentListWidget list(340, 600, nullptr);
    QVERIFY(!list.isClassView());
    auto* tutors = new QList<LecturerInfo*>{new LecturerInfo, new LecturerInfo};
    list.updateGroupView(tutors);
    QVERIFY(tutors->isEmpty()); // freed here, not left for the list's owner (ASan watches)
    delete tutors;
    QVERIFY(list.tutorItems().isEmpty());
    list.updateGroupView(nullptr);
}

void TestRoster::reloadLeavesNoPooledRowWithFreedRecords_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("a student out of view goes offline") << "offline";
    QTest::newRow("the lesson state changes") << "lesson";
    QTest::newRow("the view switch") << "view";
}

// A scrolled roster has made more rows than its first screen uses; the reload frees every record
// and leaves the surplus rows hidden. What follows reaches every row (ASan watches the reads).
void TestRoster::reloadLeavesNoPooledRowWithFreedRecords()
{
    QFETCH(QString, event);
    course().classType = 0; // a big lesson: the teacher has the view switch
    // Each call makes new records with the same ids. After the second load, a row that still
    // points at the first batch can therefore be told apart by address, though its ids look right.
    auto roster = [] {
        QList<StudentGroup> groups;
        for (int seq = 1; seq <= 12; ++seq)
            groups << group(seq, {{QStringLiteral("s%1").arg(seq)}, {QStringLiteral("m%1").arg(seq)}});
        return groups;
    };
    CStudentListWidget list(340, 600, nullptr);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.lessonStateChange();
    list.addAllStudentGroup(roster());
    QScrollBar* bar = list.scrollArea()->verticalScrollBar();
    // Steps pixel by pixel over one row height, so the position at which the most rows are partly
    // in view is reached whatever the viewport's height is.
    for (int value = 0; value < CStudentGroupWidget::getWidgetHeight(); ++value)
        bar->setValue(value); // a row cut at the top and one at the bottom: one row more
    list.addAllStudentGroup(roster());
    QCOMPARE(bar->value(), 0);
    int hidden = 0;
    for (CStudentGroupWidget* row : list.groupRows())
        hidden += row->isHidden() ? 1 : 0;
    // Guards the test's own premise: without a hidden surplus row, the steps below would not touch
    // the case at all.
    QVERIFY2(hidden > 0, "the reload left no row of the pool hidden");
    QVERIFY(!list.getStudentHeadItemByUserId(QStringLiteral("s12")));

    if (event == QLatin1String("offline")) {
        // s12 has no head item at this point, so the update works on the record alone. Scrolling
        // to the end must then bind a row to the new record, which the comparison of addresses
        // checks.
        list.updateOnlineStatus(QStringLiteral("s12"), false);
        QVERIFY(!list.getUserInfoById(QStringLiteral("s12"))->online);
        bar->setValue(bar->maximum());
        CStudentHeadItem* item = list.getStudentHeadItemByUserId(QStringLiteral("s12"));
        QVERIFY(item);
        QCOMPARE(item->userInfo(), list.getUserInfoById(QStringLiteral("s12")));
    } else if (event == QLatin1String("lesson")) {
        list.lessonStateChange();
    } else {
        list.classViewButton()->click();
        QVERIFY(list.isClassView());
        list.allViewButton()->click();
        QVERIFY(!list.isClassView());
    }
    // The rows in view show the new records, the group buttons of a group online.
    for (CStudentGroupWidget* row : list.groupRows()) {
        if (row->isHidden())
            continue;
        QVERIFY(row->stepUpButton());
        for (CStudentHeadItem* item : row->headItems()) {
            // Compares addresses, not ids, since an old record would carry the same id. Items that
            // are not shown in a row are left out.
            if (item->isVisibleTo(row))
                QVERIFY(item->userInfo() && list.getUserInfoById(item->userInfo()->userId) == item->userInfo());
        }
    }
}

void TestRoster::clickedTutorTakesTheBrightText()
{
    // Previously a click moved the check from one tutor to another through the button group,
    // which bypassed the item's own setChecked: the unchecked tutor kept the bright text and the
    // checked one stayed dim.
    course().classType = 2; // not a big lesson: the strip is built from the tutor map
    CStudentListWidget list(340, 600, nullptr);
    YqUserInfo first = student(QStringLiteral("tu1"), QStringLiteral("班主任一"));
    YqUserInfo second = student(QStringLiteral("tu2"), QStringLiteral("班主任二"));
    list.setTutorMapAndCreateView({first, second});
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QList<CTutorListItem*> items = list.tutorItems();
    QCOMPARE(items.size(), 2);
    // Joins the "status" property of the three labels, so a label that missed the change shows up
    // in the text: "2,0,2" would mean a dim name. Here 2 is the bright state and 0 the dim one.
    auto status = [](CTutorListItem* item) {
        QStringList values;
        // The cast gives the three pointers one common type, which the braced list needs to be
        // deduced.
        for (QLabel* label : {item->iconLabel(), static_cast<QLabel*>(item->nameLabel()), item->countLabel()})
            values << label->property("status").toString();
        return values.join(QLatin1Char(','));
    };
    QVERIFY(items.at(0)->isChecked());
    QCOMPARE(status(items.at(0)), QStringLiteral("2,2,2"));
    QTest::mouseClick(items.at(1), Qt::LeftButton);
    QVERIFY(items.at(1)->isChecked());
    QVERIFY(!items.at(0)->isChecked());
    QCOMPARE(status(items.at(1)), QStringLiteral("2,2,2"));
    QCOMPARE(status(items.at(0)), QStringLiteral("0,0,0"));
}

void TestRoster::scrollHidesHoverTools()
{
    CStudentListWidget list(340, 400, nullptr);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QList<StudentGroup> groups;
    for (int seq = 1; seq <= 20; ++seq)
        groups << group(seq, {{QStringLiteral("s%1").arg(seq)}});
    list.addAllStudentGroup(groups);
    list.showHoverToolWidget(*list.getUserInfoById("s1"), QPoint(100, 100), CStudentHeadItem::ListItem);
    QVERIFY(list.hoverTool()->isVisible());
    // The tool is placed at a point beside a student's item, and scrolling moves that item away
    // from under it, so any scroll has to hide it.
    list.scrollArea()->verticalScrollBar()->setValue(50);
    QVERIFY(!list.hoverTool()->isVisible());
    QVERIFY(!list.hoverToolEx()->isVisible());
}

void TestRoster::scrollHandleTakesTheTheme_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("handle");
    QTest::newRow("black") << int(YqGlobal::ThemeDefault) << "rgba(255, 255, 255, 0.2)";
    QTest::newRow("pink") << 1 << "rgba(0, 0, 0, 0.2)";
    QTest::newRow("group room") << 4 << "rgba(255, 255, 255, 0.2)";
}

void TestRoster::scrollHandleTakesTheTheme()
{
    QFETCH(int, theme);
    QFETCH(QString, handle);
    CYqYavCore* core = CYqYavCore::instance();
    // The theme is set before the list is built, because the test reads the style sheet straight
    // after construction.
    core->changeAppTheme(static_cast<YqGlobal::ThemeColor>(theme), -1, true);
    CStudentListWidget list(340, 500, nullptr);
    const QString sheet = list.scrollArea()->verticalScrollBar()->styleSheet();
    QVERIFY2(sheet.contains(QStringLiteral("QScrollBar::handle:vertical{min-height:50px;max-height:50px;border-radius:2px;background:") + handle + ";}"),
             qPrintable(sheet));
    QVERIFY2(sheet.contains(QStringLiteral("QScrollBar::handle:vertical:hover{background:") + handle + ";}"), qPrintable(sheet));
    // The theme lives in the core singleton, so it is put back for the tests that follow.
    core->changeAppTheme(YqGlobal::ThemeDefault, -1, true);
}

void TestRoster::goUpWrapsToTheNextOnlineGroup()
{
    StageLog stage;
    QList<int> seqs;
    StudentStageActions::instance().onTable = [&seqs](YavClientGlobal::StepUpType type, const QString&, int seq, const QRect&) {
        QCOMPARE(type, YavClientGlobal::StepUpGroupRotation);
        seqs << seq;
    };
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {{"a", false}}, "one"), group(2, {{"b", false}}, "two"), group(3, {{"c", true}}, "three")});
    // The next group is simply the first one here; whether anyone in it is online is looked at
    // when the button is used.
    QCOMPARE(list.nextGroupSeq(), 1);
    QVERIFY(list.autoBox()->isVisibleTo(&list));
    list.onBtGoUpClicked();
    // Groups 1 and 2 have nobody online and are skipped, so 3 goes up. The group after 3 wraps
    // round to "one", again without regard to who is online there.
    QCOMPARE(seqs, QList<int>{3});
    QCOMPARE(list.nextGroupName(), QStringLiteral("one"));
    QVERIFY(list.goUpButton()->disabledFlag());
    QVERIFY(takeEvents().contains(QStringLiteral("rqgoup/0090")));
    // A second click while the button is held does not go up again.
    list.goUpButton()->click();
    QCOMPARE(seqs.size(), 1);
    // The button is released after a delay, so the test polls for up to 10 seconds instead of
    // expecting it at once.
    QTRY_VERIFY_WITH_TIMEOUT(!list.goUpButton()->disabledFlag(), 10000);
    // Nobody online: nothing goes up, the button stays enabled.
    list.updateOnlineStatus("c", false);
    list.onBtGoUpClicked();
    QCOMPARE(seqs.size(), 1);
    QVERIFY(!list.goUpButton()->disabledFlag());
}

void TestRoster::nextGroupIndexWrapsToZero()
{
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {{"a"}}, "one"), group(2, {{"b"}}, "two"), group(3, {{"c"}}, "three")});
    list.updateNextGroupIndex(1);
    QCOMPARE(list.nextGroupSeq(), 2);
    // The argument is a position counted from 0: 1 gave the group with seq 2. With three groups
    // the last position is 2, so 3 is past the end and the next seq reads 0, which is no listed
    // group.
    list.updateNextGroupIndex(3);
    QCOMPARE(list.nextGroupSeq(), 0);
    QVERIFY(list.goUpTextLabel()->text().endsWith(QStringLiteral("上台")));
}

void TestRoster::autoOnTableGoesUpAtOnceThenCountsDown()
{
    StageLog stage;
    QList<int> kinds;
    StudentStageActions::instance().onTable = [&kinds](YavClientGlobal::StepUpType type, const QString&, int, const QRect&) {
        kinds << int(type);
    };
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {{"a"}}, "one"), group(2, {{"b"}}, "two")});
    list.onSetAutoOnTableOpen(true);
    QVERIFY(list.isAutoOnTableOpen());
    // Opening the mode sends the first group up at once, with a kind of its own that sets it apart
    // from a click on the button.
    QCOMPARE(kinds, QList<int>{int(YavClientGlobal::StepUpGroupAutoRotation)});
    QCOMPARE(list.goUpButton()->size(), QSize(130, 26));
    QVERIFY(list.stopButton()->isVisibleTo(&list));
    QVERIFY(!list.autoButton()->isVisibleTo(&list));
    QCOMPARE(list.countdownLabel()->text(), QStringLiteral("30s"));
    QVERIFY(list.goUpTextLabel()->text().endsWith(QStringLiteral("准备")));
    // The red dot on the stop button pulses while it runs.
    QMovie* pulse = list.autoOnTableDot()->movie();
    QVERIFY(pulse && pulse->isValid());
    QVERIFY(pulse->frameCount() > 1);
    QCOMPARE(pulse->state(), QMovie::Running);
    QVERIFY(list.autoOnTableDot()->isVisibleTo(&list));
    // The test calls the tick handler directly, so a whole round of 30 seconds needs no waiting.
    list.onAutoOnTableTimeout();
    QCOMPARE(list.countdownLabel()->text(), QStringLiteral("29s"));
    // With the tick above this makes 30: the countdown runs from 30 to 0, the second group goes
    // up, and the countdown starts again at 30.
    for (int tick = 0; tick < 29; ++tick)
        list.onAutoOnTableTimeout();
    QCOMPARE(kinds.size(), 2); // the 30th tick goes up again
    QCOMPARE(list.autoRemaining(), 30);
    list.onSetAutoOnTableTime(15);
    // A new interval replaces the running countdown at once; it does not wait for the next round.
    QCOMPARE(list.countdownLabel()->text(), QStringLiteral("15s"));
    list.onBtStopAutoOnTableClicked();
    QVERIFY(!list.isAutoOnTableOpen());
    QCOMPARE(list.goUpButton()->size(), QSize(100, 26));
    QVERIFY(!list.countdownLabel()->isVisibleTo(&list));
    QCOMPARE(pulse->state(), QMovie::NotRunning);
    QVERIFY(takeEvents().contains(QStringLiteral("xw_ls_zdst/0090")));
}

void TestRoster::autoOnTableWithoutOnlineStudent()
{
    // The window is declared before the list so that the list is destroyed first. The other way
    // round, the window would delete its child, which lives on the stack.
    QWidget window;
    // The refusal tip is created under the classroom window, and findChildren looks for it there.
    // The pointer is cleared at the end because the window is a local.
    CYqYavCore::instance()->classroomWindow = &window;
    CStudentListWidget list(340, 500, &window);
    list.addAllStudentGroup({group(1, {{"a", false}}), group(2, {{"b", false}})});
    list.onSetAutoOnTableOpen(true);
    QVERIFY(!list.isAutoOnTableOpen());
    const QList<CMessageTip*> tips = window.findChildren<CMessageTip*>();
    QCOMPARE(tips.size(), 1);
    QVERIFY(tips.at(0)->shownText().contains(QStringLiteral("开启失败，没有在线学生")));
    QVERIFY(!list.stopButton()->isVisibleTo(&list));
    CYqYavCore::instance()->classroomWindow = nullptr;
}

void TestRoster::pkStageDisablesTools()
{
    course().classType = 0;
    CStudentListWidget list(340, 500, nullptr);
    list.addAllStudentGroup({group(1, {{"a"}}), group(2, {{"b"}})});
    list.onSetAutoOnTableOpen(true);
    QVERIFY(list.isAutoOnTableOpen());
    int stage = 3;
    // The hook reads the variable by reference, so assigning to stage changes the answer of the
    // next call. The list is told to ask again through updateBtStatus().
    SeatServices::instance().pkStage = [&stage] { return stage; };
    list.updateBtStatus();
    QVERIFY(!list.goUpRow()->isEnabled());
    QVERIFY(!list.viewSwitch()->isEnabled());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(list.goUpRow()->graphicsEffect());
    QVERIFY(effect);
    QVERIFY(qAbs(effect->opacity() - 0.3) < 1e-6);
    // Entering the stage does more than dim the row to 0.3: it also ends a running automatic mode.
    QVERIFY(!list.isAutoOnTableOpen());
    stage = 0;
    list.updateBtStatus();
    QVERIFY(list.goUpRow()->isEnabled());
    // The opacity effect stays on the row and goes back to 1.0, so the pointer can be used without
    // a null check here.
    QVERIFY(qAbs(qobject_cast<QGraphicsOpacityEffect*>(list.goUpRow()->graphicsEffect())->opacity() - 1.0) < 1e-6);
}

// Supplies main() with a QApplication, which the widgets need. The moc include below it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRoster)
#include "tst_roster.moc"
