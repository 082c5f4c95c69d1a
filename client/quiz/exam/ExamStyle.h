#pragma once
// Helpers shared by the classroom exam's windows. GUI thread only.
#include "CToastMessage.h"

#include <QChar>
#include <QString>

class QWidget;

namespace examstyle {

// The correction results and their glyphs and colours.
const QChar kRightGlyph(0xE710);
const QChar kWrongGlyph(0xE70F);
const QChar kPartRightGlyph(0xE711);
const char kRightColor[] = "#44D27D";
const char kWrongColor[] = "#EF4C4F";
const char kPartRightColor[] = "#FF9B1A";

// The room window when it is a widget, else null.
QWidget* roomWindow();
// A refused or failed action, told over the room window for 3000 ms.
void toast(const QString& text, CToastMessage::TipType kind);
// Re-applies the style sheet after a dynamic property changed.
void repolish(QWidget* widget);
// Calls the classroom window's showStudyTaskSetting(true); false when the room window is not
// the classroom window.
bool showStudyTaskSetting();

} // namespace examstyle
