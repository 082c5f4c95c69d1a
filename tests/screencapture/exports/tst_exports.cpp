/*
 * Drives the functions a host program calls (yqScreenShotOpen, yqScreenShotDestory,
 * yqOnScrrenShotCb) and the Controller behind them, using a flat fake desktop and synthetic mouse
 * and key input. A typical capture goes from openCapture, which opens and activates the screen,
 * through selectAndSend, which drags an area and clicks send, to recordCall, which stores the type
 * and path in calls. Controller holds the open screen and reports the end through captureTaken or
 * captureFailed. init resets the configuration, the recorded calls and the callback before each
 * test, and cleanup destroys a screen left open, so tests may end with one showing.
 */
#include "../basesize.h"
#include "../capturedriver.h"
#include "capturewidget.h"
#include "confighandler.h"
#include "configwindow.h"
#include "infowindow.h"
#include "controller.h"
#include "globalshortcutfilter.h"
#include "globalvalues.h"
#include "screengrabber.h"
#include "yqscreenshot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace {

struct Call
{
    unsigned long type;
    std::string path;   // copied: the text is valid only during the call
};

// Filled by recordCall while the send click is still being handled, so tests read it right after
// the click without waiting.
std::vector<Call> calls;
// Makes recordCall destroy the capture from inside the callback; init switches it off again.
bool destroyInCallback = false;

void recordCall(unsigned long type, const void *path)
{
    // Recorded before the possible destroy below, so the entry and its copied text exist whatever
    // the destroy does. The path must not be null here; a failed save arrives as an empty text.
    calls.push_back({type, static_cast<const char *>(path)});
    if (destroyInCallback)
        yqScreenShotDestory();
}

// Stands in for the real screen grab. Only the size of the geometry is used, and the single colour
// lets a test tell untouched pixels from drawn ones.
QPixmap greyDesktop(const QRect &geometry)
{
    QPixmap desktop(geometry.size());
    desktop.fill(QColor(90, 120, 150));
    return desktop;
}

// Ignoring the close event keeps the dialog visible, so code that closes modal widgets until none
// is left would never finish on it; the counter shows how often it was asked.
class StubbornDialog : public QDialog
{
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        event->ignore();
    }
};

} // namespace

// QtTest runs the private slots in the order declared here, with init and cleanup around each one
// and around each data row. The two helpers are not slots, so they are not run as tests.
class ExportsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeCapture();
    void sendWithoutSelection();
    void callbackType_data();
    void callbackType();
    void secondOpenReplacesSavePath();
    void savePath_data();
    void savePath();
    void callbackRegisteredAfterOpening();
    void nullCallbackSavesOnly();
    void escapeFails();
    void destroy();
    void callbackMayDestroy();
    void destroyDuringSaveDialog_data();
    void destroyDuringSaveDialog();
    void hostModalWidgets();
    void doLaterRunsOnceOrNever();
    void trayIconOnce();
    void settingsWindowsOnceEach();
    void shortcutFilterHandlesNothing();
    void slotsByName();
    void offTheGuiThreadRefused();

private:
    CaptureWidget *openCapture(int type, const QByteArray &savePath);
    void selectAndSend(CaptureWidget *screen);

    // Lives for the whole run, so pictures of earlier tests pile up in it. A test that counts
    // files uses a subfolder of its own or compares listings from before and after.
    QTemporaryDir m_dir;
};

void ExportsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(useButtonBaseSize(41), "no font of this system gives a base button size of 41");
    // Set once before the first capture, so the pictures do not depend on what the machine
    // displays.
    ScreenGrabber::setGrabFunction(greyDesktop);
    // The save dialog is Qt's own, so that the test can answer it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

// Buttons, colours and save path set through one ConfigHandler are seen by others, so without the
// defaults one test's toolbar would carry over into the next. The callback is registered again
// because some tests clear it.
void ExportsTest::init()
{
    ConfigHandler().setDefaults();
    calls.clear();
    destroyInCallback = false;
    yqOnScrrenShotCb(recordCall);
}

// Also runs after a test that failed halfway, so an open screen does not reach the next test. The
// check demands that the destroy took effect at once, without a pass of the event loop.
void ExportsTest::cleanup()
{
    yqScreenShotDestory();
    QCOMPARE(Controller::getInstance()->captureWindow(), nullptr);
}

// Returns null if the call fails, no screen exists afterwards or the window is not exposed in
// time, so callers check the result. A return of 0 alone does not prove that a screen opened,
// which is why the controller is asked as well.
CaptureWidget *ExportsTest::openCapture(int type, const QByteArray &savePath)
{
    // A default QByteArray becomes a null pointer, while QByteArray("") becomes a pointer to an
    // empty text; savePath_data needs both cases.
    if (yqScreenShotOpen(type, savePath.isNull() ? nullptr : savePath.constData()) != 0)
        return nullptr;
    CaptureWidget *screen = Controller::getInstance()->captureWindow();
    if (!screen || !QTest::qWaitForWindowExposed(screen))
        return nullptr;
    // Key presses such as Escape and Ctrl+S depend on the screen being the active window.
    QApplication::setActiveWindow(screen);
    return screen;
}

// Both corners belong to the selection: 100 to 299 and 100 to 199 give a picture of 200 x 100
// pixels. A failed check in here leaves just this helper, and the caller then notices the missing
// call or file.
void ExportsTest::selectAndSend(CaptureWidget *screen)
{
    drag(screen, QPoint(100, 100), QPoint(299, 199));
    CaptureButton *send = toolbarButton(screen, CaptureButton::TYPE_SEND);
    QVERIFY(send);
    QTest::mouseClick(send, Qt::LeftButton);
}

// Follows one capture from the drag to the file, the callback and the signal, and checks that the
// saved picture and the signalled one agree.
void ExportsTest::wholeCapture()
{
    ConfigHandler config;
    config.setButtons({CaptureButton::TYPE_RECTANGLE, CaptureButton::TYPE_EXIT, CaptureButton::TYPE_SEND});
    config.setDrawColor(QColor(255, 0, 0));
    config.setdrawThickness(3);
    QSignalSpy taken(Controller::getInstance(), &Controller::captureTaken);
    const QString folder = m_dir.path() + QStringLiteral("/whole");
    CaptureWidget *screen = openCapture(5, folder.toUtf8());
    QVERIFY(screen);
    QPointer<CaptureWidget> guard(screen);

    // The selection runs from 100 to 500 and from 100 to 400, both ends included, hence the 401 x
    // 301 pixels expected below.
    drag(screen, QPoint(100, 100), QPoint(500, 400));
    CaptureButton *rectangle = toolbarButton(screen, CaptureButton::TYPE_RECTANGLE);
    QVERIFY(rectangle);
    QTest::mouseClick(rectangle, Qt::LeftButton);
    // In selection coordinates the rectangle's left side lies at x = 150 - 100 = 50 and runs from
    // y = 50 to 200, so (50, 120) is on it, while (10, 10) is outside and keeps the desktop
    // colour.
    drag(screen, QPoint(150, 150), QPoint(300, 300));
    // Selecting and drawing must not report anything; the callback belongs to the send click.
    QVERIFY(calls.empty());
    QTest::mouseClick(toolbarButton(screen, CaptureButton::TYPE_SEND), Qt::LeftButton);

    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls.front().type, 5ul);
    const QString path = QString::fromStdString(calls.front().path);
    QCOMPARE(QFileInfo(path).absolutePath(), folder + QStringLiteral("/chatImage"));
    QVERIFY(path.endsWith(QLatin1String(".png")));
    QImage saved;
    QVERIFY2(saved.load(path, "PNG"), qPrintable(path));
    QCOMPARE(saved.size(), QSize(401, 301));
    // The drawn rectangle's left side, in selection coordinates.
    QCOMPARE(saved.pixelColor(50, 120), QColor(255, 0, 0));
    QCOMPARE(saved.pixelColor(10, 10), QColor(90, 120, 150));

    // The screen is deleted after the click has returned, so the event loop has to run before the
    // guard turns null.
    QTRY_VERIFY(!guard);
    QCOMPARE(taken.count(), 1);
    QCOMPARE(taken.first().at(0).toUInt(), 0u);
    QImage signalled;
    QVERIFY(signalled.loadFromData(taken.first().at(1).toByteArray(), "PNG"));
    // Both are brought to one format without alpha, so the comparison is about pixels and not
    // about how each image was decoded.
    QCOMPARE(signalled.convertToFormat(QImage::Format_RGB32), saved.convertToFormat(QImage::Format_RGB32));
}

void ExportsTest::sendWithoutSelection()
{
    ConfigHandler().setButtons({CaptureButton::TYPE_SEND});
    CaptureWidget *screen = openCapture(1, m_dir.path().toUtf8());
    QVERIFY(screen);
    // The send button is reachable only from the toolbar: use its tool directly.
    QList<CaptureButton *> buttons = screen->findChildren<CaptureButton *>();
    // One configured type gives one button, so first() below can be nothing but the send button.
    QCOMPARE(buttons.size(), 1);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    QCOMPARE(calls.size(), size_t(1));
    QImage saved;
    QVERIFY(saved.load(QString::fromStdString(calls.front().path)));
    // Without a drag the whole desktop is sent. The size is that of the screen the test runs on,
    // so it needs one of 1920 x 1080.
    QCOMPARE(saved.size(), QSize(1920, 1080));
}

// The callback takes an unsigned long, which has 64 bits on 64-bit Linux. A negative type must
// arrive with its upper half zero: -1 becomes 4294967295, not the sign-extended
// 18446744073709551615.
void ExportsTest::callbackType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qulonglong>("received");
    QTest::newRow("0") << 0 << qulonglong(0);
    QTest::newRow("7") << 7 << qulonglong(7);
    QTest::newRow("-1 zero-filled") << -1 << qulonglong(4294967295u);
    QTest::newRow("INT_MIN zero-filled") << int(0x80000000) << qulonglong(0x80000000u);
}

void ExportsTest::callbackType()
{
    QFETCH(int, type);
    QFETCH(qulonglong, received);
    CaptureWidget *screen = openCapture(type, m_dir.path().toUtf8());
    QVERIFY(screen);
    selectAndSend(screen);
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(qulonglong(calls.front().type), received);
}

// Opening while a screen is showing succeeds but keeps that screen: the new save path takes
// effect, the new type does not.
void ExportsTest::secondOpenReplacesSavePath()
{
    const QString first = m_dir.path() + QStringLiteral("/first");
    const QString second = m_dir.path() + QStringLiteral("/second");
    CaptureWidget *screen = openCapture(2, first.toUtf8());
    QVERIFY(screen);
    QCOMPARE(yqScreenShotOpen(3, second.toUtf8().constData()), 0);
    QCOMPARE(Controller::getInstance()->captureWindow(), screen);
    selectAndSend(screen);
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls.front().type, 2ul);   // the type of the call that opened the screen
    QCOMPARE(QFileInfo(QString::fromStdString(calls.front().path)).absolutePath(), second + QStringLiteral("/chatImage"));
}

void ExportsTest::savePath_data()
{
    QTest::addColumn<QByteArray>("savePath");
    QTest::addColumn<QString>("folder");   // empty: the callback gets an empty text
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                        + QStringLiteral("/yqScreenShot/chatImage");
    QTest::newRow("null: a folder of the user's own") << QByteArray() << own;
    QTest::newRow("empty: a folder of the user's own") << QByteArray("") << own;
    // Nobody can create folders in /proc, root included, so this save fails whichever user runs
    // the test.
    QTest::newRow("unwritable: empty text") << QByteArray("/proc/yq-no-such-folder") << QString();
    // The path crosses the interface as UTF-8 in both directions; a conversion through another
    // encoding would change the folder name.
    QTest::newRow("non-ASCII path") << (m_dir.path() + QStringLiteral("/截图")).toUtf8()
                                    << m_dir.path() + QStringLiteral("/截图/chatImage");
}

void ExportsTest::savePath()
{
    QFETCH(QByteArray, savePath);
    QFETCH(QString, folder);
    CaptureWidget *screen = openCapture(0, savePath);
    QVERIFY(screen);
    selectAndSend(screen);
    QCOMPARE(calls.size(), size_t(1));
    const QString path = QString::fromStdString(calls.front().path);
    // A failed save still calls the callback exactly once, with an empty text, so the host learns
    // that the capture is over.
    if (folder.isEmpty()) {
        QCOMPARE(path, QString());
        return;
    }
    QCOMPARE(QFileInfo(path).absolutePath(), folder);
    QVERIFY(QFileInfo(path).isFile());
    // An empty save path joined to "/chatImage" would name a folder in the file system's root;
    // none may have been made.
    QVERIFY(!QDir(QStringLiteral("/chatImage")).exists());
}

// The callback is looked up when the picture is sent, not when the screen opens, so a host may
// register it in between.
void ExportsTest::callbackRegisteredAfterOpening()
{
    yqOnScrrenShotCb(nullptr);
    CaptureWidget *screen = openCapture(4, m_dir.path().toUtf8());
    QVERIFY(screen);
    yqOnScrrenShotCb(recordCall);
    selectAndSend(screen);
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls.front().type, 4ul);
}

// Without a callback the picture is still written and the screen still closes. The folder belongs
// to this test alone, so exactly one PNG is expected.
void ExportsTest::nullCallbackSavesOnly()
{
    yqOnScrrenShotCb(recordCall);
    yqOnScrrenShotCb(nullptr);   // clears the earlier one
    const QString folder = m_dir.path() + QStringLiteral("/nocallback");
    CaptureWidget *screen = openCapture(0, folder.toUtf8());
    QVERIFY(screen);
    QPointer<CaptureWidget> guard(screen);
    selectAndSend(screen);
    QVERIFY(calls.empty());
    QCOMPARE(QDir(folder + QStringLiteral("/chatImage")).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 1);
    QTRY_VERIFY(!guard);
}

// Cancelling emits captureFailed with id 0 and does not call the callback, so the host's function
// hears nothing of it.
void ExportsTest::escapeFails()
{
    QSignalSpy failed(Controller::getInstance(), &Controller::captureFailed);
    QSignalSpy taken(Controller::getInstance(), &Controller::captureTaken);
    CaptureWidget *screen = openCapture(0, m_dir.path().toUtf8());
    QVERIFY(screen);
    // The key press is sent once the screen is really active; before that the shortcut might not
    // be taken.
    QTRY_VERIFY(QApplication::activeWindow() == screen);
    QTest::keyClick(screen, Qt::Key_Escape);
    QTRY_COMPARE(Controller::getInstance()->captureWindow(), nullptr);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toUInt(), 0u);
    QCOMPARE(taken.count(), 0);
    QVERIFY(calls.empty());
}

// Destroying without a screen returns 0 and emits nothing; destroying an open one counts as a
// failed capture. The last screen opened here is left to cleanup.
void ExportsTest::destroy()
{
    QSignalSpy failed(Controller::getInstance(), &Controller::captureFailed);
    // Nothing open: nothing happens, twice over.
    QCOMPARE(yqScreenShotDestory(), 0);
    QCOMPARE(yqScreenShotDestory(), 0);
    QCOMPARE(failed.count(), 0);
    QVERIFY(openCapture(0, m_dir.path().toUtf8()));
    QCOMPARE(yqScreenShotDestory(), 0);
    QCOMPARE(Controller::getInstance()->captureWindow(), nullptr);   // deleted at once
    QCOMPARE(failed.count(), 1);
    // A new capture can be opened afterwards.
    QVERIFY(openCapture(0, m_dir.path().toUtf8()));
}

// The destroy arrives while the screen's own click handling is still on the stack, so deleting the
// screen right there would pull it away from running code.
void ExportsTest::callbackMayDestroy()
{
    destroyInCallback = true;
    QSignalSpy taken(Controller::getInstance(), &Controller::captureTaken);
    CaptureWidget *screen = openCapture(9, m_dir.path().toUtf8());
    QVERIFY(screen);
    QPointer<CaptureWidget> guard(screen);
    selectAndSend(screen);
    QCOMPARE(calls.size(), size_t(1));
    // Either outcome is accepted directly after the click, gone or just hidden; the deletion must
    // follow once the event loop runs.
    QVERIFY(guard.isNull() || !guard->isVisible());
    QTRY_VERIFY(!guard);
    // The destroy must not suppress or repeat the signal for a picture that was already sent.
    QCOMPARE(taken.count(), 1);
}

void ExportsTest::destroyDuringSaveDialog_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Ctrl+S") << false;
    QTest::newRow("save button") << true;
}

// Previously the host's destroy while the save dialog was open deleted the capture screen under
// the dialog (at once after Ctrl+S; after the save button by a deferred delete that the dialog's
// own loop ran), and the code after the dialog ran on freed memory.
void ExportsTest::destroyDuringSaveDialog()
{
    QFETCH(bool, byButton);
    ConfigHandler config;
    config.setButtons({CaptureButton::TYPE_SAVE, CaptureButton::TYPE_EXIT, CaptureButton::TYPE_SEND});
    config.setSavePath(m_dir.path());
    QSignalSpy taken(Controller::getInstance(), &Controller::captureTaken);
    CaptureWidget *screen = openCapture(0, m_dir.path().toUtf8());
    QVERIFY(screen);
    QTRY_VERIFY(QApplication::activeWindow() == screen);
    QPointer<CaptureWidget> guard(screen);
    drag(screen, QPoint(100, 100), QPoint(299, 199));
    CaptureButton *save = toolbarButton(screen, CaptureButton::TYPE_SAVE);
    QVERIFY(save);

    // The user takes the file the dialog proposes, in the configured folder.
    const QStringList before = QDir(m_dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    // The lambdas below just note what they see, and the checks follow after the dialog: a failing
    // QVERIFY in a lambda would return from that lambda alone and leave the dialog waiting.
    int dialogs = 0;
    bool keptWhileOpen = false;
    bool hiddenWhileOpen = false;
    bool keptAfterALoopPass = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        // The cast succeeds because native dialogs were switched off in initTestCase, so the save
        // dialog is a real QFileDialog widget.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped first, since the timer would go on firing in the dialog's own loop and count the
        // same dialog again.
        poll.stop();
        ++dialogs;
        yqScreenShotDestory();
        keptWhileOpen = !guard.isNull();
        hiddenWhileOpen = guard && !guard->isVisible();
        // The dialog's own loop goes on (deferred deletions included) before the user answers.
        QTimer::singleShot(0, dialog, [&, dialog] {
            // Two nested zero timers: the first lets the dialog's loop make a pass in which a
            // pending deletion of the screen could run, the second then looks whether the screen
            // is still there.
            QTimer::singleShot(0, dialog, [&, dialog] {
                keptAfterALoopPass = !guard.isNull();
                // accept is protected in QFileDialog but public in QDialog; the call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog *>(dialog)->accept();
            });
        });
    });
    // Must start before the click or key press, which does not return until the dialog has been
    // answered.
    poll.start();
    if (byButton)
        QTest::mouseClick(save, Qt::LeftButton);
    else
        QTest::keyClick(screen, Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(dialogs, 1);
    QVERIFY(keptWhileOpen);
    QVERIFY(hiddenWhileOpen);
    QVERIFY(keptAfterALoopPass);
    // Once the dialog has returned the screen goes, having saved what the user chose.
    QTRY_VERIFY(!guard);
    QCOMPARE(Controller::getInstance()->captureWindow(), nullptr);
    QCOMPARE(taken.count(), 1);
    // The listing minus the earlier files leaves what this save added: one picture with the 200 x
    // 100 pixels of the selection.
    QStringList added = QDir(m_dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString &old : before)
        added.removeOne(old);
    QCOMPARE(added.size(), 1);
    QCOMPARE(QImage(m_dir.filePath(added.first())).size(), QSize(200, 100));
}

// Opening a capture closes the active modal widget of the host first. The dialogs stay the
// property of this test, which deletes them itself.
void ExportsTest::hostModalWidgets()
{
    // The host keeps its dialogs: they are closed once, never deleted.
    QPointer<QDialog> dialog = new QDialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QTRY_VERIFY(QApplication::activeModalWidget() == dialog);
    QVERIFY(openCapture(0, m_dir.path().toUtf8()));
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    // Carries out pending deferred deletions now, so a deleteLater on the host's dialog would show
    // up in the guard on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog);
    yqScreenShotDestory();
    delete dialog;

    // One that refuses to close is asked once and the capture opens all the same.
    auto *stubborn = new StubbornDialog;
    stubborn->setWindowModality(Qt::ApplicationModal);
    stubborn->show();
    QTRY_VERIFY(QApplication::activeModalWidget() == stubborn);
    QVERIFY(openCapture(0, m_dir.path().toUtf8()));
    QCOMPARE(stubborn->closeRequests, 1);
    yqScreenShotDestory();
    // hide sends no close event, so even this dialog goes away and does not stay behind as the
    // active modal widget.
    stubborn->hide();
    delete stubborn;
}

// Checks that the function runs one time, that deleting the receiver cancels it, and that an empty
// function sets up no timer.
void ExportsTest::doLaterRunsOnceOrNever()
{
    int runs = 0;
    QObject receiver;
    doLater(30, &receiver, [&runs] { ++runs; });
    QTRY_COMPARE(runs, 1);
    // More than three times the delay of 30 ms, so a timer that repeats would have raised the
    // count.
    QTest::qWait(100);
    QCOMPARE(runs, 1);

    auto *gone = new QObject;
    int goneRuns = 0;
    doLater(30, gone, [&goneRuns] { ++goneRuns; });
    // Deleted before the 30 ms are over, so the pending call must go with its receiver.
    delete gone;
    QTest::qWait(100);
    QCOMPARE(goneRuns, 0);

    doLater(0, &receiver, std::function<void()>());   // refused, nothing thrown later
    QTest::qWait(20);
    QCOMPARE(receiver.findChildren<QTimer *>().size(), 0);
}

// enableTrayIcon creates the icon on the first call and keeps it on the second, and it also clears
// the stored setting that disables the icon.
void ExportsTest::trayIconOnce()
{
    ConfigHandler().setDisabledTrayIcon(true);
    Controller *controller = Controller::getInstance();
    QCOMPARE(controller->trayIcon(), nullptr);
    controller->enableTrayIcon();
    QSystemTrayIcon *icon = controller->trayIcon();
    QVERIFY(icon);
    controller->enableTrayIcon();
    QCOMPARE(controller->trayIcon(), icon);
    QVERIFY(!ConfigHandler().disabledTrayIconValue());
    QCOMPARE(icon->toolTip(), QStringLiteral("Snapquill"));
    QVERIFY(!icon->icon().isNull());
    const QStringList actions = [icon] {
        QStringList texts;
        for (QAction *a : icon->contextMenu()->actions())
            texts << a->text();
        return texts;
    }();
    // The empty text is the separator before Quit.
    QCOMPARE(actions, (QStringList{"&Take Screenshot", "&Configuration", "&Information", QString(), "&Quit"}));

    // A plain click opens a capture at once; other reasons do nothing.
    emit icon->activated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(controller->captureWindow(), nullptr);
    emit icon->activated(QSystemTrayIcon::Trigger);
    // Checked without waiting, because the capture must be open by the time the signal returns;
    // cleanup closes it.
    QVERIFY(controller->captureWindow());
}

void ExportsTest::settingsWindowsOnceEach()
{
    Controller *controller = Controller::getInstance();
    // Counts visible windows by class name, so one that is closed but not yet deleted does not
    // count.
    const auto topLevels = [](const char *className) {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += (w->inherits(className) && w->isVisible()) ? 1 : 0;
        return n;
    };

    // Nothing to refresh before the window exists.
    controller->updateConfigComponents();

    controller->openConfigWindow();
    controller->openConfigWindow();
    QCOMPARE(topLevels("ConfigWindow"), 1);
    ConfigWindow *config = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<ConfigWindow *>(w))
            config = c;
    QVERIFY(config);
    // A refresh reaches an open settings window as one updateChildren signal; with no window open,
    // the same call has to do nothing.
    QSignalSpy refreshed(config, &ConfigWindow::updateChildren);
    controller->updateConfigComponents();
    QCOMPARE(refreshed.count(), 1);

    controller->openInfoWindow();
    controller->openInfoWindow();
    QCOMPARE(topLevels("InfoWindow"), 1);

    // Closed windows delete themselves; the next open makes a new one.
    QPointer<ConfigWindow> closedConfig(config);
    config->close();
    QTRY_VERIFY(closedConfig.isNull());
    // The controller must have forgotten the deleted window by now, otherwise this call would
    // reach a freed object.
    controller->updateConfigComponents();
    controller->openConfigWindow();
    QCOMPARE(topLevels("ConfigWindow"), 1);
    // cleanup only destroys the capture screen, so both windows are closed here before the next
    // test.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("ConfigWindow") || w->inherits("InfoWindow"))
            w->close();
    QTRY_COMPARE(topLevels("ConfigWindow") + topLevels("InfoWindow"), 0);
}

// Returning false lets Qt go on handling the event. The null message shows that the filter does
// not read it, and the unchanged 42 that it does not write the result either.
void ExportsTest::shortcutFilterHandlesNothing()
{
    GlobalShortcutFilter filter;
    QSignalSpy printed(&filter, &GlobalShortcutFilter::printPressed);
    long result = 42;
    QVERIFY(!filter.nativeEventFilter("xcb_generic_event_t", nullptr, &result));
    QCOMPARE(result, 42l);
    QCOMPARE(printed.count(), 0);
}

// invokeMethod looks slots up by name and arguments at run time, so a renamed slot or a lost
// default argument fails here and not in the compiler. On the controller's own thread the call is
// direct, hence the checks without waiting.
void ExportsTest::slotsByName()
{
    Controller *controller = Controller::getInstance();
    // The trailing arguments may be left out.
    QVERIFY(QMetaObject::invokeMethod(controller, "createVisualCapture"));
    QVERIFY(controller->captureWindow());
    QVERIFY(QMetaObject::invokeMethod(controller, "destroy"));
    QCOMPARE(controller->captureWindow(), nullptr);
    QVERIFY(QMetaObject::invokeMethod(controller, "sendTrayNotification", Q_ARG(QString, QStringLiteral("saved"))));
}

void ExportsTest::offTheGuiThreadRefused()
{
    // A marker value: a refused call must not replace it with the "/tmp" passed by the worker.
    ScreenshotPathStr = QStringLiteral("/kept");
    int opened = -1;
    QThread *worker = QThread::create([&opened] {
        opened = yqScreenShotOpen(0, "/tmp");
        yqScreenShotDestory();
    });
    worker->start();
    // This blocks the GUI thread without running its event loop, so a call that waited for that
    // thread would hang and fail after five seconds.
    QVERIFY(worker->wait(5000));
    delete worker;
    // The refusal also returns 0, so the return value does not tell it from success; the missing
    // screen and the kept path do. The initial -1 shows that the worker really ran.
    QCOMPARE(opened, 0);
    QCOMPARE(Controller::getInstance()->captureWindow(), nullptr);
    QCOMPARE(ScreenshotPathStr, QStringLiteral("/kept"));
}

QTEST_MAIN(ExportsTest)
#include "tst_exports.moc"
