// The seat's frame picture (scaling to the width, painting with repeated rows, bad frames), the
// praise button (place, badge, count text) and the hover tool (buttons by role, signals).
#include "CCameraHoverToolArrowWidget.h"
#include "CImageWidget.h"
#include "CPriseBtn.h"
#include "CYqYavCore.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A frame whose every row has its own colour, so that scaled and repeated rows can be told apart.
QImage stripedFrame(int w, int h)
{
    // Red rises with the row and blue falls with the column, in integer steps: at height 480, row
    // 240 gets 255 * 240 / 480 = 127. With a zero side the loops never reach the divisions.
    QImage frame(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame.setPixel(x, y, qRgb(255 * y / h, 80, 255 - 255 * x / w));
    return frame;
}

} // namespace

// Qt Test finds the tests through the private slots, and a slot named like a test plus _data feeds
// it rows; the test body then runs once per row.
class TestImageWidgets : public QObject
{
    Q_OBJECT
private slots:
    void scaling_data();
    void scaling();
    void shortFrameRepeatsItsRows();
    void badFramesKeepThePicture_data();
    void badFramesKeepThePicture();
    void changeSize();
    void testTimerAlternates();
    void priseButton();
    void priseCountText_data();
    void priseCountText();
    void hoverTool_data();
    void hoverTool();
};

void TestImageWidgets::scaling_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QSize>("kept");
    // The expected height is the widget's width times the frame's ratio, with the fraction
    // dropped: 200 * 360 / 640 = 112.5 gives 112, and 340 * 720 / 1280 = 191.25 gives 191.
    QTest::newRow("4:3 into a wall seat") << QSize(640, 480) << QSize(200, 150) << QSize(200, 150);
    QTest::newRow("16:9 into a wall seat") << QSize(640, 360) << QSize(200, 150) << QSize(200, 112);
    QTest::newRow("720p into the lecturer seat") << QSize(1280, 720) << QSize(340, 255) << QSize(340, 191);
    QTest::newRow("small frame grows") << QSize(80, 60) << QSize(150, 112) << QSize(150, 112);
}

void TestImageWidgets::scaling()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, widget);
    QFETCH(QSize, kept);
    CImageWidget image(nullptr);
    // The size must be set before the frame arrives, because the kept frame is scaled to the width
    // the widget has at that moment.
    image.resize(widget);
    image.setImage(stripedFrame(frame.width(), frame.height()));
    QCOMPARE(image.keptFrame().size(), kept);
}

void TestImageWidgets::shortFrameRepeatsItsRows()
{
    CImageWidget image(nullptr);
    image.resize(200, 150);
    image.setImage(stripedFrame(640, 360));
    const QImage kept = image.keptFrame();
    QCOMPARE(kept.size(), QSize(200, 112));
    // The grab is brought to the same pixel format as the kept frame, so that the colours below
    // are compared like for like.
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(200, 150));
    // Inside the rounded corners: rows up to 111 are the frame, rows from 112 repeat its top.
    for (int y : {10, 60, 100}) {
        // The first check reads the frame itself. The second divides y by 3 to stay inside the 38
        // rows left over: y 10, 60 and 100 compare rows 115, 132 and 145 with kept rows 3, 20 and
        // 33.
        QCOMPARE(QColor(shown.pixel(100, y)), QColor(kept.pixel(100, y)));
        QCOMPARE(QColor(shown.pixel(100, 112 + y / 3)), QColor(kept.pixel(100, y / 3)));
    }
    // Guards the loop above: a picture of one flat colour would pass those comparisons without
    // proving any repetition.
    QVERIFY(QColor(shown.pixel(100, 20)) != QColor(shown.pixel(100, 100)));
}

void TestImageWidgets::badFramesKeepThePicture_data()
{
    QTest::addColumn<QImage>("frame");
    QTest::newRow("null") << QImage();
    // Qt makes a null image when either side is zero, so this row and the next reach the widget as
    // null images too.
    QTest::newRow("no width") << QImage(0, 10, QImage::Format_RGB32);
    QTest::newRow("no height") << QImage(10, 0, QImage::Format_RGB32);
    // So flat that no row is left at the widget's width.
    QTest::newRow("one row, very wide") << stripedFrame(4000, 1);
}

void TestImageWidgets::badFramesKeepThePicture()
{
    QFETCH(QImage, frame);
    CImageWidget image(nullptr);
    image.resize(200, 150);
    image.setImage(stripedFrame(640, 480));
    const QImage before = image.keptFrame();
    image.setImage(frame);
    // QImage compares by pixels, so this shows the old picture is still there and was not replaced
    // by an empty one.
    QCOMPARE(image.keptFrame(), before);
    QVERIFY(!image.grab().isNull());
}

void TestImageWidgets::changeSize()
{
    CImageWidget image(nullptr);
    // Without a frame there is nothing to scale: the widget takes the size and the kept frame
    // stays null.
    image.changeSize(150, 112);
    QCOMPARE(image.size(), QSize(150, 112));
    QVERIFY(image.keptFrame().isNull());
    image.setImage(stripedFrame(640, 480));
    QCOMPARE(image.keptFrame().size(), QSize(150, 112));
    // The kept frame is scaled again, to the new width: 112 * 200 / 150 rows.
    image.changeSize(200, 150);
    QCOMPARE(image.size(), QSize(200, 150));
    // The height 149 tells which source was scaled. The kept 150 x 112 frame gives 112 * 200 / 150
    // = 149, while the original 640 x 480 frame would give 150.
    QCOMPARE(image.keptFrame().size(), QSize(200, 149));
}

void TestImageWidgets::testTimerAlternates()
{
    CImageWidget image(nullptr);
    image.resize(160, 120);
    // The timer must be idle after construction, or its ticks would mix with the direct slot calls
    // below.
    QVERIFY(!image.testTimer().isActive());
    QCOMPARE(image.testTimer().interval(), 100);
    const QImage teacher = QImage(QStringLiteral(":res/images/teacherbg.png")).scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage student = QImage(QStringLiteral(":res/images/studentbg.png")).scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // If the resources failed to load, both pictures would be null and equal, and the comparisons
    // below would prove nothing.
    QVERIFY(!teacher.isNull() && !student.isNull() && teacher != student);
    image.onTestTimerTimeout();
    QCOMPARE(image.keptFrame(), teacher);
    image.onTestTimerTimeout();
    QCOMPARE(image.keptFrame(), student);
    // Two direct calls have ended on the student picture, so the next tick brings the teacher one.
    // The waits run the event loop, which the timer needs to fire.
    image.testTimer().start();
    QTRY_COMPARE_WITH_TIMEOUT(image.keptFrame(), teacher, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(image.keptFrame(), student, 5000);
}

void TestImageWidgets::priseButton()
{
    QWidget seat;
    seat.resize(200, 150);
    CPriseBtn button(&seat, 7);
    // The button sits flush with the seat's right edge, 151 + 49 = 200, and ends 8 px above the
    // bottom, 127 + 15 = 142 of 150.
    QCOMPARE(button.geometry(), QRect(151, 127, 49, 15));
    QCOMPARE(button.property("priseCnt").toInt(), 7);
    // setProperty returns true only for a declared property, and the getter on the next line must
    // see the value written this way.
    QVERIFY(button.setProperty("priseCnt", 120));
    QCOMPARE(button.priseCnt(), 120);
    QVERIFY(button.badge());
    QCOMPARE(button.badge()->geometry(), QRect(30, 0, 14, 14));
    // The badge covers part of the button, so it has to let mouse events through or clicks on it
    // would be lost to the button.
    QVERIFY(button.badge()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    // The count is drawn in white left of the badge.
    seat.show();
    const QImage shown = button.grab().toImage();
    // The scan stops at x 24 while the badge starts at x 30, so a white pixel found here cannot
    // belong to the badge.
    bool white = false;
    for (int x = 0; x < 25 && !white; ++x)
        for (int y = 0; y < 14 && !white; ++y)
            white = qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) > 200 && qBlue(shown.pixel(x, y)) > 200;
    QVERIFY(white);
}

void TestImageWidgets::priseCountText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The rows pin both ends: below zero the text is held at 0, 99 is the last count written out,
    // and 100 is the first one shortened.
    QTest::newRow("negative, as the roster") << -3 << "0";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("9") << 9 << "9";
    QTest::newRow("99") << 99 << "99";
    QTest::newRow("100") << 100 << "99+";
    QTest::newRow("12345") << 12345 << "99+";
}

void TestImageWidgets::priseCountText()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(CPriseBtn::countText(count), text);
}

void TestImageWidgets::hoverTool_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("buttons");
    QTest::newRow("tutor") << "TUTOR" << 2;
    QTest::newRow("teacher") << "TEACHER" << 3;
}

void TestImageWidgets::hoverTool()
{
    QFETCH(QString, role);
    QFETCH(int, buttons);
    // The role lives in the shared core and has to be set before the tool is built, since the set
    // of buttons is checked against it.
    CYqYavCore::instance()->loginInfo.selfInfo.role = role;
    QWidget seat;
    auto* tool = new CCameraHoverToolArrowWidget(&seat);
    QCOMPARE(tool->size(), QSize(80, 40));
    // Closing the tool must not delete it, as its owner keeps the pointer and may show it again.
    QVERIFY(!tool->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(tool->contentPanel()->findChildren<QPushButton*>().size(), buttons);
    QCOMPARE(bool(tool->redPacketButton()), buttons == 3);
    QCOMPARE(tool->praiseButton()->text(), QString(QChar(0xE678)));
    QCOMPARE(tool->stepDownButton()->text(), QString(QChar(0xE65F)));
    QSignalSpy praise(tool, &CCameraHoverToolArrowWidget::sigPraise);
    QSignalSpy stepDown(tool, &CCameraHoverToolArrowWidget::sigStepDown);
    QSignalSpy redPacket(tool, &CCameraHoverToolArrowWidget::sigRedPacket);
    // click() emits before it returns, so the spies can be read below without running the event
    // loop.
    tool->praiseButton()->click();
    tool->stepDownButton()->click();
    if (tool->redPacketButton()) {
        QCOMPARE(tool->redPacketButton()->text(), QString(QChar(0xE67A)));
        tool->redPacketButton()->click();
    }
    QCOMPARE(praise.count(), 1);
    QCOMPARE(stepDown.count(), 1);
    QCOMPARE(redPacket.count(), buttons == 3 ? 1 : 0);
    // In order: praise, step down, red packet, left to right.
    tool->show();
    QVERIFY(tool->praiseButton()->x() < tool->stepDownButton()->x());
    if (tool->redPacketButton())
        QVERIFY(tool->stepDownButton()->x() < tool->redPacketButton()->x());
}

QTEST_MAIN(TestImageWidgets)
#include "tst_imagewidgets.moc"
