/*
 * Freezes the desktop into a pixmap, shows it dimmed and lets the user pick a rectangle of it.
 * Mouse and key handlers feed points to the ScreenJudge and switch flags; paintEvent then draws
 * from the judge's rectangles. The flags run from m_waiting over m_drawing to m_selected, and a
 * right click leads back to m_waiting. getdrawRect serves for places in the widget, getRect for
 * pixels of the capture. Judge and bar exist only after a successful grab, so the handlers test
 * m_judge before using either.
 */
#include "CYQScreenShot.h"

#include "CYQScrawlBar.h"
#include "OutsideClose.h"
#include "ScreenJudge.h"
#include "WidgetFont.h"
#include "YqDesktopGrab.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

const QColor kAccent(QStringLiteral("#6DC0E0"));
// Drag modes share one range with the judge's grips: 0 to 7 resize, 8 moves, 9 means no drag.
constexpr int kIdleMode = 9;
constexpr int kMoveMode = 8;

// Every channel at 60 %, opaque; rows shared out over a few threads.
QImage dimmed(const QPixmap& picture)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    uchar table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = uchar(v * 0.6);
    // Called once before any thread starts: the non-const bits() detaches the image, which must
    // not happen while rows are being written.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    // table is captured by reference and lives in this frame, so the helpers have to be joined
    // before the function returns.
    const auto dimRows = [=, &table](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            for (int x = 0; x < width; ++x) {
                const QRgb c = line[x];
                line[x] = qRgb(table[qRed(c)], table[qGreen(c)], table[qBlue(c)]);
            }
        }
    };
    const int rows = image.height();
    const int parts = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    std::vector<std::thread> helpers;
    // Each band ends where the next begins, also when the division leaves a rest: 10 rows in 4
    // parts give 0-2, 2-5, 5-7 and 7-10, ends excluded.
    for (int i = 1; i < parts; ++i)
        helpers.emplace_back(dimRows, rows * i / parts, rows * (i + 1) / parts);
    // The helpers write disjoint rows of the one detached buffer.
    dimRows(0, rows / parts);
    for (std::thread& helper : helpers)
        helper.join();
    return image;
}

QRect inclusive(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// QRect::right() is left + width - 1, so the 1 is added back: a rectangle from 10 to 14 is 5 wide.
QRectF drawArea(const QRect& r)
{
    return QRectF(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1);
}

// Grips 0 and 1 are the right and left sides, 2 and 3 the bottom and top, 4 to 7 the corners
// bottom right, top right, bottom left and top left, as the fixed points in mousePressEvent show.
Qt::CursorShape cursorForGrip(int grip)
{
    switch (grip) {
    case 0:
    case 1:
        return Qt::SizeHorCursor;
    case 2:
    case 3:
        return Qt::SizeVerCursor;
    case 4:
    case 7:
        return Qt::SizeFDiagCursor;
    case 5:
    case 6:
        return Qt::SizeBDiagCursor;
    case kMoveMode:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

CYQScreenShot::CYQScreenShot(QWidget* parent)
    : QWidget(parent)
{
    OutsideClose::runRoad(this, [this] { cancelCapture(); });
    const QRect geometry = YqDesktopGrab::desktopGeometry();
    m_desktopWidth = geometry.width();
    m_desktopHeight = geometry.height();
    QScreen* primary = QGuiApplication::primaryScreen();
    m_ratio = primary ? primary->devicePixelRatio() : 1.0;
    qInfo() << "CYQScreenShot grabWindow begin:" << geometry;
    m_capture = YqDesktopGrab::grab(geometry);
    qInfo() << "CYQScreenShot grabWindow end";
    // The signal waits for the event loop because nobody can be connected to an object still under
    // construction. With this as context, the timer is dropped if the overlay goes first.
    if (m_capture.isNull()) {
        qWarning() << "screen->grabWindow exception";
        setWindowFlags(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QTimer::singleShot(1000, this, [this] { emit sig_close(-1); });
        return;
    }
    m_dimmed = dimmed(m_capture);
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // Moves must arrive with no button held too, for the magnifier and the hover cursors.
    setAttribute(Qt::WA_MouseTracking);

    QImage background = m_dimmed;
    background.setDevicePixelRatio(m_ratio);
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(background));
    setPalette(palette);
    // The paint handler draws the dimmed picture itself, only where no selection covers it.
    m_dimmedPix = QPixmap::fromImage(background);
    // Qt no longer clears the widget before painting, so paintEvent has to cover the whole region
    // it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Global to overlay coordinates: with a desktop starting at (-1920, 0), a cursor at (-1900,
    // 30) becomes (20, 30).
    m_cursorPos = QCursor::pos() - geometry.topLeft();
    // The judge gets the last valid coordinates, not the sizes: 1919 for a width of 1920.
    m_judge = new ScreenJudge(m_desktopWidth - 1, m_desktopHeight - 1, m_cursorPos, m_capture.size(), m_ratio);

    m_bar = new CYQScrawlBar(this);
    connect(m_bar, SIGNAL(scrawlType(int)), this, SLOT(onDealScrawl(int)));
    m_bar->hide();
    setGeometry(geometry);
}

CYQScreenShot::~CYQScreenShot()
{
    delete m_judge;
}

// Cuts from the undimmed capture, in its own pixels; after a failed grab the result is a null
// pixmap.
QPixmap CYQScreenShot::getCapturePix() const
{
    qDebug() << "######### screenshot getCapturePix";
    if (!m_judge)
        return QPixmap();
    const QRect rect = m_judge->getRect();
    qDebug() << "######### screenshot getPix rect" << rect;
    return m_capture.copy(rect);
}

// Confirming only reports 0; the picture stays here for getCapturePix. Unknown ids are ignored.
void CYQScreenShot::onDealScrawl(int id)
{
    if (id != CYQScrawlBar::CancelId && id != CYQScrawlBar::OkId)
        return;
    showNormal();
    emit sig_close(id == CYQScrawlBar::OkId ? 0 : -1);
}

void CYQScreenShot::cancelCapture()
{
    showNormal();
    emit sig_close(-1);
}

void CYQScreenShot::setDragCursor(int mode)
{
    setCursor(cursorForGrip(mode));
}

void CYQScreenShot::mousePressEvent(QMouseEvent* event)
{
    if (!m_judge || event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->pos();
    if (m_waiting) {
        m_waiting = false;
        m_drawing = true;
        m_judge->setstartPoint(p);
    }
    if (!m_selected)
        return;
    if (m_judge->isIndrawArea(p)) {
        m_dragMode = kMoveMode;
        m_dragAnchor = p;
    } else if (m_judge->isIndragLine(p)) {
        const int grip = m_judge->getdragJudge(p);
        const int w = m_judge->getdrawWidth();
        const int h = m_judge->getdrawHeight();
        QPoint start;
        // A resize keeps the opposite side or corner as start point and lets the end point follow
        // the mouse. For a side, the anchor is the corner whose one coordinate will follow; the
        // other stays as it is.
        switch (grip) {
        case 0:
            start = m_judge->getWestNorthPoint();
            m_dragAnchor = m_judge->getEastSouthPoint();
            break;
        case 1:
            start = m_judge->getEastNorthPoint();
            m_dragAnchor = m_judge->getWestSouthPoint();
            break;
        case 2:
            start = m_judge->getWestNorthPoint();
            m_dragAnchor = m_judge->getEastSouthPoint();
            break;
        case 3:
            start = m_judge->getWestSouthPoint();
            m_dragAnchor = m_judge->getEastNorthPoint();
            break;
        // For a corner the fixed point is worked out from the press: p (500, 400) with w 200 and h
        // 100 gives the start (300, 300).
        case 4:
            start = m_dragAnchor = QPoint(p.x() - w, p.y() - h);
            break;
        case 5:
            start = m_dragAnchor = QPoint(p.x() - w, p.y() + h);
            break;
        case 6:
            start = m_dragAnchor = QPoint(p.x() + w, p.y() - h);
            break;
        case 7:
            start = m_dragAnchor = QPoint(p.x() + w, p.y() + h);
            break;
        default:
            m_dragMode = kIdleMode;
            setDragCursor(kIdleMode);
            return;
        }
        m_dragMode = grip;
        m_judge->setstartPoint(start);
    } else {
        m_dragMode = kIdleMode;
    }
    setDragCursor(m_dragMode);
}

void CYQScreenShot::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_judge)
        return;
    const QPoint p = event->pos();
    if (m_drawing && (event->buttons() & Qt::LeftButton))
        m_judge->setendPoint(p);
    if (m_magnifierOn) {
        m_judge->setMousePoint(p);
        m_cursorPos = p;
    }
    if (m_selected) {
        if (m_judge->isIndrawArea(p))
            setCursor(Qt::SizeAllCursor);
        else if (m_judge->isIndragLine(p))
            setCursor(cursorForGrip(m_judge->getdragJudge(p)));
        else
            setCursor(Qt::ArrowCursor);
        switch (m_dragMode) {
        // Only x follows here and only y in the next pair, so dragging a side leaves the other
        // dimension unchanged.
        case 0:
        case 1:
            m_dragAnchor.setX(p.x());
            m_judge->setendPoint(m_dragAnchor);
            break;
        case 2:
        case 3:
            m_dragAnchor.setY(p.y());
            m_judge->setendPoint(m_dragAnchor);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            m_judge->setendPoint(p);
            break;
        // Move takes the step since the last event, so the anchor has to catch up: from 100 over
        // 105 to 112 gives steps of 5 and 7.
        case kMoveMode:
            m_judge->Move(p - m_dragAnchor);
            m_dragAnchor = p;
            break;
        default:
            break;
        }
        // During a resize the cursor follows the drag mode, overriding the hover shape when the
        // pointer slips off the frame.
        if (m_dragMode >= 0 && m_dragMode <= 7)
            setDragCursor(m_dragMode);
    }
    update();
}

void CYQScreenShot::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_judge)
        return;
    // The first right click drops the selection and starts over; without a selection it closes the
    // overlay.
    if (event->button() == Qt::RightButton) {
        if (!m_selected) {
            emit sig_close(-1);
            return;
        }
        m_selected = false;
        m_drawing = false;
        m_magnifierOn = true;
        m_waiting = true;
        m_judge->setstartPoint(QPoint(0, 0));
        m_judge->setendPoint(QPoint(0, 0));
        m_bar->hide();
        update();
    } else if (event->button() == Qt::LeftButton) {
        m_magnifierOn = false;
        // After a move or resize m_drawing is false, and the release position must not become the
        // end point.
        if (m_drawing) {
            m_judge->setendPoint(event->pos());
            m_drawing = false;
        }
        // A plain click selects as well; paintEvent widens the resulting single point to the whole
        // desktop.
        m_selected = true;
        m_dragMode = kIdleMode;
        update();
    }
}

void CYQScreenShot::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_judge || event->button() != Qt::LeftButton || !m_selected)
        return;
    // Unlike the OK button, a double click also puts the picture on the clipboard.
    QApplication::clipboard()->setPixmap(m_capture.copy(m_judge->getRect()), QClipboard::Clipboard);
    emit sig_close(0);
}

// Arrow keys shift the selection by one pixel and stop at the desktop's border; with a width of
// 1920, a right edge at 1919 refuses Key_Right.
void CYQScreenShot::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        cancelCapture();
    if (!m_judge || !m_selected)
        return;
    const QPoint wn = m_judge->getWestNorthPoint();
    const QPoint es = m_judge->getEastSouthPoint();
    QPoint shift;
    switch (event->key()) {
    case Qt::Key_Left:
        if (wn.x() <= 0)
            return;
        shift = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        if (es.x() >= m_desktopWidth - 1)
            return;
        shift = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        if (wn.y() <= 0)
            return;
        shift = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        if (es.y() >= m_desktopHeight - 1)
            return;
        shift = QPoint(0, 1);
        break;
    default:
        break;
    }
    // Both corners move by the same step, which keeps the size.
    if (!shift.isNull()) {
        m_judge->setstartPoint(wn + shift);
        m_judge->setendPoint(es + shift);
    }
    update();
}

void CYQScreenShot::paintEvent(QPaintEvent* event)
{
    if (!m_judge)
        return;
    QRect* area = m_judge->getdrawRect();
    // Equal edges mean a 1 x 1 area, left by a click without a drag. A desktop of 1920 x 1080 then
    // gives the corners (0, 0) and (1919, 1079).
    if (m_selected && area->right() == area->left() && area->bottom() == area->top()) {
        const QRect desktop(0, 0, m_desktopWidth, m_desktopHeight);
        qInfo() << "desktop rect" << desktop;
        m_judge->setstartPoint(desktop.topLeft());
        m_judge->setendPoint(desktop.bottomRight());
    }
    {
        QRegion dimmedArea = event->region();
        if (m_drawing || m_selected)
            dimmedArea -= QRegion(*area);
        // The block ends this painter before the next one opens; a widget takes one active painter
        // at a time.
        QPainter painter(this);
        painter.setClipRegion(dimmedArea);
        painter.drawPixmap(QRectF(rect()), m_dimmedPix, QRectF(m_dimmedPix.rect()));
    }
    if (m_drawing) {
        QPainter painter(this);
        paintRubberBand(painter);
    }
    // Painted after the rubber band so that it stays on top while an area is being drawn.
    if (m_magnifierOn) {
        QPainter painter(this);
        paintMagnifier(painter);
    }
    if (m_selected) {
        QPainter painter(this);
        paintSelection(painter);
    }
}

void CYQScreenShot::paintRubberBand(QPainter& painter)
{
    const QRect area = *m_judge->getdrawRect();
    // The source is in capture pixels and the target in widget coordinates; drawPixmap scales
    // between them where the two differ.
    painter.drawPixmap(drawArea(area), m_capture, QRectF(m_judge->getRect()));
    painter.setPen(QPen(kAccent, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    paintGripsAndSize(painter);
}

void CYQScreenShot::paintSelection(QPainter& painter)
{
    const QRect* area = m_judge->getdrawRect();
    painter.drawPixmap(drawArea(*area), m_capture, QRectF(m_judge->getRect()));
    painter.setPen(QPen(kAccent, 3.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(*area);
    paintGripsAndSize(painter);
    // Placed on each repaint, so the bar follows the selection through moves and resizes.
    placeBar();
}

void CYQScreenShot::paintGripsAndSize(QPainter& painter)
{
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setBrush(QBrush(kAccent, Qt::SolidPattern));
    // Squares of 3 x 3 pixels beside the point, outlined with the caller's pen: for (100, 50)
    // below covers y 50 to 52, above y 47 to 49 and leftOf x 97 to 99.
    const auto below = [](const QPoint& p) { return inclusive(p.x(), p.y(), p.x() + 2, p.y() + 2); };
    const auto above = [](const QPoint& p) { return inclusive(p.x(), p.y() - 3, p.x() + 2, p.y() - 1); };
    const auto leftOf = [](const QPoint& p) { return inclusive(p.x() - 3, p.y(), p.x() - 1, p.y() + 2); };
    m_gripPoint = m_judge->getEastPoint();
    painter.drawRect(below(m_gripPoint));
    m_gripPoint = m_judge->getWestPoint();
    painter.drawRect(leftOf(m_gripPoint));
    m_gripPoint = m_judge->getSouthPoint();
    painter.drawRect(below(m_gripPoint));
    m_gripPoint = m_judge->getNorthPoint();
    painter.drawRect(above(m_gripPoint));
    m_gripPoint = m_judge->getEastSouthPoint();
    painter.drawRect(below(m_gripPoint));
    m_gripPoint = m_judge->getEastNorthPoint();
    painter.drawRect(above(m_gripPoint));
    m_gripPoint = m_judge->getWestSouthPoint();
    painter.drawRect(leftOf(m_gripPoint));
    m_gripPoint = m_judge->getWestNorthPoint();
    painter.drawRect(inclusive(m_gripPoint.x() - 3, m_gripPoint.y() - 3, m_gripPoint.x() - 1, m_gripPoint.y() - 1));

    const QRect device = m_judge->getRect();
    const QString text = QStringLiteral("%1 x %2").arg(device.width()).arg(device.height());
    const QRect* area = m_judge->getdrawRect();
    const int left = area->left();
    const int top = area->top();
    QRect box;
    // Judge value 1 puts the label over the area, otherwise inside it: a top of 200 gives y 182 to
    // 196, 15 pixels high.
    if (m_judge->getinfoJudge() == 1) {
        box = inclusive(left, top - 18, left + 59, top - 4);
        m_sizeText = box;
    } else {
        box = inclusive(left + 3, top + 3, left + 62, top + 17);
        m_sizeText = inclusive(left, top + 3, left + 59, top + 17);
    }
    painter.setPen(QPen(QColor(0, 0, 0, 150), 1));
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRect(box);
    painter.setPen(Qt::white);
    painter.drawText(m_sizeText, Qt::AlignCenter, text);
}

void CYQScreenShot::placeBar()
{
    const QRect* area = m_judge->getdrawRect();
    const int x = area->right() - m_bar->width();
    // Below the area, above it, or inside its top, 7 pixels off each time. With a top of 300 and a
    // bar height of 40, above means y 253.
    switch (m_judge->getbuttonJudge()) {
    case 2:
        m_bar->move(x, area->bottom() + 7);
        break;
    case 3:
        m_bar->move(x, area->top() - m_bar->height() - 7);
        break;
    default:
        m_bar->move(x, area->top() + 7);
        break;
    }
    m_bar->show();
}

void CYQScreenShot::paintMagnifier(QPainter& painter)
{
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setPointSize(8);
    painter.setPen(QPen());
    painter.setFont(font);
    const QBrush black(QColor(0, 0, 0));
    const QPoint mouse = m_judge->getMousePoint();
    // The point may lie outside the picture, where pixel() has no usable value; black stands in.
    const QColor colour = m_dimmed.valid(mouse) ? QColor(m_dimmed.pixel(mouse)) : QColor(0, 0, 0);

    // 20 pixels each way around the mouse, shown five times larger in a 100-pixel square: x 300
    // reads 290 to 309.
    m_zoomSource = inclusive(mouse.x() - 10, mouse.y() - 10, mouse.x() + 9, mouse.y() + 9);
    m_selectionPix = m_capture.copy(m_zoomSource);
    const int cx = m_cursorPos.x();
    const int cy = m_cursorPos.y();
    QPoint origin;
    // The magnifier is 100 wide and 130 high, 30 of it for the text. On the left, cx - 110 leaves
    // a 10-pixel gap to the cursor; above, cy - 130 ends directly over it.
    switch (m_judge->getzoomJudge()) {
    case 0:
        origin = QPoint(cx + 10, cy + 10);
        break;
    case 1:
        origin = QPoint(cx + 10, cy - 130);
        break;
    case 2:
        origin = QPoint(cx - 110, cy + 10);
        break;
    default:
        origin = QPoint(cx - 110, cy - 130);
        break;
    }
    const int x0 = origin.x();
    const int y0 = origin.y();
    painter.drawPixmap(QRectF(x0, y0, 100, 100), m_selectionPix, QRectF(m_selectionPix.rect()));
    painter.setPen(QPen(kAccent, 3.0));
    painter.drawLine(x0 + 50, y0 + 5, x0 + 50, y0 + 95);
    painter.drawLine(x0 + 5, y0 + 50, x0 + 95, y0 + 50);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inclusive(x0, y0, x0 + 99, y0 + 99));
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRect(inclusive(x0, y0 + 100, x0 + 99, y0 + 129));
    painter.setBrush(black);

    const QRect device = m_judge->getRect();
    m_zoomSizeLine = inclusive(x0, y0 + 100, x0 + 99, y0 + 114);
    m_zoomColourLine = inclusive(x0, y0 + 115, x0 + 99, y0 + 129);
    painter.setPen(Qt::white);
    painter.drawText(m_zoomSizeLine, Qt::AlignCenter, QStringLiteral("%1 x %2").arg(device.width()).arg(device.height()));
    painter.drawText(m_zoomColourLine, Qt::AlignCenter,
                     QStringLiteral("RGB(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}
