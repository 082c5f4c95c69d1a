// The question setting window: Answer follows the shown editor, the category switch and the
// question count, what a start writes into the core and records, the refused empty start, the
// recording room's start, and the hand-over to the result window.
#include "CIncreaseDecreaseButton.h"
#include "CSocketControl.h"
#include "CSwitchButton.h"
#include "CToastMessage.h"
#include "FormCompoundQuestion.h"
#include "FormQuestionSetting.h"
#include "FormSingleQuestion.h"
#include "MultipleChoiceItem.h"
#include "QuizTestKit.h"
#include "TrackerTestAgent.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using quiztest::HubRecorder;
using quiztest::Role;

namespace {

// Clicks option r % 4 in row r, so neighbouring rows get different answers: row 0 takes the first
// option, row 3 the fourth, row 4 the first again. Each row must have at least four options, since
// at() does not accept an index beyond the list.
void checkAllRows(FormCompoundQuestion* editor)
{
    for (int r = 0; r < editor->list()->count(); ++r)
        editor->row(r)->items().at(r % 4)->click();
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot and feeds a slot the rows of its
// _data() partner. The tests share the core's singleton, the room socket and the tracker, so
// init() resets the first and empties the last, and a test can rely on nothing an earlier one left
// there.
class TestSetting : public QObject
{
    Q_OBJECT
private slots:
    // The tracker must run before the first test, because init() already takes events from it.
    void initTestCase() { TrackerWire::startTracker(); }
    void init();
    // emptyStartIsRefused() stores the address of a local widget here. Resetting it in cleanup()
    // also covers a test that returned early from a failed check.
    void cleanup() { CYqYavCore::instance()->classroomWindow = nullptr; }

    void answerFollowsTheEditor();
    void categorySwitch();
    void countButton();
    void switchingDiscardsMarks();
    void startWritesTheCore_data();
    void startWritesTheCore();
    void emptyStartIsRefused();
    void recordingRoomStart();
    void handOver_data();
    void handOver();
    void closeButton();
    void roomSeqArrives();
};

void TestSetting::init()
{
    quiztest::setRole(Role::Teacher);
    // The taken events are thrown away, so that startWritesTheCore() compares just what its own
    // click recorded.
    TrackerWire::takeEvents();
}

// A single question needs one marked option, a compound one a mark in each row. With two rows
// Answer stays off after the first mark and comes on after the second; a third, unmarked row turns
// it off until that row is marked too.
void TestSetting::answerFollowsTheEditor()
{
    FormQuestionSetting window;
    window.updateQuestionType(false);
    QPushButton* answer = window.answerButton();
    QVERIFY(!answer->isEnabled());
    window.singleEditor()->items().at(1)->click();
    QVERIFY(answer->isEnabled());
    // A second click on the same option takes the mark back, which leaves the question without an
    // answer.
    window.singleEditor()->items().at(1)->click();
    QVERIFY(!answer->isEnabled());

    window.updateQuestionType(true);
    FormCompoundQuestion* compound = window.compoundEditor();
    // The list's rows take no selection, their options take the mouse.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // click() calls the button directly. This sends real press and release events, so it also
    // shows that an option inside a list row handles the mouse.
    QTest::mouseClick(compound->row(0)->items().at(0), Qt::LeftButton);
    QVERIFY(compound->row(0)->items().at(0)->isChecked());
    QVERIFY(!answer->isEnabled());
    compound->row(1)->items().at(2)->click();
    QVERIFY(answer->isEnabled());
    window.countButton()->increaseButton()->click();
    QVERIFY(!answer->isEnabled());
    compound->row(2)->items().at(3)->click();
    QVERIFY(answer->isEnabled());
}

// The switch's click, or the manager's preset, switches the page; the switch follows a preset.
void TestSetting::categorySwitch()
{
    FormQuestionSetting window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CSwitchButton* typeSwitch = window.typeSwitch();
    QVERIFY(typeSwitch);
    // The spy tells a user's click from a preset: the click below brings the count to 1, and both
    // presets must leave it there.
    QSignalSpy toggled(typeSwitch, &CSwitchButton::toggled);
    QVERIFY(!window.isCompoundShown());
    QVERIFY(!window.countButton()->isVisible());
    QTest::mouseClick(typeSwitch, Qt::LeftButton);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(window.isCompoundShown());
    QVERIFY(window.countButton()->isVisible());
    // A preset moves the switch without a signal; its thumb goes to the end at once.
    window.updateQuestionType(false);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(!typeSwitch->isToggled());
    // The click before may have left the thumb moving, so this comparison retries until the offset
    // is 0.
    QTRY_COMPARE(typeSwitch->thumbOffset(), 0.0);
    window.updateQuestionType(true);
    QVERIFY(typeSwitch->isToggled());
    // Compared without waiting, unlike the one above: a thumb still on its way to 14 would fail
    // here.
    QCOMPARE(typeSwitch->thumbOffset(), 14.0);
    QCOMPARE(toggled.count(), 1);
    QVERIFY(window.isCompoundShown());
    QCOMPARE(window.findChild<QLabel*>("unchecked_label")->text(), QStringLiteral("SPM"));
    QCOMPARE(window.findChild<QLabel*>("checked_label")->text(), QStringLiteral("MPM"));
}

// The count runs from 2 to 10, the button at each limit is disabled, and the editor's list keeps
// as many rows as the count says.
void TestSetting::countButton()
{
    FormQuestionSetting window;
    window.updateQuestionType(true);
    CIncreaseDecreaseButton* count = window.countButton();
    QCOMPARE(count->value(), 2);
    QCOMPARE(count->shownText(), QStringLiteral("2Pbm"));
    QVERIFY(!count->decreaseButton()->isEnabled());
    // Eight clicks lead from 2 to 10. The last two meet a disabled button, whose click() does
    // nothing, so the value must stay at 10.
    for (int i = 0; i < 10; ++i)
        count->increaseButton()->click();
    QCOMPARE(count->value(), 10);
    QCOMPARE(window.compoundEditor()->list()->count(), 10);
    QVERIFY(!count->increaseButton()->isEnabled());
    count->decreaseButton()->click();
    QCOMPARE(window.compoundEditor()->list()->count(), 9);
    // Another category, and back: two questions again.
    window.updateQuestionType(false);
    QCOMPARE(count->value(), 2);
    window.updateQuestionType(true);
    QCOMPARE(count->value(), 2);
    QCOMPARE(window.compoundEditor()->list()->count(), 2);
}

// Both editors are filled first, the hidden one too, because a switch has to clear the two of them
// and not just the page it leaves.
void TestSetting::switchingDiscardsMarks()
{
    FormQuestionSetting window;
    window.updateQuestionType(true);
    // With three rows the later count of 2 proves a reset; with the initial two it would prove
    // nothing.
    window.countButton()->increaseButton()->click();
    checkAllRows(window.compoundEditor());
    window.singleEditor()->addItem();
    // Index 4 is the option just added, so the mark and the extra option must both be gone after
    // the switch, with four options left.
    window.singleEditor()->items().at(4)->click();
    window.updateQuestionType(false);
    QVERIFY(!window.answerButton()->isEnabled());
    QCOMPARE(window.singleEditor()->items().size(), 4);
    QVERIFY(window.singleEditor()->getQuestionSettings().isEmpty());
    QCOMPARE(window.compoundEditor()->list()->count(), 2);
    // The two editors report "no answer" differently: the single one returns an empty list, the
    // compound one still returns its questions, each with empty normOptions.
    for (const YqQuestion& q : window.compoundEditor()->getQuestionSettings())
        QVERIFY(q.normOptions.isEmpty());
    // Only the count is reset for other categories.
    window.singleEditor()->items().at(0)->click();
    // With this category the single editor keeps its mark, so it still returns one question.
    window.clearHistoryQuestions(QuestionCategoryNone);
    QCOMPARE(window.singleEditor()->getQuestionSettings().size(), 1);
}

void TestSetting::startWritesTheCore_data()
{
    QTest::addColumn<bool>("compound");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("events");
    // The event list is compared as a whole, so the empty list demands that a single question
    // records nothing.
    QTest::newRow("single") << false << "SINGLE" << 1 << QStringList();
    QTest::newRow("compound") << true << "COMPOUND" << 3 << QStringList{"classroom_answer_multiple/0090"};
}

void TestSetting::startWritesTheCore()
{
    QFETCH(bool, compound);
    QFETCH(QString, category);
    QFETCH(int, questions);
    QFETCH(QStringList, events);
    // What an earlier question left is reset first.
    quiztest::setQuestion(QStringLiteral("COMPOUND"), 41, 2, true, true);
    // A reference to the core's own question, so the checks after the click read what the start
    // wrote there.
    CurrentQuestionInfo& current = CYqYavCore::instance()->currentQuestion;
    // setQuestion() leaves the submitted flag and both answer lists at their defaults. They are
    // filled by hand, or the later checks would pass without any reset.
    current.questionSubmitted = true;
    current.answers << AnswerResult{1, {"A"}, true};
    current.answerProofResults << AnswerProofResult();
    FormQuestionSetting window;
    window.updateQuestionType(compound);
    if (compound) {
        // One step up from 2 gives the three questions the data row expects.
        window.countButton()->increaseButton()->click();
        checkAllRows(window.compoundEditor());
    } else {
        window.singleEditor()->items().at(2)->click();
    }
    window.show();
    HubRecorder hub;
    window.answerButton()->click();
    // The old seq 41 has to be gone: until the room assigns a new one, the question carries -1.
    QCOMPARE(current.seq, -1);
    QCOMPARE(current.category, category);
    QCOMPARE(current.questionInfos.size(), questions);
    QCOMPARE(current.questionInfos.first().index, 1);
    QVERIFY(!current.questionEnded && !current.questionPublished && !current.questionSubmitted);
    QVERIFY(current.answers.isEmpty() && current.answerProofResults.isEmpty());
    QCOMPARE(TrackerWire::takeEvents(), events);
    // Nothing happens until the room's seq comes.
    QVERIFY(hub.events.isEmpty());
    QVERIFY(window.isVisible());
    // The click limiter swallows a second click within a second.
    QVERIFY(!window.answerButton()->isEnabled());
}

void TestSetting::emptyStartIsRefused()
{
    // The refusal's toast is looked up among this widget's children, so it has to be the core's
    // classroom window before the start.
    QWidget classroom;
    classroom.resize(800, 600);
    classroom.show();
    CYqYavCore::instance()->classroomWindow = &classroom;
    FormQuestionSetting window;
    window.updateQuestionType(false);
    HubRecorder hub;
    QSignalSpy started(&window, &FormQuestionSetting::sigStartAnswer);
    // Called directly, because Answer is disabled while nothing is marked and its click() would do
    // nothing.
    window.gotoAnswerResult();
    const QList<CToastMessage*> toasts = classroom.findChildren<CToastMessage*>();
    QCOMPARE(toasts.size(), 1);
    QStringList texts;
    for (const QLabel* label : toasts.first()->findChildren<QLabel*>())
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("Failed to Set Question")), qPrintable(texts.join('|')));
    // A refused start still writes the category, but leaves the question list empty and opens no
    // window through the hub.
    QCOMPARE(CYqYavCore::instance()->currentQuestion.category, QStringLiteral("SINGLE"));
    QVERIFY(CYqYavCore::instance()->currentQuestion.questionInfos.isEmpty());
    QVERIFY(hub.events.isEmpty());
    QCOMPARE(started.count(), 0);
}

// No category row in a recording room; a start goes to the recording-room window only.
void TestSetting::recordingRoomStart()
{
    quiztest::setRole(Role::RecordingRoom);
    FormQuestionSetting window;
    // The accessors return null in this role, so code that uses the switch or the count button has
    // to check them first.
    QVERIFY(!window.typeSwitch());
    QVERIFY(!window.countButton());
    QVERIFY(!window.findChild<QLabel*>("unchecked_label"));
    // The page can still be preset without those two controls.
    window.updateQuestionType(true);
    QVERIFY(window.isCompoundShown());
    checkAllRows(window.compoundEditor());
    QSignalSpy started(&window, &FormQuestionSetting::sigStartAnswer);
    HubRecorder hub;
    window.answerButton()->click();
    // The window's own signal carries this start, and the hub stays silent.
    QCOMPARE(started.count(), 1);
    QVERIFY(hub.events.isEmpty());
    QCOMPARE(CYqYavCore::instance()->currentQuestion.category, QStringLiteral("COMPOUND"));
    QCOMPARE(CYqYavCore::instance()->currentQuestion.seq, -1);
}

void TestSetting::handOver_data()
{
    QTest::addColumn<int>("seq");
    QTest::addColumn<int>("stored");
    QTest::newRow("the room's seq") << 7 << 7;
    // A seq of -1 means that none came, so the stored 3 must survive.
    QTest::newRow("none") << -1 << 3;
    QTest::newRow("the same") << 3 << 3;
}

void TestSetting::handOver()
{
    QFETCH(int, seq);
    QFETCH(int, stored);
    quiztest::setQuestion(QStringLiteral("SINGLE"), 3);
    FormQuestionSetting window;
    window.show();
    HubRecorder hub;
    window.showAnswerResult(seq);
    QVERIFY(window.isHidden());
    QCOMPARE(CYqYavCore::instance()->currentQuestion.seq, stored);
    // The order counts: the new state first, then the result window shown in state 2, and last the
    // request to close this window (show 0, category -1).
    QCOMPARE(hub.events, QStringList({"state 2", "result 1 2", "setting 0 -1"}));
}

void TestSetting::closeButton()
{
    FormQuestionSetting window;
    HubRecorder hub;
    window.findChild<QPushButton*>("close_button")->click();
    QCOMPARE(hub.events, QStringList{"setting 0 -1"});
    QCOMPARE(window.findChild<QLabel*>("head_label")->text(), QStringLiteral("Answer Tool"));
}

// The room's seq reaches an open window once, however often it was connected.
void TestSetting::roomSeqArrives()
{
    quiztest::setQuestion(QStringLiteral("SINGLE"), -1);
    // Held by pointer so that the window can be destroyed halfway while the recorder goes on
    // listening.
    std::unique_ptr<FormQuestionSetting> window(new FormQuestionSetting);
    window->show();
    HubRecorder hub;
    emit CSocketControl::instance()->sigGetQuestionSeq(12);
    QTRY_COMPARE(CYqYavCore::instance()->currentQuestion.seq, 12);
    QVERIFY(window->isHidden());
    // A second connection to the same signal would record this event twice.
    QCOMPARE(hub.events.count(QStringLiteral("result 1 2")), 1);
    // A window gone hears nothing.
    window.reset();
    hub.events.clear();
    emit CSocketControl::instance()->sigGetQuestionSeq(13);
    // Gives a queued delivery the chance to arrive; without it the empty list would prove little.
    QCoreApplication::processEvents();
    QVERIFY(hub.events.isEmpty());
}

// QTEST_MAIN supplies main() with the application object that widgets need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSetting)
#include "tst_setting.moc"
