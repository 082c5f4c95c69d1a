/*
 * Builds the settings window from three pages and keeps them in step with the settings file. The
 * watcher reports changes to the file and its folder, the handlers restore a lost watch on the
 * file, and updateChildren then makes the pages re-read the store. Controller emits the same
 * signal to refresh them without a file change.
 */
#include "configwindow.h"

#include "confighandler.h"
#include "filenameeditor.h"
#include "geneneralconf.h"
#include "globalvalues.h"
#include "visualseditor.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QKeyEvent>

ConfigWindow::ConfigWindow(QWidget *parent)
    : QTabWidget(parent)
{
    // Closing deletes the window, so a plain pointer kept elsewhere would dangle afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    const int size = GlobalValues::buttonBaseSize() * 12;
    setMinimumSize(size, size);
    setWindowIcon(QIcon(QStringLiteral(":img/snapquill.png")));
    setWindowTitle(tr("Configuration"));

    m_configPath = ConfigHandler().configFilePath();
    m_configWatcher = new QFileSystemWatcher(this);
    connect(m_configWatcher, &QFileSystemWatcher::fileChanged, this, &ConfigWindow::onFileChanged);
    connect(m_configWatcher, &QFileSystemWatcher::directoryChanged, this, &ConfigWindow::onFolderChanged);
    watchStore();

    const QString modifier = ColorUtils::colorIsDark(palette().color(QPalette::Window)) ? PathInfo::whiteIconPath()
                                                                                       : PathInfo::blackIconPath();
    m_visuals = new VisualsEditor(this);
    addTab(m_visuals, QIcon(modifier + QStringLiteral("graphics.png")), tr("Interface"));
    m_filenameEditor = new FileNameEditor(this);
    addTab(m_filenameEditor, QIcon(modifier + QStringLiteral("name_edition.png")), tr("Filename Editor"));
    m_generalConfig = new GeneneralConf(this);
    addTab(m_generalConfig, QIcon(modifier + QStringLiteral("config.png")), tr("General"));

    connect(this, &ConfigWindow::updateChildren, m_filenameEditor, &FileNameEditor::updateComponents);
    connect(this, &ConfigWindow::updateChildren, m_visuals, &VisualsEditor::updateComponents);
    connect(this, &ConfigWindow::updateChildren, m_generalConfig, &GeneneralConf::updateComponents);
}

// The file can only be watched while it exists; its folder is watched as well, so that a
// store written for the first time, or removed and written again, is picked up.
void ConfigWindow::watchStore()
{
    const QString folder = QFileInfo(m_configPath).absolutePath();
    // A folder that does not exist cannot be watched, so it is created even before any setting has
    // been written.
    QDir().mkpath(folder);
    if (!m_configWatcher->directories().contains(folder))
        m_configWatcher->addPath(folder);
    if (QFileInfo::exists(m_configPath) && !m_configWatcher->files().contains(m_configPath))
        m_configWatcher->addPath(m_configPath);
}

// While the file is gone it cannot be watched again here. The pages are refreshed all the same,
// and onFolderChanged resumes the watch once the file is back.
void ConfigWindow::onFileChanged(const QString &path)
{
    if (path != m_configPath)
        return;
    // An editor that replaces the file ends the watch on it.
    if (!m_configWatcher->files().contains(m_configPath) && QFileInfo::exists(m_configPath))
        m_configWatcher->addPath(m_configPath);
    emit updateChildren();
}

// Other files in the folder cause this call too. It does nothing while the settings file is
// watched, since onFileChanged covers that case; only a file that has reappeared or is new gets
// added and reported.
void ConfigWindow::onFolderChanged()
{
    if (m_configWatcher->files().contains(m_configPath) || !QFileInfo::exists(m_configPath))
        return;
    m_configWatcher->addPath(m_configPath);
    emit updateChildren();
}

// Escape closes, and so deletes, the window; an ignored key goes on to the parent widget, if there
// is one.
void ConfigWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        event->ignore();
}
