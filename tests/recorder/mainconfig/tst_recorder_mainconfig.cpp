// The main object's profile: defaults without a file, values the engine gets, bad values, the
// encoder fallback, the reset texts, the profile path and the choice of output handler.
#include "FileNames.h"
#include "OBSApp.h"
#include "OBSBasic.h"
#include "YqRecorderLogCapture.h"

#include <obs.h>
#include <util/config-file.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString str(config_t *config, const char *section, const char *key)
{
    return QString::fromUtf8(config_get_string(config, section, key));
}

// A handler that only tells whether it is active and counts its updates.
struct FakeHandler : BasicOutputHandler {
    FakeHandler(OBSBasic *main, QString kind, int *alive)
        : BasicOutputHandler(main), kind(kind), alive(alive), serial(++made)
    {
        ++*alive;
    }
    ~FakeHandler() override { --*alive; }
    bool SetupStreaming(obs_service_t *) override { return false; }
    bool StartStreaming(obs_service_t *) override { return false; }
    bool StartRecording(std::string) override { return false; }
    void StopStreaming(bool) override {}
    void StopRecording(bool) override {}
    bool StreamingActive() const override { return false; }
    bool RecordingActive() const override { return recording; }
    void Update() override { ++updates; }
    void SetupOutputs() override {}

    QString kind;
    int *alive;
    const int serial;
    bool recording = false;
    static int made;
    int updates = 0;
};

int FakeHandler::made = 0;

} // namespace

class TestRecorderMainConfig : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultsWithoutFile_data();
    void defaultsWithoutFile();
    void engineValuesWithoutFile();
    void profileValues_data();
    void profileValues();
    void fpsCommon_data();
    void fpsCommon();
    void channelSetup_data();
    void channelSetup();
    void unreadableFileLeftAlone_data();
    void unreadableFileLeftAlone();
    void resetCodeTexts_data();
    void resetCodeTexts();
    void encoderFallback_data();
    void encoderFallback();
    void fallbackInMemoryOnly();
    void profilePath_data();
    void profilePath();
    void outputHandlerChoice_data();
    void outputHandlerChoice();
    void activeHandlerKeptAndUpdated();

private:
    YqRecorderLogCapture m_log;
    void writeProfile(const QByteArray &text);
    QByteArray profileBytes() const;
    std::unique_ptr<OBSBasic> loadedMain();

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_profile;
    QByteArray m_oldDataHome;
};

// <tmp> is the user's data folder, so the profile is <tmp>/YqYavClient/config/obs_basic.ini.
void TestRecorderMainConfig::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root->path()));
    QVERIFY(QDir(m_root->path()).mkpath("YqYavClient/config"));
    m_profile = m_root->path() + "/YqYavClient/config/obs_basic.ini";
    m_log.clear();
}

void TestRecorderMainConfig::cleanup()
{
    qputenv("XDG_DATA_HOME", m_oldDataHome);
    m_root.reset();
    SetOutputHandlerMakers(nullptr, nullptr);
}

void TestRecorderMainConfig::writeProfile(const QByteArray &text)
{
    QFile file(m_profile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray TestRecorderMainConfig::profileBytes() const
{
    QFile file(m_profile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<OBSBasic> TestRecorderMainConfig::loadedMain()
{
    auto main = std::make_unique<OBSBasic>(nullptr);
    main->LoadProfileConfig();
    return main;
}

void TestRecorderMainConfig::defaultsWithoutFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString movies = QString::fromStdString(GetDefaultVideoSavePath());
    const struct {
        const char *section, *key, *value;
    } rows[] = {
        {"Output", "Mode", "Simple"}, {"Output", "FilenameFormatting", "%CCYY-%MM-%DD %hh-%mm-%ss"},
        {"Output", "DelayEnable", "false"}, {"Output", "DelaySec", "20"},
        {"Output", "DelayPreserve", "true"}, {"Output", "Reconnect", "true"},
        {"Output", "RetryDelay", "10"}, {"Output", "MaxRetries", "20"},
        {"Output", "BindIP", "default"}, {"Output", "NewSocketLoopEnable", "false"},
        {"Output", "LowLatencyEnable", "false"}, {"Stream1", "IgnoreRecommended", "false"},
        {"SimpleOutput", "RecFormat", "mp4"}, {"SimpleOutput", "VBitrate", "600"},
        {"SimpleOutput", "ABitrate", "160"}, {"SimpleOutput", "UseAdvanced", "false"},
        {"SimpleOutput", "Preset", "veryfast"}, {"SimpleOutput", "NVENCPreset", "hq"},
        {"SimpleOutput", "RecQuality", "Stream"}, {"SimpleOutput", "RecRB", "false"},
        {"SimpleOutput", "RecRBTime", "20"}, {"SimpleOutput", "RecRBSize", "512"},
        {"SimpleOutput", "RecRBPrefix", "Replay"}, {"AdvOut", "ApplyServiceSettings", "true"},
        {"AdvOut", "UseRescale", "false"}, {"AdvOut", "TrackIndex", "1"},
        {"AdvOut", "VodTrackIndex", "2"}, {"AdvOut", "Encoder", "obs_x264"},
        {"AdvOut", "RecType", "Standard"}, {"AdvOut", "RecFormat", "mp4"},
        {"AdvOut", "RecUseRescale", "false"}, {"AdvOut", "RecTracks", "1"},
        {"AdvOut", "RecEncoder", "obs_x264"}, {"AdvOut", "FLVTrack", "1"},
        {"AdvOut", "FFOutputToFile", "true"}, {"AdvOut", "FFExtension", "mp4"},
        {"AdvOut", "FFVBitrate", "600"}, {"AdvOut", "FFVGOPSize", "250"},
        {"AdvOut", "FFUseRescale", "false"}, {"AdvOut", "FFIgnoreCompat", "false"},
        {"AdvOut", "FFABitrate", "160"}, {"AdvOut", "FFAudioMixes", "1"},
        {"AdvOut", "Track1Bitrate", "160"}, {"AdvOut", "Track6Bitrate", "160"},
        {"AdvOut", "RecRB", "false"}, {"AdvOut", "RecRBTime", "20"}, {"AdvOut", "RecRBSize", "512"},
        {"Video", "BaseCX", "1920"}, {"Video", "BaseCY", "1080"}, {"Video", "OutputCX", "1920"},
        {"Video", "OutputCY", "1080"}, {"Video", "FPSType", "1"}, {"Video", "FPSCommon", "24"},
        {"Video", "FPSInt", "15"}, {"Video", "FPSNum", "15"}, {"Video", "FPSDen", "1"},
        {"Video", "ScaleType", "bicubic"}, {"Video", "ColorFormat", "NV12"},
        {"Video", "ColorSpace", "709"}, {"Video", "ColorRange", "Partial"},
        {"Audio", "MonitoringDeviceId", "default"},
        // No translation table here: the key stands for itself.
        {"Audio", "MonitoringDeviceName", "Basic.Settings.Advanced.Audio.MonitoringDevice.Default"},
        {"Audio", "SampleRate", "48000"}, {"Audio", "ChannelSetup", "Stereo"},
        {"Audio", "MeterDecayRate", "23.53"}, {"Audio", "PeakMeterType", "0"},
    };
    for (const auto &row : rows)
        QTest::newRow(QByteArray(row.section) + "/" + row.key) << row.section << row.key << row.value;
    for (const char *key : {"FilePath"})
        QTest::newRow("SimpleOutput/FilePath") << "SimpleOutput" << key << movies;
    QTest::newRow("AdvOut/RecFilePath") << "AdvOut" << "RecFilePath" << movies;
    QTest::newRow("AdvOut/FFFilePath") << "AdvOut" << "FFFilePath" << movies;
}

void TestRecorderMainConfig::defaultsWithoutFile()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    auto main = loadedMain();
    QVERIFY(main->Config());
    QString value = str(main->Config(), section.toUtf8(), key.toUtf8());
    if (key == "MeterDecayRate")
        value = QString::number(config_get_double(main->Config(), "Audio", "MeterDecayRate"));
    QCOMPARE(value, expected);
    // The recorder never writes the profile.
    QVERIFY(!QFile::exists(m_profile));
}

void TestRecorderMainConfig::engineValuesWithoutFile()
{
    auto main = loadedMain();
    obs_video_info ovi;
    main->GetVideoSettings(ovi);
    QCOMPARE(ovi.base_width, 1920u);
    QCOMPARE(ovi.base_height, 1080u);
    QCOMPARE(ovi.output_width, 1920u);
    QCOMPARE(ovi.output_height, 1080u);
    QCOMPARE(ovi.fps_num, 15u);
    QCOMPARE(ovi.fps_den, 1u);
    QCOMPARE(ovi.output_format, VIDEO_FORMAT_NV12);
    QCOMPARE(ovi.colorspace, VIDEO_CS_709);
    QCOMPARE(ovi.range, VIDEO_RANGE_PARTIAL);
    QCOMPARE(ovi.scale_type, OBS_SCALE_BICUBIC);
    QVERIFY(ovi.gpu_conversion);
    QCOMPARE(ovi.adapter, 0u);
    QCOMPARE(QString(ovi.graphics_module), QString(App()->GetRenderModule()));

    obs_audio_info aoi;
    main->GetAudioSettings(aoi);
    QCOMPARE(aoi.samples_per_sec, 48000u);
    QCOMPARE(aoi.speakers, SPEAKERS_STEREO);
}

void TestRecorderMainConfig::profileValues_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("fpsNum");
    QTest::addColumn<int>("fpsDen");
    QTest::addColumn<int>("baseWidth");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("colorspace");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<QString>("warning");

    const int nv12 = VIDEO_FORMAT_NV12, cs709 = VIDEO_CS_709, bicubic = OBS_SCALE_BICUBIC;
    QTest::newRow("canvas is always 1920 wide") << QByteArray("[Video]\nBaseCX=1280\nOutputCX=640\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString();
    QTest::newRow("FPSType 0 with 24 gives 30") << QByteArray("[Video]\nFPSType=0\nFPSCommon=24\n")
        << 30 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString();
    QTest::newRow("FPSType 0 with 24 NTSC") << QByteArray("[Video]\nFPSType=0\nFPSCommon=24 NTSC\n")
        << 24000 << 1001 << 1920 << nv12 << cs709 << bicubic << 48000 << QString();
    QTest::newRow("FPSType 2 fraction") << QByteArray("[Video]\nFPSType=2\nFPSNum=50\nFPSDen=2\n")
        << 50 << 2 << 1920 << nv12 << cs709 << bicubic << 48000 << QString();
    QTest::newRow("FPSType 7 uses the common rate") << QByteArray("[Video]\nFPSType=7\nFPSCommon=60\n")
        << 60 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString();
    QTest::newRow("FPSInt 25") << QByteArray("[Video]\nFPSInt=25\n")
        << 25 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString();
    QTest::newRow("full range stays partial") << QByteArray("[Video]\nColorRange=Full\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString();
    QTest::newRow("format ignores case") << QByteArray("[Video]\nColorFormat=i420\n")
        << 15 << 1 << 1920 << int(VIDEO_FORMAT_I420) << cs709 << bicubic << 48000 << QString();
    QTest::newRow("I444") << QByteArray("[Video]\nColorFormat=I444\n")
        << 15 << 1 << 1920 << int(VIDEO_FORMAT_I444) << cs709 << bicubic << 48000 << QString();
    QTest::newRow("unknown format is RGBA") << QByteArray("[Video]\nColorFormat=P010\n")
        << 15 << 1 << 1920 << int(VIDEO_FORMAT_RGBA) << cs709 << bicubic << 48000 << QString();
    QTest::newRow("601") << QByteArray("[Video]\nColorSpace=601\n")
        << 15 << 1 << 1920 << nv12 << int(VIDEO_CS_601) << bicubic << 48000 << QString();
    QTest::newRow("other space is sRGB") << QByteArray("[Video]\nColorSpace=2100PQ\n")
        << 15 << 1 << 1920 << nv12 << int(VIDEO_CS_SRGB) << bicubic << 48000 << QString();
    QTest::newRow("lanczos ignores case") << QByteArray("[Video]\nScaleType=LANCZOS\n")
        << 15 << 1 << 1920 << nv12 << cs709 << int(OBS_SCALE_LANCZOS) << 48000 << QString();
    QTest::newRow("bilinear") << QByteArray("[Video]\nScaleType=bilinear\n")
        << 15 << 1 << 1920 << nv12 << cs709 << int(OBS_SCALE_BILINEAR) << 48000 << QString();
    QTest::newRow("area") << QByteArray("[Video]\nScaleType=area\n")
        << 15 << 1 << 1920 << nv12 << cs709 << int(OBS_SCALE_AREA) << 48000 << QString();
    QTest::newRow("sample rate 44100") << QByteArray("[Audio]\nSampleRate=44100\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 44100 << QString();
    // Bad values give the default with a warning.
    QTest::newRow("FPSInt not a number") << QByteArray("[Video]\nFPSInt=fast\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString("Video/FPSInt = 'fast'");
    QTest::newRow("FPSInt 0") << QByteArray("[Video]\nFPSInt=0\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString("out of range");
    QTest::newRow("FPSDen 0") << QByteArray("[Video]\nFPSType=2\nFPSNum=30\nFPSDen=0\n")
        << 30 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString("Video/FPSDen = '0'");
    QTest::newRow("negative FPSNum") << QByteArray("[Video]\nFPSType=2\nFPSNum=-30\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString("Video/FPSNum = '-30'");
    QTest::newRow("FPSType a word") << QByteArray("[Video]\nFPSType=integer\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString("Video/FPSType");
    QTest::newRow("sample rate negative") << QByteArray("[Audio]\nSampleRate=-1\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString("Audio/SampleRate = '-1'");
    QTest::newRow("sample rate huge") << QByteArray("[Audio]\nSampleRate=99999999999999999999\n")
        << 15 << 1 << 1920 << nv12 << cs709 << bicubic << 48000 << QString("Audio/SampleRate");
}

void TestRecorderMainConfig::profileValues()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, fpsNum);
    QFETCH(int, fpsDen);
    QFETCH(int, baseWidth);
    QFETCH(int, format);
    QFETCH(int, colorspace);
    QFETCH(int, scale);
    QFETCH(int, sampleRate);
    QFETCH(QString, warning);

    writeProfile(ini);
    auto main = loadedMain();
    obs_video_info ovi;
    main->GetVideoSettings(ovi);
    obs_audio_info aoi;
    main->GetAudioSettings(aoi);
    QCOMPARE(int(ovi.fps_num), fpsNum);
    QCOMPARE(int(ovi.fps_den), fpsDen);
    QCOMPARE(int(ovi.base_width), baseWidth);
    QCOMPARE(int(ovi.output_width), baseWidth);
    QCOMPARE(int(ovi.output_format), format);
    QCOMPARE(int(ovi.colorspace), colorspace);
    QCOMPARE(ovi.range, VIDEO_RANGE_PARTIAL);
    QCOMPARE(int(ovi.scale_type), scale);
    QCOMPARE(int(aoi.samples_per_sec), sampleRate);
    if (warning.isEmpty())
        QVERIFY(!m_log.contains("using the default"));
    else
        QVERIFY2(m_log.contains(warning) && m_log.contains("using the default"), qPrintable(warning));

    // Whatever was read or forced, the file is as it was.
    QCOMPARE(profileBytes(), ini);
}

void TestRecorderMainConfig::fpsCommon_data()
{
    QTest::addColumn<QString>("common");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
    QTest::newRow("10") << "10" << 10 << 1;
    QTest::newRow("20") << "20" << 20 << 1;
    QTest::newRow("24 NTSC") << "24 NTSC" << 24000 << 1001;
    QTest::newRow("25 PAL") << "25 PAL" << 25 << 1;
    QTest::newRow("29.97") << "29.97" << 30000 << 1001;
    QTest::newRow("48") << "48" << 48 << 1;
    QTest::newRow("50 PAL") << "50 PAL" << 50 << 1;
    QTest::newRow("59.94") << "59.94" << 60000 << 1001;
    QTest::newRow("60") << "60" << 60 << 1;
    QTest::newRow("24 is not listed") << "24" << 30 << 1;
    QTest::newRow("30") << "30" << 30 << 1;
    QTest::newRow("lower case pal") << "25 pal" << 30 << 1;
}

void TestRecorderMainConfig::fpsCommon()
{
    QFETCH(QString, common);
    QFETCH(int, num);
    QFETCH(int, den);
    writeProfile("[Video]\nFPSType=0\nFPSCommon=" + common.toUtf8() + "\n");
    auto main = loadedMain();
    uint32_t n = 0, d = 0;
    main->GetFPSCommon(n, d);
    QCOMPARE(int(n), num);
    QCOMPARE(int(d), den);
    main->GetConfiguredFPS(n, d);
    QCOMPARE(int(n), num);
    QCOMPARE(int(d), den);
}

void TestRecorderMainConfig::channelSetup_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("layout");
    QTest::newRow("Mono") << "Mono" << int(SPEAKERS_MONO);
    QTest::newRow("Stereo") << "Stereo" << int(SPEAKERS_STEREO);
    QTest::newRow("2.1") << "2.1" << int(SPEAKERS_2POINT1);
    QTest::newRow("4.0") << "4.0" << int(SPEAKERS_4POINT0);
    QTest::newRow("4.1") << "4.1" << int(SPEAKERS_4POINT1);
    QTest::newRow("5.1") << "5.1" << int(SPEAKERS_5POINT1);
    QTest::newRow("7.1") << "7.1" << int(SPEAKERS_7POINT1);
    QTest::newRow("unknown is stereo") << "Quad" << int(SPEAKERS_STEREO);
    QTest::newRow("case matters") << "mono" << int(SPEAKERS_STEREO);
}

void TestRecorderMainConfig::channelSetup()
{
    QFETCH(QString, setup);
    QFETCH(int, layout);
    writeProfile("[Audio]\nChannelSetup=" + setup.toUtf8() + "\n");
    auto main = loadedMain();
    obs_audio_info aoi;
    main->GetAudioSettings(aoi);
    QCOMPARE(int(aoi.speakers), layout);
}

void TestRecorderMainConfig::unreadableFileLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01\x02", 11);
    QTest::newRow("no sections") << QByteArray("BaseCX=1280\n===\n");
    QTest::newRow("unterminated section") << QByteArray("[Video\nFPSInt=25\n");
}

void TestRecorderMainConfig::unreadableFileLeftAlone()
{
    QFETCH(QByteArray, content);
    writeProfile(content);
    auto main = loadedMain();
    QVERIFY(main->Config());
    obs_video_info ovi;
    main->GetVideoSettings(ovi);
    QCOMPARE(ovi.base_width, 1920u);
    QCOMPARE(ovi.output_format, VIDEO_FORMAT_NV12);
    QVERIFY(ovi.fps_num > 0 && ovi.fps_den > 0);
    QCOMPARE(profileBytes(), content);
}

void TestRecorderMainConfig::resetCodeTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const QString other = "Failed to initialize video.  Your GPU may not be supported, or your "
                          "graphics drivers may need to be updated.";
    QTest::newRow("module not found") << int(OBS_VIDEO_MODULE_NOT_FOUND)
        << "Failed to initialize video:  Graphics module not found";
    QTest::newRow("invalid parameters") << int(OBS_VIDEO_INVALID_PARAM)
        << "Failed to initialize video:  Invalid parameters";
    QTest::newRow("not supported") << int(OBS_VIDEO_NOT_SUPPORTED)
        << "Failed to initialize video:\n\nRequired graphics API functionality not found.  "
           "Your GPU may not be supported.";
    QTest::newRow("general failure") << int(OBS_VIDEO_FAIL) << other;
    QTest::newRow("output active") << int(OBS_VIDEO_CURRENTLY_ACTIVE) << other;
    QTest::newRow("unknown code") << 7 << other;
}

void TestRecorderMainConfig::resetCodeTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(QString(ResetVideoErrorText(code)), text);
}

void TestRecorderMainConfig::encoderFallback_data()
{
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<bool>("qsv");
    QTest::addColumn<bool>("nvenc");
    QTest::addColumn<bool>("amd");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nvenc missing") << "nvenc" << true << false << true << "x264";
    QTest::newRow("nvenc present") << "nvenc" << false << true << false << "nvenc";
    QTest::newRow("qsv missing") << "qsv" << false << true << true << "x264";
    QTest::newRow("qsv present") << "qsv" << true << false << false << "qsv";
    QTest::newRow("amd missing") << "amd" << true << true << false << "x264";
    QTest::newRow("amd present") << "amd" << false << false << true << "amd";
    QTest::newRow("x264 stays") << "x264" << false << false << false << "x264";
    QTest::newRow("unknown stays") << "jim_nvenc" << false << false << false << "jim_nvenc";
}

void TestRecorderMainConfig::encoderFallback()
{
    QFETCH(QString, encoder);
    QFETCH(bool, qsv);
    QFETCH(bool, nvenc);
    QFETCH(bool, amd);
    QFETCH(QString, expected);
    const QByteArray id = encoder.toUtf8();
    QCOMPARE(QString(SimpleModeEncoderFallback(id.constData(), qsv, nvenc, amd)), expected);
}

// No engine runs here, so no hardware encoder type exists: both choices fall back, in memory.
void TestRecorderMainConfig::fallbackInMemoryOnly()
{
    const QByteArray ini = "[SimpleOutput]\nStreamEncoder=nvenc\nRecEncoder=amd\n";
    writeProfile(ini);
    auto main = loadedMain();
    main->CheckForSimpleModeX264Fallback();
    QCOMPARE(str(main->Config(), "SimpleOutput", "StreamEncoder"), QString("x264"));
    QCOMPARE(str(main->Config(), "SimpleOutput", "RecEncoder"), QString("x264"));
    QCOMPARE(profileBytes(), ini);
}

void TestRecorderMainConfig::profilePath_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("expected");
    // After the settings folder.
    QTest::newRow("service.json") << "service.json" << false
                                  << "/obs-studio/basic/profiles/Untitled/service.json";
    QTest::newRow("empty name") << "" << false << "/obs-studio/basic/profiles/Untitled";
    QTest::newRow("null name") << "" << true << "/obs-studio/basic/profiles/Untitled";
}

void TestRecorderMainConfig::profilePath()
{
    QFETCH(QString, file);
    QFETCH(bool, null);
    QFETCH(QString, expected);
    expected.prepend(m_root->path() + "/YqYavClient/config");
    OBSBasic main;
    char path[512];
    const QByteArray name = file.toUtf8();
    const int ret = main.GetProfilePath(path, sizeof(path), null ? nullptr : name.constData());
    QCOMPARE(ret, expected.size());
    QCOMPARE(QString(path), expected);
    QCOMPARE(main.GetProfilePath(nullptr, 0, "x"), -1);
}

void TestRecorderMainConfig::outputHandlerChoice_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file is simple") << QByteArray() << "simple";
    QTest::newRow("Advanced") << QByteArray("[Output]\nMode=Advanced\n") << "advanced";
    QTest::newRow("lower case advanced") << QByteArray("[Output]\nMode=advanced\n") << "advanced";
    QTest::newRow("anything else is simple") << QByteArray("[Output]\nMode=Expert\n") << "simple";
}

void TestRecorderMainConfig::outputHandlerChoice()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, kind);
    if (!ini.isEmpty())
        writeProfile(ini);
    int alive = 0;
    SetOutputHandlerMakers(
        [&alive](OBSBasic *main) { return new FakeHandler(main, "simple", &alive); },
        [&alive](OBSBasic *main) { return new FakeHandler(main, "advanced", &alive); });
    {
        auto main = loadedMain();
        main->ResetOutputs();
        auto *handler = dynamic_cast<FakeHandler *>(main->OutputHandler());
        QVERIFY(handler);
        QCOMPARE(handler->kind, kind);
        QCOMPARE(handler->owner, main.get());
        QVERIFY(m_log.contains(QString("OBSBasic::ResetOutputs:advOut:%1").arg(kind == "advanced" ? 1 : 0)));
        // An idle handler is replaced, and the old one deleted.
        const int first = handler->serial;
        main->ResetOutputs();
        QCOMPARE(static_cast<FakeHandler *>(main->OutputHandler())->serial, first + 1);
        QCOMPARE(alive, 1);
    }
    QCOMPARE(alive, 0);
}

void TestRecorderMainConfig::activeHandlerKeptAndUpdated()
{
    int alive = 0;
    SetOutputHandlerMakers(
        [&alive](OBSBasic *main) { return new FakeHandler(main, "simple", &alive); },
        [&alive](OBSBasic *main) { return new FakeHandler(main, "advanced", &alive); });
    auto main = loadedMain();
    main->ResetOutputs();
    auto *handler = static_cast<FakeHandler *>(main->OutputHandler());
    QCOMPARE(handler->kind, QString("simple"));
    handler->recording = true;
    // The mode changes while recording: the running handler stays and is only updated.
    config_set_string(main->Config(), "Output", "Mode", "Advanced");
    const int serial = handler->serial;
    main->ResetOutputs();
    QCOMPARE(static_cast<FakeHandler *>(main->OutputHandler())->serial, serial);
    QCOMPARE(handler->updates, 1);
    QCOMPARE(alive, 1);
    // Nor is the video reset while an output runs.
    QCOMPARE(main->ResetVideo(), int(OBS_VIDEO_CURRENTLY_ACTIVE));
    handler->recording = false;
    main->ResetOutputs();
    QCOMPARE(static_cast<FakeHandler *>(main->OutputHandler())->kind, QString("advanced"));
}

QTEST_GUILESS_MAIN(TestRecorderMainConfig)
#include "tst_recorder_mainconfig.moc"
