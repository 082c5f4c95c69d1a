#pragma once

#include <QtGlobal>

// Pixel values of the screen layout; recomputed by CYqYavCore::initUIMess.
struct UiMetrics {
    qint16 screenWidth = 1366;
    qint16 screenHeight = 728;
    qint16 bannerHeight = 40;
    qint16 topBarHeight = 50;
    qint16 margin = 8;
    qint16 cameraSpacing = 8;
    qint16 sideRectX = 0;
    qint16 sideRectY = 48;
    qint16 sideRectWidth = 30;
    qint16 sideRectHeight = 104;
    qint16 seatWidth = 150;
    qint16 seatHeight = 112;
    qint16 zoomSeatWidth = 200;
    qint16 zoomSeatHeight = 150;
    qint16 bigSeatWidth = 200;
    qint16 bigSeatHeight = 150;
    qint16 sidePanelWidth = 340;
    qint16 sidePanelVideoHeight = 255;
    qint16 seatLabelHeight = 38;
    qint16 seatRowTop = 48;
    qint16 boardX = 4;
    qint16 boardY = 48;
    qint16 boardYWithSeats = 152;
    qint16 boardWidth = 821;
    qint16 boardHeight = 462;
    qint16 contentWidth = 830;
    qint16 footerHeight = 48;
    // The classroom window's bottom margin (its tool bar band), the left end of its seat row, the
    // top of its right-hand column and the courseware top while the PK seat panels are shown.
    qint16 bottomMargin = 50;
    qint16 seatRowLeft = 24;
    qint16 rightColumnTop = 48;
    qint16 boardYAtPk = 152;
    qint16 loginWindowWidth = 340;
    qint16 loginWindowHeight = 470;
    qint16 logoutWindowWidth = 340;
    qint16 logoutWindowHeight = 470;
    qint16 lobbyWindowWidth = 1366;
    qint16 lobbyWindowHeight = 700;
};
