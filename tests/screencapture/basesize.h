#pragma once

// Shared by the capture-screen tests: picks an application font whose line spacing gives a
// wanted base button size, so that expected geometry can be written down as numbers.

#include "globalvalues.h"

#include <QApplication>
#include <QFont>

inline bool useButtonBaseSize(int wanted)
{
    QFont font = QApplication::font();
    for (int pixels = 6; pixels <= 48; ++pixels) {
        font.setPixelSize(pixels);
        QApplication::setFont(font);
        if (GlobalValues::buttonBaseSize() == wanted)
            return true;
    }
    return false;
}
