/*
 * Supplies the device test pages with their common set-up, small widgets and device list. In the
 * list each row shows a name and carries the device id as its data, and that id is what selections
 * are matched by. Code that changes the list blocks its signals, so a change signal from it can be
 * taken as the user's choice.
 */
#include "DeviceTestList.h"

#include "CCommonComboBox.h"
#include "CCommonLabel.h"
#include "CLoadingLabel.h"
#include "LoadingState.h"
#include "ToastType.h"
#include "CYqAgoraControl.h"
#include "DeviceCheckStyle.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace DeviceTestList {

void preparePage(QWidget* page, const QString& name)
{
    DeviceCheckStyle::registerResources();
    // Registered by name so that signals carrying these types can also be delivered through queued
    // connections. Repeating it for each page does no harm.
    qRegisterMetaType<ToastType>("ToastType");
    qRegisterMetaType<LoadingState>("LoadingState");
    page->setObjectName(name);
    // Lets a QWidget subclass paint its style sheet background without a paintEvent() of its own.
    page->setAttribute(Qt::WA_StyledBackground);
}

CLoadingLabel* createLoadingLabel(QWidget* page)
{
    auto* loading = new CLoadingLabel(page);
    loading->setObjectName(QStringLiteral("loading_label"));
    loading->setFixedSize(16, 16);
    loading->setLoadingPic(QStringLiteral(":/res/images/device_detect/loading.gif"));
    return loading;
}

// The stretch keeps the label at the top. The column has no parent yet: the caller must put it
// into a layout, which then owns it.
QVBoxLayout* loadingColumn(CLoadingLabel* loading)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 3, 0, 0);
    column->setSpacing(0);
    column->addWidget(loading);
    column->addStretch();
    return column;
}

CCommonLabel* createHelpTip(QWidget* page, const QString& name, const QString& text)
{
    auto* tip = new CCommonLabel(page);
    tip->setObjectName(name);
    tip->setText(text);
    tip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tip->setCursor(Qt::PointingHandCursor);
    return tip;
}

CCommonComboBox* create(QWidget* parent, const QString& name)
{
    auto* combo = new CCommonComboBox(parent);
    combo->setObjectName(name);
    combo->setFixedSize(320, 40);
    combo->setElideWidth(45);
    combo->setMaxVisibleItems(3);
    // With the combo box's default delegate the ::item rules of kComboStyle, such as the 40 px row
    // height, may not take effect.
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->setCursor(Qt::PointingHandCursor);
    combo->setStyleSheet(QLatin1String(DeviceCheckStyle::kComboStyle));
    return combo;
}

void setCurrentQuietly(CCommonComboBox* combo, int index)
{
    const bool blocked = combo->blockSignals(true);
    combo->setCurrentIndex(index);
    // Restores the earlier state instead of unblocking, so a caller that had blocked the signals
    // itself keeps them blocked.
    combo->blockSignals(blocked);
}

void fill(CCommonComboBox* combo, const QMap<QString, QString>& devices, YqGlobal::MediaType type)
{
    // Clearing the list and adding its first row both move the current index, which a page would
    // take for a change of device.
    const bool blocked = combo->blockSignals(true);
    combo->clear();
    combo->repaint();
    int index = 0;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        // A blank name gives way to the id, so a device "id1" named "  " is listed as "id1". Only
        // an entry without either is skipped, and index then stays put, so the rows have no gaps.
        const QString name = it.value().trimmed().isEmpty() ? it.key() : it.value();
        if (name.isEmpty())
            continue;
        combo->insert(index++, name, it.key());
    }
    combo->blockSignals(blocked);
    selectCurrent(combo, type);
}

// False also when the engine has no current device. In both cases the list's selection stays as it
// was.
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
    // With a limit of 100, 130 becomes 100 and -5 becomes 0.
    return qBound(0, volume, limit);
}

} // namespace DeviceTestList
