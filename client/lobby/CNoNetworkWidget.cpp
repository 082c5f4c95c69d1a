#include "CNoNetworkWidget.h"

#include "IconGlyph.h"
#include "OutsideClose.h"
#include "WidgetResources.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

CNoNetworkWidget::CNoNetworkWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    initWidgetResources();
    setObjectName(QStringLiteral("NoNetworkWidget"));
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget{background-color:rgb(255,255,255);}"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setFixedSize(250, 270);
    layout->addWidget(panel);

    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("NoNetworkPicture"));
    picture->setGeometry(5, 0, 240, 190);
    picture->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-image:url(:res/images/message/nonetwork_light.png);}"));
    m_message = new QLabel(panel);
    m_message->setObjectName(QStringLiteral("NoNetworkMessage"));
    m_message->setGeometry(0, 200, 250, 25);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:15px;color:#000000;}"));
    m_message->setText(QStringLiteral("网络异常"));
    auto* refresh = new QPushButton(QStringLiteral("刷新重试"), panel);
    refresh->setObjectName(QStringLiteral("NoNetworkRefresh"));
    refresh->setGeometry(70, 235, 110, 35);
    // Qt draws no rounding wider than half the button (35 / 2): 17 keeps the pill shape.
    refresh->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid rgba(239,76,79,1);border-radius:17px;font-size:16px;color:rgba(239,76,79,1);}"));
    refresh->setCursor(Qt::PointingHandCursor);
    connect(refresh, &QPushButton::clicked, this, &CNoNetworkWidget::sigRefresh);

    YavClientGlobal::initIconFont();
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("NoNetworkClose"));
    m_close->setFixedSize(20, 20);
    m_close->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:grey;}"));
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(m_close, 14);
    m_close->setText(QString(QChar(0xE68A)));
    connect(m_close, &QPushButton::clicked, this, &CNoNetworkWidget::sigClose);
    OutsideClose::pressButton(this, {m_close});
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
    m_close->move(width() - 45, 25);
    m_close->raise();
}

void CNoNetworkWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressOffset = event->globalPos() - frameGeometry().topLeft();
        if (m_pressOffset.y() < m_dragBandHeight)
            m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void CNoNetworkWidget::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_dragging && m_pressOffset.y() != -1
        && m_pressOffset.y() < m_dragBandHeight)
        emit sigPosChanged(event->globalPos() - m_pressOffset);
    QWidget::mouseMoveEvent(event);
}

void CNoNetworkWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
