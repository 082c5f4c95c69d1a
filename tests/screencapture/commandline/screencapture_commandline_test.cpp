/*
 * Checks the command line parser against a tree in which gui takes path and delay, and full takes
 * raw. build() puts this tree into a fresh parser and sends its output to a buffer, where a test
 * can compare it. parse() runs once for each row of parse_data(); the other tests look at found
 * values, the general error message and edits of the tree. initTestCase() has to come first, as it
 * sets the program's name and version and gives delay its checker before a parser takes it.
 */
#include "commandlineparser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QtTest>

// The parser's table: a small tree, each command line with its result and its exact output.
class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    // The same objects build the tree and later serve as keys for isSet() and value().
    const CommandArgument gui{QStringLiteral("gui"), QStringLiteral("Start a capture")};
    const CommandArgument full{QStringLiteral("full"), QStringLiteral("Capture the whole screen")};
    const CommandOption path{{QStringLiteral("p"), QStringLiteral("path")}, QStringLiteral("Where to save"),
                             QStringLiteral("path")};
    const CommandOption raw{QStringLiteral("raw"), QStringLiteral("Print raw PNG")};
    // Not const, unlike the others, because initTestCase() adds the checker to it.
    CommandOption delay{{QStringLiteral("d"), QStringLiteral("delay")}, QStringLiteral("Delay in ms"),
                        QStringLiteral("ms")};

    // QVERIFY returns without a value from the function it stands in, so this helper has to be
    // void.
    void build(CommandLineParser& parser, QBuffer& out)
    {
        out.open(QIODevice::WriteOnly);
        parser.setOutputDevice(&out);
        parser.addHelpOption();
        parser.addVersionOption();
        QVERIFY(parser.AddArgument(gui));
        QVERIFY(parser.AddArgument(full));
        // An option can only go to an argument that is already in the tree, so this follows the
        // AddArgument() calls.
        QVERIFY(parser.AddOptions({path, delay}, gui));
        QVERIFY(parser.AddOption(raw, full));
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("snap"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
        // The checker gets the value as text: "300" passes and "abc" fails, since toInt() sets ok
        // to false.
        delay.addChecker([](const QString& v) { bool ok; v.toInt(&ok); return ok; },
                         QStringLiteral("Invalid delay, it must be a number"));
    }

    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("output");

        const QString version = QStringLiteral("Snapquill 1.2.3\nCompiled with QT %1\n").arg(QT_VERSION_STR);
        // The help text is compared to the character. Descriptions start two spaces after the
        // longest entry, and both sections share that column: "-v, --version" has 13 characters,
        // so gui is padded to 15 as well.
        const QString rootHelp = QStringLiteral(
            "Usage: snap [snap-options] [arguments]\n\n"
            "Options:\n"
            "  -h, --help     Displays this help\n"
            "  -v, --version  Displays version information\n\n"
            "Arguments:\n"
            "  gui            Start a capture\n"
            "  full           Capture the whole screen\n");
        // The version option belongs to the root and is missing here. gui has no arguments of its
        // own, so the usage line ends after the options, with a trailing space. The longest entry,
        // "-p, --path <path>", has 17 characters and sets the column at 19.
        const QString guiHelp = QStringLiteral(
            "Usage: snap gui [gui-options] \n\n"
            "Options:\n"
            "  -p, --path <path>  Where to save\n"
            "  -d, --delay <ms>   Delay in ms\n"
            "  -h, --help         Displays this help\n");

        QTest::newRow("program only") << QStringList{"snap"} << true << QString();
        QTest::newRow("version") << QStringList{"snap", "--version"} << true << version;
        QTest::newRow("short version") << QStringList{"snap", "-v"} << true << version;
        // The version option stands alone: even a valid argument after it makes the line fail, and
        // only the error is printed, not the version.
        QTest::newRow("version + extra") << QStringList{"snap", "--version", "gui"} << false
                                         << QStringLiteral("Invalid arguments after the version option.");
        QTest::newRow("root help") << QStringList{"snap", "-h"} << true << rootHelp;
        QTest::newRow("help + extra") << QStringList{"snap", "-h", "gui"} << false
                                      << QStringLiteral("Invalid arguments after the help option.");
        QTest::newRow("argument help") << QStringList{"snap", "gui", "--help"} << true << guiHelp;
        // One dash takes a single letter and two dashes take a longer name, so -ab and --a fail on
        // their form. --ab has a good form and fails only when it is looked up.
        QTest::newRow("-ab") << QStringList{"snap", "gui", "-ab"} << false
                             << QStringLiteral("the option -ab has a wrong format.");
        QTest::newRow("--a") << QStringList{"snap", "gui", "--a"} << false
                             << QStringLiteral("the option --a has a wrong format.");
        QTest::newRow("lone dash") << QStringList{"snap", "-"} << false
                                   << QStringLiteral("the option - has a wrong format.");
        QTest::newRow("--ab looked up") << QStringList{"snap", "gui", "--ab"} << false
                                        << QStringLiteral("the option 'ab' is not a valid option for the argument 'gui'.");
        // raw is in the tree, but under full. Options are looked up in the argument they follow,
        // and at the root that is the program name.
        QTest::newRow("unknown at root") << QStringList{"snap", "--raw"} << false
                                         << QStringLiteral("the option 'raw' is not a valid option for the argument 'snap'.");
        QTest::newRow("bad argument") << QStringList{"snap", "nope"} << false
                                      << QStringLiteral("'nope' is not a valid argument.");
        QTest::newRow("inline value") << QStringList{"snap", "gui", "--path=/tmp/x"} << true << QString();
        QTest::newRow("next value") << QStringList{"snap", "gui", "-p", "/tmp/x"} << true << QString();
        // The value may follow a '=' or come as the next element; here the line ends before
        // either.
        QTest::newRow("missing value") << QStringList{"snap", "gui", "--path"} << false
                                       << QStringLiteral("Expected value after the option 'path'.");
        QTest::newRow("= without value name") << QStringList{"snap", "full", "--raw=1"} << false
                                              << QStringLiteral("the option 'raw' contains a '=' and it doesn't require a value.");
        // The checker was added with a message that has no period at its end; the output has one.
        QTest::newRow("checker message gets period") << QStringList{"snap", "gui", "-d", "abc"} << false
                                                     << QStringLiteral("Invalid delay, it must be a number.");
        QTest::newRow("checker passes") << QStringList{"snap", "gui", "-d", "300"} << true << QString();
    }

    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(QString, output);
        CommandLineParser parser;
        QBuffer out;
        build(parser, out);
        // The result is compared first; the buffer then holds all that this one parse wrote.
        QCOMPARE(parser.parse(args), ok);
        QCOMPARE(QString::fromUtf8(out.data()), output);
    }

    void valuesAndFound()
    {
        CommandLineParser parser;
        QBuffer out;
        build(parser, out);
        QVERIFY(parser.parse({"snap", "gui", "--path=/a", "-d", "20"}));
        QVERIFY(parser.isSet(gui));
        QVERIFY(!parser.isSet(full));
        QVERIFY(parser.isSet(path));
        QCOMPARE(parser.value(path), QStringLiteral("/a"));
        QCOMPARE(parser.value(delay), QStringLiteral("20"));
        // raw was not on the line and has no default, so its value is empty.
        QCOMPARE(parser.value(raw), QString());
        // The tree keeps its defaults; a new parse replaces the found lists.
        QVERIFY(parser.parse({"snap", "full", "--raw"}));
        QVERIFY(!parser.isSet(gui));
        QVERIFY(parser.isSet(raw));
        // The first line gave /a; now path is not found and falls back to its empty default.
        QCOMPARE(parser.value(path), QString());
    }

    void generalErrorMessage()
    {
        CommandLineParser parser;
        QBuffer out;
        build(parser, out);
        parser.setGeneralErrorMessage(QStringLiteral("See 'snap --help'."));
        QVERIFY(!parser.parse({"snap", "x"}));
        // The general message follows the error after a space and brings a line break, which the
        // errors in the table do not have.
        QCOMPARE(QString::fromUtf8(out.data()), QStringLiteral("'x' is not a valid argument. See 'snap --help'.\n"));
    }

    void treeEdits()
    {
        CommandLineParser parser;
        // Refused because gui is not in the tree yet; the same call succeeds below once gui is
        // added.
        QVERIFY(!parser.AddArgument(full, gui));
        QVERIFY(parser.AddArgument(gui));
        QVERIFY(parser.AddArgument(full, gui));
        // The parent was never added, so the whole list is refused.
        QVERIFY(!parser.AddOptions({path, raw}, CommandArgument("x", "y")));

        CommandOption option(QStringLiteral("raw"), QStringLiteral("r"));
        option.setValue(QStringLiteral("1"));
        // Setting a value on an option without a value name gives it the name "value", so it
        // counts as one that takes a value.
        QCOMPARE(option.valueName(), QStringLiteral("value"));
        QCOMPARE(CommandOption({"a", "all"}, "d").dashedNames(), QStringList({"-a", "--all"}));
        // Two options are equal even if their last argument, the value, differs; a value name on
        // just one of them makes them unequal.
        QVERIFY(CommandOption("a", "d", "v", "1") == CommandOption("a", "d", "v", "2"));
        QVERIFY(!(CommandOption("a", "d", "v") == CommandOption("a", "d")));
    }
};

// The parser needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "screencapture_commandline_test.moc"
