#pragma once

#include "yqscreenshot_global.h"

#include <QtColorWidgets/ColorWheel>

/// The colour wheel of the UI colour editor: also reports the colour on which a drag ends.
/// GUI thread only.
class YQSCREENSHOT_EXPORT EditorColorWheel : public color_widgets::ColorWheel
{
    Q_OBJECT
public:
    explicit EditorColorWheel(QWidget *parent = nullptr);

signals:
    void mouseReleaseOnColor(const QColor &color);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
