// What the palette does with the pointer and the keyboard, and how it hosts the classroom tool
// bar. Enter, leave, key and focus events are synthesised and sent to the watched widgets.
#include "CAnswerMachineManager.h"
#include "CCirclePanel.h"
#include "CGroupRoomManager.h"
#include "CGuidePageWidget.h"
#include "CLoadingLabel.h"
#include "CImageButton.h"
#include "CPaletteWidget.h"
#include "CPenPanel.h"
#include "CStudyRoomManager.h"
#include "CTipsButton.h"
#include "CToastMessage.h"
#include "CToolPanel.h"
#include "CVideoPKManager.h"
#include "CYqYavCore.h"
#include "PaletteTestKit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Drives a palette in a 1280 by 720 window with synthetic events and checks the turned pages, the
// hover panels, the tool bar button and the classroom overlays. Before each test init() resets the
// shared core state, builds a new window and palette and attaches a signal spy; cleanup() returns
// the singletons to rest and deletes the widgets. Page tests count emitted messages through
// turns() and read the tracking log through pageEvents(), and openDocument() clears both once its
// document is open. Reading the log or the toasts also empties them, so a second read reports only
// what came in between.
CourseWareForTeacher document(int pages)
{
    CourseWareForTeacher d;
    d.lesHash = QStringLiteral("D");
    d.name = QStringLiteral("d.pdf");
    d.pageCount = pages;
    d.docType = 1;
    d.jsonText = QStringLiteral("{}");
    return d;
}

// sendEvent delivers before it returns, so a test can check the result on the next line without
// running the event loop. The bare QEvent carries only its type and lives on the stack, which is
// fine because nothing is queued.
void send(QObject* target, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
}

void sendKey(QObject* target, int key, bool autoRepeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A line edit inserts the text of a key event, not its key code, so digits need matching text:
    // Key_7 gives '0' + 7, that is "7". Other keys carry empty text and act by their code alone.
    const QString text = key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar('0' + key - Qt::Key_0)) : QString();
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

// Returns the label texts of the toasts under the window and uses those toasts up. Labels of zero
// or one character are skipped, so only real messages are compared.
QStringList toastsOn(QWidget* window)
{
    QStringList texts;
    for (CToastMessage* toast : window->findChildren<CToastMessage*>()) {
        for (QLabel* label : toast->findChildren<QLabel*>())
            if (label->text().size() > 1)
                texts << label->text();
        // Detaching at once takes the toast out of findChildren, so the next call does not report
        // it again. The deletion itself waits for the event loop or for the flush in cleanup().
        toast->setParent(nullptr);
        toast->deleteLater();
    }
    return texts;
}

// Takes the whole tracking log but returns only the page box entries, in order. Events with
// another id are dropped by the call and cannot be read afterwards.
QList<palettetest::TrackedEvent> pageEvents()
{
    QList<palettetest::TrackedEvent> events;
    for (const palettetest::TrackedEvent& e : palettetest::takeTrackedEvents())
        if (e.id == QLatin1String("input_shuruyema"))
            events.append(e);
    return events;
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and around
// each row of a _data slot. Nothing may therefore rely on widgets or pages left by an earlier
// test.
class TestHosting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // hover
    void penButtonToPanelKeepsItOpen();
    void awayLongerHidesIt();
    void shapeButtonSwapsPanelsAtOnce();
    void pointAndSelectHaveNoHover();
    // keys
    void heldRightTurnsOncePerLimiter();
    void heldRightPacedTurnsAtMostOncePer500ms();
    void nextButtonWithinTheLimiterDoesNothing();
    void hiddenPaletteStillStartsTheLimiter();
    void otherKeysAreIgnored();
    void digits_data();
    void digits();
    void pastedTextHeldToTheCourse();
    void returnOnTheCurrentPageDoesNothing();
    void returnOnAnotherPageTurns();
    void returnOnAnEmptyBoxRefusedAndRefilledOnFocusLoss();
    void arrowTrackingParameters();
    // hosting
    void answerStates();
    void examStatus_data();
    void examStatus();
    void busyWidth_data();
    void busyWidth();
    void answerToastOnlyWhileAnsweringWithResultShown();
    void toolBarPlacedAboveItsButton();
    void guideNeedsTheClassroomWindow();

private:
    void openDocument(int pages, int page = 1);
    // The number of sendYqlMessage emissions since the spy was made or last cleared, which the
    // tests take as the number of page turns.
    int turns() const { return m_course->count(); }

    QWidget* m_window = nullptr;
    // Child of m_window and deleted with it, so cleanup() only resets this pointer.
    CPaletteWidget* m_palette = nullptr;
    QSignalSpy* m_course = nullptr;
};

void TestHosting::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    palettetest::startTracker();
}

// Builds a fresh palette for a teacher in a running lesson with no exam. The core is a singleton
// that outlives the test, so the fields the tests depend on are set again here.
void TestHosting::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->coursewareState = CoursewareState();
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");
    // -1 stands for no exam, as in the first row of examStatus_data().
    core->examState.status = -1;
    m_window = new QWidget;
    m_window->resize(1280, 720);
    m_window->move(0, 0);
    m_palette = new CPaletteWidget(false, m_window);
    // Along the bottom edge of the window: 660 + 60 = 720.
    m_palette->setGeometry(0, 660, 1280, 60);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The answer toast and the guide need this window; two tests set it to null to check that
    // case.
    core->classroomWindow = m_window;
    // The draft board: 100 pages, page 1.
    m_palette->setYqlCourseType(2, false);
    // Attached only after the course type is set, so a message sent during that setup is not
    // counted as a turn.
    m_course = new QSignalSpy(m_palette, &CPaletteWidget::sendYqlMessage);
    // Empties the log of whatever building the palette recorded, so a test sees only its own
    // events.
    palettetest::takeTrackedEvents();
}

// Puts the singletons back to their resting state while the palette still exists, then deletes the
// widgets. A group room, study room, PK stage or exam left on would make the tool bar button busy
// in the next test.
void TestHosting::cleanup()
{
    CYqYavCore::instance()->classroomWindow = nullptr;
    CAnswerMachineManager::instance()->closeAnswerResult();
    CGroupRoomManager::instance()->setInDrillRoom(false);
    CStudyRoomManager::instance()->clear();
    CVideoPKManager::instance()->setPkStage(CVideoPKManager::PkNone);
    CYqYavCore::instance()->examState.status = -1;
    delete m_course;
    m_course = nullptr;
    delete m_window;
    m_window = nullptr;
    m_palette = nullptr;
    // Deferred deletions normally wait for the event loop. Flushing them here keeps toasts and
    // overlays released by one test from living on into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens one document with the given page count at the given page and leaves the turn counter and
// the tracking log empty. A failed check returns only from this helper; the calling test is marked
// failed but runs on.
void TestHosting::openDocument(int pages, int page)
{
    CoursewareState& state = CYqYavCore::instance()->coursewareState;
    state.documentCoursewares = {document(pages)};
    // Set before the palette is told of the change, because the palette is expected to come up on
    // this page.
    state.documentCoursewares[0].currentPage = page;
    m_palette->OnCourseWareChange(0, QStringLiteral("D"));
    // Opening may itself send a message or record an event; clearing here makes the counts of the
    // test start at zero.
    m_course->clear();
    palettetest::takeTrackedEvents();
    QCOMPARE(m_palette->currCourseMaxNum(), pages);
    QCOMPARE(m_palette->currCourseNum(), page);
}

// ---- hover ----

void TestHosting::penButtonToPanelKeepsItOpen()
{
    QPushButton* pen = m_palette->toolButton(CPaletteWidget::Pen);
    CPenPanel* panel = m_palette->penPanel();
    send(pen, QEvent::Enter);
    QVERIFY(panel->isVisible());
    QCOMPARE(m_palette->shownHoverPanel(), static_cast<QWidget*>(panel));
    // Leave and Enter follow each other with no event loop between them, so the hide delay cannot
    // run out before the pointer reaches the panel.
    send(pen, QEvent::Leave);
    send(panel, QEvent::Enter);
    // Long past the 200 ms: the pending hide was cancelled.
    QTest::qWait(600);
    QVERIFY(panel->isVisible());
    // And back from the panel to its button.
    send(panel, QEvent::Leave);
    // The same hand-over in the other direction: entering the button has to cancel the hide
    // started by leaving the panel.
    send(pen, QEvent::Enter);
    QTest::qWait(600);
    QVERIFY(panel->isVisible());
}

// The panel has to outlast the Leave itself and close only after the delay. The clock starts
// before the Leave, so the measured time cannot come out shorter than the real delay.
void TestHosting::awayLongerHidesIt()
{
    QPushButton* pen = m_palette->toolButton(CPaletteWidget::Pen);
    CPenPanel* panel = m_palette->penPanel();
    send(pen, QEvent::Enter);
    QVERIFY(panel->isVisible());
    QElapsedTimer clock;
    clock.start();
    send(pen, QEvent::Leave);
    QVERIFY(panel->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(panel->isHidden(), 10000);
    // 190 and not 200, since a coarse Qt timer may fire 5 percent early, which is 10 ms here.
    // There is no tight upper bound because a loaded machine can be late.
    QVERIFY(clock.elapsed() >= 190);
    // The hide that fired is gone: the panel opened again stays open.
    send(pen, QEvent::Enter);
    QVERIFY(panel->isVisible());
    QTest::qWait(600);
    QVERIFY(panel->isVisible());
}

// Moving to another tool button must not wait for the hide delay. The swap is checked without
// running the event loop, so it has to happen inside the Enter handler.
void TestHosting::shapeButtonSwapsPanelsAtOnce()
{
    send(m_palette->toolButton(CPaletteWidget::Pen), QEvent::Enter);
    QVERIFY(m_palette->penPanel()->isVisible());
    send(m_palette->toolButton(CPaletteWidget::Pen), QEvent::Leave);
    send(m_palette->toolButton(CPaletteWidget::Shape), QEvent::Enter);
    QVERIFY(m_palette->penPanel()->isHidden());
    QVERIFY(m_palette->circlePanel()->isVisible());
    QCOMPARE(m_palette->shownHoverPanel(), static_cast<QWidget*>(m_palette->circlePanel()));
    // The hide started by leaving the pen button would have fired by now; it must not close the
    // panel that took over.
    QTest::qWait(600);
    QVERIFY(m_palette->circlePanel()->isVisible());
}

// These two tools open nothing on Enter. The palette is fresh, so a null hover panel means neither
// tool set one.
void TestHosting::pointAndSelectHaveNoHover()
{
    for (int tool : {CPaletteWidget::Point, CPaletteWidget::SelectShape}) {
        send(m_palette->toolButton(tool), QEvent::Enter);
        QCOMPARE(m_palette->shownHoverPanel(), static_cast<QWidget*>(nullptr));
    }
}

// ---- keys ----

void TestHosting::heldRightTurnsOncePerLimiter()
{
    // Null stands for the external entry point, called directly; the other target is the page box,
    // which gets the key as a normal widget event. Both routes have to obey the limiter.
    for (QObject* target : {static_cast<QObject*>(nullptr), static_cast<QObject*>(m_palette->pageEdit())}) {
        // The limiter started by the first pass may still be running; without this wait the first
        // press of the second pass would be dropped.
        QTRY_VERIFY_WITH_TIMEOUT(!m_palette->isTurnLimited(), 10000);
        m_course->clear();
        const int before = m_palette->draftPageNum();
        // Thirty presses without a pause all fall inside one limiter period. The first is a real
        // press and the rest are auto-repeats, as when a key is held down.
        for (int i = 0; i < 30; ++i) {
            if (target) {
                sendKey(target, Qt::Key_Right, i > 0);
            } else {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), i > 0);
                m_palette->OnExternalKeyPressEvent(&key);
            }
        }
        QCOMPARE(turns(), 1);
        QCOMPARE(m_palette->draftPageNum(), before + 1);
        // Dropped, not queued: nothing more once the limiter ends.
        QTRY_VERIFY_WITH_TIMEOUT(!m_palette->isTurnLimited(), 10000);
        QCoreApplication::processEvents();
        QCOMPARE(turns(), 1);
    }
}

// Sends a press about every 25 ms for 1.6 s, so the limiter ends and restarts several times during
// the run, unlike the burst in the test before.
void TestHosting::heldRightPacedTurnsAtMostOncePer500ms()
{
    QElapsedTimer clock;
    clock.start();
    int presses = 0;
    while (clock.elapsed() < 1600) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), presses > 0);
        m_palette->OnExternalKeyPressEvent(&key);
        ++presses;
        QTest::qWait(25);
    }
    // Read once, after the last wait, so the bound and the failure message use the same time.
    // Waits may overrun on a slow machine, so the bound is worked out from this value and not from
    // 1600.
    const qint64 elapsed = clock.elapsed();
    QVERIFY(turns() >= 1);
    // One turn at the start and one more for each full 500 ms. With 1610 ms the integer division
    // gives 3, so at most 4 turns, at about 0, 500, 1000 and 1500 ms.
    QVERIFY2(turns() <= elapsed / 500 + 1, qPrintable(QStringLiteral("%1 turns in %2 ms").arg(turns()).arg(elapsed)));
    // Shows that presses really were dropped; without it a run with very few presses would prove
    // nothing.
    QVERIFY(turns() < presses);
}

// The key and the page buttons share one limiter. The key goes from page 1 to 2, both clicks
// inside the period are dropped, and the next click after it goes to 3.
void TestHosting::nextButtonWithinTheLimiterDoesNothing()
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), false);
    m_palette->OnExternalKeyPressEvent(&key);
    QCOMPARE(turns(), 1);
    m_palette->nextPageButton()->click();
    m_palette->lastPageButton()->click();
    QCOMPARE(turns(), 1);
    QCOMPARE(m_palette->draftPageNum(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_palette->isTurnLimited(), 10000);
    m_palette->nextPageButton()->click();
    QCOMPARE(turns(), 2);
    QCOMPARE(m_palette->draftPageNum(), 3);
}

// A press on a hidden palette turns no page and records nothing, yet it starts the limiter.
// Showing the palette again does not lift it, so the second press is lost too and only the third
// one turns.
void TestHosting::hiddenPaletteStillStartsTheLimiter()
{
    m_palette->hide();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), false);
    m_palette->OnExternalKeyPressEvent(&key);
    QCOMPARE(turns(), 0);
    QVERIFY(m_palette->isTurnLimited());
    QVERIFY(pageEvents().isEmpty());
    m_palette->show();
    m_palette->OnExternalKeyPressEvent(&key);
    QCOMPARE(turns(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_palette->isTurnLimited(), 10000);
    m_palette->OnExternalKeyPressEvent(&key);
    QCOMPARE(turns(), 1);
}

void TestHosting::otherKeysAreIgnored()
{
    // Besides two ordinary keys this tries the largest int and a negative code, so a handler that
    // used the code as an index or range would show up.
    for (int code : {int(Qt::Key_Up), int(Qt::Key_Space), 0x7fffffff, -5}) {
        QKeyEvent key(QEvent::KeyPress, code, Qt::NoModifier, QString(), false);
        m_palette->OnExternalKeyPressEvent(&key);
        m_palette->OnkeyPressEvent(&key);
    }
    QCOMPARE(turns(), 0);
    // An ignored key must not start the limiter, or it would swallow a real arrow press that
    // follows.
    QVERIFY(!m_palette->isTurnLimited());
    QVERIFY(pageEvents().isEmpty());
}

// Each row gives the box text, cursor, selection, typed digit and page count, then the text
// expected afterwards. A refused digit leaves the text exactly as it was.
void TestHosting::digits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selStart"); // -1: nothing selected
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12 then 3, 123 pages") << "12" << 2 << -1 << 0 << int(Qt::Key_3) << 123 << "123";
    QTest::newRow("12 then 3, 122 pages") << "12" << 2 << -1 << 0 << int(Qt::Key_3) << 122 << "12";
    // The digit goes to the end although the cursor is at the start: 123, not 312.
    QTest::newRow("12 then 3, cursor at the start") << "12" << 0 << -1 << 0 << int(Qt::Key_3) << 200 << "123";
    QTest::newRow("0 into an empty box") << "" << 0 << -1 << 0 << int(Qt::Key_0) << 100 << "";
    // A selected part is replaced where it stands: 4 over the 1 gives 423, which fits in 500
    // pages. The same digit with 400 pages, three rows down, is refused.
    QTest::newRow("4 over the 1 of 123") << "123" << 0 << 0 << 1 << int(Qt::Key_4) << 500 << "423";
    QTest::newRow("4 over the 2 of 123") << "123" << 0 << 1 << 1 << int(Qt::Key_4) << 500 << "143";
    QTest::newRow("4 over the 3 of 123") << "123" << 0 << 2 << 1 << int(Qt::Key_4) << 500 << "124";
    QTest::newRow("over the 1 of 123, beyond the pages") << "123" << 0 << 0 << 1 << int(Qt::Key_4) << 400 << "123";
    QTest::newRow("7 over everything") << "123" << 0 << 0 << 3 << int(Qt::Key_7) << 10 << "7";
    QTest::newRow("0 over everything") << "5" << 0 << 0 << 1 << int(Qt::Key_0) << 10 << "5";
    // Replacing the 1 of 12 by 0 would give 02; the leading zero is dropped and 2 remains.
    // Replacing the whole text by 0, as in the row before, is refused instead.
    QTest::newRow("0 over the leading digit") << "12" << 0 << 0 << 1 << int(Qt::Key_0) << 10 << "2";
    // A ninth 9 would make 999999999, far more than 1000 pages, so the eight digits stay.
    QTest::newRow("beyond int") << "99999999" << 8 << -1 << 0 << int(Qt::Key_9) << 1000 << "99999999";
}

void TestHosting::digits()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, key);
    QFETCH(int, pages);
    QFETCH(QString, shown);
    openDocument(pages);
    QLineEdit* edit = m_palette->pageEdit();
    edit->setText(text);
    // The cursor comes before the selection, because moving the cursor clears a selection. In rows
    // with a selection, setSelection then places the cursor itself.
    edit->setCursorPosition(cursor);
    if (selStart >= 0)
        edit->setSelection(selStart, selLength);
    sendKey(edit, key);
    QCOMPARE(edit->text(), shown);
    // No page is turned yet.
    QCOMPARE(turns(), 0);
    // Typing only edits the box; the page changes on Return or when the box loses focus.
    QCOMPARE(m_palette->currCourseNum(), 1);
}

void TestHosting::pastedTextHeldToTheCourse()
{
    openDocument(30);
    QLineEdit* edit = m_palette->pageEdit();
    // Letters, blanks, signs and numbers beyond the pages or beyond int never reach the box.
    for (const QString& pasted : {QStringLiteral("abc"), QStringLiteral(" 1 2"), QStringLiteral("99999999999"),
                                  QStringLiteral("-3"), QStringLiteral("100")}) {
        // Each round starts from "1" fully selected, so accepted text would replace it completely
        // and a refusal shows as an unchanged "1".
        edit->setText(QStringLiteral("1"));
        edit->selectAll();
        // insert() goes through the validation of the line edit, as a paste does. With 30 pages,
        // 100 is refused here, while 31 is let in and stopped only at Return.
        edit->insert(pasted);
        QVERIFY2(edit->text() == QLatin1String("1"), qPrintable(pasted + QStringLiteral(" -> ") + edit->text()));
    }
    // "0" or "31" may stand while typing, but ask for no page.
    for (const QString& pasted : {QStringLiteral("0"), QStringLiteral("31")}) {
        edit->selectAll();
        edit->insert(pasted);
        sendKey(edit, Qt::Key_Return);
        QCOMPARE(turns(), 0);
        QCOMPARE(m_palette->currCourseNum(), 1);
    }
    // Within the pages a pasted number is taken.
    edit->selectAll();
    edit->insert(QStringLiteral("30"));
    QCOMPARE(edit->text(), QStringLiteral("30"));
    sendKey(edit, Qt::Key_Return);
    QCOMPARE(turns(), 1);
    QCOMPARE(m_palette->currCourseNum(), 30);
}

// The box already names page 4, the open page. Return and the keypad's Enter are separate key
// codes, so both are sent.
void TestHosting::returnOnTheCurrentPageDoesNothing()
{
    openDocument(10, 4);
    m_palette->pageEdit()->setText(QStringLiteral("4"));
    sendKey(m_palette->pageEdit(), Qt::Key_Return);
    sendKey(m_palette->pageEdit(), Qt::Key_Enter);
    QCOMPARE(turns(), 0);
    QVERIFY(pageEvents().isEmpty());
}

// One Return gives one turn and one tracking entry. The entry carries the requested page as text
// and names the key as what caused it.
void TestHosting::returnOnAnotherPageTurns()
{
    openDocument(10, 4);
    m_palette->pageEdit()->setText(QStringLiteral("7"));
    sendKey(m_palette->pageEdit(), Qt::Key_Return);
    QCOMPARE(turns(), 1);
    QCOMPARE(m_palette->currCourseNum(), 7);
    const QList<palettetest::TrackedEvent> events = pageEvents();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).params.value("pageNum"), QStringLiteral("7"));
    QCOMPARE(events.at(0).params.value("type"), QStringLiteral("keyEnter"));
}

void TestHosting::returnOnAnEmptyBoxRefusedAndRefilledOnFocusLoss()
{
    openDocument(10, 4);
    QLineEdit* edit = m_palette->pageEdit();
    edit->clear();
    // The turn is refused, but the attempt is still tracked, with an empty box reported as page 0.
    // Return on the current page, by contrast, records nothing.
    sendKey(edit, Qt::Key_Return);
    QCOMPARE(turns(), 0);
    QCOMPARE(edit->text(), QString());
    QList<palettetest::TrackedEvent> events = pageEvents();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).params.value("pageNum"), QStringLiteral("0"));
    QCOMPARE(events.at(0).params.value("type"), QStringLiteral("keyEnter"));

    // Sent directly to the box, so the test does not depend on which widget the platform has given
    // focus.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(edit, &out);
    // The empty box takes the number of the open page again, and this refill must not count as a
    // turn.
    QCOMPARE(edit->text(), QStringLiteral("4"));
    QCOMPARE(turns(), 0);
    events = pageEvents();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).params.value("type"), QStringLiteral("FocusOut"));

    // A changed box turns on focus loss.
    edit->setText(QStringLiteral("9"));
    QCoreApplication::sendEvent(edit, &out);
    QCOMPARE(turns(), 1);
    QCOMPARE(m_palette->currCourseNum(), 9);
}

// Two arrow presses through this handler, back to back, both turn the page; the external entry
// point would have dropped the second. Whole maps are compared, so an extra parameter such as a
// page number would fail.
void TestHosting::arrowTrackingParameters()
{
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), false);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), false);
    m_palette->OnkeyPressEvent(&right);
    m_palette->OnkeyPressEvent(&left);
    const QList<palettetest::TrackedEvent> events = pageEvents();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).params, (QMap<QString, QString>{{"type", "rightKey"}}));
    QCOMPARE(events.at(1).params, (QMap<QString, QString>{{"type", "leftKey"}}));
    QCOMPARE(turns(), 2);
}

// ---- hosting ----

void TestHosting::answerStates()
{
    CTipsButton* answer = m_palette->toolPanel()->button(CToolPanel::AnswerTool);
    const QString idleText = answer->textLabel()->text();
    // An end without a preceding start is ignored: the status stays idle and so does the button
    // text.
    m_palette->onFormAnswerStatusChanged(YqGlobal::AnswerEnded);
    QCOMPARE(m_palette->formAnswerStatus(), int(YqGlobal::AnswerIdle));
    QCOMPARE(answer->textLabel()->text(), idleText);

    m_palette->setFormAnswerStatus(YqGlobal::AnswerAnswering);
    QCOMPARE(m_palette->formAnswerStatus(), int(YqGlobal::AnswerAnswering));
    QVERIFY(m_palette->toolbarButton()->minimumWidth() == 65);
    // After a start the same status does count, and it is kept as ended and not turned back into
    // idle.
    m_palette->setFormAnswerStatus(YqGlobal::AnswerEnded);
    QCOMPARE(m_palette->formAnswerStatus(), int(YqGlobal::AnswerEnded));
    QCOMPARE(m_palette->toolbarButton()->minimumWidth(), 45);
}

// Only 0 and 1 count as being in an exam. The other values, -1 included, show the normal caption.
void TestHosting::examStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("inExam");
    QTest::newRow("no exam") << -1 << false;
    QTest::newRow("ready") << 0 << true;
    QTest::newRow("started") << 1 << true;
    QTest::newRow("committed") << 2 << false;
    QTest::newRow("ended") << 3 << false;
    QTest::newRow("closed") << 4 << false;
}

void TestHosting::examStatus()
{
    QFETCH(int, status);
    QFETCH(bool, inExam);
    CYqYavCore::instance()->examState.status = status;
    // The status field is plain data and notifies nobody, so the signal is emitted by hand, after
    // the field is set, to make the palette read it.
    emit m_palette->sigClassroomExamStatusChanged();
    CTipsButton* exam = m_palette->toolPanel()->button(CToolPanel::ClassroomExam);
    QCOMPARE(exam->textLabel()->text(), inExam ? QStringLiteral("In Exam") : QStringLiteral("Classroom Exam"));
    QCOMPARE(exam->textLabel()->property("state").toString(), inExam ? QStringLiteral("1") : QStringLiteral("0"));
    // Only a started exam makes the tool bar button busy.
    QCOMPARE(m_palette->toolbarButton()->minimumWidth(), status == 1 ? 65 : 45);
}

void TestHosting::busyWidth_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("none") << "";
    QTest::newRow("exam started") << "exam";
    QTest::newRow("answering") << "answer";
    QTest::newRow("group room") << "group";
    QTest::newRow("self-study room") << "study";
    QTest::newRow("video PK ready") << "pk2";
    QTest::newRow("video PK running") << "pk3";
    QTest::newRow("video PK result") << "pk4";
    QTest::newRow("video PK preparing") << "pk1";
}

// Sets one condition, asks the palette to update and compares the button with its busy or normal
// shape. The conditions live in different singletons, which cleanup() resets.
void TestHosting::busyWidth()
{
    QFETCH(QString, condition);
    bool busy = true;
    if (condition == "exam") {
        CYqYavCore::instance()->examState.status = 1;
    } else if (condition == "answer") {
        m_palette->onFormAnswerStatusChanged(YqGlobal::AnswerAnswering);
    } else if (condition == "group") {
        CGroupRoomManager::instance()->setInDrillRoom(true);
    } else if (condition == "study") {
        StartStudyRoomAck ack;
        ack.studyRoomId = 17;
        CStudyRoomManager::instance()->startSelfStudyRoom(&ack);
    } else if (condition.startsWith("pk")) {
        // The digit after "pk" is the stage: "pk3" gives 3, which is busy, while "pk1" gives 1,
        // which is not.
        const int stage = condition.mid(2).toInt();
        CVideoPKManager::instance()->setPkStage(CVideoPKManager::PK_Stage(stage));
        busy = stage >= 2;
    } else {
        busy = false;
    }
    // Some conditions were set on their managers directly, so the update is requested explicitly
    // for all rows alike.
    m_palette->setToolbarButtonImageVisible();
    CImageButton* button = m_palette->toolbarButton();
    QCOMPARE(button->minimumWidth(), busy ? 65 : 45);
    QCOMPARE(button->maximumWidth(), busy ? 74 : 54);
    QCOMPARE(button->minimumHeight(), 26);
    QCOMPARE(button->maximumHeight(), 26);
    QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
    // isVisibleTo asks whether the picture would show if the button did, so the visibility of the
    // widgets around the button does not matter.
    QCOMPARE(button->imageLabel()->isVisibleTo(button), busy);
    // The busy picture is there to show.
    QMovie picture(QStringLiteral(":/res/images/in_progress.gif"));
    QVERIFY(picture.isValid());
    QVERIFY(picture.frameCount() > 1);
}

void TestHosting::answerToastOnlyWhileAnsweringWithResultShown()
{
    QSignalSpy opened(m_palette, &CPaletteWidget::sigShowFromAnswer);
    CToolPanel* bar = m_palette->toolPanel();
    // Answering, result window closed: the windows are asked to open it.
    m_palette->onFormAnswerStatusChanged(YqGlobal::AnswerAnswering);
    // Emits the signal of the tool bar itself, so the test covers how the palette answers it and
    // not the mouse handling of the bar.
    emit bar->sigShowFromAnswer();
    QCOMPARE(opened.count(), 1);
    QVERIFY(toastsOn(m_window).isEmpty());

    CAnswerMachineManager::instance()->showAnswerResult(QRect(m_window->mapToGlobal(QPoint()), m_window->size()),
                                                        YqGlobal::AnswerAnswering, m_window);
    QTRY_VERIFY_WITH_TIMEOUT(CAnswerMachineManager::instance()->isShowAnswerResult(), 10000);
    emit bar->sigShowFromAnswer();
    QCOMPARE(opened.count(), 1);
    // Reading the toast also removes it, so the later empty check cannot find this one.
    QCOMPARE(toastsOn(m_window), QStringList({"Currently in the answering"}));

    // Result window shown, answering ended: no toast.
    m_palette->onFormAnswerStatusChanged(YqGlobal::AnswerEnded);
    emit bar->sigShowFromAnswer();
    QCOMPARE(opened.count(), 2);
    QVERIFY(toastsOn(m_window).isEmpty());

    // Without a classroom window: neither toast nor signal.
    m_palette->onFormAnswerStatusChanged(YqGlobal::AnswerAnswering);
    CYqYavCore::instance()->classroomWindow = nullptr;
    emit bar->sigShowFromAnswer();
    QCOMPARE(opened.count(), 2);
}

void TestHosting::toolBarPlacedAboveItsButton()
{
    // A palette near the top of the screen: the bar still opens above its button.
    m_palette->setGeometry(0, 0, 1280, 60);
    // Lets the move and the layout settle before the position of the button is read.
    QCoreApplication::processEvents();
    CImageButton* button = m_palette->toolbarButton();
    CToolPanel* bar = m_palette->toolPanel();
    m_palette->showToolPanel();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 10000);
    const QPoint global = button->mapToGlobal(QPoint(0, 0));
    // 5 pixels left of the button and 6 above it. A button at (100, 10) and a bar 80 high give
    // (95, -76); the negative value is kept and not pushed back onto the screen.
    QCOMPARE(bar->pos(), QPoint(global.x() - 5, global.y() - bar->height() - 6));
    // Resized while shown: placed again.
    bar->resize(bar->width(), bar->height() + 40);
    // No wait is needed, because resizing a visible widget delivers its resize event at once. The
    // bar has to grow upwards, keeping the gap of 6.
    QCOMPARE(bar->pos(), QPoint(global.x() - 5, global.y() - bar->height() - 6));
    m_palette->closeToolPanel();
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 10000);
}

void TestHosting::guideNeedsTheClassroomWindow()
{
    CYqYavCore::instance()->classroomWindow = nullptr;
    m_palette->showGuidePage();
    QCOMPARE(m_window->findChildren<CGuidePageWidget*>().size(), 0);
    CYqYavCore::instance()->classroomWindow = m_window;
    m_palette->showGuidePage();
    QCOMPARE(m_window->findChildren<CGuidePageWidget*>().size(), 1);
    // Ending the guide may delete it, so a QPointer is used: it turns null by itself, and the
    // check after autoEndGuide() accepts either a deleted or a hidden overlay.
    QPointer<CGuidePageWidget> guide = m_window->findChildren<CGuidePageWidget*>().first();
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->currentStep(), 0);
    // Called twice: the same overlay, restarted.
    m_palette->showGuidePage();
    QCOMPARE(m_window->findChildren<CGuidePageWidget*>().size(), 1);
    QCOMPARE(guide->currentStep(), 0);
    m_palette->autoEndGuide();
    QVERIFY(!guide || guide->isHidden());
    // Removes an overlay that was only marked for deletion, so it is not counted next to the new
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_palette->showGuidePage();
    const QList<CGuidePageWidget*> now = m_window->findChildren<CGuidePageWidget*>();
    QCOMPARE(now.size(), 1);
    QVERIFY(now.first()->isVisible());
}

QTEST_MAIN(TestHosting)
#include "tst_hosting.moc"
