/*
 * Provides the text shown while dragging two sliders, the millisecond position as a time for media
 * and the bare number for volume.
 */
#include "CMediaSlider.h"

#include "MediaPlayerTime.h"

CMediaSlider::CMediaSlider(QWidget* parent)
    : CTipSlider(parent)
{
}

QString CMediaSlider::tipText() const
{
    return media_player_time::secConvertToTime(media_player_time::milliSecondToSecond(sliderPosition()));
}

CVolumeSlider::CVolumeSlider(QWidget* parent)
    : CTipSlider(parent)
{
}

QString CVolumeSlider::tipText() const
{
    return QString::number(sliderPosition());
}
