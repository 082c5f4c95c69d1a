/*
 * Checks which FFmpeg messages reach the player's log file, how a line is laid out, and that lines
 * from several threads do not mix. The cases set a level in the settings file, call
 * initQtAvPlayerLog to put it into effect, send messages through av_log and read the file back
 * with logLines. The file and the av_log callback last for the whole process, so the line counts
 * build on each other: 3, then 4, then 5, then 1200 more. Moving, removing or running a case alone
 * changes what the later ones must expect.
 */
#include "CYqYavCore.h"
#include "YavClientGlobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

extern "C" {
#include <libavutil/log.h>
}

namespace {
// FFmpeg's hook for naming a context; its answer is the "h264" in "[FFmpeg:h264]". The context is
// not looked at, so every one gets this name.
const char* componentName(void*)
{
    return "h264";
}
AVClass makeDecoderClass()
{
    // Zeroed first, so the callbacks and offsets not set below are null, which FFmpeg reads as not
    // provided.
    AVClass avClass{};
    avClass.class_name = "decoder";
    avClass.item_name = componentName;
    avClass.version = LIBAVUTIL_VERSION_INT;
    avClass.category = AV_CLASS_CATEGORY_DECODER;
    return avClass;
}
const AVClass kDecoderClass = makeDecoderClass();
// av_log expects a context to begin with a pointer to its AVClass, so no field may go before this
// one.
struct FakeContext {
    const AVClass* avClass = &kDecoderClass;
};

// The settings and the log folder are in the user's data folder, not beside the program.
QString configPath()
{
    return CYqYavCore::instance()->getDataPath() + QStringLiteral("/config/qtavconfig.ini");
}

QString logFolder()
{
    return CYqYavCore::instance()->getDataPath() + QStringLiteral("/logs/ffmpeg");
}

QStringList logLines()
{
    const QStringList files = QDir(logFolder()).entryList({QStringLiteral("ffmpeg_*.log")}, QDir::Files);
    // The message takes the place of the log's lines, so a missing or second file shows up as a
    // wrong line count in the caller.
    if (files.size() != 1)
        return {QStringLiteral("expected one log file, found %1").arg(files.size())};
    QFile file(logFolder() + QLatin1Char('/') + files.first());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The QSettings object writes its value out when it is destroyed at the end, so a set-up called
// afterwards reads the new level.
void setLevel(const QString& name)
{
    QSettings settings(configPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("ffmpeg_loglevel"), name);
}
} // namespace

// One process, one log file: the cases run in order.
class TestPlayerLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultsWrittenAndWarningsKept();
    void levelNameOtherCaseKeepsThreshold();
    void laterLessonKeepsFileAndLevel();
    void linesFromThreadsStayWhole();
    void cleanupTestCase();

private:
    QTemporaryDir m_work;
    QString m_previousDir;
};

void TestPlayerLog::initTestCase()
{
    QVERIFY(m_work.isValid());
    // With no settings file, the first case can see the defaults being written; old logs are
    // removed below because logLines accepts exactly one file.
    QFile::remove(configPath());
    m_previousDir = QDir::currentPath();
    QDir(logFolder()).removeRecursively();
    // The log folder does not depend on the working directory.
    QVERIFY(QDir::setCurrent(m_work.path()));
    QCOMPARE(YavClientGlobal::getOpenglVersion(), QStringLiteral("default"));
}

void TestPlayerLog::cleanupTestCase()
{
    // Takes FFmpeg's output away from the log again before the test ends.
    av_log_set_callback(av_log_default_callback);
    QDir::setCurrent(m_previousDir);
    QFile::remove(configPath());
    // The log path in the settings is relative. Had it been resolved against the working
    // directory, this folder would exist.
    QVERIFY(!QDir(m_work.path() + QStringLiteral("/logs")).exists());
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/config/qtavconfig.ini")));
}

void TestPlayerLog::defaultsWrittenAndWarningsKept()
{
    YavClientGlobal::initQtAvPlayerLog();
    QSettings settings(configPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("ffmpeg_logpath")).toString(), QStringLiteral("logs/ffmpeg"));
    QCOMPARE(settings.value(QStringLiteral("ffmpeg_loglevel")).toString(), QStringLiteral("warning"));
    FakeContext decoder;
    // FFmpeg's levels grow as they get less severe: panic 0, error 16, warning 24, info 32, debug
    // 48. A threshold of 24 keeps the first three of these messages and drops the last two.
    av_log(nullptr, AV_LOG_WARNING, "late frame %d\n", 7);
    av_log(&decoder, AV_LOG_ERROR, "broken slice\n");
    av_log(nullptr, AV_LOG_PANIC, "panic\n");
    av_log(nullptr, AV_LOG_INFO, "info is above the threshold\n");
    av_log(nullptr, AV_LOG_DEBUG, "debug too\n");
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 3);
    // Date, time and milliseconds, such as "[2001-02-03_04-05-06-007] ", 23 characters inside the
    // brackets.
    static const QRegularExpression stamp(QStringLiteral(R"(^\[\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d-\d{3}\] )"));
    QVERIFY2(stamp.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
    // A message without a context gets "?" for the component name.
    QVERIFY2(lines.at(0).endsWith(QLatin1String("[warning][FFmpeg:?] late frame 7")), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).endsWith(QLatin1String("[error][FFmpeg:h264] broken slice")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).endsWith(QLatin1String("[panic][FFmpeg:?] panic")), qPrintable(lines.at(2)));
}

void TestPlayerLog::levelNameOtherCaseKeepsThreshold()
{
    setLevel(QStringLiteral("Warning"));
    YavClientGlobal::initQtAvPlayerLog();
    av_log(nullptr, AV_LOG_INFO, "still dropped\n");
    av_log(nullptr, AV_LOG_WARNING, "still kept\n");
    const QStringList lines = logLines();
    // Three lines from the case before plus the one warning.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.last().endsWith(QLatin1String("still kept")));
}

void TestPlayerLog::laterLessonKeepsFileAndLevel()
{
    setLevel(QStringLiteral("verbose"));
    YavClientGlobal::initQtAvPlayerLog();
    // The verbose level is 40, so this line passes while debug at 48 and the made-up 99 do not:
    // one line more, 5 in all.
    av_log(nullptr, AV_LOG_VERBOSE, "verbose now\n");
    av_log(nullptr, AV_LOG_DEBUG, "debug not yet\n");
    av_log(nullptr, 99, "unknown level\n"); // above every threshold
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 5); // the same file as before, not truncated
    QVERIFY(lines.last().endsWith(QLatin1String("[verbose][FFmpeg:?] verbose now")));
}

void TestPlayerLog::linesFromThreadsStayWhole()
{
    // Lines of the earlier cases are in the same file and are skipped with mid() below.
    const int before = logLines().size();
    constexpr int threads = 4;
    constexpr int perThread = 300;
    QList<QThread*> workers;
    for (int t = 0; t < threads; ++t) {
        // `t` is captured by value because the loop goes on changing it while the thread runs.
        workers.append(QThread::create([t] {
            for (int i = 0; i < perThread; ++i)
                av_log(nullptr, AV_LOG_WARNING, "thread %d line %d payload-payload-payload\n", t, i);
        }));
        workers.last()->start();
    }
    // A set-up for a later lesson runs while the decoder threads log.
    for (int i = 0; i < 20; ++i)
        YavClientGlobal::initQtAvPlayerLog();
    for (QThread* worker : workers) {
        // A QThread must not be deleted while it runs, so each is waited for, up to 10 seconds.
        QVERIFY(worker->wait(10000));
        delete worker;
    }
    const QStringList lines = logLines().mid(before);
    // 4 threads times 300 lines is 1200: none lost or split, even with the set-up repeated
    // meanwhile.
    QCOMPARE(lines.size(), threads * perThread);
    // Anchored at both ends, so two messages run together or a cut one cannot match. The order of
    // lines between threads is left open.
    static const QRegularExpression whole(
        QStringLiteral(R"(^\[[0-9_-]{23}\] \[warning\]\[FFmpeg:\?\] thread \d line \d+ payload-payload-payload$)"));
    for (const QString& line : lines)
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
}

// No widgets are used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestPlayerLog)
#include "tst_playerlog.moc"
