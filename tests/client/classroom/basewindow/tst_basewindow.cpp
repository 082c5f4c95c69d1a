// The classroom frame: size and place from the core's metrics, the title bar, the close
// confirmation (one at a time, one quit per confirmation), back and minimise, and the theme.
#include "CDovivavBaseWindow.h"
#include "ClassroomTestSupport.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "YavClientGlobal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using classroomtest::quitBoxes;

namespace {

// The least derived window: the frame and a record of the theme hook.
class FrameWindow : public CDovivavBaseWindow
{
public:
    // Runs from the most derived constructor, where virtual calls already reach FrameWindow's own
    // overrides. A base constructor calling the same functions would miss them. The hook may
    // therefore have run before a test begins, which is why the theme test compares counts instead
    // of expecting a fixed number.
    FrameWindow()
    {
        initUI();
        onAppThemeColorChanged();
    }
    void processWidgetLevel() override {}
    // The method is const but has to hand out a mutable widget, hence the const_cast. The window
    // itself serves as the native widget.
    QWidget* getRECNativeWidget() const override { return const_cast<FrameWindow*>(this); }

    // Looks the button up by object name and yields null for an unknown one. The tests use the
    // result unchecked, so a renamed button in the frame has to be renamed here too.
    QPushButton* button(const char* name) const { return findChild<QPushButton*>(QLatin1String(name)); }
    QWidget* backgroundImage() const { return findChild<QWidget*>(QStringLiteral("backgroundImageWidget")); }

    // What the layers looked like when the hook ran.
    QString imageStyleAtHook;
    // Counts from construction on, so read it as a difference around the action under test.
    int hookCalls = 0;

protected:
    void appThemeColorChanged() override
    {
        // The style is copied while the hook runs, not afterwards. That lets the theme test prove
        // the order: had the hook come before the restyling, the copy would still hold the
        // previous style sheet.
        ++hookCalls;
        imageStyleAtHook = backgroundImage()->styleSheet();
    }
};

} // namespace

// Each test gets a new window from init(), built on metrics written into the shared core. Whatever
// a test leaves open is removed in cleanup(), so tests do not depend on their order.
class TestBaseWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frameFollowsTheCoreMetrics();
    void windowLargerThanTheScreenStaysOnIt();
    void closeAsksOnceAndConfirmQuitsOnce();
    void cancelledCloseQuitsNothing();
    void backLeavesWithoutQuitting();
    void themeRestylesThenCallsTheHook_data();
    void themeRestylesThenCallsTheHook();

private:
    QScopedPointer<FrameWindow> m_window;
};

void TestBaseWindow::init()
{
    // The metrics live in the core singleton and outlast a test, so they are written again here
    // before the window is built from them. This also undoes the oversized values of
    // windowLargerThanTheScreenStaysOnIt().
    UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    ui.screenWidth = 1366;
    ui.screenHeight = 728;
    ui.bannerHeight = 40;
    m_window.reset(new FrameWindow());
}

void TestBaseWindow::cleanup()
{
    // The window goes first. quitBoxes() is asked after that, so it lists just the boxes that
    // survived it, such as the one closeAsksOnceAndConfirmQuitsOnce() leaves open, and nothing is
    // deleted twice.
    m_window.reset();
    qDeleteAll(quitBoxes());
}

void TestBaseWindow::frameFollowsTheCoreMetrics()
{
    FrameWindow& w = *m_window;
    QCOMPARE(w.size(), QSize(1366, 728));
    // Equal minimum and maximum sizes mean the user cannot resize the frame.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.windowTitle(), QStringLiteral("Halbrook Yavel"));
    // Compares the whole flag set, so one flag added or lost fails the test.
    QCOMPARE(int(w.windowFlags()), 0x6801);
    QCOMPARE(w.titleBarWidget()->geometry(), QRect(0, 0, 1366, 40));
    // The background spans the full 728 pixels of height, including the 40 that the title bar
    // occupies.
    QCOMPARE(w.backgroundWidget()->geometry(), QRect(0, 0, 1366, 728));
    QCOMPARE(w.backgroundImage()->parentWidget(), w.backgroundWidget());
    const QRect available = YavClientGlobal::getScreenAvailableGeometry();
    // Centred in the available area, not in the full screen. With an available area of 1920x1080
    // at (0, 0) the window sits at x = (1920 - 1366) / 2 = 277 and y = (1080 - 728) / 2 = 176.
    QCOMPARE(w.pos(), QPoint(available.left() + (available.width() - 1366) / 2,
                             available.top() + (available.height() - 728) / 2));
    // Back on the left, then the spacer, then minimise and close in the right-hand group.
    w.show();
    // The button positions below are read after the window is exposed, when its layouts have been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QPushButton* back = w.button("btBack");
    QPushButton* minimize = w.button("btMinimize");
    QPushButton* close = w.button("btClose");
    QCOMPARE(back->text(), QString(QChar(0xE650)));
    QCOMPARE(minimize->text(), QString(QChar(0xE70D)));
    QCOMPARE(close->text(), QString(QChar(0xE70C)));
    QCOMPARE(back->mapTo(&w, QPoint(0, 0)).x(), 15);
    // The right edge of the close button is 15 pixels in from the window's edge, at 1351,
    // mirroring the left margin of the back button.
    QCOMPARE(close->mapTo(&w, QPoint(0, 0)).x() + close->width(), 1366 - 15);
    QVERIFY(minimize->mapTo(&w, QPoint(0, 0)).x() < close->mapTo(&w, QPoint(0, 0)).x());
    for (QPushButton* b : {back, minimize, close})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
}

void TestBaseWindow::windowLargerThanTheScreenStaysOnIt()
{
    const QRect available = YavClientGlobal::getScreenAvailableGeometry();
    UiMetrics& ui = CYqYavCore::instance()->uiMetrics;
    // 300 pixels too wide and 200 too high, so plain centring would start 150 left of and 100
    // above the available area. With that area at (0, 0) the expected place is (0, 0) instead of
    // (-150, -100).
    ui.screenWidth = qint16(available.width() + 300);
    ui.screenHeight = qint16(available.height() + 200);
    // A second window is needed because m_window was already built from the metrics set in init().
    FrameWindow big;
    QCOMPARE(big.pos(), QPoint(qMax(0, available.left() - 150), qMax(0, available.top() - 100)));
    QVERIFY(big.x() >= 0 && big.y() >= 0);
}

void TestBaseWindow::closeAsksOnceAndConfirmQuitsOnce()
{
    FrameWindow& w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy quit(&w, &CDovivavBaseWindow::sigQuitClassroom);
    QTest::mouseClick(w.button("btClose"), Qt::LeftButton);
    // The second click goes straight to the button while the first box is still open, and must not
    // add another box.
    QTest::mouseClick(w.button("btClose"), Qt::LeftButton);
    QCOMPARE(quitBoxes().size(), 1);
    auto* box = qobject_cast<CYqMessageBox*>(quitBoxes().first());
    QVERIFY(box);
    QVERIFY(box->hasMask());
    QVERIFY(box->findChildren<QLabel*>().size() > 0);
    bool textShown = false;
    // The question may be in any of the box's labels, so one exact match is enough.
    for (QLabel* label : box->findChildren<QLabel*>())
        textShown |= label->text() == QStringLiteral("确定要退出Halbrook Yavel吗？");
    QVERIFY(textShown);
    QCOMPARE(quit.count(), 0);
    QTest::mouseClick(box->rightBt(), Qt::LeftButton);
    QCOMPARE(quit.count(), 1);
    // The first argument is what separates a confirmed close (true) from the back button (false).
    QCOMPARE(quit.first(), (QList<QVariant>{true, false, false}));
    // The confirmed box is gone, so the next close asks again.
    QTRY_VERIFY(quitBoxes().isEmpty());
    // Asking again must open a new box without a second quit, so the signal count stays at 1.
    QTest::mouseClick(w.button("btClose"), Qt::LeftButton);
    QCOMPARE(quitBoxes().size(), 1);
    QCOMPARE(quit.count(), 1);
}

void TestBaseWindow::cancelledCloseQuitsNothing()
{
    FrameWindow& w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy quit(&w, &CDovivavBaseWindow::sigQuitClassroom);
    QTest::mouseClick(w.button("btClose"), Qt::LeftButton);
    // value(0) gives null on an empty list, so a missing box fails the check below instead of
    // reading past the list's end.
    auto* box = qobject_cast<CYqMessageBox*>(quitBoxes().value(0));
    QVERIFY(box);
    QTest::mouseClick(box->leftBt(), Qt::LeftButton);
    // The count is read after the box has gone, so a quit sent while it closes would be noticed.
    QTRY_VERIFY(quitBoxes().isEmpty());
    QCOMPARE(quit.count(), 0);
}

void TestBaseWindow::backLeavesWithoutQuitting()
{
    FrameWindow& w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy quit(&w, &CDovivavBaseWindow::sigQuitClassroom);
    // Back asks nothing: the signal is there as soon as the click returns, with all three
    // arguments false.
    QTest::mouseClick(w.button("btBack"), Qt::LeftButton);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(quit.first(), (QList<QVariant>{false, false, false}));
    QTest::mouseClick(w.button("btMinimize"), Qt::LeftButton);
    QTRY_VERIFY(w.isMinimized());
}

void TestBaseWindow::themeRestylesThenCallsTheHook_data()
{
    QTest::addColumn<bool>("backgroundTypeFlag");
    QTest::addColumn<bool>("dark");
    // The expected button colour repeats the text colour that the dark flag selects in the test,
    // so the two have to change together.
    QTest::addColumn<QString>("imageStyle");
    QTest::addColumn<QString>("buttonColour");
    QTest::newRow("backgroundType 0: drawn as a background image")
        << true << true << QStringLiteral("QWidget{background-image:url(:/skin/bg.png);}")
        << QStringLiteral("rgba(255, 255, 255, 0.5)");
    QTest::newRow("any other type: stretched as a border image")
        << false << false << QStringLiteral("QWidget{border-image:url(:/skin/bg.png);}")
        << QStringLiteral("rgba(0, 0, 0, 0.5)");
}

void TestBaseWindow::themeRestylesThenCallsTheHook()
{
    QFETCH(bool, backgroundTypeFlag);
    QFETCH(bool, dark);
    QFETCH(QString, imageStyle);
    QFETCH(QString, buttonColour);
    CYqYavCore* core = CYqYavCore::instance();
    AppTheme& theme = core->appConfig.appTheme;
    // These are fields of the shared core's theme and are not put back afterwards; every row sets
    // all the fields it relies on.
    theme.color1 = QStringLiteral("#123456");
    theme.backgroundImg = QStringLiteral(":/skin/bg.png");
    theme.backgroundTypeFlag = backgroundTypeFlag;
    theme.textColor2 = dark ? QStringLiteral("rgba(255, 255, 255, 0.5)") : QStringLiteral("rgba(0, 0, 0, 0.5)");
    const int before = m_window->hookCalls;
    // Emitting the core's signal tests the window's connection as well as its restyling. Nothing
    // waits before the comparisons, so the window has to react before emit returns.
    emit core->sigAppThemeColorChanged();
    QCOMPARE(m_window->hookCalls, before + 1);
    QCOMPARE(m_window->imageStyleAtHook, imageStyle);
    QCOMPARE(m_window->backgroundWidget()->styleSheet(), QStringLiteral("QWidget{background-color:#123456;}"));
    const QString buttonStyle =
        QStringLiteral("QPushButton{border-style:solid;border-width:0px;background:transparent;color:%1;}").arg(buttonColour);
    for (const char* name : {"btBack", "btMinimize", "btClose"})
        QCOMPARE(m_window->button(name)->styleSheet(), buttonStyle);
}

QTEST_MAIN(TestBaseWindow)
#include "tst_basewindow.moc"
