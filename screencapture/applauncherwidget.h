#pragma once

#include "desktopfileparser.h"
#include "yqscreenshot_global.h"

#include <QMap>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QTabWidget;
class QVBoxLayout;

// Paints one application: its icon in the upper half, its name below.
class YQSCREENSHOT_EXPORT LauncherItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LauncherItemDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// "Open With": the installed applications by category, a search field, and the launch of the chosen one
// on the capture written to a private temporary PNG.
class YQSCREENSHOT_EXPORT AppLauncherWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AppLauncherWidget(const QPixmap& image, QWidget* parent = nullptr);
    // The folders read instead of the user's and the system's application folders.
    AppLauncherWidget(const QPixmap& image, const QStringList& appFolders, QWidget* parent = nullptr);

private slots:
    void launch(const QModelIndex& index);
    void checkboxClicked(bool enabled);
    void searchChanged(const QString& text);

private:
    void build(const QStringList& appFolders);
    void initAppMap();
    void initListWidget(QListWidget* widget);
    void addAppsToListWidget(QListWidget* widget, const QVector<DesktopAppData>& apps);
    bool writeTemporaryImage();

    DesktopFileParser m_parser;
    QPixmap m_pixmap;
    QString m_tempFile;
    bool m_keepOpen = false;
    QMap<QString, QVector<DesktopAppData>> m_appsMap;
    QCheckBox* m_keepOpenCheckbox = nullptr;
    QCheckBox* m_terminalCheckbox = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QListWidget* m_filterList = nullptr;
    QTabWidget* m_tabWidget = nullptr;
};

YQSCREENSHOT_EXPORT void showOpenWithMenu(const QPixmap& image);
