// The recorder's log handler: repeated-line filter, line splitting, threshold, forwarding.
#include "ObsLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStringList>
#include <QtTest>

#include <obs.h>

#include <vector>

namespace {

std::vector<std::pair<int, std::string>> g_forwarded;

void previousHandler(int level, const char *format, va_list args, void *)
{
    char text[4096];
    vsnprintf(text, sizeof(text), format, args);
    g_forwarded.emplace_back(level, text);
}

const QString timePrefix = QStringLiteral("^\\d{2}:\\d{2}:\\d{2}\\.\\d{3}: ");

} // namespace

class TestRecorderLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void repeatFilter_data();
    void repeatFilter();
    void differentFormatsNeverRepeat();
    void lineSplitting();
    void thresholdAndForwarding();
    void longMessageIsCut();
    void secretsReachNoLine();
    void openLogFile();
    void compileDateTime_data();
    void compileDateTime();
    void buildStampAndErrorReport();

private:
    QStringList fileLines();
    FILE *m_file = nullptr;
};

void TestRecorderLog::initTestCase()
{
    base_set_log_handler(previousHandler, nullptr);
}

void TestRecorderLog::init()
{
    // A message of its own format ends any run left by the previous case; its lines
    // (a summary included) go to a file that is thrown away.
    FILE *scratch = tmpfile();
    QVERIFY(scratch);
    InstallRecorderLog(scratch);
    blog(LOG_INFO, "start of case");
    fclose(scratch);

    m_file = tmpfile();
    QVERIFY(m_file);
    InstallRecorderLog(m_file);
    SetRecorderLogLevel(LOG_INFO);
    g_forwarded.clear();
}

void TestRecorderLog::cleanup()
{
    base_set_log_handler(previousHandler, nullptr);
    if (m_file)
        fclose(m_file);
    m_file = nullptr;
}

QStringList TestRecorderLog::fileLines()
{
    fflush(m_file);
    rewind(m_file);
    QStringList lines;
    char buf[8192];
    while (fgets(buf, sizeof(buf), m_file)) {
        QString line = QString::fromUtf8(buf);
        if (line.endsWith('\n'))
            line.chop(1);
        lines << line;
    }
    return lines;
}

void TestRecorderLog::repeatFilter_data()
{
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("summary");
    QTest::newRow("35 in a row") << 35 << 31 << "Last log entry repeated for 4 more lines";
    QTest::newRow("exactly 31") << 31 << 31 << QString();
    QTest::newRow("10 in a row") << 10 << 10 << QString();
}

void TestRecorderLog::repeatFilter()
{
    QFETCH(int, repeats);
    QFETCH(int, written);
    QFETCH(QString, summary);
    // Nearly equal texts from one format count as repetitions.
    for (int i = 0; i < repeats; ++i)
        blog(LOG_INFO, "frame %d dropped", i % 10);
    blog(LOG_INFO, "something else");

    const QStringList lines = fileLines();
    const int expected = written + (summary.isEmpty() ? 0 : 1) + 1;
    QCOMPARE(lines.size(), expected);
    for (int i = 0; i < written; ++i)
        QVERIFY2(QRegularExpression(timePrefix + "frame \\d dropped$").match(lines[i]).hasMatch(),
                 qPrintable(lines[i]));
    if (!summary.isEmpty()) {
        QVERIFY2(QRegularExpression(timePrefix + summary + "$").match(lines[written]).hasMatch(),
                 qPrintable(lines[written]));
    }
    QVERIFY(lines.last().endsWith(": something else"));
    // Everything reaches the previous handler, dropped lines included.
    QCOMPARE(int(g_forwarded.size()), repeats + 1);
}

void TestRecorderLog::differentFormatsNeverRepeat()
{
    for (int i = 0; i < 20; ++i) {
        blog(LOG_INFO, "same text");
        blog(LOG_INFO, "%s", "same text");
    }
    blog(LOG_INFO, "end");
    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), 41);
    for (const QString &line : lines)
        QVERIFY(!line.contains("repeated"));
}

void TestRecorderLog::lineSplitting()
{
    blog(LOG_WARNING, "a\r\nb\n");
    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), 3);
    QVERIFY2(QRegularExpression(timePrefix + "a$").match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QVERIFY2(QRegularExpression(timePrefix + "b$").match(lines[1]).hasMatch(), qPrintable(lines[1]));
    QVERIFY2(QRegularExpression(timePrefix + "$").match(lines[2]).hasMatch(), qPrintable(lines[2]));
}

void TestRecorderLog::thresholdAndForwarding()
{
    blog(LOG_DEBUG, "debug detail");
    blog(LOG_ERROR, "an error");
    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].endsWith(": an error"));
    QCOMPARE(int(g_forwarded.size()), 2);
    QCOMPARE(g_forwarded[0].first, LOG_DEBUG);
    QCOMPARE(QString::fromStdString(g_forwarded[0].second), QString("debug detail"));

    SetRecorderLogLevel(LOG_DEBUG);
    blog(LOG_DEBUG, "now written");
    QVERIFY(fileLines().last().endsWith(": now written"));
}

void TestRecorderLog::longMessageIsCut()
{
    const std::string text(6000, 'x');
    blog(LOG_INFO, "%s", text.c_str());
    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), 1);
    const int cut = lines[0].size() - lines[0].indexOf(": ") - 2;
    QCOMPARE(cut, 4094);
}

// Previously the engine's lines showed the push address's password (and any line the stream key)
// in the recorder's file and on the previous handler's output.
void TestRecorderLog::secretsReachNoLine()
{
    SetRecorderPushAddress("rtmp://pushuser:PASSW0RD@push.example/live/lesson-key-5d2e");
    blog(LOG_INFO, "Connecting to RTMP URL %s...", "rtmp://pushuser:PASSW0RD@push.example/live/");
    blog(LOG_WARNING, "stream %s refused", "lesson-key-5d2e");
    blog(LOG_WARNING, "Could not resolve %s", "pushuser");
    SetRecorderPushAddress(std::string());
    const QStringList lines = fileLines();
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].endsWith(": Connecting to RTMP URL rtmp://********@push.example/live/..."), qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(": stream ******** refused"), qPrintable(lines[1]));
    QVERIFY2(lines[2].endsWith(": Could not resolve ********"), qPrintable(lines[2]));
    QCOMPARE(int(g_forwarded.size()), 3);
    for (const auto &forwarded : g_forwarded) {
        const QString text = QString::fromStdString(forwarded.second);
        QVERIFY2(!text.contains("PASSW0RD") && !text.contains("lesson-key") && !text.contains("pushuser"), qPrintable(text));
    }
}

void TestRecorderLog::openLogFile()
{
    // The log folder is the client's, in the user's data folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    const QString logs = dir.filePath("YqYavClient/logs");

    // No log folder: the messages reach the previous handler only.
    QVERIFY(!OpenRecorderLog());
    QVERIFY(!g_forwarded.empty());
    QCOMPARE(QString::fromStdString(g_forwarded.back().second), QString("Failed to open log file"));

    QVERIFY(QDir().mkpath(logs));
    QVERIFY(OpenRecorderLog());
    const QString name = QString::fromStdString(CurrentLogFile());
    QVERIFY2(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}\\.txt$")
                 .match(name).hasMatch(), qPrintable(name));
    blog(LOG_INFO, "first entry");

    // A later call stays on the first file.
    QVERIFY(OpenRecorderLog());
    blog(LOG_INFO, "second entry");
    const QStringList files = QDir(logs).entryList(QDir::Files);
    QCOMPARE(files, QStringList{"obs_" + name});
    QFile log(logs + "/obs_" + name);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY(text.contains(": first entry\n"));
    QVERIFY(text.contains(": second entry\n"));
    qputenv("XDG_DATA_HOME", oldData);
}


void TestRecorderLog::compileDateTime_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("fields");
    QTest::newRow("January") << QByteArray("Jan  7 2026") << QByteArray("05:06:07") << true
                             << QList<int>{2026, 1, 7, 5, 6, 7};
    QTest::newRow("December") << QByteArray("Dec 26 2026") << QByteArray("23:59:58") << true
                              << QList<int>{2026, 12, 26, 23, 59, 58};
    QTest::newRow("June") << QByteArray("Jun 30 2025") << QByteArray("00:00:00") << true
                          << QList<int>{2025, 6, 30, 0, 0, 0};
    QTest::newRow("unknown month") << QByteArray("Foo 30 2025") << QByteArray("00:00:00") << false
                                   << QList<int>();
    QTest::newRow("month across names") << QByteArray("anF 30 2025") << QByteArray("00:00:00")
                                        << false << QList<int>();
    QTest::newRow("bad time") << QByteArray("Jun 30 2025") << QByteArray("noon") << false
                              << QList<int>();
}

void TestRecorderLog::compileDateTime()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    QFETCH(bool, ok);
    QFETCH(QList<int>, fields);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QCOMPARE(ParseCompileDateTime(date.constData(), time.constData(), year, month, day, hour, minute,
                                  second),
             ok);
    if (ok)
        QCOMPARE((QList<int>{year, month, day, hour, minute, second}), fields);
}

void TestRecorderLog::buildStampAndErrorReport()
{
    g_forwarded.clear();
    SetCompileDateTime();
    OBSErrorBox(nullptr, "Failed to open basic.ini: %d", -1);
    const QRegularExpression stamp("App Build@\\d{4}-\\d{2}-\\d{2}_\\d{2}:\\d{2}:\\d{2} \\.\\.\\.\\.$");
    bool sawStamp = false;
    bool sawError = false;
    for (const auto &line : g_forwarded) {
        sawStamp |= line.first == LOG_INFO && stamp.match(QString::fromStdString(line.second)).hasMatch();
        sawError |= line.first == LOG_ERROR && line.second == "Failed to open basic.ini: -1";
    }
    QVERIFY(sawStamp);
    QVERIFY(sawError);
}

QTEST_GUILESS_MAIN(TestRecorderLog)
#include "tst_recorder_log.moc"
