#pragma once

#include "yqscreenshot_global.h"

#include <QObject>

/// Tells when the pointer enters or leaves a watched widget; consumes nothing.
class YQSCREENSHOT_EXPORT HoverEventFilter : public QObject
{
    Q_OBJECT
public:
    explicit HoverEventFilter(QObject *parent = nullptr);

signals:
    void hoverIn(QObject *watched);
    void hoverOut(QObject *watched);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
