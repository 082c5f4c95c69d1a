/*
 * Shows installed applications by category and opens the captured image with the one clicked.
 * build() reads the desktop entries, initAppMap() groups them, and a list per category is filled
 * with items whose data roles carry all that launch() needs. Typing in the search field swaps the
 * tabs for a single list of matches drawn from the same map. The image is written to a temporary
 * file at the first launch and reused for later ones while the window stays open.
 */
#include "applauncherwidget.h"

#include "confighandler.h"
#include "globalvalues.h"
#include "terminallauncher.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// Category to theme icon name. QMap iterates in key order, so this also fixes the order of the
// tabs and of the search results. "Multimedia" is the group that initAppMap() puts together; a
// category without an entry here is never shown.
const QMap<QString, QString> catIconNames = {
    {QStringLiteral("Development"), QStringLiteral("applications-development")},
    {QStringLiteral("Graphics"), QStringLiteral("applications-graphics")},
    {QStringLiteral("Multimedia"), QStringLiteral("applications-multimedia")},
    {QStringLiteral("Network"), QStringLiteral("preferences-system-network")},
    {QStringLiteral("Office"), QStringLiteral("applications-office")},
    {QStringLiteral("Science"), QStringLiteral("applications-science")},
    {QStringLiteral("Settings"), QStringLiteral("preferences-desktop")},
    {QStringLiteral("System"), QStringLiteral("preferences-system")},
    {QStringLiteral("Utility"), QStringLiteral("applications-utilities")},
};

// A character of a pattern taken literally in a regular expression.
void appendLiteral(QString& rx, QChar c)
{
    // A backslash before ASCII punctuation makes it literal, so "c++" becomes c\+\+. Letters and
    // digits must stay bare, as \d or \b would gain a meaning of their own.
    if (c.unicode() < 0x80 && !c.isLetterOrNumber())
        rx += QLatin1Char('\\');
    rx += c;
}

// A shell wildcard (* any run, ? one character, [...] a set, [!...] its complement) as a regular
// expression found anywhere in a text. Qt's own conversion stops * and ? at "/", as for file
// paths; application names and descriptions are no paths, so here they match "/" too.
QString wildcardAnywhere(const QString& pattern)
{
    QString rx;
    const int n = pattern.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            rx += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // Looks for the closing bracket first and writes nothing until it is found: "[!a-c]*"
            // becomes [^a-c].* while "a[b" becomes a\[b.
            int j = i + 1;
            const bool negated = j < n && (pattern.at(j) == QLatin1Char('!') || pattern.at(j) == QLatin1Char('^'));
            if (negated)
                ++j;
            const int first = j;
            if (j < n && pattern.at(j) == QLatin1Char(']'))
                ++j;   // a "]" right after the opening bracket is a member
            while (j < n && pattern.at(j) != QLatin1Char(']'))
                ++j;
            if (j >= n) {
                appendLiteral(rx, c);   // never closed: a plain "["
                continue;
            }
            rx += negated ? QStringLiteral("[^") : QStringLiteral("[");
            for (int k = first; k < j; ++k) {
                const QChar m = pattern.at(k);
                // These characters could end, negate or escape the set if copied bare: "[]a]"
                // becomes [\]a].
                if (m == QLatin1Char('\\') || m == QLatin1Char('[') || m == QLatin1Char(']') || m == QLatin1Char('^'))
                    rx += QLatin1Char('\\');
                rx += m;   // "-" stays a range
            }
            rx += QLatin1Char(']');
            // Leaves i on the closing bracket; the loop's own step then moves past it.
            i = j;
        } else {
            appendLiteral(rx, c);
        }
    }
    return rx;
}

} // namespace

LauncherItemDelegate::LauncherItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Draws the whole item itself, without the base class: the highlight, the icon centred a quarter
// of the way down, and the name wrapped in the lower half.
void LauncherItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect& rect = option.rect;
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        painter->save();
        painter->setPen(Qt::transparent);
        painter->setBrush(QApplication::palette().highlight());
        // drawRect() with a pen covers one pixel more to the right and below, so the rectangle is
        // made one smaller to stay within the item.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    const int side = int(GlobalValues::buttonBaseSize() * 1.3);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QPixmap pixmap = icon.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off);
    if (!pixmap.isNull()) {
        painter->drawPixmap(rect.x() + rect.width() / 2 - side / 2, rect.y() + rect.height() / 4 - side / 2, side,
                            side, pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    const QRect textRect(rect.x(), rect.y() + rect.height() / 2, rect.width(), rect.height() / 2);
    painter->drawText(textRect, Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
}

QSize LauncherItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Goes with the sizes used in paint(): for a base of 40 the item is 128 x 148 and the icon 52,
    // drawn from 11 to 63, clear of the text that starts at 74.
    return QSize(int(GlobalValues::buttonBaseSize() * 3.2), int(GlobalValues::buttonBaseSize() * 3.7));
}

// The user's own entries are read before the system-wide ones.
AppLauncherWidget::AppLauncherWidget(const QPixmap& image, QWidget* parent)
    : AppLauncherWidget(image,
                        {QDir::homePath() + QStringLiteral("/.local/share/applications/"),
                         QStringLiteral("/usr/share/applications/")},
                        parent)
{
}

AppLauncherWidget::AppLauncherWidget(const QPixmap& image, const QStringList& appFolders, QWidget* parent)
    : QWidget(parent), m_pixmap(image)
{
    build(appFolders);
}

void AppLauncherWidget::build(const QStringList& appFolders)
{
    // Closing deletes the window, so it must be created with new and no pointer to it used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":img/snapquill.png")));
    setWindowTitle(tr("Open With"));
    m_keepOpen = ConfigHandler().keepOpenAppLauncherValue();

    // All folders have to be parsed before initAppMap() asks the parser for its groups.
    for (const QString& folder : appFolders)
        m_parser.processDirectory(QDir(folder));
    initAppMap();

    const int base = GlobalValues::buttonBaseSize();
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setIconSize(QSize(base, base));
    for (auto it = catIconNames.cbegin(); it != catIconNames.cend(); ++it) {
        const QString& cat = it.key();
        // A category the parser did not return gets no tab. "Multimedia" is put into the map in
        // every case, so its tab appears even when empty.
        if (!m_appsMap.contains(cat))
            continue;
        auto* list = new QListWidget();
        initListWidget(list);
        addAppsToListWidget(list, m_appsMap.value(cat));
        const int tab = m_tabWidget->addTab(list, QIcon::fromTheme(it.value()), QString());
        m_tabWidget->setTabToolTip(tab, cat);
        // The content is an image, so the graphics programs are the tab shown at the start.
        if (cat == QLatin1String("Graphics"))
            m_tabWidget->setCurrentIndex(tab);
    }

    m_terminalCheckbox = new QCheckBox(tr("Launch in terminal"), this);
    m_keepOpenCheckbox = new QCheckBox(tr("Keep open after selection"), this);
    m_keepOpenCheckbox->setChecked(m_keepOpen);
    connect(m_keepOpenCheckbox, &QCheckBox::clicked, this, &AppLauncherWidget::checkboxClicked);

    m_lineEdit = new QLineEdit(this);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &AppLauncherWidget::searchChanged);
    m_filterList = new QListWidget(this);
    // Stays hidden until there is search text; searchChanged() shows either this list or the tabs,
    // never both.
    m_filterList->hide();
    initListWidget(m_filterList);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_filterList);
    m_layout->addWidget(m_tabWidget);
    m_layout->addWidget(m_lineEdit);
    m_layout->addWidget(m_keepOpenCheckbox);
    m_layout->addWidget(m_terminalCheckbox);
    m_lineEdit->setFocus();
}

// Merges the three audio and video categories into "Multimedia". An application listed under both
// "AudioVideo" and "Audio" is taken once, and the separate keys are removed so that the map holds
// just the merged group.
void AppLauncherWidget::initAppMap()
{
    const QStringList categories{"AudioVideo", "Audio",    "Video",  "Development", "Graphics", "Network",
                                 "Office",     "Science", "Settings", "System",     "Utility"};
    m_appsMap = m_parser.getAppsByCategory(categories);
    QVector<DesktopAppData> multimedia;
    for (const QString& cat : {QStringLiteral("AudioVideo"), QStringLiteral("Audio"), QStringLiteral("Video")}) {
        if (!m_appsMap.contains(cat))
            continue;
        for (const DesktopAppData& app : m_appsMap.value(cat)) {
            if (!multimedia.contains(app))
                multimedia.append(app);
        }
        m_appsMap.remove(cat);
    }
    m_appsMap.insert(QStringLiteral("Multimedia"), multimedia);
}

void AppLauncherWidget::initListWidget(QListWidget* widget)
{
    // setItemDelegate() does not take ownership; having the list as parent is what frees the
    // delegate.
    widget->setItemDelegate(new LauncherItemDelegate(widget));
    widget->setViewMode(QListWidget::IconMode);
    widget->setResizeMode(QListView::Adjust);
    widget->setSpacing(4);
    widget->setFlow(QListView::LeftToRight);
    widget->setDragEnabled(false);
    widget->setMinimumWidth(GlobalValues::buttonBaseSize() * 11);
    // The category lists and the search list share this slot; the index passed along reads from
    // the list that was clicked.
    connect(widget, &QListWidget::clicked, this, &AppLauncherWidget::launch);
}

void AppLauncherWidget::addAppsToListWidget(QListWidget* widget, const QVector<DesktopAppData>& apps)
{
    for (const DesktopAppData& app : apps) {
        auto* item = new QListWidgetItem(app.icon, app.name);
        // launch() relies on these roles: the command in UserRole, the terminal flag in the one
        // after it, and the icon and name in the standard roles. A change here has to be made
        // there too.
        item->setData(Qt::UserRole, app.exec);
        item->setData(Qt::UserRole + 1, app.inTerminal);
        item->setToolTip(app.description);
        item->setForeground(QBrush(palette().color(foregroundRole())));
        widget->addItem(item);
    }
}

// Gives launch() a readable image file, writing one if there is none yet or the earlier one has
// gone. m_tempFile is set only after a complete write, so a failure is tried again at the next
// click.
bool AppLauncherWidget::writeTemporaryImage()
{
    if (!m_tempFile.isEmpty() && QFileInfo(m_tempFile).isReadable())
        return true;
    // A fresh, unpredictable name in the user's own runtime folder; the window never removes it.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QTemporaryFile file(folder + QStringLiteral("/capture-XXXXXX.png"));
    // With automatic removal the file would vanish when this function returns, before the started
    // program could open it.
    file.setAutoRemove(false);
    // The empty folder is tested before open(), as the template would otherwise point at the root
    // folder. flush() comes last so that an error in writing out buffered data counts as a failure
    // too.
    if (folder.isEmpty() || !file.open() || !m_pixmap.save(&file, "PNG") || !file.flush()) {
        // Automatic removal is off, so a partly written file has to be deleted by hand.
        file.remove();
        QMessageBox::about(this, tr("Error"), tr("Unable to write in") + QLatin1Char(' ') + folder);
        return false;
    }
    m_tempFile = file.fileName();
    return true;
}

void AppLauncherWidget::launch(const QModelIndex& index)
{
    // Without an image there is nothing to open; the window stays up, whatever the keep-open
    // setting.
    if (!writeTemporaryImage())
        return;
    const QStringList command = expandDesktopExec(index.data(Qt::UserRole).toString(), m_tempFile,
                                                  index.data(Qt::DecorationRole).value<QIcon>().name(),
                                                  index.data(Qt::DisplayRole).toString());
    // Either the application's entry or the checkbox is enough to ask for a terminal.
    const bool inTerminal = index.data(Qt::UserRole + 1).toBool() || m_terminalCheckbox->isChecked();
    // Tested before the other branches because first() must not be called on an empty list.
    if (command.isEmpty()) {
        QMessageBox::about(this, tr("Error"), tr("Unable to launch the application."));
    } else if (inTerminal) {
        if (!TerminalLauncher::launchDetached(command))
            QMessageBox::about(this, tr("Error"), tr("Unable to launch in terminal."));
    } else {
        // The program and its arguments are passed separately and no shell is involved, so a space
        // in the file path does not split it.
        QProcess::startDetached(command.first(), command.mid(1));
    }
    // Reached after a failed launch as well, once its message has been dismissed.
    if (!m_keepOpen)
        close();
}

void AppLauncherWidget::checkboxClicked(bool enabled)
{
    m_keepOpen = enabled;
    ConfigHandler().setKeepOpenAppLauncher(enabled);
    // No loop arises: setChecked() does not emit clicked(), the signal this slot is connected to.
    m_keepOpenCheckbox->setChecked(enabled);
}

void AppLauncherWidget::searchChanged(const QString& text)
{
    // Clearing the field brings the tabs back; the old matches stay in the hidden list until the
    // next search clears it.
    if (text.isEmpty()) {
        m_filterList->hide();
        m_tabWidget->show();
        return;
    }
    m_tabWidget->hide();
    m_filterList->show();
    m_filterList->clear();
    // The pattern is not anchored, so "edit" finds "Text Editor". A reversed range such as "[z-a]"
    // makes the expression invalid, and then nothing matches.
    const QRegularExpression regexp(wildcardAnywhere(text), QRegularExpression::CaseInsensitiveOption);
    QVector<DesktopAppData> kept;
    for (auto it = catIconNames.cbegin(); it != catIconNames.cend(); ++it) {
        if (!m_appsMap.contains(it.key()))
            continue;
        for (const DesktopAppData& app : m_appsMap.value(it.key())) {
            // An application can belong to several categories; it is listed once, where it is
            // first met.
            if (kept.contains(app))
                continue;
            if (regexp.match(app.name).hasMatch() || regexp.match(app.description).hasMatch())
                kept.append(app);
        }
    }
    addAppsToListWidget(m_filterList, kept);
}

void showOpenWithMenu(const QPixmap& image)
{
    // Created without a parent and not kept: the window frees itself when closed.
    auto* widget = new AppLauncherWidget(image);
    widget->show();
}
