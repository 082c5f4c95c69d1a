/*
 * Shows a scaled copy of a kept pixmap in a label. The wheel changes the copy's size, and a press
 * stores the grip that the move handler uses to drag the window.
 */
#include "pinwidget.h"

#include <QApplication>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

PinWidget::PinWidget(const QPixmap &pixmap, QWidget *parent)
    : QWidget(parent)
    , m_pixmap(pixmap)
{
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    m_layout = new QVBoxLayout(this);
    m_label = new QLabel;
    m_label->setPixmap(m_pixmap);
    m_layout->addWidget(m_label);
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this, SLOT(close()));
    new QShortcut(Qt::Key_Escape, this, SLOT(close()));
}

void PinWidget::wheelEvent(QWheelEvent *event)
{
    const int step = event->angleDelta().y() > 0 ? 5 : -5;
    // The outer max() makes 50 the floor: a 52 pixel label turned down gives 47, raised to 50.
    const int w = std::max(std::min(m_label->width() + step, maximumWidth()), 50);
    const int h = std::max(std::min(m_label->height() + step, maximumHeight()), 50);
    setScaledPixmap(QSize(w, h));
    adjustSize();
    event->accept();
}

void PinWidget::setScaledPixmap(const QSize &size)
{
    const qreal ratio = qApp->devicePixelRatio();
    // Scaling starts from the original each time, so repeated zooming does not add up blur. The
    // size is only a bounding box: a 200x100 picture asked for 205x105 at ratio 1 becomes 205x102.
    QPixmap scaled = m_pixmap.scaled(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)),
                                     Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    m_label->setPixmap(scaled);
}

void PinWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    close();
}

void PinWidget::mousePressEvent(QMouseEvent *event)
{
    // Kept as a fraction of the window: a press at 75 of 300 stores 0.25.
    m_offsetX = event->x() / double(width());
    m_offsetY = event->y() / double(height());
}

void PinWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint p = event->globalPos();
    move(p.x() - static_cast<int>(width() * m_offsetX), p.y() - static_cast<int>(height() * m_offsetY));
}
