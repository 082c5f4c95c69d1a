#pragma once

#include "yqscreenshot_global.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

/// The general page: switches, and export, import and reset of the whole settings file.
/// GUI thread only.
class YQSCREENSHOT_EXPORT GeneneralConf : public QWidget
{
    Q_OBJECT
public:
    explicit GeneneralConf(QWidget *parent = nullptr);

    /// The questions the page asks the user; by default Qt's file dialogs and message boxes.
    struct Prompts {
        /// Target of an export, empty when cancelled.
        std::function<QString(QWidget *parent, const QString &title, const QString &proposedName)> saveFile;
        /// Source of an import, empty when cancelled.
        std::function<QString(QWidget *parent, const QString &title)> openFile;
        std::function<bool(QWidget *parent, const QString &title, const QString &text)> confirm;
        std::function<void(QWidget *parent, const QString &title, const QString &text)> inform;
    };
    static Prompts dialogPrompts();
    void setPrompts(const Prompts &prompts);

public slots:
    void updateComponents();

private slots:
    void showHelpChanged(bool checked);
    void showDesktopNotificationChanged(bool checked);
    void showTrayIconChanged(bool checked);
    void autostartChanged(bool checked);
    void importConfiguration();
    void exportFileConfiguration();
    void resetConfiguration();

private:
    QCheckBox *addCheckBox(const QString &objectName, const QString &text, const QString &tooltip,
                           bool checked, void (GeneneralConf::*slot)(bool));
    void initConfigButtons();

    QVBoxLayout *m_layout = nullptr;
    QCheckBox *m_helpMessage = nullptr;
    QCheckBox *m_sysNotifications = nullptr;
    QCheckBox *m_autostart = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    Prompts m_prompts;
};
