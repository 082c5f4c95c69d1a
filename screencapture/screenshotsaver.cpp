/*
 * Delivers a capture to the clipboard, to a generated path or to a path picked in a dialog. The
 * dialog is a function pointer in file-wide state, so replacing it affects all ScreenshotSaver
 * objects. The two saveToFilesystem methods store the folder setting and send a notification after
 * a successful write; saveToYavClassDir() sends none and reports through its return value.
 */
#include "screenshotsaver.h"

#include "confighandler.h"
#include "filenamehandler.h"
#include "systemnotification.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString platformDialog(const QString &proposed)
{
    return QFileDialog::getSaveFileName(nullptr, QString(), proposed);
}

ScreenshotSaver::FileDialog fileDialog = platformDialog;

} // namespace

ScreenshotSaver::ScreenshotSaver() = default;

void ScreenshotSaver::setFileDialog(FileDialog dialog)
{
    // A null pointer brings the platform dialog back.
    fileDialog = dialog ? dialog : platformDialog;
}

void ScreenshotSaver::saveToClipboard(const QPixmap &capture)
{
    qDebug() << "into ScreenshotSaver::saveToClipboard";
    SystemNotification().sendMessage(QObject::tr("Capture saved to clipboard"));
    QApplication::clipboard()->setPixmap(capture, QClipboard::Clipboard);
}

bool ScreenshotSaver::saveToFilesystem(const QPixmap &capture, const QString &path)
{
    // No format is passed to save(), so the suffix is what selects PNG.
    const QString completePath = FileNameHandler().generateAbsolutePath(path) + QStringLiteral(".png");
    const bool ok = capture.save(completePath);
    if (ok) {
        // Stores the caller's path, not the generated file name, and only after a successful
        // write.
        ConfigHandler().setSavePath(path);
        SystemNotification().sendMessage(QObject::tr("Capture saved as ") + completePath);
    } else {
        SystemNotification().sendError(QObject::tr("Error trying to save as ") + completePath);
    }
    return ok;
}

bool ScreenshotSaver::saveToFilesystemGUI(const QPixmap &capture)
{
    // Repeats until a file is written or the dialog is cancelled.
    for (;;) {
        const QString savePath = fileDialog(FileNameHandler().absoluteSavePath() + QStringLiteral(".png"));
        if (savePath.isNull())
            return false;
        // The format follows the suffix the user chose; an unsupported one makes save() fail and
        // leads to the warning box.
        if (capture.save(savePath)) {
            // Keeps the folder only: "/a/b/x.png" is stored as "/a/b".
            ConfigHandler().setSavePath(savePath.left(savePath.lastIndexOf(QLatin1Char('/'))));
            SystemNotification().sendMessage(QObject::tr("Capture saved as ") + savePath);
            return true;
        }
        // The user answers the failure before the dialog asks again: one box at a time.
        const QString text = QObject::tr("Error trying to save as ") + savePath;
        qWarning().noquote() << "screen capture:" << text;
        QMessageBox box(QMessageBox::Warning, QObject::tr("Save Error"), text);
        box.setWindowIcon(QIcon(QStringLiteral(":img/snapquill.png")));
        box.exec();
    }
}

QString ScreenshotSaver::saveToYavClassDir(const QPixmap &capture, const QString &path)
{
    qDebug() << "into ScreenshotSaver::saveToYavClassDir";
    const QString completePath = FileNameHandler().generateAbsolutePath(path) + QStringLiteral(".png");
    const bool ok = capture.save(completePath);
    // The clipboard is filled even when the file could not be written.
    QApplication::clipboard()->setPixmap(capture, QClipboard::Clipboard);
    qDebug() << "into saveToYavClassDir, ok:" << (ok ? "true" : "false") << ", completePath:" << completePath;
    return ok ? completePath : QString();
}
