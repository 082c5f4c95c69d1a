// The QtAV player's settings store: a run without a file writes every key with its default; the
// load rules for the decoder priority, the log level, "avioflags", the subtitle delay, the
// OpenGL type and garbage; a reload of an unchanged file is silent; the demuxer options built
// from the extra text and the three options; decoder names to ids; a failed write is logged.
#include "AvPlayerConfig.h"
#include "CYqYavCore.h"
#include "VideoDecoder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// Checks the Config singleton from both sides: load() puts a small INI text in place of the
// settings file and reloads it, and saved() writes the settings out and reads one key back through
// QSettings. The store and its file are shared by all cases. Qt Test runs the slots in the order
// they are declared, and freshRunWritesEveryDefault() has to come first because it needs the file
// to be absent. The cases that depend on file content load their own text, so they don't build on
// values left by earlier ones.
class TestAvConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void freshRunWritesEveryDefault();
    void loadRules_data();
    void loadRules();
    void unchangedReloadIsSilent();
    void avformatOptions();
    void decoderIds();
    void failedWriteIsLogged();

private:
    // Replaces the file with `text` and loads it.
    void load(const QByteArray& text)
    {
        QFile file(Config::instance().filePath());
        // QVERIFY returns only from this helper: a failed open is recorded, but the calling test
        // goes on with the values loaded before.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Flushes the text to disk before reload() reads the file by its path; the destructor
        // would do so too late.
        file.close();
        Config::instance().reload();
    }
    // Shows what stands in the file, not what the getters return. A missing key gives an invalid
    // QVariant, whose toString() is empty.
    QVariant saved(const QString& key)
    {
        Config::instance().save();
        return QSettings(Config::instance().filePath(), QSettings::IniFormat).value(key);
    }
};

void TestAvConfig::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("avconfig-test"));
    // Each run starts without a file, before the store first loads.
    QFile::remove(CYqYavCore::instance()->getExeConfigDir() + QStringLiteral("/qtavplayer.ini"));
}

void TestAvConfig::freshRunWritesEveryDefault()
{
    Config& config = Config::instance();
    // Loading the store must not create the file; only save() does.
    QVERIFY2(!QFile::exists(config.filePath()), qPrintable(config.filePath()));
    QVERIFY(config.filePath().endsWith(QLatin1String("/config/qtavplayer.ini")));
    config.save();
    QSettings s(config.filePath(), QSettings::IniFormat);
    // The complete set of keys. The comparison below is exact, so a setting added, removed or
    // renamed in the store needs the same change here.
    const QStringList keys{"log", "language", "last_file", "timeout", "abort_timeout", "force_fps",
                           "decoder/video/priority", "decoder/video/zeroCopy", "capture/dir", "capture/format",
                           "capture/quality", "subtitle/autoLoad", "subtitle/enabled", "subtitle/engines",
                           "subtitle/delay", "subtitle/font", "subtitle/color", "subtitle/outline_color",
                           "subtitle/outline", "subtitle/bottom margin", "subtitle/ass/font_file",
                           "subtitle/ass/force_font_file", "subtitle/ass/fonts_dir", "preview/enabled",
                           "preview/width", "preview/height", "avformat/enable", "avformat/avioflags",
                           "avformat/probesize", "avformat/analyzeduration", "avformat/extra", "avfilterVideo/enable",
                           "avfilterVideo/options", "avfilterAudio/enable", "avfilterAudio/options", "opengl/egl",
                           "opengl/type", "opengl/angle_platform", "shader/enable", "shader/fbo", "shader/fragHeader",
                           "shader/fragSample", "shader/fragPostProcess", "buffer/value"};
    QStringList all = s.allKeys();
    // Both lists are sorted because only the set of keys matters, not the order in which they are
    // returned.
    all.sort();
    QStringList expected = keys;
    expected.sort();
    QCOMPARE(all, expected);
    QCOMPARE(s.value("language").toString(), QStringLiteral("system"));
    QCOMPARE(s.value("timeout").toDouble(), 30.0);
    QCOMPARE(s.value("abort_timeout").toBool(), true);
    QCOMPARE(s.value("decoder/video/priority").toString(), QStringLiteral("HW FFmpeg"));
    QCOMPARE(s.value("avformat/avioflags").toString(), QStringLiteral("0"));
    QCOMPARE(s.value("avformat/probesize").toUInt(), 5000000u);
    QCOMPARE(s.value("opengl/type").toString(), QStringLiteral("OpenGLES"));
    QCOMPARE(s.value("opengl/angle_platform").toString(), QStringLiteral("d3d9"));
    QCOMPARE(s.value("buffer/value").toInt(), -1);
    QCOMPARE(s.value("capture/format").toString(), QStringLiteral("png"));
    QCOMPARE(s.value("capture/quality").toInt(), 100);
    QCOMPARE(s.value("preview/width").toInt(), 160);
    QCOMPARE(s.value("subtitle/bottom margin").toInt(), 8);
    QCOMPARE(s.value("subtitle/engines").toStringList(), (QStringList{"FFmpeg", "LibASS"}));
    QCOMPARE(s.value("subtitle/color").value<QColor>(), QColor(Qt::white));
    QCOMPARE(s.value("subtitle/font").value<QFont>().pointSize(), 20);
    QCOMPARE(s.value("subtitle/font").value<QFont>().weight(), 75);
    // The shader texts are checked by length alone, so a new default text usually means a new
    // count here.
    QCOMPARE(s.value("shader/fragSample").toString().size(), 126);
    QCOMPARE(s.value("shader/fragPostProcess").toString().size(), 106);
    // An empty capture folder is the user's pictures folder.
    QVERIFY(!config.captureDir().isEmpty());
    QCOMPARE(config.decoderPriorityNames(), (QStringList{"HW", "FFmpeg"}));
}

// In each row, "value" picks the getter that loadRules() calls and "read" is its expected result
// as text. "savedKey" and "savedText" give the entry expected in the file after a save.
void TestAvConfig::loadRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("savedKey");
    QTest::addColumn<QString>("savedText");

    // The backslash is how QSettings writes a nested group, so this line is the key
    // decoder/video/priority. The quotes keep the outer spaces; extra spaces yield no empty names,
    // and the order of the names stays.
    QTest::newRow("priority with spaces") << QByteArray("[decoder]\nvideo\\priority=\"  FFmpeg   HW  \"\n")
                                          << "priority" << "FFmpeg,HW" << "decoder/video/priority" << "FFmpeg HW";
    QTest::newRow("log level in capitals") << QByteArray("log=DeBug\n") << "log" << "debug" << "log" << "debug";
    QTest::newRow("avioflags direct") << QByteArray("[avformat]\navioflags=direct\n") << "reduce" << "true"
                                      << "avformat/avioflags" << "direct";
    // Only the exact text "direct" turns the option on. Any other case reads as off and is saved
    // back as "0".
    QTest::newRow("avioflags in other case") << QByteArray("[avformat]\navioflags=Direct\n") << "reduce" << "false"
                                             << "avformat/avioflags" << "0";
    QTest::newRow("whole delay") << QByteArray("[subtitle]\ndelay=3\n") << "delay" << "3" << "subtitle/delay" << "3";
    // The delay is read as a whole number. "1.5" doesn't parse as one, so the result is 0, not 1.
    QTest::newRow("delay with a fraction") << QByteArray("[subtitle]\ndelay=1.5\n") << "delay" << "0"
                                           << "subtitle/delay" << "0";
    // Type names are case-sensitive. An unknown name reads as -1 and is saved as empty text.
    QTest::newRow("type in other case") << QByteArray("[opengl]\ntype=opengles\n") << "type" << "-1"
                                        << "opengl/type" << "";
    QTest::newRow("type Software") << QByteArray("[opengl]\ntype=Software\n") << "type" << "3" << "opengl/type"
                                   << "Software";
    // A key that is present but unreadable gives 0, not the default of 30.
    QTest::newRow("garbage number") << QByteArray("timeout=abc\n") << "timeout" << "0" << "timeout" << "0";
    // With no timeout key in the file the default of 30 applies, even though the row before left 0
    // in the store.
    QTest::newRow("not an ini file") << QByteArray("\x01\x02=\x03[[[\n") << "timeout" << "30" << "timeout" << "30";
}

void TestAvConfig::loadRules()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, value);
    QFETCH(QString, read);
    QFETCH(QString, savedKey);
    QFETCH(QString, savedText);
    load(text);
    const Config& c = Config::instance();
    // Stays empty if no branch matches, so a row with a new "value" name needs a branch of its
    // own.
    QString got;
    if (value == QLatin1String("priority"))
        got = c.decoderPriorityNames().join(QLatin1Char(','));
    else if (value == QLatin1String("log"))
        got = c.logLevel();
    else if (value == QLatin1String("reduce"))
        got = c.reduceBuffering() ? QStringLiteral("true") : QStringLiteral("false");
    else if (value == QLatin1String("delay"))
        got = QString::number(c.subtitleDelay());
    else if (value == QLatin1String("type"))
        got = QString::number(c.openGLType());
    else if (value == QLatin1String("timeout"))
        got = QString::number(c.timeout());
    QCOMPARE(got, read);
    QCOMPARE(saved(savedKey).toString(), savedText);
    // What was saved loads as it was read.
    Config::instance().reload();
    // Saves a second time after the reload, so the stored form has to survive a round trip. An
    // empty OpenGL type, for example, must not turn into some other name.
    QCOMPARE(saved(savedKey).toString(), savedText);
}

void TestAvConfig::unchangedReloadIsSilent()
{
    load("force_fps=25\n[buffer]\nvalue=7\n");
    QCOMPARE(Config::instance().forceFrameRate(), 25.0);
    QCOMPARE(Config::instance().bufferValue(), 7);
    // Rewrites the short text as a full file, so the reload below meets exactly what the store
    // itself wrote.
    Config::instance().save();
    // The spies are created after load(), whose own change signals would otherwise be counted.
    QSignalSpy changed(&Config::instance(), &Config::changed);
    QSignalSpy fps(&Config::instance(), &Config::forceFrameRateChanged);
    Config::instance().reload();
    QCOMPARE(changed.count(), 0);
    load("force_fps=30\n[buffer]\nvalue=7\n");
    // Only the frame rate differs, 25 to 30, so its signal comes once. For the general signal just
    // a lower bound is checked.
    QCOMPARE(fps.count(), 1);
    QVERIFY(changed.count() >= 1);
}

void TestAvConfig::avformatOptions()
{
    // The extra text is split at spaces and each part at its first "=". So "b" is dropped, "c==d"
    // gives c with "=d", "=e" gets an empty key, and the later a=2 replaces a=1. The separate
    // probesize of 100 wins over the 9 in the text, and an analyzeduration of 0 is left out.
    load("[avformat]\nextra=a=1 b c==d =e  probesize=9 a=2\nprobesize=100\nanalyzeduration=0\navioflags=direct\n");
    const QVariantHash options = Config::instance().avformatOptions();
    QVariantHash expected;
    expected.insert(QStringLiteral("a"), QStringLiteral("2"));
    expected.insert(QStringLiteral("c"), QStringLiteral("=d"));
    expected.insert(QString(), QStringLiteral("e"));
    expected.insert(QStringLiteral("probesize"), 100u);
    expected.insert(QStringLiteral("avioflags"), QStringLiteral("direct"));
    // The loop below only looks up expected keys, so this count is what catches an extra one such
    // as "b".
    QCOMPARE(options.keys().size(), expected.keys().size());
    // Values are compared as text, so the number 100 and the string "100" count as equal.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(options.value(it.key()).toString(), it.value().toString());
    QVERIFY(!options.contains(QStringLiteral("analyzeduration")));
    // Built whether or not the options are enabled.
    QVERIFY(!Config::instance().avformatOptionsEnabled());
}

void TestAvConfig::decoderIds()
{
    // Names must match exactly: "HW", the empty name, "VAAPI" and "ffmpeg" add nothing here.
    // Duplicates are kept, so two "FFmpeg" entries give the id twice.
    QCOMPARE(idsFromNames({"HW", "FFmpeg", "", "FFmpeg", "VAAPI", "ffmpeg"}),
             (QVector<int>{QtAV::VideoDecoderId_FFmpeg, QtAV::VideoDecoderId_FFmpeg}));
    QCOMPARE(idsFromNames({}), QVector<int>());
    QCOMPARE(QtAV::VideoDecoder::id(nullptr), 0);
    QCOMPARE(QString::fromLatin1(QtAV::VideoDecoder::name(QtAV::VideoDecoderId_FFmpeg)), QStringLiteral("FFmpeg"));
}

void TestAvConfig::failedWriteIsLogged()
{
    const QString path = Config::instance().filePath();
    QFile::remove(path);
    // A folder where the file should be: the write fails.
    QVERIFY(QDir().mkpath(path));
    // Has to be set before save(). It also makes the test fail if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("writing .*qtavplayer.ini.* failed")));
    Config::instance().save();
    // The QFile::remove() in initTestCase() can't delete a folder, so one left here would still be
    // in the way on the next run.
    QVERIFY(QDir(path).removeRecursively());
}

QTEST_MAIN(TestAvConfig)
#include "tst_avconfig.moc"
