/*
 * Tests three pieces: reading a desktop entry into a DesktopAppData, expanding its Exec value into
 * an argument list, and picking an installed terminal. The parser and Exec tests are table driven:
 * parse_data and execCodes_data fill rows that parse and execCodes fetch by column name. Fixture
 * files come from the folder named by DESKTOP_FIXTURES, with the subfolders valid and broken.
 * Expected names depend on the process-wide default locale, which is not put back, so a test that
 * compares names sets it first, before it constructs the parser.
 */
#include "desktopfileparser.h"
#include "terminallauncher.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Desktop entries: small fixtures (the valid ones checked by desktop-file-validate), broken input and
// Debian's own entries; the terminal pick on a private search path.
class DesktopEntriesTest : public QObject
{
    Q_OBJECT

    QString fixtures() const { return qEnvironmentVariable("DESKTOP_FIXTURES"); }

private slots:
    // Runs the validator as a child process for one file at a time; a nonzero exit code fails the
    // test with the file name and the tool's output. A machine without the tool fails here too
    // instead of skipping.
    void fixturesAreValidEntries()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QFAIL("desktop-file-validate is missing (Debian package desktop-file-utils)");
        const QDir dir(fixtures() + QStringLiteral("/valid"));
        const QStringList files = dir.entryList(QDir::Files);
        // entryList gives an empty list for a folder that does not exist, so without this minimum
        // a wrong DESKTOP_FIXTURES would let the loop pass with nothing checked.
        QVERIFY(files.size() >= 6);
        for (const QString& file : files) {
            QProcess p;
            p.start(validator, {dir.absoluteFilePath(file)});
            // False after ten seconds or when the process could not start, so the exit code is
            // read from a finished run.
            QVERIFY(p.waitForFinished(10000));
            QVERIFY2(p.exitCode() == 0, qPrintable(file + ": " + p.readAll()));
        }
    }

    // Rows with ok false still state the other fields, because a refused entry comes back with
    // what was gathered until then: hidden.desktop keeps its name and Exec, missing-exec.desktop
    // its name and categories.
    void parse_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<bool>("terminal");

        // The empty last category is what splitting at semicolons leaves when the list also ends
        // in one: "Graphics;Viewer;" gives three items.
        QTest::newRow("de name wins") << "valid/viewer.desktop" << "de_DE" << true << "Betrachter" << "Zeigt Bilder"
                                      << "viewer %f" << QStringList{"Graphics", "Viewer", ""} << false;
        // The same file under a language it has no text for: the plain name and description are
        // the fallback.
        QTest::newRow("plain locale") << "valid/viewer.desktop" << "fr_FR" << true << "Viewer" << "Views images"
                                      << "viewer %f" << QStringList{"Graphics", "Viewer", ""} << false;
        QTest::newRow("de before plain") << "valid/localized-first.desktop" << "de_DE" << true << "Zeichner" << ""
                                         << "painter --open %U" << QStringList{"Graphics", ""} << false;
        QTest::newRow("zh first of two") << "valid/chinese.desktop" << "zh_CN" << true << "编辑器" << ""
                                         << "editor %F" << QStringList{"Graphics", "Utility", ""} << false;
        QTest::newRow("second group stops") << "valid/terminal-actions.desktop" << "C" << true << "Shell Tool" << ""
                                            << "shelltool %f" << QStringList{"Utility", ""} << true;
        // An Exec value without a field code is not handed back: exec stays empty, and the entry
        // is refused although it passes the validator.
        QTest::newRow("exec without code") << "valid/no-field-code.desktop" << "C" << false << "Plain" << ""
                                           << "" << QStringList() << false;
        QTest::newRow("NoDisplay before Type") << "valid/hidden.desktop" << "C" << false << "Hidden" << ""
                                               << "hidden %f" << QStringList() << false;
        QTest::newRow("link") << "valid/link.desktop" << "C" << false << "Homepage" << "" << "" << QStringList() << false;
        QTest::newRow("no group") << "broken/no-group.desktop" << "C" << false << "" << "" << "" << QStringList() << false;
        QTest::newRow("missing exec") << "broken/missing-exec.desktop" << "C" << false << "NoExec" << "" << ""
                                      << QStringList{"Graphics", ""} << false;
        QTest::newRow("broken group") << "broken/broken-group.desktop" << "C" << false << "" << "" << ""
                                      << QStringList() << false;
        QTest::newRow("invalid utf-8") << "broken/bad-utf8.desktop" << "C" << false << "" << "" << ""
                                       << QStringList() << false;
        QTest::newRow("missing file") << "valid/none.desktop" << "C" << false << "" << "" << "" << QStringList() << false;
    }

    void parse()
    {
        QFETCH(QString, file);
        QFETCH(QString, locale);
        QFETCH(bool, ok);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, exec);
        QFETCH(QStringList, categories);
        QFETCH(bool, terminal);

        // Must come before the parser is constructed: a parser goes on using the locale that was
        // the default at its construction.
        QLocale::setDefault(QLocale(locale));
        const DesktopFileParser parser;
        // Starts as the opposite of the expected verdict, so a parser that left the out parameter
        // untouched would fail in both kinds of row.
        bool accepted = !ok;
        const DesktopAppData app = parser.parseDesktopFile(fixtures() + "/" + file, accepted);
        QCOMPARE(accepted, ok);
        QCOMPARE(app.name, name);
        QCOMPARE(app.description, description);
        QCOMPARE(app.exec, exec);
        QCOMPARE(app.categories, categories);
        QCOMPARE(app.inTerminal, terminal);
    }

    void hugeFileRefused()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("huge.desktop"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=Huge\nExec=huge %f\n");
        // The 56 bytes already written form an acceptable entry and '#' starts a comment line, so
        // size is the one reason left to refuse the file, which is now 56 bytes over maxFileSize.
        f.write(QByteArray(DesktopFileParser::maxFileSize, '#'));
        // Closing flushes the buffered bytes, so the parser sees the full length on disk.
        f.close();
        const DesktopFileParser parser;
        bool ok = true;
        parser.parseDesktopFile(f.fileName(), ok);
        QVERIFY(!ok);
    }

    // One parser collects entries over several calls, while each return value counts just what
    // that call added: 4, 0, 0 for a folder that does not exist, then 1.
    void folders()
    {
        QLocale::setDefault(QLocale(QStringLiteral("C")));
        DesktopFileParser parser;
        QCOMPARE(parser.processDirectory(QDir(fixtures() + "/valid")), 4);
        QCOMPARE(parser.processDirectory(QDir(fixtures() + "/broken")), 0);
        QCOMPARE(parser.processDirectory(QDir(fixtures() + "/nowhere")), 0);
        // The same application from two folders is listed twice.
        QTemporaryDir copy;
        QVERIFY(QFile::copy(fixtures() + "/valid/chinese.desktop", copy.filePath("chinese.desktop")));
        QCOMPARE(parser.processDirectory(QDir(copy.path())), 1);

        // Graphics holds viewer, localized-first and chinese from the valid folder plus the copy
        // of chinese, which makes 4. Utility holds terminal-actions and chinese twice, which makes
        // 3.
        QCOMPARE(parser.getAppsByCategory(QStringLiteral("Graphics")).size(), 4);
        // Category names are matched with their case.
        QCOMPARE(parser.getAppsByCategory(QStringLiteral("graphics")).size(), 0);
        const auto map = parser.getAppsByCategory(QStringList{"Utility", "Graphics", "Office"});
        // Office has no entry and is left out of the map instead of getting an empty list; the
        // keys come out sorted, not in the order asked for.
        QCOMPARE(map.keys(), QStringList({"Graphics", "Utility"}));
        QCOMPARE(map.value("Utility").size(), 3);
        // The probe carries just a name and still matches both copies, so equality of
        // DesktopAppData must not look at Exec or the categories.
        QVERIFY(map.value("Utility").count(DesktopAppData{QStringLiteral("Editor"), {}, {}, {}, {}, false}) == 2);
    }

    void debianEntries()
    {
        QLocale::setDefault(QLocale(QStringLiteral("C")));
        const DesktopFileParser parser;
        bool ok = false;
        const QString designer = QStringLiteral("/usr/share/applications/designer-qt5.desktop");
        if (!QFile::exists(designer))
            QFAIL("designer-qt5.desktop is missing (Debian package qttools5-dev-tools)");
        const DesktopAppData app = parser.parseDesktopFile(designer, ok);
        QVERIFY(ok);
        QCOMPARE(app.name, QStringLiteral("Qt 5 Designer"));
        QCOMPARE(app.exec, QStringLiteral("/usr/lib/qt5/bin/designer %F"));
        QVERIFY(app.categories.contains(QStringLiteral("Development")));
        // The path with a space stays one argument, without added quotes.
        QCOMPARE(expandDesktopExec(app.exec, "/tmp/a b.png", {}, app.name),
                 QStringList({"/usr/lib/qt5/bin/designer", "/tmp/a b.png"}));

        // OBS's Exec has no field code, so the entry is refused.
        const QString obs = QStringLiteral("/usr/share/applications/com.obsproject.Studio.desktop");
        if (!QFile::exists(obs))
            QFAIL("com.obsproject.Studio.desktop is missing (Debian package obs-studio)");
        parser.parseDesktopFile(obs, ok);
        // ok was still true from the Designer entry, so this also shows that the parser resets it
        // on refusal.
        QVERIFY(!ok);

        DesktopFileParser all;
        // The number of installed entries differs between machines; the Designer entry checked
        // above guarantees at least one, and one in Development.
        QVERIFY(all.processDirectory(QDir(QStringLiteral("/usr/share/applications"))) >= 1);
        QVERIFY(!all.getAppsByCategory(QStringLiteral("Development")).isEmpty());
    }

    void execCodes_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("args");
        // The space, the semicolon and the $(rm) would show at once if the path were split again
        // after substitution or passed through a shell.
        const QString file = QStringLiteral("/run/x/cap 1;$(rm).png");
        QTest::newRow("file") << "gimp %U" << QStringList{"gimp", file};
        QTest::newRow("percent") << "tool --rate=50%% %f" << QStringList{"tool", "--rate=50%", file};
        // %i turns into two arguments, the option and the icon name, while the name put in for %c
        // stays one argument despite its space.
        QTest::newRow("icon and name") << "app %i --title %c %F" << QStringList{"app", "--icon", "pic", "--title", "My App", file};
        QTest::newRow("deprecated dropped") << "app %d %D %n %N %v %m %k %f" << QStringList{"app", file};
        QTest::newRow("quoted") << "\"/opt/my app/bin\" --x \"a \\\"b\\\" \\\\c\" %f"
                                << QStringList{"/opt/my app/bin", "--x", "a \"b\" \\c", file};
        QTest::newRow("embedded file") << "app --file=%f" << QStringList{"app", "--file=" + file};
        // A malformed value gives an empty list, not the arguments read so far.
        QTest::newRow("unbalanced quote") << "\"app %f" << QStringList();
        QTest::newRow("code in quotes") << "app \"%f\"" << QStringList();
        // Single quotes do not group: the value is split at the space and the quote characters
        // stay in the arguments.
        QTest::newRow("no shell") << "sh -c 'echo %f'" << QStringList{"sh", "-c", "'echo", file + "'"};
    }

    void execCodes()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, args);
        QCOMPARE(expandDesktopExec(exec, QStringLiteral("/run/x/cap 1;$(rm).png"), "pic", "My App"), args);
    }

    // PATH points at an empty private folder, so just the stub programs made here can be found.
    // The answer changes as stubs appear, so the pick is worked out anew on each call.
    void terminalPick()
    {
        QTemporaryDir bin;
        const QByteArray oldPath = qgetenv("PATH");
        auto makeExe = [&](const QString& name) {
            QFile f(bin.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nexit 0\n");
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        };
        qputenv("PATH", bin.path().toLocal8Bit());
        QCOMPARE(TerminalLauncher::getPreferedTerminal().program, QString());
        makeExe("urxvt");
        makeExe("xterm");
        // xterm was created after urxvt and is still picked, then gnome-terminal is picked over
        // both: the launcher's own order decides.
        QCOMPARE(TerminalLauncher::getPreferedTerminal().program, QStringLiteral("xterm"));
        makeExe("gnome-terminal");
        const TerminalEntry entry = TerminalLauncher::getPreferedTerminal();
        QCOMPARE(entry.program, QStringLiteral("gnome-terminal"));
        QCOMPARE(entry.option, QStringLiteral("--"));
        qputenv("PATH", oldPath);
    }
};

QTEST_MAIN(DesktopEntriesTest)
#include "screencapture_desktopentries_test.moc"
