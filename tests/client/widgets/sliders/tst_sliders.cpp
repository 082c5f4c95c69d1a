// Sliders: click-to-position, press signals, time tips; the speaker slider's number.
#include "CCommonSlider.h"
#include "CMediaSlider.h"
#include "CSpeakerSlider.h"
#include "MediaPlayerTime.h"
#include "WidgetTestKit.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A hover move as the window system delivers it to a tracking widget.
void moveMouse(QWidget* widget, const QPoint& pos)
{
    // No button is held, so the slider sees a hover and not a drag. sendEvent() delivers at once
    // and does not take ownership, so the event can live on the stack and its handler has run when
    // the function returns.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Shows a slider of the given length along its orientation, with the given range and value.
bool showSlider(QSlider& slider, Qt::Orientation orientation, int minimum, int maximum, int length, int value)
{
    slider.setOrientation(orientation);
    // The range has to come before the value: QAbstractSlider clamps a new value to the current
    // range, so 3725000 set against the default 0 to 99 would be cut to 99.
    slider.setRange(minimum, maximum);
    slider.setValue(value);
    // The slider is 20 pixels across its short side, so the tests press at 10 to hit the middle of
    // it.
    slider.resize(orientation == Qt::Horizontal ? QSize(length, 20) : QSize(20, length));
    slider.show();
    return QTest::qWaitForWindowExposed(&slider);
}
} // namespace

// Two kinds of press run through these tests. One beside the handle moves the value to that point
// and is consumed, so no drag begins; one on the handle starts a drag and leaves the value alone.
// The tip tests drive hovering through moveMouse() instead of the real pointer.
class TestSliders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void commonSliderClickToPosition_data();
    void commonSliderClickToPosition();
    void commonSliderHandleStartsDrag();
    void mediaSliderClick_data();
    void mediaSliderClick();
    void mediaSliderSameTargetConsumed();
    void verticalVolumeSlider_data();
    void verticalVolumeSlider();
    void timeTexts_data();
    void timeTexts();
    void mediaTipFollowsHandle();
    void tipHidesWithItsBar_data();
    void tipHidesWithItsBar();
    void speakerSlider();
    void screenshot();
};

// The expected value is minimum + (maximum - minimum) * x / width. In the last row that is 20 +
// 100 * 150 / 200 = 95, which shows that the minimum is added after scaling.
void TestSliders::commonSliderClickToPosition_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected");
    QTest::newRow("250 px, middle") << 0 << 100 << 250 << 125 << 50;
    QTest::newRow("250 px, near end") << 0 << 100 << 250 << 240 << 96;
    QTest::newRow("offset range") << 20 << 120 << 200 << 150 << 95;
}

void TestSliders::commonSliderClickToPosition()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(int, expected);
    CCommonSlider slider;
    QVERIFY(showSlider(slider, Qt::Horizontal, minimum, maximum, width, minimum));
    // A precondition: on the handle the press would start a drag, and the test would check the
    // wrong path. The value starts at the minimum, which keeps the handle at the left end.
    QVERIFY(!slider.sliderRect().contains(QPoint(x, 10)));
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
    QCOMPARE(slider.value(), expected);
    QVERIFY(!slider.isSliderDown()); // consumed: no drag started
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
}

void TestSliders::commonSliderHandleStartsDrag()
{
    CCommonSlider slider;
    QVERIFY(showSlider(slider, Qt::Horizontal, 0, 100, 250, 50));
    // The position comes from the slider itself, because handle size and place depend on the
    // style.
    const QPoint handle = slider.sliderRect().center();
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, handle);
    QVERIFY(slider.isSliderDown());
    QCOMPARE(slider.value(), 50);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, handle);
}

void TestSliders::mediaSliderClick_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected");
    // The product is already too big for a 32-bit int: 7200000 * 600 = 4320000000, so the scaling
    // needs a wider type even for an ordinary video. The next row goes much further, 2000000000 *
    // 799 / 800 = 1997500000.
    QTest::newRow("two hours, 800 px") << 7200000 << 800 << 600 << 5400000;
    QTest::newRow("near the end, no overflow") << 2000000000 << 800 << 799 << 1997500000;
    QTest::newRow("short clip") << 10000 << 400 << 100 << 2500;
}

void TestSliders::mediaSliderClick()
{
    QFETCH(int, maximum);
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(int, expected);
    CMediaSlider slider;
    QVERIFY(showSlider(slider, Qt::Horizontal, 0, maximum, width, 0));
    QSignalSpy pressed(&slider, &CMediaSlider::sigMousePressed);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
    QCOMPARE(slider.value(), expected);
    QCOMPARE(pressed.count(), 1);
    // The press is reported through the signal, but the slider does not count as pressed, because
    // no drag began. Code that asks sliderIsPressed() must not expect true after a click beside
    // the handle.
    QVERIFY(!slider.sliderIsPressed());
    QCOMPARE(slider.sliderRangExpandValue(), 1);
}

// When the click maps to the value already set, the press is still consumed but sigMousePressed is
// not sent. Here 10 * 980 / 1000 = 9.8 is cut to 9, the current value, while the handle for 9 lies
// to the left of the click.
void TestSliders::mediaSliderSameTargetConsumed()
{
    CMediaSlider slider;
    QVERIFY(showSlider(slider, Qt::Horizontal, 0, 10, 1000, 9));
    QSignalSpy pressed(&slider, &CMediaSlider::sigMousePressed);
    QSignalSpy released(&slider, &CMediaSlider::sigMouseReleased);
    QVERIFY(!slider.sliderRect().contains(QPoint(980, 10)));
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(980, 10)); // 9.8 -> 9
    QCOMPARE(slider.value(), 9);
    QCOMPARE(pressed.count(), 0);
    QVERIFY(!slider.isSliderDown());

    // On the handle: the drag starts, the press is reported and the slider counts as pressed.
    slider.setValue(5);
    // Read after setValue(), since the handle has moved to the middle.
    const QPoint handle = slider.sliderRect().center();
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, handle);
    // The same spy as above: its count was still 0 after the consumed click, so this 1 belongs to
    // the press on the handle.
    QCOMPARE(pressed.count(), 1);
    QVERIFY(slider.sliderIsPressed());
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, handle);
    QCOMPARE(released.count(), 1);
    QVERIFY(!slider.sliderIsPressed());
}

// The slider is 100 pixels high with its maximum at the top, so the value is 100 - y: y = 99, the
// last row of pixels, gives 1 and not 0.
void TestSliders::verticalVolumeSlider_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expected");
    QTest::newRow("top") << 0 << 100;
    QTest::newRow("middle") << 50 << 50;
    QTest::newRow("bottom edge") << 99 << 1;
}

void TestSliders::verticalVolumeSlider()
{
    QFETCH(int, y);
    QFETCH(int, expected);
    CVolumeSlider slider;
    // The handle starts away from the click.
    QVERIFY(showSlider(slider, Qt::Vertical, 0, 100, 100, expected > 50 ? 0 : 100));
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, y));
    QCOMPARE(slider.value(), expected);
}

void TestSliders::timeTexts_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    // Milliseconds round to the nearest second, with a half going up: 61499 becomes 61 s and 61500
    // becomes 62 s.
    QTest::newRow("rounds down") << qint64(61499) << "01:01";
    QTest::newRow("rounds up") << qint64(61500) << "01:02";
    QTest::newRow("61 s") << qint64(61000) << "01:01";
    // 3725 s is 1 h, 2 min and 5 s. The hour part appears only when there are hours, and below it
    // grows past two digits instead of wrapping.
    QTest::newRow("hours") << qint64(3725000) << "01:02:05";
    QTest::newRow("negative") << qint64(-5000) << "00:00";
    QTest::newRow("hundred hours") << qint64(360000000) << "100:00:00";
}

void TestSliders::timeTexts()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    // Two steps in a fixed order: rounding to whole seconds first, then formatting, so a
    // rounded-up second carries into the minutes.
    QCOMPARE(media_player_time::secConvertToTime(media_player_time::milliSecondToSecond(ms)), text);
}

void TestSliders::mediaTipFollowsHandle()
{
    CMediaSlider slider;
    QVERIFY(showSlider(slider, Qt::Horizontal, 0, 7200000, 400, 3725000));
    // The tip does not exist until the first hover on the handle, so code that uses timeTip() has
    // to expect null. The QTRY_VERIFY below checks the pointer before it asks for visibility.
    QVERIFY(!slider.timeTip());
    moveMouse(&slider, slider.sliderRect().center());
    QTRY_VERIFY(slider.timeTip() && slider.timeTip()->isVisible());
    // The text is the slider's value as a time, 3725000 ms.
    QCOMPARE(slider.timeTip()->text(), QStringLiteral("01:02:05"));
    widgettest::saveShot(slider.timeTip(), QStringLiteral("slider-tip"));
    // Centred on the handle, bottom on its top edge.
    const QPoint handleTop = slider.mapToGlobal(QPoint(slider.sliderRect().center().x(), slider.sliderRect().top()));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the first row
    // below the tip, which must be the handle's top edge.
    QCOMPARE(slider.timeTip()->geometry().bottom() + 1, handleTop.y());
    QVERIFY(qAbs(slider.timeTip()->geometry().center().x() - handleTop.x()) <= 1);
    // The handle is near the middle, at about 3725000 / 7200000 = 52 % of the width, so x = 5 is
    // well off it and the tip must go.
    moveMouse(&slider, QPoint(5, 10));
    QVERIFY(!slider.timeTip()->isVisible());

    CVolumeSlider volume;
    volume.setRange(0, 100);
    volume.setValue(35);
    // Called directly, with no hover and without showing the slider. This slider's tip is the
    // plain number, not a time.
    volume.showTimeTips(volume.sliderRect());
    QCOMPARE(volume.timeTip()->text(), QStringLiteral("35"));
    volume.hideTimeTips();
    QVERIFY(!volume.timeTip()->isVisible());
}

void TestSliders::tipHidesWithItsBar_data()
{
    QTest::addColumn<bool>("media");
    QTest::newRow("progress slider") << true;
    QTest::newRow("volume slider") << false;
}

// A player bar that hides while the mouse rests on the handle (the teacher closes the video)
// takes the tip with it: the tip is a window of its own.
void TestSliders::tipHidesWithItsBar()
{
    QFETCH(bool, media);
    QWidget bar;
    auto* layout = new QVBoxLayout(&bar);
    // The cast gives both arms of the conditional the same type, the base class that has the tip.
    // The bar is the parent and deletes the slider.
    CTipSlider* slider = media ? static_cast<CTipSlider*>(new CMediaSlider(&bar)) : new CVolumeSlider(&bar);
    layout->addWidget(slider);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, media ? 7200000 : 100);
    slider->setValue(media ? 61000 : 35);
    bar.resize(400, 40);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    moveMouse(slider, slider->sliderRect().center());
    QTRY_VERIFY(slider->timeTip() && slider->timeTip()->isVisible());
    bar.hide();
    // The tip object outlives the hiding and is merely invisible, so the pointer can still be
    // used.
    QVERIFY(!slider->timeTip()->isVisible());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Showing the bar again must not bring the old tip back; that takes a new hover.
    QVERIFY(!slider->timeTip()->isVisible());
    QVERIFY(!slider->sliderIsPressed());
}

void TestSliders::speakerSlider()
{
    CSpeakerSlider speaker;
    QSignalSpy spy(&speaker, &CSpeakerSlider::volumeChanged);
    speaker.updateVolume(30);
    QCOMPARE(speaker.volumeText(), QStringLiteral("30"));
    QCOMPARE(spy.count(), 0);
    // Stands in for the user moving the slider: this path sends volumeChanged, while
    // updateVolume() changes the number silently. That lets a caller pass on a volume from
    // elsewhere without getting it back as a user change.
    speaker.slider()->setValue(40);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 40);
    QCOMPARE(speaker.volumeText(), QStringLiteral("40"));
    // Out-of-range volumes are clamped to the slider's range.
    speaker.updateVolume(-7);
    QCOMPARE(speaker.volumeText(), QStringLiteral("0"));
    speaker.updateVolume(100000);
    QCOMPARE(speaker.volumeText(), QStringLiteral("100"));
    // Still the one signal from the slider, so the clamped updates were silent too.
    QCOMPARE(spy.count(), 1);
}

void TestSliders::screenshot()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* common = new CCommonSlider(&window);
    common->setRange(0, 100);
    common->setValue(40);
    layout->addWidget(common);
    auto* speaker = new CSpeakerSlider(&window);
    speaker->updateVolume(65);
    layout->addWidget(speaker);
    auto* media = new CMediaSlider(&window);
    media->setOrientation(Qt::Horizontal);
    media->setRange(0, 1000);
    media->setValue(300);
    layout->addWidget(media);
    window.resize(320, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, QStringLiteral("sliders"));
    // Each slider's filled part ends at its value: blue before the handle, none well after it.
    const QImage shot = widgettest::painted(&window);
    const QColor blue(0x6F, 0xB2, 0xFF);
    for (QSlider* slider : QList<QSlider*>{common, speaker->slider(), media}) {
        // mapTo() instead of geometry(), because the speaker's slider sits inside another widget
        // and its geometry would be relative to that one.
        const QRect area(slider->mapTo(&window, QPoint(0, 0)), slider->size());
        // The cast to double prevents integer division, which would give 0 for each of these
        // sliders: the media slider's 300 of 1000 has to give 0.3.
        const double share = double(slider->value() - slider->minimum()) / (slider->maximum() - slider->minimum());
        const int handleX = area.left() + int(area.width() * share);
        // The 12 pixels here and the 16 below leave out the handle itself, whose exact place
        // depends on its width. qMax() keeps each area at least one pixel wide, so the rectangle
        // stays valid near the ends.
        const QRect before(area.left(), area.top(), qMax(1, handleX - area.left() - 12), area.height());
        const QRect after(handleX + 16, area.top(), qMax(1, area.right() - handleX - 16), area.height());
        QVERIFY2(widgettest::pixelsNear(shot, before, blue, 60) > 20, slider->metaObject()->className());
        QCOMPARE(widgettest::pixelsNear(shot, after, blue, 30), 0);
    }
}

QTEST_MAIN(TestSliders)
#include "tst_sliders.moc"
