#include "CSmoothImageLabel.h"

#include <QMovie>
#include <QPainter>

CSmoothImageLabel::CSmoothImageLabel(QWidget* parent)
    : QLabel(parent)
{
}

void CSmoothImageLabel::paintEvent(QPaintEvent* event)
{
    QMovie* movie = this->movie();
    if (!movie || !movie->isValid()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap frame = movie->currentPixmap();
    if (hasScaledContents())
        painter.drawPixmap(0, 0, frame.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        painter.drawPixmap(0, 0, frame);
}
