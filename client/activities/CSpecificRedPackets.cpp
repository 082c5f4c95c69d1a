/*
 * Creates, places and activates a frameless tool window that looks after its own end: losing
 * activation closes it, and closing deletes it. A caller should therefore not keep the returned
 * pointer for long.
 */
#include "CSpecificRedPackets.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

CSpecificRedPackets::CSpecificRedPackets(QWidget* parent, const QString& userId, const QString& title)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_userId(userId)
{
    setObjectName(QStringLiteral("SpecificRedPackets"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(240, 120);
    setStyleSheet(QStringLiteral("CSpecificRedPackets{background-color:#E8453C;border-radius:6px;}"
                                 "QLabel{color:#FFFFFF;font-size:14px;font-weight:500;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_title = new QLabel(this);
    // Markup characters in a title are shown as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(title);
    layout->addWidget(m_title);
}

QString CSpecificRedPackets::title() const
{
    return m_title->text();
}

// For a 240 x 120 pop-up at (1100, 650) in a limit of 1280 x 720 from the origin, 1340 and 770
// both cross, giving (860, 530). Touching an edge exactly does not move it.
QPoint CSpecificRedPackets::placeFor(const QSize& size, const QPoint& point, const QRect& limit)
{
    QPoint place = point;
    if (place.x() + size.width() > limit.x() + limit.width())
        place.rx() -= size.width();
    if (place.y() + size.height() > limit.y() + limit.height())
        place.ry() -= size.height();
    return place;
}

CSpecificRedPackets* CSpecificRedPackets::showSpecificRedPackets(QWidget* parent, const QString& userId,
                                                                 const QString& title, const QPoint& point,
                                                                 const QRect& limit)
{
    auto* packet = new CSpecificRedPackets(parent, userId, title);
    packet->move(placeFor(packet->size(), point, limit));
    packet->show();
    packet->raise();
    // The window has to be active first for a later deactivation to close it.
    packet->activateWindow();
    return packet;
}

bool CSpecificRedPackets::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QWidget::event(event);
}
