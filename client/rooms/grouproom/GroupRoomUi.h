#pragma once
// Small helpers shared by the group-room widgets.
#include <QString>

class QPushButton;
class QWidget;

namespace GroupRoomUi {

// The classroom window for toasts and boxes while it exists, else null (the active window).
QWidget* currentWindow();
// Records a user action with the group room's role text.
void track(const QString& eventId);
// A flat push button without focus and with the pointing-hand cursor.
void makeFlat(QPushButton* button);
// A drop shadow round the widget: no offset, black at alpha 50, the given blur radius.
void addShadow(QWidget* widget, int blur);
// Paints the widget's style-sheet background (for plain QWidget subclasses).
void paintStyled(QWidget* widget);
// The thin vertical scroll bar of the group-room lists, in the theme's handle colour.
QString scrollBarStyle();

} // namespace GroupRoomUi
