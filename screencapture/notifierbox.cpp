/*
 * Paints a text centred on a filled circle and hides it by a single-shot timer, or sooner when the
 * pointer enters. Colours and size are set once in the constructor.
 */
#include "notifierbox.h"

#include "confighandler.h"
#include "globalvalues.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

NotifierBox::NotifierBox(QWidget *parent)
    : QWidget(parent)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(1200);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    m_bgColor = ConfigHandler().uiMainColorValue();
    // The contrast colour is chosen before the background gets its alpha.
    m_foregroundColor = ColorUtils::colorIsDark(m_bgColor) ? Qt::white : Qt::black;
    m_bgColor.setAlpha(180);
    const int base = GlobalValues::buttonBaseSize();
    // One and a half buttons, scaled: a base of 40 at ratio 2 gives 60 * 2 = 120.
    const int side = static_cast<int>((base + base / 2) * qApp->devicePixelRatio());
    setFixedSize(side, side);
}

void NotifierBox::enterEvent(QEvent *)
{
    hide();
}

void NotifierBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(m_bgColor, Qt::SolidPattern));
    painter.setPen(QPen(Qt::transparent));
    painter.drawEllipse(rect());
    painter.setPen(QPen(m_foregroundColor));
    painter.drawText(rect(), Qt::AlignCenter, m_message);
}

void NotifierBox::showMessage(const QString &text)
{
    m_message = text;
    update();
    show();
    // A repeated message restarts the full delay.
    m_timer->start();
}
