#pragma once
// What the help centre's pages share: their style sheet, the back button and the rounded mask.
class QHBoxLayout;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace HelpCenterStyle {

extern const char kPageStyle[];

// The pages' font family and style sheet.
void applyPageLook(QWidget* page);

// Names the page, gives it the pages' look and its main layout (vertical, no margins or spacing).
QVBoxLayout* pageLayout(QWidget* page, const QString& name);

// The header row of a page: a back button shown for students only, the centred title and the close
// button; the layout is added to `main`.
QHBoxLayout* header(QWidget* page, QVBoxLayout* main, const QString& title, QPushButton** back, QPushButton** close);

// Draws the page's style-sheet background (its paint event).
void paintBackground(QWidget* page);

// A flat back button showing the icon font's left chevron at 14 px, without focus, with the hand cursor.
QPushButton* backButton(QWidget* parent);

// Masks the widget to its own rectangle with corners of radius 8.
void roundCorners(QWidget* widget);

} // namespace HelpCenterStyle
