#pragma once
// What the floating dialogs of the roster share.
class QWidget;

namespace StudentsDialogs {

// A frameless tool window with a translucent background that stays visible while the
// application is inactive and deletes itself when closed.
void makeFloatingToolWindow(QWidget* widget);

// Draws the style's widget primitive, so that the style sheet's background applies.
void paintStyledBackground(QWidget* widget);

} // namespace StudentsDialogs
