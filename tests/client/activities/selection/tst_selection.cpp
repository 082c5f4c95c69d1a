// Random selection: the wheel's name ring, spin and rows; the panel's placement, handle, offline
// box and student buttons; the manager's room calls.
#include "ActivityFixture.h"
#include "CIconButton.h"
#include "CRandomSelectionManager.h"
#include "CRandomSelector.h"
#include "CToastMessage.h"
#include "CYqMessageBox.h"
#include "FormRandomSelection.h"
#include "WidgetTestKit.h"
#include "YavClientGlobal.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

using activitytest::ActivityRoom;
using activitytest::Role;

namespace {

// Name and position agree, so "n7" sits at slot 7 and a case can turn a name into a wheel index
// without a lookup. Up to 20 of these names fill the ring without a repeat.
QList<QString> numbered(int count)
{
    QList<QString> names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("n%1").arg(i));
    return names;
}

// Builds the record the manager is given. Left at their defaults, the empty id and name stand for
// a selection that has begun but has nobody chosen yet. The online flag is set in either case, so
// it cannot be used to tell the two apart.
RandomSelectionInfo selection(const QList<QString>& names, const QString& id = QString(), const QString& name = QString())
{
    RandomSelectionInfo info;
    info.selectorOpen = true;
    info.allUserNames = names;
    info.userInfo.userId = id;
    info.userInfo.name = name;
    info.userInfo.online = true;
    return info;
}

// Counts the toasts below the window whether or not they are still showing, so callers compare
// with a count taken earlier and not with a fixed number.
int toasts(QWidget* window)
{
    return window->findChildren<CToastMessage*>().size();
}

QPoint globalTopLeft(QWidget* w)
{
    return w->mapToGlobal(QPoint(0, 0));
}

// Presses at `grab` inside the panel, drags to put its top-left at `target`, releases.
void drag(QWidget* p, const QPoint& grab, const QPoint& target)
{
    // The real cursor and the global position in the event are kept the same, so the panel gets
    // one answer whichever of them it reads. With a grab at (100, 20) the pointer ends at target +
    // (100, 20), which puts the top-left corner exactly on the target.
    QCursor::setPos(p->mapToGlobal(grab));
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, grab);
    QCursor::setPos(target + grab);
    // A move reports no button of its own; the held left button goes in the separate set of
    // pressed buttons. Without it the move would look like plain hovering.
    QMouseEvent move(QEvent::MouseMove, grab + QPoint(1, 1), target + grab, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p, &move);
    // The local release point is worked out after the move. If the panel followed, it is the grab
    // point again; if the panel stayed, it lies off by the distance dragged.
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, p->mapFromGlobal(target + grab));
}

} // namespace

// Two layers are tested. The wheel cases build a bare CRandomSelector and drive its steps by hand,
// which keeps them independent of timing where they can be. The panel cases build an ActivityRoom
// and go through the manager, which is one object for the whole process and keeps its panel
// between calls, so init() and cleanup() have to clear it around each case.
class SelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ringTable_data();
    void ringTable();
    void emptyListToastsAndKeepsTheRing();
    void indexWrapsAndNeighbours();
    void stepsGrowByTwentyMs();
    void stopsOnlyAtACheck();
    void nameNotInTheRingStopsAtTheFirstCheck();
    void rowsAtRest();
    void placement_data();
    void placement();
    void onlyATeachersPanelDrags();
    void offlineBoxClosesTheSelection();
    void studentsPanelIsReadOnly();
    void buttonsOffDuringTheSpinSetAfter();
    void restoredSelectionSetsTheButtons();
    void managerCloseAndNullRecord();
    void textsAreTranslated();

private:
    // Asks the manager afresh on each call, so the result is null once the panel has gone. Code
    // that must watch the panel disappear by itself keeps a QPointer instead.
    CRandomSelectionPanel* panel() const { return CRandomSelectionManager::instance()->panel(); }
};

void SelectionTest::init()
{
    CRandomSelectionManager::instance()->closeRandomSelection();
    // Closing may finish only when events run, so the case waits for it. A panel left over would
    // be reused by the next showRandomSelection() and bring its old place and state along.
    QTRY_VERIFY(!panel());
}

void SelectionTest::cleanup()
{
    CRandomSelectionManager::instance()->closeRandomSelection();
}

void SelectionTest::ringTable_data()
{
    QTest::addColumn<QList<QString>>("names");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QList<QString>>("ring");
    const QList<QString> abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QList<QString> abcRing;
    // Slot i holds name i % 3, so slot 18 is "a" and slot 19 is "b". The selected "b" is in the
    // ring already, so nothing is replaced.
    for (int i = 0; i < 20; ++i)
        abcRing.append(abc.at(i % 3));
    QTest::newRow("3 names repeat to 20") << abc << "b" << abcRing;
    QTest::newRow("20 names copied") << numbered(20) << "n7" << numbered(20);
    QTest::newRow("25 names keep the first 20") << numbered(25) << "n3" << numbered(20);
    QList<QString> lastFive = numbered(20);
    // The first 20 names end at n19, so n22 would never come by. It takes the last slot and n19
    // drops out, which keeps the ring at 20.
    lastFive[19] = QStringLiteral("n22");
    QTest::newRow("selected among the last five goes to slot 19") << numbered(25) << "n22" << lastFive;
    QList<QString> outsider = abcRing;
    outsider[19] = QStringLiteral("zed");
    QTest::newRow("selected missing from the list goes to slot 19") << abc << "zed" << outsider;
    // After the empty name is dropped, three names are left: a, a, b. The second "a" keeps its own
    // slot, so the ring repeats with a period of 3 and not of 2.
    QList<QString> repeated{QStringLiteral("a"), QStringLiteral("a"), QString(), QStringLiteral("b")};
    QList<QString> repeatedRing;
    for (int i = 0; i < 20; ++i)
        repeatedRing.append(QList<QString>{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")}.at(i % 3));
    QTest::newRow("empty names dropped, repeats kept") << repeated << "a" << repeatedRing;
    // With no selected name slot 19 keeps its "b"; an empty string must not be written over it.
    QTest::newRow("no selected name") << abc << "" << abcRing;
}

void SelectionTest::ringTable()
{
    QFETCH(QList<QString>, names);
    QFETCH(QString, selected);
    QFETCH(QList<QString>, ring);
    CRandomSelector wheel;
    wheel.updateSelectInfo(names, selected);
    QCOMPARE(wheel.names(), ring);
    QCOMPARE(wheel.selectedUser(), selected);
}

void SelectionTest::emptyListToastsAndKeepsTheRing()
{
    // The room supplies the window under which the toasts are counted.
    ActivityRoom room(Role::Teacher);
    CRandomSelector wheel;
    wheel.updateSelectInfo(numbered(3), QStringLiteral("n1"));
    const QList<QString> before = wheel.names();
    const int shown = toasts(room.window());
    // A list without entries and a list of empty names must end alike, because empty names are
    // dropped before the ring is filled. Each refused call leaves both the ring and the earlier
    // selected name in place and adds one toast, hence shown + 2 at the end.
    for (const QList<QString>& empty : {QList<QString>(), QList<QString>{QString(), QString()}}) {
        wheel.updateSelectInfo(empty, QStringLiteral("other"));
        QCOMPARE(wheel.names(), before);
        QCOMPARE(wheel.selectedUser(), QStringLiteral("n1"));
    }
    QCOMPARE(toasts(room.window()), shown + 2);
}

void SelectionTest::indexWrapsAndNeighbours()
{
    CRandomSelector wheel;
    wheel.setFixedSize(179, 80);
    wheel.updateSelectInfo(numbered(20), QStringLiteral("n5"));
    wheel.setCurrentIndex(19);
    // Neighbours are taken around the ring: below slot 19 comes 0, and above slot 0 comes 19.
    QCOMPARE(wheel.lowerIndex(), 0);
    QCOMPARE(wheel.upperIndex(), 18);
    // More than a pitch (26 px) off folds into one pitch and one slot.
    wheel.setCurrentIndex(5);
    // A negative deviation means the names have moved up, towards the next slot. -30 is one pitch
    // of -26 and a rest of -4, so the index goes from 5 to 6 and -4 stays as the deviation.
    wheel.setDeviation(-30);
    wheel.wrap();
    QCOMPARE(wheel.currentIndex(), 6);
    QCOMPARE(wheel.deviation(), -4.0);
    wheel.setDeviation(0);
    wheel.setCurrentIndex(0);
    QCOMPARE(wheel.upperIndex(), 19);
    QCOMPARE(wheel.lowerIndex(), 1);
    // A step from slot 19 lands on slot 20, which the wheel folds to 0.
    wheel.setCurrentIndex(19);
    wheel.setDeviation(-15);
    wheel.adjustCurrentValueToCenter();
    // The index may stand one past the last slot until wrap() is called. Code that looks a name up
    // by index has to fold it first, because the ring ends at 19.
    QCOMPARE(wheel.currentIndex(), 20);
    wheel.wrap();
    QCOMPARE(wheel.currentIndex(), 0);
    wheel.finishSelection();
}

// The step length starts at 50 ms and grows by 20 with each step, so the wheel slows down as it
// turns. No events run between the direct calls below, which shows that the index moves on when a
// step starts and not when its animation ends.
void SelectionTest::stepsGrowByTwentyMs()
{
    CRandomSelector wheel;
    wheel.setFixedSize(179, 80);
    wheel.updateSelectInfo(numbered(20), QStringLiteral("n5"));
    wheel.startSelection();
    QCOMPARE(wheel.stepDuration(), 50);
    QCOMPARE(wheel.currentIndex(), 1); // the first step slides the next name up
    wheel.continueSelection();
    QCOMPARE(wheel.stepDuration(), 70);
    wheel.continueSelection();
    QCOMPARE(wheel.stepDuration(), 90);
    QCOMPARE(wheel.currentIndex(), 3);
    // The steps chain by themselves; a second start resets the length.
    QTRY_VERIFY_WITH_TIMEOUT(wheel.stepDuration() >= 150, 20000);
    // By now the length is at least 150, that is five steps or more after the first: 50 + 5 * 20.
    // Starting again must not carry that slowness over.
    wheel.startSelection();
    QCOMPARE(wheel.stepDuration(), 50);
    // Ends the spin by hand, since the steps would otherwise go on chaining.
    wheel.finishSelection();
    QVERIFY(!wheel.isSpinning());
}

// Landing on the selected name and stopping there are two separate things. A step only moves the
// index; checkSelection() compares the name in the middle and either finishes or takes another
// step. The case sets the index by hand to meet both outcomes without waiting for the wheel to
// come round.
void SelectionTest::stopsOnlyAtACheck()
{
    CRandomSelector wheel;
    wheel.setFixedSize(179, 80);
    wheel.show();
    wheel.updateSelectInfo(numbered(20), QStringLiteral("n4"));
    QSignalSpy finished(&wheel, &CRandomSelector::sigFinishedSelection);
    wheel.startSelection();
    // One slot before n4, so the next step lands on it.
    wheel.setCurrentIndex(3);
    wheel.continueSelection(); // lands on n4, but only a check stops
    QCOMPARE(wheel.currentIndex(), 4);
    QCOMPARE(finished.count(), 0);
    QVERIFY(wheel.isSpinning());
    // A check elsewhere keeps rolling and advances one slot.
    wheel.setCurrentIndex(10);
    // Slot 10 holds n10 and not n4, so the check answers with a further step to 11.
    wheel.checkSelection();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(wheel.currentIndex(), 11);
    // Left alone it stops on the selected name, at a check.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    // The index is used without folding, so a finished wheel has to leave it between 0 and 19.
    QCOMPARE(wheel.names().at(wheel.currentIndex()), QStringLiteral("n4"));
    QVERIFY(!wheel.isSpinning());
}

// A check that waited for a name the ring does not hold would keep the wheel turning for good. So
// a missing name ends the spin at the first check, for an empty name over a filled ring as well as
// for a name set while the ring is still empty.
void SelectionTest::nameNotInTheRingStopsAtTheFirstCheck()
{
    for (const QString& selected : {QString(), QStringLiteral("nobody")}) {
        CRandomSelector wheel;
        wheel.setFixedSize(179, 80);
        if (selected.isEmpty())
            wheel.updateSelectInfo(numbered(5), selected);
        else
            wheel.setSelectedUser(selected); // the ring never filled
        QSignalSpy finished(&wheel, &CRandomSelector::sigFinishedSelection);
        wheel.startSelection();
        // Called directly, so the result does not depend on when the wheel would check by itself.
        // The signal has to be out before the call returns, because no events run before the count
        // is read.
        wheel.checkSelection();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!wheel.isSpinning());
    }
}

void SelectionTest::rowsAtRest()
{
    CRandomSelector wheel;
    wheel.setFixedSize(179, 80);
    wheel.updateSelectInfo(numbered(20), QStringLiteral("n1"));
    // The top of a row is 26 + offset: the middle row starts at 26, the row above at 26 - 26 = 0
    // and the row below at 26 + 26 = 52. One pitch away from the middle the text shrinks from 23
    // to 17 pixels and its alpha falls from 255 to 129, the same on both sides.
    const struct {
        double offset;
        int pixelSize;
        int alpha;
        int top;
    } rows[] = {{0, 23, 255, 26}, {-26, 17, 129, 0}, {26, 17, 129, 52}};
    for (const auto& row : rows) {
        const CRandomSelector::RowLook look = wheel.rowLook(0, row.offset);
        QCOMPARE(look.pixelSize, row.pixelSize);
        QCOMPARE(look.alpha, row.alpha);
        QCOMPARE(look.rect, QRect(0, row.top, 178, 26));
        QVERIFY(look.drawn);
    }
    // Slots run from 0 to 19, so 20 is the first index without a name.
    QVERIFY(!wheel.rowLook(20, 0).drawn);  // outside the ring
    // This row would start at 26 - 40 = -14.
    QVERIFY(!wheel.rowLook(0, -40).drawn); // above the top
    // The middle band shows a bright name, the outer bands fainter ones.
    wheel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wheel));
    const QImage image = widgettest::painted(&wheel);
    widgettest::saveShot(&wheel, QStringLiteral("wheel-rest"));
    // Counts the pixels close to white. The outer names are drawn with about half the alpha, so
    // they blend with the background and fewer of their pixels come near white; the tolerance of
    // 40 leaves room for smoothed edges.
    const int middle = widgettest::pixelsNear(image, QRect(0, 26, 179, 26), Qt::white, 40);
    const int upper = widgettest::pixelsNear(image, QRect(0, 0, 179, 26), Qt::white, 40);
    QVERIFY2(middle > 20, qPrintable(QString::number(middle)));
    QVERIFY(upper < middle);
}

void SelectionTest::placement_data()
{
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<bool>("selfRendering");
    // The role and the window form vary independently, which gives four rows.
    for (bool selfRendering : {false, true}) {
        const QByteArray form = selfRendering ? ", tool window" : ", child";
        QTest::newRow("teacher" + form) << true << selfRendering;
        QTest::newRow("student" + form) << false << selfRendering;
    }
}

void SelectionTest::placement()
{
    QFETCH(bool, teacher);
    QFETCH(bool, selfRendering);
    ActivityRoom room(teacher ? Role::Teacher : Role::Student, selfRendering);
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    const QRect area = room.courseware();
    RandomSelectionInfo begun = selection(numbered(6));
    manager->showRandomSelection(1, &begun, area, room.window());
    CRandomSelectionPanel* p = panel();
    QVERIFY(p && p->isVisible());
    // The panel is either a child of the room's window or a window of its own. Its own pos() would
    // mean different things in the two forms, so the checks below compare global positions.
    QCOMPARE(p->isWindow(), selfRendering);
    QCOMPARE(p->size(), teacher ? QSize(250, 227) : QSize(250, 190));
    // A strip of height 0 leaves a student nothing to drag by, which onlyATeachersPanelDrags()
    // tries out.
    QCOMPARE(p->moveAreaHeight(), teacher ? 49 : 0);
    QCOMPARE(p->limitRect(), area);
    // The panel is 250 wide and keeps 25 px from the right and top edges: in an area from 0 to
    // 1000 its left edge is at 725. The sum uses left + width because QRect::right() is one less.
    const QPoint corner(area.left() + area.width() - 250 - 25, area.top() + 25);
    QTRY_COMPARE(globalTopLeft(p), corner);
    // Moved elsewhere, a chosen student keeps a teacher's place; a student's goes back.
    const QPoint elsewhere = area.topLeft() + QPoint(100, 200);
    p->moveToLimitPos(elsewhere);
    QTRY_COMPARE(globalTopLeft(p), elsewhere);
    // The first argument of showRandomSelection() is the stage: 1 for a begun selection, 2 for a
    // chosen student, and 0, in a later case, for a restored one.
    RandomSelectionInfo chosen = selection(numbered(6), QStringLiteral("s2"), QStringLiteral("n2"));
    manager->showRandomSelection(2, &chosen, area, room.window());
    // The second call updates the panel that is there and does not build another.
    QCOMPARE(panel(), p);
    QTRY_COMPARE(globalTopLeft(p), teacher ? elsewhere : corner);
    // A new begin brings every panel back to the corner.
    manager->showRandomSelection(1, &begun, area, room.window());
    QTRY_COMPARE(globalTopLeft(p), corner);
}

void SelectionTest::onlyATeachersPanelDrags()
{
    for (bool teacher : {true, false}) {
        ActivityRoom room(teacher ? Role::Teacher : Role::Student);
        CRandomSelectionManager* manager = CRandomSelectionManager::instance();
        const QRect area = room.courseware();
        RandomSelectionInfo begun = selection(numbered(6));
        manager->showRandomSelection(1, &begun, area, room.window());
        CRandomSelectionPanel* p = panel();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        const QPoint before = globalTopLeft(p);
        const QPoint target = area.topLeft() + QPoint(300, 150);
        // The grab at y = 20 lies inside the 49 px strip; the second drag, at y = 120, starts
        // below it.
        drag(p, QPoint(100, 20), target);
        QTRY_COMPARE(globalTopLeft(p), teacher ? target : before);
        // Below the 49 px strip even a teacher's panel stays.
        const QPoint still = globalTopLeft(p);
        drag(p, QPoint(100, 120), area.topLeft() + QPoint(10, 10));
        QCOMPARE(globalTopLeft(p), still);
        manager->closeRandomSelection();
        // The next round has another role and another window. A panel still alive would be taken
        // over by the next call, as placement() shows, so it has to be gone first.
        QTRY_VERIFY(!panel());
    }
}

void SelectionTest::offlineBoxClosesTheSelection()
{
    ActivityRoom room(Role::Teacher);
    // Nobody online in the roster, of a class of thirty.
    CYqYavCore::instance()->courseInfo.listedStudentCount = 0;
    CYqYavCore::instance()->courseInfo.onlineStudentCount = 30;
    RandomSelectionInfo begun = selection(numbered(6));
    CRandomSelectionManager::instance()->showRandomSelection(1, &begun, room.courseware(), room.window());
    FormRandomSelection* form = panel();
    // The handle stays enabled with nobody online; the roster is looked at when it is clicked.
    QVERIFY(form->handleBar()->isEnabled());
    form->handleBar()->click();
    CYqMessageBox* box = form->offlineBox();
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    widgettest::saveShot(box, QStringLiteral("selection-offline-box"));
    QCOMPARE(box->msgLine()->text(), FormRandomSelection::tr("All students in the class are offline and cannot be randomly selected"));
    // The search for buttons also returns hidden ones, so they are sorted out by visibility. One
    // visible button means that the teacher can only acknowledge the message.
    const QList<QPushButton*> shownButtons = [box] {
        QList<QPushButton*> list;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isVisible())
                list.append(b);
        return list;
    }();
    QCOMPARE(shownButtons.size(), 1);
    QCOMPARE(shownButtons.first()->text(), QStringLiteral("I Known"));
    QVERIFY(!form->stepupButton()->isEnabled() && !form->lianmaiButton()->isEnabled());
    shownButtons.first()->click();
    // The pointer to the box has to turn null after the click, so that the panel does not hold on
    // to a box that has gone.
    QTRY_VERIFY(!form->offlineBox());
}

void SelectionTest::studentsPanelIsReadOnly()
{
    ActivityRoom student(Role::Student);
    RandomSelectionInfo begun = selection(numbered(6));
    CRandomSelectionManager::instance()->showRandomSelection(1, &begun, student.courseware(), student.window());
    QVERIFY(!panel()->handleBar()->isEnabled());
    // isHidden() asks whether the button itself was hidden. A false isVisible() would also come
    // from a parent that is not showing and would prove less.
    QVERIFY(panel()->closeButton()->isHidden());
    QVERIFY(panel()->stepupButton()->isHidden() && panel()->lianmaiButton()->isHidden());
    widgettest::saveShot(panel(), QStringLiteral("selection-student"));
}

// Follows one selection through its states. A begun selection has an enabled handle and disabled
// buttons; a chosen student locks the handle before the wheel has even started; the end of the
// spin unlocks the handle and both buttons. After that the buttons follow the user records that
// arrive, matched by user id.
void SelectionTest::buttonsOffDuringTheSpinSetAfter()
{
    ActivityRoom room(Role::Teacher);
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    RandomSelectionInfo begun = selection(numbered(8));
    manager->showRandomSelection(1, &begun, room.courseware(), room.window());
    FormRandomSelection* form = panel();
    QVERIFY(!form->stepupButton()->isEnabled() && !form->lianmaiButton()->isEnabled());
    widgettest::saveShot(panel(), QStringLiteral("selection-ready"));
    RandomSelectionInfo chosen = selection(numbered(8), QStringLiteral("s6"), QStringLiteral("n6"));
    // The spy is set up before the student is shown, because that call starts the handle and then
    // the spin.
    QSignalSpy finished(form->selector(), &CRandomSelector::sigFinishedSelection);
    manager->showRandomSelection(2, &chosen, room.courseware(), room.window());
    QVERIFY(!form->handleBar()->isEnabled());
    QVERIFY(!form->stepupButton()->isEnabled() && !form->lianmaiButton()->isEnabled());
    // The handle goes down and up.
    QTRY_VERIFY(form->handleBar()->pos().y() > FormRandomSelection::kHandleRest.y());
    QTRY_VERIFY(form->selector()->isSpinning());
    widgettest::saveShot(panel(), QStringLiteral("selection-spinning"));
    QVERIFY(!form->handleBar()->isEnabled());
    // The time limit is wide because the steps get longer and the wheel has to be on the name at
    // the moment of a check.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    widgettest::saveShot(panel(), QStringLiteral("selection-chosen"));
    QCOMPARE(form->selector()->names().at(form->selector()->currentIndex()), QStringLiteral("n6"));
    QTRY_COMPARE(form->handleBar()->pos(), FormRandomSelection::kHandleRest);
    QVERIFY(form->handleBar()->isEnabled());
    QVERIFY(form->stepupButton()->isEnabled());
    QVERIFY(form->lianmaiButton()->isEnabled());
    QCOMPARE(form->stepupButton()->text(), FormRandomSelection::tr("StepUp"));
    QCOMPARE(form->lianmaiButton()->text(), FormRandomSelection::tr("MicUp"));
    // Another user's record changes nothing; the student's own one sets both buttons.
    YqUserInfo other = chosen.userInfo;
    // The record says that s1 went up while the panel shows s6, so the button must keep "StepUp".
    other.userId = QStringLiteral("s1");
    other.onTableOrWall = true;
    emit Uifeatures::instance()->sigUpdateUserInfo(other);
    QCOMPARE(form->stepupButton()->text(), FormRandomSelection::tr("StepUp"));
    YqUserInfo up = chosen.userInfo;
    up.onTableOrWall = true;
    emit Uifeatures::instance()->sigUpdateUserInfo(up);
    // Once the student is up, the first button offers the way back and stays enabled, while the
    // second one is switched off.
    QCOMPARE(form->stepupButton()->text(), FormRandomSelection::tr("StepDown"));
    QVERIFY(form->stepupButton()->isEnabled());
    QVERIFY(!form->lianmaiButton()->isEnabled());
    QVERIFY(Uifeatures::isUserOnTable(QStringLiteral("s6")));
    // Copied from the chosen record and not from the one before, so the earlier change to
    // onTableOrWall is not carried along.
    YqUserInfo voice = chosen.userInfo;
    voice.lianMai = true;
    emit Uifeatures::instance()->sigUpdateUserInfo(voice);
    QCOMPARE(form->lianmaiButton()->text(), FormRandomSelection::tr("MicDown"));
    QVERIFY(Uifeatures::isUserOnLianmai(QStringLiteral("s6")));
    // These flags are kept per user id outside the panel and outlive it, so s6 is set back for
    // later cases.
    Uifeatures::updateUserOnTableAndLianmai(QStringLiteral("s6"), false, false);
}

void SelectionTest::restoredSelectionSetsTheButtons()
{
    ActivityRoom room(Role::Teacher);
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    // The flags are the table and the voice state, in that order. They are set before the panel is
    // shown, because a restored selection reads them to set its buttons and waits for no spin.
    Uifeatures::updateUserOnTableAndLianmai(QStringLiteral("r1"), false, true);
    RandomSelectionInfo restored = selection(numbered(4), QStringLiteral("r1"));
    manager->showRandomSelection(0, &restored, room.courseware(), room.window());
    QVERIFY(panel()->stepupButton()->isEnabled());
    QVERIFY(!panel()->lianmaiButton()->isEnabled()); // on voice already
    Uifeatures::updateUserOnTableAndLianmai(QStringLiteral("r1"), true, false);
    manager->showRandomSelection(0, &restored, room.courseware(), room.window());
    // A restored student who is on the table leaves both buttons off. That differs from the live
    // update in the case before, where "StepDown" stays enabled.
    QVERIFY(!panel()->stepupButton()->isEnabled());
    QVERIFY(!panel()->lianmaiButton()->isEnabled());
    Uifeatures::updateUserOnTableAndLianmai(QStringLiteral("r1"), false, false);
    // Without a user both stay off.
    RandomSelectionInfo nobody = selection(numbered(4));
    manager->showRandomSelection(0, &nobody, room.courseware(), room.window());
    QVERIFY(!panel()->stepupButton()->isEnabled() && !panel()->lianmaiButton()->isEnabled());
}

// Calls without a panel must do nothing, and a null record must still open a panel, with an empty
// wheel. The same case then checks that a changed courseware area reaches an open panel and that
// closing destroys it.
void SelectionTest::managerCloseAndNullRecord()
{
    ActivityRoom room(Role::Student);
    CRandomSelectionManager* manager = CRandomSelectionManager::instance();
    QVERIFY(!manager->isRandomSelectionRunning());
    manager->closeRandomSelection(); // no panel: nothing
    manager->lowerRandomSelection();
    manager->coursewareChangeRect(room.courseware());
    manager->showRandomSelection(2, nullptr, room.courseware(), room.window());
    QVERIFY(manager->isRandomSelectionRunning());
    QVERIFY(panel()->selector()->names().isEmpty());
    // Keeps watching the widget itself after the manager has let go of it.
    QPointer<CRandomSelectionPanel> p = panel();
    const QRect moved = room.courseware().translated(-100, 50);
    manager->coursewareChangeRect(moved);
    QCOMPARE(p->limitRect(), moved);
    manager->closeRandomSelection();
    QVERIFY(!manager->isRandomSelectionRunning());
    QTRY_VERIFY(!p);
}

void SelectionTest::textsAreTranslated()
{
    YavClientGlobal::initIconFont(); // registers the shell's resources
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/res/language/zh.qm")));
    // Installed before the room and the panel are built, so texts fetched while they are built
    // come out in Chinese already.
    QCoreApplication::installTranslator(&translator);
    ActivityRoom room(Role::Teacher);
    RandomSelectionInfo begun = selection(numbered(6));
    CRandomSelectionManager::instance()->showRandomSelection(1, &begun, room.courseware(), room.window());
    QCOMPARE(panel()->findChild<QLabel*>(QStringLiteral("head_label"))->text(), QStringLiteral("随机选人"));
    QCOMPARE(panel()->findChild<QLabel*>(QStringLiteral("tip_label"))->text(), QStringLiteral("点击手柄开始"));
    QCOMPARE(panel()->stepupButton()->text(), QStringLiteral("上台"));
    QCOMPARE(panel()->lianmaiButton()->text(), QStringLiteral("连麦"));
    widgettest::saveShot(panel(), QStringLiteral("selection-zh"));
    // Nobody online in the roster, of a class of thirty.
    CYqYavCore::instance()->courseInfo.listedStudentCount = 0;
    CYqYavCore::instance()->courseInfo.onlineStudentCount = 30;
    panel()->handleBar()->click();
    QTRY_VERIFY(panel()->offlineBox());
    // The translation breaks the message over two lines, although the source text used as its key
    // is a single line.
    QCOMPARE(panel()->offlineBox()->msgLine()->text(), QStringLiteral("课堂内学生已全部离线\n无法随机选人"));
    widgettest::saveShot(panel()->offlineBox(), QStringLiteral("selection-zh-offline"));
    panel()->offlineBox()->close();
    // Other cases compare with source texts such as "StepUp", so the translator must not stay
    // installed.
    QCoreApplication::removeTranslator(&translator);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The font is set after the application exists and before a widget is made, since pixel counts
    // and text sizes depend on it. The function returns an error text, so an empty result means
    // success and anything else ends the run before the first case.
    const QString font = widgettest::useFixedFont();
    if (!font.isEmpty())
        qFatal("%s", qPrintable(font));
    SelectionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_selection.moc"
