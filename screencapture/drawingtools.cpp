#include "drawingtools.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QtMath>

#include <cmath>
#include <cstdlib>

namespace {

QPen toolPen(const QColor &color, int width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

void paintDot(QPainter &painter, const CaptureContext &context, int width)
{
    painter.setPen(toolPen(context.color, width));
    painter.drawLine(context.cursorPos, context.cursorPos);
}

QPoint roundHalfUp(const QPointF &p)
{
    return QPoint(qFloor(p.x() + 0.5), qFloor(p.y() + 0.5));
}

} // namespace

// ---- PencilTool

PencilTool::PencilTool(QObject *parent) : AbstractPathTool(parent) {}
QString PencilTool::nameID() { return QString(); }
QIcon PencilTool::icon(const QColor &background, bool) const { return QIcon(iconPath(background) + "pencil.png"); }
QString PencilTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("pen", folder, highlighted); }
QString PencilTool::name() const { return tr("Pencil"); }
QString PencilTool::description() const { return QStringLiteral("铅笔工具"); }
CaptureTool *PencilTool::copy(QObject *parent) { return new PencilTool(parent); }

void PencilTool::process(QPainter &painter, const QPixmap &pixmap, bool recordUndo)
{
    if (recordUndo)
        updateBackup(pixmap);
    painter.setPen(toolPen(m_color, m_thickness));
    painter.drawPolyline(m_points.constData(), m_points.size());
}

void PencilTool::paintMousePreview(QPainter &painter, const CaptureContext &context)
{
    paintDot(painter, context, context.thickness + 2);
}

void PencilTool::drawStart(const CaptureContext &context)
{
    m_color = context.color;
    m_thickness = context.thickness + 2;
    m_points.append(context.cursorPos);
    m_backupArea = QRect(context.cursorPos, context.cursorPos);
}

void PencilTool::pressed(const CaptureContext &) {}

// ---- ColoredTwoPointTool

ColoredTwoPointTool::ColoredTwoPointTool(int thicknessOffset, QObject *parent)
    : AbstractTwoPointTool(parent)
    , m_thicknessOffset(thicknessOffset)
{
}

void ColoredTwoPointTool::paintMousePreview(QPainter &painter, const CaptureContext &context)
{
    paintDot(painter, context, context.thickness + 2);
}

void ColoredTwoPointTool::drawStart(const CaptureContext &context)
{
    m_color = context.color;
    m_thickness = context.thickness + m_thicknessOffset;
    m_first = context.cursorPos;
    m_second = context.cursorPos;
}

void ColoredTwoPointTool::pressed(const CaptureContext &) {}

#define YQ_TOOL_TEXTS(Class, image, iconFile, nameText, descriptionText)                                    \
    QString Class::nameID() { return QString(); }                                                           \
    QIcon Class::icon(const QColor &background, bool) const { return QIcon(iconPath(background) + iconFile); } \
    QString Class::name() const { return tr(nameText); }                                                    \
    QString Class::description() const { return QStringLiteral(descriptionText); }                          \
    CaptureTool *Class::copy(QObject *parent) { return new Class(parent); }

// ---- LineTool

LineTool::LineTool(QObject *parent) : ColoredTwoPointTool(2, parent) {}
YQ_TOOL_TEXTS(LineTool, "line", "line.png", "Line", "线形工具")
QString LineTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("line", folder, highlighted); }

void LineTool::process(QPainter &painter, const QPixmap &pixmap, bool recordUndo)
{
    if (recordUndo)
        updateBackup(pixmap);
    painter.setPen(toolPen(m_color, m_thickness));
    painter.drawLine(m_first, m_second);
}

void LineTool::drawMove(const QPoint &p)
{
    m_second = p;
    if (std::abs(p.y() - m_first.y()) <= 13)
        m_second.setY(m_first.y());
}

// ---- ArrowTool

ArrowTool::ArrowTool(QObject *parent) : ColoredTwoPointTool(2, parent) { m_padding = 5; }
YQ_TOOL_TEXTS(ArrowTool, "arrow", "arrow-bottom-left.png", "Arrow", "箭头工具")
QString ArrowTool::cssStr(QString &, bool highlighted) const { return buttonSheet("arrow", "x1", highlighted); }

QPainterPath ArrowTool::arrowHead(const QPoint &a, const QPoint &b, int t, QPointF *shaftEnd)
{
    const double d = std::hypot(double(b.x() - a.x()), double(b.y() - a.y()));
    double head = 18 + 4 * t;
    if (d < head)
        head = static_cast<int>(d + 2 * t);
    QPointF s = a;
    if (d > 0)
        s = QPointF(a) + QPointF(b - a) / d * (d + 2 * t - head);
    if (shaftEnd)
        *shaftEnd = s;

    QLineF base(a, b);
    base.setLength(10 + 2 * t);
    base.setAngle(base.angle() + 90);
    const QPointF half = (base.p1() - base.p2()) / 2;
    base.translate(s - QPointF(a));
    base.translate(half);

    QPainterPath path;
    path.moveTo(b);
    path.lineTo(base.p1());
    path.lineTo(base.p2());
    path.lineTo(b);
    return path;
}

void ArrowTool::process(QPainter &painter, const QPixmap &pixmap, bool recordUndo)
{
    if (recordUndo)
        updateBackup(pixmap);
    QPointF shaftEnd;
    const QPainterPath head = arrowHead(m_first, m_second, m_thickness, &shaftEnd);
    painter.setPen(toolPen(m_color, m_thickness));
    painter.drawLine(roundHalfUp(m_first), roundHalfUp(shaftEnd));
    painter.fillPath(head, QBrush(m_color));
}

// ---- SelectionTool, RectangleTool, CircleTool

SelectionTool::SelectionTool(QObject *parent) : ColoredTwoPointTool(2, parent) {}
YQ_TOOL_TEXTS(SelectionTool, "rect", "square-outline.png", "Rectangular Selection", "矩形工具")
QString SelectionTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("rect", folder, highlighted); }

void SelectionTool::process(QPainter &painter, const QPixmap &pixmap, bool recordUndo)
{
    if (recordUndo)
        updateBackup(pixmap);
    painter.setPen(toolPen(m_color, m_thickness));
    painter.drawRect(QRect(m_first, m_second));
}

RectangleTool::RectangleTool(QObject *parent) : ColoredTwoPointTool(2, parent) {}
YQ_TOOL_TEXTS(RectangleTool, "rect", "square.png", "Rectangle", "矩形工具")
QString RectangleTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("rect", folder, highlighted); }

void RectangleTool::process(QPainter &painter, const QPixmap &pixmap, bool recordUndo)
{
    if (recordUndo)
        updateBackup(pixmap);
    painter.setPen(toolPen(m_color, m_thickness));
    painter.setBrush(QBrush(Qt::transparent));
    painter.drawRect(QRect(m_first, m_second));
}

CircleTool::CircleTool(QObject *parent) : ColoredTwoPointTool(2, parent) {}
YQ_TOOL_TEXTS(CircleTool, "circle", "circle-outline.png", "Circle", "椭圆工具")
QString CircleTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("circle", folder, highlighted); }

void CircleTool::process(QPainter &painter, const QPixmap &pixmap, bool recordUndo)
{
    if (recordUndo)
        updateBackup(pixmap);
    painter.setPen(toolPen(m_color, m_thickness));
    painter.drawEllipse(QRect(m_first, m_second));
}

// ---- MarkerTool

MarkerTool::MarkerTool(QObject *parent) : ColoredTwoPointTool(14, parent) {}
YQ_TOOL_TEXTS(MarkerTool, "mark", "marker.png", "Marker", "高亮工具")
QString MarkerTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("mark", folder, highlighted); }

void MarkerTool::process(QPainter &painter, const QPixmap &pixmap, bool recordUndo)
{
    if (recordUndo)
        updateBackup(pixmap);
    painter.setOpacity(0.35);
    painter.setPen(toolPen(m_color, m_thickness));
    painter.drawLine(m_first, m_second);
}

void MarkerTool::paintMousePreview(QPainter &painter, const CaptureContext &context)
{
    painter.setOpacity(0.35);
    paintDot(painter, context, context.thickness + 14);
}

void MarkerTool::drawMove(const QPoint &p)
{
    m_second = p;
    if (std::abs(p.y() - m_first.y()) <= 14)
        m_second.setY(m_first.y());
}

// ---- BlurTool

BlurTool::BlurTool(QObject *parent) : AbstractTwoPointTool(parent) {}
YQ_TOOL_TEXTS(BlurTool, "mosaic", "blur.png", "Blur", "马赛克工具")
QString BlurTool::cssStr(QString &folder, bool highlighted) const { return buttonSheet("mosaic", folder, highlighted); }

// Three renders of the area's copy through a blur effect (radius 10, then 12 twice).
static void renderBlur(QPainter &painter, const QPixmap &pixmap, const QRect &area)
{
    const QRect source = area.intersected(pixmap.rect());
    if (source.isEmpty())
        return;
    auto *blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(10);
    auto *item = new QGraphicsPixmapItem(pixmap.copy(source));
    item->setGraphicsEffect(blur);   // the item owns the effect
    QGraphicsScene scene;
    scene.addItem(item);             // the scene owns the item
    scene.render(&painter, area, QRectF(), Qt::KeepAspectRatio);
    blur->setBlurRadius(12);
    scene.render(&painter, area, QRectF(), Qt::KeepAspectRatio);
    scene.render(&painter, area, QRectF(), Qt::KeepAspectRatio);
}

void BlurTool::process(QPainter &painter, const QPixmap &pixmap, bool recordUndo)
{
    const QRect area = QRect(m_first, m_second).normalized();
    if (recordUndo) {
        updateBackup(pixmap);
        renderBlur(painter, pixmap, area);
        return;
    }
    // The live preview of a drag: the image does not change while the mouse moves, so it is
    // blurred once and each move only shows the dragged part of that.
    if (m_previewKey != pixmap.cacheKey() || m_preview.size() != pixmap.size()) {
        m_preview = QPixmap(pixmap.size());
        m_preview.fill(Qt::transparent);
        QPainter previewPainter(&m_preview);
        previewPainter.drawPixmap(0, 0, pixmap);
        renderBlur(previewPainter, pixmap, pixmap.rect());
        m_previewKey = pixmap.cacheKey();
    }
    const QRect shown = area.intersected(pixmap.rect());
    if (!shown.isEmpty())
        painter.drawPixmap(shown, m_preview, shown);
}

void BlurTool::paintMousePreview(QPainter &, const CaptureContext &) {}

void BlurTool::drawStart(const CaptureContext &context)
{
    m_thickness = context.thickness;
    m_first = context.cursorPos;
    m_second = context.cursorPos;
}

void BlurTool::pressed(const CaptureContext &) {}
