/*
 * Drives the application picker from desktop entries to started programs. initTestCase() writes
 * entries and fake shell programs into temporary folders and puts the program folder first in
 * PATH; the tests then open windows on those folders and read their tabs, search results and
 * icons. Launch tests emit the list's clicked signal, and recorded() waits for the argument file
 * that the fake program leaves behind. Those argument files are shared between the tests, so an
 * old one must be deleted before the same program is awaited again. The "keep open" choice also
 * outlasts a window, and keepOpen() resets it.
 */
#include "../iconpicture.h"
#include "actiontools.h"
#include "applauncherwidget.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The "Open With" window on folders of its own; the applications it starts are fake programs on a
// private search path that record their arguments.
class AppLauncherTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_apps;
    // Holds the fake programs and the .args files they write.
    QTemporaryDir m_bin;
    // PATH as it was before initTestCase() changed it, put back in cleanupTestCase().
    QByteArray m_oldPath;

    // QVERIFY inside a helper returns only from the helper. The failure is recorded, but the
    // calling function carries on.
    void writeFile(const QString& path, const QByteArray& text, bool executable = false)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        if (executable)
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The extra text goes after the Categories line as it stands, so each extra key has to bring
    // its own newline.
    void entry(const QString& file, const QByteArray& name, const QByteArray& exec, const QByteArray& categories,
               const QByteArray& extra = QByteArray())
    {
        writeFile(m_apps.filePath(file), "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec
                                              + "\nCategories=" + categories + "\n" + extra);
    }

    // A program that writes each argument on a line of <bin>/<name>.args.
    void fakeProgram(const QString& name)
    {
        // The script writes to a temporary name and renames it when done, so recorded() never
        // finds a half-written file. $0 is the path of the script, which puts the record beside
        // the program.
        writeFile(m_bin.filePath(name),
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n",
                  true);
    }

    // Polls up to 100 times 50 ms, about five seconds, and qWait() keeps the event loop running
    // meanwhile. If no record appears, the result is an empty list, which the callers' checks then
    // reject.
    QStringList recorded(const QString& name)
    {
        QFile f(m_bin.filePath(name + ".args"));
        for (int i = 0; i < 100 && !f.exists(); ++i)
            QTest::qWait(50);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the piece after the last newline. An empty argument would
        // vanish in the same way.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Finds a tab by its tooltip, because the tabs show no text. Returns null if the category has
    // no tab.
    static QListWidget* tabList(AppLauncherWidget& w, const QString& category)
    {
        auto* tabs = w.findChild<QTabWidget*>();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabToolTip(i) == category)
                return qobject_cast<QListWidget*>(tabs->widget(i));
        }
        return nullptr;
    }

    static QStringList names(QListWidget* list)
    {
        QStringList res;
        // A null list gives no names, so a missing tab shows up as a failed comparison and not as
        // a crash.
        for (int i = 0; list && i < list->count(); ++i)
            res << list->item(i)->text();
        return res;
    }

    static QPixmap capture()
    {
        // Size and colour are checked again in launchWritesPrivatePng(), after the picture went
        // through a PNG file.
        QPixmap pixmap(32, 24);
        pixmap.fill(Qt::red);
        return pixmap;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_apps.isValid() && m_bin.isValid());
        // Carries both %U and %f, so a launch shows what each placeholder turns into.
        entry("viewer.desktop", "Fake Viewer", "fakeviewer --open %U %f", "Graphics;Viewer;");
        // Audio and Video both belong to the Multimedia tab, so this entry could be listed twice
        // there. The comment holds "terrific" for the "ter*" search.
        entry("player.desktop", "Player", "fakeplayer %F", "Audio;Video;", "Comment=Plays terrific sound\n");
        entry("avtool.desktop", "AV Tool", "faketool %f", "AudioVideo;Utility;");
        entry("shell.desktop", "Term Thing", "fakeshell %f", "Utility;", "Terminal=true\n");
        // NoDisplay keeps this entry out: the Graphics tab is later expected to hold Fake Viewer
        // alone.
        entry("hidden.desktop", "Hidden", "fakehidden %f", "Graphics;", "NoDisplay=true\n");
        fakeProgram("fakeviewer");
        fakeProgram("fakeshell");
        // Stands in for the terminal and records the command line it gets. The player and the AV
        // tool get no program, as no test launches them.
        fakeProgram("xterm");
        m_oldPath = qgetenv("PATH");
        // The private folder comes first, so its xterm wins over an installed one. The system
        // folders stay because the scripts need mv.
        qputenv("PATH", m_bin.path().toLocal8Bit() + ":/usr/bin:/bin");
    }

    void cleanupTestCase() { qputenv("PATH", m_oldPath); }

    void noApplications()
    {
        QTemporaryDir empty;
        // One folder is empty and the other does not exist. Both have to be accepted and leave a
        // single Multimedia tab with an empty list.
        AppLauncherWidget w(capture(), {empty.path(), empty.filePath("missing")});
        auto* tabs = w.findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabToolTip(0), QStringLiteral("Multimedia"));
        QCOMPARE(qobject_cast<QListWidget*>(tabs->widget(0))->count(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Open With"));
    }

    // The window carries the tool's own picture, not one of the capture buttons'.
    void windowIcon()
    {
        QTemporaryDir empty;
        AppLauncherWidget w(capture(), {empty.path()});
        const QImage own(QStringLiteral(":img/snapquill.png"));
        QVERIFY(!own.isNull());
        const QIcon icon = w.windowIcon();
        // The only size on offer is that of the picture itself, so the pixel comparison below
        // involves no scaling.
        QCOMPARE(icon.availableSizes(), QList<QSize>{own.size()});
        // Both sides are brought to one format first, since QImage also counts a different pixel
        // format as unequal.
        QCOMPARE(icon.pixmap(own.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                 own.convertToFormat(QImage::Format_ARGB32));
    }

    // Previously the icon folders held no pictures: the open-with tool had no icon.
    void toolIcon_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::newRow("light") << QColor(250, 250, 250);
        QTest::newRow("dark") << QColor(20, 20, 30);
    }

    void toolIcon()
    {
        QFETCH(QColor, background);
        AppLauncher tool;
        // The same background goes to the tool and to the check, as the icon has to suit the
        // colour it is drawn on.
        QVERIFY(showsIconFor(tool.icon(background, false), background));
    }

    void categories()
    {
        AppLauncherWidget w(capture(), {m_apps.path()});
        auto* tabs = w.findChild<QTabWidget*>();
        QStringList tips;
        for (int i = 0; i < tabs->count(); ++i) {
            tips << tabs->tabToolTip(i);
            // A tab has no caption, which leaves the tooltip as the only text that names its
            // category.
            QVERIFY(tabs->tabText(i).isEmpty());
        }
        QCOMPARE(tips, QStringList({"Graphics", "Multimedia", "Utility"}));
        QCOMPARE(tabs->tabToolTip(tabs->currentIndex()), QStringLiteral("Graphics"));
        // Audio and Video together give one entry; AudioVideo's comes first.
        QCOMPARE(names(tabList(w, "Multimedia")), QStringList({"AV Tool", "Player"}));
        // AV Tool lists AudioVideo and Utility, so it appears in both tabs. Duplicates are removed
        // within a category, not across them.
        QCOMPARE(names(tabList(w, "Utility")), QStringList({"AV Tool", "Term Thing"}));
        QCOMPARE(names(tabList(w, "Graphics")), QStringList({"Fake Viewer"}));
    }

    void search()
    {
        AppLauncherWidget w(capture(), {m_apps.path()});
        w.show();
        auto* edit = w.findChild<QLineEdit*>();
        auto* tabs = w.findChild<QTabWidget*>();
        QListWidget* results = nullptr;
        for (auto* list : w.findChildren<QListWidget*>()) {
            // The tab pages are list widgets too, but they sit inside the tab widget. Only the
            // result list is a direct child of the window.
            if (list->parentWidget() == &w)
                results = list;
        }
        QVERIFY(results);
        QVERIFY(results->isHidden());
        // The pattern matches anywhere in the text and ignores case: "ter*" finds "Term" and
        // "terrific".
        edit->setText(QStringLiteral("ter*"));
        QVERIFY(tabs->isHidden());
        QVERIFY(!results->isHidden());
        // "Player" matches by its comment, "Term Thing" by its name; category order, no duplicates.
        QCOMPARE(names(results), QStringList({"Player", "Term Thing"}));
        // The question mark stands for exactly one character, here the "i" of "Viewer".
        edit->setText(QStringLiteral("V?EW"));
        QCOMPARE(names(results), QStringList({"Fake Viewer"}));
        // An empty search text brings the tabs back and hides the results.
        edit->clear();
        QVERIFY(results->isHidden());
        QVERIFY(!tabs->isHidden());
    }

    // Previously "*" and "?" stopped at a "/": "player" did not find "Audio/Video player".
    void searchAcrossSlash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a word after the slash") << "player" << QStringList{"Audio/Video player"};
        QTest::newRow("star across the slash") << "audio*player" << QStringList{"Audio/Video player"};
        QTest::newRow("question mark for the slash") << "Audio?video" << QStringList{"Audio/Video player"};
        QTest::newRow("slash in the description") << "notes/ideas" << QStringList{"Notes"};
        QTest::newRow("a set") << "[pq]layer" << QStringList{"Audio/Video player"};
        // "[!aeiou]" takes one character that is not among the listed ones, here the "M" of
        // "Mail".
        QTest::newRow("a negated set") << "[!aeiou]ail" << QStringList{"Mail"};
        // Without a closing bracket there is no set, so "[" has to be matched as itself.
        QTest::newRow("an open bracket is a letter") << "[x" << QStringList{"Bracket [x"};
        // "audio/" and "mail" occur in two different entries. A star may span a slash, but not
        // join separate applications.
        QTest::newRow("no match") << "audio/*mail" << QStringList{};
    }

    void searchAcrossSlash()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QTemporaryDir apps;
        // The file closes when the lambda returns, so each entry is complete on disk before the
        // window is built.
        auto add = [&](const QString& file, const QByteArray& body) {
            QFile f(apps.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Desktop Entry]\nType=Application\nExec=fake %f\n" + body);
        };
        add("av.desktop", "Name=Audio/Video player\nCategories=Audio;\n");
        add("notes.desktop", "Name=Notes\nComment=Keeps notes/ideas\nCategories=Office;\n");
        add("mail.desktop", "Name=Mail\nCategories=Network;\n");
        add("bracket.desktop", "Name=Bracket [x\nCategories=Utility;\n");
        AppLauncherWidget w(capture(), {apps.path()});
        w.show();
        QListWidget* results = nullptr;
        for (auto* list : w.findChildren<QListWidget*>()) {
            if (list->parentWidget() == &w)
                results = list;
        }
        QVERIFY(results);
        w.findChild<QLineEdit*>()->setText(text);
        QCOMPARE(names(results), found);
    }

    void launchWritesPrivatePng()
    {
        // Created on the heap because the window deletes itself after a launch; on the stack it
        // would be destroyed twice. The QPointer turns null when that happens.
        auto* w = new AppLauncherWidget(capture(), {m_apps.path()});
        QPointer<AppLauncherWidget> guard(w);
        w->show();
        QListWidget* list = tabList(*w, "Graphics");
        QVERIFY(list);
        // Emits the signal directly, without mouse events. Row 0 is Fake Viewer, the only Graphics
        // entry.
        emit list->clicked(list->model()->index(0, 0));
        const QStringList args = recorded("fakeviewer");
        // "--open %U %f" gives three arguments. %U and %f must yield the same text, a plain local
        // path, which the checks below use as a file name.
        QCOMPARE(args.size(), 3);
        QCOMPARE(args.at(0), QStringLiteral("--open"));
        QCOMPARE(args.at(1), args.at(2));
        const QFileInfo png(args.at(1));
        QCOMPARE(png.absolutePath(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        QVERIFY(png.fileName().startsWith("capture-") && png.fileName().endsWith(".png"));
        // The mask picks out reading by group and others and writing by others; the result must
        // have none of these bits.
        QCOMPARE(png.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
        const QImage image(png.absoluteFilePath(), "PNG");
        QCOMPARE(image.size(), QSize(32, 24));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
        // Without keep open the window closes and deletes itself.
        QTRY_VERIFY(guard.isNull());
        QFile::remove(png.absoluteFilePath());
    }

    void terminalEntry_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("checkbox");
        QTest::addColumn<QString>("program");
        // Two ways lead to the terminal: Terminal=true in the entry with the box clear, or the box
        // ticked for an entry without that key.
        QTest::newRow("entry flag") << "Utility" << false << "fakeshell";
        QTest::newRow("check box") << "Graphics" << true << "fakeviewer";
    }

    void terminalEntry()
    {
        QFETCH(QString, category);
        QFETCH(bool, checkbox);
        QFETCH(QString, program);
        // The record of the previous data row would satisfy recorded() at once and hand back old
        // arguments.
        QFile::remove(m_bin.filePath("xterm.args"));
        AppLauncherWidget* w = new AppLauncherWidget(capture(), {m_apps.path()});
        w->findChildren<QCheckBox*>().at(0)->setChecked(checkbox); // "Launch in terminal"
        QCOMPARE(w->findChildren<QCheckBox*>().at(0)->text(), QStringLiteral("Launch in terminal"));
        QListWidget* list = tabList(*w, category);
        int row = 0;
        // The row is looked up by name, as Utility lists AV Tool first and Term Thing is at row 1.
        // The entry must exist, because the loop has no end check.
        while (list->item(row)->text() != (category == "Utility" ? "Term Thing" : "Fake Viewer"))
            ++row;
        emit list->clicked(list->model()->index(row, 0));
        const QStringList args = recorded("xterm");
        // At least "-e", the program and the picture. Fake Viewer adds "--open" and a second path,
        // hence the look at the last argument for the file.
        QVERIFY(args.size() >= 3);
        QCOMPARE(args.at(0), QStringLiteral("-e"));
        QCOMPARE(args.at(1), program);
        QVERIFY(args.last().endsWith(".png"));
        QFile::remove(args.last());
    }

    void keepOpen()
    {
        auto* w = new AppLauncherWidget(capture(), {m_apps.path()});
        QPointer<AppLauncherWidget> guard(w);
        auto* keep = w->findChildren<QCheckBox*>().at(1);
        QCOMPARE(keep->text(), QStringLiteral("Keep open after selection"));
        QVERIFY(!keep->isChecked());
        // click() emits clicked() as a user's press does, which setChecked() would not.
        keep->click();
        QVERIFY(keep->isChecked());
        QListWidget* list = tabList(*w, "Graphics");
        // Earlier tests may have left a record of this program. It is deleted before each launch
        // so that first and second come from their own runs.
        QFile::remove(m_bin.filePath("fakeviewer.args"));
        emit list->clicked(list->model()->index(0, 0));
        const QStringList first = recorded("fakeviewer");
        QFile::remove(m_bin.filePath("fakeviewer.args"));
        emit list->clicked(list->model()->index(0, 0));
        const QStringList second = recorded("fakeviewer");
        QVERIFY(!first.isEmpty());
        QCOMPARE(second, first); // the file is reused while it is readable
        QVERIFY(!guard.isNull());
        // The choice persists for the next window.
        AppLauncherWidget next(capture(), {m_apps.path()});
        QVERIFY(next.findChildren<QCheckBox*>().at(1)->isChecked());
        // Switches the stored choice off again, so later windows start with the box clear, as the
        // check near the top of this test expects.
        next.findChildren<QCheckBox*>().at(1)->click();
        // The path follows "--open" at index 1. value() gives an empty string if the list is too
        // short, where at() would assert.
        QFile::remove(first.value(1));
        // With keep open set the window did not delete itself, so the test has to.
        delete w;
    }
};

// Widgets and pixmaps need a full QApplication, which this macro creates.
QTEST_MAIN(AppLauncherTest)
#include "screencapture_applauncher_test.moc"
