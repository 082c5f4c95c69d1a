// The group strip: its tiles and empty places, its title, when its group buttons show and what
// they ask, and how it answers the roster's state updates.
#include "CStudentGroupWidget.h"
#include "CStudentHeadItem.h"
#include "CStudentListWidget.h"
#include "CTipsButton.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <deque>

using namespace studentstest;

namespace {

// The width matters to the slot arithmetic in emptyPlaces(): 340 px leaves room for six 50 px
// tiles and a few pixels between them.
constexpr int kWidth = 340;

// Records the strip shows; they outlive it, as the roster's do.
struct Roster {
    // A deque keeps its elements in place when one is appended, so pointers handed to earlier
    // groups stay valid while later calls add students. A vector could move the records and leave
    // those pointers dangling.
    std::deque<YqUserInfo> users;
    // Appends new records on each call and returns a group that only points at them. The Roster
    // must therefore be declared before the strip, so that it is destroyed after it.
    StudentGroup group(int count, int seq = 3)
    {
        StudentGroup g;
        g.seq = seq;
        g.name = QStringLiteral("A");
        g.aliasName = QStringLiteral("A");
        for (int i = 0; i < count; ++i) {
            // The id number is the deque's size before the append, so ids stay unique across
            // groups: after group(3), group(8) starts at "s3". The names restart at "S0" with each
            // call.
            users.push_back(student(QStringLiteral("s%1").arg(users.size()), QStringLiteral("S%1").arg(i)));
            g.students.append(&users.back());
        }
        return g;
    }
};

// The button's icon is a single font character, so tests compare it with the code point expected
// for the state.
QString glyphOf(CTipsButton* button)
{
    return button->iconLabel()->text();
}

} // namespace

// Qt Test runs init() before each test function and before each data row, so the capacity of six
// and courseMark 2 hold at the start of each one. A test that needs other values sets them itself.
class TestGroupWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WIDGETTEST_FIXED_FONT();
        startTracker();
    }
    void init()
    {
        freshState();
        CYqYavCore* core = CYqYavCore::instance();
        // Six places are what the expected counts rest on: four students leave two empty places,
        // and eight overflow by two.
        core->groupStudentCapacity = 6;
        core->courseInfo.courseMark = 2;
    }

    void emptyPlaces();
    void surplusTilesAreHiddenAndReused();
    void title();
    void buttonsByStudents();
    void operationControl_data();
    void operationControl();
    void stepUpAndDown();
    void micLink();
    void praiseLimiter();
    void limiterKeepsABlockedPraiseDisabled();
    void stateUpdates();
    void screenshot();
};

void TestGroupWidget::emptyPlaces()
{
    Roster roster;
    StudentGroup four = roster.group(4);
    // Six places less four students gives the two empty-place labels expected below.
    CStudentGroupWidget strip(kWidth, 111, four, nullptr, nullptr);
    QCOMPARE(CStudentGroupWidget::getWidgetHeight(), 111);
    QCOMPARE(strip.headItems().size(), 4);
    QCOMPARE(strip.nullItems().size(), 2);
    for (int i = 0; i < 2; ++i) {
        QLabel* place = strip.nullItems().at(i);
        // The strip is never shown here, and isVisible() is false for children of a window that is
        // not shown. isHidden() tells only whether the widget itself was hidden, which is what the
        // strip decides.
        QVERIFY(!place->isHidden());
        QCOMPARE(place->text(), QStringLiteral("空位"));
        // Empty places take the slots after the last student, here 4 and 5. A place sits 7 px
        // right of its slot's left edge and 7 px lower than a tile, whose top is at 30.
        QCOMPARE(place->pos(), QPoint(strip.slotX(4 + i) + 7, 37));
    }
    for (int k = 0; k < 4; ++k)
        QCOMPARE(strip.headItems().at(k)->pos(), QPoint(strip.slotX(k), 30));
    // The slots spread the capacity over the width.
    const int gap = (kWidth - 50 * 6 - 19) / 5;
    // With these numbers the gap is (340 - 300 - 19) / 5 = 4 by integer division, so neighbouring
    // slots start 54 px apart.
    QCOMPARE(strip.slotX(1) - strip.slotX(0), gap + 50);

    // Five students: no new circle; the first moves to slot 5, the second hides.
    StudentGroup five = four;
    // The new record goes into the same deque, so the four pointers that `five` copied from `four`
    // remain valid.
    roster.users.push_back(student(QStringLiteral("s5"), QStringLiteral("S5")));
    five.students.append(&roster.users.back());
    strip.refreshUI(five);
    QCOMPARE(strip.nullItems().size(), 2);
    // Slots 0 to 4 now hold students, which leaves only slot 5 free. The labels are used from the
    // front of the list, so it is label 0 that moves and label 1 that has nothing to mark.
    QCOMPARE(strip.nullItems().at(0)->pos(), QPoint(strip.slotX(5) + 7, 37));
    QVERIFY(!strip.nullItems().at(0)->isHidden());
    QVERIFY(strip.nullItems().at(1)->isHidden());
    QCOMPARE(strip.headItems().at(4)->pos(), QPoint(strip.slotX(4), 30));

    // A big lesson shows no empty places.
    CYqYavCore::instance()->courseInfo.courseMark = 1;
    // courseMark is changed before the strip is built. Two students in six places would otherwise
    // give four labels; here none are created, rather than created and hidden.
    CStudentGroupWidget big(kWidth, 111, roster.group(2), nullptr, nullptr);
    QVERIFY(big.nullItems().isEmpty());
}

void TestGroupWidget::surplusTilesAreHiddenAndReused()
{
    Roster roster;
    StudentGroup three = roster.group(3);
    CStudentGroupWidget strip(kWidth, 111, three, nullptr, nullptr);
    // Kept to compare the pointer later: the same object must come back when the group grows
    // again.
    CStudentHeadItem* third = strip.headItems().at(2);
    StudentGroup one = three;
    // Shares the first record with `three`, so only the membership differs between the two groups.
    one.students = {three.students.at(0)};
    strip.refreshUI(one);
    QCOMPARE(strip.headItems().size(), 3);
    QVERIFY(third->isHidden());
    // A hidden tile must let go of its record. Otherwise the lookup by id would still find a
    // student who has left the group, and the tile could outlive the record it points to.
    QVERIFY(!third->userInfo());
    QVERIFY(!strip.getStudentHeadItemByUserId(three.students.at(2)->userId));
    strip.refreshUI(three);
    QCOMPARE(strip.headItems().size(), 3);
    // The list kept its size and its pointer, so growing back to three fills the spare tile
    // instead of creating a fourth.
    QCOMPARE(strip.headItems().at(2), third);
    QVERIFY(!third->isHidden());
    QCOMPARE(strip.getStudentHeadItemByUserId(three.students.at(2)->userId), third);
    // More students than places: the extra tiles go on to the right, no empty place shows.
    StudentGroup eight = roster.group(8);
    strip.refreshUI(eight);
    // Index 7 lies beyond the six places, yet its position comes from the same slotX() calculation
    // as the others.
    QCOMPARE(strip.headItems().at(7)->x(), strip.slotX(7));
    for (QLabel* place : strip.nullItems())
        QVERIFY(place->isHidden());
    // A null record is skipped.
    StudentGroup holes = roster.group(2);
    // The list becomes record, null, record. Tile 1 being hidden shows that the null keeps its
    // index; if the list were closed up, the second student would appear there.
    holes.students.insert(1, nullptr);
    strip.refreshUI(holes);
    QVERIFY(strip.headItems().at(1)->isHidden());
}

void TestGroupWidget::title()
{
    Roster roster;
    StudentGroup group = roster.group(1);
    group.aliasName = QStringLiteral("B");
    // This strip is built before setRole() switches to the student, so each strip gets its title
    // under a different role: alias with the name in brackets here, the name alone for the
    // student.
    CStudentGroupWidget teacher(kWidth, 111, group, nullptr, nullptr);
    QCOMPARE(teacher.titleLabel()->text(), QStringLiteral("B (A)"));
    // Plain text keeps Qt from reading markup in a group name, so the name shows as it was typed.
    QCOMPARE(teacher.titleLabel()->textFormat(), Qt::PlainText);
    setRole(Role::Student);
    CStudentGroupWidget pupil(kWidth, 111, group, nullptr, nullptr);
    QCOMPARE(pupil.titleLabel()->text(), QStringLiteral("A"));
    // For a student the button is not created at all, so the accessor returns null and callers
    // must check it before use.
    QVERIFY(!pupil.stepUpButton());
}

void TestGroupWidget::buttonsByStudents()
{
    Roster roster;
    StudentGroup group = roster.group(2);
    CStudentGroupWidget strip(kWidth, 111, group, nullptr, nullptr);
    QVERIFY(!strip.stepUpButton()->isHidden());
    QVERIFY(strip.stepUpButton()->isEnabled());
    // The three buttons are 20 px squares set from the right edge with 5 px between them: at this
    // width they start at x = 310, 285 and 260.
    QCOMPARE(strip.stepUpButton()->geometry(), QRect(kWidth - 30, 8, 20, 20));
    QCOMPARE(strip.micLinkButton()->geometry(), QRect(kWidth - 55, 8, 20, 20));
    QCOMPARE(strip.praiseButton()->geometry(), QRect(kWidth - 80, 8, 20, 20));
    // All offline: shown, disabled.
    for (YqUserInfo* user : group.students)
        user->online = false;
    // The records were changed through the group's pointers, which tells the strip nothing.
    // refreshUI() makes it work out the buttons again.
    strip.refreshUI(group);
    QVERIFY(!strip.stepUpButton()->isHidden());
    for (CTipsButton* button : {strip.stepUpButton(), strip.micLinkButton(), strip.praiseButton()})
        QVERIFY(!button->isEnabled());
    // Robots only, or nobody: hidden.
    for (YqUserInfo* user : group.students) {
        // Set back online so that the hiding below comes from the robot flag and not from the
        // offline state, which only disables.
        user->online = true;
        user->robot = true;
    }
    strip.refreshUI(group);
    QVERIFY(strip.stepUpButton()->isHidden());
    QVERIFY(strip.praiseButton()->isHidden());
    // A default group has no students, which hides the buttons just as a group of robots does.
    strip.refreshUI(StudentGroup());
    QVERIFY(strip.micLinkButton()->isHidden());
}

void TestGroupWidget::operationControl_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("holding");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("viewFlag");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("teacher holding, started") << int(Role::Teacher) << true << true << false << true << true;
    // A teacher who may not act still sees the buttons greyed; the matching tutor rows expect them
    // to be hidden.
    QTest::newRow("teacher holding, not started") << int(Role::Teacher) << true << false << false << true << false;
    QTest::newRow("teacher not holding") << int(Role::Teacher) << false << true << false << true << false;
    QTest::newRow("tutor holding, started") << int(Role::Tutor) << true << true << false << true << true;
    QTest::newRow("tutor holding, not started") << int(Role::Tutor) << true << false << false << false << false;
    QTest::newRow("tutor not holding") << int(Role::Tutor) << false << true << false << false << false;
    // The class view overrides a state in which the teacher could otherwise act. For rows that are
    // not shown, the enabled column is not compared.
    QTest::newRow("teacher, class view") << int(Role::Teacher) << true << true << true << false << false;
}

void TestGroupWidget::operationControl()
{
    QFETCH(int, role);
    QFETCH(bool, holding);
    QFETCH(bool, started);
    QFETCH(bool, viewFlag);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    // Role and lesson stage are set before the strip is built, so its first state already reflects
    // them.
    setRole(Role(role), holding);
    if (!started)
        CYqYavCore::instance()->courseInfo.realmStage = QStringLiteral("LESSON_NOT_STARTED");
    Roster roster;
    CStudentGroupWidget strip(kWidth, 111, roster.group(2), nullptr, nullptr);
    strip.updateGroupView(viewFlag);
    for (CTipsButton* button : {strip.stepUpButton(), strip.micLinkButton(), strip.praiseButton()}) {
        QCOMPARE(!button->isHidden(), shown);
        if (shown)
            QCOMPARE(button->isEnabled(), enabled);
    }
}

void TestGroupWidget::stepUpAndDown()
{
    StageLog stage;
    QStringList kinds;
    // Writes each request as type, quoted user id, group number and whether the rectangle is null,
    // so a whole request compares as one string.
    StudentStageActions::instance().onTable = [&](YavClientGlobal::StepUpType type, const QString& id, int seq, const QRect& rect) {
        kinds << QStringLiteral("%1 '%2' %3 %4").arg(type).arg(id).arg(seq).arg(rect.isNull());
    };
    CStudentListWidget list(300, 600, nullptr);
    takeEvents(); // the teacher's panel reports its starting view once
    Roster roster;
    StudentGroup group = roster.group(3, 7);
    CStudentGroupWidget strip(kWidth, 111, group, &list, nullptr);
    QCOMPARE(glyphOf(strip.stepUpButton()), QString(QChar(0xE659)));
    strip.stepUpButton()->click();
    // The record is changed first and the strip told afterwards, so the shared record and the call
    // agree when the strip looks at its group.
    group.students.at(1)->onTableOrWall = true;
    QVERIFY(strip.updateUserStepUpStatus(group.students.at(1)->userId, true));
    QVERIFY(strip.groupOnStage());
    QCOMPARE(glyphOf(strip.stepUpButton()), QString(QChar(0xE65F)));
    // One student on stage is enough to count the group as on stage, and that blocks the group's
    // mic link.
    QVERIFY(!strip.micLinkButton()->isEnabled());
    strip.stepUpButton()->click();
    // Both requests carry an empty user id and the group number 7, so they address the group and
    // not one student. The type changes from 2 to 5 because the second click finds the group on
    // stage.
    QCOMPARE(kinds, (QStringList{"2 '' 7 1", "5 '' 7 1"}));
    QCOMPARE(takeEvents(), (QStringList{"rgont/0090", "rgofft/0090"}));
    // A false result means that no tile holds this id, so a caller can tell which strip a student
    // belongs to.
    QVERIFY(!strip.updateUserStepUpStatus(QStringLiteral("stranger"), true));
}

void TestGroupWidget::micLink()
{
    StageLog stage;
    Roster roster;
    StudentGroup group = roster.group(3, 4);
    CStudentGroupWidget strip(kWidth, 111, group, nullptr, nullptr);
    // The mic link works without a roster.
    strip.micLinkButton()->click();
    // Opening is one call with an empty id, hence the space left at the end of the string.
    QCOMPARE(stage.calls, QStringList{"openRTVoice "});
    group.students.at(0)->lianMai = true;
    QVERIFY(strip.updateUserLianMaiStatus(group.students.at(0)->userId, true));
    QVERIFY(strip.groupOnMicLink());
    QCOMPARE(glyphOf(strip.micLinkButton()), QString(QChar(0xE67F)));
    stage.calls.clear();
    strip.micLinkButton()->click();
    QStringList closes;
    // Closing goes student by student: three calls are expected although only the first student
    // has lianMai set.
    for (const YqUserInfo* user : group.students)
        closes << "closeRTVoice " + user->userId;
    QCOMPARE(stage.calls, closes);
    // The events are read once after both clicks, so this list covers opening and closing
    // together, and its order counts.
    QCOMPARE(takeEvents(), (QStringList{"grlofma/0090", "rovonm/0090", "grlonma/0090"}));
    // Without a roster the step up does nothing.
    stage.calls.clear();
    strip.stepUpButton()->click();
    QVERIFY(stage.calls.isEmpty());
}

void TestGroupWidget::praiseLimiter()
{
    CStudentListWidget list(300, 600, nullptr);
    Roster roster;
    CStudentGroupWidget strip(kWidth, 111, roster.group(2, 9), &list, nullptr);
    QSignalSpy praise(&list, &CStudentListWidget::sigUserPraise);
    strip.praiseButton()->click();
    // This click falls into the pause started by the first one. QAbstractButton::click() does
    // nothing on a disabled button, so no second signal is sent.
    strip.praiseButton()->click();
    QCOMPARE(praise.size(), 1);
    // The empty id with group number 9 marks praise for the whole group.
    QCOMPARE(praise.at(0).at(0).toString(), QString());
    QCOMPARE(praise.at(0).at(1).toInt(), 9);
    QCOMPARE(praise.at(0).at(2).toString(), QStringLiteral("0"));
    QCOMPARE(praise.at(0).at(3).toPoint(), QPoint(0, 0));
    // After the pause the button takes clicks again.
    QTRY_VERIFY_WITH_TIMEOUT(strip.praiseButton()->isEnabled(), 10000);
    strip.praiseButton()->click();
    QCOMPARE(praise.size(), 2);
}

void TestGroupWidget::limiterKeepsABlockedPraiseDisabled()
{
    // Previously the praise button's 1000 ms pause ended by enabling the button for real, also
    // when the lesson state had disabled it meanwhile: a grey praise button that still praised.
    CStudentListWidget list(300, 600, nullptr);
    Roster roster;
    CStudentGroupWidget strip(kWidth, 111, roster.group(2, 9), &list, nullptr);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    CTipsButton* praiseButton = strip.praiseButton();
    QVERIFY(praiseButton->isEnabled());
    QSignalSpy praise(&list, &CStudentListWidget::sigUserPraise);
    QTest::mouseClick(praiseButton, Qt::LeftButton);
    QCOMPARE(praise.size(), 1);
    QVERIFY(!praiseButton->isEnabled());
    // The class is no longer held before the pause ends.
    setRole(Role::Teacher, false);
    strip.lessonStateChange();
    // disabledFlag() holds the lesson's block apart from the pause, so the end of the pause can
    // tell whether it may enable the button.
    QVERIFY(praiseButton->disabledFlag());
    // Outlasts the 1000 ms pause by 300 ms, so its end has been handled while the block is still
    // set.
    QTest::qWait(1300);
    QVERIFY(!praiseButton->isEnabled());
    QTest::mouseClick(praiseButton, Qt::LeftButton);
    QCOMPARE(praise.size(), 1);
    // Held again: the button takes clicks.
    setRole(Role::Teacher, true);
    strip.lessonStateChange();
    // The pause is already over, so lifting the block is enough to enable the button at once.
    QVERIFY(praiseButton->isEnabled());
    QTest::mouseClick(praiseButton, Qt::LeftButton);
    QCOMPARE(praise.size(), 2);
}

void TestGroupWidget::stateUpdates()
{
    Roster roster;
    StudentGroup group = roster.group(2);
    CStudentGroupWidget strip(kWidth, 111, group, nullptr, nullptr);
    group.students.at(0)->online = false;
    QVERIFY(strip.updateOnlineStatus(group.students.at(0)->userId, false));
    // One of the two students is still online, which keeps the group buttons usable; only when the
    // second goes offline are they disabled.
    QVERIFY(strip.stepUpButton()->isEnabled());
    group.students.at(1)->online = false;
    QVERIFY(strip.updateOnlineStatus(group.students.at(1)->userId, false));
    QVERIFY(!strip.stepUpButton()->isEnabled());
    QVERIFY(!strip.updateOnlineStatus(QStringLiteral("stranger"), true));
    QVERIFY(!strip.updateUserLianMaiStatus(QStringLiteral("stranger"), true));
    // A chat ban shows on the tile.
    StudentsHooks::instance().isOffChatSingleUser = [](const QString&) -> std::optional<bool> { return true; };
    // Student 0 went offline above, so the record is set back online and refreshed before the chat
    // status is applied.
    group.students.at(0)->online = true;
    strip.refreshUI(group);
    strip.updateStudentListOnChatStatus();
    QCOMPARE(strip.headItems().at(0)->statusGlyph()->text(), QString(QChar(0xE739)));
}

void TestGroupWidget::screenshot()
{
    CYqYavCore::instance()->changeAppTheme(YqGlobal::ThemeDefault, -1, true);
    Roster roster;
    StudentGroup group = roster.group(4);
    group.aliasName = QStringLiteral("第一组");
    group.students.at(1)->onTableOrWall = true;
    group.students.at(2)->handsUp = true;
    QWidget back;
    back.setObjectName(QStringLiteral("back"));
    // The selector names the container, so the colour does not spread to the strip's own widgets.
    // It is the same colour that is passed to inkPixels() below.
    back.setStyleSheet(QStringLiteral("QWidget#back{background:#282828;}"));
    back.resize(kWidth, 111);
    // The container owns the strip and deletes it at the end of the function.
    auto* strip = new CStudentGroupWidget(kWidth, 111, group, nullptr, &back);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    widgettest::saveShot(&back, QStringLiteral("students_groupwidget"));
    // Four students leave two places empty, so label 0 exists and its rectangle must contain
    // something other than plain background.
    QVERIFY(widgettest::inkPixels(widgettest::painted(&back), strip->nullItems().at(0)->geometry(), QColor(0x28, 0x28, 0x28)) > 0);
}

QTEST_MAIN(TestGroupWidget)
#include "tst_groupwidget.moc"
