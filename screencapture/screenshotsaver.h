#pragma once

#include "yqscreenshot_global.h"

#include <QPixmap>
#include <QString>

/// Puts a finished capture on the clipboard or into a PNG file. Synchronous, GUI thread.
class YQSCREENSHOT_EXPORT ScreenshotSaver
{
public:
    ScreenshotSaver();

    void saveToClipboard(const QPixmap &capture);
    bool saveToFilesystem(const QPixmap &capture, const QString &path);
    bool saveToFilesystemGUI(const QPixmap &capture);
    /// The written file's absolute path, or a null string when writing failed.
    QString saveToYavClassDir(const QPixmap &capture, const QString &path);

    /// Asks for a file name; returns a null string when cancelled. Tests replace it.
    using FileDialog = QString (*)(const QString &proposed);
    static void setFileDialog(FileDialog dialog);
};
