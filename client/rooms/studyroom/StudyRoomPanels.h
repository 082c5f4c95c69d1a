#pragma once
// The frame both self-study panels share.
class QWidget;

namespace StudyRoomPanels {

// Makes @p panel a 588 x 428 translucent tool panel that deletes itself when closed, and returns
// its shadowed "mainWidget" inside a 4 px margin.
QWidget* makePanelFrame(QWidget* panel);

} // namespace StudyRoomPanels
