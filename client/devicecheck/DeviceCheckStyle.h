#pragma once
// What the device check's windows share: their pictures, the device-list look and the icon-font
// close button.
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace DeviceCheckStyle {

// Registers the library's pictures (a static library's resources need it once).
void registerResources();

// Style of the device lists (CCommonComboBox) of the device check windows.
extern const char kComboStyle[];

// A flat close button showing the icon font's close cross at 16 px, without focus, with the hand cursor.
QPushButton* closeButton(QWidget* parent, const QString& name);

// A label with an object name and a text.
QLabel* label(QWidget* parent, const QString& name, const QString& text);

// Tells over @p window why no device can be checked: the audio/video engine did not start, for
// want of an application id or for another reason (the engine logged it).
void showNoEngine(QWidget* window, bool applicationIdMissing);

} // namespace DeviceCheckStyle
