/*
 * Turns left-button presses, moves and releases into shapes and draws the whole list on each
 * paint. A press creates a shape and appends it to the list, moves add points to it, and the
 * release sets its end point. The finished shape stays current until the next press replaces it or
 * destroyShape() runs. The board owns its shapes and frees them on clear and on destruction.
 */
#include "CDrawingBoardWidget.h"

#include "AbstractShape.h"

#include <QMouseEvent>
#include <QPainter>

CDrawingBoardWidget::CDrawingBoardWidget(QWidget* parent)
    : QFrame(parent)
{
}

CDrawingBoardWidget::~CDrawingBoardWidget()
{
    destroyShape();
}

void CDrawingBoardWidget::clear()
{
    destroyShape();
    update();
}

void CDrawingBoardWidget::destroyShape()
{
    // The current shape is also in the list; it is deleted at once, the others later.
    for (AbstractShape* shape : qAsConst(m_shapes)) {
        if (shape != m_current)
            shape->deleteLater();
    }
    m_shapes.clear();
    delete m_current;
    m_current = nullptr;
    m_drawing = false;
}

void CDrawingBoardWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_shapeKind == 0)
        m_current = new Curve;
    m_drawing = true;
    m_current->setBeginPoint(event->pos());
    m_shapes.append(m_current);
}

void CDrawingBoardWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no single button, so the held ones are read from buttons().
    if (m_current && m_drawing && (event->buttons() & Qt::LeftButton)) {
        m_current->addPoint(event->pos());
        update();
    }
}

void CDrawingBoardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release can arrive with no shape started, hence the null test.
    if (event->button() != Qt::LeftButton || !m_current)
        return;
    m_current->setEndPoint(event->pos());
    m_drawing = false;
}

void CDrawingBoardWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(Qt::red, 2));
    for (AbstractShape* shape : qAsConst(m_shapes))
        shape->draw(painter);
}
