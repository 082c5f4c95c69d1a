#pragma once
// The device list of the microphone, speaker and camera test pages.
#include "YqGlobal.h"

#include <QMap>
#include <QString>

class CCommonComboBox;
class QWidget;

namespace DeviceTestList {

// A 320 x 40 list styled for the device test, eliding its entries, at most three rows open.
CCommonComboBox* create(QWidget* parent, const QString& name);

// Refills the list from a device map (id to name, in id order) without emitting a change, then
// makes the engine's current device of `type` current when the list holds it. A device without a
// name is listed under its id.
void fill(CCommonComboBox* combo, const QMap<QString, QString>& devices, YqGlobal::MediaType type);

// Makes the engine's current device of `type` current, signals blocked; false when none matches.
bool selectCurrent(CCommonComboBox* combo, YqGlobal::MediaType type);

// Makes `index` current without emitting a change.
void setCurrentQuietly(CCommonComboBox* combo, int index);

// A volume clamped to 0..limit.
int clampVolume(int volume, int limit);

} // namespace DeviceTestList
