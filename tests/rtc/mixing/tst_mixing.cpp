// The mixing and effect managers: the exact parameter texts, JSON-safe file names, refused
// over-long texts, saved settings and the effect bookkeeping.
#include "../RtcTestSupport.h"

#include "CAgoraEffectManager.h"
#include "CAgoraMixingManager.h"
#include "RtcParameters.h"
#include "logcapture/YqLogCapture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
CAgoraMediaManager* manager()
{
    return CAgoraMediaManager::instance();
}
// Asked for anew on each use and not kept in a variable, because the managers belong to an engine
// that tests shut down and make again.
CAgoraMixingManager* mixing()
{
    return manager()->mixingManager();
}
CAgoraEffectManager* effects()
{
    return manager()->effectManager();
}
// The JSON value of the last setObject of `key`.
QJsonObject lastObject(const QString& key)
{
    // Matches the log's own form, "setObject key=text". The equals sign keeps a longer key that
    // starts the same way from matching.
    const QString prefix = QStringLiteral("setObject ") + key + QLatin1Char('=');
    const QStringList writes = RtcStandIn::parameters().filter(prefix);
    if (writes.isEmpty())
        return {};
    // Text that is not valid JSON parses to an empty object, so a broken text shows up as missing
    // values in the tests. The conversion to UTF-8 keeps non-ASCII file names whole.
    return QJsonDocument::fromJson(writes.last().mid(prefix.size()).toUtf8()).object();
}
} // namespace

// Checks the texts that the mixing and effect managers write through the engine's parameter
// interface. Each test starts with a live engine and an empty log, calls one of the managers and
// compares the writes, as plain text where the exact form matters and as parsed JSON where only
// the values do. Further tests cover managers made without an engine, which must answer with a
// failure or a default and write nothing.
class TestMixing : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        RtcTest::reset();
        QVERIFY(manager()->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true));
        // The set-up writes parameters of its own. Clearing them lets the tests compare the whole
        // list with just their own writes.
        RtcStandIn::clearLog();
    }
    void cleanupTestCase() { manager()->quit(true); }

    void startMixingText();
    void fileNamesStayIntact_data();
    void fileNamesStayIntact();
    void overLongTextIsRefused();
    void mediaActions_data();
    void mediaActions();
    void mixingVolumeSetsPublishOnlyAfterPlayout();
    void playbackSignalVolumeIsLimitedAtTheEngine_data();
    void playbackSignalVolumeIsLimitedAtTheEngine();
    void settingsSurviveTheEngine();
    void integerReads_data();
    void integerReads();
    void effectsStopTheSameFileFirst();
    void effectStopOfAnUnplayedFileWritesNothing();
    void effectWithoutEngine();
};

void TestMixing::startMixingText()
{
    // The second argument is the start position and the third the number of passes: 1500 ends up
    // in startPos and 2 in cycle.
    QVERIFY(mixing()->StartAudioMixing(QStringLiteral("/m/a.mp3"), 1500, 2));
    QCOMPARE(RtcStandIn::parameters(),
             QStringList{QStringLiteral("setObject che.audio.start_file_as_playout={\"filePath\":\"/m/a.mp3\","
                                        "\"loopback\":false,\"replace\":false,\"cycle\":2,\"startPos\":1500}")});
    // Results are set for one kind of write and one key, so other parameters keep succeeding. A
    // negative result must come back as false.
    RtcStandIn::setResult(QStringLiteral("setObject:che.audio.start_file_as_playout"), -1);
    QVERIFY(!mixing()->StartAudioMixing(QStringLiteral("/m/a.mp3"), 0, 1));
}

void TestMixing::fileNamesStayIntact_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("quotes") << QStringLiteral("/m/say \"hi\".mp3");
    QTest::newRow("backslashes") << QStringLiteral("C:\\Music\\a.mp3");
    // Put into the text unescaped, this name would end the string early and add a second "replace"
    // that is true. Escaped, it is just an odd file name.
    QTest::newRow("injection attempt") << QStringLiteral("x\",\"replace\":true,\"y\":\"");
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc\x01.mp3");
    QTest::newRow("non-ASCII") << QStringLiteral("/音乐/课件 1.mp3");
}

// Reads the written text back through a JSON parser. That proves more than a text comparison: the
// name must survive escaping and parsing, and no other field may be changed by it.
void TestMixing::fileNamesStayIntact()
{
    QFETCH(QString, file);
    QVERIFY(mixing()->StartAudioMixing(file, 0, 1));
    const QJsonObject mixed = lastObject(QStringLiteral("che.audio.start_file_as_playout"));
    QCOMPARE(mixed.value("filePath").toString(), file);
    // The default of true makes a missing "replace" fail as well, not only a wrong one.
    QCOMPARE(mixed.value("replace").toBool(true), false);
    // Five fields go in, so five must come out; a name that broke out of its string would add
    // some.
    QCOMPARE(mixed.size(), 5);
    QVERIFY(effects()->Play(file, 3, true));
    const QJsonObject effect = lastObject(QStringLiteral("che.audio.game_play_effect"));
    QCOMPARE(effect.value("filePath").toString(), file);
    QCOMPARE(effect.value("loopCount").toInt(), 3);
    QCOMPARE(effect.value("send2far").toInt(), 1);
}

void TestMixing::overLongTextIsRefused()
{
    YqLogCapture log;
    // 3 + 600 + 4 characters make 607, which is over the limit even before the JSON around the
    // name is counted.
    const QString longFile = QStringLiteral("/m/") + QString(600, QLatin1Char('a')) + QStringLiteral(".mp3");
    QVERIFY(!mixing()->StartAudioMixing(longFile, 0, 1));
    QVERIFY(!effects()->Play(longFile, 0, false));
    // An over-long text is refused whole. Cutting it would give broken JSON or the name of another
    // file.
    QVERIFY(RtcStandIn::parameters().filter("setObject").isEmpty());
    QVERIFY(log.anyContains(QStringLiteral("refused")));
    // The longest text that fits is written whole.
    const int room = RtcParameters::kMaxTextLength - int(QByteArray("{\"filePath\":\"\",\"loopback\":false,"
                                                                     "\"replace\":false,\"cycle\":1,\"startPos\":0}").size());
    // The text around an empty name takes 71 bytes, and the letter b takes one byte and no escape,
    // so this name fills the text exactly to the limit. Pass count and position must stay at one
    // digit each, as in the measured text. One more letter is refused below.
    const QString fits = QString(room, QLatin1Char('b'));
    QVERIFY(mixing()->StartAudioMixing(fits, 0, 1));
    QCOMPARE(lastObject(QStringLiteral("che.audio.start_file_as_playout")).value("filePath").toString(), fits);
    QVERIFY(!mixing()->StartAudioMixing(fits + QLatin1Char('b'), 0, 1));
}

void TestMixing::mediaActions_data()
{
    QTest::addColumn<int>("action");
    // Qt Test turns the plain string literals in the rows into QString, so they fit this column
    // type.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    // The value is used as the start position here, and the number of passes is fixed at 1.
    QTest::newRow("0 start, one pass from the position")
        << 0 << "/m/a.mp3" << 2000
        << "setObject che.audio.start_file_as_playout={\"filePath\":\"/m/a.mp3\",\"loopback\":false,\"replace\":false,\"cycle\":1,\"startPos\":2000}";
    QTest::newRow("1 pause") << 1 << "" << 0 << "setBool che.audio.pause_file_as_playout=true";
    QTest::newRow("2 resume") << 2 << "" << 0 << "setBool che.audio.pause_file_as_playout=false";
    QTest::newRow("3 stop") << 3 << "" << 0 << "setBool che.audio.stop_file_as_playout=true";
    QTest::newRow("4 position") << 4 << "" << 3000 << "setInt che.audio.mixing.file.position=3000";
    QTest::newRow("5 volume") << 5 << "" << 70 << "setInt che.audio.set_file_as_playout_volume=70";
    // For an effect the value is the loop count. The sound id is 1 because each row has a fresh
    // engine whose ids start again. Pitch and pan are written with six decimals, which only a text
    // comparison can check.
    QTest::newRow("19 effect")
        << 19 << "/e/ding.wav" << 2
        << "setObject che.audio.game_play_effect={\"soundId\":1,\"filePath\":\"/e/ding.wav\",\"loopCount\":2,\"pitch\":1.000000,\"pan\":0.000000,\"gain\":100,\"send2far\":1,\"startPos\":0}";
}

void TestMixing::mediaActions()
{
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, expected);
    manager()->mediaControl(action, text, value);
    // first() must not be called on an empty list, so this check comes before it.
    QVERIFY2(!RtcStandIn::parameters().isEmpty(), "nothing written");
    // Only the first write is compared, since an action may cause more than one: a mixing volume
    // also goes to the publish volume, as the next test shows.
    QCOMPARE(RtcStandIn::parameters().first(), expected);
}

// The playout volume is written first, and the publish volume follows only if that worked. After
// the forced -5 the list holds a single entry, so what others hear is not changed when the local
// volume could not be.
void TestMixing::mixingVolumeSetsPublishOnlyAfterPlayout()
{
    mixing()->AdjustAudioMixingVolume(40);
    QCOMPARE(RtcStandIn::parameters(), (QStringList{"setInt che.audio.set_file_as_playout_volume=40",
                                                    "setInt che.audio.set_file_as_playout_publish_volume=40"}));
    RtcStandIn::clearLog();
    RtcStandIn::setResult("setInt:che.audio.set_file_as_playout_volume", -5);
    mixing()->AdjustAudioMixingVolume(41);
    QCOMPARE(RtcStandIn::parameters(), QStringList{"setInt che.audio.set_file_as_playout_volume=41"});
}

void TestMixing::playbackSignalVolumeIsLimitedAtTheEngine_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("sent");
    // The limit of 400 applies to what is sent. The manager itself keeps 500 and returns it, so
    // reading the volume does not tell what the engine got.
    QTest::newRow("500 sent as 400") << 500 << 400;
    QTest::newRow("-3 sent as 0") << -3 << 0;
    QTest::newRow("204") << 204 << 204;
}

void TestMixing::playbackSignalVolumeIsLimitedAtTheEngine()
{
    QFETCH(int, volume);
    QFETCH(int, sent);
    mixing()->SetPlaybackSignalVolume(volume);
    QCOMPARE(mixing()->GetPlaybackSignalVolume(), volume);
    QCOMPARE(RtcStandIn::parameters(), QStringList{QStringLiteral("setInt che.audio.playout.signal.volume=%1").arg(sent)});
}

// Volume and mute are saved at quit(true), read by a newly made manager and written to the next
// engine. 300 lies within the limit of 400, so it is sent as it is.
void TestMixing::settingsSurviveTheEngine()
{
    mixing()->SetPlaybackSignalVolume(300);
    mixing()->SetMuteAllRemoteAudioStreams(true);
    manager()->quit(true); // saves both
    QCOMPARE(RtcTest::userSetting("device/agorasoundvolume"), QStringLiteral("300"));
    QCOMPARE(RtcTest::userSetting("device/agorasoundmute"), QStringLiteral("true"));
    // Without an engine a volume is not taken.
    CAgoraMixingManager detached;
    detached.SetPlaybackSignalVolume(10);
    // Shows two things at once: the new manager has loaded the saved 300, and the 10 set without
    // an engine was dropped.
    QCOMPARE(detached.GetPlaybackSignalVolume(), 300);
    // Without this the 300 written at the start of the test would satisfy the check below.
    RtcStandIn::clearLog();
    QVERIFY(manager()->initAgoraSDK(QStringLiteral("0123456789abcdef0123456789abcdef"), true));
    QVERIFY(RtcStandIn::parameters().contains("setInt che.audio.playout.signal.volume=300"));
    QVERIFY(RtcStandIn::parameters().contains("setBool rtc.audio.mute_peers=true"));
}

// A failed read gives different numbers depending on the cause: -7 when the engine has no
// parameter interface, 0 when there is no engine. Callers must not take either for a volume or a
// time.
void TestMixing::integerReads_data()
{
    QTest::addColumn<bool>("engine");
    QTest::addColumn<bool>("interface");
    QTest::addColumn<int>("expected");
    QTest::newRow("value") << true << true << 777;
    QTest::newRow("no parameter interface") << true << false << -7;
    QTest::newRow("no engine") << false << true << 0;
}

void TestMixing::integerReads()
{
    QFETCH(bool, engine);
    QFETCH(bool, interface);
    QFETCH(int, expected);
    // The three keys get the same number, so one expected value serves for the reads below.
    RtcStandIn::setIntParameter("che.audio.get_file_as_playout_volume", 777);
    RtcStandIn::setIntParameter("che.audio.get_mixing_file_length_ms", 777);
    RtcStandIn::setIntParameter("che.audio.get_mixing_file_played_ms", 777);
    RtcStandIn::setInterfaceAvailable(agora::rtc::AGORA_IID_RTC_ENGINE_PARAMETER, interface);
    if (!engine)
        mixing()->Close();
    QCOMPARE(mixing()->getAudioMixingPlayoutVolume(), expected);
    QCOMPARE(mixing()->GetAudioMixingDuration(), expected);
    QCOMPARE(mixing()->GetAudioMixingDuration(QString()), expected); // the file now mixed
    QCOMPARE(mixing()->GetAudioMixingCurrentPosition(), expected);
    // The track volume of the media manager comes from the same read and is passed on as it is,
    // neither scaled nor limited.
    if (engine && interface)
        QCOMPARE(manager()->getDeviceVolume(YqGlobal::MediaTrack), 777);
}

// Each play takes the next id. The second play of the same file stops id 1 before it starts id 2,
// so there are three writes and one effect left playing.
void TestMixing::effectsStopTheSameFileFirst()
{
    QVERIFY(effects()->Play("/e/a.wav", 0, false));
    QVERIFY(effects()->Play("/e/a.wav", 0, false));
    const QStringList writes = RtcStandIn::parameters();
    QCOMPARE(writes.size(), 3);
    QVERIFY(writes.at(0).contains("\"soundId\":1,"));
    QCOMPARE(writes.at(1), QStringLiteral("setInt che.audio.game_stop_effect=1"));
    QVERIFY(writes.at(2).contains("\"soundId\":2,"));
    QCOMPARE(effects()->playingEffects(), (QMap<int, QString>{{2, "/e/a.wav"}}));
    // A failed play still uses up its id.
    RtcStandIn::setResult("setObject:che.audio.game_play_effect", -1);
    QVERIFY(!effects()->Play("/e/b.wav", 0, false));
    RtcStandIn::setResult("setObject:che.audio.game_play_effect", 0);
    QVERIFY(effects()->Play("/e/c.wav", 0, false));
    // The failed play of b.wav used id 3 but was not recorded, so c.wav gets 4 and the playing ids
    // are 2 and 4.
    QCOMPARE(effects()->playingEffects().keys(), (QList<int>{2, 4}));
}

// Stopping looks the file up among the playing effects. With no match there is no id to stop, so
// it returns false and writes nothing.
void TestMixing::effectStopOfAnUnplayedFileWritesNothing()
{
    QVERIFY(!effects()->Stop("/e/never.wav"));
    QVERIFY(RtcStandIn::parameters().isEmpty());
    QVERIFY(effects()->Play("/e/A.wav", 0, false));
    QVERIFY(!effects()->Stop("/e/a.wav")); // letter case counts
}

// Managers without an engine must refuse quietly. The two effect calls of the mixing manager
// return a number, which is 1 here, while the others return false.
void TestMixing::effectWithoutEngine()
{
    CAgoraEffectManager detached;
    QVERIFY(!detached.Play("/e/a.wav", 0, false));
    QVERIFY(!detached.Stop("/e/a.wav"));
    CAgoraMixingManager mixingDetached;
    QCOMPARE(mixingDetached.PlayAudioEffect("/e/a.wav"), 1);
    QCOMPARE(mixingDetached.StopAllAudioEffect(), 1);
    QVERIFY(!mixingDetached.StartAudioMixing("/m/a.mp3", 0, 1));
    // The media manager's own engine is still running at this point, so this also shows that the
    // detached managers do not reach it.
    QVERIFY(RtcStandIn::parameters().isEmpty());
}

QTEST_GUILESS_MAIN(TestMixing)
#include "tst_mixing.moc"
