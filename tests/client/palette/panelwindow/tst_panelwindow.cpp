// Each drawing-tool panel as the X server shows it: above the palette button it belongs to and
// above other windows, hidden while another X client holds the focus and back when the
// application has it again; a panel hidden before stays hidden.
#include "PanelKit.h"
#include "xclient/YqXClient.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace palettetest;

// Runs each panel kind through two data-driven tests that share one classroom window, its button
// and one foreign X client, all set up once in initTestCase. Panels are driven from the Qt side,
// while m_other reports what became of their windows by window id. Every test starts with
// focusOurs, because the previous row may have left the focus elsewhere. Window changes arrive
// asynchronously, so expected states are polled with a timeout.
class TestPanelWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void floatsAboveItsButton_data();
    void floatsAboveItsButton();
    void hidesWhileInactive_data();
    void hidesWhileInactive();

private:
    QColor screenPixel(const QPoint& at) const
    {
        // Window id 0 grabs from the whole screen, so the pixel comes from whichever window is on
        // top at that point.
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    }
    void focusOurs()
    {
        // The foreign client hands the focus over, then the wait lets Qt notice it. On a timeout
        // the macro returns from this helper only, with the test already marked as failed.
        m_other.focus(quint32(m_window->winId()));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationActive, 5000);
    }

    std::unique_ptr<QWidget> m_window; // the classroom window stand-in with the palette's button
    // Owned by m_window as its child, so it dangles once cleanupTestCase has reset the window.
    QPushButton* m_anchor = nullptr;
    YqXClient m_other;
};

void TestPanelWindow::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    startTracker();
    m_window = std::make_unique<QWidget>();
    m_window->setStyleSheet(QStringLiteral("background:#f0f0f0;"));
    m_window->setGeometry(100, 100, 900, 640);
    m_anchor = new QPushButton(QStringLiteral("T"), m_window.get());
    // With the window placed at 100,100 the button's top left is at 520,660 on screen. The foreign
    // window spans 300 to 799 across and 300 to 699 down, so a panel ending just above the button
    // overlaps it.
    m_anchor->setGeometry(420, 560, 48, 48);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Another program's window over the place where the panels open.
    const QString problem = m_other.open(QRect(300, 300, 500, 400), 0x2060a0);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    focusOurs();
}

void TestPanelWindow::cleanupTestCase()
{
    m_window.reset();
}

void TestPanelWindow::floatsAboveItsButton_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : panelKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestPanelWindow::floatsAboveItsButton()
{
    QFETCH(QString, kind);
    focusOurs();
    // Puts the foreign window on top first, so the panel has to get above it by itself.
    m_other.raise();
    auto any = makePanel(kind);
    QWidget* panel = any->get();
    any->show(m_anchor, true);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    const quint32 window = quint32(panel->winId());
    QTRY_VERIFY_WITH_TIMEOUT(m_other.isViewable(window), 3000);

    const QPoint anchorTop = m_anchor->mapToGlobal(QPoint(0, 0));
    // The panel shares the button's left edge and its lower edge touches the button's top: for a
    // top at 660 and a height of 60 it starts at 600.
    const QRect expected(anchorTop.x(), anchorTop.y() - panel->height(), panel->width(), panel->height());
    QTRY_COMPARE_WITH_TIMEOUT(m_other.geometry(window), expected, 3000);
    const QList<quint32> stack = m_other.stacking();
    QVERIFY(stack.indexOf(window) > stack.indexOf(m_other.window()));
    QVERIFY(stack.indexOf(window) > stack.indexOf(quint32(m_window->winId())));
    // On screen it is the panel that shows there, not the other program's window.
    QTest::qWait(50);
    // Samples the middle of the panel's third row from the bottom. The expected dark grey differs
    // from both the foreign window's 0x2060a0 and the classroom window's #f0f0f0.
    QTRY_COMPARE_WITH_TIMEOUT(screenPixel(expected.topLeft() + QPoint(expected.width() / 2, expected.height() - 3)),
                              QColor(45, 45, 45), 2000);
    if (!qEnvironmentVariableIsEmpty("YQ_WIDGET_SHOTS")) {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 250, 250, 700, 500);
        shot.save(qEnvironmentVariable("YQ_WIDGET_SHOTS") + QStringLiteral("/xvfb-panel-%1.png").arg(kind));
    }
    any->show(m_anchor, false);
    QTRY_VERIFY_WITH_TIMEOUT(!m_other.isViewable(window), 3000);
}

void TestPanelWindow::hidesWhileInactive_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : panelKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestPanelWindow::hidesWhileInactive()
{
    QFETCH(QString, kind);
    focusOurs();
    auto shown = makePanel(kind);
    auto hiddenBefore = makePanel(kind);
    hiddenBefore->show(m_anchor, true);
    // Really shown before being hidden, so this panel has an exposed window that could wrongly
    // come back later.
    QVERIFY(QTest::qWaitForWindowExposed(hiddenBefore->get()));
    hiddenBefore->show(m_anchor, false);
    shown->show(m_anchor, true);
    QVERIFY(QTest::qWaitForWindowExposed(shown->get()));
    const quint32 shownWindow = quint32(shown->get()->winId());
    const quint32 hiddenWindow = quint32(hiddenBefore->get()->winId());
    QTRY_VERIFY_WITH_TIMEOUT(m_other.isViewable(shownWindow), 3000);
    QVERIFY(!m_other.isViewable(hiddenWindow));

    m_other.takeFocus();
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::applicationState() != Qt::ApplicationActive, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_other.isViewable(shownWindow), 3000);
    QVERIFY(!m_other.isViewable(hiddenWindow));

    focusOurs();
    QTRY_VERIFY_WITH_TIMEOUT(m_other.isViewable(shownWindow), 3000);
    const QPoint anchorTop = m_anchor->mapToGlobal(QPoint(0, 0));
    // QRect's bottom is top plus height minus one, so a panel touching a button at 660 ends at
    // 659.
    QCOMPARE(m_other.geometry(shownWindow).bottomLeft(), anchorTop - QPoint(0, 1));
    // An absence cannot be polled for, so a panel returning late gets time to appear before the
    // check.
    QTest::qWait(200);
    QVERIFY(!m_other.isViewable(hiddenWindow));
    QVERIFY(shown->get()->isVisible());
    QVERIFY(!hiddenBefore->get()->isVisible());
    // Still the panel it was: its options answer as before.
    shown->log->clear();
    // The log was just emptied, so the one entry must come from this call.
    shown->gen(false);
    QCOMPARE(shown->log->sent.size(), 1);
}

QTEST_MAIN(TestPanelWindow)
#include "tst_panelwindow.moc"
