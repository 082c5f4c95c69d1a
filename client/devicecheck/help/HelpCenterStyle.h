#pragma once
// What the help centre's pages share: their style sheet, the back button and the rounded mask.
class QPushButton;
class QWidget;

namespace HelpCenterStyle {

extern const char kPageStyle[];

// The pages' font family and style sheet.
void applyPageLook(QWidget* page);

// A flat back button showing the icon font's left chevron at 14 px, without focus, with the hand cursor.
QPushButton* backButton(QWidget* parent);

// Masks the widget to its own rectangle with corners of radius 8.
void roundCorners(QWidget* widget);

} // namespace HelpCenterStyle
