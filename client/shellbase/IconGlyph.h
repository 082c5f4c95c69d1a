#pragma once
// Icon-font glyphs on labels and buttons: the one way a widget of the client shows a glyph.
//
// A glyph widget carries the dynamic property "yqIconGlyph" (the pixel size its code asks) and
// keeps one rule last in its own style sheet that sets the icon family and that size. A widget's
// own sheet wins over every sheet above it whatever the selectors, so a panel's text rules
// ("QLabel, QPushButton { font-family: ...; font-size: 12px; }") reach the panel's texts and never
// its glyphs. A sheet the code sets on the glyph itself later gets the rule back at once; its other
// rules (colours, borders, pseudo-states) apply as before. Below the widgets, beside the icon font,
// so that the shell's base (the toasts) uses it too. GUI thread only.
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace IconGlyph {

// Makes `widget` a glyph drawn at `pixelSize` (a later call changes the size).
void apply(QWidget* widget, int pixelSize);

// The glyph text (a code point of the icon font, or a glyph and a short text) and its size.
void set(QLabel* label, const QString& glyph, int pixelSize);
void set(QAbstractButton* button, const QString& glyph, int pixelSize);

// The pixel size `widget` shows its glyph at; 0 for a widget that is not a glyph.
int pixelSize(const QWidget* widget);

} // namespace IconGlyph
