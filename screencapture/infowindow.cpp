/*
 * Builds a small window with two centred text lines above a two-column shortcut table. The
 * constructor installs the vertical layout first, because both init helpers add their widgets
 * through layout(), and shows the window as its last step. The table is filled once from two
 * parallel static lists, translated row by row. Escape closes the window.
 */
#include "infowindow.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

// QT_TR_NOOP only marks the literals for extraction; the lookup happens in initInfoTable(), when a
// translator can be installed.
const QStringList InfoWindow::m_keys = {
    QT_TR_NOOP("←↓↑→"),    QT_TR_NOOP("SHIFT + ←↓↑→"), QT_TR_NOOP("ESC"),         QT_TR_NOOP("CTRL + C"),
    QT_TR_NOOP("CTRL + S"), QT_TR_NOOP("CTRL + Z"),      QT_TR_NOOP("Right Click"), QT_TR_NOOP("Mouse Wheel"),
};

// Needs an entry for each key: initInfoTable() loops over the size of m_keys and reads this list
// with at(i). Index 2, for example, pairs "ESC" with "Quit capture".
const QStringList InfoWindow::m_description = {
    QT_TR_NOOP("Move selection 1px"),
    QT_TR_NOOP("Resize selection 1px"),
    QT_TR_NOOP("Quit capture"),
    QT_TR_NOOP("Copy to clipboard"),
    QT_TR_NOOP("Save selection as a file"),
    QT_TR_NOOP("Undo the last modification"),
    QT_TR_NOOP("Show color picker"),
    QT_TR_NOOP("Change the tool's thickness"),
};

InfoWindow::InfoWindow(QWidget *parent)
    : QWidget(parent)
{
    // Closing frees the object, so it has to live on the heap and its pointer is dead after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":img/snapquill.png")));
    setWindowTitle(tr("About"));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignHCenter);
    initLabels();
    initInfoTable();
    layout->addStretch();
    show();
}

void InfoWindow::initLabels()
{
    auto *versionLabel = new QLabel(this);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    const QString version = QCoreApplication::applicationVersion();
    // The two-argument arg() fills both places in one pass, so a "%2" inside the version text
    // stays as it is. QT_VERSION_STR names the Qt used for the build, not the one loaded at run
    // time.
    versionLabel->setText(tr("Snapquill %1, built with Qt %2")
                              .arg(version.isEmpty() ? tr("(no version)") : version, QStringLiteral(QT_VERSION_STR)));
    versionLabel->setAlignment(Qt::AlignHCenter);
    layout()->addWidget(versionLabel);

    auto *licenseLabel = new QLabel(tr("Licence: see the licence file that comes with this program."), this);
    licenseLabel->setObjectName(QStringLiteral("licenseLabel"));
    licenseLabel->setAlignment(Qt::AlignHCenter);
    layout()->addWidget(licenseLabel);
}

void InfoWindow::initInfoTable()
{
    auto *table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("shortcutTable"));
    table->setToolTip(tr("Available shortcuts in the screen capture mode."));
    table->setColumnCount(2);
    // The rows must exist before setItem() is called for them.
    table->setRowCount(m_keys.size());
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);   // nothing changes after building
    table->verticalHeader()->hide();
    table->setHorizontalHeaderLabels({tr("Key"), tr("Description")});
    for (int i = 0; i < m_keys.size(); ++i) {
        // tr() takes a char pointer, so the key goes through UTF-8, which keeps the arrow
        // characters intact. The table owns the items.
        table->setItem(i, 0, new QTableWidgetItem(tr(m_keys.at(i).toUtf8().constData())));
        table->setItem(i, 1, new QTableWidgetItem(tr(m_description.at(i).toUtf8().constData())));
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->setMinimumWidth(400);
    table->setMaximumWidth(600);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout()->addWidget(table);
}

void InfoWindow::keyPressEvent(QKeyEvent *event)
{
    // Other keys are ignored so that they can travel on to a parent widget.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        event->ignore();
}
