// A glyph label or button (IconGlyph) keeps the icon family and its pixel size under the text rules
// a panel's style sheet sets on all its labels, buttons or widgets, and under a sheet set on the
// glyph itself later; the other rules (colours) still apply.
#include "IconGlyph.h"
#include "YavClientGlobal.h"
#include "paintedtexts/YqPaintedTexts.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A private-use code point: fonts agree on no picture for it, so comparing the text alone would
// pass even when another font draws it. That is why the checks on painted glyphs also compare the
// family.
const QChar kClose(0xE70C);

QString iconFamily()
{
    // The font has to be loaded before its family can be asked for. Only the family is read, so
    // the size passed below does not matter.
    YavClientGlobal::initIconFont();
    return YavClientGlobal::getIconFont(0).family();
}

// The one text `widget` paints itself.
YqPaintedTexts::Text paintedGlyph(QWidget* widget)
{
    const QList<YqPaintedTexts::Text> texts = YqPaintedTexts::ofItself(widget);
    // Any other count comes back as a message, such as "0 texts" with an empty family, so the
    // caller's comparison fails and prints how many texts were painted.
    return texts.size() == 1 ? texts.first() : YqPaintedTexts::Text{QStringLiteral("%1 texts").arg(texts.size()), QString()};
}

// The three widgets are children of `window`, which deletes them, so their pointers are valid as
// long as the Panel is. The sheet sits on the window and reaches them only by inheritance.
struct Panel {
    QWidget window;
    QLabel* label = nullptr;
    QPushButton* button = nullptr;
    QLabel* text = nullptr;

    explicit Panel(const QString& sheet)
    {
        window.setStyleSheet(sheet);
        auto* column = new QVBoxLayout(&window);
        label = new QLabel(&window);
        // The object names let a sheet single out the two glyph widgets; the plain text label has
        // none.
        label->setObjectName(QStringLiteral("icon"));
        button = new QPushButton(&window);
        button->setObjectName(QStringLiteral("close"));
        text = new QLabel(QStringLiteral("Study Room"), &window);
        column->addWidget(label);
        column->addWidget(button);
        column->addWidget(text);
    }

    // Style sheet fonts are settled by the time a widget is shown, so the cases look at painted
    // text after this. False means the window was not exposed in time.
    bool show()
    {
        window.resize(200, 150);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class TestIconGlyph : public QObject
{
    Q_OBJECT
private slots:
    void panelTextRulesMissTheGlyphs_data();
    void panelTextRulesMissTheGlyphs();
    void ownSheetSetLaterKeepsTheGlyph_data();
    void ownSheetSetLaterKeepsTheGlyph();
    void ownColourStillApplies();
    void newSizeReplacesTheOld();
    void notAGlyph();
};

void TestIconGlyph::panelTextRulesMissTheGlyphs_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("labels and buttons") << "QLabel, QPushButton { font-family: \"DejaVu Serif\"; font-size: 12px; }";
    QTest::newRow("every widget") << "QWidget { font-family: \"DejaVu Serif\"; font-size: 12px; }";
    QTest::newRow("universal") << "* { font-family: \"DejaVu Serif\"; font-size: 12px; }";
    QTest::newRow("font shorthand") << "QLabel, QPushButton { font: bold 12px \"DejaVu Serif\"; }";
    // An id selector outranks a type selector, but in Qt a widget's own sheet wins over an
    // inherited one whatever the selector. This sheet has no rule for the plain label, so the test
    // leaves out its last check for this row.
    QTest::newRow("by object name") << "QLabel#icon, QPushButton#close { font-family: \"DejaVu Serif\"; font-size: 12px; }";
}

// Before: the panel's rule gave the glyphs its family (another font's picture, or a box) and size.
void TestIconGlyph::panelTextRulesMissTheGlyphs()
{
    QFETCH(QString, sheet);
    Panel panel(sheet);
    IconGlyph::set(panel.label, kClose, 16);
    IconGlyph::set(panel.button, kClose, 14);
    QVERIFY(panel.show());
    for (QWidget* glyph : {static_cast<QWidget*>(panel.label), static_cast<QWidget*>(panel.button)}) {
        const YqPaintedTexts::Text painted = paintedGlyph(glyph);
        QCOMPARE(painted.text, QString(kClose));
        QCOMPARE(painted.family, iconFamily());
        // Together with the two literal comparisons after the loop this proves painted sizes of 16
        // and 14, not the 12 of the panel's rule.
        QCOMPARE(painted.pixelSize, qreal(IconGlyph::pixelSize(glyph)));
    }
    QCOMPARE(IconGlyph::pixelSize(panel.label), 16);
    QCOMPARE(IconGlyph::pixelSize(panel.button), 14);
    // The panel's texts keep its rule.
    if (sheet.contains(QLatin1String("DejaVu")) && !sheet.contains(QLatin1String("#icon")))
        QCOMPARE(paintedGlyph(panel.text).family, QStringLiteral("DejaVu Serif"));
}

void TestIconGlyph::ownSheetSetLaterKeepsTheGlyph_data()
{
    QTest::addColumn<QString>("ownSheet");
    QTest::newRow("colours") << "QPushButton { background: transparent; color: #999999; border: none; }";
    // Qt takes bare declarations as a whole sheet but not mixed with a braced rule, so a rule
    // cannot simply be added behind this text.
    QTest::newRow("declarations only") << "color: #999999;";
    QTest::newRow("empty") << "";
    // A marker, not a sheet: the test replaces it with the button's current sheet plus one more
    // rule.
    QTest::newRow("read back and extended") << "*";
}

void TestIconGlyph::ownSheetSetLaterKeepsTheGlyph()
{
    QFETCH(QString, ownSheet);
    Panel panel(QStringLiteral("QPushButton { font-family: \"DejaVu Serif\"; font-size: 12px; }"));
    IconGlyph::set(panel.button, kClose, 16);
    // The text read back already holds the glyph's rule, and the new colour rule lands behind it.
    // The count of 1 below fails if the rule is added again without taking the old one out.
    if (ownSheet == QLatin1String("*"))
        panel.button->setStyleSheet(panel.button->styleSheet() + QStringLiteral("QPushButton { color: #999999; }"));
    else
        panel.button->setStyleSheet(ownSheet);
    QVERIFY(panel.show());
    const YqPaintedTexts::Text painted = paintedGlyph(panel.button);
    QCOMPARE(painted.family, iconFamily());
    // The panel's rule asks for 12, so 16 shows that the size given to set() survived the later
    // sheet.
    QCOMPARE(painted.pixelSize, 16.0);
    // The rule once, and last.
    const QString sheet = panel.button->styleSheet();
    QCOMPARE(sheet.count(QStringLiteral("yqIconGlyph")), 1);
    QVERIFY2(sheet.trimmed().endsWith(QLatin1Char('}')), qPrintable(sheet));
}

void TestIconGlyph::ownColourStillApplies()
{
    Panel panel(QStringLiteral("QPushButton { font-size: 12px; } QPushButton#close { color: #00FF00; }"));
    IconGlyph::set(panel.button, kClose, 24);
    // Red must beat the panel's green although that one is addressed by id, since the widget's own
    // sheet comes first.
    panel.button->setStyleSheet(QStringLiteral("QPushButton { background: #000000; border: none; color: #FF0000; }"));
    QVERIFY(panel.show());
    const QImage image = panel.button->grab().toImage();
    bool red = false;
    // Edge pixels are blended with the black background, so the search is for one fully covered
    // pixel and stops at the first.
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixelColor(x, y) == QColor(Qt::red);
    QVERIFY(red);
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::black));
}

void TestIconGlyph::newSizeReplacesTheOld()
{
    Panel panel(QStringLiteral("QLabel { font-size: 12px; }"));
    IconGlyph::set(panel.label, kClose, 16);
    QVERIFY(panel.show());
    // No character is passed, only a size, and the label is already on screen: the change has to
    // reach a shown widget.
    IconGlyph::apply(panel.label, 28);
    QCOMPARE(IconGlyph::pixelSize(panel.label), 28);
    QCOMPARE(paintedGlyph(panel.label).pixelSize, 28.0);
    QCOMPARE(panel.label->styleSheet().count(QStringLiteral("yqIconGlyph")), 1);
}

void TestIconGlyph::notAGlyph()
{
    // The braces matter: with parentheses this line would declare a function that returns a Panel.
    Panel panel{QString()};
    QCOMPARE(IconGlyph::pixelSize(panel.text), 0);
    QCOMPARE(IconGlyph::pixelSize(nullptr), 0);
    // Size 0 is also the answer for a widget without a glyph, so applying it must leave no rule
    // behind.
    IconGlyph::apply(panel.text, 0);
    QCOMPARE(IconGlyph::pixelSize(panel.text), 0);
    QVERIFY(panel.text->styleSheet().isEmpty());
}

QTEST_MAIN(TestIconGlyph)
#include "tst_iconglyph.moc"
