/*
 * Checks how YqMacBridget finds, captures, raises and hides windows, partly with made-up window
 * lists and partly with real widgets on an X server. The picking rules run on plain data, while
 * the other tests show widgets, wait until they are exposed and then compare what the bridge or
 * the server reports. A second X client plays the rest of the desktop where focus or visibility
 * has to be seen from outside. Window changes reach the server with a delay, so many checks poll
 * and some look again after a pause.
 */
#include "CYqYavCore.h"
#include "IYqWindowSystem.h"
#include "YqMacBridget.h"
#include "xclient/YqXClient.h"

#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// Without a frame, the geometry given here is also that of the X window, so the tests can compare
// rectangles directly. The single flat colour makes a captured pixel predictable.
class FilledWindow : public QWidget
{
public:
    FilledWindow(const QRect& geometry, QColor colour) : m_colour(colour)
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// Returns whatever list the test put in, so the picking rules can be tried without a display's
// real windows.
class FakeWindows : public IYqWindowSystem
{
public:
    QList<YqWindowInfo> onScreenWindows() override { return windows; }
    bool windowGeometry(quint32, QRect&) override { return false; }
    QList<YqWindowInfo> windows;
};

YqWindowInfo window(quint32 number, qint64 pid, const QRect& geometry, bool shareable = true)
{
    YqWindowInfo info;
    info.number = number;
    info.ownerPid = pid;
    info.geometry = geometry;
    info.shareable = shareable;
    return info;
}
} // namespace

// Needed so that lists of this type can be stored in the test table and fetched again.
Q_DECLARE_METATYPE(YqWindowInfo)

class TestWindowList : public QObject
{
    Q_OBJECT
private slots:
    void pickRules_data();
    void pickRules();
    void realWindowList();
    void captureByNumber();
    void levels();
    void hideOnDeactivate_data();
    void hideOnDeactivate();
    void dragAtCursor();
    void windowManagerStackingList();
};

// A window counts if it belongs to the given process, is shareable, is wider and higher than 200
// and does not start left of or above the origin. Each row breaks one rule or sits on its limit.
// The pid 100 has to match the one that pickRules() passes in.
void TestWindowList::pickRules_data()
{
    QTest::addColumn<QList<YqWindowInfo>>("windows");
    QTest::addColumn<int>("number");
    const qint64 me = 100;
    QTest::newRow("own big window") << QList<YqWindowInfo>{window(5, me, {0, 0, 800, 600})} << 5;
    QTest::newRow("200 wide ignored") << QList<YqWindowInfo>{window(5, me, {0, 0, 200, 600})} << -1;
    QTest::newRow("200 high ignored") << QList<YqWindowInfo>{window(5, me, {0, 0, 800, 200})} << -1;
    QTest::newRow("201 by 201 taken") << QList<YqWindowInfo>{window(5, me, {0, 0, 201, 201})} << 5;
    QTest::newRow("left of the origin") << QList<YqWindowInfo>{window(5, me, {-1, 0, 800, 600})} << -1;
    QTest::newRow("above the origin") << QList<YqWindowInfo>{window(5, me, {0, -1, 800, 600})} << -1;
    QTest::newRow("another process") << QList<YqWindowInfo>{window(5, me + 1, {0, 0, 800, 600})} << -1;
    QTest::newRow("not shareable") << QList<YqWindowInfo>{window(5, me, {0, 0, 800, 600}, false)} << -1;
    // Windows 5 and 7 both qualify, with one of another process between them. The search must go
    // on past the first match and end with 7.
    QTest::newRow("last match wins")
        << QList<YqWindowInfo>{window(5, me, {0, 0, 800, 600}), window(6, me + 1, {0, 0, 800, 600}),
                               window(7, me, {10, 10, 300, 300})}
        << 7;
}

void TestWindowList::pickRules()
{
    QFETCH(QList<YqWindowInfo>, windows);
    QFETCH(int, number);
    // The last argument is what comes back when no window qualifies, hence -1 in the table for
    // those rows.
    QCOMPARE(YqMacBridget::pickOwnWindowNumber(windows, 100, -1), number);
    // Through the seam: the core keeps its earlier value when nothing matches.
    FakeWindows fake;
    fake.windows = windows;
    // The fake is a local variable, so it is taken out again with nullptr before this function
    // ends.
    YqMacBridget::setWindowSystem(&fake);
    CYqYavCore::instance()->appConfig.ownWindowNumber = -1;
    YqMacBridget::getWidInfo();
    YqMacBridget::setWindowSystem(nullptr);
    // The fake's pids are not ours, so only a real own pid could change the number.
    QCOMPARE(CYqYavCore::instance()->appConfig.ownWindowNumber, -1);
}

void TestWindowList::realWindowList()
{
    FilledWindow big(QRect(10, 20, 400, 300), Qt::red);
    FilledWindow narrow(QRect(500, 20, 150, 400), Qt::blue);
    big.show();
    narrow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&big));
    QVERIFY(QTest::qWaitForWindowExposed(&narrow));
    CXcbWindowSystem xcb;
    QList<YqWindowInfo> windows;
    // The assignment sits inside the polled expression, so windows ends up holding the very list
    // that passed. The lookups and the later size comparison use that list.
    QTRY_VERIFY_WITH_TIMEOUT((windows = xcb.onScreenWindows()).size() >= 2, 3000);
    // An id that is not in the list gives a default YqWindowInfo, so the comparisons below fail
    // cleanly instead of reading past the list.
    const auto find = [&](WId id) {
        for (const YqWindowInfo& w : windows)
            if (w.number == quint32(id))
                return w;
        return YqWindowInfo();
    };
    const YqWindowInfo bigInfo = find(big.winId());
    QCOMPARE(bigInfo.ownerPid, qint64(::getpid()));
    QCOMPARE(bigInfo.geometry, QRect(10, 20, 400, 300));
    QCOMPARE(find(narrow.winId()).geometry.size(), QSize(150, 400));
    // Hidden windows are not on screen.
    narrow.hide();
    // Compares a fresh list with the saved one. The server unmaps the window some time after
    // hide(), so the count is polled.
    QTRY_VERIFY_WITH_TIMEOUT(xcb.onScreenWindows().size() == windows.size() - 1, 3000);
    // Set to 0 first, so the comparison below passes just if getWidInfo() has really stored the
    // window's id.
    CYqYavCore::instance()->appConfig.ownWindowNumber = 0;
    YqMacBridget::getWidInfo();
    QCOMPARE(CYqYavCore::instance()->appConfig.ownWindowNumber, int(big.winId()));
}

void TestWindowList::captureByNumber()
{
    FilledWindow window(QRect(30, 40, 240, 160), QColor(0, 128, 255));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Being exposed does not yet mean painted, so this leaves time for the colour to reach the
    // screen before the capture.
    QTest::qWait(100);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.jpg"));
    QVERIFY(YqMacBridget::onScreenshot(int(window.winId()), path.toStdString()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A JPEG file begins with these two bytes, so the content is checked and not merely the file
    // name.
    QVERIFY(file.read(2) == QByteArray("\xFF\xD8"));
    const QImage image(path);
    QCOMPARE(image.size(), QSize(240, 160));
    const QColor centre = image.pixelColor(120, 80);
    // JPEG loses some precision, so the three channel differences are added up and may reach 39. A
    // pixel of (3, 126, 250), for example, gives 3 + 2 + 5 = 10.
    QVERIFY2(qAbs(centre.red() - 0) + qAbs(centre.green() - 128) + qAbs(centre.blue() - 255) < 40, qPrintable(centre.name()));
    // For an id that belongs to no window the call has to report failure and must not leave a file
    // behind.
    QVERIFY(!YqMacBridget::onScreenshot(0x7ffffff0, dir.filePath(QStringLiteral("none.jpg")).toStdString()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.jpg"))));
}

void TestWindowList::levels()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(YqMacBridget::getWindowLevel(&window), 0);
    // Level 3 has to be readable again and also show as the stays-on-top flag. Going back to 0
    // takes the flag away.
    YqMacBridget::setWindowLevel(&window, 3);
    QCOMPARE(YqMacBridget::getWindowLevel(&window), 3);
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible()); // changing the flags does not leave it hidden
    YqMacBridget::setWindowLevel(&window, 0);
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The tool window is never shown, so the flag has to be set without a visible window. A null
    // widget simply counts as level 0.
    QWidget tool(nullptr, Qt::Tool);
    YqMacBridget::QtSetFloatAndHide(&tool, true, true);
    QVERIFY(tool.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(YqMacBridget::getWindowLevel(nullptr), 0);
}

void TestWindowList::hideOnDeactivate_data()
{
    QTest::addColumn<bool>("hides");          // the third argument of QtSetFloatAndHide
    QTest::addColumn<bool>("shownBefore");    // shown before the application goes inactive
    QTest::addColumn<QString>("meanwhile");   // what its owner does while the application is inactive
    QTest::addColumn<bool>("mappedInactive"); // on screen while another client holds the focus
    QTest::addColumn<bool>("mappedAfter");    // on screen once the application is active again
    QTest::newRow("shown: hidden, then back") << true << true << "" << false << true;
    // Coming back may show again only what going inactive has hidden, so a panel that was hidden
    // anyway must stay so.
    QTest::newRow("hidden before: stays hidden") << true << false << "" << false << false;
    QTest::newRow("hidden by its owner meanwhile: stays hidden") << true << true << "hide" << false << false;
    // A show() by the owner while the application is inactive wins over the automatic hiding, and
    // the panel appears at once.
    QTest::newRow("hidden and shown by its owner meanwhile: shown") << true << true << "hide show" << true << true;
    QTest::newRow("not asked to hide: stays") << false << true << "" << true << true;
}

// The application goes inactive when another X client takes the input focus, and active again
// when the focus comes back to its main window.
void TestWindowList::hideOnDeactivate()
{
    QFETCH(bool, hides);
    QFETCH(bool, shownBefore);
    QFETCH(QString, meanwhile);
    QFETCH(bool, mappedInactive);
    QFETCH(bool, mappedAfter);

    FilledWindow main(QRect(100, 100, 500, 400), Qt::darkGray);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    YqXClient other;
    const QString problem = other.open(QRect(700, 100, 200, 200));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The focus is handed over explicitly, so every row starts from an active application.
    other.focus(quint32(main.winId()));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationActive, 5000);

    FilledWindow panel(QRect(150, 150, 120, 80), Qt::red);
    // setWindowFlags() replaces all the flags, so the frameless one is given again. It has to come
    // before QtSetFloatAndHide(), whose stays-on-top flag it would otherwise wipe out.
    panel.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    panel.setGeometry(150, 150, 120, 80);
    YqMacBridget::QtSetFloatAndHide(&panel, true, hides);
    if (shownBefore) {
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    } else {
        panel.winId(); // a native window that was never shown
    }
    const quint32 panelWindow = quint32(panel.winId());
    // Asks the X server through the second client, so the result is what is really mapped and not
    // what Qt believes.
    QTRY_COMPARE_WITH_TIMEOUT(other.isViewable(panelWindow), shownBefore, 3000);

    other.takeFocus();
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::applicationState() != Qt::ApplicationActive, 5000);
    // Runs the words in order, so "hide show" hides the panel and then shows it. Empty parts are
    // skipped, which leaves no step for a row without words.
    for (const QString& step : meanwhile.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        step == QLatin1String("hide") ? panel.hide() : panel.show();
    QTRY_COMPARE_WITH_TIMEOUT(other.isViewable(panelWindow), mappedInactive, 3000);
    // The poll above may pass before a late change has arrived. Looking again after 200 ms catches
    // a panel that is hidden or shown afterwards.
    QTest::qWait(200);
    QCOMPARE(other.isViewable(panelWindow), mappedInactive);

    other.focus(quint32(main.winId()));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationActive, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(other.isViewable(panelWindow), mappedAfter, 3000);
    QTest::qWait(200);
    QCOMPARE(other.isViewable(panelWindow), mappedAfter);
    // Qt's own view of the panel has to agree with the server at the end.
    QCOMPARE(panel.isVisible(), mappedAfter);
}

namespace {
// Keeps the buttons and the local position of each move, so that a drag can be told from a plain
// pointer move.
class MoveRecorder : public QWidget
{
public:
    QList<Qt::MouseButtons> moves;
    QList<QPoint> positions;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        moves.append(event->buttons());
        positions.append(event->pos());
    }
};
} // namespace

void TestWindowList::dragAtCursor()
{
    MoveRecorder target;
    target.setWindowFlag(Qt::FramelessWindowHint);
    target.setGeometry(100, 100, 300, 200);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    QCursor::setPos(150, 160);
    QTRY_COMPARE(QCursor::pos(), QPoint(150, 160));
    // Placing the cursor may itself cause a move without a button, so earlier records are dropped.
    // The drag has to be delivered before onMouseDrageEvent() returns, because no event loop runs
    // before the check.
    target.moves.clear();
    YqMacBridget::onMouseDrageEvent();
    QCOMPARE(target.moves, QList<Qt::MouseButtons>{Qt::LeftButton});
    // The window starts at (100, 100), so the cursor at (150, 160) is (50, 60) inside it.
    QCOMPARE(target.positions.first(), QPoint(50, 60));
    // Outside every window of the client: nothing to send.
    QCursor::setPos(1500, 900);
    QTRY_COMPARE(QCursor::pos(), QPoint(1500, 900));
    target.moves.clear();
    YqMacBridget::onMouseDrageEvent();
    QVERIFY(target.moves.isEmpty());
}

// With a window manager the list is its stacking list (bottom to top) of client windows; here the
// test writes that root property itself, as a window manager would.
void TestWindowList::windowManagerStackingList()
{
    FilledWindow lower(QRect(0, 0, 300, 300), Qt::red);
    FilledWindow upper(QRect(50, 50, 300, 300), Qt::blue);
    // This window is on screen but left out of the property, so it must not appear in the result:
    // the property takes the place of looking through all the windows.
    FilledWindow unlisted(QRect(600, 0, 300, 300), Qt::green);
    for (QWidget* w : {static_cast<QWidget*>(&lower), static_cast<QWidget*>(&upper), static_cast<QWidget*>(&unlisted)}) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(c));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    // The length leaves out the closing zero byte. The 0 before it asks the server to create the
    // atom if it does not exist yet.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    QVERIFY(atom);
    const quint32 stack[] = {quint32(lower.winId()), quint32(upper.winId())};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 2, stack);
    xcb_flush(c);
    const QList<YqWindowInfo> windows = CXcbWindowSystem().onScreenWindows();
    // The property is deleted and the connection closed before the comparisons, because a failing
    // one returns at once and would leave the list on the root window.
    xcb_delete_property(c, root, atom->atom);
    xcb_flush(c);
    free(atom);
    xcb_disconnect(c);
    QCOMPARE(windows.size(), 2);
    // The property lists windows from bottom to top, so the result has to be in reverse order.
    QCOMPARE(windows.at(0).number, quint32(upper.winId())); // front first
    QCOMPARE(windows.at(1).number, quint32(lower.winId()));
    // The walk takes the last match in front-to-back order.
    QCOMPARE(YqMacBridget::pickOwnWindowNumber(windows, ::getpid(), 0), int(lower.winId()));
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestWindowList)
#include "tst_windowlist.moc"
