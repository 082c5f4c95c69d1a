// The option bar chart: the axis maximum and divisions, what it paints (bars, colours, the grey
// bar of the students without an answer), the bars in place after it was filled hidden or
// resized, and the hover tip.
#include "CAnswerClassHistogram.h"
#include "CAnswerOptionTip.h"
#include "FormPartQuestionResult.h"
#include "QuizTestKit.h"
#include "WidgetFont.h"
#include "WidgetTestKit.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QHoverEvent>
#include <QtTest>

namespace {

const QColor kBackground(69, 69, 69);
const QColor kGreen(68, 210, 125);
const QColor kBlue(79, 121, 219);
const QColor kGrey(153, 153, 153);

QMap<QString, int> counts(std::initializer_list<std::pair<const char*, int>> entries)
{
    QMap<QString, int> map;
    for (const auto& entry : entries)
        map.insert(QString::fromLatin1(entry.first), entry.second);
    return map;
}

YqQuestion abcd(const QStringList& correct)
{
    return quiztest::question(1, {"A", "B", "C", "D"}, correct);
}

QColor colourAt(const QImage& image, const QPoint& point)
{
    return image.pixelColor(point);
}

// The colour in the middle of the bar painted for @p label, or of where it would stand.
QColor barColour(CAnswerClassHistogram& chart, const QString& label)
{
    const QImage image = chart.grab().toImage();
    const OptionBarInfo bar = chart.optionBars().value(label);
    const QPoint middle(bar.barRect.left() + bar.barRect.width() / 2, chart.height() - 45);
    return colourAt(image, middle);
}

void hover(QWidget* widget, const QPoint& pos)
{
    QHoverEvent move(QEvent::HoverMove, pos, pos);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class TestHistogram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }
    void init() { quiztest::setRole(quiztest::Role::Teacher); }

    void axisScale_data();
    void axisScale();
    void labelsReadSteps();
    void questionKeptOnlyWhenWhole();
    void barsAndColours();
    void emptyMapPaintsNothing();
    void filledHiddenOrResizedDrawsInPlace();
    void unansweredBarOnlyAfterTheEnd_data();
    void unansweredBarOnlyAfterTheEnd();
    void correctOptionWithoutAnswersHasTipOnly();
    void hoverTipFollowsColumns();
    void badCountsDoNotBreakIt();
    void screenshots();
};

void TestHistogram::axisScale_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("divisions");
    const int rows[][3] = {{-4, 1, 1},   {0, 1, 1},     {1, 1, 1},     {2, 5, 5},       {5, 5, 5},
                           {6, 10, 5},   {8, 8, 4},     {9, 10, 5},    {10, 10, 5},     {12, 25, 5},
                           {20, 20, 4},  {26, 26, 5},   {100, 100, 5}, {101, 101, 5},   {137, 150, 5},
                           {1000, 1000, 5}, {1001, 1001, 5}, {1234, 1250, 5}, {10000, 10000, 5}, {10008, 10495, 5},
                           {10400, 10400, 5}, {2147483000, 2147483250, 5}, {2147483100, 2147483225, 5},
                           {2147483647, 2147483647, 5}};
    for (const auto& row : rows)
        QTest::addRow("%d", row[0]) << row[0] << row[1] << row[2];
}

void TestHistogram::axisScale()
{
    QFETCH(int, largest);
    QFETCH(int, maximum);
    QFETCH(int, divisions);
    int m = 0;
    int d = 0;
    CAnswerClassHistogram::axisScale(largest, &m, &d);
    QCOMPARE(m, maximum);
    QCOMPARE(d, divisions);
    QVERIFY(m >= largest);

    CAnswerClassHistogram chart;
    chart.updateAnswerResult(counts({{"A", 0}, {"B", largest}}), abcd({"A"}), false);
    QCOMPARE(chart.getBarMaxHeight(), maximum);
    QCOMPARE(chart.divisions(), divisions);
}

void TestHistogram::labelsReadSteps()
{
    CAnswerClassHistogram chart;
    chart.updateAnswerResult(counts({{"A", 8}, {"B", 1}}), abcd({"A"}), false);
    QCOMPARE(chart.getPerCountSize(), 2); // 0, 2, 4, 6, 8
    chart.updateAnswerResult(counts({{"A", 1}}), abcd({"A"}), false);
    QCOMPARE(chart.getPerCountSize(), 1); // 0, 1
    chart.updateAnswerResult(counts({{"A", 12}}), abcd({"A"}), false);
    QCOMPARE(chart.getPerCountSize(), 5); // up to 25
}

void TestHistogram::questionKeptOnlyWhenWhole()
{
    CAnswerClassHistogram chart;
    QCOMPARE(chart.question().index, -1);
    chart.updateAnswerResult(counts({{"A", 1}}), abcd({"C"}), false);
    QCOMPARE(chart.question().normOptions, QStringList{"C"});
    chart.updateAnswerResult(counts({{"A", 1}}), quiztest::question(2, {"A", "B"}, {}), false);
    QCOMPARE(chart.question().normOptions, QStringList{"C"});
    chart.updateAnswerResult(counts({{"A", 1}}), quiztest::question(3, {}, {"A"}), false);
    QCOMPARE(chart.question().index, 1);
}

void TestHistogram::barsAndColours()
{
    CAnswerClassHistogram chart;
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.updateAnswerResult(counts({{"A", 2}, {"B", 4}, {"C", 1}, {"D", 0}}), abcd({"B"}), false);
    QCOMPARE(barColour(chart, "A"), kBlue);
    QCOMPARE(barColour(chart, "B"), kGreen);
    QCOMPARE(barColour(chart, "C"), kBlue);
    QCOMPARE(barColour(chart, "D"), kBackground); // no bar for no answers
    QCOMPARE(chart.optionBars().keys(), QStringList({"A", "B", "C", "D"}));

    // Bars stand on the category axis (H - 40) with a height of count x per-count height.
    const float perCount = float(300 - 50) / 5;
    const OptionBarInfo b = chart.optionBars().value("B");
    QCOMPARE(b.barRect.top(), int(260 - perCount * 4));
    QCOMPARE(b.barRect.height(), int(perCount * 4));
    QCOMPARE(b.kind, 1);
    // Columns fill the width between the axes, left to right in key order.
    const OptionBarInfo a = chart.optionBars().value("A");
    QVERIFY(a.columnRect.left() >= 59 && a.columnRect.right() < b.columnRect.left()); // truncated from 60 + s - s
    QCOMPARE(a.columnRect.top(), 10);
    QCOMPARE(a.columnRect.bottom(), 300 - 41);
    QVERIFY(chart.optionBars().value("D").columnRect.right() <= 400 - 30);

    // The axes' texts in the client's font; previously "Microsoft YaHei", which Debian lacks.
    const QList<YqPaintedTexts::Text> texts = YqPaintedTexts::of(&chart);
    QVERIFY(!texts.isEmpty());
    for (const YqPaintedTexts::Text& text : texts)
        QVERIFY2(text.family == QLatin1String(YQ_UI_FONT_FAMILY), qPrintable(text.text + QStringLiteral(" in ") + text.family));
}

void TestHistogram::emptyMapPaintsNothing()
{
    CAnswerClassHistogram chart;
    chart.resize(300, 200);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.updateAnswerResult({}, abcd({"A"}), false);
    const QImage image = chart.grab().toImage();
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            QCOMPARE(image.pixelColor(x, y), kBackground);
    }
    QVERIFY(chart.optionBars().isEmpty());
    hover(&chart, QPoint(150, 100));
    QVERIFY(!chart.optionTip()->isVisible());
    QCOMPARE(chart.getPerHeight(), 0.0f);
    QCOMPARE(chart.getPerWidth(), 0.0f);
}

// Previously the per-count height and the column width were fixed when the data came: a chart
// filled while hidden (or resized after) drew its bars off its axes, or not at all.
void TestHistogram::filledHiddenOrResizedDrawsInPlace()
{
    QWidget parent;
    auto* chart = new CAnswerClassHistogram(&parent);
    chart->updateAnswerResult(counts({{"A", 3}, {"B", 1}}), abcd({"A"}), false);
    chart->resize(400, 300);
    parent.resize(400, 300);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(barColour(*chart, "A"), kGreen);
    QCOMPARE(chart->optionBars().value("A").barRect.bottom(), 300 - 40 - 1);
    QCOMPARE(chart->optionBars().value("A").barRect.height(), int(float(250) / 5 * 3));

    chart->resize(600, 420);
    QCOMPARE(barColour(*chart, "B"), kBlue);
    const OptionBarInfo a = chart->optionBars().value("A");
    QCOMPARE(a.barRect.bottom(), 420 - 40 - 1);
    QCOMPARE(a.barRect.height(), int(float(370) / 5 * 3));
    QCOMPARE(a.columnRect.width(), int(float(600 - 90) / 2));
}

void TestHistogram::unansweredBarOnlyAfterTheEnd_data()
{
    QTest::addColumn<bool>("ended");
    QTest::addColumn<int>("unanswered");
    QTest::addColumn<QStringList>("bars");
    QTest::newRow("answering") << false << 4 << QStringList({"A", "B", "C", "D"});
    QTest::newRow("ended with students left") << true << 4 << QStringList({"Unanswered", "A", "B", "C", "D"});
    QTest::newRow("ended, everyone answered") << true << 0 << QStringList({"A", "B", "C", "D"});
}

// Through the per-question view, which decides what reaches the chart.
void TestHistogram::unansweredBarOnlyAfterTheEnd()
{
    QFETCH(bool, ended);
    QFETCH(int, unanswered);
    QFETCH(QStringList, bars);
    quiztest::setQuestion("SINGLE", 12, 1, ended);
    FormPartQuestionResult view;
    view.setCurrentQuestion(CYqYavCore::instance()->currentQuestion.questionInfos.first());
    view.resize(480, 360);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QuestionStatistics statistics;
    statistics.stuCount = 10;
    QuestionStatisticsResult result;
    result.index = 1;
    result.completeStuCount = 6;
    result.questionOptionStat = counts({{"A", 1}, {"B", 3}, {"C", 2}, {"D", 0}, {"UNANSWERED", unanswered}});
    statistics.questionStatResults << result;
    view.updateAnswerHistogram(statistics);

    CAnswerClassHistogram* chart = view.histogram();
    QStringList leftToRight = chart->optionBars().keys();
    std::sort(leftToRight.begin(), leftToRight.end(), [chart](const QString& a, const QString& b) {
        return chart->optionBars().value(a).columnRect.left() < chart->optionBars().value(b).columnRect.left();
    });
    QCOMPARE(leftToRight, bars);
    if (bars.first() == QLatin1String("Unanswered")) {
        QCOMPARE(barColour(*chart, "Unanswered"), kGrey);
        QCOMPARE(chart->optionBars().value("Unanswered").kind, 2);
    }
    QCOMPARE(barColour(*chart, "B"), kGreen);
}

void TestHistogram::correctOptionWithoutAnswersHasTipOnly()
{
    CAnswerClassHistogram chart;
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.updateAnswerResult(counts({{"A", 3}, {"B", 0}, {"C", 2}}), abcd({"B"}), false);
    QCOMPARE(barColour(chart, "B"), kBackground);
    const OptionBarInfo b = chart.optionBars().value("B");
    QCOMPARE(b.kind, 1);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&chart, &enter);
    hover(&chart, b.columnRect.center());
    QVERIFY(chart.optionTip()->isVisible());
    QCOMPARE(chart.optionTip()->optionText(), QStringLiteral("B"));
    QCOMPARE(chart.optionTip()->countText(), QStringLiteral("0"));
    QCOMPARE(chart.optionTip()->kind(), 1);
}

void TestHistogram::hoverTipFollowsColumns()
{
    CAnswerClassHistogram chart;
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.updateAnswerResult(counts({{"A", 3}, {"B", 1}, {"UNANSWERED", 2}}), abcd({"A"}), true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&chart, &enter);

    const OptionBarInfo a = chart.optionBars().value("A");
    hover(&chart, a.barRect.center());
    QVERIFY(chart.optionTip()->isVisible());
    QCOMPARE(chart.optionTip()->kind(), 1);
    QCOMPARE(chart.cursor().shape(), Qt::PointingHandCursor);
    // From the bar to the space beside it in the same column: the tip stays.
    hover(&chart, QPoint(a.columnRect.left() + 1, a.columnRect.top() + 5));
    QVERIFY(chart.optionTip()->isVisible());
    QCOMPARE(chart.cursor().shape(), Qt::ArrowCursor);
    const QImage shaded = chart.grab().toImage();
    QVERIFY(shaded.pixelColor(a.columnRect.left() + 1, a.columnRect.top() + 5) != kBackground);

    const OptionBarInfo unanswered = chart.optionBars().value("Unanswered");
    hover(&chart, unanswered.barRect.center());
    QCOMPARE(chart.optionTip()->kind(), 2);
    QCOMPARE(chart.optionTip()->countText(), QStringLiteral("2"));

    // Outside every column, then out of the chart: hidden.
    hover(&chart, QPoint(20, 20));
    QVERIFY(!chart.optionTip()->isVisible());
    hover(&chart, a.barRect.center());
    QVERIFY(chart.optionTip()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
    QVERIFY(!chart.optionTip()->isVisible());
}

void TestHistogram::badCountsDoNotBreakIt()
{
    CAnswerClassHistogram chart;
    chart.resize(60, 40); // narrower and lower than the axes' margins
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.updateAnswerResult(counts({{"A", -5}, {"Z", 2}, {"UNANSWERED", -1}}), abcd({"A"}), true);
    chart.grab();
    QCOMPARE(chart.getBarMaxHeight(), 5);
    QVERIFY(chart.getPerHeight() >= 0);
    QVERIFY(chart.getPerWidth() >= 0);
    for (const OptionBarInfo& bar : chart.optionBars())
        QVERIFY(bar.barRect.height() >= 0);
    chart.resize(400, 300);
    QCOMPARE(barColour(chart, "A"), kBackground);
    QCOMPARE(barColour(chart, "Z"), kBlue); // an option the question lacks is an ordinary bar
}

void TestHistogram::screenshots()
{
    CAnswerClassHistogram chart;
    chart.resize(460, 280);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.updateAnswerResult(counts({{"A", 5}, {"B", 12}, {"C", 3}, {"D", 0}, {"UNANSWERED", 4}}), abcd({"B", "D"}), true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&chart, &enter);
    hover(&chart, chart.optionBars().value("D").columnRect.center());
    widgettest::saveShot(&chart, QStringLiteral("quiz-histogram"));
    widgettest::saveShot(chart.optionTip(), QStringLiteral("quiz-option-tip"));
    QCOMPARE(chart.optionTip()->kind(), 1);
    QVERIFY(chart.optionTip()->width() < 100);
    QCOMPARE(chart.optionTip()->height(), 50);
}

QTEST_MAIN(TestHistogram)
#include "tst_histogram.moc"
