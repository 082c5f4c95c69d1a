// The tool messages byte for byte: each tool's first message and the message of every option
// change, against golden files; their key order and log lines; one JSON Schema over all of them.
#include "CCirclePanel.h"
#include "CClearPanel.h"
#include "CCoordinatePanel.h"
#include "CEraserPanel.h"
#include "CLinePanel.h"
#include "CPenPanel.h"
#include "CPolygonPanel.h"
#include "CTextPanel.h"
#include "ClearLayout.h"
#include "PaletteTestKit.h"
#include "PaletteToolMessage.h"
#include "logcapture/YqLogCapture.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QtTest>

#include <functional>
#include <memory>

using namespace palettetest;

namespace {

// One step of a scripted session with a panel: what the user does and what it is called.
struct Step {
    // More than a label: it is the golden file's base name, its prefix decides the expected
    // layout, and the ending "-first" means the select flag is expected to be false.
    QString name;
    // Holds plain pointers to a panel or its buttons, so the panel must still exist when the step
    // runs, which is after sessions_data has returned.
    std::function<void()> act;
    int messages; // how many messages the step sends (all the same text)
};

// Goes by the name alone: "eraser-size-14" is expected indented, "pen-width-0" compact.
bool isIndented(const QString& name)
{
    return name.startsWith(QLatin1String("eraser-")) || name.startsWith(QLatin1String("palette-"));
}

// QJsonDocument writes object keys in sorted order, so a text equals its compact form only if it
// has no extra white space and its keys are sorted already. Text that doesn't parse gives an empty
// string.
QString compact(const QString& text)
{
    return QString::fromUtf8(QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Compact));
}

// Reads the raw text, because parsing it would sort the keys and hide the order being tested.
// {"b":1,"a":2} gives b, a. Keys of nested objects would land in the same flat list.
QStringList keysInOrder(const QString& text)
{
    QStringList keys;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\"(\\w+)\":")).globalMatch(text);
    while (it.hasNext())
        keys.append(it.next().captured(1));
    return keys;
}

bool matchesGolden(const QString& name, const QString& text, QString* why)
{
    return palettetest::matchesGolden(QStringLiteral(YQ_GOLDEN_DIR), name, text, why);
}

} // namespace

// Lets QList<Step> be a test data column: addColumn and QFETCH need a metatype, and Qt supplies
// the one for the list once Step has its own.
Q_DECLARE_METATYPE(Step)

class TestToolMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void sessions_data();
    void sessions();
    void paletteOwnMessages_data();
    void paletteOwnMessages();
    void schemaHoldsForEveryMessage();
    void clearLayoutDeletesItemsKeepsWidgets();

private:
    // The panels are built once and keep their options from step to step. They are declared before
    // the logs, so they are destroyed after the logs attached to them.
    std::unique_ptr<CPenPanel> m_pen;
    std::unique_ptr<CTextPanel> m_text;
    std::unique_ptr<CPolygonPanel> m_polygon;
    std::unique_ptr<CCirclePanel> m_shape;
    std::unique_ptr<CLinePanel> m_line;
    std::unique_ptr<CCoordinatePanel> m_coordinate;
    std::unique_ptr<CEraserPanel> m_eraser;
    std::unique_ptr<CClearPanel> m_clear;
    // Owns the logs; m_logOf only borrows them, so an entry removed here would leave a dangling
    // pointer there.
    QList<std::shared_ptr<MessageLog>> m_logs;
    QMap<QString, MessageLog*> m_logOf; // by the steps' tool prefix
    // Names whose text matched its golden file, added by sessions and paletteOwnMessages and read
    // by schemaHoldsForEveryMessage. Qt Test runs the slots in the order they are declared, so
    // that one must stay below the other two.
    QStringList m_checked;
};

void TestToolMessages::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    startTracker();
    m_pen = std::make_unique<CPenPanel>();
    m_text = std::make_unique<CTextPanel>();
    m_polygon = std::make_unique<CPolygonPanel>();
    m_shape = std::make_unique<CCirclePanel>();
    m_line = std::make_unique<CLinePanel>();
    m_coordinate = std::make_unique<CCoordinatePanel>();
    m_eraser = std::make_unique<CEraserPanel>();
    m_clear = std::make_unique<CClearPanel>();
    // The auto parameter hands MessageLog each panel under its concrete type. The tool key must
    // equal the "tool" column in sessions_data.
    const auto track = [this](const QString& tool, auto* panel) {
        auto log = std::make_shared<MessageLog>(panel);
        m_logs.append(log);
        m_logOf.insert(tool, log.get());
    };
    track(QStringLiteral("pen"), m_pen.get());
    track(QStringLiteral("text"), m_text.get());
    track(QStringLiteral("polygon"), m_polygon.get());
    track(QStringLiteral("shape"), m_shape.get());
    track(QStringLiteral("line"), m_line.get());
    track(QStringLiteral("coordinate"), m_coordinate.get());
    track(QStringLiteral("eraser"), m_eraser.get());
    track(QStringLiteral("clear"), m_clear.get());
}

void TestToolMessages::cleanupTestCase()
{
    TrackerWire::drainStore();
}

// One session per tool, in order: the first message while the panel is untouched (as the palette
// asks for it, select flag false), then every option, each step on top of the ones before.
void TestToolMessages::sessions_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QList<Step>>("steps");
    // Only wraps the click: nothing is sent while the rows are built, and the button is pressed
    // when sessions runs the step.
    const auto click = [](QAbstractButton* button) { return [button] { button->click(); }; };
    const auto colourSteps = [](const QString& tool, QWidget* panel) {
        QList<Step> steps;
        // Colour 0 comes last, so picking it is a change from colour 8 and not a click on an
        // untouched palette.
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 0})
            steps.append({tool + QStringLiteral("-color-%1").arg(i), [panel, i] { pickColour(panel, i); }, 1});
        return steps;
    };

    CPenPanel* pen = m_pen.get();
    QList<Step> steps{{"pen-first", [pen] { pen->GenPaletteMessage(false); }, 1}};
    for (int i = 0; i < 5; ++i)
        steps.append({QStringLiteral("pen-width-%1").arg(i), click(dots(pen).at(i)), 1});
    QTest::newRow("pen") << "pen" << (steps + colourSteps("pen", pen));

    CTextPanel* text = m_text.get();
    // Takes the panel's first four push buttons as the sizes, so a push button placed ahead of
    // them would shift every text-size step.
    const QList<QPushButton*> sizes = buttonsOf<QPushButton>(text).mid(0, 4);
    steps = {{"text-first", [text] { text->GenPaletteMessage(false); }, 1}};
    for (int i = 0; i < 4; ++i)
        steps.append({QStringLiteral("text-size-%1").arg(i), click(sizes.at(i)), 1});
    QTest::newRow("text") << "text" << (steps + colourSteps("text", text));

    CPolygonPanel* polygon = m_polygon.get();
    steps = {{"polygon-first", [polygon] { polygon->GenPaletteMessage(false); }, 1}};
    for (int i = 0; i < 4; ++i)
        steps.append({QStringLiteral("polygon-width-%1").arg(i), click(dots(polygon).at(i)), 1});
    // The same box is clicked twice: the first click turns the mark on, the second turns it off
    // again, with one message for each.
    steps.append({"polygon-mark-on", click(markBox(polygon)), 1});
    steps.append({"polygon-mark-off", click(markBox(polygon)), 1});
    QTest::newRow("polygon") << "polygon" << (steps + colourSteps("polygon", polygon));

    // The shape panel sends a width click twice: once from the width's notify signal, once from
    // the click handler.
    CCirclePanel* shape = m_shape.get();
    const QList<CMultiSourceButton*> shapes = options(shape);
    // Index 0 is the outline button and index 1 the filled one, as the step names below show.
    const QList<CMultiSourceBtnV2*> strokeFill = strokeAndFill(shape);
    steps = {{"shape-first", [shape] { shape->GenPaletteMessage(false); }, 1},
             {"shape-kind-2", click(shapes.at(1)), 1},
             {"shape-kind-3", click(shapes.at(2)), 1},
             {"shape-fill-filled", click(strokeFill.at(1)), 1},
             {"shape-fill-outline", click(strokeFill.at(0)), 1},
             {"shape-width-0", click(dots(shape).at(0)), 2},
             {"shape-width-2", click(dots(shape).at(2)), 2},
             {"shape-width-1", click(dots(shape).at(1)), 2}};
    // The colours are picked after the outline click. Filled is then clicked again and stays the
    // last fill choice, so kinds 4, 5 and 1 follow it, kind 5 with the mark on and kind 1 with it
    // off. Moving a step changes the text of those after it, and so their golden files.
    steps += colourSteps("shape", shape);
    steps += {{"shape-fill-filled-again", click(strokeFill.at(1)), 1},
              {"shape-kind-4", click(shapes.at(3)), 1},
              {"shape-mark-on", click(markBox(shape)), 1},
              {"shape-kind-5", click(shapes.at(4)), 1},
              {"shape-mark-off", click(markBox(shape)), 1},
              {"shape-kind-1", click(shapes.at(0)), 1}};
    QTest::newRow("shape") << "shape" << steps;

    CLinePanel* line = m_line.get();
    // The kinds are clicked as 2, 3, 1, so that every click picks another kind than the one
    // before, and the session goes on with the first.
    const QList<CMultiSourceButton*> kinds = options(line);
    steps = {{"line-first", [line] { line->GenPaletteMessage(false); }, 1},
             {"line-kind-2", click(kinds.at(1)), 1},
             {"line-kind-3", click(kinds.at(2)), 1},
             {"line-kind-1", click(kinds.at(0)), 1},
             {"line-width-0", click(dots(line).at(0)), 1},
             {"line-width-2", click(dots(line).at(2)), 1},
             {"line-width-1", click(dots(line).at(1)), 1},
             {"line-mark-on", click(markBox(line)), 1},
             {"line-mark-off", click(markBox(line)), 1}};
    QTest::newRow("line") << "line" << (steps + colourSteps("line", line));

    CCoordinatePanel* coordinate = m_coordinate.get();
    steps = {{"coordinate-first", [coordinate] { coordinate->GenPaletteMessage(false); }, 1},
             {"coordinate-width-0", click(dots(coordinate).at(0)), 1},
             {"coordinate-width-2", click(dots(coordinate).at(2)), 1},
             {"coordinate-width-1", click(dots(coordinate).at(1)), 1}};
    QTest::newRow("coordinate") << "coordinate" << (steps + colourSteps("coordinate", coordinate));

    // The palette passes the eraser's own size when the tool is picked.
    CEraserPanel* eraser = m_eraser.get();
    // The property is read when the step runs, not when the row is built, so the message carries
    // the radius the panel has at that moment.
    steps = {{"eraser-first", [eraser] { eraser->GenPaletteMessage(eraser->property("m_dwRadius").toInt(), false); }, 1}};
    // Used only for the step names: the dot at index 0 gives "eraser-size-14", the one at index 4
    // "eraser-size-40".
    const int eraserSizes[] = {14, 18, 24, 32, 40};
    for (int i = 0; i < 5; ++i)
        steps.append({QStringLiteral("eraser-size-%1").arg(eraserSizes[i]), click(dots(eraser).at(i)), 1});
    QTest::newRow("eraser") << "eraser" << steps;

    CClearPanel* clear = m_clear.get();
    const QList<CClearButton*> clears = clearButtons(clear);
    QTest::newRow("clear") << "clear"
                           << QList<Step>{{"clear-first", [clear] { clear->GenPaletteMessage(false); }, 1},
                                          {"clear-kind-2", click(clears.at(1)), 1},
                                          {"clear-kind-3", click(clears.at(2)), 1},
                                          {"clear-kind-1", click(clears.at(0)), 1}};
}

void TestToolMessages::sessions()
{
    QFETCH(QString, tool);
    QFETCH(QList<Step>, steps);
    // An unknown tool gives a null pointer, which the next line turns into a failure.
    MessageLog* log = m_logOf.value(tool);
    QVERIFY(log);
    for (const Step& step : steps) {
        // The log gathers messages for the whole run, so it is emptied to leave only this step's.
        log->clear();
        YqLogCapture capture;
        step.act();
        const QStringList sent = log->texts();
        // Must come before the calls to first() below, which need a filled list; every step
        // expects at least one message.
        QVERIFY2(sent.size() == step.messages,
                 qPrintable(QStringLiteral("%1 sent %2 messages").arg(step.name).arg(sent.size())));
        // One flag per message: "pen-first" expects a single false, "shape-width-0" true twice.
        QCOMPARE(log->selects(), QVector<bool>(sent.size(), !step.name.endsWith(QLatin1String("-first"))).toList());
        for (const QString& text : sent)
            QCOMPARE(text, sent.first());
        const QString text = sent.first();
        QString why;
        QVERIFY2(matchesGolden(step.name, text, &why), qPrintable(why));
        // Reached only after the golden comparison has passed, so a failed step is not counted as
        // produced.
        m_checked.append(step.name);

        // Keys in ascending order; compact but for the eraser and the palette's own.
        QStringList sorted = keysInOrder(text);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(keysInOrder(text), sorted);
        // Checks both ways: a pen message must equal its compact form, and an eraser message must
        // differ from it.
        QCOMPARE(text == compact(text), !isIndented(step.name));
        // One compact log line per message sent, whatever form was sent.
        QStringList lines;
        // Other lines logged during the step are ignored; only those of the message log are
        // counted.
        for (const QString& line : capture.lines())
            if (line.startsWith(QLatin1String("GenPaletteMessage")))
                lines.append(line);
        // For "shape-width-0" this expects the same line twice, since two messages were sent.
        QCOMPARE(lines, QStringList(QVector<QString>(sent.size(), QStringLiteral("GenPaletteMessage ") + compact(text)).toList()));
    }
}

void TestToolMessages::paletteOwnMessages_data()
{
    QTest::addColumn<int>("paletteType");
    QTest::addColumn<QString>("name");
    QTest::newRow("point") << 1 << "palette-point";
    QTest::newRow("select") << 2 << "palette-select";
    // Types 10 and 0 share one golden file, so both must give exactly the same text.
    QTest::newRow("clear picked on the palette") << 10 << "palette-empty";
    QTest::newRow("no tool") << 0 << "palette-empty";
}

void TestToolMessages::paletteOwnMessages()
{
    QFETCH(int, paletteType);
    QFETCH(QString, name);
    const QVariantMap message = PaletteToolMessage::paletteOwn(paletteType);
    const QString text = PaletteToolMessage::serialise(message, PaletteToolMessage::Layout::Indented);
    QString why;
    QVERIFY2(matchesGolden(name, text, &why), qPrintable(why));
    m_checked.append(name);
    YqLogCapture capture;
    PaletteToolMessage::log(message);
    // Nothing is filtered here, unlike in sessions: logging must write this one line and no other,
    // compact although the text above is indented.
    QCOMPARE(capture.lines(), QStringList{QStringLiteral("GenPaletteMessage ") + compact(text)});
}

// Depends on the slots above having filled m_checked. Run by itself, it fails at the first golden
// file it finds.
void TestToolMessages::schemaHoldsForEveryMessage()
{
    // Every golden file is one this run produced: none is left over from an earlier script.
    const QStringList files = QDir(QStringLiteral(YQ_GOLDEN_DIR)).entryList({QStringLiteral("*.json")}, QDir::Files);
    // "pen-first.json" is looked up as "pen-first", the name of the step that made it.
    for (const QString& file : files)
        QVERIFY2(m_checked.contains(QFileInfo(file).completeBaseName()), qPrintable(file + QStringLiteral(" is not produced")));

    const QString python = QStringLiteral(YQ_PYTHON3);
    QVERIFY2(!python.isEmpty() && QFile::exists(python), "Debian's python3 is missing (/usr/bin/python3)");
    QProcess check;
    // Puts the script's error output into the same text, so a failure below shows it.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(python, {QStringLiteral(YQ_SCHEMA_CHECK), QStringLiteral(YQ_SCHEMA), QStringLiteral(YQ_GOLDEN_DIR)});
    // Waits up to 30 seconds. The result is also false if the process could not be started.
    QVERIFY2(check.waitForFinished(30000), "the schema check did not finish");
    const QString output = QString::fromUtf8(check.readAll());
    // The exit code means something only after a normal exit, so both are tested.
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, qPrintable(output));
    // Ties the script's own count to the listing above, so a run that succeeds but looked at fewer
    // files still fails.
    QVERIFY2(output.contains(QStringLiteral("%1 messages checked").arg(files.size())), qPrintable(output));
}

void TestToolMessages::clearLayoutDeletesItemsKeepsWidgets()
{
    clearLayout(nullptr); // left alone
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    // A QPointer turns null when its object is destroyed, which is how the checks below tell what
    // clearLayout deleted.
    QPointer<QLabel> label = new QLabel(QStringLiteral("kept"), &host);
    row->addWidget(label);
    row->addSpacing(23);
    QPointer<QHBoxLayout> inner = new QHBoxLayout;
    row->addLayout(inner);
    row->addStretch();
    // The label, the 23 pixel spacing, the nested layout and the stretch each count as one item.
    QCOMPARE(row->count(), 4);
    clearLayout(row);
    QCOMPARE(row->count(), 0);
    QVERIFY(label);
    // The layout's item is gone but the widget still belongs to host, which deletes it at the end
    // of the test.
    QCOMPARE(label->parentWidget(), &host);
    QVERIFY(!inner); // a nested layout is an item too
    row->addWidget(label); // the widget can go into a layout again
    QCOMPARE(row->count(), 1);
}

QTEST_MAIN(TestToolMessages)
#include "tst_toolmessages.moc"
