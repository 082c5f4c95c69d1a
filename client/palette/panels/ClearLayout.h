#pragma once
class QLayout;

// Deletes every item of the layout; the widgets of widget items stay with their parents.
// A null layout is left alone.
void clearLayout(QLayout* layout);
