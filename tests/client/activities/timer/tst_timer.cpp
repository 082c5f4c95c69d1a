// The countdown timer: the digit editor, the panel's pages and clock, what it sends to the room,
// the manager's room calls, placement and the remembered position, both window forms.
#include "ActivityFixture.h"
#include "CSyncTimerControl.h"
#include "CTimerManager.h"
#include "CTimerWidget.h"
#include "TimerSpinBox.h"
#include "TimerTool.h"
#include "WidgetTestKit.h"
#include "YavClientGlobal.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <climits>

using activitytest::ActivityRoom;
using activitytest::Role;

namespace {

// The timer's own request lines ("socket request: timerBegin" ...), one per request; the socket
// layer's line for the event it emits ("socket request: timer_begin <id>") is left out.
QStringList timerRequests(const ActivityRoom& room)
{
    // The filter text "socket request: timer" matches both spellings, "timerBegin" and
    // "timer_begin", so the underscore test below decides what counts. Without it a single press
    // could add two lines, and the exact counts the cases compare would no longer hold.
    QStringList own;
    for (const QString& line : room.requests(QStringLiteral("socket request: timer")))
        if (!line.contains(QLatin1String("socket request: timer_")))
            own << line;
    return own;
}

// Joins the digits' values in the order of spinBoxes(), tens of minutes first, and then puts the
// colon at index 2: the values 0, 1, 3, 0 give "0130" and so "01:30". This relies on one decimal
// digit per box; a two-digit value would shift the colon.
QString shown(const TimerTool& tool)
{
    QString text;
    for (TimerSpinBox* spin : tool.spinBoxes())
        text += QString::number(spin->value());
    return text.insert(2, QLatin1Char(':'));
}

// Looks the button up by object name among all descendants of the panel. A hidden button is still
// returned, after a warning in the log, so the click goes ahead. The callers use the result
// without a null test, so the name has to exist in the panel.
QPushButton* button(QWidget* panel, const char* name)
{
    QPushButton* b = panel->findChild<QPushButton*>(QLatin1String(name));
    if (!b || !b->isVisible())
        qWarning() << "no visible button" << name;
    return b;
}

// True when all the digits have the red text colour, so a negated result means "not all red"
// rather than "none red". A digit without its label counts as not red.
bool redDigits(const TimerTool& tool)
{
    for (TimerSpinBox* spin : tool.spinBoxes()) {
        // The colour is read as text from the style sheet, so the match depends on its spelling
        // there, blanks after the commas included.
        const QLabel* label = spin->findChild<QLabel*>(QStringLiteral("content-label"));
        if (!label || !label->styleSheet().contains(QLatin1String("239, 76, 79")))
            return false;
    }
    return true;
}

// Builds the record the room would send. Fields other than these three keep the defaults of
// TimerInfo.
TimerInfo state(const QString& status, int remain, int duration)
{
    TimerInfo info;
    info.status = status;
    info.remainSeconds = remain;
    info.settingDuration = duration;
    return info;
}

} // namespace

class TimerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void digitTable_data();
    void digitTable();
    void spinnersWrapAndRedden();
    void roomStates_data();
    void roomStates();
    void classroomWaitsForTheRoom();
    void recordingRoomCompletesAlone();
    void buttonsSendTheirSteps();
    void roomAnswersOnlyMoveTheTime();
    void placementAndRememberedDrag_data();
    void placementAndRememberedDrag();
    void textsAreTranslated();

private:
    // Asked anew at each use instead of being kept, because the panel is deleted on closing and a
    // later opening makes another one. Null while no timer is open.
    CTimerPanel* panel() const { return CTimerManager::instance()->timerWidget(); }
};

// The manager is one object for the whole run, so its panel and its set duration outlive a case.
// Each case therefore starts by closing what is left and setting the duration again.
void TimerTest::init()
{
    CTimerManager::instance()->timerClose();
    // The panel goes through the event loop, not inside timerClose(). Without the wait the next
    // openTimer() could find the old panel, and opening again keeps an existing one with its page
    // and time.
    QTRY_VERIFY(!panel());
    // 300 seconds is the value that roomStates() and the recording room's case later expect to
    // find untouched.
    CTimerManager::instance()->updateSettingDuration(300);
}

// Runs after a failed case too, since a failing check merely returns from the test function and
// would leave the panel open.
void TimerTest::cleanup()
{
    CTimerManager::instance()->timerClose();
}

// The rows sit on both sides of the range 0 to 3599: anything below becomes 0, anything above
// becomes 3599, the most that two minute digits and two second digits show as a time.
void TimerTest::digitTable_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("time");
    // The extremes of int go through the same clamp. INT_MIN has no positive counterpart, so a
    // conversion that negated it first would overflow.
    QTest::newRow("int min") << INT_MIN << "00:00" << 0;
    QTest::newRow("-1") << -1 << "00:00" << 0;
    QTest::newRow("0") << 0 << "00:00" << 0;
    QTest::newRow("5") << 5 << "00:05" << 5;
    QTest::newRow("61") << 61 << "01:01" << 61;
    QTest::newRow("599") << 599 << "09:59" << 599;
    QTest::newRow("600") << 600 << "10:00" << 600;
    QTest::newRow("3599") << 3599 << "59:59" << 3599;
    // The first value past the end. It would read "60:00"; the expected result is the clamp to
    // 59:59, not a wrap to zero.
    QTest::newRow("3600") << 3600 << "59:59" << 3599;
    QTest::newRow("3661") << 3661 << "59:59" << 3599;
    QTest::newRow("int max") << INT_MAX << "59:59" << 3599;
}

void TimerTest::digitTable()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QFETCH(int, time);
    TimerTool tool;
    // Attached after construction, so signals sent while the tool sets itself up are not counted.
    QSignalSpy changed(&tool, &TimerTool::sigTimeChanged);
    tool.setTime(seconds);
    QCOMPARE(shown(tool), text);
    QCOMPARE(tool.time(), time);
    // One call gives one signal, however many of the four digits it changes; 3599 changes several
    // at once. The clamped rows need their signal as well.
    QCOMPARE(changed.count(), 1);
}

// Steps single digits and follows the whole time. A digit wraps within its own range and neither
// carries into nor borrows from its neighbour, and the colour follows the time after each step.
void TimerTest::spinnersWrapAndRedden()
{
    ActivityRoom room(Role::Teacher);
    CTimerManager::instance()->openTimer(room.courseware(), room.window());
    CTimerWidget* w = panel();
    TimerTool& tool = *w->timerTool();
    QSignalSpy changed(&tool, &TimerTool::sigTimeChanged);
    // 5 * 600 + 5 is 3005 seconds, which puts 5, 0, 0, 5 into the digits.
    tool.setTime(5 * 600 + 5);
    QCOMPARE(shown(tool), QStringLiteral("50:05"));
    QVERIFY(redDigits(tool) == false);
    // Tens of minutes up from 5 wraps to 0; seconds down from 0 wraps to 9.
    tool.spinBoxes()[0]->upButton()->click();
    QCOMPARE(shown(tool), QStringLiteral("00:05"));
    QVERIFY(redDigits(tool));
    // Box 3 holds the single seconds. The step from 5 to 6 crosses the edge of the red range:
    // 00:05 is red, 00:06 is not.
    tool.spinBoxes()[3]->upButton()->click();
    QCOMPARE(shown(tool), QStringLiteral("00:06"));
    QVERIFY(!redDigits(tool));
    // From 00:50, single seconds down turn 0 into 9 and leave the tens at 5, giving 00:59 rather
    // than 00:49.
    tool.setTime(50);
    tool.spinBoxes()[3]->downButton()->click();
    QCOMPARE(shown(tool), QStringLiteral("00:59"));
    // Tens of seconds wrap after 5, like the tens of minutes, while the single seconds keep their
    // 9.
    tool.spinBoxes()[2]->upButton()->click();
    QCOMPARE(shown(tool), QStringLiteral("00:09"));
    tool.spinBoxes()[1]->downButton()->click();
    QCOMPARE(shown(tool), QStringLiteral("09:09"));
    // Two setTime() calls and five clicks make seven signals, so a step reports its change once,
    // wrapping or not.
    QCOMPARE(changed.count(), 7);
    // Running, the step buttons are gone; setting again brings them back.
    button(w, "start_button")->click();
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false
    // because of a hidden parent and so prove less.
    QVERIFY(tool.spinBoxes()[0]->upButton()->isHidden());
    button(w, "pause_cancel_button")->click();
    QVERIFY(!tool.spinBoxes()[0]->upButton()->isHidden());
}

void TimerTest::roomStates_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("remain");
    // The numbers are those of uiStyle(): 0 is the setting page, 1 the paused page and 2 the
    // running page.
    QTest::addColumn<int>("page"); // -1: no panel
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("running");
    for (bool open : {false, true}) {
        const QByteArray tag = open ? "open, " : "none, ";
        QTest::newRow(tag + "on") << open << "on" << 90 << 2 << "01:30" << true;
        QTest::newRow(tag + "pause") << open << "pause" << 45 << 1 << "00:45" << false;
        // A finished or closed timer opens nothing when there is no panel, and takes an open one
        // away.
        QTest::newRow(tag + "complete") << open << "complete" << 0 << -1 << "" << false;
        QTest::newRow(tag + "close") << open << "close" << 10 << -1 << "" << false;
        // The status chooses the page and the clock, not the time: a negative remainder shows
        // 00:00 and the clock still runs.
        QTest::newRow(tag + "on, negative") << open << "on" << -30 << 2 << "00:00" << true;
        QTest::newRow(tag + "pause, huge") << open << "pause" << 99999 << 1 << "59:59" << false;
    }
    // An unknown word leaves an open panel as it is (here paused at 00:20) and opens a new one
    // at the setting page with the room's duration.
    QTest::newRow("open, unknown word") << true << "stopped" << 77 << 1 << "00:20" << false;
    // The new panel shows the duration of 120 seconds, hence 02:00; the remaining 77 seconds are
    // not used.
    QTest::newRow("none, unknown word") << false << "" << 77 << 0 << "02:00" << false;
}

// Feeds one room record to initTimer(), with or without a panel already open, and reads the panel
// and the manager afterwards.
void TimerTest::roomStates()
{
    QFETCH(bool, open);
    QFETCH(QString, status);
    QFETCH(int, remain);
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(bool, running);
    ActivityRoom room(Role::Teacher);
    CTimerManager* manager = CTimerManager::instance();
    if (open) {
        manager->openTimer(room.courseware(), room.window());
        // 20 seconds occurs in no record below, so 00:20 afterwards can come only from a panel
        // that was left alone.
        panel()->setTime(20);
        panel()->pauseTimer();
    }
    // 120 differs from the 300 set by init(), which shows whose duration the manager holds at the
    // end.
    TimerInfo info = state(status, remain, 120);
    manager->initTimer(&info, room.courseware(), room.window());
    QCOMPARE(info.status, status); // the record stays the caller's
    if (page < 0) {
        QTRY_VERIFY(!panel());
        // With a panel open the room's 120 is taken over even though the record ends the timer.
        // With none, the record leaves the 300 in place.
        QCOMPARE(manager->settingDuration(), open ? 120 : 300);
        // The checks below use the panel, and there is none in these rows.
        return;
    }
    QVERIFY(panel());
    QVERIFY(panel()->isVisible());
    QVERIFY(panel()->syncTimerControl());
    QCOMPARE(panel()->uiStyle(), page);
    QCOMPARE(shown(*panel()->timerTool()), text);
    QCOMPARE(panel()->isClockRunning(), running);
    QCOMPARE(manager->settingDuration(), 120);
}

// With a sync control the local clock merely counts down to zero and stays there. The completed
// page, the stopped clock and the sound come with the room's word, here timerComplete().
void TimerTest::classroomWaitsForTheRoom()
{
    ActivityRoom room(Role::Teacher);
    CTimerManager::instance()->openTimer(room.courseware(), room.window());
    CTimerWidget* w = panel();
    w->setTime(2);
    // Spies on the panel's own clock, so the wait below counts real ticks instead of guessing from
    // elapsed time.
    QSignalSpy ticks(&w->clock(), &QTimer::timeout);
    button(w, "start_button")->click();
    QCOMPARE(room.requests(QStringLiteral("socket request: timerBegin")).size(), 1);
    // Two ticks reach 00:00, two more leave it there, running, on the running page.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 4, 20000);
    QCOMPARE(shown(*w->timerTool()), QStringLiteral("00:00"));
    QCOMPARE(w->uiStyle(), int(CTimerWidget::Running));
    QVERIFY(w->isClockRunning());
    QCOMPARE(w->soundsPlayed(), 0);
    // The room's "timer_complete".
    CTimerManager::instance()->timerComplete();
    QCOMPARE(w->uiStyle(), int(CTimerWidget::Completed));
    QVERIFY(!w->isClockRunning());
    QCOMPARE(w->soundsPlayed(), 1);
    QVERIFY(w->player());
    // Setting a media address that does not exist raises no error here, so the address is compared
    // first and the same resource is then looked up under its ":/" name.
    QCOMPARE(w->player()->media().request().url(), QUrl(QStringLiteral("qrc:/res/audio/timerding.mp3")));
    QVERIFY(QFile::exists(QStringLiteral(":/res/audio/timerding.mp3")));
    // The start is the one request of the whole case: neither reaching zero nor completing sent
    // another.
    QCOMPARE(timerRequests(room).size(), 1);
}

// Without a sync control nobody else can end the timer, so the panel completes by itself.
void TimerTest::recordingRoomCompletesAlone()
{
    ActivityRoom room(Role::RecordingRoom);
    CTimerManager* manager = CTimerManager::instance();
    // 3 is an ordinary countdown. 0 is the edge, where the first tick has nothing left to take
    // off.
    for (int start : {3, 0}) {
        manager->openTimerNoSync(room.courseware(), room.window());
        CTimerWidget* w = panel();
        QVERIFY(!w->syncTimerControl());
        w->setTime(start);
        QSignalSpy ticks(&w->clock(), &QTimer::timeout);
        button(w, "start_button")->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->uiStyle(), int(CTimerWidget::Completed), 20000);
        // 00:03 completes on the tick that leaves 00:01 (the third); 00:00 on the first.
        QCOMPARE(ticks.count(), start == 0 ? 1 : start);
        // Completing puts the digits to zero in both rounds, whatever the last tick left.
        QCOMPARE(shown(*w->timerTool()), QStringLiteral("00:00"));
        QVERIFY(!w->isClockRunning());
        QCOMPARE(w->soundsPlayed(), 1);
        // No room here: nothing sent, and the set duration stays what it was.
        QVERIFY(timerRequests(room).isEmpty());
        button(w, "restart_button")->click();
        QCOMPARE(w->uiStyle(), int(CTimerWidget::Setting));
        // Back to 300 and not to `start`: without a room the start records no duration, unlike the
        // 125 in buttonsSendTheirSteps().
        QCOMPARE(w->time(), 300);
        manager->timerClose();
        // The second round needs a fresh panel, or the sound count would go on from the first.
        QTRY_VERIFY(!panel());
    }
}

// Walks the panel through its pages button by button. The table gives, for each press, the page
// and clock state afterwards and the request that has to be the newest.
void TimerTest::buttonsSendTheirSteps()
{
    ActivityRoom room(Role::Teacher);
    CTimerManager* manager = CTimerManager::instance();
    manager->openTimer(room.courseware(), room.window());
    // A guarded pointer, because the case ends by checking that the close button had the panel
    // deleted.
    QPointer<CTimerWidget> w = panel();
    QCOMPARE(w->time(), 300);
    w->setTime(125);
    struct Step {
        const char* button;
        int page;
        bool running;
        const char* request; // null: nothing sent
    };
    const Step steps[] = {
        {"start_button", CTimerWidget::Running, true, "timerBegin"},
        {"pause_button", CTimerWidget::Paused, false, "timerPause"},
        {"continue_button", CTimerWidget::Running, true, "timerContinue"},
        {"pause_cancel_button", CTimerWidget::Setting, false, "timerClose"},
        {"start_button", CTimerWidget::Running, true, "timerBegin"},
        {"pause_button", CTimerWidget::Paused, false, "timerPause"},
        {"continue_cancel_button", CTimerWidget::Setting, false, "timerClose"},
    };
    int sent = 0;
    for (const Step& step : steps) {
        button(w, step.button)->click();
        QCOMPARE(w->uiStyle(), step.page);
        QCOMPARE(w->isClockRunning(), step.running);
        const QStringList requests = timerRequests(room);
        // The running total rises by one per step, so a press that sends nothing, or sends twice,
        // fails at that very step.
        QCOMPARE(requests.size(), ++sent);
        QVERIFY2(requests.last().contains(QLatin1String(step.request)), qPrintable(requests.last()));
        if (step.page == CTimerWidget::Setting)
            QCOMPARE(w->time(), 125); // the duration the start recorded
    }
    QCOMPARE(manager->settingDuration(), 125);
    // Completed, "restart" goes back to the setting page and sends nothing.
    manager->timerComplete();
    button(w, "restart_button")->click();
    QCOMPARE(w->uiStyle(), int(CTimerWidget::Setting));
    QCOMPARE(timerRequests(room).size(), sent);
    // Closing sends "timer_close" and deletes the panel.
    button(w, "close_button")->click();
    // Two cancels in the table and this close make three.
    QCOMPARE(room.requests(QStringLiteral("socket request: timerClose")).size(), 3);
    QTRY_VERIFY(!w);
    QVERIFY(!manager->timerWidget());
    // With no panel the room's calls do nothing.
    manager->timerPause(5);
    manager->timerContinue(5);
    manager->timerComplete();
    manager->timerClose();
    manager->lowerTimerWidget();
    manager->coursewareChangeRect(room.courseware());
    QVERIFY(!manager->timerWidget());
}

// The room's pause and continue correct the remaining time and leave page and clock alone; those
// follow the user's own buttons.
void TimerTest::roomAnswersOnlyMoveTheTime()
{
    ActivityRoom room(Role::Teacher);
    CTimerManager* manager = CTimerManager::instance();
    manager->openTimer(room.courseware(), room.window());
    CTimerWidget* w = panel();
    w->setTime(100);
    button(w, "start_button")->click();
    button(w, "pause_button")->click();
    manager->timerPause(93);
    QCOMPARE(w->time(), 93);
    QCOMPARE(w->uiStyle(), int(CTimerWidget::Paused));
    QVERIFY(!w->isClockRunning());
    // A negative time from the room is clamped to 0, and "continue" does not set a paused panel
    // running.
    manager->timerContinue(-4);
    QCOMPARE(w->time(), 0);
    QCOMPARE(w->uiStyle(), int(CTimerWidget::Paused));
    // Opening again keeps the panel, its page and its time; only the sync control is new.
    manager->openTimer(room.courseware(), room.window());
    // The cast gives both sides one type, which QCOMPARE needs.
    QCOMPARE(panel(), static_cast<CTimerPanel*>(w));
    QCOMPARE(w->uiStyle(), int(CTimerWidget::Paused));
    QCOMPARE(w->time(), 0);
    QVERIFY(w->syncTimerControl());
}

void TimerTest::placementAndRememberedDrag_data()
{
    QTest::addColumn<bool>("selfRendering");
    QTest::newRow("child widget") << false;
    QTest::newRow("tool window") << true;
}

// Opens at the remembered offset, drags, opens again, then shrinks and moves the area. Positions
// are compared in global coordinates, so the same checks serve the child widget and the separate
// window.
void TimerTest::placementAndRememberedDrag()
{
    QFETCH(bool, selfRendering);
    ActivityRoom room(Role::Teacher, selfRendering);
    CTimerManager* manager = CTimerManager::instance();
    const QRect area = room.courseware();
    // The offset the earlier cases left ((25, 25) at start-up), inside the area.
    const QPoint offset = manager->timerPos();
    // A precondition: the whole panel of 250 by 276 has to fit at the remembered offset, or the
    // first position check would meet the clamp instead of the offset.
    QVERIFY(area.contains(QRect(area.topLeft() + offset, QSize(250, 276))));
    manager->openTimer(area, room.window());
    CTimerPanel* p = panel();
    QTRY_VERIFY(p->isVisible());
    QCOMPARE(p->isWindow(), selfRendering);
    QCOMPARE(bool(p->windowFlags() & Qt::Tool), selfRendering);
    if (!selfRendering)
        QCOMPARE(p->parentWidget(), room.window());
    QCOMPARE(p->size(), QSize(250, 276));
    // The drag below takes hold at y = 20, inside this title row.
    QCOMPARE(p->moveAreaHeight(), 50);
    QCOMPARE(p->limitRect(), area); // a 16:9 area is its own limit
    QTRY_COMPARE(p->mapToGlobal(QPoint(0, 0)), area.topLeft() + offset);
    // A drag by the title row moves it; the offset is remembered.
    const QPoint grab(100, 20);
    // The real pointer is moved along with the events, so code that reads QCursor::pos() and code
    // that reads the event see the same place.
    QCursor::setPos(p->mapToGlobal(grab));
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, grab);
    const QPoint target = area.topLeft() + QPoint(400, 200);
    QCursor::setPos(target + grab);
    // Built by hand to say that the left button is held during the move. The global position is
    // the target plus the grab point, which puts the panel's corner on the target.
    QMouseEvent move(QEvent::MouseMove, grab + QPoint(1, 1), target + grab, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p, &move);
    // The panel has moved by now, so the release point is worked out from the global position
    // again.
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, p->mapFromGlobal(target + grab));
    QTRY_COMPARE(p->mapToGlobal(QPoint(0, 0)), target);
    // The manager keeps the offset from the area's corner, not the screen position: target minus
    // area.topLeft() is (400, 200).
    QTRY_COMPARE(manager->timerPos(), QPoint(400, 200));
    // Closed and opened again, it comes back there.
    manager->timerClose();
    QTRY_VERIFY(!panel());
    manager->openTimer(area, room.window());
    QTRY_COMPARE(panel()->mapToGlobal(QPoint(0, 0)), target);
    // A dragged-out offset is clamped into the limit.
    manager->timerClose();
    QTRY_VERIFY(!panel());
    QRect small(area.topLeft(), QSize(640, 360));
    manager->openTimer(small, room.window());
    // At (400, 200) the panel would end at 650 by 476, outside 640 by 360. The largest offset that
    // fits is (390, 84).
    QTRY_COMPARE(panel()->mapToGlobal(QPoint(0, 0)), small.topLeft() + QPoint(640 - 250, 360 - 276));
    // The courseware area moving takes the panel along at the same offset.
    manager->coursewareChangeRect(small.translated(20, 10));
    QTRY_COMPARE(panel()->mapToGlobal(QPoint(0, 0)), small.topLeft() + QPoint(640 - 250 + 20, 360 - 276 + 10));
}

// The translator is in place before the panel is opened, so the texts are looked up through it.
void TimerTest::textsAreTranslated()
{
    YavClientGlobal::initIconFont(); // registers the shell's resources
    QTranslator translator;
    // The file lies in the resources, so this load depends on initIconFont() having run first.
    QVERIFY(translator.load(QStringLiteral(":/res/language/zh.qm")));
    QCoreApplication::installTranslator(&translator);
    ActivityRoom room(Role::Teacher);
    CTimerManager::instance()->openTimer(room.courseware(), room.window());
    CTimerWidget* w = panel();
    // The buttons belong to different pages. They are looked up directly and not through button(),
    // which would warn about the hidden ones.
    const QList<QPair<const char*, QString>> texts{{"start_button", "开始计时"}, {"pause_button", "暂停"},
                                                   {"continue_button", "继续"}, {"pause_cancel_button", "取消"},
                                                   {"continue_cancel_button", "取消"}, {"restart_button", "重新开始"}};
    for (const auto& text : texts)
        QCOMPARE(w->findChild<QPushButton*>(QLatin1String(text.first))->text(), text.second);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("title_label"))->text(), QStringLiteral("计时器"));
    widgettest::saveShot(w, QStringLiteral("timer-setting"));
    const char* pages[] = {"timer-paused", "timer-running", "timer-completed"};
    for (int page = 1; page <= 3; ++page) {
        w->updateUiStyle(page);
        // The running page gets 4 seconds, inside the red range; 754 seconds show as 12:34.
        w->setTime(page == 2 ? 4 : 754);
        widgettest::saveShot(w, QLatin1String(pages[page - 1]));
    }
    w->updateUiStyle(CTimerWidget::Setting);
    widgettest::saveShot(w, QStringLiteral("timer-setting-again"));
    // Later cases would otherwise run with translated texts.
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TimerTest)
#include "tst_timer.moc"
