// Combo box: eliding entries, the no-data toast timer, popup placement; the click tip.
#include "CCommonComboBox.h"
#include "CCommonTip.h"
#include "WidgetTestKit.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The same box placed by the plain combo-box handling, to compare the popup position.
class PlainPlacedBox : public CCommonComboBox
{
public:
    using CCommonComboBox::CCommonComboBox;
    // The qualified call skips the override in CCommonComboBox, which gives the position Qt itself
    // would choose. The popup test compares against that instead of a fixed coordinate, so it does
    // not depend on style or screen.
    void showPopup() override { QComboBox::showPopup(); }
};
} // namespace

// Covers the combo box and the click tip. The combo box tests rely on width at insertion time and
// on a real timer; the tip tests use mouse presses and read the result back from the icon label's
// movie and style sheet.
class TestComboBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WIDGETTEST_FIXED_FONT();
        // ToastType travels as a signal argument. QSignalSpy stores arguments as QVariant, which
        // needs the type registered under the name used in the signal.
        qRegisterMetaType<ToastType>("ToastType");
    }

    void insertElides_data();
    void insertElides();
    void insertEmptyTextInsertsNothing();
    void noDataToastTimer();
    void noDataFlagOff();
    void popupFiveDown();
    void tipToggles();
    void tipClearPictureKeepsPath();
    void screenshot();
};

// extra is the difference in pixels from the narrowest width that still shows the whole text,
// which is the text's width plus a reserve of 10.
void TestComboBox::insertElides_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("exact fit") << 0 << false;
    QTest::newRow("one pixel short") << -1 << true;
    QTest::newRow("narrower than the reserve") << -500 << true;
}

void TestComboBox::insertElides()
{
    QFETCH(int, extra);
    QFETCH(bool, shortened);
    CCommonComboBox box;
    const QString text = QStringLiteral("Built-in Microphone (Analog Stereo)");
    // If the text measures 200 px, a box of 210 shows it whole and one of 209 shortens it. qMax
    // keeps the width at 1 or more when -500 would make it negative.
    box.resize(qMax(1, box.fontMetrics().horizontalAdvance(text) + 10 + extra), 30);
    box.insert(0, text, QStringLiteral("mic-1"));
    QCOMPARE(box.count(), 1);
    QCOMPARE(box.itemText(0) != text, shortened);
    // The full text stays reachable in the tooltip whether or not the entry is shortened. Only
    // containment is checked, so the tooltip may wrap the text in markup.
    QVERIFY(box.itemData(0, Qt::ToolTipRole).toString().contains(text));
    QCOMPARE(box.itemData(0).toString(), QStringLiteral("mic-1"));
}

void TestComboBox::insertEmptyTextInsertsNothing()
{
    CCommonComboBox box;
    // Empty text adds no entry at all, not even a blank one with its data.
    box.insert(0, QString(), 1);
    QCOMPARE(box.count(), 0);
    box.insert(5, QStringLiteral("only"), 1); // an index past the end appends
    QCOMPARE(box.count(), 1);
    QVERIFY(box.itemData(0, Qt::ToolTipRole).toString().contains(QStringLiteral("only")));
}

// An empty box answers a click with a signal to show the toast instead of opening its list. A
// single timer, restarted by each click, later sends one signal to hide it: three clicks give
// three shows and one hide.
void TestComboBox::noDataToastTimer()
{
    CCommonComboBox box;
    box.resize(120, 30);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy spy(&box, &CCommonComboBox::sigToastWidgetVisible);
    QElapsedTimer sinceLast;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(&box, Qt::LeftButton);
        // Restarted after each click, so it ends up measuring from the last one, which is where
        // the hide has to be counted from.
        sinceLast.start();
        QTest::qWait(200);
    }
    QCOMPARE(spy.count(), 3);
    for (const QList<QVariant>& args : qAsConst(spy))
        QCOMPARE(args.at(1).toBool(), true);
    QVERIFY(!box.view()->isVisible()); // the list did not open
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 4, 4000);
    QCOMPARE(spy.at(3).at(1).toBool(), false);
    QCOMPARE(spy.at(3).at(0).value<ToastType>(), ToastNoData);
    // Coarse timers may end up to 5 % early; a timer not restarted would end some 400 ms sooner.
    QVERIFY2(sinceLast.elapsed() >= 2800, qPrintable(QString::number(sinceLast.elapsed())));
    // Leaves time for a surplus hide signal from an earlier click to show up.
    QTest::qWait(200);
    QCOMPARE(spy.count(), 4);
}

// With the flag off, a click on an empty box sends no toast signal.
void TestComboBox::noDataFlagOff()
{
    CCommonComboBox box;
    box.setNeedShowNoData(false);
    box.resize(120, 30);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy spy(&box, &CCommonComboBox::sigToastWidgetVisible);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    box.hidePopup();
}

void TestComboBox::popupFiveDown()
{
    QWidget window;
    auto* ours = new CCommonComboBox(&window);
    auto* plain = new PlainPlacedBox(&window);
    for (CCommonComboBox* box : {static_cast<CCommonComboBox*>(ours), static_cast<CCommonComboBox*>(plain)}) {
        box->insert(0, QStringLiteral("first"), 1);
        box->insert(1, QStringLiteral("second"), 2);
        // Both boxes get the same geometry and entries, so the popups can differ only through
        // showPopup().
        box->setGeometry(10, 10, 150, 30);
    }
    plain->hide();
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    plain->showPopup();
    // The view's parent is the popup window that QComboBox creates around the list; its y is a
    // screen coordinate. It is read before hidePopup(), while the placement is current.
    QWidget* plainContainer = plain->view()->parentWidget();
    const int plainY = plainContainer->y();
    plain->hidePopup();
    ours->showPopup();
    QWidget* container = ours->view()->parentWidget();
    QCOMPARE(container->y(), plainY + 5);
    widgettest::saveShot(container, QStringLiteral("combobox-popup"));
    ours->hidePopup();
}

void TestComboBox::tipToggles()
{
    CCommonTip tip;
    tip.resize(240, 30);
    tip.setTipText(QStringLiteral("Click to test the microphone"));
    // Empty text is ignored and the earlier text stays.
    tip.setTipText(QString());
    QCOMPARE(tip.tipText(), QStringLiteral("Click to test the microphone"));
    tip.setTipPixmap(QStringLiteral(":/mic.png"));
    QSignalSpy spy(&tip, &CCommonTip::sigClicked);

    // The press alone toggles the tip, no release is needed. Becoming active swaps the picture for
    // the movie: the label gets the movie and the picture's path leaves its style sheet.
    QTest::mousePress(&tip, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(tip.isActive());
    QCOMPARE(tip.iconLabel()->movie(), tip.movie());
    QVERIFY(!tip.iconLabel()->styleSheet().contains(QStringLiteral(":/mic.png")));

    QTest::mousePress(&tip, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QVERIFY(!tip.iconLabel()->movie());
    // Going inactive restores the picture from the stored path.
    QVERIFY(tip.iconLabel()->styleSheet().contains(QStringLiteral("border-image:url(:/mic.png)")));

    // stopMovie from outside returns to inactive without a signal.
    QTest::mousePress(&tip, Qt::LeftButton);
    tip.stopMovie();
    QVERIFY(!tip.isActive());
    // The third signal comes from the press above; stopMovie() added none.
    QCOMPARE(spy.count(), 3);
}

// An empty path clears the picture shown but not the stored path, so tipPixmap() does not tell
// whether a picture is visible.
void TestComboBox::tipClearPictureKeepsPath()
{
    CCommonTip tip;
    tip.setTipPixmap(QStringLiteral(":/mic.png"));
    tip.setTipPixmap(QString());
    QCOMPARE(tip.tipPixmap(), QStringLiteral(":/mic.png"));
    QVERIFY(tip.iconLabel()->styleSheet().contains(QStringLiteral("border-image:url();")));
}

void TestComboBox::screenshot()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new CCommonComboBox(&window);
    box->setFixedWidth(160);
    // Inserted after the width is fixed, because the entry is elided against the box's width at
    // this moment.
    box->insert(0, QStringLiteral("Built-in Microphone (Analog Stereo)"), 1);
    layout->addWidget(box);
    auto* tip = new CCommonTip(&window);
    tip->setFixedSize(260, 30);
    tip->setTipText(QStringLiteral("Speak to test the microphone"));
    layout->addWidget(tip);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, QStringLiteral("combobox"));
    // The box shows its elided device name, the tip its text on its own background.
    const QImage shot = widgettest::painted(&window);
    const QColor windowColour = window.palette().color(QPalette::Window);
    // The margins leave out the frame and, with 24 px on the right, the drop-down arrow, which
    // would otherwise count as text.
    QVERIFY2(widgettest::inkPixels(shot, box->geometry().adjusted(4, 4, -24, -4), windowColour) > 80, "no item text");
    const QRect tipArea = tip->geometry();
    QVERIFY2(widgettest::inkPixels(shot, tipArea, windowColour, 8) > tipArea.width() * tipArea.height() / 2, "no tip body");
    const QImage tipShot = widgettest::painted(tip);
    // Takes the tip's background from a pixel near its left edge, at half height, where no text is
    // drawn. Text is then whatever differs from it, so the check holds for any background colour.
    const QColor tipColour = tipShot.pixelColor(3, tipShot.height() / 2);
    QVERIFY2(widgettest::inkPixels(tipShot, tipShot.rect().adjusted(20, 4, -20, -4), tipColour) > 80, "no tip text");
}

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
