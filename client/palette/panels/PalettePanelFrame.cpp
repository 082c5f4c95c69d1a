/*
 * Supplies the functions from which the drawing-tool panels are put together: window set-up, mask
 * and background, placement, style sheets, and rows of colours, width dots and options. No
 * selection is stored here; the caller keeps the selected button in a QPointer, which reads as
 * null once the button is destroyed. A click hands that pointer to selectColor, selectWidth or
 * selectOption, which unmark the old button before marking the new one. Created widgets are
 * children of the panel, which owns them.
 */
#include "PalettePanelFrame.h"

#include "CMaterialBadge.h"
#include "CMultiSourceButton.h"
#include "CRoundButton.h"
#include "ColorButton.h"
#include "PaletteResources.h"
#include "WidgetFont.h"
#include "YqMacBridget.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QWidget>

namespace PalettePanelFrame {

const QString kIdleColor = QStringLiteral("#d8d8d8");
const QString kIdleOptionColor = QStringLiteral("#B4B9C5");
const QString kSeparatorStyle = QStringLiteral("background:rgba(43,44,55,125);");

namespace {
constexpr int kCornerRadius = 4;
constexpr int kColorSide = 24;
constexpr int kColorSpacing = 12;
constexpr int kWidthSide = 16;
} // namespace

const QStringList& colorList()
{
    // Built on the first call, so the order in which files initialise their statics does not
    // matter here.
    static const QStringList colors{
        QStringLiteral("#EF4C4F"), QStringLiteral("#FF9F5D"), QStringLiteral("#FFDA5D"),
        QStringLiteral("#3DD769"), QStringLiteral("#44D7B6"), QStringLiteral("#56BEFF"),
        QStringLiteral("#BE56FF"), QStringLiteral("#000000"), QStringLiteral("#FFFFFF"),
    };
    return colors;
}

void initWindow(QWidget* panel)
{
    initPaletteResources();
    panel->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    panel->setFocusPolicy(Qt::NoFocus);
}

void makeFloating(QWidget* panel)
{
    YqMacBridget::QtSetFloatAndHide(panel, true, true);
}

void applyRoundedMask(QWidget* panel)
{
    // clear() fills the bitmap with color0, which a mask cuts away; the color1 rectangle is the
    // part of the panel that stays visible. The bitmap has the panel's current size, so it must be
    // rebuilt after a resize.
    QBitmap mask(panel->size());
    mask.clear();
    QPainter painter(&mask);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(mask.rect(), kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
    painter.end();
    panel->setMask(mask);
}

// A QWidget subclass with its own paintEvent gets no style-sheet background unless it draws
// PE_Widget itself. Call this from paintEvent, as the painter is opened on the panel.
void paintStyledBackground(QWidget* panel)
{
    QStyleOption option;
    option.initFrom(panel);
    QPainter painter(panel);
    panel->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, panel);
}

void showAbove(QWidget* panel, QWidget* anchor, bool show)
{
    // Hiding comes first because it needs no anchor; showing without one leaves the panel as it
    // is.
    if (!show) {
        panel->hide();
        return;
    }
    if (!anchor)
        return;
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    // An anchor at (300, 700) and a panel 120 high give a top of 580, so the bottom edge meets
    // 700. The panel's height must be final by now.
    panel->move(origin.x(), origin.y() - panel->height());
    panel->show();
}

QString panelStyleSheet(const QString& className, const QString& objectName)
{
    return QStringLiteral("%1#%2{background-color:%3;border-radius:2px;border:1px solid rgba(67,68,82,1);}")
        .arg(className, objectName, QStringLiteral("rgb(45,45,45)"));
}

QString labelStyle(const QString& colour, int pixelSize)
{
    return QStringLiteral("background:transparent;border:0px;color:%1;" YQ_UI_FONT_CSS "font-size:%2px;")
        .arg(colour)
        .arg(pixelSize);
}

QString hintStyle()
{
    return QStringLiteral("background:transparent;padding-bottom:5px;" YQ_UI_FONT_CSS
                          "font-size:12px;border:0px;color:rgba(103,103,102,255);");
}

// The sheet's width excludes the border, so 2 is taken off for 1 px on either side: a side of 14
// gives a width of 12 and a drawn box of 14.
QString checkBoxStyle(int indicatorSide)
{
    // The box is drawn here: the style's own is dark on the panel's dark background.
    return QStringLiteral("QCheckBox{spacing:6px;background:transparent;" YQ_UI_FONT_CSS
                          "font-size:12px;color:rgba(180, 185, 197, 1);}"
                          "QCheckBox::indicator{width:%1px;height:%1px;border:1px solid rgba(180, 185, 197, 1);"
                          "border-radius:2px;background:transparent;}"
                          "QCheckBox::indicator:checked{background:rgba(180, 185, 197, 1);"
                          "image:url(:/res/images/check_mark.png);}")
        .arg(indicatorSide - 2);
}

QPushButton* createSeparator(QWidget* panel, QSize size)
{
    auto* separator = new QPushButton(panel);
    separator->setFocusPolicy(Qt::NoFocus);
    separator->setFixedSize(size);
    separator->setStyleSheet(kSeparatorStyle);
    return separator;
}

QList<ColorButton*> addColorRow(QWidget* panel, QHBoxLayout* row, const QString& styleSheet,
                                const QString& objectName)
{
    QList<ColorButton*> buttons;
    for (const QString& colour : colorList()) {
        auto* button = new ColorButton(colour, panel);
        button->setFixedSize(kColorSide, kColorSide);
        // The name is set before the sheet, so that an id selector in it finds its button.
        if (!objectName.isEmpty())
            button->setObjectName(objectName);
        button->setStyleSheet(styleSheet);
        row->addWidget(button);
        // The last button gets its spacing too: nine colours take 9 x (24 + 12) = 324 px, besides
        // any spacing of the row itself.
        row->addSpacing(kColorSpacing);
        buttons.append(button);
    }
    return buttons;
}

void setSwatchFramed(ColorButton* button, bool framed)
{
    if (!button || !button->swatch())
        return;
    const QString sheet = framed ? QStringLiteral("background:%1;border-radius:0px;border:1px solid #ffffff;")
                                 : QString::fromLatin1(ColorButton::kSwatchStyle);
    button->swatch()->setStyleSheet(sheet.arg(button->color()));
}

void setBadgeShown(ColorButton* button, bool shown)
{
    if (button && button->badge())
        button->badge()->setVisible(shown);
}

void selectColor(QPointer<ColorButton>& selected, ColorButton* clicked, bool framedSwatch)
{
    // Unmarking comes before marking, so a click on the button already selected ends with its mark
    // on. A null `clicked` just clears the selection.
    if (selected) {
        setBadgeShown(selected, false);
        if (framedSwatch)
            setSwatchFramed(selected, false);
    }
    selected = clicked;
    setBadgeShown(clicked, true);
    if (framedSwatch)
        setSwatchFramed(clicked, true);
}

CRoundButton* createWidthButton(QWidget* panel, int radius, const QString& colour)
{
    auto* button = new CRoundButton(panel);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kWidthSide, kWidthSide);
    button->SetRenderRadius(radius);
    button->SetRenderColor(colour);
    return button;
}

CRoundButton* createShapeWidthButton(QWidget* panel, int index, int selectedIndex, const QString& colour)
{
    static const int radii[kShapeWidthCount] = {8, 5, 3};
    // An index outside 0 to 2 falls back to the last radius, 3.
    const int radius = index >= 0 && index < kShapeWidthCount ? radii[index] : radii[kShapeWidthCount - 1];
    return createWidthButton(panel, radius, index == selectedIndex ? colour : kIdleColor);
}

void paintDot(CRoundButton* button, const QString& colour)
{
    if (!button)
        return;
    button->SetRenderColor(colour);
    button->update();
}

void selectWidth(QPointer<CRoundButton>& selected, CRoundButton* clicked, bool colourSelected, const QString& colour)
{
    // Without a selected colour the old dot turns grey but stays in `selected`, and the clicked
    // dot is not redrawn. Clicking the selected dot greys it and then colours it again.
    paintDot(selected, kIdleColor);
    if (!colourSelected)
        return;
    selected = clicked;
    paintDot(selected, colour);
}

CMultiSourceButton* createOptionButton(QWidget* panel, const QString& text, QChar glyph, QSize size, bool selected)
{
    auto* button = new CMultiSourceButton(panel);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(size);
    button->SetFontText(glyph);
    button->setBtnDesc(text);
    button->SetColor(selected ? colorList().first() : kIdleColor);
    return button;
}

void paintOption(CMultiSourceButton* button, const QString& colour)
{
    if (!button)
        return;
    button->SetColor(colour);
    button->update();
}

void selectOption(QPointer<CMultiSourceButton>& selected, CMultiSourceButton* clicked, const QString& colour)
{
    // Grey first, then colour: if both are the same button, the colour must win.
    paintOption(selected, kIdleColor);
    selected = clicked;
    paintOption(selected, colour);
}

} // namespace PalettePanelFrame
