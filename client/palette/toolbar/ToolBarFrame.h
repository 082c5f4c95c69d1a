#pragma once
// The frame the classroom tool bar and the guide's mock of it share: a title row, a 1 px separator
// and the button grid.
#include <QString>

class QGridLayout;
class QWidget;

// Lays `host` out as the tool bar's frame and returns its empty grid. `gridVertical` is the grid's
// top and bottom margin, `gapAfterSeparator` the space between the separator and the grid.
QGridLayout* buildToolBarFrame(QWidget* host, const QString& title, int gridVertical, int gapAfterSeparator);
