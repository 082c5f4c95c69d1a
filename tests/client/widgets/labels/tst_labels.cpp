// Text labels: line breaking, eliding at exact fit, hover tips, the combo menu and sort arrows.
#include "CAutoElidedLabel.h"
#include "CComboLabel.h"
#include "CCommonLabel.h"
#include "CElidedLabel.h"
#include "CSortIndicatorLabel.h"
#include "WidgetTestKit.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

// Checks five label widgets by comparing what they display or report with widths measured from
// their own font metrics, or with what their signals deliver. Qt Test runs the private slots in
// declaration order, and a slot with a _data partner runs once per row of that table. CElidedLabel
// works out its shortened text while painting, so those tests set text and size, call grab(), and
// then read elidedText(). The hover and menu tests need a running event loop, which they get from
// waits or from the menu call itself. Slots share no labels; these live on the stack or under a
// window local to the slot.
class TestLabels : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the other slots, so the font is settled before any of
    // them measures text.
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void spliteText_data();
    void spliteText();
    void spliteTextNarrowerThanOneCharacter();
    void wrapTextOnlyWhenWider();

    void elidedLabelExactFit_data();
    void elidedLabelExactFit();
    void elidedLabelSameTextKeepsCache();
    void elidedLabelBadSizes();
    void elidedLabelToolTipText();
    void elidedLabelBubbleOnlyWhenShortened();
    void elidedLabelTipsShowMarkupAsText();
    void elidedLabelBubbleGoesWithItsPanel();

    void autoElidedTwoLinesOfFour();
    void autoElidedOneLineFallsBack();
    void autoElidedModesNeverStall_data();
    void autoElidedModesNeverStall();
    void autoElidedClearedShowsNothing_data();
    void autoElidedClearedShowsNothing();

    void comboLabelMenu();
    void comboLabelEmptyList();

    void sortIndicatorClicks();
    void sortIndicatorSetChecked();
    void screenshot();
};

void TestLabels::spliteText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("fits") << QStringLiteral("hello") << 500;
    QTest::newRow("two lines") << QStringLiteral("hello world, this is long") << 60;
    QTest::newRow("many lines") << QString(60, QLatin1Char('w')) << 45;
    QTest::newRow("chinese") << QStringLiteral("你好世界你好世界你好世界") << 40;
    QTest::newRow("blanks") << QStringLiteral("a    b    c    d    e    f") << 30;
    // At 40 px this breaks into a great many lines, so a splitter that measured the whole
    // remaining text again for each character would show up here as a very slow row.
    QTest::newRow("very long") << QString(20000, QLatin1Char('w')) << 40;
    // The decision to split looks at the simplified text. Here 5000 blanks collapse to one, "ab
    // cd" fits in 200 px, and the text must come back untouched although its raw width is far
    // larger.
    QTest::newRow("long run of blanks fits simplified") << QStringLiteral("ab") + QString(5000, QLatin1Char(' ')) + QStringLiteral("cd") << 200;
}

// Checks the rules of the splitter rather than fixed break positions, so the rows hold for
// whatever font is in use. Removing the line breaks must give back the input exactly, which also
// means that blanks at a cut are kept and not swallowed.
void TestLabels::spliteText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    CCommonLabel label;
    const QString result = label.spliteText(text, width);
    const QStringList lines = result.split(QLatin1Char('\n'));
    // Nothing lost, nothing added.
    QCOMPARE(lines.join(QString()), text);
    const QFontMetrics metrics = label.fontMetrics();
    // The last line is left out because it is just the remainder and may be of any length, down to
    // a single character.
    for (int i = 0; i < lines.size() - 1; ++i) {
        QVERIFY(!lines[i].isEmpty());
        // Each cut line is one character short of reaching the width.
        int sum = 0;
        // Advances are added one character at a time, not measured over the whole string, because
        // kerning or shaping could make the two sums differ.
        for (QChar c : lines[i])
            sum += metrics.horizontalAdvance(c);
        // The sum must stay strictly below the width. A line of one character is exempt: when even
        // one character is too wide it still has to go somewhere, or the splitting would not
        // advance.
        QVERIFY2(lines[i].size() == 1 || sum < width, qPrintable(lines[i]));
    }
    // Mirrors the label's own test for splitting. If the simplified text fits, no break may
    // appear; otherwise there must be at least two lines.
    if (metrics.horizontalAdvance(text.simplified()) <= width)
        QCOMPARE(result, text);
    else
        QVERIFY(lines.size() > 1);
}

void TestLabels::spliteTextNarrowerThanOneCharacter()
{
    CCommonLabel label;
    // No character fits in 1 px, nor in 0 px below, so each line takes exactly one. This is the
    // progress guarantee: a line that took none would loop for ever.
    QCOMPARE(label.spliteText(QStringLiteral("abcd"), 1), QStringLiteral("a\nb\nc\nd"));
    QCOMPARE(label.spliteText(QStringLiteral("abcd"), 0), QStringLiteral("a\nb\nc\nd"));
    // Empty input with zero width must give an empty result, not a lone line break.
    QCOMPARE(label.spliteText(QString(), 0), QString());
}

void TestLabels::wrapTextOnlyWhenWider()
{
    CCommonLabel label;
    // The width is set before either text, since whether setWrapText() breaks the text depends on
    // the room the label has at that moment.
    label.resize(50, 20);
    label.setWrapText(QStringLiteral("ab"));
    QCOMPARE(label.text(), QStringLiteral("ab"));
    label.setWrapText(QStringLiteral("a much longer text than fits"));
    QVERIFY(label.text().contains(QLatin1Char('\n')));
}

void TestLabels::elidedLabelExactFit_data()
{
    // Pixels added to the exact fit. With a text 100 px wide and the 10 px elide width, the label
    // is 110 px wide for 0, 109 for -1 and 140 for 30; the cut starts at 109.
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("exact fit") << 0 << false;
    QTest::newRow("one pixel short") << -1 << true;
    QTest::newRow("roomy") << 30 << false;
}

void TestLabels::elidedLabelExactFit()
{
    QFETCH(int, extra);
    QFETCH(bool, shortened);
    CElidedLabel label;
    const QString text = QStringLiteral("Student name here");
    label.setText(text);
    label.setElideWidth(10);
    // The limit for the text is the label width less the elide width, so the exact fit is the
    // text's advance plus 10. An off-by-one in the comparison makes either the 0 row or the -1 row
    // fail.
    label.resize(label.fontMetrics().horizontalAdvance(text) + 10 + extra, 24);
    label.grab(); // paints, which computes the shortened text
    // An empty elidedText() is how the label says that the full text fits; it does not return the
    // full text in that case.
    QCOMPARE(!label.elidedText().isEmpty(), shortened);
    if (shortened) {
        // This label ends a cut text with the single character U+2026, unlike CAutoElidedLabel,
        // whose multi-line cut is checked below for three separate dots.
        QVERIFY(label.elidedText().endsWith(QChar(0x2026)));
        QVERIFY(label.fontMetrics().horizontalAdvance(label.elidedText()) <= label.width() - 10);
    }
}

void TestLabels::elidedLabelSameTextKeepsCache()
{
    CElidedLabel label;
    label.setText(QStringLiteral("a text that is far too long for the label"));
    label.resize(60, 20);
    label.grab();
    const QString shortened = label.elidedText();
    QVERIFY(!shortened.isEmpty());
    // Setting the text the label already has must not drop the shortened text. There is no grab()
    // after it, so a cache cleared here would read as empty on the next line.
    label.setText(label.text());
    QCOMPARE(label.elidedText(), shortened);
    label.setText(QStringLiteral("other"));
    // A different text clears the cache at once, before any repaint, so the old shortened text
    // can't be read alongside the new one.
    QVERIFY(label.elidedText().isEmpty());
}

void TestLabels::elidedLabelBadSizes()
{
    CElidedLabel label;
    label.setText(QString(20000, QLatin1Char('x')));
    label.resize(0, 20);
    label.grab(); // nothing to paint, nothing to divide by
    // With a width of 0 the text still counts as too long, even though there was no area to paint
    // it in.
    QVERIFY(label.checkNeedElided());
    // Widths with hardly any room must still yield a non-empty text that is shorter than the 20000
    // characters, so the cut neither gives up nor returns its input.
    for (int w : {1, 5, 11}) {
        label.resize(w, 20);
        label.grab();
        QVERIFY(!label.elidedText().isEmpty());
        QVERIFY(label.elidedText().size() < 20000);
    }
    // Clearing the text must also clear what the narrow widths left behind; a stale shortened text
    // would otherwise be painted in an empty label.
    label.setText(QString());
    label.resize(40, 20);
    label.grab();
    QVERIFY(label.elidedText().isEmpty());
}

void TestLabels::elidedLabelToolTipText()
{
    CElidedLabel label;
    label.resize(200, 20);
    label.grab();
    QVERIFY(label.toolTipText().isEmpty()); // empty text: no tool tip
    label.setText(QStringLiteral("fits"));
    label.grab();
    QCOMPARE(label.toolTipText(), QStringLiteral("fits")); // shown even though not shortened
}

void TestLabels::elidedLabelBubbleOnlyWhenShortened()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new CElidedLabel(&window);
    layout->addWidget(label);
    label->setShowPopupToolTipAsNeeded(true);
    label->setText(QStringLiteral("ok"));
    window.resize(200, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Calling showToolTip() directly skips the hover delay. "ok" fits, so no bubble may be made
    // even though the bubble mode is on.
    label->showToolTip();
    QVERIFY(!label->tipBubble());

    label->setText(QStringLiteral("this text is much too long for a label that is only this wide, really"));
    label->setFixedWidth(80);
    QEvent enter(QEvent::Enter);
    QElapsedTimer clock;
    // Started before the Enter event is sent, so the elapsed time covers the whole delay. The
    // bubble has to appear within 2000 ms but not before 450 ms, which keeps it from flashing up
    // as the mouse passes.
    clock.start();
    QApplication::sendEvent(label, &enter);
    QTRY_VERIFY_WITH_TIMEOUT(label->tipBubble() != nullptr, 2000);
    QVERIFY(clock.elapsed() >= 450);
    QVERIFY(label->tipBubble()->text().contains(QStringLiteral("much too long")));
    widgettest::saveShot(label->tipBubble(), QStringLiteral("elided-bubble"));
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers synchronously, so the bubble must be gone by the time it returns; the
    // next check doesn't wait.
    QApplication::sendEvent(label, &leave);
    QVERIFY(!label->tipBubble());
}

// The bubble is a window of its own; a panel that hides (a room event closing the roster while
// the mouse rests on a name) must not leave it floating, nor let a pending hover bring it up.
void TestLabels::elidedLabelBubbleGoesWithItsPanel()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new QWidget(&window);
    auto* inner = new QVBoxLayout(panel);
    auto* label = new CElidedLabel(panel);
    inner->addWidget(label);
    layout->addWidget(panel);
    label->setShowPopupToolTipAsNeeded(true);
    label->setText(QStringLiteral("this text is much too long for a label that is only this wide, really"));
    label->setFixedWidth(80);
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    label->showToolTip();
    QVERIFY(label->tipBubble() && label->tipBubble()->isVisible());
    // The panel is hidden, not the label. Qt passes the hide on to visible children, and that is
    // the label's chance to take the bubble down.
    panel->hide();
    // Both outcomes are accepted: the bubble deleted, or kept but hidden.
    QVERIFY(!label->tipBubble() || !label->tipBubble()->isVisible());

    panel->show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    panel->hide(); // before the hover delay ends
    // Keeps the event loop running, so a hover timer that survived the hide would get its chance
    // to fire and show the bubble.
    QTest::qWait(700);
    QVERIFY(!label->tipBubble() || !label->tipBubble()->isVisible());
}

// Previously a name like "<b>Tom</b>" reached both tips as markup.
void TestLabels::elidedLabelTipsShowMarkupAsText()
{
    // Holds a paired tag, a lone ampersand and an image tag. Escaped, it starts with
    // "&lt;b&gt;Tom&lt;/b&gt; &amp; &lt;img", and both kinds of tip must carry that form.
    const QString name = QStringLiteral("<b>Tom</b> & <img src=x> a name too long for this label");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bubbled = new CElidedLabel(&window);
    auto* tipped = new CElidedLabel(&window);
    layout->addWidget(bubbled);
    layout->addWidget(tipped);
    // Only this label uses the bubble; the other keeps the default and goes through QToolTip, so
    // one slot covers both routes to the screen.
    bubbled->setShowPopupToolTipAsNeeded(true);
    for (CElidedLabel* label : {bubbled, tipped}) {
        label->setText(name);
        label->setFixedWidth(80);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bubbled->showToolTip();
    QVERIFY(bubbled->tipBubble());
    QVERIFY(bubbled->tipBubble()->text().contains(name.toHtmlEscaped()));
    QVERIFY(!bubbled->tipBubble()->text().contains(QStringLiteral("<b>")));

    tipped->grab(); // the tool tip text is taken at paint time
    tipped->showToolTip();
    // The tool tip is polled for, since it need not be visible as soon as showToolTip() returns.
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
    QVERIFY(QToolTip::text().contains(name.toHtmlEscaped()));
    QVERIFY(!QToolTip::text().contains(QStringLiteral("<img")));
    // QToolTip is shared by the whole application, so the tip is dismissed here and not left for
    // later slots to find.
    QToolTip::hideText();
}

void TestLabels::autoElidedTwoLinesOfFour()
{
    CAutoElidedLabel label;
    label.setWordWrap(true);
    const QFontMetrics metrics = label.fontMetrics();
    const int W = 60;
    // Room for two lines of text and 2 px to spare, while the 58 letters need at least four lines,
    // so the label has to cut.
    label.setFixedSize(W, metrics.height() * 2 + 2);
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdef");
    label.setText(text);

    // Cut the text as the label must: longest prefix not wider than W.
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        // Starts at one character so that rest shrinks on each pass, even if a single letter were
        // wider than W.
        int take = 1;
        while (take < rest.size() && metrics.horizontalAdvance(rest.left(take + 1)) <= W)
            ++take;
        lines << rest.left(take);
        rest = rest.mid(take);
    }
    // Guards the test itself: if the font were so narrow that the text filled fewer lines, the
    // checks below would prove little.
    QVERIFY(lines.size() >= 4);
    const QString shown = label.text();
    QVERIFY(shown.startsWith(lines[0]));
    QVERIFY(shown.endsWith(QStringLiteral("...")));
    // Takes out what stands between the first line and the three dots. If the first line has 7
    // characters and the shown text 16, that is 16 - 7 - 3 = 6 characters. The lines follow each
    // other without a break character.
    const QString second = shown.mid(lines[0].size(), shown.size() - lines[0].size() - 3);
    QVERIFY(lines[1].startsWith(second));
    QVERIFY(second.size() < lines[1].size());
    // The second line and its dots together must stay strictly under W, which is why it holds
    // fewer characters than an uncut second line would.
    QVERIFY(metrics.horizontalAdvance(second) < W - metrics.horizontalAdvance(QStringLiteral("...")));
    // text() returns what is displayed; the whole text remains available through fullText().
    QCOMPARE(label.fullText(), text);
}

void TestLabels::autoElidedOneLineFallsBack()
{
    CAutoElidedLabel label;
    label.setWordWrap(true);
    // One line and 3 px: too low for a second line, so despite word wrap the label must give the
    // same result as Qt's own single-line eliding at 70 px.
    label.setFixedSize(70, label.fontMetrics().height() + 3);
    const QString text = QStringLiteral("one line only, but far too long");
    label.setText(text);
    QCOMPARE(label.text(), label.fontMetrics().elidedText(text, Qt::ElideRight, 70));
}

void TestLabels::autoElidedModesNeverStall_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    // Four modes by three widths make twelve rows. Width 0 leaves no room for even one character,
    // the case in which a loop that waits for text to fit would not end.
    for (int mode : {int(Qt::ElideLeft), int(Qt::ElideRight), int(Qt::ElideMiddle), int(Qt::ElideNone)}) {
        for (int width : {0, 3, 40})
            QTest::addRow("mode %d width %d", mode, width) << mode << width;
    }
}

void TestLabels::autoElidedModesNeverStall()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    CAutoElidedLabel label;
    label.setWordWrap(true);
    label.setElideMode(Qt::TextElideMode(mode));
    label.setFixedSize(width, label.fontMetrics().height() * 3 + 2);
    label.setText(QString(5000, QLatin1Char('m')));
    // ElideNone must keep all 5000 characters at each width, 0 included; the other modes must mark
    // their cut with dots, whether or not the dots fit.
    if (mode == Qt::ElideNone)
        QCOMPARE(label.text().size(), 5000);
    else
        QVERIFY(label.text().contains(QStringLiteral("...")));
}

// The three rows leave different things to clear: a text shown whole, a single line cut short and
// a wrapped text cut over two lines.
void TestLabels::autoElidedClearedShowsNothing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("wordWrap");
    QTest::newRow("a name that fits") << "李雷" << false;
    QTest::newRow("a name cut short") << "一个很长很长很长很长很长的学生名字" << false;
    QTest::newRow("two wrapped lines") << "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz" << true;
}

// A reused row handed a student without a name.
void TestLabels::autoElidedClearedShowsNothing()
{
    QFETCH(QString, before);
    QFETCH(bool, wordWrap);
    CAutoElidedLabel label;
    label.setWordWrap(wordWrap);
    label.setFixedSize(60, label.fontMetrics().height() * 2 + 2);
    label.setText(before);
    QVERIFY(!label.text().isEmpty());
    // Both the displayed text and the stored full text must go. Were the full text kept, the
    // resize further down could bring the old name back.
    label.setText(QString());
    QCOMPARE(label.text(), QString());
    QCOMPARE(label.fullText(), QString());
    label.setFixedWidth(80); // a resize recomputes nothing from the old text
    QCOMPARE(label.text(), QString());
    // Clearing must not leave the label stuck: setting the same text as before has to show it
    // again.
    label.setText(before);
    QVERIFY(!label.text().isEmpty());
}

void TestLabels::comboLabelMenu()
{
    CComboLabel combo;
    combo.resize(120, 24);
    combo.setLabelText(QStringLiteral("Filter"));
    combo.setComboList({{QStringLiteral("All"), QStringLiteral("all")}, {QStringLiteral("Hands up"), QStringLiteral("hands")}});
    combo.setSelection(QStringLiteral("hands"));
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy spy(&combo, &CComboLabel::sigSelectionChanged);

    // Opens the menu, notes which entries are checked, triggers the one with the given value and
    // closes the menu. onShowSelectMenu() returns when the menu has closed, so the timer must be
    // set before the call and does its work while the menu is up. That also keeps the pointer to
    // the caller's list valid.
    auto pick = [&combo](const QString& value, QStringList* checked) {
        QTimer::singleShot(50, &combo, [&combo, value, checked] {
            QMenu* menu = combo.openMenu();
            // A failed QVERIFY returns from the lambda alone, not from the test; the checks after
            // pick() then report the missing result.
            QVERIFY(menu);
            // The check marks are read in a pass of their own, before any trigger, because
            // triggering a checkable action can change them.
            for (QAction* a : menu->actions()) {
                if (a->isChecked())
                    checked->append(a->property("value").toString());
            }
            for (QAction* a : menu->actions()) {
                if (a->property("value").toString() == value)
                    a->trigger();
            }
            // Triggering an action from code doesn't close its menu, so without this the call that
            // opened it would not return.
            menu->close();
        });
        combo.onShowSelectMenu(true);
    };

    QStringList checked;
    pick(QStringLiteral("hands"), &checked); // the entry already selected
    QCOMPARE(checked, QStringList{QStringLiteral("hands")});
    // Picking the entry that is already selected still emits. The signal carries the value
    // "hands", not the visible caption "Hands up".
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toString(), QStringLiteral("hands"));
    QVERIFY(!combo.openMenu()); // the menu is gone once the call ends

    checked.clear();
    pick(QStringLiteral("all"), &checked);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(combo.selection(), QStringLiteral("all"));

    // A selection no choice carries: no checked entry; closing without a pick emits nothing.
    combo.setSelection(QStringLiteral("nobody"));
    checked.clear();
    spy.clear();
    // A null value matches neither "all" nor "hands", so nothing is triggered and the menu is
    // simply closed.
    pick(QString(), &checked);
    QVERIFY(checked.isEmpty());
    QCOMPARE(spy.count(), 0);
    // The arrow button must pop back out when the menu closes, also when nothing was picked.
    QCOMPARE(combo.findChild<QPushButton*>(QStringLiteral("drop_down_button"))->isChecked(), false);
}

void TestLabels::comboLabelEmptyList()
{
    CComboLabel combo;
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy spy(&combo, &CComboLabel::sigSelectionChanged);
    // The -1 shows whether the timer ran: if the menu never opened, the value would stay at -1 and
    // fail against the expected 0.
    int actions = -1;
    QTimer::singleShot(50, &combo, [&] {
        QVERIFY(combo.openMenu());
        actions = combo.openMenu()->actions().size();
        combo.openMenu()->close();
    });
    combo.onShowSelectMenu(true);
    QCOMPARE(actions, 0);
    QCOMPARE(spy.count(), 0);
}

// Walks both arrows through on and off. The signal's flag alone doesn't tell the state: false
// comes from switching ascending off and also from switching descending on, and true from
// ascending on or descending off. A receiver has to ask isChecked() as well.
void TestLabels::sortIndicatorClicks()
{
    CSortIndicatorLabel header;
    header.setLabelText(QStringLiteral("Score"));
    auto* ascend = header.findChild<QPushButton*>(QStringLiteral("ascend_order_button"));
    auto* descend = header.findChild<QPushButton*>(QStringLiteral("descend_order_button"));
    QVERIFY(ascend && descend);
    QSignalSpy spy(&header, &CSortIndicatorLabel::sigAscendOrder);
    QVERIFY(!header.isChecked());

    ascend->click();
    QVERIFY(header.isChecked());
    // takeFirst() removes the emission it reads, so each later check sees the signal of its own
    // click.
    QCOMPARE(spy.takeFirst().at(0).toBool(), true);
    ascend->click(); // the checked arrow again: sorting off
    QVERIFY(!header.isChecked());
    QCOMPARE(spy.takeFirst().at(0).toBool(), false);

    descend->click();
    QVERIFY(header.isChecked());
    QVERIFY(!ascend->isChecked());
    QCOMPARE(spy.takeFirst().at(0).toBool(), false);
    descend->click();
    QVERIFY(!header.isChecked());
    QCOMPARE(spy.takeFirst().at(0).toBool(), true);
}

void TestLabels::sortIndicatorSetChecked()
{
    CSortIndicatorLabel header;
    QSignalSpy spy(&header, &CSortIndicatorLabel::sigAscendOrder);
    // Setting the state from code checks both arrows together and emits nothing, unlike a click,
    // so an owner can restore a state without setting off a new sort.
    header.setChecked(true);
    QVERIFY(header.isChecked());
    QVERIFY(header.findChild<QPushButton*>(QStringLiteral("ascend_order_button"))->isChecked());
    QVERIFY(header.findChild<QPushButton*>(QStringLiteral("descend_order_button"))->isChecked());
    QCOMPARE(spy.count(), 0);
}

void TestLabels::screenshot()
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget{background:#2b2b2b;color:white;}"));
    auto* layout = new QVBoxLayout(&window);
    auto* common = new CCommonLabel(&window);
    common->setFixedWidth(120);
    layout->addWidget(common);
    auto* elided = new CElidedLabel(&window);
    elided->setText(QStringLiteral("An elided label with a long student name"));
    elided->setFixedWidth(150);
    layout->addWidget(elided);
    auto* autoElided = new CAutoElidedLabel(&window);
    autoElided->setWordWrap(true);
    autoElided->setFixedSize(150, 40);
    autoElided->setText(QStringLiteral("An auto-elided label over two lines with more text than fits in them"));
    layout->addWidget(autoElided);
    auto* combo = new CComboLabel(&window);
    combo->setLabelText(QStringLiteral("All students"));
    combo->setArrowButtonText(QString(QChar(0xE6F5)), 12);
    layout->addWidget(combo);
    auto* sort = new CSortIndicatorLabel(&window);
    sort->setLabelText(QStringLiteral("Score"));
    layout->addWidget(sort);
    window.resize(220, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Set after the window is shown, when the label has its final width of 120 px to break the
    // text by.
    common->setWrapText(QStringLiteral("A common label broken into lines"));
    QCoreApplication::processEvents(); // let the layout take the new height
    widgettest::saveShot(&window, QStringLiteral("labels"));
    // Each label's text is painted over the dark window.
    const QImage shot = widgettest::painted(&window);
    // The background colour passed here must equal the #2b2b2b of the style sheet above, or plain
    // background would count as ink. The labels are direct children of the window, so geometry()
    // already gives their place in the picture.
    for (QWidget* label : QList<QWidget*>{common, elided, autoElided, combo, sort})
        QVERIFY2(widgettest::inkPixels(shot, label->geometry(), QColor(0x2b, 0x2b, 0x2b)) > 30, label->metaObject()->className());
}

// Provides main() with the QApplication that widgets need. The .moc file is included below because
// the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
