// The teacher's result window: its buttons by category, end, published flag and variant (teacher,
// AI lesson's tutor, recording room), the End, Another, Publish and Hide flows, the clock across
// closing and pausing, the loading overlay, where arriving results go, and its look.
#include "CLimitMovePosWidget.h"
#include "CLoadingWidget.h"
#include "CSocketControl.h"
#include "CToolControlWidget.h"
#include "CYqMessageBox.h"
#include "FormAnswerResult.h"
#include "FormPartQuestionResult.h"
#include "FormQuestionNavigation.h"
#include "FormTotalQuestionResult.h"
#include "CAnswerDetailInfo.h"
#include "CAnswerStatisticsInfo.h"
#include "QuizTestKit.h"
#include "Uifeatures.h"
#include "Utility.h"
#include "WidgetTestKit.h"
#include "YavClientGlobal.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QStackedLayout>
#include <QtTest>

#include <memory>

using quiztest::child;
using quiztest::HubRecorder;
using quiztest::showFor;
using quiztest::Role;
using quiztest::shown;

namespace {

// The visible action widgets, in their row's order.
QString actions(const FormAnswerResult& window)
{
    // The joined text follows this list and not the layout, so expected strings must name the
    // buttons in the same order. With nothing visible the result is an empty string, which is what
    // anotherQuestion() expects after the reset.
    QStringList shownNames;
    for (const char* name : {"another_question", "end_answer", "answer_status_label", "publish_answer", "hide_answer"}) {
        if (shown(child(&window, name)))
            shownNames << QString::fromLatin1(name);
    }
    return shownNames.join(' ');
}

// Takes the box through its right button; the left one cancels. QVERIFY returns from this helper
// alone, so with no box the case is marked failed but its caller still runs on.
void confirm(FormAnswerResult& window)
{
    QVERIFY(window.confirmBox());
    window.confirmBox()->rightBt()->click();
}

// A picture after the layouts have taken the texts just set.
void shot(QWidget* widget, const QString& name)
{
    // The wait runs the event loop, so posted layout requests and repaints are done before the
    // picture is taken. Without it the picture could show the geometry from before the last texts.
    QTest::qWait(50);
    widgettest::saveShot(widget, name);
}

// Gives 1 for the view of one question and 0 for the whole paper. isVisibleTo() asks whether the
// view would show if the window did, so the answer does not depend on the window being on screen.
int pageShown(const FormAnswerResult& window)
{
    return window.partView()->isVisibleTo(const_cast<FormAnswerResult*>(&window)) ? 1 : 0;
}

} // namespace

// The cases share the core singleton, and each puts the role and the running question there before
// it builds a window. Qt Test runs the private slots in the order declared and calls a slot once
// per row of its _data partner.
class TestResultWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    // Runs before every case and every data row, so a tutor or recording room role set by one case
    // does not carry over to the next.
    void init() { quiztest::setRole(Role::Teacher); }
    // The upload case points the core at a widget on its own stack. Clearing the pointer here also
    // covers a case that returned early at a failed check, when the widget is already gone.
    void cleanup() { CYqYavCore::instance()->classroomWindow = nullptr; }

    void buttons_data();
    void buttons();
    void firstShowing_data();
    void firstShowing();
    void endConfirmed();
    void endWithoutQuestionDoesNothing();
    void endInTheRecordingRoom();
    void actionButtonsActOnceASecond();
    void anotherQuestion_data();
    void anotherQuestion();
    void publishAndHide();
    void answerEndedCompound();
    void answerEndedSingleUploadsTheClassroom();
    void aiTutorStatus();
    void closeAndReopenKeepTheClock();
    void recordingRoomPausesTheClock();
    void navigationAndLoading();
    void loadingEndsAtAFailure();
    void resultsGoWhereTheyAreShown();
    void singleWithoutQuestions();
    void movableToolWindow();
    void screenshots_data();
    void screenshots();
};

void TestResultWindow::buttons_data()
{
    // The role travels as an int, so the enum needs no metatype declaration; buttons() casts it
    // back.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("published");
    QTest::addColumn<QString>("expected");
    const struct {
        const char* name;
        Role role;
        const char* category;
        bool ended;
        bool published;
        const char* expected;
    } rows[] = {
        {"teacher, single, answering", Role::Teacher, "SINGLE", false, false, "end_answer"},
        {"teacher, single, ended", Role::Teacher, "SINGLE", true, false, "another_question"},
        {"teacher, single, ended and published", Role::Teacher, "SINGLE", true, true, "another_question"},
        {"teacher, compound, answering", Role::Teacher, "COMPOUND", false, false, "end_answer"},
        {"teacher, compound, ended", Role::Teacher, "COMPOUND", true, false, "another_question publish_answer"},
        {"teacher, compound, published", Role::Teacher, "COMPOUND", true, true, "another_question hide_answer"},
        {"tutor, single, answering", Role::AiTutor, "SINGLE", false, false, "answer_status_label"},
        {"tutor, compound, answering", Role::AiTutor, "COMPOUND", false, false, "answer_status_label"},
        {"tutor, compound, published", Role::AiTutor, "COMPOUND", true, true, "answer_status_label"},
        {"recording room, single, answering", Role::RecordingRoom, "SINGLE", false, false, "end_answer"},
        {"recording room, compound, ended", Role::RecordingRoom, "COMPOUND", true, false, "another_question publish_answer"},
        {"recording room, compound, published", Role::RecordingRoom, "COMPOUND", true, true, "another_question hide_answer"},
    };
    // The const char* fields become QString values when streamed, which matches the column types
    // declared above.
    for (const auto& row : rows)
        QTest::newRow(row.name) << int(row.role) << row.category << row.ended << row.published << row.expected;
}

void TestResultWindow::buttons()
{
    QFETCH(int, role);
    QFETCH(QString, category);
    QFETCH(bool, ended);
    QFETCH(bool, published);
    QFETCH(QString, expected);
    quiztest::setRole(Role(role));
    // This comes before the window is built. The published flag reaches the window through the
    // question, since the state passed to showFor() tells only ended from answering.
    quiztest::setQuestion(category, 21, 3, ended, published);
    FormAnswerResult window;
    // The restored state stands for a question that had already ended when the window opens. That
    // is why the tip must stay hidden below, while answerEnded() on a compound question shows it.
    showFor(window, ended ? YqGlobal::AnswerEndedRestored : YqGlobal::AnswerAnswering);
    QCOMPARE(actions(window), expected);
    // The clock depends on the ended flag alone: it must run in every answering row and stand
    // still in every ended one, whatever the role or category.
    QCOMPARE(window.isClockRunning(), !ended);
    QVERIFY(!shown(child(&window, "end_answer_tip")));
}

void TestResultWindow::firstShowing_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("navigation");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("answer");
    // A compound question opens on page 0, the whole paper, where no single question is chosen and
    // the answer reads "-". A single question opens on page 1 with the answer of its one question,
    // "B".
    QTest::newRow("compound") << "COMPOUND" << true << 0 << "-";
    QTest::newRow("single") << "SINGLE" << false << 1 << "B";
}

void TestResultWindow::firstShowing()
{
    QFETCH(QString, category);
    QFETCH(bool, navigation);
    QFETCH(int, page);
    QFETCH(QString, answer);
    quiztest::setQuestion(category, 21, 3);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    QCOMPARE(shown(window.navigation()), navigation);
    QCOMPARE(shown(child(&window, "question_separator")), navigation);
    // Entry 0 is the one for the whole paper. It is checked for a single question too, although
    // the navigation is hidden there.
    QCOMPARE(window.navigation()->checkedIndex(), 0);
    QCOMPARE(pageShown(window), page);
    QCOMPARE(quiztest::labelText(window.partView(), "answer_label"), answer);
    // Question indexes count from 1, so the first question has index 1 and not 0.
    if (!navigation)
        QCOMPARE(window.partView()->currentQuestion().index, 1);
}

void TestResultWindow::endConfirmed()
{
    quiztest::setQuestion("COMPOUND", 21, 2);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    auto* end = child<QPushButton>(&window, "end_answer");
    // The click only opens the box. Nothing is ended until its right button is pressed.
    end->click();
    QVERIFY(window.confirmBox());
    QCOMPARE(window.confirmBox()->msgLine()->text(), QStringLiteral("Are you sure end answer?"));
    QCOMPARE(window.confirmBox()->tipLine()->text(), QStringLiteral("After the end, students cannot answer."));
    QVERIFY(!shown(window.confirmBox()->closeBt()));
    confirm(window);
    // After the confirmation the button stays locked until the end is reported, so the same
    // question cannot be ended twice.
    QVERIFY(!end->isEnabled());
    // Previously the click limiter enabled it again after its second.
    QTest::qWait(1300);
    // The wait of 1300 ms outlasts the limiter's second. A limiter that still switched the button
    // back on would be caught here.
    QVERIFY(!end->isEnabled());
    // Asking for the end does not stop the clock; answerEnded() does.
    QVERIFY(window.isClockRunning());

    // Stands for the report that the question has ended. It unlocks the button, so the next
    // question finds it usable, and hides it for this one. It also sets the ended flag in the
    // core.
    window.answerEnded();
    QVERIFY(end->isEnabled());
    QVERIFY(!shown(end));
    QVERIFY(CYqYavCore::instance()->currentQuestion.questionEnded);
}

void TestResultWindow::endWithoutQuestionDoesNothing()
{
    // A seq of -1 means that no question is running; anotherQuestion() finds the same value after
    // its reset.
    quiztest::setQuestion("SINGLE", -1);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    auto* end = child<QPushButton>(&window, "end_answer");
    end->click();
    confirm(window);
    // The click limiter needs its second to release the button. Once that has passed, an enabled
    // button shows that confirming did not lock it as it does for a real question.
    QTest::qWait(1100);
    QVERIFY(end->isEnabled());
}

void TestResultWindow::endInTheRecordingRoom()
{
    quiztest::setRole(Role::RecordingRoom);
    quiztest::setQuestion("SINGLE", 1);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    // In the recording room the end is announced by this signal. It must come exactly once per
    // confirmation, and the button stays locked afterwards as it does for a teacher.
    QSignalSpy ended(&window, &FormAnswerResult::sigAnswerEnd);
    child<QPushButton>(&window, "end_answer")->click();
    confirm(window);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!child<QPushButton>(&window, "end_answer")->isEnabled());
}

void TestResultWindow::actionButtonsActOnceASecond()
{
    // The question has already ended, so the button for another question is on show from the
    // start.
    quiztest::setQuestion("COMPOUND", 21, 2, true);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerEnded);
    auto* another = child<QPushButton>(&window, "another_question");
    another->click();
    // A QPointer turns null if the box is destroyed, so the comparison below also fails if the
    // second click replaced the first box by a new one.
    QPointer<CYqMessageBox> first = window.confirmBox();
    another->click();
    QCOMPARE(window.confirmBox(), first.data());
    QVERIFY(!another->isEnabled());
    // The limit is twice the limiter's second, which leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(another->isEnabled(), 2000);
    window.confirmBox()->leftBt()->click(); // cancelled: nothing happens
    QVERIFY(shown(another));
}

void TestResultWindow::anotherQuestion_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("settingCategory");
    // The second column is the last number of the hub's setting event: 0 after a single question
    // and 1 after a compound one.
    QTest::newRow("single") << "SINGLE" << 0;
    QTest::newRow("compound") << "COMPOUND" << 1;
}

void TestResultWindow::anotherQuestion()
{
    QFETCH(QString, category);
    QFETCH(int, settingCategory);
    // The question is both ended and published, so the checks at the end can see each of the two
    // flags being cleared.
    quiztest::setQuestion(category, 21, 2, true, true);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerEnded);
    // The text is set by hand to something other than zero. Otherwise a label that was never
    // touched would pass the check for "00:00:00".
    window.findChild<QLabel*>(QStringLiteral("timer_label"))->setText(QStringLiteral("00:02:00"));
    // Created after the window is shown, so the list holds only what the click and the
    // confirmation cause.
    HubRecorder hub;
    child<QPushButton>(&window, "another_question")->click();
    QCOMPARE(window.confirmBox()->msgLine()->text(), QStringLiteral("Are you sure to have another question?"));
    confirm(window);
    // Comparing the whole list fixes the order and the number of the events. For a compound
    // question it must read "state 1", "setting 1 1", "result 0 8".
    QCOMPARE(hub.events, QStringList({"state 1", QStringLiteral("setting 1 %1").arg(settingCategory), "result 0 8"}));
    QCOMPARE(actions(window), QString());
    QCOMPARE(quiztest::labelText(&window, "timer_label"), QStringLiteral("00:00:00"));
    QCOMPARE(window.elapsedSeconds(), 0);
    // A reference to the core's own record, so the checks read what the window left there and not
    // a copy taken earlier.
    const CurrentQuestionInfo& reset = CYqYavCore::instance()->currentQuestion;
    QCOMPARE(reset.seq, -1);
    QVERIFY(reset.category.isEmpty());
    QVERIFY(!reset.questionEnded && !reset.questionPublished && !reset.questionSubmitted);
    QVERIFY(reset.questionInfos.isEmpty());
}

void TestResultWindow::publishAndHide()
{
    quiztest::setQuestion("COMPOUND", 21, 2, true);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerEnded);
    HubRecorder hub;
    child<QPushButton>(&window, "publish_answer")->click();
    // The buttons swap at the click itself, with no event loop run in between, so the window does
    // not wait for a reply before it changes.
    QCOMPARE(actions(window), QStringLiteral("another_question hide_answer"));
    QVERIFY(CYqYavCore::instance()->currentQuestion.questionPublished);
    child<QPushButton>(&window, "hide_answer")->click();
    QCOMPARE(actions(window), QStringLiteral("another_question publish_answer"));
    QVERIFY(!CYqYavCore::instance()->currentQuestion.questionPublished);
    // One state event per click: 5 for publishing, then 6 for hiding.
    QCOMPARE(hub.events, QStringList({"state 5", "state 6"}));

    // Shown again for the ended question: after the published flag.
    CYqYavCore::instance()->currentQuestion.questionPublished = true;
    showFor(window, YqGlobal::AnswerPublished);
    QCOMPARE(actions(window), QStringLiteral("another_question hide_answer"));
}

void TestResultWindow::answerEndedCompound()
{
    quiztest::setQuestion("COMPOUND", 21, 2);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    QVERIFY(window.isClockRunning());
    // The call alone brings the window to its ended form: the clock stops, the tip appears and the
    // buttons change. The state need not be set separately.
    window.answerEnded();
    QVERIFY(!window.isClockRunning());
    QVERIFY(shown(child(&window, "end_answer_tip")));
    QCOMPARE(actions(window), QStringLiteral("another_question publish_answer"));
    QVERIFY(!child(&window, "timer_label")->property("active").toBool());
    // The tip's own close button hides it.
    child<QPushButton>(child(&window, "end_answer_tip"), "close_button")->click();
    // The button is looked up inside the tip because the window has a "close_button" of its own,
    // which would close the whole window.
    QVERIFY(!shown(child(&window, "end_answer_tip")));
}

void TestResultWindow::answerEndedSingleUploadsTheClassroom()
{
    // A shown window stands in for the classroom, since ending a single question queues a picture
    // file for upload.
    QWidget classroom;
    classroom.resize(640, 400);
    classroom.show();
    QVERIFY(QTest::qWaitForWindowExposed(&classroom));
    CYqYavCore::instance()->classroomWindow = &classroom;
    QStringList uploads;
    // Replaces the upload by a recorder. Each entry holds the type, the name and whether the file
    // was already on disk at that moment, so "2 34 1" reads as type 2, named after seq 34, file
    // present.
    YavClientGlobal::setUploadQueue([&uploads](int type, const QString& path, const QString&, const QString& name) {
        uploads << QStringLiteral("%1 %2 %3").arg(type).arg(name).arg(QFile::exists(path));
    });
    quiztest::setQuestion("SINGLE", 34);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    window.answerEnded();
    // The recorder refers to a local list, so it is taken out before that list goes out of scope.
    YavClientGlobal::setUploadQueue(nullptr);
    QCOMPARE(uploads, QStringList{"2 34 1"});
    QCOMPARE(actions(window), QStringLiteral("another_question"));
    QVERIFY(!shown(child(&window, "end_answer_tip")));
}

void TestResultWindow::aiTutorStatus()
{
    // The role must be in place before the constructor runs: the "aiTutor" property is checked
    // before the window is ever shown.
    quiztest::setRole(Role::AiTutor);
    quiztest::setQuestion("COMPOUND", 21, 2);
    FormAnswerResult window;
    QVERIFY(child(&window, "bottom_widget")->property("aiTutor").toBool());
    showFor(window, YqGlobal::AnswerAnswering);
    QCOMPARE(quiztest::labelText(&window, "answer_status_label"), QStringLiteral("Answering..."));
    QVERIFY(child(&window, "answer_status_label")->property("answering").toBool());
    QVERIFY(window.isClockRunning());
    // Setting the state is enough for the tutor's window. The label and its property change and
    // the clock stops without a call to answerEnded().
    window.setAnswerState(YqGlobal::AnswerEnded, false);
    QCOMPARE(quiztest::labelText(&window, "answer_status_label"), QStringLiteral("Answer End"));
    QVERIFY(!child(&window, "answer_status_label")->property("answering").toBool());
    QVERIFY(!window.isClockRunning());
}

void TestResultWindow::closeAndReopenKeepTheClock()
{
    quiztest::setQuestion("SINGLE", 21);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    // The clock first has to reach 2 seconds, so that a restart from zero on reopening would show
    // up as a smaller value.
    QTRY_VERIFY_WITH_TIMEOUT(window.elapsedSeconds() >= 2, 4000);
    HubRecorder hub;
    child<QPushButton>(&window, "close_button")->click();
    QVERIFY(!window.isVisible());
    // Closing reports "result 0 0", unlike the "result 0 8" that asking for another question
    // sends.
    QCOMPARE(hub.events, QStringList{"result 0 0"});
    // Closing hides the window but leaves the clock going, so the time while it is hidden counts
    // too.
    QVERIFY(window.isClockRunning());
    const int atClose = window.elapsedSeconds();
    showFor(window, YqGlobal::AnswerAnswering);
    // Showing the window again with the answering state must not reset the time, and the next
    // check proves that the clock still ticks.
    QVERIFY(window.elapsedSeconds() >= atClose);
    QTRY_VERIFY_WITH_TIMEOUT(window.elapsedSeconds() > atClose, 3000);
    QCOMPARE(quiztest::labelText(&window, "timer_label"), Utility::secConvertToTime(window.elapsedSeconds()));
}

void TestResultWindow::recordingRoomPausesTheClock()
{
    quiztest::setRole(Role::RecordingRoom);
    quiztest::setQuestion("SINGLE", 1);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    // At least one tick comes first, so the paused value is not the zero the clock started with.
    QTRY_VERIFY_WITH_TIMEOUT(window.elapsedSeconds() >= 1, 3000);
    window.answerTimerPause(true);
    const int paused = window.elapsedSeconds();
    const QString shownTime = quiztest::labelText(&window, "timer_label");
    // Longer than one tick, so a clock that was still running would have moved on by now.
    QTest::qWait(1500);
    QCOMPARE(window.elapsedSeconds(), paused);
    QCOMPARE(quiztest::labelText(&window, "timer_label"), shownTime);
    window.answerTimerPause(false);
    // Counting goes on from the paused value: after a pause at 1 the next value is 2. Adding the
    // 1.5 seconds spent paused would skip past it.
    QTRY_VERIFY_WITH_TIMEOUT(window.elapsedSeconds() == paused + 1, 3000);

    // The button is hidden while students are answering, but its enabled state can be switched and
    // read all the same.
    window.enableAnotherQuestion(false);
    QVERIFY(!child(&window, "another_question")->isEnabled());
    window.enableAnotherQuestion(true);
    QVERIFY(child(&window, "another_question")->isEnabled());
}

void TestResultWindow::navigationAndLoading()
{
    quiztest::setQuestion("COMPOUND", 21, 3);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    // The overlay is built on first use, so the pointer stays null until something has to load.
    QVERIFY(!window.loadingWidget());
    // Entry 0 stands for the whole paper, so the position in this list equals the question number
    // and 2 means question 2.
    QPushButton* second = window.navigation()->findChildren<QPushButton*>(QStringLiteral("question_index")).at(2);
    second->click();
    QCOMPARE(pageShown(window), 1);
    QCOMPARE(window.partView()->currentQuestion().index, 2);
    QCOMPARE(quiztest::labelText(window.partView(), "answer_label"), QStringLiteral("C"));
    QVERIFY(window.loadingWidget());
    QVERIFY(window.loadingWidget()->isVisible());
    // The overlay leaves the top 50 pixels free and ends at 50 + 445 = 495. In a window 515 high
    // that also leaves the bottom 20 uncovered.
    QCOMPARE(window.loadingWidget()->geometry(), QRect(0, 50, 500, 445));

    QuestionStatistics statistics;
    // The record is empty on purpose: the arrival of a result ends the loading, whatever it holds.
    window.updateAnswerStatistics(statistics);
    QVERIFY(!window.loadingWidget()->isVisible());

    // Shown again: the whole paper, the navigation keeps its entry.
    showFor(window, YqGlobal::AnswerAnswering);
    QCOMPARE(pageShown(window), 0);
    QCOMPARE(window.navigation()->checkedIndex(), 2);

    // The whole paper is already on show, yet a click on its entry asks again and brings the
    // overlay back.
    window.navigation()->findChildren<QPushButton*>(QStringLiteral("question_index")).at(0)->click();
    QCOMPARE(pageShown(window), 0);
    QVERIFY(window.loadingWidget()->isVisible());
    window.updateAnswerResultPage(quiztest::page(1, 1, 2));
    QVERIFY(!window.loadingWidget()->isVisible());
}

void TestResultWindow::loadingEndsAtAFailure()
{
    quiztest::setQuestion("COMPOUND", 21, 3);
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    // Requests of earlier cases, sent without a room, fail late with the same generic error.
    int failures = 0;
    // Counts generic errors from any source. The connection is queued, so the counting happens
    // only while an event loop runs, as in the wait below.
    const QMetaObject::Connection counter = connect(
        CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
        [&failures](SignalEventType code, const QString&, int, void*) { failures += code == SE_GENERIC_ERROR; },
        Qt::QueuedConnection);
    window.showLoadingWidget(true);
    emit CSocketControl::instance()->sigSignalResponse(SE_QUESTION_PROMPT_EVENT, QString(), 0, nullptr);
    QTest::qWait(50);
    // An unrelated event must leave the overlay alone. That can be judged only if no late error
    // came in during the wait, since such an error would rightly have hidden it.
    if (failures == 0)
        QVERIFY(window.loadingWidget()->isVisible());
    // Shown once more because a late error may have hidden it. The failure below then always has
    // something to end.
    window.showLoadingWidget(true);
    emit CSocketControl::instance()->sigSignalResponse(SE_GENERIC_ERROR, QStringLiteral("timed out"), -1, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!window.loadingWidget()->isVisible(), 2000);
    // The counter writes to a local variable while the test object lives on, so the connection
    // must be cut before this function returns.
    disconnect(counter);
}

void TestResultWindow::resultsGoWhereTheyAreShown()
{
    // Single: the part view (on its Detail tab a page fills the list).
    quiztest::setQuestion("SINGLE", 21);
    FormAnswerResult single;
    showFor(single, YqGlobal::AnswerAnswering);
    // Button 1 is the Detail tab. setChecked() does not emit clicked(), so the tab is chosen
    // without acting out a user's click.
    single.partView()->tabs()->button(1)->setChecked(true);
    // The last argument is the number of students on the page, so three rows are expected in the
    // list.
    single.updateAnswerResultPage(quiztest::page(1, 1, 3));
    QCOMPARE(single.partView()->detailList()->listView()->count(), 3);

    // Compound on the whole paper: the total view.
    quiztest::setQuestion("COMPOUND", 22, 2);
    FormAnswerResult compound;
    showFor(compound, YqGlobal::AnswerAnswering);
    compound.updateAnswerResultPage(quiztest::page(1, 2, 4));
    QCOMPARE(compound.totalView()->statisticsList()->listView()->count(), 4);

    // Another category: nothing moves.
    CYqYavCore::instance()->currentQuestion.category = QStringLiteral("ESSAY");
    // The core now holds a category the window does not know. If this page with one student were
    // taken, the list would shrink from 4 rows to 1.
    compound.updateAnswerResultPage(quiztest::page(1, 1, 1));
    QCOMPARE(compound.totalView()->statisticsList()->listView()->count(), 4);
}

// A single question with no questions in its list: nothing is read, nothing requested.
void TestResultWindow::singleWithoutQuestions()
{
    quiztest::setQuestion("SINGLE", 21);
    // Only the list is emptied. The category and seq stay, so the window still takes its path for
    // a single question.
    CYqYavCore::instance()->currentQuestion.questionInfos.clear();
    FormAnswerResult window;
    showFor(window, YqGlobal::AnswerAnswering);
    QCOMPARE(pageShown(window), 1);
    // An index of -1 marks that no question is chosen, and the answer falls back to "-".
    QCOMPARE(window.partView()->currentQuestion().index, -1);
    QCOMPARE(quiztest::labelText(window.partView(), "answer_label"), QStringLiteral("-"));
    // Results and the end must also be handled with an empty list, without reaching for a first
    // question that is not there.
    window.updateAnswerStatistics(QuestionStatistics());
    window.answerEnded();
    QCOMPARE(actions(window), QStringLiteral("another_question"));
}

// As the manager holds it: a tool window that follows its parent.
void TestResultWindow::movableToolWindow()
{
    quiztest::setQuestion("SINGLE", 21);
    QWidget classroom;
    classroom.resize(1000, 700);
    classroom.show();
    QVERIFY(QTest::qWaitForWindowExposed(&classroom));
    // Made with new and given the classroom as parent, which deletes it, so the test does not
    // delete it itself.
    auto* window = new CToolControlWidget<CLimitMovePosWidget<FormAnswerResult>>(&classroom);
    showFor(*window, YqGlobal::AnswerAnswering);
    QVERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(500, 515));
    QVERIFY(window->windowFlags() & Qt::Tool);
    // Hiding the parent must take the tool window along, and showing the parent must bring it back
    // without a call on the window itself.
    classroom.hide();
    QVERIFY(!window->isVisible());
    classroom.show();
    QTRY_VERIFY(window->isVisible());
}

void TestResultWindow::screenshots_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("source texts") << false;
    QTest::newRow("Chinese") << true;
}

void TestResultWindow::screenshots()
{
    QFETCH(bool, chinese);
    const quiztest::PictureLanguage language = quiztest::pictureLanguage(chinese);
    QVERIFY(!language.missing);
    // A reference into the language object, so that object has to stay alive until the last
    // picture is saved.
    const QString& suffix = language.suffix;

    // A compound question's whole paper, answering.
    quiztest::setQuestion("COMPOUND", 21, 4);
    FormAnswerResult compound;
    showFor(compound, YqGlobal::AnswerAnswering);
    QVERIFY(QTest::qWaitForWindowExposed(&compound));
    // Five students, so the changes at positions 1 and 4 below stay within the list and give the
    // picture rows that differ.
    QuestionResultPage page = quiztest::page(1, 3, 5);
    page.activeSubmitStuCount = 18;
    page.activeSubmitRate = 60;
    page.averCorrectRate = 72;
    page.questionStuResults[1].position = QStringLiteral("seat");
    page.questionStuResults[4].online = false;
    compound.updateAnswerResultPage(page);
    shot(&compound, QStringLiteral("quiz-result-compound") + suffix);
    if (chinese)
        QCOMPARE(quiztest::labelText(&compound, "head_label"), QStringLiteral("答题信息"));

    // Ended: the tip, Another and Publish Answer; one question's statistics.
    compound.answerEnded();
    compound.navigation()->findChildren<QPushButton*>(QStringLiteral("question_index")).at(1)->click();
    // The figures agree with each other: 6 + 12 + 4 + 2 = 24 students answered, and with the 6
    // unanswered that makes 30. Option B was chosen by 12 of the 24, which is the 50 percent
    // correct.
    QuestionStatistics statistics;
    statistics.stuCount = 30;
    QuestionStatisticsResult result;
    result.index = 1;
    result.completeStuCount = 24;
    result.correctRate = 50;
    result.questionOptionStat = {{"A", 6}, {"B", 12}, {"C", 4}, {"D", 2}, {"UNANSWERED", 6}};
    statistics.questionStatResults << result;
    compound.updateAnswerStatistics(statistics);
    shot(&compound, QStringLiteral("quiz-result-compound-ended") + suffix);
    compound.findChild<QPushButton*>(QStringLiteral("another_question"))->click();
    shot(compound.confirmBox(), QStringLiteral("quiz-result-confirm") + suffix);
    // Cancelled, so the reset and its hub events do not happen before the next pictures.
    compound.confirmBox()->leftBt()->click();

    // A single question's detail tab.
    quiztest::setQuestion("SINGLE", 22);
    FormAnswerResult single;
    showFor(single, YqGlobal::AnswerAnswering);
    single.partView()->tabs()->button(1)->click();
    QuestionResultPage details = quiztest::page(1, 2, 4);
    // The page for the detail tab carries the question's statistics as well; the record built for
    // the earlier picture is used again.
    details.questionStatResults << result;
    details.questionStuResults[2].resultOptions = QStringList{"A", "C"};
    details.questionStuResults[2].correct = false;
    single.updateAnswerResultPage(details);
    shot(&single, QStringLiteral("quiz-result-single-detail") + suffix);
    // The overlay is switched on by hand, since no request is needed for its picture.
    single.showLoadingWidget(true);
    shot(&single, QStringLiteral("quiz-result-loading") + suffix);

    // An AI lesson's tutor.
    quiztest::setRole(Role::AiTutor);
    quiztest::setQuestion("SINGLE", 23);
    FormAnswerResult tutor;
    showFor(tutor, YqGlobal::AnswerAnswering);
    tutor.updateAnswerStatistics(statistics);
    shot(&tutor, QStringLiteral("quiz-result-tutor") + suffix);
    QVERIFY(shown(child(&tutor, "answer_status_label")));
}

// Supplies main() with an application object. The .moc include after it is needed because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestResultWindow)
#include "tst_resultwindow.moc"
