/*
 * Draws the selection frame and keeps the rectangles by which its corners and edges can be
 * grabbed. Move and resize events both end in updateAreas(), which derives the rectangles from the
 * frame's position and size; getMouseSide() only tests a point against them. An animated change
 * takes the same path, since each step sets the geometry.
 */
#include "selectionwidget.h"

#include "globalvalues.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOption>

SelectionWidget::SelectionWidget(const QColor &c, QWidget *parent)
    : QWidget(parent)
    , m_color(c)
{
    m_animation = new QPropertyAnimation(this, "geometry", this);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    m_animation->setDuration(200);
    connect(m_animation, &QPropertyAnimation::finished, this, &SelectionWidget::animationEnded);

    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A button size of 40 gives a side of 24: corner areas of 24, handles of 12, and offsets of
    // -12 and -6 that centre them on their points.
    const int sideSize = static_cast<int>(GlobalValues::buttonBaseSize() * 0.6);
    const QRect handle(0, 0, sideSize / 2, sideSize / 2);
    m_TLHandle = m_TRHandle = m_BLHandle = m_BRHandle = handle;
    m_LHandle = m_THandle = m_RHandle = m_BHandle = handle;
    const QRect corner(0, 0, sideSize, sideSize);
    m_TLArea = m_TRArea = m_BLArea = m_BRArea = corner;
    m_areaOffset = QPoint(-sideSize / 2, -sideSize / 2);
    m_handleOffset = QPoint(-sideSize / 4, -sideSize / 4);
}

SelectionWidget::HandleSide SelectionWidget::getMouseSide(const QPoint &point) const
{
    // Corners go first because the edge areas share a pixel row or column with them. On a frame so
    // small that corners overlap, the earlier test wins, top-left before the others.
    if (m_TLArea.contains(point))
        return SIDE_TOPLEFT;
    if (m_TRArea.contains(point))
        return SIDE_TOPRIGHT;
    if (m_BLArea.contains(point))
        return SIDE_BOTTOMLEFT;
    if (m_BRArea.contains(point))
        return SIDE_BOTTOMRIGHT;
    if (m_LArea.contains(point))
        return SIDE_LEFT;
    if (m_TArea.contains(point))
        return SIDE_TOP;
    if (m_RArea.contains(point))
        return SIDE_RIGHT;
    if (m_BArea.contains(point))
        return SIDE_BOTTOM;
    return SIDE_NONE;
}

QVector<QRect> SelectionWidget::handlerAreas()
{
    return {m_TLHandle, m_TRHandle, m_BLHandle, m_BRHandle, m_LHandle, m_THandle, m_RHandle, m_BHandle};
}

QVector<QRect> SelectionWidget::grabAreas() const
{
    return {m_TLArea, m_TRArea, m_BLArea, m_BRArea, m_LArea, m_TArea, m_RArea, m_BArea};
}

void SelectionWidget::setGeometryAnimated(const QRect &r)
{
    // A hidden frame keeps its geometry, and animationEnded() is not emitted for the call.
    if (!isVisible())
        return;
    m_animation->setStartValue(geometry());
    m_animation->setEndValue(r);
    m_animation->start();
}

void SelectionWidget::saveGeometry()
{
    m_geometryBackup = geometry();
}

QRect SelectionWidget::savedGeometry()
{
    return m_geometryBackup;
}

void SelectionWidget::updateColor(const QColor &c)
{
    m_color = c;
}

void SelectionWidget::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the next one opens, as a widget allows only one
        // active painter at a time.
        QPainter painter(this);
        painter.setPen(m_color);
        // The outline is one pixel larger than its rectangle, so the right and bottom lines would
        // fall outside without the reduction.
        painter.drawRect(rect() + QMargins(0, 0, -1, -1));
    }
    // A style sheet set on the frame (its border once the toolbar is placed) is drawn here.
    QStyleOption option;
    option.initFrom(this);
    QPainter stylePainter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &stylePainter, this);
    stylePainter.end();
    QWidget::paintEvent(event);
}

void SelectionWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateAreas();
}

void SelectionWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    updateAreas();
}

void SelectionWidget::updateAreas()
{
    const QPoint origin = pos();
    // Last pixel column inside the frame, not the one after it.
    const int right = width() - 1;
    const int bottom = height() - 1;
    m_TLArea.moveTo(origin + m_areaOffset);
    m_TRArea.moveTo(origin + m_areaOffset + QPoint(right, 0));
    m_BLArea.moveTo(origin + m_areaOffset + QPoint(0, bottom));
    m_BRArea.moveTo(origin + m_areaOffset + QPoint(right, bottom));

    // Built from the corners, which must have been moved before. With side 24 and a 200x100 frame
    // at (100,100), the top-left area spans 88 to 111 both ways, and the left area covers x 88 to
    // 111 and y 111 to 187.
    m_LArea = QRect(m_TLArea.bottomLeft(), m_BLArea.topRight());
    m_TArea = QRect(m_TLArea.topRight(), m_TRArea.bottomLeft());
    m_RArea = QRect(m_TRArea.bottomLeft(), m_BRArea.topRight());
    m_BArea = QRect(m_BLArea.topRight(), m_BRArea.bottomLeft());

    // Handles follow their areas, so this comes last: the centre (99,99) with offset -6 puts a 12
    // pixel handle at (93,93).
    m_TLHandle.moveTo(m_TLArea.center() + m_handleOffset);
    m_BLHandle.moveTo(m_BLArea.center() + m_handleOffset);
    m_TRHandle.moveTo(m_TRArea.center() + m_handleOffset);
    m_BRHandle.moveTo(m_BRArea.center() + m_handleOffset);
    m_LHandle.moveTo(m_LArea.center() + m_handleOffset);
    m_THandle.moveTo(m_TArea.center() + m_handleOffset);
    m_RHandle.moveTo(m_RArea.center() + m_handleOffset);
    m_BHandle.moveTo(m_BArea.center() + m_handleOffset);
}
