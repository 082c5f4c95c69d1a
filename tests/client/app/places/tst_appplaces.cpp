// Every window, box, tip and cover the program opens outside the classroom's own set, through the
// program's own openers, on a screen that does not start at the root window's origin (a monitor
// right of and below another): the lobby, its boxes, covers, uploads, replay and players, the
// controller's update, about and placeholder windows, the recording room, the picture viewer and
// the tips without a window. Each case names where its windows belong (centred on their owner,
// on the screen, filling it...) and the X server must show them there; and no window of any case
// may lie off the screen.
#include "CAudioPlayerWidget.h"
#include "CClientUpdate.h"
#include "CDeviceDetectWidget.h"
#include "CDovivavMainWindow.h"
#include "CDovivavStudyRoomWindow.h"
#include "CLobbyPlaceholderWindow.h"
#include "CMaskWidget.h"
#include "CMediaPlayerManager.h"
#include "CMessageTip.h"
#include "CMuteButton.h"
#include "CNoNetworkWidget.h"
#include "CPraiseMessageTip.h"
#include "CRECModelWidget.h"
#include "CReplayWidget.h"
#include "CScreenShotManager.h"
#include "CSocketControl.h"
#include "CUpdateWindow.h"
#include "CUploaderManager.h"
#include "CYQScreenShot.h"
#include "CYavClientControl.h"
#include "CYavWindow.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ClassroomProgramHooks.h"
#include "ClassroomRoomFixture.h"
#include "FormDeviceDetect.h"
#include "ImageTool.h"
#include "ProgressBoard.h"
#include "Uifeatures.h"
#include "UploadPopup.h"
#include "WebEngineTestSupport.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "YqUploadSeams.h"
#include "xclient/YqXClient.h"
#include "xclient/YqXScreen.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The root window is 2880 x 1800 (the test's Xvfb); its screen lies in the lower right quarter.
// A place reckoned from (0, 0) instead of the screen's own origin is off the screen whole.
const QRect kScreen(1440, 900, 1440, 900);
// Boxes and the update window centre their panel and keep their shadow's margin to the right and
// below: their top-left may lie that far off the window's own centred place.
constexpr int kShadow = 10;

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// The place of @p window centred in @p area.
QRect centredIn(const QRect& area, const QWidget* window)
{
    const QSize size = window->size();
    return QRect(QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2), size);
}

// The screen's free area.
QRect freeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString rectText(const QRect& rect)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

template <typename W>
W* shownWindow(const QString& name = QString())
{
    W* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<W*>(top);
        if (window && window->isVisible() && (name.isEmpty() || window->objectName() == name))
            found = window;
    }
    return found;
}

QByteArray pngPicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestAppPlaces : public QObject
{
    Q_OBJECT
public:
    // Where one window belongs: its top-left within `slack` pixels of `place`'s (a centre halved
    // one way or the other), and `place`'s size unless that is empty.
    struct Expect {
        QPointer<QWidget> window;
        QString what;
        QRect place;
        int slack = 0;
    };
    // Opens the case's windows and says where each belongs. Empty when they opened, else why not.
    using Run = std::function<QString(TestAppPlaces*, std::vector<Expect>&)>;
    struct Case {
        QString name;
        Run run;
    };

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowInItsPlace_data();
    void everyWindowInItsPlace();

private:
    static const std::vector<Case>& cases();
    static std::vector<Case> lobbyCases();
    static std::vector<Case> shellCases();
    static std::vector<Case> otherCases();

    // The lobby as the controller makes it (the program's hook), shown.
    CYavWindow* lobby();
    QString useClassroom();
    void closeLeftovers();
    // The window's rectangle as the X server shows it (a widget inside one: by its window).
    QRect onScreen(QWidget* window)
    {
        return window->isWindow() ? m_x.geometry(quint32(window->winId())) : QRect(window->mapToGlobal(QPoint()), window->size());
    }
    // Empty when the window is where it belongs, once the events of its opening have run.
    QString misplaced(const Expect& expect);
    // Every shown window that lies off the screen, one line each.
    QStringList offScreen();
    void shoot();

    classroomtest::RoomFixture m_room;
    YqXClient m_x;
    QPointer<CYavWindow> m_lobby;
    QPointer<CDovivavMainWindow> m_classroom;
    std::function<void()> m_cleanUp; // what a case leaves to undo after the checks
};

void TestAppPlaces::initTestCase()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY2(screen && screen->geometry() == kScreen,
             qPrintable(QStringLiteral("the screen is at %1, not where the test put it")
                            .arg(screen ? rectText(screen->geometry()) : QStringLiteral("nowhere"))));
    const QString noX = m_x.open(QRect(kScreen.right() - 8, kScreen.bottom() - 8, 8, 8));
    QVERIFY2(noX.isEmpty(), qPrintable(noX));
    const QString failed = m_room.start(this);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    classroomtest::installWhatMainInstalls();
    YavClientHooks::instance().networkDetection = false;
    CYavWindow::setNetworkDetection(&m_room.detection);
    YavClientGlobal::initIconFont();
    CYqYavCore* core = CYqYavCore::instance();
    // The metrics the controller takes from the screen at its start.
    core->initUIMess(screen->availableGeometry(), screen->geometry().height(), 1.0);
    NetworkUrl& urls = core->appConfig.networkUrl;
    m_room.http.setReply(QStringLiteral("/login.html"), YqTestHttpServer::Reply::typed("text/html", "<html><body>login</body></html>"));
    m_room.http.setReply(QStringLiteral("/home.html"), YqTestHttpServer::Reply::typed("text/html", "<html><body>home</body></html>"));
    m_room.http.setReply(QStringLiteral("/replay.html"), YqTestHttpServer::Reply::typed("text/html", "<html><body>replay</body></html>"));
    m_room.http.setReply(QStringLiteral("/picture.png"), YqTestHttpServer::Reply::typed("image/png", pngPicture(QSize(400, 300))));
    m_room.offerNoUpdate();
    urls.login_url = m_room.http.url(QStringLiteral("/login.html"));
    urls.home_url = m_room.http.url(QStringLiteral("/home.html"));
    urls.replay_url = m_room.http.url(QStringLiteral("/replay.html"));
    urls.check_update_url = m_room.http.url(QStringLiteral("/check.json"));
    urls.tracker_url = m_room.http.url(QStringLiteral("/tracker"));
    urls.yav_api_url = m_room.http.url(QStringLiteral("/api"));
}

void TestAppPlaces::cleanupTestCase()
{
    closeLeftovers();
    delete m_classroom.data();
    delete m_lobby.data();
    CSocketControl::instance()->quit(11);
    m_room.server.stop();
}

CYavWindow* TestAppPlaces::lobby()
{
    if (!m_lobby) {
        m_lobby = qobject_cast<CYavWindow*>(YavClientHooks::instance().createLobbyWindow());
        if (m_lobby) {
            m_lobby->show();
            (void)QTest::qWaitForWindowExposed(m_lobby); // a case checks its windows are on screen
        }
    }
    return m_lobby;
}

QString TestAppPlaces::useClassroom()
{
    if (m_classroom)
        return QString();
    const QString notEntered = m_room.enterRoomForTheTestsLesson();
    if (!notEntered.isEmpty())
        return notEntered;
    CYqYavCore* core = CYqYavCore::instance();
    // The room's script measures for a screen of its own; the program measures this one.
    QScreen* screen = QGuiApplication::primaryScreen();
    core->initUIMess(screen->availableGeometry(), screen->geometry().height(), 1.0);
    classroomtest::signInAs(QStringLiteral("TEACHER"));
    core->courseInfo.classType = 2;
    core->courseInfo.lessonId = 9;
    core->courseInfo.progress = QStringLiteral("IN_LESSON");
    core->courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    m_classroom = new CDovivavMainWindow();
    m_classroom->show();
    if (!QTest::qWaitForWindowExposed(m_classroom))
        return QStringLiteral("the classroom window was not exposed");
    return QString();
}

void TestAppPlaces::closeLeftovers()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != m_lobby.data() && top != m_classroom.data())
            top->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString TestAppPlaces::misplaced(const Expect& expect)
{
    if (!expect.window)
        return QStringLiteral("%1: no window").arg(expect.what);
    QWidget* window = expect.window;
    if (!window->isVisible() || !QTest::qWaitForWindowExposed(window))
        return QStringLiteral("%1: not on screen").arg(expect.what);
    // The last place seen: a tip that closes itself takes its window along.
    QRect shown;
    const auto inPlace = [&] {
        if (!expect.window)
            return false;
        shown = onScreen(window);
        const QPoint off = shown.topLeft() - expect.place.topLeft();
        return qAbs(off.x()) <= expect.slack && qAbs(off.y()) <= expect.slack
            && (expect.place.size().isEmpty() || shown.size() == expect.place.size());
    };
    if (waitFor(inPlace, 2000))
        return QString();
    return QStringLiteral("%1: shown at %2, belongs at %3")
        .arg(expect.what, rectText(shown), expect.place.size().isEmpty()
                                               ? QStringLiteral("(%1, %2)").arg(expect.place.x()).arg(expect.place.y())
                                               : rectText(expect.place));
}

QStringList TestAppPlaces::offScreen()
{
    QStringList lines;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !top->testAttribute(Qt::WA_WState_Created) || !m_x.isViewable(quint32(top->winId())))
            continue;
        const QRect shown = onScreen(top);
        if (!kScreen.contains(shown))
            lines << QStringLiteral("%1%2 at %3 leaves the screen %4")
                         .arg(QString::fromLatin1(top->metaObject()->className()),
                              top->objectName().isEmpty() ? QString() : QLatin1Char('#') + top->objectName(),
                              rectText(shown), rectText(kScreen));
    }
    return lines;
}

void TestAppPlaces::shoot()
{
    // YQ_CLASSROOM_SHOTS=<folder> keeps a picture of the root window for each case.
    const QString folder = qEnvironmentVariable("YQ_CLASSROOM_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Once what was shown last has painted.
    QTest::qWait(300);
    QString name = QString::fromUtf8(QTest::currentDataTag());
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    // The whole root window, at half its size: a grab of window 0 counts from the screen's origin.
    QGuiApplication::primaryScreen()->grabWindow(0, -kScreen.x(), -kScreen.y(), kScreen.right() + 1, kScreen.bottom() + 1)
        .scaledToWidth((kScreen.right() + 1) / 2, Qt::SmoothTransformation)
        .save(folder + QStringLiteral("/places-") + name + QStringLiteral(".png"));
}

const std::vector<TestAppPlaces::Case>& TestAppPlaces::cases()
{
    static const std::vector<Case> list = [] {
        std::vector<Case> all;
        for (const std::vector<Case>& part : {lobbyCases(), shellCases(), otherCases()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return list;
}

// ---- the lobby and what opens over it ------------------------------------------------------------

std::vector<TestAppPlaces::Case> TestAppPlaces::lobbyCases()
{
    std::vector<Case> list;
    list.push_back({QStringLiteral("lobby"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        const QRect area = freeArea();
        expect.push_back({lobby, QStringLiteral("the lobby, centred on the screen"), centredIn(area, lobby), 1});
        return QString();
    }});
    list.push_back({QStringLiteral("lobby maximised"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        lobby->maximizeApp();
        t->m_cleanUp = [lobby] {
            if (lobby->isMaximised())
                lobby->maximizeApp();
        };
        expect.push_back({lobby, QStringLiteral("the maximised lobby, over the screen's free area"),
                          freeArea()});
        return QString();
    }});
    // A lesson entered long after the last device check: the lobby suggests one first.
    list.push_back({QStringLiteral("lobby's box"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        classroomtest::makeDeviceCheckSuggested();
        lobby->autoDeviceDetection();
        CYqYavCore::instance()->appConfig.serverAppConfig.useNewDeviceDetection = false;
        CYqMessageBox* box = shownWindow<CYqMessageBox>(QStringLiteral("DeviceCheckBox"));
        if (!box)
            return QStringLiteral("no suggestion box");
        const QRect owner = t->onScreen(lobby);
        expect.push_back({box, QStringLiteral("the suggestion, centred on the lobby"), centredIn(owner, box),
                          kShadow});
        return QString();
    }});
    list.push_back({QStringLiteral("no-network cover"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        lobby->showNoNetworkWidget(false);
        CNoNetworkWidget* cover = lobby->noNetworkWidget();
        if (!cover)
            return QStringLiteral("no cover");
        t->m_cleanUp = [cover] { cover->hide(); };
        const int inset = lobby->property("windowShadowMargin").toInt() / 2;
        expect.push_back({cover, QStringLiteral("the cover, over the lobby's page"),
                          QRect(t->onScreen(lobby).topLeft() + QPoint(inset, inset), cover->size())});
        return QString();
    }});
    list.push_back({QStringLiteral("automatic device check"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        lobby->createAutoDeviceDetectWidget();
        auto* check = lobby->findChild<CDeviceDetectWidget*>();
        if (!check)
            return QStringLiteral("no device check");
        const QRect owner = t->onScreen(lobby);
        expect.push_back({check, QStringLiteral("the device check, centred on the lobby"), centredIn(owner, check), 1});
        if (auto* mask = qobject_cast<CMaskWidget*>(check->parentWidget())) {
            const int margin = lobby->property("windowShadowMargin").toInt();
            expect.push_back({mask, QStringLiteral("its cover, over the lobby"),
                              owner.adjusted(margin / 2, margin / 2, -(margin - margin / 2), -(margin - margin / 2))});
        }
        return QString();
    }});
    // The lobby page's device test, the classic one: over the lobby.
    list.push_back({QStringLiteral("device test from the lobby"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        CYqYavCore::instance()->lobbyWindow = lobby;
        CYqYavCore::instance()->appConfig.serverAppConfig.useNewDeviceDetection = false;
        Uifeatures::instance()->showDeviceDetectDlg(false);
        t->m_cleanUp = [] { Uifeatures::instance()->closeDeviceDetectDlg(); };
        auto* test = shownWindow<FormDeviceDetect>();
        if (!test)
            return QStringLiteral("no device test");
        expect.push_back({test, QStringLiteral("the device test, centred on the lobby"),
                          centredIn(t->onScreen(lobby), test), 1});
        return QString();
    }});
    // The upload board sits at the lobby's lower left; the question a row's cancel asks, like every
    // box of the lobby, over the lobby.
    list.push_back({QStringLiteral("upload board and its cancel question"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        lobby->createUploadBoard();
        ProgressBoard* board = lobby->uploadBoard();
        if (!board)
            return QStringLiteral("no upload board");
        board->show();
        board->activateWindow();
        (void)QTest::qWaitForWindowActive(board);
        board->onUploadCanceled(QStringLiteral("77"), QStringLiteral("1"));
        t->m_cleanUp = [board] {
            delete board->popup();
            board->hide();
        };
        const QRect owner = t->onScreen(lobby);
        expect.push_back({board, QStringLiteral("the board, at the lobby's lower left"),
                          QRect(owner.bottomLeft() + QPoint(20, -board->height() - 19), board->size())});
        if (UploadPopup* popup = board->popup())
            expect.push_back({popup, QStringLiteral("the cancel question, centred on the lobby"),
                              centredIn(owner, popup), 1});
        else
            return QStringLiteral("the cancel asked nothing");
        return QString();
    }});
    // A lesson whose files are gone: the notice has no window of its own to go over.
    list.push_back({QStringLiteral("missing lesson files notice"), [](TestAppPlaces*, std::vector<Expect>& expect) -> QString {
        // A recorded lesson whose folder holds nothing but its settings.
        const QString folder = YqUploadSeams::localRecordDir() + QStringLiteral("/2026-01-02/window_record/404");
        QDir().mkpath(folder);
        QFile settings(folder + QStringLiteral("/record.ini"));
        if (!settings.open(QIODevice::WriteOnly))
            return QStringLiteral("the lesson's folder could not be made");
        settings.close();
        CUploaderManager* uploads = CUploaderManager::instance();
        uploads->onUploadBoardContinueUpload();
        uploads->searchLocal(YqUploadSeams::localRecordDir());
        uploads->uploadLesson(QStringLiteral("404"), QStringLiteral("replay"));
        UploadPopup* notice = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<UploadPopup*>(top); shown && shown->isVisible())
                notice = shown;
        if (!notice)
            return QStringLiteral("no notice");
        expect.push_back({notice, QStringLiteral("the notice, centred on the screen"),
                          centredIn(freeArea(), notice), 1});
        return QString();
    }});
    list.push_back({QStringLiteral("replay window"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CYavWindow* lobby = t->lobby();
        if (!lobby)
            return QStringLiteral("no lobby");
        lobby->openReplay(QStringLiteral("{\"classId\":1,\"prodId\":\"p\",\"lessonId\":2,\"lessonName\":\"l\",\"playUrl\":\"u\"}"));
        CReplayWidget* replay = lobby->replayWidget();
        if (!replay)
            return QStringLiteral("no replay window");
        t->m_cleanUp = [lobby] { QMetaObject::invokeMethod(lobby, "onCloseReplayWidget"); };
        expect.push_back({replay, QStringLiteral("the replay, over the screen's free area"),
                          freeArea()});
        return QString();
    }});
    // The page asks for a player at a point of the lobby; the player opens centred in the lobby's
    // area from there. A masked one covers the lobby and opens centred on it; the audio bar's
    // volume stands above its button.
    enum class Player { Video, Masked, Audio };
    for (Player kind : {Player::Video, Player::Masked, Player::Audio}) {
        const QString name = kind == Player::Video ? QStringLiteral("video player over the lobby")
            : kind == Player::Masked               ? QStringLiteral("masked video player over the lobby")
                                                   : QStringLiteral("audio player over the lobby and its volume");
        list.push_back({name, [kind](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
            CYavWindow* lobby = t->lobby();
            if (!lobby)
                return QStringLiteral("no lobby");
            CYqYavCore::instance()->loginInfo.role = QStringLiteral("TEACHER");
            const QString media = kind == Player::Audio ? QStringLiteral("\"mediaUrl\":\"http://127.0.0.1:9/song.mp3\",\"mediaName\":\"song.mp3\"")
                                                        : QStringLiteral("\"mediaUrl\":\"http://127.0.0.1:9/clip.mp4\",\"mediaName\":\"clip.mp4\"");
            lobby->openPlayer(QStringLiteral("{\"mediaId\":\"m\",%1,\"posx\":0,\"posy\":60,\"mask\":%2}")
                                  .arg(media, kind == Player::Masked ? QStringLiteral("true") : QStringLiteral("false")));
            t->m_cleanUp = [] { CMediaPlayerManager::instance()->closeMediaOutClassRoom(); };
            // A window of its own or, drawn by the program itself, a widget of the lobby.
            QWidget* player = nullptr;
            for (QWidget* widget : QApplication::allWidgets())
                if (widget->isVisible() && (widget->inherits("CVideoPlayerWidget") || widget->inherits("CAudioPlayerWidget")))
                    player = widget;
            if (!player)
                return QStringLiteral("no player");
            const QRect owner = t->onScreen(lobby);
            const QRect area = kind == Player::Masked ? owner : QRect(owner.topLeft() + QPoint(0, 60), owner.bottomRight());
            expect.push_back({player, QStringLiteral("the player, centred on the lobby below the point asked"),
                              centredIn(area, player), 1});
            if (kind == Player::Masked) {
                auto* mask = qobject_cast<CMaskWidget*>(player->parentWidget());
                if (!mask)
                    return QStringLiteral("the masked player has no cover");
                const int margin = lobby->property("windowShadowMargin").toInt();
                expect.push_back({mask, QStringLiteral("its cover, over the lobby"),
                                  owner.adjusted(margin / 2, margin / 2, -(margin - margin / 2), -(margin - margin / 2))});
            }
            if (kind == Player::Audio) {
                QMetaObject::invokeMethod(player, "onBtMuteMouseEnter");
                auto* audio = qobject_cast<CAudioPlayerWidget*>(player);
                QWidget* volume = audio ? audio->volumeTool() : nullptr;
                QWidget* button = audio ? audio->findChild<CMuteButton*>() : nullptr;
                if (!volume || !button)
                    return QStringLiteral("no volume");
                const QRect under = t->onScreen(button);
                expect.push_back({volume, QStringLiteral("the volume, above its button"),
                                  QRect(QPoint(under.center().x() - volume->width() / 2, under.top() - volume->height()), volume->size()), 1});
            }
            return QString();
        }});
    }
    return list;
}

// ---- the controller's windows --------------------------------------------------------------------

std::vector<TestAppPlaces::Case> TestAppPlaces::shellCases()
{
    std::vector<Case> list;
    list.push_back({QStringLiteral("about dialog"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        auto* control = new CYavClientControl(false);
        t->m_cleanUp = [control] { delete control; };
        QWidget* lobby = control->lobbyWindow();
        if (!lobby || !QTest::qWaitForWindowExposed(lobby))
            return QStringLiteral("the controller showed no lobby");
        QMetaObject::invokeMethod(control, "onOpenAboutDialog");
        QWidget* about = control->aboutDialog();
        if (!about)
            return QStringLiteral("no about dialog");
        expect.push_back({about, QStringLiteral("the about dialog, centred on the lobby"),
                          centredIn(t->onScreen(lobby), about), 1});
        return QString();
    }});
    // The update found at the start hides the lobby: its window goes on the screen. A forced one's
    // cancel asks over it.
    list.push_back({QStringLiteral("update window at the start"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        t->m_room.offerUpdate("student", true);
        CYqYavCore::instance()->loginInfo.configRole = QStringLiteral("STUDENT");
        auto* control = new CYavClientControl(false);
        t->m_cleanUp = [t, control] {
            delete control;
            t->m_room.offerNoUpdate();
        };
        if (!waitFor([control] { return control->updateChecker() && control->updateChecker()->updateWindow(); }))
            return QStringLiteral("no update was offered");
        CUpdateWindow* update = control->updateChecker()->updateWindow();
        expect.push_back({update, QStringLiteral("the update, centred on the screen"),
                          centredIn(freeArea(), update), kShadow});
        if (!QTest::qWaitForWindowExposed(update))
            return QStringLiteral("the update window was not exposed");
        const QRect shown = t->onScreen(update);
        update->onBtCancelUpdateClicked();
        CYqMessageBox* box = shownWindow<CYqMessageBox>(QStringLiteral("ForcedUpdateConfirm"));
        if (!box)
            return QStringLiteral("the forced update's cancel asked nothing");
        expect.push_back({box, QStringLiteral("the forced update's question, centred on the update"),
                          centredIn(shown, box), kShadow});
        return QString();
    }});
    // A build without the lobby's pages shows a placeholder in its place.
    list.push_back({QStringLiteral("lobby placeholder"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        YavClientHooks& hooks = YavClientHooks::instance();
        const auto lobbyHook = hooks.createLobbyWindow;
        hooks.createLobbyWindow = nullptr;
        auto* control = new CYavClientControl(false);
        hooks.createLobbyWindow = lobbyHook;
        t->m_cleanUp = [control] { delete control; };
        auto* placeholder = qobject_cast<CLobbyPlaceholderWindow*>(control->lobbyWindow());
        if (!placeholder)
            return QStringLiteral("no placeholder");
        expect.push_back({placeholder, QStringLiteral("the placeholder, centred on the screen"),
                          centredIn(freeArea(), placeholder), 1});
        return QString();
    }});
    return list;
}

// ---- the recording room, the classroom's update, the viewer and the tips without a window -----

std::vector<TestAppPlaces::Case> TestAppPlaces::otherCases()
{
    std::vector<Case> list;
    list.push_back({QStringLiteral("recording room and its mode chooser"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        classroomtest::signInAs(QStringLiteral("TEACHER"));
        CYqYavCore* core = CYqYavCore::instance();
        core->courseInfo.courseMark = 4;
        core->courseInfo.grindingScenario = 4;
        auto* room = qobject_cast<CDovivavStudyRoomWindow*>(YavClientHooks::instance().createRecordingRoomWindow());
        t->m_cleanUp = [room, core] {
            delete room;
            core->courseInfo.courseMark = 0;
            core->courseInfo.grindingScenario = 0;
        };
        if (!room)
            return QStringLiteral("no recording room");
        room->show();
        if (!QTest::qWaitForWindowExposed(room))
            return QStringLiteral("the recording room was not exposed");
        expect.push_back({room, QStringLiteral("the recording room, centred on the screen"),
                          centredIn(freeArea(), room), 1});
        CRECModelWidget* chooser = nullptr;
        if (!waitFor([&] { return (chooser = shownWindow<CRECModelWidget>()); }))
            return QStringLiteral("no mode chooser");
        expect.push_back({chooser, QStringLiteral("the mode chooser, centred on the courseware"),
                          centredIn(t->onScreen(room->coursewareArea()), chooser), kShadow});
        return QString();
    }});
    // An update the chat asks for in class: over the classroom, which fills the screen.
    list.push_back({QStringLiteral("update window over the classroom"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        const QString noClassroom = t->useClassroom();
        if (!noClassroom.isEmpty())
            return noClassroom;
        t->m_room.offerUpdate("teacher", false);
        CYqYavCore::instance()->loginInfo.configRole = QStringLiteral("TEACHER");
        t->m_cleanUp = [t] {
            t->m_room.offerNoUpdate();
            delete t->m_classroom.data();
        };
        t->m_classroom->onReceivedCheckUpdateMessage();
        CUpdateWindow* update = nullptr;
        if (!waitFor([&] { return (update = shownWindow<CUpdateWindow>()); }))
            return QStringLiteral("no update was offered");
        expect.push_back({update, QStringLiteral("the update, centred on the classroom"),
                          centredIn(t->onScreen(t->m_classroom), update), kShadow});
        return QString();
    }});
    // A chat picture: the viewer darkens the screen's free area, its tool bar at the bottom centre.
    list.push_back({QStringLiteral("picture viewer"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CScreenShotManager::instance()->showTool(t->m_room.http.url(QStringLiteral("/picture.png")));
        t->m_cleanUp = [] { QMetaObject::invokeMethod(CScreenShotManager::instance(), "onDeleteImageTool"); };
        ImageTool* viewer = nullptr;
        if (!waitFor([&] { return (viewer = shownWindow<ImageTool>()); }))
            return QStringLiteral("the picture was not shown");
        const QRect area = freeArea();
        expect.push_back({viewer, QStringLiteral("the viewer, over the screen's free area"), area});
        QWidget* bar = viewer->findChild<QWidget*>(QStringLiteral("toolItems"));
        if (!bar || !waitFor([bar] { return bar->isVisible(); }))
            return QStringLiteral("no tool bar");
        expect.push_back({bar, QStringLiteral("its tool bar, at the bottom centre"),
                          QRect(area.x() + area.width() / 2 - 140, area.y() + area.height() - 100, 330, 40)});
        return QString();
    }});
    // The screenshot covers every screen, from the first screen's origin here.
    list.push_back({QStringLiteral("screenshot"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CScreenShotManager::instance()->OpenScreenShot(1);
        const QPointer<QWidget> shot = CScreenShotManager::instance()->screenShot();
        // Esc: nothing taken.
        t->m_cleanUp = [shot] {
            if (shot)
                QTest::keyClick(shot.data(), Qt::Key_Escape);
        };
        if (!shot)
            return QStringLiteral("no screenshot");
        expect.push_back({shot, QStringLiteral("the screenshot, over the screen"), kScreen});
        return QString();
    }});
    // Tips without a window to stand on take the screen's place.
    list.push_back({QStringLiteral("centre tip without a window"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        auto* tip = new CMessageTip(nullptr, CMessageTip::Info);
        t->m_cleanUp = [tip] { delete tip; };
        tip->setYOffset(15);
        tip->showText(QStringLiteral("已复制"), nullptr, false, CMessageTip::Info, QString());
        const QRect area = freeArea();
        expect.push_back({tip, QStringLiteral("the tip, centred at the screen's top"),
                          QRect(area.x() + area.width() / 2 - tip->width() / 2, area.y() + 15, 0, 0), 1});
        return QString();
    }});
    list.push_back({QStringLiteral("praise tip without a window"), [](TestAppPlaces* t, std::vector<Expect>& expect) -> QString {
        CPraiseMessageTip* tip = CPraiseMessageTip::showText(QStringLiteral("获得1个奖励"), nullptr, Qt::AlignHCenter | Qt::AlignBottom,
                                                             QPoint(0, 85));
        const QPointer<QWidget> guarded(tip);
        t->m_cleanUp = [guarded] { delete guarded.data(); };
        const QRect area = freeArea();
        expect.push_back({tip, QStringLiteral("the tip, at the screen's bottom centre"),
                          QRect(area.x() + area.width() / 2 - tip->width() / 2, area.y() + area.height() - tip->height() - 85, 0, 0), 1});
        return QString();
    }});
    return list;
}

void TestAppPlaces::everyWindowInItsPlace_data()
{
    QTest::addColumn<int>("index");
    const std::vector<Case>& list = cases();
    for (size_t i = 0; i < list.size(); ++i)
        QTest::newRow(qPrintable(list[i].name)) << int(i);
}

void TestAppPlaces::everyWindowInItsPlace()
{
    QFETCH(int, index);
    const Case& one = cases().at(size_t(index));
    std::vector<Expect> expect;
    m_cleanUp = nullptr;
    // A controller of the shell's cases takes the backend client it made along when it goes.
    if (!CYqNetworkRequest::instance())
        new CYqNetworkRequest(this);
    const QString notOpened = one.run(this, expect);
    QStringList faults;
    if (notOpened.isEmpty()) {
        for (const Expect& each : expect) {
            const QString fault = misplaced(each);
            if (!fault.isEmpty())
                faults << fault;
        }
        faults += offScreen();
        shoot();
    }
    if (m_cleanUp)
        m_cleanUp();
    m_cleanUp = nullptr;
    closeLeftovers();
    QVERIFY2(notOpened.isEmpty(), qPrintable(notOpened));
    QVERIFY2(!expect.empty(), "the case named no window");
    for (const QString& fault : qAsConst(faults))
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 windows out of place, listed above").arg(faults.size())));
}

int main(int argc, char** argv)
{
    // Before the application reads the screens.
    const QString unmoved = YqXScreen::place(kScreen);
    if (!unmoved.isEmpty()) {
        std::fprintf(stderr, "the screen could not be moved: %s\n", qPrintable(unmoved));
        return 1;
    }
    WebEngineTest::prepareEnvironment();
    QApplication app(argc, argv);
    TestAppPlaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appplaces.moc"
