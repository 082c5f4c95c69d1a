// The start-up steps before the controller: the launcher's options, the process environment,
// the restore decision and the termination signals.
#include "YavClientStartup.h"
#include "logcapture/YqLogCapture.h"

#include <QApplication>
#include <QTranslator>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// Checks the functions of YavClientStartup without starting the client. Argument lists go through
// parseOptions, and the Options it returns are compared or passed on to logOptions. The tests act
// on the process itself, its environment, application attributes and signal handling, so such
// changes can outlast the test that makes them. One rule runs through several tests: an access
// token may come as an argument or from an input descriptor, and neither the log nor the argument
// memory may show it afterwards.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void ignoredOptionsAreLoggedByNameOnly();
    void tokenIsScrubbedFromTheArguments_data();
    void tokenIsScrubbedFromTheArguments();
    void tokenFromStandardInput_data();
    void tokenFromStandardInput();
    void environmentForTheWebEngine();
    void onlyRestoreRequestOneRestores_data();
    void onlyRestoreRequestOneRestores();
    void missingTranslationLeavesSourceTexts();
    void terminationSignalRunsTheQuit();
};

void TestStartup::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("student");
    QTest::addColumn<int>("restoreRequest");
    QTest::addColumn<int>("multipleOpen");
    QTest::addColumn<int>("notes");

    QTest::newRow("no arguments") << QStringList{} << false << 0 << 0 << 0;
    QTest::newRow("student") << QStringList{"-client_type", "student"} << true << 0 << 0 << 0;
    QTest::newRow("joined with =") << QStringList{"-client_type=student", "-is_dump=1"} << true << 1 << 0 << 0;
    QTest::newRow("other letter case is no student") << QStringList{"-client_type", "Student"} << false << 0 << 0 << 0;
    QTest::newRow("teacher") << QStringList{"-client_type", "teacher"} << false << 0 << 0 << 0;
    QTest::newRow("is_dump 2") << QStringList{"-is_dump", "2"} << false << 2 << 0 << 0;
    // A value that is no number leaves restoreRequest at 0, the same as an absent option, and adds
    // no note.
    QTest::newRow("is_dump not a number") << QStringList{"-is_dump", "yes"} << false << 0 << 0 << 0;
    // Two notes for one mistake: -colour is unknown, and red, which no option claims, is left as a
    // loose word like stray in the last row. The student option before them still counts.
    QTest::newRow("unknown option beside student")
        << QStringList{"-client_type", "student", "-colour", "red"} << true << 0 << 0 << 2;
    QTest::newRow("double dash works too") << QStringList{"--client_type", "student"} << true << 0 << 0 << 0;
    QTest::newRow("all seven")
        << QStringList{"-client_type", "student", "-is_dump", "1", "-user_id", "u1", "-access_token", "tok",
                       "-class_id", "12", "-lesson_id", "34", "-multiple_open", "1"}
        << true << 1 << 1 << 0;
    QTest::newRow("missing value at the end") << QStringList{"-client_type", "student", "-is_dump"} << true << 0 << 0 << 1;
    QTest::newRow("free words") << QStringList{"stray", "-client_type", "student"} << true << 0 << 0 << 1;
}

void TestStartup::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, student);
    QFETCH(int, restoreRequest);
    QFETCH(int, multipleOpen);
    QFETCH(int, notes);
    // parseOptions takes the list as main gets it, with the program's name first.
    arguments.prepend(QStringLiteral("YqYavClient"));
    const YavClientStartup::Options options = YavClientStartup::parseOptions(arguments);
    QCOMPARE(options.student, student);
    QCOMPARE(options.restoreRequest, restoreRequest);
    QCOMPARE(options.multipleOpen, multipleOpen);
    QCOMPARE(options.notes.size(), notes);
}

void TestStartup::ignoredOptionsAreLoggedByNameOnly()
{
    // The secrets arrive in three ways: with a known option, joined to a misspelt one, and apart
    // from an unknown one. The log may name accessToken and weird, but must drop what follows the
    // = sign and the loose word.
    const auto options = YavClientStartup::parseOptions(
        {"YqYavClient", "-access_token", "tok-SECRET-1", "-accessToken=tok-SECRET-2", "-weird", "v-SECRET-3"});
    YqLogCapture log;
    YavClientStartup::logOptions(options);
    QVERIFY(log.anyContains(QStringLiteral("ignored unknown options: accessToken, weird")));
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line));
}

void TestStartup::tokenIsScrubbedFromTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("scrubbed");
    // A scrubbed value becomes an empty string instead of being removed, so the other arguments
    // keep their places: seven entries go in and seven come out.
    QTest::newRow("value apart") << QStringList{"c", "-client_type", "student", "-access_token", "S3CRET", "-is_dump", "1"}
                                 << QStringList{"c", "-client_type", "student", "-access_token", "", "-is_dump", "1"};
    QTest::newRow("value joined") << QStringList{"c", "-access_token=S3CRET", "-user_id", "7"}
                                  << QStringList{"c", "-access_token=", "-user_id", "7"};
    QTest::newRow("two dashes") << QStringList{"c", "--access_token", "S3CRET"} << QStringList{"c", "--access_token", ""};
    QTest::newRow("no value") << QStringList{"c", "-access_token"} << QStringList{"c", "-access_token"};
    // A lone dash says where the token is to be read and is no secret. It has to survive, or the
    // request to read standard input would be lost.
    QTest::newRow("on standard input") << QStringList{"c", "-access_token", "-", "-user_id", "7"}
                                       << QStringList{"c", "-access_token", "-", "-user_id", "7"};
    QTest::newRow("other names alike") << QStringList{"c", "-access_tokens", "x", "access_token", "y"}
                                       << QStringList{"c", "-access_tokens", "x", "access_token", "y"};
}

// Previously the token stayed readable by every local user in /proc/<pid>/cmdline.
void TestStartup::tokenIsScrubbedFromTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, scrubbed);
    QList<QByteArray> storage;
    for (const QString& argument : arguments)
        storage << argument.toUtf8();
    // The pointers are taken once storage is filled, and data() gives each QByteArray its own
    // writable buffer, so writes through argv land in storage and can be checked there. No null
    // pointer closes this argv, so the scrubbing has to stop by the count passed; in the row with
    // no value the option is the last entry.
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    YavClientStartup::scrubSecretArguments(int(argv.size()), argv.data());
    // fromUtf8 reads up to the first zero byte, which gives the arguments as a program would see
    // them. The search in storage below covers the full old length.
    QStringList after;
    for (char* item : argv)
        after << QString::fromUtf8(item);
    QCOMPARE(after, scrubbed);
    // The bytes themselves are overwritten, not only the text up to a new end.
    for (const QByteArray& item : storage)
        QVERIFY(!item.contains("S3CRET"));
    const YavClientStartup::Options options = YavClientStartup::parseOptions(after);
    QVERIFY(!options.notes.join(' ').contains(QLatin1String("S3CRET")));
}

void TestStartup::environmentForTheWebEngine()
{
    // Set by main before the application object; here the values it writes.
    qunsetenv("QT_MAC_WANTS_LAYER");
    YavClientStartup::prepareEnvironment();
    QCOMPARE(qgetenv("QT_BEARER_POLL_TIMEOUT"), QByteArray("10000000"));
    const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    QCOMPARE(flags.first(), QByteArray("--args"));
    QVERIFY(flags.contains("--create-default-gl-context"));
    // These two flags would switch off the engine's process sandbox and its same-origin checks, so
    // neither may be among the flags.
    QVERIFY(!flags.contains("--no-sandbox"));
    QVERIFY(!flags.contains("--disable-web-security"));
    // The variable was unset before the call, so a value inherited from the caller's environment
    // can't be mistaken for one written by prepareEnvironment.
    QVERIFY(!qEnvironmentVariableIsSet("QT_MAC_WANTS_LAYER"));
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings));
}

void TestStartup::onlyRestoreRequestOneRestores_data()
{
    QTest::addColumn<int>("request");
    QTest::newRow("0") << 0;
    QTest::newRow("2") << 2;
    QTest::newRow("-1") << -1;
}

void TestStartup::onlyRestoreRequestOneRestores()
{
    QFETCH(int, request);
    YavClientStartup::Options options;
    options.restoreRequest = request;
    QVERIFY(!YavClientStartup::restoreAfterCrash(options));
    // Exactly 1 asks; without a snapshot and dump file there is nothing to restore.
    options.restoreRequest = 1;
    QVERIFY(!YavClientStartup::restoreAfterCrash(options));
}

void TestStartup::missingTranslationLeavesSourceTexts()
{
    QTranslator translator;
    YavClientStartup::installTranslator(translator);
    QCOMPARE(QCoreApplication::translate("CYavClientControl", "Quit"), QStringLiteral("Quit"));
    QCoreApplication::removeTranslator(&translator);
}

void TestStartup::terminationSignalRunsTheQuit()
{
    int quits = 0;
    YavClientStartup::quitOnTerminationSignals([&quits] { ++quits; });
    ::raise(SIGTERM);
    // QTRY_COMPARE keeps the event loop running, so the callback may come after raise has
    // returned. The count is cumulative: 1 after SIGTERM, 2 after SIGINT, so the first signal must
    // not use up the handling.
    QTRY_COMPARE(quits, 1);
    ::raise(SIGINT);
    QTRY_COMPARE(quits, 2);
}

void TestStartup::tokenFromStandardInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input"); // written to the program's input; the end stays open
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("noted");
    QTest::newRow("a line") << QStringList{"-access_token", "-"} << QByteArray("tok-IN-1\nnext\n") << "tok-IN-1" << false;
    QTest::newRow("joined, a line ending in CR LF") << QStringList{"-access_token=-"} << QByteArray("tok-IN-2\r\n") << "tok-IN-2" << false;
    // The pipe is empty but its write end is open, so a read meets neither data nor an end.
    // parseOptions has to give up on its own, with an empty token and a note.
    QTest::newRow("nothing comes: the start goes on") << QStringList{"-access_token", "-"} << QByteArray() << "" << true;
    QTest::newRow("on the command line: the input is not read")
        << QStringList{"-access_token", "tok-ARG"} << QByteArray("tok-IN-3\n") << "tok-ARG" << false;
}

void TestStartup::tokenFromStandardInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, token);
    QFETCH(bool, noted);
    int pipe[2];
    QCOMPARE(::pipe(pipe), 0);
    QCOMPARE(::write(pipe[1], input.constData(), size_t(input.size())), ssize_t(input.size()));
    QElapsedTimer clock;
    clock.start();
    const YavClientStartup::Options options = YavClientStartup::parseOptions(QStringList{"c"} + arguments, pipe[0], 300);
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(options.accessToken, token);
    QCOMPARE(options.notes.join(' ').contains(QLatin1String("no access token came on standard input")), noted);
    // Only the first line is taken: what follows stays for others.
    char rest[64] = {0};
    ::close(pipe[1]);
    // With the write end closed, an emptied pipe gives 0 here instead of blocking. In the first
    // row 14 bytes went in and the token's line took 9 with its newline, so 5 must be left; a
    // reader that fetched a larger block would have swallowed them.
    const ssize_t left = ::read(pipe[0], rest, sizeof rest - 1);
    ::close(pipe[0]);
    if (token == QLatin1String("tok-IN-1"))
        QCOMPARE(QByteArray(rest, int(left)), QByteArray("next\n"));
    YqLogCapture log;
    YavClientStartup::logOptions(options);
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(QLatin1String("tok-")), qPrintable(line));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
