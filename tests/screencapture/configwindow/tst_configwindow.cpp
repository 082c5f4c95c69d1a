// The configuration window: its pages, refreshing on any change of the settings file, and the
// general page's switches, export, import and reset.
#include "../iconpicture.h"
#include "../settingsshot.h"
#include "buttonlistview.h"
#include "capturebutton.h"
#include "confighandler.h"
#include "configwindow.h"
#include "filenameeditor.h"
#include "geneneralconf.h"
#include "globalvalues.h"
#include "visualseditor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using B = CaptureButton;

namespace {

// Answers the general page's questions as a user would, and records what it was told.
struct ScriptedUser {
    // Empty stands for a cancelled dialog; the same goes for openSource.
    QString saveTarget;
    QString openSource;
    bool confirmAnswer = false;
    // One entry for each prompt, in order: title and text joined by '|', or the title alone when a
    // file to open is asked for.
    QStringList told;
    // Counts questions only; inform() adds to told but not here.
    int asked = 0;

    // The functions keep a pointer to this object, so it has to outlive the window that uses them
    // and must stay at its address.
    GeneneralConf::Prompts prompts()
    {
        GeneneralConf::Prompts p;
        p.saveFile = [this](QWidget *, const QString &title, const QString &proposed) {
            ++asked;
            told << title + QLatin1Char('|') + proposed;
            return saveTarget;
        };
        p.openFile = [this](QWidget *, const QString &title) {
            ++asked;
            told << title;
            return openSource;
        };
        p.confirm = [this](QWidget *, const QString &title, const QString &text) {
            ++asked;
            told << title + QLatin1Char('|') + text;
            return confirmAnswer;
        };
        p.inform = [this](QWidget *, const QString &title, const QString &text) {
            told << title + QLatin1Char('|') + text;
        };
        return p;
    }
};

QString storePath() { return ConfigHandler().configFilePath(); }

// A file that cannot be opened gives the same empty result as an empty file, so tests for which
// this matters also check that the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program writing the settings file, either in place or by replacing it.
void writeOutside(const QByteArray &content, bool replace)
{
    if (replace) {
        // QSaveFile writes to a temporary file and commit() renames it over the old one. The path
        // then names a new file, and a watch on the old one no longer helps.
        QSaveFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        QVERIFY(f.commit());
    } else {
        // Here the file stays the same and is emptied before it is written, so a reader can for a
        // moment see no settings. The destructor closes it and writes out what is buffered.
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
}

} // namespace

class ConfigWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // A window that has closed and deleted itself leaves the QPointer null, and deleting null does
    // nothing.
    void cleanup() { delete m_window; }

    void windowAndTabs();
    void outsideEditRefreshesPages_data();
    void outsideEditRefreshesPages();
    void storeCreatedWhileOpenIsWatched();
    void pageWriteRefreshesOtherPages();
    void escapeClosesAndDeletes();
    void otherKeysAreIgnored();
    void switchesStore_data();
    void switchesStore();
    void launchAtStartupUnticksOnRefresh();
    void exportCancelled();
    void exportReplacesExisting();
    void exportWithoutStoreWritesEmptyFile();
    void exportToUnwritablePlace();
    void importUnreadable();
    void importRefreshesAllPages();
    void reset_data();
    void reset();
    void resetAsksWithAQuestionBox();
    void screenshots();

private:
    ConfigWindow *open();
    GeneneralConf *general() { return m_window->findChild<GeneneralConf *>(); }
    QCheckBox *box(const char *name) { return m_window->findChild<QCheckBox *>(QLatin1String(name)); }
    QLineEdit *patternField() { return m_window->findChild<QLineEdit *>(QStringLiteral("patternField")); }
    ButtonListView *buttonList() { return m_window->findChild<ButtonListView *>(); }
    // The list has one row for each offered type, in the order of getIterableButtonTypes(), so the
    // index there is also the row.
    Qt::CheckState rowOf(B::ButtonType t)
    {
        return buttonList()->item(B::getIterableButtonTypes().indexOf(t))->checkState();
    }
    // click() runs the directly connected slots before it returns, so what a button has done can
    // be checked on the next line.
    void press(const char *name) { m_window->findChild<QPushButton *>(QLatin1String(name))->click(); }

    // Turns null by itself when the window is deleted; the tests on closing rely on it.
    QPointer<ConfigWindow> m_window;
    ScriptedUser m_user;
    QTemporaryDir m_dir;
};

// Each test starts with default values and no settings file; the first setter or outside write
// creates it. The assignment to m_user clears its records but keeps the object in place, so
// functions from prompts() stay valid.
void ConfigWindowTest::init()
{
    ConfigHandler().setDefaults();
    QFile::remove(storePath());
    m_user = ScriptedUser();
}

// Pages read the store as they are built, so a test that wants certain values shown from the start
// writes them before this call. The scripted prompts go in before a button can be pressed, as a
// real dialog would wait for a user.
ConfigWindow *ConfigWindowTest::open()
{
    m_window = new ConfigWindow;
    general()->setPrompts(m_user.prompts());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("configuration window not exposed");
    return m_window;
}

void ConfigWindowTest::windowAndTabs()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Configuration"));
    QCOMPARE(m_window->count(), 3);
    // The order of the pages matters: other tests choose them by index, 0 for the interface and 2
    // for the general page.
    QVERIFY(qobject_cast<VisualsEditor *>(m_window->widget(0)));
    QVERIFY(qobject_cast<FileNameEditor *>(m_window->widget(1)));
    QVERIFY(qobject_cast<GeneneralConf *>(m_window->widget(2)));
    QCOMPARE(m_window->tabText(0), QStringLiteral("Interface"));
    QCOMPARE(m_window->tabText(1), QStringLiteral("Filename Editor"));
    QCOMPARE(m_window->tabText(2), QStringLiteral("General"));
    // Each tab shows its picture, drawn to stand out from the window's background.
    const QColor background = m_window->palette().color(QPalette::Window);
    for (int i = 0; i < m_window->count(); ++i)
        QVERIFY2(showsIconFor(m_window->tabIcon(i), background), qPrintable(m_window->tabText(i)));
    // The minimum size grows with the base button size: a base of 37, for example, gives 444 by
    // 444.
    const int min = GlobalValues::buttonBaseSize() * 12;
    QCOMPARE(m_window->minimumSize(), QSize(min, min));
    QVERIFY(m_window->testAttribute(Qt::WA_DeleteOnClose));
}

void ConfigWindowTest::outsideEditRefreshesPages_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("edited in place") << false;
    QTest::newRow("replaced by an editor") << true;
}

void ConfigWindowTest::outsideEditRefreshesPages()
{
    QFETCH(bool, replace);
    // Written before the window opens, so the page shows "first" without any refresh.
    ConfigHandler().setFilenamePattern(QStringLiteral("first"));
    open();
    QSignalSpy refreshed(m_window.data(), &ConfigWindow::updateChildren);
    QCOMPARE(patternField()->text(), QStringLiteral("first"));
    QVERIFY(box("showHelp")->isChecked());

    // 0 is the pencil and 12 is exit. Send, which is on by default, is not in the list, so its row
    // has to lose its tick.
    writeOutside("[General]\nshowHelp=false\nfilenamePattern=second\nbuttons=0, 12\n", replace);
    // The news of a file change arrives through the event loop, so the test polls instead of
    // comparing at once.
    QTRY_COMPARE(patternField()->text(), QStringLiteral("second"));
    QTRY_VERIFY(!box("showHelp")->isChecked());
    QCOMPARE(rowOf(B::TYPE_PENCIL), Qt::Checked);
    QCOMPARE(rowOf(B::TYPE_SEND), Qt::Unchecked);

    // Still watched after the first change, whichever way the file was written.
    refreshed.clear();
    writeOutside("[General]\nshowHelp=true\nfilenamePattern=third-and-longer\n", replace);
    QTRY_COMPARE(patternField()->text(), QStringLiteral("third-and-longer"));
    QTRY_VERIFY(box("showHelp")->isChecked());
    QVERIFY(refreshed.count() >= 1);
}

void ConfigWindowTest::storeCreatedWhileOpenIsWatched()
{
    // init() has removed the file, so the window opens with nothing there to watch. The first
    // write creates it, the second changes it, and both have to reach the page.
    QVERIFY(!QFile::exists(storePath()));
    open();
    writeOutside("[General]\nfilenamePattern=created\n", false);
    QTRY_COMPARE(patternField()->text(), QStringLiteral("created"));
    writeOutside("[General]\nfilenamePattern=changed-again\n", false);
    QTRY_COMPARE(patternField()->text(), QStringLiteral("changed-again"));
}

void ConfigWindowTest::pageWriteRefreshesOtherPages()
{
    ConfigHandler().setFilenamePattern(QStringLiteral("stored"));
    open();
    // The list has to be on the visible page to have a layout and take a real click.
    m_window->setCurrentIndex(0);
    // This text is only in the field. When it goes back to "stored", the change made on the
    // interface page has refreshed the filename page too; a refresh discards edits that were not
    // saved.
    patternField()->setText(QStringLiteral("unsaved"));
    QSignalSpy refreshed(m_window.data(), &ConfigWindow::updateChildren);
    ButtonListView *l = buttonList();
    const int row = B::getIterableButtonTypes().indexOf(B::TYPE_PENCIL);
    // An item view gets its mouse events through the viewport, and visualItemRect() is in the
    // viewport's coordinates.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    QTRY_VERIFY(refreshed.count() >= 1);
    QCOMPARE(patternField()->text(), QStringLiteral("stored"));
    QCOMPARE(rowOf(B::TYPE_PENCIL), Qt::Checked);
    // The new button joins the default two, and the read puts it first by priority.
    QCOMPARE(ConfigHandler().getButtons(), (QVector<B::ButtonType>{B::TYPE_PENCIL, B::TYPE_EXIT, B::TYPE_SEND}));
}

void ConfigWindowTest::escapeClosesAndDeletes()
{
    open();
    m_window->setCurrentIndex(2);
    // The key needs an active window, or its route to the window would not be that of a real key
    // press.
    QVERIFY(activateSettingsWindow(m_window));
    // A key that the page does not take passes on to the window.
    QTest::keyClick(general(), Qt::Key_Escape);
    // Closing deletes the window later, from the event loop, so the pointer turns null only after
    // some events have run.
    QTRY_VERIFY(m_window.isNull());
}

void ConfigWindowTest::otherKeysAreIgnored()
{
    open();
    QTest::keyClick(m_window, Qt::Key_A);
    QTest::keyClick(m_window, Qt::Key_Return);
    // A delete that waits in the queue would go unnoticed, so it is carried out here: had one of
    // the keys closed the window, m_window would now be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_window.isNull());
    QVERIFY(m_window->isVisible());
}

// Each row names a check box and the settings key behind it; the two happen to be equal, but are
// looked up separately.
void ConfigWindowTest::switchesStore_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("help") << "showHelp" << "showHelp";
    QTest::newRow("notifications") << "showDesktopNotification" << "showDesktopNotification";
}

void ConfigWindowTest::switchesStore()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    open();
    // The temporary byte array lives to the end of this statement, long enough for the search by
    // name.
    QCheckBox *b = box(name.toLatin1().constData());
    // Both switches are on by default, so the first click stores false and the second true.
    QVERIFY(b->isChecked());
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!b->isChecked());
    // A new QSettings reads the file's settings, not the state of the window.
    QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value(key).toBool(), false);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value(key).toBool(), true);
}

void ConfigWindowTest::launchAtStartupUnticksOnRefresh()
{
    open();
    QCheckBox *b = box("launchAtStartup");
    QVERIFY(!b->isChecked());
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(b->isChecked());
    // The refresh is raised by hand, with no change of the file. The page reads the setting again,
    // which stays false whatever was set, so the tick goes away.
    emit m_window->updateChildren();
    QVERIFY(!b->isChecked());
}

void ConfigWindowTest::exportCancelled()
{
    // Creates a store, so there would be something to export if the empty answer were not taken as
    // a cancel.
    ConfigHandler().setShowHelp(false);
    open();
    press("exportButton");
    // One entry only: the question with the proposed file name, and no message after it.
    QCOMPARE(m_user.told, QStringList{QStringLiteral("Save File|snapquill.conf")});
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void ConfigWindowTest::exportReplacesExisting()
{
    ConfigHandler().setFilenamePattern(QStringLiteral("exported"));
    m_user.saveTarget = m_dir.filePath(QStringLiteral("old.conf"));
    {
        QFile old(m_user.saveTarget);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the settings, so that a tail of old bytes would remain if the export only
        // wrote over the beginning.
        old.write(QByteArray(4096, 'z'));
    }
    // The block above has ended, so the old file is closed and written out before the export
    // replaces it.
    open();
    press("exportButton");
    QCOMPARE(m_user.told.size(), 1);   // asked for the target, told nothing
    QCOMPARE(readAll(m_user.saveTarget), readAll(storePath()));
    QCOMPARE(QSettings(m_user.saveTarget, QSettings::IniFormat).value("filenamePattern").toString(),
             QStringLiteral("exported"));
}

void ConfigWindowTest::exportWithoutStoreWritesEmptyFile()
{
    // Without a store the export still succeeds: it leaves a file of 0 bytes and reports no error.
    QVERIFY(!QFile::exists(storePath()));
    m_user.saveTarget = m_dir.filePath(QStringLiteral("empty.conf"));
    open();
    press("exportButton");
    QCOMPARE(m_user.told.size(), 1);
    QVERIFY(QFile::exists(m_user.saveTarget));
    QCOMPARE(QFileInfo(m_user.saveTarget).size(), 0);
}

void ConfigWindowTest::exportToUnwritablePlace()
{
    ConfigHandler().setShowHelp(false);
    // A folder that does not exist: nothing can be written there, even as root.
    m_user.saveTarget = m_dir.filePath(QStringLiteral("missing/folder/out.conf"));
    open();
    press("exportButton");
    // value(1) gives an empty string if there is no second entry, so a missing message fails the
    // comparison instead of stopping the program.
    QCOMPARE(m_user.told.value(1), QStringLiteral("Error|Unable to write file."));
}

void ConfigWindowTest::importUnreadable()
{
    ConfigHandler().setFilenamePattern(QStringLiteral("kept"));
    const QByteArray before = readAll(storePath());
    m_user.openSource = m_dir.filePath(QStringLiteral("does-not-exist.conf"));
    open();
    press("importButton");
    // The error comes after the question, and the store has to keep both its bytes and its values.
    QCOMPARE(m_user.told, (QStringList{QStringLiteral("Import"), QStringLiteral("Error|Unable to read file.")}));
    QCOMPARE(readAll(storePath()), before);
    QCOMPARE(ConfigHandler().filenamePatternValue(), QStringLiteral("kept"));
}

void ConfigWindowTest::importRefreshesAllPages()
{
    ConfigHandler().setFilenamePattern(QStringLiteral("before"));
    // Each value differs from its default, so every check below needs the import: opacity 0
    // instead of 190, and buttons 3 (selection) and 12 (exit), which leaves send off.
    const QByteArray imported = "[General]\nshowHelp=false\nshowDesktopNotification=false\n"
                                "filenamePattern=imported\nbuttons=3, 12\ncontrastOpacity=0\n";
    m_user.openSource = m_dir.filePath(QStringLiteral("in.conf"));
    {
        QFile in(m_user.openSource);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(imported);
    }
    open();
    m_window->setCurrentIndex(2);
    press("importButton");
    QCOMPARE(m_user.told, QStringList{QStringLiteral("Import")});
    // The import takes the file over as it is, spacing included, so the bytes can be compared.
    QCOMPARE(readAll(storePath()), imported);
    QTRY_COMPARE(patternField()->text(), QStringLiteral("imported"));
    QTRY_VERIFY(!box("showHelp")->isChecked());
    QVERIFY(!box("showDesktopNotification")->isChecked());
    QCOMPARE(rowOf(B::TYPE_SELECTION), Qt::Checked);
    QCOMPARE(rowOf(B::TYPE_SEND), Qt::Unchecked);
    QCOMPARE(m_window->findChild<QSlider *>(QStringLiteral("opacitySlider"))->value(), 0);
}

void ConfigWindowTest::reset_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void ConfigWindowTest::reset()
{
    QFETCH(bool, answer);
    // Three values away from their defaults, so that a reset shows on the filename page, the
    // general page and the button list.
    ConfigHandler config;
    config.setShowHelp(false);
    config.setFilenamePattern(QStringLiteral("custom"));
    config.setButtons({B::TYPE_PENCIL});
    m_user.confirmAnswer = answer;
    open();
    press("resetButton");
    QCOMPARE(m_user.told,
             QStringList{QStringLiteral("Confirm Reset|Are you sure you want to reset the configuration?")});
    if (answer) {
        // The defaults reach the pages by the same refresh as any other change of the file, so
        // this is polled.
        QTRY_COMPARE(patternField()->text(), QString());
        QTRY_VERIFY(box("showHelp")->isChecked());
        QCOMPARE(rowOf(B::TYPE_PENCIL), Qt::Unchecked);
        QCOMPARE(rowOf(B::TYPE_EXIT), Qt::Checked);
        QCOMPARE(ConfigHandler().getButtons(), (QVector<B::ButtonType>{B::TYPE_EXIT, B::TYPE_SEND}));
    } else {
        // With the answer "no" there is no event to wait for; the pause gives an unwanted refresh
        // time to show itself before the old values are checked.
        QTest::qWait(200);
        QCOMPARE(patternField()->text(), QStringLiteral("custom"));
        QVERIFY(!box("showHelp")->isChecked());
        QCOMPARE(ConfigHandler().filenamePatternValue(), QStringLiteral("custom"));
    }
}

void ConfigWindowTest::resetAsksWithAQuestionBox()
{
    ConfigHandler().setFilenamePattern(QStringLiteral("custom"));
    // Built here because open() would install the scripted answers.
    m_window = new ConfigWindow;   // Qt's own boxes, not the scripted user
    m_window->show();
    QString seenTitle, seenText;
    QMessageBox::StandardButtons seenButtons;
    QTimer poll;
    // The box is modal, so press() does not return until it is answered. The timer runs inside the
    // box's own event loop, finds the box and answers it from there.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box is not up yet; the next tick, 20 ms later, looks again.
        if (!box)
            return;
        // Stopped before the click, so the box is answered once. Its texts are copied first too,
        // as it may be gone after the click.
        poll.stop();
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenButtons = box->standardButtons();
        box->button(QMessageBox::Yes)->click();
    });
    poll.start(20);
    QTimer::singleShot(5000, &poll, &QTimer::stop);   // bounded: a missing box fails below
    press("resetButton");
    QCOMPARE(seenTitle, QStringLiteral("Confirm Reset"));
    QCOMPARE(seenText, QStringLiteral("Are you sure you want to reset the configuration?"));
    QCOMPARE(seenButtons, QMessageBox::Yes | QMessageBox::No);
    // The default pattern is empty, so this shows that "yes" has led to the reset.
    QCOMPARE(ConfigHandler().filenamePatternValue(), QString());
    QTRY_COMPARE(patternField()->text(), QString());
}

void ConfigWindowTest::screenshots()
{
    ConfigHandler().setFilenamePattern(QStringLiteral("%Y-%m-%d"));
    open();
    // A fixed size keeps the pictures comparable between runs.
    m_window->resize(560, 680);
    const char *names[] = {"config-interface", "config-filename", "config-general"};
    // The names follow the order of the tabs, so index i picks both the page and its file name.
    for (int i = 0; i < 3; ++i) {
        m_window->setCurrentIndex(i);
        QVERIFY(m_window->currentWidget()->isVisible());
        // Lets the page that has just been switched to lay itself out and paint before the picture
        // is taken.
        QTest::qWait(50);
        saveSettingsShot(m_window, QLatin1String(names[i]));
    }
}

QTEST_MAIN(ConfigWindowTest)
#include "tst_configwindow.moc"
