// The eight drawing-tool panels: their frame, what each option click sends and records, values
// written out of range through the meta-object system, the marks of the chosen colour, width and
// kind, and the order of their signals.
#include "CMaterialBadge.h"
#include "PanelKit.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace palettetest;

namespace {
// Lets the data table write expected messages as raw strings with unescaped quotes, decoded as
// UTF-8.
QString json(const char* text)
{
    return QString::fromUtf8(text);
}
// The eraser's message is the one sent in Qt's indented layout, while the others are compact.
// Running the expected text through the same writer avoids spelling out its spaces and line breaks
// by hand.
QString indented(const QString& compactText)
{
    return QString::fromUtf8(QJsonDocument::fromJson(compactText.toUtf8()).toJson(QJsonDocument::Indented));
}
// Colour of a round dot or a kind option that is not chosen. Colours are compared as strings, so
// the lower case matters.
const QString kIdle = QStringLiteral("#d8d8d8");
// The idle colour of the text sizes and of the stroke and fill buttons, which differs from the one
// for dots.
const QString kIdleOption = QStringLiteral("#B4B9C5");
} // namespace

// Tests the panels without a palette. makePanel() wraps one panel by its kind name together with a
// log of its messages, its colour changes and the order of both, so most tests are one body run
// over rows of kinds. Options are found by widget type and position, so a new or moved button
// shifts the indexes used here.
class TestPanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each data row as well as each test, so that events recorded by one row are not
    // counted in the next.
    void init() { takeEvents(); }

    void frame_data();
    void frame();
    void showsAboveTheAnchor_data();
    void showsAboveTheAnchor();
    void widthClicks_data();
    void widthClicks();
    void textSizeClicks_data();
    void textSizeClicks();
    void eraserSizes_data();
    void eraserSizes();
    void clearKinds();
    void outOfRange_data();
    void outOfRange();
    void propertyWritesOnlyStore_data();
    void propertyWritesOnlyStore();
    void colourMarks_data();
    void colourMarks();
    void colourClickOrder_data();
    void colourClickOrder();
    void shapeKindsSwitchTheOptionRow();
    void strokeAndFillFollowTheColour();
    void optionKindsTakeTheColour();
    void clearButtonLooks();
    void screenshots();
};

void TestPanels::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    startTracker();
}

// Some object names are shared: the shape panel is called "LinePanel" like the line panel, and the
// coordinate and text panels "PenPanel" like the pen. The style sheet selects by class and object
// name together, so changing one of them without the other loses the frame and background.
void TestPanels::frame_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QSize>("size");
    QTest::newRow("shape") << "shape" << "CCirclePanel" << "LinePanel" << QSize(414, 200);
    QTest::newRow("line") << "line" << "CLinePanel" << "LinePanel" << QSize(328, 185);
    QTest::newRow("coordinate") << "coordinate" << "CCoordinatePanel" << "PenPanel" << QSize(328, 136);
    QTest::newRow("eraser") << "eraser" << "CEraserPanel" << "EraserPanel" << QSize(48, 225);
    QTest::newRow("clear") << "clear" << "CClearPanel" << "ClearPanel" << QSize(220, 156);
    QTest::newRow("pen") << "pen" << "CPenPanel" << "PenPanel" << QSize(328, 136);
    QTest::newRow("text") << "text" << "CTextPanel" << "PenPanel" << QSize(328, 136);
    QTest::newRow("polygon") << "polygon" << "CPolygonPanel" << "PolygonPanel" << QSize(328, 115);
}

// Checks what the panels have in common: a fixed size, a window that takes no focus and starts
// hidden, rounded corners and a painted background.
void TestPanels::frame()
{
    QFETCH(QString, kind);
    QFETCH(QString, className);
    QFETCH(QString, objectName);
    QFETCH(QSize, size);
    auto any = makePanel(kind);
    QWidget* panel = any->get();
    QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), className);
    // The panels derive from QWidget directly, with no shared base class in the meta-object chain.
    QCOMPARE(panel->metaObject()->superClass(), &QWidget::staticMetaObject);
    QCOMPARE(panel->objectName(), objectName);
    // Equal minimum and maximum sizes fix the size, so a layout cannot stretch the panel.
    QCOMPARE(panel->minimumSize(), size);
    QCOMPARE(panel->maximumSize(), size);
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    // 2061 is 2048 for the frameless hint plus 13 for the tool tip window type. The stay-on-top
    // bit is removed first and checked on its own.
    QCOMPARE(int(panel->windowFlags() & ~Qt::WindowStaysOnTopHint), 2061); // tool tip, frameless
    QVERIFY(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));     // floats above other windows
    QVERIFY(panel->isHidden());
    QCOMPARE(panel->styleSheet(),
             className + QLatin1Char('#') + objectName
                 + QStringLiteral("{background-color:rgb(45,45,45);border-radius:2px;border:1px solid rgba(67,68,82,1);}"));
    // Rounded: the corners are cut from the mask, the rest is kept.
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // Read after the panel is shown. The two opposite corner pixels must be missing, while a point
    // 4 pixels in and the middles of two edges must be present.
    const QRegion mask = panel->mask();
    QVERIFY(!mask.contains(QPoint(0, 0)));
    QVERIFY(!mask.contains(QPoint(size.width() - 1, size.height() - 1)));
    QVERIFY(mask.contains(QPoint(4, 4)));
    QVERIFY(mask.contains(QPoint(size.width() / 2, 0)));
    QVERIFY(mask.contains(QPoint(0, size.height() / 2)));
    // The style sheet's background is painted.
    const QImage image = panel->grab().toImage();
    // Three pixels above the lower edge lies inside the one-pixel border, so this reads the
    // background and not the frame.
    QCOMPARE(image.pixelColor(size.width() / 2, size.height() - 3), QColor(45, 45, 45));
    // A panel that was never opened sends its first message when asked.
    any->gen(false);
    QCOMPARE(any->log->sent.size(), 1);
    QCOMPARE(any->log->sent.first().select, false);
}

// One row for each kind, so a kind added to panelKinds() is covered without a change here.
void TestPanels::showsAboveTheAnchor_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : panelKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestPanels::showsAboveTheAnchor()
{
    QFETCH(QString, kind);
    QWidget window;
    // The anchor is placed well down the screen to leave room above it: even the tallest panel,
    // the eraser's with 225 pixels, fits between the screen's top and the button.
    window.setGeometry(100, 400, 600, 200);
    auto* anchor = new QPushButton(&window);
    anchor->setGeometry(250, 120, 48, 48);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto any = makePanel(kind);
    QWidget* panel = any->get();
    any->show(anchor, true);
    QVERIFY(panel->isVisible());
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(0, 0));
    QCOMPARE(panel->geometry().left(), anchorTop.x());
    // QRect::bottom() is top + height - 1, hence the added 1: a panel whose last pixel row is 519
    // touches an anchor that starts at 520.
    QCOMPARE(panel->geometry().bottom() + 1, anchorTop.y()); // its bottom edge on the anchor's top edge
    // Hiding does not depend on the anchor: another widget and, further down, a null pointer both
    // work when the flag is false.
    any->show(&window, false);
    QVERIFY(!panel->isVisible());
    any->show(anchor, true);
    QVERIFY(panel->isVisible());
    any->show(nullptr, false);
    QVERIFY(!panel->isVisible());
}

// Maps the position of a dot to the stroke width in the message, thickest first. The pen's events
// follow their own numbering, so position 0 records the name ending in 5 and position 1 the one
// ending in 3; do not derive one from the other.
void TestPanels::widthClicks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("strokeWidth");
    QTest::addColumn<QString>("event"); // empty: none
    QTest::addColumn<int>("messages");
    const char* penEvents[] = {"zbj_jj_hbzh5", "zbj_jj_hbzh3", "zbj_jj_hbzh4", "zbj_jj_hbzh2", "zbj_jj_hbzh1"};
    const int penWidths[] = {6, 4, 3, 2, 1};
    for (int i = 0; i < 5; ++i)
        QTest::addRow("pen %d", i) << "pen" << i << penWidths[i] << QString::fromLatin1(penEvents[i]) << 1;
    // Four widths for the polygon and three for shape, line and coordinate, so the same index
    // means different widths: index 2 is 3 for the pen, 2 for the polygon and 1 for the others.
    const int polygonWidths[] = {6, 4, 2, 1};
    for (int i = 0; i < 4; ++i)
        QTest::addRow("polygon %d", i) << "polygon" << i << polygonWidths[i] << QString() << 1;
    const int shapeWidths[] = {4, 2, 1};
    for (int i = 0; i < 3; ++i) {
        // The shape panel's second identical message is kept: the page may rely on it.
        QTest::addRow("shape %d", i) << "shape" << i << shapeWidths[i] << QString() << 2;
        QTest::addRow("line %d", i) << "line" << i << shapeWidths[i] << QString() << 1;
        QTest::addRow("coordinate %d", i) << "coordinate" << i << shapeWidths[i] << QString() << 1;
    }
}

void TestPanels::widthClicks()
{
    QFETCH(QString, kind);
    QFETCH(int, index);
    QFETCH(int, strokeWidth);
    QFETCH(QString, event);
    QFETCH(int, messages);
    auto any = makePanel(kind);
    QWidget* panel = any->get();
    // Ordered as the data rows count them, so the index serves for the click, for the property and
    // for the colour check.
    const QList<CRoundButton*> widths = dots(panel);
    // Twice: a click on the width already chosen sends and records again.
    for (int round = 0; round < 2; ++round) {
        any->log->clear();
        widths.at(index)->click();
        QCOMPARE(any->log->sent.size(), messages);
        // For the shape panel this runs twice: both messages must carry the same text and the same
        // select flag.
        for (const Sent& sent : any->log->sent) {
            QCOMPARE(sent.text, any->log->sent.first().text);
            QVERIFY(sent.select);
            const QJsonObject message = QJsonDocument::fromJson(sent.text.toUtf8()).object();
            QCOMPARE(message.value(QStringLiteral("strokeWidth")).toInt(), strokeWidth);
        }
        // The property holds the position of the dot, not the stroke width: a click on the pen's
        // third dot stores 2 and sends 3.
        QCOMPARE(panel->property("m_dwPenWidth").toInt(), index);
        // The recorded entry is the event id with "/0090" added; rows without an event expect an
        // empty list.
        QCOMPARE(takeEvents(), event.isEmpty() ? QStringList() : QStringList{event + QStringLiteral("/0090")});
        // Exactly the clicked dot shows the colour in force, the others fall back to the idle
        // grey, also on the second click.
        for (int i = 0; i < widths.size(); ++i)
            QCOMPARE(widths.at(i)->renderColor(), i == index ? QStringLiteral("#EF4C4F") : kIdle);
    }
}

// The side is both the edge of the square button and the pixel size of its glyph; the size is what
// the message sends as stroke width. Position 0, for example, is a 20-pixel button that sends 38.
// As with the pen, the event numbers do not follow the positions.
void TestPanels::textSizeClicks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("event");
    QTest::newRow("0") << 0 << 20 << 38 << "zbj_jj_wzzh4";
    QTest::newRow("1") << 1 << 16 << 28 << "zbj_jj_wzzh2";
    QTest::newRow("2") << 2 << 14 << 21 << "zbj_jj_wzzh3";
    QTest::newRow("3") << 3 << 12 << 14 << "zbj_jj_wzzh1";
}

void TestPanels::textSizeClicks()
{
    QFETCH(int, index);
    QFETCH(int, side);
    QFETCH(int, size);
    QFETCH(QString, event);
    auto any = makePanel(QStringLiteral("text"));
    QWidget* panel = any->get();
    // The text panel has further push buttons; the four sizes come first in the list.
    const QList<QPushButton*> sizes = buttonsOf<QPushButton>(panel).mid(0, 4);
    QCOMPARE(sizes.at(index)->size(), QSize(side, side));
    QCOMPARE(sizes.at(index)->font().pixelSize(), side);
    QCOMPARE(sizes.at(index)->text(), QString(QChar(0xE6D8)));
    // The second round repeats the same click: choosing the size in force sends and records once
    // more.
    for (int round = 0; round < 2; ++round) {
        any->log->clear();
        sizes.at(index)->click();
        QCOMPARE(any->log->sent.size(), 1);
        QVERIFY(any->log->sent.first().select);
        QCOMPARE(QJsonDocument::fromJson(any->log->last().toUtf8()).object().value(QStringLiteral("strokeWidth")).toInt(), size);
        QCOMPARE(takeEvents(), QStringList{event + QStringLiteral("/0090")});
        for (int i = 0; i < sizes.size(); ++i)
            // The sheet the panel set (the glyph's own rule for its font follows it).
            QVERIFY(sizes.at(i)->styleSheet().contains(QStringLiteral("color:%1}").arg(i == index ? "#EF4C4F" : kIdleOption)));
    }
}

// Position and size in one table: the dots run from the smallest to the largest, unlike the stroke
// widths of the other panels.
void TestPanels::eraserSizes_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    const int sizes[] = {14, 18, 24, 32, 40};
    for (int i = 0; i < 5; ++i)
        QTest::addRow("%d px", sizes[i]) << i << sizes[i];
}

// Each dot is drawn as large as the eraser it stands for. The chosen one is marked by its active
// ring and not by a colour, so the checks read isActive().
void TestPanels::eraserSizes()
{
    QFETCH(int, position);
    QFETCH(int, size);
    auto any = makePanel(QStringLiteral("eraser"));
    QWidget* panel = any->get();
    const QList<CRoundButton*> buttons = dots(panel);
    QCOMPARE(buttons.size(), 5);
    QCOMPARE(buttons.at(position)->size(), QSize(size, size));
    // The button's drawn radius is half its side, but the message's "radius" field and the
    // property carry the full side: the 40-pixel dot draws with 20 and sends 40.
    QCOMPARE(buttons.at(position)->renderRadius(), size / 2);
    QCOMPARE(buttons.at(position)->renderColor(), kIdle);
    QVERIFY(buttons.last()->isActive()); // 40 at start
    for (int round = 0; round < 2; ++round) {
        any->log->clear();
        buttons.at(position)->click();
        QCOMPARE(any->log->texts(), QStringList{indented(QStringLiteral("{\"radius\":%1,\"type\":\"eraser\"}").arg(size))});
        QVERIFY(any->log->sent.first().select);
        QCOMPARE(panel->property("m_dwRadius").toInt(), size);
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->isActive(), i == position);
    }
    // Eraser sizes are not tracked; five different sizes clicked twice leave no events.
    QCOMPARE(takeEvents(), QStringList());
}

// The kinds count from 1 and the buttons from 0, hence the "kind - 1" throughout. Each kind stands
// for one type text in the message.
void TestPanels::clearKinds()
{
    auto any = makePanel(QStringLiteral("clear"));
    const QList<CClearButton*> buttons = clearButtons(any->get());
    QCOMPARE(buttons.size(), 3);
    const QStringList types{QStringLiteral("eraserrectangle"), QStringLiteral("deleteSelectData"), QStringLiteral("deletePageData")};
    // The sequence repeats kind 1 directly, to show that a second click on the same button sends
    // again, and ends on a kind used before.
    for (int kind : {2, 3, 1, 1, 3}) {
        any->log->clear();
        buttons.at(kind - 1)->click();
        QCOMPARE(any->log->texts(), QStringList{QStringLiteral("{\"type\":\"%1\"}").arg(types.at(kind - 1))});
        QVERIFY(any->log->sent.first().select);
        // The three kinds share one event id, so the record does not tell which of them was
        // clicked.
        QCOMPARE(takeEvents(), QStringList{QStringLiteral("rade/0090")});
        // The palette's later request repeats the last kind.
        any->log->clear();
        any->gen(false);
        QCOMPARE(any->log->texts(), QStringList{QStringLiteral("{\"type\":\"%1\"}").arg(types.at(kind - 1))});
        QCOMPARE(any->log->sent.first().select, false);
    }
    // Catches an event from the last request; one from an earlier request would have spoilt the
    // comparison in the following round.
    QCOMPARE(takeEvents(), QStringList());
}

// A value written through the meta-object system that no button offers; then the palette asks for
// the message. The panel sends the message the format gives for that value, and keeps its colour.
void TestPanels::outOfRange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    // For the pen and the polygon a width outside the offered positions leaves "strokeWidth" out
    // of the message altogether.
    QTest::newRow("pen width -1") << "pen" << "m_dwPenWidth" << QVariant(-1) << json(R"({"color":"#EF4C4F","type":"brush"})");
    QTest::newRow("pen width 5") << "pen" << "m_dwPenWidth" << QVariant(5) << json(R"({"color":"#EF4C4F","type":"brush"})");
    QTest::newRow("pen width 9") << "pen" << "m_dwPenWidth" << QVariant(9) << json(R"({"color":"#EF4C4F","type":"brush"})");
    // A colour that is not offered is replaced by "#EF4C4F" in the message, although the property
    // keeps the written value. The same goes for the text, shape and coordinate panels.
    QTest::newRow("pen colour not offered") << "pen" << "m_strCurColor" << QVariant("#123456") << json(R"({"color":"#EF4C4F","strokeWidth":2,"type":"brush"})");
    QTest::newRow("polygon width 4") << "polygon" << "m_dwPenWidth" << QVariant(4) << json(R"({"color":"#EF4C4F","mark":false,"type":"polygon_edit"})");
    QTest::newRow("polygon width -1") << "polygon" << "m_dwPenWidth" << QVariant(-1) << json(R"({"color":"#EF4C4F","mark":false,"type":"polygon_edit"})");
    // The text panel does not leave the field out: an unknown size is sent as 38, the largest.
    QTest::newRow("text size 0") << "text" << "m_dwTextSize" << QVariant(0) << json(R"({"color":"#EF4C4F","strokeWidth":38,"type":"text_edit"})");
    QTest::newRow("text size 7") << "text" << "m_dwTextSize" << QVariant(7) << json(R"({"color":"#EF4C4F","strokeWidth":38,"type":"text_edit"})");
    QTest::newRow("text size -1") << "text" << "m_dwTextSize" << QVariant(-1) << json(R"({"color":"#EF4C4F","strokeWidth":38,"type":"text_edit"})");
    QTest::newRow("text colour not offered") << "text" << "m_dwCurColor" << QVariant("#123456") << json(R"({"color":"#EF4C4F","strokeWidth":21,"type":"text_edit"})");
    // Shape, line and coordinate behave like the text panel: an unknown width is sent as 4, their
    // thickest.
    QTest::newRow("shape width -1") << "shape" << "m_dwPenWidth" << QVariant(-1) << json(R"({"color":"#EF4C4F","fill":false,"strokeWidth":4,"type":"ellipse"})");
    QTest::newRow("shape width 9") << "shape" << "m_dwPenWidth" << QVariant(9) << json(R"({"color":"#EF4C4F","fill":false,"strokeWidth":4,"type":"ellipse"})");
    // An unknown kind, here and for the line panel, drops the "type" field, while colour, width
    // and the flags are still sent.
    QTest::newRow("shape kind 0") << "shape" << "m_dwEclipseType" << QVariant(0) << json(R"({"color":"#EF4C4F","fill":false,"strokeWidth":2})");
    QTest::newRow("shape kind 6") << "shape" << "m_dwEclipseType" << QVariant(6) << json(R"({"color":"#EF4C4F","fill":false,"strokeWidth":2})");
    QTest::newRow("shape fill 0") << "shape" << "m_dwFillType" << QVariant(0) << json(R"({"color":"#EF4C4F","fill":false,"strokeWidth":2,"type":"ellipse"})");
    QTest::newRow("shape colour not offered") << "shape" << "m_dwCurColor" << QVariant("#123456") << json(R"({"color":"#EF4C4F","fill":false,"strokeWidth":2,"type":"ellipse"})");
    QTest::newRow("line kind 0") << "line" << "m_dwLineType" << QVariant(0) << json(R"({"color":"#EF4C4F","mark":false,"strokeWidth":2})");
    QTest::newRow("line kind 4") << "line" << "m_dwLineType" << QVariant(4) << json(R"({"color":"#EF4C4F","mark":false,"strokeWidth":2})");
    QTest::newRow("line width 9") << "line" << "m_dwPenWidth" << QVariant(9) << json(R"({"color":"#EF4C4F","mark":false,"strokeWidth":4,"type":"line_edit"})");
    QTest::newRow("coordinate width -1") << "coordinate" << "m_dwPenWidth" << QVariant(-1) << json(R"({"color":"#EF4C4F","strokeWidth":4,"type":"coord_sys"})");
    QTest::newRow("coordinate colour not offered") << "coordinate" << "m_dwCurColor" << QVariant("#123456") << json(R"({"color":"#EF4C4F","strokeWidth":2,"type":"coord_sys"})");
    // For the clear panel the type is the whole message, so an unknown kind leaves an empty
    // object.
    QTest::newRow("clear kind 7") << "clear" << "m_dwClearType" << QVariant(7) << json("{}");
    QTest::newRow("clear kind 0") << "clear" << "m_dwClearType" << QVariant(0) << json("{}");
    // The eraser does no mapping: the stored number goes out as it is, offered or not.
    QTest::newRow("eraser size not offered") << "eraser" << "m_dwRadius" << QVariant(17) << indented(json(R"({"radius":17,"type":"eraser"})"));
}

void TestPanels::outOfRange()
{
    QFETCH(QString, kind);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    auto any = makePanel(kind);
    QWidget* panel = any->get();
    const QList<CRoundButton*> widthsBefore = dots(panel);
    // For a name that is not a declared property setProperty() returns false, so this also catches
    // a misspelt or removed property in the table.
    QVERIFY(panel->setProperty(qPrintable(property), value));
    // The value is stored unchanged; the fallback happens when the message is built.
    QCOMPARE(panel->property(qPrintable(property)), value);
    // The shape panel's notify signals send at once; every later request sends the same.
    const int sentByTheWrite = any->log->sent.size();
    QVERIFY(sentByTheWrite <= 1);
    any->gen(false);
    QCOMPARE(any->log->last(), message);
    if (sentByTheWrite)
        QCOMPARE(any->log->sent.first().text, message);
    // The marks stay where they were: one chosen colour, one width or size.
    if (!colours(panel).isEmpty()) {
        pickColour(panel, 5);
        QVERIFY(any->log->last().contains(QStringLiteral("\"color\":\"#56BEFF\"")));
        QCOMPARE(badgesShown(panel), QList<int>{5});
    }
    if (kind == QLatin1String("eraser")) {
        QVERIFY(widthsBefore.last()->isActive()); // 40 still ringed
        QCOMPARE(widthsBefore.first()->isActive(), false);
    }
    // Trackers of the sizes: a pen width outside 0-4 records nothing, a text size outside 1-3
    // records the largest size's event.
    takeEvents();
    if (auto* pen = qobject_cast<CPenPanel*>(panel)) {
        pen->trackPenWidth();
        // Read back from the panel because the rows differ: the colour row leaves the width at its
        // valid start value, so one event is due there and none in the width rows.
        const int width = pen->property("m_dwPenWidth").toInt();
        QCOMPARE(takeEvents().size(), width >= 0 && width <= 4 ? 1 : 0);
    }
    if (auto* text = qobject_cast<CTextPanel*>(panel)) {
        text->trackTextSize();
        const int size = text->property("m_dwTextSize").toInt();
        // Of the text rows just the colour row keeps a size within 1 to 3. It is the starting
        // position 2, the one that sends 21, and its event ends in 3.
        QCOMPARE(takeEvents(), QStringList{size >= 1 && size <= 3 ? QStringLiteral("zbj_jj_wzzh3/0090") : QStringLiteral("zbj_jj_wzzh4/0090")});
    }
}

// These values are all ones the buttons offer, so the missing reaction comes from the way of
// writing and not from the value. The shape panel has no rows because its notify signals do send.
void TestPanels::propertyWritesOnlyStore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("pen width") << "pen" << "m_dwPenWidth" << QVariant(0);
    QTest::newRow("pen colour") << "pen" << "m_strCurColor" << QVariant("#3DD769");
    QTest::newRow("text size") << "text" << "m_dwTextSize" << QVariant(0);
    QTest::newRow("text colour") << "text" << "m_dwCurColor" << QVariant("#3DD769");
    QTest::newRow("polygon width") << "polygon" << "m_dwPenWidth" << QVariant(0);
    QTest::newRow("polygon colour") << "polygon" << "m_dwCurColor" << QVariant("#3DD769");
    QTest::newRow("line width") << "line" << "m_dwPenWidth" << QVariant(0);
    QTest::newRow("coordinate width") << "coordinate" << "m_dwPenWidth" << QVariant(0);
    QTest::newRow("eraser size") << "eraser" << "m_dwRadius" << QVariant(14);
    QTest::newRow("clear kind") << "clear" << "m_dwClearType" << QVariant(3);
}

// A property write changes the stored value and nothing else: no message, no colour signal, no
// event and no new mark. Code that wants the marks to follow has to go through a click or another
// method of the panel.
void TestPanels::propertyWritesOnlyStore()
{
    QFETCH(QString, kind);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    auto any = makePanel(kind);
    QWidget* panel = any->get();
    QStringList dotColours;
    // Colour and ring are joined into one string per dot. The star is needed for the eraser, whose
    // dots share one colour and differ in the ring alone.
    for (CRoundButton* dot : dots(panel))
        dotColours.append(dot->renderColor() + (dot->isActive() ? "*" : ""));
    QVERIFY(panel->setProperty(qPrintable(property), value));
    QCOMPARE(panel->property(qPrintable(property)), value);
    QCOMPARE(any->log->sent.size(), 0);
    QCOMPARE(any->colourChanges.size(), 0);
    QStringList after;
    for (CRoundButton* dot : dots(panel))
        after.append(dot->renderColor() + (dot->isActive() ? "*" : ""));
    QCOMPARE(after, dotColours);
    QCOMPARE(takeEvents(), QStringList());
}

// An empty list means that no badge shows at first. That differs between the panels, as does the
// frame, although the colour in force at the start is the same for all six.
void TestPanels::colourMarks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("badgesAtStart");
    QTest::addColumn<bool>("framesSwatch"); // the chosen swatch gets a white frame
    QTest::newRow("pen") << "pen" << QList<int>{} << true;
    QTest::newRow("polygon") << "polygon" << QList<int>{} << true;
    QTest::newRow("shape") << "shape" << QList<int>{0} << true;
    QTest::newRow("line") << "line" << QList<int>{0} << false;
    QTest::newRow("text") << "text" << QList<int>{0} << false;
    QTest::newRow("coordinate") << "coordinate" << QList<int>{} << false;
}

// Follows a colour choice through everything it touches: badge, signal, message, property, swatch
// frame and the chosen width.
void TestPanels::colourMarks()
{
    QFETCH(QString, kind);
    QFETCH(QList<int>, badgesAtStart);
    QFETCH(bool, framesSwatch);
    auto any = makePanel(kind);
    QWidget* panel = any->get();
    const QList<ColorButton*> buttons = colours(panel);
    QCOMPARE(buttons.size(), 9);
    QStringList list;
    for (ColorButton* button : buttons) {
        list.append(button->color());
        QCOMPARE(button->size(), QSize(24, 24));
    }
    // The order is part of the contract, because the tests pick colours by index: 5 is "#56BEFF"
    // and 8 is white.
    QCOMPARE(list, QStringList({"#EF4C4F", "#FF9F5D", "#FFDA5D", "#3DD769", "#44D7B6", "#56BEFF", "#BE56FF", "#000000", "#FFFFFF"}));
    QCOMPARE(badgesShown(panel), badgesAtStart);
    // "#EF4C4F" is in force before any mark shows.
    any->gen(false);
    QVERIFY(any->log->last().contains(QStringLiteral("\"color\":\"#EF4C4F\"")));

    const QString plain = QStringLiteral("background:%1;border-radius:0px;border:0px;");
    const QString framed = QStringLiteral("background:%1;border-radius:0px;border:1px solid #ffffff;");
    // The repeated 3 shows that choosing the same colour again still emits both signals; 8 then
    // shows that the badge and the frame move and do not add up.
    for (int pick : {3, 3, 8}) {
        any->log->clear();
        any->colourChanges.clear();
        pickColour(panel, pick);
        QCOMPARE(badgesShown(panel), QList<int>{pick});
        QCOMPARE(any->colourChanges, QStringList{list.at(pick)});
        QCOMPARE(any->log->sent.size(), 1);
        QVERIFY(any->log->sent.first().select);
        QVERIFY(any->log->last().contains(QStringLiteral("\"color\":\"%1\"").arg(list.at(pick))));
        // The pen's property has a different name from that of the other five panels.
        QCOMPARE(panel->property(kind == QLatin1String("pen") ? "m_strCurColor" : "m_dwCurColor").toString(), list.at(pick));
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->swatch()->styleSheet(), (framesSwatch && i == pick ? framed : plain).arg(list.at(i)));
        // The chosen width (or size) takes the colour.
        const QList<CRoundButton*> widths = dots(panel);
        // Counts the dots in the picked colour: one if the panel has dots and none for the text
        // panel, whose sizes are glyph buttons. The idle grey is not among the offered colours, so
        // an idle dot is never counted by accident.
        int inColour = 0;
        for (CRoundButton* dot : widths)
            inColour += dot->renderColor() == list.at(pick) ? 1 : 0;
        QCOMPARE(inColour, widths.isEmpty() ? 0 : 1);
    }
    // A click on the rest of the colour button does nothing.
    any->log->clear();
    // The swatch inside the button is what reacts to a choice. The surrounding button can be
    // clicked without sending anything, and the badge stays on the last pick, 8.
    buttons.at(2)->click();
    QCOMPARE(any->log->sent.size(), 0);
    QCOMPARE(badgesShown(panel), QList<int>{8});
}

// A listener to both signals can count on the new colour before the message for five panels; for
// the shape panel it gets the message first.
void TestPanels::colourClickOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("order");
    const QStringList colourFirst{QStringLiteral("colour"), QStringLiteral("message")};
    QTest::newRow("pen") << "pen" << colourFirst;
    QTest::newRow("text") << "text" << colourFirst;
    QTest::newRow("polygon") << "polygon" << colourFirst;
    QTest::newRow("line") << "line" << colourFirst;
    QTest::newRow("coordinate") << "coordinate" << colourFirst;
    QTest::newRow("shape: the message first") << "shape" << QStringList{QStringLiteral("message"), QStringLiteral("colour")};
}

void TestPanels::colourClickOrder()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, order);
    auto any = makePanel(kind);
    any->order.clear();
    // The whole list is compared, so a signal sent twice would fail as well as one in the wrong
    // place.
    pickColour(any->get(), 4);
    QCOMPARE(any->order, order);
}

// The last two of the five shape kinds are the editable ones. They swap the stroke and fill
// buttons for the letter-mark box, and their message gains a "mark" field.
void TestPanels::shapeKindsSwitchTheOptionRow()
{
    auto any = makePanel(QStringLiteral("shape"));
    auto* panel = static_cast<CCirclePanel*>(any->get());
    // Needed because the checks use isVisible(), which is false for children of a hidden panel.
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    const QList<CMultiSourceButton*> kinds = options(panel);
    const QList<CMultiSourceBtnV2*> strokeFill = strokeAndFill(panel);
    const QList<CRoundButton*> widths = dots(panel);
    QCheckBox* mark = markBox(panel);
    const QStringList texts{QStringLiteral("圆"), QStringLiteral("方形"), QStringLiteral("三角形"), QStringLiteral("圆心圆"), QStringLiteral("焦点椭圆")};
    const int sizes[] = {40, 55, 70, 70, 85};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(kinds.at(i)->btnDesc(), texts.at(i));
        QCOMPARE(kinds.at(i)->width(), sizes[i]);
    }
    QCOMPARE(kinds.at(3)->fontText(), QChar(0xE622));
    QVERIFY(!mark->isVisible());

    strokeFill.at(1)->click(); // filled, then an editable figure: "fill" stays as it was
    // Starts with an editable kind, stays within that group, goes to the plain ones and returns,
    // so that the row is switched in both directions and also left as it is.
    for (int kind : {4, 5, 1, 2, 4}) {
        any->log->clear();
        kinds.at(kind - 1)->click();
        // Lets pending events run, so that visibility and layout are settled before they are read.
        QCoreApplication::processEvents();
        const bool editable = kind >= 4;
        QCOMPARE(mark->isVisible(), editable);
        QCOMPARE(strokeFill.at(0)->isVisible(), !editable);
        QCOMPARE(strokeFill.at(1)->isVisible(), !editable);
        QCOMPARE(panel->property("m_dwEclipseType").toInt(), kind);
        QCOMPARE(any->log->sent.size(), 1);
        const QJsonObject message = QJsonDocument::fromJson(any->log->last().toUtf8()).object();
        QCOMPARE(message.contains(QStringLiteral("mark")), editable);
        // The filled choice made before the loop survives while its button is hidden, and is sent
        // for editable kinds too.
        QCOMPARE(message.value(QStringLiteral("fill")).toBool(), true);
        // Plain: stroke, fill, separator, then the widths; editable: the widths, separator, letter marks.
        panel->layout()->activate();
        // The geometry is valid here because the layout has just been activated by hand; otherwise
        // the positions could still be those of the previous kind.
        if (editable)
            QVERIFY(mark->geometry().left() > widths.last()->geometry().right());
        else
            QVERIFY(strokeFill.at(1)->geometry().right() < widths.first()->geometry().left());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(kinds.at(i)->color(), i == kind - 1 ? QStringLiteral("#EF4C4F") : kIdle);
    }
    // The letter marks follow the check box.
    any->log->clear();
    // The loop ended on kind 4, so the box is visible and can be clicked.
    mark->click();
    QCOMPARE(any->log->sent.size(), 1);
    QVERIFY(any->log->last().contains(QStringLiteral("\"mark\":true")));
}

// Of the two buttons the chosen one wears the current colour and the other stays grey. A new
// colour therefore reaches the chosen button alone, and switching between them hands the colour
// over.
void TestPanels::strokeAndFillFollowTheColour()
{
    auto any = makePanel(QStringLiteral("shape"));
    QWidget* panel = any->get();
    const QList<CMultiSourceBtnV2*> strokeFill = strokeAndFill(panel);
    CMultiSourceBtnV2* stroke = strokeFill.at(0);
    CMultiSourceBtnV2* fill = strokeFill.at(1);
    QCOMPARE(stroke->btnDesc(), QStringLiteral("描边"));
    QCOMPARE(fill->btnDesc(), QStringLiteral("填充"));
    QCOMPARE(stroke->color(), QStringLiteral("#EF4C4F"));
    QCOMPARE(fill->color(), kIdleOption);
    pickColour(panel, 5);
    QCOMPARE(stroke->color(), QStringLiteral("#56BEFF"));
    QCOMPARE(fill->color(), kIdleOption);
    any->log->clear();
    fill->click();
    QCOMPARE(any->log->sent.size(), 1);
    QCOMPARE(stroke->color(), kIdleOption);
    QCOMPARE(fill->color(), QStringLiteral("#56BEFF"));
    // Tells the two drawings apart: 0 is the outline, 1 the filled figure. It belongs to the
    // button and does not change with the choice.
    QCOMPARE(stroke->renderType(), 0);
    QCOMPARE(fill->renderType(), 1);
    pickColour(panel, 7);
    QCOMPARE(fill->color(), QStringLiteral("#000000"));
    QCOMPARE(stroke->color(), kIdleOption);
    stroke->click();
    QCOMPARE(stroke->color(), QStringLiteral("#000000"));
    QCOMPARE(fill->color(), kIdleOption);
    QVERIFY(any->log->last().contains(QStringLiteral("\"fill\":false")));
}

// For the line panel the chosen kind and the chosen width both take the current colour, while the
// unchosen ones stay grey.
void TestPanels::optionKindsTakeTheColour()
{
    auto any = makePanel(QStringLiteral("line"));
    QWidget* panel = any->get();
    const QList<CMultiSourceButton*> kinds = options(panel);
    QCOMPARE(kinds.size(), 3);
    const QStringList texts{QStringLiteral("直线"), QStringLiteral("箭头"), QStringLiteral("虚线")};
    const ushort glyphs[] = {0xE635, 0xE636, 0xE644};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(kinds.at(i)->btnDesc(), texts.at(i));
        QCOMPARE(kinds.at(i)->fontText(), QChar(glyphs[i]));
        QCOMPARE(kinds.at(i)->size(), QSize(55, 20));
    }
    // The string form is needed because the panel is held as a plain QWidget, which does not
    // declare this signal; the name is looked up at run time.
    QSignalSpy kindChanges(panel, SIGNAL(LineTypeChanged()));
    kinds.at(2)->click();
    QCOMPARE(kindChanges.count(), 1);
    QCOMPARE(any->log->sent.size(), 1);
    QCOMPARE(kinds.at(2)->color(), QStringLiteral("#EF4C4F"));
    QCOMPARE(kinds.at(0)->color(), kIdle);
    pickColour(panel, 6);
    QCOMPARE(kinds.at(2)->color(), QStringLiteral("#BE56FF"));
    // Position 1 is the width in force at the start, so it is the dot that takes the colour
    // although no width was clicked.
    QCOMPARE(dots(panel).at(1)->renderColor(), QStringLiteral("#BE56FF"));
    // The kind returns from 3 to 1, a real change. Unlike the properties that only store, this one
    // announces the write.
    QVERIFY(panel->setProperty("m_dwLineType", 1)); // the notify signal goes out
    QCOMPARE(kindChanges.count(), 2);
}

// Covers the three buttons at rest, the look under the pointer and after it has left, and the way
// clicks reach the button through its child widgets.
void TestPanels::clearButtonLooks()
{
    auto any = makePanel(QStringLiteral("clear"));
    QWidget* panel = any->get();
    const QList<CClearButton*> buttons = clearButtons(panel);
    const int heights[] = {46, 64, 46};
    const ushort glyphs[] = {0xE69D, 0xE693, 0xE646};
    const QStringList texts{QStringLiteral("框选删除"), QStringLiteral("删除所选"), QStringLiteral("清除本页")};
    for (int i = 0; i < 3; ++i) {
        CClearButton* button = buttons.at(i);
        QCOMPARE(button->size(), QSize(220, heights[i]));
        QCOMPARE(button->objectName(), QStringLiteral("ClearButton"));
        QCOMPARE(button->glyphButton()->text(), QString(QChar(glyphs[i])));
        QCOMPARE(button->glyphButton()->geometry(), QRect(18, 12, 22, 22));
        QCOMPARE(button->descButton()->text(), texts.at(i));
        QCOMPARE(button->descButton()->geometry(), i < 2 ? QRect(52, 12, 56, 20) : QRect(52, 13, 56, 20));
        // The third button has no detail line and returns a null pointer. The first has one with
        // an empty text, so test the pointer and not the text before using it.
        QCOMPARE(bool(button->detailButton()), i < 2);
        // The children ignore the mouse so that a press on them lands on the clear button itself.
        for (QPushButton* child : {button->glyphButton(), button->descButton()})
            QVERIFY(child->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    QCOMPARE(buttons.at(0)->detailButton()->text(), QString());
    QCOMPARE(buttons.at(1)->detailButton()->text(), QStringLiteral("选中图案，按delete键删除"));
    QCOMPARE(buttons.at(1)->detailButton()->geometry(), QRect(52, 38, 150, 16));

    CClearButton* button = buttons.at(1);
    QCOMPARE(button->styleSheet(), QStringLiteral("#ClearButton{background-color:rgb(45,45,45);border-radius:2px;border:0px;}"));
    // The events are sent by hand, so the result does not depend on where the real pointer stands.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    QCOMPARE(button->styleSheet(), QStringLiteral("#ClearButton{background:rgb(0, 0, 0);border-radius:2px;border:0px;}"));
    QVERIFY(button->glyphButton()->styleSheet().contains(QStringLiteral("color:#ffffff")));
    QVERIFY(button->descButton()->styleSheet().contains(QStringLiteral("color:#ffffff")));
    QVERIFY(button->detailButton()->styleSheet().contains(QStringLiteral("color:#737883")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    // After the pointer left once: the translucent grey, not the colour of the start.
    QCOMPARE(button->styleSheet(), QStringLiteral("#ClearButton{background-color:rgba(51,51,51,0.7);border-radius:2px;border:0px;}"));
    QVERIFY(button->glyphButton()->styleSheet().contains(QStringLiteral("color:rgb(180,185,197)")));
    QVERIFY(button->descButton()->styleSheet().contains(QStringLiteral("color:rgb(227,231,239)")));
    QCOMPARE(button->detailButton()->styleSheet(), QStringLiteral("QPushButton{background:transparent;font-size:12px;border:0px;color:#737883;}"));

    // A click on the glyph or the text is a click of the clear button.
    panel->move(200, 200);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // One point inside each child: (28, 23) is on the glyph at 18 to 39 by 12 to 33, (70, 22) on
    // the description and (100, 46) on the detail line, which starts at 52, 38.
    for (const QPoint& at : {QPoint(28, 23), QPoint(70, 22), QPoint(100, 46)}) {
        any->log->clear();
        // The click goes to the window and not to a widget, so Qt itself finds the receiver under
        // the point. Sent straight to the button it would pass even if a child took the mouse. The
        // button's position is added because the coordinates are those of the panel.
        QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, Qt::NoModifier, button->geometry().topLeft() + at);
        QCOMPARE(any->log->texts(), QStringList{QStringLiteral("{\"type\":\"deleteSelectData\"}")});
    }
    // One event for each of the three clicks; the pointer entering and leaving records nothing.
    QCOMPARE(takeEvents().size(), 3);
}

// Each panel's picture before and after a choice: the choice shows (the two differ); with
// YQ_WIDGET_SHOTS set both are saved.
void TestPanels::screenshots()
{
    // The blocks below add up: a panel with colours, dots and a check box gets a change in each
    // before the second picture is taken.
    for (const QString& kind : panelKinds()) {
        auto any = makePanel(kind);
        QWidget* panel = any->get();
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QImage before = panel->grab().toImage();
        widgettest::saveShot(panel, QStringLiteral("panel-%1-start").arg(kind));
        bool chose = false;
        if (!colours(panel).isEmpty()) {
            pickColour(panel, 5);
            chose = true;
        }
        if (!dots(panel).isEmpty()) {
            dots(panel).first()->click();
            chose = true;
        }
        if (kind == QLatin1String("shape")) {
            // Index 3 is the first editable kind, which also brings up the letter-mark box that is
            // clicked further down.
            options(panel).at(3)->click();
            chose = true;
        }
        if (kind == QLatin1String("text")) {
            buttonsOf<QPushButton>(panel).first()->click();
            chose = true;
        }
        // The pointer is null for panels without the box, and the block is then skipped.
        if (QCheckBox* mark = markBox(panel)) {
            mark->click();
            chose = true;
        }
        if (kind == QLatin1String("clear")) {
            // The clear panel keeps no visible choice after a click, so its second picture shows
            // the look under the pointer instead.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(clearButtons(panel).at(1), &enter);
            chose = true;
        }
        QTest::qWait(20);
        const QImage after = panel->grab().toImage();
        widgettest::saveShot(panel, QStringLiteral("panel-%1-changed").arg(kind));
        // Fails for a kind that none of the blocks above handles, with a clearer message than two
        // equal pictures would give.
        QVERIFY2(chose, qPrintable(kind));
        QVERIFY2(after != before, qPrintable(QStringLiteral("%1: the choice does not show").arg(kind)));
    }
    // The clicks above recorded events that this test does not check; they are dropped here.
    takeEvents();
}

// Single slots and rows can be run by naming them on the command line, for example
// widthClicks:"pen 2", which helps because most tests here are driven by tables.
QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
