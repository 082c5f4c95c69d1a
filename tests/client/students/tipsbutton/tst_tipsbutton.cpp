// The tool button with its tip bubble and the small tool button with its check glyph.
#include "CTipsButton.h"
#include "StudentsTestKit.h"
#include "WidgetTestKit.h"
#include "YavClientGlobal.h"

#include <QLabel>
#include <QtTest>

namespace {

// Delivers a synthetic Enter synchronously, so the bubble can be checked on the next line without
// moving the real pointer. sendEvent() does not take ownership of the event, which is why it can
// live on the stack.
void enter(QObject* target)
{
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(target, &event);
}

void leave(QObject* target)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// Drives both buttons through synthetic pointer events and reads the result back from their child
// widgets or from painted pixels. Each case builds its own button, so no state passes from one
// case to the next.
class TestTipsButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void bubbleOnlyWhenDisabledWithMessage_data();
    void bubbleOnlyWhenDisabledWithMessage();
    void pointerOntoTheBubbleClosesIt();
    void highlightedStateIsGreen();
    void textsArePlain();
    void toolButtonGlyphAtTheRightEdge();
    void screenshot();
};

// The bubble needs both conditions: the first row has the disabled flag and a message, and the
// other two rows each drop one of them.
void TestTipsButton::bubbleOnlyWhenDisabledWithMessage_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("bubble");
    QTest::newRow("disabled with message") << true << QStringLiteral("请先上台") << true;
    QTest::newRow("disabled without message") << true << QString() << false;
    QTest::newRow("enabled with message") << false << QStringLiteral("请先上台") << false;
}

void TestTipsButton::bubbleOnlyWhenDisabledWithMessage()
{
    QFETCH(bool, disabled);
    QFETCH(QString, message);
    QFETCH(bool, bubble);
    CTipsButton button(nullptr);
    button.setFixedSize(48, 48);
    button.setIconAndText(QChar(0xE659), QStringLiteral("上台"), 18, 12, 500);
    button.setTipMessage(message);
    button.setDisabled(disabled);
    QCOMPARE(button.disabledFlag(), disabled);
    // The icon label's enabled state has to follow the flag, in the opposite sense.
    QCOMPARE(button.iconLabel()->isEnabled(), !disabled);
    enter(&button);
    // The conversion to bool turns the bubble pointer into a value that QCOMPARE can match with
    // the column. The text is read inside the branch below because there is no bubble to ask in
    // the other rows.
    QCOMPARE(bool(button.tipBubble()), bubble);
    if (bubble) {
        QCOMPARE(button.tipBubble()->text(), message);
        QVERIFY(button.tipBubble()->isVisible());
        // Leaving the button closes it.
        leave(&button);
        QVERIFY(!button.tipBubble());
    }
}

void TestTipsButton::pointerOntoTheBubbleClosesIt()
{
    CTipsButton button(nullptr);
    button.setTipMessage(QStringLiteral("不可用"));
    button.setDisabled(true);
    enter(&button);
    // A QPointer turns null when its object is deleted. The check after the second enter() can
    // therefore accept either way of closing: the bubble is gone, or it still exists but is
    // hidden.
    QPointer<CTipsWidget> tip = button.tipBubble();
    // QVERIFY leaves the test on failure, so the enter() below does not get a null target.
    QVERIFY(tip);
    enter(tip.data());
    QVERIFY(!button.tipBubble());
    QVERIFY(!tip || !tip->isVisible());
    // The next visit opens a new one.
    enter(&button);
    QVERIFY(button.tipBubble());
    QVERIFY(button.tipBubble()->isVisible());
}

// Counts the pixels close to the green inside the text label before, during and after state "1".
// The zero counts on both sides show that the green comes from the state and not from the icon or
// the backdrop.
void TestTipsButton::highlightedStateIsGreen()
{
    const QColor green(68, 210, 125);
    QWidget back;
    back.setStyleSheet(QStringLiteral("background:#202020;"));
    back.resize(80, 60);
    auto* button = new CTipsButton(&back);
    button->setGeometry(0, 0, 80, 60);
    button->setIconAndText(QChar(0xE659), QStringLiteral("上台上台"), 18, 14, 500);
    back.show();
    // The label's geometry is used unmapped as an area of the backdrop. This works because the
    // button sits at 0,0; at another position the rectangle would have to be mapped first.
    const QRect textArea = button->textLabel()->geometry();
    QCOMPARE(widgettest::pixelsNear(widgettest::painted(&back), textArea, green, 30), 0);
    button->updateTextStyle(QStringLiteral("1"));
    QCOMPARE(button->textLabel()->property("state").toString(), QStringLiteral("1"));
    QVERIFY(widgettest::pixelsNear(widgettest::painted(&back), textArea, green, 30) > 0);
    button->updateTextStyle(QStringLiteral("0"));
    QCOMPARE(widgettest::pixelsNear(widgettest::painted(&back), textArea, green, 30), 0);
}

// A label that detects rich text would swallow the tags and show a bold x. The format and the
// unchanged text are both checked.
void TestTipsButton::textsArePlain()
{
    CTipsButton button(nullptr);
    button.setIconAndText(QChar(0xE659), QStringLiteral("<b>x</b>"), 18, 12, 500);
    QCOMPARE(button.textLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(button.textLabel()->text(), QStringLiteral("<b>x</b>"));
}

void TestTipsButton::toolButtonGlyphAtTheRightEdge()
{
    StuToolBtn button(nullptr);
    // The expected glyph rectangle follows from this size: 100 - 18 = 82 puts it at the right
    // edge, and (30 - 20) / 2 = 5 centres it vertically.
    button.resize(100, 30);
    QVERIFY(!button.innerButton());
    button.SetupUI();
    QVERIFY(button.innerButton());
    QCOMPARE(button.innerButton()->geometry(), QRect(82, 5, 18, 20));
    // The glyph is a button of its own on top of the tool button. Being transparent for the mouse,
    // it lets clicks on it reach the tool button.
    QVERIFY(button.innerButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(button.innerButton()->text(), QString(QChar(0xE614)));
    button.SetActiveFlag(true);
    QVERIFY(button.isActive());
    QCOMPARE(button.innerButton()->text(), QString(QChar(0xE612)));
    // An unknown property reads as an invalid QVariant and so as false, so this also proves that
    // the property exists under this exact name.
    QCOMPARE(button.property("m_bActive").toBool(), true);
    // A second setup keeps the one glyph button.
    QPushButton* first = button.innerButton();
    button.SetupUI();
    QCOMPARE(button.innerButton(), first);
    // findChildren() searches recursively, so a second glyph button nested deeper would be counted
    // too.
    QCOMPARE(button.findChildren<QPushButton*>().size(), 1);
}

void TestTipsButton::screenshot()
{
    QWidget back;
    back.setStyleSheet(QStringLiteral("background:#2B2C33;"));
    back.resize(280, 60);
    auto* normal = new CTipsButton(&back);
    normal->setGeometry(0, 6, 48, 48);
    normal->setIconAndText(QChar(0xE678), QStringLiteral("点赞"), 18, 12, 500);
    auto* green = new CTipsButton(&back);
    green->setGeometry(56, 6, 48, 48);
    green->setIconAndText(QChar(0xE659), QStringLiteral("上台"), 18, 12, 500);
    green->updateTextStyle(QStringLiteral("1"));
    green->setTipDotVisible(true);
    auto* off = new CTipsButton(&back);
    off->setGeometry(112, 6, 48, 48);
    off->setIconAndText(QChar(0xE681), QStringLiteral("上麦"), 18, 12, 500);
    off->setDisabled(true);
    auto* tool = new StuToolBtn(&back);
    tool->setGeometry(170, 15, 100, 30);
    tool->setText(QStringLiteral("工具"));
    tool->SetupUI();
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    widgettest::saveShot(&back, QStringLiteral("students_tipsbutton"));
    // The colour passed here is the backdrop's #2B2C33, so the check fails if the area of the
    // first button shows nothing but background.
    QVERIFY(widgettest::inkPixels(widgettest::painted(&back), normal->geometry(), QColor(0x2B, 0x2C, 0x33)) > 0);
}

QTEST_MAIN(TestTipsButton)
#include "tst_tipsbutton.moc"
