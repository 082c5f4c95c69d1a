// Feedback widgets and the pinned image window.
#include "confighandler.h"
#include "globalvalues.h"
#include "imagelabel.h"
#include "loadspinner.h"
#include "notificationwidget.h"
#include "notifierbox.h"
#include "pinwidget.h"

#include <QApplication>
#include <QFrame>
#include <QPropertyAnimation>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

// Each test feeds its widget hand-made events or waits on its timers, then compares what the
// widget reports. Events sent with sendEvent are handled before the call returns, so the next line
// can check the result.
class WidgetsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so the main colour that
    // notifierColours stores cannot reach a later test.
    void init() { ConfigHandler().setDefaults(); }

    void notifierColours_data();
    void notifierColours();
    void notifierHidesAfterTimeout();
    void spinnerSpanSequence();
    void imageLabelTooltipAndDrag();
    void notificationRestartsTimer();
    void notificationWhileHiding();
    void pinZoomLimits();
    void pinCloses_data();
    void pinCloses();
    void pinDragsWithAnyButton();

private:
    // Returns once the event is handled. Only the angle delta is set; 120 is one notch of an
    // ordinary wheel and the sign gives the direction.
    static void wheel(QWidget *w, int delta)
    {
        QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
};

void WidgetsTest::notifierColours_data()
{
    QTest::addColumn<QColor>("main");
    QTest::addColumn<QColor>("text");
    // The rows also differ in alpha, 255 and 12, while the test expects 180 for both: the box
    // takes the channels of the stored colour but sets its own opacity.
    QTest::newRow("dark") << QColor(10, 20, 30, 255) << QColor(Qt::white);
    QTest::newRow("light") << QColor(240, 240, 200, 12) << QColor(Qt::black);
}

void WidgetsTest::notifierColours()
{
    QFETCH(QColor, main);
    QFETCH(QColor, text);
    ConfigHandler().setUIMainColor(main);
    NotifierBox box;
    QCOMPARE(box.foregroundColor(), text);
    QCOMPARE(box.backgroundColor().alpha(), 180);
    QCOMPARE(box.backgroundColor().rgb(), main.rgb());
    const int base = GlobalValues::buttonBaseSize();
    // The half is an integer division and the product is cut to an int: a base of 41 at ratio 1.5
    // gives (41 + 20) * 1.5 = 91.5, so 91.
    QCOMPARE(box.width(), int((base + base / 2) * qApp->devicePixelRatio()));
    QCOMPARE(box.width(), box.height());
}

void WidgetsTest::notifierHidesAfterTimeout()
{
    NotifierBox box;
    box.showMessage("12");
    QVERIFY(box.isVisible());
    QCOMPARE(box.message(), QStringLiteral("12"));
    QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 3000);
    // the mouse entering hides it at once
    box.showMessage("13");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&box, &enter);
    QVERIFY(!box.isVisible());
}

void WidgetsTest::spinnerSpanSequence()
{
    LoadSpinner spinner;
    QCOMPARE(spinner.width(), QFontMetrics(QApplication::font()).height() * 8);
    QList<int> spans;
    QList<int> angles;
    // 90 steps cover a whole cycle: 33 growing steps up to 264, 51 shrinking ones down to 9, then
    // 6 of the next growth.
    for (int i = 0; i < 90; ++i) {
        spinner.rotate();
        spans << spinner.span();
        angles << spinner.startAngle();
    }
    // A growing step adds 8 to the span and 3 to the start angle; a shrinking one takes 5 from the
    // span and adds 8 to the start. After 33 steps they are 264 and 99, after the 34th 259 and
    // 107.
    QCOMPARE(spans.at(0), 8);
    QCOMPARE(spans.at(32), 264);   // growing stops after passing 260
    QCOMPARE(spans.at(33), 259);
    QCOMPARE(angles.at(32), (33 * 3) % 360);
    QCOMPARE(angles.at(33), (33 * 3 + 8) % 360);
    const int low = spans.indexOf(9);
    QCOMPARE(low, 33 + 50);          // 264 - 5 * 51 = 9
    QCOMPARE(spans.at(low + 1), 17);
    QCOMPARE(spans.at(low + 2), 25);
    spinner.setWidth(50);
    QCOMPARE(spinner.size(), QSize(50, 50));
}

void WidgetsTest::imageLabelTooltipAndDrag()
{
    ImageLabel label;
    QPixmap image(640, 480);
    image.fill(Qt::green);
    label.setScreenshot(image);
    label.resize(100, 80);
    QCOMPARE(label.toolTip(), QStringLiteral("640x480 px"));
    QSignalSpy drags(&label, &ImageLabel::dragInitiated);
    const int distance = QApplication::startDragDistance();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &press);
    QCOMPARE(label.cursor().shape(), Qt::ClosedHandCursor);
    // One pixel short of the drag distance leaves the press pending: no signal, and the closed
    // hand stays.
    QMouseEvent shortMove(QEvent::MouseMove, QPointF(10 + distance - 1, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &shortMove);
    QCOMPARE(drags.count(), 0);
    QCOMPARE(label.cursor().shape(), Qt::ClosedHandCursor);
    // This move goes far beyond the distance but holds only the right button. It must neither
    // start a drag nor cancel the pending left press, or the next move would not start one.
    QMouseEvent rightMove(QEvent::MouseMove, QPointF(80, 60), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &rightMove);
    QCOMPARE(drags.count(), 0);
    QMouseEvent longMove(QEvent::MouseMove, QPointF(10 + distance, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &longMove);
    QCOMPARE(drags.count(), 1);
    QCOMPARE(label.cursor().shape(), Qt::OpenHandCursor);
}

void WidgetsTest::notificationRestartsTimer()
{
    NotificationWidget bar;
    bar.resize(300, 40);
    QCOMPARE(bar.height(), 40);
    bar.showMessage("URL copied to clipboard.");
    QVERIFY(bar.hideTimer()->isActive());
    QCOMPARE(bar.hideTimer()->interval(), 7000);
    QTest::qWait(150);
    // After 150 ms about 6850 ms are left, so 6900 separates a timer that has run on from one just
    // restarted. The second message repeats the first, which shows that unchanged text restarts it
    // as well.
    const int before = bar.hideTimer()->remainingTime();
    QVERIFY2(before <= 6900, qPrintable(QString::number(before)));
    bar.showMessage("URL copied to clipboard.");
    QVERIFY(bar.hideTimer()->remainingTime() > 6900);
    QCOMPARE(bar.label()->text(), QStringLiteral("URL copied to clipboard."));
}

// A message shown while the bar slides shut opens it again with the text, and nothing hides the
// text behind it (the hide step's end would).
void WidgetsTest::notificationWhileHiding()
{
    NotificationWidget bar;
    bar.resize(300, 40);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto *content = bar.findChild<QFrame *>();
    QVERIFY(content);
    const QList<QPropertyAnimation *> slides = bar.findChildren<QPropertyAnimation *>();
    QCOMPARE(slides.size(), 2);
    auto sliding = [&slides] {
        return std::any_of(slides.cbegin(), slides.cend(),
                           [](QPropertyAnimation *a) { return a->state() == QAbstractAnimation::Running; });
    };
    bar.showMessage("URL copied to clipboard.");
    // The opening slide has to end first, or the later check for the closing slide could see the
    // opening one instead.
    QTRY_VERIFY(!sliding());
    bar.hideTimer()->start(20);   // what is left of the 7 s, shortened
    QTRY_VERIFY(!bar.hideTimer()->isActive());
    QVERIFY(sliding());   // the bar is sliding shut
    // start(20) also stored 20 ms as the interval, which a start() without argument would reuse.
    // Putting 7000 back keeps the reopened bar from closing during the checks below.
    bar.hideTimer()->setInterval(7000);
    bar.showMessage("Screenshot copied to clipboard.");
    QTRY_VERIFY(!sliding());
    QVERIFY(content->height() > 0);
    QVERIFY(bar.label()->isVisible());
    QCOMPARE(bar.label()->text(), QStringLiteral("Screenshot copied to clipboard."));
    QVERIFY(bar.hideTimer()->isActive());
}

void WidgetsTest::pinZoomLimits()
{
    QPixmap image(200, 100);
    image.fill(Qt::blue);
    PinWidget pin(image);
    pin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pin));
    for (int i = 0; i < 60; ++i)
        wheel(&pin, -120);
    // the request stops at 50 x 50; the aspect ratio keeps the picture 50 x 25
    const QPixmap small = *pin.label()->pixmap();
    QCOMPARE(small.size() / small.devicePixelRatio(), QSize(50, 25));
    const QSize labelBefore = pin.label()->size();
    wheel(&pin, 120);
    const QPixmap bigger = *pin.label()->pixmap();
    // With a label 50 wide the request is 55 wide, and 200 x 100 fitted into it gives 55 x 27, the
    // half pixel being cut. Scaling starts from the full image, so the rounding of the small
    // picture does not add up.
    const QSize requested = labelBefore + QSize(5, 5);
    const QSize expected = image.size().scaled(requested, Qt::KeepAspectRatio);
    QCOMPARE(bigger.size() / bigger.devicePixelRatio(), expected);
}

void WidgetsTest::pinCloses_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("escape") << 0;
    QTest::newRow("ctrl+q") << 1;
    QTest::newRow("middle double click") << 2;
}

void WidgetsTest::pinCloses()
{
    QFETCH(int, how);
    QPixmap image(80, 60);
    image.fill(Qt::red);
    // On the heap because WA_DeleteOnClose deletes the widget; the QPointer turns null at that
    // moment, which is how the test sees that it closed.
    QPointer<PinWidget> pin = new PinWidget(image);
    pin->setAttribute(Qt::WA_DeleteOnClose);
    pin->show();
    pin->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pin));
    if (how == 0)
        QTest::keyClick(pin, Qt::Key_Escape);
    else if (how == 1)
        QTest::keyClick(pin, Qt::Key_Q, Qt::ControlModifier);
    else
        QTest::mouseDClick(pin, Qt::MiddleButton);
    QTRY_VERIFY(pin.isNull());
}

void WidgetsTest::pinDragsWithAnyButton()
{
    QPixmap image(80, 60);
    image.fill(Qt::red);
    PinWidget pin(image);
    pin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pin));
    pin.move(100, 100);
    const QPoint grab(pin.width() / 2, pin.height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, grab, pin.mapToGlobal(grab), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&pin, &press);
    const QPoint target(400, 300);
    // The local position stays at the grab point while the global one jumps to (400, 300), so the
    // window has to follow the global position: its new corner is the target minus the grab
    // offset.
    QMouseEvent move(QEvent::MouseMove, grab, target, Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&pin, &move);
    QCOMPARE(pin.pos(), QPoint(400 - pin.width() / 2, 300 - pin.height() / 2));
}

QTEST_MAIN(WidgetsTest)
#include "tst_widgets.moc"
