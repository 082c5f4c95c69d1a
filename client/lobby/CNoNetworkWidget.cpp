#include "CNoNetworkWidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A grey cloud with a red cross: the network picture of the overlay.
QPixmap offlinePicture()
{
    QPixmap pixmap(120, 96);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(214, 220, 230));
    painter.drawEllipse(QRect(10, 38, 50, 44));
    painter.drawEllipse(QRect(34, 18, 56, 56));
    painter.drawEllipse(QRect(66, 40, 44, 42));
    painter.drawRect(QRect(32, 58, 60, 24));
    painter.setBrush(QColor(240, 90, 90));
    painter.drawEllipse(QRect(72, 56, 34, 34));
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(82, 66, 96, 80);
    painter.drawLine(96, 66, 82, 80);
    return pixmap;
}
} // namespace

CNoNetworkWidget::CNoNetworkWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("NoNetworkWidget"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#NoNetworkWidget{background-color:rgb(255,255,255);}"
                                 "QLabel#NoNetworkMessage{color:rgb(102,102,102);font-size:14px;}"
                                 "QPushButton#NoNetworkRefresh{color:white;background-color:rgb(64,128,255);"
                                 "border-radius:16px;font-size:14px;}"
                                 "QPushButton#NoNetworkClose{color:rgb(153,153,153);background:transparent;"
                                 "border:0px;font-size:20px;}"));
    m_panel = new QWidget(this);
    m_panel->setFixedSize(250, 270);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(16);
    m_picture = new QLabel(m_panel);
    m_picture->setPixmap(offlinePicture());
    m_picture->setAlignment(Qt::AlignCenter);
    m_message = new QLabel(m_panel);
    m_message->setObjectName(QStringLiteral("NoNetworkMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_refresh = new QPushButton(QStringLiteral("刷新"), m_panel);
    m_refresh->setObjectName(QStringLiteral("NoNetworkRefresh"));
    m_refresh->setFixedSize(120, 32);
    m_refresh->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_picture);
    layout->addWidget(m_message);
    layout->addWidget(m_refresh, 0, Qt::AlignHCenter);
    layout->addStretch();

    m_close = new QPushButton(QStringLiteral("✕"), this);
    m_close->setObjectName(QStringLiteral("NoNetworkClose"));
    m_close->setFixedSize(30, 30);
    m_close->setCursor(Qt::PointingHandCursor);

    connect(m_refresh, &QPushButton::clicked, this, &CNoNetworkWidget::sigRefresh);
    connect(m_close, &QPushButton::clicked, this, &CNoNetworkWidget::sigClose);
}

void CNoNetworkWidget::setMessageText(const QString& text)
{
    m_message->setText(text);
}

QString CNoNetworkWidget::messageText() const
{
    return m_message->text();
}

void CNoNetworkWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_panel->move((width() - m_panel->width()) / 2, (height() - m_panel->height()) / 2);
    m_close->move(width() - m_close->width() - 8, 8);
    m_close->raise();
}

void CNoNetworkWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() < kDragStrip) {
        m_dragging = true;
        m_pressOffset = event->globalPos() - mapToGlobal(QPoint(0, 0));
    }
    QWidget::mousePressEvent(event);
}

void CNoNetworkWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        emit sigPosChanged(event->globalPos() - m_pressOffset);
    QWidget::mouseMoveEvent(event);
}

void CNoNetworkWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
