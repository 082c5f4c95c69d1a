// The student's panels: choices and their mirror in the core, the buttons by question, the submit
// rule, the compound confirmation, the width for many options, the title and the collapse into the
// bar, the end of the question, the proof results; the publish panel's look-up of the proof
// results; the bar's question number and its click; pictures of every panel.
#include "CAnswerMachineManager.h"
#include "CAnswerPanel.h"
#include "CPanelBar.h"
#include "CPublishPanel.h"
#include "CYqMessageBox.h"
#include "QuizTestKit.h"
#include "WidgetTestKit.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

// QTest::addColumn stores its values in QVariant, so both structs must be known to the meta-type
// system. Declaring the element type is enough for the QList<YqQuestion> and
// QList<AnswerProofResult> columns further down, because Qt registers a QList of a declared type
// by itself.
Q_DECLARE_METATYPE(YqQuestion)
Q_DECLARE_METATYPE(AnswerProofResult)

using quiztest::HubRecorder;
using quiztest::Role;

namespace {

// A private-use character that stands before the title text of both panels. The bar replaces it
// with U+E605, so the two must stay distinct for the bar tests to mean anything.
const QString glyph(QChar(0xE606));
const QStringList abcd{"A", "B", "C", "D"};


// The running set: category, seq 5, and these questions (numbered from 1).
void setSet(const QString& category, const QList<YqQuestion>& questions)
{
    // A reference into the core singleton, so the writes change the state the panels read.
    // Assigning a fresh CurrentQuestionInfo first drops answers, proof results and flags left by
    // an earlier test. The seq must be a real one: tests set it to -1 afterwards to act as if no
    // set were running.
    CurrentQuestionInfo& current = CYqYavCore::instance()->currentQuestion;
    current = CurrentQuestionInfo();
    current.seq = 5;
    current.category = category;
    current.questionInfos = questions;
}

// Letters run from A, and the correct option of question i is the letter at i % options. With four
// options, question 1 has B, 2 has C, 3 has D and 4 wraps round to A; the expected strings in the
// tests rely on this. The number of options must not be 0, as the remainder would be undefined.
QList<YqQuestion> questions(int count, int options = 4)
{
    QList<YqQuestion> list;
    QStringList letters;
    for (int i = 0; i < options; ++i)
        letters << QString(QChar('A' + i));
    for (int i = 1; i <= count; ++i)
        list << quiztest::question(i, letters, {letters.at(i % options)});
    return list;
}

// Lists the checked letters in button order, not in the order they were clicked.
QStringList checked(const CAnswerPanel& panel)
{
    QStringList texts;
    for (const QPushButton* b : panel.optionButtons()) {
        if (b->isChecked())
            texts << b->text();
    }
    return texts;
}

// Finds a button by its letter and gives nullptr if the question has no such option. Callers click
// the result at once, so they must ask only for letters the current question has.
QPushButton* option(const CAnswerPanel& panel, const QString& text)
{
    for (QPushButton* b : panel.optionButtons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Flattens answers to text such as "2:A,D 1:C", in list order. An entry whose options were all
// unchecked stays visible as "1:", which tells it apart from having no entry at all, where the
// text is empty.
QString entries(const QList<AnswerResult>& answers)
{
    QStringList all;
    for (const AnswerResult& a : answers)
        all << QStringLiteral("%1:%2").arg(a.index).arg(a.resultOptions.join(','));
    return all.join(' ');
}

// Which of previous, next and submit show, and which are enabled, as "p+ n- s+" (absent ones left out).
QString navigation(const CAnswerPanel& panel)
{
    // isHidden() is asked rather than isVisible() because most callers never show the panel: a
    // child of an unshown parent is not visible, yet it is hidden only if the panel hid it
    // explicitly.
    QStringList parts;
    const std::pair<const char*, QPushButton*> buttons[] = {
        {"p", panel.prevButton()}, {"n", panel.nextButton()}, {"s", panel.submitButton()}};
    for (const auto& b : buttons) {
        if (!b.second->isHidden())
            parts << QStringLiteral("%1%2").arg(QLatin1String(b.first), b.second->isEnabled() ? "+" : "-");
    }
    return parts.join(' ');
}

// The point is in the widget's own coordinates, so the rectangle from collapseHandle() can be used
// without mapping.
void press(QWidget* widget, const QPoint& at)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// Builds one proof entry as the publish panel reads it. The type is the same for all rows, even
// those with two correct options, and savedOptions stays empty.
AnswerProofResult proof(int index, const QStringList& options, const QStringList& norm, const QStringList& submitted,
                        bool correct, int coins)
{
    AnswerProofResult p;
    p.index = index;
    p.type = QStringLiteral("SINGLE_CHOICE_QUESTION");
    p.options = options;
    p.normOptions = norm;
    p.submittedOptions = submitted;
    p.correct = correct;
    p.awardCoin = coins;
    return p;
}

// Joins what the panel displays into verdict, coins, own answer and correct answer, for example
// "right +3 B B". The verdict comes from the "right" property of the tip widget. All four texts go
// through a single arg() call, so a percent sign in one of them can't be taken for a placeholder.
QString publishShown(const CPublishPanel& panel)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(panel.resultTip()->property("right").toBool() ? "right" : "error", panel.coinCount()->text(),
             panel.yourAnswer()->text(), panel.correctAnswer()->text());
}

void shot(QWidget* window, const QString& name)
{
    // Runs the event loop for a moment so that pending layout and paint events are handled before
    // the picture is taken.
    QTest::qWait(30);
    widgettest::saveShot(window, name);
}

} // namespace

// Qt Test runs the private slots as tests. initTestCase() runs once, while init() and cleanup()
// surround each test, and each data row where a matching _data() slot exists. Widgets can
// therefore be expected fresh per row, but the core singleton carries its state over, which is why
// tests call setSet() first.
class TestPanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    void init();
    void cleanup();

    void singleChoiceIsExclusive();
    void multipleChoiceInASingleSet();
    void choicesComeBackFromTheCore();
    void buttonsByQuestion_data();
    void buttonsByQuestion();
    void compoundConfirmation_data();
    void compoundConfirmation();
    void widthForManyOptions();
    void titles_data();
    void titles();
    void collapseIntoTheBar();
    void endOfQuestion_data();
    void endOfQuestion();
    void proofResults();
    void unknownQuestions_data();
    void unknownQuestions();
    void publishedAnswers_data();
    void publishedAnswers();
    void publishNavigation();
    void barQuestionIndex_data();
    void barQuestionIndex();
    void barClick_data();
    void barClick();
    void pictures_data();
    void pictures();

private:
    // Parent of the panels and bars. Those created on the stack in a test are destroyed when it
    // returns, before cleanup() deletes this window, so the parent never deletes a stack object.
    std::unique_ptr<QWidget> m_classroom;
};

void TestPanels::init()
{
    quiztest::setRole(Role::Student);
    m_classroom = std::make_unique<QWidget>();
    quiztest::dressRoom(m_classroom.get(), QRect(100, 100, 1000, 600));
    m_classroom->show();
    // A failed check here makes Qt Test skip the test function, so no test runs against a window
    // that isn't on screen yet.
    QVERIFY(QTest::qWaitForWindowExposed(m_classroom.get()));
}

void TestPanels::cleanup()
{
    // Windows opened through the manager outlive the test function, unlike the panels on the
    // stack, so this call comes before their parent window is destroyed.
    quiztest::closeAnswerWindows();
    m_classroom.reset();
}

void TestPanels::singleChoiceIsExclusive()
{
    setSet(QStringLiteral("SINGLE"), questions(1));
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(1);
    QCOMPARE(panel.optionButtons().size(), 4);
    QVERIFY(!panel.submitButton()->isEnabled());
    option(panel, "A")->click();
    option(panel, "B")->click();
    QCOMPARE(checked(panel), QStringList{"B"});
    // Clicking the chosen option again must not clear it: once a single choice is made it can be
    // changed but not withdrawn. The same entry is then expected in the panel and in the core.
    option(panel, "B")->click();
    QCOMPARE(checked(panel), QStringList{"B"});
    QCOMPARE(entries(panel.answers()), QStringLiteral("1:B"));
    QCOMPARE(entries(CYqYavCore::instance()->currentQuestion.answers), QStringLiteral("1:B"));
    QVERIFY(panel.submitButton()->isEnabled());
}

// Unchecking every option leaves an entry without options, and no submit for a single question.
void TestPanels::multipleChoiceInASingleSet()
{
    // The two correct options make this a multiple choice although the category is SINGLE. The
    // category describes the set, and the question itself decides whether options exclude one
    // another.
    setSet(QStringLiteral("SINGLE"), {quiztest::question(1, abcd, {"A", "C"})});
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(1);
    option(panel, "A")->click();
    option(panel, "C")->click();
    QCOMPARE(checked(panel), QStringList({"A", "C"}));
    QVERIFY(panel.submitButton()->isEnabled());
    option(panel, "C")->click();
    QCOMPARE(entries(panel.answers()), QStringLiteral("1:A"));
    option(panel, "A")->click();
    QCOMPARE(entries(panel.answers()), QStringLiteral("1:"));
    QVERIFY(!panel.hasCheckedAnswer());
    QVERIFY(!panel.submitButton()->isEnabled());
    option(panel, "D")->click();
    QVERIFY(panel.submitButton()->isEnabled());
}

void TestPanels::choicesComeBackFromTheCore()
{
    setSet(QStringLiteral("COMPOUND"), questions(3));
    CurrentQuestionInfo& current = CYqYavCore::instance()->currentQuestion;
    // Stored out of question order on purpose: the panel has to find an answer by its index, not
    // by its position. Question 2 has just one correct option, yet both stored letters must come
    // back checked, so restoring does not apply the exclusive rule of clicking.
    current.answers = {AnswerResult{2, {"A", "D"}, false}, AnswerResult{1, {"C"}, false}};
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(2);
    QCOMPARE(panel.questionIndex(), 2);
    QCOMPARE(checked(panel), QStringList({"A", "D"}));
    panel.gotoPrevQuestion();
    QCOMPARE(checked(panel), QStringList{"C"});
    // Number 0 or less shows question 1; a number beyond the set shows no options.
    panel.initAnswerPanel(0);
    QCOMPARE(panel.questionIndex(), 1);
    QCOMPARE(checked(panel), QStringList{"C"});
    panel.initAnswerPanel(4);
    QCOMPARE(panel.optionButtons().size(), 0);
    panel.initAnswerQuestion(-1);
    QCOMPARE(panel.optionButtons().size(), 0);
    // Without a running set nothing is taken from the core.
    current.seq = -1;
    panel.initAnswerPanel(1);
    QVERIFY(panel.answers().isEmpty());
}

void TestPanels::buttonsByQuestion_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // A single question has no previous or next, and its submit waits for a choice. In a compound
    // set submit replaces next on the last question and is enabled even with nothing chosen, since
    // the confirmation box counts the gaps. Previous is disabled on the first question rather than
    // hidden. An unknown category is treated like a single one.
    QTest::newRow("single") << "SINGLE" << 1 << 1 << "s-";
    QTest::newRow("compound, first") << "COMPOUND" << 3 << 1 << "p- n+";
    QTest::newRow("compound, middle") << "COMPOUND" << 3 << 2 << "p+ n+";
    QTest::newRow("compound, last") << "COMPOUND" << 3 << 3 << "p+ s+";
    QTest::newRow("unknown category") << "ESSAY" << 1 << 1 << "s-";
}

void TestPanels::buttonsByQuestion()
{
    QFETCH(QString, category);
    QFETCH(int, count);
    QFETCH(int, number);
    QFETCH(QString, expected);
    setSet(category, questions(count));
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(number);
    QCOMPARE(navigation(panel), expected);
    // Walking to the same question from the first gives the same buttons.
    panel.initAnswerPanel(1);
    // For number 3 this clicks next twice, from 1 to 2 to 3; for number 1 it does nothing. It
    // guards against buttons that are set up only when a question is opened directly.
    for (int i = 1; i < number; ++i)
        panel.nextButton()->click();
    QCOMPARE(navigation(panel), expected);
}

void TestPanels::compoundConfirmation_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("message");
    // The count is of questions without a choice: three in the set less one answered gives 2. With
    // none left the box asks a plain question instead.
    QTest::newRow("one of three") << 1 << "You still have 2 unanswered questions, are you sure to submit";
    QTest::newRow("none") << 0 << "You still have 3 unanswered questions, are you sure to submit";
    QTest::newRow("all") << 3 << "Are you sure to Submit Answer?";
}

void TestPanels::compoundConfirmation()
{
    QFETCH(int, answered);
    QFETCH(QString, message);
    setSet(QStringLiteral("COMPOUND"), questions(3));
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(1);
    // Answers the first questions in turn with a different letter each: A for question 1, B for 2,
    // C for 3. With three answers the last step tries to go beyond the end, so the panel is put on
    // question 3 explicitly afterwards, where submit is shown.
    for (int i = 0; i < answered; ++i) {
        panel.optionButtons().at(i)->click();
        panel.gotoNextQuestion();
    }
    panel.initAnswerPanel(3);
    panel.submitButton()->click();
    CYqMessageBox* box = panel.confirmBox();
    QVERIFY(box);
    QCOMPARE(box->msgLine()->text(), message);
    QCOMPARE(box->leftBt()->text(), QStringLiteral("Cancel"));
    QCOMPARE(box->rightBt()->text(), QStringLiteral("Submit"));
    QVERIFY(box->closeBt()->isHidden());
    // Expected in all three rows, also where no option was chosen, so pressing submit is enough to
    // count as answered even before the box is confirmed.
    QCOMPARE(CYqYavCore::instance()->questionAnswered, true);
    box->leftBt()->click();
    // Waits with the event loop running, because the box may disappear some time after the click.
    // It also makes sure the box is gone before the panel under it is destroyed.
    QTRY_VERIFY(!panel.confirmBox());
}

// More than four options widen the panel to 61 x n + 176 and centre it in its band again.
void TestPanels::widthForManyOptions()
{
    QList<YqQuestion> set = questions(3);
    set[1] = quiztest::question(2, {"A", "B", "C", "D", "E"}, {"E"});
    set[2] = quiztest::question(3, {"A", "B", "C", "D", "E", "F", "G", "H"}, {"H"});
    setSet(QStringLiteral("COMPOUND"), set);
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    const QRect area = m_classroom->geometry();
    // Opened through the manager, not constructed directly, because the manager is given the area
    // in which the panel has to be centred.
    manager->showAnswerPanel(area, 1, m_classroom.get());
    CAnswerPanel* panel = manager->answerPanel();
    QVERIFY(panel);
    // The formula gives the same value at four options, 61 x 4 + 176 = 420, so the width grows
    // without a jump: five options give 481 and eight give 664.
    QCOMPARE(panel->width(), 420);
    // The panel is a child of the classroom while the area is in screen coordinates, so its corner
    // is mapped to global before comparing. QRect::center() works in whole pixels, hence the
    // tolerance of one.
    const auto centred = [&] {
        const QRect global(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        return global.center().x() - area.center().x();
    };
    QVERIFY(qAbs(centred()) <= 1);
    panel->gotoNextQuestion();
    QCOMPARE(panel->width(), 481);
    QVERIFY(qAbs(centred()) <= 1);
    panel->gotoNextQuestion();
    QCOMPARE(panel->width(), 61 * 8 + 176);
    QVERIFY(qAbs(centred()) <= 1);
    // Going back to four options has to shrink the panel again, so the width follows the current
    // question and not the widest one seen.
    panel->initAnswerPanel(1);
    QCOMPARE(panel->width(), 420);
    QVERIFY(qAbs(centred()) <= 1);
}

void TestPanels::titles_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QList<YqQuestion>>("set");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("title");
    QTest::newRow("single choice") << "SINGLE" << questions(1) << 1 << glyph + " SOps";
    QTest::newRow("multiple choice")
        << "SINGLE" << QList<YqQuestion>{quiztest::question(1, abcd, {"A", "B"})} << 1 << glyph + " MOps";
    QTest::newRow("compound") << "COMPOUND" << questions(4) << 2 << glyph + " 2/4";
}

void TestPanels::titles()
{
    QFETCH(QString, category);
    QFETCH(QList<YqQuestion>, set);
    QFETCH(int, number);
    QFETCH(QString, title);
    setSet(category, set);
    CAnswerPanel answer(m_classroom.get());
    answer.initAnswerPanel(number);
    QCOMPARE(answer.titleText(), glyph);
    answer.show();
    // The title is completed while painting, and grab() paints at once without waiting for the
    // event loop. Without it titleText() would still be the bare glyph.
    answer.grab();
    QCOMPARE(answer.titleText(), title);
    // Reopening resets it to the glyph until the next painting.
    answer.initAnswerPanel(number);
    QCOMPARE(answer.titleText(), glyph);
    CPublishPanel published(m_classroom.get());
    published.initPublishPanel(number);
    published.grab();
    QCOMPARE(published.titleText(), title);
}

void TestPanels::collapseIntoTheBar()
{
    setSet(QStringLiteral("COMPOUND"), questions(4));
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(2);
    panel.move(100, 100);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(m_classroom.get()));
    panel.grab();
    const QRect handle = panel.collapseHandle();
    // The tab is centred in the default width: (420 - 70) / 2 = 175. It is read after painting,
    // and the same painting completes the title that the bar receives below.
    QCOMPARE(handle, QRect(175, 10, 70, 30));
    // Created after the panel is set up, so the list starts empty and holds only what the presses
    // cause.
    HubRecorder hub;
    // Outside the tab nothing happens.
    press(&panel, QPoint(20, 100));
    QVERIFY(hub.events.isEmpty());
    QVERIFY(panel.isVisible());
    // Hover events are sent straight to the panel, so the cursor shape can be checked without
    // moving the real pointer. The second one leaves the tab and must restore the arrow.
    QHoverEvent inside(QEvent::HoverMove, handle.center(), QPoint(0, 0));
    QCoreApplication::sendEvent(&panel, &inside);
    QCOMPARE(panel.cursor().shape(), Qt::PointingHandCursor);
    QHoverEvent outside(QEvent::HoverMove, QPoint(5, 120), handle.center());
    QCoreApplication::sendEvent(&panel, &outside);
    QCOMPARE(panel.cursor().shape(), Qt::ArrowCursor);
    press(&panel, handle.center());
    // The parts are 1 to show the bar, the panel kind (0 for the answer panel) and the title. The
    // bar later reads the question number back out of that title, so the title has to be complete
    // at this point.
    QCOMPARE(hub.events, QStringList{QStringLiteral("bar 1 0 %1 2/4").arg(glyph)});
    QVERIFY(panel.isHidden());
    // The publish panel collapses the same way, as kind 1.
    CPublishPanel published(m_classroom.get());
    published.initPublishPanel(3);
    published.show();
    published.grab();
    hub.events.clear();
    press(&published, published.collapseHandle().center());
    QCOMPARE(hub.events, QStringList{QStringLiteral("bar 1 1 %1 3/4").arg(glyph)});
    QVERIFY(published.isHidden());
}

// The end of the question: the flags, the automatic submit's flag, and the panel always closes.
// What goes to the room is checked against a room server (quiz_roundwire_test).
void TestPanels::endOfQuestion_data()
{
    QTest::addColumn<bool>("smallLesson");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<int>("endSeq");
    QTest::addColumn<bool>("submitted");
    QTest::addColumn<bool>("autoSubmit");
    // Together the rows describe the automatic submit: the ended seq is the running one, nothing
    // was submitted before, and there is a choice or the lesson is small. The row with seq 6 has a
    // choice but ends a different set, so nothing is submitted although the panel still closes.
    QTest::newRow("no choice, normal lesson") << false << false << 5 << false << false;
    QTest::newRow("no choice, small lesson") << true << false << 5 << false << true;
    QTest::newRow("a choice") << false << true << 5 << false << true;
    QTest::newRow("another set") << false << true << 6 << false << false;
    QTest::newRow("submitted already") << true << true << 5 << true << false;
}

void TestPanels::endOfQuestion()
{
    QFETCH(bool, smallLesson);
    QFETCH(bool, choose);
    QFETCH(int, endSeq);
    QFETCH(bool, submitted);
    QFETCH(bool, autoSubmit);
    setSet(QStringLiteral("SINGLE"), questions(1));
    CYqYavCore* core = CYqYavCore::instance();
    // A courseMark of 2 is what makes the lesson small here. It is written in each row, also as 0,
    // because the core is shared and would otherwise keep the value of the row before.
    core->courseInfo.courseMark = smallLesson ? 2 : 0;
    core->currentQuestion.questionSubmitted = submitted;
    // Both flags start opposite to a value expected later, so the checks after the signal prove a
    // change and not a leftover.
    core->yqlBlankQuestion.answering = true;
    core->autoSubmittedAtEnd = false;
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(1);
    if (choose)
        option(panel, "C")->click();
    HubRecorder hub;
    emit Uifeatures::instance()->sigEndQuestion(endSeq);
    // Compared right after the emit with no event loop in between, so the panel has to react
    // inside the signal itself. The text means the answer panel is hidden (0) and no question is
    // given (-1).
    QCOMPARE(hub.events, QStringList{"answer 0 -1"});
    QCOMPARE(core->questionAnswered, choose);
    QCOMPARE(core->yqlBlankQuestion.answering, false);
    QCOMPARE(core->autoSubmittedAtEnd, autoSubmit);
    // A small lesson submits even without a choice, but then there is no answer to turn into a
    // proof result, so the list stays empty although the flag is set.
    QCOMPARE(core->currentQuestion.answerProofResults.size(), autoSubmit && choose ? 1 : 0);
}

void TestPanels::proofResults()
{
    QList<YqQuestion> set = questions(3);
    set[1].normOptions.clear();
    setSet(QStringLiteral("COMPOUND"), set);
    CurrentQuestionInfo& current = CYqYavCore::instance()->currentQuestion;
    // Three cases in one list: question 3 is complete, question 2 has lost its correct options
    // above, and index 0 belongs to no question. The order is not that of the questions, and the
    // results must follow the order of the answers.
    current.answers = {AnswerResult{3, {"D"}, false}, AnswerResult{2, {"B"}, false}, AnswerResult{0, {"A"}, false}};
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(1);
    panel.updateAnswerProofResult();
    // Renders an entry as index, correct options, all options, submitted after "s" and saved after
    // "v". "3/D/A,B,C,D/sD/v" is question 3 with D submitted and nothing saved.
    const auto described = [&current] {
        QStringList all;
        for (const AnswerProofResult& p : current.answerProofResults)
            all << QStringLiteral("%1/%2/%3/s%4/v%5").arg(p.index).arg(p.normOptions.join(','), p.options.join(','),
                                                           p.submittedOptions.join(','), p.savedOptions.join(','));
        return all;
    };
    // Entries of questions without correct options keep index -1; entries of no question are left out.
    QCOMPARE(described(), QStringList({"3/D/A,B,C,D/sD/v", "-1///sB/v"}));
    panel.updateSavedResult();
    // Saving appends entries and does not merge them into the submitted ones, so two answers give
    // four entries. In the new ones the chosen letters are in savedOptions and submittedOptions is
    // empty.
    QCOMPARE(described(), QStringList({"3/D/A,B,C,D/sD/v", "-1///sB/v", "3/D/A,B,C,D/s/vD", "-1///s/vB"}));
}

// Questions with no options, more than eight, unknown types: shown as they come, never a crash.
void TestPanels::unknownQuestions_data()
{
    QTest::addColumn<QList<YqQuestion>>("set");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("width");
    YqQuestion none = quiztest::question(1, {}, {});
    YqQuestion odd = quiztest::question(1, abcd, {"A"});
    odd.type = QStringLiteral("ESSAY_QUESTION");
    // 420 is also the lower limit: with no options the formula alone would give 176. Ten options
    // give 61 x 10 + 176 = 786, so there is no upper limit at eight.
    QTest::newRow("no options") << QList<YqQuestion>{none} << 0 << 420;
    QTest::newRow("ten options") << questions(1, 10) << 10 << 61 * 10 + 176;
    QTest::newRow("unknown type") << QList<YqQuestion>{odd} << 4 << 420;
    QTest::newRow("no questions") << QList<YqQuestion>{} << 0 << 420;
}

void TestPanels::unknownQuestions()
{
    QFETCH(QList<YqQuestion>, set);
    QFETCH(int, buttons);
    QFETCH(int, width);
    setSet(QStringLiteral("SINGLE"), set);
    CAnswerPanel panel(m_classroom.get());
    panel.initAnswerPanel(1);
    QCOMPARE(panel.optionButtons().size(), buttons);
    QCOMPARE(panel.width(), width);
    panel.show();
    QVERIFY(!panel.grab().isNull());
    CPublishPanel published(m_classroom.get());
    published.initPublishPanel(1);
    QVERIFY(!published.grab().isNull());
}

void TestPanels::publishedAnswers_data()
{
    QTest::addColumn<QList<AnswerProofResult>>("proofs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("right")
        << QList<AnswerProofResult>{proof(1, abcd, {"B"}, {"B"}, true, 3)} << "right +3 B B";
    // Without a matching entry the correct answer comes from the question in the running set,
    // which is B for question 1. Verdict and coins fall back to "error" and +0.
    QTest::newRow("never answered") << QList<AnswerProofResult>{} << "error +0 Not Answer B";
    QTest::newRow("wrong") << QList<AnswerProofResult>{proof(1, abcd, {"B"}, {"C"}, false, 0)} << "error +0 C B";
    // Here the correct options come from the entry and not from the question: AC is shown although
    // the question itself has B. The letters are joined without separator, the space in " A" is
    // dropped, and the submitted order is kept, giving CA.
    QTest::newRow("two options joined")
        << QList<AnswerProofResult>{proof(1, abcd, {"A", "C"}, {"C", " A"}, true, 2)} << "right +2 CA AC";
    // An entry without options or correct options never matches.
    QTest::newRow("entry without options")
        << QList<AnswerProofResult>{proof(1, {}, {"B"}, {"B"}, true, 5)} << "error +0 Not Answer B";
    QTest::newRow("entry without correct options")
        << QList<AnswerProofResult>{proof(1, abcd, {}, {"B"}, true, 5)} << "error +0 Not Answer B";
    QTest::newRow("unknown index") << QList<AnswerProofResult>{proof(9, abcd, {"B"}, {"B"}, true, 5)}
                                   << "error +0 Not Answer B";
    // The search must pass over the entry for question 7 and go on to the one for question 1, so
    // the position in the list does not matter.
    QTest::newRow("later entry matches")
        << QList<AnswerProofResult>{proof(7, abcd, {"D"}, {"D"}, true, 1), proof(1, abcd, {"B"}, {"A"}, false, 0)}
        << "error +0 A B";
}

void TestPanels::publishedAnswers()
{
    QFETCH(QList<AnswerProofResult>, proofs);
    QFETCH(QString, expected);
    setSet(QStringLiteral("SINGLE"), questions(1));
    CYqYavCore::instance()->currentQuestion.answerProofResults = proofs;
    CPublishPanel panel(m_classroom.get());
    // Number 0 opens question 1, as in the answer panel.
    panel.initPublishPanel(0);
    QCOMPARE(panel.questionIndex(), 1);
    QCOMPARE(publishShown(panel), expected);
    // The label has to be resized to its text after each fill, or a longer answer would be cut
    // off.
    QCOMPARE(panel.correctAnswer()->width(), panel.correctAnswer()->sizeHint().width());
}

void TestPanels::publishNavigation()
{
    setSet(QStringLiteral("COMPOUND"), questions(4));
    CurrentQuestionInfo& current = CYqYavCore::instance()->currentQuestion;
    // Questions 1 and 3 have no entry, and the two present are in reverse order. Each step has to
    // look up its own entry again: stepping from 4 to 1 shows a right answer, a wrong one and
    // finally none, with no text or coins left over from the question before.
    current.answerProofResults = {proof(4, abcd, {"A"}, {"A"}, true, 2), proof(2, abcd, {"C"}, {"B"}, false, 0)};
    CPublishPanel panel(m_classroom.get());
    panel.initPublishPanel(4);
    QVERIFY(!panel.nextButton()->isEnabled());
    QVERIFY(panel.prevButton()->isEnabled());
    QCOMPARE(publishShown(panel), QStringLiteral("right +2 A A"));
    panel.gotoPrevQuestion();
    panel.gotoPrevQuestion();
    QCOMPARE(panel.questionIndex(), 2);
    QCOMPARE(publishShown(panel), QStringLiteral("error +0 B C"));
    panel.prevButton()->click();
    QCOMPARE(panel.questionIndex(), 1);
    QVERIFY(!panel.prevButton()->isEnabled());
    QVERIFY(panel.nextButton()->isEnabled());
    QCOMPARE(publishShown(panel), QStringLiteral("error +0 Not Answer B"));
    // A step back from the first question is ignored, so the number never reaches 0 when the
    // method is called directly and not through the disabled button.
    panel.gotoPrevQuestion();
    QCOMPARE(panel.questionIndex(), 1);
    // Without a running set the panel keeps what it shows.
    current.seq = -1;
    panel.gotoNextQuestion();
    QCOMPARE(panel.questionIndex(), 1);
    panel.initPublishPanel(2);
    QCOMPARE(publishShown(panel), QStringLiteral("error +0 Not Answer B"));
}

void TestPanels::barQuestionIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    // The number is what stands between the glyph and the slash, and may have more than one digit.
    // Text without a slash, or with something else before it, gives 0, a value no question has
    // since numbering starts at 1.
    QTest::newRow("3/5") << glyph + " 3/5" << 3;
    QTest::newRow("12/15") << glyph + " 12/15" << 12;
    QTest::newRow("no slash") << glyph + " SOps" << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("not a number") << glyph + " x/5" << 0;
    QTest::newRow("glyph only") << glyph << 0;
}

void TestPanels::barQuestionIndex()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    CPanelBar bar(m_classroom.get());
    // Before any text is set the bar already shows its own glyph. setShowText() then swaps the
    // panel's glyph for it and leaves the rest alone, so an empty text gives an empty bar.
    QCOMPARE(bar.showText(), QString(QChar(0xE605)));
    bar.setShowText(text);
    QCOMPARE(bar.getQuestionIndex(), number);
    QVERIFY(!bar.showText().contains(glyph));
    QCOMPARE(bar.showText(), QString(text).replace(glyph, QString(QChar(0xE605))));
    QCOMPARE(bar.size(), QSize(90, 27));
}

void TestPanels::barClick_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("events");
    // The order matters: the panel is reopened first, on question 3 taken from "3/4", and the bar
    // is hidden after it. The bar's event ends in a space because its text is empty. With kind -1
    // there is no panel to reopen and the bar just goes away.
    QTest::newRow("answer panel") << 0 << QStringList{"answer 1 3", "bar 0 -1 "};
    QTest::newRow("publish panel") << 1 << QStringList{"publish 1 3", "bar 0 -1 "};
    QTest::newRow("none") << -1 << QStringList{"bar 0 -1 "};
}

void TestPanels::barClick()
{
    QFETCH(int, kind);
    QFETCH(QStringList, events);
    CPanelBar bar(m_classroom.get());
    bar.setPanelType(PanelType(kind));
    bar.setShowText(glyph + " 3/4");
    bar.show();
    HubRecorder hub;
    // The middle of the 90 x 27 bar.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(45, 13));
    QCOMPARE(hub.events, events);
}

void TestPanels::pictures_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("source texts") << false;
    QTest::newRow("chinese") << true;
}

void TestPanels::pictures()
{
    QFETCH(bool, chinese);
    const quiztest::PictureLanguage language = quiztest::pictureLanguage(chinese);
    QVERIFY(!language.missing);
    const QString& suffix = language.suffix;
    CAnswerMachineManager* manager = CAnswerMachineManager::instance();
    const QRect area = m_classroom->geometry();

    setSet(QStringLiteral("SINGLE"), questions(1));
    manager->showAnswerPanel(area, 1, m_classroom.get());
    option(*manager->answerPanel(), "B")->click();
    shot(m_classroom.get(), "answer-panel-single" + suffix);

    QList<YqQuestion> set = questions(3);
    set[1] = quiztest::question(2, {"A", "B", "C", "D", "E"}, {"A", "E"});
    setSet(QStringLiteral("COMPOUND"), set);
    // Closes the panel that still shows the first set, so the next one is opened on the new
    // questions and without the earlier choice.
    manager->closeAnswerPanel();
    manager->showAnswerPanel(area, 2, m_classroom.get());
    CAnswerPanel* panel = manager->answerPanel();
    option(*panel, "A")->click();
    option(*panel, "E")->click();
    shot(m_classroom.get(), "answer-panel-compound" + suffix);
    // Question 3 is the last of the set, and a compound set offers submit only there.
    panel->gotoNextQuestion();
    panel->submitButton()->click();
    shot(panel->confirmBox(), "answer-panel-confirmation" + suffix);
    // Cancelling removes the box without submitting, so it is not left open over the pictures that
    // follow.
    panel->confirmBox()->leftBt()->click();

    // Paints the panel so that its title is complete; the bar would otherwise be given the bare
    // glyph without "3/3". The panel is hidden after the bar is shown, as a press on the tab would
    // leave it.
    panel->grab();
    manager->showPanelBar(QRect(area.left(), area.bottom() - 60, area.width(), 27), PanelAnswer, panel->titleText(),
                          m_classroom.get());
    panel->hide();
    shot(m_classroom.get(), "panel-bar" + suffix);
    manager->closePanelBar();
    manager->closeAnswerPanel();

    setSet(QStringLiteral("COMPOUND"), questions(2));
    // Question 1 was answered correctly with B and question 2 wrongly with A instead of C, so one
    // set gives both pictures with a single step forward.
    CYqYavCore::instance()->currentQuestion.answerProofResults = {proof(1, abcd, {"B"}, {"B"}, true, 3),
                                                                  proof(2, abcd, {"C"}, {"A"}, false, 0)};
    manager->showPublishPanel(area, 1, m_classroom.get());
    shot(m_classroom.get(), "publish-panel-right" + suffix);
    manager->publishPanel()->gotoNextQuestion();
    shot(m_classroom.get(), "publish-panel-wrong" + suffix);
    manager->closePublishPanel();
    QVERIFY(!m_classroom->grab().isNull());
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
