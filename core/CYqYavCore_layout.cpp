/*
 * Computes the pixel sizes and positions of the room layout from the screen rectangle in one pass
 * and leaves them in uiMetrics. The steps build on each other: screen width picks the side panel
 * and seat sizes, and these decide how much room the courseware board gets.
 */
#include "CYqYavCore.h"

void CYqYavCore::initUIMess(const QRect& rect, int height, double scale)
{
    Q_UNUSED(height)
    Q_UNUSED(scale)
    UiMetrics& m = uiMetrics;
    const qint16 w = static_cast<qint16>(rect.width());
    const qint16 h = static_cast<qint16>(rect.height());
    m.screenWidth = w;
    m.screenHeight = h;

    m.bannerHeight = 40;
    m.topBarHeight = 50;
    m.margin = 8;
    m.sideRectX = 0;
    m.sideRectY = 48;
    m.sideRectWidth = 24;
    m.seatLabelHeight = 24;
    m.seatRowTop = 48;
    m.footerHeight = 48;
    m.bottomMargin = 50;
    m.seatRowLeft = 24;
    m.rightColumnTop = 48;

    if (w <= 1366) {
        m.zoomSeatWidth = 252; m.zoomSeatHeight = 189;
        m.bigSeatWidth = 373; m.bigSeatHeight = 279;
    } else if (w <= 1600) {
        m.zoomSeatWidth = 291; m.zoomSeatHeight = 218;
        m.bigSeatWidth = 420; m.bigSeatHeight = 315;
    } else if (w <= 1920) {
        m.zoomSeatWidth = 340; m.zoomSeatHeight = 255;
        m.bigSeatWidth = 520; m.bigSeatHeight = 390;
    } else {
        m.zoomSeatWidth = 420; m.zoomSeatHeight = 315;
        m.bigSeatWidth = 700; m.bigSeatHeight = 525;
    }
    m.sidePanelWidth = w <= 1366 ? 320 : 340;
    m.sidePanelVideoHeight = static_cast<qint16>(m.sidePanelWidth * 3 / 4);

    m.cameraSpacing = w >= 1920 ? 8 : 2;
    // Up to 1365 wide, six seats share what the side panel leaves: at 1280 that is (1280 - 320 -
    // 46) / 6 = 152, and 114 high. Wider screens take fixed sizes.
    if (w <= 1365) {
        m.seatWidth = static_cast<qint16>((w - m.sidePanelWidth - 46) / 6);
        m.seatHeight = static_cast<qint16>(m.seatWidth * 3 / 4);
    } else if (w <= 1699) {
        m.seatWidth = 150; m.seatHeight = 112;
    } else if (w <= 1919) {
        m.seatWidth = 200; m.seatHeight = 150;
    } else if (w <= 1999) {
        m.seatWidth = 206; m.seatHeight = 154;
    } else {
        m.seatWidth = 230; m.seatHeight = 172;
    }
    m.sideRectHeight = m.seatHeight;

    // The board is first fitted to the height in 16:9. At 1920x1080 that gives 1080 - 154 - 114 =
    // 812 high and 1443 wide; 129 of the 1572 content pixels stay free, so boardX is 64.
    int boardHeight = h - m.seatHeight - 114;
    int boardWidth = boardHeight * 16 / 9;
    const int contentWidth = w - m.sidePanelWidth - 8;
    int boardX = (contentWidth - boardWidth) / 2;
    // With less than 80 pixels to spare the width decides instead. At 1366x768 the first fit is
    // 963 of 1038, so the board becomes 990x556 at x 40.
    if (contentWidth - boardWidth < 80) {
        boardX = 40;
        boardWidth = contentWidth - 48;
        boardHeight = boardWidth * 9 / 16;
    }
    m.contentWidth = static_cast<qint16>(contentWidth);
    m.boardX = static_cast<qint16>(boardX);
    m.boardWidth = static_cast<qint16>(boardWidth);
    m.boardHeight = static_cast<qint16>(boardHeight);
    m.boardY = static_cast<qint16>((h - boardHeight - 90) / 2 + 40);
    m.boardYWithSeats = static_cast<qint16>(m.seatHeight + (h - m.seatHeight - boardHeight - 98) / 2 + 48);
    // While a PK is up the seat row above the courseware gives way to the PK strip, which ends
    // where the courseware starts when seats are shown.
    m.boardYAtPk = m.boardYWithSeats;

    appConfig.windowMovable = false;
}
