// Saving to the clipboard and to files, and the copy, save and send tools.
#include "actiontools.h"
#include "confighandler.h"
#include "globalvalues.h"
#include "screenshotsaver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Each column and row gets its own colour, so a shifted or wrongly cropped picture compares
// unequal. At the default size the last pixel (63, 47) is (252, 235, 99); in wider samples red
// wraps, as qRgb keeps the low 8 bits, and column 64 has red 0 again.
QPixmap sample(int w = 64, int h = 48)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 99));
    return QPixmap::fromImage(image);
}

// Tries up to 50 times, 20 ms apart, so for about a second, with events running in between. A null
// image means that nothing arrived, and the callers' comparisons then fail.
QImage clipboardImage()
{
    // The clipboard is served through the X server; give it a moment.
    for (int i = 0; i < 50; ++i) {
        const QImage image = QApplication::clipboard()->image();
        if (!image.isNull())
            return image;
        QTest::qWait(20);
    }
    return QImage();
}

// Bare file names in name order, without the folder; a folder that does not exist gives an empty
// list.
QStringList pngs(const QString &folder)
{
    return QDir(folder).entryList({"*.png"}, QDir::Files, QDir::Name);
}

// Stands in for the host's callback. The members are static because a plain function pointer
// carries no object, so init() has to reset the count and the path between tests.
struct Callback
{
    static int calls;
    static unsigned long type;
    static QByteArray path;
    static void record(unsigned long t, const void *p)
    {
        ++calls;
        type = t;
        // Reads the pointer as a zero-terminated string and copies it, so the path can still be
        // checked after the call has returned.
        path = QByteArray(static_cast<const char *>(p));
    }
};
int Callback::calls = 0;
unsigned long Callback::type = 0;
QByteArray Callback::path;

// Good for one round: scriptedDialog empties it after use.
QString dialogAnswer;
QStringList dialogAnswers;   // answers of the next rounds, before dialogAnswer
QStringList dialogProposals;
// Adds up over all rounds, so a test that reads it sets it to 0 first.
int boxesOpenWhenAsked = 0;
// Takes the place of the file dialog. Queued answers go first, then dialogAnswer once, then empty
// strings, which mean cancel. With "a" and "b" queued and dialogAnswer "c", the rounds give "a",
// "b", "c" and then cancel.
QString scriptedDialog(const QString &proposed)
{
    dialogProposals << proposed;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(w) && w->isVisible())
            ++boxesOpenWhenAsked;
    if (!dialogAnswers.isEmpty())
        return dialogAnswers.takeFirst();
    // Without the clearing below, a name that cannot be written would be given again in each round
    // and the save would never stop asking.
    const QString answer = dialogAnswer;
    dialogAnswer = QString();   // the next round cancels
    return answer;
}

// Answers every modal message box that opens while it lives, as a user would: notes what it
// showed and presses its button.
struct ModalBoxAnswerer
{
    struct Seen
    {
        QString title;
        QString text;
        bool applicationModal;
        bool ownIcon;
    };
    QList<Seen> seen;
    // A blocking box keeps the test function from going on, but its event loop still delivers
    // timer ticks, so the timer can answer it from within.
    QTimer timer;

    ModalBoxAnswerer()
    {
        timer.setInterval(10);
        // The lambda holds this, which is sound because the timer is a member: the connection ends
        // together with the object.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Only a modal box is answered. One that does not block stays open, where
            // boxesOpenWhenAsked and messageBoxes() can count it.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // The icon is judged by size: there must be a picture, as large as the program's own
            // image limited to 64 x 64. An own image of 256 x 256 would call for 64 x 64, one of
            // 32 x 32 for 32 x 32.
            const QImage icon = box->windowIcon().pixmap(QSize(64, 64)).toImage();
            const QImage own = QImage(QStringLiteral(":img/snapquill.png"));
            seen << Seen{box->windowTitle(), box->text(), box->windowModality() == Qt::ApplicationModal,
                         !icon.isNull() && icon.size() == own.size().boundedTo(QSize(64, 64))};
            // The box must go away in either case, or the save that waits for it would never
            // return.
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->close();
        });
        timer.start();
    }
};

void closeMessageBoxes()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->close();
}

// Counts visible boxes only, unlike closeMessageBoxes, which closes hidden ones as well.
QList<QMessageBox *> messageBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

} // namespace

// Each test starts from the state that init() sets up: default settings, an empty clipboard, no
// host callback or path, and no queued answers. Tests set only what they need on top of that.
class SavingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clipboardReadBack();
    void folderSaveReadsBack();
    void folderSaveNeverOverwrites();
    void folderSaveFailureReachesUser();
    void dialogSaveStoresChosenFolder();
    void dialogRetriesAfterFailure_data();
    void dialogRetriesAfterFailure();
    void classDirFailureKeepsClipboard();
    void sendCallsHostWithPath();
    void sendWithoutCallbackSavesOnly();
    void sendWithoutHostPathUsesUserFolder();
    void copyToolPutsSelection();
    void saveToolWithFolder();
    void saveToolAsksWithoutFolder();
};

void SavingTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == "xcb", "needs the X clipboard (run under xvfb-run)");
    // Installed once for all tests; a real dialog would wait for a user.
    ScreenshotSaver::setFileDialog(scriptedDialog);
}

void SavingTest::init()
{
    ConfigHandler().setDefaults();
    // no notification service on the test bus: errors take the message-box path
    ConfigHandler().setDesktopNotification(false);
    // A picture left by an earlier test would otherwise satisfy clipboardImage() at once.
    QApplication::clipboard()->clear();
    pScreenShotCb = nullptr;
    ScreenshotPathStr.clear();
    Callback::calls = 0;
    Callback::path.clear();
    dialogProposals.clear();
    dialogAnswers.clear();
}

void SavingTest::cleanup()
{
    closeMessageBoxes();
}

void SavingTest::clipboardReadBack()
{
    const QPixmap capture = sample();
    ScreenshotSaver().saveToClipboard(capture);
    // QImage comparison also looks at the format, so the picture read back is converted to the
    // sample's RGB32 first.
    QCOMPARE(clipboardImage().convertToFormat(QImage::Format_RGB32), capture.toImage());
    // Copying must leave the remembered save folder alone, which is empty after init().
    QCOMPARE(ConfigHandler().savePathValue(), QString());
}

void SavingTest::folderSaveReadsBack()
{
    QTemporaryDir dir;
    const QPixmap capture = sample();
    QVERIFY(ScreenshotSaver().saveToFilesystem(capture, dir.path()));   // no trailing slash
    const QStringList files = pngs(dir.path());
    QCOMPARE(files.size(), 1);
    QImage back(dir.path() + "/" + files.first());
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), capture.toImage());
    // A successful save remembers the folder just as it was given.
    QCOMPARE(ConfigHandler().savePathValue(), dir.path());
}

void SavingTest::folderSaveNeverOverwrites()
{
    QTemporaryDir dir;
    // Four saves in quick succession, each with a width of its own from 10 to 13. If one replaced
    // another, both the file count and the set of widths below would show it.
    for (int i = 0; i < 4; ++i)
        QVERIFY(ScreenshotSaver().saveToFilesystem(sample(10 + i, 10), dir.path()));
    const QStringList files = pngs(dir.path());
    QCOMPARE(files.size(), 4);
    QSet<int> widths;
    for (const QString &f : files)
        widths << QImage(dir.path() + "/" + f).width();
    QCOMPARE(widths, (QSet<int>{10, 11, 12, 13}));
}

void SavingTest::folderSaveFailureReachesUser()
{
    // A known value, so the check below can tell that a failed save keeps the old folder and does
    // not store the bad one.
    ConfigHandler().setSavePath("/kept");
    QVERIFY(!ScreenshotSaver().saveToFilesystem(sample(), "/nonexistent/shots"));
    QCOMPARE(ConfigHandler().savePathValue(), QStringLiteral("/kept"));
    const auto boxes = messageBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first()->text().startsWith("Error trying to save as /nonexistent/shots/"),
             qPrintable(boxes.first()->text()));
}

void SavingTest::dialogSaveStoresChosenFolder()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/chosen");
    dialogAnswer = dir.path() + "/chosen/picked.png";
    QVERIFY(ScreenshotSaver().saveToFilesystemGUI(sample()));
    QCOMPARE(dialogProposals.size(), 1);
    QVERIFY(dialogProposals.first().endsWith(".png"));
    QVERIFY(QFile::exists(dir.path() + "/chosen/picked.png"));
    // Only the folder of the chosen file is remembered, not its name.
    QCOMPARE(ConfigHandler().savePathValue(), dir.path() + "/chosen");
    // cancelled: nothing written
    QVERIFY(!ScreenshotSaver().saveToFilesystemGUI(sample()));
}

// The first row ends with an empty answer, the second with a name that can be written, so both
// ways out of the retry loop are covered.
void SavingTest::dialogRetriesAfterFailure_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("thenSaved");
    QTest::newRow("one failure, then cancelled") << 1 << false;
    QTest::newRow("two failures, then a good name") << 2 << true;
}

// Previously the "Save Error" box did not block: the dialog opened again at once and each failure
// left one more box behind it.
void SavingTest::dialogRetriesAfterFailure()
{
    QFETCH(int, failures);
    QFETCH(bool, thenSaved);
    QTemporaryDir dir;
    for (int i = 0; i < failures; ++i)
        dialogAnswers << dir.path() + QStringLiteral("/no-suffix-%1").arg(i);   // no image suffix: cannot be written
    // When nothing is added here, the queue runs dry and scriptedDialog falls back to
    // dialogAnswer, which is expected to be empty and so cancels.
    if (thenSaved)
        dialogAnswers << dir.path() + "/good.png";
    boxesOpenWhenAsked = 0;
    // Must exist before the save starts, because the save returns only after the error boxes have
    // been answered.
    ModalBoxAnswerer answerer;
    QCOMPARE(ScreenshotSaver().saveToFilesystemGUI(sample()), thenSaved);
    // One failure and a cancel make 2 rounds; two failures and a good name make 3.
    QCOMPARE(dialogProposals.size(), failures + 1);   // asked again after each failure
    QCOMPARE(answerer.seen.size(), failures);
    for (int i = 0; i < failures; ++i) {
        QCOMPARE(answerer.seen.at(i).title, QStringLiteral("Save Error"));
        QCOMPARE(answerer.seen.at(i).text, "Error trying to save as " + dir.path() + QStringLiteral("/no-suffix-%1").arg(i));
        QVERIFY(answerer.seen.at(i).applicationModal);
        QVERIFY(answerer.seen.at(i).ownIcon);
    }
    QCOMPARE(boxesOpenWhenAsked, 0);   // the dialog reopens only once the box is closed
    QCOMPARE(messageBoxes().size(), 0);
    QCOMPARE(QFile::exists(dir.path() + "/good.png"), thenSaved);
}

void SavingTest::classDirFailureKeepsClipboard()
{
    const QPixmap capture = sample();
    QCOMPARE(ScreenshotSaver().saveToYavClassDir(capture, "/nonexistent/class"), QString());
    // QCOMPARE treats a null and an empty QString as equal, so null is checked separately.
    QVERIFY(ScreenshotSaver().saveToYavClassDir(capture, "/nonexistent/class").isNull());
    // The picture reaches the clipboard even though the file could not be written.
    QCOMPARE(clipboardImage().convertToFormat(QImage::Format_RGB32), capture.toImage());
}

void SavingTest::sendCallsHostWithPath()
{
    QTemporaryDir dir;
    ScreenshotPathStr = dir.path();
    pScreenShotCb = &Callback::record;
    CaptureContext context;
    context.screenshot = sample(200, 100);
    context.selection = QRect(10, 20, 30, 40);
    // The host receives this as an unsigned long. The value expected below, 4294967295, is -1
    // taken as 32 bits; widened straight to a 64-bit unsigned long it would be
    // 18446744073709551615.
    context.captureType = -1;
    SendTool tool;
    // The spy can record the signal's argument only if its type is registered.
    qRegisterMetaType<CaptureTool::Request>();
    QSignalSpy requests(&tool, &CaptureTool::requestAction);
    tool.pressed(context);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<CaptureTool::Request>(), CaptureTool::REQ_CAPTURE_DONE);
    QCOMPARE(Callback::calls, 1);
    QCOMPARE(Callback::type, 4294967295UL);
    const QString path = QString::fromUtf8(Callback::path);
    QVERIFY2(path.startsWith(dir.path() + "/chatImage/") && path.endsWith(".png"), qPrintable(path));
    const QImage back(path);
    // The file holds the 30 x 40 selection, not the whole 200 x 100 screenshot.
    QCOMPARE(back.size(), QSize(30, 40));
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), context.selectedScreenshotArea().toImage());
    QCOMPARE(clipboardImage().size(), QSize(30, 40));
    // a second send into the existing folder gets its own file
    tool.pressed(context);
    QCOMPARE(pngs(dir.path() + "/chatImage").size(), 2);
}

// The callback pointer is null after init(), so the tool has to check it before calling; the file
// is written all the same.
void SavingTest::sendWithoutCallbackSavesOnly()
{
    QTemporaryDir dir;
    ScreenshotPathStr = dir.path();
    CaptureContext context;
    context.screenshot = sample();
    SendTool().pressed(context);
    QCOMPARE(pngs(dir.path() + "/chatImage").size(), 1);
    QCOMPARE(Callback::calls, 0);
}

// The host path is empty after init(). Simply putting "/chatImage" after it would name a folder at
// the file system root, which the startsWith checks rule out.
void SavingTest::sendWithoutHostPathUsesUserFolder()
{
    pScreenShotCb = &Callback::record;
    CaptureContext context;
    context.screenshot = sample();
    SendTool().pressed(context);
    QCOMPARE(Callback::calls, 1);
    const QString path = QString::fromUtf8(Callback::path);
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY2(path.startsWith(userFolder + "/"), qPrintable(path));
    QVERIFY(!path.startsWith("/chatImage"));
    QVERIFY(QFile::exists(path));
    // This file lies in the user's data folder, where no QTemporaryDir removes it.
    QFile::remove(path);
}

void SavingTest::copyToolPutsSelection()
{
    CaptureContext context;
    context.screenshot = sample(200, 100);
    context.selection = QRect(5, 6, 20, 10);
    CopyTool tool;
    QSignalSpy requests(&tool, &CaptureTool::requestAction);
    tool.pressed(context);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(clipboardImage().convertToFormat(QImage::Format_RGB32), context.selectedScreenshotArea().toImage());
}

void SavingTest::saveToolWithFolder()
{
    QTemporaryDir dir;
    CaptureContext context;
    context.screenshot = sample(100, 80);
    context.selection = QRect(0, 0, 50, 40);
    // A folder in the context makes the tool save without asking, so there is a single request and
    // no proposal.
    context.savePath = dir.path();
    SaveTool tool;
    QSignalSpy requests(&tool, &CaptureTool::requestAction);
    tool.pressed(context);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<CaptureTool::Request>(), CaptureTool::REQ_CAPTURE_DONE);
    QCOMPARE(dialogProposals.size(), 0);
    const QStringList files = pngs(dir.path());
    QCOMPARE(files.size(), 1);
    QCOMPARE(QImage(dir.path() + "/" + files.first()).size(), QSize(50, 40));
}

void SavingTest::saveToolAsksWithoutFolder()
{
    QTemporaryDir dir;
    dialogAnswer = dir.path() + "/asked.png";
    CaptureContext context;
    context.screenshot = sample(100, 80);
    SaveTool tool;
    QSignalSpy requests(&tool, &CaptureTool::requestAction);
    tool.pressed(context);
    // With no folder the order matters: the capture is hidden first and reported done after the
    // save. No selection is set either, so the whole 100 x 80 picture is written.
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(0).at(0).value<CaptureTool::Request>(), CaptureTool::REQ_HIDE_CAPTURE);
    QCOMPARE(requests.at(1).at(0).value<CaptureTool::Request>(), CaptureTool::REQ_CAPTURE_DONE);
    QCOMPARE(dialogProposals.size(), 1);
    QCOMPARE(QImage(dir.path() + "/asked.png").size(), QSize(100, 80));
}

QTEST_MAIN(SavingTest)
#include "tst_saving.moc"
