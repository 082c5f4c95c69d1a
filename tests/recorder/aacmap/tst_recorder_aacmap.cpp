// The closest-bitrate rule, the process-wide bitrate map filled from the engine's encoders,
// and the data-stream form of scene and scene-item handles.
#include "AudioEncoders.h"
#include "ObsStreams.h"
#include "YqRecorderLogCapture.h"

#include <QBuffer>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <obs.h>
#include <obs-module.h>
#include <obs-nix-platform.h>

#include <X11/Xlib.h>

#include <cstring>
#include <string>

namespace {

} // namespace

// The first two slots work on hand-made maps and need no engine. The last one starts the real
// engine, so it also needs an X display and the installed obs-ffmpeg module.
class TestRecorderAacMap : public QObject
{
    Q_OBJECT
private slots:
    void closest_data();
    void closest();
    void engineMap();
};

void TestRecorderAacMap::closest_data()
{
    QTest::addColumn<QList<int>>("entries");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("expected");
    const QList<int> four{64, 96, 160, 192};
    // The next bitrate above wins even on a tie: 128 is 32 away from both 96 and 160, and 160 is
    // expected. Only when nothing lies above does the largest below count, as with 256 giving 192.
    QTest::newRow("next above") << four << 128 << 160;
    QTest::newRow("largest below") << four << 256 << 192;
    QTest::newRow("exact") << four << 96 << 96;
    QTest::newRow("below all") << four << 8 << 64;
    QTest::newRow("empty") << QList<int>() << 128 << 192;
    // The next entry above 9000 would be 10000, yet 64 is expected, so entries that large do not
    // take part. If nothing else is left, the result is 192, as for an empty map.
    QTest::newRow("huge entries ignored") << QList<int>{64, 10000, 20000} << 9000 << 64;
    QTest::newRow("only huge entries") << QList<int>{10000} << 10000 << 192;
}

void TestRecorderAacMap::closest()
{
    QFETCH(QList<int>, entries);
    QFETCH(int, request);
    QFETCH(int, expected);
    std::map<int, const char *> map;
    for (int bitrate : entries)
        map[bitrate] = "ffmpeg_aac";
    QCOMPARE(FindClosestBitrateIn(map, request), expected);
}

void TestRecorderAacMap::engineMap()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    // The engine is handed this connection before it starts and uses it while it runs, so it is
    // closed only after obs_shutdown.
    Display *display = XOpenDisplay(nullptr);
    QVERIFY2(display, "no X display: the engine needs one (run under xvfb-run)");
    YqRecorderLogCapture log;
    obs_set_nix_platform(OBS_NIX_PLATFORM_X11_EGL);
    obs_set_nix_platform_display(display);
    QVERIFY(obs_startup("en-US", QFile::encodeName(config.path()).constData(), nullptr));

    obs_audio_info aoi = {};
    aoi.samples_per_sec = 48000;
    aoi.speakers = SPEAKERS_5POINT1;
    QVERIFY(obs_reset_audio(&aoi));

    const char *bin = "/usr/lib/x86_64-linux-gnu/obs-plugins/obs-ffmpeg.so";
    QVERIFY2(QFile::exists(bin), "obs-ffmpeg module missing (package obs-studio)");
    obs_module_t *module = nullptr;
    QCOMPARE(obs_open_module(&module, bin, "/usr/share/obs/obs-plugins/obs-ffmpeg"),
             MODULE_SUCCESS);
    // Opening only loads the library; this call lets the module register its encoders. The map is
    // filled once, so it must not be asked for earlier.
    QVERIFY(obs_init_module(module));
    QCOMPARE(QString(obs_get_encoder_codec("ffmpeg_aac")), QString("AAC"));

    // Drops the start-up messages, so that the log begins with what filling the map writes.
    log.clear();
    const auto &map = GetAACEncoderBitrateMap();
    QVERIFY(!map.empty());
    for (const auto &entry : map)
        QVERIFY2(std::strcmp(entry.second, "ffmpeg_aac") == 0, entry.second);
    QVERIFY(map.count(128) && map.count(192));
    QCOMPARE(QString(GetAACEncoderForBitrate(128)), QString("ffmpeg_aac"));
    // The encoder look-up wants an exact key, while the closest-bitrate look-up moves 129 up to
    // the next key. That key exists because 192 was checked above.
    QVERIFY(GetAACEncoderForBitrate(129) == nullptr);
    QCOMPARE(FindClosestAvailableAACBitrate(128), 128);
    QCOMPARE(FindClosestAvailableAACBitrate(129), std::next(map.find(128))->first);
    QCOMPARE(FindClosestAvailableAACBitrate(1000000), map.rbegin()->first);

    const std::string name = obs_encoder_get_display_name("ffmpeg_aac");
    char first[128];
    // The width of 3 pads short numbers, so 64 is logged as " 64".
    snprintf(first, sizeof(first), "AAC encoder bitrate mapping:\n\t%3d kbit/s: '%s' (ffmpeg_aac)",
             map.begin()->first, name.c_str());
    QVERIFY2(log.startsWith(first, LOG_DEBUG), first);
    QVERIFY(log.texts(LOG_ERROR).isEmpty());

    // Scene handles by name: read back they hold the same scene; gone once it is removed.
    {
        obs_scene_t *outer = obs_scene_create("Lesson");
        obs_scene_t *inner = obs_scene_create("Board");
        obs_sceneitem_t *added = obs_scene_add(outer, obs_scene_get_source(inner));
        QVERIFY(added);
        QByteArray bytes;
        {
            // The stream and the temporary handles end with this block, leaving only the bytes.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << OBSScene(outer) << OBSSceneItem(added);
        }
        OBSScene scene;
        OBSSceneItem item;
        QDataStream in(bytes);
        in >> scene >> item;
        QVERIFY(scene.Get() == outer);
        QVERIFY(item.Get() == added);

        // These handles hold references of their own; they must let go before the scenes can
        // really disappear.
        scene = nullptr;
        item = nullptr;
        obs_source_remove(obs_scene_get_source(outer));
        obs_scene_release(outer);
        obs_source_remove(obs_scene_get_source(inner));
        obs_scene_release(inner);
        QDataStream again(bytes);
        again >> scene >> item;
        QVERIFY(!scene);
        QVERIFY(!item);
    }

    // Filled once: a second look-up neither refills nor logs again.
    log.clear();
    // Compares addresses: both calls must return the same map object, not an equal copy.
    QCOMPARE(&GetAACEncoderBitrateMap(), &map);
    QVERIFY(log.texts().isEmpty());

    obs_shutdown();
    XCloseDisplay(display);
}

QTEST_GUILESS_MAIN(TestRecorderAacMap)
#include "tst_recorder_aacmap.moc"
