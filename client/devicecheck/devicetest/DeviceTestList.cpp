#include "DeviceTestList.h"

#include "CCommonComboBox.h"
#include "CYqAgoraControl.h"
#include "DeviceCheckStyle.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace DeviceTestList {

CCommonComboBox* create(QWidget* parent, const QString& name)
{
    auto* combo = new CCommonComboBox(parent);
    combo->setObjectName(name);
    combo->setFixedSize(320, 40);
    combo->setElideWidth(45);
    combo->setMaxVisibleItems(3);
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->setCursor(Qt::PointingHandCursor);
    combo->setStyleSheet(QLatin1String(DeviceCheckStyle::kComboStyle));
    return combo;
}

void setCurrentQuietly(CCommonComboBox* combo, int index)
{
    const bool blocked = combo->blockSignals(true);
    combo->setCurrentIndex(index);
    combo->blockSignals(blocked);
}

void fill(CCommonComboBox* combo, const QMap<QString, QString>& devices, YqGlobal::MediaType type)
{
    const bool blocked = combo->blockSignals(true);
    combo->clear();
    combo->repaint();
    int index = 0;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        const QString name = it.value().trimmed().isEmpty() ? it.key() : it.value();
        if (name.isEmpty())
            continue;
        combo->insert(index++, name, it.key());
    }
    combo->blockSignals(blocked);
    selectCurrent(combo, type);
}

bool selectCurrent(CCommonComboBox* combo, YqGlobal::MediaType type)
{
    const QString current = CYqAgoraControl::instance()->getCurDeviceID(type);
    if (current.isEmpty())
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString().compare(current, Qt::CaseInsensitive) == 0) {
            setCurrentQuietly(combo, i);
            return true;
        }
    }
    return false;
}

int clampVolume(int volume, int limit)
{
    return qBound(0, volume, limit);
}

} // namespace DeviceTestList
