#pragma once

#include "yqscreenshot_global.h"

#include <QSlider>
#include <QTimer>

/// A slider that maps its position onto another range and reports the end of the user's changes
/// once, 500 ms after the user last moved it (drag, wheel, groove click). GUI thread only.
class YQSCREENSHOT_EXPORT ExtendedSlider : public QSlider
{
    Q_OBJECT
public:
    explicit ExtendedSlider(QWidget *parent = nullptr);

    /// The position mapped onto min..max, cut toward zero.
    int mappedValue(int min, int max) const;
    /// Sets the position for `val` of the range min..max (counted from val - min + 1).
    void setMapedValue(int min, int val, int max);

    static constexpr int modificationDelayMs = 500;

signals:
    void modificationsEnded();

private slots:
    void updateTooltip();
    void fireTimer();

private:
    QTimer m_timer;
};
