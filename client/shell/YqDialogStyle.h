#pragma once
// The look shared by the shell's frameless dialogs: the white rounded body with its shadow
// and the two button styles.
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace YqDialogStyle {

enum ButtonKind { Outline, Filled };

// A body at `geometry` inside `parent`: white, radius 10, a soft shadow around it.
QWidget* makeBody(QWidget* parent, const QString& objectName, const QString& styleSheet, const QRect& geometry);
// A push button without keyboard focus and with the pointing-hand cursor.
QPushButton* makeButton(QWidget* parent, ButtonKind kind, const QString& text, const QRect& geometry);
// The small close glyph of the icon font in the top right corner.
QPushButton* makeCloseGlyph(QWidget* parent, const QString& styleSheet);

} // namespace YqDialogStyle
