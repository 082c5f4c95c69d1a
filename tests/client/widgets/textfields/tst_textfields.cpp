// Counting text edit (limit, paste, empty state) and the search field.
#include "CCommonSearchEdit.h"
#include "CCommonTextEdit.h"
#include "WidgetTestKit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtTest>

// Each test function builds its own widgets, so nothing carries over from one to the next and
// their order does not matter. The signal spies are attached to these local widgets and count from
// the moment they are created.
class TestTextFields : public QObject
{
    Q_OBJECT
private slots:
    // A missing font fails here, and Qt Test then skips the test functions instead of running them
    // with another font.
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void limitEdits_data();
    void limitEdits();
    void textSetFromOutsideIsCut();
    void minimumCountState();
    void minimumZero();
    void newMaximumShowsAtNextChange();
    void searchClearButton();
    void searchReturnLeavesField();
    void screenshot();
};

// One row is one edit: a start text, the cursor in it, what is inserted there and the outcome.
// What gets cut is the inserted text, not the text behind the cursor. In "paste partly fits", "ab"
// with a maximum of 4 leaves two places, so XY goes in after the a, Z is dropped and the cursor
// moves from 1 to 3.
void TestTextFields::limitEdits_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("resultCursor");
    QTest::addColumn<QString>("counter");
    QTest::newRow("typing past the limit") << "abcde" << 5 << "f" << 5 << "abcde" << 5 << "5/5";
    QTest::newRow("paste in the middle") << "abc" << 1 << "XYZ" << 3 << "abc" << 1 << "3/3";
    QTest::newRow("paste partly fits") << "ab" << 1 << "XYZ" << 4 << "aXYb" << 3 << "4/4";
    QTest::newRow("within the limit") << "ab" << 2 << "cd" << 10 << "abcd" << 4 << "4/10";
    // Zero is a real limit that lets nothing in; it does not stand for "no limit".
    QTest::newRow("limit zero") << "" << 0 << "xyz" << 0 << "" << 0 << "0/0";
}

// The maximum is set before the start text, because the counter takes up a new maximum only when
// the text changes.
void TestTextFields::limitEdits()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, insert);
    QFETCH(int, maximum);
    QFETCH(QString, result);
    QFETCH(int, resultCursor);
    QFETCH(QString, counter);
    CCommonTextEdit edit;
    edit.setMaximumCount(maximum);
    edit.setPlainText(start);
    // textCursor() returns a copy, so the new position counts only after setTextCursor(). This has
    // to follow setPlainText(), which puts the cursor back at the start.
    QTextCursor c = edit.textCursor();
    c.setPosition(cursor);
    edit.setTextCursor(c);
    edit.insertPlainText(insert); // as typing or pasting does
    QCOMPARE(edit.toPlainText(), result);
    QCOMPARE(edit.textCursor().position(), resultCursor);
    QCOMPARE(edit.counterText(), counter);
}

void TestTextFields::textSetFromOutsideIsCut()
{
    CCommonTextEdit edit;
    edit.setMaximumCount(5);
    edit.setPlainText(QStringLiteral("abcdefghij"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("abcde"));
    QCOMPARE(edit.counterText(), QStringLiteral("5/5"));
    // The edit is already full here. The new text replaces the old one and again fills all five
    // places.
    edit.setPlainText(QString(100000, QLatin1Char('x')));
    QCOMPARE(edit.toPlainText().size(), 5);
}

// The signal carries true while the count is below the minimum of 2. The edit starts below it, so
// "a" reports nothing, "ab" reports false, deleting the b reports true, "ab" again reports false
// and "abc" is silent.
void TestTextFields::minimumCountState()
{
    CCommonTextEdit edit;
    edit.setLimitCount(2, 50);
    QSignalSpy spy(&edit, &CCommonTextEdit::sigStateChanged);
    edit.insertPlainText(QStringLiteral("a"));
    QCOMPARE(spy.count(), 0);
    edit.insertPlainText(QStringLiteral("b"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    // Here the copy is enough: a QTextCursor edits the document it belongs to, and it stands
    // behind the b just inserted.
    edit.textCursor().deletePreviousChar();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    edit.insertPlainText(QStringLiteral("b"));
    edit.insertPlainText(QStringLiteral("c"));
    QCOMPARE(spy.count(), 3); // reports changes of the state only
}

// With no limits set, the first character still reports false once. Clearing the text afterwards
// does not switch the state back.
void TestTextFields::minimumZero()
{
    CCommonTextEdit edit;
    QSignalSpy spy(&edit, &CCommonTextEdit::sigStateChanged);
    edit.insertPlainText(QStringLiteral("x"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    edit.clear();
    QCOMPARE(spy.count(), 1); // 0 is not below 0
}

// Pins down that setMaximumCount() alone leaves the counter text as it was: it stays at 0/50 until
// the insertion makes it 2/100.
void TestTextFields::newMaximumShowsAtNextChange()
{
    CCommonTextEdit edit;
    QCOMPARE(edit.counterText(), QStringLiteral("0/50"));
    edit.setMaximumCount(100);
    QCOMPARE(edit.counterText(), QStringLiteral("0/50"));
    edit.insertPlainText(QStringLiteral("hi"));
    QCOMPARE(edit.counterText(), QStringLiteral("2/100"));
}

void TestTextFields::searchClearButton()
{
    CCommonSearchEdit search(12);
    search.show();
    // isVisible() is true only when the parents are shown too, so the button checks below need the
    // window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    QSignalSpy texts(&search, &CCommonSearchEdit::searchTextChanged);
    QVERIFY(!search.clearButton()->isVisible());
    QTest::keyClicks(search.lineEdit(), QStringLiteral("a"));
    QVERIFY(search.clearButton()->isVisible());
    QTest::keyClick(search.lineEdit(), Qt::Key_Backspace);
    QVERIFY(!search.clearButton()->isVisible());
    QTest::keyClicks(search.lineEdit(), QStringLiteral("li"));
    QCOMPARE(search.text(), QStringLiteral("li"));
    // Drops the signals of the typing above, so that the count of 1 below comes from the click
    // alone.
    texts.clear();
    search.clearButton()->click();
    QVERIFY(!search.clearButton()->isVisible());
    QCOMPARE(search.text(), QString());
    QCOMPARE(texts.count(), 1);
    QCOMPARE(texts.at(0).at(0).toString(), QString());
}

void TestTextFields::searchReturnLeavesField()
{
    CCommonSearchEdit search(12);
    QSignalSpy focusIn(&search, &CCommonSearchEdit::searchFocusIn);
    QSignalSpy focusOut(&search, &CCommonSearchEdit::searchFocusOut);
    QSignalSpy returned(&search, &CCommonSearchEdit::searchReturnPressed);
    search.show();
    // A field gets keyboard focus only in the active window; being exposed is not enough for the
    // focus signals.
    QVERIFY(QTest::qWaitForWindowActive(&search));
    search.lineEdit()->setFocus();
    QTRY_VERIFY(search.lineEdit()->hasFocus());
    QCOMPARE(focusIn.count(), 1);
    QCOMPARE(focusOut.count(), 0);
    QTest::keyClicks(search.lineEdit(), QStringLiteral("wang"));
    QTest::keyClick(search.lineEdit(), Qt::Key_Return);
    QCOMPARE(returned.count(), 1);
    QTRY_COMPARE(focusOut.count(), 1);
    QVERIFY(!search.lineEdit()->hasFocus());
}

void TestTextFields::screenshot()
{
    QWidget window;
    // The selector names the window's object name, so the dark background does not spread to the
    // two fields inside.
    window.setStyleSheet(QStringLiteral("QWidget#shot{background:#2b2b2b;}"));
    window.setObjectName(QStringLiteral("shot"));
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new CCommonTextEdit(&window);
    edit->setPlainText(QStringLiteral("The camera does not show anything."));
    layout->addWidget(edit);
    auto* search = new CCommonSearchEdit(12, &window);
    search->setText(QStringLiteral("zhang"));
    layout->addWidget(search);
    window.resize(280, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, QStringLiteral("textfields"));
    // The white edit with its dark text and counter; the search field with its light text.
    const QImage shot = widgettest::painted(&window);
    // geometry() is relative to the parent. The parent is the grabbed window itself, so the
    // rectangle fits the picture without conversion.
    const QRect edit2 = edit->geometry();
    // More than half of the edit must be almost pure white. The wide tolerance of 100 in the two
    // text checks also takes in the softened edges of the letters. The window's own #2b (43) is
    // 212 away from white and so is not taken for search text.
    QVERIFY2(widgettest::pixelsNear(shot, edit2, Qt::white, 4) > edit2.width() * edit2.height() / 2, "no white edit");
    QVERIFY2(widgettest::pixelsNear(shot, edit2, Qt::black, 100) > 100, "no edit text");
    QVERIFY2(widgettest::pixelsNear(shot, search->geometry(), Qt::white, 100) > 40, "no search text");
}

QTEST_MAIN(TestTextFields)
#include "tst_textfields.moc"
