// Seat placement: the dead zone of a drag, corner zoom and its limits, and the drop rules
// between the stage strip, the courseware wall and the student list, as the on-stage gate and
// the seat's own signals report them.
#include "CCameraDisplayWidget.h"
#include "CCameraHoverToolArrowWidget.h"
#include "CElidedLabel.h"
#include "CTableMicController.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "SeatServices.h"
#include "YqLessonWords.h"
#include "httpserver/YqTestHttpServer.h"

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The seat tells the classroom window by its class; the test's window carries that name.
class CDovivavMainWindow : public QWidget
{
    Q_OBJECT
};

namespace {

// The window's areas on screen (the window sits at the screen's top-left).
const QRect kCameraMove(0, 40, 1280, 710);
// Rows 152 to 167 belong to both the strip and the courseware, and columns 822 to 829 to neither
// the courseware nor the list. The drop tests depend on these overlaps and gaps.
const QRect kTopCamera(0, 40, 830, 128);
const QRect kWebView(0, 152, 822, 598);
const QRect kRightList(830, 40, 450, 710);

} // namespace

// The tests share one window and the process-wide core, services and microphone controller. Each
// test builds its own seat as a child of the window, drives it with synthetic mouse events and
// reads the outcome from signal spies.
class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs this before every test function and every data row, which is what lets a test
    // change the shared role or the blocking state freely.
    void init();

    void smallMovesAreNoDrag();
    void stageSeatOntoTheWall();
    void stageSeatBackInTheStrip();
    void wallSeatBackToTheStrip();
    void wallSeatOntoTheList();
    void wallSeatBetweenTheAreas();
    void samePlaceAsksNothing();
    void wallSeatMovesOnTheWall();
    void zoom_data();
    void zoom();
    void robotZoomFetchesItsPictureAgain();
    void cornersOnlyForTheHolder();
    void noDragWhileBlocked_data();
    void noDragWhileBlocked();

private:
    // The caller owns the seat through the pointer. Although the window is its parent, the seat
    // dies at the end of the test and takes itself off the window's child list.
    std::unique_ptr<CCameraDisplayWidget> seat(int place, const QPoint& at);
    // Press at a point of the seat, move by steps to a screen point, release there.
    void drag(CCameraDisplayWidget* seat, const QPoint& local, const QPoint& toGlobal, bool release = true);

    CDovivavMainWindow m_window;
    // The service hooks read this field and the next one at call time, so a test changes the
    // answer by assigning to them, even after the hooks are installed.
    int m_pkStage = 0;
    bool m_studyRoom = false;
};

void TestPlacement::initTestCase()
{
    // Without a frame the window's content starts at the screen's origin, so a seat's position in
    // the window equals its screen position and can be compared with the area rectangles.
    m_window.setWindowFlags(Qt::FramelessWindowHint);
    m_window.setGeometry(0, 0, 1280, 800);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    SeatServices& s = SeatServices::instance();
    s.windowWidget = [](CDovivavMainWindow* window) -> QWidget* { return window; };
    // An area outside the four cases falls through to an empty rectangle.
    s.windowArea = [](QWidget*, SeatServices::WindowArea area) {
        switch (area) {
        case SeatServices::WindowArea::CameraMove: return kCameraMove;
        case SeatServices::WindowArea::TopCamera: return kTopCamera;
        case SeatServices::WindowArea::WebView: return kWebView;
        case SeatServices::WindowArea::RightList: return kRightList;
        }
        return QRect();
    };
    // Both hooks capture this object and stay in the services singleton, so they may be called
    // only while the test object lives.
    s.pkStage = [this] { return m_pkStage; };
    s.isSelfStudyRoomStart = [this] { return m_studyRoom; };
    CYqYavCore::instance()->classroomWindow = &m_window;
}

void TestPlacement::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    // Teacher, in lesson and started is the state in which the seats can be dragged and zoomed;
    // the tests that need another one set it themselves.
    core->loginInfo.selfInfo.role = YqLessonWords::teacher();
    core->courseInfo.progress = YqLessonWords::inLesson();
    core->courseInfo.realmStage = YqLessonWords::lessonStarted();
    m_pkStage = 0;
    m_studyRoom = false;
}

std::unique_ptr<CCameraDisplayWidget> TestPlacement::seat(int place, const QPoint& at)
{
    YqUserInfo user;
    user.userId = QStringLiteral("stu-1");
    user.name = QStringLiteral("Ada");
    user.online = true;
    // The place comes in as a plain number: 0 is a seat in the stage strip, 1 a seat on the wall.
    auto tile = std::make_unique<CCameraDisplayWidget>(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusType(place),
                                                       user, &m_window, &m_window);
    tile->move(at);
    tile->show();
    return tile;
}

void TestPlacement::drag(CCameraDisplayWidget* seat, const QPoint& local, const QPoint& toGlobal, bool release)
{
    // The start is fixed in screen coordinates once, because the seat moves under the pointer and
    // its local coordinates change with it.
    const QPoint from = seat->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and does not touch the real pointer, so the seat's state can be
    // checked as soon as the call returns.
    QCoreApplication::sendEvent(seat, &press);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target. A 4 px drag
        // goes through 1, 2, 3 and 4 px.
        const QPoint g = from + (toGlobal - from) * i / steps;
        // The local point is worked out again at each step, since the seat may have moved. A move
        // event names no button of its own but reports the left one as held.
        QMouseEvent move(QEvent::MouseMove, seat->mapFromGlobal(g), g, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(seat, &move);
    }
    // Leaving the button down lets a test read the state in the middle of a drag or zoom, before
    // the release settles the place and clears it.
    if (!release)
        return;
    QMouseEvent up(QEvent::MouseButtonRelease, seat->mapFromGlobal(toGlobal), toGlobal, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(seat, &up);
}

void TestPlacement::smallMovesAreNoDrag()
{
    auto tile = seat(0, QPoint(10, 48));
    const QPoint before = tile->pos();
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    // The offset is (3, -3). Its sum of 6 and its straight length of about 4.2 both exceed 4, yet
    // the seat must not move, so the axes are judged one by one.
    drag(tile.get(), QPoint(50, 50), tile->mapToGlobal(QPoint(53, 47)));
    QCOMPARE(tile->pos(), before);
    QCOMPARE(up.count(), 0);
    // The release still opens the hover tool.
    QVERIFY(tile->hoverTool()->isVisible());
    tile->hoverTool()->hide();
    // Four pixels along x alone leave the dead zone. The button stays down, so the position is the
    // one during the drag and no drop rule has acted on it.
    drag(tile.get(), QPoint(50, 50), tile->mapToGlobal(QPoint(54, 50)), false);
    QVERIFY(tile->pos() != before);
}

void TestPlacement::stageSeatOntoTheWall()
{
    auto tile = seat(0, QPoint(10, 48));
    // The controller is shared, so the spy is attached after the seat exists and counts only what
    // the drag itself causes.
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    QSignalSpy layout(tile.get(), &CCameraDisplayWidget::sigLayoutTopStudentCamera);
    QSignalSpy openMic(tile.get(), &CCameraDisplayWidget::sigOpenUserMic);
    QSignalSpy notice(tile.get(), &CCameraDisplayWidget::sigFirstImageDisplay);
    // Set by hand so that the check further down proves the change of place clears it.
    tile->captured = true;
    // The grip is at (20, 20), so the pointer at (400, 400) puts the top-left at about (380, 380),
    // well inside the courseware even after the seat has grown to the wall size.
    drag(tile.get(), QPoint(20, 20), QPoint(400, 400));
    QCOMPARE(tile->status(), CCameraDisplayWidget::StatusWall);
    QCOMPARE(tile->size(), QSize(200, 150));
    QVERIFY(kWebView.contains(QRect(tile->mapToGlobal(QPoint(0, 0)), tile->size())));
    QCOMPARE(up.count(), 1);
    // The step-up carries four values: the type, the user id, a number that is -1 here, and the
    // seat's rectangle. A drop on the wall gives type 4, a return to the strip type 6.
    QCOMPARE(int(up.first().at(0).value<YavClientGlobal::StepUpType>()), 4);
    QCOMPARE(up.first().at(1).toString(), QStringLiteral("stu-1"));
    QCOMPARE(up.first().at(2).toInt(), -1);
    QCOMPARE(up.first().at(3).toRect(), tile->geometry());
    QCOMPARE(layout.count(), 1);
    QCOMPARE(openMic.count(), 1);
    QVERIFY(!tile->captured);
    QVERIFY(!tile->hoverTool()->isVisible());
    // The place change arms the first-image notice for the wall.
    QVERIFY(notice.wait(10000));
    // The notice reports the new place, 1 for the wall, although the seat was built for the strip.
    QCOMPARE(int(notice.first().at(0).value<YavClientGlobal::StepUpType>()), 1);
}

void TestPlacement::stageSeatBackInTheStrip()
{
    auto tile = seat(0, QPoint(10, 48));
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    // The top-left would land at (380, 50), still in the strip and above the courseware's first
    // row, 152. The seat springs back and its place is not asked for again.
    drag(tile.get(), QPoint(20, 20), QPoint(400, 70));
    QCOMPARE(tile->pos(), QPoint(10, 48));
    QCOMPARE(tile->status(), CCameraDisplayWidget::StatusTable);
    QCOMPARE(up.count(), 0);
}

void TestPlacement::wallSeatBackToTheStrip()
{
    auto tile = seat(1, QPoint(300, 300));
    QCOMPARE(tile->size(), QSize(200, 150));
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    QSignalSpy listEnd(tile.get(), &CCameraDisplayWidget::sigMoveToListEnd);
    QSignalSpy openMic(tile.get(), &CCameraDisplayWidget::sigOpenUserMic);
    // The top-left goes to about (200, 40), the strip's upper edge. The seat changes place and
    // shrinks from the wall size to the strip size.
    drag(tile.get(), QPoint(20, 20), QPoint(220, 60));
    QCOMPARE(tile->status(), CCameraDisplayWidget::StatusTable);
    QCOMPARE(tile->size(), QSize(150, 112));
    QCOMPARE(up.count(), 1);
    QCOMPARE(int(up.first().at(0).value<YavClientGlobal::StepUpType>()), 6);
    // No rectangle goes with a return to the strip, unlike a wall drop, which reports where the
    // seat was put.
    QCOMPARE(up.first().at(3).toRect(), QRect());
    QCOMPARE(listEnd.count(), 1);
    QCOMPARE(listEnd.first().at(0).toString(), QStringLiteral("stu-1"));
    QCOMPARE(openMic.count(), 1);
}

void TestPlacement::wallSeatOntoTheList()
{
    auto tile = seat(1, QPoint(300, 300));
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    QSignalSpy down(CTableMicController::instance(), &CTableMicController::sigUserStepDown);
    // The top-left goes to about (980, 380), well past the list's left edge at 830. Such a drop
    // takes the student off the stage, so a step-down is expected and no step-up.
    drag(tile.get(), QPoint(20, 20), QPoint(1000, 400));
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first().at(0).toString(), QStringLiteral("stu-1"));
    QCOMPARE(up.count(), 0);
}

void TestPlacement::wallSeatBetweenTheAreas()
{
    // A top-left at x 726: right of what the wall takes (822 - 100 + 1), left of the list's band
    // (830 - 100), and far from the list's right edge.
    auto tile = seat(1, QPoint(300, 300));
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    QSignalSpy down(CTableMicController::instance(), &CTableMicController::sigUserStepDown);
    drag(tile.get(), QPoint(20, 20), QPoint(746, 420));
    // Both coordinates go back to where the drag began, though the pointer moved the seat by 426
    // px across and 100 px down.
    QCOMPARE(tile->pos(), QPoint(300, 300));
    QCOMPARE(up.count(), 0);
    QCOMPARE(down.count(), 0);
}

void TestPlacement::samePlaceAsksNothing()
{
    auto tile = seat(1, QPoint(300, 300));
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    QSignalSpy down(CTableMicController::instance(), &CTableMicController::sigUserStepDown);
    QSignalSpy layout(tile.get(), &CCameraDisplayWidget::sigLayoutTopStudentCamera);
    // Inside the dead zone the seat stays where it was pressed, and the drop asks nothing.
    drag(tile.get(), QPoint(20, 20), tile->mapToGlobal(QPoint(22, 17)));
    QCOMPARE(tile->pos(), QPoint(300, 300));
    QCOMPARE(up.count(), 0);
    QCOMPARE(down.count(), 0);
    // The strip is not laid out again either, since no seat has left or joined it.
    QCOMPARE(layout.count(), 0);
}

void TestPlacement::wallSeatMovesOnTheWall()
{
    auto tile = seat(1, QPoint(300, 300));
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    QSignalSpy layout(tile.get(), &CCameraDisplayWidget::sigLayoutTopStudentCamera);
    // Far down: the move area and then the wall keep it inside the courseware.
    drag(tile.get(), QPoint(20, 20), QPoint(120, 790));
    // The seat's rectangle is taken to screen coordinates, because the area rectangles are given
    // in them.
    const QRect onScreen(tile->mapToGlobal(QPoint(0, 0)), tile->size());
    QVERIFY2(kWebView.contains(onScreen), qPrintable(QStringLiteral("%1,%2").arg(onScreen.x()).arg(onScreen.y())));
    // QRect counts the last row as its bottom: 152 + 598 - 1 = 749. The pointer asked for a top at
    // 770, and a seat of 150 rows is held at top 600.
    QCOMPARE(onScreen.bottom(), kWebView.bottom());
    QCOMPARE(up.count(), 1);
    QCOMPARE(int(up.first().at(0).value<YavClientGlobal::StepUpType>()), 4);
    QCOMPARE(up.first().at(3).toRect(), tile->geometry());
    // Moving about on the wall reports the new rectangle but leaves the strip alone, so no layout
    // is requested.
    QCOMPARE(layout.count(), 0);
}

void TestPlacement::zoom_data()
{
    // Corners are numbered as the seat reports them: 1 is top-left, 2 top-right, 4 bottom-right.
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fixedX");  // the corner that stays, as a screen x (-1: top-left's)
    // 200 + 40 = 240 is cut to the upper limit of 200, and in the next row 200 - 80 = 120 is
    // raised to the lower limit of 150. The height follows at 3/4 of the width: 150 gives 112.
    QTest::newRow("bottom-right outwards") << 4 << QPoint(40, 40) << QSize(200, 150) << -1;
    QTest::newRow("bottom-right inwards") << 4 << QPoint(-80, -80) << QSize(150, 112) << -1;
    // The larger of the two offsets counts here: 200 - 20 = 180 wide and 135 high. Going by the 4
    // px instead would leave 196.
    QTest::newRow("bottom-right a little in") << 4 << QPoint(-20, -4) << QSize(180, 135) << -1;
    // Pulling the top-left corner in by 30 leaves 170 x 127. The right edge stays at 300 + 200 - 1
    // = 499, so the left edge has to move to 330.
    QTest::newRow("top-left inwards") << 1 << QPoint(30, 10) << QSize(170, 127) << 499;
    // Only the 20 px down count, giving 180. The 60 px across would give 140 and be raised to 150.
    QTest::newRow("top-right, vertical only") << 2 << QPoint(-60, 20) << QSize(180, 135) << -1;
}

void TestPlacement::zoom()
{
    QFETCH(int, corner);
    QFETCH(QPoint, by);
    QFETCH(QSize, size);
    QFETCH(int, fixedX);
    auto tile = seat(1, QPoint(300, 300));
    // The marks are recorded before the zoom, to be compared with their places after it.
    const QRect micMark = tile->micDeviceMark()->geometry();
    const QRect videoMark = tile->videoDeviceMark()->geometry();
    // The press points lie 2 px inside the corners of a 200 x 150 seat, close enough to take hold
    // of the corner.
    const QPoint local = corner == 4 ? QPoint(198, 148) : corner == 1 ? QPoint(2, 2) : QPoint(198, 2);
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    // The button is kept down because the release resets the corner to 0, and the next line still
    // has to read it.
    drag(tile.get(), local, tile->mapToGlobal(local) + by, false);
    QCOMPARE(tile->cursorZone(), corner);
    QMouseEvent release(QEvent::MouseButtonRelease, local, tile->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tile.get(), &release);
    QCOMPARE(tile->size(), size);
    if (fixedX >= 0)
        QCOMPARE(tile->geometry().right(), fixedX);
    else
        QCOMPARE(tile->pos().x(), 300);
    // The zoom ends with the wall place reported, and opens no hover tool.
    QCOMPARE(up.count(), 1);
    QCOMPARE(int(up.first().at(0).value<YavClientGlobal::StepUpType>()), 4);
    QCOMPARE(up.first().at(3).toRect().size(), size);
    QVERIFY(!tile->hoverTool()->isVisible());
    QCOMPARE(tile->cursorZone(), 0);
    // A new size lays the controls out by the resize rules; the device marks stay put.
    if (size != QSize(200, 150)) {
        // At 150 x 112 the button goes to (6, 87) and the name spans (31, 87) to (109, 106). The
        // rectangle is built from two corners that both count, so it is 79 wide and 20 high.
        const int W = size.width();
        const int H = size.height();
        QCOMPARE(tile->micButton()->pos(), QPoint(6, H - 25));
        QCOMPARE(tile->nameLabel()->geometry(), QRect(QPoint(31, H - 25), QPoint(W - 41, H - 6)));
        QCOMPARE(tile->micDeviceMark()->geometry(), micMark);
        QCOMPARE(tile->videoDeviceMark()->geometry(), videoMark);
    }
}

void TestPlacement::robotZoomFetchesItsPictureAgain()
{
    // Declared before the seat, so the server outlives it: locals are destroyed in reverse order.
    YqTestHttpServer http;
    QVERIFY(http.start());
    QImage face(8, 8, QImage::Format_ARGB32);
    face.fill(Qt::blue);
    QByteArray png;
    // The buffer writes the encoded picture straight into the byte array, so the reply can be
    // served from memory without a file.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    face.save(&buffer, "PNG");
    http.setReply(QStringLiteral("/robot.png"), YqTestHttpServer::Reply::typed("image/png", png));
    CYqNetworkRequest network(nullptr);
    YqUserInfo user;
    user.userId = QStringLiteral("robot-1");
    user.name = QStringLiteral("Robo");
    user.online = true;
    user.robot = true;
    user.avatar = http.url(QStringLiteral("/robot.png"));
    CCameraDisplayWidget tile(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusWall, user, &m_window, &m_window);
    tile.move(300, 300);
    tile.show();
    QVERIFY(http.waitForRequests(1, 10000));
    // Counted after the first request has arrived, so that the picture fetched for the original
    // size is not taken for the second fetch.
    const int before = http.requests(QStringLiteral("/robot.png")).size();
    // A corner zoom gives the head a new size: its picture is fetched again at that size.
    const QPoint corner(198, 148);
    // Forty pixels inwards give a width of 160, between the limits of 150 and 200, so the size
    // really changes.
    drag(&tile, corner, tile.mapToGlobal(corner) + QPoint(-40, -40));
    QVERIFY(tile.size() != QSize(200, 150));
    QTRY_VERIFY_WITH_TIMEOUT(http.requests(QStringLiteral("/robot.png")).size() > before, 10000);
}

void TestPlacement::cornersOnlyForTheHolder()
{
    // A tutor during the lesson does not hold the class: no corner, the press drags.
    CYqYavCore::instance()->loginInfo.selfInfo.role = YqLessonWords::tutor();
    auto wall = seat(1, QPoint(300, 300));
    wall->setCursorType(QPoint(198, 148));
    QCOMPARE(wall->cursorZone(), 0);
    CYqYavCore::instance()->loginInfo.selfInfo.role = YqLessonWords::teacher();
    wall->setCursorType(QPoint(198, 148));
    QCOMPARE(wall->cursorZone(), 4);
    wall->setCursorType(QPoint(100, 70));
    QCOMPARE(wall->cursorZone(), 0);
    auto stage = seat(0, QPoint(10, 48));
    // The point lies 2 px inside the corner of a 150 x 112 seat and the teacher holds the class,
    // yet there is no corner: seats in the strip cannot be zoomed.
    stage->setCursorType(QPoint(148, 110));
    QCOMPARE(stage->cursorZone(), 0);
    // Widths are held between the strip's 150 and the wall's 200; a value in between passes
    // unchanged.
    QCOMPARE(stage->limitWidth(100), 150);
    QCOMPARE(stage->limitWidth(260), 200);
    QCOMPARE(stage->limitWidth(170), 170);
}

void TestPlacement::noDragWhileBlocked_data()
{
    QTest::addColumn<int>("pkStage");
    QTest::addColumn<bool>("studyRoom");
    // Each row switches on one cause alone, so a failing row names the condition that did not
    // block.
    QTest::newRow("PK ready") << 2 << false;
    QTest::newRow("PK running") << 3 << false;
    QTest::newRow("self-study room") << 0 << true;
}

void TestPlacement::noDragWhileBlocked()
{
    QFETCH(int, pkStage);
    QFETCH(bool, studyRoom);
    m_pkStage = pkStage;
    m_studyRoom = studyRoom;
    auto tile = seat(1, QPoint(300, 300));
    // The target is 180 px from the grip on both axes, far outside the dead zone. With the button
    // still down, an unmoved seat means the drag never began, not that a drop sent it back.
    drag(tile.get(), QPoint(20, 20), QPoint(500, 500), false);
    QCOMPARE(tile->pos(), QPoint(300, 300));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
