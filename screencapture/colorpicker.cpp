/*
 * Lays out the stored colours as round swatches on a circle and follows the mouse over them. The
 * constructor computes one rectangle per colour; painting and hit testing pair rectangles and
 * colours by index, so the two lists must stay equally long. A hovered swatch becomes the drawing
 * colour, is announced by signal and gets a highlighted rim.
 */
#include "colorpicker.h"

#include "confighandler.h"
#include "globalvalues.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

ColorPicker::ColorPicker(QWidget *parent)
    : QWidget(parent)
{
    ConfigHandler config;
    m_colorList = config.getUserColors();
    m_uiColor = config.uiMainColorValue();
    m_drawColor = config.drawColorValue();
    m_colorAreaSize = static_cast<int>(GlobalValues::buttonBaseSize() * 0.6);
    setMouseTracking(true);

    const int count = m_colorList.size();
    const int side = m_colorAreaSize;
    // The circumference is the swatches' total width divided by 1.3: 9 colours of side 24 give 216
    // / 1.3 / 3.141592, a radius of about 52.9, and an extent of 135.
    const double radius = (count * side) / 1.3 / 3.141592;
    const int extent = static_cast<int>(side + 2 * radius + 6);
    resize(extent, extent);
    // An empty list would divide by zero in the angle step below.
    if (count == 0)
        return;

    QLineF baseLine(QPointF(static_cast<int>(radius + 3), static_cast<int>(radius + 3)),
                    QPointF(static_cast<int>(2 * radius), static_cast<int>(radius)));
    const int degreeStep = 360 / count;
    for (int i = 0; i < count; ++i) {
        const QPointF end = baseLine.p2();
        m_colorAreaList.append(QRect(static_cast<int>(end.x()), static_cast<int>(end.y()), side, side));
        // Places the next swatch: 9 colours give a step of 40, so those after the first sit at 40
        // to 320 degrees.
        baseLine.setAngle((i + 1) * degreeStep);
    }
}

QColor ColorPicker::drawColor()
{
    return m_drawColor;
}

void ColorPicker::show()
{
    // The grab delivers moves made outside the picker too. QWidget::show is not virtual, so
    // showing through a QWidget pointer skips it.
    grabMouse();
    QWidget::show();
}

void ColorPicker::hide()
{
    releaseMouse();
    QWidget::hide();
}

QVector<QRect> ColorPicker::handleMask() const
{
    return m_colorAreaList;
}

void ColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(Qt::black));
    for (int i = 0; i < m_colorAreaList.size(); ++i) {
        if (m_colorList.at(i) == m_drawColor) {
            QColor brush = m_uiColor;
            brush.setAlpha(155);
            QColor pen = m_uiColor;
            pen.setAlpha(100);
            painter.setBrush(brush);
            painter.setPen(pen);
            // Drawn before the swatch, which then covers all but a 3-pixel rim.
            painter.drawRoundedRect(m_colorAreaList.at(i) + QMargins(3, 3, 3, 3), 100, 100, Qt::RelativeSize);
            painter.setPen(QColor(Qt::black));
        }
        painter.setBrush(m_colorList.at(i));
        painter.drawRoundedRect(m_colorAreaList.at(i), 100, 100, Qt::RelativeSize);
    }
}

void ColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_colorList.size(); ++i) {
        if (m_colorAreaList.at(i).contains(event->pos())) {
            m_drawColor = m_colorList.at(i);
            emit colorSelected(m_drawColor);
            update();
            break;
        }
    }
}
