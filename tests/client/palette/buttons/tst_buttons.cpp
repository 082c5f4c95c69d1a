// The palette's buttons as painted offscreen: the round dot and its ring, the colour swatch with
// its badge, the tool button's chip and the two option buttons; and the icon font's glyphs.
#include "CMaterialBadge.h"
#include "CMultiSourceBtnV2.h"
#include "CMultiSourceButton.h"
#include "CPaletteButton.h"
#include "CRoundButton.h"
#include "ColorButton.h"
#include "PaletteTestKit.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QRawFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace palettetest;

namespace {
// Distance of the pixel's centre from the dot's centre (w / 2, h / 2 in whole pixels).
double distanceFromCentre(int x, int y, const QSize& size)
{
    // Adding 0.5 moves from the pixel's corner to its middle. In a 16 x 16 image the centre is (8,
    // 8), so pixel (8, 8) is at hypot(0.5, 0.5) = 0.71 and pixel (0, 0) at hypot(7.5, 7.5) = 10.6.
    return std::hypot(x + 0.5 - size.width() / 2, y + 0.5 - size.height() / 2);
}

// Compares channel by channel, the slack included: against a red of 239 a value of 231 passes and
// 230 does not. Alpha is ignored, and an invalid colour reads as black, so callers test alpha and
// isValid() themselves.
bool near(const QColor& a, const QColor& b, int slack = 8)
{
    return qAbs(a.red() - b.red()) <= slack && qAbs(a.green() - b.green()) <= slack && qAbs(a.blue() - b.blue()) <= slack;
}
} // namespace

// Qt Test calls initTestCase once, then the other private slots in the order declared here; a slot
// with a _data partner runs once per row of that table. The tests share nothing but the picture
// made at the start, and each builds its own widgets, so one can be changed or run alone.
class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void roundButtonPixels_data();
    void roundButtonPixels();
    void roundButtonRepaints();
    void roundButtonColourBeforeItsSize();
    void roundButtonProperties();
    void colorButtonParts();
    void colorButtonBadgeIsDrawnBottomRight();
    void onlyTheSwatchSelects_data();
    void onlyTheSwatchSelects();
    void paletteButtonChip();
    void multiSourceButton();
    void multiSourceBtnV2LooksFollowSetColor();
    void optionButtonsTakeClicksOnTheirChildren_data();
    void optionButtonsTakeClicksOnTheirChildren();
    void iconFontHoldsThePanelGlyphs_data();
    void iconFontHoldsThePanelGlyphs();
    void screenshot();

private:
    // Deleted from disk together with the test object, so the picture stays readable for as long
    // as a test can run.
    QTemporaryDir m_dir;
    QString m_bluePicture;
};

void TestButtons::initTestCase()
{
    WIDGETTEST_FIXED_FONT();
    QVERIFY(m_dir.isValid());
    m_bluePicture = m_dir.filePath(QStringLiteral("blue.png"));
    // One opaque colour all over, so scaling the picture cannot change what a pixel should be and
    // the tests see just the cut to the circle.
    QImage blue(40, 40, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(m_bluePicture));
}

// An invalid colour in a row is itself an expectation: nothing may be painted there. Rows differ
// in side and radius so that the circle is seen both filling the button and lying well inside it.
void TestButtons::roundButtonPixels_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QString>("content"); // "", a colour, or "image" / "missing image"
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("dot");  // inside radius - 3 when active, else inside the radius; invalid: nothing
    QTest::addColumn<QColor>("ring"); // between radius - 3 and the radius when active; invalid: as the dot
    // With radius 0 the four pixels around the centre are 0.71 away, inside the antialiasing band
    // that the pixel loop skips. The check of the whole painted area at the end is what catches
    // paint there.
    QTest::newRow("radius 0 paints nothing") << 16 << 0 << "#EF4C4F" << false << QColor() << QColor();
    QTest::newRow("radius 0 active paints nothing") << 16 << 0 << "#EF4C4F" << true << QColor() << QColor();
    QTest::newRow("no content paints nothing") << 16 << 8 << "" << false << QColor() << QColor();
    // The ring is drawn as a black disc that the dot then covers: alone, it is all black.
    QTest::newRow("no content, active: the ring's black disc") << 24 << 12 << "" << true << QColor(Qt::black) << QColor(Qt::black);
    // The ring column stays invalid in rows without the active flag: the inner radius then equals
    // the radius, so no pixel falls in the ring's band.
    QTest::newRow("colour clipped to the circle") << 16 << 8 << "#EF4C4F" << false << QColor("#EF4C4F") << QColor();
    QTest::newRow("small dot in a big button") << 40 << 5 << "#3DD769" << false << QColor("#3DD769") << QColor();
    // The ring takes all 3 px, which leaves the dot an inner radius of 0. The band from 1 to 2 px
    // is then checked against the dot column, because the ring column is invalid, and so that
    // column says black and not the button's colour.
    QTest::newRow("active radius 3: all black") << 16 << 3 << "#EF4C4F" << true << QColor(Qt::black) << QColor();
    // Inner radius 17: pixels nearer than 16 must be grey and those between 18 and 19 black. Pixel
    // (20, 1), for instance, is 18.51 from the centre and belongs to the ring.
    QTest::newRow("active ring around the dot") << 40 << 20 << "#d8d8d8" << true << QColor("#d8d8d8") << QColor(Qt::black);
    QTest::newRow("image cut to the circle") << 24 << 10 << "image" << false << QColor(Qt::blue) << QColor();
    QTest::newRow("missing image paints nothing") << 24 << 10 << "missing image" << false << QColor() << QColor();
}

// Sorts every pixel by its distance from the centre into outside, dot or ring and compares it with
// the row's colours. The pixels within 1 px of an edge are blends and are left unjudged.
void TestButtons::roundButtonPixels()
{
    QFETCH(int, side);
    QFETCH(int, radius);
    QFETCH(QString, content);
    QFETCH(bool, active);
    QFETCH(QColor, dot);
    QFETCH(QColor, ring);
    CRoundButton button;
    button.setFixedSize(side, side);
    if (content == QLatin1String("image")) {
        button.SetImagePath(m_bluePicture);
    } else if (content == QLatin1String("missing image")) {
        // Nothing writes a file of this name into the directory, so the path is well formed but
        // cannot be loaded.
        QString missing = m_dir.filePath(QStringLiteral("nothing.png"));
        button.SetImagePath(missing);
    } else if (!content.isEmpty()) {
        button.SetRenderColor(content);
    }
    button.SetRenderRadius(radius);
    button.SetActiveFlag(active);
    const QImage image = paintAlone(&button);
    // The ring is 3 px wide and lies inside the radius, so the dot shrinks when active: 20 becomes
    // 17, 3 becomes 0 and 0 becomes -3. With a negative value neither the dot's nor the ring's
    // branch matches a pixel.
    const int inner = active ? radius - 3 : radius;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const double d = distanceFromCentre(x, y, image.size());
            const QString where = QStringLiteral("pixel (%1, %2) at %3 px is %4").arg(x).arg(y).arg(d).arg(pixel.name(QColor::HexArgb));
            // One pixel of antialiasing at each edge.
            if (d > radius + 1) {
                QVERIFY2(pixel.alpha() == 0, qPrintable(where + QStringLiteral(": outside the circle")));
            } else if (d < inner - 1) {
                if (dot.isValid())
                    QVERIFY2(pixel.alpha() == 255 && near(pixel, dot), qPrintable(where));
                else
                    QVERIFY2(pixel.alpha() == 0, qPrintable(where));
            } else if (d > inner + 1 && d < radius - 1) {
                // A row without a ring colour expects the dot's colour here too, which is how the
                // active radius-3 row states its black.
                const QColor expected = ring.isValid() ? ring : dot;
                if (expected.isValid())
                    QVERIFY2(pixel.alpha() == 255 && near(pixel, expected), qPrintable(where + QStringLiteral(": the ring")));
                else
                    QVERIFY2(pixel.alpha() == 0, qPrintable(where));
            }
            // Every painted pixel of a ringed radius-3 dot is black.
            if (active && radius == 3 && pixel.alpha() > 0)
                QVERIFY2(pixel.red() == 0 && pixel.green() == 0 && pixel.blue() == 0, qPrintable(where));
        }
    }
    // Covers the edge pixels passed over above: a button that should paint nothing may not leave
    // even a faint one, and a button that should paint must leave something.
    const bool anything = !paintedArea(image).isEmpty();
    QCOMPARE(anything, dot.isValid() || ring.isValid());
}

// Separates the setters that schedule a repaint from those that only store. The callers of
// SetRenderColor and SetImagePath have to bring about the paint themselves, as the update() near
// the end does.
void TestButtons::roundButtonRepaints()
{
    QWidget window;
    auto* button = new CRoundButton(&window);
    button->setGeometry(10, 10, 16, 16);
    button->SetRenderRadius(5);
    button->SetRenderColor(QStringLiteral("#d8d8d8"));
    window.show();
    // Paint events reach the button only once its window is exposed; counting earlier would give
    // zeros that prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter paints(button);
    // Pending paints are delivered before the counter is reset, so that the change before is not
    // charged to this one. update() merely posts an event, hence the 30 ms wait after the change;
    // a result of 0 means that no paint came in that time.
    const auto paintsAfter = [&](const std::function<void()>& change) {
        QCoreApplication::processEvents();
        paints.count = 0;
        change();
        QTest::qWait(30);
        return paints.count;
    };
    QCOMPARE(paintsAfter([&] { button->SetRenderColor(QStringLiteral("#EF4C4F")); }), 0);
    QString picture = m_bluePicture;
    QCOMPARE(paintsAfter([&] { button->SetImagePath(picture); }), 0);
    // The radius is already 5, and setting an equal value must not cost a repaint; the step to 8
    // on the next line must.
    QCOMPARE(paintsAfter([&] { button->SetRenderRadius(5); }), 0);
    QVERIFY(paintsAfter([&] { button->SetRenderRadius(8); }) > 0);
    QVERIFY(paintsAfter([&] { button->SetActiveFlag(true); }) > 0);
    QVERIFY(paintsAfter([&] { button->SetActiveFlag(false); }) > 0);
    // The colour set without a repaint shows at the next one.
    button->SetRenderColor(QStringLiteral("#3DD769"));
    button->update();
    // Pixel (8, 8) is 0.71 from the centre, well inside radius 8. It also shows that the last
    // content set wins, since the picture given earlier is replaced by the colour.
    QTRY_COMPARE(paintAlone(button).pixelColor(8, 8), QColor(QStringLiteral("#3DD769")));
}

void TestButtons::roundButtonColourBeforeItsSize()
{
    CRoundButton button; // the pixmap is made at the default size, then scaled into the circle
    button.SetRenderColor(QStringLiteral("#56BEFF"));
    button.setFixedSize(16, 16);
    button.SetRenderRadius(8);
    const QImage image = paintAlone(&button);
    QCOMPARE(image.pixelColor(8, 8), QColor(QStringLiteral("#56BEFF")));
    // Pixel (3, 8) is 4.5 px left of the centre and must be filled like the middle, so a pixmap
    // left small or off centre would be noticed. The corner at (0, 0) is 10.6 away and has to stay
    // transparent.
    QCOMPARE(image.pixelColor(3, 8), QColor(QStringLiteral("#56BEFF")));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

void TestButtons::roundButtonProperties()
{
    CRoundButton button;
    button.setFixedSize(16, 16);
    // The type follows the content set last: 0 before there is any, 2 after a colour, 1 after a
    // picture.
    QCOMPARE(button.property("m_bRenderType").toInt(), 0);
    QCOMPARE(button.property("m_bActive").toBool(), false);
    button.SetRenderColor(QStringLiteral("#FFFFFF"));
    QCOMPARE(button.property("m_bRenderType").toInt(), 2);
    QString picture = m_bluePicture;
    button.SetImagePath(picture);
    QCOMPARE(button.property("m_bRenderType").toInt(), 1);
    // Writing the flag goes through SetActiveFlag: the ring shows.
    button.SetRenderRadius(8);
    QVERIFY(button.setProperty("m_bActive", true));
    QVERIFY(button.isActive());
    // Pixel (8, 1) is 6.52 from the centre, between the inner radius 5 and the radius 8 and more
    // than a pixel from both. The content is the blue picture, so black can come only from the
    // ring.
    QCOMPARE(paintAlone(&button).pixelColor(8, 1), QColor(Qt::black));
}

// Fixes the state right after construction, before any show or layout. The style sheets are
// compared as whole strings, so even a change of spacing in them has to be made here as well.
void TestButtons::colorButtonParts()
{
    ColorButton button(QStringLiteral("#FFDA5D"));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QPushButton* swatch = button.swatch();
    QVERIFY(swatch);
    QCOMPARE(swatch->parentWidget(), &button);
    QCOMPARE(swatch->geometry(), QRect(0, 0, 16, 16));
    QCOMPARE(swatch->focusPolicy(), Qt::NoFocus);
    QCOMPARE(swatch->styleSheet(), QStringLiteral("background:#FFDA5D;border-radius:0px;border:0px;"));
    CMaterialBadge* badge = button.badge();
    QVERIFY(badge);
    QCOMPARE(badge->parentWidget(), &button);
    // isHidden() reads the badge's own flag. isVisible() would be false here in any case, because
    // the button itself is not shown.
    QVERIFY(badge->isHidden());
    QCOMPARE(badge->widthHint(), 8);
    QCOMPARE(badge->heightHint(), 8);
    QCOMPARE(badge->relativePosition(), QPointF(4, 4));
    QCOMPARE(badge->backgroundColor().alpha(), 0);
    const QImage mark = badge->icon().pixmap(10, 10).toImage();
    QCOMPARE(mark.size(), QSize(10, 10));
    // The wider slack allows for the drawing of the small icon: green may lie between 185 and 245,
    // red up to 30 and blue up to 34.
    QVERIFY2(near(mark.pixelColor(2, 3), QColor(0, 215, 4), 30), qPrintable(mark.pixelColor(2, 3).name()));
    // Writing the colour stores it and nothing else.
    QVERIFY(button.setProperty("m_strColor", QStringLiteral("#000000")));
    QCOMPARE(button.color(), QStringLiteral("#000000"));
    QCOMPARE(swatch->styleSheet(), QStringLiteral("background:#FFDA5D;border-radius:0px;border:0px;"));
}

void TestButtons::colorButtonBadgeIsDrawnBottomRight()
{
    QWidget window;
    auto* button = new ColorButton(QStringLiteral("#56BEFF"), &window);
    button->setFixedSize(24, 24);
    // The button's own frame is left out: only the swatch and the badge are looked at.
    button->setStyleSheet(QStringLiteral("background:transparent;border:0px;"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The badge starts out hidden, so showing the window does not bring it up; it needs its own
    // show().
    button->badge()->show();
    QTRY_COMPARE(button->badge()->geometry(), QRect(0, 0, 24, 24)); // covers the whole button
    // Both things looked at are child widgets, so they have to be painted along with the button,
    // hence the true.
    const QImage image = paintAlone(button, true);
    QVERIFY(near(image.pixelColor(3, 3), QColor(QStringLiteral("#56BEFF"))));  // the swatch
    // The 8 x 8 mark is centred and moved by (4, 4): 12 to 20 on each axis.
    QRect mark;
    // Gathers the bounding box of the mark. Within the swatch's 16 x 16 px a pixel counts if it is
    // close to the mark's green, which the blue swatch is not; beyond them any paint counts,
    // whatever its colour, so stray paint widens the box and fails the check below.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (near(image.pixelColor(x, y), QColor(0, 215, 4), 60) || ((x >= 16 || y >= 16) && image.pixelColor(x, y).alpha() > 0))
                mark |= QRect(x, y, 1, 1);
    // The width test also refuses a mark that was not drawn at all: its box would be empty, with
    // width 0. Up to 2 px may be missing from the 8 to allow for faint edges.
    QVERIFY2(QRect(12, 12, 8, 8).contains(mark) && mark.width() >= 6, qPrintable(QStringLiteral("mark at %1,%2 %3x%4").arg(mark.x()).arg(mark.y()).arg(mark.width()).arg(mark.height())));
}

// Points are in the button's own coordinates. The swatch covers 0 to 15 on both axes and the mark
// 12 to 19, so (15, 15) is the last swatch pixel and lies under the mark too, while (19, 19) is on
// the mark alone.
void TestButtons::onlyTheSwatchSelects_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("selections");
    QTest::newRow("swatch centre") << QPoint(8, 8) << 1;
    QTest::newRow("swatch corner") << QPoint(15, 15) << 1;
    QTest::newRow("right of the swatch") << QPoint(20, 5) << 0;
    QTest::newRow("below the swatch") << QPoint(5, 20) << 0;
    QTest::newRow("on the badge's mark") << QPoint(19, 19) << 0;
}

void TestButtons::onlyTheSwatchSelects()
{
    QFETCH(QPoint, at);
    QFETCH(int, selections);
    QWidget window;
    window.resize(60, 60);
    auto* button = new ColorButton(QStringLiteral("#EF4C4F"), &window);
    button->setGeometry(10, 10, 24, 24);
    // The shown badge covers the whole button, so the two swatch rows also prove that it lets
    // clicks through to the swatch beneath.
    button->badge()->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The spy sits on the swatch and not on the ColorButton: a click beside the swatch may reach
    // the button, but it must not count as a selection.
    QSignalSpy swatchClicks(button->swatch(), &QPushButton::clicked);
    // Through the window, so that the click lands on whatever child is under the point.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at + QPoint(10, 10));
    QCOMPARE(swatchClicks.count(), selections);
}

void TestButtons::paletteButtonChip()
{
    CPaletteButton button;
    button.resize(48, 48);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QPushButton* chip = button.chip();
    QVERIFY(chip);
    QCOMPARE(chip->geometry(), QRect(40, 40, 5, 5));
    QCOMPARE(chip->focusPolicy(), Qt::NoFocus);
    QVERIFY(chip->isHidden());
    button.setColor(QStringLiteral("#FF9F5D"));
    // The first colour is what brings the chip up; until then the button has none to show.
    QVERIFY(!chip->isHidden());
    QCOMPARE(chip->styleSheet(), QStringLiteral("QPushButton{background:#FF9F5D;border-radius:0px;border:0px;}"));
    QVERIFY(button.setProperty("m_strColor", QStringLiteral("#44D7B6"))); // writes through setColor
    QCOMPARE(chip->styleSheet(), QStringLiteral("QPushButton{background:#44D7B6;border-radius:0px;border:0px;}"));
    QVERIFY(button.setProperty("m_bActive", true));
    QCOMPARE(button.property("m_bActive").toBool(), true);
    // The chip covers 40 to 44 on both axes, so (42, 42) is its middle pixel and free of blended
    // edges.
    QCOMPARE(paintAlone(&button, true).pixelColor(42, 42), QColor(QStringLiteral("#44D7B6")));
}

void TestButtons::multiSourceButton()
{
    CMultiSourceButton button;
    button.resize(70, 20);
    QPushButton* glyph = button.glyphButton();
    QVERIFY(glyph);
    QCOMPARE(glyph->geometry(), QRect(0, 0, 20, 20));
    // The glyph is a push button of its own and would otherwise swallow the clicks meant for the
    // option button around it.
    QVERIFY(glyph->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(glyph->text(), QString(QChar(0xE638)));
    QCOMPARE(glyph->font().pixelSize(), 18);
    QCOMPARE(glyph->font().family(), YavClientGlobal::getIconFont(18).family());
    QCOMPARE(glyph->styleSheet(), QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:#B4B9C5;}"));
    // The glyph shown at the start is a default that the property does not report: it reads as a
    // null character until one is written.
    QCOMPARE(button.property("m_strFontText").toChar(), QChar());

    QVERIFY(button.setProperty("m_strFontText", QChar(0xE634)));
    QCOMPARE(glyph->text(), QString(QChar(0xE634)));
    QVERIFY(button.setProperty("m_strColor", QStringLiteral("#EF4C4F")));
    QCOMPARE(glyph->styleSheet(), QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:#EF4C4F;}"));
    QVERIFY(button.setProperty("m_strBtnDesc", QStringLiteral("直线")));
    QCOMPARE(button.btnDesc(), QStringLiteral("直线"));
    QVERIFY(button.setProperty("m_bSelected", true));
    QCOMPARE(button.property("m_bSelected").toBool(), true);
    // The description is drawn in the button's colour, right of the glyph.
    const QImage image = paintAlone(&button);
    const QRect text = paintedArea(image);
    QVERIFY(!text.isEmpty());
    // The glyph occupies x from 0 to 19 and is not part of this picture; the text must keep a gap
    // of at least 3 px after it.
    QVERIFY2(text.left() >= 23, qPrintable(QString::number(text.left())));
    // Thin strokes are mostly blended edges, so a single fully opaque pixel in the colour is
    // enough.
    bool red = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red = red || (image.pixelColor(x, y).alpha() == 255 && near(image.pixelColor(x, y), QColor("#EF4C4F")));
    QVERIFY(red);
}

// The render type decides which sheet SetColor writes: 0 outlines the square in the colour, 1
// fills it. Setting the type alone changes nothing visible, so callers set the type first and the
// colour after it.
void TestButtons::multiSourceBtnV2LooksFollowSetColor()
{
    CMultiSourceBtnV2 button;
    QPushButton* square = button.squareButton();
    QVERIFY(square);
    QCOMPARE(square->geometry(), QRect(4, 4, 13, 13));
    QVERIFY(square->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QString start = square->styleSheet();
    QCOMPARE(start, QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:#B4B9C5;font-size:12px;}"));
    button.SetRenderType(1);
    QCOMPARE(square->styleSheet(), start); // nothing until the next SetColor
    QCOMPARE(button.property("m_dwRenderType").toInt(), 1);
    button.SetColor(QStringLiteral("#3DD769"));
    QCOMPARE(square->styleSheet(), QStringLiteral("QPushButton{background:#3DD769;border-radius:2px;border:0px solid #B4B9C5;font-size:12px;}"));
    QVERIFY(button.setProperty("m_dwRenderType", 0));
    QVERIFY(button.setProperty("m_strColor", QStringLiteral("#EF4C4F")));
    QCOMPARE(square->styleSheet(), QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:1px solid #EF4C4F;font-size:12px;}"));
    QVERIFY(button.setProperty("m_dwStokeWidth", 3));
    QCOMPARE(button.property("m_dwStokeWidth").toInt(), 3);

    // The description is stored without a repaint.
    QWidget window;
    // Done before the window is shown, so that the button appears along with it and can receive
    // paint events.
    button.setParent(&window);
    button.setGeometry(0, 0, 50, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter paints(&button);
    // Delivers the paints caused by showing the window, which would otherwise be counted against
    // the description.
    QCoreApplication::processEvents();
    paints.count = 0;
    QVERIFY(button.setProperty("m_strBtnDesc", QStringLiteral("填充")));
    QTest::qWait(30);
    QCOMPARE(paints.count, 0);
    QCOMPARE(button.btnDesc(), QStringLiteral("填充"));
    // The window was declared after the button and is destroyed first, deleting its children. The
    // button lives on the stack, so it has to leave the window before that.
    button.setParent(nullptr);
}

// For each class one point lies on the inner child, (10, 10) in the 20 x 20 glyph and (8, 8) in
// the square from 4 to 16, and one on the painted text beside it.
void TestButtons::optionButtonsTakeClicksOnTheirChildren_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("glyph of CMultiSourceButton") << "glyph" << QPoint(10, 10);
    QTest::newRow("text of CMultiSourceButton") << "glyph" << QPoint(40, 10);
    QTest::newRow("square of CMultiSourceBtnV2") << "square" << QPoint(8, 8);
    QTest::newRow("text of CMultiSourceBtnV2") << "square" << QPoint(35, 10);
}

void TestButtons::optionButtonsTakeClicksOnTheirChildren()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, at);
    QWidget window;
    window.resize(100, 40);
    QPushButton* button = nullptr;
    if (kind == QLatin1String("glyph"))
        button = new CMultiSourceButton(&window);
    else
        button = new CMultiSourceBtnV2(&window);
    // At the window's origin, so the points of the table serve as window coordinates unchanged.
    button->setGeometry(0, 0, 70, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QPushButton::clicked);
    // Sent to the window and not to the button, so that Qt picks the widget under the point; a
    // child that took the mouse would leave the count at 0.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(clicks.count(), 1);
}

// The code points lie in Unicode's private use area, where each font decides for itself what to
// draw, so another font cannot be relied on to stand in. Row names read like U+E63E.
void TestButtons::iconFontHoldsThePanelGlyphs_data()
{
    QTest::addColumn<uint>("codePoint");
    for (uint code : {0xE638u, 0xE634u, 0xE639u, 0xE63Eu, 0xE622u, 0xE637u, 0xE635u, 0xE636u, 0xE644u, 0xE69Du,
                      0xE693u, 0xE646u, 0xE6D8u})
        QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper())) << code;
}

void TestButtons::iconFontHoldsThePanelGlyphs()
{
    QFETCH(uint, codePoint);
    YavClientGlobal::initIconFont();
    const QFont font(YavClientGlobal::getIconFont(18));
    // A font that fails to load would be replaced by some other family; this row then stops with a
    // clear message instead of a puzzling glyph failure.
    QVERIFY2(font.family() != QApplication::font().family(), "the icon font did not load");
    // The raw font answers for this one font alone, whereas drawing through QFont may fetch a
    // missing character from another. Without this check the ink test below could pass on a
    // substitute glyph.
    QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    QVERIFY(raw.supportsCharacter(codePoint));
    // The glyph draws something.
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // All code points listed fit into 16 bits, so the narrowing to a single QChar loses nothing.
    painter.drawText(image.rect(), Qt::AlignCenter, QString(QChar(ushort(codePoint))));
    painter.end();
    QVERIFY(!paintedArea(image).isEmpty());
}

// Lays the buttons out in one row, saves the picture for a human eye and then checks the colours
// by grabbing the widgets one by one. The order in which they are created matters to the lookups
// by index further down.
void TestButtons::screenshot()
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background:rgb(45,45,45);"));
    auto* row = new QHBoxLayout(&window);
    for (int radius : {8, 5, 3}) {
        auto* dot = new CRoundButton(&window);
        dot->setFixedSize(16, 16);
        dot->SetRenderRadius(radius);
        dot->SetRenderColor(radius == 5 ? QStringLiteral("#EF4C4F") : QStringLiteral("#d8d8d8"));
        row->addWidget(dot);
    }
    auto* ringed = new CRoundButton(&window);
    ringed->setFixedSize(40, 40);
    ringed->SetRenderColor(QStringLiteral("#d8d8d8"));
    ringed->SetRenderRadius(20);
    ringed->SetActiveFlag(true);
    row->addWidget(ringed);
    for (const QString& colour : {QStringLiteral("#EF4C4F"), QStringLiteral("#3DD769")}) {
        auto* swatch = new ColorButton(colour, &window);
        swatch->setFixedSize(24, 24);
        // The window's sheet has no selector and so applies to the children too; this one gives
        // the button its own look, leaving the swatch to be seen.
        swatch->setStyleSheet(QStringLiteral("background:transparent;border:0px;"));
        swatch->badge()->setVisible(colour == QLatin1String("#3DD769"));
        row->addWidget(swatch);
    }
    auto* tool = new CPaletteButton(&window);
    tool->setFixedSize(48, 48);
    tool->setText(QStringLiteral("T"));
    tool->setColor(QStringLiteral("#56BEFF"));
    row->addWidget(tool);
    auto* option = new CMultiSourceButton(&window);
    option->setFixedSize(55, 20);
    option->SetFontText(QChar(0xE636));
    option->setBtnDesc(QStringLiteral("箭头"));
    option->SetColor(QStringLiteral("#EF4C4F"));
    row->addWidget(option);
    for (int type : {0, 1}) {
        auto* square = new CMultiSourceBtnV2(&window);
        square->setFixedSize(50, 20);
        square->setBtnDesc(type ? QStringLiteral("填充") : QStringLiteral("描边"));
        // The type goes before the colour because SetColor is what applies it.
        square->SetRenderType(type);
        square->SetColor(type ? QStringLiteral("#B4B9C5") : QStringLiteral("#EF4C4F"));
        row->addWidget(square);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widgettest::saveShot(&window, QStringLiteral("palette-buttons"));
    // What the picture shows: each button drawn in its colour.
    const auto near = [](QRgb pixel, const QColor& colour) {
        return qAbs(qRed(pixel) - colour.red()) + qAbs(qGreen(pixel) - colour.green()) + qAbs(qBlue(pixel) - colour.blue()) <= 24;
    };
    const auto shows = [&near](QWidget* widget, const QColor& colour) {
        const QImage image = widget->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (near(image.pixel(x, y), colour))
                    return true;
        return false;
    };
    // findChildren returns the dots in the order they were created: radius 8, 5, 3 and then the
    // ringed one. Index 1 is therefore the red dot of radius 5.
    const QList<CRoundButton*> dots = window.findChildren<CRoundButton*>();
    QCOMPARE(dots.size(), 4);
    for (CRoundButton* dot : dots) {
        const QImage image = dot->grab().toImage();
        const QColor expected(dot == dots.at(1) ? QStringLiteral("#EF4C4F") : QStringLiteral("#d8d8d8"));
        // The middle pixel is inside even the radius-3 dot, being 0.71 from the centre, and inside
        // the ring of the large one.
        QVERIFY2(near(image.pixel(image.width() / 2, image.height() / 2), expected), qPrintable(expected.name()));
    }
    const QList<ColorButton*> swatches = window.findChildren<ColorButton*>();
    // Comes before the lookups by index, which need both entries to be there.
    QCOMPARE(swatches.size(), 2);
    QVERIFY(shows(swatches.at(0), QColor(QStringLiteral("#EF4C4F"))));
    QVERIFY(shows(swatches.at(1), QColor(QStringLiteral("#3DD769"))));
    QVERIFY(swatches.at(0)->badge()->isHidden() && !swatches.at(1)->badge()->isHidden());
    QVERIFY(shows(tool, QColor(QStringLiteral("#56BEFF"))));
    QVERIFY(shows(option, QColor(QStringLiteral("#EF4C4F"))));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
