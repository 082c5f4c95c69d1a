/*
 * Checks the log from the text of a single record to the file on disk. The format, filter and
 * masking tests call YqFormatLogRecord() directly with a made-up context and a fixed time, while
 * later ones send real Qt messages through YqMessageOutput and read back standard error or the log
 * file. The singletons are shared, so the tests depend on the order in which Qt Test runs them,
 * that of their declaration. Failures at start and logging at exit cannot be tried in this
 * process, so main() also has two child modes that the last tests launch.
 */
#include "CYqLog.h"
#include "CYqYavCore.h"
#include "CoreStateFixture.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

using namespace CoreStateFixture;

namespace {

// The start time becomes part of the log's file name, so a fixed one makes the name predictable.
const char kStartTime[] = "20210304_050607";
const QDateTime kTime(QDate(2021, 3, 4), QTime(5, 6, 7, 89));

QString logPath()
{
    return CYqYavCore::instance()->getDataPath() + QStringLiteral("/logs/") + CYqLog::instance()->getLogFileName();
}

// Runs `body` with the standard error stream going to a file; returns what was written.
QByteArray captureStandardError(const std::function<void()>& body)
{
    // If the sink cannot be opened, the body is not run and the result is empty.
    QTemporaryFile sink;
    if (!sink.open())
        return QByteArray();
    // Text still buffered belongs to the time before the capture and must reach the old target.
    std::fflush(stderr);
    // Keeps a second descriptor for the real stream, the only way back after dup2() replaces it.
    // The redirection holds for the whole process, so output from other threads is caught too.
    const int saved = dup(fileno(stderr));
    dup2(sink.handle(), fileno(stderr));
    body();
    // Flushed before the stream is switched back, otherwise late text from the body would miss the
    // file.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    // The writes moved the file position to the end; without going back, nothing would be read.
    sink.seek(0);
    return sink.readAll();
}

} // namespace

class TestCoreLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void recordFormat_data();
    void recordFormat();
    void namesFromOneBufferRewritten();
    void filters_data();
    void filters();
    void secretsAreMasked_data();
    void secretsAreMasked();
    // Must stay ahead of the tests that call CYqLog::instance(): it checks what happens to a
    // message while the log has not been used yet.
    void beforeTheLogOnlyStandardError();
    void fileNameAndAppend();
    void wholeLinesFromManyThreads();
    void crashCatchingOnlyInProduction_data();
    void crashCatchingOnlyInProduction();
    void unwritableLogFolder();
    void loggingFromStaticDestructorsAtExit();

private:
    // A plain method, so that the record carries the name TestCoreLog::logMarker that
    // fileNameAndAppend() looks for; logging straight from the lambda there would give another
    // name. Not being a slot, it is not run as a test.
    void logMarker() { qInfo("after-the-log marker"); }
};

void TestCoreLog::initTestCase()
{
    removeUserFiles();
    CYqYavCore* core = CYqYavCore::instance();
    // Time and role are set before the log is first asked for, since its file name is built from
    // them: this time and "STUDENT" give log_20210304_050607_s.log.
    core->appConfig.startTime = QString::fromLatin1(kStartTime);
    core->loginInfo.role = QStringLiteral("STUDENT");
    // Installed by hand because the first tests that send messages run before any call to
    // initLog().
    qInstallMessageHandler(YqMessageOutput);
}

void TestCoreLog::recordFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    // The time part common to the rows; milliseconds follow a hyphen.
    const QString t = QStringLiteral("[2021-03-04 05:06:07-89]");
    // The folder is cut from the file name, and return type and parameters from the function:
    // "void CFoo::bar(int)" becomes "CFoo::bar".
    QTest::newRow("method") << int(QtWarningMsg) << QByteArray("/src/ui/widget.cpp") << 120 << QByteArray("void CFoo::bar(int)") << "text"
                            << "[Warning]" + t + "[widget.cpp][120][CFoo::bar] text";
    QTest::newRow("static method") << int(QtDebugMsg) << QByteArray("a.cpp") << 1 << QByteArray("static void CFoo::bar()") << "x"
                                   << "[Debug]" + t + "[a.cpp][1][CFoo::bar] x";
    // A constructor has no return type in front of its name, and its signature is kept whole.
    QTest::newRow("constructor keeps signature") << int(QtInfoMsg) << QByteArray("b/c.cpp") << 7 << QByteArray("CFoo::CFoo(QObject*)") << "y"
                                                 << "[Info]" + t + "[c.cpp][7][CFoo::CFoo(QObject*)] y";
    QTest::newRow("free function keeps signature") << int(QtCriticalMsg) << QByteArray("d.cpp") << 9 << QByteArray("int main(int, char**)") << "z"
                                                   << "[Critical]" + t + "[d.cpp][9][int main(int, char**)] z";
    // The "::" of std::string stands in the parameters, so it must not make this free function
    // look like a method.
    QTest::newRow("scope only in arguments") << int(QtWarningMsg) << QByteArray("e.cpp") << 2 << QByteArray("void f(std::string)") << "w"
                                             << "[Warning]" + t + "[e.cpp][2][void f(std::string)] w";
    // The template brackets in the result type and the trailing const must not confuse the search
    // for the name, and the namespace is kept.
    QTest::newRow("const method with template result") << int(QtWarningMsg) << QByteArray("f.cpp") << 3
                                                       << QByteArray("QList<int> ns::CFoo::list() const") << "v"
                                                       << "[Warning]" + t + "[f.cpp][3][ns::CFoo::list] v";
    QTest::newRow("no context") << int(QtInfoMsg) << QByteArray() << 0 << QByteArray() << "text"
                                << "[Info]" + t + "[][0][] text";
    // Only formatted, never sent through Qt, so the fatal level does not end the test program.
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("g.cpp") << 4 << QByteArray("void g()") << "dead"
                           << "[Fatal]" + t + "[g.cpp][4][void g()] dead";
    // 6 is not a value of QtMsgType. The record then has no level tag and starts with the time.
    QTest::newRow("unknown level") << 6 << QByteArray("h.cpp") << 5 << QByteArray("void h()") << "odd"
                                   << t + "[h.cpp][5][void h()] odd";
    // Message text must not be taken for a format: "%1" in it has to survive the building of the
    // record.
    QTest::newRow("placeholders stay literal") << int(QtDebugMsg) << QByteArray("i.cpp") << 6 << QByteArray("void i()") << "100% %1 %2"
                                               << "[Debug]" + t + "[i.cpp][6][void i()] 100% %1 %2";
}

void TestCoreLog::recordFormat()
{
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QByteArray, function);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    // A null array is turned into a null pointer, which is how the "no context" row tests missing
    // names. The context stores only the pointers, so both arrays must outlive it.
    const QMessageLogContext context(file.isNull() ? nullptr : file.constData(), line,
                                     function.isNull() ? nullptr : function.constData(), "default");
    QCOMPARE(YqFormatLogRecord(static_cast<QtMsgType>(type), context, message, kTime), expected);

    // Milliseconds are not padded with zeros: 5 gives "-5", not "-005". The pattern in
    // fileNameAndAppend() therefore allows one to three digits.
    const QDateTime early(QDate(2021, 3, 4), QTime(5, 6, 7, 5));
    QVERIFY(YqFormatLogRecord(static_cast<QtMsgType>(type), context, message, early).contains(QLatin1String("05:06:07-5]")));
}

// Call sites that hand over names in a buffer of their own and rewrite it between messages:
// each record shows the names the buffer held at that message.
void TestCoreLog::namesFromOneBufferRewritten()
{
    char file[32];
    char function[32];
    // Made once, before the buffers are filled, and used for both messages: the addresses stay the
    // same while the text changes. Names remembered by address alone would show first.cpp again
    // for the second message.
    const QMessageLogContext context(file, 7, function, "default");
    std::snprintf(file, sizeof file, "%s", "/a/first.cpp");
    std::snprintf(function, sizeof function, "%s", "void A::one()");
    QVERIFY(YqFormatLogRecord(QtInfoMsg, context, QStringLiteral("m"), kTime).endsWith(QLatin1String("[first.cpp][7][A::one] m")));
    std::snprintf(file, sizeof file, "%s", "/b/second.cpp");
    std::snprintf(function, sizeof function, "%s", "void B::two()");
    QVERIFY(YqFormatLogRecord(QtInfoMsg, context, QStringLiteral("m"), kTime).endsWith(QLatin1String("[second.cpp][7][B::two] m")));
}

void TestCoreLog::filters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("kept");
    // This noise is dropped only as a warning and only in this spelling; the next two rows change
    // the level and the case, and are kept.
    QTest::newRow("png warning") << int(QtWarningMsg) << "libpng warning: iCCP" << false;
    QTest::newRow("png debug") << int(QtDebugMsg) << "libpng warning: iCCP" << true;
    QTest::newRow("png upper case") << int(QtWarningMsg) << "LIBPNG warning" << true;
    QTest::newRow("backing store warning") << int(QtWarningMsg) << "QBackingStore::endPaint() called with active painter" << false;
    QTest::newRow("backing store info") << int(QtInfoMsg) << "QBackingStore::endPaint() called" << true;
    // Unlike the two kinds above, this message is dropped at debug and at critical level as well.
    QTest::newRow("render hint debug") << int(QtDebugMsg) << "QPainter::setRenderHint: Painter must be active" << false;
    QTest::newRow("render hint critical") << int(QtCriticalMsg) << "QPainter::setRenderHint: x" << false;
    QTest::newRow("ordinary") << int(QtWarningMsg) << "socket request: init_connect 3" << true;
}

void TestCoreLog::filters()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(bool, kept);
    const QMessageLogContext context("x.cpp", 1, "void x()", "default");
    // An empty record is the sign that a message is to be dropped.
    QCOMPARE(!YqFormatLogRecord(static_cast<QtMsgType>(type), context, message, kTime).isEmpty(), kept);
}

void TestCoreLog::secretsAreMasked_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("kept");
    // Each row pairs a value that must vanish with a neighbour that must stay, so masking too
    // little and masking too much both fail. The rows vary the key's spelling, the separator and
    // the quoting.
    QTest::newRow("query item") << "GET https://h.example/yav-api/x?access_token=AbC123-xyz&lessonId=5" << "AbC123-xyz" << "lessonId=5";
    QTest::newRow("json member") << "body {\"accessToken\":\"tok.en-1\",\"pid\":\"11783\"}" << "tok.en-1" << "\"pid\":\"11783\"";
    QTest::newRow("socket query") << "connect wss://s.example/?lessonUID=1&token=zz9&role=STUDENT" << "zz9" << "role=STUDENT";
    QTest::newRow("password pair") << "login password=hunter2 mobile=138" << "hunter2" << "mobile=138";
    QTest::newRow("debug stream quoting") << "token: \"sekrit\" kept" << "sekrit" << "kept";
}

void TestCoreLog::secretsAreMasked()
{
    QFETCH(QString, message);
    QFETCH(QString, secret);
    QFETCH(QString, kept);
    const QMessageLogContext context("x.cpp", 1, "void x()", "default");
    const QString record = YqFormatLogRecord(QtWarningMsg, context, message, kTime);
    QVERIFY2(!record.contains(secret), qPrintable(record));
    QVERIFY2(record.contains(kept), qPrintable(record));

    // The word "token" without "=" or ":" after it names no value, so the message must come
    // through whole.
    const QString harmless = QStringLiteral("token refused by the server");
    QVERIFY(YqFormatLogRecord(QtWarningMsg, context, harmless, kTime).endsWith(harmless));
}

void TestCoreLog::beforeTheLogOnlyStandardError()
{
    const QByteArray err = captureStandardError([] { qWarning("before-the-log marker"); });
    QVERIFY2(err.contains("before-the-log marker"), err.constData());
    // On standard error a record ends in "\r\n" and one more "\n"; in the log file it ends in
    // "\r\n\r\n", as the pattern in fileNameAndAppend() shows.
    QVERIFY(err.endsWith("before-the-log marker\r\n\n"));
}

void TestCoreLog::fileNameAndAppend()
{
    // An earlier start in the same second with the same role wrote this file already.
    const QString path = CYqYavCore::instance()->getDataPath() + QStringLiteral("/logs/log_") + kStartTime + QStringLiteral("_s.log");
    // Written before the first call to CYqLog::instance(), so the log finds the file already there
    // and has to append to it.
    QVERIFY(writeFile(path, "earlier run\r\n\r\n"));
    QCOMPARE(CYqLog::instance()->getLogFileName(), QStringLiteral("log_") + kStartTime + QStringLiteral("_s.log"));
    QCOMPARE(logPath(), path);

    const QByteArray err = captureStandardError([this] { logMarker(); });
    QVERIFY(err.contains("after-the-log marker"));
    const QByteArray content = readFile(path);
    QVERIFY(content.startsWith("earlier run\r\n\r\n"));
    // Messages sent before the log existed are not saved up and written later.
    QVERIFY(!content.contains("before-the-log marker"));
    // The real clock and the line of the call are not fixed, so they are matched as digits only.
    const QRegularExpression record(QStringLiteral(
        "\\[Info\\]\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d-\\d{1,3}\\]\\[tst_core_log.cpp\\]\\[\\d+\\]"
        "\\[TestCoreLog::logMarker\\] after-the-log marker\r\n\r\n"));
    QVERIFY2(record.match(QString::fromUtf8(content)).hasMatch(), content.constData());
}

void TestCoreLog::wholeLinesFromManyThreads()
{
    // Makes sure the log exists also when this test is run alone.
    CYqLog::instance();
    const int threads = 6;
    const int perThread = 400;
    // Long lines make it more likely that records written at the same time would mix, if nothing
    // kept them apart.
    const QString padding(120, QLatin1Char('x'));
    // The result is not used; the capture only keeps 2400 lines out of the test's own output.
    captureStandardError([&] {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([t, &padding] {
                for (int i = 0; i < perThread; ++i)
                    qDebug().noquote() << QStringLiteral("worker %1 line %2 ").arg(t).arg(i) + padding;
            });
        }
        for (std::thread& worker : workers)
            worker.join();
    });
    const QStringList lines = QString::fromUtf8(readFile(logPath())).split(QStringLiteral("\r\n"));
    // Anchored at both ends with exactly 120 padding characters, so a line that was cut, or that
    // holds parts of two records, does not match.
    const QRegularExpression whole(QStringLiteral("^\\[Debug\\]\\[[^\\]]+\\]\\[tst_core_log.cpp\\]\\[\\d+\\]\\[[^\\]]+\\] worker (\\d+) line (\\d+) x{120}$"));
    // The next line number expected from each thread. Lines of different threads may alternate
    // freely; only the order within a thread is checked.
    QVector<int> next(threads, 0);
    int seen = 0;
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String("worker ")))
            continue;
        const QRegularExpressionMatch match = whole.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        const int t = match.captured(1).toInt();
        QCOMPARE(match.captured(2).toInt(), next[t]); // each thread's lines in its own order
        ++next[t];
        ++seen;
    }
    // 6 threads with 400 lines each: all 2400 must be there, so a lost record fails even when the
    // rest are whole.
    QCOMPARE(seen, threads * perThread);
}

void TestCoreLog::crashCatchingOnlyInProduction_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<int>("starts");
    QTest::newRow("production") << "pro" << 1;
    // The comparison is exact: only "pro" in lower case starts the crash catcher.
    QTest::newRow("upper case") << "PRO" << 0;
    QTest::newRow("test") << "test" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestCoreLog::crashCatchingOnlyInProduction()
{
    QFETCH(QString, environment);
    QFETCH(int, starts);
    int started = 0;
    // The counter replaces the real starter, so nothing is installed in the test process. It
    // refers to a local variable, so it must be removed before this function returns, and before
    // the first check, which leaves early when it fails.
    CYqLog::setCrashCatcherStarter([&started] { ++started; });
    CYqYavCore::instance()->appConfig.environment = environment;
    CYqLog::instance()->initLog();
    CYqLog::setCrashCatcherStarter(nullptr);
    QCOMPARE(started, starts);
    // qInstallMessageHandler() returns the handler it replaces, so putting the same one in again
    // shows which was active after initLog().
    QVERIFY(qInstallMessageHandler(YqMessageOutput) == &YqMessageOutput);
}

// Runs this test program in `mode` with its own data folder and no session bus; its standard
// error, once it ended normally with 0.
static bool runChild(const QString& dataHome, const QString& mode, QByteArray& err)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the child's data folder at the caller's temporary one, away from the files this
    // process is using.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/yq-no-bus"));
    child.setProcessEnvironment(environment);
    // The mode becomes argv[1], which main() looks at before it starts any tests.
    child.start(QCoreApplication::applicationFilePath(), {mode});
    const bool finished = child.waitForFinished(20000);
    // Filled on failure too, so the caller can show what the child said.
    err = child.readAllStandardError();
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// A data folder that is a plain file: the run logs to standard error only, says so, and lives on.
void TestCoreLog::unwritableLogFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // A plain file stands where the folder belongs, so no log folder can be made beneath it,
    // whatever rights the user has.
    QVERIFY(writeFile(home.path() + QStringLiteral("/YqYavClient"), "not a folder"));
    QByteArray err;
    QVERIFY2(runChild(home.path(), QStringLiteral("--unwritable-log-child"), err), err.constData());
    QVERIFY2(err.contains("cannot create the log folder"), err.constData());
    // Sent after initLog() failed to make the folder, so it shows that messages still reach
    // standard error.
    QVERIFY2(err.contains("still logging"), err.constData());
}

// Objects destroyed at exit that still log, as singletons of the program do: they run after the
// main thread's thread-locals are gone.
void TestCoreLog::loggingFromStaticDestructorsAtExit()
{
    QTemporaryDir home;
    QByteArray err;
    QVERIFY2(runChild(home.path(), QStringLiteral("--exit-logging-child"), err), err.constData());
    // The stream puts a space between its items, so the destructor of number 0 prints "goodbye 0".
    // The numbers are checked one by one, as each object stands at a different point in the order
    // of destruction.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(err.contains("goodbye " + QByteArray::number(i)), err.constData());
}

namespace {
struct LogsWhenDestroyed
{
    int id;
    ~LogsWhenDestroyed()
    {
        // Longer than a short string's inline room, so the buffer is on the heap.
        qInfo().noquote() << "goodbye" << id << QString(300, QLatin1Char('x'));
    }
};
} // namespace

// The child modes are handled first and return before any test object exists, so a child never
// runs the tests or starts children of its own.
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--exit-logging-child") == 0) {
        // Built before the first calls to both instance() functions, so it is destroyed after any
        // static object made inside those calls. The other two are built after initLog() and
        // destroyed before such objects, in reverse order: third, then second.
        static LogsWhenDestroyed first{0};
        QCoreApplication app(argc, argv);
        CYqYavCore::instance()->init(false);
        // Any value but "pro" keeps the crash catcher out of the child.
        CYqYavCore::instance()->appConfig.environment = QStringLiteral("test");
        CYqLog::instance()->initLog();
        qInfo() << QString(300, QLatin1Char('y')); // the main thread's buffer grows
        static LogsWhenDestroyed second{1};
        static LogsWhenDestroyed third{2};
        // Returning ends the application object first; the static objects log after that, with no
        // QCoreApplication left.
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--unwritable-log-child") == 0) {
        QCoreApplication app(argc, argv);
        CYqYavCore::instance()->init(false);
        CYqYavCore::instance()->appConfig.environment = QStringLiteral("test");
        CYqLog::instance()->initLog();
        qWarning("still logging");
        // runChild() accepts only a normal exit with 0, so getting here is part of what is tested.
        return 0;
    }
    QApplication app(argc, argv);
    TestCoreLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_core_log.moc"
