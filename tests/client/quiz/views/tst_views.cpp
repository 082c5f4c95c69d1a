// The result views: which statistics the per-question view takes, its counts and correct answer,
// its tabs' use of arriving pages, the whole-paper view's gauges and counts, and the navigation.
#include "CAnswerClassHistogram.h"
#include "CAnswerDetailInfo.h"
#include "CAnswerStatisticsInfo.h"
#include "CRoundProgressBar.h"
#include "FormPartQuestionResult.h"
#include "FormQuestionNavigation.h"
#include "FormTotalQuestionResult.h"
#include "QuizTestKit.h"
#include "WidgetTestKit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>


namespace {

// Builds one question's statistics. The option map gets a single entry, A with the complete count,
// so a result taken from the input can be told from a default one, whose map is empty.
QuestionStatisticsResult result(int index, int complete, int rate, const QStringList& options = {},
                                const QStringList& normOptions = {})
{
    QuestionStatisticsResult r;
    r.index = index;
    r.completeStuCount = complete;
    r.correctRate = rate;
    r.options = options;
    r.normOptions = normOptions;
    r.questionOptionStat.insert(QStringLiteral("A"), complete);
    return r;
}

// The 30 students are the number after the slash in the expected "8/30" texts.
QuestionStatistics statistics(const QList<QuestionStatisticsResult>& results, int students = 30)
{
    QuestionStatistics s;
    s.stuCount = students;
    s.questionStatResults = results;
    return s;
}

// "complete/rate/index/normOptions" of a taken result.
QString describe(const QuestionStatisticsResult& r)
{
    // Several correct options are joined by commas. A default result reads "-1/0/-1/", with
    // nothing after the last slash.
    return QStringLiteral("%1/%2/%3/%4").arg(r.completeStuCount).arg(r.correctRate).arg(r.index).arg(r.normOptions.join(','));
}

} // namespace

// The views are fed directly with built statistics and pages, without a room or the manager. What
// the tests share is the core's running question, which init() resets and a test sets before it
// creates a view that needs it.
class TestViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    void init() { quiztest::setRole(quiztest::Role::Teacher); }

    void currentQuestionStatistics_data();
    void currentQuestionStatistics();
    void currentQuestionOnlyWhenWhole();
    void partCounts_data();
    void partCounts();
    void detailTabShowsPages();
    void statisticTabLeavesTheList();
    void totalCounts_data();
    void totalCounts();
    void totalPages();
    void navigationEntries();
    void navigationChecks();
    void screenshots();
};

void TestViews::currentQuestionStatistics_data()
{
    QTest::addColumn<int>("questionIndex");
    QTest::addColumn<QuestionStatistics>("input");
    QTest::addColumn<QString>("taken");
    const QStringList options{"A", "B", "C"};
    // Each entry differs in all its numbers, so the expected text shows which one was taken.
    const QuestionStatistics three = statistics({result(1, 5, 40, options, {"A"}), result(2, 6, 50, options, {"B"}),
                                                 result(3, 7, 60, options, {"C"})});
    // Question 2 picks the second entry: 6 complete, rate 50, index 2, answer B.
    QTest::newRow("index matches") << 2 << three << "6/50/2/B";
    // Both entries carry index 3. The first wins, so the second one's 2 and 20 must not show up.
    QTest::newRow("first of two matches") << 3 << statistics({result(3, 1, 10, options, {"A"}), result(3, 2, 20)})
                                          << "1/10/3/A";
    // Index 9 is not among the results, and the view falls back to the first entry.
    QTest::newRow("no match takes the first") << 9 << three << "5/40/1/A";
    // For 0 and -1 the test sets no question at all, so these rows show a view without a question:
    // it returns the default and does not fall back to the first entry.
    QTest::newRow("index 0 gives the default") << 0 << three << "-1/0/-1/";
    QTest::newRow("index -1 gives the default") << -1 << three << "-1/0/-1/";
    QTest::newRow("no results give the default") << 1 << statistics({}) << "-1/0/-1/";
    // The entry has options but no normOptions. Its counts 4 and 30 are taken, while the index
    // stays at -1 and the answer stays empty.
    QTest::newRow("a partial question is not copied") << 1 << statistics({result(1, 4, 30, options, {})}) << "4/30/-1/";
}

void TestViews::currentQuestionStatistics()
{
    QFETCH(int, questionIndex);
    QFETCH(QuestionStatistics, input);
    QFETCH(QString, taken);
    FormPartQuestionResult view;
    if (questionIndex > 0)
        view.setCurrentQuestion(quiztest::question(questionIndex, {"A", "B"}, {"A"}));
    const QuestionStatisticsResult r = view.getCurrentQuestionStatistics(input);
    QCOMPARE(describe(r), taken);
    // A complete count of -1 marks the default result, which must not carry option counts from the
    // input either.
    if (r.completeStuCount == -1)
        QVERIFY(r.questionOptionStat.isEmpty());
}

// A question counts as whole when it has both options and normOptions. The one with index 2 is
// taken; 3 lacks the correct answer and 4 the options, so neither replaces it.
void TestViews::currentQuestionOnlyWhenWhole()
{
    FormPartQuestionResult view;
    QCOMPARE(view.currentQuestion().index, -1);
    view.setCurrentQuestion(quiztest::question(2, {"A", "B"}, {"B"}));
    view.setCurrentQuestion(quiztest::question(3, {"A", "B"}, {}));
    view.setCurrentQuestion(quiztest::question(4, {}, {"A"}));
    QCOMPARE(view.currentQuestion().index, 2);
}

void TestViews::partCounts_data()
{
    QTest::addColumn<bool>("questionTaken");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("people");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<QString>("answer");
    // The -1 of the default result reaches the label unchanged, while the number of students still
    // comes from the statistics.
    QTest::newRow("no question yet: the default result") << false << 55 << "-1/30" << "0%" << "";
    QTest::newRow("its statistics") << true << 55 << "8/30" << "55%" << "AC";
    // The rate is limited to 0 to 100 for display: 180 shows as 100%, and -4 in the next row as
    // 0%.
    QTest::newRow("a rate above 100") << true << 180 << "8/30" << "100%" << "AC";
    QTest::newRow("a negative rate") << true << -4 << "8/30" << "0%" << "AC";
}

void TestViews::partCounts()
{
    QFETCH(bool, questionTaken);
    QFETCH(int, rate);
    QFETCH(QString, people);
    QFETCH(QString, rateText);
    QFETCH(QString, answer);
    quiztest::setQuestion("SINGLE", 3);
    FormPartQuestionResult view;
    // The texts before any statistics arrive, so that the later ones are known to come from the
    // update.
    QCOMPARE(quiztest::labelText(&view, "num_label"), QStringLiteral("0/0"));
    QCOMPARE(quiztest::labelText(&view, "answer_label"), QStringLiteral("-"));
    // The blanks in " A" and "C " are deliberate: the label must read "AC", without blanks or
    // separators.
    if (questionTaken)
        view.setCurrentQuestion(quiztest::question(1, {"A", "B", "C"}, {" A", "C "}));
    view.updateAnswerHistogram(statistics({result(1, 8, rate, {"A", "B", "C"}, {"A", "C"})}));
    QCOMPARE(quiztest::labelText(&view, "num_label"), people);
    QCOMPARE(quiztest::labelText(&view, "correct_label"), rateText);
    QCOMPARE(quiztest::labelText(&view, "answer_label"), answer);
    // The histogram gets option counts only with a question set; without one it receives the
    // default result's empty map.
    QCOMPARE(view.histogram()->optionCounts().isEmpty(), !questionTaken);

    // An empty answer leaves the label as it was.
    view.updateCorrectAnswer(QString());
    QCOMPARE(quiztest::labelText(&view, "answer_label"), answer);
    view.updateCorrectAnswer(QStringLiteral("<b>B</b>"));
    QCOMPARE(quiztest::labelText(&view, "answer_label"), QStringLiteral("<b>B</b>"));
    // text() returns the same string for any format, so the comparison before cannot tell whether
    // the tags are interpreted. The plain format is what makes them appear as typed.
    QCOMPARE(quiztest::child<QLabel>(&view, "answer_label")->textFormat(), Qt::PlainText);
}

void TestViews::detailTabShowsPages()
{
    quiztest::setQuestion("SINGLE", 3);
    FormPartQuestionResult view;
    view.setCurrentQuestion(CYqYavCore::instance()->currentQuestion.questionInfos.first());
    // The list takes an arriving page while the tab with id 1 is checked, so the tab has to be
    // chosen before the page is delivered.
    view.tabs()->button(1)->setChecked(true);
    QuestionResultPage page = quiztest::page(1, 2, 3);
    // Index -1 matches no question, so "9/30" and "75%" depend on the fallback to the first
    // result.
    page.questionStatResults << result(-1, 9, 75);
    view.updateAnswerResultPage(page);
    QCOMPARE(view.detailList()->listView()->count(), 3);
    QCOMPARE(view.detailList()->curPageIndex(), 1);
    QCOMPARE(quiztest::labelText(&view, "num_label"), QStringLiteral("9/30"));
    QCOMPARE(quiztest::labelText(&view, "correct_label"), QStringLiteral("75%"));

    // A page without statistics leaves the counts.
    view.updateAnswerResultPage(quiztest::page(2, 2, 1));
    // The second page replaces the rows of the first: one row, not four.
    QCOMPARE(view.detailList()->listView()->count(), 1);
    QCOMPARE(quiztest::labelText(&view, "num_label"), QStringLiteral("9/30"));
}

// The counterpart of detailTabShowsPages(): with tab 0 checked, a page of four rows leaves the
// list empty and its page index at 0.
void TestViews::statisticTabLeavesTheList()
{
    quiztest::setQuestion("SINGLE", 3);
    FormPartQuestionResult view;
    QCOMPARE(view.tabs()->checkedId(), 0);
    view.updateAnswerResultPage(quiztest::page(1, 1, 4));
    QCOMPARE(view.detailList()->listView()->count(), 0);
    QCOMPARE(view.detailList()->curPageIndex(), 0);
}

void TestViews::totalCounts_data()
{
    QTest::addColumn<int>("submitRate");
    QTest::addColumn<int>("correctRate");
    // The gauge columns are float because QCOMPARE needs the same type on both sides and the bars'
    // value() is compared with them directly.
    QTest::addColumn<float>("submitGauge");
    QTest::addColumn<float>("correctGauge");
    QTest::newRow("in range") << 40 << 75 << 40.0f << 75.0f;
    // The gauges stop at their ends: 250 and 101 both give 100, and in the next row -10 and -1
    // both give 0.
    QTest::newRow("above 100") << 250 << 101 << 100.0f << 100.0f;
    QTest::newRow("below 0") << -10 << -1 << 0.0f << 0.0f;
}

void TestViews::totalCounts()
{
    QFETCH(int, submitRate);
    QFETCH(int, correctRate);
    QFETCH(float, submitGauge);
    QFETCH(float, correctGauge);
    FormTotalQuestionResult view;
    QCOMPARE(quiztest::labelText(&view, "submit_num"), QStringLiteral("0"));
    // The whole-paper view takes its numbers from the totals, so the list of question results can
    // stay empty.
    QuestionStatistics s = statistics({}, 28);
    s.activeSubmitStuCount = 12;
    s.activeSubmitRate = submitRate;
    s.averCorrectRate = correctRate;
    view.updateAnswerCount(s);
    QCOMPARE(quiztest::child<CRoundProgressBar>(&view, "active_submit_bar")->value(), submitGauge);
    QCOMPARE(quiztest::child<CRoundProgressBar>(&view, "correct_rate_bar")->value(), correctGauge);
    QCOMPARE(quiztest::labelText(&view, "submit_num"), QStringLiteral("12"));
    QCOMPARE(quiztest::labelText(&view, "total_label"), QStringLiteral("28"));
}

// One page carries both the rows and the totals, so a single call has to fill the list, the gauges
// and the counts. The page index goes from 0, before any page, to the page's own number 2.
void TestViews::totalPages()
{
    FormTotalQuestionResult view;
    QCOMPARE(view.curPageIndex(), 0);
    QuestionResultPage page = quiztest::page(2, 4, 3);
    page.activeSubmitStuCount = 17;
    page.activeSubmitRate = 60;
    page.averCorrectRate = 45;
    view.updateAnswerResultPage(page);
    QCOMPARE(view.curPageIndex(), 2);
    QCOMPARE(view.statisticsList()->listView()->count(), 3);
    QCOMPARE(quiztest::labelText(&view, "submit_num"), QStringLiteral("17"));
    QCOMPARE(quiztest::child<CRoundProgressBar>(&view, "correct_rate_bar")->value(), 45.0f);
}

void TestViews::navigationEntries()
{
    quiztest::setQuestion("COMPOUND", 5, 4);
    FormQuestionNavigation navigation;
    // Four questions and the "All" entry in front of them.
    QCOMPARE(navigation.entryCount(), 5);
    QStringList texts;
    // The entries share one object name, and findChildren() returns them in the order they were
    // added to the parent, which the comparison below relies on.
    for (QPushButton* button : navigation.findChildren<QPushButton*>(QStringLiteral("question_index")))
        texts << button->text();
    QCOMPARE(texts, QStringList({"All", "1", "2", "3", "4"}));
    QCOMPARE(navigation.checkedIndex(), -1);

    QSignalSpy chosen(&navigation, &FormQuestionNavigation::sigQuestionIndexChanged);
    // "All" holds position 0, so position 3 is question 3.
    QPushButton* third = navigation.findChildren<QPushButton*>(QStringLiteral("question_index")).at(3);
    third->click();
    third->click(); // the checked entry again
    // Clicking the checked entry signals again, with the same index, and leaves it checked.
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), 3);
    QCOMPARE(navigation.checkedIndex(), 3);
}

// Index 0 stands for "All", 1 and 2 for the questions, and -1 is reported when nothing is checked.
void TestViews::navigationChecks()
{
    quiztest::setQuestion("COMPOUND", 5, 2);
    FormQuestionNavigation navigation;
    navigation.setQuestionChecked(0, true);
    QCOMPARE(navigation.checkedIndex(), 0);
    navigation.setQuestionChecked(2, true);
    QCOMPARE(navigation.checkedIndex(), 2);
    // Indexes outside 0 to 2 are ignored and must not take the check from entry 2.
    navigation.setQuestionChecked(3, true); // beyond the questions
    navigation.setQuestionChecked(-1, true);
    QCOMPARE(navigation.checkedIndex(), 2);
    // The checked entry can be cleared from code without another one taking its place.
    navigation.setQuestionChecked(2, false);
    QCOMPARE(navigation.checkedIndex(), -1);

    // With a count of 0 the core has no questions, and the new navigation shows "All" alone.
    quiztest::setQuestion("COMPOUND", 6, 0);
    FormQuestionNavigation empty;
    QCOMPARE(empty.entryCount(), 1);
}

void TestViews::screenshots()
{
    quiztest::setQuestion("COMPOUND", 5, 3, true);
    QWidget window;
    window.setStyleSheet(QStringLiteral("background:#454545;"));
    auto* layout = new QHBoxLayout(&window);
    auto* navigation = new FormQuestionNavigation(&window);
    // Fixed sizes keep the layout of the picture from depending on the texts in the views.
    navigation->setFixedWidth(75);
    // Entry 2 is checked to agree with the right-hand view, which shows the question at list
    // position 1, that is question 2.
    navigation->setQuestionChecked(2, true);
    auto* total = new FormTotalQuestionResult(&window);
    total->setFixedSize(404, 360);
    auto* part = new FormPartQuestionResult(&window);
    part->setFixedSize(404, 360);
    layout->addWidget(navigation);
    layout->addWidget(total);
    layout->addWidget(part);
    QuestionResultPage page = quiztest::page(1, 2, 4);
    page.stuCount = 30;
    page.activeSubmitStuCount = 24;
    page.activeSubmitRate = 80;
    page.averCorrectRate = 63;
    total->updateAnswerResultPage(page);
    part->setCurrentQuestion(CYqYavCore::instance()->currentQuestion.questionInfos.at(1));
    // The correct option C agrees with setQuestion(), which gives question 2 the option at 2 % 4
    // in A to D.
    QuestionStatisticsResult r = result(2, 24, 50, {"A", "B", "C", "D"}, {"C"});
    // The numbers fit together: 4 + 6 + 12 + 2 are the 24 who completed, the 6 unanswered make up
    // the 30 students, and 12 right ones of 24 are the rate of 50.
    r.questionOptionStat = {{"A", 4}, {"B", 6}, {"C", 12}, {"D", 2}, {"UNANSWERED", 6}};
    part->updateAnswerHistogram(statistics({r}));
    window.show();
    // The picture is taken once the window is exposed, when its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, QStringLiteral("quiz-views"));
    QCOMPARE(quiztest::labelText(part, "num_label"), QStringLiteral("24/30"));
}

// Widgets need an application object, which the main() from this macro creates before the tests
// run. The moc include after it belongs to the Q_OBJECT class defined above.
QTEST_MAIN(TestViews)
#include "tst_views.moc"
