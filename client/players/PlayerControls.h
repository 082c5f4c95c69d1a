#pragma once
// The pieces the courseware players' control rows share: icon-font glyph buttons, the progress
// slider, the time label and its text, and a style-sheet background painted by the widget.
#include <QChar>
#include <QString>

class CMediaSlider;
class QLabel;
class QPushButton;
class QWidget;

namespace playercontrols {

// Flat, no focus, pointing hand, the icon font, `glyph` as its text.
QPushButton* setUpGlyphButton(QPushButton* button, const QString& name, QChar glyph);
// Horizontal, 0..0 until a duration is known, pointing hand.
CMediaSlider* progressSlider(const QString& name, QWidget* parent);
// "00:00/05:00", right-aligned, 75 pixels wide until the first time is shown.
QLabel* timeLabel(const QString& text, QWidget* parent);
// "played/duration" (milliseconds, played taken within 0..duration); the width follows the text.
void showTime(QLabel* label, qint64 playedMs, qint64 durationMs);
// Paints `widget`'s style-sheet background (for widgets that are no plain QWidget).
void paintStyledBackground(QWidget* widget);

} // namespace playercontrols
