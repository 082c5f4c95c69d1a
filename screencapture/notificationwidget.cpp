/*
 * Slides a message open by animating the geometry of an inner frame, while the outer widget keeps
 * its fixed height. showMessage() opens the frame and starts a single-shot timer, whose timeout
 * runs animatedHide().
 */
#include "notificationwidget.h"

#include <QFrame>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

NotificationWidget::NotificationWidget(QWidget *parent)
    : QWidget(parent)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(7000);
    m_timer->setTimerType(Qt::PreciseTimer);   // a restart must move the deadline by its full delay
    connect(m_timer, &QTimer::timeout, this, &NotificationWidget::animatedHide);

    m_content = new QFrame();
    m_layout = new QVBoxLayout();
    m_label = new QLabel(m_content);
    m_label->hide();
    m_layout->addWidget(m_label, 0, Qt::AlignHCenter);
    m_content->setLayout(m_layout);

    m_showAnimation = new QPropertyAnimation(m_content, "geometry", this);
    m_showAnimation->setDuration(300);
    m_hideAnimation = new QPropertyAnimation(m_content, "geometry", this);
    m_hideAnimation->setDuration(300);
    // The label is hidden only when the closing slide has ended, so the text stays visible while
    // the frame shrinks.
    connect(m_hideAnimation, &QPropertyAnimation::finished, m_label, &QLabel::hide);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->addWidget(m_content);   // the layout gives the frame its parent
    setFixedHeight(40);
}

void NotificationWidget::showMessage(const QString &text)
{
    m_label->setText(text);
    m_label->show();
    // The width is read on each call, so the slide fits the widget's present size.
    m_showAnimation->setStartValue(QRect(0, 0, width(), 0));
    m_showAnimation->setEndValue(QRect(0, 0, width(), height()));
    m_showAnimation->start();
    // Restarts a running wait: a second message after 5000 ms moves the time-out to 12000 ms.
    m_timer->start();
}

void NotificationWidget::animatedHide()
{
    m_hideAnimation->setStartValue(QRect(0, 0, width(), height()));
    m_hideAnimation->setEndValue(QRect(0, 0, width(), 0));
    m_hideAnimation->start();
}
