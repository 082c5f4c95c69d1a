#pragma once
// What every drawing-tool panel shares: the floating window set-up, the place above the palette
// button, the rounded shape, the style-sheet background, the colour row and the width dots.
#include <QChar>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class CMultiSourceButton;
class CRoundButton;
class ColorButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace PalettePanelFrame {

// The colours of every colour row, in order; the first is in force at start.
const QStringList& colorList();
// Unselected width dots and option glyphs.
extern const QString kIdleColor;       // "#d8d8d8"
// Unselected text sizes, stroke and fill squares.
extern const QString kIdleOptionColor; // "#B4B9C5"
extern const QString kSeparatorStyle;  // "background:rgba(43,44,55,125);"

// Constructor step 1: a frameless tool-tip window that takes no focus.
void initWindow(QWidget* panel);
// Constructor step 3: floats above other windows and hides while the application is inactive.
void makeFloating(QWidget* panel);
// resizeEvent: a rounded-rectangle mask over the whole panel.
void applyRoundedMask(QWidget* panel);
// paintEvent: the style sheet's background and border.
void paintStyledBackground(QWidget* panel);
// OnPanelShow: the panel's bottom edge on the anchor's top edge, left edges aligned; or hidden.
void showAbove(QWidget* panel, QWidget* anchor, bool show);

// "<class>#<object>{background-color:rgb(45,45,45);border-radius:2px;border:1px solid rgba(67,68,82,1);}"
QString panelStyleSheet(const QString& className, const QString& objectName);
QString labelStyle(const QString& colour, int pixelSize);
QString hintStyle();
QString checkBoxStyle(int indicatorSide);
// A push button without text as a separator line.
QPushButton* createSeparator(QWidget* panel, QSize size);

// One ColorButton per colour of the list, each 24 x 24 and followed by 12 px in `row`, with
// `styleSheet` (and `objectName` when given). The buttons are in list order. The sheets name
// "border:0px" besides the transparent background: without it the style draws the push button's
// own frame around the swatch.
QList<ColorButton*> addColorRow(QWidget* panel, QHBoxLayout* row, const QString& styleSheet,
                                const QString& objectName = QString());
// The swatch's look: white-framed marks the chosen colour in the pen, polygon and shape panels.
void setSwatchFramed(ColorButton* button, bool framed);
void setBadgeShown(ColorButton* button, bool shown);

// The colour mark (badge, and the white frame when `framedSwatch`) moves from `selected` to
// `clicked`, which becomes the selected colour button.
void selectColor(QPointer<ColorButton>& selected, ColorButton* clicked, bool framedSwatch);

// A width dot of 16 x 16 with the radius, drawn in the colour.
CRoundButton* createWidthButton(QWidget* panel, int radius, const QString& colour);
// The shape, line and coordinate panels' width dots: index 0, 1, 2 of radius 8, 5, 3; the one of
// `selectedIndex` drawn in `colour`, the others grey.
constexpr int kShapeWidthCount = 3;
CRoundButton* createShapeWidthButton(QWidget* panel, int index, int selectedIndex, const QString& colour);
// Draws the dot in the colour and repaints it; a gone button is skipped.
void paintDot(CRoundButton* button, const QString& colour);

// A width click: the previous dot returns to grey; while a colour is selected the clicked dot
// becomes the selected one, drawn in `colour`.
void selectWidth(QPointer<CRoundButton>& selected, CRoundButton* clicked, bool colourSelected, const QString& colour);

// A shape or line option: glyph and description, in the start colour "#EF4C4F" when `selected`,
// else grey.
CMultiSourceButton* createOptionButton(QWidget* panel, const QString& text, QChar glyph, QSize size, bool selected);
// Draws the option in the colour and repaints it; a gone button is skipped.
void paintOption(CMultiSourceButton* button, const QString& colour);
// An option click: the previous option returns to grey, the clicked one becomes the selected
// one, drawn in `colour`.
void selectOption(QPointer<CMultiSourceButton>& selected, CMultiSourceButton* clicked, const QString& colour);

} // namespace PalettePanelFrame
