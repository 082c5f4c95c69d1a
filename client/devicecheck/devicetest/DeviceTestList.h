#pragma once
// The device list of the microphone, speaker and camera test pages.
#include "YqGlobal.h"

#include <QMap>
#include <QString>

class CCommonComboBox;
class CCommonLabel;
class CLoadingLabel;
class QVBoxLayout;
class QWidget;

namespace DeviceTestList {

// What every page of the device test does first: the pictures, the signal types, its name.
void preparePage(QWidget* page, const QString& name);

// The page's 16 x 16 loading label and the left column that holds it.
CLoadingLabel* createLoadingLabel(QWidget* page);
QVBoxLayout* loadingColumn(CLoadingLabel* loading);

// A help tip ("... bad?") that reports the pointer entering and leaving it.
CCommonLabel* createHelpTip(QWidget* page, const QString& name, const QString& text);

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
