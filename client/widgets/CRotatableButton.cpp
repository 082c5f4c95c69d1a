#include "CRotatableButton.h"

#include <QPainter>
#include <QTimerEvent>

void CRotatableTool::setPixMapRotate(QPixmap& pixmap, int degrees)
{
    QPixmap turned(pixmap.size());
    turned.fill(Qt::transparent);
    {
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(pixmap.width() / 2, pixmap.height() / 2);
        painter.rotate(-degrees);
        painter.translate(-(pixmap.width() / 2), -(pixmap.height() / 2));
        painter.drawPixmap(0, 0, pixmap);
    }
    pixmap = turned;
}

CRotatableButton::CRotatableButton(QWidget* parent)
    : QLabel(parent)
{
}

CRotatableButton::~CRotatableButton()
{
    destoryTimer();
}

void CRotatableButton::setIcon(const QString& path)
{
    m_icon = QPixmap(path);
    setPixmap(m_icon);
}

void CRotatableButton::setIconSize(int width, int height)
{
    m_iconWidth = qMax(0, width);
    m_iconHeight = qMax(0, height);
}

void CRotatableButton::startRotate()
{
    if (m_timerId == 0)
        m_timerId = startTimer(10);
}

void CRotatableButton::destoryTimer()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void CRotatableButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QLabel::timerEvent(event);
        return;
    }
    m_angle += m_rotateUp ? 10 : -10;
    if (m_angle >= 0 && m_angle <= 180) {
        QPixmap frame = m_icon.isNull() || m_iconWidth == 0 || m_iconHeight == 0
            ? QPixmap()
            : m_icon.scaled(m_iconWidth, m_iconHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!frame.isNull())
            CRotatableTool::setPixMapRotate(frame, m_angle);
        setPixmap(frame);
        return;
    }
    destoryTimer();
}
