// The question editors: option limits and the enable rule of the tool buttons, the type rule,
// the completeness check, the grid of the single editor, question limits and resets of the
// compound editor, and the questions handed over.
#include "FormCompoundQuestion.h"
#include "FormSingleQuestion.h"
#include "MultipleChoiceItem.h"
#include "QuizTestKit.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Captions come in list order, so one comparison checks both the lettering and the order of the
// options.
QStringList letters(const QList<QPushButton*>& buttons)
{
    QStringList texts;
    for (const QPushButton* b : buttons)
        texts << b->text();
    return texts;
}

// Gives the states in list order too, so position i here and in letters() is the same option when
// both get the same list.
QList<bool> checks(const QList<QPushButton*>& buttons)
{
    QList<bool> states;
    for (const QPushButton* b : buttons)
        states << b->isChecked();
    return states;
}

// The grid cell of a widget of the single editor as "row,column".
QString cellOf(const FormSingleQuestion& editor, QWidget* widget)
{
    // The grid is used without a null check, so the editor must have a QGridLayout as its own
    // layout before this is called.
    auto* grid = qobject_cast<QGridLayout*>(editor.layout());
    // indexOf gives -1 for a widget outside the grid. Leaving with "none" keeps an invalid index
    // out of getItemPosition and makes a failed comparison readable.
    const int at = grid->indexOf(widget);
    if (at < 0)
        return QStringLiteral("none");
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    return QStringLiteral("%1,%2").arg(row).arg(column);
}

// Number, type, options and correct options, parted by slashes: the third question with C correct
// reads "3/SINGLE_CHOICE_QUESTION/A,B,C,D/C". Without a correct option the text ends in a slash.
// The three strings go into one arg call, so a percent sign in an option is not taken for a
// placeholder.
QString describe(const YqQuestion& q)
{
    return QStringLiteral("%1/%2/%3/%4").arg(q.index).arg(q.type, q.options.join(','), q.normOptions.join(','));
}

QStringList describe(const QList<YqQuestion>& questions)
{
    QStringList all;
    for (const YqQuestion& q : questions)
        all << describe(q);
    return all;
}

// The tool-button state of an editor as "options add remove".
QString toolState(int options, const QPushButton* add, const QPushButton* remove)
{
    // The bools print as 1 and 0: "8 0 1" is eight options, add disabled, remove enabled.
    return QStringLiteral("%1 %2 %3").arg(options).arg(add->isEnabled()).arg(remove->isEnabled());
}

} // namespace

// Each test builds its own editors on the stack, so nothing carries over and the order of the
// tests does not matter. A slot ending in _data feeds the slot of the same name, which runs once
// for each row.
class TestEditors : public QObject
{
    Q_OBJECT
private slots:
    void optionLimits_data();
    void optionLimits();
    void singleGrid();
    void typeRule_data();
    void typeRule();
    void singleCompleteness();
    void compoundCompleteness();
    void questionLimits();
    void compoundReset();
    void singleReset();
    void rowDeleteForced();
    void rowCheckOutOfRange();
};

// Adding up to 8 disables add and a 9th is refused; removing to 2 disables remove (both editors).
void TestEditors::optionLimits_data()
{
    QTest::addColumn<bool>("row");
    QTest::newRow("single editor") << false;
    QTest::newRow("compound row") << true;
}

void TestEditors::optionLimits()
{
    QFETCH(bool, row);
    FormSingleQuestion single;
    // The single editor has no options until it is reset, as singleReset shows; the row gets its
    // four from the constructor.
    single.resetUI();
    MultipleChoiceItem item(0);
    QSignalSpy changed(&item, &MultipleChoiceItem::sigItemChoiceNumChanged);
    // The lambdas hide which editor is driven, so one sequence checks both. They click the real
    // buttons, and click() does nothing on a disabled button, so the limits are also tried with
    // direct calls further down.
    const auto count = [&] { return row ? item.choiceCount() : single.items().size(); };
    const auto add = [&] { row ? item.addButton()->click() : single.addButton()->click(); };
    const auto remove = [&] { row ? item.deleteButton()->click() : single.removeButton()->click(); };
    const auto state = [&] {
        return row ? toolState(item.choiceCount(), item.addButton(), item.deleteButton())
                   : toolState(single.items().size(), single.addButton(), single.removeButton());
    };
    // Four lies between the limits 2 and 8, so both buttons start enabled.
    QCOMPARE(state(), QStringLiteral("4 1 1"));
    for (int i = 0; i < 4; ++i)
        add();
    QCOMPARE(state(), QStringLiteral("8 0 1"));
    // A ninth is refused even when asked for directly.
    row ? item.addItem() : single.addItem();
    QCOMPARE(count(), 8);
    const QList<QPushButton*> eight = row ? item.items() : single.items();
    QCOMPARE(letters(eight), QStringList({"A", "B", "C", "D", "E", "F", "G", "H"}));
    // One removal from the full set has to bring the add button back.
    remove();
    QCOMPARE(state(), QStringLiteral("7 1 1"));
    // Five more removals take 7 down to 2, the lower limit.
    for (int i = 0; i < 5; ++i)
        remove();
    QCOMPARE(state(), QStringLiteral("2 1 0"));
    // With false the deletion keeps the lower limit; rowDeleteForced passes true to go below it.
    row ? item.deleteItem(false) : single.removeItem();
    QCOMPARE(count(), 2);
    // Four additions, one removal and five more make ten signals. The refused addition at 8 and
    // the refused deletion at 2 must stay silent, or the count would be 12.
    if (row)
        QCOMPARE(changed.count(), 4 + 1 + 5);
}

// Five options a grid row; the tool buttons follow the last option.
void TestEditors::singleGrid()
{
    FormSingleQuestion editor;
    editor.resetUI();
    // Option i sits at row i / 5, column i % 5. With n options, remove takes position n and add n
    // + 1: for n = 4 that is 0,4 and 1,0.
    QCOMPARE(cellOf(editor, editor.items().at(3)), QStringLiteral("0,3"));
    QCOMPARE(cellOf(editor, editor.removeButton()), QStringLiteral("0,4"));
    QCOMPARE(cellOf(editor, editor.addButton()), QStringLiteral("1,0"));
    for (int i = 0; i < 4; ++i)
        editor.addItem();
    // Now n = 8: the last option, position 7, is at 1,2, and the buttons take positions 8 and 9.
    QCOMPARE(cellOf(editor, editor.items().at(4)), QStringLiteral("0,4"));
    QCOMPARE(cellOf(editor, editor.items().at(5)), QStringLiteral("1,0"));
    QCOMPARE(cellOf(editor, editor.items().at(7)), QStringLiteral("1,2"));
    QCOMPARE(cellOf(editor, editor.removeButton()), QStringLiteral("1,3"));
    QCOMPARE(cellOf(editor, editor.addButton()), QStringLiteral("1,4"));
    // The freed cell must not stay empty: both buttons move back by one.
    editor.removeItem();
    QCOMPARE(cellOf(editor, editor.removeButton()), QStringLiteral("1,2"));
    QCOMPARE(cellOf(editor, editor.addButton()), QStringLiteral("1,3"));
}

void TestEditors::typeRule_data()
{
    // The first column holds zero-based option positions to click; the other two hold the
    // describe() text expected from the single editor and from the third compound question.
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("row");
    // With nothing checked the editors differ: the single editor hands over no question, the
    // compound editor still hands over its row, as single choice without a correct option.
    QTest::newRow("none") << QList<int>{} << "" << "3/SINGLE_CHOICE_QUESTION/A,B,C,D/";
    QTest::newRow("one") << QList<int>{1} << "1/SINGLE_CHOICE_QUESTION/A,B,C,D/B"
                         << "3/SINGLE_CHOICE_QUESTION/A,B,C,D/B";
    QTest::newRow("two") << QList<int>{0, 2} << "1/MULTIPLE_CHOICE_QUESTION/A,B,C,D/A,C"
                         << "3/MULTIPLE_CHOICE_QUESTION/A,B,C,D/A,C";
    // Clicked from D back to A but expected as A,B,C,D: the answers follow the order of the
    // options, not of the clicks.
    QTest::newRow("all") << QList<int>{3, 2, 1, 0} << "1/MULTIPLE_CHOICE_QUESTION/A,B,C,D/A,B,C,D"
                         << "3/MULTIPLE_CHOICE_QUESTION/A,B,C,D/A,B,C,D";
}

void TestEditors::typeRule()
{
    QFETCH(QList<int>, checked);
    QFETCH(QString, single);
    QFETCH(QString, row);
    FormSingleQuestion editor;
    editor.resetUI();
    FormCompoundQuestion compound;
    // A third question is added so that the row under test has a number other than the default
    // two.
    compound.changeItemNum(true);
    for (int position : checked) {
        editor.items().at(position)->click();
        compound.row(2)->items().at(position)->click();
    }
    // An empty list joins to an empty string, which is what the "none" row expects.
    QCOMPARE(describe(editor.getQuestionSettings()).join('|'), single);
    // Every row is handed over, with its own number, also those without a correct option.
    const QStringList rows = describe(compound.getQuestionSettings());
    // QCOMPARE leaves the test on failure, so the size is compared before at(0) and at(2) rely on
    // it.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), QStringLiteral("1/SINGLE_CHOICE_QUESTION/A,B,C,D/"));
    QCOMPARE(rows.at(2), row);
}

void TestEditors::singleCompleteness()
{
    FormSingleQuestion editor;
    editor.resetUI();
    QSignalSpy set(&editor, &FormSingleQuestion::sigCorrectAnswerSet);
    // Three clicks turn D on, off and on again, so the signal carries true, false, true before the
    // removal adds a false.
    editor.items().at(3)->click();
    editor.items().at(3)->click();
    editor.items().at(3)->click();
    // Removing the checked last option makes the setting incomplete.
    editor.removeItem();
    QCOMPARE(set.count(), 4);
    // The extra parentheses keep the commas of the brace lists from splitting the macro's
    // arguments.
    QCOMPARE((QList<bool>{set.at(0).at(0).toBool(), set.at(1).at(0).toBool(), set.at(2).at(0).toBool(),
                          set.at(3).at(0).toBool()}),
             (QList<bool>{true, false, true, false}));
    QVERIFY(editor.getQuestionSettings().isEmpty());
}

void TestEditors::compoundCompleteness()
{
    FormCompoundQuestion editor;
    QSignalSpy set(&editor, &FormCompoundQuestion::sigCorrectAnswerSet);
    // Only the latest report counts here; "-" tells a signal that never came from one that said
    // incomplete.
    const auto last = [&set] { return set.isEmpty() ? QStringLiteral("-") : QString::number(set.last().at(0).toBool()); };
    // One of the two questions is answered: the signal has to come, but with false.
    editor.row(0)->items().at(0)->click();
    QCOMPARE(last(), QStringLiteral("0"));
    editor.row(1)->items().at(3)->click();
    QCOMPARE(last(), QStringLiteral("1"));
    // A new question has no correct option yet.
    editor.changeItemNum(true);
    QCOMPARE(last(), QStringLiteral("0"));
    editor.row(2)->items().at(1)->click();
    QCOMPARE(last(), QStringLiteral("1"));
    // Deleting the only checked option of a row makes the set incomplete at once.
    editor.row(1)->deleteButton()->click();
    QCOMPARE(last(), QStringLiteral("0"));
    // The new D comes back unchecked, so adding the option must not bring the old answer back.
    editor.row(1)->addButton()->click();
    QCOMPARE(last(), QStringLiteral("0"));
    editor.row(1)->items().at(3)->click();
    QCOMPARE(last(), QStringLiteral("1"));
    // Removing the incomplete last question completes it.
    editor.row(2)->items().at(1)->click();
    QCOMPARE(last(), QStringLiteral("0"));
    editor.changeItemNum(false);
    QCOMPARE(last(), QStringLiteral("1"));
}

void TestEditors::questionLimits()
{
    FormCompoundQuestion editor;
    QCOMPARE(editor.list()->count(), 2);
    // Eight of the twelve calls take two questions to ten; the other four must be refused.
    for (int i = 0; i < 12; ++i)
        editor.changeItemNum(true);
    QCOMPARE(editor.list()->count(), 10);
    QCOMPARE(editor.currentItemNum(), 10);
    // Unlike removal, adding is bounded in the direct call as well.
    editor.addQuestion(10);
    QCOMPARE(editor.list()->count(), 10);
    QCOMPARE(editor.row(9)->questionNumber(), 10);
    QCOMPARE(qobject_cast<QLabel*>(editor.row(9)->findChild<QLabel*>("index_label"))->text(), QStringLiteral("10."));
    for (int i = 0; i < 12; ++i)
        editor.changeItemNum(false);
    QCOMPARE(editor.list()->count(), 2);
    QCOMPARE(editor.currentItemNum(), 2);
    // Direct removal is not bounded; the count button's path is.
    editor.removeLastQuestion();
    // Three removals meet two questions, so the last one finds the list empty and must do nothing.
    editor.removeLastQuestion();
    editor.removeLastQuestion();
    QCOMPARE(editor.list()->count(), 0);
    QSignalSpy set(&editor, &FormCompoundQuestion::sigCorrectAnswerSet);
    // An empty set is neither complete nor incomplete, so no signal is sent at all.
    editor.checkCorrectAnswerSet();
    QCOMPARE(set.count(), 0);
    QVERIFY(editor.getQuestionSettings().isEmpty());
}

// After a reset: two questions of A to D, none checked, whatever the set held.
void TestEditors::compoundReset()
{
    FormCompoundQuestion editor;
    // Seven questions with eight checked options each, so the reset has to undo extra questions,
    // extra options and checks.
    for (int i = 0; i < 5; ++i)
        editor.changeItemNum(true);
    for (int r = 0; r < editor.list()->count(); ++r) {
        MultipleChoiceItem* row = editor.row(r);
        for (int i = 0; i < 4; ++i)
            row->addItem();
        for (QPushButton* option : row->items())
            option->click();
    }
    // Unforced deletions take this row from eight options to three, so the reset must also put an
    // option back.
    editor.row(1)->deleteItem(false);
    editor.row(1)->deleteItem(false);
    editor.row(1)->deleteItem(false);
    editor.row(1)->deleteItem(false);
    editor.row(1)->deleteItem(false);
    QCOMPARE(editor.row(1)->choiceCount(), 3);
    editor.resetUI();
    QCOMPARE(editor.list()->count(), 2);
    QCOMPARE(editor.currentItemNum(), 2);
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(letters(editor.row(r)->items()), QStringList({"A", "B", "C", "D"}));
        QCOMPARE(checks(editor.row(r)->items()), (QList<bool>{false, false, false, false}));
        QVERIFY(editor.row(r)->addButton()->isEnabled());
        QVERIFY(editor.row(r)->deleteButton()->isEnabled());
    }
    QCOMPARE(describe(editor.getQuestionSettings()),
             QStringList({"1/SINGLE_CHOICE_QUESTION/A,B,C,D/", "2/SINGLE_CHOICE_QUESTION/A,B,C,D/"}));
}

void TestEditors::singleReset()
{
    FormSingleQuestion editor;
    QVERIFY(editor.items().isEmpty());
    QVERIFY(editor.getQuestionSettings().isEmpty());
    editor.resetUI();
    editor.addItem();
    editor.addItem();
    // F lies beyond the four options that remain after the clearing and A within them, so neither
    // check may survive.
    editor.items().at(5)->click();
    editor.items().at(0)->click();
    editor.clearHistories();
    QCOMPARE(letters(editor.items()), QStringList({"A", "B", "C", "D"}));
    QCOMPARE(checks(editor.items()), (QList<bool>{false, false, false, false}));
    QCOMPARE(cellOf(editor, editor.addButton()), QStringLiteral("1,0"));
    // Searching the children by name also finds buttons that have left items() but still belong to
    // the editor, even those only waiting for deleteLater.
    QCOMPARE(editor.findChildren<QPushButton*>("answer_item").size(), 4);
    QCOMPARE(editor.findChildren<QPushButton*>("add_button").size(), 1);
}

void TestEditors::rowDeleteForced()
{
    // The constructor takes a zero-based position; the question's number is one higher.
    MultipleChoiceItem item(4);
    QCOMPARE(item.questionNumber(), 5);
    item.deleteItem(true);
    item.deleteItem(true);
    item.deleteItem(true);
    QCOMPARE(letters(item.items()), QStringList{"A"});
    item.deleteItem(true);
    QCOMPARE(item.choiceCount(), 0);
    item.deleteItem(true);
    QCOMPARE(item.choiceCount(), 0);
    // An empty row must leave the record it is given as it was, so "kept" has to survive the call.
    YqQuestion untouched;
    untouched.type = QStringLiteral("kept");
    item.getQuestionSettings(untouched);
    QCOMPARE(untouched.type, QStringLiteral("kept"));
    QVERIFY(untouched.options.isEmpty());
    QVERIFY(!item.isChoiceItemAnswerSet());
    item.addItem();
    QCOMPARE(letters(item.items()), QStringList{"A"});
}

void TestEditors::rowCheckOutOfRange()
{
    MultipleChoiceItem item(0);
    // Valid positions are 0 to 3; -1 and 4 lie just outside, and neither may check an option or
    // crash.
    item.updateItemChecked(-1, true);
    item.updateItemChecked(4, true);
    QVERIFY(!item.isChoiceItemAnswerSet());
    item.updateItemChecked(2, true);
    QVERIFY(item.isChoiceItemAnswerSet());
    YqQuestion question;
    item.getQuestionSettings(question);
    // A row used by itself hands over index -1; the compound editor's questions carry their real
    // numbers, as typeRule shows.
    QCOMPARE(describe(question), QStringLiteral("-1/SINGLE_CHOICE_QUESTION/A,B,C,D/C"));
}

// Supplies main() with an application object and runs the private slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
