// The file-name page: the placeholder grid, the pattern field and its buttons, the preview.
#include "../settingsshot.h"
#include "confighandler.h"
#include "filenameeditor.h"
#include "strftimechooserwidget.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// The tests reach the page's widgets by object name or button text, so renaming patternField,
// previewField or a button breaks the lookups. ConfigHandler is the other end of the checks: it
// shows what Save has stored and supplies what the page loads.
class FileNameEditorTest : public QObject
{
    Q_OBJECT
private slots:
    // Each test and grid row starts from the default settings, in which the pattern is empty.
    void init() { ConfigHandler().setDefaults(); }

    void placeholderGrid_data();
    void placeholderGrid();
    void gridHasNoCenturyButton();
    void placeholdersAppendWithFocus();
    void patternCappedAt70();
    void clearThenReset();
    void clearThenSaveStoresEmpty();
    void previewFollowsText();
    void refreshReplacesUnsavedEdits();

private:
    static QLineEdit *field(QWidget *w) { return w->findChild<QLineEdit *>(QStringLiteral("patternField")); }
    static QLineEdit *preview(QWidget *w) { return w->findChild<QLineEdit *>(QStringLiteral("previewField")); }
    // Compares the whole text and returns the first match, or null when there is none;
    // gridHasNoCenturyButton relies on that null.
    static QPushButton *button(QWidget *w, const QString &text)
    {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Checks only the layout of the digits, so 9999-99-99-99-99-99.999 would pass too; the preview
    // follows the clock, which rules out a fixed text.
    static bool isGeneratedName(const QString &s)
    {
        static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}\\.\\d{3}$"));
        return re.match(s).hasMatch();
    }
};

void FileNameEditorTest::placeholderGrid_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The grid is filled column by column: rows 0 to 9 of column 0, then those of column 1. The
    // label doubles as the name of the data row.
    const struct { const char *label, *placeholder; int row, column; } cells[] = {
        {"Year (2000)", "%Y", 0, 0},           {"Year (00-99)", "%y", 1, 0},
        {"Week Day (1-7)", "%u", 2, 0},        {"Week (01-53)", "%V", 3, 0},
        {"Time (%H-%M-%S)", "%T", 4, 0},       {"Time (%H-%M)", "%R", 5, 0},
        {"Second (00-59)", "%S", 6, 0},        {"Month Name (january)", "%B", 7, 0},
        {"Month Name (jan)", "%b", 8, 0},      {"Month (01-12)", "%m", 9, 0},
        {"Minute (00-59)", "%M", 0, 1},        {"Hour (01-12)", "%I", 1, 1},
        {"Hour (00-23)", "%H", 2, 1},          {"Full Date (%m/%d/%y)", "%D", 3, 1},
        {"Full Date (%Y-%m-%d)", "%F", 4, 1},  {"Day of Month (1-31)", "%e", 5, 1},
        {"Day Name (monday)", "%A", 6, 1},     {"Day Name (mon)", "%a", 7, 1},
        {"Day (01-31)", "%d", 8, 1},           {"Day (001-366)", "%j", 9, 1},
    };
    for (const auto &c : cells)
        QTest::newRow(c.label) << QString::fromLatin1(c.label) << QString::fromLatin1(c.placeholder) << c.row
                               << c.column;
}

void FileNameEditorTest::placeholderGrid()
{
    QFETCH(QString, label);
    QFETCH(QString, placeholder);
    QFETCH(int, row);
    QFETCH(int, column);
    StrftimeChooserWidget grid;
    auto *layout = qobject_cast<QGridLayout *>(grid.layout());
    QVERIFY(layout);
    QCOMPARE(layout->rowCount(), 10);
    QCOMPARE(layout->columnCount(), 2);
    QLayoutItem *cell = layout->itemAtPosition(row, column);
    QVERIFY(cell);
    auto *b = qobject_cast<QPushButton *>(cell->widget());
    QVERIFY(b);
    QCOMPARE(b->text(), label);
    QCOMPARE(b->toolTip(), placeholder);
    QVERIFY(b->minimumHeight() >= 25);
    QString emitted;
    connect(&grid, &StrftimeChooserWidget::variableEmitted, this, [&emitted](const QString &p) { emitted = p; });
    // The connected lambda has run by the time click() returns, so emitted can be compared on the
    // next line.
    b->click();
    QCOMPARE(emitted, placeholder);
}

void FileNameEditorTest::gridHasNoCenturyButton()
{
    StrftimeChooserWidget grid;
    // Ten rows by two columns. The placeholderGrid rows account for 20 labels, so this count
    // leaves no room for an extra button.
    QCOMPARE(grid.findChildren<QPushButton *>().size(), 20);
    QVERIFY(!button(&grid, QStringLiteral("Century (00-99)")));
}

void FileNameEditorTest::placeholdersAppendWithFocus()
{
    FileNameEditor page;
    QVERIFY(activateSettingsWindow(&page));
    // Focus starts on Save, so finding it in the pattern field later proves that the placeholder
    // clicks moved it there. A widget has focus only in an active window, hence the activation
    // above.
    button(&page, QStringLiteral("Save"))->setFocus();
    QTest::mouseClick(button(&page, QStringLiteral("Year (2000)")), Qt::LeftButton);
    QTest::mouseClick(button(&page, QStringLiteral("Month (01-12)")), Qt::LeftButton);
    QCOMPARE(field(&page)->text(), QStringLiteral("%Y%m"));
    // Focus can arrive through the event loop, so the check is repeated until it holds or times
    // out.
    QTRY_VERIFY(field(&page)->hasFocus());
    // Inserted as typed: nothing is stored until Save.
    QCOMPARE(ConfigHandler().filenamePatternValue(), QString());
    saveSettingsShot(&page, QStringLiteral("filenameeditor"));
}

void FileNameEditorTest::patternCappedAt70()
{
    FileNameEditor page;
    QVERIFY(activateSettingsWindow(&page));
    field(&page)->setFocus();
    // Typed key by key, as by a user: the first 70 of the 75 characters stay and the last 5 are
    // dropped.
    QTest::keyClicks(field(&page), QString(75, QLatin1Char('x')));
    QCOMPARE(field(&page)->text(), QString(70, QLatin1Char('x')));
    button(&page, QStringLiteral("Save"))->click();
    QCOMPARE(ConfigHandler().filenamePatternValue().size(), 70);
}

void FileNameEditorTest::clearThenReset()
{
    // Must be stored before the page is built, because the page loads the pattern when it is
    // constructed.
    ConfigHandler().setFilenamePattern(QStringLiteral("%F_%T"));
    FileNameEditor page;
    QCOMPARE(field(&page)->text(), QStringLiteral("%F_%T"));
    button(&page, QStringLiteral("Clear"))->click();
    QCOMPARE(field(&page)->text(), QString());
    QCOMPARE(ConfigHandler().filenamePatternValue(), QStringLiteral("%F_%T"));   // Clear stores nothing
    button(&page, QStringLiteral("Reset"))->click();
    QCOMPARE(field(&page)->text(), QStringLiteral("%F_%T"));
}

void FileNameEditorTest::clearThenSaveStoresEmpty()
{
    ConfigHandler().setFilenamePattern(QStringLiteral("%Y"));
    FileNameEditor page;
    button(&page, QStringLiteral("Clear"))->click();
    button(&page, QStringLiteral("Save"))->click();
    QCOMPARE(ConfigHandler().filenamePatternValue(), QString());
    // Reset reloads what is stored, by now the empty pattern; the earlier %Y is gone.
    button(&page, QStringLiteral("Reset"))->click();
    QCOMPARE(field(&page)->text(), QString());
}

void FileNameEditorTest::previewFollowsText()
{
    FileNameEditor page;
    QLineEdit *out = preview(&page);
    QVERIFY(!out->isEnabled());
    QVERIFY(isGeneratedName(out->text()));
    const QString first = out->text();
    // Names have millisecond resolution, so without the pause the new preview could equal the
    // first.
    QTest::qWait(5);
    field(&page)->setText(QStringLiteral("%Y-%m"));
    // Placeholders are not expanded: the preview is the time of the change.
    QVERIFY(isGeneratedName(out->text()));
    QVERIFY(out->text() != first);
}

void FileNameEditorTest::refreshReplacesUnsavedEdits()
{
    ConfigHandler().setFilenamePattern(QStringLiteral("saved"));
    FileNameEditor page;
    field(&page)->setText(QStringLiteral("unsaved"));
    // Changes the setting behind the open page. updateComponents then prefers the stored text to
    // the typed one, so the unsaved edit is lost.
    ConfigHandler().setFilenamePattern(QStringLiteral("other"));
    page.updateComponents();
    QCOMPARE(field(&page)->text(), QStringLiteral("other"));
    QVERIFY(isGeneratedName(preview(&page)->text()));
}

QTEST_MAIN(FileNameEditorTest)
#include "tst_filenameeditor.moc"
