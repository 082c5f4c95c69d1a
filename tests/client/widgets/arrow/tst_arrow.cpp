// Arrow bubbles: layout margins, the painted body and pointer per alignment, the aimed pointer,
// shadows, the popup panel, and the tip bubble built on them.
#include "CArrowWidget.h"
#include "CTipsWidget.h"
#include "WidgetTestKit.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QtTest>

// Lets QMargins be a column of test data. The macro has to stand outside any namespace and ahead
// of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QMargins)

namespace {

// A subclass that repaints itself white, as feature bubbles do.
class WhiteBubble : public CArrowWidget
{
public:
    // No shadow, no parent, neither a popup nor transparent for the mouse, so what is painted is
    // just body and pointer.
    explicit WhiteBubble(TriangleAlign align)
        : CArrowWidget(0, align, nullptr, false, false)
    {
        // Set after the base constructor has run; painting reads the members later, so the new
        // values are in place by the first paint.
        fillColor = Qt::white;
        radius = 4;
    }
};

// Paints the widget without showing it. DrawWindowBackground without DrawChildren leaves child
// widgets out, and the transparent fill lets the tests tell an untouched pixel, alpha 0, from a
// painted one.
QImage paintOf(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

} // namespace

class TestArrow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void construction();
    void geometry_data();
    void geometry();
    void aimedPointer_data();
    void aimedPointer();
    void paintedPixels();
    void shadows();
    void popupPanel();
    void tipBubble();
    void screenshot();
};

void TestArrow::construction()
{
    // The last two arguments choose the kind of window: the fourth makes a popup instead of a tool
    // window, the fifth lets mouse events pass through.
    CArrowWidget tool(0, CArrowWidget::TopCenter, nullptr, false, true);
    QVERIFY(tool.windowFlags() & Qt::Tool);
    QVERIFY(tool.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(tool.testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(tool.testAttribute(Qt::WA_TranslucentBackground));
    // A closed bubble deletes itself, so a bubble made on the stack, as in these tests, must not
    // be closed with close().
    QVERIFY(tool.testAttribute(Qt::WA_DeleteOnClose));
    CArrowWidget popup(0, CArrowWidget::TopCenter, nullptr, true, false);
    // Qt::Tool contains the bits of Qt::Popup, so a plain test for the flag would also accept a
    // tool window; the mask compares the whole window type.
    QCOMPARE(popup.windowFlags() & Qt::WindowType_Mask, Qt::Popup);
    QVERIFY(!popup.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestArrow::geometry_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("body");
    QTest::addColumn<QPolygon>("pointer");
    // 200 x 100, pointer 10 x 7.
    QTest::newRow("top centre") << 0 << 0 << QMargins(0, 7, 0, 0) << QRect(0, 7, 200, 93)
                                << QPolygon({QPoint(95, 7), QPoint(100, 0), QPoint(105, 7)});
    // The pointer takes 7 px off the height, so the body is 100 - 7 = 93 high. Its 10 px base is
    // centred on x 100, from 95 to 105, and its tip touches the bottom edge.
    QTest::newRow("bottom centre") << 1 << 0 << QMargins(0, 0, 0, 7) << QRect(0, 0, 200, 93)
                                   << QPolygon({QPoint(95, 93), QPoint(100, 100), QPoint(105, 93)});
    // The shadow takes 5 px on each side and the pointer 7 more at the top: the body starts at 5 +
    // 7 = 12 and is 100 - 12 - 5 = 83 high. The base ends at 185, 10 px before the body's right
    // edge at 195.
    QTest::newRow("top right, shadow 5") << 2 << 5 << QMargins(5, 12, 5, 5) << QRect(5, 12, 190, 83)
                                         << QPolygon({QPoint(175, 12), QPoint(180, 5), QPoint(185, 12)});
    // The base starts 20 px in from the body's left edge, 5 + 20 = 25. Without a shadow it would
    // start at 20, which paintedPixels relies on.
    QTest::newRow("bottom left, shadow 5") << 3 << 5 << QMargins(5, 5, 5, 12) << QRect(5, 5, 190, 83)
                                           << QPolygon({QPoint(25, 88), QPoint(30, 95), QPoint(35, 88)});
    // Layout margins and painted body differ here: the right margin of 5 + 7 = 12 ends the content
    // at x 188, while the body runs to 5 + 188 = 193. The pointer starts there and ends at x 200.
    QTest::newRow("right centre, shadow 5") << 4 << 5 << QMargins(5, 5, 12, 5) << QRect(5, 5, 188, 90)
                                            << QPolygon({QPoint(193, 50), QPoint(200, 55), QPoint(193, 60)});
    QTest::newRow("out of range acts as bottom centre") << 9 << 0 << QMargins(0, 0, 0, 7) << QRect(0, 0, 200, 93)
                                                        << QPolygon({QPoint(95, 93), QPoint(100, 100), QPoint(105, 93)});
}

void TestArrow::geometry()
{
    QFETCH(int, align);
    QFETCH(int, shadow);
    QFETCH(QMargins, margins);
    QFETCH(QRect, body);
    QFETCH(QPolygon, pointer);
    // The cast lets rows pass numbers that have no enum name, such as 9, to cover the fallback to
    // bottom centre.
    CArrowWidget bubble(short(shadow), CArrowWidget::TriangleAlign(align), nullptr, false, false);
    bubble.setFixedSize(200, 100);
    QCOMPARE(bubble.layout()->contentsMargins(), margins);
    QCOMPARE(bubble.bodyRect(), body);
    QCOMPARE(bubble.pointerPolygon(), pointer);
}

// The pointer follows the aim only where it points down: the two bottom alignments, and numbers
// out of range, which act as bottom centre.
void TestArrow::aimedPointer_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("follows");
    QTest::newRow("top centre ignores") << 0 << false;
    QTest::newRow("bottom centre follows") << 1 << true;
    QTest::newRow("top right ignores") << 2 << false;
    QTest::newRow("bottom left follows") << 3 << true;
    QTest::newRow("right centre ignores") << 4 << false;
    QTest::newRow("out of range follows") << 7 << true;
}

void TestArrow::aimedPointer()
{
    QFETCH(int, align);
    QFETCH(bool, follows);
    CArrowWidget bubble(0, CArrowWidget::TriangleAlign(align), nullptr, false, false);
    bubble.setFixedSize(200, 100);
    // Shown first, so that mapToGlobal works with the window's real position on the screen.
    bubble.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bubble));
    const QPolygon fixed = bubble.pointerPolygon();
    // A point outside the body's span still gets the pointer's tip.
    const QPoint aim = bubble.mapToGlobal(QPoint(260, 100));
    bubble.setArrowGlobalPos(aim);
    // The tip is exactly the aimed point, 60 px past the right edge, and the base lies 5 px to
    // either side at y 93. An aimed polygon lists the tip first, a fixed one has it in the middle.
    if (follows)
        QCOMPARE(bubble.pointerPolygon(), QPolygon({QPoint(260, 100), QPoint(255, 93), QPoint(265, 93)}));
    else
        QCOMPARE(bubble.pointerPolygon(), fixed);
    // The global point (0, 0) stands for "no aim" and sends the pointer back to its fixed place.
    bubble.setArrowGlobalPos(QPoint(0, 0));
    QCOMPARE(bubble.pointerPolygon(), fixed);
}

void TestArrow::paintedPixels()
{
    WhiteBubble white(CArrowWidget::BottomLeft);
    white.setFixedSize(120, 60);
    const QImage image = paintOf(&white);
    // Pointer of BottomLeft at x 20..30, tip at the bottom edge; the strip beside it stays clear.
    QCOMPARE(QColor(image.pixel(25, 56)).rgb(), QColor(Qt::white).rgb());
    // The body of this 60 px high bubble ends at y 53, so rows 56 and 57 lie in the strip that
    // holds nothing but the pointer.
    QCOMPARE(qAlpha(image.pixel(80, 57)), 0);
    QCOMPARE(qAlpha(image.pixel(5, 57)), 0);

    CArrowWidget dark(0, CArrowWidget::TopCenter, nullptr, false, false);
    dark.setFixedSize(120, 60);
    const QImage top = paintOf(&dark);
    // The base runs from x 55 to 65 at y 7 and narrows to the tip at (60, 0), so x 60 is inside
    // the pointer at y 3 and x 10 is beside it. The colour is the default fill, as none was set.
    QCOMPARE(QColor(top.pixel(60, 3)).rgb(), QColor(60, 62, 70).rgb()); // the pointer, above the body
    QCOMPARE(qAlpha(top.pixel(10, 3)), 0);
}

void TestArrow::shadows()
{
    CArrowWidget none(0, CArrowWidget::BottomCenter, nullptr, false, false);
    // Width 0 means no effect object at all, not one with a blur of 0.
    QVERIFY(!none.graphicsEffect());
    CArrowWidget whole(8, CArrowWidget::BottomCenter, nullptr, false, false);
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(whole.graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->blurRadius(), 8.0);
    QCOMPARE(effect->offset(), QPointF(0, 0));
    QCOMPARE(effect->color(), QColor(Qt::gray));
    // This class puts the shadow on its content panel instead of on itself, so code that looks for
    // the effect must ask the right widget.
    CArrowShadowWidget inner(8, CArrowWidget::BottomCenter, nullptr, false, false);
    QVERIFY(!inner.graphicsEffect());
    auto* panelEffect = qobject_cast<QGraphicsDropShadowEffect*>(inner.contentPanel()->graphicsEffect());
    QVERIFY(panelEffect);
    QCOMPARE(panelEffect->blurRadius(), 8.0);
}

void TestArrow::popupPanel()
{
    CBasePopupWidget popup(nullptr);
    QCOMPARE(popup.windowFlags() & Qt::WindowType_Mask, Qt::Popup);
    QVERIFY(popup.testAttribute(Qt::WA_DeleteOnClose));
    // Style sheets can select the panel by this object name, so renaming it would cut off rules
    // that do.
    QCOMPARE(popup.contentPanel()->objectName(), QStringLiteral("MainWidget"));
    QCOMPARE(popup.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
}

void TestArrow::tipBubble()
{
    CTipsWidget tip(nullptr, true, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
    QCOMPARE(tip.triangleAlign(), CArrowWidget::BottomCenter);
    QCOMPARE(tip.shadowWidth(), short(0));
    QVERIFY(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Qt stores the opacity in steps of 1/255; 0.8 x 255 = 204 is a whole step, so the value reads
    // back as 0.8.
    QCOMPARE(tip.windowOpacity(), 0.8);
    tip.setText(QStringLiteral("hover text"));
    QCOMPARE(tip.text(), QStringLiteral("hover text"));
    QVERIFY(tip.contentPanel()->styleSheet().contains(QStringLiteral("background-color:#000000")));
    // The pixel checked lies at mid width, three rows above the bottom and so within the 7 px
    // pointer. Its colour comes from the bubble's own painting, not from the panel's style sheet.
    const QImage image = paintOf(&tip);
    // The bubble is painted in the given colour with its pointer on the bottom edge.
    QCOMPARE(QColor(image.pixel(tip.width() / 2, tip.height() - 3)).rgb(), QColor(Qt::black).rgb());
}

void TestArrow::screenshot()
{
    QWidget sheet;
    sheet.setObjectName(QStringLiteral("sheet"));
    sheet.setStyleSheet(QStringLiteral("QWidget#sheet{background:#f0f0f0;}"));
    sheet.resize(700, 140);
    int x = 10;
    for (int align = 0; align <= 4; ++align) {
        auto* bubble = new CArrowShadowWidget(4, CArrowWidget::TriangleAlign(align), &sheet, false, false);
        // The bubble is built as a window of its own even with a parent. Qt::Widget makes it a
        // plain child, drawn inside the sheet at the coordinates given to setGeometry.
        bubble->setWindowFlags(Qt::Widget);
        auto* label = new QLabel(QStringLiteral("align %1").arg(align), bubble->contentPanel());
        label->setStyleSheet(QStringLiteral("color:white;"));
        label->move(10, 10);
        bubble->setGeometry(x, 20, 120, 80);
        // 120 px of bubble and a gap of 15. The fifth starts at 10 + 4 x 135 = 550 and ends at
        // 670, inside the 700 px sheet.
        x += 135;
    }
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    widgettest::saveShot(&sheet, QStringLiteral("arrow_bubbles"));
    // Each bubble is painted over the sheet with its white label; its triangle sits outside the
    // body on the side its alignment names.
    const QImage shot = widgettest::painted(&sheet);
    const QColor sheetColour(0xf0, 0xf0, 0xf0);
    for (auto* bubble : sheet.findChildren<CArrowShadowWidget*>()) {
        const QRect area = bubble->geometry();
        // Half of the 120 x 80 area is 4800 pixels; the shadow border and the strip beside the
        // pointer may stay sheet-coloured.
        QVERIFY2(widgettest::inkPixels(shot, area, sheetColour) > area.width() * area.height() / 2, "bubble not painted");
        QVERIFY2(widgettest::pixelsNear(shot, area.adjusted(8, 8, -8, -8), Qt::white, 40) > 20, "no white label");
    }
    CTipsWidget tip(nullptr, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
    tip.setText(QStringLiteral("tip bubble"));
    tip.show();
    widgettest::saveShot(&tip, QStringLiteral("arrow_tip"));
    // More than the pointer's 7 px, so there is a body above it.
    QVERIFY(tip.height() > 7);
    const QImage tipShot = widgettest::painted(&tip);
    QVERIFY2(widgettest::pixelsNear(tipShot, tipShot.rect(), Qt::black, 40) > 200, "no black body");
    QVERIFY2(widgettest::pixelsNear(tipShot, tipShot.rect(), Qt::white, 40) > 20, "no white text");
}

// Supplies main() with an application object, which the widgets need. The .moc file must be
// included after the class, because Q_OBJECT is used in a source file.
QTEST_MAIN(TestArrow)
#include "tst_arrow.moc"
