#pragma once
#include <QMetaType>

// Toast kinds of the device check. The widget library itself only raises its no-data kind;
// the device-check forms map it to their own toasts.
enum ToastType {
    ToastNoData = 0,
};
Q_DECLARE_METATYPE(ToastType)
