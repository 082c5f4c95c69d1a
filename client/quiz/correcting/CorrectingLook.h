#pragma once
// What the two correcting windows share: their frame and the right, wrong and partly-right
// counts, each choice's glyph followed by its count in the choice's colour.
#include <QHBoxLayout>

class QLabel;
class QWidget;

namespace correctingcounts {

// Makes window a frameless, translucent tool window of 488 x 428 that stays visible while the
// application is inactive and deletes itself when closed; returns its shadowed 480 x 420 main
// area ("main_widget").
QWidget* buildFrame(QWidget* window);

// A row of the three groups, 5 px apart; the count labels are returned through the pointers.
QHBoxLayout* addGroup(QWidget* parent, int right, int wrong, int partRight, QLabel** rightLabel, QLabel** wrongLabel,
                      QLabel** partRightLabel);

} // namespace correctingcounts
