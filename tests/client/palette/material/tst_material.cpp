// The material badge over its parent, its colours from the theme, the theme's table and the
// numbered palette behind it.
#include "CMaterialBadge.h"
#include "CMaterialStyle.h"
#include "CMaterialTheme.h"
#include "CMaterialThemePrivate.h"
#include "PaletteTestKit.h"

#include <QSignalSpy>
#include <QtTest>

using namespace palettetest;

namespace {
// Checks a badge widget, the colour theme it reads and the numbered palette that fills the theme.
// Badge tests render the widget to an image and compare the painted area and pixels with the
// hints, the offset and the colours set before. Theme tests work on local theme objects, so their
// changes stay inside the test. The style singleton is the state shared between tests: the badge
// takes its default colours from it, so the test that swaps its theme puts a default one back.
QIcon blueIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    return QIcon(pixmap);
}
} // namespace

// There is no init() or cleanup() here; each test builds what it needs on its own stack. The badge
// colour checks expect the style to hold the default theme when they run.
class TestMaterial : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WIDGETTEST_FIXED_FONT(); }

    void badgeSizeHint_data();
    void badgeSizeHint();
    void badgeDrawsItsIconAtTheHints_data();
    void badgeDrawsItsIconAtTheHints();
    void badgeConstruction();
    void badgeColourRules();
    void textDropsTheIcon();
    void hintsStoreWithoutRepainting();
    void badgeFollowsItsParent();
    void badgeMadeWithParentFollowsIt();
    void pressOnParentClicksTheOverlay();
    void themeKeys_data();
    void themeKeys();
    void missingKeyWarnsAndIsInvalid();
    void rgbaBounds_data();
    void rgbaBounds();
    void paletteColours_data();
    void paletteColours();
    void themeIconPath();
    void styleHoldsTheTheme();
};

// A hint of 0 stands for 14. The size hint is a square of the width hint alone, so 8 and 20 give 8
// by 8, while getHeight() still reports 20.
void TestMaterial::badgeSizeHint_data()
{
    QTest::addColumn<int>("widthHint");
    QTest::addColumn<int>("heightHint");
    QTest::addColumn<QSize>("sizeHint");
    QTest::addColumn<int>("diameter");
    QTest::addColumn<int>("height");
    QTest::newRow("0 and 0 mean 14") << 0 << 0 << QSize(14, 14) << 14 << 14;
    QTest::newRow("8 and 20: square of the width") << 8 << 20 << QSize(8, 8) << 8 << 20;
    QTest::newRow("20 and 0") << 20 << 0 << QSize(20, 20) << 20 << 14;
    QTest::newRow("0 and 8") << 0 << 8 << QSize(14, 14) << 14 << 8;
}

void TestMaterial::badgeSizeHint()
{
    QFETCH(int, widthHint);
    QFETCH(int, heightHint);
    CMaterialBadge badge;
    badge.setWidthHint(widthHint);
    badge.setHeightHint(heightHint);
    QFETCH(QSize, sizeHint);
    QFETCH(int, diameter);
    QFETCH(int, height);
    QCOMPARE(badge.sizeHint(), sizeHint);
    QCOMPARE(badge.getDiameter(), diameter);
    QCOMPARE(badge.getHeight(), height);
    // The properties return the hints as they were set: 0 stays 0 here, although the getters above
    // turn it into 14.
    QCOMPARE(badge.property("widthHint").toInt(), widthHint);
    QCOMPARE(badge.property("heightHint").toInt(), heightHint);
}

// The icon is centred in the 40 by 40 badge: 14 wide starts at (40 - 14) / 2 = 13, and 8 by 20
// starts at 16 and 10. The offset is added after centring, so 16 + 4 = 20.
void TestMaterial::badgeDrawsItsIconAtTheHints_data()
{
    QTest::addColumn<int>("widthHint");
    QTest::addColumn<int>("heightHint");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QRect>("painted"); // in a 40 x 40 badge
    QTest::newRow("hints 0: 14 x 14 centred") << 0 << 0 << QPointF() << QRect(13, 13, 14, 14);
    QTest::newRow("8 x 20 centred") << 8 << 20 << QPointF() << QRect(16, 10, 8, 20);
    QTest::newRow("moved by the relative position") << 8 << 8 << QPointF(4, 4) << QRect(20, 20, 8, 8);
}

// Unlike the size hint, painting uses both hints, so an 8 by 20 icon area is not forced into a
// square.
void TestMaterial::badgeDrawsItsIconAtTheHints()
{
    QFETCH(int, widthHint);
    QFETCH(int, heightHint);
    QFETCH(QPointF, offset);
    QFETCH(QRect, painted);
    CMaterialBadge badge(blueIcon());
    badge.resize(40, 40);
    badge.setWidthHint(widthHint);
    badge.setHeightHint(heightHint);
    badge.setRelativePosition(offset);
    const QImage image = paintAlone(&badge);
    QCOMPARE(paintedArea(image), painted);
    const QPoint centre = paintedArea(image).center();
    QCOMPARE(image.pixelColor(centre), QColor(Qt::blue)); // the icon in its own colours, no circle
}

void TestMaterial::badgeConstruction()
{
    // Declared before the badges, so it is destroyed after them. In the other order the parent
    // would delete children that live on the stack.
    QWidget parent;
    CMaterialBadge plain(&parent);
    CMaterialBadge withIcon(blueIcon(), &parent);
    CMaterialBadge withText(QStringLiteral("9"), &parent);
    for (CMaterialBadge* badge : {&plain, &withIcon, &withText}) {
        // The mouse has to pass through, since the badge lies over its whole parent and would
        // otherwise take the parent's clicks.
        QVERIFY(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(badge->font().pointSizeF(), 10.0);
        QCOMPARE(badge->font().styleName(), QStringLiteral("Bold"));
        QCOMPARE(badge->relativePosition(), QPointF(0, 0));
        QVERIFY(badge->useThemeColors());
    }
    QVERIFY(plain.icon().isNull());
    QVERIFY(!withIcon.icon().isNull());
    QCOMPARE(withText.text(), QStringLiteral("9"));
    QVERIFY(withText.icon().isNull());
}

// Walks through the rules for choosing a colour: the theme while it is in use, the stored colour
// once one is set, and the theme again where nothing valid is stored. The order of the steps
// matters, as each builds on the colours stored before.
void TestMaterial::badgeColourRules()
{
    CMaterialBadge badge;
    QCOMPARE(badge.textColor(), QColor(QStringLiteral("#ffffff")));       // theme "canvas"
    QCOMPARE(badge.backgroundColor(), QColor(QStringLiteral("#ff4081"))); // theme "accent1"

    // Setting either colour also turns the theme off, for text and background alike.
    badge.setTextColor(QColor(Qt::red));
    QVERIFY(!badge.useThemeColors());
    QCOMPARE(badge.textColor(), QColor(Qt::red));
    // The background was never set: still the theme's, though the theme is off.
    QCOMPARE(badge.backgroundColor(), QColor(QStringLiteral("#ff4081")));

    badge.setUseThemeColors(true);
    QCOMPARE(badge.textColor(), QColor(QStringLiteral("#ffffff"))); // the stored red is kept but unused
    // The property reads through the same rule as the getter, so it shows the theme colour too and
    // not the stored red.
    QCOMPARE(badge.property("textColor").value<QColor>(), QColor(QStringLiteral("#ffffff")));
    badge.setUseThemeColors(false);
    QCOMPARE(badge.textColor(), QColor(Qt::red));

    // Fully transparent black is still a valid colour, so it is kept and does not fall back to the
    // theme.
    badge.setBackgroundColor(QColor(0, 0, 0, 0));
    QCOMPARE(badge.backgroundColor().alpha(), 0);
    badge.setTextColor(QColor()); // an invalid colour falls back to the theme
    QCOMPARE(badge.textColor(), QColor(QStringLiteral("#ffffff")));

    // A text badge draws its text in the text colour, never its background.
    CMaterialBadge text(QStringLiteral("8"));
    text.resize(30, 30);
    text.setTextColor(QColor(Qt::black));
    QFont big = text.font();
    // Larger glyphs make sure that enough pixels are painted for the check below to mean
    // something.
    big.setPixelSize(20);
    text.setFont(big);
    const QImage image = paintAlone(&text);
    QVERIFY(!paintedArea(image).isEmpty());
    // Smooth glyph edges keep the black and vary only in alpha, so red and blue must be 0 wherever
    // something is painted. The default background, #ff4081, has red 255 and blue 129 and would
    // fail.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                QVERIFY2(qRed(image.pixel(x, y)) == 0 && qBlue(image.pixel(x, y)) == 0, "only black text is painted");
}

void TestMaterial::textDropsTheIcon()
{
    CMaterialBadge badge(blueIcon());
    badge.resize(40, 40);
    badge.setText(QStringLiteral("3"));
    QVERIFY(badge.icon().isNull());
    QCOMPARE(badge.text(), QStringLiteral("3"));
    // A 14 by 14 icon would cover 13 to 26 both ways, so the pixel at (20, 20) would be blue if
    // the icon were still drawn.
    QVERIFY(paintAlone(&badge).pixelColor(20, 20) != QColor(Qt::blue));
}

// The hints are only stored and leave the picture on screen as it is; moving the badge is what
// asks for a repaint. A caller that changes a hint alone sees no change until something else
// repaints.
void TestMaterial::hintsStoreWithoutRepainting()
{
    QWidget parent;
    parent.resize(60, 60);
    auto* badge = new CMaterialBadge(blueIcon(), &parent);
    badge->setGeometry(0, 0, 60, 60);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Attached once the window is exposed, so painting for the first show is not meant to count.
    PaintCounter paints(badge);
    badge->setWidthHint(8);
    badge->setHeightHint(8);
    // Repaints are posted and not done at once, so the event loop has to run before a count of 0
    // proves anything.
    QTest::qWait(50);
    QCOMPARE(paints.count, 0);
    // The new size shows at the next repaint.
    badge->setRelativeXPosition(1);
    QTRY_VERIFY(paints.count > 0);
    // 8 by 8 centred in 60 by 60 starts at (60 - 8) / 2 = 26, and the x offset of 1 moves it to
    // 27.
    QCOMPARE(paintedArea(paintAlone(badge)), QRect(27, 26, 8, 8));
    paints.count = 0;
    badge->setUseThemeColors(true); // unchanged: no repaint
    QTest::qWait(50);
    QCOMPARE(paints.count, 0);
}

// The badge covers its parent through resizing, moving and a change of parent. It starts without a
// parent, so the following has to begin in setParent and not only in a constructor.
void TestMaterial::badgeFollowsItsParent()
{
    QWidget first;
    first.resize(24, 24);
    QWidget second;
    second.resize(50, 30);
    auto* badge = new CMaterialBadge;
    badge->setParent(&first);
    QCOMPARE(badge->geometry(), QRect(0, 0, 24, 24)); // covers the parent from the moment it has one

    first.resize(40, 32);
    QCoreApplication::sendPostedEvents();
    first.show(); // a hidden widget's resize reaches its filters when it is shown
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QCOMPARE(badge->geometry(), QRect(0, 0, 40, 32));
    // A move changes the parent's position on screen but not the badge's, which is relative to the
    // parent and stays at 0, 0.
    first.move(first.pos() + QPoint(5, 5));
    QTRY_COMPARE(badge->geometry(), QRect(0, 0, 40, 32));

    badge->setParent(&second);
    QCOMPARE(badge->geometry(), QRect(0, 0, 50, 30));
    first.resize(60, 60); // the old parent no longer moves it
    // Gives a late event from the old parent time to arrive before the geometry is checked again.
    QTest::qWait(20);
    QCOMPARE(badge->geometry(), QRect(0, 0, 50, 30));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    second.resize(70, 20);
    QTRY_COMPARE(badge->geometry(), QRect(0, 0, 70, 20));
    // Deleting a child takes it out of its parent, so second does not delete it again when it goes
    // out of scope.
    delete badge;
}

// The constructor path: a badge given its parent at creation has to follow it as one attached
// later does. It is on the stack after the parent and so is destroyed first.
void TestMaterial::badgeMadeWithParentFollowsIt()
{
    QWidget parent;
    parent.resize(30, 30);
    CMaterialBadge badge(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    parent.resize(44, 22);
    QTRY_COMPARE(badge.geometry(), QRect(0, 0, 44, 22));
}

// Both mouse events go to the parent, yet the badge must emit clicked exactly once. The badge
// itself ignores the mouse, so the click has to be passed on from the events of the parent.
void TestMaterial::pressOnParentClicksTheOverlay()
{
    QWidget parent;
    parent.resize(30, 30);
    auto* badge = new CMaterialBadge(&parent);
    QSignalSpy clicks(badge, &QPushButton::clicked);
    QTest::mousePress(&parent, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&parent, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicks.count(), 1);
}

// The colour and its alpha are separate columns because QColor::name() leaves the alpha out:
// primary3 and text are both #000000 and differ only in 0.54 and 0.87.
void TestMaterial::themeKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<double>("alpha");
    QTest::newRow("primary1") << "primary1" << "#00bcd4" << 1.0;
    QTest::newRow("primary2") << "primary2" << "#0097a7" << 1.0;
    QTest::newRow("primary3") << "primary3" << "#000000" << 0.54;
    QTest::newRow("accent1") << "accent1" << "#ff4081" << 1.0;
    QTest::newRow("accent2") << "accent2" << "#f5f5f5" << 1.0;
    QTest::newRow("accent3") << "accent3" << "#9e9e9e" << 1.0;
    QTest::newRow("text") << "text" << "#000000" << 0.87;
    QTest::newRow("alternateText") << "alternateText" << "#ffffff" << 1.0;
    QTest::newRow("canvas") << "canvas" << "#ffffff" << 1.0;
    QTest::newRow("border") << "border" << "#e0e0e0" << 1.0;
    QTest::newRow("disabled") << "disabled" << "#000000" << 0.26;
    QTest::newRow("disabled2") << "disabled2" << "#000000" << 0.12;
    QTest::newRow("disabled3") << "disabled3" << "#e0e0e0" << 1.0;
}

void TestMaterial::themeKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, rgb);
    QFETCH(double, alpha);
    CMaterialTheme theme;
    const QColor colour = theme.getColor(key);
    QVERIFY(colour.isValid());
    QCOMPARE(colour.name(), rgb);
    // An alpha held in 255 steps can be off by up to 1 / 255, about 0.004. The tolerance of 0.005
    // allows that and still tells the theme's values apart.
    QVERIFY(qAbs(colour.alphaF() - alpha) < 0.005);
}

void TestMaterial::missingKeyWarnsAndIsInvalid()
{
    CMaterialTheme theme;
    // Has to come before the call. The test fails if the warning does not appear with exactly this
    // text, so the key must be part of it.
    QTest::ignoreMessage(QtWarningMsg, "A theme color matching the key 'primary4' could not be found.");
    QVERIFY(!theme.getColor(QStringLiteral("primary4")).isValid());
    theme.setColor(QStringLiteral("primary4"), QColor(1, 2, 3));
    QCOMPARE(theme.getColor(QStringLiteral("primary4")), QColor(1, 2, 3));
    // This form takes a palette number and not a QColor. The key already exists in the default
    // table, so its entry is overwritten.
    theme.setColor(QStringLiteral("canvas"), Material::black); // replaces
    QCOMPARE(theme.getColor(QStringLiteral("canvas")), QColor(Qt::black));
}

// Channels outside 0 to 255 make the whole colour invalid; they are not clamped. Both ends, 0 and
// 255, are allowed, and an alpha of 0 still gives a valid colour.
void TestMaterial::rgbaBounds_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<double>("a");
    QTest::addColumn<bool>("valid");
    QTest::newRow("red 300") << 300 << 0 << 0 << 0.5 << false;
    QTest::newRow("green -1") << 0 << -1 << 0 << 0.5 << false;
    QTest::newRow("blue 256") << 0 << 0 << 256 << 1.0 << false;
    QTest::newRow("bounds") << 255 << 0 << 255 << 0.0 << true;
    QTest::newRow("half") << 10 << 20 << 30 << 0.5 << true;
}

void TestMaterial::rgbaBounds()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(double, a);
    QFETCH(bool, valid);
    const QColor colour = CMaterialThemePrivate::rgba(r, g, b, a);
    QCOMPARE(colour.isValid(), valid);
    if (colour.isValid())
        QVERIFY(qAbs(colour.alphaF() - a) < 0.005);
}

// Some rows use the enum name and others the bare number, which fixes the order of the palette as
// well as its colours. Inserting an entry in the middle would shift the numbers after it and fail
// here.
void TestMaterial::paletteColours_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<double>("alpha");
    QTest::newRow("red 50") << int(Material::red50) << "#ffebee" << 1.0;
    QTest::newRow("red 500") << int(Material::red500) << "#f44336" << 1.0;
    QTest::newRow("pink A200 (25)") << 25 << "#ff4081" << 1.0;
    QTest::newRow("deep purple 500") << int(Material::deepPurple500) << "#673ab7" << 1.0;
    QTest::newRow("cyan 500 (103)") << 103 << "#00bcd4" << 1.0;
    QTest::newRow("cyan 700 (105)") << 105 << "#0097a7" << 1.0;
    QTest::newRow("yellow 500") << int(Material::yellow500) << "#ffeb3b" << 1.0;
    QTest::newRow("deep orange A700 (223)") << 223 << "#dd2c00" << 1.0;
    QTest::newRow("brown 500") << int(Material::brown500) << "#795548" << 1.0;
    QTest::newRow("blue grey 500") << int(Material::blueGrey500) << "#607d8b" << 1.0;
    QTest::newRow("grey 50 (244)") << 244 << "#fafafa" << 1.0;
    QTest::newRow("grey 500 (249)") << 249 << "#9e9e9e" << 1.0;
    QTest::newRow("grey 900 (253)") << 253 << "#212121" << 1.0;
    QTest::newRow("black (254)") << 254 << "#000000" << 1.0;
    QTest::newRow("white (255)") << 255 << "#ffffff" << 1.0;
    // Same name as black and told apart only by its alpha of 0.
    QTest::newRow("transparent (256)") << 256 << "#000000" << 0.0;
    QTest::newRow("full black (257)") << 257 << "#000000" << 1.0;
    QTest::newRow("faint black (261)") << 261 << "#000000" << 0.12;
    QTest::newRow("light white (264)") << 264 << "#ffffff" << 0.54;
}

// Sets a palette number under a new key and reads it back, so the number is resolved through the
// public theme calls.
void TestMaterial::paletteColours()
{
    // Valid numbers run from 0 to 264, which makes 265 the first one outside, used at the end of
    // this test.
    QCOMPARE(Material::kColorCount, 265);
    QFETCH(int, number);
    QFETCH(QString, rgb);
    QFETCH(double, alpha);
    CMaterialTheme theme;
    theme.setColor(QStringLiteral("probe"), Material::Color(number));
    const QColor colour = theme.getColor(QStringLiteral("probe"));
    QCOMPARE(colour.name(), rgb);
    QVERIFY(qAbs(colour.alphaF() - alpha) < 0.005);
    // A number outside the palette stores an invalid colour.
    theme.setColor(QStringLiteral("outside"), Material::Color(265));
    QVERIFY(!theme.getColor(QStringLiteral("outside")).isValid());
}

void TestMaterial::themeIconPath()
{
    const QIcon icon = CMaterialTheme::icon(QStringLiteral("test"), QStringLiteral("square"));
    const QImage image = icon.pixmap(16, 16).toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    QCOMPARE(image.pixelColor(8, 8), QColor(Qt::blue));
    // An unknown name gives an icon that yields a null pixmap, so a caller can test for it.
    QVERIFY(CMaterialTheme::icon(QStringLiteral("test"), QStringLiteral("missing")).pixmap(16, 16).isNull());
}

// The style is one shared object that hands out the colours of its current theme, and the badge
// asks it for them.
void TestMaterial::styleHoldsTheTheme()
{
    CMaterialStyle& style = CMaterialStyle::instance();
    QCOMPARE(&CMaterialStyle::instance(), &style);
    QCOMPARE(style.themeColor(QStringLiteral("canvas")), QColor(QStringLiteral("#ffffff")));

    auto* dark = new CMaterialTheme;
    dark->setColor(QStringLiteral("canvas"), Material::black);
    style.setTheme(dark);
    // The style becomes the parent of the theme and so owns it, which is why the test does not
    // delete it.
    QCOMPARE(dark->parent(), &style);
    CMaterialBadge badge;
    QCOMPARE(badge.textColor(), QColor(Qt::black));
    // Puts a default theme back into the singleton, so black does not carry over to other badges.
    // The existing badge shows white at once, so it looks its colour up on each call and keeps no
    // copy.
    style.setTheme(new CMaterialTheme);
    QCOMPARE(badge.textColor(), QColor(QStringLiteral("#ffffff")));
}

QTEST_MAIN(TestMaterial)
#include "tst_material.moc"
