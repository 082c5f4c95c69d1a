// Window grabs into the grab folder, the replay mark and the interaction-scene upload.
#include "YavClientGlobal.h"

#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "CourseInfo.h"
#include "YqMacBridget.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <exception>
#include <utility>

namespace {
// Built at first use and empty until setUploadQueue fills it; callers must test it, since calling
// an empty std::function throws.
YavClientGlobal::UploadQueue& uploadQueue()
{
    static YavClientGlobal::UploadQueue queue;
    return queue;
}

// Builds the path only. Each method that writes there, or hands the folder out, creates it first
// with mkpath.
QString grabFolder()
{
    return CYqYavCore::instance()->getDataPath() + QStringLiteral("/userdata/grabwindow");
}

// Local time down to the millisecond, without the year: month 3, day 7 at 14:05:09.042 gives
// "0307140509042" plus the suffix. Two grabs within the same millisecond would share a name.
QString grabFileName(const QString& suffix)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("MMddhhmmsszzz")) + suffix;
}

// The window's screen, else the primary one; null (with the log lines) when there is none.
QScreen* screenOf(QWidget* window)
{
    QScreen* screen = window->screen();
    if (!screen) {
        qWarning() << "grab window error: widget screen is null";
        screen = QGuiApplication::primaryScreen();
        if (!screen)
            qWarning() << "grab window error: primaryScreen screen is null";
    }
    return screen;
}
} // namespace

// Returns the path whether or not mkpath succeeded, unlike the grab methods, which stop when the
// folder cannot be made.
QString YavClientGlobal::getGrabWindowImageDir()
{
    const QString folder = grabFolder();
    QDir().mkpath(folder);
    return folder;
}

// Tries two ways to get the picture, then saves it as PNG and returns the file's path. An empty
// string is the one failure signal, whatever step failed; the log tells which. The file stays on
// disk, so the caller decides when it is removed, as addMark does.
QString YavClientGlobal::grabWindowImage(QWidget* window)
{
    qInfo() << "grabWindowImage begin";
    if (!window) {
        qWarning() << "grab window error: mainWindow is null";
        qInfo() << "grabWindowImage end";
        return QString();
    }
    QScreen* screen = screenOf(window);
    if (!screen) {
        qInfo() << "grabWindowImage end";
        return QString();
    }
    QPixmap picture;
    qInfo() << "grab window : screen->grabWindow begin:";
    try {
        // Qt renders the widget and its children into the pixmap, so windows lying over it do not
        // appear. The size (-1, -1) stands for everything from the origin to the right and bottom
        // edges.
        picture = window->grab(QRect(QPoint(0, 0), QSize(-1, -1)));
    } catch (const std::exception&) {
        qWarning() << "grab window : screen->grabWindow exception";
    }
    qInfo() << "grab window : screen->grabWindow end";
    // Second attempt, reached when the rendering gave nothing or threw. This one copies pixels
    // from the screen, so whatever covers the window is in the picture.
    if (picture.isNull()) {
        qInfo() << "screen->grabWindow screen 0 begin";
        try {
            const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
            picture = screen->grabWindow(0, topLeft.x(), topLeft.y(), window->width(), window->height());
        } catch (const std::exception&) {
            qWarning() << "grab window : screen->grabWindow screen 0 exception";
        }
        qInfo() << "screen->grabWindow screen 0 end";
    }
    if (picture.isNull()) {
        qWarning() << "grab window error: grab pixMap is null";
        qInfo() << "grabWindowImage end";
        return QString();
    }
    const QString folder = grabFolder();
    if (!QDir().mkpath(folder)) {
        qWarning() << "grab window error: make path failed";
        qInfo() << "grabWindowImage end";
        return QString();
    }
    const QString path = folder + QLatin1Char('/') + grabFileName(QStringLiteral(".png"));
    // No format is passed, so Qt chooses it from the ".png" suffix of the path.
    if (!picture.save(path)) {
        qWarning() << "grab window error: pixMap save failed";
        qInfo() << "grabWindowImage end";
        return QString();
    }
    qInfo() << "grabWindowImage end(true)";
    return path;
}

// Here the window argument is only checked, for null and for a screen. What gets captured is
// chosen by ownWindowNumber from the app configuration, and the platform bridge writes the file
// itself.
QString YavClientGlobal::grabWindowImageByWindowNum(QWidget* window)
{
    qInfo() << "grabWindowImageByWindowNum begin";
    if (!window) {
        qWarning() << "grab window error: mainWindow is null";
        qInfo() << "grabWindowImageByWindowNum end";
        return QString();
    }
    if (!screenOf(window)) {
        qInfo() << "grabWindowImageByWindowNum end";
        return QString();
    }
    const QString folder = grabFolder();
    if (!QDir().mkpath(folder)) {
        qWarning() << "grab window error: make path failed";
        qInfo() << "grabWindowImageByWindowNum end";
        return QString();
    }
    // The platform capture writes JPEG data, so the file is named for it.
    const QString path = folder + QLatin1Char('/') + grabFileName(QStringLiteral(".jpg"));
    if (YqMacBridget::onScreenshot(CYqYavCore::instance()->appConfig.ownWindowNumber, path.toStdString())) {
        qInfo() << "grabWindowImage onScreenshot end(true)" << path;
        return path;
    }
    qWarning() << "grabWindowImage onScreenshot end(false)";
    qInfo() << "grabWindowImageByWindowNum end";
    return QString();
}

// Passing an empty function uninstalls the queue; hasUploadQueue then answers false.
void YavClientGlobal::setUploadQueue(UploadQueue queue)
{
    uploadQueue() = std::move(queue);
}

bool YavClientGlobal::hasUploadQueue()
{
    return bool(uploadQueue());
}

// Grabs the classroom window and hands the file to the installed upload queue. The cheap checks
// come first, so a missing id or window costs no grab. Each failure is logged and ends the call
// without telling the caller.
void YavClientGlobal::interactSceneScreenshotForWeixin(int uploadType, const QString& name)
{
    // The id only goes to the room as the picture's activity id (the stored file is named by
    // the upload service); without one the picture would reach no activity.
    if (name.isEmpty()) {
        qWarning() << "interactSceneScreenshotForWeixin: no question id";
        return;
    }
    QWidget* window = CYqYavCore::instance()->classroomWindow.data();
    if (!window) {
        qWarning() << "interactSceneScreenshotForWeixin mainWidget is null";
        return;
    }
    const QString path = grabWindowImage(window);
    if (path.isEmpty()) {
        qWarning() << "interactSceneScreenshotForWeixin grabWindowImage failed";
        return;
    }
    if (!uploadQueue()) {
        qWarning() << "interactSceneScreenshotForWeixin: no upload service";
        return;
    }
    // The queue receives the path, not the picture, and the file is not deleted here afterwards.
    uploadQueue()(uploadType, path, QString(), name);
}

// Sends a fresh grab along with the course and progress. On success the file is kept and its path
// is reported through sentFile, which may be null. On failure sentFile is left untouched.
bool YavClientGlobal::addMark(QWidget* window, const CourseInfo& info, int progress, QString* sentFile)
{
    const QString path = grabWindowImage(window);
    if (path.isEmpty())
        return false;
    CYqNetworkRequest* request = CYqNetworkRequest::instance();
    if (request && request->addTag(path, info, progress)) {
        if (sentFile)
            *sentFile = path;
        return true;
    }
    // The request was not accepted, so the picture has no further use and would otherwise pile up
    // in the grab folder.
    QFile::remove(path);
    qWarning() << "add mark error: request addTag failed";
    return false;
}
