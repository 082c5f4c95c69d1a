// Global settings, their upgrade flags and defaults, the config path and the en-US look-up.
#include "ObsConfig.h"
#include "YqRecorderLogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <obs.h>
#include <util/config-file.h>

#include <unistd.h>

#include <string>

namespace {

// A file that cannot be opened reads as empty, so a missing and an empty file look the same to the
// caller.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each case has its own user data folder <tmp>/user, so the recorder's settings are in
// <tmp>/user/YqYavClient/config; the program lies in root/bin, its data files in
// root/share/YqYavClient/obs-studio.
class TestRecorderConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void configPath_data();
    void configPath();
    void defaultsWithoutFile();
    void upgradeFlags_data();
    void upgradeFlags();
    void badValuesLeaveFileAlone_data();
    void badValuesLeaveFileAlone();
    void checkedBool_data();
    void checkedBool();
    void checkedNumbers_data();
    void checkedNumbers();
    void locale_data();
    void locale();
    void legacyProfile_data();
    void legacyProfile();
    void legacyEncoderJson_data();
    void legacyEncoderJson();

private:
    YqRecorderLogCapture m_log;
    // Follows m_dir, so it is valid only between init and cleanup.
    QString configDir() const { return m_dir->filePath("user/YqYavClient/config"); }
    QString configFile() const { return configDir() + "/obs_global.ini"; }
    static QString dataDir()
    {
        return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/YqYavClient/obs-studio");
    }
    void writeConfig(const QByteArray &text);

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldDataHome;
    // A member rather than a local, because a failed check returns from the case at once and
    // cleanup must still be able to close it.
    config_t *m_config = nullptr;
};

// dataDir() is reached through ".." from the program's folder and is deleted around each case. The
// check on root/bin makes sure that this hits the test's own tree; if it fails, Qt Test runs none
// of the cases, so nothing is deleted.
void TestRecorderConfig::initTestCase()
{
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    QVERIFY2(QCoreApplication::applicationDirPath().endsWith("/root/bin"), "the test program lies in root/bin");
}

void TestRecorderConfig::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Must be set before a case calls into the recorder, which finds its settings folder through
    // this variable.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath("user")));
    // writeConfig only opens the file and would fail without its folder.
    QVERIFY(QDir().mkpath(configDir()));
    // An earlier run that was cut short may have left a translation file here, which would spoil
    // the "missing" case. A folder that does not exist counts as removed.
    QVERIFY(QDir(dataDir()).removeRecursively());
    m_log.clear();
}

// Runs after failed cases too. The settings are closed before the temporary folder holding their
// file is deleted.
void TestRecorderConfig::cleanup()
{
    if (m_config)
        config_close(m_config);
    m_config = nullptr;
    qputenv("XDG_DATA_HOME", m_oldDataHome);
    m_dir.reset();
    QDir(dataDir()).removeRecursively();
}

// Replaces the whole file. The text is on disk once f goes out of scope, so InitGlobalConfig can
// read it right after the call. A failed open returns only from this helper: the case is marked as
// failed but runs on.
void TestRecorderConfig::writeConfig(const QByteArray &text)
{
    QFile f(configFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void TestRecorderConfig::configPath_data()
{
    QTest::addColumn<QByteArray>("name");
    // A separate column is needed because constData() of a null QByteArray still points to an
    // empty string, so the name alone could not pass a null pointer.
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("expected"); // after the settings folder
    QTest::newRow("empty") << QByteArray("") << false << "";
    QTest::newRow("null") << QByteArray() << true << "";
    QTest::newRow("file") << QByteArray("obs_basic.ini") << false << "/obs_basic.ini";
}

void TestRecorderConfig::configPath()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, isNull);
    QFETCH(QString, expected);
    expected.prepend(configDir());
    char path[512];
    // The result is the length of the path without the terminating zero. An empty and a null name
    // both give the bare settings folder, with no slash at the end.
    const int len = GetConfigPath(path, sizeof(path), isNull ? nullptr : name.constData());
    QCOMPARE(QString(path), expected);
    QCOMPARE(len, expected.size());
    // Never beside the program.
    QVERIFY(!expected.startsWith(QCoreApplication::applicationDirPath()));
}

void TestRecorderConfig::defaultsWithoutFile()
{
    // A missing settings file is not an error: the call succeeds and the values below come from
    // defaults alone.
    QVERIFY(InitGlobalConfig(&m_config));
    QVERIFY(m_config);
    QCOMPARE(QString(config_get_string(m_config, "General", "Language")), QString("en-US"));
    QVERIFY(config_get_bool(m_config, "General", "BrowserHWAccel"));
    QVERIFY(config_get_bool(m_config, "Video", "DisableOSXVSync"));
    QVERIFY(config_get_bool(m_config, "Video", "ResetOSXVSyncOnExit"));
    QVERIFY(!config_get_bool(m_config, "General", "EnableCustomServerVodTrack"));
    for (const char *flag : {"Pre19Defaults", "Pre21Defaults", "Pre23Defaults", "Pre24.1Defaults"})
        QVERIFY2(!config_get_bool(m_config, "General", flag), flag);
    // The recorder never creates the file.
    QVERIFY(!QFile::exists(configFile()));
}

void TestRecorderConfig::upgradeFlags_data()
{
    QTest::addColumn<QByteArray>("file");
    // In the order Pre19, Pre21, Pre23, Pre24.1, which must match the keys array in upgradeFlags.
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QString>("focusType");
    QTest::newRow("no version") << QByteArray("[General]\nLanguage=zh-CN\n")
                                << QList<bool>{false, false, false, false} << QString();
    // The version is packed as major << 24 | minor << 16 | patch: 20 << 24 is 335544320. It is not
    // below 19 but below 21, 23 and 24.1, hence one false and three true.
    QTest::newRow("20.0.0 with hotkeys off in focus")
        << QByteArray("[General]\nLastVersion=335544320\nDisableHotkeysInFocus=true\n")
        << QList<bool>{false, true, true, true} << "DisableHotkeysInFocus";
    // 24 << 24 is 402653184, plus patch 5 gives 402653189; only the 24.1 flag is set.
    QTest::newRow("24.0.5") << QByteArray("[General]\nLastVersion=402653189\n")
                            << QList<bool>{false, false, false, true} << QString();
    // From the version alone Pre19Defaults would be false. The stored true must survive, and the
    // other flags are still worked out.
    QTest::newRow("stored flags kept")
        << QByteArray("[General]\nLastVersion=402653189\nPre19Defaults=true\n")
        << QList<bool>{true, false, false, true} << QString();
}

void TestRecorderConfig::upgradeFlags()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, flags);
    QFETCH(QString, focusType);
    writeConfig(file);
    QVERIFY(InitGlobalConfig(&m_config));
    const char *keys[] = {"Pre19Defaults", "Pre21Defaults", "Pre23Defaults", "Pre24.1Defaults"};

    // Stored language is overridden: translations stay English.
    QCOMPARE(QString(config_get_string(m_config, "General", "Language")), QString("en-US"));

    // Opens the file a second time, so the checks see what was saved to disk and not just what
    // m_config holds in memory.
    config_t *saved = nullptr;
    QCOMPARE(config_open(&saved, QFile::encodeName(configFile()).constData(), CONFIG_OPEN_EXISTING),
             int(CONFIG_SUCCESS));
    for (int i = 0; i < 4; ++i) {
        // A missing key would also read as false, so its presence is checked before its value.
        QVERIFY2(config_has_user_value(saved, "General", keys[i]), keys[i]);
        QCOMPARE(config_get_bool(saved, "General", keys[i]), flags[i]);
    }
    // Null when the key is absent; it is turned into an empty string to match the rows that expect
    // no focus type.
    const char *focus = config_get_string(saved, "General", "HotkeyFocusType");
    QCOMPARE(QString(focus ? focus : ""), focusType);
    config_close(saved);
}

void TestRecorderConfig::badValuesLeaveFileAlone_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("version not a number") << QByteArray("[General]\nLastVersion=abc\n");
    QTest::newRow("version negative") << QByteArray("[General]\nLastVersion=-5\n");
    // Fits in 64 bits but is far above the 32-bit maximum of 4294967295.
    QTest::newRow("version out of range") << QByteArray("[General]\nLastVersion=99999999999999\n");
}

void TestRecorderConfig::badValuesLeaveFileAlone()
{
    QFETCH(QByteArray, file);
    writeConfig(file);
    QVERIFY(InitGlobalConfig(&m_config));
    // Compared byte for byte: with an unreadable version not even the upgrade flags are saved,
    // unlike in the "no version" row of upgradeFlags.
    QCOMPARE(readAll(configFile()), file);
    QVERIFY(m_log.contains("LastVersion", LOG_WARNING));
    // Defaults still apply, and the flags are those of "no version".
    QVERIFY(config_get_bool(m_config, "Video", "DisableOSXVSync"));
    QVERIFY(!config_get_bool(m_config, "General", "Pre24.1Defaults"));
}

// The global settings' switches as the application object reads them.
void TestRecorderConfig::checkedBool_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("warned");
    // The default is true, so the false rows prove that the stored value was used. For the true
    // rows only the warned column tells a value that was read from a fallback to the default.
    QTest::newRow("absent gives the default") << QByteArray() << true << false;
    QTest::newRow("false") << QByteArray("false") << false << false;
    QTest::newRow("FALSE") << QByteArray("FALSE") << false << false;
    QTest::newRow("0") << QByteArray("0") << false << false;
    QTest::newRow("true") << QByteArray("true") << true << false;
    QTest::newRow("1") << QByteArray("1") << true << false;
    QTest::newRow("a word gives the default") << QByteArray("off") << true << true;
    QTest::newRow("a number gives the default") << QByteArray("2") << true << true;
}

void TestRecorderConfig::checkedBool()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, expected);
    QFETCH(bool, warned);
    // A null value leaves the key out altogether.
    const QByteArray file = value.isNull() ? QByteArray("[General]\n")
                                           : "[Video]\nDisableOSXVSync=" + value + "\n";
    writeConfig(file);
    QVERIFY(InitGlobalConfig(&m_config));
    QCOMPARE(ReadConfigBool(m_config, "Video", "DisableOSXVSync"), expected);
    QCOMPARE(m_log.contains("Video/DisableOSXVSync", LOG_WARNING), warned);
    // Only the beginning is compared, since InitGlobalConfig may add its flags after the given
    // text. The value itself, even a bad one, must stay as it was written.
    QVERIFY(readAll(configFile()).startsWith(file));
}

void TestRecorderConfig::checkedNumbers_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qulonglong>("whole");
    QTest::addColumn<double>("real");
    // One flag for both reads: true as soon as either the whole-number or the real-number read
    // warns.
    QTest::addColumn<bool>("warned");
    QTest::newRow("absent") << QByteArray() << qulonglong(48000) << 23.53 << false;
    QTest::newRow("in range") << QByteArray("44100") << qulonglong(44100) << 44100.0 << false;
    QTest::newRow("lowest") << QByteArray("8000") << qulonglong(8000) << 8000.0 << false;
    // The two reads have different ranges. 7999 is below the whole-number minimum of 8000 and
    // falls back to 48000, but it lies within -8000 to 191999 and is kept as a real number.
    QTest::newRow("below range") << QByteArray("7999") << qulonglong(48000) << 7999.0 << true;
    QTest::newRow("above range") << QByteArray("192001") << qulonglong(48000) << 23.53 << true;
    QTest::newRow("negative") << QByteArray("-44100") << qulonglong(48000) << 23.53 << true;
    QTest::newRow("trailing text") << QByteArray("44100Hz") << qulonglong(48000) << 23.53 << true;
    // Not a whole number, so that read falls back and warns, while the real-number read accepts
    // it.
    QTest::newRow("fraction") << QByteArray("44.1") << qulonglong(48000) << 44.1 << true;
    // A key that is present without a value is a bad value and warns; an absent key takes the
    // default silently.
    QTest::newRow("empty") << QByteArray("") << qulonglong(48000) << 23.53 << true;
    QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999999") << qulonglong(48000)
                                    << 23.53 << true;
}

void TestRecorderConfig::checkedNumbers()
{
    QFETCH(QByteArray, value);
    QFETCH(qulonglong, whole);
    QFETCH(double, real);
    QFETCH(bool, warned);
    writeConfig(value.isNull() ? QByteArray("[Audio]\n") : "[Audio]\nRate=" + value + "\n");
    QVERIFY(InitGlobalConfig(&m_config));
    config_set_default_uint(m_config, "Audio", "Rate", 48000);
    QCOMPARE(qulonglong(ReadConfigUInt(m_config, "Audio", "Rate", 8000, 192000)), whole);
    // Both reads share one key and so one default. This replaces the 48000, which is why the
    // whole-number read has to come first.
    config_set_default_double(m_config, "Audio", "Rate", 23.53);
    QCOMPARE(ReadConfigDouble(m_config, "Audio", "Rate", -8000.0, 192000.0 - 1), real);
    QCOMPARE(m_log.contains("Audio/Rate", LOG_WARNING), warned);
}

void TestRecorderConfig::locale_data()
{
    // 0 puts the real translation file in place, 1 leaves it out, 2 puts a folder where the file
    // should be.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::newRow("present") << 0 << true << QString();
    QTest::newRow("missing") << 1 << false << "Failed to find locale/en-US.ini";
    QTest::newRow("not loadable") << 2 << false
                                  << "Failed to create locale from file '" + dataDir() + "/locale/en-US.ini'";
}

void TestRecorderConfig::locale()
{
    QFETCH(int, kind);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    const QString localeDir = dataDir() + "/locale";
    QVERIFY(QDir().mkpath(localeDir));
    if (kind == 0) {
        // Has to be set by whoever runs the test; when it is unset the name is empty and the next
        // check fails.
        const QString source = qEnvironmentVariable("YQ_RECORDER_LOCALE");
        QVERIFY2(QFile::exists(source), "YQ_RECORDER_LOCALE does not name the translation file");
        QVERIFY(QFile::copy(source, localeDir + "/en-US.ini"));
    } else if (kind == 2) {
        // Readable as a path but no file to load.
        QVERIFY(QDir().mkpath(localeDir + "/en-US.ini"));
    }
    QVERIFY(InitGlobalConfig(&m_config));

    std::string localeName;
    lookup_t *lookup = nullptr;
    // Comes after InitGlobalConfig, so the exact comparison of the log below sees only the
    // messages of InitLocale.
    m_log.clear();
    if (kind == 1) // the client's log names the path looked at
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^recorder: no readable translation table at "
                                                              + QRegularExpression::escape(localeDir + "/en-US.ini")));
    QCOMPARE(InitLocale(m_config, localeName, &lookup), ok);
    // The name is filled in even when loading fails.
    QCOMPARE(QString::fromStdString(localeName), QString("en-US"));
    if (ok) {
        QVERIFY(lookup);
        QCOMPARE(QString(TranslateLookup(lookup, "Basic.Scene")), QString("Scene"));
        QCOMPARE(QString(TranslateLookup(lookup, "Basic.DesktopDevice1")), QString("Desktop Audio"));
        // An unknown key comes back as its own text, and so does any key when there is no table,
        // as checked in the failing branch.
        QCOMPARE(QString(TranslateLookup(lookup, "No.Such.Key")), QString("No.Such.Key"));
        // The table belongs to the caller after a successful InitLocale.
        text_lookup_destroy(lookup);
    } else {
        QVERIFY(!lookup);
        QCOMPARE(QString(TranslateLookup(nullptr, "Untitled")), QString("Untitled"));
        // The first check wants exactly one message in all, the second that it was logged as an
        // error.
        QCOMPARE(m_log.texts(), QStringList{error});
        QCOMPARE(m_log.texts(LOG_ERROR), QStringList{error});
    }
}

void TestRecorderConfig::legacyProfile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected"); // section/key=value, "!" for absent
    // The path is split at its last separator and the extension starts at the first dot of the
    // file name: out.tar.mp4 gives tar.mp4. The old FFURL key is gone afterwards.
    QTest::newRow("file url") << QByteArray("[AdvOut]\nFFURL=C:\\Videos\\out.tar.mp4\n")
                              << QStringList{"AdvOut/FFFilePath=C:\\Videos", "AdvOut/FFExtension=tar.mp4",
                                             "AdvOut/FFOutputToFile=true", "!AdvOut/FFURL"};
    QTest::newRow("unix path") << QByteArray("[AdvOut]\nFFURL=/home/u/rec/out.flv\n")
                               << QStringList{"AdvOut/FFFilePath=/home/u/rec",
                                              "AdvOut/FFExtension=flv"};
    // This also has slashes and a dot, but it is a network address and not a file, so it must not
    // be split.
    QTest::newRow("network url left") << QByteArray("[AdvOut]\nFFURL=rtmp://h/app.x\n")
                                      << QStringList{"AdvOut/FFURL=rtmp://h/app.x",
                                                     "!AdvOut/FFFilePath"};
    // Mode decides which section is moved. With Advanced the AdvOut values go to Output, while the
    // RetryDelay of SimpleOutput is dropped without being carried over.
    QTest::newRow("reconnect moved")
        << QByteArray("[Output]\nMode=Advanced\n[AdvOut]\nReconnect=false\nMaxRetries=7\n"
                      "[SimpleOutput]\nRetryDelay=3\n")
        << QStringList{"Output/Reconnect=false", "Output/MaxRetries=7", "!Output/RetryDelay",
                       "!AdvOut/Reconnect", "!SimpleOutput/RetryDelay"};
}

void TestRecorderConfig::legacyProfile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    const QString profile = configDir() + "/obs-studio/basic/profiles/Untitled";
    QVERIFY(QDir().mkpath(profile));
    {
        // The inner block closes the file, so its text is on disk before the upgrade reads it.
        QFile f(profile + "/basic.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    // Takes no path: it has to find the profile by itself under the user data folder set in init.
    UpgradeLegacyProfiles();
    config_t *config = nullptr;
    QCOMPARE(config_open(&config, QFile::encodeName(profile + "/basic.ini").constData(),
                         CONFIG_OPEN_EXISTING),
             int(CONFIG_SUCCESS));
    // "AdvOut/FFFilePath=/home/u/rec" splits into section AdvOut, key FFFilePath and value
    // /home/u/rec. Only the first slash and the first equals sign divide it, so values may contain
    // slashes.
    for (const QString &item : expected) {
        const bool absent = item.startsWith('!');
        const QString spec = absent ? item.mid(1) : item;
        const QByteArray section = spec.section('/', 0, 0).toUtf8();
        const QByteArray key = spec.section('/', 1).section('=', 0, 0).toUtf8();
        if (absent) {
            QVERIFY2(!config_has_user_value(config, section, key), qPrintable(item));
        } else {
            const char *value = config_get_string(config, section, key);
            QCOMPARE(QString(value ? value : "<none>"), spec.section('=', 1));
        }
    }
    config_close(config);
}

void TestRecorderConfig::legacyEncoderJson_data()
{
    QTest::addColumn<QByteArray>("encoder");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("rateControl");
    QTest::addColumn<bool>("cbrLeft");
    QTest::newRow("cbr true") << QByteArray("ffmpeg_nvenc") << QByteArray("{\"cbr\":true}") << "CBR" << false;
    QTest::newRow("cbr false") << QByteArray("ffmpeg_nvenc") << QByteArray("{\"cbr\":false}") << "VBR" << false;
    // Without a cbr key x264 becomes CBR, whereas the nvenc row without one stays untouched. The
    // capitals show that the case of the encoder id must not matter.
    QTest::newRow("x264 without cbr") << QByteArray("OBS_X264") << QByteArray("{\"bitrate\":900}") << "CBR" << false;
    // The same cbr=false gives VBR for nvenc; for x264 with a custom buffer size of 0 it becomes
    // CRF.
    QTest::newRow("x264 crf") << QByteArray("obs_x264")
                              << QByteArray("{\"cbr\":false,\"use_bufsize\":true,\"buffer_size\":0}")
                              << "CRF" << false;
    QTest::newRow("other left alone") << QByteArray("ffmpeg_nvenc") << QByteArray("{\"bitrate\":900}") << "" << false;
}

void TestRecorderConfig::legacyEncoderJson()
{
    QFETCH(QByteArray, encoder);
    QFETCH(QByteArray, json);
    QFETCH(QString, rateControl);
    QFETCH(bool, cbrLeft);
    const QString file = m_dir->filePath("enc.json");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    const QByteArray path = QFile::encodeName(file);
    // Rewrites the file in place, so the result is read back from the same path. No running engine
    // is needed for this or for the JSON data calls.
    convert_14_2_encoder_setting(encoder.constData(), path.constData());
    obs_data_t *data = obs_data_create_from_json_file(path.constData());
    QVERIFY(data);
    // An absent key reads as an empty string, which is what the row that is left alone expects.
    QCOMPARE(QString(obs_data_get_string(data, "rate_control")), rateControl);
    QCOMPARE(obs_data_has_user_value(data, "cbr"), cbrLeft);
    obs_data_release(data);
    // When nothing is converted the file must keep its exact bytes, not merely the same settings.
    if (rateControl.isEmpty())
        QCOMPARE(readAll(file), json);
}

// Creates a QCoreApplication without a GUI, which applicationDirPath() and thus dataDir() rely on.
QTEST_GUILESS_MAIN(TestRecorderConfig)
#include "tst_recorder_config.moc"
