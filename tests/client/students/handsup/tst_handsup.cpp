// The hands-up button and its counts, and the hands-up list: which students get rows, how a row
// shows the student's state, what its buttons ask, the window's drag strip, and how the roster
// opens, feeds and closes it.
#include "CElidedLabel.h"
#include "CHandsAnimationButton.h"
#include "CHandsupToolWidget.h"
#include "CStudentListWidget.h"
#include "FormHandsUpList.h"
#include "StudentsTestKit.h"
#include "WidgetFont.h"
#include "WidgetTestKit.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace studentstest;

namespace {

// Builds a student whose name is "Name " plus the id, with the hand up unless told otherwise.
YqUserInfo raised(const QString& id, bool up = true)
{
    YqUserInfo user = student(id, QStringLiteral("Name ") + id);
    user.handsUp = up;
    return user;
}

// Whether the bouncing hand runs (its first cycle included).
bool bouncing(CHandsupPushButton* button)
{
    // A null group counts as not bouncing, so the helper can be asked at any time after
    // construction.
    const QAbstractAnimation* group = button->animationButton()->animationGroup();
    return group && group->state() == QAbstractAnimation::Running;
}

} // namespace

// init() runs before each test function and each data row, so hooks and flags set by one case are
// dealt with before the next begins.
class TestHandsUp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WIDGETTEST_FIXED_FONT();
        startTracker();
    }
    void init() { freshState(); }

    void buttonCounts_data();
    void buttonCounts();
    void runningAnimationIsNotRestarted();
    void buttonPlaceAndClick();
    void onlyRaisedHandsGetRows();
    void atMostFiftyRows();
    void idsAreCaseSensitive();
    void rowStatus_data();
    void rowStatus();
    void voiceButtonHiddenInsideAGroupRoom();
    void rowActions();
    void dragStrip();
    void rosterOpensFeedsAndCloses();
    void screenshot();
};

void TestHandsUp::buttonCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << 0 << 0 << QStringLiteral("0/0");
    QTest::newRow("two of five") << 2 << 5 << 2 << QStringLiteral("2/5");
    // The cap at 99 applies to the text only: the label reads "99+/99+" while the stored count
    // stays 100.
    QTest::newRow("hundred") << 100 << 120 << 100 << QStringLiteral("99+/99+");
    // A negative count is stored as 0, so it also leaves the button disabled and still.
    QTest::newRow("negative") << -3 << 4 << 0 << QStringLiteral("0/4");
}

void TestHandsUp::buttonCounts()
{
    QFETCH(int, count);
    QFETCH(int, sum);
    QFETCH(int, stored);
    QFETCH(QString, text);
    CHandsupToolWidget tool(nullptr);
    // Without a first count there are no hands, so the button starts disabled.
    QVERIFY(!tool.pushButton()->isEnabled());
    tool.updateHandsUpCount(count, sum);
    QCOMPARE(tool.handsUpCount(), stored);
    CHandsupPushButton* button = tool.pushButton();
    QCOMPARE(button->textLabel()->text(), text);
    // Only the number of raised hands decides this. The total appears in the text and does not
    // enable the button.
    QCOMPARE(button->isEnabled(), stored > 0);
    QCOMPARE(bouncing(button), stored > 0);
    // The animated hand and the static icon take turns: exactly one of them is not hidden.
    QCOMPARE(button->animationButton()->isHidden(), stored == 0);
    QCOMPARE(button->iconLabel()->isHidden(), stored > 0);
    // Back to zero: still, static icon.
    tool.updateHandsUpCount(0, 0);
    QVERIFY(!button->isEnabled());
    QVERIFY(!bouncing(button));
    QVERIFY(button->animationButton()->isHidden());
    QVERIFY(!button->iconLabel()->isHidden());
}

void TestHandsUp::runningAnimationIsNotRestarted()
{
    CHandsupToolWidget tool(nullptr);
    tool.updateHandsUpCount(2, 2);
    CHandsAnimationButton* animation = tool.pushButton()->animationButton();
    QVERIFY(bouncing(tool.pushButton()));
    const QRect before = animation->geometry();
    // The spy is attached after the animation has started, so it records only what the second
    // update does. Stopping and starting again would change the state and be counted.
    QSignalSpy restarted(animation->animationGroup(), &QAbstractAnimation::stateChanged);
    tool.updateHandsUpCount(3, 3);
    QVERIFY(bouncing(tool.pushButton()));
    QCOMPARE(restarted.size(), 0);
    QCOMPARE(tool.pushButton()->textLabel()->text(), QStringLiteral("3/3"));
    // The hand is in the middle of a bounce, so its rectangle may differ between the two readings.
    // Only the horizontal centre is compared, with 4 px of slack.
    QVERIFY(qAbs(animation->geometry().center().x() - before.center().x()) <= 4);
}

void TestHandsUp::buttonPlaceAndClick()
{
    UiMetrics& m = CYqYavCore::instance()->uiMetrics;
    // A copy of the shared metrics, which `m` changes in place. It is written back once the
    // position has been checked.
    const UiMetrics saved = m;
    m.screenWidth = 1366;
    m.screenHeight = 728;
    m.sidePanelWidth = 320;
    m.topBarHeight = 50;
    QWidget window;
    window.resize(1366, 728);
    auto* tool = new CHandsupToolWidget(&window);
    tool->onMainWindowPosChange(0, 0);
    // The button keeps 10 px from the side panel and from the bottom, less the top bar: x = 1366 -
    // 320 - 48 - 10 = 988 and y = 728 - 50 - 48 - 10 = 620.
    QCOMPARE(tool->pos(), QPoint(1366 - 320 - 48 - 10, 728 - 50 - 48 - 10));
    m = saved;

    QSignalSpy clicked(tool, &CHandsupToolWidget::sigHandsupClicked);
    tool->pushButton()->click();
    // click() on a disabled button sends nothing, so the signal needs at least one raised hand.
    QCOMPARE(clicked.size(), 0); // disabled without hands
    tool->updateHandsUpCount(1, 1);
    tool->pushButton()->click();
    QCOMPARE(clicked.size(), 1);
}

void TestHandsUp::onlyRaisedHandsGetRows()
{
    FormHandsUpList list(nullptr);
    QCOMPARE(list.listWidget()->objectName(), QStringLiteral("hands_up_list"));
    QCOMPARE(list.listWidget()->count(), 1); // the tip row
    list.updateUserInfo(raised(QStringLiteral("a"), false));
    QCOMPARE(list.items().size(), 0);
    // A student first seen with the hand down is not stored either, so the fifty places go to
    // students who raised a hand.
    QCOMPARE(list.storedCount(), 0);
    list.updateUserInfo(raised(QStringLiteral("a")));
    list.updateUserInfo(raised(QStringLiteral("b")));
    QCOMPARE(list.items().size(), 2);
    // A lowered hand keeps its row with a grey hand.
    list.updateUserInfo(raised(QStringLiteral("a"), false));
    // Updating a known id changes its row in place; the order of the rows stays as it was.
    QCOMPARE(list.items().size(), 2);
    QCOMPARE(list.items().at(0)->getUserId(), QStringLiteral("a"));
    QCOMPARE(list.items().at(0)->handLabel()->property("signed").toBool(), false);
    QCOMPARE(list.items().at(1)->handLabel()->property("signed").toBool(), true);
    // The tip row stays last.
    QListWidget* widget = list.listWidget();
    // The tip sits in the same list widget as the students, so new students have to be inserted
    // before it. items() does not count it, while listWidget()->count() does.
    QWidget* last = widget->itemWidget(widget->item(widget->count() - 1));
    QVERIFY(last->findChild<QLabel*>(QStringLiteral("max_title_label")));
    QCOMPARE(last->findChild<QLabel*>(QStringLiteral("max_title_label"))->text(), QStringLiteral("-max show 50 people-"));
}

void TestHandsUp::atMostFiftyRows()
{
    FormHandsUpList list(nullptr);
    for (int i = 0; i < 52; ++i)
        list.updateUserInfo(raised(QStringLiteral("u%1").arg(i)));
    // Of the 52 students, 50 get rows and all 52 are stored. The list widget holds 51 entries: the
    // 50 rows and the tip.
    QCOMPARE(list.items().size(), 50);
    QCOMPARE(list.storedCount(), 52);
    QCOMPARE(list.listWidget()->count(), 51);
    QCOMPARE(list.items().first()->getUserId(), QStringLiteral("u0"));
    // The first fifty keep their rows; later students do not push them out.
    QCOMPARE(list.items().last()->getUserId(), QStringLiteral("u49"));
    // The 51st student's later change shows nowhere, and changes no other row.
    YqUserInfo late = raised(QStringLiteral("u50"));
    // "u50" is stored but has no row. Its stage status would show up in a wrong row if the update
    // went by position instead of by id.
    late.onTableOrWall = true;
    list.updateUserInfo(late);
    QCOMPARE(list.items().size(), 50);
    for (HandsUpListItem* row : list.items())
        QVERIFY(row->statusLabel()->isHidden());
}

void TestHandsUp::idsAreCaseSensitive()
{
    FormHandsUpList list(nullptr);
    list.updateUserInfo(raised(QStringLiteral("abc")));
    YqUserInfo other = raised(QStringLiteral("ABC"));
    // Only "ABC" is on stage, so the status labels below show whether the two ids were mixed up.
    other.onTableOrWall = true;
    list.updateUserInfo(other);
    QCOMPARE(list.items().size(), 2);
    // The name in the client's font; previously "Microsoft YaHei", which Debian lacks.
    auto* name = list.items().at(0)->findChild<QLabel*>(QStringLiteral("name_label"));
    // The list is not shown in this test, so the label is given a definite size before its painted
    // text is examined.
    name->resize(140, 20);
    QCOMPARE(YqPaintedTexts::familiesOf(name, QStringLiteral("Name")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    QVERIFY(list.items().at(0)->statusLabel()->isHidden());
    QVERIFY(!list.items().at(1)->statusLabel()->isHidden());
    // A lowered hand of an unknown id that differs in case adds nothing.
    list.updateUserInfo(raised(QStringLiteral("Abc"), false));
    // Had "Abc" matched one of the stored ids, that student's hand would have gone down; as an
    // unknown id with the hand down it is ignored.
    QCOMPARE(list.storedCount(), 2);
}

void TestHandsUp::rowStatus_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("stage");
    QTest::addColumn<bool>("voice");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("stepUp");
    QTest::addColumn<bool>("voiceButton");
    QTest::newRow("online, free") << true << false << false << QString() << true << true;
    QTest::newRow("on stage") << true << true << false << QStringLiteral("[on tableing]") << false << false;
    // The stage wins over voice: one status text is shown, and both buttons are disabled.
    QTest::newRow("on stage and voice") << true << true << true << QStringLiteral("[on tableing]") << false << false;
    // A student on voice can still be called to the stage; only the voice button is disabled.
    QTest::newRow("voice") << true << false << true << QStringLiteral("[on lian mai]") << true << false;
    QTest::newRow("offline") << false << false << false << QString() << false << false;
    // Being offline does not remove the stage text, but both buttons are disabled.
    QTest::newRow("offline on stage") << false << true << false << QStringLiteral("[on tableing]") << false << false;
}

void TestHandsUp::rowStatus()
{
    QFETCH(bool, online);
    QFETCH(bool, stage);
    QFETCH(bool, voice);
    QFETCH(QString, status);
    QFETCH(bool, stepUp);
    QFETCH(bool, voiceButton);
    YqUserInfo user = raised(QStringLiteral("a"));
    user.online = online;
    user.onTableOrWall = stage;
    user.lianMai = voice;
    HandsUpListItem row(user, nullptr);
    QCOMPARE(row.statusLabel()->isHidden(), status.isEmpty());
    if (!status.isEmpty())
        QCOMPARE(row.statusLabel()->text(), status);
    QCOMPARE(row.stepUpButton()->isEnabled(), stepUp);
    QCOMPARE(row.lianMaiButton()->isEnabled(), voiceButton);
    // In all these states the voice button is at most disabled. Hiding is kept for the group room,
    // which the next test covers.
    QVERIFY(!row.lianMaiButton()->isHidden());
    QCOMPARE(row.nameLabel()->text(), QStringLiteral("Name a"));
}

void TestHandsUp::voiceButtonHiddenInsideAGroupRoom()
{
    FormHandsUpList list(nullptr);
    list.updateUserInfo(raised(QStringLiteral("a")));
    QVERIFY(!list.items().at(0)->lianMaiButton()->isHidden());
    // The room alone is not enough; the row also looks at inDrillRoomFlag, which is set further
    // down.
    StudentsHooks::instance().hasDrillRoom = [] { return true; };
    // A room without the own user in it hides nothing.
    list.updateUserInfo(raised(QStringLiteral("a")));
    QVERIFY(!list.items().at(0)->lianMaiButton()->isHidden());
    CYqYavCore::instance()->inDrillRoomFlag = true;
    // The same student is sent again because the row takes in the room state during an update.
    list.updateUserInfo(raised(QStringLiteral("a")));
    QVERIFY(list.items().at(0)->lianMaiButton()->isHidden());
    // It stays hidden after the room ends.
    clearHooks();
    CYqYavCore::instance()->inDrillRoomFlag = false;
    list.updateUserInfo(raised(QStringLiteral("a")));
    // Hiding works one way for a row: an update after the room has ended does not bring the button
    // back.
    QVERIFY(list.items().at(0)->lianMaiButton()->isHidden());
}

void TestHandsUp::rowActions()
{
    StageLog stage;
    HandsUpListItem row(raised(QStringLiteral("s1")), nullptr);
    row.stepUpButton()->click();
    row.lianMaiButton()->click();
    // Both requests name the row's own student, in the order of the clicks.
    QCOMPARE(stage.calls, (QStringList{"onTable s1", "openRTVoice s1"}));
    QCOMPARE(takeEvents(), (QStringList{"jushwinoneontab/0090", "jushwinliam/0090"}));
    // A row without a user id asks nothing.
    HandsUpListItem blank(raised(QString()), nullptr);
    // The slots are called directly, so the check for an empty id is reached whatever the enabled
    // state of the buttons.
    blank.onBtStepUpClicked();
    blank.onBtLianMaiClicked();
    QCOMPARE(stage.calls.size(), 2);
    QVERIFY(takeEvents().isEmpty());
}

void TestHandsUp::dragStrip()
{
    FormHandsUpList list(nullptr);
    list.setFixedSize(311, 350);
    list.move(100, 100);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QPoint start = list.pos();
    // From 49 px below the top: nothing moves.
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, QPoint(150, 49));
    // The move event is built by hand so that it carries the left button as held, as in a real
    // drag. It moves 10 px right and 20 px down from the press point, which would shift the window
    // if this area dragged it.
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 69), QPointF(list.mapToGlobal(QPoint(160, 69))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &move);
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, QPoint(160, 69));
    QCOMPARE(list.pos(), start);
    // From the strip: the press point stays under the pointer.
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
    // The target is the press point in screen coordinates plus (30, 40), worked out before the
    // window moves. The window must then move by the same amount.
    const QPoint to = list.mapToGlobal(QPoint(150, 20)) + QPoint(30, 40);
    QMouseEvent drag(QEvent::MouseMove, QPointF(list.mapFromGlobal(to)), QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &drag);
    // The window system may carry out a move later, so the position is polled instead of read
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(list.pos(), start + QPoint(30, 40), 10000);
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
    // After the release the pointer must be the plain arrow again.
    QCOMPARE(list.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!list.mask().isEmpty());
}

void TestHandsUp::rosterOpensFeedsAndCloses()
{
    CStudentListWidget roster(300, 600, nullptr);
    takeEvents(); // the teacher's panel reports its starting view once
    StudentGroup group;
    // The roster owns the records it is given.
    group.students = {new YqUserInfo(student(QStringLiteral("a"), QStringLiteral("Ann"))),
                      new YqUserInfo(student(QStringLiteral("b"), QStringLiteral("Bob")))};
    roster.addAllStudentGroup(QList<StudentGroup>{group});
    // The window is created by the first click, so the accessor is null until then and callers
    // have to allow for that.
    QVERIFY(!roster.handsUpList());
    roster.onBtHandsUpListClicked();
    FormHandsUpList* list = roster.handsUpList();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QCOMPARE(list->size(), QSize(311, 350));
    QCOMPARE(takeEvents(), QStringList{"ketjush/0090"});
    // A second click reuses the window.
    roster.onBtHandsUpListClicked();
    // The same pointer means the second click did not create another window, so the rows and their
    // states survive it.
    QCOMPARE(roster.handsUpList(), list);

    roster.handsEvent(QStringLiteral("a"), true);
    // Bob is known to the roster, but a lowered hand gives no row to a student who has none, so
    // only Ann is listed.
    roster.handsEvent(QStringLiteral("b"), false);
    QCOMPARE(list->items().size(), 1);
    // The roster passes a stage change on to the open list, so the row follows without a new hands
    // event.
    roster.updateUserStepUpStatus(QStringLiteral("a"), true);
    QCOMPARE(list->items().at(0)->statusLabel()->text(), QStringLiteral("[on tableing]"));
    roster.updateHandsUpOnlineStatus(QStringLiteral("a"), false);
    QVERIFY(!list->items().at(0)->stepUpButton()->isEnabled());
    // The server's list updates the listed students; one the roster does not know is left out.
    roster.updateHandsUpList({raised(QStringLiteral("b")), raised(QStringLiteral("z"))});
    // Ann keeps her row although the new list does not name her, and Bob gets one. The unknown "z"
    // adds nothing.
    QCOMPARE(list->items().size(), 2);
    // The update reaches the roster's own record too, not only the row in the window.
    QVERIFY(roster.getUserInfoById(QStringLiteral("b"))->handsUp);

    // The roster drops its pointer at once, while the window may be deleted later by the event
    // loop. The guard becomes null when that has happened, hence the wait.
    QPointer<FormHandsUpList> guard(list);
    roster.closeHandsUpList();
    QVERIFY(!roster.handsUpList());
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
    // Events after closing reach nothing.
    roster.handsEvent(QStringLiteral("a"), true);
}

void TestHandsUp::screenshot()
{
    FormHandsUpList list(nullptr);
    YqUserInfo users[4] = {raised(QStringLiteral("1")), raised(QStringLiteral("2")), raised(QStringLiteral("3")), raised(QStringLiteral("4"))};
    users[1].onTableOrWall = true;
    users[2].lianMai = true;
    users[3].name = QStringLiteral("A very long student name that must be cut");
    for (const YqUserInfo& user : users)
        list.updateUserInfo(user);
    // The hand goes down only after the row exists. Sent with the hand down from the start, this
    // student would have no row, and the picture would lack the grey hand.
    users[0].handsUp = false;
    list.updateUserInfo(users[0]);
    list.setFixedSize(311, 350);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    widgettest::saveShot(&list, QStringLiteral("students_handsuplist"));
    CHandsupToolWidget tool(nullptr);
    tool.updateHandsUpCount(3, 5);
    tool.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    widgettest::saveShot(&tool, QStringLiteral("students_handsupbutton"));
    // Looks only at the top 40 px, so the rows below cannot make the check pass.
    QVERIFY(widgettest::inkPixels(widgettest::painted(&list), QRect(0, 0, 311, 40), QColor(69, 69, 69)) > 0);
}

QTEST_MAIN(TestHandsUp)
#include "tst_handsup.moc"
