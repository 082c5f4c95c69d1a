#pragma once
// What the two team windows share: the full-window cover in the theme's first colour, the
// centred 892 x 480 panel with its "组队上课" badge and subtitle, and the red enter button.
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace teamclass {

struct Frame {
    QWidget* panel = nullptr;
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
    QVBoxLayout* panelLayout = nullptr; // below the subtitle
};

// Builds the panel in @p window (vertically centred); the caller adds the rest.
Frame buildFrame(QWidget* window, QVBoxLayout* windowLayout, const QString& subtitle);
QPushButton* makeEnterButton(QWidget* parent);
// Restyles the window, panel, badge and subtitle from the core's current theme.
void applyTheme(QWidget* window, const Frame& frame);

} // namespace teamclass
