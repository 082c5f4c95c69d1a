// The AI lesson's backup player: one video over its whole area from the position the room gives,
// on the QtAV and the kit seat back ends, with clips that ffmpeg makes for the test served by the
// local HTTP test server.
#include "AvPlayer.h"
#include "CVideoPlayerWidget.h"
#include "CYqYavAgoraSdkPlayer.h"
#include "CYqYavAiBackupPlayer.h"
#include "CYqYavCore.h"
#include "CYqYavPlayer.h"
#include "CYqYavPlayerManager.h"
#include "CYqYavQtAVPlayer.h"
#include "httpserver/YqTestHttpServer.h"
#include "mediafiles/YqTestMediaFiles.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kWait = 30000;
constexpr qint64 kClipMs = 20000;

// Stands in for the classroom window: the back button calls its onBtBackClicked().
class FakeClassroom : public QWidget
{
    Q_OBJECT
public:
    int backs = 0;
public slots:
    void onBtBackClicked() { ++backs; }
};

// The back end's view and what it plays, whichever back end it is.
struct View {
    QWidget* widget = nullptr;
    qint64 position = 0;
    qint64 duration = 0;
    QString url;
};

View viewOf(CYqYavPlayer* player)
{
    View view;
    if (!player)
        return view;
    if (auto* qtav = dynamic_cast<CYqYavQtAVPlayer*>(player->innerPlayer())) {
        if (AvPlayer* av = qtav->avPlayer()) {
            view.widget = av;
            view.position = av->mPosition;
            view.duration = av->mDuration;
            view.url = av->file();
        }
    } else if (auto* kit = dynamic_cast<CYqYavAgoraSdkPlayer*>(player->innerPlayer())) {
        if (CVideoPlayerWidget* widget = kit->videoWidget()) {
            view.widget = widget;
            widget->getPlayPosition(view.position);
            widget->getPlayDuration(view.duration);
        }
    }
    return view;
}

} // namespace

class TestBackupPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void backButtonSitsInTheTitleBarAndGoesBack();
    void playsFromThePositionOverItsWholeArea_data();
    void playsFromThePositionOverItsWholeArea();
    void laterCallsOnlyShow();
    void emptyFirstUrlMakesNoPlayer();
    void thePlayerGoesWithTheWindow();

private:
    QString url(const char* name) const { return m_http.url(QStringLiteral("/media/") + QLatin1String(name)); }
    // A backup player covering a shown window of 640x360.
    CYqYavAiBackupPlayer* makeBackup();

    YqTestHttpServer m_http;
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
};

void TestBackupPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_http.start());
    QString error;
    const QString clip = YqTestMedia::makeVideo(m_dir.path(), "lesson.mp4", "320x240", 25, "yuv420p", kClipMs / 1000.0, true, &error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));
    const QByteArray data = YqTestMedia::readFile(clip);
    for (const char* name : {"lesson.mp4", "other.mp4"})
        m_http.setHandler(QStringLiteral("/media/") + QLatin1String(name), YqTestHttpServer::byteRangeHandler(data, "video/mp4"));
    CYqYavCore::instance()->loginInfo.lastLoginUid = QStringLiteral("90001");
}

void TestBackupPlayer::cleanupTestCase()
{
    m_http.stop();
}

void TestBackupPlayer::init()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.serverAppConfig.AiPlayerType = 0;
    core->appConfig.serverAppConfig.seekTimeMac = 0;
    core->appConfig.serverAppConfig.maxSeekCountMac = 0;
    core->classroomWindow.clear();
    m_window = std::make_unique<QWidget>();
    m_window->resize(640, 360);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBackupPlayer::cleanup()
{
    m_window.reset();
    // What the backup players made goes before the next case.
    QTRY_COMPARE_WITH_TIMEOUT(CYqYavPlayerManager::instance()->playerCount(), 0, kWait);
}

CYqYavAiBackupPlayer* TestBackupPlayer::makeBackup()
{
    auto* backup = new CYqYavAiBackupPlayer(m_window.get());
    backup->setGeometry(0, 0, m_window->width(), m_window->height());
    backup->show();
    return backup;
}

void TestBackupPlayer::backButtonSitsInTheTitleBarAndGoesBack()
{
    CYqYavCore* core = CYqYavCore::instance();
    // The metrics of a 1366 x 768 screen, as the program computes them.
    core->initUIMess(QRect(0, 0, 1366, 768), 768, 1.0);
    QVERIFY(core->uiMetrics.boardY > core->uiMetrics.bannerHeight);
    // Without a classroom window the button goes nowhere.
    QPushButton* lone = makeBackup()->backButton();
    QTest::mouseClick(lone, Qt::LeftButton);

    FakeClassroom classroom;
    core->classroomWindow = &classroom;
    CYqYavAiBackupPlayer* backup = makeBackup();
    QPushButton* button = backup->backButton();
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), backup);
    // Half the 40 px title bar's height minus 10: inside the band, whatever the courseware's top.
    QCOMPARE(core->uiMetrics.bannerHeight, qint16(40));
    QCOMPARE(button->geometry(), QRect(15, 10, 20, 20));
    QCOMPARE(button->text(), QString(QChar(0xE650)));
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button->font().pixelSize() > 0 ? button->font().pixelSize() : button->font().pointSize(), 18);
    QVERIFY(button->styleSheet().contains(QLatin1String("background:rgba(0,0,0,0.1)")));
    QVERIFY(!backup->player());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(classroom.backs, 1);
    core->classroomWindow.clear();
}

void TestBackupPlayer::playsFromThePositionOverItsWholeArea_data()
{
    QTest::addColumn<int>("aiPlayerType");
    QTest::addColumn<int>("type");
    QTest::newRow("qtav") << 0 << int(CYqYavPlayer::PlayerTypeQtAV);
    QTest::newRow("kit") << 1 << int(CYqYavPlayer::PlayerTypeAgoraSdk);
}

void TestBackupPlayer::playsFromThePositionOverItsWholeArea()
{
    QFETCH(int, aiPlayerType);
    QFETCH(int, type);
    CYqYavCore::instance()->appConfig.serverAppConfig.AiPlayerType = aiPlayerType;
    CYqYavAiBackupPlayer* backup = makeBackup();
    QElapsedTimer clock;
    clock.start();
    backup->startPlay(url("lesson.mp4"), 15000);

    CYqYavPlayer* player = backup->player();
    QVERIFY(player);
    QCOMPARE(int(player->playerType()), type);
    QCOMPARE(player->uid(), QStringLiteral("90001"));
    QCOMPARE(player->url(), url("lesson.mp4"));
    const View view = viewOf(player);
    QVERIFY(view.widget);
    QCOMPARE(view.widget->parentWidget(), backup);
    QCOMPARE(view.widget->geometry(), QRect(0, 0, 640, 360));
    QVERIFY(view.widget->isVisible());
    // The back button stays above the picture.
    QCOMPARE(backup->children().last(), backup->backButton());

    // The seek took it to the position: playing from 0 it could not be ahead of the clock.
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(player).position >= 15000, kWait);
    const View playing = viewOf(player);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(playing.position > elapsed, qPrintable(QStringLiteral("position %1 after %2 ms").arg(playing.position).arg(elapsed)));
    QVERIFY2(qAbs(playing.duration - kClipMs) <= 200, qPrintable(QString::number(playing.duration)));
    QVERIFY(playing.position < playing.duration);

    // YQ_PLAYER_SCREENSHOT=DIR keeps a picture of the window under the backup player.
    const QString shots = qEnvironmentVariable("YQ_PLAYER_SCREENSHOT");
    if (!shots.isEmpty()) {
        QTest::qWait(500);
        m_window->grab().save(shots + QStringLiteral("/ai-backup-%1.png").arg(QLatin1String(QTest::currentDataTag())));
    }
}

void TestBackupPlayer::laterCallsOnlyShow()
{
    CYqYavAiBackupPlayer* backup = makeBackup();
    backup->startPlay(url("lesson.mp4"), 12000);
    CYqYavPlayer* player = backup->player();
    QVERIFY(player);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(player).position >= 12000, kWait);
    player->show(false);
    QVERIFY(!viewOf(player).widget->isVisible());
    const int players = CYqYavPlayerManager::instance()->playerCount();

    backup->startPlay(url("other.mp4"), 2000);
    QCOMPARE(backup->player(), player);
    QCOMPARE(CYqYavPlayerManager::instance()->playerCount(), players);
    QCOMPARE(player->url(), url("lesson.mp4"));
    QVERIFY(viewOf(player).widget->isVisible());
    // Neither the other URL nor its position reach the view: it plays on from where it was.
    QTest::qWait(1500);
    const View view = viewOf(player);
    QCOMPARE(view.url, url("lesson.mp4"));
    QVERIFY2(view.position >= 12000, qPrintable(QString::number(view.position)));
}

void TestBackupPlayer::emptyFirstUrlMakesNoPlayer()
{
    CYqYavAiBackupPlayer* backup = makeBackup();
    backup->startPlay(QString(), 5000);
    QVERIFY(!backup->player());
    QCOMPARE(CYqYavPlayerManager::instance()->playerCount(), 0);
    // The next call with a URL is the first one.
    backup->startPlay(url("lesson.mp4"), 0);
    QVERIFY(backup->player());
    QCOMPARE(backup->player()->url(), url("lesson.mp4"));
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(backup->player()).position > 0, kWait);
}

void TestBackupPlayer::thePlayerGoesWithTheWindow()
{
    CYqYavAiBackupPlayer* backup = makeBackup();
    backup->startPlay(url("lesson.mp4"), 0);
    QPointer<CYqYavPlayer> player = backup->player();
    QVERIFY(player);
    QCOMPARE(CYqYavPlayerManager::instance()->playerCount(), 1);
    delete backup;
    QTRY_VERIFY_WITH_TIMEOUT(player.isNull(), kWait);
    QCOMPARE(CYqYavPlayerManager::instance()->playerCount(), 0);
}

QTEST_MAIN(TestBackupPlayer)
#include "tst_backup.moc"
