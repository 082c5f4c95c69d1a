/*
 * Builds a settings page whose check boxes write each click straight to the configuration and
 * whose buttons export, import or reset the stored settings. There is no separate save step: the
 * slot behind a box opens a short-lived ConfigHandler and stores one value. updateComponents()
 * carries values the other way, from the store into the boxes. Questions and messages for the user
 * go through the function objects in m_prompts, so setPrompts() can replace the dialogs without
 * touching the button slots.
 */
#include "geneneralconf.h"

#include "confighandler.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

GeneneralConf::GeneneralConf(QWidget *parent)
    : QWidget(parent)
    , m_prompts(dialogPrompts())
{
    // Must exist before the first addCheckBox() call, which adds its box to this layout.
    m_layout = new QVBoxLayout(this);
    m_layout->setAlignment(Qt::AlignTop);
    ConfigHandler config;
    m_helpMessage = addCheckBox(QStringLiteral("showHelp"), tr("Show help message"),
                                tr("Show the help message at the beginning in the capture mode."),
                                config.showHelpValue(), &GeneneralConf::showHelpChanged);
    m_sysNotifications = addCheckBox(QStringLiteral("showDesktopNotification"), tr("Show desktop notifications"),
                                     tr("Show desktop notifications"), config.desktopNotificationValue(),
                                     &GeneneralConf::showDesktopNotificationChanged);
    m_autostart = addCheckBox(QStringLiteral("launchAtStartup"), tr("Launch at startup"), tr("Launch Snapquill"),
                              config.startupLaunchValue(), &GeneneralConf::autostartChanged);
    // The stretch takes up the spare height, which keeps the configuration buttons at the bottom
    // of the page.
    m_layout->addStretch();
    initConfigButtons();
    updateComponents();
}

// Each function opens a modal dialog and returns once the user has answered, so the slots can use
// the result directly.
GeneneralConf::Prompts GeneneralConf::dialogPrompts()
{
    Prompts p;
    p.saveFile = [](QWidget *parent, const QString &title, const QString &proposedName) {
        return QFileDialog::getSaveFileName(parent, title, proposedName);
    };
    p.openFile = [](QWidget *parent, const QString &title) {
        return QFileDialog::getOpenFileName(parent, title);
    };
    p.confirm = [](QWidget *parent, const QString &title, const QString &text) {
        // Closing the message box without choosing Yes counts as a refusal.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    p.inform = [](QWidget *parent, const QString &title, const QString &text) {
        QMessageBox::information(parent, title, text);
    };
    return p;
}

// Replaces the whole set, so the caller has to fill in all four functions: calling an empty
// std::function throws std::bad_function_call.
void GeneneralConf::setPrompts(const Prompts &prompts)
{
    m_prompts = prompts;
}

QCheckBox *GeneneralConf::addCheckBox(const QString &objectName, const QString &text, const QString &tooltip,
                                      bool checked, void (GeneneralConf::*slot)(bool))
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(objectName);
    box->setToolTip(tooltip);
    box->setChecked(checked);
    // clicked is emitted for user actions but not for setChecked(), so loading values into the
    // boxes does not write them back to the store. With toggled, updateComponents() would trigger
    // the slots.
    connect(box, &QCheckBox::clicked, this, slot);
    m_layout->addWidget(box);
    return box;
}

void GeneneralConf::initConfigButtons()
{
    auto *group = new QGroupBox(tr("Configuration File"), this);
    group->setFlat(true);
    auto *row = new QHBoxLayout(group);
    m_exportButton = new QPushButton(tr("Export"), group);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    connect(m_exportButton, &QPushButton::clicked, this, &GeneneralConf::exportFileConfiguration);
    m_importButton = new QPushButton(tr("Import"), group);
    m_importButton->setObjectName(QStringLiteral("importButton"));
    connect(m_importButton, &QPushButton::clicked, this, &GeneneralConf::importConfiguration);
    m_resetButton = new QPushButton(tr("Reset"), group);
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    connect(m_resetButton, &QPushButton::clicked, this, &GeneneralConf::resetConfiguration);
    row->addWidget(m_exportButton);
    row->addWidget(m_importButton);
    row->addWidget(m_resetButton);
    m_layout->addWidget(group);
}

// Rereads the three values through one handler. The boxes must already exist, which is why the
// constructor calls this last.
void GeneneralConf::updateComponents()
{
    ConfigHandler config;
    m_helpMessage->setChecked(config.showHelpValue());
    m_sysNotifications->setChecked(config.desktopNotificationValue());
    m_autostart->setChecked(config.startupLaunchValue());
}

void GeneneralConf::showHelpChanged(bool checked)
{
    ConfigHandler().setShowHelp(checked);
}

void GeneneralConf::showDesktopNotificationChanged(bool checked)
{
    ConfigHandler().setDesktopNotification(checked);
}

void GeneneralConf::showTrayIconChanged(bool) {}

void GeneneralConf::autostartChanged(bool checked)
{
    ConfigHandler().setStartupLaunch(checked);
}

void GeneneralConf::importConfiguration()
{
    const QString fileName = m_prompts.openFile(this, tr("Import"));
    if (fileName.isEmpty())
        return;
    QFile source(fileName);
    // Opening the file first is only a test of readability; it lets an unreadable source be
    // reported differently from a failed import.
    if (!source.open(QIODevice::ReadOnly)) {
        m_prompts.inform(this, tr("Error"), tr("Unable to read file."));
        return;
    }
    // importFrom() takes the path, not this handle, so the file is released before the import
    // begins.
    source.close();
    // A whole-file replacement: the store keeps its old content when anything fails.
    if (!ConfigHandler().importFrom(fileName))
        m_prompts.inform(this, tr("Error"), tr("Unable to write file."));
}

void GeneneralConf::exportFileConfiguration()
{
    // The last argument is the name proposed in the dialog; a cancelled dialog returns an empty
    // string and ends the export silently.
    const QString fileName = m_prompts.saveFile(this, tr("Save File"), QStringLiteral("snapquill.conf"));
    if (fileName.isEmpty())
        return;
    ConfigHandler config;
    bool written = false;
    if (QFile::exists(config.configFilePath())) {
        // The target is replaced only once the copy is complete.
        written = config.exportTo(fileName);
    } else {
        // Nothing stored yet: the export of an all-default store is an empty file.
        QSaveFile target(fileName);
        // QSaveFile writes to a temporary file and renames it in commit(). If open() fails,
        // commit() is skipped and the result stays false, which leads to the error message below.
        written = target.open(QIODevice::WriteOnly) && target.commit();
    }
    if (!written)
        m_prompts.inform(this, tr("Error"), tr("Unable to write file."));
}

void GeneneralConf::resetConfiguration()
{
    // Nothing is changed unless the user confirms.
    if (m_prompts.confirm(this, tr("Confirm Reset"), tr("Are you sure you want to reset the configuration?")))
        ConfigHandler().setDefaults();
}
