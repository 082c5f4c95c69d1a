// The video seat: which frames it shows and how, the first-image notice, the volume meter, media
// and device results with their marks and tip, the lecturer seat across the lesson's stages,
// and the hover tool a click opens.
#include "CCameraDisplayWidget.h"
#include "CCameraHoverToolArrowWidget.h"
#include "CElidedLabel.h"
#include "CImageWidget.h"
#include "CPriseBtn.h"
#include "CYqYavCore.h"
#include "WidgetFont.h"
#include "YqLessonWords.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A student who is online with the camera recorded as off. The tests rely on both: an offline
// student gets no hover tool, and a picture that shows must come from a frame, not from the
// record.
YqUserInfo student(const QString& id = QStringLiteral("stu-1"))
{
    YqUserInfo user;
    user.userId = id;
    user.name = QStringLiteral("Ada");
    user.online = true;
    user.onVideo = false;
    return user;
}

// One flat colour, so that a pixel read back from the painted seat can be compared with a known
// value.
QImage frame(int w, int h, QRgb colour = qRgb(200, 40, 40))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Writes the viewer's role, not the seat's. It is kept in the shared core and has to be set before
// a seat is built, as the seat's controls depend on it.
void setRole(const QString& role)
{
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
}

// The bars lit, counted from the bottom; a failure if a lit bar sits above an unlit one.
int litFromBottom(const CCameraDisplayWidget& seat)
{
    // The bars are stored from top to bottom, so the loop runs from the last index down to count
    // upwards on screen.
    int lit = 0;
    bool seenUnlit = false;
    for (int i = seat.volumeBars().size() - 1; i >= 0; --i) {
        // A bar has no flag of its own to ask; it counts as lit when its style sheet holds the
        // green, so this text must match the one the seat writes.
        const bool on = seat.volumeBars().at(i)->styleSheet().contains(QLatin1String("#44D27D"));
        // No expected count is negative, so -1 fails the comparison in any row.
        if (on && seenUnlit)
            return -1;
        if (on)
            ++lit;
        else
            seenUnlit = true;
    }
    return lit;
}

} // namespace

// Seats are built here without a parent, as windows of their own, and are fed directly through
// their methods. What they show depends on the shared core as well as on their own record.
class TestSeat : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void framesOfOthersAndBadFrames();
    void firstFrameShowsAndArmsTheNotice_data();
    void firstFrameShowsAndArmsTheNotice();
    void pictureSize_data();
    void pictureSize();
    void volume_data();
    void volume();
    void mutedMicHidesTheMeter();
    void mediaResults();
    void deviceMarks_data();
    void deviceMarks();
    void deviceTipFollowsThePointer();
    void lecturerAcrossTheLesson_data();
    void lecturerAcrossTheLesson();
    void lessonInitDropsFrames();
    void drillRoomKeepsTheLecturerClosed();
    void studentViewer();
    void hoverToolOnAClick_data();
    void hoverToolOnAClick();
    void eachKindPaints_data();
    void eachKindPaints();
};

void TestSeat::init()
{
    // The core outlives the single test, so the role, lesson state and sizes are put back before
    // each test and each data row.
    CYqYavCore* core = CYqYavCore::instance();
    setRole(YqLessonWords::teacher());
    core->courseInfo.progress = YqLessonWords::inLesson();
    core->courseInfo.realmStage = YqLessonWords::lessonStarted();
    // The sizes the seats take when they are built: 150 x 112 in the strip, 200 x 150 on the wall
    // and 340 x 255 for the lecturer. The geometry checks in the tests are worked out from these
    // numbers.
    core->uiMetrics.seatWidth = 150;
    core->uiMetrics.seatHeight = 112;
    core->uiMetrics.zoomSeatWidth = 200;
    core->uiMetrics.zoomSeatHeight = 150;
    core->uiMetrics.sidePanelWidth = 340;
    core->uiMetrics.sidePanelVideoHeight = 255;
}

void TestSeat::framesOfOthersAndBadFrames()
{
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, student(), nullptr, nullptr);
    // A frame counts only if its user id is the seat's own. A foreign one is dropped whole and
    // must not use up the first-frame state.
    seat.setImage(QStringLiteral("someone-else"), frame(640, 480));
    QVERIFY(seat.lastImage().isNull());
    QVERIFY(seat.firstFramePending);
    // Qt turns a zero side into a null image, so all three are null. The flag has to stay set, or
    // the first good frame would no longer be treated as the first.
    for (const QImage& bad : {QImage(), QImage(0, 0, QImage::Format_RGB32), QImage(1, 0, QImage::Format_RGB32)}) {
        seat.setImage(QStringLiteral("stu-1"), bad);
        QVERIFY(seat.lastImage().isNull());
        QVERIFY(seat.firstFramePending);
    }
    // An odd frame is kept as it came and scaled for the picture.
    seat.setImage(QStringLiteral("stu-1"), frame(3, 1000));
    // At the strip's width this frame grows to 150 * 1000 / 3 = 50000 rows; the seat still reports
    // the size that came in.
    QCOMPARE(seat.lastImage().size(), QSize(3, 1000));
    QVERIFY(!seat.firstFramePending);
}

void TestSeat::firstFrameShowsAndArmsTheNotice_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("skip");
    // The place is used twice: to build the seat and as the type the notice must carry.
    QTest::newRow("stage seat") << 0 << false;
    QTest::newRow("wall seat") << 1 << false;
    QTest::newRow("already on the stage") << 0 << true;
}

void TestSeat::firstFrameShowsAndArmsTheNotice()
{
    QFETCH(int, place);
    QFETCH(bool, skip);
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusType(place), student(),
                              nullptr, nullptr);
    // Has to be set before the first frame, because that frame decides whether the notice is
    // armed.
    seat.restored = skip;
    seat.show();
    // The record says the camera is off, so the picture stays hidden until a frame proves
    // otherwise.
    QVERIFY(!seat.pictureWidget()->isVisible());
    QSignalSpy notice(&seat, &CCameraDisplayWidget::sigFirstImageDisplay);
    QElapsedTimer clock;
    // Started before the frame is given, so the measured time cannot come out shorter than the
    // notice's own delay.
    clock.start();
    seat.setImage(QStringLiteral("stu-1"), frame(640, 480));
    // Shown although the record says the camera is off.
    QVERIFY(seat.pictureWidget()->isVisible());
    QVERIFY(!seat.firstFramePending);
    // Later frames arm nothing more.
    seat.setImage(QStringLiteral("stu-1"), frame(640, 480));
    if (skip) {
        // The notice takes about two seconds, so 2.6 seconds of silence mean that it was not
        // armed, rather than that it is late.
        QTest::qWait(2600);
        QCOMPARE(notice.count(), 0);
        // A later arming still fires.
        seat.triggerWonderfulMoment();
    }
    QVERIFY(notice.wait(10000));
    // The lower bound shows that the notice is delayed. In the row that skips it, the earlier wait
    // alone already fills this time.
    QVERIFY(clock.elapsed() >= 1900);
    QCOMPARE(notice.count(), 1);
    QCOMPARE(int(notice.first().at(0).value<YavClientGlobal::StepUpType>()), place);
    QCOMPARE(notice.first().at(1).toString(), QStringLiteral("stu-1"));
    // A short extra wait catches a second notice, which the second frame would have caused had it
    // armed one too.
    QTest::qWait(300);
    QCOMPARE(notice.count(), 1);
}

void TestSeat::pictureSize_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("seat");
    QTest::addColumn<QSize>("kept");
    QTest::newRow("4:3 on the wall") << 1 << QSize(640, 480) << QSize(200, 150) << QSize(200, 150);
    // The width rules and the fraction is dropped: 200 * 360 / 640 = 112.5 gives 112. The picture
    // widget still covers the whole seat of 150 rows.
    QTest::newRow("16:9 on the wall") << 1 << QSize(640, 360) << QSize(200, 150) << QSize(200, 112);
    QTest::newRow("4:3 on the stage") << 0 << QSize(640, 480) << QSize(150, 112) << QSize(150, 112);
}

void TestSeat::pictureSize()
{
    QFETCH(int, place);
    QFETCH(QSize, frame);
    QFETCH(QSize, seat);
    QFETCH(QSize, kept);
    CCameraDisplayWidget tile(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusType(place), student(),
                              nullptr, nullptr);
    QCOMPARE(tile.size(), seat);
    QCOMPARE(tile.pictureWidget()->size(), seat);
    // The leading colons are needed: the fetched variable of the same name hides the helper
    // function here.
    tile.setImage(QStringLiteral("stu-1"), ::frame(frame.width(), frame.height()));
    QCOMPARE(tile.pictureWidget()->keptFrame().size(), kept);
}

void TestSeat::volume_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("lit");
    // The number lit is volume * 10 / 255 without the fraction, held between 0 and 10: 25 gives
    // 0.98, so none, 26 gives 1.02, so one, and 128 gives 5.02, so five.
    QTest::newRow("below 0") << -40 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("25") << 25 << 0;
    QTest::newRow("26") << 26 << 1;
    QTest::newRow("128") << 128 << 5;
    QTest::newRow("255") << 255 << 10;
    QTest::newRow("300") << 300 << 10;
}

void TestSeat::volume()
{
    QFETCH(int, volume);
    QFETCH(int, lit);
    YqUserInfo user = student();
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, user, nullptr, nullptr);
    QCOMPARE(seat.volumeBars().size(), 10);
    // From a full meter, so that every row changes something.
    seat.setAudioVolumeIndication(255);
    seat.setAudioVolumeIndication(volume);
    QCOMPARE(seat.litVolumeBars(), lit);
    // The first check reads the seat's own count, this one the bars as styled. Both are needed to
    // see that the right bars are lit, from the bottom up.
    QCOMPARE(litFromBottom(seat), lit);
    // The top bar sits at 112 - 68 = 44 and the bottom one at 80: nine steps of 4 px, with bars 2
    // px high.
    QCOMPARE(seat.volumeBars().first()->geometry(), QRect(13, 112 - 68, 6, 2));
    QCOMPARE(seat.volumeBars().last()->geometry(), QRect(13, 112 - 68 + 36, 6, 2));
}

void TestSeat::mutedMicHidesTheMeter()
{
    YqUserInfo user = student();
    user.onMic = false;
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, user, nullptr, nullptr);
    seat.show();
    // Checked means muted, so a microphone that is off in the record gives a checked button and no
    // meter.
    QVERIFY(seat.micButton()->isChecked());
    QCOMPARE(seat.micButton()->text(), QString(QChar(0xE657)));
    QVERIFY(!seat.volumeBars().first()->isVisible());
    // The second argument says whether the device is closed, so false opens the microphone.
    // Button, glyph, meter and record have to change together.
    seat.updateMediaInfo(YqGlobal::MediaMicrophone, false);
    QVERIFY(!seat.micButton()->isChecked());
    QCOMPARE(seat.micButton()->text(), QString(QChar(0xE651)));
    QVERIFY(seat.volumeBars().first()->isVisible());
    QVERIFY(seat.userInfo().onMic);
}

void TestSeat::mediaResults()
{
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusWall, student(), nullptr, nullptr);
    seat.show();
    seat.setImage(QStringLiteral("stu-1"), frame(640, 480));
    QVERIFY(seat.pictureWidget()->isVisible());
    // A later camera-closed result hides the first frame's picture again.
    seat.updateMediaInfo(YqGlobal::MediaCamera, true);
    QVERIFY(!seat.pictureWidget()->isVisible());
    QVERIFY(!seat.userInfo().onVideo);
    seat.updateMediaInfo(YqGlobal::MediaCamera, false);
    QVERIFY(seat.pictureWidget()->isVisible());
    QVERIFY(seat.userInfo().onVideo);
    // Other kinds change nothing.
    seat.updateMediaInfo(YqGlobal::MediaSpeaker, true);
    QVERIFY(seat.pictureWidget()->isVisible());
    QVERIFY(seat.userInfo().onMic);
}

void TestSeat::deviceMarks_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("marks");
    QTest::newRow("teacher") << YqLessonWords::teacher() << true;
    QTest::newRow("tutor") << YqLessonWords::tutor() << true;
    QTest::newRow("student") << YqLessonWords::student() << false;
}

void TestSeat::deviceMarks()
{
    QFETCH(QString, viewer);
    QFETCH(bool, marks);
    setRole(viewer);
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, student(), nullptr, nullptr);
    seat.show();
    // For a student the marks are not created at all, so the pointers are null and the test has to
    // return before it uses them.
    QCOMPARE(bool(seat.micDeviceMark()), marks);
    QCOMPARE(bool(seat.videoDeviceMark()), marks);
    // A null state is allowed and leaves the seat as it was.
    seat.deviceStateChange(nullptr);
    DeviceState broken;
    broken.audio = false;
    broken.video = false;
    seat.deviceStateChange(&broken);
    // The record takes the fault whoever is watching, even where no mark can show it.
    QCOMPARE(seat.userInfo().audioDeviceOk, false);
    if (!marks) {
        QVERIFY(seat.micButton()->isVisible());
        return;
    }
    QVERIFY(seat.micDeviceMark()->isVisible());
    // The microphone mark takes the button's place, so the two are never visible together: the
    // button goes when the fault comes and returns with the good state below.
    QVERIFY(!seat.micButton()->isVisible());
    QVERIFY(seat.videoDeviceMark()->isVisible());
    // The marks are 20 px squares: the microphone's at (6, 87) near the bottom left, the camera's
    // at (125, 5) near the top right.
    QCOMPARE(seat.micDeviceMark()->geometry(), QRect(6, 112 - 25, 20, 20));
    QCOMPARE(seat.videoDeviceMark()->geometry(), QRect(150 - 25, 5, 20, 20));
    // A default state reports both devices as working, which is why the broken one above has to
    // clear its flags by hand.
    DeviceState fine;
    seat.deviceStateChange(&fine);
    QVERIFY(!seat.micDeviceMark()->isVisible());
    QVERIFY(seat.micButton()->isVisible());
    QVERIFY(!seat.videoDeviceMark()->isVisible());
}

void TestSeat::deviceTipFollowsThePointer()
{
    // A tutor or a teacher is needed here, as a student's seat has no marks and the cases below
    // would hold null pointers.
    setRole(YqLessonWords::tutor());
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, student(), nullptr, nullptr);
    seat.move(300, 300);
    seat.show();
    // The tip is compared in screen coordinates, which can be relied on once the window is really
    // on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&seat));
    DeviceState broken;
    broken.audio = false;
    broken.video = false;
    seat.deviceStateChange(&broken);
    const struct {
        QLabel* mark;
        QString text;
    } cases[] = {{seat.micDeviceMark(), QStringLiteral("学生音频设备异常")}, {seat.videoDeviceMark(), QStringLiteral("学生视频设备异常")}};
    for (const auto& c : cases) {
        // Each round must start without a bubble, so the second mark also shows that the first one
        // cleaned up.
        QVERIFY(!seat.tipBubble());
        // The event is sent straight to the mark, so the test does not depend on where the real
        // pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(c.mark, &enter);
        QVERIFY(seat.tipBubble());
        QCOMPARE(seat.tipBubble()->text(), c.text);
        const QRect tip = seat.tipBubble()->frameGeometry();
        const QPoint markTop = c.mark->mapToGlobal(QPoint(c.mark->width() / 2, 0));
        // One pixel of play is allowed, because the middle of an even width falls between two
        // pixels and is rounded.
        QVERIFY2(qAbs(tip.center().x() - markTop.x()) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(tip.center().x()).arg(markTop.x())));
        // QRect names the last row as its bottom, so adding 1 gives the row below it: the tip
        // stands directly on the mark, with no gap and no overlap.
        QCOMPARE(tip.bottom() + 1, markTop.y());
        // A second enter keeps the one bubble.
        QPointer<CTipsWidget> first = seat.tipBubble();
        QCoreApplication::sendEvent(c.mark, &enter);
        QCOMPARE(seat.tipBubble(), first.data());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(c.mark, &leave);
        QVERIFY(!seat.tipBubble());
        QVERIFY(!first);
    }
}

void TestSeat::lecturerAcrossTheLesson_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("shown");  // whose record the seat takes
    QTest::addColumn<bool>("visible");   // picture, mic button and name
    QTest::addColumn<bool>("buttons");   // camera and mirror buttons

    const QString in = YqLessonWords::inLesson(), pre = YqLessonWords::preLesson();
    const QString notStarted = YqLessonWords::lessonNotStart(), started = YqLessonWords::lessonStarted();
    // In these rows the tutor stands in for the teacher before the lesson, except for the
    // teacher's own view. The buttons appear where viewers see themselves.
    QTest::newRow("teacher before the lesson") << YqLessonWords::teacher() << pre << notStarted << "t1" << true << true;
    QTest::newRow("student in the lesson") << YqLessonWords::student() << in << started << "t1" << true << false;
    // Progress and stage are two separate states. In the lesson but not yet started, the seat
    // already holds the teacher's record while picture controls and name stay hidden.
    QTest::newRow("student before the real start") << YqLessonWords::student() << in << notStarted << "t1" << false << false;
    QTest::newRow("student before the lesson") << YqLessonWords::student() << pre << started << "tu1" << true << false;
    QTest::newRow("tutor before the lesson") << YqLessonWords::tutor() << pre << started << "tu1" << true << true;
    QTest::newRow("tutor in the lesson") << YqLessonWords::tutor() << in << started << "t1" << true << false;
    QTest::newRow("tutor before the real start") << YqLessonWords::tutor() << in << notStarted << "t1" << false << false;
}

void TestSeat::lecturerAcrossTheLesson()
{
    QFETCH(QString, viewer);
    QFETCH(QString, progress);
    QFETCH(QString, stage);
    QFETCH(QString, shown);
    QFETCH(bool, visible);
    QFETCH(bool, buttons);
    CYqYavCore* core = CYqYavCore::instance();
    setRole(viewer);
    core->courseInfo.progress = progress;
    core->courseInfo.realmStage = stage;
    core->courseInfo.teacherInfo.userId = QStringLiteral("t1");
    core->courseInfo.teacherInfo.name = QStringLiteral("Teacher");
    core->courseInfo.teacherInfo.onVideo = true;
    // Set on purpose: the check on the robot flag below shows that the lecturer seat does not take
    // it over from the course record.
    core->courseInfo.teacherInfo.robot = true;
    YqUserInfo tutor;
    tutor.userId = QStringLiteral("tu1");
    tutor.name = QStringLiteral("Tutor");
    core->courseInfo.tutorList = {tutor};
    // The seat is given an empty record, so the person it shows can only come from the course
    // information filled in above.
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleLecturer, CCameraDisplayWidget::StatusTable, YqUserInfo(), nullptr, nullptr);
    seat.show();
    QCOMPARE(seat.size(), QSize(340, 255));
    QCOMPARE(seat.userId(), shown);
    QVERIFY(!seat.userInfo().robot);
    QCOMPARE(seat.nameLabel()->isVisible(), visible);
    QCOMPARE(seat.micButton()->isVisible(), visible);
    // The pointer is tested first, because a seat may lack these buttons. Missing and hidden count
    // the same here.
    QCOMPARE(seat.cameraButton() && seat.cameraButton()->isVisible(), buttons);
    QCOMPARE(seat.mirrorButton() && seat.mirrorButton()->isVisible(), buttons);
    // Praise and the hover tool belong to student seats; on the lecturer's seat both pointers are
    // null, so callers have to test them.
    QVERIFY(!seat.praiseButton());
    QVERIFY(!seat.hoverTool());
    // Frames must carry the id of the person now shown, which is the tutor's in two of the rows.
    // The height follows as 340 * 480 / 640 = 255.
    seat.setImage(shown, frame(640, 480));
    QCOMPARE(seat.pictureWidget()->keptFrame().size(), QSize(340, 255));
    // init does not reset the tutor list, so it is emptied here to keep it out of the tests that
    // follow.
    core->courseInfo.tutorList.clear();
}

void TestSeat::lessonInitDropsFrames()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->courseInfo.teacherInfo.userId = QStringLiteral("t1");
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleLecturer, CCameraDisplayWidget::StatusTable, YqUserInfo(), nullptr, nullptr);
    seat.setImage(QStringLiteral("t1"), frame(640, 480, qRgb(10, 200, 10)));
    QCOMPARE(seat.lastImage().size(), QSize(640, 480));
    // Holds its own copy of the picture, which stays green when the widget replaces its frame.
    const QImage green = seat.pictureWidget()->keptFrame();
    // True empties the seat's record, and the last frame goes with it.
    seat.lessonStateChange(true);
    QVERIFY(seat.userId().isEmpty());
    // The old frame is gone from the picture; frames for the old person are ignored.
    QVERIFY(seat.pictureWidget()->keptFrame() != green);
    QVERIFY(seat.lastImage().isNull());
    seat.setImage(QStringLiteral("t1"), frame(640, 480));
    QVERIFY(seat.lastImage().isNull());
    // The seat's own id is empty now, so comparing ids alone would accept this frame. A seat
    // without a person has to refuse it.
    seat.setImage(QString(), frame(640, 480));
    QVERIFY(seat.lastImage().isNull());
    // Set again, the record takes frames.
    seat.lessonStateChange(false);
    seat.setImage(QStringLiteral("t1"), frame(640, 480));
    QCOMPARE(seat.lastImage().size(), QSize(640, 480));
}

void TestSeat::drillRoomKeepsTheLecturerClosed()
{
    CYqYavCore* core = CYqYavCore::instance();
    setRole(YqLessonWords::tutor());
    core->courseInfo.teacherInfo.userId = QStringLiteral("t1");
    // With the teacher's camera on, the picture would normally show, so its absence below is the
    // tip's doing.
    core->courseInfo.teacherInfo.onVideo = true;
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleLecturer, CCameraDisplayWidget::StatusTable, YqUserInfo(), nullptr, nullptr);
    seat.show();
    seat.showDrillRoomTipImage(true);
    QVERIFY(seat.drillRoomTipShown);
    QVERIFY(seat.findChild<QLabel*>(QStringLiteral("drill_room_tip_image")));
    // The checked button shows the microphone as closed while the tip is up.
    QVERIFY(seat.micButton()->isChecked());
    // A camera-opened result arriving under the tip must neither uncover the picture nor mark the
    // camera as on in the record.
    seat.updateMediaInfo(YqGlobal::MediaCamera, false);
    QVERIFY(!seat.pictureWidget()->isVisible());
    QVERIFY(!seat.userInfo().onVideo);
    seat.showDrillRoomTipImage(false);
    // Polled instead of checked at once, since a widget handed to deferred deletion is still found
    // until the event loop runs.
    QTRY_VERIFY(!seat.findChild<QLabel*>(QStringLiteral("drill_room_tip_image")));
    QVERIFY(seat.pictureWidget()->isVisible());
}

void TestSeat::studentViewer()
{
    setRole(YqLessonWords::student());
    YqUserInfo user = student();
    user.thumbUpCount = 120;
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, user, nullptr, nullptr);
    // A student viewer sees the state of the microphone and the praise count but cannot operate
    // either, so both buttons exist and are disabled.
    QVERIFY(!seat.micButton()->isEnabled());
    QVERIFY(seat.praiseButton());
    QVERIFY(!seat.praiseButton()->isEnabled());
    // The button keeps the full number; only the drawn text is shortened.
    QCOMPARE(seat.praiseButton()->priseCnt(), 120);
    QCOMPARE(CPriseBtn::countText(seat.praiseButton()->priseCnt()), QStringLiteral("99+"));
    // The count in the client's font; previously "PingFang SC", which Debian lacks.
    QCOMPARE(YqPaintedTexts::familiesOf(seat.praiseButton(), QStringLiteral("99+")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    // The circle for a raised hand is not built for a student viewer, so the pointer may be null.
    QVERIFY(!seat.handsUpCircle());
    QCOMPARE(seat.nameLabel()->geometry(), QRect(33, 112 - 25, 150 - 73, 20));
}

void TestSeat::hoverToolOnAClick_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("moveBy");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<bool>("opens");
    const QString in = YqLessonWords::inLesson(), pre = YqLessonWords::preLesson();
    QTest::newRow("teacher's click") << YqLessonWords::teacher() << true << 0 << in << true;
    // A tutor may open the tool before the lesson but not during it, as the next row shows. The 3
    // px are the largest move that still counts as a click; 4 px make it a drag.
    QTest::newRow("holding tutor's click, 3 px") << YqLessonWords::tutor() << true << 3 << pre << true;
    QTest::newRow("tutor not holding the class") << YqLessonWords::tutor() << true << 0 << in << false;
    QTest::newRow("a 4 px move") << YqLessonWords::teacher() << true << 4 << in << false;
    QTest::newRow("offline student") << YqLessonWords::teacher() << false << 0 << in << false;
    QTest::newRow("student viewer") << YqLessonWords::student() << true << 0 << in << false;
}

void TestSeat::hoverToolOnAClick()
{
    QFETCH(QString, viewer);
    QFETCH(bool, online);
    QFETCH(int, moveBy);
    QFETCH(QString, progress);
    QFETCH(bool, opens);
    setRole(viewer);
    CYqYavCore::instance()->courseInfo.progress = progress;
    YqUserInfo user = student();
    user.online = online;
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleStudent, CCameraDisplayWidget::StatusTable, user, nullptr, nullptr);
    seat.move(200, 200);
    seat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&seat));
    // The tool exists in every row, also where it must not open, so a false result below means
    // hidden and not missing.
    QVERIFY(seat.hoverTool());
    QTest::mousePress(&seat, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    if (moveBy) {
        // The move is built by hand to report the left button as held; without that the seat could
        // not tell it from plain hovering.
        QMouseEvent move(QEvent::MouseMove, QPointF(60 + moveBy, 40), QPointF(seat.mapToGlobal(QPoint(60 + moveBy, 40))),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&seat, &move);
    }
    // Released where the move ended, so that press and release differ by exactly the tested
    // distance.
    QTest::mouseRelease(&seat, Qt::LeftButton, Qt::NoModifier, QPoint(60 + moveBy, 40));
    QCOMPARE(seat.hoverTool()->isVisible(), opens);
    if (opens) {
        // The tool hangs centred under the seat: half the seat's width less half its own, 75 - 40
        // = 35 for a tool 80 px wide, and at 112, the first row below the seat.
        const QPoint expected = seat.mapToGlobal(QPoint(75 - seat.hoverTool()->width() / 2, 112));
        QCOMPARE(seat.hoverTool()->pos(), expected);
        seat.hoverTool()->hide();
    }
}

void TestSeat::eachKindPaints_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("viewer");
    // Role 0 is the lecturer seat and 1 a student seat; place 0 is the strip and 1 the wall. They
    // travel as numbers and are cast back when the seat is built.
    QTest::newRow("lecturer seen by the teacher") << 0 << 0 << YqLessonWords::teacher();
    QTest::newRow("lecturer seen by a student") << 0 << 0 << YqLessonWords::student();
    QTest::newRow("stage seat seen by the teacher") << 1 << 0 << YqLessonWords::teacher();
    QTest::newRow("wall seat seen by a tutor") << 1 << 1 << YqLessonWords::tutor();
}

void TestSeat::eachKindPaints()
{
    QFETCH(int, role);
    QFETCH(int, place);
    QFETCH(QString, viewer);
    setRole(viewer);
    CYqYavCore* core = CYqYavCore::instance();
    // The teacher gets the student's id, so that one call with this id feeds the lecturer seat and
    // the student seats alike.
    core->courseInfo.teacherInfo.userId = QStringLiteral("stu-1");
    core->courseInfo.teacherInfo.name = QStringLiteral("Teacher Lin");
    core->courseInfo.teacherInfo.onVideo = true;
    YqUserInfo user = student();
    user.thumbUpCount = 7;
    CCameraDisplayWidget seat(CCameraDisplayWidget::RoleType(role), CCameraDisplayWidget::StatusType(place), user, nullptr, nullptr);
    // The field alone changes nothing on screen; the call after it brings the seat in line with
    // it.
    seat.handsUp = true;
    seat.updateHandsUpStatus();
    seat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&seat));
    seat.setImage(QStringLiteral("stu-1"), frame(640, 480, qRgb(40, 90, 200)));
    seat.setAudioVolumeIndication(180);
    DeviceState broken;
    // Only the camera is reported broken, so the microphone's controls stay in the picture
    // together with the camera mark.
    broken.video = false;
    seat.deviceStateChange(&broken);
    const QImage shot = seat.grab().toImage();
    const QString dir = qEnvironmentVariable("YQ_SCREENSHOT_DIR");
    // Pictures are written only when the variable names a directory. Spaces in the row's name
    // become dashes to form the file name.
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/seat-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    // The frame fills the middle; the name row at the bottom is darkened by the shade.
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(40, 90, 200));
    // The frame's blue is 200, so a smaller value three rows above the bottom edge proves that the
    // shade is painted over the picture.
    QVERIFY(qBlue(shot.pixel(shot.width() / 2, shot.height() - 3)) < 200);
}

QTEST_MAIN(TestSeat)
#include "tst_seat.moc"
