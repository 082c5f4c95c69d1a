/*
 * Implements the capture toolbar's action buttons. Each tool gets its texts, icon and copy
 * function from one macro and adds its own pressed(), which emits requests and, where needed,
 * saves or copies the selected area. Tools that open a window work in two steps: pressed() stores
 * the selection and emits REQ_ADD_WINDOW, and widget() then builds the window from what was
 * stored. Every use of the context happens inside pressed(), so no tool keeps a reference to it.
 */
#include "actiontools.h"

#include "applauncherwidget.h"
#include "globalvalues.h"
#include "imguruploader.h"
#include "pinwidget.h"
#include "screenshotsaver.h"
#include "systemnotification.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

// `descriptionText` is pasted in as an expression and evaluated at each description() call, so it
// may be a tr() call, a plain literal or a condition. copy() creates a new tool of the same class
// with the given parent; a stored capture or geometry is not carried over.
#define YQ_ACTION_TEXTS(Class, closes, iconFile, nameText, descriptionText)                                  \
    Class::Class(QObject *parent) : AbstractActionTool(parent) {}                                            \
    bool Class::closeOnButtonPressed() const { return closes; }                                              \
    QIcon Class::icon(const QColor &background, bool) const { return QIcon(iconPath(background) + iconFile); } \
    QString Class::name() const { return tr(nameText); }                                                     \
    QString Class::description() const { return descriptionText; }                                           \
    CaptureTool *Class::copy(QObject *parent) { return new Class(parent); }

YQ_ACTION_TEXTS(UndoTool, false, "undo-variant.png", "Undo", tr("Undo the last modification"))
QString UndoTool::nameID() { return QString(); }
QString UndoTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("undo", folder, highlighted); }
void UndoTool::pressed(const CaptureContext &) { emit requestAction(REQ_UNDO); }

YQ_ACTION_TEXTS(RedoTool, false, "redo-variant.png", "Redo", QStringLiteral("Redo the next modification"))
QString RedoTool::nameID() { return QString(); }
QString RedoTool::cssStr(QString &folder, bool) const { return buttonSheet("redo", folder, false); }
void RedoTool::pressed(const CaptureContext &) { emit requestAction(REQ_REDO); }

YQ_ACTION_TEXTS(MoveTool, false, "cursor-move.png", "Move", QStringLiteral("移动截图"))
QString MoveTool::nameID() { return QString(); }
QString MoveTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("move", folder, highlighted); }
void MoveTool::pressed(const CaptureContext &) { emit requestAction(REQ_MOVE_MODE); }

YQ_ACTION_TEXTS(SizeIndicatorTool, false, "size_indicator.png", "Selection Size Indicator",
                tr("Shows the dimensions of the selection (X Y)"))
QString SizeIndicatorTool::nameID() { return QString(); }
QString SizeIndicatorTool::cssStr(QString &folder, bool) const { return buttonSheet("size_indicator", folder, false); }
// Pressing does nothing: this button is there to show information, and it leaves the capture open.
void SizeIndicatorTool::pressed(const CaptureContext &) {}

YQ_ACTION_TEXTS(ExitTool, true, "close.png", "Exit", QStringLiteral("退出截图"))
QString ExitTool::nameID() { return QString(); }
QString ExitTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("close", folder, highlighted); }
void ExitTool::pressed(const CaptureContext &) { emit requestAction(REQ_CAPTURE_DONE); }

YQ_ACTION_TEXTS(CopyTool, true, "content-copy.png", "Copy", QStringLiteral("拷贝到黏贴板"))
QString CopyTool::nameID() { return QString(); }
QString CopyTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("copy", folder, highlighted); }
void CopyTool::pressed(const CaptureContext &context)
{
    // The context is still read after this signal, so a directly connected receiver, which runs
    // before emit returns, must leave it valid.
    emit requestAction(REQ_CAPTURE_DONE);
    ScreenshotSaver().saveToClipboard(context.selectedScreenshotArea());
}

YQ_ACTION_TEXTS(SaveTool, true, "content-save.png", "Save", QStringLiteral("保存截图"))
QString SaveTool::nameID() { return QString(); }
QString SaveTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("download", folder, highlighted); }
void SaveTool::pressed(const CaptureContext &context)
{
    qDebug() << "into SaveTool::pressed, and ontext.savePath:" << context.savePath;
    // With a save path the image is written straight there. Without one the capture is asked to
    // hide before the interactive save starts, and the request to finish follows once that save
    // has returned.
    if (!context.savePath.isEmpty()) {
        ScreenshotSaver().saveToFilesystem(context.selectedScreenshotArea(), context.savePath);
        emit requestAction(REQ_CAPTURE_DONE);
    } else {
        emit requestAction(REQ_HIDE_CAPTURE);
        ScreenshotSaver().saveToFilesystemGUI(context.selectedScreenshotArea());
        emit requestAction(REQ_CAPTURE_DONE);
    }
    SystemNotification().sendMessage(QObject::tr("exit"));
}

// The one tool here whose nameID() is not empty.
YQ_ACTION_TEXTS(SendTool, true, "send.png", "发送", QStringLiteral("发送截图"))
QString SendTool::nameID() { return QStringLiteral("发送"); }
QString SendTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("send", folder, highlighted); }

QString SendTool::chatImageFolder()
{
    // With a host path of D:/shots the result is D:/shots/chatImage; with none it ends in
    // /yqScreenShot/chatImage below the user's data folder.
    QString base = ScreenshotPathStr;
    if (base.isEmpty()) {
        // Never fall back to the root folder: use a folder of the user's own.
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/yqScreenShot");
    }
    return base + QStringLiteral("/chatImage");
}

// Finishes the capture, makes sure the folder exists, saves the selection there and then reports
// the resulting path. The callback comes last because it needs the name that the save returns.
void SendTool::pressed(const CaptureContext &context)
{
    qDebug() << "into SendTool::pressed, and context.savePath:" << context.savePath;
    emit requestAction(REQ_CAPTURE_DONE);
    const QString folder = chatImageFolder();
    QString result;
    // The folder is created on demand, with its missing parents. A failure is just logged, and the
    // save is still attempted.
    if (!QDir(folder).exists()) {
        const bool made = QDir().mkpath(folder);
        qDebug() << "mkpath result:" << (made ? "true" : "false") << "relatePath:" << folder;
    }
    result = ScreenshotSaver().saveToYavClassDir(context.selectedScreenshotArea(), folder);
    qDebug() << "send tool saved:" << result;
    // The host may have registered no callback; the image is saved all the same. The saver's
    // result is passed on without being inspected, so the callback has to cope with whatever a
    // failed save returns.
    if (pScreenShotCb) {
        const QByteArray utf8 = result.toUtf8();   // zero-terminated, valid during the call
        // Going through quint32 keeps the value within 32 bits where unsigned long has 64: an int
        // of -1 arrives as 4294967295 with either width.
        pScreenShotCb(static_cast<unsigned long>(static_cast<quint32>(context.captureType)), utf8.constData());
    }
}

// The configuration is asked each time the description is read, so the text follows the current
// state.
YQ_ACTION_TEXTS(ImgurUploaderTool, true, "cloud-upload.png", "Image Uploader",
                ImgurUploader::isConfigured() ? tr("Uploads the selection to Imgur")
                                              : ImgurUploader::notConfiguredText())
QString ImgurUploaderTool::nameID() { return QString(); }
QString ImgurUploaderTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("image_blur", folder, highlighted); }
void ImgurUploaderTool::pressed(const CaptureContext &context)
{
    // Stored before REQ_ADD_WINDOW goes out, because widget() builds the uploader from it.
    m_capture = context.selectedScreenshotArea();
    emit requestAction(REQ_CAPTURE_DONE);
    emit requestAction(REQ_ADD_WINDOW);
}
QWidget *ImgurUploaderTool::widget()
{
    // Each call makes a new window without a parent here, so the caller has to take charge of it.
    return new ImgurUploader(m_capture);
}

YQ_ACTION_TEXTS(PinTool, true, "pin.png", "Pin Tool", tr("Pin image on the desktop"))
QString PinTool::nameID() { return QString(); }
QString PinTool::cssStr(QString &folder, bool) const { return buttonSheet("close", folder, false); }
void PinTool::pressed(const CaptureContext &context)
{
    emit requestAction(REQ_CAPTURE_DONE);
    // Shifts the selection by the screen's origin so that the pin appears where the image was
    // taken: a selection at (100, 50) on a screen starting at (1920, 0) gives (2020, 50). Both
    // members must be set before REQ_ADD_WINDOW.
    m_geometry = context.selection.translated(context.screenOrigin);
    m_pixmap = context.selectedScreenshotArea();
    emit requestAction(REQ_ADD_WINDOW);
}
QWidget *PinTool::widget()
{
    auto *pin = new PinWidget(m_pixmap);
    // The geometry is applied after construction, so it overrides any size the constructor chose.
    pin->setGeometry(m_geometry);
    return pin;
}

YQ_ACTION_TEXTS(AppLauncher, true, "open_with.png", "App Launcher", tr("Choose an app to open the capture"))
QString AppLauncher::nameID() { return QString(); }
// No style sheet for this button; `folder` is left untouched.
QString AppLauncher::cssStr(QString &, bool) const { return QString(); }
void AppLauncher::pressed(const CaptureContext &context)
{
    m_capture = context.selectedScreenshotArea();
    emit requestAction(REQ_CAPTURE_DONE);
    emit requestAction(REQ_ADD_WINDOW);
}
QWidget *AppLauncher::widget()
{
    // This window deletes itself when closed, so a pointer to it must not be kept beyond that.
    return new AppLauncherWidget(m_capture);
}
