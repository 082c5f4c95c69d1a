// The output handlers of both modes on a running engine: encoder settings, the stream output
// type, track choices and the recording path; and the rules they are built on.
#include "YqTestRecorderEngine.h"
#include "BasicOutputHandler.h"
#include "OBSBasic.h"

#include <obs.hpp>
#include <util/config-file.h>

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

struct ConfigRelease {
    void operator()(config_t *config) const { config_close(config); }
};
using ConfigPtr = std::unique_ptr<config_t, ConfigRelease>;

ConfigPtr configFrom(const char *text)
{
    config_t *config = nullptr;
    if (config_open_string(&config, text) != CONFIG_SUCCESS)
        return nullptr;
    return ConfigPtr(config);
}

QString encoderName(obs_encoder_t *encoder)
{
    return encoder ? QString::fromUtf8(obs_encoder_get_name(encoder)) : QString();
}

} // namespace

class TestRecorderOutputs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void crfBySize_data();
    void crfBySize();
    void recordingCrfFromProfile_data();
    void recordingCrfFromProfile();
    void streamOutputType_data();
    void streamOutputType();
    void mpegtsOutputForNonRtmpUrl();
    void retrySettings_data();
    void retrySettings();
    void simpleRecordingHasOwnEncoders();
    void fixedPathUsedVerbatim();
    void advancedDefaults();
    void advancedSharesStreamEncoder();
    void advancedTracks_data();
    void advancedTracks();
    void trackNames();
    void levelMapping_data();
    void levelMapping();
    void streamUrlSplit_data();
    void streamUrlSplit();

private:
    config_t *config() const { return m_engine.main()->Config(); }
    YqTestRecorderEngine m_engine;
};

void TestRecorderOutputs::initTestCase()
{
    QVERIFY2(m_engine.start(), qPrintable(m_engine.errorText()));
    QVERIFY(m_engine.main());
}

void TestRecorderOutputs::init()
{
    // Each case starts from the profile's defaults.
    config_t *c = config();
    config_set_uint(c, "Video", "OutputCX", 1920);
    config_set_uint(c, "Video", "OutputCY", 1080);
    config_remove_value(c, "SimpleOutput", "RecQuality");
    config_remove_value(c, "SimpleOutput", "RecEncoder");
    for (const char *key : {"RecTracks", "FLVTrack", "TrackIndex", "VodTrackIndex", "RecFormat",
                            "RecEncoder", "Track2Name"})
        config_remove_value(c, "AdvOut", key);
}

void TestRecorderOutputs::crfBySize_data()
{
    QTest::addColumn<int>("crf");
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("cy");
    QTest::addColumn<bool>("lowCpu");
    QTest::addColumn<int>("expected");
    QTest::newRow("1080p") << 23 << 1920 << 1080 << false << 23;
    QTest::newRow("1080p HQ") << 16 << 1920 << 1080 << false << 16;
    QTest::newRow("720p") << 23 << 1280 << 720 << false << 21;
    QTest::newRow("540p") << 23 << 960 << 540 << false << 19;
    QTest::newRow("360p") << 23 << 640 << 360 << false << 17;
    QTest::newRow("no size") << 23 << 0 << 0 << false << 13;
    QTest::newRow("4k") << 23 << 3840 << 2160 << false << 23;
    QTest::newRow("1080p low cpu") << 23 << 1920 << 1080 << true << 21;
    QTest::newRow("720p low cpu") << 23 << 1280 << 720 << true << 19;
}

void TestRecorderOutputs::crfBySize()
{
    QFETCH(int, crf);
    QFETCH(int, cx);
    QFETCH(int, cy);
    QFETCH(bool, lowCpu);
    QFETCH(int, expected);
    QCOMPARE(CalcCRFFor(crf, cx, cy, lowCpu), expected);
}

void TestRecorderOutputs::recordingCrfFromProfile_data()
{
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("cy");
    QTest::addColumn<int>("crf");
    QTest::addColumn<QString>("preset");
    QTest::newRow("HQ 1080p") << "HQ" << "x264" << 1920 << 1080 << 16 << "veryfast";
    QTest::newRow("HQ 720p") << "HQ" << "x264" << 1280 << 720 << 14 << "veryfast";
    QTest::newRow("Small 640x360") << "Small" << "x264" << 640 << 360 << 17 << "veryfast";
    QTest::newRow("low cpu 1080p") << "HQ" << "x264_lowcpu" << 1920 << 1080 << 14 << "ultrafast";
}

void TestRecorderOutputs::recordingCrfFromProfile()
{
    QFETCH(QString, quality);
    QFETCH(QString, encoder);
    QFETCH(int, cx);
    QFETCH(int, cy);
    QFETCH(int, crf);
    QFETCH(QString, preset);
    config_t *c = config();
    config_set_string(c, "SimpleOutput", "RecQuality", qPrintable(quality));
    config_set_string(c, "SimpleOutput", "RecEncoder", qPrintable(encoder));
    config_set_uint(c, "Video", "OutputCX", uint64_t(cx));
    config_set_uint(c, "Video", "OutputCY", uint64_t(cy));

    SimpleOutput output(m_engine.main());
    QVERIFY(output.recordVideoEncoder);
    QVERIFY(output.recordVideoEncoder.Get() != output.streamVideoEncoder.Get());
    output.UpdateRecordingSettings();
    OBSDataAutoRelease video = obs_encoder_get_settings(output.recordVideoEncoder);
    QCOMPARE(int(obs_data_get_int(video, "crf")), crf);
    QCOMPARE(QString(obs_data_get_string(video, "rate_control")), QString("CRF"));
    QCOMPARE(QString(obs_data_get_string(video, "preset")), preset);
    QCOMPARE(QString(obs_data_get_string(video, "profile")), QString("high"));
    OBSDataAutoRelease audio = obs_encoder_get_settings(output.recordAudioEncoder);
    QCOMPARE(int(obs_data_get_int(audio, "bitrate")), 192);
}

void TestRecorderOutputs::streamOutputType_data()
{
    QTest::addColumn<QByteArray>("serviceType");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rtmp") << QByteArray() << QByteArray("rtmp://127.0.0.1/live") << "rtmp_output";
    QTest::newRow("rtmps") << QByteArray() << QByteArray("rtmps://host/app") << "rtmp_output";
    QTest::newRow("srt") << QByteArray() << QByteArray("srt://127.0.0.1:9000") << "ffmpeg_mpegts_muxer";
    QTest::newRow("udp") << QByteArray() << QByteArray("udp://127.0.0.1:9000") << "ffmpeg_mpegts_muxer";
    QTest::newRow("no url") << QByteArray() << QByteArray() << "rtmp_output";
    QTest::newRow("service's own") << QByteArray("ffmpeg_hls_muxer") << QByteArray("srt://x") << "ffmpeg_hls_muxer";
}

void TestRecorderOutputs::streamOutputType()
{
    QFETCH(QByteArray, serviceType);
    QFETCH(QByteArray, url);
    QFETCH(QString, expected);
    QCOMPARE(QString(StreamOutputTypeFor(serviceType.isNull() ? nullptr : serviceType.constData(),
                                         url.isNull() ? nullptr : url.constData())),
             expected);
}

void TestRecorderOutputs::mpegtsOutputForNonRtmpUrl()
{
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "server", "srt://127.0.0.1:9000");
    OBSServiceAutoRelease service = obs_service_create("rtmp_custom", "test_service", settings, nullptr);
    QVERIFY(service);

    SimpleOutput output(m_engine.main());
    QVERIFY(output.SetupStreaming(service));
    QCOMPARE(QString::fromStdString(output.streamOutputType), QString("ffmpeg_mpegts_muxer"));
    QVERIFY(output.streamingOutput);
    QCOMPARE(QString(obs_output_get_id(output.streamingOutput)), QString("ffmpeg_mpegts_muxer"));
    QCOMPARE(obs_output_get_video_encoder(output.streamingOutput), output.streamVideoEncoder.Get());
    QCOMPARE(obs_output_get_service(output.streamingOutput), service.Get());

    // The same type again keeps the output; an RTMP address makes a new one.
    obs_output_t *first = output.streamingOutput;
    QVERIFY(output.SetupStreaming(service));
    QCOMPARE(output.streamingOutput.Get(), first);

    OBSDataAutoRelease rtmp = obs_data_create();
    obs_data_set_string(rtmp, "server", "rtmp://127.0.0.1/live");
    OBSServiceAutoRelease rtmpService = obs_service_create("rtmp_custom", "test_rtmp", rtmp, nullptr);
    QVERIFY(output.SetupStreaming(rtmpService));
    QCOMPARE(QString(obs_output_get_id(output.streamingOutput)), QString("rtmp_output"));
    QVERIFY(output.streamingOutput.Get() != first);
}

void TestRecorderOutputs::retrySettings_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("retryDelay");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("preserve");
    QTest::newRow("reconnect off") << QByteArray("[Output]\nReconnect=false\nMaxRetries=20\nRetryDelay=10\n")
                                   << 0 << 10 << 0 << false;
    QTest::newRow("reconnect on") << QByteArray("[Output]\nReconnect=true\nMaxRetries=20\nRetryDelay=7\n")
                                  << 20 << 7 << 0 << false;
    QTest::newRow("delay off keeps 0") << QByteArray("[Output]\nDelayEnable=false\nDelaySec=20\nDelayPreserve=true\n")
                                       << 0 << 0 << 0 << true;
    QTest::newRow("delay on") << QByteArray("[Output]\nDelayEnable=true\nDelaySec=20\nDelayPreserve=false\n")
                              << 0 << 0 << 20 << false;
    QTest::newRow("nothing set") << QByteArray("") << 0 << 0 << 0 << false;
}

void TestRecorderOutputs::retrySettings()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, retries);
    QFETCH(int, retryDelay);
    QFETCH(int, delay);
    QFETCH(bool, preserve);
    ConfigPtr c = configFrom(profile.constData());
    QVERIFY(c);
    const StreamRetrySettings settings = ReadStreamRetrySettings(c.get());
    QCOMPARE(settings.maxRetries, retries);
    QCOMPARE(settings.retryDelay, retryDelay);
    QCOMPARE(settings.delaySec, delay);
    QCOMPARE(settings.delayFlags == OBS_OUTPUT_DELAY_PRESERVE, preserve);
    // With the profile defaults: reconnect on, 20 retries 10 s apart, no delay.
    const StreamRetrySettings defaults = ReadStreamRetrySettings(config());
    QCOMPARE(defaults.maxRetries, 20);
    QCOMPARE(defaults.retryDelay, 10);
    QCOMPARE(defaults.delaySec, 0);
}

// A recording beside the stream pauses on its own encoders, so it must never hold the stream's.
void TestRecorderOutputs::simpleRecordingHasOwnEncoders()
{
    SimpleOutput output(m_engine.main());
    QCOMPARE(QString::fromStdString(output.recordQuality), QString("Stream"));
    QVERIFY(!output.usesRecordingPreset);
    QVERIFY(output.recordVideoEncoder && output.recordAudioEncoder);
    QVERIFY(output.recordVideoEncoder.Get() != output.streamVideoEncoder.Get());
    QVERIFY(output.recordAudioEncoder.Get() != output.streamAudioEncoder.Get());
    QCOMPARE(encoderName(output.streamVideoEncoder), QString("simple_h264_stream"));
    QCOMPARE(encoderName(output.archiveAudioEncoder), QString("simple_archive_aac"));

    // The recording takes the stream's settings.
    config_set_uint(config(), "SimpleOutput", "VBitrate", 900);
    output.UpdateRecording();
    OBSDataAutoRelease video = obs_encoder_get_settings(output.recordVideoEncoder);
    QCOMPARE(int(obs_data_get_int(video, "bitrate")), 900);
    QCOMPARE(QString(obs_data_get_string(video, "rate_control")), QString("CBR"));
    QCOMPARE(obs_output_get_video_encoder(output.recordingOutput), output.recordVideoEncoder.Get());
    QCOMPARE(obs_output_get_audio_encoder(output.recordingOutput, 0), output.recordAudioEncoder.Get());
    config_remove_value(config(), "SimpleOutput", "VBitrate");
}

void TestRecorderOutputs::fixedPathUsedVerbatim()
{
    const QString folder = m_engine.root() + "/videos";
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    config_set_string(config(), "SimpleOutput", "FilePath", qPrintable(folder));
    SimpleOutput output(m_engine.main());

    output.ConfigureRecording(false, "/tmp/given name.mp4");
    OBSDataAutoRelease settings = obs_output_get_settings(output.recordingOutput);
    QCOMPARE(QString(obs_data_get_string(settings, "path")), QString("/tmp/given name.mp4"));

    output.ConfigureRecording(false, std::string());
    OBSDataAutoRelease generated = obs_output_get_settings(output.recordingOutput);
    const QString path = QString(obs_data_get_string(generated, "path"));
    QVERIFY2(path.startsWith(folder + "/") && path.endsWith(".mp4"), qPrintable(path));

    config_set_bool(config(), "Video", "AutoRemux", true);
    output.ConfigureRecording(false, std::string());
    OBSDataAutoRelease remuxed = obs_output_get_settings(output.recordingOutput);
    QVERIFY2(QString(obs_data_get_string(remuxed, "path")).endsWith(".mkv"),
             obs_data_get_string(remuxed, "path"));
    config_remove_value(config(), "Video", "AutoRemux");
    config_remove_value(config(), "SimpleOutput", "FilePath");
}

void TestRecorderOutputs::advancedDefaults()
{
    AdvancedOutput output(m_engine.main());
    QVERIFY(!output.ffmpegMode);
    QVERIFY(!output.sharesStreamEncoder);
    QVERIFY(output.bitrateRateControl);
    QCOMPARE(encoderName(output.recordVideoEncoder), QString("recording_h264"));
    QCOMPARE(encoderName(output.streamVideoEncoder), QString("streaming_h264"));
    OBSDataAutoRelease record = obs_encoder_get_settings(output.recordVideoEncoder);
    QCOMPARE(int(obs_data_get_int(record, "bitrate")), 600);
    QCOMPARE(QString(obs_data_get_string(record, "rate_control")), QString("CBR"));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(encoderName(output.trackEncoders[i]), QString("adv_aac%1").arg(i));
    QCOMPARE(encoderName(output.streamAudioEncoder), QString("adv_stream_aac"));
    QCOMPARE(encoderName(output.archiveAudioEncoder), QString("adv_archive_aac"));
    QCOMPARE(QString(obs_output_get_id(output.recordingOutput)), QString("ffmpeg_muxer"));
}

void TestRecorderOutputs::advancedSharesStreamEncoder()
{
    config_set_string(config(), "AdvOut", "RecEncoder", "none");
    AdvancedOutput output(m_engine.main());
    QVERIFY(output.sharesStreamEncoder);
    QVERIFY(!output.recordVideoEncoder);
    output.SetupOutputs();
    QCOMPARE(obs_output_get_video_encoder(output.recordingOutput), output.streamVideoEncoder.Get());
}

void TestRecorderOutputs::advancedTracks_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("recTracks");
    QTest::addColumn<int>("flvTrack");
    QTest::addColumn<int>("trackIndex");
    QTest::addColumn<QList<int>>("tracks");
    using L = QList<int>;
    QTest::newRow("default one track") << "mp4" << -1 << -1 << -1 << L{1};
    QTest::newRow("mask 5 is tracks 1 and 3") << "mp4" << 5 << -1 << -1 << L{1, 3};
    QTest::newRow("mask 63 is all") << "mkv" << 63 << -1 << -1 << L{1, 2, 3, 4, 5, 6};
    QTest::newRow("high bits ignored") << "mp4" << 64 + 2 << -1 << -1 << L{2};
    QTest::newRow("mask 0 takes the stream track") << "mp4" << 0 << -1 << 3 << L{3};
    QTest::newRow("flv track 2") << "flv" << 5 << 2 << -1 << L{2};
    QTest::newRow("flv track 0 takes the stream track") << "flv" << -1 << 0 << 4 << L{4};
    QTest::newRow("flv track out of range") << "flv" << -1 << 9 << 2 << L{2};
    QTest::newRow("stream track 0 is track 1") << "mp4" << 0 << -1 << 0 << L{1};
    QTest::newRow("stream track 7 is track 1") << "flv" << -1 << 0 << 7 << L{1};
}

void TestRecorderOutputs::advancedTracks()
{
    QFETCH(QString, format);
    QFETCH(int, recTracks);
    QFETCH(int, flvTrack);
    QFETCH(int, trackIndex);
    QFETCH(QList<int>, tracks);
    config_t *c = config();
    config_set_string(c, "AdvOut", "RecFormat", qPrintable(format));
    if (recTracks >= 0)
        config_set_int(c, "AdvOut", "RecTracks", recTracks);
    if (flvTrack >= 0)
        config_set_int(c, "AdvOut", "FLVTrack", flvTrack);
    if (trackIndex >= 0)
        config_set_int(c, "AdvOut", "TrackIndex", trackIndex);

    AdvancedOutput output(m_engine.main());
    output.SetupOutputs();
    QList<int> found;
    for (size_t idx = 0; idx < MAX_AUDIO_MIXES; ++idx) {
        obs_encoder_t *encoder = obs_output_get_audio_encoder(output.recordingOutput, idx);
        if (!encoder)
            break;
        for (int t = 0; t < 6; ++t) {
            if (encoder == output.trackEncoders[t].Get())
                found << t + 1;
        }
    }
    QCOMPARE(found, tracks);
    QVERIFY(output.streamAudioEncoder && output.archiveAudioEncoder);
}

void TestRecorderOutputs::trackNames()
{
    config_set_string(config(), "AdvOut", "Track2Name", "Teacher");
    config_set_string(config(), "AdvOut", "Track3Name", "");
    AdvancedOutput output(m_engine.main());
    output.UpdateAudioSettings();
    QCOMPARE(encoderName(output.trackEncoders[0]), QString("Track1"));
    QCOMPARE(encoderName(output.trackEncoders[1]), QString("Teacher"));
    QCOMPARE(encoderName(output.trackEncoders[2]), QString("Track3"));
    config_remove_value(config(), "AdvOut", "Track3Name");
}

void TestRecorderOutputs::levelMapping_data()
{
    QTest::addColumn<float>("peak");
    QTest::addColumn<int>("level");
    QTest::newRow("below range") << -61.0f << 0;
    QTest::newRow("bottom") << -60.0f << 0;
    QTest::newRow("middle") << -30.0f << 128;
    QTest::newRow("near top") << -1.0f << 251;
    QTest::newRow("top") << 0.0f << 255;
    QTest::newRow("over") << 3.0f << 255;
    QTest::newRow("silence") << -INFINITY << 0;
    QTest::newRow("no reading") << float(NAN) << 0;
}

void TestRecorderOutputs::levelMapping()
{
    QFETCH(float, peak);
    QFETCH(int, level);
    QCOMPARE(MicLevelFromPeak(peak), level);
}

void TestRecorderOutputs::streamUrlSplit_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QByteArray>("masked");
    QTest::newRow("app and name") << QByteArray("rtmp://host/app/name") << QByteArray("rtmp://host/app/")
                                  << QByteArray("name") << true << QByteArray("rtmp://host/app/****");
    QTest::newRow("ends in slash") << QByteArray("rtmp://host/app/") << QByteArray("rtmp://host/app/")
                                   << QByteArray() << true << QByteArray("rtmp://host/app/");
    QTest::newRow("no slash") << QByteArray("abc") << QByteArray("a") << QByteArray("bc") << true
                              << QByteArray("a****");
    QTest::newRow("key too long") << QByteArray("rtmp://h/a/" + QByteArray(256, 'k'))
                                  << QByteArray("rtmp://h/a/") << QByteArray(256, 'k') << false
                                  << QByteArray("rtmp://h/a/****");
    QTest::newRow("user and password") << QByteArray("rtmp://u:PASSW0RD@host/app/name")
                                       << QByteArray("rtmp://u:PASSW0RD@host/app/") << QByteArray("name") << true
                                       << QByteArray("rtmp://********@host/app/****");
    QTest::newRow("key of 255") << QByteArray("rtmp://h/a/" + QByteArray(255, 'k'))
                                << QByteArray("rtmp://h/a/") << QByteArray(255, 'k') << true
                                << QByteArray("rtmp://h/a/****");
}

void TestRecorderOutputs::streamUrlSplit()
{
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, server);
    QFETCH(QByteArray, key);
    QFETCH(bool, fits);
    QFETCH(QByteArray, masked);
    QByteArray gotServer;
    QByteArray gotKey;
    QCOMPARE(SplitStreamUrl(url, gotServer, gotKey), fits);
    QCOMPARE(gotServer, server);
    QCOMPARE(gotKey, key);
    QCOMPARE(MaskedStreamUrl(url), masked);
}

QTEST_GUILESS_MAIN(TestRecorderOutputs)
#include "tst_recorder_outputs.moc"
