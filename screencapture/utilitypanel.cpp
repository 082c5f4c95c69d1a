/*
 * Shows and hides a scrollable panel by animating its geometry in from the left edge. The outer
 * widget stays in place and only switches whether it takes mouse events. One layout holds a slot
 * for a single replaceable tool widget, followed by the pushed widgets.
 */
#include "utilitypanel.h"

#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

UtilityPanel::UtilityPanel(QWidget *parent)
    : QWidget(parent)
{
    m_internalPanel = new QScrollArea(this);
    m_internalPanel->setAttribute(Qt::WA_NoMousePropagation);
    auto *content = new QWidget();
    m_internalPanel->setWidgetResizable(true);
    m_layout = new QVBoxLayout();
    m_upLayout = new QVBoxLayout();
    m_layout->addLayout(m_upLayout);
    content->setLayout(m_layout);
    m_internalPanel->setWidget(content);

    QColor background = palette().window().color();
    background.setAlpha(0);
    m_internalPanel->setStyleSheet(QStringLiteral("QScrollArea {background-color: %1}").arg(background.name()));
    m_internalPanel->hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);

    m_showAnimation = new QPropertyAnimation(m_internalPanel, "geometry", this);
    m_showAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    m_showAnimation->setDuration(300);
    m_hideAnimation = new QPropertyAnimation(m_internalPanel, "geometry", this);
    m_hideAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    m_hideAnimation->setDuration(300);
    // Hiding waits for the end of the slide, otherwise the panel would vanish at once.
    connect(m_hideAnimation, &QPropertyAnimation::finished, m_internalPanel, &QWidget::hide);
}

QWidget *UtilityPanel::toolWidget() const
{
    return m_toolWidget;
}

void UtilityPanel::addToolWidget(QWidget *w)
{
    // The old widget is deleted later, so it may still be handling an event. The guarded pointer
    // turns null if someone else deletes it first. Passing null just empties the slot.
    if (m_toolWidget)
        m_toolWidget->deleteLater();
    m_toolWidget = w;
    if (w)
        m_upLayout->addWidget(w);
}

void UtilityPanel::pushWidget(QWidget *w)
{
    m_layout->addWidget(w);
}

void UtilityPanel::toggle()
{
    const int w = width();
    const int h = height();
    // A toggle while sliding out slides back in: the panel is visible until the slide ends.
    if (m_internalPanel->isHidden() || m_hideAnimation->state() == QAbstractAnimation::Running) {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // For a panel 300 wide the slide runs from x -300 with width 0 to x 0 with width 300.
        m_showAnimation->setStartValue(QRect(-w, 0, 0, h));
        m_showAnimation->setEndValue(QRect(0, 0, w, h));
        // Stopping midway emits no finished signal, so the panel being shown is not hidden again.
        m_hideAnimation->stop();
        m_internalPanel->show();
        m_showAnimation->start();
    } else {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_showAnimation->stop();
        m_hideAnimation->setStartValue(QRect(0, 0, w, h));
        m_hideAnimation->setEndValue(QRect(-w, 0, 0, h));
        m_hideAnimation->start();
    }
}
