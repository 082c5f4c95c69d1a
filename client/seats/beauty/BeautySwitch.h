/*
 * Gives a switch the shared cursor, colours and size; ownership and signals stay with the caller.
 */
#pragma once
// The look of the beauty panels' on/off switches.
#include "CSwitchButton.h"

#include <QColor>

inline void styleBeautySwitch(CSwitchButton* button)
{
    button->setCursor(Qt::PointingHandCursor);
    // The track is the same dark grey in both states; only the thumb's colour tells on from off.
    button->setBackgroundColor(QColor(0x28, 0x28, 0x28));
    button->setCheckedBackground(QColor(0x28, 0x28, 0x28));
    button->setThumbColor(QColor(0x7F, 0x7F, 0x7F));
    button->setCheckedThumbColor(QColor(0xEF, 0x4C, 0x4F));
    button->setSwitchSize(24, 10);
    button->setSwitchMargin(1);
    button->setAutoSwitch(true);
}
