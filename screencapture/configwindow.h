#pragma once

#include "yqscreenshot_global.h"

#include <QTabWidget>

class FileNameEditor;
class GeneneralConf;
class QFileSystemWatcher;
class VisualsEditor;

/// The settings window: interface, file-name and general pages. It watches the settings file
/// and makes every page re-read the store whenever the file changes, whoever changed it.
/// Deletes itself when closed. GUI thread only.
class YQSCREENSHOT_EXPORT ConfigWindow : public QTabWidget
{
    Q_OBJECT
public:
    explicit ConfigWindow(QWidget *parent = nullptr);

signals:
    void updateChildren();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onFileChanged(const QString &path);
    void onFolderChanged();
    void watchStore();

    QFileSystemWatcher *m_configWatcher = nullptr;
    QString m_configPath;
    VisualsEditor *m_visuals = nullptr;
    FileNameEditor *m_filenameEditor = nullptr;
    GeneneralConf *m_generalConfig = nullptr;
};
