// The courseware audio bar on both back ends: the mixing back end (stand-in engine) waits for the
// play button after a paused open and opens where the slider or the class stands; the kit back
// end opens at once. On a scripted back end: completion, the slider's press and release, replay,
// the volume pop-up and the glyphs, the time label, and the page's close message. On both back
// ends the play button follows what is heard: pause bars while the audio plays, the play triangle
// while it is paused, has failed or has ended.
#include "CAudioPlayerWidget.h"
#include "CAudioVolumeTool.h"
#include "CMediaPlayerRtc.h"
#include "CMediaSlider.h"
#include "CMuteButton.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "FakeMediaPlayer.h"
#include "PlayerTestSupport.h"
#include "RtcStandIn.h"
#include "YqMediaKit.h"
#include "WidgetFont.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace PlayerTest;

// Stands in for the classroom window: only the signal the players use, found by its name.
class TestClassroomWindow : public QWidget
{
    Q_OBJECT
signals:
    void sigSendJsMessageToWebView(const QString& method, const QString& json);
};

namespace {

const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");
const QChar kGlyphPlay(0xE71C);
const QChar kGlyphPause(0xE71E);
const QChar kGlyphVolume(0xE71D);
const QChar kGlyphMuted(0xE721);

QStringList mixingStarts()
{
    return RtcStandIn::parameters().filter(QStringLiteral("start_file_as_playout"));
}

QStringList kitOpens()
{
    QStringList out;
    for (const std::string& call : YqMediaKit::calls()) {
        const QString text = QString::fromStdString(call);
        if (text.startsWith(QLatin1String("open")))
            out << text;
    }
    return out;
}

} // namespace

class TestAudio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void mixingPausedOpenWaitsForPlay_data();
    void mixingPausedOpenWaitsForPlay();
    void mixingOpenNotPausedPlaysAtOnce();
    void kitPausedOpenOpensAtOnce();
    void mixingButtonFollowsTheEngine();
    void kitButtonFollowsThePlayback();
    void kitButtonAfterAFailedOpen();
    void afterCompletion_data();
    void afterCompletion();
    void seekOnReleaseWhilePlaying();
    void replayKeepsPositionAndState();
    void volumePopupAndGlyphs();
    void timeLabel();
    void closeTellsThePage();
    void namesArePlainText();

private:
    CAudioPlayerWidget* fakeBar(FakeMediaPlayer** fake, bool rtc);

    QTemporaryDir m_dir;
    YqTestHttpServer m_server;
    QString m_audioUrl;
    QString m_longAudioUrl;
    QString m_wav;
};

void TestAudio::initTestCase()
{
    qRegisterMetaType<int64_t>("int64_t");
    QVERIFY(m_dir.isValid());
    QString error;
    const QString audio = YqTestMedia::makeAudio(m_dir.path(), "a.m4a", 2.0, &error);
    QVERIFY2(!audio.isEmpty(), qPrintable(error));
    QVERIFY(m_server.start());
    const QByteArray data = YqTestMedia::readFile(audio);
    m_server.setHandler(QStringLiteral("/media/a.m4a"), [data](const YqTestHttpServer::RecordedRequest& request) {
        return YqTestHttpServer::byteRange(data, "audio/mp4", request);
    });
    m_audioUrl = m_server.url(QStringLiteral("/media/a.m4a"));
    const QString longAudio = YqTestMedia::makeAudio(m_dir.path(), "long.m4a", 30.0, &error);
    QVERIFY2(!longAudio.isEmpty(), qPrintable(error));
    m_server.setHandler(QStringLiteral("/media/long.m4a"),
                        YqTestHttpServer::byteRangeHandler(YqTestMedia::readFile(longAudio), "audio/mp4"));
    m_longAudioUrl = m_server.url(QStringLiteral("/media/long.m4a"));
    m_server.setReply(QStringLiteral("/media/missing.m4a"), YqTestHttpServer::Reply::text("", 404));
    // What the stand-in engine mixes into the room: a 16-bit PCM WAV file.
    m_wav = YqTestMedia::makeFile(m_dir.path(), "lesson.wav",
                                  {"-f", "lavfi", "-i", "sine=frequency=550:sample_rate=44100:duration=20", "-c:a",
                                   "pcm_s16le"},
                                  &error);
    QVERIFY2(!m_wav.isEmpty(), qPrintable(error));
    RtcStandIn::reset();
    QVERIFY(CYqAgoraControl::instance()->initAgoraSDK(kAppId, true));
}

void TestAudio::cleanupTestCase()
{
    CYqAgoraControl::instance()->quit();
    m_server.stop();
}

void TestAudio::init()
{
    RtcStandIn::clearLog();
    YqMediaKit::clearCalls();
    RtcStandIn::setIntParameter(QStringLiteral("che.audio.get_mixing_file_length_ms"), 61000);
    RtcStandIn::setAudioMixingDuration(61000);
}

CAudioPlayerWidget* TestAudio::fakeBar(FakeMediaPlayer** fake, bool rtc)
{
    auto* bar = new CAudioPlayerWidget;
    *fake = new FakeMediaPlayer;
    bar->attachMediaPlayer(*fake, rtc);
    bar->show();
    return bar;
}

void TestAudio::mixingPausedOpenWaitsForPlay_data()
{
    QTest::addColumn<qint64>("classPosition");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("opensAt");
    QTest::newRow("slider dragged to 50 s") << qint64(0) << 50000 << 50000;
    QTest::newRow("the class's position") << qint64(30000) << -1 << 30000;
    QTest::newRow("the class's position, then the slider") << qint64(30000) << 12000 << 12000;
}

void TestAudio::mixingPausedOpenWaitsForPlay()
{
    QFETCH(qint64, classPosition);
    QFETCH(int, slider);
    QFETCH(int, opensAt);
    CAudioPlayerWidget bar;
    bar.createMediaPlayerRtc();
    QVERIFY(bar.isMediaPlayerRtc());
    bar.show();
    bar.openAudioFile(QStringLiteral("/m/lesson.mp3"), classPosition, true);
    QVERIFY(bar.isWaitingForPlay());
    auto* time = bar.findChild<QLabel*>(QStringLiteral("time_label"));
    auto* sliderWidget = bar.findChild<CMediaSlider*>(QStringLiteral("audio_slider"));
    // The duration comes from the engine without opening anything in the room.
    QTRY_COMPARE_WITH_TIMEOUT(sliderWidget->maximum(), 61000, 10000);
    QCOMPARE(sliderWidget->value(), int(classPosition));
    QCOMPARE(time->text(), QStringLiteral("00:%1/01:01").arg(classPosition / 1000, 2, 10, QLatin1Char('0')));
    QTest::qWait(200);
    QVERIFY2(mixingStarts().isEmpty(), qPrintable(mixingStarts().join('\n')));
    if (slider >= 0)
        sliderWidget->setValue(slider);
    QVERIFY(mixingStarts().isEmpty());
    bar.findChild<QPushButton*>(QStringLiteral("play_button"))->click();
    QVERIFY(!bar.isWaitingForPlay());
    QTRY_COMPARE_WITH_TIMEOUT(mixingStarts().size(), 1, 5000);
    QVERIFY2(mixingStarts().first().contains(QStringLiteral("\"startPos\":%1").arg(opensAt)),
             qPrintable(mixingStarts().first()));
    emit bar.sigStopMediaPlayer();
}

void TestAudio::mixingOpenNotPausedPlaysAtOnce()
{
    CAudioPlayerWidget bar;
    bar.createMediaPlayerRtc();
    bar.openAudioFile(QStringLiteral("/m/lesson.mp3"), 4000, false);
    QVERIFY(!bar.isWaitingForPlay());
    QCOMPARE(mixingStarts().size(), 1);
    QVERIFY(mixingStarts().first().contains(QLatin1String("\"startPos\":4000")));
    // The mixing back end starts at 40 % volume, not muted.
    QVERIFY(!RtcStandIn::parameters().filter(QStringLiteral("set_file_as_playout_volume=40")).isEmpty());
    emit bar.sigStopMediaPlayer();
}

void TestAudio::kitPausedOpenOpensAtOnce()
{
    CAudioPlayerWidget bar;
    bar.createMediaPlayerSdk();
    QVERIFY(!bar.isMediaPlayerRtc());
    bar.show();
    bar.openAudioFile(m_audioUrl, 500, true);
    QVERIFY(!bar.isWaitingForPlay());
    QTRY_COMPARE_WITH_TIMEOUT(kitOpens().size(), 1, 10000);
    QVERIFY2(kitOpens().first().contains(QLatin1String("a.m4a")), qPrintable(kitOpens().first()));
    // Opened, learnt its length and stays paused.
    auto* slider = bar.findChild<CMediaSlider*>(QStringLiteral("audio_slider"));
    QTRY_VERIFY_WITH_TIMEOUT(slider->maximum() > 1500, 10000);
    QTest::qWait(300);
    QVERIFY(!bar.mediaPlayer()->isPlay());
    QVERIFY(mixingStarts().isEmpty());
}

namespace {

QString playGlyph(const CAudioPlayerWidget& bar)
{
    return bar.findChild<QPushButton*>(QStringLiteral("play_button"))->text();
}

void mixingReport(int state)
{
    RtcStandIn::post([state](agora::rtc::IRtcEngineEventHandler& handler) { handler.onAudioMixingStateChanged(state, 0); });
    QVERIFY(RtcStandIn::flush());
}

void keepShot(const CAudioPlayerWidget& bar, const QString& name)
{
    const QString shots = qEnvironmentVariable("YQ_PLAYER_SCREENSHOT");
    if (!shots.isEmpty())
        const_cast<CAudioPlayerWidget&>(bar).grab().save(shots + QLatin1Char('/') + name);
}

} // namespace

// Previously the bar showed the pause bars while nothing played and the play triangle while the
// room heard the file; the first report of the mixing said "not playing" as well.
void TestAudio::mixingButtonFollowsTheEngine()
{
    CAudioPlayerWidget bar;
    bar.createMediaPlayerRtc();
    bar.setVideoName(QStringLiteral("Listening practice, unit 3"));
    bar.show();
    bar.openAudioFile(m_wav, 0, true);
    QVERIFY(bar.isWaitingForPlay());
    QCOMPARE(playGlyph(bar), QString(kGlyphPlay));
    auto* play = bar.findChild<QPushButton*>(QStringLiteral("play_button"));
    play->click();
    QTRY_COMPARE_WITH_TIMEOUT(mixingStarts().size(), 1, 5000);
    QCOMPARE(RtcStandIn::playingSound(), m_wav);
    // The engine's first report: the room hears the file.
    mixingReport(CMediaPlayerRtc::MixingPlaying);
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPause), 5000);
    QVERIFY(bar.mediaPlayer()->isPlay());
    keepShot(bar, QStringLiteral("audio-bar-playing.png"));
    // The user pauses: the engine confirms, the button offers play again.
    play->click();
    QTRY_VERIFY_WITH_TIMEOUT(!RtcStandIn::parameters().filter(QStringLiteral("pause_file_as_playout=true")).isEmpty(), 5000);
    mixingReport(CMediaPlayerRtc::MixingPaused);
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPlay), 5000);
    keepShot(bar, QStringLiteral("audio-bar-paused.png"));
    play->click();
    QTRY_VERIFY_WITH_TIMEOUT(!RtcStandIn::parameters().filter(QStringLiteral("pause_file_as_playout=false")).isEmpty(), 5000);
    mixingReport(CMediaPlayerRtc::MixingPlaying);
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPause), 5000);
    // A failure and the end leave nothing playing.
    mixingReport(CMediaPlayerRtc::MixingFailed);
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPlay), 5000);
    mixingReport(CMediaPlayerRtc::MixingPlaying);
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPause), 5000);
    mixingReport(CMediaPlayerRtc::MixingStopped);
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPlay), 5000);
    emit bar.sigStopMediaPlayer();
}

void TestAudio::kitButtonFollowsThePlayback()
{
    CAudioPlayerWidget bar;
    bar.createMediaPlayerSdk();
    bar.show();
    bar.openAudioFile(m_longAudioUrl, 0, false);
    QTRY_VERIFY_WITH_TIMEOUT(bar.mediaPlayer()->isPlay(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPause), 5000);
    auto* play = bar.findChild<QPushButton*>(QStringLiteral("play_button"));
    play->click();
    QVERIFY(!bar.mediaPlayer()->isPlay());
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPlay), 5000);
    play->click();
    QVERIFY(bar.mediaPlayer()->isPlay());
    QTRY_COMPARE_WITH_TIMEOUT(playGlyph(bar), QString(kGlyphPause), 5000);
    emit bar.sigStopMediaPlayer();
}

// Previously a failed play offered the pause bars.
void TestAudio::kitButtonAfterAFailedOpen()
{
    CAudioPlayerWidget bar;
    bar.createMediaPlayerSdk();
    bar.show();
    QSignalSpy failed(bar.mediaPlayer(), &CBaseMediaPlayer::sigPlayFailed);
    bar.openAudioFile(m_server.url(QStringLiteral("/media/missing.m4a")), 0, false);
    QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 1, 15000);
    // The bar's own copies of the reports were posted before the spy's.
    QCoreApplication::sendPostedEvents(&bar, QEvent::MetaCall);
    QCOMPARE(playGlyph(bar), QString(kGlyphPlay));
    QVERIFY(!bar.mediaPlayer()->isPlay());
}

void TestAudio::afterCompletion_data()
{
    QTest::addColumn<bool>("rtc");
    QTest::newRow("kit") << false;
    QTest::newRow("mixing") << true;
}

void TestAudio::afterCompletion()
{
    QFETCH(bool, rtc);
    FakeMediaPlayer* fake = nullptr;
    QScopedPointer<CAudioPlayerWidget> bar(fakeBar(&fake, rtc));
    bar->openAudioFile(QStringLiteral("/m/a.mp3"), 0, false);
    fake->duration = 90000;
    emit fake->sigOpenCompleted();
    QTRY_VERIFY(fake->playing);
    fake->takeCalls();
    fake->completed = true;
    fake->playing = false;
    auto* slider = bar->findChild<CMediaSlider*>(QStringLiteral("audio_slider"));
    slider->setValue(42000);
    // A press alone does nothing; the release opens again where the slider stands.
    bar->onUpdateAudioProgessPress();
    QCOMPARE(fake->takeCalls(), QStringList());
    bar->onUpdateAudioProgessRelease();
    QCOMPARE(fake->takeCalls(), (QStringList{"stop", "open(/m/a.mp3,42000)"}));
    // Play after the end starts from the beginning.
    bar->findChild<QPushButton*>(QStringLiteral("play_button"))->click();
    QCOMPARE(fake->takeCalls(), (QStringList{"stop", "open(/m/a.mp3,0)"}));
    QCOMPARE(slider->value(), 0);
}

void TestAudio::seekOnReleaseWhilePlaying()
{
    FakeMediaPlayer* fake = nullptr;
    QScopedPointer<CAudioPlayerWidget> bar(fakeBar(&fake, false));
    bar->openAudioFile(QStringLiteral("/m/a.mp3"), 0, false);
    fake->duration = 90000;
    emit fake->sigOpenCompleted();
    QTRY_VERIFY(fake->playing);
    fake->takeCalls();
    fake->position = 10000;
    bar->findChild<CMediaSlider*>(QStringLiteral("audio_slider"))->setValue(20000);
    bar->onUpdateAudioProgessPress();
    bar->onUpdateAudioProgessRelease();
    QCOMPARE(fake->takeCalls(), (QStringList{"seek(20000)", "seek(20000)"}));
    // At the slider already: nothing to seek.
    fake->position = 20000;
    bar->onUpdateAudioProgessRelease();
    QCOMPARE(fake->takeCalls(), QStringList());
    // Play and pause follow the back end's state.
    bar->findChild<QPushButton*>(QStringLiteral("play_button"))->click();
    QCOMPARE(fake->takeCalls(), QStringList{"pause"});
    emit fake->sigUpdatePlayStatus(true);
    QTRY_COMPARE(bar->findChild<QPushButton*>(QStringLiteral("play_button"))->text(), QString(kGlyphPlay));
    emit fake->sigUpdatePlayStatus(false);
    QTRY_COMPARE(bar->findChild<QPushButton*>(QStringLiteral("play_button"))->text(), QString(kGlyphPause));
}

void TestAudio::replayKeepsPositionAndState()
{
    FakeMediaPlayer* fake = nullptr;
    QScopedPointer<CAudioPlayerWidget> bar(fakeBar(&fake, true));
    bar->openAudioFile(QStringLiteral("/m/a.mp3"), 0, false);
    fake->duration = 90000;
    emit fake->sigOpenCompleted();
    QTRY_VERIFY(fake->playing);
    emit fake->sigUpdatePlayPosition(33000);
    QTRY_COMPARE(bar->findChild<CMediaSlider*>(QStringLiteral("audio_slider"))->value(), 33000);
    fake->takeCalls();
    // The engine joined again: reopened where it was, playing.
    emit fake->sigReplayMediaPlayer();
    QStringList calls;
    QTRY_VERIFY((calls += fake->takeCalls()).size() >= 2);
    QCOMPARE(calls, (QStringList{"stop", "open(/m/a.mp3,33000)"}));
}

void TestAudio::volumePopupAndGlyphs()
{
    FakeMediaPlayer* fake = nullptr;
    QScopedPointer<CAudioPlayerWidget> bar(fakeBar(&fake, false));
    QVERIFY(QTest::qWaitForWindowExposed(bar.data()));
    auto* mute = bar->findChild<CMuteButton*>(QStringLiteral("mute_button"));
    QCOMPARE(mute->text(), QString(kGlyphVolume));
    fake->volume = 65;
    emit mute->sigMouseEnter();
    QPointer<CAudioVolumeTool> tool = bar->volumeTool();
    QVERIFY(tool);
    QVERIFY(tool->isVisible());
    QCOMPARE(tool->size(), QSize(32, 100));
    // The pop-up shows the back end's volume without writing it back.
    QCOMPARE(tool->slider()->value(), 65);
    QVERIFY(!fake->takeCalls().join(' ').contains(QLatin1String("volume")));
    // Centred over the button, its bottom just above it.
    const QPoint button = mute->mapToGlobal(QPoint(0, 0));
    QCOMPARE(tool->x(), button.x() + mute->width() / 2 - tool->width() / 2);
    QCOMPARE(tool->geometry().bottom(), button.y() - 1);

    // YQ_PLAYER_SCREENSHOT=DIR keeps pictures of the bar and its pop-up for a look.
    const QString shots = qEnvironmentVariable("YQ_PLAYER_SCREENSHOT");
    if (!shots.isEmpty()) {
        bar->setVideoName(QStringLiteral("Listening practice, unit 3"));
        QTest::qWait(200);
        bar->grab().save(shots + QStringLiteral("/audio-bar.png"));
        tool->grab().save(shots + QStringLiteral("/audio-volume.png"));
    }
    tool->slider()->setValue(0);
    QVERIFY(fake->muted);
    QCOMPARE(fake->volume, 0);
    QCOMPARE(mute->text(), QString(kGlyphMuted));
    tool->slider()->setValue(30);
    QVERIFY(!fake->muted);
    QCOMPARE(mute->text(), QString(kGlyphVolume));

    // A click mutes and closes the pop-up; another unmutes and opens a new one.
    mute->click();
    QVERIFY(fake->muted);
    QCOMPARE(mute->text(), QString(kGlyphMuted));
    QTRY_VERIFY(tool.isNull());
    QVERIFY(!bar->volumeTool());
    mute->click();
    QVERIFY(!fake->muted);
    QVERIFY(bar->volumeTool());
    // Leaving the button for a place outside the pop-up closes it.
    QCursor::setPos(bar->mapToGlobal(QPoint(5, 5)));
    emit mute->sigMouseLeave();
    QVERIFY(!bar->volumeTool());
}

void TestAudio::timeLabel()
{
    FakeMediaPlayer* fake = nullptr;
    QScopedPointer<CAudioPlayerWidget> bar(fakeBar(&fake, false));
    auto* time = bar->findChild<QLabel*>(QStringLiteral("time_label"));
    bar->openAudioFile(QStringLiteral("/m/a.mp3"), 0, true);
    fake->duration = 2 * 3600 * 1000;
    emit fake->sigOpenCompleted();
    QTRY_VERIFY(bar->findChild<CMediaSlider*>(QStringLiteral("audio_slider"))->maximum() == 7200000);
    emit fake->sigUpdatePlayPosition((3600 + 2 * 60 + 5) * 1000);
    QTRY_COMPARE(time->text(), QStringLiteral("01:02:05/02:00:00"));
    QCOMPARE(time->width(), int(QStringLiteral("01:02:05/02:00:00").length() * 6.7));
    // Past the end shows the end.
    emit fake->sigUpdatePlayPosition(9000 * 1000);
    QTRY_COMPARE(time->text(), QStringLiteral("02:00:00/02:00:00"));
}

void TestAudio::closeTellsThePage()
{
    TestClassroomWindow window;
    QStringList messages;
    connect(&window, &TestClassroomWindow::sigSendJsMessageToWebView, this,
            [&messages](const QString& method, const QString& json) { messages << method + QLatin1Char(' ') + json; });
    CYqYavCore::instance()->classroomWindow = &window;
    FakeMediaPlayer* fake = nullptr;
    QPointer<CAudioPlayerWidget> bar = fakeBar(&fake, false);
    bar->setMediaId(QStringLiteral("m1"));
    bar->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    QTRY_VERIFY(bar.isNull());
    QCOMPARE(messages, QStringList{QStringLiteral(R"(PLAYER_EVENT {"close":"true","mediaId":"m1"})")});
    // Without a classroom window nothing is sent.
    CYqYavCore::instance()->classroomWindow = nullptr;
    bar = fakeBar(&fake, false);
    bar->setMediaId(QStringLiteral("m2"));
    bar->onBtCloseClicked();
    QTRY_VERIFY(bar.isNull());
    QCOMPARE(messages.size(), 1);
}

void TestAudio::namesArePlainText()
{
    CAudioPlayerWidget bar;
    bar.setVideoName(QStringLiteral("<b>Song</b> & <img src=x>"));
    auto* name = bar.findChild<QLabel*>(QStringLiteral("audio_name_label"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(name->text(), QStringLiteral("<b>Song</b> & <img src=x>"));
    // In the client's font, not a family Debian lacks.
    bar.resize(bar.sizeHint());
    QCOMPARE(YqPaintedTexts::familiesOf(&bar, QStringLiteral("Song")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
}

QTEST_MAIN(TestAudio)
#include "tst_audio.moc"
