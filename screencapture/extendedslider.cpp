#include "extendedslider.h"

ExtendedSlider::ExtendedSlider(QWidget *parent)
    : QSlider(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ExtendedSlider::modificationsEnded);
    connect(this, &QSlider::valueChanged, this, &ExtendedSlider::updateTooltip);
    // Every change the user makes (a drag, a wheel turn, a click on the groove, a key) is an
    // action; a value set by the program is not, and stores nothing.
    connect(this, &QSlider::actionTriggered, this, &ExtendedSlider::fireTimer);
    updateTooltip();
}

int ExtendedSlider::mappedValue(int min, int max) const
{
    const int span = maximum() - minimum();
    if (span == 0)
        return min;
    return static_cast<int>(min + double(max - min) * (value() - minimum()) / span);
}

void ExtendedSlider::setMapedValue(int min, int val, int max)
{
    if (max == min)
        return;
    setValue(static_cast<int>(minimum() + double(maximum() - minimum()) * (val - min + 1) / (max - min)));
}

void ExtendedSlider::updateTooltip()
{
    setToolTip(QString::number(value()) + QLatin1Char('%'));
}

void ExtendedSlider::fireTimer()
{
    m_timer.start(modificationDelayMs);
}
