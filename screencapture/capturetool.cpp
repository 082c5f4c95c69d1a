/*
 * Provides the shared behaviour of the capture tools: style sheets and icon paths for their
 * buttons, and three bases for freehand paths, two-point shapes and plain actions. The two drawing
 * bases collect points while the mouse moves. Their updateBackup() saves the pixels under the
 * shape and has to run before the shape is painted, because undo() puts exactly those pixels back.
 */
#include "capturetool.h"

#include "globalvalues.h"

#include <QPainter>

CaptureTool::CaptureTool(QObject *parent)
    : QObject(parent)
{
}

CaptureTool::~CaptureTool() = default;

QString CaptureTool::buttonSheet(const QString &image, const QString &folder, bool highlighted)
{
    // A highlighted button gets the hover image as its only look; otherwise the image changes
    // under the mouse.
    if (highlighted)
        return QStringLiteral("QPushButton{image:url(:img/dpi/%1/%2_hover.png);border:0px;}").arg(folder, image);
    return QStringLiteral("QPushButton{image:url(:img/dpi/%1/%3.png);border:0px;}"
                          "QPushButton::hover{image:url(:img/dpi/%2/%3_hover.png);border:0px;}")
        .arg(folder, folder, image);
}

QString CaptureTool::iconPath(const QColor &background)
{
    // White icons go on dark backgrounds and black ones on light backgrounds.
    return ColorUtils::colorIsDark(background) ? PathInfo::whiteIconPath() : PathInfo::blackIconPath();
}

// Paints `saved` back at `topLeft`, replacing (not blending) the pixels there.
static void restorePixels(QPixmap &pixmap, const QPoint &topLeft, const QPixmap &saved)
{
    // Without a backup there is nothing to put back, and the image stays as it is.
    if (saved.isNull())
        return;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(topLeft, saved);
}

// A copy of `area` of `pixmap`, clipped to the image; null when nothing of it lies inside.
static QPixmap copyClipped(const QPixmap &pixmap, const QRect &area)
{
    const QRect clipped = area.intersected(pixmap.rect());
    // QPixmap::copy() takes an empty rectangle to mean the whole image, so that case must return a
    // null pixmap here.
    return clipped.isEmpty() ? QPixmap() : pixmap.copy(clipped);
}

// ---- AbstractPathTool

AbstractPathTool::AbstractPathTool(QObject *parent)
    : CaptureTool(parent)
{
}

// A single point makes no line.
bool AbstractPathTool::isValid() const { return m_points.size() > 1; }
bool AbstractPathTool::closeOnButtonPressed() const { return false; }
bool AbstractPathTool::isSelectable() const { return true; }
bool AbstractPathTool::showMousePreview() const { return true; }
QWidget *AbstractPathTool::widget() { return nullptr; }
QWidget *AbstractPathTool::configurationWidget() { return nullptr; }

QRect AbstractPathTool::grownBackupArea() const
{
    // Strokes reach beyond the points they pass through, so the box grows by thickness and
    // padding: 4 and 2 add 6 pixels on each side.
    const int m = m_thickness + m_padding;
    return m_backupArea.normalized().adjusted(-m, -m, m, m);
}

void AbstractPathTool::undo(QPixmap &pixmap)
{
    // The position is worked out again instead of being stored, so points and thickness must be
    // the same as when updateBackup() ran. Clipping matters here too: a box starting at -6 was
    // saved from 0 and has to return to 0.
    restorePixels(pixmap, grownBackupArea().intersected(pixmap.rect()).topLeft(), m_pixmap);
}

void AbstractPathTool::drawEnd(const QPoint &) {}

void AbstractPathTool::drawMove(const QPoint &p)
{
    addPoint(p);
}

void AbstractPathTool::updateBackup(const QPixmap &pixmap)
{
    m_pixmap = copyClipped(pixmap, grownBackupArea());
}

void AbstractPathTool::addPoint(const QPoint &point)
{
    // Widens the bounding box just enough to take in the point; a point inside it changes nothing.
    if (point.x() < m_backupArea.left())
        m_backupArea.setLeft(point.x());
    else if (point.x() > m_backupArea.right())
        m_backupArea.setRight(point.x());
    if (point.y() < m_backupArea.top())
        m_backupArea.setTop(point.y());
    else if (point.y() > m_backupArea.bottom())
        m_backupArea.setBottom(point.y());
    m_points.append(point);
}

// ---- AbstractTwoPointTool

AbstractTwoPointTool::AbstractTwoPointTool(QObject *parent)
    : CaptureTool(parent)
{
}

// A click without a drag leaves both points equal and counts as no shape.
bool AbstractTwoPointTool::isValid() const { return m_first != m_second; }
bool AbstractTwoPointTool::closeOnButtonPressed() const { return false; }
bool AbstractTwoPointTool::isSelectable() const { return true; }
bool AbstractTwoPointTool::showMousePreview() const { return true; }
QWidget *AbstractTwoPointTool::widget() { return nullptr; }
QWidget *AbstractTwoPointTool::configurationWidget() { return nullptr; }

QRect AbstractTwoPointTool::backupRect(const QRect &limits) const
{
    const int m = m_thickness + m_padding;
    // The user may drag in any direction, so the corners are put in order before the margin is
    // added. updateBackup() and undo() both use this rectangle, which keeps saved pixels and their
    // position in agreement.
    return QRect(m_first, m_second).normalized().adjusted(-m, -m, m, m).intersected(limits);
}

void AbstractTwoPointTool::undo(QPixmap &pixmap)
{
    restorePixels(pixmap, backupRect(pixmap.rect()).topLeft(), m_pixmap);
}

void AbstractTwoPointTool::drawEnd(const QPoint &) {}

void AbstractTwoPointTool::drawMove(const QPoint &p)
{
    // Only the end point follows the mouse; m_first stays as the anchor.
    m_second = p;
}

void AbstractTwoPointTool::updateBackup(const QPixmap &pixmap)
{
    m_pixmap = copyClipped(pixmap, backupRect(pixmap.rect()));
}

// ---- AbstractActionTool

AbstractActionTool::AbstractActionTool(QObject *parent)
    : CaptureTool(parent)
{
}

// An action has no shape that could be incomplete, so it is valid at once.
bool AbstractActionTool::isValid() const { return true; }
bool AbstractActionTool::isSelectable() const { return false; }
bool AbstractActionTool::showMousePreview() const { return false; }
QWidget *AbstractActionTool::widget() { return nullptr; }
QWidget *AbstractActionTool::configurationWidget() { return nullptr; }
// By default an action paints nothing on the image, so undo, painting and the mouse-drawing steps
// are empty.
void AbstractActionTool::undo(QPixmap &) {}
void AbstractActionTool::process(QPainter &, const QPixmap &, bool) {}
void AbstractActionTool::paintMousePreview(QPainter &, const CaptureContext &) {}
void AbstractActionTool::drawEnd(const QPoint &) {}
void AbstractActionTool::drawMove(const QPoint &) {}
void AbstractActionTool::drawStart(const CaptureContext &) {}
