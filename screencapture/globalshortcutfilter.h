#pragma once

#include "yqscreenshot_global.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

/// A native-event filter that handles no event. Nothing installs it.
class YQSCREENSHOT_EXPORT GlobalShortcutFilter : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit GlobalShortcutFilter(QObject *parent = nullptr);

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

signals:
    void printPressed();
};
