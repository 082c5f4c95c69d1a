// The courseware video player under Xvfb: on a fake back end its commands, controls, time text,
// pages and geometry; the lobby's players from the manager; and, on the real kit with an
// ffmpeg-made clip, the picture playing, paused, maximised and on the error page
// (YQ_WIDGET_SHOTS=<folder> saves those screenshots).
#include "CElidedLabel.h"
#include "CLimitMovePosWidget.h"
#include "CMediaPlayerManager.h"
#include "CMediaSlider.h"
#include "CVideoPlayerView.h"
#include "CVideoPlayerWidget.h"
#include "CYqYavCore.h"
#include "FakeMediaPlayer.h"
#include "PlayerTestSupport.h"
#include "WidgetToolTip.h"
#include "WidgetFont.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace PlayerTest;

namespace {

// Gives the first character of the button's text as a code point of at least four hex digits, so
// QChar(0xE71C) reads "U+E71C". A button without text reads "U+0000" instead of failing on at(0).
// The upper-casing matters because arg writes hex digits in lower case.
QString glyph(QPushButton* button)
{
    return QStringLiteral("U+%1").arg(button->text().isEmpty() ? 0 : button->text().at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// Does nothing when the variable is unset or empty, so ordinary runs write no files. The folder is
// created with its parents if needed.
void saveShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("YQ_WIDGET_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A player with a fake back end, shown as a window.
struct FakePlayer {
    FakePlayer()
    {
        widget = new CVideoPlayerWidget;
        // The fixture deletes the widget itself, so closing must not do it as well.
        widget->setAttribute(Qt::WA_DeleteOnClose, false);
        fake = new FakeMediaPlayer;
        widget->attachMediaPlayer(fake);
        widget->resize(640, 448);
        widget->show();
        // takeCalls returns the recorded calls and empties the list. Dropping what attaching and
        // showing caused lets a test compare exact lists of its own calls.
        fake->takeCalls();
    }
    // The QPointer turns null if the widget has already gone, and deleting null does nothing.
    ~FakePlayer() { delete widget.data(); }
    template <typename T>
    T* child(const char* name) const
    {
        // Looks children up by object name, so renaming one in the widget breaks these tests. The
        // result is null when name or type does not match.
        return widget->findChild<T*>(QLatin1String(name));
    }
    QPointer<CVideoPlayerWidget> widget;
    // Not deleted here: once attached it is the widget's to dispose of, as closeReleasesAndDeletes
    // shows.
    FakeMediaPlayer* fake = nullptr;
};

} // namespace

// Most tests build their own FakePlayer and share nothing. The media manager and the core are
// process-wide instances, so what a test leaves open in them is still there for the next one.
class TestWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void openSendsStopOpenAndPlayOrPause();
    void openCompletedSetsTheRangeAndTime();
    void timeNeverPassesTheDuration();
    void positionsWhileTheUserHoldsTheSlider();
    void playButton_data();
    void playButton();
    void sliderReleaseSeeksOrReopens();
    void playStatusSwitchesTheGlyph();
    void muteAndVolume();
    void failureShowsTheErrorPageAndReplay();
    void firstFrameHidesTheLoadingPage();
    void closeReleasesAndDeletes();
    void namesAreShownAsPlainText();
    void hideAllControlLeavesThePicture();
    void maximiseAndRestore();
    void roomGeometry_data();
    void roomGeometry();
    void lobbyPlayerSize_data();
    void lobbyPlayerSize();
    void lobbyVideoPlayers();
    void realKitPlaysPausesMaximisesAndFails();

private:
    QTemporaryDir m_dir;
    QString m_clip;
    YqTestHttpServer m_http;
};

void TestWidget::initTestCase()
{
    // A queued signal finds its argument types by the name written in its signature, so the
    // typedef is registered under that name.
    qRegisterMetaType<int64_t>("int64_t");
    CYqYavCore::instance()->loginInfo.role = QStringLiteral("STUDENT");
    QVERIFY(m_dir.isValid());
    QString error;
    // The size 640x360 and the length of four seconds are relied on in
    // realKitPlaysPausesMaximisesAndFails, which expects that image size and a total of 00:04.
    m_clip = YqTestMedia::makeVideo(m_dir.path(), "clip.mp4", "640x360", 25, "yuv420p", 4.0, true, &error);
    QVERIFY2(!m_clip.isEmpty(), qPrintable(error));
    // The lobby's pages name their media by web address.
    QVERIFY(m_http.start());
    m_http.setHandler(QStringLiteral("/media/clip.mp4"),
                      YqTestHttpServer::byteRangeHandler(YqTestMedia::readFile(m_clip), "video/mp4"));
}

void TestWidget::cleanupTestCase()
{
    // Runs after failed tests too, so a lobby player left open by one is still closed. The wait
    // gives deferred deletions and the back end's thread time to finish.
    CMediaPlayerManager::instance()->closeMediaOutClassRoom();
    QTest::qWait(100);
}

void TestWidget::openSendsStopOpenAndPlayOrPause()
{
    FakePlayer p;
    p.widget->openVideoFile(QStringLiteral("http://h/v.mp4"), 5000, true);
    // Opening paused still opens the file and then sends pause; the start position of 5000 is
    // passed on unchanged. The stop comes first even though nothing was open yet.
    QCOMPARE(p.fake->takeCalls(), (QStringList{"stop", "open(http://h/v.mp4,5000)", "pause"}));
    QVERIFY(p.widget->isLoadingShown());
    // The page and the view keep separate loading states, and opening must set both: the view's is
    // what makes it announce the next first frame.
    QVERIFY(qobject_cast<CVideoPlayerView*>(p.widget->videoView())->loadingState());
    p.widget->openVideoFile(QStringLiteral("/v.mp4"), 0, false);
    QCOMPARE(p.fake->takeCalls(), (QStringList{"stop", "open(/v.mp4,0)", "play"}));
}

void TestWidget::openCompletedSetsTheRangeAndTime()
{
    FakePlayer p;
    // Milliseconds: 75000 is shown as 01:15. The fake has to hold the value before the signal,
    // which carries no duration itself.
    p.fake->duration = 75000;
    emit p.fake->sigOpenCompleted();
    auto* slider = p.child<CMediaSlider>("video_slider");
    auto* time = p.child<QLabel>("time_label");
    // The widget may take the signal through the event loop, so the first check after an emit
    // retries. The ones after it can then compare directly.
    QTRY_COMPARE(slider->maximum(), 75000);
    QCOMPARE(time->text(), QStringLiteral("00:00/01:15"));
    // The label is sized by its text: 11 characters at 6.7 pixels is 73.7, cut down to 73.
    QCOMPARE(time->width(), int(11 * 6.7));
    emit p.fake->sigUpdatePlayPosition(30000);
    QTRY_COMPARE(slider->value(), 30000);
    QCOMPARE(time->text(), QStringLiteral("00:30/01:15"));
    QCOMPARE(p.widget->videoSliderPos(), qint64(30000));
}

void TestWidget::timeNeverPassesTheDuration()
{
    FakePlayer p;
    p.fake->duration = 75000;
    emit p.fake->sigOpenCompleted();
    // 80000 lies five seconds beyond the end, yet the text stops at the total.
    emit p.fake->sigUpdatePlayPosition(80000);
    auto* time = p.child<QLabel>("time_label");
    QTRY_COMPARE(time->text(), QStringLiteral("01:15/01:15"));
}

void TestWidget::positionsWhileTheUserHoldsTheSlider()
{
    FakePlayer p;
    p.fake->duration = 60000;
    emit p.fake->sigOpenCompleted();
    auto* slider = p.child<CMediaSlider>("video_slider");
    QTRY_COMPARE(slider->maximum(), 60000);
    const QPoint handle = slider->sliderRect().center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handle);
    QVERIFY(slider->sliderIsPressed());
    // Read after the press, so a jump caused by the press itself would not count as a failure.
    const int held = slider->value();
    emit p.fake->sigUpdatePlayPosition(1000);
    // Nothing is meant to happen, so there is no condition to wait for. The pause gives the
    // position time to arrive and wrongly move the slider.
    QTest::qWait(50);
    QCOMPARE(slider->value(), held);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, handle);
}

void TestWidget::playButton_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("playing: pause") << true << false << QStringList{"pause"};
    QTest::newRow("paused: play") << false << false << QStringList{"play"};
    // Completed takes a path of its own: the file is opened again at 0, which brings the stop
    // along, instead of a bare play.
    QTest::newRow("completed: again from the start") << false << true << QStringList{"stop", "open(/v.mp4,0)", "play"};
}

void TestWidget::playButton()
{
    QFETCH(bool, playing);
    QFETCH(bool, completed);
    QFETCH(QStringList, calls);
    FakePlayer p;
    // The file has to be opened first because the replay row reopens the path the widget
    // remembers.
    p.widget->openVideoFile(QStringLiteral("/v.mp4"), 0, true);
    p.fake->takeCalls();
    // Set without emitting a status signal, so the click must ask the back end for its state
    // rather than trust what the widget last heard.
    p.fake->playing = playing;
    p.fake->completed = completed;
    QTest::mouseClick(p.child<QPushButton>("play_button"), Qt::LeftButton);
    QCOMPARE(p.fake->takeCalls(), calls);
}

void TestWidget::sliderReleaseSeeksOrReopens()
{
    FakePlayer p;
    p.widget->openVideoFile(QStringLiteral("/v.mp4"), 0, false);
    p.fake->duration = 60000;
    emit p.fake->sigOpenCompleted();
    auto* slider = p.child<CMediaSlider>("video_slider");
    QTRY_COMPARE(slider->maximum(), 60000);
    p.fake->takeCalls();
    slider->setValue(20000);
    // Called directly in place of a mouse release, which keeps the target at exactly 20000
    // whatever the slider's pixel width.
    p.widget->onUpdateAudioProgessRelease();
    QCOMPARE(p.fake->takeCalls(), QStringList{"seek(20000)"});
    // After the end a release plays again from the slider.
    p.fake->completed = true;
    p.widget->onUpdateAudioProgessPress();
    // After the end, a press alone sends nothing; the work waits for the release.
    QVERIFY(p.fake->takeCalls().isEmpty());
    p.widget->onUpdateAudioProgessRelease();
    // One stop comes from the release and the second from opening the file, which starts with a
    // stop of its own. A seek would not do here, as playback has ended.
    QCOMPARE(p.fake->takeCalls(), (QStringList{"stop", "stop", "open(/v.mp4,20000)", "play"}));
    QCOMPARE(glyph(p.child<QPushButton>("play_button")), QStringLiteral("U+E71E"));
}

void TestWidget::playStatusSwitchesTheGlyph()
{
    FakePlayer p;
    auto* play = p.child<QPushButton>("play_button");
    QCOMPARE(glyph(play), QStringLiteral("U+E71C"));
    // The argument is true when playback is not running: true brings U+E71C, which the real player
    // also shows once paused, and false brings U+E71E.
    emit p.fake->sigUpdatePlayStatus(false);
    QTRY_COMPARE(glyph(play), QStringLiteral("U+E71E"));
    emit p.fake->sigUpdatePlayStatus(true);
    QTRY_COMPARE(glyph(play), QStringLiteral("U+E71C"));
}

void TestWidget::muteAndVolume()
{
    FakePlayer p;
    auto* mute = p.child<QPushButton>("mute_button");
    auto* volume = p.child<QSlider>("volume_slider");
    QCOMPARE(glyph(mute), QStringLiteral("U+E71D"));
    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(p.fake->takeCalls(), QStringList{"mute(1)"});
    // U+E721 is the muted glyph and U+E71D the audible one.
    QCOMPARE(glyph(mute), QStringLiteral("U+E721"));
    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(glyph(mute), QStringLiteral("U+E71D"));
    p.fake->takeCalls();
    volume->setValue(0);
    // Reaching zero mutes as well, after the volume has been sent. The slider must start above
    // zero, since setting an unchanged value emits nothing.
    QCOMPARE(p.fake->takeCalls(), (QStringList{"volume(0)", "mute(1)"}));
    QCOMPARE(glyph(mute), QStringLiteral("U+E721"));
    volume->setValue(60);
    // Any move to a volume above zero would be pointless while muted, so 60 also lifts the mute.
    QCOMPARE(p.fake->takeCalls(), (QStringList{"volume(60)", "mute(0)"}));
    QCOMPARE(glyph(mute), QStringLiteral("U+E71D"));
    p.widget->setMute(true);
    QCOMPARE(glyph(mute), QStringLiteral("U+E721"));
    // Muting leaves the slider where it was, so the earlier volume is still there to return to.
    QCOMPARE(volume->value(), 60);
}

void TestWidget::failureShowsTheErrorPageAndReplay()
{
    FakePlayer p;
    p.widget->openVideoFile(QStringLiteral("/v.mp4"), 9000, true);
    p.fake->takeCalls();
    emit p.fake->sigPlayFailed();
    // Page 1 is the error page and page 0 the picture.
    QTRY_COMPARE(p.widget->currentPage(), 1);
    QVERIFY(!p.widget->isLoadingShown());
    QCOMPARE(p.child<QLabel>("video_error_label")->text(), QStringLiteral("video error message"));
    saveShot(p.widget, QStringLiteral("player-error-fake"));
    QTest::mouseClick(p.child<QPushButton>("replay_video_button"), Qt::LeftButton);
    QCOMPARE(p.widget->currentPage(), 0);
    // Replay starts at 0 and plays, although the file was first opened at 9000 and paused.
    QCOMPARE(p.fake->takeCalls(), (QStringList{"stop", "open(/v.mp4,0)", "play"}));
    // The AI lesson's inner player has no error page.
    p.widget->setVisableReplayerView(false);
    emit p.fake->sigPlayFailed();
    // Time for the failure to be handled, so that staying on page 0 means it was ignored and not
    // merely still pending.
    QTest::qWait(50);
    QCOMPARE(p.widget->currentPage(), 0);
}

void TestWidget::firstFrameHidesTheLoadingPage()
{
    FakePlayer p;
    p.widget->openVideoFile(QStringLiteral("/v.mp4"), 0, false);
    QVERIFY(p.widget->isLoadingShown());
    auto* view = qobject_cast<CVideoPlayerView*>(p.widget->videoView());
    // The cast makes both sides the same base type. With several base classes the observer's
    // address may differ from the view's own.
    QCOMPARE(p.fake->observer, static_cast<agora::media::base::IVideoFrameObserver*>(view));
    const int grey[3] = {128, 128, 128};
    OwnedFrame frame(1, 64, 36, halvesFrame(1, 64, 36, grey, grey));
    // Called on the GUI thread here. The loading page may still go only when events run, hence the
    // retry below.
    view->onFrame(&frame.frame);
    QTRY_VERIFY(!p.widget->isLoadingShown());
}

void TestWidget::closeReleasesAndDeletes()
{
    // Built without the fixture, which switches off deletion on close; that deletion is what is
    // tested here.
    auto* widget = new CVideoPlayerWidget;
    auto* fake = new FakeMediaPlayer;
    widget->attachMediaPlayer(fake);
    QPointer<CVideoPlayerWidget> guard(widget);
    QPointer<FakeMediaPlayer> backend(fake);
    widget->show();
    fake->takeCalls();
    widget->closeMedia();
    // The observer has to be unregistered before the release, so that no frame is delivered to a
    // view that is about to be deleted.
    QCOMPARE(fake->takeCalls(), (QStringList{"unregister", "release"}));
    // The widget may outlive the call to closeMedia and go later from the event loop.
    QTRY_VERIFY(guard.isNull());
    // The back end goes on its thread, then the thread ends itself.
    QVERIFY(waitUntil([&backend] { return backend.isNull(); }, 5000));
}

void TestWidget::namesAreShownAsPlainText()
{
    FakePlayer p;
    const QString name = QStringLiteral("<img src=x onerror=1><b>Lied</b> & more");
    p.widget->setVideoName(name);
    auto* label = p.child<CElidedLabel>("video_name_label");
    QCOMPARE(label->text(), name);
    // Without the fixed format a QLabel guesses, and would take this name for rich text and render
    // its tags.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // In the client's font, not a family Debian lacks.
    QCOMPARE(YqPaintedTexts::familiesOf(p.widget, QStringLiteral("Lied")), QStringList{QStringLiteral(YQ_UI_FONT_FAMILY)});
    QVERIFY(!greyToolTipHtml(name).contains(QLatin1String("<b>")));
    // The tooltip is HTML, so the name must be escaped in it: the tag stays readable as text and
    // does not turn the word bold.
    QVERIFY(greyToolTipHtml(name).contains(QLatin1String("&lt;b&gt;Lied")));
}

void TestWidget::hideAllControlLeavesThePicture()
{
    FakePlayer p;
    p.widget->hideAllControl();
    // The lookup result is used without a null check, so every name listed must exist in the
    // widget.
    for (const char* name : {"video_name_label", "max_restore_button", "close_button", "play_button", "video_slider",
                             "time_label", "mute_button", "volume_slider"})
        QVERIFY2(!p.widget->findChild<QWidget*>(QLatin1String(name))->isVisible(), name);
    // The fixture shows the window, and that is what gives isVisible a meaning: in a hidden window
    // this would fail and the checks above would pass for nothing.
    QVERIFY(p.widget->videoView()->isVisible());
}

void TestWidget::maximiseAndRestore()
{
    FakePlayer p;
    // The area ends at x = 1380 and y = 820. A 640x448 window therefore fits no further than 1380
    // - 640 = 740 and 820 - 448 = 372, which is where the move to (1000, 700) ends up.
    const QRect area(100, 100, 1280, 720);
    p.widget->setMaxRect(area);
    p.widget->updateNormalSize(QSize(640, 448));
    p.widget->moveAdjustMediaPosition(QPoint(1000, 700), false);
    // Kept inside the area.
    QTRY_COMPARE(p.widget->geometry(), QRect(QPoint(740, 372), QSize(640, 448)));
    // The corrected position is the one stored, not the requested one, so restoring returns to a
    // place inside the area.
    QCOMPARE(p.widget->normalPos(), QPoint(740, 372));
    auto* max = p.child<QPushButton>("max_restore_button");
    QTest::mouseClick(max, Qt::LeftButton);
    QTRY_COMPARE(p.widget->geometry(), area);
    QVERIFY(p.widget->isMax());
    QCOMPARE(glyph(max), QStringLiteral("U+E71F"));
    QTest::mouseClick(max, Qt::LeftButton);
    // Restoring brings back both the position and the size from before maximising.
    QTRY_COMPARE(p.widget->geometry(), QRect(QPoint(740, 372), QSize(640, 448)));
    QCOMPARE(glyph(max), QStringLiteral("U+E720"));
}

void TestWidget::roomGeometry_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QRect>("geometry");
    // The numbers are percentages of the area set in the test: x = 100 + 25% of 1280 = 420, y =
    // 100 + 50% of 720 = 460, and the size is 640 by 180.
    QTest::newRow("a quarter") << 25.0 << 50.0 << 50.0 << 25.0 << false << QRect(420, 460, 640, 180);
    // With the flag set the percentages are ignored and the whole area is taken.
    QTest::newRow("full screen") << 10.0 << 10.0 << 50.0 << 50.0 << true << QRect(100, 100, 1280, 720);
    // The size of 640x360 is kept and the position pulled back: 1380 - 640 = 740 and 820 - 360 =
    // 460.
    QTest::newRow("beyond the area") << 90.0 << 90.0 << 50.0 << 50.0 << false << QRect(740, 460, 640, 360);
    // Values this large do not fit an int, so they have to be limited while still doubles. The
    // size is cut to the area, which leaves its corner as the position.
    QTest::newRow("huge") << 1e300 << -1e300 << 1e300 << 1e300 << false << QRect(100, 100, 1280, 720);
    // NaN fails every ordered comparison, so a plain range check lets it through. The expected
    // result is the area's corner with the normal size.
    QTest::newRow("not a number") << nan << nan << nan << nan << false << QRect(100, 100, 640, 448);
    // A negative size also falls back to the normal size, not to an empty window.
    QTest::newRow("negative size") << 0.0 << 0.0 << -30.0 << -30.0 << false << QRect(100, 100, 640, 448);
}

void TestWidget::roomGeometry()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, full);
    QFETCH(QRect, geometry);
    FakePlayer p;
    p.widget->setMaxRect(QRect(100, 100, 1280, 720));
    // Supplies the 640x448 that the last two rows fall back to.
    p.widget->updateNormalSize(QSize(640, 448));
    p.widget->adjustMediaPosition(left, top, width, height, full);
    QTRY_COMPARE(p.widget->geometry(), geometry);
    // Covering the whole area does not make a window maximised: the "huge" row fills it and must
    // still report false.
    QCOMPARE(p.widget->isMax(), full);
}

void TestWidget::lobbyPlayerSize_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::newRow("large") << QRect(0, 0, 1200, 800) << QSize(742, 500);
    // A player that has to shrink follows the proportions of the area, not those of 742x500. It
    // shows best in the next row, where 560x224 and 1000x400 are both 2.5 to 1.
    QTest::newRow("narrow") << QRect(0, 0, 700, 600) << QSize(424, 364);
    QTest::newRow("low") << QRect(0, 0, 1000, 400) << QSize(560, 224);
    // 160x90 is the floor. It holds even when the area is smaller, as in the next row, where the
    // player is taller than the 80 pixels available.
    QTest::newRow("no height") << QRect(0, 0, 1000, 0) << QSize(160, 90);
    QTest::newRow("80 pixels high") << QRect(0, 0, 1000, 80) << QSize(160, 90);
}

void TestWidget::lobbyPlayerSize()
{
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QCOMPARE(CMediaPlayerManager::fittedNormalSize(QSize(742, 500), area), size);
}

void TestWidget::lobbyVideoPlayers()
{
    QWidget lobby;
    lobby.resize(1200, 800);
    lobby.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lobby));
    CMediaPlayerManager* manager = CMediaPlayerManager::instance();
    MediaInfo video;
    video.mediaId = QStringLiteral("v-1");
    video.mediaUrl = m_http.url(QStringLiteral("/media/clip.mp4"));
    video.mediaName = QStringLiteral("Clip");
    // Deliberately not paused, so that the player staying paused below is the manager's doing and
    // not the item's.
    video.paused = false;
    // Global coordinates, which is why the positions below are compared through mapToGlobal.
    const QRect rect(lobby.mapToGlobal(QPoint(0, 0)), lobby.size());
    manager->openMediaOutClassRoom(&video, QPoint(0, 60), rect, &lobby);
    CVideoPlayerWidget* player = manager->lobbyVideoPlayer();
    QVERIFY(player);
    QCOMPARE(manager->playerWindow(), static_cast<QWidget*>(player));
    // The page offset of 60 is taken off the top: 800 - 60 leaves 740 rows.
    QCOMPARE(player->maxRect(), QRect(rect.left(), rect.top() + 60, 1200, 740));
    QCOMPARE(player->size(), QSize(742, 500));
    // Centred in the part below the page offset, and the lobby's items open paused.
    const QPoint global = player->mapToGlobal(QPoint(0, 0));
    // 1199 and 799 are the right and bottom edges relative to the corner, as QRect counts them.
    // The player lands 229 pixels in and 60 + 120 = 180 down.
    QCOMPARE(global, QPoint(rect.left() + (1199 - 742 + 1) / 2, rect.top() + 60 + (799 - 60 - 500 + 1) / 2));
    auto* movable = dynamic_cast<CLimitMovePosWidget<CVideoPlayerWidget>*>(player);
    QVERIFY(movable);
    QCOMPARE(movable->moveAreaHeight(), 0);
    // Not playing is also true before anything has loaded, so the wait needs the loading page gone
    // too. The extra time after it would catch a late start.
    QVERIFY(waitUntil([player] { return player->mediaPlayer() && player->mediaPlayer()->isPlay() == false && !player->isLoadingShown(); }, 10000));
    QTest::qWait(300);
    QVERIFY(!player->isPlay());

    // A second open replaces it in place (the audio window is the lobby tests' matter).
    QPointer<CVideoPlayerWidget> first(player);
    // Recorded before the second open, since the first player is on its way out afterwards.
    const QPoint place = first->mapToGlobal(QPoint(0, 0));
    manager->openMediaOutClassRoom(&video, QPoint(0, 60), rect, &lobby);
    QVERIFY(manager->lobbyVideoPlayer() != first.data());
    QCOMPARE(manager->lobbyVideoPlayer()->mapToGlobal(QPoint(0, 0)), place);
    QTRY_VERIFY(first.isNull());
    manager->closeMediaOutClassRoom();
    // The manager forgets its player at once, even if the widget itself is deleted later.
    QVERIFY(!manager->playerWindow());

    // Over a mask.
    manager->openMicroMediaOutClassRoom(&video, rect, &lobby);
    QVERIFY(manager->lobbyVideoPlayer());
    QVERIFY(manager->isMasked());
    // Over a mask the player is a top-level window.
    QVERIFY(manager->lobbyVideoPlayer()->isWindow());
    manager->closeMediaOutClassRoom();
    QVERIFY(!manager->playerWindow());
    // Lets the closed player finish going away while the lobby, a local of this test, still
    // exists.
    QTest::qWait(100);
}

void TestWidget::realKitPlaysPausesMaximisesAndFails()
{
    auto* player = new CVideoPlayerWidget;
    QPointer<CVideoPlayerWidget> guard(player);
    // Creates the real back end where the other tests attach the fake, so from here on states
    // change in their own time and are polled with a limit.
    player->createMediaPlayerSdk();
    player->setVideoName(QStringLiteral("Lesson clip.mp4"));
    player->setMaxRect(QRect(0, 0, 1280, 720));
    player->updateNormalSize(QSize(640, 448));
    player->moveAdjustMediaPosition(QPoint(200, 150), false);
    player->show();
    QVERIFY(QTest::qWaitForWindowExposed(player));
    player->openVideoFile(m_clip, 0, false);
    QVERIFY(waitUntil([player] { return !player->isLoadingShown() && player->isPlay(); }, 10000));
    auto* time = player->findChild<QLabel*>(QStringLiteral("time_label"));
    // Shows that the position advances and not just that playback was reported. The text holds for
    // about a second, so the poll has to catch it within that.
    QVERIFY(waitUntil([time] { return time->text() == QLatin1String("00:01/00:04"); }, 5000));
    auto* view = qobject_cast<CVideoPlayerView*>(player->videoView());
    QVERIFY(!view->lastImage().isNull());
    // The image keeps the clip's own size; fitting it to the window is left to painting.
    QCOMPARE(view->lastImage().size(), QSize(640, 360));
    saveShot(player, QStringLiteral("player-playing"));

    // This click must come before the four-second clip ends, as a completed player would start
    // again instead of pausing.
    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("play_button")), Qt::LeftButton);
    QVERIFY(waitUntil([player] { return !player->isPlay(); }, 3000));
    // The button is updated by a status signal, apart from the state asked for above, so it needs
    // its own wait.
    QVERIFY(waitUntil([player] {
        return player->findChild<QPushButton*>(QStringLiteral("play_button"))->text() == QString(QChar(0xE71C));
    }, 3000));
    QTest::qWait(300);
    saveShot(player, QStringLiteral("player-paused"));

    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("max_restore_button")), Qt::LeftButton);
    // Maximising while paused brings no new frame, so the picture in the screenshot has to be
    // redrawn from the last one.
    QTRY_COMPARE(player->geometry(), QRect(0, 0, 1280, 720));
    QTest::qWait(300);
    saveShot(player, QStringLiteral("player-maximised"));
    QTest::mouseClick(player->findChild<QPushButton*>(QStringLiteral("max_restore_button")), Qt::LeftButton);

    // Relies on nothing listening on port 9 of this machine, so that the open fails and leads to
    // the error page.
    player->openVideoFile(QStringLiteral("http://127.0.0.1:9/gone.mp4"), 0, false);
    QVERIFY(waitUntil([player] { return player->currentPage() == 1; }, 8000));
    QTest::qWait(100);
    saveShot(player, QStringLiteral("player-error"));
    player->closeMedia();
    // No fixture owns this player; closing must be enough to delete it.
    QTRY_VERIFY(guard.isNull());
}

QTEST_MAIN(TestWidget)
#include "tst_widget.moc"
