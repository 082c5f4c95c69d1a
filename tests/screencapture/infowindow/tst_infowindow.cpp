// The information window: its shortcut table, and closing with Escape.
#include "../settingsshot.h"
#include "infowindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

// Qt Test runs the private slots in the order they are declared, and calls shortcutRows once for
// each row that shortcutRows_data adds. The helper table() sits outside the slots section, so it
// is not run as a test.
class InfoWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsItselfWithTitle();
    void shortcutRows_data();
    void shortcutRows();
    void tableIsReadOnly();
    void escapeClosesAndDeletes();
    void otherKeysKeepItOpen();

private:
    // Finds the table by its object name and gives null when no child has that name. Only
    // showsItselfWithTitle checks for null; the other tests use the result directly.
    static QTableWidget *table(InfoWindow *w) { return w->findChild<QTableWidget *>(QStringLiteral("shortcutTable")); }
};

void InfoWindowTest::showsItselfWithTitle()
{
    auto *w = new InfoWindow;
    // Nothing here calls show(), so the constructor itself must make the window visible.
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("About"));
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("versionLabel")));
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("licenseLabel")));
    QTableWidget *t = table(w);
    QVERIFY(t);
    QCOMPARE(t->columnCount(), 2);
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("Key"));
    QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("Description"));
    QCOMPARE(t->rowCount(), 8);
    QVERIFY(t->width() >= 400 && t->width() <= 600);
    QCOMPARE(t->toolTip(), QStringLiteral("Available shortcuts in the screen capture mode."));
    // The picture is taken only after the window is exposed; the helper does nothing unless
    // YQ_SHOT_DIR is set.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    saveSettingsShot(w, QStringLiteral("infowindow"));
    delete w;
}

void InfoWindowTest::shortcutRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("description");
    const char *rows[][2] = {
        {"←↓↑→", "Move selection 1px"},          {"SHIFT + ←↓↑→", "Resize selection 1px"},
        {"ESC", "Quit capture"},                 {"CTRL + C", "Copy to clipboard"},
        {"CTRL + S", "Save selection as a file"}, {"CTRL + Z", "Undo the last modification"},
        {"Right Click", "Show color picker"},    {"Mouse Wheel", "Change the tool's thickness"},
    };
    // The bound 8 matches the entries above and the rowCount checks, so a new shortcut means
    // changing all of them. The index is both the table row and the test's name: "2" is the ESC
    // row.
    for (int i = 0; i < 8; ++i)
        QTest::addRow("%d", i) << i << QString::fromUtf8(rows[i][0]) << QString::fromUtf8(rows[i][1]);
}

void InfoWindowTest::shortcutRows()
{
    QFETCH(int, row);
    QFETCH(QString, key);
    QFETCH(QString, description);
    InfoWindow w;
    QCOMPARE(table(&w)->item(row, 0)->text(), key);
    QCOMPARE(table(&w)->item(row, 1)->text(), description);
}

void InfoWindowTest::tableIsReadOnly()
{
    InfoWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget *t = table(&w);
    // visualItemRect answers in viewport coordinates, which is why the clicks go to the viewport
    // and not to the table itself.
    const QRect cell = t->visualItemRect(t->item(2, 1));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(t->selectedItems().isEmpty());
    QCOMPARE(t->item(2, 1)->text(), QStringLiteral("Quit capture"));
    QVERIFY(!t->viewport()->findChild<QLineEdit *>());   // no editor opened
    QCOMPARE(t->focusPolicy(), Qt::NoFocus);
}

void InfoWindowTest::escapeClosesAndDeletes()
{
    // QPointer turns null when the window is destroyed. Closing with WA_DeleteOnClose deletes
    // later, from the event loop, so the check below has to keep events running until that
    // happens.
    QPointer<InfoWindow> first = new InfoWindow;
    QVERIFY(activateSettingsWindow(first));
    QTest::keyClick(first, Qt::Key_Escape);
    QTRY_VERIFY(first.isNull());
    // Opening it again builds a new one.
    QPointer<InfoWindow> second = new InfoWindow;
    QVERIFY(second->isVisible());
    QCOMPARE(table(second)->rowCount(), 8);
    delete second;
}

void InfoWindowTest::otherKeysKeepItOpen()
{
    QPointer<InfoWindow> w = new InfoWindow;
    QVERIFY(activateSettingsWindow(w));
    QTest::keyClick(w, Qt::Key_Q);
    QTest::keyClick(w, Qt::Key_Return);
    // Runs pending deletions now. Had one of the keys closed the window, the pointer would be null
    // at the next line instead of still naming a window that waits to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w.isNull());
    QVERIFY(w->isVisible());
    delete w;
}

QTEST_MAIN(InfoWindowTest)
#include "tst_infowindow.moc"
